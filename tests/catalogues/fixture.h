#pragma once
// Shared pieces of the catalogue tests: a fresh database with the data module, lists shown as
// the menu shows them, and readers of what the user sees.
#include "catalogues/catalogue.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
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
        dm = std::make_unique<TDataModule6>();
        QVERIFY2(dm->startupError().isEmpty(), qPrintable(dm->startupError()));
        dm->decimal_delimiter = QStringLiteral(".");
    }
    void stop()
    {
        dm.reset();
        db.reset();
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

// A step that fills a dialog's line edits by object name and clicks a button.
inline ModalDriver::Action fillAndClick(QMap<QString, QString> texts, QString button)
{
    return [texts, button](QWidget* dialog) {
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            auto* box = dialog->findChild<QLineEdit*>(it.key());
            QVERIFY2(box, qPrintable(it.key()));
            box->setText(it.value());
        }
        QVERIFY2(ModalDriver::click(dialog, button), qPrintable(button));
    };
}

inline ModalDriver::Action clickIn(QString button)
{
    return [button](QWidget* dialog) { QVERIFY2(ModalDriver::click(dialog, button), qPrintable(button)); };
}
