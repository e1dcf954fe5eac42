#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class DatePicker;
class LookupCombo;
class Query;
class QLineEdit;

// "Ведение приходных ордеров (39)": a raw-material receipt order's header (counterparty, date,
// accompanying document, raw-materials warehouse). Mode flag 1 adds, 0 changes the current
// order of the receipt orders list.
class TForm39 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm39(QWidget* parent = nullptr);

    Query* jur_person;  // the counterparties
    Query* department;  // the raw-materials warehouses

    QLineEdit* Edit1;   // "Номер:", disabled
    LookupCombo* cb_jur_person;
    DatePicker* DateTimePicker1;
    QLineEdit* Edit2;   // "Сопроводит. док-т:"
    LookupCombo* cb_department;

    // Add: both boxes empty, today's date, nothing chosen in either list.
    void clearInputs() override;
    void fillFrom(Dataset* row) override;

protected:
    QString insertSql() const override;
    QString updateSql() const override;
    bool inputsComplete() const override;

private:
    QString documentNumber() const;
};

extern FormRef<TForm39> Form39;
