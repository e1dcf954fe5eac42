// One reserve of an order line's material and paint as the user waits for it (locks, checks,
// hand-out rows, reserves, the list re-read), against a stock of many rows. Prints the median.
#include "data/datamodule6.h"
#include "orders/tform48.h"
#include "support/modaldriver.h"
#include "support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int stockRows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int warehouses = 20;
    const int runs = 21;
    TestDb db;
    // 20 raw warehouses; items 1000.. with a stock row in every warehouse, the material (1000)
    // and the paint (1001) among them; a product made of the material; `runs` new lines of it.
    db.exec(QStringLiteral(
        "insert into cmn_department.department(id, s_caption, type, s_type) "
        "select 1000 + w, 'Склад ' || w, 2, 'Склад сырья' from generate_series(1, %2) w;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) "
        "select 1000 + g, 'ТМЦ ' || g, 1, 0, 1, 1, false, 0 from generate_series(0, %1 / %2 - 1) g;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) "
        "values (999, 'Кронштейн', 4, 1, 4, 2.5, true, 0.1);"
        "insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) "
        "select 1000 + w, ii.id, 1000, 0, 10 from generate_series(1, %2) w, cmn_inventory_items.inventory_items ii "
        "where ii.id >= 1000;"
        "insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (999, 'ТП', 999, 1000);"
        "insert into mnf_operation.operation(id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) "
        "values (999, 999, 1, 0, 5, 1);"
        "insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) values (999, 1, 0, current_date, current_date);"
        "insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds) "
        "select 999, 999, 10, 1001, 1000 from generate_series(1, %3);"
        "analyze;")
                .arg(stockRows)
                .arg(warehouses)
                .arg(runs));
    std::printf("stock rows: %s\n", qPrintable(db.scalar("select count(*) from stk_stocks.stock").toString()));

    TDataModule6 dm;
    dm.decimal_delimiter = QStringLiteral(".");
    Form48 = new TForm48;
    dm.app_spec->setParam(QStringLiteral("ii_id"), 999);

    QVector<double> open, reserve;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        dm.app_spec->close();
        dm.app_spec->open();
        open << t.nsecsElapsed() / 1e6;
        dm.app_spec->last(); // the oldest line still new
        while (dm.app_spec->field(QStringLiteral("accept")).asBool())
            dm.app_spec->prior();
        ModalDriver driver; // an unexpected message box would be closed and reported
        t.restart();
        Form48->Button1->click();
        reserve << t.nsecsElapsed() / 1e6;
        if (!driver.messages().isEmpty() || !driver.unexpected().isEmpty()) {
            std::printf("reserve refused: %s\n", qPrintable(driver.messages().join(' ')));
            return 1;
        }
    }
    std::sort(open.begin(), open.end());
    std::sort(reserve.begin(), reserve.end());
    std::printf("%-58s %9.1f ms\n", "open the reserve list of one product", open[runs / 2]);
    std::printf("%-58s %9.1f ms\n", "one reserve (locks, checks, writes, list re-read)", reserve[runs / 2]);
    std::printf("lines reserved: %s; material reserve per stock row: %s\n",
                qPrintable(db.scalar("select count(*) from mnf_app.app_spec where state = 1").toString()),
                qPrintable(db.scalar("select max(reserve) from stk_stocks.stock where id_ii = 1000").toString()));
    delete Form48;
    return 0;
}
