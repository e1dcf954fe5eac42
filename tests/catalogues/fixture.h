#pragma once
// Shared pieces of the catalogue tests: a fresh database with the data module, lists shown as
// the menu shows them, and readers of what the user sees.
#include "catalogues/catalogue.h"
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
#include "orders/tform43.h"
#include "purchasing/tform61.h"
#include "shopfloor/tform11.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

struct CatalogueDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
    }
    void stop()
    {
        dm.reset();
        db.reset();
    }
};

// Every catalogue screen and the callers its pickers write into, created as start-up does.
struct CatalogueScreens {
    template <class T>
    static void make(T*& form) { form = new T; }
    template <class T>
    static void drop(T*& form) { delete form; form = nullptr; }
    template <class T>
    static void make(FormRef<T>& form) { form = new T; }
    template <class T>
    static void drop(FormRef<T>& form) { delete form.peek(); form = nullptr; }

    void create()
    {
        make(Form2); make(Form5); make(Form8); make(Form9); make(Form11); make(Form14);
        make(Form26); make(Form27); make(Form28); make(Form29); make(Form30); make(Form31);
        make(Form32); make(Form34); make(Form35); make(Form43); make(Form58); make(Form61);
    }
    void destroy()
    {
        drop(Form61); drop(Form58); drop(Form43); drop(Form35); drop(Form34); drop(Form32);
        drop(Form31); drop(Form30); drop(Form29); drop(Form28); drop(Form27); drop(Form26);
        drop(Form14); drop(Form11); drop(Form9); drop(Form8); drop(Form5); drop(Form2);
    }
};

// Opens the list's dataset and shows the list as the menu does, but not modally: the test
// drives the list directly, while the dialogs and message boxes it opens run their real exec().
inline void showList(CatalogueForm* list)
{
    list->dataset()->open();
    list->setWindowModality(Qt::NonModal);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
}

inline void closeList(CatalogueForm* list)
{
    list->hide();
    list->dataset()->close();
}

// The texts of one grid column, top to bottom.
inline QStringList gridColumn(const CatalogueForm* list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list->grid()->model()->rowCount(); ++row)
        texts << list->grid()->cellText(row, column);
    return texts;
}

inline QStringList gridTitles(const CatalogueForm* list)
{
    QStringList titles;
    for (const GridColumn& c : list->grid()->gridColumns())
        titles << c.title;
    return titles;
}

// The grid's current row (from 1) and the dataset's must agree.
inline int currentRow(const CatalogueForm* list)
{
    const int grid = list->grid()->currentIndex().row() + 1;
    const int data = list->dataset()->recNo();
    return grid == data ? data : -1;
}

// A driver step that closes its dialog when a check inside it failed, so a failing test ends
// instead of waiting in the dialog's exec().
inline ModalDriver::Action inDialog(std::function<void(QWidget*)> body)
{
    return [body](QWidget* dialog) {
        body(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
    };
}

// A step that fills a dialog's line edits by object name and clicks a button.
inline ModalDriver::Action fillAndClick(QMap<QString, QString> texts, QString button)
{
    return inDialog([texts, button](QWidget* dialog) {
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            auto* box = dialog->findChild<QLineEdit*>(it.key());
            QVERIFY2(box, qPrintable(it.key()));
            box->setText(it.value());
        }
        QVERIFY2(ModalDriver::click(dialog, button), qPrintable(button));
    });
}

inline ModalDriver::Action clickIn(QString button)
{
    return inDialog([button](QWidget* dialog) { QVERIFY2(ModalDriver::click(dialog, button), qPrintable(button)); });
}
