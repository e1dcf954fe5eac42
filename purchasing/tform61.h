#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class DatePicker;
class QLineEdit;
class QPushButton;

// The purchase request dialog "Ведение данных (61)": the counterparty and the executor, each
// chosen with its "..." picker, and the delivery date. The chosen ids and names stay from one
// use to the next, so a new request starts with the last choice. Without both choices the save
// is refused.
class TForm61 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm61(QWidget* parent = nullptr);

    // 0 = nothing chosen. The pickers in mode 61 write these and the two boxes.
    qlonglong person_id = 0;
    qlonglong jur_person_id = 0;
    QLineEdit* Edit1;      // "Контрагент:"
    QLineEdit* Edit2;      // "Исполнитель:"
    QPushButton* Button3;  // counterparty picker
    QPushButton* Button5;  // executor picker
    DatePicker* DateTimePicker1;

    void Button3Click();
    void Button5Click();

protected:
    QString insertSql() const override;
    QString updateSql() const override;
    bool inputsComplete() const override;
};

extern FormRef<TForm61> Form61;
