#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class DatePicker;
class QLineEdit;
class QPushButton;

// "Ведение данных (43)": the header of a production order, its executor and counterparty
// chosen in the personnel and counterparties pickers, its production and shipping dates.
// The executor and the counterparty stay in the dialog from one use to the next.
class TForm43 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm43(QWidget* parent = nullptr);

    qlonglong person_id = 0;       // the executor
    qlonglong counterparty_id = 0; // the customer
    QLineEdit* Edit1;              // "Контрагент:"
    QLineEdit* Edit2;              // "Исполнитель:"
    QPushButton* Button3;          // "..." of the counterparty
    QPushButton* Button5;          // "..." of the executor
    DatePicker* DateTimePicker1;   // "Дата пр-ва:"
    DatePicker* DateTimePicker2;   // "Дата отгрузки:"

    void Button3Click();
    void Button5Click();

    // Add: both dates today; the executor and counterparty stay as they are.
    void clearInputs() override;
    // Change: dates, executor and counterparty of the orders list's current row.
    void fillFrom(Dataset* row) override;

protected:
    QString insertSql() const override;
    QString updateSql() const override;
    bool inputsComplete() const override;

private:
    QWidget* pickedBox(QLineEdit* box, QPushButton* button);
};

extern FormRef<TForm43> Form43;
