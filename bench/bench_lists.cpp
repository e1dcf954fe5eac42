// What a user waits for in a list of many items, each figure beside a baseline timed in the same
// run: opening the list (psql running the same statement), a search keystroke anywhere in the
// name and at its start (plain loops of case-insensitive contains and startsWith over the same
// texts), and the memory the open list takes (the result as text, COPY … TO STDOUT).
// Medians of 5 rounds. Prints "key value" lines after a readable table; bench/run.sh runs it at
// several sizes and puts the ratios together.
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "procmemory.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Every timed figure in this file is the median of this many rounds; with 5 rounds the median is
// the third smallest time.
constexpr int kRounds = 5;

// Takes the vector by value, so sorting leaves the caller's copy in its order; size()/2 picks the
// upper middle for an even count (4 values give index 2), and an empty vector would be indexed out
// of range, so callers pass at least one value.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// `before` runs outside the timed span in every round, so closing the list before each timed open
// adds nothing to the figure.
double medianMs(int runs, const std::function<void()>& step, const std::function<void()>& before = {})
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        step();
        times << t.nsecsElapsed() / 1e6;
    }
    return median(times);
}


// Looks in the PostgreSQL 15 binary directory first and falls back to PATH; the result is empty if
// neither has psql.
QString psql()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("psql"), {QStringLiteral("/usr/lib/postgresql/15/bin")});
    return path.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("psql")) : path;
}

QStringList psqlArgs(const TestDb& db)
{
    // -X skips the user's psqlrc and -q silences psql's notices, so the run is just the statement,
    // sent as postgres to the test database's host, port and name.
    return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), TestDb::host(), QStringLiteral("-p"),
            QString::number(TestDb::port()), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
            db.name()};
}

// A baseline of zero or below (the default -1) prints the value alone; otherwise the ratio is
// value / baseline, so 12 ms against 4 ms prints 3.00.
void line(const char* what, double value, const char* unit, double baseline = -1, const char* baseWhat = "")
{
    if (baseline > 0)
        std::printf("%-44s %10.2f %-4s | %-40s %10.2f %-4s | ratio %5.2f\n", what, value, unit, baseWhat, baseline, unit,
                    value / baseline);
    else
        std::printf("%-44s %10.2f %-4s\n", what, value, unit);
    // Flushed at once so each figure appears even when stdout is a pipe and the run is cut short.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // atoi gives 0 for a non-numeric argument, which leaves the list empty.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    TestDb db;
    // Every name carries the md5 of its own number, so a prefix of one hash matches a varying
    // share of rows; every tenth item gets a process technology row.
    db.exec(QStringLiteral(
        "insert into cmn_inventory_items.nomenclature(s_caption, id_department) values ('Металлопрокат', 0);"
        "insert into cmn_inventory_items.inventory_items(marka, id_nom, id_type, id_msm, massa, width, thick, ral, ral_cons, cost_price) "
        "select 'Изделие ' || md5(g::text) || ' №' || g, 1 + g % 5, g % 4, 1, g % 17, 100, 2, g % 3 = 0, 0.25, g % 1000 "
        "from generate_series(1, %1) g;"
        "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
        "select 'ТП ' || id, id, 1 from cmn_inventory_items.inventory_items where id % 10 = 0;"
        "analyze;").arg(rows));
    std::printf("rows %d\n", rows);

    TDataModule6 dm;
    Query* items = dm.inventory_items;
    // Taken before opening so the psql and COPY baselines run the very statement the dataset runs.
    const QString sql = items->boundSql();

    // Memory: the peak while opening, showing, sorting and searching, over what the process
    // held before; against the result as text.
    QStringList names; // the baseline's texts, read before measuring
    names.reserve(rows);
    for (const auto& r : db.rows(QStringLiteral("select marka from cmn_inventory_items.inventory_items")))
        names << r.value(0).toString();
    // The resident size before opening; the peak is reset just after, so the later high-water mark
    // measures growth from here.
    const qint64 before = procStatus("VmRSS:");
    resetPeak();
    items->open();
    DbGrid grid;
    grid.resize(1200, 700);
    grid.setDataset(items);
    grid.setColumns({{"marka", "Наименование", 250}, {"s_nom", "Вид", 180}, {"s_identification", "Ед. изм.", 60},
                     {"width", "Длина", 64}, {"thick", "Толщина", 64}, {"massa", "Масса", 64}, {"s_ral", "Краска", 56},
                     {"ral_cons", "Расх. кр.", 64}, {"s_type", "Тип ТМЦ", 150}, {"tp_cnt", "ТП", 32}});
    grid.show();
    // Set after showing so the first paint below is of the sorted list.
    items->setSortText(QStringLiteral("marka, s_nom ASC")); // as the items list starts
    QApplication::processEvents();

    // Searches over the texts the list shows, typed key by key; the baseline loops over the
    // same texts as a plain list of strings.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::number(rows / 2), QCryptographicHash::Md5).toHex());
    QStringList anywhere, start;
    // One to six hex characters, narrowing the matches key by key as a user types.
    for (int n = 1; n <= 6; ++n)
        anywhere << hash.left(n);
    // "Изделие " starts every name, so the first six keys match all rows; only the hash characters
    // after it narrow the list.
    for (const QString& s : {QStringLiteral("И"), QStringLiteral("Из"), QStringLiteral("Изд"), QStringLiteral("Изде"),
                             QStringLiteral("Издел"), QStringLiteral("Изделие "), QStringLiteral("Изделие ") + hash.left(1),
                             QStringLiteral("Изделие ") + hash.left(2)})
        start << s;

    // Each key sets a new like filter and repaints the viewport synchronously, so its time covers
    // filtering and drawing; "anywhere" wraps the text in %…%, "start" only appends %.
    auto typeInto = [&](const QStringList& typed, bool atStart, QVector<double>* perKey) {
        for (const QString& text : typed) {
            QElapsedTimer t;
            t.start();
            items->setFilterText(QStringLiteral("marka like '") + (atStart ? QString() : QStringLiteral("%")) + text
                                 + QStringLiteral("%'"));
            items->setFiltered(true);
            grid.viewport()->repaint();
            if (perKey)
                *perKey << t.nsecsElapsed() / 1e6;
        }
    };
    auto keystroke = [&](const QStringList& typed, bool atStart, double* firstKey) {
        QVector<double> rounds, firsts;
        for (int r = 0; r < kRounds; ++r) {
            // The filter is cleared each round so the first key filters the whole list again.
            items->setFiltered(false);
            grid.viewport()->repaint();
            QVector<double> perKey;
            typeInto(typed, atStart, &perKey);
            double sum = 0;
            for (double v : perKey)
                sum += v;
            // A round's figure is its mean per key; the function returns the median of those means
            // and, through firstKey, the median of the first keys.
            rounds << sum / perKey.size();
            firsts << perKey.first();
        }
        *firstKey = median(firsts);
        return median(rounds);
    };
    // Times every typed text over every name and divides by the number of texts, giving a
    // per-keystroke figure comparable to keystroke's mean.
    auto loop = [&](const QStringList& typed, bool atStart) {
        return medianMs(kRounds, [&] {
                   qsizetype hits = 0;
                   for (const QString& text : typed)
                       for (const QString& name : names)
                           hits += atStart ? name.startsWith(text, Qt::CaseInsensitive)
                                           : name.contains(text, Qt::CaseInsensitive);
                   // hits is read so the counting has an observable use; it is never negative, so
                   // nothing is printed.
                   if (hits < 0)
                       std::puts("");
               })
             / typed.size();
    };

    double firstAnywhere = 0, firstStart = 0;
    const double anywhereMs = keystroke(anywhere, false, &firstAnywhere);
    const double anywhereBase = loop(anywhere, false);
    line("search keystroke, anywhere in name", anywhereMs, "ms", anywhereBase, "loop of contains, case-insensitive");
    line("  first keystroke of it (every row tested)", firstAnywhere, "ms", anywhereBase, "loop of contains");
    const double startMs = keystroke(start, true, &firstStart);
    const double startBase = loop(start, true);
    line("search keystroke, start of name", startMs, "ms", startBase, "loop of startsWith, case-insensitive");
    line("  first keystroke of it (every row tested)", firstStart, "ms", startBase, "loop of startsWith");

    // Growth of the high-water mark over the size before opening, in KiB (divided by 1024 below
    // for MiB).
    const qint64 peakKb = procStatus("VmHWM:") - before;
    QProcess copy;
    // The byte count of the COPY output is the result as text; waitForFinished(-1) waits with no
    // time limit.
    copy.start(psql(), psqlArgs(db) << QStringLiteral("-c") << QStringLiteral("COPY (%1) TO STDOUT").arg(sql));
    copy.waitForFinished(-1);
    const double textMiB = copy.readAllStandardOutput().size() / 1048576.0;
    const double peakMiB = peakKb / 1024.0;
    line("peak memory with the list open", peakMiB, "MiB", textMiB, "the result as text (COPY)");
    // For example 200 MiB over 100000 rows is about 2097 bytes per row.
    line("  bytes per row: memory / text", peakMiB * 1048576.0 / rows, "B", textMiB * 1048576.0 / rows, "");
    line("  of it in the dataset's arrays", items->store().bytesUsed() / 1048576.0, "MiB");

    items->setFiltered(false);
    grid.hide();
    // The grid is detached so the timed reopens below are not repainted.
    grid.setDataset(nullptr);
    // Timed while the start sort is still set, before it is cleared on the next line.
    const double sortedOpenMs = medianMs(kRounds, [&] { items->open(); }, [&] { items->close(); });
    items->setSortText(QString()); // the list as the statement gives it, as psql shows it
    // Opening: the dataset against psql running the same statement (its output thrown away).
    const double openMs = medianMs(kRounds, [&] { items->open(); }, [&] { items->close(); });
    const double psqlMs = medianMs(kRounds, [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(psql(), psqlArgs(db) << QStringLiteral("-c") << sql);
        p.waitForFinished(-1);
    });
    line("open the items list", openMs, "ms", psqlMs, "psql, same statement");

    line("  open with the list's start sort", sortedOpenMs, "ms");
    line("title-click sort by name, descending", medianMs(kRounds, [&] {
             // The sort is cleared first so each round re-sorts; setting the same text twice would
             // measure nothing.
             items->setSortText("");
             items->setSortText("marka DESC, s_nom ASC");
         }), "ms");
    // Searches for the id equal to rows, the last item inserted when ids start at 1.
    line("locate by id (last row)", medianMs(kRounds, [&] { items->locate("id", rows); }), "ms");

    // The same figures as "key value" lines for bench/run.sh to gather across sizes.
    std::printf("key open_ms %.3f\nkey psql_ms %.3f\nkey anywhere_ms %.3f\nkey anywhere_base_ms %.3f\n"
                "key anywhere_first_ms %.3f\nkey start_ms %.3f\nkey start_base_ms %.3f\nkey start_first_ms %.3f\n"
                "key peak_mib %.3f\nkey text_mib %.3f\n",
                openMs, psqlMs, anywhereMs, anywhereBase, firstAnywhere, startMs, startBase, firstStart, peakMiB, textMiB);
    return 0;
}
