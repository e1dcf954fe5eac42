/*
 * Accepts one raw-material receipt line into stock in a single UserAction. acceptLine locks the
 * line, then the item's stock through stockaction::lockStock. The server then computes the new
 * averages over every stock row of the item plus the line. From those figures the code writes the
 * line's acceptance, the receiving warehouse's stock row, the price on all the item's rows and the
 * cost price. A refused check undoes the action and runs reread.
 */
#include "warehouses/receiptacceptance.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/stockaction.h"

namespace receiptacceptance {

// Used when priced is false, that is, when the held count plus the line's quantity is 0.
const QString kNoAverage = QStringLiteral("Невозможно рассчитать среднюю цену: ТМЦ нет на складе, а количество в "
                                          "строке равно 0.\nСтрока не принята на склад.");

bool acceptLine(Connection* connection, qlonglong lineId, const std::function<void()>& reread)
{
    const QString line = QString::number(lineId);
    return runAction(
        connection,
        [&](UserAction& a) {
            // The line first: a second acceptance of it waits here and then finds it accepted.
            const ActionRows seen = a.lock(
                QStringLiteral("select l.id_gds, l.accept, si.id_department from "
                               "stk_stocks.spec_in l, stk_stocks.stock_in si where si.id = l.id_stock_in and l.id = %1 "
                               "for update of l")
                    .arg(line));
            // A line that is gone (no row) or already accepted is refused as changed elsewhere.
            a.check(!seen.isEmpty() && !seen.value(0, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            const qlonglong itemId = seen.value(0, QStringLiteral("id_gds")).toLongLong();
            const QString item = QString::number(itemId);
            const QString warehouse = QString::number(seen.value(0, QStringLiteral("id_department")).toLongLong());

            // Then the item and its stock rows, in the order every action takes them.
            stockaction::lockStock(a, {itemId});

            // The new average over every stock row of the item, computed exactly by the
            // server: the rows' value (each row's count times its price) plus the line's,
            // over their count. An item whose cost is split into labour and materials (a blank
            // also made here) keeps the split: bought units carry no labour.
            const ActionRows figures = a.rows(
                QStringLiteral("with held as (select coalesce(sum(count), 0) as n, coalesce(sum(count*price), 0) as v, "
                               "coalesce(sum(count*job_price), 0) as jv, coalesce(sum(count*gds_price), 0) as gv, "
                               "coalesce(bool_or(job_price <> 0 or gds_price <> 0), false) as split, "
                               "coalesce(bool_or(id_stock = %2), false) as has_row "
                               "from stk_stocks.stock where id_ii = %3) "
                               "select held.n + l.cnt_gds <> 0 as priced, held.split, held.has_row, l.cnt_gds, "
                               "case when held.n + l.cnt_gds <> 0 then "
                               "trim_scale((held.v + l.price*l.cnt_gds) / (held.n + l.cnt_gds)) end as price, "
                               "case when held.n + l.cnt_gds <> 0 then "
                               "round_half_even(held.jv / (held.n + l.cnt_gds), 2) end as job_price, "
                               "case when held.n + l.cnt_gds <> 0 then "
                               "round_half_even((held.gv + l.price*l.cnt_gds) / (held.n + l.cnt_gds), 2) end as gds_price "
                               "from held, stk_stocks.spec_in l where l.id = %1")
                    .arg(line, warehouse, item));
            // price is the unrounded average with trailing zeros trimmed. job_price divides only
            // the held labour by the new count, and gds_price adds the line's value to the held
            // materials. Example: 10 held worth 50 (labour 20, materials 30) plus 10 received at 7
            // give price 6, job_price 1.00 and gds_price 5.00.
            a.check(figures.value(0, QStringLiteral("priced")).toBool(), {kNoAverage});
            const auto exact = [&](const char* column) {
                return DataModule6->normalize_decimal(figures.value(0, QString::fromLatin1(column)).toString());
            };
            const QString price = exact("price");
            const QString quantity = exact("cnt_gds");
            // When no held row has a non-zero part, the labour and materials parts are left out of
            // the update below.
            const QString split = figures.value(0, QStringLiteral("split")).toBool()
                                      ? QStringLiteral(", job_price=") + exact("job_price") + QStringLiteral(", gds_price=")
                                            + exact("gds_price")
                                      : QString();

            // The not accept condition repeats the check made under the lock. clock_timestamp
            // takes the time the statement runs, not the transaction's start.
            a.change(QStringLiteral("UPDATE stk_stocks.spec_in SET accept=true, accepted_at=clock_timestamp() WHERE id=%1 and not accept").arg(line),
                     Refusal::changedElsewhere());
            // has_row tells whether the receiving warehouse already has a row of the item. If it
            // does, that row's count grows by the quantity and its price takes the average. If
            // not, a row is inserted with count and price only.
            if (figures.value(0, QStringLiteral("has_row")).toBool())
                a.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count+") + quantity + QStringLiteral(", price=")
                       + price + QStringLiteral(" WHERE id_stock=") + warehouse + QStringLiteral(" AND id_ii=") + item);
            else
                a.exec(QStringLiteral("INSERT INTO stk_stocks.stock (id_stock, id_ii, count, price)VALUES(") + warehouse
                       + QStringLiteral(", ") + item + QStringLiteral(", ") + quantity + QStringLiteral(", ") + price
                       + QStringLiteral(")"));
            // Every row of the item in any warehouse gets the same price, so the next average's
            // held value equals the count times the price.
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET price=") + price + split + QStringLiteral(" WHERE id_ii=") + item);
            a.exec(QStringLiteral("UPDATE cmn_inventory_items.inventory_items set cost_price = ") + price
                   + QStringLiteral(" WHERE id=") + item);
        },
        reread);
}

} // namespace receiptacceptance
