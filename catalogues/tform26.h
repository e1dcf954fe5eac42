#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The positions list "Должности" over the shared `staffpos`.
class TForm26 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm26(QWidget* parent = nullptr);
};

extern FormRef<TForm26> Form26;
