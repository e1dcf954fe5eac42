#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The departments list "Подразделения (30)" over the shared `department`.
class TForm30 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
};

extern FormRef<TForm30> Form30;
