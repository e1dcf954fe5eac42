// Several workstations at once on the same items, for a while: each is a process of its own
// (this test program started again as a workstation) running the program's user actions at
// random: raw receipts accepted into stock, reserves, warehouse choices, issues, work records,
// clearing of works, finished-goods receipts, new order lines. Afterwards the figures are
// checked from the database alone:
//   * every stock count = receipts accepted - write-offs (finished goods received included);
//   * every stock row of an item carries the same reserve = booked - written off;
//   * line and operation progress within their quantity and equal to their records;
//   * every timesheet cell = the hours of its records;
//   * the price of a raw item = its moving average replayed in the order the acceptances
//     committed.
// A negative count or reserve at any moment would have been refused by the database and shown
// up as a workstation's error; so would a deadlock.
#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "orders/clearworks.h"
#include "orders/materialactions.h"
#include "shopfloor/worksave.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/receiptacceptance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

// The factory: a material M held nowhere at first, a paint P, a raw item R that only ever
// comes in, and two products made from M: A (painted) and B (a blank, also bought as raw
// material, so one item is received both ways).
constexpr int kRaw1 = 900, kRaw2 = 901, kPaintStore = 902, kFinished = 903, kBlanks = 904, kShop = 905;
// Item ids, each matching a row of the items inserted by kFactory: M is the material that A and B
// are made from, P the paint, R the raw item that is only ever received, A the painted product and
// B the blank.
constexpr int kM = 900, kP = 901, kR = 902, kA = 903, kB = 904;

// Seeds the test database once, before any workstation starts. It holds six departments (five
// warehouses of different types and the shop), the five items, a process for A with two operations
// and a process for B with one, the single order document that every new line joins, and five
// workers. The ids of those workers are where record() draws from.
const char* const kFactory = R"(
insert into cmn_department.department(id, s_caption, type) values
  (900, 'Склад 1', 2), (901, 'Склад 2', 2), (902, 'Склад ЛКМ', 2), (903, 'Склад ГП', 0), (904, 'Склад заготовок', 1),
  (905, 'Цех', -1);
insert into cmn_inventory_items.nomenclature(id, s_caption, id_department) values (900, 'Металл', 900);
insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) values
  (900, 'Лист', 900, 0, 1, 1, false, 0), (901, 'Краска', 7, 3, 1, 1, false, 0), (902, 'Болт', 900, 0, 1, 1, false, 0),
  (903, 'Кронштейн', 900, 1, 4, 2.5, true, 0.1), (904, 'Заготовка', 900, 1, 4, 1.25, false, 0);
insert into mnf_operation.operation_type(id, s_caption) values (900, 'Резка'), (901, 'Гибка');
insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (900, 'ТП А', 903, 900), (901, 'ТП Б', 904, 900);
insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values
  (900, 900, 903, 900, 1, 1.5, 1), (901, 900, 903, 901, 0, 2.25, 2), (902, 901, 904, 900, 1, 0.75, 1);
insert into mnf_app.app_doc(id, id_jur_person) values (900, 1);
insert into cmn_contractor.person(id, s_caption) values (900, 'Рабочий 1'), (901, 'Рабочий 2'), (902, 'Рабочий 3'),
  (903, 'Рабочий 4'), (904, 'Рабочий 5');
)";

// ------------------------------------------------------------------ a workstation

struct Workstation {
    // Seeded from the workstation's number, so each process follows its own sequence of rolls.
    QRandomGenerator rnd;
    std::unique_ptr<TDataModule6> dm;
    // Per action name: done counts actions that returned true, refused counts those that returned
    // false, and failed counts those that threw a DbError. Only step() fills failed and errors.
    QMap<QString, int> done, refused, failed;
    QStringList errors;

    // The seed is a fixed function of the number, so two workstations with different numbers never
    // share a seed.
    explicit Workstation(int number) : rnd(quint32(number * 7919 + 13)) {}

    // Runs on this workstation's own connection, which is also used for INSERT … RETURNING.
    // HighPrecision keeps numeric columns exact instead of turning them into doubles, which
    // matters when a remaining quantity is passed back as text.
    QVector<QVector<QVariant>> rows(const QString& sql)
    {
        QSqlQuery q = runQuery(dm->ADO_DB, sql, QSql::HighPrecision);
        QVector<QVector<QVariant>> out;
        while (q.next()) {
            QVector<QVariant> row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            out << row;
        }
        return out;
    }
    // One random row of a select, or none.
    QVector<QVariant> pick(const QString& sql)
    {
        // Uniform over all rows. The empty vector tells callers there was nothing to act on, so
        // every caller checks isEmpty before indexing.
        const auto all = rows(sql);
        return all.isEmpty() ? QVector<QVariant>{} : all.at(int(rnd.bounded(quint32(all.size()))));
    }
    QString quantity(int upTo)
    {
        // bounded(upTo) gives 0..upTo-1, so whole is 1..upTo. About one time in four a half is
        // added, e.g. upTo 12 can yield "7.5", which exercises fractional counts.
        const int whole = 1 + int(rnd.bounded(quint32(upTo)));
        return rnd.bounded(4u) == 0 ? QString::number(whole) + QStringLiteral(".5") : QString::number(whole);
    }
    // A false result means the action refused itself; throwing is handled separately in step().
    void count(const QString& action, bool committed) { (committed ? done : refused)[action]++; }

    void rawReceipt()
    {
        // M takes three of the six slots, so it is received half the time. R, B and P get one slot
        // each.
        const int item = QVector<int>{kM, kM, kM, kR, kB, kP}.at(int(rnd.bounded(6u)));
        // Paint always goes to the paint store. Everything else goes to either raw warehouse with
        // equal odds, so one item ends up with stock rows in several warehouses.
        const int store = item == kP ? kPaintStore : (rnd.bounded(2u) ? kRaw1 : kRaw2);
        // The receipt header is created first, because the line needs its id.
        const QString order = rows(QStringLiteral("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
                                                  "id_department) values (current_date, '0', 1, %1) returning id")
                                       .arg(store))
                                  .at(0)
                                  .at(0)
                                  .toString();
        // bounded(1500)/100 lies between 0 and 14.99, so prices run from 5.00 to 19.99 with two
        // decimals. Differing prices are what make the moving-average check meaningful.
        const QString price = QString::number(5 + rnd.bounded(1500u) / 100.0, 'f', 2);
        // The first arg fills %1. The three-string arg then fills %2, %3 and %4 in order: the
        // header id, the quantity (up to 10 for paint, 60 otherwise) and the price.
        const qlonglong line = rows(QStringLiteral("insert into stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price) "
                                                   "values (%1, %2, 1, %3, %4) returning id")
                                        .arg(item)
                                        .arg(order, quantity(item == kP ? 10 : 60), price))
                                   .at(0)
                                   .at(0)
                                   .toLongLong();
        // Counted as done only when acceptLine reports that it committed.
        count(QStringLiteral("приёмка сырья"), receiptacceptance::acceptLine(dm->ADO_DB, line));
    }
    void newLine()
    {
        // Half the lines are A painted with P; the others are B with id_ral 0.
        const bool painted = rnd.bounded(2u) == 0;
        execSql(dm->ADO_DB, QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds) "
                                           "values (900, %1, %2, %3, 900)")
                                .arg(painted ? kA : kB)
                                .arg(quantity(12))
                                .arg(painted ? kP : 0));
        // Always counted as done: a failing insert throws and never reaches this line.
        count(QStringLiteral("новая строка"), true);
    }
    void reserve()
    {
        // Only lines that have not been reserved yet (state 0) are candidates.
        const auto line = pick(QStringLiteral("select id from mnf_app.app_spec where state = 0"));
        if (!line.isEmpty())
            count(QStringLiteral("резерв"), materials::reserveLine(line.at(0).toLongLong()));
    }
    void chooseWarehouse()
    {
        // Any hand-out row not yet issued, whether material or paint.
        const auto row = pick(QStringLiteral("select so.id, so.id_gds from stk_stocks.spec_out so where not so.accept"));
        if (row.isEmpty())
            return;
        // The warehouse is drawn from those that hold a stock row of the row's item. If the item
        // is held nowhere, nothing is attempted.
        const auto store = pick(QStringLiteral("select id_stock from stk_stocks.stock where id_ii = %1").arg(row.at(1).toLongLong()));
        if (!store.isEmpty())
            count(QStringLiteral("выбор склада"),
                  materials::chooseWarehouse(row.at(0).toLongLong(), store.at(0).toLongLong()));
    }
    void issue()
    {
        // Only the line's own material row, not yet issued and with a warehouse already chosen
        // (id_stock_out not 0). A paint row is never picked here.
        const auto row = pick(QStringLiteral("select so.id, so.id_app_spec from stk_stocks.spec_out so join mnf_app.app_spec l "
                                             "on l.id = so.id_app_spec where not so.accept and so.id_gds = l.id_gds "
                                             "and so.id_stock_out <> 0"));
        if (!row.isEmpty())
            count(QStringLiteral("отгрузка"), materials::issueLine(row.at(0).toLongLong(), row.at(1).toLongLong()));
    }
    void record()
    {
        // For each line in production, the first operation by orderby that is still unfinished.
        // left_now is the smaller of what the line and that operation still lack.
        const auto op = pick(QStringLiteral(
            "select l.id, l.id_ii, t.tp_id, t.operation_id, least(l.cnt - l.done, t.cnt - t.done) as left_now "
            "from mnf_app.app_spec l join lateral (select * from mnf_proc_tech.tp_operation t where t.app_spec_id = l.id "
            "and t.cnt > t.done order by t.orderby limit 1) t on true where l.state = 2"));
        if (op.isEmpty())
            return;
        // The remaining quantity as a number, used to derive partial and excessive quantities.
        const double left = op.at(4).toDouble();
        worksave::NewRecord r;
        r.workerId = 900 + int(rnd.bounded(5u));
        r.itemId = op.at(1).toLongLong();
        r.orderId = 900;
        r.lineId = op.at(0).toLongLong();
        r.tpId = op.at(2).toLongLong();
        r.operationId = op.at(3).toLongLong();
        // Mostly a part of what is left, at times all of it, now and then a little more.
        const quint32 how = rnd.bounded(10u);
        // Five rolls in ten ask for half of what is left, rounded down but at least 0.5. Four ask
        // for exactly the remainder, using its exact text. One asks for one more than is left.
        // Example, left 7: "3", "7" or "8"; left 1 gives "0.5" for the half.
        r.quantityText = how < 5 ? QString::number(std::max(0.5, std::floor(left / 2)))
                         : how < 9 ? op.at(4).toString()
                                   : QString::number(left + 1);
        r.priceText = QStringLiteral("1.5");
        r.defectsText = QStringLiteral("0");
        r.timeText = QString::number(1 + rnd.bounded(8u));
        // One of three consecutive days and one of four shifts, so records collide in the same
        // timesheet cells.
        r.date = QDate(2026, 3, 2 + int(rnd.bounded(3u)));
        r.shift = 1 + int(rnd.bounded(4u));
        count(QStringLiteral("работа"), worksave::addRecord(dm.get(), r).saved);
    }
    void clear()
    {
        // Lines in production or finished (state 2 or 3) that are not yet fully received
        // (accept_stock not 2).
        const auto line = pick(QStringLiteral("select id from mnf_app.app_spec where state in (2, 3) and accept_stock <> 2"));
        if (!line.isEmpty())
            count(QStringLiteral("очистка работ"), clearLineWorks(dm->ADO_DB, line.at(0).toLongLong(), {}));
    }
    void receiveFinished()
    {
        // Finished lines (state 3) that are not yet marked for receipt.
        const auto line = pick(QStringLiteral("select id, id_ii from mnf_app.app_spec where state = 3 and accept_stock = 0"));
        if (line.isEmpty())
            return;
        // "Принять": the labour frozen into the line, while it is still unmarked.
        const int marked = execSql(dm->ADO_DB, QStringLiteral("UPDATE mnf_app.app_spec SET accept_stock=1, job_price=(select "
                                                               "coalesce(sum(s.cena*s.kol_vo), 0) from accounts_dep.smena s "
                                                               "where s.id_doc_item = %1) where id=%1 and accept_stock=0 and state=3")
                                                    .arg(line.at(0).toLongLong()));
        // The conditional update is what claims the line. If another workstation marked it first,
        // zero rows change and the receipt is skipped without being counted.
        if (marked == 0)
            return;
        // A goes to finished goods and B to the blanks warehouse.
        const int store = line.at(1).toInt() == kA ? kFinished : kBlanks;
        // The receipt header names the shop as its supplier.
        const qlonglong order = rows(QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, "
                                                    "id_department) VALUES (current_date, 0, %1, %2) returning id")
                                         .arg(kShop)
                                         .arg(store))
                                    .at(0)
                                    .at(0)
                                    .toLongLong();
        count(QStringLiteral("приход ГП"), receiveFinishedLines(order, {{line.at(0).toLongLong(), QStringLiteral("строка"), 900}}, {}));
    }

    void step()
    {
        const quint32 roll = rnd.bounded(100u);
        const char* name = roll < 18 ? "rawReceipt" : roll < 26 ? "newLine" : roll < 38 ? "reserve" : roll < 52 ? "choose"
                         : roll < 62 ? "issue" : roll < 90 ? "record" : roll < 93 ? "clear" : "receive";
        try {
            if (roll < 18) rawReceipt();
            else if (roll < 26) newLine();
            else if (roll < 38) reserve();
            else if (roll < 52) chooseWarehouse();
            else if (roll < 62) issue();
            else if (roll < 90) record();
            else if (roll < 93) clear();
            else receiveFinished();
        } catch (const DbError& e) {
            // Only a DbError is caught. A failure is recorded, and its text is later printed and
            // makes the process exit with 1.
            failed[QString::fromLatin1(name)]++;
            errors << QStringLiteral("%1: %2").arg(QString::fromLatin1(name), e.text());
        }
    }
};

int runWorkstation()
{
    // The workstation's number, the database and the duration all come from the environment that
    // the parent test sets.
    const int number = qEnvironmentVariableIntValue("ZORVEK_LOAD_WORKSTATION");
    Connection::setRedirect(DbRedirect{TestDb::host(), TestDb::port(), qEnvironmentVariable("ZORVEK_LOAD_DB")});
    Workstation ws(number);
    ws.dm = std::make_unique<TDataModule6>();
    // If the data module could not start, the process exits with 2 before running any action.
    if (!ws.dm->startupError().isEmpty()) {
        qCritical("%s", qPrintable(ws.dm->startupError()));
        return 2;
    }
    // Quantities and prices are built with a dot, so the module must read a dot as the decimal
    // separator.
    ws.dm->decimal_delimiter = QStringLiteral(".");
    ModalDriver answering; // no steps: every refusal's message box is read and closed
    QElapsedTimer clock;
    clock.start();
    const qint64 seconds = qEnvironmentVariableIntValue("ZORVEK_LOAD_SECONDS");
    // Actions run back to back until the time is up; each step is one random action.
    while (clock.elapsed() < seconds * 1000)
        ws.step();
    QStringList summary;
    // Iterates over done, so an action that never committed is left out even if it was refused.
    for (auto it = ws.done.cbegin(); it != ws.done.cend(); ++it)
        summary << QStringLiteral("%1 %2/%3").arg(it.key()).arg(it.value()).arg(ws.refused.value(it.key()));
    printf("workstation %d: %s; refused messages %lld\n", number, qPrintable(summary.join(QStringLiteral(", "))),
           qlonglong(answering.unexpected().size()));
    for (const QString& e : ws.errors)
        printf("workstation %d error: %s\n", number, qPrintable(e));
    fflush(stdout);
    // Exit code 0 only when no action threw; the parent treats anything else as a failure.
    return ws.errors.isEmpty() ? 0 : 1;
}

} // namespace

class TestLoad : public QObject {
    Q_OBJECT

private slots:
    void severalWorkstationsKeepTheFiguresTrue()
    {
        // A fresh database for this run, which the workstations reach through ZORVEK_LOAD_DB.
        TestDb db;
        db.exec(QString::fromUtf8(kFactory));
        // Defaults of 6 workstations and 20 seconds apply unless the environment gives a positive
        // value.
        const int workstations = qEnvironmentVariableIntValue("ZORVEK_LOAD_WORKSTATIONS") > 0
                                     ? qEnvironmentVariableIntValue("ZORVEK_LOAD_WORKSTATIONS")
                                     : 6;
        const int seconds = qEnvironmentVariableIntValue("ZORVEK_LOAD_SECONDS") > 0
                                ? qEnvironmentVariableIntValue("ZORVEK_LOAD_SECONDS")
                                : 20;
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 1; i <= workstations; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ZORVEK_LOAD_WORKSTATION", QString::number(i));
            env.insert("ZORVEK_LOAD_DB", db.name());
            env.insert("ZORVEK_LOAD_SECONDS", QString::number(seconds));
            // Each child runs the same binary, where main sees ZORVEK_LOAD_WORKSTATION and runs
            // runWorkstation. The offscreen platform lets its QApplication and message boxes run
            // without a display.
            env.insert("QT_QPA_PLATFORM", "offscreen");
            p->setProcessEnvironment(env);
            // Merging the channels lets errors and the summary be read together below.
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(p->waitForStarted());
            running.push_back(std::move(p));
        }
        bool allClean = true;
        for (auto& p : running) {
            // Each child gets the run time plus a minute to finish its current action and exit.
            QVERIFY(p->waitForFinished((seconds + 60) * 1000));
            qInfo().noquote() << QString::fromUtf8(p->readAll()).trimmed();
            allClean = allClean && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        }
        QVERIFY2(allClean, "a workstation met an error (printed above)");

        // Each check query lists the offending rows. An empty result passes; otherwise at most ten
        // rows are shown in the failure.
        const auto none = [&](const char* what, const QString& sql) {
            const auto bad = db.rows(sql);
            QStringList shown;
            for (const auto& row : bad) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << v.toString();
                shown << cells.join('|');
            }
            QVERIFY2(bad.isEmpty(), qPrintable(QString("%1: %2").arg(what, shown.mid(0, 10).join("; "))));
        };
        // Accepted receipts are summed per warehouse and item, write-offs per warehouse and item,
        // and the difference is compared with each stock row. Negative counts are also reported.
        none("count <> receipts - write-offs", R"(
select s.id_stock, s.id_ii, s.count, coalesce(i.q, 0) - coalesce(o.q, 0) as expected from stk_stocks.stock s
left join (select si.id_department, l.id_gds, sum(l.cnt_gds) as q from stk_stocks.spec_in l
           join stk_stocks.stock_in si on si.id = l.id_stock_in where l.accept group by 1, 2) i
       on i.id_department = s.id_stock and i.id_gds = s.id_ii
left join (select id_stock_out, id_gds, sum(written_off) as q from stk_stocks.spec_out group by 1, 2) o
       on o.id_stock_out = s.id_stock and o.id_gds = s.id_ii
where s.count <> coalesce(i.q, 0) - coalesce(o.q, 0) or s.count < 0)");
        // Write-offs are found here, because the count check starts from stock rows and would miss
        // any write-off whose row does not exist.
        none("stock written off where there is no stock row", R"(
select so.id_stock_out, so.id_gds from stk_stocks.spec_out so where so.written_off <> 0 and not exists
  (select 1 from stk_stocks.stock s where s.id_stock = so.id_stock_out and s.id_ii = so.id_gds))");
        // Bookings are summed per item across all warehouses, so every stock row of the item must
        // carry that same total.
        none("reserve <> booked - written off, or not the same on every row", R"(
select s.id, s.id_ii, s.reserve, coalesce(b.q, 0) as expected from stk_stocks.stock s
left join (select id_gds, sum(cnt_gds - written_off) as q from stk_stocks.spec_out group by 1) b on b.id_gds = s.id_ii
where s.reserve <> coalesce(b.q, 0) or s.reserve < 0)");
        // An operation's done must equal the sum of its records' quantities and stay between 0 and
        // its quantity.
        none("operation progress beyond its quantity or not its records'", R"(
select t.app_spec_id, t.operation_id, t.done, t.cnt, coalesce(r.q, 0) from mnf_proc_tech.tp_operation t
left join (select id_doc_item, o_id, sum(kol_vo) as q from accounts_dep.smena group by 1, 2) r
       on r.id_doc_item = t.app_spec_id and r.o_id = t.operation_id
where t.done > t.cnt or t.done < 0 or t.done <> coalesce(r.q, 0))");
        // A finished line must be complete in itself and in every operation. A line in production
        // shows the progress of its first unfinished operation, or 0 when there is none.
        none("line progress not that of its current operation", R"(
select l.id, l.state, l.done, l.cnt from mnf_app.app_spec l
where l.done > l.cnt or l.done < 0
   or (l.state = 3 and (l.done <> l.cnt or exists (select 1 from mnf_proc_tech.tp_operation t
                                                    where t.app_spec_id = l.id and t.done <> t.cnt)))
   or (l.state = 2 and l.done <> coalesce((select t.done from mnf_proc_tech.tp_operation t where t.app_spec_id = l.id
                                           and t.done < t.cnt order by t.orderby limit 1), 0)))");
        none("work records of a line that is not in production", R"(
select s.id, l.state from accounts_dep.smena s join mnf_app.app_spec l on l.id = s.id_doc_item where l.state < 2)");
        // The day columns d1..d31 of h_tabel are read by name through jsonb, and only the days the
        // month has are taken. The second branch catches records with no timesheet row at all for
        // that worker, shift and month.
        none("timesheet cell <> hours of its records", R"(
with cells as (select h.w_id, h.smena, make_date(h.year, h.month, d) as day,
                      (to_jsonb(h) ->> ('d' || d))::int as hours
                 from accounts_dep.h_tabel h, generate_series(1, 31) d
                where d <= extract(day from (make_date(h.year, h.month, 1) + interval '1 month - 1 day'))),
     worked as (select w_id, smena, data as day, sum(time) as hours from accounts_dep.smena group by 1, 2, 3)
select c.w_id, c.smena, c.day, c.hours, coalesce(w.hours, 0) from cells c
left join worked w on w.w_id = c.w_id and w.smena = c.smena and w.day = c.day
where c.hours <> coalesce(w.hours, 0)
union all
select w.w_id, w.smena, w.day, null, w.hours from worked w where not exists
  (select 1 from accounts_dep.h_tabel h where h.w_id = w.w_id and h.smena = w.smena
      and h.month = extract(month from w.day) and h.year = extract(year from w.day)))");
        // R only ever comes in, so its price is the running average over acceptances in
        // accepted_at order, with id breaking ties. For example, 10 at 6 then 30 at 10 gives (6·10
        // + 10·30) / 40 = 9. trim_scale drops trailing zeros before comparing.
        none("price of a raw item <> its moving average replayed in commit order", R"(
with recursive accepted as (
    select row_number() over (order by l.accepted_at, l.id) as k, l.cnt_gds as q, l.price as p
      from stk_stocks.spec_in l where l.id_gds = 902 and l.accept),
  replay as (
    select 0::bigint as k, 0::numeric as n, 0::numeric as price
    union all
    select a.k, r.n + a.q, trim_scale((r.price * r.n + a.p * a.q) / (r.n + a.q))
      from replay r join accepted a on a.k = r.k + 1)
select s.id, s.price, (select price from replay order by k desc limit 1) as replayed from stk_stocks.stock s
where s.id_ii = 902 and s.price <> (select price from replay order by k desc limit 1))");
        // Prices are kept per item, so every stock row of one item must agree on all three.
        none("stock rows of an item with different prices", R"(
select id_ii from stk_stocks.stock group by id_ii
having count(distinct (price, job_price, gds_price)) > 1)");

        const auto figures = db.rows(
            "select (select count(*) from accounts_dep.smena), (select count(*) from stk_stocks.spec_in where accept), "
            "(select count(*) from mnf_app.app_spec where accept_stock = 2), (select count(*) from mnf_app.app_spec)");
        qInfo("after %d workstations for %d s: %s work records, %s receipt lines in stock, %s of %s lines received",
              workstations, seconds, qPrintable(figures[0][0].toString()), qPrintable(figures[0][1].toString()),
              qPrintable(figures[0][2].toString()), qPrintable(figures[0][3].toString()));
        // At least one work record and one fully received line must exist, so the checks above did
        // not pass over empty tables.
        QVERIFY(figures[0][0].toInt() > 0);
        QVERIFY(figures[0][2].toInt() > 0);
    }
};

int main(int argc, char** argv)
{
    // Widgets are needed in both roles: the workstations show message boxes, and the environment
    // variable decides which role this process plays.
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZORVEK_LOAD_WORKSTATION"))
        return runWorkstation();
    TestLoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_load.moc"
