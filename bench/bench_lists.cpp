// What a user waits for in lists of many rows: opening a list, one keystroke of the search box,
// a title-click sort, and the grid showing the result. Prints the median of several runs.
#include "data/datamodule6.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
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

void report(const char* what, double ms)
{
    std::printf("%-58s %9.1f ms\n", what, ms);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    TestDb db;
    db.exec(QStringLiteral(
        "insert into cmn_inventory_items.nomenclature(s_caption, id_department) values ('Металлопрокат', 0);"
        "insert into cmn_inventory_items.inventory_items(marka, id_nom, id_type, id_msm, massa, width, thick, ral, ral_cons, cost_price) "
        "select 'Изделие ' || md5(g::text) || ' №' || g, 1 + g % 5, g % 4, 1, g % 17, 100, 2, g % 3 = 0, 0.25, g % 1000 "
        "from generate_series(1, %1) g;"
        "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
        "select 'ТП ' || id, id, 1 from cmn_inventory_items.inventory_items where id % 10 = 0;"
        "analyze;").arg(rows));

    double connectMs = medianMs(5, [] { TDataModule6 dm; });
    report("data module created and connected", connectMs);

    TDataModule6 dm;
    Query* items = dm.inventory_items;
    report(qPrintable(QStringLiteral("open the items list (%1 rows, joins)").arg(rows)),
           medianMs(5, [&] { items->close(); items->open(); }));

    DbGrid grid;
    grid.resize(1200, 700);
    grid.setDataset(items);
    grid.setColumns({{"marka", "Наименование", 400}, {"s_type", "Тип", 150}, {"s_nom", "Вид", 150},
                     {"massa", "Масса", 80}, {"s_ral", "Окраска", 60}, {"tp_cnt", "ТП", 40}});
    grid.show();
    QApplication::processEvents();
    report("reopen the list with the grid shown and painted", medianMs(5, [&] {
               items->close();
               items->open();
               grid.viewport()->repaint();
           }));

    const QStringList typed{"И", "Из", "Изд", "Изде", "Издел", "Издели", "Изделие", "Изделие a", "Изделие ab"};
    report("search keystroke, start of name (per key, grid repainted)", medianMs(3, [&] {
               for (const QString& text : typed) {
                   items->setFilterText("marka like '" + text + "%'");
                   items->setFiltered(true);
                   grid.viewport()->repaint();
               }
           }) / typed.size());
    report("search keystroke, anywhere in name (per key)", medianMs(3, [&] {
               for (const QString& text : typed) {
                   items->setFilterText("marka like '%" + text.mid(qMax(0, text.size() - 3)) + "%'");
                   items->setFiltered(true);
                   grid.viewport()->repaint();
               }
           }) / typed.size());
    items->setFiltered(false);
    report("title-click sort by name, descending", medianMs(5, [&] {
               items->setSortText("");
               items->setSortText("marka DESC");
           }));
    report("sort by two columns (number desc, name asc)", medianMs(5, [&] {
               items->setSortText("");
               items->setSortText("tp_cnt DESC, marka ASC");
           }));
    items->setSortText("");
    report("locate by id (last row)", medianMs(5, [&] { items->locate("id", rows); }));
    return 0;
}
