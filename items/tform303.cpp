/*
 * The second items picker. It builds its own query over the inventory items and the process count
 * of each, and hides adding and deleting. The process editor sets the query's text, opens it,
 * relabels the change button and sets mode 3 before it shows the list. In that mode the current
 * row's trimmed marka and id become the editor's source material, and the list closes.
 */
#include "items/tform303.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "items/tform33.h"

#include <QLineEdit>
#include <QPushButton>

FormRef<TForm303> Form303;

namespace {
Query* ownItems(QObject* owner)
{
    // The query starts out owned by the data module, because the list does not exist yet while its
    // base is being built. The constructor takes it over.
    auto* query = new Query(
        DataModule6->ADO_DB,
        QStringLiteral("select ii.*, (CASE ral WHEN true THEN '+' END) as s_ral, it.s_caption as s_type, n.s_caption as "
                       "s_nom,  m.s_identification, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where "
                       "pt.id_inventory_items = ii.id) as tp_cnt  from cmn_inventory_items.inventory_items ii  left join "
                       "cmn_inventory_items.ii_type it on ii.id_type = it.id  left join cmn_inventory_items.nomenclature n "
                       "on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = ii.id_msm "),
        owner);
    query->setObjectName(QStringLiteral("inventory_items"));
    return query;
}
} // namespace

TForm303::TForm303(QWidget* parent)
    : ItemsListForm({.name = "Form303",
                     .caption = QStringLiteral("ТМЦ (3)"),
                     .dataset = ownItems(DataModule6),
                     .columns = columns(QStringLiteral("Номенклатура"), false),
                     .canDelete = false},
                    parent)
{
    Form303 = this;
    // This is the same query handed to the base. Reparenting ties its lifetime to this list
    // instead of the data module.
    inventory_items = static_cast<Query*>(dataset());
    inventory_items->setParent(this);
    addButton()->hide();
    deleteButton()->hide();
    changeButton()->setDefault(true);
}

void TForm303::pick()
{
    // Any other mode, or an empty list, writes nothing and leaves the list open.
    if (Tag != 3 || dataset()->isEmpty())
        return;
    Form33->Edit4->setText(dataset()->field(QStringLiteral("marka")).asString().trimmed());
    Form33->material_id = dataset()->field(QStringLiteral("id")).asLongLong();
    accept();
}
