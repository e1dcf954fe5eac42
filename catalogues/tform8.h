#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The operation types list "Операции" over the shared `operation_type`. Its frame has no
// caption-bar buttons (Esc and "Выход" close it). With any non-zero Tag it is the picker of the
// operation dialog: "Выбрать" writes the type into that dialog.
class TForm8 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

protected:
    void pick() override;
};

extern FormRef<TForm8> Form8;
