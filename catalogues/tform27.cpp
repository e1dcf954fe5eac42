/*
 * Builds the position dialog on EditDialog. The constructor lays out two text rows and a
 * department lookup, each bound to one of the watched columns. The two SQL methods turn the
 * trimmed, quoted texts and the lookup's key into an insert or an update of
 * hrms_staffpos.staffpos.
 */
#include "catalogues/tform27.h"
#include "app/forms.h"
#include "catalogues/lookuptables.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm27> Form27;

TForm27::TForm27(QWidget* parent)
    : EditDialog({.name = "Form27",
                  .caption = QStringLiteral("Ведение должностей"),
                  .list = DataModule6->staffpos,
                  .table = QStringLiteral("hrms_staffpos.staffpos"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_description"),
                              QStringLiteral("id_department")}},
                 parent)
{
    // The departments query is made first because addLookup is handed it as the source of the
    // department row.
    cb_department = lookuptables::departments(this);
    Edit1 = addText("Edit1", QStringLiteral("Наименование"), QStringLiteral("s_caption"), Required);
    Edit2 = addText("Edit2", QStringLiteral("Описание"), QStringLiteral("s_description"));
    p_department = addLookup("p_department", QStringLiteral("Подразделение"), cb_department, QStringLiteral("id_department"),
                             WheelMoves);
    finish();
}

// A position without a department carries 0.
QString TForm27::insertSql() const
{
    return QStringLiteral("insert into hrms_staffpos.staffpos(s_caption, s_description, id_department)VALUES(")
         + sql::quote(trimmed(Edit1)) + QStringLiteral(" ,") + sql::quote(trimmed(Edit2)) + QStringLiteral(", ")
         + QString::number(p_department->keyOrZero()) + QStringLiteral(")");
}

QString TForm27::updateSql() const
{
    // The row changed is the list's current one, given by listRowId. The department goes in as a
    // bare number, so an empty choice writes id_department=0.
    return QStringLiteral("UPDATE hrms_staffpos.staffpos SET s_caption=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", s_description=") + sql::quote(trimmed(Edit2))
         + QStringLiteral(", id_department=") + QString::number(p_department->keyOrZero())
         + QStringLiteral(" where id=") + listRowId();
}
