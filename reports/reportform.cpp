/*
 * Shared base of the report screens. The constructor makes and connects the five buttons; a
 * subclass builds its inputs and body and then calls finish to lay them out. Button1Click runs the
 * subclass's build and then stamps the main grid's heading with reportTitle and reportPeriod.
 * Print and PDF work from printed(), and export works from mainGrid(). The free helpers make
 * report grids and sheets that shade or bold the is_total row, and the month and period values.
 */
#include "reports/reportform.h"
#include "data/datamodule6.h"
#include "data/datasetmodel.h"
#include "ui/datepicker.h"
#include "reports/gridexport.h"
#include "reports/sheet.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>

// Only buttons are made here; a virtual call in this constructor would not reach the subclass, so
// layout and defaults wait for finish and runFromMenu.
ReportForm::ReportForm(const char* name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setModal(true);
    Button1 = formkit::button("Button1", QStringLiteral("Сформировать"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Печать"), this);
    Button3 = formkit::button("Button3", QStringLiteral("PDF"), this);
    Button4 = formkit::button("Button4", QStringLiteral("Экспорт"), this);
    Button5 = formkit::button("Button5", QStringLiteral("Выход"), this);
    Button2->setToolTip(QStringLiteral("Предварительный просмотр и печать"));
    Button3->setToolTip(QStringLiteral("Сохранить отчёт в файл PDF"));
    Button4->setToolTip(QStringLiteral("Сохранить список в файл Excel или CSV (%1)")
                            .arg(gridexport::kKey.toString(QKeySequence::NativeText)));
    on(Button1, &QPushButton::clicked, this, &ReportForm::Button1Click);
    on(Button2, &QPushButton::clicked, this, &ReportForm::Button2Click);
    on(Button3, &QPushButton::clicked, this, &ReportForm::Button3Click);
    on(Button4, &QPushButton::clicked, this, &ReportForm::Button4Click);
    on(Button5, &QPushButton::clicked, this, &ReportForm::Button5Click);
}

void ReportForm::finish(QLayout* inputs, QLayout* body, std::initializer_list<QWidget*> extraButtons)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    if (inputs)
        top->addLayout(inputs);
    top->addWidget(Button1);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    // Subclass buttons come first at the left, then Print, PDF and Export; the stretch pushes
    // Выход to the right edge.
    QVector<QWidget*> left(extraButtons);
    left << Button2 << Button3 << Button4;
    auto* bottom = new QHBoxLayout;
    for (QWidget* w : left)
        bottom->addWidget(w);
    bottom->addStretch(1);
    bottom->addWidget(Button5);
    layout->addLayout(bottom);
    // Escape acts as a click on Выход, which rejects the dialog.
    escapekey::clicks(this, Button5);
    applyWindowFrame(this, true);
}

void ReportForm::runFromMenu()
{
    // Defaults are set before the first build, so the opening report uses them.
    setDefaults();
    // The report is made before the screen shows; an error is shown and the screen opens empty.
    guarded([this] { Button1Click(); });
    exec();
}

void ReportForm::Button1Click()
{
    // The cursor is restored on both paths. The heading is set only after a successful build, so a
    // failed build leaves the previous heading.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        build();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    Sheet::setHeading(mainGrid(), {reportTitle(), reportPeriod()});
}

void ReportForm::Button2Click()
{
    // printed() is assembled anew on each click, from the report last made.
    reportprint::preview(this, printed());
}

void ReportForm::Button3Click()
{
    reportprint::askAndSavePdf(this, printed());
}

void ReportForm::Button4Click()
{
    gridexport::exportGrid(mainGrid());
}

void ReportForm::Button5Click()
{
    reject();
}

Query* ReportForm::ownQuery(const char* name, const char* sql)
{
    // Parented to the screen, which owns and deletes the query.
    auto* query = new Query(DataModule6->ADO_DB, QString::fromUtf8(sql), this);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}

QHBoxLayout* ReportForm::periodInputs(DatePicker*& from, DatePicker*& to)
{
    // The object names DateT1, DateT2, Label1 and Label2 are fixed here for every screen that uses
    // a period.
    from = formkit::named(new DatePicker(this), "DateT1");
    to = formkit::named(new DatePicker(this), "DateT2");
    auto* row = new QHBoxLayout;
    row->addWidget(formkit::labelFor(from, QStringLiteral("С:"), "Label1"));
    row->addWidget(from);
    row->addWidget(formkit::labelFor(to, QStringLiteral("по:"), "Label2"));
    row->addWidget(to);
    return row;
}

void ReportForm::setCurrentMonth(DatePicker* from, DatePicker* to)
{
    const QDate today = QDate::currentDate();
    // lastOfMonth uses daysInMonth, so a leap-year February ends on the 29th and other months on
    // their own last day.
    from->setDate(firstOfMonth(today));
    to->setDate(lastOfMonth(today));
}

bool ReportForm::checkPeriod(const QDate& from, const QDate& to)
{
    // Equal dates pass, giving a one-day period.
    if (from <= to)
        return true;
    msg::error(QStringLiteral("Начало периода позже его окончания!"));
    return false;
}

PrintedReport ReportForm::printed() const
{
    PrintedReport report;
    report.factory = reportprint::factoryName();
    report.title = reportTitle();
    report.period = reportPeriod();
    report.landscape = printedLandscape();
    // Tables and picture come from the virtuals; a null picture means paginate adds no picture.
    report.tables = printedTables();
    report.picture = printedPicture();
    return report;
}

QVector<Sheet> ReportForm::printedTables() const
{
    return {reportSheet(mainGrid())};
}

namespace {
bool isTotal(const Dataset* rows, int row)
{
    // No dataset, a closed one, or one without an is_total column gives -1, and every row then
    // counts as an ordinary row.
    const int column = rows && rows->isOpen() ? rows->columnIndex(QStringLiteral("is_total")) : -1;
    return column >= 0 && row >= 0 && row < rows->recordCount() && rows->valueAt(row, column).toBool();
}
} // namespace

DbGrid* reportGrid(QWidget* parent, const char* name, const QString& caption, Dataset* rows,
                   const QVector<GridColumn>& columns, int height)
{
    auto* grid = formkit::named(new DbGrid(parent), name);
    grid->setAccessibleName(caption);
    grid->setDataset(rows);
    grid->setColumns(columns);
    QFont titleFont = grid->font();
    titleFont.setBold(true);
    grid->setTitleFont(titleFont);
    // Example: a vertical header 20 wide, a scrollbar 16 and a frame 1 with columns 280 and 120
    // give 20 + 16 + 2 + 400 = 438. This makes all columns fit without horizontal scrolling.
    int width = grid->verticalHeader()->width() + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth();
    for (const GridColumn& c : columns)
        width += c.width;
    grid->setFixedSize(width, height);
    // The lambda keeps the rows pointer, so the dataset must outlive the grid.
    grid->setRowColor([rows](int row) { return isTotal(rows, row) ? QColor(235, 235, 235) : QColor(); });
    return grid;
}

Sheet reportSheet(const DbGrid* grid)
{
    Sheet sheet = Sheet::fromGrid(grid);
    Dataset* rows = grid->dataset();
    // boldRow asks the dataset when the sheet is printed, so it reflects the rows at that moment.
    sheet.boldRow = [rows](int row) { return isTotal(rows, row); };
    return sheet;
}

QDate firstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate lastOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

QString periodText(const QDate& from, const QDate& to)
{
    // Both dates use dd.MM.yyyy, matching the header example.
    return QStringLiteral("с %1 по %2").arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}
