/*
 * Builds the role dialog over the shared role dataset with named save and cancel buttons, the
 * cancel caption "Выход", addTag 0, and no list reopening on save. Its SQL writes the trimmed
 * caption and system name, the active flag as 1 or 0 cast to t_boolean, and today's date through
 * now()::t_date.
 */
#include "catalogues/tform58.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"

#include <QCheckBox>
#include <QLineEdit>

FormRef<TForm58> Form58;

TForm58::TForm58(QWidget* parent)
    : EditDialog({.name = "Form58",
                  .caption = QStringLiteral("Ведение ролей (58)"),
                  .list = DataModule6->role,
                  .centred = true,
                  .saveName = "Button5",
                  .cancelName = "Button4",
                  .cancelCaption = QStringLiteral("Выход"),
                  .addTag = 0,
                  .reopenListOnSave = false,
                  .table = QStringLiteral("adm_role.roles"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_name"), QStringLiteral("b_active")}},
                 parent)
{
    Edit2 = addText("Edit2", QStringLiteral("Наименование"), QStringLiteral("s_caption"), Required);
    // The fields are paired this way: Edit2 holds the caption (s_caption) and Edit1 the system
    // name (s_name), and both SQL methods follow that pairing.
    Edit1 = addText("Edit1", QStringLiteral("Ситемное имя"), QStringLiteral("s_name"), Required);
    CheckBox1 = addCheck("CheckBox1", QStringLiteral("Активна"), QStringLiteral("b_active"), true);
    finish();
}

QString TForm58::insertSql() const
{
    // A new role always has d_begin set to today, and the insert leaves d_end out.
    return QStringLiteral("INSERT INTO adm_role.roles(s_name, s_caption, d_begin, b_active)VALUES(") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", ") + sql::quote(trimmed(Edit2)) + QStringLiteral(", now()::t_date, ")
         + (CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("::t_boolean)");
}

// Saving an active role starts it today and clears its end; an inactive one ends today.
QString TForm58::updateSql() const
{
    const QString head = QStringLiteral("UPDATE adm_role.roles SET s_caption=") + sql::quote(trimmed(Edit2))
                       + QStringLiteral(", s_name= ") + sql::quote(trimmed(Edit1)) + QStringLiteral(", b_active= ");
    // Ticked sets d_begin to today and d_end to NULL. Unticked keeps d_begin and stamps only
    // d_end.
    if (CheckBox1->isChecked())
        return head + QStringLiteral("1::t_boolean, d_begin=now()::t_date, d_end=NULL where id=") + listRowId();
    return head + QStringLiteral("0::t_boolean, d_end=now()::t_date where id=") + listRowId();
}
