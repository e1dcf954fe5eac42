/*
 * Lists the finished-goods receipt orders. The delegating constructor first builds the orders
 * query, hands it to CatalogueForm and keeps it as stock_in. New orders come from Form54, an order
 * opens on Form53 through a double-click, "Изменить" or the ellipsis, and deleting checks for
 * accepted lines twice: first to refuse early, then again under a row lock.
 */
#include "warehouses/tform51.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "warehouses/tform53.h"
#include "warehouses/tform54.h"

#include <QPushButton>

FormRef<TForm51> Form51;

namespace {

// The department table is joined twice: d for the warehouse, limited to types 0 and 1, and d1 for
// the id_jur_pers side. Newest order first.
const char* const kStockInSql =
    "select si.*, d.s_caption as dep_caption, d1.s_caption as jp_caption "
    "from stk_stocks.stock_in si, cmn_department.department d, cmn_department.department d1 "
    "where si.id_department = d.id and si.id_jur_pers = d1.id and (d.\"type\" =0 or d.\"type\" =1) "
    "order by si.id DESC";

// Counts only the order's accepted lines; unaccepted ones do not block a delete.
const char* const kCntOrderInSql =
    "select count(si.id) as cnt from stk_stocks.spec_in si where si.id_stock_in = :id_stock_in and si.accept=true";

const QString kHasLines = QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");

// The list's dataset exists before the list itself, which is built around it.
Query* makeStockIn()
{
    auto* query = new Query(DataModule6->ADO_DB, QString::fromUtf8(kStockInSql));
    query->setObjectName(QStringLiteral("stock_in"));
    return query;
}

} // namespace

// Delegating makes the query exist before the base class, which needs it as its dataset, is built.
TForm51::TForm51(QWidget* parent) : TForm51(makeStockIn(), parent) {}

TForm51::TForm51(Query* orders, QWidget* parent)
    : CatalogueForm({.name = "Form51",
                     .caption = QStringLiteral("Приход ГП (51)"),
                     .dataset = orders,
                     .table = QStringLiteral("stk_stocks.stock_in"),
                     .columns = {{"date_in", QStringLiteral("Дата"), 90},
                                 {"id", QStringLiteral("№ ордера"), 80, Qt::AlignRight | Qt::AlignVCenter},
                                 {"jp_caption", QStringLiteral("Подразделение"), 230},
                                 {"dep_caption", QStringLiteral("Склад"), 230},
                                 {"", QString(), 24, Qt::AlignLeft | Qt::AlignVCenter, -1, true, QStringLiteral("Приход продукции")}},
                     .searchActive = false,
                     .centred = true,
                     .deleteQuestion = QStringLiteral("Удалить заявку?")},
                    parent),
      stock_in(orders)
{
    // The query is made without an owner, so the form takes it here.
    orders->setParent(this);
    on(grid(), &DbGrid::ellipsisClicked, this, &TForm51::openReceipt);
}

void TForm51::runFromFinishedStock()
{
    // Prepared first, so the list shows with adding and deleting before runFromMenu opens it.
    prepareForMenu();
    runFromMenu();
}

void TForm51::openReceipt()
{
    // Form53 reads the current row, so an empty list opens nothing.
    if (stock_in->isEmpty())
        return;
    Form53->exec();
}

// "Изменить" opens the order as a double-click does: an order has nothing to change once made.
void TForm51::changeClick()
{
    openReceipt();
}

void TForm51::addClick()
{
    // The add tag, then the lookups opened before exec. The list is re-read whatever the dialog's
    // outcome.
    Form54->Tag = Form54->addTag();
    Form54->openLookups();
    Form54->exec(); // closing the dialog closes its two lists
    stock_in->reopen();
}

// Only an order without received lines goes. The check is made again under a lock on the
// order, so that a receipt saved into it from another workstation meanwhile keeps it.
void TForm51::deleteClick()
{
    if (stock_in->isEmpty())
        return;
    // The first count runs without a lock, only so an order with accepted lines is refused before
    // the question is asked.
    const qlonglong id = stock_in->field(QStringLiteral("id")).asLongLong();
    Query cnt_order_in(DataModule6->ADO_DB, QString::fromUtf8(kCntOrderInSql));
    cnt_order_in.setParam(QStringLiteral("id_stock_in"), id);
    cnt_order_in.open();
    if (cnt_order_in.field(QStringLiteral("cnt")).asLongLong() != 0) {
        msg::error(kHasLines);
        return;
    }
    // Remembered so the list returns to the same row number after the re-read, even when the
    // question is answered no.
    const int recNo = stock_in->recNo();
    if (msg::askYesNo(config().deleteQuestion, QStringLiteral("Удаление"))) {
        const bool deleted = runAction(
            DataModule6->ADO_DB,
            [&](UserAction& a) {
                // The order's row is locked first, and only then is the count made again with the
                // same bound query. An accepted line saved elsewhere meanwhile refuses the delete
                // with the same message. A failed action re-reads the list.
                a.lock(QStringLiteral("select id from stk_stocks.stock_in where id = %1 for update").arg(id));
                a.check(a.value(cnt_order_in.boundSql()).toLongLong() == 0, {kHasLines});
                a.exec(QStringLiteral("delete from stk_stocks.stock_in where id=%1").arg(id));
            },
            [this] { stock_in->reopen(); });
        if (deleted)
            stock_in->reopen();
    }
    returnTo(recNo);
}
