#include "warehouses/finishedreceipt.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "warehouses/finishedcost.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

QString idList(QVector<qlonglong> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList texts;
    for (qlonglong id : ids)
        texts << QString::number(id);
    return texts.join(QStringLiteral(", "));
}

// A number on its way into SQL.
QString num(double value)
{
    return DataModule6->normalize_decimal(generalNumber(value));
}
QString num(const QVariant& value)
{
    return DataModule6->normalize_decimal(value.toString());
}

// The item's stock as the receipt averages it: its rows of all warehouses grouped by their
// three prices (all rows of an item carry the same prices, so there is one group); none counts
// as all zeros.
HeldStock heldStock(UserAction& a, qlonglong item)
{
    const ActionRows rows = a.rows(
        QStringLiteral("select price as price,job_price as job_price, gds_price as gds_price, sum(count) as cnt "
                       "from stk_stocks.stock s where id_ii=%1 group by s.price, s.job_price, s.gds_price")
            .arg(item));
    HeldStock held;
    if (!rows.isEmpty()) {
        held.price = rows.value(0, QStringLiteral("price")).toDouble();
        held.labour = rows.value(0, QStringLiteral("job_price")).toDouble();
        held.materials = rows.value(0, QStringLiteral("gds_price")).toDouble();
        held.count = rows.value(0, QStringLiteral("cnt")).toDouble();
    }
    return held;
}

void receiveLine(UserAction& a, qlonglong orderId, qlonglong warehouse, const MarkedLine& marked)
{
    const ActionRows line = a.rows(
        QStringLiteral("select id_ii, done, state, accept_stock, coalesce(job_price, 0) as job_price, "
                       "coalesce(gds_price, 0) as gds_price, coalesce(job_price, 0) + coalesce(gds_price, 0) as one_price "
                       "from mnf_app.app_spec where id = %1")
            .arg(marked.id));
    a.check(!line.isEmpty() && line.value(0, QStringLiteral("state")).toInt() == 3
                && line.value(0, QStringLiteral("accept_stock")).toInt() == 1,
            Refusal::changedElsewhere());
    const qlonglong item = line.value(0, QStringLiteral("id_ii")).toLongLong();
    const qlonglong done = line.value(0, QStringLiteral("done")).toLongLong();
    const QVariant total = line.value(0, QStringLiteral("one_price"));

    ReceivedLine received{total.toDouble(), line.value(0, QStringLiteral("job_price")).toDouble(),
                          line.value(0, QStringLiteral("gds_price")).toDouble(), double(done)};
    AverageCost cost;
    a.check(averageCost(heldStock(a, item), received, cost), {unpricedLineMessage(marked)});

    const QString W = QString::number(warehouse);
    const QString R = QString::number(orderId);
    const QString ii = QString::number(item);
    const QString D = QString::number(done);
    a.exec(QStringLiteral("INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept) "
                          "VALUES(")
           + ii + QStringLiteral(", ") + R + QStringLiteral(", 4, ") + D + QStringLiteral(", ") + num(total)
           + QStringLiteral(", ") + QString::number(marked.id) + QStringLiteral(", true)"));
    const qlonglong rowsInWarehouse =
        a.value(QStringLiteral("select count(id) as cnt from stk_stocks.stock s where id_stock = %1 and s.id_ii = %2")
                    .arg(warehouse)
                    .arg(item))
            .toLongLong();
    if (rowsInWarehouse == 0)
        a.exec(QStringLiteral("INSERT INTO stk_stocks.stock (id_stock, id_ii, count, price, job_price, gds_price)VALUES(")
               + W + QStringLiteral(", ") + ii + QStringLiteral(", ") + D + QStringLiteral(", ") + num(cost.price)
               + QStringLiteral(", ") + num(cost.labour) + QStringLiteral(", ") + num(cost.materials) + QStringLiteral(")"));
    else
        a.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count+") + D + QStringLiteral(", price=") + num(cost.price)
               + QStringLiteral(", job_price=") + num(cost.labour) + QStringLiteral(", gds_price=") + num(cost.materials)
               + QStringLiteral(" WHERE id_stock=") + W + QStringLiteral(" AND id_ii=") + ii);
    a.exec(QStringLiteral("UPDATE stk_stocks.stock SET price=") + num(cost.price) + QStringLiteral(", job_price=")
           + num(cost.labour) + QStringLiteral(", gds_price=") + num(cost.materials) + QStringLiteral(" WHERE id_ii=") + ii);
    a.exec(QStringLiteral("UPDATE cmn_inventory_items.inventory_items set cost_price = ") + num(cost.price)
           + QStringLiteral(" WHERE id=") + ii);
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
            a.check(!order.isEmpty(), Refusal::changedElsewhere());
            const qlonglong warehouse = order.value(0, QStringLiteral("id_department")).toLongLong();
            a.check(a.value(QStringLiteral("select count(id) from stk_stocks.spec_in where id_stock_in = %1").arg(orderId))
                            .toLongLong()
                        == 0,
                    Refusal::changedElsewhere());

            const ActionRows locked = a.lock(
                QStringLiteral("select id, id_ii from mnf_app.app_spec where id in (%1) order by id for update")
                    .arg(idList(lineIds)));
            a.check(locked.size() == QSet<qlonglong>(lineIds.begin(), lineIds.end()).size(), Refusal::changedElsewhere());
            QVector<qlonglong> items;
            for (int r = 0; r < locked.size(); ++r)
                items << locked.value(r, QStringLiteral("id_ii")).toLongLong();
            // The item rows serialise receipts of one item, also its very first one, when it
            // has no stock row to lock yet.
            a.lock(QStringLiteral("select id from cmn_inventory_items.inventory_items where id in (%1) order by id for update")
                       .arg(idList(items)));
            a.lock(QStringLiteral("select id from stk_stocks.stock where id_ii in (%1) order by id for update")
                       .arg(idList(items)));

            for (const MarkedLine& line : lines)
                receiveLine(a, orderId, warehouse, line);
        },
        reread);
}
