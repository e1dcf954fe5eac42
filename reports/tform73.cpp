/*
 * Builds the output report from three queries over one period: work per product and operation,
 * goods received into stock, and finished pieces per day. build checks the period, stores it,
 * re-reads all three queries, heads the second grid, hides the money columns for logins without
 * pay rights and refills the chart. fillChart turns the daily rows into m_perDay, a map with a key
 * for each date of the period. That map feeds both the bar chart and finishedPerDay. Printing
 * takes both grids as tables and the chart drawn as an image of a fixed size.
 */
#include "reports/tform73.h"
#include "app/accessrules.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "reports/sheet.h"
#include "shopfloor/tform45.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>

FormRef<TForm73> Form73;

const char* const TForm73::kOperationsSql =
    "select * from reports.output_operations(:d_from, :d_to) order by is_total, marka, i_id, orderby, vid_oper, o_id";
const char* const TForm73::kReceivedSql =
    "select * from reports.output_received(:d_from, :d_to) order by is_total, marka, id_gds";
// This query has no ORDER BY; the chart gets its date order from the QMap keys.
const char* const TForm73::kDailySql = "select * from reports.output_daily(:d_from, :d_to)";

namespace {

// Numeric columns share this right alignment.
const auto kRight = Qt::AlignRight | Qt::AlignVCenter;

QVector<GridColumn> operationColumns()
{
    return {
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 240},
        {QStringLiteral("vid_oper"), QStringLiteral("Операция"), 170},
        {QStringLiteral("quantity"), QStringLiteral("Кол-во"), 80, kRight},
        {QStringLiteral("defects"), QStringLiteral("Брак"), 60, kRight},
        {QStringLiteral("labour"), QStringLiteral("Работа (р.)"), 105, kRight, 2},
    };
}

QVector<GridColumn> receivedColumns()
{
    return {
        {QStringLiteral("marka"), QStringLiteral("Принято на склад"), 240},
        {QStringLiteral("quantity"), QStringLiteral("Кол-во"), 80, kRight},
        {QStringLiteral("cost"), QStringLiteral("Себестоимость (р.)"), 145, kRight, 2},
        {QStringLiteral("unit_cost"), QStringLiteral("Цена ед. (р.)"), 105, kRight, 2},
    };
}

} // namespace

TForm73::TForm73(QWidget* parent) : ReportForm("Form73", QStringLiteral("Выпуск продукции (73)"), parent)
{
    operations = ownQuery("operations", kOperationsSql);
    received = ownQuery("received", kReceivedSql);
    daily = ownQuery("daily", kDailySql);

    QHBoxLayout* inputs = periodInputs(DateT1, DateT2);
    // Both grids are the same height and sit side by side, each under its own caption.
    DBGrid1 = reportGrid(this, "DBGrid1", QStringLiteral("Выпуск по операциям"), operations, operationColumns(), 330);
    DBGrid2 = reportGrid(this, "DBGrid2", QStringLiteral("Принято на склад"), received, receivedColumns(), 330);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Готовая продукция по дням, шт."));
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The chart object is owned by the view, which replaces its series and axes on each build.
    Chart1 = formkit::named(new QChartView(chart, this), "Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setAccessibleName(chart->title());
    Chart1->setFixedHeight(300);

    Label3 = formkit::named(new QLabel(QStringLiteral("Выпуск по изделиям и операциям"), this), "Label3");
    Label4 = formkit::named(new QLabel(QStringLiteral("Готовая продукция, принятая на склад"), this), "Label4");

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(Label3);
    left->addWidget(DBGrid1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label4);
    right->addWidget(DBGrid2);
    lists->addLayout(left);
    lists->addLayout(right);
    auto* body = new QVBoxLayout;
    body->addLayout(lists);
    body->addWidget(Chart1);
    finish(inputs, body);
}

void TForm73::setDefaults()
{
    setCurrentMonth(DateT1, DateT2);
}

void TForm73::build()
{
    // A rejected period leaves the grids, the chart and the stored period as last built.
    if (!checkPeriod(DateT1->date(), DateT2->date()))
        return;
    m_from = DateT1->date();
    m_to = DateT2->date();
    // All three queries get the same two dates, so the lists and the chart always cover one
    // period.
    for (Query* q : {operations, received, daily}) {
        q->close();
        q->setParam(QStringLiteral("d_from"), m_from);
        q->setParam(QStringLiteral("d_to"), m_to);
        q->open();
    }
    // The second grid gets its own heading, "Выпуск продукции: принято на склад" and the period,
    // used when it is printed.
    Sheet::setHeading(DBGrid2, {reportTitle() + QStringLiteral(": принято на склад"), reportPeriod()});
    // The money columns are checked again on each build against the current login.
    showMoneyColumns();
    fillChart();
}

void TForm73::showMoneyColumns()
{
    // The database gives no money figures to a login that may not see pay; the columns go too.
    const bool pay = accessrules::seesPay(Form45->user_login);
    // The indexes follow the column lists above: 4 is "labour" in the operations grid, and 2 and 3
    // are "cost" and "unit_cost" in the received grid. A change to those lists must change these
    // numbers too.
    DBGrid1->setColumnHidden(4, !pay);
    DBGrid2->setColumnHidden(2, !pay);
    DBGrid2->setColumnHidden(3, !pay);
}

void TForm73::fillChart()
{
    m_perDay.clear();
    // Each date of a valid period up to 367 days starts at 0, so days without output still get a
    // bar. For 1 to 31 March the map has 31 keys. A longer or reversed period gets only the dates
    // the query returns.
    if (m_from.isValid() && m_to.isValid() && m_from <= m_to && m_from.daysTo(m_to) <= 366)
        for (QDate d = m_from; d <= m_to; d = d.addDays(1))
            m_perDay.insert(d, 0);
    const int dayColumn = daily->columnIndex(QStringLiteral("data"));
    const int finishedColumn = daily->columnIndex(QStringLiteral("finished"));
    // Query rows overwrite the zeros; a date outside the period adds a key of its own.
    for (int row = 0; row < daily->recordCount(); ++row)
        m_perDay[daily->valueAt(row, dayColumn).toDate()] = daily->valueAt(row, finishedColumn).toDouble();

    QChart* chart = Chart1->chart();
    // The previous series and axes are removed first, so a rebuild does not stack a second set of
    // bars and axes.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    auto* set = new QBarSet(QStringLiteral("Готово, шт."));
    set->setColor(QColor(46, 94, 170));
    QStringList days;
    double top = 0;
    for (auto it = m_perDay.cbegin(); it != m_perDay.cend(); ++it) {
        *set << it.value();
        // With more than 31 bars the labels read "dd.MM" and stand on end; otherwise only the day
        // number is shown, such as "7".
        days << it.key().toString(m_perDay.size() > 31 ? QStringLiteral("dd.MM") : QStringLiteral("d"));
        top = qMax(top, it.value());
    }
    auto* series = new QBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(days);
    x->setLabelsAngle(m_perDay.size() > 31 ? -90 : 0);
    auto* y = new QValueAxis;
    // A peak of 200 gives a range of 0 to 220 before applyNiceNumbers rounds it. When every day is
    // 0, the range 0 to 1 keeps the axis usable.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

QString TForm73::reportTitle() const
{
    return QStringLiteral("Выпуск продукции");
}

QString TForm73::reportPeriod() const
{
    return QStringLiteral("Период ") + periodText(m_from, m_to);
}

QVector<Sheet> TForm73::printedTables() const
{
    // The printout holds both lists, operations first.
    return {reportSheet(DBGrid1), reportSheet(DBGrid2)};
}

QImage TForm73::printedPicture() const
{
    // The chart drawn at a fixed size, whatever the screen's size.
    QImage image(820, 300, QImage::Format_ARGB32_Premultiplied);
    // The format has an alpha channel, so without this fill the chart's background would come out
    // transparent.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole chart scene is scaled into the 820 by 300 target, whatever size the view has on
    // screen.
    Chart1->chart()->scene()->render(&painter, QRectF(0, 0, 820, 300), Chart1->chart()->sceneBoundingRect());
    return image;
}
