/*
 * A summary screen built on OverviewForm that lists order lines grouped by product, material and
 * paint. It shows totals, material need and stock from `kAppSpecSql`. The query is built in the
 * initializer and handed to the base, then reparented to the form. Double-clicking a row whose
 * material is in stock opens Form48's reserve screen for that product through the virtual
 * `openReserve`.
 */
#include "orders/tform46.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "orders/tform48.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QPushButton>
#include <cmath>

FormRef<TForm46> Form46;

// One row per product, its lines' material and paint, over the lines of every state. Each line
// counts once, under the material it was ordered with; the stock is every stock row of that
// material, each counted once.
const char* const TForm46::kAppSpecSql =
    "SELECT sum(as1.cnt-as1.done) as cnt_done, sum(as1.cnt) as sum_all, sum(as1.done) as done, as1.id_ii, "
    "ii.marka ii_s_caption, m.s_identification as msm_s_caption, ii2.marka as gds_s_caption, "
    "sum(ii.massa*as1.cnt) as gds_need, "
    "coalesce((select sum(s.count) from stk_stocks.stock s where s.id_ii = as1.id_gds), 0) as stk_gds, as1.id_ral "
    "FROM mnf_app.app_spec as1 "
    "join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id "
    "join cmn_msm.msm m on m.id = ii.id_msm "
    "left join cmn_inventory_items.inventory_items ii2 on as1.id_gds = ii2.id "
    "group by ii.id, as1.id_ii, ii.marka, m.s_identification, ii2.marka, as1.id_gds, as1.id_ral";

namespace {
QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("ii_s_caption"), QStringLiteral("Продукция"), 260},
        {QStringLiteral("gds_s_caption"), QStringLiteral("ТМЦ"), 220},
        {QStringLiteral("sum_all"), QStringLiteral("Всего"), 80, right},
        {QStringLiteral("done"), QStringLiteral("Готово"), 80, right},
        {QStringLiteral("cnt_done"), QStringLiteral("Сделать"), 80, right},
        {QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 70, Qt::AlignCenter},
        {QStringLiteral("gds_need"), QStringLiteral("Потребность"), 100, right},
        {QStringLiteral("stk_gds"), QStringLiteral("Склад"), 100, right},
    };
}
} // namespace

TForm46::TForm46(QWidget* parent)
    : OverviewForm("Form46", QStringLiteral("Текущее производство (46)"),
                   new Query(DataModule6->ADO_DB, QString::fromUtf8(kAppSpecSql)), columns(), parent)
{
    // The query is created without a parent, so this call makes the form its owner.
    query()->setParent(this);
    query()->setObjectName(QStringLiteral("app_spec"));
    Button1 = formkit::button("Button1", QStringLiteral("Краска"), this);
    Button1->setDefault(true);
    on(DBGridEh1, &DbGrid::rowDoubleClicked, this, &TForm46::DBGridEh1DblClick);
    DBGridEh1->setRowAction(QStringLiteral("Резерв"));
    finish({Button1});
}

void TForm46::DBGridEh1DblClick()
{
    Query* rows = query();
    if (rows->isEmpty())
        return;
    // The stock is rounded before the comparison, so 0.4 counts as none and shows the message,
    // while 0.6 rounds to 1 and passes.
    if (std::nearbyint(rows->field(QStringLiteral("stk_gds")).asDouble()) == 0) {
        msg::error(QStringLiteral("Нет ТМЦ на складе!"));
        return;
    }
    // Only the product id is passed on, so the reserve screen shows every line of that product,
    // whatever their material or paint.
    openReserve(rows->field(QStringLiteral("id_ii")).asLongLong());
}

// The reserve screen lists the lines of the product through the shared app_spec.
void TForm46::openReserve(qlonglong productId)
{
    Form48->showForProduct(productId);
}
