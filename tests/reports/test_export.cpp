// Export of a list: the file holds what the grid shows - its visible columns in their order,
// its rows after the client-side filter and sort - read back by an independent reader
// (python3-openpyxl for XLSX, Python's csv module for CSV). Numbers come back as numbers, dates
// as dates, the titles bold; awkward texts unchanged; the key on the grid writes the file.
#include "data/dataset.h"
#include "data/datamodule6.h"
#include "data/decimal.h"
#include "reports/gridexport.h"
#include "reports/sheet.h"
#include "reports/sheetfiles.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Reads a file back with Python: XLSX through openpyxl, CSV through the csv module. Prints
// {"rows": [[cell, …], …], "bold": [title row bold?…], "widths": [...]}; dates as ISO texts.
const char* const kReader = R"PY(
import json, sys, csv, datetime
path, first = sys.argv[1], int(sys.argv[2])
def plain(v):
    if isinstance(v, (datetime.datetime, datetime.date)):
        return {"date": v.isoformat()}
    return v
if path.endswith('.csv'):
    with open(path, encoding='utf-8-sig', newline='') as f:
        rows = list(csv.reader(f, delimiter=';'))
    print(json.dumps({"rows": rows}, ensure_ascii=False))
else:
    import openpyxl
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = [[plain(c.value) for c in row] for row in sheet.iter_rows()]
    bold = [bool(c.font.b) for c in sheet[first + 1]]
    widths = [sheet.column_dimensions[get_column_letter(i + 1)].width for i in range(sheet.max_column)]
    print(json.dumps({"rows": rows, "bold": bold, "widths": widths, "title": sheet.title}, ensure_ascii=False))
)PY";

QJsonObject readBack(const QString& path, int titleRow)
{
    QProcess p;
    // Debian's interpreter, which python3-openpyxl serves, before any other on the PATH.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kReader), path, QString::number(titleRow)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A list with awkward texts, exact numbers, dates, a NULL, and a column the grid hides.
const char* const kRowsSql =
    "select * from (values "
    "(1, 'Первая', 10.5::numeric(15,4), '2026-03-01'::date, 'скрыто', 1.25::numeric), "
    "(2, 'O''Brien; \"Ко\"', 1234567.8912::numeric(15,4), '2026-03-02'::date, 'x', 2::numeric), "
    "(3, '=HYPERLINK(\"http://x\")', -0.5::numeric(15,4), null::date, 'x', 3.125::numeric), "
    "(4, E'две\\nстроки', 0::numeric(15,4), '2026-12-31'::date, 'x', null::numeric), "
    "(5, '  C:\\путь\\файл  ', 99.999::numeric(15,4), '2026-01-15'::date, 'x', 0.001::numeric), "
    "(6, null, 7::numeric(15,4), '2026-02-28'::date, 'x', 100::numeric)"
    ") as t(id, s_caption, summa, d_date, note, qty)";

} // namespace

class TestExport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    std::unique_ptr<QWidget> window;
    DbGrid* grid = nullptr;
    Query* rows = nullptr;
    QTemporaryDir dir;

    // What the grid shows, cell by cell, as the reader should find it.
    QJsonArray expectedRows(bool csv) const
    {
        const Sheet sheet = Sheet::fromGrid(grid);
        QJsonArray out;
        for (int r = 0; r < sheet.rowCount(); ++r) {
            QJsonArray cells;
            for (int c = 0; c < sheet.columns.size(); ++c) {
                const QVariant v = sheet.value(r, c);
                if (v.isNull()) {
                    cells.append(csv ? QJsonValue(QString()) : QJsonValue());
                } else if (v.metaType() == QMetaType::fromType<Decimal>() || v.metaType().id() == QMetaType::Int) {
                    if (csv) {
                        const int decimals = sheet.columns[c].decimals;
                        const Decimal d = v.metaType().id() == QMetaType::Int ? Decimal::fromText(v.toString()) : v.value<Decimal>();
                        cells.append((decimals >= 0 ? d.rounded(decimals).text() : d.toString()).replace('.', ','));
                    } else {
                        cells.append(v.toDouble());
                    }
                } else if (v.metaType().id() == QMetaType::QDate) {
                    cells.append(csv ? QJsonValue(v.toDate().toString(QStringLiteral("dd.MM.yyyy")))
                                     : QJsonValue(QJsonObject{{"date", v.toDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00")}}));
                } else {
                    QString text = sheet.text(r, c);
                    if (csv && text.startsWith(QLatin1Char('=')))
                        text.prepend(QLatin1Char('\'')); // kept a text, not a formula
                    cells.append(text);
                }
            }
            out.append(cells);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Проба: список (99)"));
        rows = new Query(dm->ADO_DB, QString::fromUtf8(kRowsSql), window.get());
        grid = new DbGrid(window.get());
        grid->setDataset(rows);
        grid->setColumns({{QStringLiteral("id"), QStringLiteral("№"), 40},
                          {QStringLiteral("s_caption"), QStringLiteral("Наименование"), 220},
                          {QStringLiteral("summa"), QStringLiteral("Сумма (р.)"), 110, Qt::AlignRight, 2},
                          {QStringLiteral("d_date"), QStringLiteral("Дата"), 80},
                          {QStringLiteral("note"), QStringLiteral("Скрытая"), 80},
                          {QStringLiteral("qty"), QStringLiteral("Кол-во"), 70, Qt::AlignRight}});
        grid->setColumnHidden(4, true);
        grid->horizontalHeader()->moveSection(3, 0); // the user dragged "Дата" to the front
        rows->setFilterText(QStringLiteral("id>1"));
        rows->setFiltered(true);
        rows->setSortText(QStringLiteral("summa DESC"));
        rows->open();
        grid->resize(700, 300);
        QCOMPARE(grid->model()->rowCount(), 5);
    }
    void cleanupTestCase()
    {
        window.reset();
        dm.reset();
        db.reset();
    }

    void xlsxReadBack()
    {
        const QString path = dir.filePath(QStringLiteral("список.xlsx"));
        gridexport::writeGrid(grid, path);
        const QJsonObject book = readBack(path, 0);
        QVERIFY(!book.isEmpty());
        const QJsonArray fileRows = book.value("rows").toArray();
        QCOMPARE(fileRows.first().toArray(), (QJsonArray{"Дата", "№", "Наименование", "Сумма (р.)", "Кол-во"}));
        QCOMPARE(QJsonArray::fromVariantList(fileRows.toVariantList().mid(1)), expectedRows(false));
        QCOMPARE(book.value("bold").toArray(), (QJsonArray{true, true, true, true, true}));
        QCOMPARE(book.value("title").toString(), QStringLiteral("Проба список (99)"));
        // Widths close to the grid's: wider columns stay wider, in the grid's proportion.
        const QJsonArray widths = book.value("widths").toArray();
        QCOMPARE(widths.size(), 5);
        QVERIFY(widths[2].toDouble() > 2.5 * widths[1].toDouble()); // 220 px against 40 px
        QVERIFY(qAbs(widths[2].toDouble() - 220 / 7.0) < 4);
    }

    void csvReadBack()
    {
        const QString path = dir.filePath(QStringLiteral("список.csv"));
        gridexport::writeGrid(grid, path);
        const QJsonArray fileRows = readBack(path, 0).value("rows").toArray();
        QVERIFY(!fileRows.isEmpty());
        QCOMPARE(fileRows.first().toArray(), (QJsonArray{"Дата", "№", "Наименование", "Сумма (р.)", "Кол-во"}));
        QCOMPARE(QJsonArray::fromVariantList(fileRows.toVariantList().mid(1)), expectedRows(true));
    }

    // A report's heading stands above the titles, the titles bold under it.
    void headingAboveTitles()
    {
        Sheet::setHeading(grid, {QStringLiteral("Сдельная оплата"), QStringLiteral("Период с 01.03.2026 по 31.03.2026")});
        const QString path = dir.filePath(QStringLiteral("отчёт.xlsx"));
        gridexport::writeGrid(grid, path);
        Sheet::setHeading(grid, {});
        const QJsonObject book = readBack(path, 3);
        const QJsonArray fileRows = book.value("rows").toArray();
        QCOMPARE(fileRows[0].toArray().first().toString(), QStringLiteral("Сдельная оплата"));
        QCOMPARE(fileRows[1].toArray().first().toString(), QStringLiteral("Период с 01.03.2026 по 31.03.2026"));
        QCOMPARE(fileRows[3].toArray().first().toString(), QStringLiteral("Дата"));
        QCOMPARE(book.value("bold").toArray().first().toBool(), true);
        QCOMPARE(fileRows.size(), 3 + 1 + 5);
    }

    // Ctrl+E on the focused grid asks for the file and writes it; the same action is in the
    // grid's context menu.
    void keyOnTheGrid()
    {
        QAction* action = grid->findChild<QAction*>(QStringLiteral("ExportAction"));
        QVERIFY(action);
        QVERIFY(grid->actions().contains(action));
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

        window->show();
        window->activateWindow();
        grid->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QString path = dir.filePath(QStringLiteral("по-клавише.csv"));
        ModalDriver driver;
        driver.then([&](QWidget* modal) {
                  auto* files = qobject_cast<QFileDialog*>(modal);
                  QVERIFY(files);
                  // Typed into the name box, as a user does.
                  auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  QVERIFY(name);
                  name->setText(path);
                  static_cast<QDialog*>(files)->accept();
              })
            .answer();
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        QTRY_VERIFY(driver.finished());
        QVERIFY(driver.unexpected().isEmpty());
        QVERIFY2(driver.messages().join(' ').contains(QStringLiteral("по-клавише.csv")), qPrintable(driver.messages().join(' ').replace('\n', ' ')));
        QCOMPARE(readBack(path, 0).value("rows").toArray().size(), 1 + 5);
        window->hide();
    }

    // A file that cannot be written is reported, and leaves nothing behind.
    void unwritableFolder()
    {
        for (const char* name : {"нет/такой/папки.xlsx", "нет/такой/папки.csv"}) {
            const QString path = dir.filePath(QString::fromUtf8(name));
            QString error;
            try {
                gridexport::writeGrid(grid, path);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            QVERIFY2(error.startsWith(QStringLiteral("Не удалось сохранить файл")), qPrintable(error));
            QVERIFY(!QFile::exists(path));
            QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        }
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
