#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class LookupCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Query;

// The department dialog "Ведение подразделений (31)": name, description, parent, and whether
// the department is a warehouse and of which kind. The kind is stored twice: `type` is the
// index of the chosen kind (-1 not a warehouse) and `s_type` its caption.
class TForm31 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    QLineEdit* Edit1;          // "Наименование"
    QLineEdit* Edit2;          // "Описание"
    LookupCombo* p_department; // "Род. подразделение"
    QCheckBox* CheckBox1;      // "Склад"
    QLabel* Label3;            // "Тип склада"
    QComboBox* type_combo;     // "Склад ГП", "Склад заготовок", "Склад сырья"
    Query* cb_department;

    // Ticked: the kind list shows "Склад ГП" and is enabled; not ticked: no kind, disabled.
    void CheckBox1Click();

    void clearInputs() override;
    void fillFrom(Dataset* row) override;

protected:
    QString insertSql() const override;
    QString updateSql() const override;

private:
    void showKind(int kind);
};

extern FormRef<TForm31> Form31;
