#pragma once
// Shared pieces of the items and processes tests: a fresh database with the data module and
// the screens of items and processes, fixtures of items, processes and operations, and
// readers of what the user sees.
#include "catalogues/catalogue.h"
#include "catalogues/tform8.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "items/tform10.h"
#include "items/tform3.h"
#include "items/tform303.h"
#include "items/tform33.h"
#include "items/tform4.h"
#include "items/tform7.h"
#include "support/datamodule.h"
#include "support/gridactions.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

struct ItemsDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    std::vector<std::unique_ptr<QWidget>> forms;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        forms.emplace_back(new TForm3);
        forms.emplace_back(new TForm4);
        forms.emplace_back(new TForm7);
        forms.emplace_back(new TForm10);
        forms.emplace_back(new TForm33);
        forms.emplace_back(new TForm303);
        Form8 = new TForm8; // the operation types picker of the operation dialog
        forms.emplace_back(Form8);
    }
    void stop()
    {
        while (!forms.empty())
            forms.pop_back();
        Form8 = nullptr;
        dm.reset();
        db.reset();
    }

    // An item of type `type` (0 bought, 1 product, 2 blank, 3 paint), in pieces.
    qlonglong item(const QString& name, int type = 1, int kind = 0)
    {
        return db->insertId(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, id_nom) "
                                           "values (%1, %2, 4, %3) returning id")
                                .arg(sql::quote(name))
                                .arg(type)
                                .arg(kind));
    }
    qlonglong process(const QString& name, qlonglong product, qlonglong material)
    {
        return db->insertId(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
                                           "values (%1, %2, %3) returning id")
                                .arg(sql::quote(name))
                                .arg(product)
                                .arg(material));
    }
    qlonglong operationType(const QString& name)
    {
        return db->insertId(
            QStringLiteral("insert into mnf_operation.operation_type(s_caption) values (%1) returning id").arg(sql::quote(name)));
    }
    qlonglong operation(qlonglong process, qlonglong product, qlonglong type, int position, double price, int state = 1)
    {
        return db->insertId(QStringLiteral("insert into mnf_operation.operation(id_proc_tech, id_inventory_items, "
                                           "id_type, id_state, price, orderby) values (%1, %2, %3, %4, %5, %6) returning id")
                                .arg(process)
                                .arg(product)
                                .arg(type)
                                .arg(state)
                                .arg(price)
                                .arg(position));
    }
};

// Shows a list as the main menu does (mode 0, "Добавить" and "Удалить" visible), but not
// modally: the test drives the list, while the dialogs and messages it opens run their real
// exec().
inline void showForMenu(CatalogueForm* list)
{
    list->prepareForMenu();
    list->dataset()->open();
    list->setWindowModality(Qt::NonModal);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
}

inline void closeList(CatalogueForm* list)
{
    list->close();
    list->dataset()->close();
}

inline bool clickIn(QWidget* dialog, const char* button)
{
    return ModalDriver::click(dialog, QString::fromLatin1(button));
}
