/*
 * Lists, for each material named by order lines, its total need, its stock and what is left to
 * buy. The query is built from kGdsNeededSql and handed to OverviewForm. The form takes ownership
 * of the query, adds a "Новая заявка" button and colours rows through a delegate that calls
 * rowColors. rowColors reads gds_need straight from the query, so the column names in the SQL and
 * in columns() must match.
 */
#include "orders/tform59.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"

#include <QPushButton>
#include <cmath>

FormRef<TForm59> Form59;

// Need is the sum over app_spec rows of cnt times the massa of the row's own item, grouped per
// id_gds. A material with no stock row gets a null stock sum, which the case turns into 0, so its
// gds_need is then the whole need.
const char* const TForm59::kGdsNeededSql =
    "select sum(as2.cnt*ii.massa) as all_gds_need, sum(as2.cnt*ii.massa)- (case (select sum(s.count) as sum_cnt "
    "from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull when true then 0 else (select sum(s.count) as "
    "sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) end) as gds_need, ii2.marka, as2.id_gds, case "
    "(select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) isnull when true then 0 "
    "else (select sum(s.count) as sum_cnt from stk_stocks.stock s where s.id_ii = as2.id_gds) end as gds_stk from "
    "mnf_app.app_spec as2, cmn_inventory_items.inventory_items ii, cmn_inventory_items.inventory_items ii2 where "
    "ii.id=as2.id_ii and ii2.id=as2.id_gds and ii2.id_type = 0 group by ii2.marka, as2.id_gds ";

namespace {
QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("marka"), QStringLiteral("ТМЦ"), 280},
        {QStringLiteral("all_gds_need"), QStringLiteral("Общая потреб."), 120, right},
        {QStringLiteral("gds_stk"), QStringLiteral("На складах"), 120, right},
        {QStringLiteral("gds_need"), QStringLiteral("Купить"), 120, right},
    };
}
} // namespace

TForm59::TForm59(QWidget* parent)
    : OverviewForm("Form59", QStringLiteral("Потребность ТМЦ (59)"),
                   new Query(DataModule6->ADO_DB, QString::fromUtf8(kGdsNeededSql)), columns(), parent)
{
    // The query is created in the initialiser list without a parent; setting it here makes the
    // form delete it.
    query()->setParent(this);
    query()->setObjectName(QStringLiteral("gds_needed"));
    Button1 = formkit::button("Button1", QStringLiteral("Новая заявка"), this);
    Button1->setDefault(true);
    // The delegate is parented to the grid and asks rowColors for every painted row, so colours
    // follow the query's current rows.
    DBGridEh1->setItemDelegate(new RowColorsDelegate([this](int row) { return rowColors(row); }, DBGridEh1));
    finish({Button1});
}

RowColors TForm59::rowColors(int row) const
{
    Query* rows = query();
    const int column = rows->columnIndex(QStringLiteral("gds_need"));
    // A closed query, a gds_need column missing from the SQL, or a row outside the records all
    // give the default colours.
    if (!rows->isOpen() || column < 0 || row < 0 || row >= rows->recordCount())
        return {};
    // nearbyint rounds in the default mode: halves to the even neighbour.
    const double toBuy = std::nearbyint(rows->valueAt(row, column).toDouble());
    // Examples: 0.4 and 0.5 both round to 0 and stay uncoloured, 1.5 rounds to 2 and is red, -0.6
    // rounds to -1 and is green.
    if (toBuy > 0)
        return {QColor(255, 238, 238), QColor(128, 0, 0)};
    if (toBuy < 0)
        return {QColor(238, 255, 238), QColor(0, 128, 0)};
    return {};
}
