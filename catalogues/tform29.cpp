/*
 * Builds the nomenclature kind dialog with a required name and a warehouse chosen from the
 * departments lookup. The two SQL methods build the insert and update of
 * cmn_inventory_items.nomenclature from the trimmed, quoted name and the lookup's key.
 */
#include "catalogues/tform29.h"
#include "app/forms.h"
#include "catalogues/lookuptables.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm29> Form29;

TForm29::TForm29(QWidget* parent)
    : EditDialog({.name = "Form29",
                  .caption = QStringLiteral("Номенклатура"),
                  .list = DataModule6->nomenclature,
                  .table = QStringLiteral("cmn_inventory_items.nomenclature"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("id_department")}},
                 parent)
{
    cb_department = lookuptables::departments(this);
    Edit1 = addText("Edit1", QStringLiteral("Наименование"), QStringLiteral("s_caption"), Required);
    // The row captioned "Склад" picks from the departments lookup, and the chosen key is stored in
    // id_department.
    p_department = addLookup("p_department", QStringLiteral("Склад"), cb_department, QStringLiteral("id_department"),
                             WheelMoves);
    finish();
}

// A kind without a warehouse carries 0.
QString TForm29::insertSql() const
{
    return QStringLiteral("insert into cmn_inventory_items.nomenclature(s_caption, id_department)VALUES(")
         + sql::quote(trimmed(Edit1)) + QStringLiteral(" ,") + QString::number(p_department->keyOrZero())
         + QStringLiteral(")");
}

QString TForm29::updateSql() const
{
    // The update targets the list's current row through listRowId. With no warehouse chosen, it
    // writes id_department=0.
    return QStringLiteral("UPDATE cmn_inventory_items.nomenclature SET s_caption=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", id_department=") + QString::number(p_department->keyOrZero())
         + QStringLiteral(" where id=") + listRowId();
}
