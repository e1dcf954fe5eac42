#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class QLineEdit;

// The counterparty dialog "Ведение контрагентов". Only the full name is required; the values
// are saved as typed (not trimmed).
class TForm14 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm14(QWidget* parent = nullptr);

    QLineEdit* Edit2; // "Наименование" (short name)
    QLineEdit* Edit1; // "Полное ниамен."
    QLineEdit* Edit3; // "ИНН"
    QLineEdit* Edit4; // "ОГРН"

protected:
    QString insertSql() const override;
    QString updateSql() const override;
};

extern FormRef<TForm14> Form14;
