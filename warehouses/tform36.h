#pragma once
#include "app/forms.h"
#include "warehouses/stockview.h"

// "Склад ТМЦ (36)": the stock rows of the raw-materials and blanks warehouses (the shared
// `stock`). "Приход" opens the raw-material receipt orders, "Расход" the materials hand-out.
class TForm36 : public StockViewForm {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);

    // The main menu's opening: the rows by item name, both buttons shown, afterwards closed.
    void runFromMenu();

    void Button1Click(); // "Приход"
    void Button2Click(); // "Расход"

    // The materials hand-out screen "Потребность ТМЦ (47)", opened for issuing.
    void openHandOut();
};

extern FormRef<TForm36> Form36;
