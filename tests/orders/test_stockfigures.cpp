// Stock figures along a line's whole way, through the actions the screens run: what a
// warehouse must hold for a hand-out, a write-off that would take a count below zero, one true
// reserve on every stock row of an item (also a row made after the booking), the paint leaving
// its warehouse at the issue, a fractional line from reserve to receipt, the line's own
// material, clearing a line marked for receipt, averages over every stock row, and a raw
// acceptance meeting a finished-goods receipt of the same item at the same moment.
#include "data/dberror.h"
#include "data/useraction.h"
#include "materials_fixture.h"
#include "support/quietly.h"
#include "orders/clearworks.h"
#include "orders/materialactions.h"
#include "shopfloor/worksave.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/receiptacceptance.h"

class TestStockFigures : public QObject {
    Q_OBJECT
    MaterialsDb fx;
    static constexpr int kLine = MaterialsDb::kLine, kMaterial = MaterialsDb::kMaterial, kPaint = MaterialsDb::kPaint;

    // Runs an action with a driver that answers every message box; the messages seen.
    QStringList run(const std::function<void()>& action, int messages = 1)
    {
        ModalDriver driver;
        for (int i = 0; i < messages; ++i)
            driver.answer();
        action();
        QStringList seen = driver.messages();
        return seen;
    }
    qlonglong handOutRow(int item, int line = kLine)
    {
        return fx.value(QString("select id from stk_stocks.spec_out where id_app_spec = %1 and id_gds = %2").arg(line).arg(item))
            .toLongLong();
    }
    bool choose(int item, int store, int line = kLine)
    {
        return materials::chooseWarehouse(handOutRow(item, line), store);
    }
    // Records `quantity` on the line's operation at position `orderby`, as the work record
    // dialog's save does.
    bool record(int orderby, const QString& quantity, int line = kLine)
    {
        const auto op = fx.db->rows(QString("select tp_id, operation_id from mnf_proc_tech.tp_operation "
                                            "where app_spec_id = %1 and orderby = %2").arg(line).arg(orderby));
        if (op.isEmpty())
            return false;
        worksave::NewRecord r;
        r.workerId = 1;
        r.itemId = MaterialsDb::kProduct;
        r.orderId = MaterialsDb::kOrder;
        r.lineId = line;
        r.tpId = op[0][0].toLongLong();
        r.operationId = op[0][1].toLongLong();
        r.quantityText = quantity;
        r.priceText = "1";
        r.defectsText = "0";
        r.timeText = "1";
        r.date = QDate(2026, 3, 5);
        return worksave::addRecord(fx.dm.get(), r).saved;
    }
    // The line reserved, both rows given a warehouse and issued.
    void issued(int metalStore = 900)
    {
        QVERIFY(quietly([&] { return materials::reserveLine(kLine); }));
        QVERIFY(quietly([&] { return choose(kMaterial, metalStore); }));
        QVERIFY(quietly([&] { return choose(kPaint, 901); }));
        QVERIFY(quietly([&] { return materials::issueLine(handOutRow(kMaterial), kLine); }));
    }
    // "count/reserve" of every stock row of an item in id order, exact.
    QString stock(int item)
    {
        return fx.value(QString("select string_agg(trim_scale(count) || '/' || trim_scale(reserve), ' ' order by id) "
                                "from stk_stocks.stock where id_ii = %1").arg(item)).toString();
    }
    // The reserve rule: every row of the item carries the needs booked and not written off.
    void reserveIsTrue(int item)
    {
        const QString booked = fx.value(QString("select trim_scale(coalesce(sum(cnt_gds - written_off), 0))::text "
                                                "from stk_stocks.spec_out where id_gds = %1").arg(item)).toString();
        const QString rows = fx.value(QString("select string_agg(distinct trim_scale(reserve)::text, ',') "
                                              "from stk_stocks.stock where id_ii = %1").arg(item)).toString();
        QCOMPARE(rows, booked);
    }

private slots:
    void init() { fx.start(); }
    void cleanup()
    {
        UserAction::injectFailureAt(0);
        fx.stop();
    }

    // A warehouse is accepted only when what it holds, less what was issued from it and not yet
    // written off, covers the row: its reserve (the same on every row) does not count.
    void warehouseMustHoldTheNeed()
    {
        QVERIFY(quietly([&] { return materials::reserveLine(kLine); }));
        QCOMPARE(stock(kMaterial), QString("30/25 20/25"));
        QCOMPARE(run([&] { QVERIFY(!choose(kMaterial, 901)); }), QStringList{"Недостаточно ТМЦ на складе!"});
        QVERIFY(quietly([&] { return choose(kMaterial, 900); }));
        QVERIFY(quietly([&] { return choose(kPaint, 901); }));

        // A second line of 10 from the same warehouse: its choice passes (nothing issued yet),
        // but once the first line is issued the warehouse can give only 5 more.
        fx.db->exec("insert into mnf_app.app_doc(id, id_jur_person) values (901, 1);"
                    "insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds) values (901, 901, 900, 10, 902, 901);"
                    "update stk_stocks.stock set count = 80 where id_ii = 901 and id_stock = 901");
        QVERIFY(quietly([&] { return materials::reserveLine(901); }));
        QVERIFY(quietly([&] { return choose(kMaterial, 900, 901); }));
        QVERIFY(quietly([&] { return choose(kPaint, 901, 901); }));
        QVERIFY(quietly([&] { return materials::issueLine(handOutRow(kMaterial), kLine); }));
        QCOMPARE(run([&] { QVERIFY(!materials::issueLine(handOutRow(kMaterial, 901), 901)); }),
                 QStringList{"Недостаточно ТМЦ на складе!"});
        QCOMPARE(fx.value("select state from mnf_app.app_spec where id = 901").toInt(), 1);

        // The dialog lists what each warehouse holds, and what it can still give when less.
        Form57->stk_id->close();
        Form57->stk_id->setParam("id_ii", kMaterial);
        Form57->stk_id->open();
        QStringList captions;
        for (Form57->stk_id->first(); !Form57->stk_id->eof(); Form57->stk_id->next())
            captions << Form57->stk_id->field("s_full_caption").asString();
        QCOMPARE(captions, (QStringList{"Склад ЛКМ - Лист 2 мм - 80 кг", "Склад металла - Лист 2 мм - 30 кг (свободно 5 кг)"}));
    }

    // The write-off never takes a count below zero: the save is refused with the warehouse and
    // what is missing, and nothing of it stays.
    void writeOffNeverBelowZero()
    {
        issued();
        fx.db->exec("update stk_stocks.stock set count = 10 where id_ii = 901 and id_stock = 900"); // counted by hand
        const QStringList seen = run([&] { QVERIFY(!record(1, "10")); });
        QCOMPARE(seen, QStringList{"На складе «Склад металла» не хватает 15 кг «Лист 2 мм»: есть 10.\nНичего не записано."});
        QCOMPARE(fx.value("select count(*) from accounts_dep.smena").toInt(), 0);
        QCOMPARE(fx.value("select trim_scale(done)::text from mnf_app.app_spec where id = 900").toString(), QString("0"));
        QCOMPARE(stock(kMaterial), QString("10/25 20/25"));
        QVERIFY(record(1, "4")); // 10 of 10 is there
        QCOMPARE(stock(kMaterial), QString("0/15 20/15"));
    }

    // Booking, write-off, clearing and a stock row made after the booking keep every row of the
    // item at the same, true reserve. The paint leaves its warehouse at the issue, once, and
    // clearing the works does not bring it back.
    void oneTrueReservePerItem()
    {
        issued();
        QCOMPARE(stock(kMaterial), QString("30/25 20/25"));
        QCOMPARE(stock(kPaint), QString("4/0"));

        // A receipt after the booking makes a new stock row: it starts with the item's reserve.
        fx.db->exec("insert into cmn_department.department(id, s_caption, type) values (902, 'Склад 3', 2);"
                    "insert into stk_stocks.stock_in(id, id_department, id_jur_pers) values (900, 902, 1);"
                    "insert into stk_stocks.spec_in(id, id_stock_in, id_gds, id_msm, cnt_gds, price) values (900, 900, 901, 1, 7, 10)");
        QVERIFY(quietly([&] { return receiptacceptance::acceptLine(fx.dm->ADO_DB, 900); }));
        QCOMPARE(stock(kMaterial), QString("30/25 20/25 7/25"));

        QVERIFY(quietly([&] { return record(1, "4"); }));
        QCOMPARE(stock(kMaterial), QString("20/15 20/15 7/15"));
        reserveIsTrue(kMaterial);
        QVERIFY(quietly([&] { return record(1, "2,5"); }));
        QCOMPARE(stock(kMaterial), QString("13.75/8.75 20/8.75 7/8.75"));

        QVERIFY(quietly([&] { return clearLineWorks(fx.dm->ADO_DB, kLine, {}); }));
        QCOMPARE(stock(kMaterial), QString("30/25 20/25 7/25"));
        QCOMPARE(stock(kPaint), QString("4/0"));
        reserveIsTrue(kMaterial);
        reserveIsTrue(kPaint);
        QCOMPARE(fx.value("select trim_scale(written_off)::text from stk_stocks.spec_out where id_gds = 902").toString(),
                 QString("1"));
    }

    // A line of 12,5 pieces is reserved, issued, recorded in parts, finished and received.
    void fractionalLineFinishes()
    {
        fx.db->exec("update mnf_app.app_spec set cnt = 12.5 where id = 900;"
                    "update stk_stocks.stock set count = 40 where id_ii = 901 and id_stock = 900;"
                    "insert into cmn_department.department(id, s_caption, type) values (903, 'Склад ГП', 0), (904, 'Участок', -1);"
                    "insert into stk_stocks.stock_in(id, id_department, id_jur_pers) values (901, 903, 904)");
        issued();
        QCOMPARE(fx.value("select string_agg(trim_scale(cnt)::text, ' ' order by orderby) from mnf_proc_tech.tp_operation "
                          "where app_spec_id = 900").toString(), QString("12.5 12.5 12.5"));
        QCOMPARE(fx.handOut(), QString("901:900:31.25:10:true 902:901:1.25:400:true"));
        QVERIFY(quietly([&] { return record(1, "5"); }));
        QVERIFY(quietly([&] { return record(1, "7,5"); }));
        QVERIFY(quietly([&] { return record(2, "12,5"); }));
        QCOMPARE(run([&] { QVERIFY(!record(3, "12.5000000000000000001")); }),
                 QStringList{"Количество изделий не может быть больше требуемого!"});
        QVERIFY(quietly([&] { return record(3, "12.5"); }));
        QCOMPARE(fx.value("select state || '/' || trim_scale(done) from mnf_app.app_spec where id = 900").toString(),
                 QString("3/12.5"));
        QCOMPARE(stock(kMaterial), QString("8.75/0 20/0"));

        fx.db->exec("update mnf_app.app_spec set accept_stock = 1, job_price = 150 where id = 900");
        QVERIFY(quietly([&] { return receiveFinishedLines(901, {{kLine, "Кронштейн", MaterialsDb::kOrder}}, {}); }));
        QCOMPARE(fx.value("select trim_scale(cnt_gds)::text from stk_stocks.spec_in where id_app_spec = 900").toString(),
                 QString("12.5"));
        QCOMPARE(stock(MaterialsDb::kProduct), QString("12.5/0"));
        QCOMPARE(fx.value("select accept_stock from mnf_app.app_spec where id = 900").toInt(), 2);
    }

    // The line's own material is reserved, handed out and written off, whatever other process
    // the product has and whatever the process's material becomes meanwhile.
    void lineKeepsItsMaterial()
    {
        fx.db->exec("insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa) "
                    "values (903, 'Пруток', 900, 0, 1, 1);"
                    "insert into stk_stocks.stock(id_stock, id_ii, count, price) values (900, 903, 100, 3);"
                    "insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (899, 'Из прутка', 900, 903)");
        QVERIFY(quietly([&] { return materials::reserveLine(kLine); }));
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:0:1:400:false"));
        QCOMPARE(stock(903), QString("100/0"));
        QVERIFY(quietly([&] { return choose(kMaterial, 900); }));
        QVERIFY(quietly([&] { return choose(kPaint, 901); }));
        QVERIFY(quietly([&] { return materials::issueLine(handOutRow(kMaterial), kLine); }));

        fx.db->exec("update mnf_proc_tech.proc_tech set id_gds = 903");
        QVERIFY(quietly([&] { return record(1, "10"); }));
        QCOMPARE(stock(kMaterial), QString("5/0 20/0"));
        QCOMPARE(stock(903), QString("100/0"));
        QCOMPARE(fx.value("select id_gds_use from accounts_dep.smena").toInt(), kMaterial);
    }

    // Clearing a finished line that was marked for receipt takes the mark and its frozen
    // labour back: finished again later, it is not received with the labour of deleted records.
    void clearingDropsTheReceiptMark()
    {
        issued();
        for (int op = 1; op <= 3; ++op)
            QVERIFY(quietly([&] { return record(op, "10"); }));
        fx.db->exec("update mnf_app.app_spec set accept_stock = 1, job_price = 123 where id = 900");
        QVERIFY(quietly([&] { return clearLineWorks(fx.dm->ADO_DB, kLine, {}); }));
        QCOMPARE(fx.value("select concat_ws('/', state, trim_scale(done), accept_stock, trim_scale(job_price)) "
                          "from mnf_app.app_spec where id = 900").toString(),
                 QString("2/0/0/0"));
    }

    // Averages read every stock row of the item: a blank bought as raw material and made here
    // keeps one price, labour and materials part on all its rows.
    void averagesOverEveryRow()
    {
        fx.db->exec("insert into cmn_department.department(id, s_caption, type) values (903, 'Склад заготовок', 1), (904, 'Участок', -1);"
                    "insert into stk_stocks.stock(id_stock, id_ii, count, price, job_price, gds_price) values (903, 900, 10, 100, 40, 60);"
                    "insert into stk_stocks.stock_in(id, id_department, id_jur_pers) values (900, 900, 1), (901, 903, 904);"
                    "insert into stk_stocks.spec_in(id, id_stock_in, id_gds, id_msm, cnt_gds, price) values (900, 900, 900, 1, 10, 80)");
        QVERIFY(quietly([&] { return receiptacceptance::acceptLine(fx.dm->ADO_DB, 900); }));
        const QString prices = "select string_agg(concat_ws('/', trim_scale(count), trim_scale(price), trim_scale(job_price), "
                               "trim_scale(gds_price)), ' ' order by id) from stk_stocks.stock where id_ii = 900";
        QCOMPARE(fx.value(prices).toString(), QString("10/90/20/70 10/90/20/70"));

        fx.db->exec("update mnf_app.app_spec set state = 3, done = 10, accept_stock = 1, job_price = 100, gds_price = 500 "
                    "where id = 900");
        QVERIFY(quietly([&] { return receiveFinishedLines(901, {{kLine, "Кронштейн", MaterialsDb::kOrder}}, {}); }));
        // (90*20 + 600) / 30 = 80; (20*20 + 100) / 30 = 16.67; (70*20 + 500) / 30 = 63.33
        QCOMPARE(fx.value(prices).toString(), QString("20/80/16.67/63.33 10/80/16.67/63.33"));
        QCOMPARE(fx.value("select trim_scale(cost_price)::text from cmn_inventory_items.inventory_items where id = 900").toString(),
                 QString("80"));
    }

    // Another workstation receives finished goods of an item (it holds the item, then writes its
    // stock rows) while this one accepts a raw receipt of the same item: both take the item
    // before its stock rows, so this one waits and then goes on; neither is refused.
    void rawAcceptanceWaitsForTheItemFirst()
    {
        fx.db->exec("insert into stk_stocks.stock_in(id, id_department, id_jur_pers) values (900, 901, 1);"
                    "insert into stk_stocks.spec_in(id, id_stock_in, id_gds, id_msm, cnt_gds, price) values (900, 900, 901, 1, 50, 12)");
        OtherWorkstation other(fx.db->name(),
                               {"select id from cmn_inventory_items.inventory_items where id = 901 for update",
                                "select pg_sleep(0.6)",
                                "update stk_stocks.stock set count = count + 10 where id_ii = 901 and id_stock = 900"},
                               50);
        QTest::qWait(200); // the other holds the item and sleeps
        QVERIFY(quietly([&] { return receiptacceptance::acceptLine(fx.dm->ADO_DB, 900); }));
        QCOMPARE(other.waitUntilHeld(), QString());
        QCOMPARE(stock(kMaterial), QString("40/0 70/0"));
        // (40*10 + 20*10 + 50*12) / 110
        QCOMPARE(fx.value("select string_agg(distinct trim_scale(price)::text, ',') from stk_stocks.stock where id_ii = 901")
                     .toString(),
                 fx.value("select trim_scale(1200::numeric / 110)::text").toString());
    }
};

QTEST_MAIN(TestStockFigures)
#include "test_stockfigures.moc"
