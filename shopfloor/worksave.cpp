#include "shopfloor/worksave.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/useraction.h"
#include "items/numberinput.h"
#include "orders/stockaction.h"
#include "shopfloor/worksql.h"

#include <cmath>
#include <set>

namespace worksave {
namespace {

const Refusal kTooMany{QStringLiteral("Количество изделий не может быть больше требуемого!"), QStringLiteral("Ошибка")};

QString id(qlonglong value)
{
    return QString::number(value);
}

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The timesheet cell of one worker, shift and day, recomputed from the work records.
void recomputeCell(UserAction& a, qlonglong worker, int shift, const QString& day)
{
    a.value(QStringLiteral("select accounts_dep.h_tabel_recompute(%1, %2, to_date('%3', 'DD.MM.YYYY'))")
                .arg(id(worker), QString::number(shift), day));
}

} // namespace

double quantityValue(const QString& text)
{
    QString plain = text.trimmed();
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (plain.isEmpty())
        plain = text; // reported as typed
    return numberinput::parseNormalized(plain, QStringLiteral("."));
}

QString shownNumber(double value)
{
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString priceSqlText(double price)
{
    const double rounded = std::nearbyint(price * 10000.0) / 10000.0;
    return QString::number(rounded, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.'));
}

AddResult addRecord(TDataModule6* dm, const NewRecord& r, const std::function<void()>& reread)
{
    QString insertQuantity = r.quantityText.trimmed();
    insertQuantity.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString progressQuantity = dm->normalize_decimal(r.quantityText.trimmed());
    const QString line = id(r.lineId);

    AddResult result;
    const bool saved = runAction(dm->ADO_DB, [&](UserAction& a) {
        // The line and its operation, locked: another workstation recording on the same line
        // waits here, and the quantity is checked, exactly, against what they lack now.
        const ActionRows progress = a.lock(
            QStringLiteral("select as1.state, as1.id_gds, t.orderby, (%4)::numeric <= as1.cnt - as1.done "
                           "and (%4)::numeric <= t.cnt - t.done as fits, "
                           "(select so.id from stk_stocks.spec_out so where so.id_app_spec = as1.id "
                           "and so.id_gds = as1.id_gds order by so.id limit 1) as handout "
                           "from mnf_app.app_spec as1 join mnf_proc_tech.tp_operation t on t.app_spec_id = as1.id "
                           "where as1.id = %1 and t.tp_id = %2 and t.operation_id = %3 order by t.id for update")
                .arg(line, id(r.tpId), id(r.operationId), insertQuantity));
        a.check(!progress.isEmpty() && progress.value(0, "state").toInt() == 2, Refusal::changedElsewhere());
        for (int row = 0; row < progress.size(); ++row)
            a.check(progress.value(row, "fits").toBool(), kTooMany);
        const bool firstOperation = progress.value(0, "orderby").toInt() == 1;
        // The line's own material, the one its hand-out row names.
        const qlonglong material = progress.value(0, "id_gds").toLongLong();
        const qlonglong handOut = progress.value(0, "handout").toLongLong();

        const QVariant newId = a.value(
            QStringLiteral("insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, "
                           "vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) values(")
            + id(r.workerId) + QStringLiteral(", ") + id(r.itemId) + QStringLiteral(", ") + id(r.operationId)
            + QStringLiteral(", ") + r.priceText + QStringLiteral(",") + insertQuantity + QStringLiteral(", ")
            + r.defectsText.trimmed() + QStringLiteral(", to_date('") + dayText(r.date)
            + QStringLiteral("', 'DD.MM.YYYY HH24:MI:SS'), ") + QString::number(r.shift) + QStringLiteral(", 0, ")
            + r.timeText.trimmed() + QStringLiteral(", now(), 'no', 0, ") + id(r.orderId) + QStringLiteral(", ")
            + line + QStringLiteral(", 0, ") + id(material) + QStringLiteral(", 0) returning id"));

        // Progress of the line at its current operation, and of the operation.
        const ActionRows left = a.rows(QStringLiteral("UPDATE mnf_app.app_spec SET done=done+%1 WHERE id=%2 returning cnt-done as left_now")
                                           .arg(progressQuantity, line));
        a.exec(QStringLiteral("UPDATE mnf_proc_tech.tp_operation SET done=done+%1 WHERE app_spec_id=%2 and tp_id=%3 and operation_id=%4")
                   .arg(progressQuantity, line, id(r.tpId), id(r.operationId)));

        // The operation is complete: the line is finished after its last operation, else its
        // done counts the next operation from zero.
        if (left.value(0, "left_now").toDouble() <= 0) {
            const ActionRows unfinished = a.rows(
                Query::bind(QString::fromUtf8(worksql::tp_o), {{QStringLiteral("app_spec_id"), r.lineId}}));
            if (unfinished.isEmpty())
                a.change(QStringLiteral("UPDATE mnf_app.app_spec SET state=3 WHERE id=%1 and state=2").arg(line),
                         Refusal::changedElsewhere());
            else
                a.exec(QStringLiteral("UPDATE mnf_app.app_spec SET done=0 WHERE id=%1").arg(line));
        }

        // The first operation takes the product's mass of the quantity off the stock: the
        // count of the warehouse the line's material was issued from, the item's reserve.
        if (firstOperation && material != 0) {
            stockaction::lockStock(a, {material});
            stockaction::writeOff(a, handOut,
                                  QStringLiteral("select ii.massa * (%1)::numeric from mnf_app.app_spec as1 join "
                                                 "cmn_inventory_items.inventory_items ii on ii.id = as1.id_ii where as1.id = %2")
                                      .arg(insertQuantity, line));
        }

        recomputeCell(a, r.workerId, r.shift, dayText(r.date));

        result.recordId = newId.toLongLong();
        result.materialItemId = material;
    }, reread);
    result.saved = saved;
    return result;
}

bool changeRecord(TDataModule6* dm, qlonglong recordId, qlonglong workerId, const QString& timeText,
                  const SeenRecord& seen, const std::function<void()>& reread)
{
    return runAction(dm->ADO_DB, [&](UserAction& a) {
        const ActionRows record = a.lock(
            QStringLiteral("select w_id, smena, to_char(data, 'DD.MM.YYYY') as day from accounts_dep.smena where id = %1 for update")
                .arg(id(recordId)));
        a.check(!record.isEmpty(), Refusal::changedElsewhere());
        // Only while the record is still what the dialog showed: a change made meanwhile at
        // another workstation is not overwritten.
        a.change(QStringLiteral("update accounts_dep.SMENA set w_id=%1, time=%2, vvod=now() where id=%3 and ok <> 'ok' "
                                "and w_id=%4 and time=%5")
                     .arg(id(workerId), timeText.trimmed(), id(recordId), id(seen.workerId), seen.timeText.trimmed()),
                 Refusal::changedElsewhere());
        // The record's own day and shift: the former worker's cell loses its hours, the new
        // worker's gains them. Cells are taken in worker order, the same on every workstation.
        const std::set<qlonglong> workers{record.value(0, "w_id").toLongLong(), workerId};
        for (qlonglong worker : workers)
            recomputeCell(a, worker, record.value(0, "smena").toInt(), record.value(0, "day").toString());
    }, reread);
}

} // namespace worksave
