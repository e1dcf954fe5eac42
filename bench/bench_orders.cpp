// What a user waits for in the production overviews with many order lines: opening the lines
// overview and current production, each with its grid shown and painted. Prints the median of
// several runs.
#include "data/datamodule6.h"
#include "orders/tform46.h"
#include "orders/tform55.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Sorting puts the median at size()/2, the upper middle for an even count; runs must be at least
// one or the index is out of range.
double medianMs(int runs, const std::function<void()>& step)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        times << t.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const QString& what, double ms)
{
    std::printf("%-64s %9.1f ms\n", qPrintable(what), ms);
    std::fflush(stdout);
}

// Non-modal so show() returns at once; the first open and processEvents lay out and paint the
// screen before timing, so each timed round is a reopen of the query plus a synchronous repaint of
// the grid's visible rows.
void openShown(OverviewForm* screen, const QString& what)
{
    screen->setWindowModality(Qt::NonModal);
    screen->query()->open();
    screen->show();
    QApplication::processEvents();
    report(what, medianMs(5, [&] {
               screen->query()->close();
               screen->query()->open();
               screen->DBGridEh1->viewport()->repaint();
           }));
    // Reports the row count through report, so the line ends with a 0.0 ms figure.
    report(QStringLiteral("  rows shown: %1").arg(screen->query()->recordCount()), 0);
    screen->hide();
    // Closed after hiding so the next screen is measured with this one's query shut.
    screen->query()->close();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument; the orders are (lines + 9) / 10 rounded down, so
    // 20005 lines make 2001 orders, the last with five lines.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
    TestDb db;
    // 500 products made of 50 bought materials, painted in one of 10 paints; an order of ten
    // lines each; every material in two warehouses.
    db.exec(QStringLiteral(
        "insert into cmn_department.department(id, s_caption, type) values (900, 'Склад 1', 2), (901, 'Склад 2', 2);"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) "
        "select 1000 + g, 'Материал ' || g, 0, 0, 1, 1, false, 0 from generate_series(1, 50) g;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) "
        "select 2000 + g, 'Краска ' || g, 0, 3, 1, 1, false, 0 from generate_series(1, 10) g;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) "
        "select 3000 + g, 'Изделие ' || md5(g::text), 0, 1, 4, 1 + g % 7, true, 0.1 from generate_series(1, 500) g;"
        "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
        "select 'ТП ' || g, 3000 + g, 1001 + g % 50 from generate_series(1, 500) g;"
        "insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) "
        "select w, 1000 + g, 100, 0, 10 from generate_series(1, 50) g, (values (900), (901)) s(w);"
        "insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) "
        "select 900, 2000 + g, 50, 0, 10 from generate_series(1, 10) g;"
        "insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) "
        "select g, 1, 1, current_date, current_date from generate_series(1, (%1 + 9) / 10) g;"
        "insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, state) "
        "select 1 + (g - 1) / 10, 3001 + g % 500, 1 + g % 40, 2001 + g % 10, 1001 + (1 + g % 500) % 50, g % 4 "
        "from generate_series(1, %1) g;"
        "analyze;").arg(lines));

    TDataModule6 dm;
    TForm46 current;
    TForm55 overview;
    // The lines overview is measured first, then current production, each on the same data.
    openShown(&overview, QStringLiteral("open the lines overview (%1 order lines), grid painted").arg(lines));
    openShown(&current, QStringLiteral("open current production (%1 order lines), grid painted").arg(lines));
    return 0;
}
