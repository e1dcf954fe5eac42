// Nomenclature kinds (department, the ellipsis into the items of one kind) and operation types
// (the description kept for the next add, the picker of the operation dialog, the frame).
#include "fixture.h"
#include "items/tform10.h"
#include "items/tform3.h"
#include "ui/lookupcombo.h"

// Each test starts with one raw materials warehouse and two kinds stored in it: Листы, holding two
// items, and Краски, holding one. Two operation types are also stored. The ids are kept so rows
// can be linked and the ellipsis preset can be checked.
class TestKindsOperations : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;
    qlonglong store = 0, sheets = 0, paints = 0;

private slots:
    void init()
    {
        fx.start();
        store = fx.db->insertId("insert into cmn_department.department(s_caption, type, s_type) values ('Склад сырья', 2, 'Склад сырья') returning id");
        sheets = fx.db->insertId(QString("insert into cmn_inventory_items.nomenclature(s_caption, id_department) values ('Листы', %1) returning id").arg(store));
        paints = fx.db->insertId(QString("insert into cmn_inventory_items.nomenclature(s_caption, id_department) values ('Краски', %1) returning id").arg(store));
        // Both %1 are replaced by the Листы id and %2 by the Краски id, so Листы gets two items
        // and Краски gets one.
        fx.db->exec(QString("insert into cmn_inventory_items.inventory_items(marka, id_nom) values "
                            "('Лист 1 мм', %1), ('Лист 2 мм', %1), ('RAL 9005', %2)").arg(sheets).arg(paints));
        fx.db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values ('Гибка','на прессе'),('Резка','лазер')");
        screens.create();
        // The items list and the operation dialog are not among the catalogue screens, so they are
        // made here and dropped first in cleanup.
        Form3 = new TForm3;
        Form10 = new TForm10;
    }
    void cleanup()
    {
        CatalogueScreens::drop(Form10);
        CatalogueScreens::drop(Form3);
        screens.destroy();
        fx.stop();
    }

    void kindsListAndKindWithoutWarehouse()
    {
        showList(Form28);
        // The third column has no title; it carries the ellipsis that opens the kind's items.
        QCOMPARE(gridTitles(Form28), (QStringList{"Наименование", "Подразделение", ""}));
        QVERIFY(Form28->grid()->gridColumns()[2].ellipsis);
        QCOMPARE(gridColumn(Form28, 1), (QStringList{"Склад сырья", "Склад сырья"}));
        ModalDriver driver;
        driver.then(inDialog([](QWidget*) {
            QCOMPARE(Form29->windowTitle(), QString("Номенклатура"));
            Form29->Edit1->setText("Прочее");
            // With no department chosen, the kind stores 0, as the query below checks.
            Form29->p_department->clearChoice();
            Form29->saveButton()->click();
        }));
        Form28->addButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(fx.db->scalar("select id_department from cmn_inventory_items.nomenclature where s_caption='Прочее'").toInt(), 0);
        // After the save, the grid still shows only the two seeded kinds, with Краски before Листы
        // even though Листы was inserted first.
        QCOMPARE(gridColumn(Form28), (QStringList{"Краски", "Листы"}));
    }

    // The ellipsis shows the items of the row's kind only, with that kind preset for new
    // items; afterwards the shared items list is closed and unfiltered.
    void ellipsisShowsTheItemsOfOneKind()
    {
        showList(Form28);
        QVERIFY(Form28->dataset()->locate("s_caption", "Листы"));
        // Tag is set to a non-zero value first, so the step can see that the ellipsis resets it to
        // 0.
        Form3->Tag = 4;
        QStringList shown;
        qlonglong preset = 0;
        ModalDriver driver;
        driver.then([&](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(Form3));
            shown = gridColumn(Form3);
            preset = Form3->preset_nom_id;
            QCOMPARE(Form3->Tag, 0);
            Form3->exitButton()->click();
        });
        DbGrid* grid = Form28->grid();
        // recNo counts from 1 and model rows from 0, hence the -1. Column 2 is the ellipsis column
        // clicked for the current row, Листы.
        const QRect cell = grid->visualRect(grid->model()->index(Form28->dataset()->recNo() - 1, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(driver.finished());
        QCOMPARE(shown, (QStringList{"Лист 1 мм", "Лист 2 мм"}));
        QCOMPARE(preset, sheets);
        // The items dataset is shared through the data module. It must come back closed and with
        // no filter, and reopening it must show every stored item, three here.
        Dataset* items = DataModule6->inventory_items;
        QVERIFY(!items->isOpen());
        QVERIFY(!items->filtered());
        QVERIFY(items->filterText().isEmpty());
        items->open();
        QCOMPARE(items->recordCount(), fx.db->scalar("select count(*) from cmn_inventory_items.inventory_items").toInt());
    }

    // Adding clears only the name: the description of the last opening stays.
    void addAfterChangeKeepsTheDescription()
    {
        showList(Form8);
        QVERIFY(Form8->dataset()->locate("s_caption", "Резка"));
        ModalDriver driver;
        // Changing Резка loads its description into Edit2.
        driver.then(inDialog([](QWidget*) {
            QCOMPARE(Form9->Tag, 2);
            QCOMPARE(Form9->Edit2->text(), QString("лазер"));
            Form9->cancelButton()->click();
        }));
        driver.then(inDialog([](QWidget*) {
            // The second step answers the add click: Tag is 1, only the name is cleared, the
            // description from the change stays and the name box has focus.
            QCOMPARE(Form9->Tag, 1);
            QVERIFY(Form9->Edit1->text().isEmpty());
            QCOMPARE(Form9->Edit2->text(), QString("лазер"));
            QVERIFY(Form9->Edit1->hasFocus());
            Form9->cancelButton()->click();
        }), true);
        Form8->changeButton()->click();
        Form8->addButton()->click();
        QVERIFY(driver.finished());
    }

    // As the operation dialog's picker (any non-zero Tag) the list writes the type into it.
    void pickerWritesIntoTheOperationDialog()
    {
        showList(Form8);
        // Turning the list into the operation dialog's picker, then searching "Гиб", leaves Гибка
        // current. Change then writes its caption and id into Form10 and hides the list.
        Form8->preparePicker(1);
        Form8->Edit1->setText("Гиб");
        Form8->changeButton()->click();
        QCOMPARE(Form10->Edit2->text(), QString("Гибка"));
        QCOMPARE(Form10->operation_type_id, fx.db->scalar("select id from mnf_operation.operation_type where s_caption='Гибка'").toLongLong());
        QVERIFY(!Form8->isVisible());
    }

    void operationTypesFrameHasNoCaptionButtons()
    {
        // The flags are checked before the list is ever shown, so they must already be set when
        // the form is created.
        const Qt::WindowFlags flags = Form8->windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(Form8->windowTitle(), QString("Операции"));
        QCOMPARE(gridTitles(Form8), (QStringList{"Операции", "Описание"}));
        showList(Form8);
        QVERIFY(Form8->Edit1->hasFocus());
    }
};

QTEST_MAIN(TestKindsOperations)
#include "test_kinds_operations.moc"
