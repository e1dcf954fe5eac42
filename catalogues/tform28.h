#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The nomenclature kinds list "Номенклатура" over the shared `nomenclature`. The ellipsis
// button of a row shows the inventory items of that kind.
class TForm28 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm28(QWidget* parent = nullptr);

    // The ellipsis handler: the items list filtered to the row's kind (a filter its search
    // keeps), shown modally with that kind preset for new items; afterwards the items list is
    // closed and shows every item again.
    void DBGridEh1Columns2EditButtons0Click();
};

extern FormRef<TForm28> Form28;
