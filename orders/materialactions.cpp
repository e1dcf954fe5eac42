/*
 * Takes an order line's materials from reservation to issue through three user actions on the
 * shared connection. Each action runs in runAction, locks its rows first and re-reads through
 * reread on a refusal. The reserve creates the line's hand-out rows without a warehouse and
 * reserves the needs. A warehouse is then chosen for each row once enough is free there. The issue
 * copies the process operations onto the line, accepts the hand-out rows, moves the line to state
 * 2 and writes the paint off.
 */
#include "orders/materialactions.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/useraction.h"
#include "orders/stockaction.h"

#include <QMap>

namespace materials {

// Message given when a chosen warehouse cannot supply a hand-out row's quantity.
const char* const kNotEnough = "Недостаточно ТМЦ на складе!";

namespace {

// The operations of every process of the line's product, only while the line is in state 1.
const char* const kTpOperation =
    "SELECT as1.id , as1.cnt, pt.id as id_tp, o.id as id_operation, o.orderby from mnf_proc_tech.proc_tech pt, "
    "mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, mnf_operation.operation o, "
    "mnf_operation.operation_type ot where id_ii = ii.id and as1.state=1 and pt.id_inventory_items = ii.id and "
    "o.id_proc_tech = pt.id and o.id_type =ot.id and as1.id=:id_app_spec";
// The line's paint hand-out row: its warehouse and item.
const char* const kRalStk =
    "SELECT so.id_stock_out, so.id_gds FROM stk_stocks.spec_out so, mnf_app.app_spec as2 where so.id_gds = "
    "as2.id_ral and so.id_app_spec=:id_app_spec";
// The value of the line's paint row.
const char* const kRalPrice =
    "SELECT (so.price*so.cnt_gds)::t_money as price, so.id_stock_out  FROM stk_stocks.spec_out so where "
    "so.id_gds = :ii_id and id_app_spec=:id_app_spec";

// Wraps a UTF-8 literal as a Refusal message.
Refusal refusal(const char* text)
{
    return {QString::fromUtf8(text)};
}

} // namespace

bool reserveLine(qlonglong lineId, const std::function<void()>& reread)
{
    return runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            // The line row is locked first, then the stock rows of its material and paint, so the
            // figures read next cannot change before the reserve is added.
            const ActionRows line = a.lock(
                QStringLiteral("select id_ral, id_gds, id_ii from mnf_app.app_spec where id = %1 for update").arg(lineId));
            a.check(!line.isEmpty(), Refusal::changedElsewhere());
            const qlonglong paint = line.value(0, QStringLiteral("id_ral")).toLongLong();
            const qlonglong material = line.value(0, QStringLiteral("id_gds")).toLongLong();
            const qlonglong product = line.value(0, QStringLiteral("id_ii")).toLongLong();
            stockaction::lockStock(a, {material, paint});

            // One query computes every figure at once. A need is the mass or paint consumption
            // times the line count, and "enough" compares the summed count over all stock rows of
            // the item with that need. Each price is taken from the item's lowest-id stock row,
            // with a paint price of 0 when none exists. For example, mass 2.5 and count 4 give
            // gds_need 10, and stock rows of 6 and 5 make gds_enough true.
            const ActionRows now = a.rows(
                QStringLiteral("select as1.accept::boolean as accept, as1.id_app_doc, "
                               "ii.massa*as1.cnt as gds_need, ii.ral_cons*as1.cnt as ral_need, "
                               "coalesce((select sum(s.count) from stk_stocks.stock s where s.id_ii = %2), 0) "
                               ">= ii.massa*as1.cnt as gds_enough, "
                               "coalesce((select sum(s.count) from stk_stocks.stock s where s.id_ii = as1.id_ral), 0) "
                               ">= ii.ral_cons*as1.cnt as ral_enough, "
                               "(select s.price from stk_stocks.stock s where s.id_ii = %2 order by s.id limit 1) as gds_price, "
                               "coalesce((select s.price from stk_stocks.stock s where s.id_ii = as1.id_ral "
                               "order by s.id limit 1), 0) as ral_price, "
                               "exists (select 1 from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = as1.id_ii) "
                               "as has_process "
                               "from mnf_app.app_spec as1 join cmn_inventory_items.inventory_items ii on ii.id = as1.id_ii "
                               "where as1.id = %1")
                    .arg(lineId)
                    .arg(material));
            a.check(!now.isEmpty(), Refusal::changedElsewhere());
            const auto figure = [&](const char* column) { return now.value(0, QString::fromLatin1(column)); };
            // Exact figures as the database computed them, back into SQL unchanged.
            const QString gdsNeed = figure("gds_need").toString();
            const QString ralNeed = figure("ral_need").toString();
            a.check(!figure("accept").toBool(), refusal("Позиция уже в работе!"));
            a.check(figure("gds_enough").toBool() && figure("ral_enough").toBool(),
                    refusal("Не хватает ресурсов для производства!"));
            // A zero material need is always refused; a zero paint need is refused only when the
            // line has paint.
            a.check(figure("gds_need").toDouble() != 0, refusal("Потребность ТМЦ не может быть 0!"));
            a.check(figure("ral_need").toDouble() != 0 || paint == 0, refusal("Потребность краски не может быть 0!"));
            // gds_price is null when the material has no stock row, and that is refused with the
            // same message as a product without a process.
            a.check(product != 0 && material != 0 && figure("has_process").toBool() && !figure("gds_price").isNull(),
                    refusal("Техпроцесс не найден!"));

            const QString doc = QString::number(figure("id_app_doc").toLongLong());
            // Each hand-out row starts with warehouse 0 and accept false: the warehouse is chosen
            // later, and the issue accepts the row. The quantity and price strings go through
            // normalize_decimal.
            const auto handOutRow = [&](qlonglong item, const QString& quantity, const QVariant& price) {
                a.exec(QStringLiteral("INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, "
                                      "accept, id_app_doc, id_app_spec) VALUES(")
                       + QString::number(item) + QStringLiteral(", 0, ") + DataModule6->normalize_decimal(quantity)
                       + QStringLiteral(", ") + DataModule6->normalize_decimal(price.toString())
                       + QStringLiteral(", now()::t_datetime, false, ") + doc + QStringLiteral(", ")
                       + QString::number(lineId) + QStringLiteral(")"));
            };
            handOutRow(material, gdsNeed, figure("gds_price"));
            if (paint > 0)
                handOutRow(paint, ralNeed, figure("ral_price"));
            // The update only matches a line still in state 0, so a line that another action
            // already reserved is refused here.
            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id=%1 and state = 0").arg(lineId),
                     refusal("Позиция уже в работе!"));
            // The reserve grows on every stock row of the item, not on one warehouse.
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET reserve=reserve+") + DataModule6->normalize_decimal(gdsNeed)
                   + QStringLiteral(" WHERE id_ii=") + QString::number(material));
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET reserve=reserve+") + DataModule6->normalize_decimal(ralNeed)
                   + QStringLiteral(" WHERE id_ii=") + QString::number(paint));
        },
        reread);
}

bool chooseWarehouse(qlonglong row, qlonglong warehouse, const std::function<void()>& reread)
{
    return runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            // Only a hand-out row not yet accepted may change its warehouse.
            const ActionRows handOut = a.lock(
                QStringLiteral("select id_gds, accept::boolean as accept from stk_stocks.spec_out where id = %1 for update").arg(row));
            a.check(!handOut.isEmpty() && !handOut.value(0, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            const qlonglong item = handOut.value(0, QStringLiteral("id_gds")).toLongLong();
            stockaction::lockStock(a, {item});
            // The quantity checked is the row's cnt_gds, read by the given query, against the
            // chosen warehouse; a shortfall refuses with kNotEnough.
            stockaction::requireFree(a, warehouse, item,
                                     QStringLiteral("select cnt_gds from stk_stocks.spec_out where id = %1").arg(row),
                                     QString::fromUtf8(kNotEnough));
            // accept = false is repeated in the update, so a row accepted by an issue in the
            // meantime is refused instead of moved.
            a.change(QStringLiteral("UPDATE stk_stocks.spec_out SET id_stock_out=%1 WHERE id=%2 and accept = false")
                         .arg(warehouse)
                         .arg(row),
                     Refusal::changedElsewhere());
        },
        reread);
}

bool issueLine(qlonglong rowId, qlonglong lineId, const std::function<void()>& reread)
{
    // Every bound query gets the line id as :id_app_spec; a call may add more parameters, as the
    // paint price query adds :ii_id.
    const auto bound = [lineId](const char* sql, QMap<QString, QVariant> params = {}) {
        params.insert(QStringLiteral("id_app_spec"), lineId);
        return Query::bind(QString::fromUtf8(sql), params);
    };
    return runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            const ActionRows line =
                a.lock(QStringLiteral("select state, id_ral from mnf_app.app_spec where id = %1 for update").arg(lineId));
            // Only a reserved line, in state 1, can be issued.
            a.check(!line.isEmpty() && line.value(0, QStringLiteral("state")).toInt() == 1, Refusal::changedElsewhere());
            const ActionRows handOut = a.lock(
                QStringLiteral("select id, id_gds, id_stock_out, accept::boolean as accept, "
                               "(price*cnt_gds::t_money)::numeric as all_price_gds "
                               "from stk_stocks.spec_out where id_app_spec = %1 order by id for update")
                    .arg(lineId));
            // current stays -1 when rowId is not among the line's hand-out rows, and that is
            // refused below. items collects every row's item for the stock lock.
            int current = -1;
            QVector<qlonglong> items;
            for (int r = 0; r < handOut.size(); ++r) {
                items << handOut.value(r, QStringLiteral("id_gds")).toLongLong();
                if (handOut.value(r, QStringLiteral("id")).toLongLong() == rowId)
                    current = r;
            }
            a.check(current >= 0 && !handOut.value(current, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            a.check(handOut.value(current, QStringLiteral("id_stock_out")).toLongLong() != 0,
                    refusal("Необходимо указать склад отгрузки ТМЦ!"));
            // A line with paint (id_ral above 0) needs a warehouse on its paint row; a line
            // without paint passes even when no paint row exists.
            const ActionRows paintRow = a.rows(bound(kRalStk));
            const bool paintWithoutWarehouse =
                paintRow.isEmpty() || paintRow.value(0, QStringLiteral("id_stock_out")).toLongLong() == 0;
            a.check(!(line.value(0, QStringLiteral("id_ral")).toLongLong() > 0 && paintWithoutWarehouse),
                    refusal("Необходимо указать склад отгрузки для краски!"));
            // kTpOperation yields rows only while the line is in state 1, one for each operation
            // of each process of the line's product.
            const ActionRows operations = a.rows(bound(kTpOperation));
            a.check(!operations.isEmpty(), refusal("Нет опреаций!"));
            // Every warehouse chosen must still be able to give its row's quantity.
            stockaction::lockStock(a, items);
            for (int r = 0; r < handOut.size(); ++r) {
                const qlonglong warehouse = handOut.value(r, QStringLiteral("id_stock_out")).toLongLong();
                if (warehouse != 0)
                    stockaction::requireFree(a, warehouse, handOut.value(r, QStringLiteral("id_gds")).toLongLong(),
                                             QStringLiteral("select cnt_gds from stk_stocks.spec_out where id = %1")
                                                 .arg(handOut.value(r, QStringLiteral("id")).toLongLong()),
                                             QStringLiteral("Недостаточно ТМЦ на складе!"));
            }

            // Each operation becomes one tp_operation row with done 0, the line's count and the
            // operation's orderby.
            for (int r = 0; r < operations.size(); ++r) {
                const auto v = [&](const char* column) { return operations.value(r, QString::fromLatin1(column)); };
                a.exec(QStringLiteral("INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, "
                                      "orderby)VALUES(")
                       + QString::number(lineId) + QStringLiteral(", ") + QString::number(v("id_tp").toLongLong())
                       + QStringLiteral(", ") + QString::number(v("id_operation").toLongLong()) + QStringLiteral(", 0, ")
                       + DataModule6->normalize_decimal(v("cnt").toString()) + QStringLiteral(", ")
                       + QString::number(v("orderby").toLongLong()) + QStringLiteral(")"));
            }
            // paint is 0 when there is no paint row, and the paint value query then runs with
            // :ii_id 0.
            const qlonglong paint = paintRow.isEmpty() ? 0 : paintRow.value(0, QStringLiteral("id_gds")).toLongLong();
            const QVariant paintValue = a.value(bound(kRalPrice, {{QStringLiteral("ii_id"), paint}}));
            // gds_price is written as a sum in SQL: the chosen row's price times quantity plus the
            // paint row's value. For example, 120 and 30 give "120 + 30".
            const QString value = DataModule6->normalize_decimal(handOut.value(current, QStringLiteral("all_price_gds")).toString())
                                  + QStringLiteral(" + ")
                                  + DataModule6->normalize_decimal(paintValue.isNull() ? QString() : paintValue.toString());
            // Every row of the line that is still unaccepted is accepted at once, not only rowId.
            a.change(QStringLiteral("UPDATE stk_stocks.spec_out SET accept=true WHERE id_app_spec=%1 and accept = false").arg(lineId),
                     Refusal::changedElsewhere());
            // state = 1 in the update refuses the change if another issue has already moved the
            // line.
            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET state=2, gds_price=") + value
                         + QStringLiteral(" WHERE id=%1 and state = 1").arg(lineId),
                     Refusal::changedElsewhere());
            // The paint is used up by the line: it leaves the count of its warehouse and the
            // item's reserve now; clearing the line's works does not bring it back.
            for (int r = 0; r < handOut.size(); ++r) {
                const qlonglong handOutId = handOut.value(r, QStringLiteral("id")).toLongLong();
                // Only rows of the paint item are written off here.
                if (paint > 0 && handOut.value(r, QStringLiteral("id_gds")).toLongLong() == paint)
                    stockaction::writeOff(a, handOutId,
                                          QStringLiteral("select cnt_gds from stk_stocks.spec_out where id = %1").arg(handOutId));
            }
        },
        reread);
}

} // namespace materials
