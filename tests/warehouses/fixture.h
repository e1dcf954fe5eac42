#pragma once
// Shared pieces of the warehouse tests: a fresh database with the data module and the stock and
// receipt screens (and the items list as the picker), fixtures of warehouses, items, stock and
// receipt orders, and readers of what the user sees.
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "items/tform3.h"
#include "items/tform7.h"
#include "support/datamodule.h"
#include "support/gridactions.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "warehouses/tform36.h"
#include "warehouses/tform37.h"
#include "warehouses/tform38.h"
#include "warehouses/tform39.h"
#include "warehouses/tform40.h"
#include "warehouses/tform50.h"

#include <QHeaderView>
#include <QtTest>
#include <memory>

struct StockRow {
    qlonglong warehouse;
    double count;
    double price;
};

// A stock row as the tests compare it: "warehouse:count@price".
inline QString stockText(qlonglong warehouse, double count, double price)
{
    return QStringLiteral("%1:%2@%3").arg(warehouse).arg(QString::number(count, 'g', 15), QString::number(price, 'g', 15));
}

struct WarehouseDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    std::vector<std::unique_ptr<QWidget>> forms;
    qlonglong rawA = 0, rawB = 0, blanks = 0, finished = 0; // warehouses
    qlonglong supplier = 0;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        forms.emplace_back(new TForm3);
        forms.emplace_back(new TForm7);
        forms.emplace_back(new TForm36);
        forms.emplace_back(new TForm37);
        forms.emplace_back(new TForm38);
        forms.emplace_back(new TForm39);
        forms.emplace_back(new TForm40);
        forms.emplace_back(new TForm50);
        rawA = warehouse("Склад металлопроката", 2);
        rawB = warehouse("Склад ЛКМ", 2);
        blanks = warehouse("Склад заготовок", 1);
        finished = warehouse("Склад готовой продукции", 0);
        supplier = db->insertId("insert into cmn_contractor.jur_person(s_caption, s_full_caption) "
                                "values ('Металлсервис', 'ООО \"Металлсервис\"') returning id");
    }
    void stop()
    {
        UserAction::injectFailureAt(0);
        while (!forms.empty())
            forms.pop_back();
        dm.reset();
        db.reset();
    }

    qlonglong warehouse(const QString& name, int type)
    {
        return db->insertId(QStringLiteral("insert into cmn_department.department(s_caption, \"type\") values (%1, %2) "
                                           "returning id")
                                .arg(sql::quote(name))
                                .arg(type));
    }
    // A bought material (type 0) in kilograms, or an item of another type.
    qlonglong item(const QString& name, int type = 0)
    {
        return db->insertId(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm) "
                                           "values (%1, %2, 1) returning id")
                                .arg(sql::quote(name))
                                .arg(type));
    }
    void stock(qlonglong item, const QVector<StockRow>& rows)
    {
        for (const StockRow& r : rows)
            db->exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, price) values (%1, %2, %3, %4)")
                         .arg(r.warehouse)
                         .arg(item)
                         .arg(r.count)
                         .arg(r.price));
    }
    qlonglong order(qlonglong warehouse, const QString& date = QStringLiteral("01.03.2026"),
                    const QString& document = QStringLiteral("0"), qlonglong counterparty = 0)
    {
        return db->insertId(QStringLiteral("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, "
                                           "id_department) values ('%1', '%2', %3, %4) returning id")
                                .arg(date, document)
                                .arg(counterparty ? counterparty : supplier)
                                .arg(warehouse));
    }
    qlonglong line(qlonglong order, qlonglong item, double count, double price, bool accepted = false)
    {
        return db->insertId(QStringLiteral("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, "
                                           "accept) values (%1, %2, 1, %3, %4, %5) returning id")
                                .arg(order)
                                .arg(item)
                                .arg(count)
                                .arg(price)
                                .arg(accepted ? "true" : "false"));
    }

    // The item's stock as "warehouse:count@price" texts in warehouse order, and its cost price.
    QStringList stockOf(qlonglong item)
    {
        QStringList out;
        for (const auto& r : db->rows(QStringLiteral("select id_stock, count, price from stk_stocks.stock where id_ii = %1 "
                                                     "order by id_stock")
                                          .arg(item)))
            out << stockText(r[0].toLongLong(), r[1].toDouble(), r[2].toDouble());
        return out;
    }
    double costPrice(qlonglong item)
    {
        return db->scalar(QStringLiteral("select cost_price from cmn_inventory_items.inventory_items where id = %1").arg(item))
            .toDouble();
    }
    bool accepted(qlonglong line)
    {
        return db->scalar(QStringLiteral("select accept from stk_stocks.spec_in where id = %1").arg(line)).toBool();
    }

    // The receipt orders list shown as the raw stock's "Приход" shows it, but not modally: the
    // test drives it while the screens it opens run their real exec().
    void showOrders()
    {
        Query* orders = DataModule6->stock_in;
        orders->open();
        orders->setSortText(QStringLiteral("date_in DESC"));
        Form37->prepareForMenu();
        Form37->setWindowModality(Qt::NonModal);
        Form37->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form37));
    }
    void closeOrders()
    {
        Form37->close();
        DataModule6->stock_in->close();
    }
    // The lines of an order as the orders list opens it, but not modally.
    void showLines(qlonglong order)
    {
        DataModule6->stock_in->open();
        QVERIFY(DataModule6->stock_in->locate("id", order));
        Form38->order_id = order;
        Form38->spec_in->close();
        Form38->spec_in->setParam("id_stock_in", order);
        Form38->spec_in->open();
        Form38->setWindowModality(Qt::NonModal);
        Form38->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form38));
    }
    void closeLines()
    {
        Form38->hide();
        Form38->spec_in->close();
        DataModule6->stock_in->close();
    }
};

// Makes the lines screen's line current, as a click on it does.
inline void selectLine(qlonglong line)
{
    QVERIFY(Form38->spec_in->locate("id", line));
}

