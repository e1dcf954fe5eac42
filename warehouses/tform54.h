#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class DatePicker;
class LookupCombo;
class Query;

// The header of a finished-goods receipt order "Приход (54)": its date, the producing
// department and the receiving warehouse (finished goods or blanks). "Записать" creates the
// empty order; without a department or a warehouse it is refused with the usual message.
class TForm54 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm54(QWidget* parent = nullptr);

    Query* dep_from; // departments that are not warehouses
    Query* dep_in;   // finished-goods and blanks warehouses
    DatePicker* DateT;
    LookupCombo* lcb_dep_from;
    LookupCombo* lcb_stock;

protected:
    QString insertSql() const override;
    QString updateSql() const override { return insertSql(); } // an order header is only ever added
    void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm54> Form54;
