#include "orders/clearworks.h"
#include "data/sqltext.h"
#include "data/useraction.h"

#include <QSet>
#include <QStringList>

namespace {

// What the line's recorded work on its first operation took off the stock: the recorded
// quantities times the product's mass (the same figure the work record entry writes off).
QString takenByFirstOperation(qlonglong lineId)
{
    return QStringLiteral(
               "(select coalesce(sum(s.kol_vo), 0) * (select ii.massa from mnf_app.app_spec as1 "
               "join cmn_inventory_items.inventory_items ii on ii.id = as1.id_ii where as1.id = %1) "
               "from accounts_dep.smena s where s.id_doc_item = %1 and exists (select 1 from "
               "mnf_proc_tech.tp_operation t where t.app_spec_id = %1 and t.operation_id = s.o_id and t.orderby = 1))")
        .arg(lineId);
}

} // namespace

bool clearLineWorks(Connection* connection, qlonglong lineId, const std::function<void()>& reread)
{
    const QString id = QString::number(lineId);
    return runAction(
        connection,
        [&](UserAction& a) {
            const ActionRows line = a.lock(QStringLiteral("select state, accept_stock, id_ral from mnf_app.app_spec "
                                                          "where id = %1 for update").arg(id));
            a.check(!line.isEmpty() && line.value(0, QStringLiteral("accept_stock")).toInt() != 2,
                    Refusal::changedElsewhere());
            const int state = line.value(0, QStringLiteral("state")).toInt();
            a.check(state == 2 || state == 3,
                    {QStringLiteral("Строка спецификации ещё не в производстве: очищать нечего.")});
            const qlonglong paint = line.value(0, QStringLiteral("id_ral")).toLongLong();

            const ActionRows records = a.lock(QStringLiteral("select w_id, smena, data::date::text as day from accounts_dep.smena "
                                                             "where id_doc_item = %1 order by id for update").arg(id));

            // The material goes back where the storekeeper issued it from.
            if (a.value(QStringLiteral("select ") + takenByFirstOperation(lineId) + QStringLiteral(" > 0")).toBool()) {
                const ActionRows handout = a.rows(
                    QStringLiteral("select id_stock_out, id_gds from stk_stocks.spec_out where id_app_spec = %1 "
                                   "and id_gds <> %2 order by id limit 1").arg(id).arg(paint));
                a.check(!handout.isEmpty() && handout.value(0, QStringLiteral("id_stock_out")).toLongLong() > 0,
                        {QStringLiteral("Не найден склад, с которого отпущен ТМЦ строки спецификации!")});
                const QString warehouse = QString::number(handout.value(0, QStringLiteral("id_stock_out")).toLongLong());
                const QString material = QString::number(handout.value(0, QStringLiteral("id_gds")).toLongLong());
                const ActionRows stock = a.lock(QStringLiteral("select id from stk_stocks.stock where id_ii = %1 "
                                                               "and id_stock = %2 order by id for update")
                                                    .arg(material, warehouse));
                if (stock.isEmpty()) {
                    // The stock row was removed since the hand-out: the material comes back
                    // into a new row at the item's price.
                    a.exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) "
                                          "values (%1, %2, 0, 0, coalesce((select max(price) from stk_stocks.stock "
                                          "where id_ii = %2), 0))").arg(warehouse, material));
                }
                a.exec(QStringLiteral("update stk_stocks.stock set count = count + t.q, reserve = reserve + t.q "
                                      "from (select %1 as q) t where id_ii = %2 and id_stock = %3")
                           .arg(takenByFirstOperation(lineId), material, warehouse));
            }

            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET done=0, state=2 WHERE id=%1 and state in (2, 3) "
                                    "and accept_stock <> 2").arg(id),
                     Refusal::changedElsewhere());
            a.exec(QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=0 WHERE app_spec_id=%1").arg(id));
            a.exec(QStringLiteral("delete from accounts_dep.smena where id_doc_item=%1").arg(id));

            // Each cell the deleted records touched, once, from the records that remain.
            QSet<QString> cells;
            for (int i = 0; i < records.size(); ++i) {
                const QString cell = QStringLiteral("select accounts_dep.h_tabel_recompute(%1, %2, %3)")
                                         .arg(records.value(i, QStringLiteral("w_id")).toLongLong())
                                         .arg(records.value(i, QStringLiteral("smena")).toInt())
                                         .arg(sql::quote(records.value(i, QStringLiteral("day")).toString()) + QStringLiteral("::date"));
                if (!cells.contains(cell)) {
                    cells.insert(cell);
                    a.value(cell);
                }
            }
        },
        reread);
}
