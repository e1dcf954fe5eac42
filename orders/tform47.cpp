#include "orders/tform47.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/stockaction.h"
#include "orders/tform57.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/windowframe.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm47> Form47;

using formkit::button;
using formkit::named;

namespace {

// Items of this nomenclature kind (paints) are issued only together with their line's
// material row.
constexpr int kIssuedWithLineKind = 7;

// The operations of every process of the line's product, only while the line is in state 1.
const char* const kTpOperation =
    "SELECT as1.id , as1.cnt, pt.id as id_tp, o.id as id_operation, o.orderby from mnf_proc_tech.proc_tech pt, "
    "mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, mnf_operation.operation o, "
    "mnf_operation.operation_type ot where id_ii = ii.id and as1.state=1 and pt.id_inventory_items = ii.id and "
    "o.id_proc_tech = pt.id and o.id_type =ot.id and as1.id=:id_app_spec";
// The line's paint hand-out row: its warehouse and item.
const char* const kRalStk =
    "SELECT so.id_stock_out, so.id_gds FROM stk_stocks.spec_out so, mnf_app.app_spec as2 where so.id_gds = "
    "as2.id_ral and so.id_app_spec=:id_app_spec";
// The value of the line's paint row.
const char* const kRalPrice =
    "SELECT (so.price*so.cnt_gds)::t_money as price, so.id_stock_out  FROM stk_stocks.spec_out so where "
    "so.id_gds = :ii_id and id_app_spec=:id_app_spec";

Refusal refusal(const char* text)
{
    return {QString::fromUtf8(text)};
}

} // namespace

TForm47::TForm47(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("Потребность ТМЦ (47)"));

    DBGridEh1 = named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(QStringLiteral("Строки отгрузки"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn warehouse{QStringLiteral("s_caption"), QStringLiteral("Склад отгрузки"), 220};
    warehouse.ellipsis = true;
    warehouse.button = QStringLiteral("Выбрать склад отгрузки");
    DBGridEh1->setColumns({
        {QStringLiteral("marka"), QStringLiteral("Марка"), 250},
        warehouse,
        {QStringLiteral("cnt_gds"), QStringLiteral("Количество"), 90, right},
        {QStringLiteral("msm_caption"), QStringLiteral("Ед. изм."), 60, Qt::AlignCenter},
        {QStringLiteral("d_datetime"), QStringLiteral("Дата"), 150, Qt::AlignCenter},
        {QStringLiteral("id_app_doc"), QStringLiteral("Заявка"), 70, right},
        {QStringLiteral("id_app_spec"), QStringLiteral("Стр. спец."), 80, right},
        {QStringLiteral("yesno"), QStringLiteral("Отпущено"), 80, Qt::AlignCenter},
    });
    DBGridEh1->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridEh1->setDataset(DataModule6->spec_out);

    Button1 = button("Button1", QStringLiteral("Отгрузить"), this);
    Button1->setDefault(true);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setAccessibleName(QStringLiteral("Поиск"));
    Button2 = button("Button2", QStringLiteral("Выход"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(formkit::buttonRow({Button1, Edit1}, {Button2}));

    on(Button1, &QPushButton::clicked, this, &TForm47::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm47::Button2Click);
    on(DBGridEh1, &DbGrid::rowDoubleClicked, this, &TForm47::Button1Click);
    DBGridEh1->setRowAction(Button1);
    on(DBGridEh1, &DbGrid::ellipsisClicked, this, &TForm47::DBGridEh1EditButtonClick);

    applyWindowFrame(this, 1080, 560, true);
}

void TForm47::showHandOut()
{
    Tag = 0;
    DataModule6->spec_out->open();
    Button1->setVisible(true);
    exec();
    DataModule6->spec_out->close();
}

// Closing the screen switches the list's client-side filter off and closes it.
void TForm47::done(int result)
{
    DataModule6->spec_out->setFiltered(false);
    DataModule6->spec_out->close();
    QDialog::done(result);
}

void TForm47::Button2Click()
{
    close();
}

// The warehouse of the current row, while it is not issued.
void TForm47::DBGridEh1EditButtonClick()
{
    Dataset* rows = DataModule6->spec_out;
    if (!rows->active() || rows->isEmpty() || rows->field(QStringLiteral("accept")).asBool())
        return;
    Query* warehouses = Form57->stk_id;
    warehouses->close();
    warehouses->setParam(QStringLiteral("id_ii"), rows->field(QStringLiteral("ii_id")).asLongLong());
    warehouses->open();
    Form57->spec_out_id = rows->field(QStringLiteral("id")).asLongLong();
    Form57->exec();
    warehouses->close();
}

// Issue of the current row's line. The line and its hand-out rows are locked and read afresh,
// with the stock rows of their items; every check is made on those figures, and the line moves
// to state 2 only from state 1, so two workstations cannot both issue it.
void TForm47::Button1Click()
{
    Dataset* rows = DataModule6->spec_out;
    if (!rows->active() || rows->isEmpty())
        return;
    if (rows->field(QStringLiteral("id_nom")).asInt() == kIssuedWithLineKind || rows->field(QStringLiteral("accept")).asBool())
        return;
    const qlonglong rowId = rows->field(QStringLiteral("id")).asLongLong();
    const qlonglong lineId = rows->field(QStringLiteral("id_app_spec")).asLongLong();
    const auto reread = [rows] { listrefresh::reopenKeepingRow(rows); };
    const auto bound = [lineId](const char* sql, QMap<QString, QVariant> params = {}) {
        params.insert(QStringLiteral("id_app_spec"), lineId);
        return Query::bind(QString::fromUtf8(sql), params);
    };

    const bool issued = runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            const ActionRows line =
                a.lock(QStringLiteral("select state, id_ral from mnf_app.app_spec where id = %1 for update").arg(lineId));
            a.check(!line.isEmpty() && line.value(0, QStringLiteral("state")).toInt() == 1, Refusal::changedElsewhere());
            const ActionRows handOut = a.lock(
                QStringLiteral("select id, id_gds, id_stock_out, accept::boolean as accept, "
                               "(price*cnt_gds::t_money)::numeric as all_price_gds "
                               "from stk_stocks.spec_out where id_app_spec = %1 order by id for update")
                    .arg(lineId));
            int current = -1;
            QVector<qlonglong> items;
            for (int r = 0; r < handOut.size(); ++r) {
                items << handOut.value(r, QStringLiteral("id_gds")).toLongLong();
                if (handOut.value(r, QStringLiteral("id")).toLongLong() == rowId)
                    current = r;
            }
            a.check(current >= 0 && !handOut.value(current, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            a.check(handOut.value(current, QStringLiteral("id_stock_out")).toLongLong() != 0,
                    refusal("Необходимо указать склад отгрузки ТМЦ!"));
            const ActionRows paintRow = a.rows(bound(kRalStk));
            const bool paintWithoutWarehouse =
                paintRow.isEmpty() || paintRow.value(0, QStringLiteral("id_stock_out")).toLongLong() == 0;
            a.check(!(line.value(0, QStringLiteral("id_ral")).toLongLong() > 0 && paintWithoutWarehouse),
                    refusal("Необходимо указать склад отгрузки для краски!"));
            const ActionRows operations = a.rows(bound(kTpOperation));
            a.check(!operations.isEmpty(), refusal("Нет опреаций!"));
            // The warehouses chosen must still hold the reserve for the rows' quantities.
            stockaction::lockStock(a, items);
            const QVariant covered = a.value(
                QStringLiteral("select coalesce(bool_and(coalesce(s.reserve, 0) >= so.cnt_gds), true) "
                               "from stk_stocks.spec_out so left join stk_stocks.stock s "
                               "on s.id_ii = so.id_gds and s.id_stock = so.id_stock_out "
                               "where so.id_app_spec = %1 and so.id_stock_out <> 0")
                    .arg(lineId));
            a.check(covered.toBool(), refusal("Недостаточно ТМЦ на складе!"));

            for (int r = 0; r < operations.size(); ++r) {
                const auto v = [&](const char* column) { return operations.value(r, QString::fromLatin1(column)); };
                a.exec(QStringLiteral("INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, "
                                      "orderby)VALUES(")
                       + QString::number(lineId) + QStringLiteral(", ") + QString::number(v("id_tp").toLongLong())
                       + QStringLiteral(", ") + QString::number(v("id_operation").toLongLong()) + QStringLiteral(", 0, ")
                       + DataModule6->normalize_number(v("cnt").toDouble()) + QStringLiteral(", ")
                       + QString::number(v("orderby").toLongLong()) + QStringLiteral(")"));
            }
            const qlonglong paint = paintRow.isEmpty() ? 0 : paintRow.value(0, QStringLiteral("id_gds")).toLongLong();
            const QVariant paintValue = a.value(bound(kRalPrice, {{QStringLiteral("ii_id"), paint}}));
            const double value = handOut.value(current, QStringLiteral("all_price_gds")).toDouble()
                                 + (paintValue.isNull() ? 0.0 : paintValue.toDouble());
            a.change(QStringLiteral("UPDATE stk_stocks.spec_out SET accept=true WHERE id_app_spec=%1 and accept = false").arg(lineId),
                     Refusal::changedElsewhere());
            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET state=2, gds_price=") + DataModule6->normalize_number(value)
                         + QStringLiteral(" WHERE id=%1 and state = 1").arg(lineId),
                     Refusal::changedElsewhere());
        },
        reread);
    if (issued)
        reread();
}
