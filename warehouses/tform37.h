#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

class Query;

// "Приходные ордера (37)": the raw-material receipt orders (the shared `stock_in`), pink while
// an order has lines not yet accepted. The header dialog adds and changes an order; a
// double-click or a row's ellipsis button opens the order's lines.
class TForm37 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    Query* cnt_order_in; // the number of accepted lines of one order

    void DBGridEh1DblClick();
    void DBGridEh1TitleClick(const QString& field);
    void deleteClick() override;

    // Opens the lines screen for the current receipt order.
    void openLines();

    // The order's accepted lines, read afresh.
    qlonglong acceptedLines(qlonglong orderId);

    static const QString kHasAcceptedLines;
};

extern FormRef<TForm37> Form37;
