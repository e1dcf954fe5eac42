// The stock screens from the main menu: which rows each lists, and what their buttons open.
#include "support/numbertext.h"
#include "app/shell_fixture.h"
#include "data/datamodule6.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"
#include "warehouses/tform36.h"
#include "warehouses/tform37.h"
#include "warehouses/tform50.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>

namespace {
// Formats each row as "column 0 / middle / column 1". The middle part comes from column 3 on a
// five-column grid and from column 2 otherwise, so one helper reads both stock screens, whose
// column layouts differ.
QStringList rowsShown(const DbGrid* grid)
{
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        rows << grid->cellText(row, 0) + " / " + grid->cellText(row, grid->model()->columnCount() == 5 ? 3 : 2) + " / "
                    + grid->cellText(row, 1);
    return rows;
}
} // namespace

class TestStockViews : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase() { usePrivateSettings(m_home); }

    // Raw stock: raw-materials and blanks warehouses, by item name; finished-goods stock:
    // finished-goods and blanks warehouses. Rows at zero are on neither. Each opening reads
    // afresh and closes the rows again; "Приход" of the raw stock opens the receipt orders,
    // newest first, with "Добавить" and "Удалить" whatever a caller left.
    void menuOpensStockViews()
    {
        TestDb db;
        // Inserts a department of the given type and returns its id. The four departments below
        // differ only in name and type.
        auto dep = [&](const char* name, int type) {
            return db.insertId(QString("insert into cmn_department.department(s_caption, \"type\") values ('%1', %2) returning id")
                                   .arg(name)
                                   .arg(type));
        };
        auto item = [&](const char* name, int type) {
            return db.insertId(QString("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm) "
                                       "values ('%1', %2, 1) returning id")
                                   .arg(name)
                                   .arg(type));
        };
        // Every row gets reserve 1 and prices 10, 6 and 4. The finished-goods checks read these
        // three numbers back from columns 3 to 5.
        auto stock = [&](qlonglong warehouse, qlonglong ii, double count) {
            db.exec(QString("insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price, gds_price, job_price) "
                            "values (%1, %2, %3, 1, 10, 6, 4)")
                        .arg(warehouse)
                        .arg(ii)
                        .arg(count));
        };
        const qlonglong raw = dep("Склад металлопроката", 2);
        const qlonglong blanks = dep("Склад заготовок", 1);
        const qlonglong finished = dep("Склад готовой продукции", 0);
        // A stocked item outside the stock warehouses. Its row, "Стол", must appear on neither
        // screen.
        const qlonglong office = dep("Заводоуправление", -1);
        stock(raw, item("Уголок 40×40", 0), 5);
        stock(raw, item("Лист г/к 2 мм", 0), 12.5);
        // A zero-count row, which the raw stock list must leave out.
        stock(raw, item("Полоса 40×4", 0), 0);
        stock(blanks, item("Заготовка кронштейна", 2), 3);
        stock(finished, item("Кронштейн КР-200", 1), 7);
        stock(finished, item("Полка ПС-1000", 1), 0);
        stock(office, item("Стол", 1), 2);
        const qlonglong jp = db.insertId("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values ('А', 'А') returning id");
        // The dates are inserted out of order, so the expected 05, 03, 01 order can only come from
        // sorting by date.
        for (const char* date : {"01.03.2026", "05.03.2026", "03.03.2026"})
            db.exec(QString("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
                            "values ('%1', '0', %2, %3)").arg(date).arg(jp).arg(raw));

        Shell shell;
        QVERIFY(shell.start());
        // Leaves Form37 in a picker state before the menu runs. The buttonsShown check then proves
        // that opening the orders through the stock screen brings back "Добавить" and "Удалить".
        Form37->preparePicker(1); // as a caller might have left it

        QStringList rawRows, finishedRows, orderDates;
        bool stockOpen = false, ordersOpen = false, buttonsShown = false;
        // Each step handles the next modal window in order and receives the window shown. The test
        // requires every step to have run and no other window to have appeared.
        ModalDriver driver;
        driver
            .then([&](QWidget* shown) {
                QCOMPARE(shown, static_cast<QWidget*>(Form36));
                // State is captured while the window is open, because the datasets must be closed
                // again once each menu action returns.
                stockOpen = DataModule6->stock->isOpen();
                rawRows = rowsShown(Form36->DBGridEh1);
                QVERIFY(Form36->Button1->isVisible() && Form36->Button2->isVisible());
                QVERIFY(Form36->Button1->isDefault());
                Form36->Button1->click();
                // Clicking the default button must not open the receipt orders' dataset; only the
                // following click leads on to Form37.
                QVERIFY(!DataModule6->stock_in->isOpen());
                Form36->Button4->click();
            })
            .then([&](QWidget* shown) {
                QCOMPARE(shown, static_cast<QWidget*>(Form37));
                ordersOpen = DataModule6->stock_in->isOpen();
                buttonsShown = Form37->addButton()->isVisible() && Form37->deleteButton()->isVisible();
                for (int row = 0; row < Form37->grid()->model()->rowCount(); ++row)
                    orderDates << Form37->grid()->cellText(row, 0);
                Form37->exitButton()->click();
            })
            .then([&](QWidget* shown) {
                QCOMPARE(shown, static_cast<QWidget*>(Form50));
                finishedRows = rowsShown(Form50->DBGridEh1);
                // The first finished-goods row shows the stock helper's prices 10, 6 and 4, each
                // compared as a plain number.
                QCOMPARE(plainNumber(Form50->DBGridEh1->cellText(0, 3)), QString("10"));
                QCOMPARE(plainNumber(Form50->DBGridEh1->cellText(0, 4)), QString("6"));
                QCOMPARE(plainNumber(Form50->DBGridEh1->cellText(0, 5)), QString("4"));
                Form50->Button4->click();
            });
        // Each trigger returns only after its modal chain has been handled by the driver.
        Form1->findChild<QAction*>("N15")->trigger();
        QVERIFY(!DataModule6->stock->isOpen());
        Form1->findChild<QAction*>("N14")->trigger();
        QVERIFY(!Form50->stock->isOpen());
        QVERIFY(driver.finished());
        QVERIFY(driver.unexpected().isEmpty());

        QVERIFY(stockOpen);
        // A column's quantities carry the decimals of its most precise row.
        QCOMPARE(rawRows, QStringList({"Заготовка кронштейна / Склад заготовок / 3,0",
                                       "Лист г/к 2 мм / Склад металлопроката / 12,5",
                                       "Уголок 40×40 / Склад металлопроката / 5,0"}));
        QVERIFY(ordersOpen);
        QVERIFY(buttonsShown);
        QCOMPARE(orderDates, QStringList({"05.03.2026", "03.03.2026", "01.03.2026"}));
        // Compared as sets, since only which rows the finished-goods screen lists is checked, not
        // their order.
        QCOMPARE(QSet<QString>(finishedRows.begin(), finishedRows.end()),
                 QSet<QString>({"Кронштейн КР-200 / Склад готовой продукции / 7", "Заготовка кронштейна / Склад заготовок / 3"}));
    }
};

QTEST_MAIN(TestStockViews)
#include "test_stockviews.moc"
