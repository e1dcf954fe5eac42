/*
 * The main window of the program. Its constructor builds the logo and a hidden Esc button and
 * starts a 30-second timer that runs the build-version check. FormCreate then creates the data
 * module with its service connection left closed, and creates the login window, which shows
 * itself. The login window calls loginShown on its first activation; that call builds the menu
 * bar, opens the service connection and reports any startup error. Each menu handler opens one
 * screen through that screen's global pointer, and "Очистить базу" sends a fixed SQL text through
 * DataModule6's Control query.
 */
#include "app/tform1.h"
#include "app/forms.h"
#include "app/logoview.h"
#include "app/tform23.h"
#include "app/versioncheck.h"
#include "catalogues/tform26.h"
#include "catalogues/tform28.h"
#include "catalogues/tform30.h"
#include "catalogues/tform32.h"
#include "catalogues/tform34.h"
#include "catalogues/tform35.h"
#include "catalogues/tform5.h"
#include "catalogues/tform8.h"
#include "data/datamodule6.h"
#include "items/tform3.h"
#include "items/tform4.h"
#include "orders/tform41.h"
#include "orders/tform46.h"
#include "orders/tform55.h"
#include "orders/tform59.h"
#include "purchasing/tform60.h"
#include "reports/tform70.h"
#include "reports/tform71.h"
#include "reports/tform73.h"
#include "shopfloor/tform45.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/windowframe.h"
#include "warehouses/tform36.h"
#include "warehouses/tform50.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Set by the constructor. The login window reaches this window through it to call loginShown, to
// read build_date and build_time, and to exec it.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZORVEK.ERP"));
    // Assigned before FormCreate creates the login window, whose activation calls
    // Form1->loginShown.
    Form1 = this;

    Image1 = new LogoView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The layout has no margins, so the dialog takes this size. The menu bar added in loginShown
    // makes it taller.
    Image1->setFixedSize(937, 465); // the client area below the menu

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, the button never becomes the default, so Enter does not close the
    // window. Only Esc reaches it, through keyPressEvent.
    Button1->setAutoDefault(false);
    Button1->hide();
    on(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1);

    // Runs from creation on, also while the login waits and while modal screens are open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 30000 ms, which is 30 s.
    Timer1->setInterval(30000);
    on(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    // Runs last, after the layout and timer exist, so the login window it creates meets a finished
    // window.
    FormCreate();
}

void TForm1::FormCreate()
{
    // Sets DataModule6; its service connection opens in loginShown().
    new TDataModule6(nullptr, TDataModule6::ServiceOpen::Later);
    // It has no parent, so it is a top-level window of its own and not a child of this one.
    new TForm23(nullptr); // sets Form23 and shows it
    applyWindowFrame(this, true);
}

void TForm1::loginShown()
{
    // This makes the call idempotent. MainMenu1 stays null until the first call, so a second call
    // builds no second menu and opens no second connection.
    if (MainMenu1)
        return;
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    buildMenu();
    // The layout puts the bar above the logo as its menu bar, not as one of its items.
    layout()->setMenuBar(MainMenu1);
    // Activating now makes the window take its new height before centreOnScreen measures it.
    layout()->activate(); // the window grows by the bar's height
    centreOnScreen(this);

    // The error box appears only when openService returns true and the data module holds a
    // non-empty startup error.
    if (DataModule6->openService() && !DataModule6->startupError().isEmpty())
        msg::showError(DataModule6->startupError());
}

void TForm1::buildMenu()
{
    // Adds an item to a submenu, names it, connects it to its handler, and returns it for the
    // matching member.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        on(action, &QAction::triggered, this, handler);
        return action;
    };
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = MainMenu1->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // The menu and the action that shows it in the bar both carry the same object name.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };

    N2 = menu("N2", QStringLiteral("Справочники"));
    N19 = item(N2, "N19", QStringLiteral("Подразделения"), &TForm1::N19Click);
    N1 = item(N2, "N1", QStringLiteral("Персонал"), &TForm1::N1Click);
    N8 = item(N2, "N8", QStringLiteral("Должности"), &TForm1::N8Click);
    N21 = item(N2, "N21", QStringLiteral("Роли"), &TForm1::N21Click);
    N24 = item(N2, "N24", QStringLiteral("Контрагенты"), &TForm1::N24Click);
    N2->addSeparator();
    N9 = item(N2, "N9", QStringLiteral("Вид номенклатуры"), &TForm1::N9Click);
    N3 = item(N2, "N3", QStringLiteral("ТМЦ"), &TForm1::N3Click);
    N6 = item(N2, "N6", QStringLiteral("Операции"), &TForm1::N6Click);
    N4 = item(N2, "N4", QStringLiteral("Техпроцессы"), &TForm1::N4Click);
    N2->addSeparator();
    N20 = item(N2, "N20", QStringLiteral("Администрарование"), &TForm1::N20Click);

    QMenu* supply = menu("MenuSupply", QStringLiteral("Снабжение"));
    N30 = item(supply, "N30", QStringLiteral("Потребность"), &TForm1::N30Click);
    N31 = item(supply, "N31", QStringLiteral("Закупка"), &TForm1::N31Click);

    QMenu* stores = menu("MenuStores", QStringLiteral("Склады"));
    N15 = item(stores, "N15", QStringLiteral("Склад сырья и заготовок"), &TForm1::N15Click);
    N14 = item(stores, "N14", QStringLiteral("Склад ГП и заготовок"), &TForm1::N14Click);

    QMenu* production = menu("MenuProduction", QStringLiteral("Производство"));
    N25 = item(production, "N25", QStringLiteral("Номенклатура"), &TForm1::N25Click);
    N26 = item(production, "N26", QStringLiteral("Заявки"), &TForm1::N26Click);
    // "Табель" is wired to N18Click; no N27Click exists.
    N27 = item(production, "N27", QStringLiteral("Табель"), &TForm1::N18Click);

    QMenu* marketing = menu("MenuMarketing", QStringLiteral("Маркетинг"));
    N17 = item(marketing, "N17", QStringLiteral("Заявки"), &TForm1::N17Click);

    QMenu* reports = menu("MenuReports", QStringLiteral("Отчёты"));
    N40 = item(reports, "N40", QStringLiteral("Табель за месяц"), &TForm1::N40Click);
    N41 = item(reports, "N41", QStringLiteral("Сдельная оплата"), &TForm1::N41Click);
    N42 = item(reports, "N42", QStringLiteral("Выпуск продукции"), &TForm1::N42Click);

    QMenu* base = menu("MenuBase", QStringLiteral("База"));
    N28 = item(base, "N28", QStringLiteral("Очистить базу"), &TForm1::N28Click);

    // A top-level item without a submenu.
    N5 = MainMenu1->addAction(QStringLiteral("Выход"));
    N5->setObjectName(QStringLiteral("N5"));
    on(N5, &QAction::triggered, this, &TForm1::N5Click);
}

// Every screen opens modally. Until a screen exists, its item does nothing.

void TForm1::N19Click()
{
    Form30->runFromMenu();
}

// A list that also serves as a picker is given its ordinary look back first: a caller may
// have left it with "Выбрать", without "Добавить" and "Удалить" or without its search box.
void TForm1::N1Click()
{
    Form5->prepareForMenu();
    Form5->runFromMenu();
}

void TForm1::N8Click()
{
    Form26->runFromMenu();
}

void TForm1::N21Click()
{
    Form32->runFromMenu();
}

void TForm1::N24Click()
{
    Form34->prepareForMenu();
    Form34->runFromMenu();
}

void TForm1::N9Click()
{
    Form28->runFromMenu();
}

void TForm1::N3Click()
{
    Form3->prepareForMenu();
    Form3->runFromMenu();
}

void TForm1::N6Click()
{
    Form8->prepareForMenu();
    Form8->runFromMenu();
}

void TForm1::N4Click()
{
    Form4->prepareForMenu();
    Form4->runFromMenu();
}

void TForm1::N20Click()
{
    Form35->prepareForMenu();
    Form35->runFromMenu();
}

void TForm1::N30Click()
{
    Form59->runFromMenu();
}

void TForm1::N31Click()
{
    Form60->runFromMenu();
}

void TForm1::N15Click()
{
    Form36->runFromMenu();
}

void TForm1::N14Click()
{
    Form50->runFromMenu();
}

void TForm1::N25Click()
{
    Form46->runFromMenu();
}

void TForm1::N26Click()
{
    Form55->runFromMenu();
}

void TForm1::N18Click()
{
    // Unlike the other items, this one opens Form45 with a plain exec and no runFromMenu. Form45
    // is the same object the login fills with the user's id and login.
    Form45->exec();
}

void TForm1::N17Click()
{
    // The marketing orders screen is opened through runOrders, not runFromMenu.
    Form41->runOrders();
}

void TForm1::N40Click()
{
    Form70->runFromMenu();
}

void TForm1::N41Click()
{
    Form71->runFromMenu();
}

void TForm1::N42Click()
{
    Form73->runFromMenu();
}

QString TForm1::clearDatabaseSql()
{
    // The ';'-separated statements call truncate_tables for the schemas mnf_app, stk_stocks and
    // stk_purchase. They also truncate four tables directly: tp_operation, smena, h_tabel and
    // person_temp.
    return QStringLiteral("SELECT truncate_tables('mnf_app');\n"
                          "truncate table mnf_proc_tech.tp_operation;truncate table accounts_dep.smena;"
                          "truncate table accounts_dep.h_tabel;truncate table accounts_dep.person_temp;"
                          "SELECT truncate_tables('stk_stocks');SELECT truncate_tables('stk_purchase');");
}

void TForm1::N28Click()
{
    // Empties the working data at once, without asking; the catalogues stay. The whole text
    // goes to the server in one go; Control stays open until its next use.
    Query* control = DataModule6->Control;
    // Close comes first so that the new SQL text takes effect; open then executes it.
    control->close();
    control->setSql(clearDatabaseSql());
    control->open();
}

void TForm1::N5Click()
{
    // Closing ends the exec in the login's Button1Click. The login then closes, which ends the
    // program.
    close();
}

void TForm1::Button1Click()
{
    // Reached only through Esc, and it ends the window the same way "Выход" does.
    close();
}

void TForm1::Timer1Timer()
{
    // Each tick refreshes build_date and build_time. It runs every 30 s, even while a modal screen
    // is open over this window.
    runBuildVersionCheck();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Esc anywhere in the window presses the invisible cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() emits clicked even though the button is hidden, so Button1Click runs.
        Button1->click();
        return;
    }
    // Any other key, or Esc with a modifier, is left to the dialog's default handling.
    QDialog::keyPressEvent(event);
}
