#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

class Query;

// "Заявки в производство (41)": the production orders over the shared `app_doc`. Adds and
// changes headers in the header dialog, deletes an order with its lines while all of them are
// new, and opens an order's lines from a double-click or the row's ellipsis button.
class TForm41 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm41(QWidget* parent = nullptr);

    Query* cnt_order_in; // the order's lines that have left state 0

    // What the main menu does: the orders newest first, "Добавить" and "Удалить" shown.
    void runOrders();

    void changeClick() override;
    void deleteClick() override;
    void DBGridEh1DblClick();
};

extern FormRef<TForm41> Form41;
