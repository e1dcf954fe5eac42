// Two workstations on the same rows: this program's screens, and a second connection standing
// for the other workstation's statements.
#include "fixture.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

class TestWorkstations : public QObject {
    Q_OBJECT
    ItemsDb t;

    qlonglong bolt = 0;

    QVector<QVector<QVariant>> boltRows()
    {
        return t.db->rows(QStringLiteral("select marka, massa::float8, ral_cons::float8 from "
                                         "cmn_inventory_items.inventory_items where id=%1")
                              .arg(bolt));
    }

    // The operation dialog's inputs for a "Резка" priced 7,5; the position stays as proposed.
    static void fillNewOperation(qlonglong cut)
    {
        Form10->operation_type_id = cut;
        Form10->Edit2->setText("Резка");
        Form10->cb_operation_state->setKeyValue(1);
        Form10->Edit3->setText("7,5");
    }

private slots:
    void init()
    {
        t.start();
        bolt = t.db->insertId("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, massa, ral_cons) "
                              "values ('Болт', 1, 4, 1, 0) returning id");
    }
    void cleanup() { t.stop(); }

    // Another workstation changes the item's mass and paint consumption, or deletes the item,
    // before "Изменить" or while the dialog is open: nothing of theirs is overwritten, nothing
    // is stored for a row that is gone, the user is told which, and the list is read afresh.
    // A change of a column the dialog does not write (the cost price) is no conflict.
    void itemChangedElsewhereIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("whileOpen");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("told");
        QTest::newRow("changed while open")
            << true << "update cmn_inventory_items.inventory_items set massa=7.5, ral_cons=0.2" << "изменили";
        QTest::newRow("deleted while open") << true << "delete from cmn_inventory_items.inventory_items" << "удалили";
        QTest::newRow("changed before opening")
            << false << "update cmn_inventory_items.inventory_items set massa=7.5, ral_cons=0.2" << "изменили";
        QTest::newRow("deleted before opening") << false << "delete from cmn_inventory_items.inventory_items" << "удалили";
        QTest::newRow("cost price changed while open")
            << true << "update cmn_inventory_items.inventory_items set cost_price=12.5" << "";
    }
    void itemChangedElsewhereIsNotOverwritten()
    {
        QFETCH(bool, whileOpen);
        QFETCH(QString, elsewhere);
        QFETCH(QString, told);
        const QString otherWorkstation = elsewhere + QStringLiteral(" where id=") + QString::number(bolt);
        showForMenu(Form3);
        QVERIFY(Form3->dataset()->locate("id", bolt));
        ModalDriver driver;
        if (whileOpen) {
            driver.then([&](QWidget* dialog) {
                QCOMPARE(dialog, static_cast<QWidget*>(Form7));
                QCOMPARE(Form7->Edit2->text(), QString("1"));
                t.db->exec(otherWorkstation);
                Form7->Edit1->setText("Болт М8");
                QVERIFY(clickIn(Form7, "Button1"));
            });
        } else {
            t.db->exec(otherWorkstation);
        }
        if (!told.isEmpty())
            driver.answer();
        QVERIFY(clickIn(Form3, "Button2"));
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QVERIFY(!Form7->isVisible());

        if (told.isEmpty()) {
            QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join("; ")));
            QCOMPARE(boltRows().value(0).value(0).toString(), QString("Болт М8"));
            closeList(Form3);
            return;
        }
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messages()[0].contains(told), qPrintable(driver.messages()[0]));
        QCOMPARE(driver.seen().last().caption, QString("Ошибка"));
        QCOMPARE(t.db->scalar("select count(*) from cmn_inventory_items.inventory_items where marka='Болт М8'").toInt(), 0);
        if (told == QStringLiteral("удалили")) {
            QVERIFY(boltRows().isEmpty());
            QVERIFY(!Form3->dataset()->locate("id", bolt));
        } else {
            QCOMPARE(boltRows().value(0), (QVector<QVariant>{QString("Болт"), 7.5, 0.2}));
            QVERIFY(Form3->dataset()->locate("id", bolt));
            QCOMPARE(Form3->dataset()->field("massa").asDouble(), 7.5); // the list shows theirs
        }
        closeList(Form3);
    }

    // Two workstations add an operation to the same process: the second save finds the
    // proposed position taken and takes the next free one; a position the user typed that is
    // taken is refused with the dialog's message and nothing is stored.
    void concurrentOperationsGetDistinctPositions()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong sheet = t.item("Лист", 0);
        const qlonglong cut = t.operationType("Резка");
        const qlonglong process = t.process("ТП стола", product, sheet);
        t.operation(process, product, cut, 1, 10.0);
        showForMenu(Form4);
        QVERIFY(Form4->dataset()->locate("id", process));

        QString proposed;
        bool stayedOpen = false;
        auto fill = [&](const QString& position) {
            fillNewOperation(cut);
            if (!position.isEmpty())
                Form10->Edit1->setText(position);
            QVERIFY(clickIn(Form10, "Button1"));
        };
        ModalDriver driver;
        driver.then([](QWidget*) {
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            proposed = Form10->Edit1->text();
            t.operation(process, product, cut, 2, 5.0); // the other workstation's, at the same moment
            fill({});
        });
        driver.then([&](QWidget*) { fill("1"); }, true);
        driver.answer();
        driver.then([&](QWidget*) {
            stayedOpen = Form10->isVisible();
            QVERIFY(clickIn(Form10, "Button2"));
        }, true);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));

        QCOMPARE(proposed, QString("2"));
        QCOMPARE(driver.messages(), QStringList{"Позиция 1 уже занята другой операцией этого техпроцесса. Укажите другую."});
        QVERIFY(stayedOpen);
        const auto positions = t.db->rows(QStringLiteral("select orderby, price::float8 from mnf_operation.operation "
                                                         "where id_proc_tech=%1 order by orderby")
                                              .arg(process));
        QCOMPARE(positions, (QVector<QVector<QVariant>>{{1, 10.0}, {2, 5.0}, {3, 7.5}}));
        closeList(Form4);
    }

    // The process is deleted on another workstation while its operation dialog is open: the
    // save is refused with the dialog's message, nothing is written and the dialog stays open.
    void operationOfAProcessDeletedElsewhereIsRefused()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong cut = t.operationType("Резка");
        const qlonglong process = t.process("ТП стола", product, t.item("Лист", 0));
        showForMenu(Form4);
        QVERIFY(Form4->dataset()->locate("id", process));
        bool stayedOpen = false;
        ModalDriver driver;
        driver.then([](QWidget*) {
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            t.db->exec(QStringLiteral("delete from mnf_proc_tech.proc_tech where id=%1").arg(process));
            fillNewOperation(cut);
            QVERIFY(clickIn(Form10, "Button1"));
        });
        driver.answer();
        driver.then([&](QWidget*) {
            stayedOpen = Form10->isVisible();
            QVERIFY(clickIn(Form10, "Button2"));
        }, true);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList{"Техпроцесс удалили на другом рабочем месте. Операция не записана."});
        QVERIFY(stayedOpen);
        QCOMPARE(t.db->scalar("select count(*) from mnf_operation.operation").toInt(), 0);
        closeList(Form4);
    }

    // An operation whose price another workstation changed while its dialog was open keeps
    // their price.
    void operationChangedElsewhereIsNotOverwritten()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong process = t.process("ТП стола", product, t.item("Лист", 0));
        const qlonglong op = t.operation(process, product, t.operationType("Резка"), 1, 10.0);
        showForMenu(Form4);
        QVERIFY(Form4->dataset()->locate("id", process));
        ModalDriver driver;
        driver.then([](QWidget*) {
            QVERIFY(clickIn(Form33, "Button2"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            t.db->exec(QStringLiteral("update mnf_operation.operation set price=99 where id=%1").arg(op));
            Form10->Edit3->setText("5");
            QVERIFY(clickIn(Form10, "Button1"));
        });
        driver.answer();
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messages()[0].contains("изменили"), qPrintable(driver.messages()[0]));
        QCOMPARE(t.db->scalar(QStringLiteral("select price::float8 from mnf_operation.operation where id=%1").arg(op)).toDouble(),
                 99.0);
        closeList(Form4);
    }
};

QTEST_MAIN(TestWorkstations)
#include "test_workstations.moc"
