/*
 * These are stock statements run through the caller's UserAction. lockStock takes item locks, then
 * stock-row locks. requireFree compares a warehouse's free count with a quantity. writeOff and
 * giveBack move a hand-out row's quantity between its warehouse's count, the item's reserve and
 * the row's written_off. Ids and quantity expressions are spliced into the SQL text.
 */
#include "orders/stockaction.h"
#include "data/useraction.h"

#include <QStringList>

namespace stockaction {

ActionRows lockStock(UserAction& action, const QVector<qlonglong>& items)
{
    // Zero ids are skipped and duplicates are dropped, so {5, 0, 3, 5} gives the list "5,3". The
    // SQL orders the rows by id anyway.
    QStringList ids;
    for (qlonglong id : items)
        if (id != 0 && !ids.contains(QString::number(id)))
            ids << QString::number(id);
    // With no items no statement runs; an empty "in ()" list would not be valid SQL.
    if (ids.isEmpty())
        return {};
    const QString list = ids.join(QLatin1Char(','));
    // The items are locked before their stock rows, matching the one lock order of every stock
    // action. The rows returned by this lock are not used.
    action.lock(QStringLiteral("select id from cmn_inventory_items.inventory_items where id in (%1) order by id for update")
                    .arg(list));
    return action.lock(QStringLiteral("select id, id_stock, id_ii, count, reserve from stk_stocks.stock "
                                      "where id_ii in (%1) order by id for update")
                           .arg(list));
}

void requireFree(UserAction& action, qlonglong warehouse, qlonglong item, const QString& quantity,
                 const QString& refusal)
{
    // The quantity goes in parentheses so that an expression is compared as a whole with the free
    // count.
    const QVariant enough = action.value(QStringLiteral("select stk_stocks.free_count(%1, %2) >= (%3)")
                                             .arg(warehouse)
                                             .arg(item)
                                             .arg(quantity));
    // A null result converts to false, so it refuses as well.
    action.check(enough.toBool(), {refusal});
}

void writeOff(UserAction& action, qlonglong handOutRow, const QString& quantity)
{
    // One query evaluates the quantity once as q and reads the held count and the count left
    // after. The left joins keep the hand-out row when its stock row is gone, and held then reads
    // 0.
    const ActionRows row = action.rows(
        QStringLiteral("select so.id_gds, so.id_stock_out, (%2)::numeric as q, coalesce(s.count, 0) as held, "
                       "coalesce(s.count, 0) - (%2) as left_after, d.s_caption as warehouse, ii.marka, "
                       "m.s_identification as unit "
                       "from stk_stocks.spec_out so "
                       "left join stk_stocks.stock s on s.id_stock = so.id_stock_out and s.id_ii = so.id_gds "
                       "left join cmn_department.department d on d.id = so.id_stock_out "
                       "left join cmn_inventory_items.inventory_items ii on ii.id = so.id_gds "
                       "left join cmn_msm.msm m on m.id = ii.id_msm where so.id = %1")
            .arg(handOutRow)
            .arg(quantity));
    // With no hand-out row, or no warehouse on it, there is nothing to take the material from.
    action.check(!row.isEmpty() && row.value(0, QStringLiteral("id_stock_out")).toLongLong() != 0,
                 {QStringLiteral("Склад отгрузки ТМЦ этой строки заявки не найден: списать материал не с чего!")});
    const QString q = row.value(0, QStringLiteral("q")).toString();
    const QString leftAfter = row.value(0, QStringLiteral("left_after")).toString();
    // A negative count left after is detected by its sign in the text. For example, held 10 and q
    // 12.5 give "-2.5", so missing is "2,5" and held is "10", both with a decimal comma.
    if (leftAfter.startsWith(QLatin1Char('-'))) {
        QString missing = leftAfter.mid(1);
        missing.replace(QLatin1Char('.'), QLatin1Char(','));
        QString held = row.value(0, QStringLiteral("held")).toString();
        held.replace(QLatin1Char('.'), QLatin1Char(','));
        action.refuse({QStringLiteral("На складе «%1» не хватает %2 %3 «%4»: есть %5.\nНичего не записано.")
                           .arg(row.value(0, QStringLiteral("warehouse")).toString(), missing,
                                row.value(0, QStringLiteral("unit")).toString(),
                                row.value(0, QStringLiteral("marka")).toString(), held)});
    }
    // The ids are re-rendered as plain numbers for the statements below.
    const QString item = QString::number(row.value(0, QStringLiteral("id_gds")).toLongLong());
    const QString warehouse = QString::number(row.value(0, QStringLiteral("id_stock_out")).toLongLong());
    // The reserve never goes below what is left booked: should the product's mass have been
    // raised since the booking, the write-off takes more than was booked, and the booking is
    // then simply used up.
    action.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count-(case when id_stock=%1 then %2 else 0 end), "
                               "reserve=greatest(reserve-%2, 0) WHERE id_ii=%3")
                    .arg(warehouse, q, item));
    // written_off grows by the same q, which giveBack later returns in full.
    action.exec(QStringLiteral("UPDATE stk_stocks.spec_out SET written_off=written_off+%1 WHERE id=%2").arg(q).arg(handOutRow));
}

void giveBack(UserAction& action, qlonglong handOutRow)
{
    const ActionRows row = action.rows(
        QStringLiteral("select id_gds, id_stock_out, written_off from stk_stocks.spec_out where id = %1").arg(handOutRow));
    // An unknown hand-out row gives nothing back.
    if (row.isEmpty())
        return;
    const QString q = row.value(0, QStringLiteral("written_off")).toString();
    // Nothing written off means nothing to return, and no statement runs.
    if (row.value(0, QStringLiteral("written_off")).toDouble() == 0.0)
        return;
    const QString item = QString::number(row.value(0, QStringLiteral("id_gds")).toLongLong());
    const QString warehouse = QString::number(row.value(0, QStringLiteral("id_stock_out")).toLongLong());
    // A stock row removed since the hand-out comes back at the item's price.
    action.exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, price) select %1, %2, 0, "
                               "coalesce((select max(price) from stk_stocks.stock where id_ii = %2), 0) "
                               "where not exists (select 1 from stk_stocks.stock where id_stock = %1 and id_ii = %2)")
                    .arg(warehouse, item));
    // The mirror of writeOff: the count goes back only on the warehouse's own row, and the reserve
    // goes back on every row of the item.
    action.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count+(case when id_stock=%1 then %2 else 0 end), "
                               "reserve=reserve+%2 WHERE id_ii=%3")
                    .arg(warehouse, q, item));
    // Zeroing written_off makes a second giveBack do nothing.
    action.exec(QStringLiteral("UPDATE stk_stocks.spec_out SET written_off=0 WHERE id=%1").arg(handOutRow));
}

} // namespace stockaction
