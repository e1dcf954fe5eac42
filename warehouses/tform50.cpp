/*
 * Shows the stock rows of the finished-goods and blanks warehouses. The query is built before the
 * StockViewForm base so the base can bind its grid to it. The constructor recovers the query
 * through dataset(), keeps it as stock and gives it to the form. runFromMenu keeps the rows open
 * only while the window is shown. "Приход" hands over to the finished-goods receipt orders list.
 */
#include "warehouses/tform50.h"
#include "data/datamodule6.h"
#include "ui/guard.h"
#include "warehouses/tform51.h"
#include "app/forms.h"

#include <QPushButton>

FormRef<TForm50> Form50;

namespace {
// Only rows with a positive count in departments of type 0 or 1, each joined to its item by id_ii
// and to its warehouse by id_stock.
const char* const kStockSql =
    R"sql(select s.*, ii.marka as ii_caption, d.s_caption d_caption from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, cmn_department.department d where s.id_ii = ii.id and s.id_stock =d.id and s.count>0 and (d."type" =0 or d."type" =1))sql";

QVector<GridColumn> stockColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("ii_caption"), QStringLiteral("Продукция"), 300},
        {QStringLiteral("count"), QStringLiteral("Кол-во"), 80, right},
        {QStringLiteral("d_caption"), QStringLiteral("Склад"), 200},
        {QStringLiteral("price"), QStringLiteral("Себестоимость"), 110, right},
        {QStringLiteral("gds_price"), QStringLiteral("МТР"), 90, right},
        {QStringLiteral("job_price"), QStringLiteral("Работа"), 90, right},
    };
}

// At this point the form does not exist yet, so the query is made without an owner and reparented
// in the constructor.
Query* makeStock(QObject* owner)
{
    auto* query = new Query(DataModule6->ADO_DB, QString::fromUtf8(kStockSql), owner);
    query->setObjectName(QStringLiteral("stock"));
    return query;
}
} // namespace

// The dataset is made before the base class binds the grid to it, and owned by the form.
TForm50::TForm50(QWidget* parent)
    : StockViewForm({.name = "Form50",
                     .caption = QStringLiteral("Склад ГП (50)"),
                     .dataset = makeStock(nullptr),
                     .columns = stockColumns(),
                     .centred = true},
                    parent)
{
    Form50 = this;
    // The cast holds because the dataset passed in is the Query from makeStock.
    stock = static_cast<Query*>(dataset());
    stock->setParent(this);
    on(Button1, &QPushButton::clicked, this, &TForm50::Button1Click);
}

void TForm50::runFromMenu()
{
    // The rows are read on each opening and closed when exec returns. Form53 re-reads them only
    // while they are open.
    stock->open();
    exec();
    stock->close();
}

void TForm50::Button1Click()
{
    openFinishedGoodsReceipts();
}

void TForm50::openFinishedGoodsReceipts()
{
    Form51->runFromFinishedStock();
}
