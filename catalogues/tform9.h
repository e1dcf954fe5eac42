#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class QLineEdit;

// The operation type dialog "Ведение оераций": name and description of a type. Adding clears
// only the name, so the description of the last opening stays. Its frame is the ordinary
// resizable one (only the icon is set).
class TForm9 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    QLineEdit* Edit1; // "Операция"
    QLineEdit* Edit2; // "Описание"

protected:
    QString insertSql() const override;
    QString updateSql() const override;
};

extern FormRef<TForm9> Form9;
