#include "orders/tform57.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/materialactions.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm57> Form57;

using formkit::button;
using formkit::named;

namespace {
// The warehouses holding the item, each with what it holds and, when some of that is issued
// to lines and not yet written off, what it can still give (`cnt`).
const char* const kStkId =
    "SELECT d.id, d.s_caption, stk_stocks.free_count(d.id, s.id_ii) as cnt, s.count, s.id_ii, ii.marka as ii_s_caption, "
    "m.s_identification as msm_s_caption, format('%s - %s - %s %s'::text,d.s_caption, ii.marka, trim_scale(s.count), "
    "m.s_identification) || case when stk_stocks.free_count(d.id, s.id_ii) <> s.count then format(' (свободно %s %s)', "
    "trim_scale(stk_stocks.free_count(d.id, s.id_ii)), m.s_identification) else '' end AS "
    "s_full_caption FROM cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
    "stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and ii.id=:id_ii order by d.s_caption";

} // namespace

TForm57::TForm57(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form57"));
    setWindowTitle(QStringLiteral("Выбор склада отгрузки (57)"));

    stk_id = new Query(DataModule6->ADO_DB, QString::fromUtf8(kStkId), this);
    stk_id->setObjectName(QStringLiteral("stk_id"));

    LCB_id_stk = named(new LookupCombo(this), "LCB_id_stk");
    LCB_id_stk->setLookup(stk_id, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    LCB_id_stk->setMinimumWidth(480);
    Button1 = button("Button1", QStringLiteral("Выбрать"), this);
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Выход"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(formkit::labelFor(LCB_id_stk, QStringLiteral("Склад отгрузки:"), "Label1"), 0, 0);
    fields->addWidget(LCB_id_stk, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(formkit::buttonRow({}, {Button1, Button2}));

    on(Button1, &QPushButton::clicked, this, &TForm57::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm57::Button2Click);

    applyWindowFrame(this, 640, 110, true);
}

// Each opening starts with nothing chosen: "Выбрать" then takes the first warehouse.
void TForm57::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LCB_id_stk->reload();
    LCB_id_stk->clearChoice();
}

void TForm57::reread()
{
    const QVariant chosen = LCB_id_stk->keyValue();
    stk_id->reopen();
    LCB_id_stk->reload();
    if (!chosen.isNull())
        LCB_id_stk->setKeyValue(chosen);
    listrefresh::reopenKeepingRow(DataModule6->spec_out);
}

// "Выбрать": the chosen warehouse (or the first when none was chosen) for the hand-out row,
// through materials::chooseWarehouse; after a refusal the dialog stays open over fresh lists.
void TForm57::Button1Click()
{
    if (!stk_id->active() || stk_id->isEmpty()) {
        msg::error(QString::fromUtf8(materials::kNotEnough));
        return;
    }
    if (LCB_id_stk->hasChoice())
        stk_id->locate(QStringLiteral("id"), LCB_id_stk->keyValue());
    else
        stk_id->first();
    if (!materials::chooseWarehouse(spec_out_id, stk_id->field(QStringLiteral("id")).asLongLong(), [this] { reread(); }))
        return;
    listrefresh::reopenKeepingRow(DataModule6->spec_out);
    accept();
}

void TForm57::Button2Click()
{
    reject();
}
