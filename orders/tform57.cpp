#include "orders/tform57.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/stockaction.h"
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
const char* const kStkId =
    "SELECT d.id, d.s_caption, s.reserve as cnt, s.id_ii, ii.marka as ii_s_caption, m.s_identification as "
    "msm_s_caption, format('%s - %s - %s %s'::text,d.s_caption, ii.marka, s.reserve, m.s_identification) AS "
    "s_full_caption FROM cmn_department.department d, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, "
    "stk_stocks.stock s where s.id_ii = ii.id and m.id = ii.id_msm and d.id = s.id_stock and ii.id=:id_ii";

Refusal notEnough()
{
    return {QStringLiteral("Недостаточно ТМЦ на складе!")};
}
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

// The chosen warehouse must hold a reserve of at least the row's quantity; the check is made
// on the reserve as it is now, under locks on the hand-out row and the item's stock rows, and
// the warehouse is written only while the row is still not issued.
void TForm57::Button1Click()
{
    if (!stk_id->active() || stk_id->isEmpty()) {
        msg::error(notEnough().text);
        return;
    }
    if (LCB_id_stk->hasChoice())
        stk_id->locate(QStringLiteral("id"), LCB_id_stk->keyValue());
    else
        stk_id->first();
    const qlonglong warehouse = stk_id->field(QStringLiteral("id")).asLongLong();
    const qlonglong row = spec_out_id;

    const bool chosen = runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            const ActionRows handOut = a.lock(
                QStringLiteral("select id_gds, accept::boolean as accept from stk_stocks.spec_out where id = %1 for update").arg(row));
            a.check(!handOut.isEmpty() && !handOut.value(0, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            stockaction::lockStock(a, {handOut.value(0, QStringLiteral("id_gds")).toLongLong()});
            const QVariant enough = a.value(
                QStringLiteral("select (select s.reserve from stk_stocks.stock s where s.id_ii = so.id_gds and s.id_stock = %2) "
                               ">= so.cnt_gds from stk_stocks.spec_out so where so.id = %1")
                    .arg(row)
                    .arg(warehouse));
            a.check(enough.toBool(), notEnough());
            a.change(QStringLiteral("UPDATE stk_stocks.spec_out SET id_stock_out=%1 WHERE id=%2 and accept = false")
                         .arg(warehouse)
                         .arg(row),
                     Refusal::changedElsewhere());
        },
        [this] { reread(); });
    if (!chosen)
        return;
    listrefresh::reopenKeepingRow(DataModule6->spec_out);
    accept();
}

void TForm57::Button2Click()
{
    reject();
}
