// Departments and warehouses: the warehouse kind stored twice (index and caption), the kind
// shown on change whatever the dialog showed before, and the parent.
#include "fixture.h"
#include "ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

// Each test starts from an empty database that holds only three departments: one that is not a
// warehouse, a raw materials warehouse and a finished goods warehouse. The department list Form30
// is already shown. Its add and change buttons open Form31, which the driver steps below fill in.
class TestDepartments : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;

    // Reads the stored kind as "type|s_type", so one comparison checks both the index and the
    // caption together; for example, the raw materials warehouse gives "2|Склад сырья".
    QString kindOf(const QString& name)
    {
        return fx.db->scalar(QString("select type||'|'||s_type from cmn_department.department where s_caption='%1'").arg(name)).toString();
    }

private slots:
    void init()
    {
        fx.start();
        screens.create();
        // The rows go in before showList, because showList opens the list's dataset and only then
        // reads them. The seeds cover kind -1 with an empty caption, kind 2 and kind 0.
        fx.db->exec("insert into cmn_department.department(s_caption, type, s_type) values "
                    "('Администрация', -1, ''), ('Склад сырья №1', 2, 'Склад сырья'), ('Склад ГП', 0, 'Склад ГП')");
        showList(Form30);
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init: the screens are destroyed first, then the
        // data module and the database.
        screens.destroy();
        fx.stop();
    }

    void listShowsDocumentedColumns()
    {
        QCOMPARE(Form30->windowTitle(), QString("Подразделения (30)"));
        QCOMPARE(gridTitles(Form30), (QStringList{"Наименование", "Примечание", "Род.  подразделение", "Тип склада"}));
        QCOMPARE(Form30->addButton()->objectName(), QString("Button5"));
        QVERIFY(Form30->addButton()->isDefault());
    }

    // The kind a new department gets from the check box and the kind list.
    void newDepartmentKinds_data()
    {
        QTest::addColumn<bool>("ticked");
        // A choice of -1 skips setCurrentIndex, so the expected value is whatever ticking alone
        // leaves. In these rows, list indexes 1 and 2 store the blanks and raw materials captions.
        QTest::addColumn<int>("choice"); // -1: leave what ticking preselects
        QTest::addColumn<QString>("stored");
        QTest::newRow("not a warehouse") << false << -1 << "-1|";
        QTest::newRow("ticked: finished goods preselected") << true << -1 << "0|Склад ГП";
        QTest::newRow("blanks") << true << 1 << "1|Склад заготовок";
        QTest::newRow("raw materials") << true << 2 << "2|Склад сырья";
    }
    void newDepartmentKinds()
    {
        QFETCH(bool, ticked);
        QFETCH(int, choice);
        QFETCH(QString, stored);
        ModalDriver driver;
        // The step runs inside the dialog's exec, which the add click below opens. It first checks
        // that a fresh dialog has the box unticked, and that the kind list is disabled and has no
        // selection.
        driver.then(inDialog([&](QWidget*) {
            QVERIFY(!Form31->CheckBox1->isChecked());
            QVERIFY(!Form31->type_combo->isEnabled());
            QVERIFY(!Form31->Label3->isEnabled());
            QCOMPARE(Form31->type_combo->currentIndex(), -1);
            Form31->Edit1->setText("Новый");
            Form31->CheckBox1->setChecked(ticked);
            // Ticking enables the list and preselects index 0, finished goods. Unticking leaves
            // the list disabled and empty, which is stored as -1 with an empty caption.
            QCOMPARE(Form31->type_combo->isEnabled(), ticked);
            QCOMPARE(Form31->type_combo->currentText(), ticked ? QString("Склад ГП") : QString());
            if (choice >= 0)
                Form31->type_combo->setCurrentIndex(choice);
            Form31->saveButton()->click();
        }));
        // The step must be queued before the click, because the click does not return until the
        // dialog's exec ends.
        Form30->addButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(kindOf("Новый"), stored);
    }

    // Changing shows the stored kind, whatever the dialog showed before; saving unchanged
    // keeps it.
    void changeAfterChangeShowsTheStoredKind_data()
    {
        QTest::addColumn<QStringList>("sequence"); // departments changed one after another
        // The departments are changed one after another in the same Form31, so a ticked box or an
        // index left from the previous opening must not show for the next one.
        QTest::newRow("raw after ordinary") << QStringList{"Администрация", "Склад сырья №1"};
        QTest::newRow("ordinary after raw") << QStringList{"Склад сырья №1", "Администрация"};
        QTest::newRow("finished after raw") << QStringList{"Склад сырья №1", "Склад ГП"};
    }
    void changeAfterChangeShowsTheStoredKind()
    {
        QFETCH(QStringList, sequence);
        // These are the indexes init stored; -1 means unticked, no selection and a disabled list.
        const QMap<QString, int> kinds{{"Администрация", -1}, {"Склад сырья №1", 2}, {"Склад ГП", 0}};
        for (const QString& name : sequence) {
            // locate makes the named row current, so the change button opens that row.
            QVERIFY(Form30->dataset()->locate("s_caption", name));
            const QString before = kindOf(name);
            const int kind = kinds[name];
            ModalDriver driver;
            driver.then(inDialog([&](QWidget*) {
                QCOMPARE(Form31->Tag, 0);
                QCOMPARE(Form31->Edit1->text(), name);
                QCOMPARE(Form31->CheckBox1->isChecked(), kind >= 0);
                QCOMPARE(Form31->type_combo->currentIndex(), kind);
                QCOMPARE(Form31->type_combo->isEnabled(), kind >= 0);
                Form31->saveButton()->click();
            }));
            Form30->changeButton()->click();
            QVERIFY(driver.finished());
            // Saving without touching anything must leave both the index and the caption exactly
            // as they were before the opening.
            QCOMPARE(kindOf(name), before);
        }
    }

    // Without a parent a department carries 0 and shows the view's row for 0; the parent
    // lookup also offers the department itself.
    void parentChoice()
    {
        ModalDriver driver;
        driver.then(inDialog([](QWidget*) {
            Form31->Edit1->setText("Цех без родителя");
            // With no choice in the parent lookup the row stores 0, not null.
            Form31->p_department->clearChoice();
            Form31->saveButton()->click();
        }));
        Form30->addButton()->click();
        QCOMPARE(fx.db->scalar("select id_parent from cmn_department.department where s_caption='Цех без родителя'").toInt(), 0);
        QVERIFY(Form30->dataset()->locate("s_caption", "Цех без родителя"));
        // The expected parent caption is read from the view's row for id 0 rather than written out
        // here, so the test follows whatever that row holds.
        const QString zeroRow = fx.db->scalar("select s_caption from cmn_department.v_department where id=0").toString();
        QCOMPARE(Form30->dataset()->field("s_parent").asString(), zeroRow);

        driver.then(inDialog([](QWidget*) {
            // The change dialog opens with no parent chosen, and the lookup lists the department
            // itself, so it can be picked as its own parent; the final query checks that id_parent
            // equals id.
            QCOMPARE(Form31->p_department->currentIndex(), -1);
            Form31->p_department->setCurrentIndex(Form31->p_department->findText("Цех без родителя"));
            QVERIFY(Form31->p_department->hasChoice());
            Form31->saveButton()->click();
        }), true);
        Form30->changeButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(fx.db->scalar("select id_parent = id from cmn_department.department where s_caption='Цех без родителя'").toBool(), true);
    }
};

QTEST_MAIN(TestDepartments)
#include "test_departments.moc"
