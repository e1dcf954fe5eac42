#include "app/startup.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/stylefile.h"
#include "app/styles.h"
#include "app/tform1.h"
#include "app/tform23.h"
#include "catalogues/tform14.h"
#include "catalogues/tform2.h"
#include "catalogues/tform26.h"
#include "catalogues/tform27.h"
#include "catalogues/tform28.h"
#include "catalogues/tform29.h"
#include "catalogues/tform30.h"
#include "catalogues/tform31.h"
#include "catalogues/tform32.h"
#include "catalogues/tform34.h"
#include "catalogues/tform35.h"
#include "catalogues/tform5.h"
#include "catalogues/tform58.h"
#include "catalogues/tform8.h"
#include "catalogues/tform9.h"
#include "data/datamodule6.h"
#include "items/tform10.h"
#include "items/tform3.h"
#include "items/tform303.h"
#include "items/tform33.h"
#include "items/tform4.h"
#include "items/tform7.h"
#include "orders/tform41.h"
#include "orders/tform42.h"
#include "orders/tform43.h"
#include "orders/tform44.h"
#include "orders/tform46.h"
#include "orders/tform47.h"
#include "orders/tform48.h"
#include "orders/tform55.h"
#include "orders/tform57.h"
#include "orders/tform59.h"
#include "purchasing/tform60.h"
#include "purchasing/tform61.h"
#include "reports/tform70.h"
#include "reports/tform71.h"
#include "reports/tform72.h"
#include "reports/tform73.h"
#include "shopfloor/tform11.h"
#include "shopfloor/tform45.h"
#include "ui/messages.h"
#include "warehouses/tform36.h"
#include "warehouses/tform37.h"
#include "warehouses/tform38.h"
#include "warehouses/tform39.h"
#include "warehouses/tform40.h"
#include "warehouses/tform50.h"
#include "warehouses/tform51.h"
#include "warehouses/tform53.h"
#include "warehouses/tform54.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <functional>

namespace startup {
namespace {

// The screens after the main window and the login, in their documented order: each with the
// way to create it and to forget it. A screen is created on its first use (see FormRef in
// app/forms.h), together with every screen ahead of it that does not exist yet.
struct Screen {
    const void* handle;
    std::function<QWidget*()> make; // creates the screen and sets its handle
    std::function<void()> forget;   // clears the handle
    QWidget* form = nullptr;
    bool creating = false;
};
QVector<Screen> g_screens;
QVector<int> g_created; // indices into g_screens, in order of creation

void createAt(int index)
{
    for (int i = 0; i <= index; ++i) {
        Screen& screen = g_screens[i];
        if (screen.form || screen.creating)
            continue;
        screen.creating = true;
        QWidget* form = screen.make();
        // `screen` may have moved if a constructor registered more screens; index again.
        g_screens[i].creating = false;
        g_screens[i].form = form;
        g_created.append(i);
    }
}

// A screen that uses the handle: registered now, created on first use.
template <class T>
void create(FormRef<T>& form)
{
    g_screens.append({&form, [&form]() -> QWidget* {
                          T* made = new T;
                          form = made;
                          return made;
                      },
                      [&form] { form = nullptr; }});
}

// A screen still declared as a plain pointer is created here and now, after every screen
// registered ahead of it, so the order holds for it too.
template <class T>
void create(T*& form)
{
    if (!g_screens.isEmpty())
        createAt(int(g_screens.size()) - 1);
    g_screens.append({&form, nullptr, [&form] { form = nullptr; }});
    form = new T;
    g_screens.last().form = form;
    g_created.append(int(g_screens.size()) - 1);
}

// Every screen besides the main window and the login, each once. The order of creation is
// Form2, Form3, Form4, Form5, Form7, Form8, Form9, Form10, Form11, Form14, Form26, Form27,
// Form28, Form29, Form30, Form31, Form32, Form33, Form34, Form35, Form36, Form37, Form38,
// Form39, Form40, Form41, Form42, Form43, Form44, Form45, Form46, Form47, Form48, Form50,
// Form51, Form303, Form53, Form54, Form55, Form57, Form58, Form59, Form60, Form61, then the
// reports Form70, Form71, Form72, Form73; a screen joins with one line at its place.
void createScreens()
{
    create(Form2);
    create(Form3);
    create(Form4);
    create(Form5);
    create(Form7);
    create(Form8);
    create(Form9);
    create(Form10);
    create(Form11);
    create(Form14);
    create(Form26);
    create(Form27);
    create(Form28);
    create(Form29);
    create(Form30);
    create(Form31);
    create(Form32);
    create(Form33);
    create(Form34);
    create(Form35);
    create(Form36);
    create(Form37);
    create(Form38);
    create(Form39);
    create(Form40);
    create(Form41);
    create(Form42);
    create(Form43);
    create(Form44);
    create(Form45);
    create(Form46);
    create(Form47);
    create(Form48);
    create(Form50);
    create(Form51);
    create(Form303);
    create(Form53);
    create(Form54);
    create(Form55);
    create(Form57);
    create(Form58);
    create(Form59);
    create(Form60);
    create(Form61);
    create(Form70);
    create(Form71);
    create(Form72);
    create(Form73);
}

} // namespace

void materialise(const void* handle)
{
    for (int i = 0; i < g_screens.size(); ++i) {
        if (g_screens[i].handle == handle) {
            createAt(i);
            return;
        }
    }
}

void setUpApplication()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("zorvek-erp"));
    // Every end of the program goes through the login window (program::quitProgram), not
    // through whichever window happened to close last.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Qt's own dialogs and buttons in Russian ("Да", "Нет", "Отмена").
    static QTranslator* qtTexts = nullptr;
    if (!qtTexts) {
        qtTexts = new QTranslator(qApp);
        if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
    }
}

bool startUp(const QStringList& arguments)
{
    setUpApplication();
    program::setArguments(arguments);
    if (!program::paramStr(1).isEmpty() && !program::paramStr(2).isEmpty())
        TDataModule6::setServiceTarget(program::paramStr(1), program::paramStr(2));

    QString style;
    try {
        style = stylefile::readOrCreate();
    } catch (const std::exception& e) {
        msg::showError(QString::fromUtf8(e.what()));
        return false;
    }
    styles::apply(style); // an unknown name shows its error and the look stays

    new TForm1; // creates the data module and the login window, which shows itself
    createScreens(); // registers the other screens

    // The login window paints and answers first; then the screens are created in their order
    // one at a time, with whatever the user did in between answered after each. A screen used
    // before its turn is created then, with every screen ahead of it (FormRef).
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(); // what came in with the first paint, a key say
    for (int i = 0; i < g_screens.size(); ++i) {
        createAt(i);
        QCoreApplication::processEvents();
    }
    // Ended meanwhile ("Отмена", the login window closed): no message loop to run.
    if (!Form23 || !Form23->isVisible())
        return false;
    return true;
}

void shutDown()
{
    // Newest first; screens never used were never created.
    while (!g_created.isEmpty()) {
        Screen& screen = g_screens[g_created.takeLast()];
        delete screen.form;
        screen.form = nullptr;
        screen.forget();
    }
    g_screens.clear();
    delete Form23;
    Form23 = nullptr;
    delete Form1;
    Form1 = nullptr;
    delete DataModule6;
    DataModule6 = nullptr;
}

} // namespace startup
