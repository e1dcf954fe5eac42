#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class LookupCombo;
class Query;
class QLineEdit;
class Table;

// "Ведение (7)": adds an inventory item or changes the current row of the shared
// `inventory_items`. Whether the item needs painting is not typed: it follows from the paint
// consumption. The four number boxes are checked before anything is sent and go into the
// statements through normalize_decimal.
class TForm7 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    QLineEdit* Edit1;                // "Наименование"
    LookupCombo* cb_msm;             // "Ед. изм."
    LookupCombo* combo_nomenclature; // "Вид номенклатуры"
    LookupCombo* cb_operation_state; // "Тип": the item type
    QLineEdit* Edit3;                // "Длина (мм)"
    QLineEdit* Edit4;                // "Толщина (мм)"
    QLineEdit* Edit2;                // "Масса"
    QLineEdit* Edit5;                // "Расход краски"

    Table* msm;
    Query* nomenclature;    // kinds by name
    Table* operation_state; // the item types

protected:
    QString insertSql() const override;
    QString updateSql() const override;

private:
    QString paintFlag() const;
    QString kindKey() const;
};

extern FormRef<TForm7> Form7;
