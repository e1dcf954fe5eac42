#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class LookupCombo;
class QLineEdit;
class Query;

// The nomenclature kind dialog "Номенклатура": name and warehouse of a kind.
class TForm29 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // "Наименование"
    LookupCombo* p_department; // "Склад"
    Query* cb_department;

protected:
    QString insertSql() const override;
    QString updateSql() const override;
};

extern FormRef<TForm29> Form29;
