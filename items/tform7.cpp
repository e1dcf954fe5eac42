/*
 * Builds the inventory item dialog. Three lookup sources are created on the shared connection, and
 * text, lookup and number rows are bound to inventory_items columns before finish(). On save, the
 * two overrides turn the boxes into one insert or one update statement. The paint flag is derived
 * from the paint consumption, and the kind may be 0. The type and unit must be chosen, or a
 * DbError is thrown.
 */
#include "items/tform7.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/dberror.h"
#include "data/sqltext.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm7> Form7;

TForm7::TForm7(QWidget* parent)
    : EditDialog({.name = "Form7",
                  .caption = QStringLiteral("Ведение (7)"),
                  .list = DataModule6->inventory_items,
                  .groupCaption = QStringLiteral("Данные ТМЦ"),
                  .table = QStringLiteral("cmn_inventory_items.inventory_items"),
                  .watched = {QStringLiteral("marka"), QStringLiteral("massa"), QStringLiteral("id_nom"),
                              QStringLiteral("id_type"), QStringLiteral("width"), QStringLiteral("thick"),
                              QStringLiteral("ral"), QStringLiteral("id_msm"), QStringLiteral("ral_cons")}},
                 parent)
{
    Form7 = this;
    // msm and operation_state are whole tables sorted by the given column, while nomenclature is a
    // query ordered by name; all three are children of the dialog.
    msm = new Table(DataModule6->ADO_DB, QStringLiteral("cmn_msm.msm"), this);
    msm->setObjectName(QStringLiteral("msm"));
    msm->setSortText(QStringLiteral("s_identification"));
    nomenclature = new Query(DataModule6->ADO_DB,
                             QStringLiteral("select * from cmn_inventory_items.nomenclature order by s_caption"), this);
    nomenclature->setObjectName(QStringLiteral("nomenclature"));
    operation_state = new Table(DataModule6->ADO_DB, QStringLiteral("cmn_inventory_items.ii_type"), this);
    operation_state->setObjectName(QStringLiteral("operation_state"));
    operation_state->setSortText(QStringLiteral("id"));

    Edit1 = addText("Edit1", QStringLiteral("Наименование"), QStringLiteral("marka"), Required);
    cb_msm = addLookup("cb_msm", QStringLiteral("Ед. изм."), msm, QStringLiteral("id_msm"));
    // The unit list stores msm.id in id_msm and shows s_identification.
    cb_msm->setLookup(msm, QStringLiteral("id"), QStringLiteral("s_identification"));
    combo_nomenclature = addLookup("combo_nomenclature", QStringLiteral("Вид номенклатуры"), nomenclature,
                                   QStringLiteral("id_nom"), WheelMoves);
    cb_operation_state = addLookup("cb_operation_state", QStringLiteral("Тип"), operation_state, QStringLiteral("id_type"));
    using numberinput::Kind;
    // The length box writes to the width column.
    Edit3 = addNumber("Edit3", QStringLiteral("Длина (мм)"), QStringLiteral("width"), Kind::Decimal);
    Edit4 = addNumber("Edit4", QStringLiteral("Толщина (мм)"), QStringLiteral("thick"), Kind::Decimal);
    Edit2 = addNumber("Edit2", QStringLiteral("Масса"), QStringLiteral("massa"), Kind::Decimal);
    Edit5 = addNumber("Edit5", QStringLiteral("Расход краски"), QStringLiteral("ral_cons"), Kind::Decimal);
    // The name box receives the focus when the dialog shows.
    focusOnShow = Edit1;
    finish();
}

// 1 when the paint consumption is a number above 0, else 0 (empty is 0). The save has checked
// the box's number, so any digit other than 0 makes it positive.
QString TForm7::paintFlag() const
{
    return numberinput::isPositive(Edit5->text()) ? QStringLiteral("1") : QStringLiteral("0");
}

// No kind chosen (also a preset kind that does not exist) is written as 0.
QString TForm7::kindKey() const
{
    return QString::number(combo_nomenclature->keyOrZero());
}

namespace {
// The key of a list that must have a choice: without one nothing is written.
QString requiredKey(const LookupCombo* list, const QString& label)
{
    // hasChoice is tested before keyOrZero, so a list with no choice never writes 0 as its key;
    // the throw stops the statement from being built.
    if (!list->hasChoice())
        throw DbError(QStringLiteral("Не выбрано значение в списке «%1»").arg(label));
    return QString::number(list->keyOrZero());
}

QString number(const QString& text)
{
    return DataModule6->normalize_decimal(text);
}
} // namespace

QString TForm7::insertSql() const
{
    // Both required keys are read before any text is assembled, so a missing type or unit throws
    // before a statement exists; the type is checked first.
    const QString type = requiredKey(cb_operation_state, QStringLiteral("Тип"));
    const QString unit = requiredKey(cb_msm, QStringLiteral("Ед. изм."));
    // The values follow the column list: name, kind, mass, type, length into width, thickness,
    // paint flag, unit, paint consumption. The flag is sent as 1::t_boolean or 0::t_boolean.
    return QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, id_nom, massa,id_type, width, thick, "
                          "ral, id_msm, ral_cons)VALUES(")
         + sql::quote(trimmed(Edit1)) + QStringLiteral(" , ") + kindKey() + QStringLiteral(", ") + number(Edit2->text())
         + QStringLiteral(", ") + type + QStringLiteral(", ") + number(Edit3->text()) + QStringLiteral(", ")
         + number(Edit4->text()) + QStringLiteral(", ") + paintFlag() + QStringLiteral("::t_boolean") + QStringLiteral(", ")
         + unit + QStringLiteral(", ") + number(Edit5->text()) + QStringLiteral(")");
}

QString TForm7::updateSql() const
{
    const QString type = requiredKey(cb_operation_state, QStringLiteral("Тип"));
    const QString unit = requiredKey(cb_msm, QStringLiteral("Ед. изм."));
    // The same columns as the insert are set, and the where clause takes listRowId(), the id of
    // the list's current row.
    return QStringLiteral("UPDATE cmn_inventory_items.inventory_items SET marka=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", massa=") + number(trimmed(Edit2)) + QStringLiteral(", id_nom=") + kindKey()
         + QStringLiteral(", id_type=") + type + QStringLiteral(", width=") + number(trimmed(Edit3))
         + QStringLiteral(", thick=") + number(trimmed(Edit4)) + QStringLiteral(", ral=") + paintFlag()
         + QStringLiteral("::t_boolean, id_msm=") + unit + QStringLiteral(", ral_cons=") + number(Edit5->text())
         + QStringLiteral(" where id=") + listRowId();
}
