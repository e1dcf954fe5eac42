#pragma once
#include "app/forms.h"
#include "orders/overviewform.h"
#include "orders/rowcolors.h"

// "Потребность ТМЦ (59)": for each bought material that order lines name, the need of all
// lines, the stock of all warehouses and what is left to buy; red where more must be bought,
// green where the stock exceeds the need.
class TForm59 : public OverviewForm {
    Q_OBJECT
public:
    explicit TForm59(QWidget* parent = nullptr);

    static const char* const kGdsNeededSql;

    QPushButton* Button1; // "Новая заявка", no action

    // The colours of a row (from 0) of the list, from its "Купить" rounded half to even.
    RowColors rowColors(int row) const;
};

extern FormRef<TForm59> Form59;
