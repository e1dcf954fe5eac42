#pragma once
#include "app/forms.h"
#include "orders/overviewform.h"

// "Текущее производство (46)": order lines summed by product, material and paint, with the
// material they need and the material in stock. A double-click leads to the reserve of the
// product's lines.
class TForm46 : public OverviewForm {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);

    static const char* const kAppSpecSql;

    QPushButton* Button1; // "Краска", no action

    void DBGridEh1DblClick();

protected:
    // The reserve screen for one product's lines.
    virtual void openReserve(qlonglong productId);
};

extern FormRef<TForm46> Form46;
