/*
 * Worker dialog over cmn_contractor.person, with three required name boxes and three required
 * lookups that follow the mouse wheel, each lookup over a query of its own. The list shows the
 * foreign keys as staff_id, dep_id and role_id, so the watched entries map them and the lookups
 * fill from those names. s_caption is written as the full name joined from the three trimmed
 * parts, and the UPDATE targets person_id rather than the list's current row. reopenListOnSave is
 * off, so saveClick does not reopen workers.
 */
#include "catalogues/tform2.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm2> Form2;

namespace {
// Each lookup query reads a whole table ordered by s_caption on DataModule6's connection, owned by
// the dialog and given the object name passed in.
Query* ownTable(QObject* owner, const char* name, const QString& table)
{
    auto* query = new Query(DataModule6->ADO_DB, QStringLiteral("select * from %1 order by s_caption").arg(table), owner);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}
} // namespace

TForm2::TForm2(QWidget* parent)
    : EditDialog({.name = "Form2",
                  .caption = QStringLiteral("Работники"),
                  .list = DataModule6->workers,
                  .groupCaption = QStringLiteral("Данные о работнике"),
                  .centred = true,
                  .reopenListOnSave = false,
                  .table = QStringLiteral("cmn_contractor.person"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_second_name"), QStringLiteral("s_first_name"),
                              QStringLiteral("s_third_name"), QStringLiteral("id_staffpos=staff_id"),
                              QStringLiteral("id_department=dep_id"), QStringLiteral("id_role=role_id")}},
                 parent)
{
    // These queries belong to the dialog; openLookups reopens them and done closes them.
    department = ownTable(this, "department", QStringLiteral("cmn_department.department"));
    staffpos = ownTable(this, "staffpos", QStringLiteral("hrms_staffpos.staffpos"));
    roles = ownTable(this, "roles", QStringLiteral("adm_role.roles"));
    cmd_person = new Command(DataModule6->ADO_DB, {}, this);
    cmd_person->setObjectName(QStringLiteral("cmd_person"));

    // All three name parts are Required, so inputsComplete refuses a blank or blanks-only part,
    // and fullName always joins three non-empty parts at save.
    Edit1 = addText("Edit1", QStringLiteral("Фамилия"), QStringLiteral("s_second_name"), Required);
    Edit2 = addText("Edit2", QStringLiteral("Имя"), QStringLiteral("s_first_name"), Required);
    Edit3 = addText("Edit3", QStringLiteral("Отчество"), QStringLiteral("s_third_name"), Required);
    // The lookup fields are the list's names, which match the right-hand sides of the watched
    // mappings. fillFrom therefore sets each key from the same value that beginChange compared.
    LCB_department = addLookup("LCB_department", QStringLiteral("Подразделение"), department, QStringLiteral("dep_id"),
                               Required | WheelMoves);
    LCB_staffpos = addLookup("LCB_staffpos", QStringLiteral("Должность"), staffpos, QStringLiteral("staff_id"),
                             Required | WheelMoves);
    LCB_roles = addLookup("LCB_roles", QStringLiteral("Роль"), roles, QStringLiteral("role_id"),
                          Required | WheelMoves);
    // The surname box gets the focus on every showing.
    focusOnShow = Edit1;
    finish();
}

QString TForm2::fullName() const
{
    // Each part is trimmed before joining: "A ", "B" and " C" give "A B C".
    return trimmed(Edit1) + QLatin1Char(' ') + trimmed(Edit2) + QLatin1Char(' ') + trimmed(Edit3);
}

QString TForm2::insertSql() const
{
    // The lookup keys are written as unquoted numbers, in the column order staffpos, department,
    // role.
    return QStringLiteral("INSERT INTO cmn_contractor.person (s_caption, s_second_name, s_first_name, s_third_name, "
                          "id_staffpos, id_department, id_role)VALUES(")
         + sql::quote(fullName()) + QStringLiteral(", ") + sql::quote(trimmed(Edit1)) + QStringLiteral(", ")
         + sql::quote(trimmed(Edit2)) + QStringLiteral(", ") + sql::quote(trimmed(Edit3)) + QStringLiteral(", ")
         + QString::number(LCB_staffpos->keyOrZero()) + QStringLiteral(", ")
         + QString::number(LCB_department->keyOrZero()) + QStringLiteral(", ")
         + QString::number(LCB_roles->keyOrZero()) + QStringLiteral(")");
}

QString TForm2::updateSql() const
{
    // Targets person_id, which the list sets, and ends with the WHERE clause so that store can
    // append the unchanged condition.
    return QStringLiteral("UPDATE cmn_contractor.person SET s_caption=") + sql::quote(fullName())
         + QStringLiteral(", s_second_name=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", s_first_name=") + sql::quote(trimmed(Edit2))
         + QStringLiteral(", s_third_name=") + sql::quote(trimmed(Edit3))
         + QStringLiteral(", id_staffpos=") + QString::number(LCB_staffpos->keyOrZero())
         + QStringLiteral(", id_department=") + QString::number(LCB_department->keyOrZero())
         + QStringLiteral(", id_role=") + QString::number(LCB_roles->keyOrZero())
         + QStringLiteral(" where cmn_contractor.person.id=") + QString::number(person_id);
}
