// Pickers reached through chains of screens that come back to a list already open underneath
// ("ТМЦ" → "…" → "Техпроцессы" → "Изменить" → "..."): the picker works, and the list
// underneath comes back exactly as it was.
#include "catalogues/tform28.h"
#include "catalogues/tform29.h"
#include "data/sharedsql.h"
#include "fixture.h"
#include "ui/guard.h"

namespace {

// What a user sees of an items list, and what the next opening starts from.
QStringList listState(TForm3* list)
{
    Dataset* items = list->dataset();
    const int buttons = int(list->grid()->gridColumns().size()) - 1;
    return {
        QStringLiteral("open=%1").arg(items->isOpen()),
        QStringLiteral("rows=%1").arg(items->recordCount()),
        QStringLiteral("current=%1").arg(items->isEmpty() ? QString() : items->field("marka").asString()),
        QStringLiteral("search=") + list->Edit1->text(),
        QStringLiteral("filter=") + (items->filtered() ? items->filterText() : QStringLiteral("off")),
        QStringLiteral("mode=%1").arg(list->Tag),
        QStringLiteral("add=%1 delete=%2").arg(list->addButton()->isVisible()).arg(list->deleteButton()->isVisible()),
        QStringLiteral("change=") + list->changeButton()->text(),
        QStringLiteral("default=%1").arg(list->changeButton()->isDefault()),
        QStringLiteral("ellipsis=%1").arg(!list->grid()->isColumnHidden(buttons)),
    };
}

} // namespace

class TestChains : public QObject {
    Q_OBJECT
    ItemsDb t;
    qlonglong kind = 0, table = 0, chair = 0, sheet = 0, varnish = 0;

    // The chain from the processes list of the table onwards: "Изменить" opens the editor,
    // whose product and material pickers must be a picker instance of the items list (the list
    // itself is open underneath) that keeps the list's search text; picking works.
    void chainSteps(ModalDriver& driver, QString& pickedProduct, QString& pickedMaterial, QStringList& pickerLook)
    {
        driver.then([](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Form4));
            QCOMPARE(Form4->dataset()->recordCount(), 1);
            QVERIFY(clickIn(Form4, "Button2"));
        });
        driver.then([](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Form33));
            QVERIFY(clickIn(Form33, "Button5"));
        });
        driver.then([&](QWidget* modal) {
            auto* picker = qobject_cast<TForm3*>(modal);
            QVERIFY(picker && picker != Form3 && picker == Form3->pickerInstance());
            pickerLook = listState(picker);
            QVERIFY(picker->dataset()->locate("id", chair));
            QVERIFY(clickIn(picker, "Button2"));
        });
        driver.then([&](QWidget*) {
            pickedProduct = Form33->Edit2->text();
            QVERIFY(clickIn(Form33, "Button7"));
        }, true);
        driver.then([&](QWidget* modal) {
            auto* picker = qobject_cast<TForm3*>(modal);
            QVERIFY(picker && picker != Form3);
            picker->Edit1->clear(); // every item
            QVERIFY(picker->dataset()->locate("id", varnish));
            QVERIFY(clickIn(picker, "Button2"));
        }, true);
        driver.then([&](QWidget*) {
            pickedMaterial = Form33->Edit4->text();
            QVERIFY(clickIn(Form33, "Button8"));
        }, true);
        driver.then([](QWidget*) { QVERIFY(clickIn(Form4, "Button4")); }, true);
    }

private slots:
    void init()
    {
        t.start();
        t.db->exec("insert into cmn_department.department(s_caption) values ('Склад 1')");
        kind = t.db->insertId("insert into cmn_inventory_items.nomenclature(s_caption, id_department) "
                              "select 'Мебель', id from cmn_department.department returning id");
        table = t.item("Стол", 1, int(kind));
        chair = t.item("Стул", 1, int(kind));
        t.item("Стеллаж", 1);
        sheet = t.item("Лист 2мм", 0);
        varnish = t.item("Лак", 3);
        t.process("ТП стола", table, sheet);
        Form28 = new TForm28;
        Form29 = new TForm29;
    }
    void cleanup()
    {
        delete Form28;
        delete Form29;
        Form28 = nullptr;
        Form29 = nullptr;
        t.stop();
    }

    // "ТМЦ" → a row's "…" → "Техпроцессы" → "Изменить" → both pickers of the editor.
    void pickersFromTheItemsCatalogue()
    {
        showForMenu(Form3);
        Form3->Edit1->setText("Ст");
        QVERIFY(Form3->dataset()->locate("id", table));
        const QStringList before = listState(Form3);

        QString product, material;
        QStringList pickerLook;
        ModalDriver driver;
        chainSteps(driver, product, material, pickerLook);
        Form3->DBGridEh1EllipsisClick();
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join("; ")));

        QCOMPARE(product, QString("Стул"));
        QCOMPARE(material, QString("Лак"));
        QVERIFY(pickerLook.contains("search=Ст"));
        QVERIFY(pickerLook.contains("change=Выбрать"));
        QVERIFY(pickerLook.contains("ellipsis=0"));
        QVERIFY(pickerLook.contains("add=0 delete=0"));
        QCOMPARE(listState(Form3), before);
        QCOMPARE(DataModule6->inventory_items->sql(), QString::fromUtf8(sharedsql::inventory_items));
        QVERIFY(!Form3->pickerInstance()->dataset()->isOpen());
        closeList(Form3);
    }

    // "Вид номенклатуры" → a kind's "…" → "ТМЦ" of that kind → the same chain; the kind's
    // list keeps its kind under the search, and shows every item again when it closes.
    void pickersFromTheItemsOfAKind()
    {
        showForMenu(Form28);
        QVERIFY(Form28->dataset()->locate("id", kind));
        QString product, material;
        QStringList pickerLook, before, after, kindRows;
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Form3));
            Form3->Edit1->setText("ст");
            kindRows = gridColumn(Form3->grid());
            QVERIFY(Form3->dataset()->locate("id", table));
            before = listState(Form3);
            Form3->DBGridEh1EllipsisClick(); // the chain's steps below run in here
            after = listState(Form3);
            QVERIFY(clickIn(Form3, "Button4"));
        });
        chainSteps(driver, product, material, pickerLook);
        Form28->DBGridEh1Columns2EditButtons0Click();
        QVERIFY(driver.finished());
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join("; ")));

        QCOMPARE(kindRows, QStringList({"Стол", "Стул"}));
        QCOMPARE(product, QString("Стул"));
        QCOMPARE(material, QString("Лак"));
        QVERIFY(pickerLook.contains("search=ст"));
        QCOMPARE(after, before);
        QVERIFY(Form3->baseFilter().isEmpty());
        closeList(Form28);
    }

    // "Техпроцессы" → "Изменить" → "..." opens the items list itself as the picker: it offers
    // no way on to the processes (which are open underneath), and the processes list comes
    // back as it was; "ТМЦ" from the menu then has its ellipsis buttons again.
    void processesListIsNotOpenedAgainFromItsPicker()
    {
        showForMenu(Form4);
        Form4->Edit1->setText("Ст");
        const int processRows = Form4->dataset()->recordCount();
        bool ellipsisHidden = false;
        ModalDriver driver;
        driver.then([](QWidget*) { QVERIFY(clickIn(Form33, "Button5")); });
        driver.then([&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Form3));
            ellipsisHidden = Form3->grid()->isColumnHidden(int(Form3->grid()->gridColumns().size()) - 1);
            QVERIFY(Form3->dataset()->locate("id", table));
            Form3->DBGridEh1EllipsisClick(); // nothing opens
            QVERIFY(clickIn(Form3, "Button2"));
        });
        driver.then([](QWidget*) { QVERIFY(clickIn(Form33, "Button8")); }, true);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QVERIFY(ellipsisHidden);
        QCOMPARE(Form4->Edit1->text(), QString("Ст"));
        QCOMPARE(Form4->dataset()->recordCount(), processRows);
        closeList(Form4);

        showForMenu(Form3);
        QVERIFY(!Form3->grid()->isColumnHidden(int(Form3->grid()->gridColumns().size()) - 1));
        QVERIFY(Form3->addButton()->isVisible());
        closeList(Form3);
    }
};

QTEST_MAIN(TestChains)
#include "test_chains.moc"
