#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

class Query;

// Finished-goods receipt orders "Приход ГП (51)": the receipt orders of the finished-goods and
// blanks warehouses, newest first. "Добавить" creates an empty order through the header dialog,
// a double-click, "Изменить" or a row's ellipsis opens the order on the receipt screen,
// "Удалить" deletes an order that has no received lines.
class TForm51 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent = nullptr);

    // The list's own receipt orders; the receipt screen works on its current row.
    Query* stock_in;

    // What the finished-goods stock's "Приход" does: reads the orders afresh, shows the list with
    // "Добавить" and "Удалить", and closes the orders again when it returns.
    void runFromFinishedStock();

    // Opens the receipt screen for the current receipt order (nothing on an empty list).
    void openReceipt();

    void addClick() override;
    void changeClick() override;
    void deleteClick() override;

private:
    TForm51(Query* orders, QWidget* parent);
};

extern FormRef<TForm51> Form51;
