/*
 * Builds the piecework report. The constructor wires the piecework and department queries to the
 * period pickers, a department lookup and the grid. setDefaults picks the current month and
 * reloads the departments with "all" chosen. build checks the period, remembers it together with
 * the chosen department's caption, and re-reads the piecework query. That remembered period, not
 * the pickers, is what the printed heading and the worker's records use, so a period changed in
 * the pickers but not yet built does not reach them. A double-click and "Работы" both end in
 * Button6Click, which opens TForm72 for the current worker row.
 */
#include "reports/tform71.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "reports/tform72.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm71> Form71;

// Sorting by is_total first keeps the totals row after the worker rows. Worker rows follow in name
// order, and w_id separates two workers with the same name.
const char* const TForm71::kPieceworkSql =
    "select * from reports.piecework(:d_from, :d_to, :id_department) order by is_total, fio, w_id";
// The "all departments" row gets key 0 and k = 0, so it sorts above the departments, which sort by
// caption. A department with id 0 is left out, so key 0 can only mean "all".
const char* const TForm71::kDepartmentsSql =
    "select 0 as id, 'Все подразделения' as s_caption, 0 as k union all "
    "select id, s_caption, 1 from cmn_department.department where id <> 0 order by k, s_caption";

namespace {
QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 250},
        {QStringLiteral("department"), QStringLiteral("Подразделение"), 180},
        {QStringLiteral("records"), QStringLiteral("Записей"), 70, right},
        {QStringLiteral("pieces"), QStringLiteral("Изготовлено"), 95, right},
        {QStringLiteral("defects"), QStringLiteral("Брак"), 60, right},
        {QStringLiteral("hours"), QStringLiteral("Часы"), 60, right},
        {QStringLiteral("pay"), QStringLiteral("Сумма (р.)"), 110, right, 2},
    };
}
} // namespace

TForm71::TForm71(QWidget* parent) : ReportForm("Form71", QStringLiteral("Сдельная оплата (71)"), parent)
{
    // The department list feeds the lookup below, and the piecework query feeds the grid; both are
    // created before the widgets that use them.
    piecework = ownQuery("piecework", kPieceworkSql);
    departments = ownQuery("departments", kDepartmentsSql);

    QHBoxLayout* inputs = periodInputs(DateT1, DateT2);
    LCB_department = formkit::named(new LookupCombo(this), "LCB_department");
    LCB_department->setLookup(departments, QStringLiteral("id"), QStringLiteral("s_caption"));
    LCB_department->setMinimumWidth(220);

    DBGrid1 = reportGrid(this, "DBGrid1", QStringLiteral("Сдельная оплата"), piecework, columns(), 480);
    // A double-click does exactly what "Работы" does.
    on(DBGrid1, &DbGrid::rowDoubleClicked, this, &TForm71::DBGrid1DblClick);

    Button6 = formkit::button("Button6", QStringLiteral("Работы"), this);
    Button6->setToolTip(QStringLiteral("Записи журнала выбранного работника за период"));
    on(Button6, &QPushButton::clicked, this, &TForm71::Button6Click);
    Label4 = formkit::named(new QLabel(QStringLiteral("Двойной щелчок по строке или «Работы» — записи работника за период."), this),
                            "Label4");

    inputs->addWidget(formkit::labelFor(LCB_department, QStringLiteral("Подразделение:"), "Label3"));
    inputs->addWidget(LCB_department);
    auto* body = new QVBoxLayout;
    body->addWidget(DBGrid1);
    body->addWidget(Label4);
    finish(inputs, body, {Button6});
}

void TForm71::setDefaults()
{
    setCurrentMonth(DateT1, DateT2);
    // Closing before opening makes the list read again, so departments added since the last
    // opening are offered.
    departments->close();
    departments->open();
    // Key 0 is the "Все подразделения" row, so a fresh report covers every department.
    LCB_department->setKeyValue(0);
}

void TForm71::build()
{
    // build can run before setDefaults has opened the list; it is opened here and set to "all", so
    // keyOrZero below gives 0.
    if (!departments->isOpen()) {
        departments->open();
        LCB_department->setKeyValue(0);
    }
    // A rejected period returns before anything is stored, so the grid, the remembered period and
    // the department stay as last built.
    if (!checkPeriod(DateT1->date(), DateT2->date()))
        return;
    m_from = DateT1->date();
    m_to = DateT2->date();
    // The caption is kept only for a real department; for "all" it stays empty, and reportPeriod
    // then adds no department part.
    m_department = LCB_department->keyOrZero() ? LCB_department->currentText() : QString();
    piecework->close();
    piecework->setParam(QStringLiteral("d_from"), m_from);
    piecework->setParam(QStringLiteral("d_to"), m_to);
    // The same key that chose the caption is passed, with 0 meaning every department.
    piecework->setParam(QStringLiteral("id_department"), LCB_department->keyOrZero());
    piecework->open();
}

QString TForm71::reportTitle() const
{
    return QStringLiteral("Сдельная оплата");
}

QString TForm71::reportPeriod() const
{
    QString text = QStringLiteral("Период ") + periodText(m_from, m_to);
    // For department "Цех 2" the text becomes "Период " plus the period, then ", подразделение:
    // Цех 2"; for "all" it ends after the period.
    if (!m_department.isEmpty())
        text += QStringLiteral(", подразделение: ") + m_department;
    return text;
}

void TForm71::DBGrid1DblClick()
{
    Button6Click();
}

void TForm71::Button6Click()
{
    // When the report is not built or found no rows, there is no worker to open.
    if (!piecework->isOpen() || piecework->isEmpty())
        return;
    // recNo counts from 1 and valueAt from 0, so the third row (recNo 3) is read as row 2.
    const int row = piecework->recNo() - 1;
    if (piecework->valueAt(row, piecework->columnIndex(QStringLiteral("is_total"))).toBool())
        return; // the totals row has no records of its own
    // The period passed is the one the list was built for, not what the pickers show now.
    Form72->showRecords(piecework->field(QStringLiteral("w_id")).asInt(), piecework->field(QStringLiteral("fio")).asString(),
                        m_from, m_to);
}
