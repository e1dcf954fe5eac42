#include "app/tform23.h"
#include "app/accessrules.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/stylefile.h"
#include "app/styles.h"
#include "app/tform1.h"
#include "app/versioncheck.h"
#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/statement.h"
#include "shopfloor/tform45.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

TForm23* Form23 = nullptr;

const char* const TForm23::kAccessCode = "1357";
const char* const TForm23::kDefaultServer = "localhost";
const char* const TForm23::kDefaultDatabase = "zorvek_erp_dev";

using formkit::button;
using formkit::labelFor;
using formkit::named;

TForm23::TForm23(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Авторизация"));
    Form23 = this;

    Label3 = named(new QLabel(this), "Label3");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Label1 = labelFor(Edit1, QStringLiteral("Логин"), "Label1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as "*"
    Edit2->setText(QString::fromLatin1(kAccessCode));
    Label2 = labelFor(Edit2, QStringLiteral("Пароль"), "Label2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->setFocusPolicy(Qt::ClickFocus); // the Tab key passes it by
    Label4 = labelFor(ComboBox1, QStringLiteral("Стиль"), "Label4");
    Button1 = button("Button1", QStringLiteral("Вход"), this);
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Отмена"), this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5500);
    Timer1->setSingleShot(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(ComboBox1, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addLayout(formkit::buttonRow({}, {Button1, Button2}), 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);

    on(ComboBox1, &QComboBox::activated, this, &TForm23::ComboBox1Change);
    on(Timer1, &QTimer::timeout, this, &TForm23::Timer1Timer);
    on(Button1, &QPushButton::clicked, this, &TForm23::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm23::Button2Click);

    FormCreate();
    watchActivation();
    show(); // visible from creation
}

namespace {
// Whether the database lets the logged-in account empty the working data: the administrators'
// group. When the server cannot say, the menu item stays and the database answers for itself.
bool mayEmptyDatabase(Connection* connection)
{
    try {
        QSqlQuery q = runQuery(connection, QStringLiteral("select pg_has_role(current_user, 'zorvek_admins', 'MEMBER')"));
        return !q.next() || q.value(0).toBool();
    } catch (const DbError&) {
        return true;
    }
}
} // namespace

void TForm23::FormCreate()
{
    applyWindowFrame(this, 338, 165, true);
    ComboBox1->addItems(styles::names());
}

QString TForm23::loginConnectionString(const QString& server, const QString& database, const QString& login,
                                       const QString& password)
{
    // Each value is put in so that it reads back as typed: a ';', '=' or brace in a login or
    // password stays part of it and can never add or change another key of the string.
    const auto value = &Connection::quoteValue;
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + value(database) + QStringLiteral(";SERVER=")
         + value(server) + QStringLiteral(";PORT=5432;UID=") + value(login) + QStringLiteral(";PWD=")
         + value(password) + QStringLiteral(";SSLmode=allow;") + TDataModule6::driverOptions();
}

void TForm23::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first activation comes with the first showing, whether or not a window manager hands
    // the window the focus: right after its first paint (paintEvent), so that the window is seen
    // and answers before the main window finishes its creation (TForm1::loginShown); or after a
    // short while when nothing paints it (a hidden or minimised start).
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        QTimer::singleShot(250, this, [this] { guarded([this] { firstActivation(); }); });
    }
}

void TForm23::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_activatedOnce && !m_firstActivationQueued) {
        m_firstActivationQueued = true;
        // Queued behind whatever is already waiting, such as a key the user pressed.
        QMetaObject::invokeMethod(this, [this] { guarded([this] { firstActivation(); }); }, Qt::QueuedConnection);
    }
}

void TForm23::firstActivation()
{
    if (m_firstActivationDone)
        return;
    m_firstActivationDone = true;
    Form1->loginShown();
    FormActivate();
}

void TForm23::watchActivation()
{
    // Later activations: the window becomes active again after another screen of the program
    // was. Returning from a message box or from another application is not an activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (!window)
            return;
        if (window == windowHandle()) {
            if (m_activatedOnce && m_lastFormWindow) {
                m_lastFormWindow = nullptr;
                guarded([this] { FormActivate(); });
            }
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                if (qobject_cast<QDialog*>(top) && !qobject_cast<QMessageBox*>(top))
                    m_lastFormWindow = window;
                break;
            }
        }
    });
}

void TForm23::FormActivate()
{
    runBuildVersionCheck();
    Label3->setText(QStringLiteral("Сервер: ") + program::paramStr(1) + QStringLiteral(", БД: ")
                    + program::paramStr(2));
    setWindowTitle(QStringLiteral("Авторизация (build: ") + QString::number(Form1->build_date) + QLatin1Char('.')
                   + QString::number(Form1->build_time) + QLatin1Char(')'));
    ComboBox1->setCurrentIndex(ComboBox1->findText(styles::current()));
}

void TForm23::ComboBox1Change()
{
    const QString name = ComboBox1->currentText();
    styles::apply(name);
    stylefile::write(name); // remembered for the next start, applied or not
}

void TForm23::Timer1Timer()
{
    program::quitProgram();
}

void TForm23::Button1Click()
{
    // "Вход" before the first activation (keys typed ahead of the first paint): the service
    // connection and the version check come first, and a check that did not pass stops here.
    if (!m_firstActivationDone) {
        firstActivation();
        if (DataModule6->decimal_delimiter.isEmpty())
            return;
    }
    TForm45* journal = Form45;
    journal->current_shift = 1;
    journal->user_login = Edit1->text().trimmed();
    journal->user_password = Edit2->text().trimmed();
    // The preset access code logs in as the service account, whatever login was typed.
    if (journal->user_password == QLatin1String(kAccessCode)) {
        journal->user_login = QStringLiteral("sys");
        journal->user_password = QString::fromLatin1(TDataModule6::kServicePassword);
    }

    // The command line names server and database; both or neither are used.
    const QString server = program::paramStr(1);
    const QString database = program::paramStr(2);
    const bool given = !server.isEmpty() && !database.isEmpty();
    const QString connectionString =
        loginConnectionString(given ? server : QString::fromLatin1(kDefaultServer),
                              given ? database : QString::fromLatin1(kDefaultDatabase), journal->user_login,
                              journal->user_password);
    // The account the connection will run as: the lookup, the access rules and the captions all
    // use this one name.
    const QString login = Connection::parse(connectionString).value(QStringLiteral("UID"));
    journal->user_login = login;

    // The service connection may have been cut since this window opened (a server restart):
    // then it is opened anew, so that logging in works without a first failed attempt.
    Connection* db = DataModule6->ADO_DB;
    db->reconnectIfLost();

    // Every number is written into SQL with the delimiter the version check reads; without it
    // 12.5 would be written as 125. When the check has not passed yet (the server was down at
    // start), it runs now, and the login goes no further unless it passes.
    if (DataModule6->decimal_delimiter.isEmpty()) {
        runBuildVersionCheck();
        if (DataModule6->decimal_delimiter.isEmpty())
            return;
    }

    // Over the service connection still open; no row is not an error: the database decides below.
    Query* user = DataModule6->user;
    user->close();
    user->setParam(QStringLiteral("s_name"), login);
    user->open();
    journal->user_id = user->field(QStringLiteral("id")).asInt();
    journal->user_person_id = user->field(QStringLiteral("id_person")).asInt();

    try {
        db->close();
        db->setConnectionString(connectionString);
        db->open();
    } catch (const std::exception&) {
        msg::error(QStringLiteral("Подключение к БД отсутсвует (сервер: ") + server + QStringLiteral(", БД: ")
                   + database + QLatin1Char(')'));
        program::quitProgram();
        return;
    }

    accessrules::applyRules(login, mayEmptyDatabase(db));
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->smena(shift)->setParam(QStringLiteral("OK"), QStringLiteral("ta"));
    hide();
    if (accessrules::setsJournalCaption(login))
        journal->setWindowTitle(QStringLiteral("ZORVEK.ERP (Сервер: ") + server + QStringLiteral(", БД: ") + database
                                + QStringLiteral(", пользователь: ") + login + QLatin1Char(')'));
    Form1->exec();
    close(); // one login per run: the program ends with the main window
}

void TForm23::Button2Click()
{
    close();
}

void TForm23::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // This is the program's main window: closing it, by any way, ends the program.
    if (event->isAccepted())
        program::quitProgram();
}

void TForm23::keyPressEvent(QKeyEvent* event)
{
    // "Отмена" is the cancel button: Esc goes through it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
