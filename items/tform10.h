#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class LookupCombo;
class Query;
class QLineEdit;
class QPushButton;
class Table;

// "Операция (10)": adds or changes one operation of the process open in the process editor:
// its type (picked from the operation types list), its result, price and position. The
// process editor fills the inputs itself before it opens the dialog. Each position is held by
// one operation of a process at most.
class TForm10 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    qlonglong operation_type_id = 0; // set by the operation types picker; kept between uses
    qlonglong proposed_position = 0; // the next free position the editor put into "№ по порядку"

    QLineEdit* Edit2;                // "Операция", filled by the picker only
    QPushButton* Button4;            // "..." opens the operation types picker
    LookupCombo* cb_operation_state; // "Вид": the operation's result
    QLineEdit* Edit3;                // "Цена"
    QLineEdit* Edit1;                // "№ по порядку"

    Table* operation_state; // results; only 0 and 1 are offered
    Query* max_num;         // next free position of a process

    void Button4Click();

protected:
    QString insertSql() const override;
    QString updateSql() const override;
    bool inputsComplete() const override;
    Outcome store() override;
};

extern FormRef<TForm10> Form10;
