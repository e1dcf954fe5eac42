/*
 * Monthly timesheet report. The user picks a month, year and shift; build() passes them to the
 * timesheet query, gives the grid one column per day of that month, then opens the query. Cells
 * are coloured by cellColor, which the grid's delegate and the printed sheet both call: red where
 * that day's bit in marks is set, grey on weekends. The model's last row is drawn in bold as the
 * totals row.
 */
#include "reports/tform70.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

FormRef<TForm70> Form70;

// Ordering by is_total first keeps the totals row after the people, the row the delegate makes
// bold.
const char* const TForm70::kTimesheetSql =
    "select * from reports.timesheet(:year, :month, :smena) order by is_total, fio, w_id";

namespace {

constexpr int kNameWidth = 240;
constexpr int kDayWidth = 30;
constexpr int kHoursWidth = 50;
constexpr int kDaysWidth = 44;
const QColor kWeekend(224, 224, 224);
const QColor kMarked(255, 170, 170);

const QStringList kShifts = {QStringLiteral("Смена №1"), QStringLiteral("Смена №2"), QStringLiteral("Смена №3"),
                             QStringLiteral("Переработка"), QStringLiteral("Все смены")};

// Paints the weekend columns, the marked cells and the totals row as the report shows them.
class TimesheetDelegate : public QStyledItemDelegate {
public:
    TimesheetDelegate(const TForm70* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor color = m_form->cellColor(index.row(), index.column());
        if (color.isValid())
            option->backgroundBrush = color;
        const int total = index.model()->rowCount() - 1;
        if (index.row() == total)
            option->font.setBold(true);
    }

private:
    const TForm70* m_form;
};

} // namespace

TForm70::TForm70(QWidget* parent) : ReportForm("Form70", QStringLiteral("Табель за месяц (70)"), parent)
{
    timesheet = ownQuery("timesheet", kTimesheetSql);

    ComboBox1 = formkit::named(new QComboBox(this), "ComboBox1");
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    for (int m = 1; m <= 12; ++m)
    {
        QString name = ru.standaloneMonthName(m);
        // Standalone month names come in lower case in Russian, so the first letter is raised for
        // the list; each item carries its month number 1 to 12.
        name[0] = name[0].toUpper();
        ComboBox1->addItem(name, m);
    }
    SpinBox1 = formkit::named(new QSpinBox(this), "SpinBox1");
    SpinBox1->setRange(2000, 2100);
    ComboBox2 = formkit::named(new QComboBox(this), "ComboBox2");
    // The first four shifts carry 1 to 4 as data and Все смены carries 0, the value build() passes
    // as smena.
    for (int i = 0; i < kShifts.size(); ++i)
        ComboBox2->addItem(kShifts[i], i < 4 ? i + 1 : 0);

    // As wide as the longest month.
    QVector<GridColumn> longest{{QStringLiteral("fio"), {}, kNameWidth}};
    // Thirty-one day columns make the grid wide enough for any month from the start; build()
    // replaces them with the chosen month's days.
    for (int day = 1; day <= 31; ++day)
        longest.append({QStringLiteral("d%1").arg(day), {}, kDayWidth});
    longest << GridColumn{QStringLiteral("hours"), {}, kHoursWidth} << GridColumn{QStringLiteral("days"), {}, kDaysWidth};
    DBGrid1 = reportGrid(this, "DBGrid1", QStringLiteral("Табель"), timesheet, longest, 520);
    DBGrid1->setItemDelegate(new TimesheetDelegate(this, DBGrid1));

    Label4 = formkit::named(new QLabel(QStringLiteral("Серым отмечены выходные дни, красным — дни, в которые часы табеля "
                                                      "не равны сумме часов по записям журнала."),
                                       this),
                            "Label4");

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(formkit::labelFor(ComboBox1, QStringLiteral("Месяц:"), "Label1"));
    inputs->addWidget(ComboBox1);
    inputs->addWidget(formkit::labelFor(SpinBox1, QStringLiteral("Год:"), "Label2"));
    inputs->addWidget(SpinBox1);
    inputs->addWidget(formkit::labelFor(ComboBox2, QStringLiteral("Смена:"), "Label3"));
    inputs->addWidget(ComboBox2);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1);
    body->addWidget(Label4);
    setDefaults();
    finish(inputs, body);
}

void TForm70::setDefaults()
{
    const QDate today = QDate::currentDate();
    ComboBox1->setCurrentIndex(today.month() - 1);
    SpinBox1->setValue(today.year());
    ComboBox2->setCurrentIndex(0);
}

void TForm70::build()
{
    const int month = ComboBox1->currentData().toInt();
    const int year = SpinBox1->value();
    const int shift = ComboBox2->currentData().toInt();
    // The query is closed before its parameters change and opened again only after the grid has
    // the month's columns.
    timesheet->close();
    timesheet->setParam(QStringLiteral("year"), year);
    timesheet->setParam(QStringLiteral("month"), month);
    timesheet->setParam(QStringLiteral("smena"), shift);
    // Kept for the title, the period and the colours, which follow the month and shift of the last
    // build, not the current inputs.
    m_month = QDate(year, month, 1);
    m_shift = shift;

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    QVector<GridColumn> columns{{QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), kNameWidth}};
    // February of a leap year gives 29 day columns, so the hours and days columns come right after
    // day 29.
    for (int day = 1; day <= m_month.daysInMonth(); ++day)
        columns.append({QStringLiteral("d%1").arg(day), QString::number(day), kDayWidth, right});
    columns.append({QStringLiteral("hours"), QStringLiteral("Часы"), kHoursWidth, right});
    columns.append({QStringLiteral("days"), QStringLiteral("Дни"), kDaysWidth, right});
    DBGrid1->setColumns(columns);
    timesheet->open();
}

QString TForm70::reportTitle() const
{
    // Shift data 0 is Все смены at index 4; any other shift n sits at index n-1, so shift 2 gives
    // Смена №2.
    return QStringLiteral("Табель за месяц, ") + kShifts.value(m_shift == 0 ? 4 : m_shift - 1);
}

QString TForm70::reportPeriod() const
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    return ru.standaloneMonthName(m_month.month()) + QLatin1Char(' ') + QString::number(m_month.year())
         + QStringLiteral(" г. (") + periodText(m_month, lastOfMonth(m_month)) + QLatin1Char(')');
}

int TForm70::dayOfColumn(int column) const
{
    const int day = column; // column 0 is the name, then the days in order
    // Returns 0 for the name column, for the hours and days columns after the last day, and while
    // no month is set.
    return m_month.isValid() && day >= 1 && day <= m_month.daysInMonth() ? day : 0;
}

bool TForm70::isMarked(int row, int day) const
{
    const int column = timesheet->columnIndex(QStringLiteral("marks"));
    if (column < 0 || row < 0 || row >= timesheet->recordCount() || day < 1 || day > 31)
        return false;
    // marks holds one bit per day, day 1 in the lowest bit: marks 16 sets only bit 4, which marks
    // day 5.
    return (timesheet->valueAt(row, column).toLongLong() >> (day - 1)) & 1;
}

bool TForm70::isWeekend(int day) const
{
    return m_month.isValid() && day >= 1 && day <= m_month.daysInMonth()
        && QDate(m_month.year(), m_month.month(), day).dayOfWeek() >= 6;
}

QColor TForm70::cellColor(int row, int column) const
{
    const int day = dayOfColumn(column);
    // No colour while the query is closed.
    if (!day || !timesheet->isOpen())
        return {};
    // A marked weekend cell is red, because the mark is checked first.
    if (isMarked(row, day))
        return kMarked;
    if (isWeekend(day))
        return kWeekend;
    return {};
}

QVector<Sheet> TForm70::printedTables() const
{
    Sheet sheet = reportSheet(DBGrid1);
    // The printed table gets the screen's colours through this hook; it captures this, so the
    // sheet must not outlive the form.
    sheet.background = [this](int row, int column) { return cellColor(row, column); };
    return {sheet};
}
