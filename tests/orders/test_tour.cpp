// The README's guided tour on the demo factory, figure for figure, through the actions the
// screens run: the order with its two lines, the purchase of 200 m of tube at 121,5, the reserve
// of the frame, its hand-out (paint off its warehouse), the four operations with a brigade on
// the welding, and the receipt of the 100 frames at their unit cost.
#include "data/datamodule6.h"
#include "data/dberror.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "orders/materialactions.h"
#include "shopfloor/worksave.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/quietly.h"
#include "support/testdb.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/receiptacceptance.h"

#include <QtTest>
#include <memory>

// Each slot gets a fresh demo copy and data module; reads and plain inserts go through db, while
// the program's own actions get dm or dm->ADO_DB.
class TestTour : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

    QVariant value(const QString& sql) { return db->scalar(sql); }
    // The name goes through sql::quote; a name that matches nothing gives a null value, which
    // toLongLong turns into 0.
    qlonglong id(const QString& table, const QString& column, const QString& name)
    {
        return value(QString("select id from %1 where %2 = %3").arg(table, column, sql::quote(name))).toLongLong();
    }
    // Items are found by marka, departments and persons by s_caption, so the template's captions
    // must match these literals exactly.
    qlonglong item(const QString& marka) { return id("cmn_inventory_items.inventory_items", "marka", marka); }
    qlonglong department(const QString& name) { return id("cmn_department.department", "s_caption", name); }
    qlonglong person(const QString& name) { return id("cmn_contractor.person", "s_caption", name); }
    // A figure as exact text without trailing zeros.
    QString exact(const QString& sql) { return value("select trim_scale((" + sql + ")::numeric)::text").toString(); }

    // Records the line's next operation in full for `worker`, 8 hours; the new record's id.
    qlonglong recordNext(qlonglong line, qlonglong product, qlonglong order, qlonglong worker, const QString& operation)
    {
        // Takes the line's first operation by orderby with cnt > done, its type caption and the
        // remainder cnt - done as trimmed text, e.g. "100" on an untouched operation of the
        // 100-frame line.
        const auto op = db->rows(QString("select t.tp_id, t.operation_id, ot.s_caption, trim_scale(t.cnt - t.done)::text "
                                         "from mnf_proc_tech.tp_operation t join mnf_operation.operation o on o.id = t.operation_id "
                                         "join mnf_operation.operation_type ot on ot.id = o.id_type where t.app_spec_id = %1 "
                                         "and t.cnt > t.done order by t.orderby limit 1").arg(line));
        // No remaining operation, or one of another type, returns 0, so the caller's QVERIFY fails
        // at the named step instead of recording the wrong work.
        if (op.isEmpty() || op[0][2].toString() != operation) {
            qWarning("the next operation is not %s", qPrintable(operation));
            return 0;
        }
        worksave::NewRecord r;
        r.workerId = worker;
        r.itemId = product;
        r.orderId = order;
        r.lineId = line;
        r.tpId = op[0][0].toLongLong();
        r.operationId = op[0][1].toLongLong();
        // The whole remainder is recorded at once; the next call in the tour expects to find the
        // following operation.
        r.quantityText = op[0][3].toString();
        r.priceText = value(QString("select price from mnf_operation.operation where id = %1").arg(r.operationId)).toString();
        r.defectsText = "0";
        r.timeText = "8";
        r.date = QDate::currentDate();
        qlonglong made = 0;
        // A false from quietly returns 0; otherwise the saved record's id, which the welding step
        // divides.
        if (!quietly([&] {
                const auto saved = worksave::addRecord(dm.get(), r);
                made = saved.recordId;
                return saved.saved;
            }))
            return 0;
        return made;
    }

private slots:
    void init()
    {
        // Every test starts from the template's own stock, never from an earlier test's writes.
        db = std::make_unique<TestDb>(QStringLiteral("zorvek_demo_template"));
        startDataModule(dm);
    }
    void cleanup()
    {
        // Released in the reverse of creation order, the module before the database it was started
        // on.
        dm.reset();
        db.reset();
    }

    void tourFigures()
    {
        const qlonglong frame = item("Рама опорная РО-1200"), plate = item("Пластина монтажная ПМ-100");
        const qlonglong tube = item("Труба профильная 40×20×2"), ral = item("RAL 7024 Графитовый серый");
        const qlonglong metal = department("Склад металлопроката"), paints = department("Склад ЛКМ");

        // 1-2. The order (№ 5) and its two lines.
        const qlonglong order = db->insertId(QString("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) "
                                                     "values (1, %1, current_date, current_date) returning id")
                                                 .arg(person("Петров Иван Сергеевич")));
        // The tour's figures call this order № 5, so the template must hand out 5 as the next id.
        QCOMPARE(order, 5);
        // id_gds comes from the product's lowest-id process; a product with none gets NULL.
        const auto addLine = [&](qlonglong product, int cnt, qlonglong paint) {
            return db->insertId(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds) values "
                                        "(%1, %2, %3, %4, (select id_gds from mnf_proc_tech.proc_tech where id_inventory_items = %2 "
                                        "order by id limit 1)) returning id").arg(order).arg(product).arg(cnt).arg(paint));
        };
        // Only the frame line, 100 pieces in RAL 7024, is followed; the plate line of 50, paint id
        // 0, is the order's second line.
        const qlonglong line = addLine(frame, 100, ral);
        addLine(plate, 50, 0);

        // 4. 200 m of tube at 121,5: 800 in stock at 118,875.
        QCOMPARE(exact(QString("select sum(count) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("600"));
        const qlonglong receipt = db->insertId(QString("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
                                                       "values (current_date, '1', 2, %1) returning id").arg(metal));
        const qlonglong receiptLine = db->insertId(QString("insert into stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price) "
                                                           "values (%1, %2, 2, 200, 121.5) returning id").arg(tube).arg(receipt));
        // Acceptance brings the tube to 600 + 200 = 800; the price check then expects 118.875, not
        // the 121.5 paid.
        QVERIFY(quietly([&] { return receiptacceptance::acceptLine(dm->ADO_DB, receiptLine); }));
        QCOMPARE(exact(QString("select sum(count) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("800"));
        QCOMPARE(exact(QString("select max(price) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("118.875"));

        // 5. The reserve: 640 m of tube and 30 kg of paint booked.
        QVERIFY(quietly([&] { return materials::reserveLine(line); }));
        // 640 of the 800 m are booked; cutting later leaves 800 - 640 = 160.
        QCOMPARE(exact(QString("select max(reserve) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("640"));
        QCOMPARE(exact(QString("select max(reserve) from stk_stocks.stock where id_ii = %1").arg(ral)), QString("30"));

        // 6. The hand-out: warehouses chosen, issued; materials cost 89 730; the paint is used.
        const auto row = [&](qlonglong itemId) {
            // The line's hand-out row for one item, or 0 when it has none.
            return value(QString("select id from stk_stocks.spec_out where id_app_spec = %1 and id_gds = %2").arg(line).arg(itemId))
                .toLongLong();
        };
        // Read before the hand-out so the check below can compute before - count in SQL and expect
        // the 30 reserved.
        const QString paintBefore = exact(QString("select count from stk_stocks.stock where id_ii = %1 and id_stock = %2").arg(ral).arg(paints));
        QVERIFY(quietly([&] { return materials::chooseWarehouse(row(tube), metal); }));
        QVERIFY(quietly([&] { return materials::chooseWarehouse(row(ral), paints); }));
        // Only the tube row goes to issueLine, yet the paint's count is expected to fall by 30 and
        // its reserve to clear too.
        QVERIFY(quietly([&] { return materials::issueLine(row(tube), line); }));
        // 89730 for 100 frames is 897.30 a frame, the gds_price the finished stock shows at the
        // end.
        QCOMPARE(exact(QString("select gds_price from mnf_app.app_spec where id = %1").arg(line)), QString("89730"));
        QCOMPARE(exact(QString("select %1 - count from stk_stocks.stock where id_ii = %2 and id_stock = %3").arg(paintBefore).arg(ral).arg(paints)),
                 QString("30"));
        QCOMPARE(exact(QString("select max(reserve) from stk_stocks.stock where id_ii = %1").arg(ral)), QString("0"));

        // 7. Cutting: the tube is written off, 800 -> 160.
        QVERIFY(recordNext(line, frame, order, person("Смирнов Дмитрий Алексеевич"), "Резка"));
        // Cutting writes off the reserved 640, and the tube's reserve returns to 0.
        QCOMPARE(exact(QString("select sum(count) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("160"));
        QCOMPARE(exact(QString("select max(reserve) from stk_stocks.stock where id_ii = %1").arg(tube)), QString("0"));

        // 8. Welding divided with a brigade: two records of 50 pieces and 4 hours.
        const qlonglong welded = recordNext(line, frame, order, person("Морозов Алексей Владимирович"), "Сварка");
        QVERIFY(welded);
        // Attaches the second worker to the welding record, which divide_between_person then
        // splits.
        db->exec(QString("insert into accounts_dep.person_temp(id_smena, id_person) values (%1, %2)")
                     .arg(welded).arg(person("Новиков Павел Андреевич")));
        QVERIFY(quietly([&] {
            return runAction(dm->ADO_DB, [&](UserAction& a) {
                a.value(QString("select accounts_dep.divide_between_person(%1)").arg(welded));
            });
        }));
        // All records of the welding operation, kol_vo/time by id: the one record of 100 pieces in
        // 8 hours is now two of 50 in 4.
        QCOMPARE(value(QString("select string_agg(trim_scale(kol_vo) || '/' || time, ' ' order by id) from accounts_dep.smena "
                               "where o_id = (select o_id from accounts_dep.smena where id = %1)").arg(welded)).toString(),
                 QString("50/4 50/4"));

        // 9. Finishing: the line is finished.
        QVERIFY(recordNext(line, frame, order, person("Попов Сергей Николаевич"), "Зачистка"));
        QVERIFY(recordNext(line, frame, order, person("Фёдоров Николай Иванович"), "Покраска"));
        // After the fourth operation takes its whole remainder, the line is expected in state 3.
        QCOMPARE(value(QString("select state from mnf_app.app_spec where id = %1").arg(line)).toInt(), 3);

        // 10-11. Received into the finished-goods warehouse: work 6 100,00, unit cost 958,30 =
        // materials 897,30 + labour 61.
        QCOMPARE(exact(QString("select sum(cena*kol_vo) from accounts_dep.smena where id_doc_item = %1").arg(line)), QString("6100"));
        // job_price is the sum of cena * kol_vo over the line's records, the 6100 just checked: 61
        // a frame.
        db->exec(QString("UPDATE mnf_app.app_spec SET accept_stock=1, job_price=(select sum(s.cena*s.kol_vo)::t_money from "
                         "accounts_dep.smena s where s.id_doc_item = %1) where id=%1").arg(line));
        // id_jur_pers here holds the painting section's department id; the receiving department is
        // the finished-goods warehouse.
        const qlonglong goods = db->insertId(QString("INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) "
                                                     "VALUES (current_date, 0, %1, %2) returning id")
                                                 .arg(department("Участок покраски и упаковки"))
                                                 .arg(department("Склад готовой продукции")));
        // One line received: its id, product caption and order; the second list is empty.
        QVERIFY(quietly([&] { return receiveFinishedLines(goods, {{line, "Рама опорная РО-1200", order}}, {}); }));
        // 100 pieces; gds_price 897.3 = 89730 / 100; job_price 61 = 6100 / 100; price 958.3 =
        // 897.3 + 61.
        QCOMPARE(value(QString("select concat_ws('/', trim_scale(count), trim_scale(price), trim_scale(gds_price), trim_scale(job_price)) "
                               "from stk_stocks.stock where id_ii = %1").arg(frame)).toString(),
                 QString("100/958.3/897.3/61"));
        // Five records: cutting, finishing and painting one each, plus the two from the welding
        // division, all expected ok after the receipt.
        QCOMPARE(value(QString("select count(*) from accounts_dep.smena where id_doc_item = %1 and ok = 'ok'").arg(line)).toInt(), 5);
    }
};

QTEST_MAIN(TestTour)
#include "test_tour.moc"
