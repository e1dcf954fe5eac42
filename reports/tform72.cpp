/*
 * Shows one worker's work records for a period in a modal window opened from the piecework report.
 * showRecords stores the worker, the name and the period, then calls Button1Click, sets the
 * heading label and blocks in exec. The records query is closed once the window is dismissed.
 * build reads only the stored values, so they must be set before it runs. The title and period
 * text used for printing come from the same stored values.
 */
#include "reports/tform72.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm72> Form72;

// The three parameters are filled by build from the values stored in showRecords.
const char* const TForm72::kRecordsSql = "select * from reports.piecework_records(:d_from, :d_to, :w_id)";

namespace {
QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    return {
        {QStringLiteral("data"), QStringLiteral("Дата"), 80, centre},
        {QStringLiteral("smena"), QStringLiteral("Смена"), 50, centre},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 230},
        {QStringLiteral("vid_oper"), QStringLiteral("Операция"), 150},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 70, right},
        {QStringLiteral("brak"), QStringLiteral("Брак"), 50, right},
        {QStringLiteral("time"), QStringLiteral("Часы"), 50, right},
        {QStringLiteral("cena"), QStringLiteral("Цена"), 70, right},
        {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), 85, right, 2},
        {QStringLiteral("id_doc"), QStringLiteral("№ ЗВП"), 60, right},
        {QStringLiteral("ok"), QStringLiteral("OK"), 37, centre},
    };
}
} // namespace

TForm72::TForm72(QWidget* parent) : ReportForm("Form72", QStringLiteral("Работы за период (72)"), parent)
{
    records = ownQuery("records", kRecordsSql);
    Label1 = formkit::named(new QLabel(this), "Label1");
    // Only the heading label is bold, so the worker and the period stand out above the grid.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    DBGrid1 = reportGrid(this, "DBGrid1", QStringLiteral("Работы за период"), records, columns(), 440);
    Button1->hide(); // the records of the worker chosen in the piecework report, nothing to choose here

    auto* inputs = new QHBoxLayout;
    inputs->addWidget(Label1);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1);
    finish(inputs, body);
}

void TForm72::showRecords(int workerId, const QString& workerName, const QDate& from, const QDate& to)
{
    // These must be set before Button1Click, since build reads them.
    m_worker = workerId;
    m_name = workerName;
    m_from = from;
    m_to = to;
    Button1Click();
    // The label shows, for example, the worker's name, a comma and the period text.
    Label1->setText(m_name + QStringLiteral(", ") + periodText(m_from, m_to));
    // exec blocks until the window closes; the query is closed afterwards, so each call starts
    // from a closed query.
    exec();
    records->close();
}

void TForm72::build()
{
    // The query is closed, given the stored worker and period, and opened again, so the grid holds
    // only that worker's rows.
    records->close();
    records->setParam(QStringLiteral("d_from"), m_from);
    records->setParam(QStringLiteral("d_to"), m_to);
    records->setParam(QStringLiteral("w_id"), m_worker);
    records->open();
}

QString TForm72::reportTitle() const
{
    // Unlike the other reports, the title carries the worker's name, so a printout names whose
    // records it holds.
    return QStringLiteral("Работы за период: ") + m_name;
}

QString TForm72::reportPeriod() const
{
    return QStringLiteral("Период ") + periodText(m_from, m_to);
}
