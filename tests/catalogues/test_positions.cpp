// Positions: the catalogue pattern's first instance, driven through its screens.
#include "fixture.h"
#include "ui/lookupcombo.h"

// Each test seeds one department with three positions, creates the screens and opens the positions
// list; cleanup destroys both so every test starts over.
class TestPositions : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;
    // Id of "Цех 1", the department of every seeded position, later compared with what the dialog
    // saves.
    qlonglong shop = 0;

private slots:
    void init()
    {
        fx.start();
        shop = fx.db->insertId("insert into cmn_department.department(s_caption) values ('Цех 1') returning id");
        // Inserted in an order other than the alphabetical one the list shows, so the checks also
        // prove the sorting.
        fx.db->exec(QString("insert into hrms_staffpos.staffpos(s_caption, s_description, id_department) values "
                            "('Сварщик','варит',%1),('Маляр','красит',%1),('Токарь','точит',%1)").arg(shop));
        screens.create();
        showList(Form26);
    }
    void cleanup()
    {
        screens.destroy();
        fx.stop();
    }

    void listsPositionsWithTheirDepartment()
    {
        QCOMPARE(gridTitles(Form26), (QStringList{"Наименование", "Описание", "Подразделение"}));
        // Column 0 is sorted by caption; column 2 shows the department's name rather than its id.
        QCOMPARE(gridColumn(Form26), (QStringList{"Маляр", "Сварщик", "Токарь"}));
        QCOMPARE(gridColumn(Form26, 2), (QStringList{"Цех 1", "Цех 1", "Цех 1"}));
        QCOMPARE(Form26->windowTitle(), QString("Должности"));
    }

    void addsWithTrimmedValuesAndItsDepartment()
    {
        ModalDriver driver;
        driver.then(inDialog([this](QWidget* w) {
            // qobject_cast gives null if any other dialog came up, which the next check reports.
            auto* d = qobject_cast<TForm27*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QString("Ведение должностей"));
            QVERIFY(d->Edit1->text().isEmpty());
            d->p_department->setKeyValue(shop);
            d->Edit1->setText("  Слесарь ");
            d->Edit2->setText(" чинит  ");
            // Button1 saves the dialog; Button2, used further down, closes it without saving.
            ModalDriver::click(d, "Button1");
        }));
        Form26->addButton()->click();
        QVERIFY(driver.finished());
        QVERIFY(driver.unexpected().isEmpty());
        // The description is stored trimmed ("чинит") together with the chosen department id; the
        // caption must be trimmed too, since the query matches 'Слесарь' exactly.
        QCOMPARE(fx.db->scalar("select s_description||'|'||id_department from hrms_staffpos.staffpos where s_caption='Слесарь'").toString(),
                 QString("чинит|%1").arg(shop));
        // The new row is placed by sort order, between Сварщик and Токарь.
        QCOMPARE(gridColumn(Form26), (QStringList{"Маляр", "Сварщик", "Слесарь", "Токарь"}));
    }

    void changeKeepsTheRowAndCancelSendsNothing()
    {
        Form26->dataset()->setRecNo(2); // Сварщик
        ModalDriver driver;
        driver.then(inDialog([](QWidget* w) {
            auto* d = qobject_cast<TForm27*>(w);
            QCOMPARE(d->Edit1->text(), QString("Сварщик"));
            QCOMPARE(d->p_department->currentText(), QString("Цех 1"));
            d->Edit1->setText("Электросварщик");
            ModalDriver::click(d, "Button1");
        }));
        // A second step, run on the second click of the change button below, clicks Button2 and so
        // cancels.
        driver.then(clickIn("Button2"), true); // the same dialog again
        Form26->changeButton()->click();
        // Электросварщик now sorts last, so row 2 is now Токарь.
        QCOMPARE(gridColumn(Form26), (QStringList{"Маляр", "Токарь", "Электросварщик"}));
        // The row number is kept, not the row.
        QCOMPARE(currentRow(Form26), 2);

        Form26->changeButton()->click(); // "Отмена"
        QVERIFY(driver.finished());
        QCOMPARE(currentRow(Form26), 2);
        // The cancelled dialog on Токарь changed nothing: its row keeps its caption in the
        // database.
        QCOMPARE(fx.db->scalar("select count(*) from hrms_staffpos.staffpos where s_caption='Токарь'").toInt(), 1);
    }

    void withoutDepartmentItDropsOutOfTheList()
    {
        ModalDriver driver;
        driver.then(inDialog([](QWidget* w) {
            auto* d = qobject_cast<TForm27*>(w);
            // With no department chosen the position is saved with id_department 0, and the list
            // then leaves it out.
            d->p_department->clearChoice();
            d->Edit1->setText("Без отдела");
            ModalDriver::click(d, "Button1");
        }));
        Form26->addButton()->click();
        QCOMPARE(fx.db->scalar("select id_department from hrms_staffpos.staffpos where s_caption='Без отдела'").toInt(), 0);
        QVERIFY(!gridColumn(Form26).contains("Без отдела"));
    }
};

QTEST_MAIN(TestPositions)
#include "test_positions.moc"
