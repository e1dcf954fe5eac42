// The main window: its menu, its size, the ways it closes (each ends the program), the journal
// item, and "Очистить базу".
#include "shell_fixture.h"
#include "support/modaldriver.h"
#include "support/serverrestart.h"
#include "support/testdb.h"

#include "app/logoview.h"
#include "data/connection.h"
#include "shopfloor/tform45.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The menu as a user reads it: "Menu: item, item, -, item" per top-level entry.
QStringList menuOutline(QMenuBar* bar)
{
    QStringList outline;
    for (QAction* top : bar->actions()) {
        QString line = top->text();
        if (QMenu* menu = top->menu()) {
            QStringList items;
            for (QAction* a : menu->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            line += QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        outline << line;
    }
    return outline;
}

// Logs in as sys and runs `whileShown` on the main window; the window must close by itself.
void withMainWindow(ModalDriver& driver, std::function<void(QWidget*)> whileShown)
{
    driver.then(std::move(whileShown));
    QTest::keyClick(Form23->Edit2, Qt::Key_Return);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        usePrivateSettings(m_home);
    }

    void windowAndMenu()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("ZORVEK.ERP"));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(Form1->Image1->size(), QSize(937, 465));
        QCOMPARE(Form1->width(), 937);
        QCOMPARE(Form1->height(), 465 + Form1->MainMenu1->sizeHint().height());
        QVERIFY(!(Form1->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(menuOutline(Form1->MainMenu1),
                 (QStringList{
                     "Справочники: Подразделения, Персонал, Должности, Роли, Контрагенты, -, Вид номенклатуры, ТМЦ, "
                     "Операции, Техпроцессы, -, Администрарование",
                     "Снабжение: Потребность, Закупка",
                     "Склады: Склад сырья и заготовок, Склад ГП и заготовок",
                     "Производство: Номенклатура, Заявки, Табель",
                     "Маркетинг: Заявки",
                     "Отчёты: Табель за месяц, Сдельная оплата, Выпуск продукции",
                     "База: Очистить базу",
                     "Выход",
                 }));
        QCOMPARE(Form1->N2->title(), QStringLiteral("Справочники"));
        QCOMPARE(Form1->N27->text(), QStringLiteral("Табель"));
        QCOMPARE(Form1->N17->text(), QStringLiteral("Заявки"));
        QCOMPARE(Form1->N26->text(), QStringLiteral("Заявки"));
        QCOMPARE(Form1->N28->text(), QStringLiteral("Очистить базу"));
    }

    // Every way of closing the main window ends the program, without a question.
    void closingTheMainWindowEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Выход") << "Выход";
        QTest::newRow("close button") << "close";
    }
    void closingTheMainWindowEnds()
    {
        QFETCH(QString, how);
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        withMainWindow(driver, [&](QWidget* modal) {
            if (how == QLatin1String("Esc"))
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (how == QLatin1String("Выход"))
                Form1->N5->trigger();
            else
                modal->close();
        });
        QCOMPARE(driver.seen().size(), 1); // the main window, and no message
        QVERIFY(driver.unexpected().isEmpty());
        QVERIFY(!Form1->isVisible());
        QVERIFY(!Form23->isVisible());
        QCOMPARE(shell.quits, 1);
    }

    // "Табель" opens the journal modally over the main window, with the caption the login set.
    void journalOpensFromTheMenu()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        QString journalCaption;
        driver.then([](QWidget*) { Form1->N27->trigger(); });
        driver.then([&](QWidget* journal) {
            journalCaption = journal->windowTitle();
            QTest::keyClick(journal, Qt::Key_Escape);
        });
        driver.then([](QWidget* mainWindow) { mainWindow->close(); }, true);
        QTest::keyClick(Form23->Edit2, Qt::Key_Return);
        QVERIFY(driver.finished());
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(journalCaption, QStringLiteral("ZORVEK.ERP (Сервер: , БД: , пользователь: sys)"));
        QCOMPARE(driver.seen().at(1).className, QStringLiteral("TForm45"));
        QCOMPARE(shell.quits, 1);
    }

    // "Очистить базу" empties the working data at once, without asking; catalogues stay.
    void clearDatabase()
    {
        TestDb db;
        db.exec(QStringLiteral("insert into mnf_app.app_doc (id_jur_person) values (1)"));
        db.exec(QStringLiteral("insert into mnf_app.app_spec (id_app_doc, cnt) select id, 5 from mnf_app.app_doc"));
        db.exec(QStringLiteral("insert into accounts_dep.smena (data, smena, w_id) values (current_date, 1, 1)"));
        db.exec(QStringLiteral("insert into accounts_dep.h_tabel (w_id, smena, month, year) values (1, 1, 1, 2024)"));
        db.exec(QStringLiteral("insert into accounts_dep.person_temp (id_smena, id_person) values (1, 1)"));
        db.exec(QStringLiteral("insert into stk_purchase.purchase_doc (id_jur_person) values (1)"));
        const QString catalogueCounts = QStringLiteral(
            "select (select count(*) from cmn_contractor.person) || '/' || (select count(*) from adm_user.users) || '/' "
            "|| (select count(*) from cmn_inventory_items.inventory_items) || '/' || (select count(*) from cmn_department.department)");
        const QString cataloguesBefore = db.scalar(catalogueCounts).toString();

        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        withMainWindow(driver, [](QWidget* modal) {
            Form1->N28->trigger();
            modal->close();
        });
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(driver.seen().size(), 1); // no question, no error
        for (const char* table : {"mnf_app.app_doc", "mnf_app.app_spec", "accounts_dep.smena", "accounts_dep.h_tabel",
                                  "accounts_dep.person_temp", "stk_purchase.purchase_doc"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt() == 0, table);
        QCOMPARE(db.scalar(catalogueCounts).toString(), cataloguesBefore);
    }

    // A login that may not empty the database finds "Очистить базу" switched off, with the
    // reason in its tooltip; nothing is emptied. (The database refuses it too: data/test_rights.)
    void clearDatabaseRefused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("full level") << "master" << "master1";
        QTest::newRow("restricted level") << "vorlen" << "vorlen1";
        QTest::newRow("econom") << "econom" << "econom1";
    }
    void clearDatabaseRefused()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        TestDb db;
        db.exec(QStringLiteral("insert into stk_purchase.purchase_doc (id_jur_person) values (1)"));
        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        bool offered = true;
        QString tip;
        driver.then([&](QWidget* mainWindow) {
            offered = Form1->N28->isEnabled();
            tip = Form1->N28->toolTip();
            Form1->N28->trigger(); // switched off: nothing happens
            mainWindow->close();
        });
        Form23->Edit1->setText(login);
        Form23->Edit2->setText(password);
        QTest::keyClick(Form23->Edit2, Qt::Key_Return);
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList());
        QVERIFY(!offered);
        QCOMPARE(tip, QString("Недоступно для входа «%1»: очистить базу может только администратор").arg(login));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from stk_purchase.purchase_doc")).toInt(), 1);
    }

    // The server restarts while the main window sits open: the next screen opens without a
    // word, the connection opened anew before its list is read. An action that starts with a
    // transaction of its own ("Очистить базу") connects anew at once too.
    void serverRestartBetweenActions()
    {
        TestDb db;
        db.exec(QStringLiteral("insert into stk_purchase.purchase_doc (id_jur_person) values (1)"));
        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        QString restarted;
        int rowsAfterSecond = -1;
        driver.then([&](QWidget*) {
            restarted = restartTestServer();
            QTest::qWait(2100); // the program sits idle meanwhile
            Form1->N1->trigger(); // "Персонал"
        });
        driver.then([](QWidget* personnel) { personnel->close(); });
        driver.then([&](QWidget*) {
            rowsAfterSecond = db.scalar(QStringLiteral("select count(*) from stk_purchase.purchase_doc")).toInt();
            QCOMPARE(restartTestServer(), QString());
            Form1->N28->trigger(); // "Очистить базу"
        }, true);
        driver.then([](QWidget* mainWindow) { mainWindow->close(); }, true);
        QTest::keyClick(Form23->Edit2, Qt::Key_Return); // the preset code: sys
        QCOMPARE(restarted, QString());
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(driver.messages(), QStringList());
        QCOMPARE(driver.seen().at(1).className, QStringLiteral("TForm5"));
        QCOMPARE(rowsAfterSecond, 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from stk_purchase.purchase_doc")).toInt(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
