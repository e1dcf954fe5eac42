// The reports and the export of lists at size:
//   - a list of 100 000 rows (a year's journal: dates, names, exact quantities and money) saved
//     from its grid as XLSX (libxlsxwriter, constant-memory mode) and as CSV, each against the
//     bare floor of writing the same rows' texts to a file with no formatting at all: time and
//     peak memory (growth of the process's high-water mark over what it held before);
//   - the monthly timesheet, the piecework pay and the production output of a month with
//     100 000 work records: the time from "Сформировать" to the filled grid, medians of 5.
//   bench_reports [rows] [records]
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "reports/sheet.h"
#include "reports/sheetfiles.h"
#include "reports/tform70.h"
#include "reports/tform71.h"
#include "reports/tform73.h"
#include "shopfloor/tform45.h"
#include "procmemory.h"
#include "support/testdb.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

// Gives the heap's free memory back to the system and then resets the high-water mark, so that
// what a run keeps from the run before does not hide its growth.
void releaseAndResetPeak()
{
    malloc_trim(0);
    resetPeak();
}

struct Measure {
    double ms = 0;
    double peakMiB = 0;
    double fileMiB = 0;
};

// Runs `write` once to warm up, then three times: the median time, the largest peak growth.
template <class F>
Measure measure(const QString& path, F write)
{
    write();
    QVector<double> times;
    double peak = 0;
    for (int i = 0; i < 3; ++i) {
        QFile::remove(path);
        releaseAndResetPeak();
        const qint64 before = procStatus("VmRSS:");
        QElapsedTimer t;
        t.start();
        write();
        times << t.nsecsElapsed() / 1e6;
        peak = qMax(peak, (procStatus("VmHWM:") - before) / 1024.0);
    }
    std::sort(times.begin(), times.end());
    return {times[1], peak, QFileInfo(path).size() / 1048576.0};
}

template <class F>
double median5(F run)
{
    run();
    QVector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times << t.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

void line(const char* what, const Measure& m)
{
    std::printf("%-40s %9.1f ms  peak +%7.1f MiB  file %6.1f MiB\n", what, m.ms, m.peakMiB, m.fileMiB);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int records = argc > 2 ? std::atoi(argv[2]) : 100000;
    TestDb db;
    // 300 workers, one product of two operations; the journal of a year for the export and
    // `records` work records in March 2026 with their timesheet cells for the reports.
    db.exec(QStringLiteral(
        "insert into cmn_department.department(id, s_caption, id_parent, type, s_type) values "
        "(101, 'Участок 1', 0, -1, ''), (102, 'Участок 2', 0, -1, '');"
        "insert into cmn_contractor.person(id, s_caption, id_department) "
        "select 1000 + g, 'Рабочий ' || md5(g::text) || ' №' || g, 101 + g % 2 from generate_series(1, 300) g;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_type, id_msm, massa) values "
        "(101, 'Лист', 0, 1, 1), (102, 'RAL 9005', 3, 1, 1), (103, 'Кронштейн К-1', 1, 4, 0.85);"
        "insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (101, 'ТП', 103, 101);"
        "insert into mnf_operation.operation_type(id, s_caption) values (101, 'Резка'), (102, 'Гибка');"
        "insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values "
        "(101, 101, 103, 101, 1, 4.5, 1), (102, 101, 103, 102, 0, 3.2, 2);"
        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, id_doc, id_doc_item) "
        "select date '2026-03-01' + (g % 31), 1 + g % 4, 1001 + (g / 4) % 300, 103, 101 + g % 2, 4.5, 1 + (g % 9) * 0.5, g % 3, "
        "1 + g % 3, 'no', 101, 101 from generate_series(1, %1) g;"
        "insert into accounts_dep.h_tabel(w_id, smena, month, year) "
        "select distinct w_id, smena, 3, 2026 from accounts_dep.smena;"
        "analyze;").arg(records));
    // Every timesheet cell as the work record entry leaves it: the day's hours.
    db.exec(QStringLiteral(
        "do $$ declare d int; begin for d in 1..31 loop execute format("
        "'update accounts_dep.h_tabel t set d%s = s.h from (select w_id, smena, sum(time) h from accounts_dep.smena "
        "where data = make_date(2026, 3, %s) group by w_id, smena) s where s.w_id = t.w_id and s.smena = t.smena "
        "and t.month = 3 and t.year = 2026', d, d); end loop; end $$"));

    TDataModule6 dm;
    dm.decimal_delimiter = QStringLiteral(".");
    Form45 = new TForm45;
    Form45->user_login = QStringLiteral("master");

    // ---------------------------------------------------------------- export
    QWidget window;
    window.setWindowTitle(QStringLiteral("Журнал (45)"));
    Query journal(dm.ADO_DB, QStringLiteral(
        "select s.id, s.data, p.s_caption as fio, ii.marka, ot.s_caption as vid_oper, s.kol_vo, s.brak, s.time, "
        "s.cena, round((s.kol_vo - s.brak) * s.cena, 2) as summa, s.ok from accounts_dep.smena s "
        "join cmn_contractor.person p on p.id = s.w_id join cmn_inventory_items.inventory_items ii on ii.id = s.i_id "
        "join mnf_operation.operation o on o.id = s.o_id join mnf_operation.operation_type ot on ot.id = o.id_type "
        "order by s.id limit %1").arg(rows));
    journal.open();
    DbGrid grid(&window);
    grid.setDataset(&journal);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    grid.setColumns({{QStringLiteral("id"), QStringLiteral("№"), 60, right},
                     {QStringLiteral("data"), QStringLiteral("Дата"), 80},
                     {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 250},
                     {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 200},
                     {QStringLiteral("vid_oper"), QStringLiteral("Операция"), 150},
                     {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 60, right},
                     {QStringLiteral("brak"), QStringLiteral("Брак"), 50, right},
                     {QStringLiteral("time"), QStringLiteral("Часы"), 50, right},
                     {QStringLiteral("cena"), QStringLiteral("Цена"), 70, right},
                     {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), 80, right, 2},
                     {QStringLiteral("ok"), QStringLiteral("OK"), 37}});
    std::printf("== export of a list: %d rows, %d columns\n", journal.recordCount(), int(grid.gridColumns().size()));

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    const QString bare = dir.filePath(QStringLiteral("bare.csv"));
    const Sheet sheet = Sheet::fromGrid(&grid);
    const Measure x = measure(xlsx, [&] { sheetfiles::writeXlsx(sheet, xlsx); });
    const Measure c = measure(csv, [&] { sheetfiles::writeCsv(sheet, csv); });
    // The floor: each stored value's plain text, joined, written in one go - no typing, no
    // quoting, no number or date formats.
    const Measure b = measure(bare, [&] {
        QByteArray out;
        const int n = journal.recordCount(), columns = journal.columns().size();
        for (int r = 0; r < n; ++r) {
            for (int col = 0; col < columns; ++col) {
                if (col)
                    out += ';';
                out += journal.valueAt(r, col).toString().toUtf8();
            }
            out += '\n';
        }
        QFile f(bare);
        f.open(QIODevice::WriteOnly);
        f.write(out);
    });
    line("XLSX (constant memory)", x);
    line("CSV", c);
    line("bare texts, no formats (floor)", b);
    std::printf("%-40s %9.2f\n", "XLSX time / CSV time", x.ms / c.ms);

    // ---------------------------------------------------------------- reports
    std::printf("== reports of March 2026 with %d work records\n", records);
    TForm70 timesheet;
    timesheet.ComboBox1->setCurrentIndex(2);
    timesheet.SpinBox1->setValue(2026);
    timesheet.ComboBox2->setCurrentIndex(4); // "Все смены"
    const double tsAll = median5([&] { timesheet.Button1->click(); });
    std::printf("%-52s %9.1f ms  (%d rows)\n", "timesheet, all shifts (Сформировать to grid)", tsAll,
                timesheet.DBGrid1->model()->rowCount());
    timesheet.ComboBox2->setCurrentIndex(1);
    const double ts2 = median5([&] { timesheet.Button1->click(); });
    std::printf("%-52s %9.1f ms  (%d rows)\n", "timesheet, shift 2", ts2, timesheet.DBGrid1->model()->rowCount());

    TForm71 pay;
    pay.DateT1->setDate(QDate(2026, 3, 1));
    pay.DateT2->setDate(QDate(2026, 3, 31));
    const double payMs = median5([&] { pay.Button1->click(); });
    std::printf("%-52s %9.1f ms  (%d rows)\n", "piecework pay, the month", payMs, pay.DBGrid1->model()->rowCount());

    TForm73 output;
    output.DateT1->setDate(QDate(2026, 3, 1));
    output.DateT2->setDate(QDate(2026, 3, 31));
    const double outMs = median5([&] { output.Button1->click(); });
    std::printf("%-52s %9.1f ms\n", "production output with its chart, the month", outMs);
    delete Form45.peek();
    return 0;
}
