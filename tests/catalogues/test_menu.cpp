// The catalogue items of the main menu: each opens its list modally over freshly opened rows,
// in its ordinary look (also after a picker use left it otherwise), and closes the rows again.
#include "app/shell_fixture.h"
#include "fixture.h"

#include <QAction>

class TestMenu : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // Hands usePrivateSettings the temporary directory m_home, which QTemporaryDir removes when
    // the test object is destroyed, before any data row runs.
    void initTestCase() { usePrivateSettings(m_home); }

    // Each row names a main menu action, the object name of the top-level list it should show, the
    // dataset that list works on, and whether it is put into picker mode first.
    void itemsOpenTheirLists_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<bool>("picker"); // the list also serves as a picker
        QTest::newRow("Подразделения") << "N19" << "Form30" << "department" << false;
        QTest::newRow("Персонал") << "N1" << "Form5" << "workers" << true;
        QTest::newRow("Должности") << "N8" << "Form26" << "staffpos" << false;
        QTest::newRow("Роли") << "N21" << "Form32" << "role" << false;
        QTest::newRow("Контрагенты") << "N24" << "Form34" << "jur_person" << true;
        QTest::newRow("Вид номенклатуры") << "N9" << "Form28" << "nomenclature" << false;
        QTest::newRow("Операции") << "N6" << "Form8" << "operation_type" << true;
        // Shares the role dataset with the Роли row, so both screens must leave it closed.
        QTest::newRow("Администрарование") << "N20" << "Form35" << "role" << true;
    }
    void itemsOpenTheirLists()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, dataset);
        QFETCH(bool, picker);
        // A new TestDb and Shell per row, so each row starts with fresh forms and closed datasets.
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        CatalogueForm* list = nullptr;
        // Searches the top-level widgets by object name; with no match list stays null and
        // QVERIFY2 reports the missing form name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == form)
                list = qobject_cast<CatalogueForm*>(w);
        QVERIFY2(list, qPrintable(form));
        auto* rows = DataModule6->findChild<Dataset*>(dataset);
        if (picker)
            list->preparePicker(43);

        // Captured while the dialog is shown, because by the time trigger returns the menu has
        // closed the rows again.
        bool openWhileShown = false;
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* shown) {
            QCOMPARE(shown, static_cast<QWidget*>(list));
            openWhileShown = rows->isOpen();
            QCOMPARE(list->Tag, 0);
            QVERIFY(list->addButton()->isVisible());
            QVERIFY(list->deleteButton()->isVisible());
            QCOMPARE(list->changeButton()->text(), QString("Изменить"));
            QVERIFY(list->addButton()->isDefault());
            QVERIFY(list->Edit1->isVisible());
            list->exitButton()->click();
        }));
        // Triggering the action blocks in the modal loop until the queued step clicks the exit
        // button.
        Form1->findChild<QAction*>(item)->trigger();
        QVERIFY(driver.finished());
        QVERIFY(driver.unexpected().isEmpty());
        QVERIFY(openWhileShown);
        QVERIFY(!rows->isOpen());
    }
};

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
