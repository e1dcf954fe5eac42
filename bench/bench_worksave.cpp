// One work record save ("Запись" in the entry dialog) against a journal of many records: every
// statement of it (the action with its locks, progress, write-off and timesheet, the journal's
// re-read, the brigade list) timed from the click to the dialog's brigade stage, and its round
// trips to the server counted from the server's own statement log.
#include "app/forms.h"
#include "catalogues/tform5.h"
#include "data/connection.h"
#include "data/datamodule6.h"
#include "shopfloor/tform11.h"
#include "shopfloor/tform45.h"
#include "support/testdb.h"
#include "ui/datepicker.h"
#include "ui/lookupcombo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace {
// Statements the server logged for this database between two markers.
int loggedStatements(const QString& logPath, const QString& from, const QString& to)
{
    // Reads the whole log again on each call, so the markers have to be unique strings within it.
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Stays -1 until the opening marker is seen, so a log without that marker gives -1.
    int count = -1;
    for (const QString& line : lines) {
        // The marker's own logged select contains the text and is not counted; a later line with
        // it starts the count again from zero.
        if (line.contains(from)) {
            count = 0;
            continue;
        }
        // The closing marker's line ends the count, so neither marker is counted.
        if (line.contains(to))
            break;
        if (count >= 0 && line.contains(QLatin1String("LOG:  statement:")))
            ++count;
    }
    return count;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The journal size comes from the first argument, defaulting to 100000; text that is not a
    // number gives 0 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int saves = 25;
    TestDb db;
    // A setting on the database only applies to sessions opened after it, so it is set before the
    // data module below connects.
    db.exec(QStringLiteral("alter database %1 set log_statement = 'all'").arg(db.name()));
    const QString logPath = db.scalar("show data_directory").toString() + QStringLiteral("/server.log");

    // A small factory with one long line in production on its first operation, a journal of
    // `rows` records over a year and the timesheet rows they make.
    db.exec(QStringLiteral(
        "insert into cmn_department.department(id, s_caption, id_parent, type, s_type) values "
        "(101, 'Участок', 0, -1, ''), (102, 'Склад сырья', 0, 2, 'Склад сырья'), (103, 'Склад 2', 0, 2, 'Склад сырья');"
        "insert into hrms_staffpos.staffpos(id, s_caption, id_department) values (101, 'Слесарь', 101);"
        "insert into adm_role.roles(id, s_name, s_caption, b_active) values (101, 'w', 'Рабочий', true);"
        "insert into cmn_contractor.person(id, s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role) "
        "select 1000 + g, 'Рабочий ' || g, 'Рабочий', '' || g, '', 101, 101, 101 from generate_series(1, 60) g;"
        "insert into cmn_inventory_items.inventory_items(id, marka, id_type, id_msm, massa) values "
        "(101, 'Лист', 0, 1, 1), (102, 'RAL', 3, 1, 1), (103, 'Кронштейн', 1, 4, 0.85);"
        "insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (101, 'ТП', 103, 101);"
        "insert into mnf_operation.operation_type(id, s_caption) values (101, 'Резка'), (102, 'Гибка');"
        "insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values "
        "(101, 101, 103, 101, 1, 4.5, 1), (102, 101, 103, 102, 0, 3.2, 2);"
        "insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) values (101, 1, 1001, current_date, current_date);"
        "insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds, state, accept) values "
        "(101, 101, 103, 1000000, 102, 101, 2, true);"
        "insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby) values "
        "(101, 101, 101, 0, 1000000, 1), (101, 101, 102, 0, 1000000, 2);"
        "insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc, id_app_spec) values "
        "(101, 102, 850000, 10, true, 101, 101), (102, 102, 1, 5, true, 101, 101);"
        "insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) values "
        "(102, 101, 900000, 850000, 10), (103, 101, 900000, 850000, 10);"
        "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, id_doc, id_doc_item) "
        "select date '2026-01-01' + (g % 365), 1 + g % 4, 1001 + g % 60, 103, 101 + g % 2, 4.5, 1 + g % 9, 0, 1 + g % 8, 'no', 101, 101 "
        "from generate_series(1, %1) g;"
        "insert into accounts_dep.h_tabel(w_id, smena, month, year) "
        "select distinct w_id, smena, extract(month from data)::int, extract(year from data)::int from accounts_dep.smena;"
        "select public.sync_id_sequences(array['cmn_department.department', 'hrms_staffpos.staffpos', 'adm_role.roles', "
        "'cmn_contractor.person', 'cmn_inventory_items.inventory_items', 'mnf_proc_tech.proc_tech', "
        "'mnf_operation.operation_type', 'mnf_operation.operation', 'mnf_app.app_doc', 'mnf_app.app_spec'])").arg(rows));
    // Gives the planner statistics for the generated rows, so the save is timed against plans for
    // a full journal.
    db.exec("analyze");

    TDataModule6 dm;
    dm.decimal_delimiter = QStringLiteral(".");
    // Each of the four shift views gets the same parameter before the journal opens any of them.
    for (int shift = 1; shift <= 4; ++shift)
        dm.smena(shift)->setParam(QStringLiteral("OK"), QStringLiteral("ta"));
    Form5 = new TForm5;
    Form11 = new TForm11;
    Form45 = new TForm45;
    // The fixed day lies inside the generated year: day 165 of it, reached by 274 of 100000
    // records, about a quarter of them on shift 1.
    TForm45::setToday(QDate(2026, 6, 15));
    Form45->show(); // opens the journal on the day: its shift-1 view holds that day's records
    QApplication::processEvents();

    QVector<double> times;
    QVector<int> trips;
    // The dialog is filled again each round because every save leaves it at its brigade stage.
    for (int i = 0; i < saves; ++i) {
        // The dialog as the journal's "Добавить" leaves it, with a line and a worker chosen.
        TForm11* f = Form11;
        f->Tag = 1;
        f->record_id = 0;
        f->DTimeP->setDate(QDate(2026, 6, 15));
        f->app_doc_by_gds->setParam(QStringLiteral("id_ii"), 0);
        f->RG1Click();
        f->setWindowModality(Qt::NonModal);
        f->show();
        // Emitting closeUp after setting the key runs the same handlers as a pick made by hand;
        // the keys are ids inserted above.
        f->LCB_id_doc->setKeyValue(103);
        emit f->LCB_id_doc->closeUp();
        f->LCB_id_doc_item->setKeyValue(101);
        emit f->LCB_id_doc_item->closeUp();
        // Cycles through the 60 workers inserted above (ids 1001 to 1060), so a given worker saves
        // at most once in 25 rounds.
        f->worker_id = 1001 + i % 60;
        f->Edit1->setText(QStringLiteral("Рабочий"));
        f->Edit3->setText(QStringLiteral("2,5"));
        f->Edit6->setText(QStringLiteral("4"));
        f->Edit4->setText(QStringLiteral("0"));

        // For round 3 the markers are "bench-save-begin-3" and "bench-save-end-3"; they go through
        // the data module's own connection so they frame its statements in the log.
        const QString from = QStringLiteral("bench-save-begin-%1").arg(i);
        const QString to = QStringLiteral("bench-save-end-%1").arg(i);
        execSql(dm.ADO_DB, QStringLiteral("select '%1'").arg(from));
        QElapsedTimer t;
        t.start();
        // The click runs the whole save before returning, so the timer covers it from click to the
        // brigade stage.
        f->Button1->click();
        times << t.nsecsElapsed() / 1e6;
        execSql(dm.ADO_DB, QStringLiteral("select '%1'").arg(to));
        // A record_id still 0 means no record was written, and a median over failed saves would
        // mean nothing.
        if (f->record_id == 0) {
            std::fprintf(stderr, "save %d did not land\n", i);
            return 1;
        }
        QApplication::processEvents();
        // Read only after the closing marker was sent, so the log holds both markers of this
        // round.
        trips << loggedStatements(logPath, from, to);
        f->Button2->click();
    }
    std::sort(times.begin(), times.end());
    std::printf("work records in the journal: %d, saves: %d\n", rows, saves);
    // With 25 sorted times the median is element 12.
    std::printf("%-58s %9.1f ms\n", "one add save, median (click to brigade stage)", times[times.size() / 2]);
    std::printf("%-58s %9.1f ms\n", "one add save, slowest", times.last());
    // trips is not sorted, so this is the count of the last save; -1 means its markers were not
    // found in the log.
    std::printf("%-58s %9d\n", "round trips of one save (statements the server ran)", trips.last());
    std::printf("%-58s %9d\n", "records in the journal's shift-1 view for the day",
                dm.Smena1->isOpen() ? dm.Smena1->recordCount() : -1);
    delete Form45;
    delete Form11;
    delete Form5;
    return 0;
}
