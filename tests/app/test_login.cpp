// The login window: the access code, the user lookup, the connection string from the command
// line or the defaults, the failure message, the access rules by login name, and the end of the
// program when the main window closes.
#include "shell_fixture.h"
#include "support/modaldriver.h"
#include "support/serverrestart.h"
#include "support/testdb.h"

#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "shopfloor/tform45.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// typeAndEnter compares the password against this exact text. With it the box keeps what it opened
// with, which is "1357" as loginWindowAsItOpens checks.
const QString kPreset = QStringLiteral("<preset>"); // leave the password box as it opens

// Types the login (and the password unless kPreset) and presses Enter in the password box.
void typeAndEnter(const QString& login, const QString& password)
{
    Form23->Edit1->setText(login);
    if (password != kPreset)
        Form23->Edit2->setText(password);
    // Enter goes to the password box, not the login box, so every test logs in the way a user
    // finishing the password would.
    QTest::keyClick(Form23->Edit2, Qt::Key_Return);
}

// Closes the main window as soon as it is shown, remembering that it was.
void closeMainWindowWhenShown(ModalDriver& driver, QWidget*& shown)
{
    // The callback handles the next modal window the driver sees. It stores it in the caller's
    // pointer, captured by reference, and closing it is what ends the program in these tests.
    driver.then([&shown](QWidget* modal) {
        shown = modal;
        modal->close();
    });
}

QString currentUser()
{
    // current_user is the role the open connection logged in as, so comparing it with a login
    // proves which UID the connection string carried.
    Query q(DataModule6->ADO_DB, QStringLiteral("select current_user::text as u"));
    q.open();
    return q.field(QStringLiteral("u")).asString();
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Runs once for the whole class. m_home is a member, so the private folder lives until the
        // last test has finished.
        usePrivateSettings(m_home);
    }

    void loginWindowAsItOpens()
    {
        // Declared before the Shell so it is destroyed after it: the shell shuts down while the
        // test database still exists. Every test below keeps this order.
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        QVERIFY(Form23->isVisible());
        QVERIFY(!Form1->isVisible());
        // The window's fixed size in pixels, width 338 and height 165.
        QCOMPARE(Form23->size(), QSize(338, 165));
        QCOMPARE(Form23->Edit2->echoMode(), QLineEdit::Password);
        // The box opens with the access code. loginConnects shows that this code with any login
        // connects as sys.
        QCOMPARE(Form23->Edit2->text(), QStringLiteral("1357"));
        QVERIFY(Form23->Button1->isDefault());
        QCOMPARE(Form23->Label1->buddy(), Form23->Edit1);
        QCOMPARE(Form23->Label2->buddy(), Form23->Edit2);
        QStringList listed;
        for (int i = 0; i < Form23->ComboBox1->count(); ++i)
            listed << Form23->ComboBox1->itemText(i);
        // The style list holds every name from styles::names(), in the same order.
        QCOMPARE(listed, styles::names());
        QVERIFY(!Form23->ComboBox1->isEditable());
        QVERIFY(!(Form23->ComboBox1->focusPolicy() & Qt::TabFocus)); // Tab passes the style list by
    }

    // The login window is painted and answers a key before the main window finishes its
    // creation: the service connection and the menu come right after, ahead of the version
    // check. Enter typed ahead of that runs the check first and then logs in.
    void loginWindowPaintsAndAnswersFirst_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("a letter") << int(Qt::Key_A);
        // Enter is the row that also logs in, so only there does the main window appear inside
        // start-up.
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void loginWindowPaintsAndAnswersFirst()
    {
        QFETCH(int, key);
        TestDb db;
        // At the first paint: notes what exists and types the key into the login box.
        struct Watch : QObject {
            // Key to post at the first paint, set from the data row before start-up.
            int key = 0;
            // The opposite defaults (true for the open and menu flags) make the checks fail if the
            // paint or the key never reached the filter.
            bool painted = false, openAtPaint = true, menuAtPaint = true, answered = false, openAtKey = true;
            bool eventFilter(QObject* obj, QEvent* event) override
            {
                // Only the first paint of the login window counts; later repaints are ignored
                // through painted.
                if (!painted && event->type() == QEvent::Paint && obj == Form23) {
                    painted = true;
                    openAtPaint = DataModule6->ADO_DB->isOpen();
                    menuAtPaint = Form1->MainMenu1 != nullptr;
                    const QString text = key == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("\r");
                    // Posted, not sent, so the key waits in the queue and arrives through the
                    // event loop after the paint, as a typed key would. Enter carries the text
                    // "\r".
                    QCoreApplication::postEvent(Form23->Edit1, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                } else if (painted && !answered && event->type() == QEvent::KeyPress && obj == Form23->Edit1) {
                    answered = true;
                    // Records whether the database was open when the key arrived, which must still
                    // be false for the login window to answer first.
                    openAtKey = DataModule6->ADO_DB->isOpen();
                }
                // Returning false lets each event go on to its target, so the watch only observes.
                return false;
            }
        } watch;
        watch.key = key;
        ModalDriver driver;
        QWidget* mainWindow = nullptr;
        if (key == Qt::Key_Return)
            closeMainWindowWhenShown(driver, mainWindow);
        // Installed on the whole application before start-up, so it sees the very first paint.
        qApp->installEventFilter(&watch);
        Shell shell;
        // Called directly rather than through shell.start. With Enter, start-up logs in and
        // returns false once the main window closes, and shell.start would then wait for a
        // caption.
        const bool started = startup::startUp({QStringLiteral("zorvek-erp")});
        // Removed right after start-up, because the watch is a local that the application must not
        // keep calling.
        qApp->removeEventFilter(&watch);

        QVERIFY(watch.painted);
        QVERIFY(!watch.openAtPaint);
        QVERIFY(!watch.menuAtPaint);
        QVERIFY(watch.answered);
        QVERIFY(!watch.openAtKey);
        QVERIFY(Form1->MainMenu1);
        // build_date is set by the version check, so a positive value shows the check ran after
        // the early paint and key.
        QVERIFY(Form1->build_date > 0); // the version check ran
        QVERIFY(driver.messages().isEmpty());
        if (key == Qt::Key_A) {
            QVERIFY(started);
            QCOMPARE(Form23->Edit1->text(), QStringLiteral("a"));
            QVERIFY(DataModule6->ADO_DB->isOpen());
            // With only a letter typed, start-up completes on the service connection, which logs
            // in as sys.
            QCOMPARE(currentUser(), QStringLiteral("sys"));
        } else {
            QVERIFY(!started); // logged in and ended with the main window, inside start-up
            QCOMPARE(mainWindow, static_cast<QWidget*>(Form1));
            // Enter with the password box as it opened uses the preset code, so the journal's
            // login is sys.
            QCOMPARE(Form45->user_login, QStringLiteral("sys"));
        }
    }

    // The service connection is down at start: its error is shown, then the version check's;
    // the login window waits, and "Вход" cannot look the login up.
    void serviceConnectionDown()
    {
        TestDb db;
        // Port 1 on the test host, so the service connection fails at start.
        Connection::setRedirect(DbRedirect{TestDb::host(), 1, db.name()}); // nothing listens there
        ModalDriver driver;
        // Two answers are queued: one for the connection error and one for the version check's
        // lost-connection message.
        driver.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start());
        QCOMPARE(driver.seen().size(), 2);
        QVERIFY2(driver.messages().at(0).contains(QStringLiteral("connect"), Qt::CaseInsensitive),
                 qPrintable(driver.messages().at(0)));
        QCOMPARE(driver.messages().at(1), Connection::lostMessage());
        QVERIFY(Form23->isVisible());

        // A third answer for the lost-connection box that "Вход" shows while the server is still
        // unreachable.
        driver.answer(QMessageBox::Ok);
        typeAndEnter(QStringLiteral("master"), QStringLiteral("master1"));
        QCOMPARE(driver.seen().size(), 3);
        QCOMPARE(driver.messages().at(2), Connection::lostMessage());
        QVERIFY(Form23->isVisible());
        QCOMPARE(shell.quits, 0);
        // The decimal delimiter stays empty until the version check has succeeded.
        QVERIFY(DataModule6->decimal_delimiter.isEmpty());

        // The server is back: "Вход" runs the version check that failed at start, then logs in,
        // so numbers are written with the delimiter from the first action on.
        Connection::setRedirect(DbRedirect{TestDb::host(), TestDb::port(), db.name()});
        // The pointer is declared before typeAndEnter so the driver callback can fill it when the
        // main window shows.
        QWidget* mainWindow = nullptr;
        closeMainWindowWhenShown(driver, mainWindow);
        typeAndEnter(QStringLiteral("master"), QStringLiteral("master1"));
        // Four seen windows: the three message boxes and then the main window, which the driver
        // counts too.
        QCOMPARE(driver.seen().size(), 4);
        QCOMPARE(mainWindow, static_cast<QWidget*>(Form1));
        // The delimiter read by the delayed version check is in place by the time the login
        // finishes.
        QCOMPARE(DataModule6->decimal_delimiter, QStringLiteral("."));
        QVERIFY(Form1->build_date > 0);
        QCOMPARE(currentUser(), QStringLiteral("master"));
    }

    void loginConnects_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("typedLogin");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("login");
        // Only the start is compared; the fixed driver options checked below follow it.
        QTest::addColumn<QString>("connectionStart"); // the string up to the driver options
        QTest::addColumn<QString>("serverLine");
        QTest::addColumn<QString>("journalCaption");
        const QString program = QStringLiteral("zorvek-erp");
        // The server, database and port used when the command line gives none.
        const QString defaults = QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=zorvek_erp_dev;SERVER=localhost;"
                                                "PORT=5432;");
        // An empty login with the preset code connects as sys.
        QTest::newRow("Enter with the preset code")
            << QStringList{program} << "" << kPreset << "sys" << defaults + "UID=sys;PWD=Zorvsys;SSLmode=allow;"
            << "Сервер: , БД: " << "ZORVEK.ERP (Сервер: , БД: , пользователь: sys)";
        // A typed login with the access code as password still connects as sys, not as the typed
        // login.
        QTest::newRow("typed login with the access code")
            << QStringList{program} << "master" << "1357" << "sys" << defaults + "UID=sys;PWD=Zorvsys;SSLmode=allow;"
            << "Сервер: , БД: " << "ZORVEK.ERP (Сервер: , БД: , пользователь: sys)";
        // Blanks around both texts are trimmed before they go into UID and PWD.
        QTest::newRow("blanks around login and password")
            << QStringList{program} << "  master " << " master1 " << "master"
            << defaults + "UID=master;PWD=master1;SSLmode=allow;" << "Сервер: , БД: "
            << "ZORVEK.ERP (Сервер: , БД: , пользователь: master)";
        // A single argument changes only the server line and the caption; the connection string
        // keeps localhost and the default database.
        QTest::newRow("only the server given")
            << QStringList{program, "db.example"} << "" << kPreset << "sys"
            << defaults + "UID=sys;PWD=Zorvsys;SSLmode=allow;" << "Сервер: db.example, БД: "
            << "ZORVEK.ERP (Сервер: db.example, БД: , пользователь: sys)";
        // With both arguments, SERVER and DATABASE in the string are the given ones.
        QTest::newRow("server and database given")
            << QStringList{program, "srv1", "factory"} << "master" << "master1" << "master"
            << "DRIVER={PostgreSQL UNICODE};DATABASE=factory;SERVER=srv1;PORT=5432;UID=master;PWD=master1;SSLmode=allow;"
            << "Сервер: srv1, БД: factory" << "ZORVEK.ERP (Сервер: srv1, БД: factory, пользователь: master)";
        // A role with no users row still connects, and the journal's user ids stay 0.
        QTest::newRow("login without a users row")
            << QStringList{program} << "zorvek_outsider" << "outsider1" << "zorvek_outsider"
            << defaults + "UID=zorvek_outsider;PWD=outsider1;SSLmode=allow;" << "Сервер: , БД: "
            << "ZORVEK.ERP (Сервер: , БД: , пользователь: zorvek_outsider)";
    }
    void loginConnects()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, typedLogin);
        QFETCH(QString, typedPassword);
        QFETCH(QString, login);
        QFETCH(QString, connectionStart);
        QFETCH(QString, serverLine);
        QFETCH(QString, journalCaption);

        TestDb db;
        // A database account that the users table does not hold (roles are cluster-wide).
        db.exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zorvek_outsider') "
                               "THEN CREATE ROLE zorvek_outsider LOGIN PASSWORD 'outsider1' IN ROLE zorvek_users; END IF; END $$"));
        Shell shell;
        QVERIFY(shell.start(arguments));
        QCOMPARE(Form23->Label3->text(), serverLine);
        QCOMPARE(Form23->Edit2->text(), QStringLiteral("1357"));
        // Set to 3 before logging in, so the comparison with 1 below proves the login resets the
        // shift.
        Form45->current_shift = 3;

        ModalDriver driver;
        QWidget* mainWindow = nullptr;
        closeMainWindowWhenShown(driver, mainWindow);
        typeAndEnter(typedLogin, typedPassword);

        QVERIFY(driver.messages().isEmpty());
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(mainWindow, static_cast<QWidget*>(Form1));
        // One quit: the login window closed after the main window, and that is the end of the
        // program.
        QCOMPARE(shell.quits, 1); // the login window closed after the main window: the end
        QVERIFY(!Form23->isVisible());

        QCOMPARE(Form45->user_login, login);
        QCOMPARE(Form45->current_shift, 1);
        const QString connection = DataModule6->ADO_DB->connectionString();
        // After the expected start come the fixed options "ReadOnly=0;Protocol=7.4;"; the string
        // ends with the fixed tail checked next.
        QVERIFY2(connection.startsWith(connectionStart + QStringLiteral("ReadOnly=0;Protocol=7.4;")),
                 qPrintable(connection));
        QVERIFY(connection.endsWith(QStringLiteral("D6=-101;OptionalErrors=0;XaOpt=1")));
        QCOMPARE(currentUser(), login);
        QCOMPARE(Form45->windowTitle(), journalCaption);

        const auto user = db.rows(QStringLiteral("select id, id_person from adm_user.users where s_name = '%1'").arg(login));
        // Both ids come from the users row with that s_name, and are 0 when there is none, as for
        // the outsider role.
        QCOMPARE(Form45->user_id, user.isEmpty() ? 0 : user[0][0].toInt());
        QCOMPARE(Form45->user_person_id, user.isEmpty() ? 0 : user[0][1].toInt());
        if (login != QLatin1String("zorvek_outsider"))
            QVERIFY(Form45->user_id > 0);
        // Each of the four shift queries has its OK parameter set to "ta" by the login.
        for (int shift = 1; shift <= 4; ++shift)
            QCOMPARE(DataModule6->smena(shift)->param(QStringLiteral("OK")).toString(), QStringLiteral("ta"));
    }

    void failedConnectionEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no parameters")
            << QStringList{QStringLiteral("zorvek-erp")} << "Подключение к БД отсутсвует (сервер: , БД: )";
        QTest::newRow("both parameters")
            << QStringList{QStringLiteral("zorvek-erp"), QStringLiteral("srvX"), QStringLiteral("dbY")}
            << "Подключение к БД отсутсвует (сервер: srvX, БД: dbY)";
    }
    void failedConnectionEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        TestDb db;
        Shell shell;
        QVERIFY(shell.start(arguments));
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        typeAndEnter(QStringLiteral("nobody_at_all"), QStringLiteral("secret"));

        QCOMPARE(driver.messages(), QStringList{message});
        QCOMPARE(driver.seen().first().caption, QStringLiteral("Ошибка"));
        QCOMPARE(driver.seen().first().icon, QMessageBox::Critical);
        QCOMPARE(driver.seen().first().buttons, QStringList{QStringLiteral("OK")});
        // Only the error box was seen; a shown main window would have counted as a second one.
        QCOMPARE(driver.seen().size(), 1); // the main window was never shown
        // A failed connection ends the program once, without any main window.
        QCOMPARE(shell.quits, 1);
    }

    // The users table cannot be read: the standard error box with the server's text; the login
    // window stays and nothing else happens.
    void userLookupErrorKeepsTheLoginWindow()
    {
        TestDb db;
        // Renaming the table makes the user lookup fail while the connection itself still works.
        db.exec(QStringLiteral("alter table adm_user.users rename to users_gone"));
        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        typeAndEnter(QStringLiteral("master"), QStringLiteral("master1"));

        QCOMPARE(driver.seen().size(), 1);
        QVERIFY2(driver.messages().first().contains(QStringLiteral("adm_user.users")), qPrintable(driver.messages().first()));
        QVERIFY(Form23->isVisible());
        QCOMPARE(shell.quits, 0);
        // The service connection as sys is kept; the failed lookup does not reconnect as the typed
        // login.
        QVERIFY(DataModule6->ADO_DB->connectionString().contains(QStringLiteral("UID=sys;"))); // not reconnected
    }

    void accessRules_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("catalogues");     // "Справочники"
        QTest::addColumn<bool>("addAndChange");   // journal "Добавить", "Изменить"
        QTest::addColumn<bool>("journalUsable");  // shifts, date, day off, "Обновить", grid
        QTest::addColumn<bool>("journalCaption"); // the login replaces the journal's caption
        QTest::addColumn<bool>("pay");            // "Отчёты" → "Сдельная оплата"
        // sys and master get every part.
        QTest::newRow("sys") << "sys" << "Zorvsys" << true << true << true << true << true;
        QTest::newRow("master") << "master" << "master1" << true << true << true << true << true;
        // vorlen, kasmit and ostrel can use the journal but not add to it, the catalogues or the
        // pay report.
        QTest::newRow("vorlen") << "vorlen" << "vorlen1" << false << false << true << true << false;
        QTest::newRow("kasmit") << "kasmit" << "kasmit1" << false << false << true << true << false;
        QTest::newRow("ostrel") << "ostrel" << "ostrel1" << false << false << true << true << false;
        // econom gets only the pay report; the journal keeps its default caption and controls stay
        // off.
        QTest::newRow("econom") << "econom" << "econom1" << false << false << false << false << true;
    }
    void accessRules()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, catalogues);
        QFETCH(bool, addAndChange);
        QFETCH(bool, journalUsable);
        QFETCH(bool, journalCaption);
        QFETCH(bool, pay);

        TestDb db;
        Shell shell;
        // A server and database are passed so the caption check below can tell the login caption
        // from the default one.
        QVERIFY(shell.start({QStringLiteral("zorvek-erp"), QStringLiteral("srv"), QStringLiteral("erp")}));
        // Both start as the opposite of the expected value, so a callback that never runs fails
        // the comparisons.
        bool cataloguesWhileShown = !catalogues;
        bool payWhileShown = !pay;
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
            // Read while the main window is shown, before the callback closes it.
            cataloguesWhileShown = Form1->N2->menuAction()->isEnabled();
            payWhileShown = Form1->N41->isEnabled();
            modal->close();
        });
        typeAndEnter(login, password);
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(shell.quits, 1);

        QCOMPARE(cataloguesWhileShown, catalogues);
        QCOMPARE(payWhileShown, pay);
        QCOMPARE(Form45->Button1->isEnabled(), addAndChange);
        QCOMPARE(Form45->Button2->isEnabled(), addAndChange);
        for (QWidget* w : std::initializer_list<QWidget*>{Form45->RadioButton1, Form45->RadioButton2,
                                                          Form45->RadioButton3, Form45->RadioButton4, Form45->CBox1,
                                                          Form45->Button8, Form45->DateT})
            QVERIFY2(w->isEnabled() == journalUsable, qPrintable(w->objectName()));
        // The grid is checked alone because it stays enabled even for a login whose other journal
        // controls are off.
        QVERIFY(Form45->DBGrid2->isEnabled()); // the records stay readable for every login
        // A switched-off control says why; a usable one has nothing to explain.
        for (QWidget* w : std::initializer_list<QWidget*>{Form45->Button1, Form45->Button2, Form45->DateT, Form45->Button8})
            QVERIFY2(w->isEnabled() == w->toolTip().isEmpty(), qPrintable(w->objectName() + ": " + w->toolTip()));
        // Only a disabled catalogues menu carries the "Недоступно для входа «login»: " tooltip.
        QCOMPARE(Form1->N2->menuAction()->toolTip().startsWith("Недоступно для входа «" + login + "»: "), !catalogues);
        if (!addAndChange)
            QCOMPARE(Form45->Button1->toolTip(),
                     "Недоступно для входа «" + login + "»: записи журнала добавляют и изменяют другие пользователи");
        QVERIFY(Form45->Button7->isEnabled()); // "Заявки"
        QVERIFY(Form45->Button4->isEnabled()); // "Выход"
        // A login with the journal rules replaces the caption with the server, database and login;
        // econom keeps "Производство (45)".
        QCOMPARE(Form45->windowTitle(),
                 journalCaption ? QStringLiteral("ZORVEK.ERP (Сервер: srv, БД: erp, пользователь: %1)").arg(login)
                                : QStringLiteral("Производство (45)"));
    }

    // Hostile logins and passwords: each is refused, or connects as exactly the typed account
    // and gets that account's rules; no typed character reaches another key of the string.
    void hostileLogins_data()
    {
        QTest::addColumn<QString>("typedLogin");
        QTest::addColumn<QString>("typedPassword");
        // An empty value marks a row that must be refused.
        QTest::addColumn<QString>("connectsAs"); // "" = refused
        // No role has this name with the trailing semicolon, so the login is refused and does not
        // reach vorlen.
        QTest::newRow("vorlen;") << "vorlen;" << "vorlen1" << "";
        QTest::newRow("econom;") << "econom;" << "econom1" << "";
        QTest::newRow("another key after the login") << "vorlen;UID=master" << "vorlen1" << "";
        QTest::newRow("another key after the password") << "master" << "master1;UID=sys" << "";
        QTest::newRow("wrong password") << "vorlen" << "wrong" << "";
        // A role literally named with ";SERVER=" connects as itself, while SERVER in the string
        // stays localhost.
        QTest::newRow("a server in the login") << "x;SERVER=elsewhere" << "pw1" << "x;SERVER=elsewhere";
        QTest::newRow(";{}\"= in the password") << "hostile" << "a;b{c}d\"e=f" << "hostile";
        QTest::newRow("braces in the login") << "{br}}ace" << "}x{" << "{br}}ace";
        QTest::newRow("Cyrillic") << "кладовщик" << "пароль;1}" << "кладовщик";
        // Blanks around both texts are trimmed, so this connects as vorlen.
        QTest::newRow("blanks around") << "  vorlen  " << " vorlen1 " << "vorlen";
        // The role's password has blanks at both ends; the typed one is trimmed, so the connection
        // is refused.
        QTest::newRow("a password with edge blanks is typed trimmed") << "edge" << " pw " << "";
    }
    void hostileLogins()
    {
        QFETCH(QString, typedLogin);
        QFETCH(QString, typedPassword);
        QFETCH(QString, connectsAs);
        TestDb db;
        // The accounts (roles are cluster-wide), each with its password.
        const QList<QPair<QString, QString>> accounts{{"x;SERVER=elsewhere", "pw1"}, {"hostile", "a;b{c}d\"e=f"},
                                                       {"{br}}ace", "}x{"}, {"кладовщик", "пароль;1}"},
                                                       {"edge", " pw "}};
        for (const auto& [role, password] : accounts) {
            // Quotes the role as an SQL identifier, doubling any inner double quote; "{br}}ace"
            // becomes "{br}}ace" in quotes.
            const QString name = QLatin1Char('"') + QString(role).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            // The guard lets each data row run this again without failing on a role already
            // created.
            db.exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = %1) THEN "
                                   "CREATE ROLE %2 LOGIN IN ROLE zorvek_restricted; END IF; END $$")
                        .arg(sql::quote(role), name));
            // Set outside the guard so the password matches the list even for a role left from an
            // earlier run.
            db.exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(name, sql::quote(password)));
        }

        Shell shell;
        QVERIFY(shell.start());
        ModalDriver driver;
        bool cataloguesWhileShown = false;
        QString userWhileShown;
        // A refused row expects one error box; an accepted row expects the main window.
        if (connectsAs.isEmpty()) {
            driver.answer(QMessageBox::Ok);
        } else {
            driver.then([&](QWidget* modal) {
                cataloguesWhileShown = Form1->N2->menuAction()->isEnabled();
                userWhileShown = currentUser();
                modal->close();
            });
        }
        typeAndEnter(typedLogin, typedPassword);
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(shell.quits, 1);
        if (connectsAs.isEmpty()) {
            // The refusal names an empty server and database because no arguments were given.
            QCOMPARE(driver.messages(), QStringList{QStringLiteral("Подключение к БД отсутсвует (сервер: , БД: )")});
            return;
        }
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(userWhileShown, connectsAs);
        QCOMPARE(Form45->user_login, connectsAs);
        // The string is parsed back into keys to show that each typed text landed whole in its own
        // key.
        const auto keys = Connection::parse(DataModule6->ADO_DB->connectionString());
        QCOMPARE(keys.value(QStringLiteral("UID")), connectsAs);
        QCOMPARE(keys.value(QStringLiteral("SERVER")), QStringLiteral("localhost"));
        QCOMPARE(keys.value(QStringLiteral("PWD")), typedPassword.trimmed());
        // Rules go by login name: the new roles are members of zorvek_restricted yet keep the
        // catalogues, and only vorlen loses them.
        const bool restricted = connectsAs == QLatin1String("vorlen");
        QCOMPARE(cataloguesWhileShown, !restricted);
        QCOMPARE(Form45->Button1->isEnabled(), !restricted);
        QCOMPARE(Form45->windowTitle(),
                 QStringLiteral("ZORVEK.ERP (Сервер: , БД: , пользователь: %1)").arg(connectsAs));
    }

    // The server restarted while the login window waited: logging in works at once.
    void loginAfterServerRestart()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        // The restart is expected to return an empty text.
        QCOMPARE(restartTestServer(), QString());
        ModalDriver driver;
        QWidget* mainWindow = nullptr;
        closeMainWindowWhenShown(driver, mainWindow);
        typeAndEnter(QStringLiteral("master"), QStringLiteral("master1"));
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(mainWindow, static_cast<QWidget*>(Form1));
        // A positive user id shows the users lookup worked on the fresh server connection.
        QVERIFY(Form45->user_id > 0);
    }

    void cancellingTheLoginEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена") << "Отмена";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close button") << "close";
    }
    void cancellingTheLoginEnds()
    {
        QFETCH(QString, how);
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        // Each way of cancelling must end the program exactly once, with the main window never
        // shown.
        if (how == QLatin1String("Отмена"))
            Form23->Button2->click();
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(Form23->Edit1, Qt::Key_Escape);
        else
            Form23->close();
        QCOMPARE(shell.quits, 1);
        QVERIFY(!Form23->isVisible());
        QVERIFY(!Form1->isVisible());
    }
};

// The full application main is used, not the GUI-less one, because the tests create and show
// widgets.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
