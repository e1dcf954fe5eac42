#include "orders/clearworks.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "orders/stockaction.h"

#include <set>
#include <tuple>

bool clearLineWorks(Connection* connection, qlonglong lineId, const std::function<void()>& reread)
{
    const QString id = QString::number(lineId);
    return runAction(
        connection,
        [&](UserAction& a) {
            const ActionRows line = a.lock(QStringLiteral("select state, accept_stock, id_gds, (select so.id from "
                                                          "stk_stocks.spec_out so where so.id_app_spec = as1.id and "
                                                          "so.id_gds = as1.id_gds order by so.id limit 1) as handout "
                                                          "from mnf_app.app_spec as1 where id = %1 for update").arg(id));
            a.check(!line.isEmpty() && line.value(0, QStringLiteral("accept_stock")).toInt() != 2,
                    Refusal::changedElsewhere());
            const int state = line.value(0, QStringLiteral("state")).toInt();
            a.check(state == 2 || state == 3,
                    {QStringLiteral("Строка спецификации ещё не в производстве: очищать нечего.")});
            const qlonglong material = line.value(0, QStringLiteral("id_gds")).toLongLong();
            const qlonglong handOut = line.value(0, QStringLiteral("handout")).toLongLong();

            // What the first operation's records wrote off the line's material goes back to
            // the warehouse it was issued from, and to the item's reserve on every stock row.
            // The paint stays used.
            stockaction::lockStock(a, {material});
            if (handOut != 0)
                stockaction::giveBack(a, handOut);

            const ActionRows records = a.lock(QStringLiteral("select w_id, smena, data::date::text as day from accounts_dep.smena "
                                                             "where id_doc_item = %1 order by id for update").arg(id));

            // The records and the operations' progress go first, so that the line goes back
            // to state 2 with nothing recorded on it (as the database insists). A line marked
            // for receipt loses the mark and the labour frozen with it: its records are gone,
            // and it is finished and marked again later.
            a.exec(QStringLiteral("delete from accounts_dep.smena where id_doc_item=%1").arg(id));
            a.exec(QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=0 WHERE app_spec_id=%1").arg(id));
            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET done=0, state=2, accept_stock=0, job_price=0 "
                                    "WHERE id=%1 and state in (2, 3) and accept_stock <> 2").arg(id),
                     Refusal::changedElsewhere());

            // Each cell the deleted records touched, once, from the records that remain; in
            // worker, shift and day order, as every action takes timesheet rows.
            std::set<std::tuple<qlonglong, int, QString>> cells;
            for (int i = 0; i < records.size(); ++i)
                cells.insert({records.value(i, QStringLiteral("w_id")).toLongLong(),
                              records.value(i, QStringLiteral("smena")).toInt(),
                              records.value(i, QStringLiteral("day")).toString()});
            for (const auto& [worker, shift, day] : cells)
                a.value(QStringLiteral("select accounts_dep.h_tabel_recompute(%1, %2, %3::date)")
                            .arg(worker)
                            .arg(shift)
                            .arg(sql::quote(day)));
        },
        reread);
}
