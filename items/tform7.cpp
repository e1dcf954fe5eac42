#include "items/tform7.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/dberror.h"
#include "data/sqltext.h"
#include "items/numberinput.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm7> Form7;

TForm7::TForm7(QWidget* parent)
    : EditDialog({.name = "Form7",
                  .caption = QStringLiteral("Ведение (7)"),
                  .list = DataModule6->inventory_items,
                  .groupCaption = QStringLiteral("Данные ТМЦ")},
                 parent)
{
    Form7 = this;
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
    cb_msm->setLookup(msm, QStringLiteral("id"), QStringLiteral("s_identification"));
    combo_nomenclature = addLookup("combo_nomenclature", QStringLiteral("Вид номенклатуры"), nomenclature,
                                   QStringLiteral("id_nom"));
    cb_operation_state = addLookup("cb_operation_state", QStringLiteral("Тип"), operation_state, QStringLiteral("id_type"));
    Edit3 = addText("Edit3", QStringLiteral("Длина (мм)"), QStringLiteral("width"));
    Edit4 = addText("Edit4", QStringLiteral("Толщина (мм)"), QStringLiteral("thick"));
    Edit2 = addText("Edit2", QStringLiteral("Масса"), QStringLiteral("massa"));
    Edit5 = addText("Edit5", QStringLiteral("Расход краски"), QStringLiteral("ral_cons"));
    for (QLineEdit* box : {Edit3, Edit4, Edit2, Edit5})
        numberinput::acceptDecimal(box);
    focusOnShow = Edit1;
    finish();
}

void TForm7::fillFrom(Dataset* row)
{
    EditDialog::fillFrom(row);
    Edit2->setText(numberinput::editText(row->field(QStringLiteral("massa"))));
    Edit3->setText(numberinput::editText(row->field(QStringLiteral("width"))));
    Edit4->setText(numberinput::editText(row->field(QStringLiteral("thick"))));
    Edit5->setText(numberinput::editText(row->field(QStringLiteral("ral_cons"))));
}

// 1 when the paint consumption is a number above 0, else 0.
QString TForm7::paintFlag() const
{
    if (Edit5->text().isEmpty())
        return QStringLiteral("0");
    const double use = numberinput::parseNormalized(DataModule6->normalize_decimal(Edit5->text()),
                                                    DataModule6->decimal_delimiter);
    return use > 0.0 ? QStringLiteral("1") : QStringLiteral("0");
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
    const QString type = requiredKey(cb_operation_state, QStringLiteral("Тип"));
    const QString unit = requiredKey(cb_msm, QStringLiteral("Ед. изм."));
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
    return QStringLiteral("UPDATE cmn_inventory_items.inventory_items SET marka=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", massa=") + number(trimmed(Edit2)) + QStringLiteral(", id_nom=") + kindKey()
         + QStringLiteral(", id_type=") + type + QStringLiteral(", width=") + number(trimmed(Edit3))
         + QStringLiteral(", thick=") + number(trimmed(Edit4)) + QStringLiteral(", ral=") + paintFlag()
         + QStringLiteral("::t_boolean, id_msm=") + unit + QStringLiteral(", ral_cons=") + number(Edit5->text())
         + QStringLiteral(" where id=") + listRowId();
}
