// The three reports against the small month of fixture.h: every figure as the screen shows it,
// compared with the sums worked out by hand there; the drill-down to a worker's records; the
// limits of a login that may not see pay, on the screens and in the database; the printed page.
#include "fixture.h"
#include "app/accessrules.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "reports/reportprint.h"
#include "reports/tform70.h"
#include "reports/tform71.h"
#include "reports/tform72.h"
#include "reports/tform73.h"
#include "support/modaldriver.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/lookupcombo.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// A grid's rows as the user reads them, the chosen columns joined by "|".
QStringList gridRows(const DbGrid* grid, const QStringList& fields)
{
    // Builds one string per model row: each wanted field is looked up among the grid's columns by
    // name, so the text checked is what the grid shows rather than the raw query values.
    QStringList rows;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList cells;
        for (const QString& field : fields) {
            int column = -1;
            // The search does not stop at the first hit, so if two columns share a field the later
            // one is used.
            for (int c = 0; c < grid->gridColumns().size(); ++c)
                if (grid->gridColumns()[c].field == field)
                    column = c;
            // An unknown field gives "?" in its cell, so the row comparison fails and prints the
            // name mix-up instead of going out of range.
            cells << (column < 0 ? QStringLiteral("?") : grid->cellText(row, column));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Runs an external tool and waits up to 60 seconds. On a timeout, a start failure or a non-zero
// exit it returns "FAILED: " and the tool's stderr, so the QVERIFY2 messages that print this text
// show why the PDF checks failed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The four report forms are built once and shared by every test, so each test sets every input it
// relies on and does not assume the state an earlier test left.
class TestReports : public QObject {
    Q_OBJECT
    ReportsDb f;

private slots:
    void initTestCase()
    {
        // The fixture's database is started before any form is created.
        f.start();
        Form70 = new TForm70;
        Form71 = new TForm71;
        Form72 = new TForm72;
        Form73 = new TForm73;
    }
    void cleanupTestCase()
    {
        // The forms are deleted in reverse order of creation, and only then are the data module
        // and the database released.
        delete Form73.peek();
        delete Form72.peek();
        delete Form71.peek();
        delete Form70.peek();
        f.dm.reset();
        f.db.reset();
    }

    // shiftIndex is the shift combo's index: 0 is shift 1, 3 is overtime and 4 is all shifts.
    // Totals add up per column, for example shift 1 hours 15 + 3 + 7 = 25 and days 3 + 1 + 1 = 5.
    void timesheet_data()
    {
        QTest::addColumn<int>("shiftIndex");
        QTest::addColumn<QStringList>("rows");
        // Columns: name | days 2, 3, 4, 5, 7, 10 | hours | days worked. Zero hours show empty.
        // Shift 1: A 10 + 3 (his brigade share) + 2 (the cell no record explains) on the 5th;
        // the cleared 4th is empty again for A and C.
        QTest::newRow("shift 1") << 0
                                 << QStringList{"Антонов Антон Антонович|10|3||2|||15|3",
                                                "Борисов Борис Борисович||3|||||3|1",
                                                "Васильев Василий Васильевич||||||7|7|1",
                                                "Итого|10|6||2||7|25|5"};
        // Only B worked overtime: 4 hours on the 7th, a Saturday.
        QTest::newRow("overtime") << 3 << QStringList{"Борисов Борис Борисович|||||4||4|1", "Итого|||||4||4|1"};
        // All shifts merge B's 3 hours on the 3rd with his 4 overtime hours on the 7th, giving 7
        // hours over 2 days. The totals row becomes 25 + 4 = 29 hours and 5 + 1 = 6 days.
        QTest::newRow("all shifts") << 4
                                    << QStringList{"Антонов Антон Антонович|10|3||2|||15|3",
                                                   "Борисов Борис Борисович||3|||4||7|2",
                                                   "Васильев Василий Васильевич||||||7|7|1",
                                                   "Итого|10|6||2|4|7|29|6"};
    }
    void timesheet()
    {
        QFETCH(int, shiftIndex);
        QFETCH(QStringList, rows);
        TForm70* form = Form70;
        // The month combo counts from January at index 0; index 1, February, is used in the next
        // test.
        form->ComboBox1->setCurrentIndex(2); // March
        form->SpinBox1->setValue(2026);
        form->ComboBox2->setCurrentIndex(shiftIndex);
        form->Button1->click();
        QCOMPARE(gridRows(form->DBGrid1, {"fio", "d2", "d3", "d4", "d5", "d7", "d10", "hours", "days"}), rows);
        // One name column, then one column for each of March's 31 days, then the hours and days
        // columns.
        QCOMPARE(form->DBGrid1->model()->columnCount(), 1 + 31 + 2);
    }

    void timesheetMarksAndWeekends()
    {
        TForm70* form = Form70;
        form->ComboBox1->setCurrentIndex(2);
        form->SpinBox1->setValue(2026);
        form->ComboBox2->setCurrentIndex(0);
        form->Button1->click();
        // A's 5th has 2 hours and no work record: marked, on his row and on the totals row only.
        for (int row = 0; row < 4; ++row)
            for (int day = 1; day <= 31; ++day)
                QCOMPARE(form->isMarked(row, day), (row == 0 || row == 3) && day == 5);
        QCOMPARE(form->cellColor(0, 5), QColor(255, 170, 170));
        // Weekends of March 2026: 1, 7, 8, 14, 15, 21, 22, 28, 29.
        QList<int> weekends;
        for (int day = 1; day <= 31; ++day)
            if (form->isWeekend(day))
                weekends << day;
        QCOMPARE(weekends, (QList<int>{1, 7, 8, 14, 15, 21, 22, 28, 29}));
        // Weekend colouring applies on a row with no hours that day too: B has nothing on Saturday
        // the 7th, and Friday the 6th stays uncoloured.
        QVERIFY(form->cellColor(1, 7).isValid());
        QVERIFY(!form->cellColor(1, 6).isValid());
        // February has 28 day columns.
        form->ComboBox1->setCurrentIndex(1);
        form->Button1->click();
        QCOMPARE(form->DBGrid1->model()->columnCount(), 1 + 28 + 2);
        QCOMPARE(form->DBGrid1->model()->rowCount(), 1); // the totals row only
    }

    // Department 0 selects every department. Pieces and pay are shown with a decimal comma. The
    // March totals add up as 19.5 + 16.5 + 10 = 46 pieces and 67.70 + 68.40 + 9.88 = 145.98 pay.
    void piecework_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<qlonglong>("department");
        QTest::addColumn<QStringList>("rows");
        // name | records | pieces | defects | hours | pay
        QTest::newRow("March") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << 0LL
                               << QStringList{"Антонов Антон Антонович|3|19,5|2|13|67,70",
                                              "Борисов Борис Борисович|2|16,5|0|7|68,40",
                                              "Васильев Василий Васильевич|1|10,0|2|7|9,88",
                                              "Итого|6|46,0|4|27|145,98"};
        QTest::newRow("department 102") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << 102LL
                                        << QStringList{"Васильев Василий Васильевич|1|10|2|7|9,88", "Итого|1|10|2|7|9,88"};
        // From the 3rd to the end of April in department 101: C, who appears under department 102,
        // drops out.
        QTest::newRow("into April") << QDate(2026, 3, 3) << QDate(2026, 4, 30) << 101LL
                                    << QStringList{"Антонов Антон Антонович|2|14,5|1|11|56,20",
                                                   "Борисов Борис Борисович|2|16,5|0|7|68,40",
                                                   "Итого|4|31,0|1|18|124,60"};
    }
    void piecework()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(qlonglong, department);
        QFETCH(QStringList, rows);
        TForm71* form = Form71;
        // Closing and reopening the departments dataset reloads the lookup's list before a key is
        // chosen in it.
        form->departments->close();
        form->departments->open();
        form->DateT1->setDate(from);
        form->DateT2->setDate(to);
        form->LCB_department->setKeyValue(department);
        form->Button1->click();
        QCOMPARE(gridRows(form->DBGrid1, {"fio", "records", "pieces", "defects", "hours", "pay"}), rows);
    }

    // A period that ends before it begins is refused; the report stays as it was.
    void reversedPeriod()
    {
        // A valid March report is run first, so there is a result that the refused run must leave
        // untouched.
        TForm71* form = Form71;
        form->DateT1->setDate(QDate(2026, 3, 1));
        form->DateT2->setDate(QDate(2026, 3, 31));
        form->LCB_department->setKeyValue(0);
        form->Button1->click();
        form->DateT1->setDate(QDate(2026, 4, 1));
        // The driver is armed before the click because the warning is modal and shows up inside
        // the click. answer() dismisses it.
        ModalDriver driver;
        driver.answer();
        form->Button1->click();
        QCOMPARE(driver.messages(), QStringList{QStringLiteral("Начало периода позже его окончания!")});
        // Four rows, the three workers and the totals, are still those of the March report.
        QCOMPARE(form->DBGrid1->model()->rowCount(), 4);
        QCOMPARE(form->reportPeriod(), QStringLiteral("Период с 01.03.2026 по 31.03.2026"));
    }

    void pieceworkDrillDown()
    {
        TForm71* form = Form71;
        form->DateT1->setDate(QDate(2026, 3, 1));
        form->DateT2->setDate(QDate(2026, 3, 31));
        form->LCB_department->setKeyValue(0);
        form->Button1->click();
        QStringList seen;
        ModalDriver driver;
        // The step keeps the rows of the records dialog when the modal is a TForm72. It then
        // rejects the dialog so that its exec() returns and the click ends.
        driver.then([&](QWidget* modal) {
            auto* records = qobject_cast<TForm72*>(modal);
            if (records)
                seen = gridRows(records->DBGrid1, {"data", "smena", "vid_oper", "kol_vo", "brak", "time", "summa"});
            static_cast<QDialog*>(modal)->reject();
        });
        // Row 0 is A; the drill-down shows his three March records, which sum to 40.50 + 16.00 +
        // 11.20 = 67.70, his pay in the report.
        form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(0, 0)); // A
        form->Button6->click();
        QVERIFY(driver.finished());
        QCOMPARE(seen, (QStringList{"02.03.2026|1|Резка|10,0|1|8|40,50", "02.03.2026|1|Гибка|5,0|0|2|16,00",
                                    "03.03.2026|1|Гибка|4,5|1|3|11,20"}));
        // The totals row opens nothing.
        form->DBGrid1->setCurrentIndex(form->DBGrid1->model()->index(3, 0));
        // With the driver's only step used up, an empty unexpected() list shows that no dialog
        // opened for the totals row.
        form->Button6->click();
        QVERIFY(driver.unexpected().isEmpty());
    }

    void output()
    {
        TForm73* form = Form73;
        form->DateT1->setDate(QDate(2026, 3, 1));
        form->DateT2->setDate(QDate(2026, 3, 31));
        // Summing the figures per operation: Резка 10 + 12 + 10 = 32 pieces, 1 + 0 + 2 = 3
        // defects, 40.50 + 54.00 + 9.88 = 104.38; Гибка 5 + 4.5 + 4.5 = 14 pieces and 16.00 +
        // 11.20 + 14.40 = 41.60. Together they give 145.98, the piecework pay total.
        form->Button1->click();
        // Резка: A 10/1 40.50, B 12/0 54.00, C 10/2 9.88; Гибка: A 5/0 16.00, A 4.5/1 11.20, B 4.5/0 14.40.
        QCOMPARE(gridRows(form->DBGrid1, {"marka", "vid_oper", "quantity", "defects", "labour"}),
                 (QStringList{"Кронштейн К-1|Резка|32|3|104,38", "Кронштейн К-1|Гибка|14|1|41,60", "Итого||46|4|145,98"}));
        // The received grid divides cost by quantity, 250 / 10 = 25 per piece. Its totals row
        // leaves the unit cost empty.
        QCOMPARE(gridRows(form->DBGrid2, {"marka", "quantity", "cost", "unit_cost"}),
                 (QStringList{"Кронштейн К-1|10|250,00|25,00", "Итого|10|250,00|"}));
        // Finished pieces per day: the last operation (Гибка) only, 5 on the 2nd and 9 on the 3rd.
        const QMap<QDate, double>& perDay = form->finishedPerDay();
        // The map holds every day of March, zero days included. A sum of exactly 14 = 5 + 9 proves
        // that all other days are zero.
        QCOMPARE(perDay.size(), 31);
        double sum = 0;
        for (double v : perDay)
            sum += v;
        QCOMPARE(perDay.value(QDate(2026, 3, 2)), 5.0);
        QCOMPARE(perDay.value(QDate(2026, 3, 3)), 9.0);
        QCOMPARE(sum, 14.0);
    }

    // The database gives a restricted login the timesheet and the output's quantities, refuses
    // it the pay, and leaves the output's money empty; econom and full see everything.
    void rightsPerLevel()
    {
        // The demo logins are roles of the whole test cluster; their connections reach this
        // test's database like every other.
        struct Case {
            const char* login;
            const char* password;
            bool pay;
        };
        // vorlen is the login without pay rights; econom and master see pay.
        for (const Case& c : {Case{"vorlen", "vorlen1", false}, Case{"econom", "econom1", true}, Case{"master", "master1", true}}) {
            Connection connection;
            connection.setConnectionString(QStringLiteral("DRIVER={PostgreSQL UNICODE};UID=%1;PWD=%2;")
                                               .arg(QString::fromLatin1(c.login), QString::fromLatin1(c.password)));
            connection.open();
            Query timesheet(&connection, QStringLiteral("select hours from reports.timesheet(2026, 3, 0) where is_total"));
            timesheet.open();
            // 29 is the all-shifts total hours, the same for every login.
            QCOMPARE(timesheet.field(QStringLiteral("hours")).asInt(), 29);
            Query output(&connection, QStringLiteral("select quantity, labour from reports.output_operations('2026-03-01', "
                                                     "'2026-03-31') where is_total"));
            output.open();
            QCOMPARE(output.field(QStringLiteral("quantity")).asDouble(), 46.0);
            // The restricted login gets the row but with labour null, while quantity stays filled.
            QCOMPARE(output.field(QStringLiteral("labour")).isNull(), !c.pay);
            Query received(&connection, QStringLiteral("select cost from reports.output_received('2026-03-01', '2026-03-31')"));
            received.open();
            QCOMPARE(received.field(QStringLiteral("cost")).isNull(), !c.pay);
            QString error;
            // Both queries run inside the try block. For vorlen the first refusal ends the block,
            // and its text is kept for the check below.
            try {
                Query pay(&connection, QStringLiteral("select pay from reports.piecework('2026-03-01', '2026-03-31', 0) where is_total"));
                pay.open();
                QCOMPARE(pay.field(QStringLiteral("pay")).asString(), QStringLiteral("145.98"));
                Query records(&connection, QStringLiteral("select count(*) from reports.piecework_records('2026-03-01', '2026-03-31', 1001)"));
                records.open();
            } catch (const DbError& e) {
                error = e.detail().isEmpty() ? e.text() : e.detail(); // the server's own words
            }
            // Logins with pay rights must finish both queries without error; vorlen's error must
            // carry the server's "permission denied". The error is printed on failure.
            QVERIFY2(c.pay ? error.isEmpty() : error.contains(QStringLiteral("permission denied")), qPrintable(error));
        }
    }

    // Only accessrules decides which screens show pay. The screen checks use the login kasmit, and
    // the output report is rerun after each login change because the hidden columns are set when
    // it runs.
    void restrictedScreens()
    {
        QVERIFY(!accessrules::seesPay(QStringLiteral("vorlen")));
        QVERIFY(accessrules::seesPay(QStringLiteral("econom")));
        QVERIFY(accessrules::seesPay(QStringLiteral("master")));
        Form45->user_login = QStringLiteral("kasmit");
        Form73->Button1->click();
        QVERIFY(Form73->DBGrid1->isColumnHidden(4));
        QVERIFY(Form73->DBGrid2->isColumnHidden(2));
        QVERIFY(Form73->DBGrid2->isColumnHidden(3));
        Form45->user_login = QStringLiteral("econom");
        Form73->Button1->click();
        QVERIFY(!Form73->DBGrid1->isColumnHidden(4));
        QVERIFY(!Form73->DBGrid2->isColumnHidden(3));
        // The login is set back to master so that later tests run with full rights.
        Form45->user_login = QStringLiteral("master");
    }

    // The timesheet on paper: A4 landscape, the title, period and page numbers on the page.
    void printedTimesheet()
    {
        // The report is built for shift 1 of March 2026 first, since the printed page is made from
        // the grid's current result.
        TForm70* form = Form70;
        form->ComboBox1->setCurrentIndex(2);
        form->SpinBox1->setValue(2026);
        form->ComboBox2->setCurrentIndex(0);
        form->Button1->click();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("табель.pdf"));
        reportprint::savePdf(form->printed(), pdf);
        // pdfinfo and pdftotext must be on the PATH. If one is missing, run returns its "FAILED: "
        // text and the check prints it.
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // The size is landscape A4, 841 or 842 by 595 points, with an optional fraction because
        // pdfinfo may round either way.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))), qPrintable(info));
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const QString& expected : {QStringLiteral("Табель за месяц, Смена №1"), QStringLiteral("с 01.03.2026 по 31.03.2026"),
                                        QStringLiteral("Отпечатано:"), QStringLiteral("Страница 1 из 1"),
                                        QStringLiteral("Антонов Антон Антонович"), QStringLiteral("Итого")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    }

    // A long report runs over pages: the column titles on each, "Страница N из M" on each.
    void printedPages()
    {
        // Adds 120 workers, ids 5000 to 5119 in department 101, each with one May record. These
        // rows stay in the database after this test.
        for (int i = 0; i < 120; ++i)
            f.db->exec(QStringLiteral("insert into cmn_contractor.person(id, s_caption, id_department) values (%1, 'Рабочий %1', 101);"
                                      "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, time) "
                                      "values ('2026-05-04', 1, %1, 103, 101, 1, 1, 1)").arg(5000 + i));
        TForm71* form = Form71;
        form->DateT1->setDate(QDate(2026, 5, 1));
        form->DateT2->setDate(QDate(2026, 5, 31));
        form->LCB_department->setKeyValue(0);
        form->Button1->click();
        // No other May record exists, so there are 120 worker rows plus totals.
        QCOMPARE(form->DBGrid1->model()->rowCount(), 121);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pay.pdf"));
        reportprint::savePdf(form->printed(), pdf);
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        QVERIFY2(pages.hasMatch(), qPrintable(info));
        const int n = pages.captured(1).toInt();
        QVERIFY2(n >= 2, qPrintable(info));
        // Unlike the timesheet, the piecework page is portrait A4.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))));
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (int page = 1; page <= n; ++page)
            QVERIFY(text.contains(QStringLiteral("Страница %1 из %2").arg(page).arg(n)));
        // The column title "Сумма (р.)" occurs exactly once per page, which shows the header is
        // repeated on each one.
        QCOMPARE(text.count(QStringLiteral("Сумма (р.)")), n);
        // The last added worker is found in the text, so the final rows were printed.
        QVERIFY(text.contains(QStringLiteral("Рабочий 5119")));
    }
};

// Creates the application that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
