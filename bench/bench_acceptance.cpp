// What a storekeeper waits for when accepting a receipt line into stock, against a database
// with many stock rows: the action alone (its transaction with locks and statements), and the
// double-click on the lines screen with the raw stock list closed and open (the open
// list is re-read after the acceptance). Prints the median of several runs.
#include "data/datamodule6.h"
#include "support/testdb.h"
#include "warehouses/receiptacceptance.h"
#include "warehouses/tform38.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
double medianMs(int runs, const std::function<void(int)>& step)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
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
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = 9;
    TestDb db;
    // Half the items in each of two raw-materials warehouses: `rows` stock rows in all.
    db.exec(QStringLiteral(
        "insert into cmn_department.department(id, s_caption, \"type\") values (1, 'Склад металлопроката', 2), "
        "(2, 'Склад ЛКМ', 2);"
        "insert into cmn_contractor.jur_person(id, s_caption, s_full_caption) values (2, 'Поставщик', 'Поставщик');"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_type, id_msm, cost_price) "
        "select g, 'Материал ' || g, 0, 1, 10 from generate_series(1, %1) g;"
        "insert into stk_stocks.stock(id_stock, id_ii, count, price) "
        "select w, g, 100 + g % 50, 10 from generate_series(1, %1) g, generate_series(1, 2) w;"
        "insert into stk_stocks.stock_in(id, date_in, id_accomp_doc, id_jur_pers, id_department) "
        "values (1, current_date, '1', 2, 1);"
        "insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price) "
        "select 1, 1 + (g * 7919) % %1, 1, 10, 12 from generate_series(1, %2) g;"
        "analyze;")
                .arg(rows / 2)
                .arg(3 * runs));

    TDataModule6 dm;
    dm.decimal_delimiter = QStringLiteral(".");
    TForm38 linesScreen;
    QVector<qlonglong> lines;
    for (const auto& r : db.rows("select id from stk_stocks.spec_in order by id"))
        lines << r[0].toLongLong();
    int next = 0;

    report(QStringLiteral("acceptance, the action alone (%1 stock rows)").arg(rows), medianMs(runs, [&](int) {
               receiptacceptance::acceptLine(dm.ADO_DB, lines[next++]);
           }));

    // The screen: the order's lines are shown; a double-click on a line not yet accepted.
    dm.stock_in->open();
    linesScreen.spec_in->setParam(QStringLiteral("id_stock_in"), 1);
    linesScreen.spec_in->open();
    auto doubleClick = [&](int) {
        linesScreen.spec_in->locate(QStringLiteral("id"), lines[next++]);
        linesScreen.DBGridEh1DblClick();
    };
    report(QStringLiteral("double-click on a line, raw stock list closed"), medianMs(runs, doubleClick));
    dm.stock->open();
    report(QStringLiteral("double-click on a line, raw stock list open (%1 rows re-read)").arg(dm.stock->recordCount()),
           medianMs(runs, doubleClick));

    std::printf("accepted lines: %lld of %d; items whose rows disagree on the price: %lld\n",
                db.scalar("select count(*) from stk_stocks.spec_in where accept").toLongLong(), 3 * runs,
                db.scalar("select count(*) from (select id_ii from stk_stocks.stock group by id_ii "
                          "having count(distinct price) > 1) x").toLongLong());
    return 0;
}
