// The hand-out of a reserved line ("Потребность ТМЦ (47)" with its warehouse choice): rows
// without a warehouse listed, the warehouse refused below the quantity and taken at exactly it,
// the issue's refusals, what an issue writes, a failure half-way, and two workstations at once.
#include "data/useraction.h"
#include "materials_fixture.h"

#include <QScopeGuard>

class TestHandOut : public QObject {
    Q_OBJECT
    MaterialsDb fx;

    // Chooses warehouse `store` for the current row through the ellipsis and "Выбрать";
    // the messages seen. The dialog is left with "Выход" when it stays open after a refusal.
    QStringList chooseWarehouse(int store, bool refused = false)
    {
        ModalDriver driver;
        driver.then([&](QWidget*) {
            Form57->LCB_id_stk->setKeyValue(store);
            Form57->Button1->click();
        });
        if (refused) {
            driver.answer();
            driver.then([&](QWidget*) { Form57->Button2->click(); }, true);
        }
        Form47->DBGridEh1EditButtonClick();
        return driver.messages();
    }
    QStringList issue(int answers = 0)
    {
        ModalDriver driver;
        for (int i = 0; i < answers; ++i)
            driver.answer();
        Form47->Button1->click();
        return driver.messages();
    }
    int operations() { return fx.value("select count(*) from mnf_proc_tech.tp_operation where app_spec_id = 900").toInt(); }
    // The grid row of the current hand-out row, as the user reads it.
    QString shownRow()
    {
        const int row = fx.dm->spec_out->recNo() - 1;
        QStringList cells;
        for (int c : {0, 1, 2, 7})
            cells << Form47->DBGridEh1->cellText(row, c);
        return cells.join('|');
    }

private slots:
    void init() { fx.start(); }
    void cleanup()
    {
        UserAction::injectFailureAt(0);
        fx.stop();
    }

    // Rows without a warehouse are listed with an empty warehouse; the screen opened through
    // its entry shows them and closes the list (and its filter) on leaving.
    void newRowsListedWithoutWarehouse()
    {
        fx.reserved();
        fx.dm->spec_out->setFilterText("id_nom=7");
        fx.dm->spec_out->setFiltered(true);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            const auto leave = qScopeGuard([] { Form47->Button2->click(); });
            QVERIFY(Form47->Button1->isVisible());
            QCOMPARE(fx.dm->spec_out->recordCount(), 1); // the paint row the filter lets through
            fx.dm->spec_out->setFiltered(false);
            QCOMPARE(fx.dm->spec_out->recordCount(), 2);
            QVERIFY(fx.dm->spec_out->locate("ii_id", MaterialsDb::kMaterial));
            QCOMPARE(shownRow(), QString("Лист 2 мм||25|Нет"));
            fx.dm->spec_out->setFiltered(true);
        });
        Form47->showHandOut();
        QVERIFY(driver.finished());
        QVERIFY(!fx.dm->spec_out->active());
        QVERIFY(!fx.dm->spec_out->filtered());
    }

    // What the warehouse holds must cover the row: 24.9 is refused, exactly 25 is taken. Its
    // reserve (the item's, carried by every row) does not count.
    void warehouseChoiceAgainstItsCount()
    {
        fx.reserved();
        fx.db->exec("update stk_stocks.stock set count = 24.9 where id_stock = 900 and id_ii = 901");
        fx.openHandOut();
        QCOMPARE(chooseWarehouse(MaterialsDb::kMetalStore, true), QStringList{"Недостаточно ТМЦ на складе!"});
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:0:1:400:false"));
        fx.db->exec("update stk_stocks.stock set count = 25 where id_stock = 900 and id_ii = 901");
        QCOMPARE(chooseWarehouse(MaterialsDb::kMetalStore), QStringList());
        QCOMPARE(fx.handOut(), QString("901:900:25:10:false 902:0:1:400:false"));
        QCOMPARE(fx.dm->spec_out->field("ii_id").asInt(), MaterialsDb::kMaterial);
        QCOMPARE(shownRow(), QString("Лист 2 мм|Склад металла|25|Нет"));
    }

    // The dialog offers the warehouses holding the item with what they hold; with nothing
    // chosen "Выбрать" takes the first.
    void dialogListsWarehousesAndTakesTheFirst()
    {
        fx.reserved();
        fx.openHandOut(MaterialsDb::kPaint);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QCOMPARE(Form57->LCB_id_stk->count(), 1);
            QCOMPARE(Form57->LCB_id_stk->itemText(0), QString("Склад ЛКМ - RAL 9005 - 5 кг"));
            QVERIFY(!Form57->LCB_id_stk->hasChoice());
            Form57->Button1->click();
        });
        Form47->DBGridEh1EditButtonClick();
        QCOMPARE(driver.messages(), QStringList());
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:901:1:400:false"));
    }

    // An item no warehouse holds: nothing to choose, and the choice says so.
    void noWarehouseHoldsTheItem()
    {
        fx.reserved();
        fx.db->exec("delete from stk_stocks.stock where id_ii = 902");
        fx.openHandOut(MaterialsDb::kPaint);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QCOMPARE(Form57->LCB_id_stk->count(), 0);
            Form57->Button1->click();
        });
        driver.answer();
        driver.then([&](QWidget*) { Form57->Button2->click(); }, true);
        Form47->DBGridEh1EditButtonClick();
        QCOMPARE(driver.messages(), QStringList{"Недостаточно ТМЦ на складе!"});
        QCOMPARE(fx.handOut(), QString("901:0:25:10:false 902:0:1:400:false"));
    }

    void issueRefusals_data()
    {
        QTest::addColumn<int>("metalStore");
        QTest::addColumn<int>("paintStore");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("material without warehouse") << 0 << 901 << "" << "Необходимо указать склад отгрузки ТМЦ!";
        QTest::newRow("paint without warehouse") << 900 << 0 << "" << "Необходимо указать склад отгрузки для краски!";
        QTest::newRow("paint row gone") << 900 << 0 << "delete from stk_stocks.spec_out where id_gds = 902"
                                        << "Необходимо указать склад отгрузки для краски!";
        QTest::newRow("no operations") << 900 << 901 << "delete from mnf_operation.operation" << "Нет опреаций!";
        QTest::newRow("warehouse emptied meanwhile") << 900 << 901
                                                     << "update stk_stocks.stock set count = 24 where id_stock = 900"
                                                     << "Недостаточно ТМЦ на складе!";
        QTest::newRow("paint warehouse emptied meanwhile") << 900 << 901
                                                           << "update stk_stocks.stock set count = 0.5 where id_ii = 902"
                                                           << "Недостаточно ТМЦ на складе!";
    }
    void issueRefusals()
    {
        QFETCH(int, metalStore);
        QFETCH(int, paintStore);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        fx.reserved(metalStore, paintStore);
        fx.openHandOut();
        if (!setup.isEmpty())
            fx.db->exec(setup);
        QCOMPARE(issue(1), QStringList{message});
        QCOMPARE(operations(), 0);
        QCOMPARE(fx.lineState(), QString("1/true/0"));
        QCOMPARE(fx.value("select count(*) from stk_stocks.spec_out where accept").toInt(), 0);
    }

    // The issue copies each operation of the process once, in order, marks both rows "Да",
    // stores material 25 × 10 plus paint 1 × 400 and puts the line into production. The paint
    // leaves its warehouse and the item's reserve now; the material is left for the work records.
    void issuePutsTheLineIntoProduction()
    {
        fx.reserved(900, 901);
        fx.openHandOut();
        QCOMPARE(issue(), QStringList());
        QCOMPARE(fx.value("select string_agg(concat_ws(':', tp_id, operation_id, done, cnt, orderby), ' ' order by orderby) "
                          "from mnf_proc_tech.tp_operation where app_spec_id = 900").toString(),
                 QString("900:900:0:10:1 900:901:0:10:2 900:902:0:10:3"));
        QCOMPARE(fx.lineState(), QString("2/true/650"));
        QCOMPARE(fx.handOut(), QString("901:900:25:10:true 902:901:1:400:true"));
        QCOMPARE(fx.dm->spec_out->field("ii_id").asInt(), MaterialsDb::kMaterial);
        QCOMPARE(shownRow(), QString("Лист 2 мм|Склад металла|25|Да"));
        fx.dm->spec_out->locate("ii_id", MaterialsDb::kPaint);
        QCOMPARE(shownRow(), QString("RAL 9005|Склад ЛКМ|1|Да"));
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("30/25 20/25"));
        QCOMPARE(fx.stock(MaterialsDb::kPaint), QString("4/0"));
        // An issued row is left alone: no second issue, no warehouse dialog.
        QCOMPARE(issue(), QStringList());
        ModalDriver driver;
        Form47->DBGridEh1EditButtonClick();
        QCOMPARE(driver.unexpected(), QStringList());
        QCOMPARE(operations(), 3);
    }

    // "Отгрузить" on a paint row (kind 7) does nothing, even with everything in place.
    void paintRowDoesNothing()
    {
        fx.reserved(900, 901);
        fx.openHandOut(MaterialsDb::kPaint);
        QCOMPARE(issue(), QStringList());
        QCOMPARE(operations(), 0);
        QCOMPARE(fx.lineState(), QString("1/true/0"));
    }

    void failureHalfWayLeavesNothing_data()
    {
        QTest::addColumn<int>("at");
        for (int at : {1, 3, 6, 7, 9, 11, 13, 14, 16, 17})
            QTest::addRow("statement %d", at) << at;
    }
    void failureHalfWayLeavesNothing()
    {
        QFETCH(int, at);
        fx.reserved(900, 901);
        fx.openHandOut();
        UserAction::injectFailureAt(at);
        ModalDriver driver;
        driver.answer();
        Form47->Button1->click();
        QCOMPARE(driver.seen().size(), 1);
        QVERIFY(driver.seen().first().text.contains("сбой для проверки"));
        QCOMPARE(operations(), 0);
        QCOMPARE(fx.lineState(), QString("1/true/0"));
        QCOMPARE(fx.handOut(), QString("901:900:25:10:false 902:901:1:400:false"));
        QCOMPARE(issue(), QStringList());
        QCOMPARE(operations(), 3);
    }

    // Two workstations issue the same line: the second is told, its list re-reads, and the
    // operations and the cost are written once.
    void twoWorkstationsIssueTheSameLine()
    {
        fx.reserved(900, 901);
        fx.openHandOut();
        TDataModule6 other;
        other.decimal_delimiter = ".";
        other.spec_out->open();
        QVERIFY(other.spec_out->locate("ii_id", MaterialsDb::kMaterial));
        DataModule6 = &other;
        QCOMPARE(issue(), QStringList());
        DataModule6 = fx.dm.get();
        QCOMPARE(fx.dm->spec_out->field("yesno").asString(), QString("Нет"));
        const QStringList seen = issue(1);
        QCOMPARE(seen, QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(fx.dm->spec_out->field("yesno").asString(), QString("Да"));
        QCOMPARE(operations(), 3);
        QCOMPARE(fx.lineState(), QString("2/true/650"));
    }

    // While another workstation holds the line (issuing it), the issue waits, then finds the
    // line in production and writes nothing.
    void issueWaitsForAnotherWorkstation()
    {
        fx.reserved(900, 901);
        fx.openHandOut();
        OtherWorkstation other(fx.db->name(),
                               {"select id from mnf_app.app_spec where id = 900 for update",
                                "update stk_stocks.spec_out set accept = true where id_app_spec = 900",
                                "update mnf_app.app_spec set state = 2 where id = 900 and state = 1"});
        QCOMPARE(other.waitUntilHeld(), QString());
        QCOMPARE(issue(1), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(operations(), 0);
        QCOMPARE(fx.value("select state from mnf_app.app_spec where id = 900").toInt(), 2);
    }

    // Another workstation choosing the warehouse for the same row meanwhile: the row is
    // issued by then, so the choice is refused and nothing is written.
    void warehouseChoiceOfAnIssuedRow()
    {
        fx.reserved(900, 901);
        fx.openHandOut();
        fx.db->exec("update stk_stocks.spec_out set accept = true");
        QCOMPARE(chooseWarehouse(MaterialsDb::kPaintStore, true), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(fx.handOut(), QString("901:900:25:10:true 902:901:1:400:true"));
    }
};

QTEST_MAIN(TestHandOut)
#include "test_handout.moc"
