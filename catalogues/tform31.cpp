/*
 * Builds the department dialog on EditDialog. Besides the usual text and lookup rows, it adds a
 * warehouse tick box and a kind list that are kept in step through showKind. Ticking the box,
 * clearing the inputs and filling from a row all end in showKind. showKind selects a kind index
 * and enables the list and its label only for an index of 0 or more. The insert and update read
 * the kind's index and caption straight from the list.
 */
#include "catalogues/tform31.h"
#include "app/forms.h"
#include "catalogues/lookuptables.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

FormRef<TForm31> Form31;

TForm31::TForm31(QWidget* parent)
    : EditDialog({.name = "Form31",
                  .caption = QStringLiteral("Ведение подразделений (31)"),
                  .list = DataModule6->department,
                  .groupCaption = QStringLiteral("Данные о позиции"),
                  .table = QStringLiteral("cmn_department.department"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_description"), QStringLiteral("id_parent"),
                              QStringLiteral("type"), QStringLiteral("s_type")}},
                 parent)
{
    cb_department = lookuptables::departments(this);
    Edit1 = addText("Edit1", QStringLiteral("Наименование"), QStringLiteral("s_caption"), Required);
    Edit2 = addText("Edit2", QStringLiteral("Описание"), QStringLiteral("s_description"));
    p_department = addLookup("p_department", QStringLiteral("Род. подразделение"), cb_department, QStringLiteral("id_parent"),
                             WheelMoves);
    CheckBox1 = formkit::named(new QCheckBox(QStringLiteral("Склад"), this), "CheckBox1");
    CheckBox1->setAccessibleName(QStringLiteral("Склад"));
    addRow(nullptr, CheckBox1);
    type_combo = formkit::named(new QComboBox(this), "type_combo");
    // The item order fixes the stored type: index 0 is "Склад ГП", 1 is "Склад заготовок" and 2 is
    // "Склад сырья".
    type_combo->addItems({QStringLiteral("Склад ГП"), QStringLiteral("Склад заготовок"), QStringLiteral("Склад сырья")});
    Label3 = formkit::labelFor(type_combo, QStringLiteral("Тип склада"), "Label3");
    addRow(Label3, type_combo);
    on(CheckBox1, &QCheckBox::toggled, this, &TForm31::CheckBox1Click);
    // The dialog starts with no kind selected and the list disabled, which matches the unticked
    // box.
    showKind(-1);
    finish();
}

void TForm31::CheckBox1Click()
{
    showKind(CheckBox1->isChecked() ? 0 : -1);
}

void TForm31::showKind(int kind)
{
    // An index of -1 leaves the list with no current item, so currentIndex reads -1 and
    // currentText is empty.
    type_combo->setCurrentIndex(kind);
    type_combo->setEnabled(kind >= 0);
    Label3->setEnabled(kind >= 0);
}

void TForm31::clearInputs()
{
    EditDialog::clearInputs();
    CheckBox1->setChecked(false);
    // setChecked emits toggled only on a change, so this explicit call resets the kind even when
    // the box was already unticked.
    showKind(-1);
}

// The shown kind is the stored one, whatever the dialog showed before.
void TForm31::fillFrom(Dataset* row)
{
    EditDialog::fillFrom(row);
    const int kind = row->field(QStringLiteral("type")).asInt();
    // Ticking the box may run CheckBox1Click and select kind 0. The showKind call after it then
    // restores the stored kind: a stored 2 ends on "Склад сырья".
    CheckBox1->setChecked(kind >= 0);
    showKind(kind >= 0 ? kind : -1);
}

// A department without a parent carries 0; without a kind, -1 and an empty caption.
QString TForm31::insertSql() const
{
    // For example, a ticked box with "Склад заготовок" saves type 1 and s_type 'Склад заготовок'.
    return QStringLiteral("insert into cmn_department.department(s_caption, s_description, id_parent, type, s_type)VALUES(")
         + sql::quote(trimmed(Edit1)) + QStringLiteral(" ,") + sql::quote(trimmed(Edit2)) + QStringLiteral(", ")
         + QString::number(p_department->keyOrZero()) + QStringLiteral(", ") + QString::number(type_combo->currentIndex())
         + QStringLiteral(",") + sql::quote(type_combo->currentText()) + QStringLiteral(")");
}

QString TForm31::updateSql() const
{
    // The row changed is the list's current one, given by listRowId.
    return QStringLiteral("UPDATE cmn_department.department SET s_caption=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", s_description=") + sql::quote(trimmed(Edit2))
         + QStringLiteral(", id_parent=") + QString::number(p_department->keyOrZero())
         + QStringLiteral(", type='") + QString::number(type_combo->currentIndex())
         + QStringLiteral("', s_type=") + sql::quote(type_combo->currentText()) + QStringLiteral(" where id=") + listRowId();
}
