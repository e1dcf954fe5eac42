#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class LookupCombo;
class QLineEdit;
class Query;

// The position dialog "Ведение должностей": name, description and department of a position.
class TForm27 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // "Наименование"
    QLineEdit* Edit2;          // "Описание"
    LookupCombo* p_department; // "Подразделение"
    Query* cb_department;

protected:
    QString insertSql() const override;
    QString updateSql() const override;
};

extern FormRef<TForm27> Form27;
