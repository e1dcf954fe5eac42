#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The counterparties list "Контрагенты" over the shared `jur_person`. The grid shows the full
// name while the search goes by the short name. As a picker (Tag 43: the order header, 61: the
// purchase request) it writes the counterparty into its caller.
class TForm34 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

protected:
    void pick() override;
};

extern FormRef<TForm34> Form34;
