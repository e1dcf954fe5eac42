/*
 * Receives finished order lines into a receipt order inside one UserAction that runAction runs.
 * receiveFinishedLines locks the order and checks that it is empty. It then locks the lines, and
 * the items' stock through stockaction::lockStock, and only then calls receiveLine for each line.
 * receiveLine rereads the line and lets the server compute the averages in averages(). From those
 * figures it writes the receipt line, the warehouse's stock row, every stock row's prices, the
 * cost price and the line's status.
 */
#include "warehouses/finishedreceipt.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/stockaction.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

// Sorts and drops duplicates before joining, so {5, 3, 5} becomes "3, 5" for the SQL in-list.
QString idList(QVector<qlonglong> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList texts;
    for (qlonglong id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

// The item's stock with the line received, its new average cost and its labour and materials
// parts, computed exactly by the server over every stock row of the item (each row's count
// times its prices), each rounded to hundredths, half-way to even:
//   price = (value held + T) / (N + D), labour = (labour held + Jl) / (N + D),
//   materials = (materials held + Gl) / (N + D).
// `priced` is false when nothing is held and nothing received (N + D = 0).
ActionRows averages(UserAction& a, qlonglong lineId, qlonglong item)
{
    // %1 is the order line and %2 the item. held sums the item's stock rows in every warehouse.
    // The line's cost t is its labour plus its materials, with nulls read as 0. The three figures
    // are null when priced is false. Example: 10 held worth 50 and a line of 10 costing 70 give
    // price (50 + 70) / 20 = 6.00.
    return a.rows(
        QStringLiteral("with held as (select coalesce(sum(count), 0) as n, coalesce(sum(count*price), 0) as v, "
                       "coalesce(sum(count*job_price), 0) as jv, coalesce(sum(count*gds_price), 0) as gv "
                       "from stk_stocks.stock where id_ii = %2), "
                       "line as (select done, coalesce(job_price, 0) as jl, coalesce(gds_price, 0) as gl, "
                       "coalesce(job_price, 0) + coalesce(gds_price, 0) as t from mnf_app.app_spec where id = %1) "
                       "select held.n + line.done <> 0 as priced, line.done, line.t, "
                       "case when held.n + line.done <> 0 then round_half_even((held.v + line.t) / (held.n + line.done), 2) "
                       "end as price, "
                       "case when held.n + line.done <> 0 then round_half_even((held.jv + line.jl) / (held.n + line.done), 2) "
                       "end as job_price, "
                       "case when held.n + line.done <> 0 then round_half_even((held.gv + line.gl) / (held.n + line.done), 2) "
                       "end as gds_price from held, line")
            .arg(lineId)
            .arg(item));
}

void receiveLine(UserAction& a, qlonglong orderId, qlonglong warehouse, const MarkedLine& marked)
{
    const ActionRows line = a.rows(
        QStringLiteral("select id_ii, state, accept_stock from mnf_app.app_spec where id = %1").arg(marked.id));
    // The line must still exist with state 3 and accept_stock 1, or the whole save is refused as
    // changed elsewhere. A line listed twice fails here on its second pass, because the first pass
    // has already set its accept_stock to 2.
    a.check(!line.isEmpty() && line.value(0, QStringLiteral("state")).toInt() == 3
                && line.value(0, QStringLiteral("accept_stock")).toInt() == 1,
            Refusal::changedElsewhere());
    const qlonglong item = line.value(0, QStringLiteral("id_ii")).toLongLong();
    // Read after lockStock, so the held sums are taken under the item's stock locks.
    const ActionRows cost = averages(a, marked.id, item);
    a.check(cost.value(0, QStringLiteral("priced")).toBool(), {unpricedLineMessage(marked)});
    // Exact figures as the server computed them, back into SQL unchanged.
    const auto num = [&](const char* column) {
        return DataModule6->normalize_decimal(cost.value(0, QString::fromLatin1(column)).toString());
    };

    const QString W = QString::number(warehouse);
    const QString R = QString::number(orderId);
    const QString ii = QString::number(item);
    const QString D = num("done");
    const QString prices = QStringLiteral("price=") + num("price") + QStringLiteral(", job_price=") + num("job_price")
                         + QStringLiteral(", gds_price=") + num("gds_price");
    // One receipt line per order line: the quantity done, the line's total cost t as price, the
    // order line's id, and accept already true.
    a.exec(QStringLiteral("INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept) "
                          "VALUES(")
           + ii + QStringLiteral(", ") + R + QStringLiteral(", 4, ") + D + QStringLiteral(", ") + num("t")
           + QStringLiteral(", ") + QString::number(marked.id) + QStringLiteral(", true)"));
    // Counts the item's rows in this order's warehouse. With none, a row is inserted carrying the
    // new prices; otherwise the quantity is added to the existing row.
    const qlonglong rowsInWarehouse =
        a.value(QStringLiteral("select count(id) as cnt from stk_stocks.stock s where id_stock = %1 and s.id_ii = %2")
                    .arg(warehouse)
                    .arg(item))
            .toLongLong();
    if (rowsInWarehouse == 0)
        a.exec(QStringLiteral("INSERT INTO stk_stocks.stock (id_stock, id_ii, count, price, job_price, gds_price)VALUES(")
               + W + QStringLiteral(", ") + ii + QStringLiteral(", ") + D + QStringLiteral(", ") + num("price")
               + QStringLiteral(", ") + num("job_price") + QStringLiteral(", ") + num("gds_price") + QStringLiteral(")"));
    else
        a.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count+") + D + QStringLiteral(", ") + prices
               + QStringLiteral(" WHERE id_stock=") + W + QStringLiteral(" AND id_ii=") + ii);
    // Every stock row of the item, in any warehouse, then gets the same three prices. Each row's
    // count times price therefore sums to the value the next average starts from.
    a.exec(QStringLiteral("UPDATE stk_stocks.stock SET ") + prices + QStringLiteral(" WHERE id_ii=") + ii);
    a.exec(QStringLiteral("UPDATE cmn_inventory_items.inventory_items set cost_price = ") + num("price")
           + QStringLiteral(" WHERE id=") + ii);
    // Moves the line from accept_stock 1 to 2 and ties it to the receipt order; the update repeats
    // the accept_stock=1 condition itself.
    a.change(QStringLiteral("UPDATE mnf_app.app_spec SET accept_stock=2, id_stock_in=") + R + QStringLiteral(" where id=")
                 + QString::number(marked.id) + QStringLiteral(" and accept_stock=1"),
             Refusal::changedElsewhere());
    a.exec(QStringLiteral("UPDATE accounts_dep.smena SET ok='ok' where id_doc_item=") + QString::number(marked.id));
}

} // namespace

QString unpricedLineMessage(const MarkedLine& line)
{
    return QStringLiteral("Строку «%1» заявки № %2 оприходовать нельзя: её количество 0, а на складах этой "
                          "продукции нет, цену рассчитать не из чего.\nСнимите с неё отметку.")
        .arg(line.product)
        .arg(line.order);
}

bool receiveFinishedLines(qlonglong orderId, const QVector<MarkedLine>& lines, const std::function<void()>& reread)
{
    // With no lines there is nothing to do, and true is returned without opening an action.
    if (lines.isEmpty())
        return true;
    QVector<qlonglong> lineIds;
    for (const MarkedLine& line : lines)
        lineIds << line.id;
    return runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            // The order: still there, still empty (an order is filled once).
            const ActionRows order = a.lock(
                QStringLiteral("select id_department from stk_stocks.stock_in where id = %1 for update").arg(orderId));
            // A deleted order refuses the save. The row lock makes a second receipt into the same
            // order wait until this one ends.
            a.check(!order.isEmpty(), Refusal::changedElsewhere());
            const qlonglong warehouse = order.value(0, QStringLiteral("id_department")).toLongLong();
            a.check(a.value(QStringLiteral("select count(id) from stk_stocks.spec_in where id_stock_in = %1").arg(orderId))
                            .toLongLong()
                        == 0,
                    Refusal::changedElsewhere());

            // Lines are locked in ascending id order. The size check compares against the distinct
            // ids, so a line deleted meanwhile refuses the save.
            const ActionRows locked = a.lock(
                QStringLiteral("select id, id_ii from mnf_app.app_spec where id in (%1) order by id for update")
                    .arg(idList(lineIds)));
            a.check(locked.size() == QSet<qlonglong>(lineIds.begin(), lineIds.end()).size(), Refusal::changedElsewhere());
            QVector<qlonglong> items;
            for (int r = 0; r < locked.size(); ++r)
                items << locked.value(r, QStringLiteral("id_ii")).toLongLong();
            // The items, then their stock rows: this serialises receipts of one item, also its
            // very first one, when it has no stock row to lock yet.
            stockaction::lockStock(a, items);

            // Lines are received in the caller's order. A refusal inside receiveLine undoes the
            // lines already written in this action.
            for (const MarkedLine& line : lines)
                receiveLine(a, orderId, warehouse, line);
        },
        reread);
}
