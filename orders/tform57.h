#pragma once
#include "app/forms.h"
#include <QDialog>

class LookupCombo;
class QPushButton;
class Query;

// "Выбор склада отгрузки (57)": names the warehouse a hand-out row of "Потребность ТМЦ (47)"
// is taken from. The list offers the warehouses that hold a stock row of the row's item, each
// with the reserve booked there.
class TForm57 : public QDialog {
    Q_OBJECT
public:
    explicit TForm57(QWidget* parent = nullptr);

    // The warehouses holding the item `:id_ii`.
    Query* stk_id;

    // The hand-out row the choice is for; set by the hand-out screen before showing the dialog.
    qlonglong spec_out_id = 0;

    LookupCombo* LCB_id_stk;
    QPushButton* Button1; // "Выбрать"
    QPushButton* Button2; // "Выход"

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reread();
};

extern FormRef<TForm57> Form57;
