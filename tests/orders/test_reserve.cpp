// The reserve of an order line's material and paint ("Резерв ТМЦ (48)"): what it books, each
// refusal in its order with nothing changed, a failure half-way, and two workstations at once.
#include "data/useraction.h"
#include "materials_fixture.h"

#include <QScopeGuard>

class TestReserve : public QObject {
    Q_OBJECT
    MaterialsDb fx;

    // Presses "Резерв" with the driver answering the message boxes; the texts seen.
    QStringList reserve(int answers = 0)
    {
        ModalDriver driver;
        for (int i = 0; i < answers; ++i)
            driver.answer();
        Form48->Button1->click();
        return driver.messages();
    }
    // Nothing of a reserve happened.
    void nothingBooked()
    {
        QCOMPARE(fx.handOut(), QString());
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/0 20/0"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("5/0"));
        QCOMPARE(fx.value("select state from mnf_app.app_spec where id = 900").toInt(), 0);
    }

private slots:
    void init() { fx.start(); }
    void cleanup()
    {
        UserAction::injectFailureAt(0);
        fx.stop();
    }

    // 10 pieces of mass 2.5 and paint 0.1: rows of 25 and 1, every stock row of the material
    // and the paint reserved, the line in state 1; the screen shows the line reserved, on the
    // same row, with the stock of both warehouses summed.
    void reserveBooksMaterialAndPaint()
    {
        fx.db->exec("insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds) values (899, 900, 900, 4, 902, 901)");
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
            const auto leave = qScopeGuard([] { Form48->Button2->click(); });
            QCOMPARE(modal, static_cast<QWidget*>(Form48));
            QCOMPARE(Form48->DBGridEh1->model()->rowCount(), 2);
            QVERIFY(fx.dm->app_spec->locate("id", 900));
            QCOMPARE(Form48->DBEdit1->text(), QString("Кронштейн"));
            QCOMPARE(Form48->DBEdit2->text(), QString("Лист 2 мм"));
            const int row = fx.dm->app_spec->recNo() - 1;
            QCOMPARE(Form48->DBGridEh1->cellText(row, 9), QString("50")); // both warehouses, each once
            QCOMPARE(Form48->DBGridEh1->cellText(row, 7), QString("5"));
            Form48->Button1->click();
            QCOMPARE(fx.dm->app_spec->field("id").asInt(), 900);
            QCOMPARE(Form48->DBGridEh1->cellText(fx.dm->app_spec->recNo() - 1, 4), QString("Да"));
        });
        Form48->showForProduct(MaterialsDb::kProduct);
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList());
        QVERIFY(!fx.dm->app_spec->active());
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:0:1:400:false"));
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/25 20/25"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("5/1"));
        QCOMPARE(fx.lineState(), QString("1/true/0"));
        QCOMPARE(fx.value("select count(*) from stk_stocks.spec_out where id_app_doc = 900 and d_datetime > now() - interval '1 hour'").toInt(), 2);
    }

    // A line without paint, of a product that needs none, gets only its material row.
    void lineWithoutPaint()
    {
        fx.db->exec("update mnf_app.app_spec set id_ral = 0 where id = 900;"
                    "update cmn_inventory_items.inventory_items set ral_cons = 0 where id = 900");
        fx.openReserve();
        QCOMPARE(reserve(), QStringList());
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("5/0"));
    }

    // Each refusal, the first failing test winning where several fail, nothing booked.
    void refusalsInOrder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("already reserved, also short")
            << "update mnf_app.app_spec set accept = true where id = 900; update stk_stocks.stock set count = 1"
            << "Позиция уже в работе!";
        QTest::newRow("material short") << "update stk_stocks.stock set count = 12 where id_ii = 901"
                                        << "Не хватает ресурсов для производства!";
        QTest::newRow("material just enough, paint short")
            << "update stk_stocks.stock set count = 12.5 where id_ii = 901; update stk_stocks.stock set count = 0.9 where id_ii = 902"
            << "Не хватает ресурсов для производства!";
        QTest::newRow("paint without a stock row") << "delete from stk_stocks.stock where id_ii = 902"
                                                   << "Не хватает ресурсов для производства!";
        QTest::newRow("mass 0, paint consumption 0")
            << "update cmn_inventory_items.inventory_items set massa = 0, ral_cons = 0 where id = 900"
            << "Потребность ТМЦ не может быть 0!";
        QTest::newRow("paint consumption 0") << "update cmn_inventory_items.inventory_items set ral_cons = 0 where id = 900"
                                             << "Потребность краски не может быть 0!";
    }
    void refusalsInOrder()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        fx.db->exec(setup);
        const bool accepted = message == "Позиция уже в работе!";
        fx.openReserve();
        QCOMPARE(reserve(1), QStringList{message});
        QCOMPARE(fx.handOut(), QString());
        QCOMPARE(fx.value("select state from mnf_app.app_spec where id = 900").toInt(), 0);
        QCOMPARE(fx.value("select sum(reserve) from stk_stocks.stock").toDouble(), 0.0);
        QCOMPARE(fx.value("select accept from mnf_app.app_spec where id = 900").toBool(), accepted);
    }

    // The screen still lists the line, but its process has gone meanwhile.
    void processGoneSinceTheScreenRead()
    {
        fx.openReserve();
        fx.db->exec("delete from mnf_proc_tech.proc_tech where id = 900");
        QCOMPARE(reserve(1), QStringList{"Техпроцесс не найден!"});
        nothingBooked();
    }

    // The stock the screen showed was taken meanwhile: the test is made on the stock as it is.
    void stockTakenSinceTheScreenRead()
    {
        fx.openReserve();
        fx.db->exec("update stk_stocks.stock set count = 10 where id_ii = 901");
        QCOMPARE(reserve(1), QStringList{"Не хватает ресурсов для производства!"});
        QCOMPARE(fx.handOut(), QString());
    }

    // A failure at any statement of the reserve leaves nothing of it.
    void failureHalfWayLeavesNothing_data()
    {
        QTest::addColumn<int>("at");
        for (int at = 1; at <= 9; ++at) // every statement of the reserve
            QTest::addRow("statement %d", at) << at;
    }
    void failureHalfWayLeavesNothing()
    {
        QFETCH(int, at);
        fx.openReserve();
        UserAction::injectFailureAt(at);
        ModalDriver driver;
        driver.answer(); // the error box of the guard
        Form48->Button1->click();
        QCOMPARE(driver.seen().size(), 1);
        QVERIFY(driver.seen().first().text.contains("сбой для проверки"));
        nothingBooked();
        // The connection serves the next try.
        QCOMPARE(reserve(), QStringList());
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/25 20/25"));
    }

    // Two workstations show the same new line and both press "Резерв": the first books it,
    // the second is told the line is in work, its list shows it reserved, and the stock is
    // booked once.
    void twoWorkstationsReserveTheSameLine()
    {
        fx.openReserve();
        TDataModule6 other;
        other.decimal_delimiter = ".";
        other.app_spec->setParam("ii_id", MaterialsDb::kProduct);
        other.app_spec->open();
        DataModule6 = &other;
        QCOMPARE(reserve(), QStringList());
        DataModule6 = fx.dm.get();
        QCOMPARE(fx.dm->app_spec->field("yesno").asString(), QString("Нет"));
        QCOMPARE(reserve(1), QStringList{"Позиция уже в работе!"});
        QCOMPARE(fx.dm->app_spec->field("yesno").asString(), QString("Да"));
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:0:1:400:false"));
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/25 20/25"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("5/1"));
    }

    // While another workstation holds the material's stock rows (writing 40 of it off), the
    // reserve waits for it and then judges the stock that is left, not the stock it saw.
    void reserveWaitsForAnotherWorkstation()
    {
        fx.openReserve();
        OtherWorkstation other(fx.db->name(),
                               {"select id from stk_stocks.stock where id_ii = 901 order by id for update",
                                "update stk_stocks.stock set count = count - 20 where id_ii = 901"});
        QCOMPARE(other.waitUntilHeld(), QString());
        QCOMPARE(reserve(1), QStringList{"Не хватает ресурсов для производства!"});
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("10/0 0/0"));
        QCOMPARE(fx.handOut(), QString());
    }

    // Two workstations reserving at the same moment: the second waits for the first's locks,
    // then finds the line reserved.
    void concurrentReserveOfTheSameLine()
    {
        fx.openReserve();
        OtherWorkstation other(fx.db->name(),
                               {"select id from mnf_app.app_spec where id = 900 for update",
                                "update mnf_app.app_spec set accept = true, state = 1 where id = 900 and state = 0",
                                "update stk_stocks.stock set reserve = reserve + 25 where id_ii = 901",
                                "update stk_stocks.stock set reserve = reserve + 1 where id_ii = 902"});
        QCOMPARE(other.waitUntilHeld(), QString());
        QCOMPARE(reserve(1), QStringList{"Позиция уже в работе!"});
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/25 20/25"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("5/1"));
        QCOMPARE(fx.handOut(), QString());
    }
};

QTEST_MAIN(TestReserve)
#include "test_reserve.moc"
