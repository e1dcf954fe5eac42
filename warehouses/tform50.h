#pragma once
#include "app/forms.h"
#include "warehouses/stockview.h"

class Query;

// "Склад ГП (50)": the stock rows of the finished-goods and blanks warehouses with their cost
// and its materials and labour parts. "Приход" opens the finished-goods receipt orders.
class TForm50 : public StockViewForm {
    Q_OBJECT
public:
    explicit TForm50(QWidget* parent = nullptr);

    // The screen's own rows; a finished-goods receipt re-reads them while the screen is open.
    Query* stock;

    // The main menu's opening: the rows read afresh, shown, closed afterwards.
    void runFromMenu();

    void Button1Click(); // "Приход"

    // The finished-goods receipt orders list, opened for adding and deleting.
    void openFinishedGoodsReceipts();
};

extern FormRef<TForm50> Form50;
