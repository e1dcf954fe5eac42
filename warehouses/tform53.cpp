/*
 * The finished-goods receipt screen for the current order of Form51. On each showing, FormActivate
 * fills the read-only header and reads the order's lines. An order with lines shows them only. An
 * empty order shows the finished application lines with "Принять", "Принять все" and "Сохранить".
 * A mark is written to mnf_app.app_spec at once, and "Сохранить" passes the marked lines to
 * receiveFinishedLines, re-reads the stock lists and closes. Closing the dialog closes both
 * queries, so each showing reads afresh.
 */
#include "warehouses/tform53.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/windowframe.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/tform50.h"
#include "warehouses/tform51.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

FormRef<TForm53> Form53;

namespace {

// The line's price column holds the sum and one_price is derived from it. For example, price 1500
// and cnt_gds 3 give one_price 500. plus is 'ok' for an accepted line.
const char* const kSpecInSql =
    "select ii.marka, si.*, (si.price/si.cnt_gds)::t_money as one_price, m.s_identification as msm_caption, "
    "as2.id_app_doc, case when si.accept then 'ok' else 'no' end as plus "
    "from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, mnf_app.app_spec as2 "
    "where si.id_gds = ii.id and si.id_msm = m.id and as2.id = si.id_app_spec and si.id_stock_in = :id_stock_in "
    "order by ii.marka";

// Application lines with state 3 and accept_stock other than 2. job_price_s sums cena*kol_vo over
// the line's shop-floor records, so 10×3 and 5×4 give 50. one_price adds the stored job and goods
// prices, and plus is '+' when accept_stock is 1.
const char* const kAppSpecInSql =
    "select as2.*, ii.marka, ii2.marka as ral_s_caption, "
    "(select sum(s.cena*s.kol_vo)::t_money from accounts_dep.smena s where s.i_id=as2.id_ii and s.id_doc_item=as2.id)::t_money "
    "as job_price_s, (as2.job_price + as2.gds_price)::t_money as one_price, "
    "case when as2.accept_stock=1 then '+' else '-' end as plus "
    "from mnf_app.app_spec as2, cmn_inventory_items.inventory_items ii, cmn_inventory_items.inventory_items ii2 "
    "where as2.state = 3 and ii.id=as2.id_ii and accept_stock<>2 and ii2.id = as2.id_ral "
    "order by ii.marka, id_app_doc";

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

DbGrid* makeGrid(QWidget* parent, const char* name, Query* rows, const QVector<GridColumn>& columns)
{
    auto* grid = formkit::named(new DbGrid(parent), name);
    grid->setDataset(rows);
    grid->setColumns(columns);
    // The fixed width is the columns' widths plus the row header, the scrollbar and both frames,
    // so no column is cut off. The columns give 698 for the finished lines and 660 for the order's
    // lines.
    int width = grid->verticalHeader()->width() + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth();
    for (const GridColumn& column : columns)
        width += column.width;
    grid->setFixedSize(width, 360);
    return grid;
}

// The header boxes are read-only and take no focus, so tabbing moves only between the grid and the
// buttons.
QLineEdit* headerBox(QWidget* parent, QFormLayout* form, const char* name, const QString& label)
{
    auto* box = formkit::named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    form->addRow(formkit::labelFor(box, label), box);
    return box;
}

} // namespace

TForm53::TForm53(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form53"));
    setWindowTitle(QStringLiteral("Приход готовой продукци (53)"));
    setModal(true);

    // Both queries belong to the dialog.
    spec_in = new Query(DataModule6->ADO_DB, QString::fromUtf8(kSpecInSql), this);
    spec_in->setObjectName(QStringLiteral("spec_in"));
    app_spec_in = new Query(DataModule6->ADO_DB, QString::fromUtf8(kAppSpecInSql), this);
    app_spec_in->setObjectName(QStringLiteral("app_spec_in"));

    GroupBox1 = new QGroupBox(QStringLiteral("Приходный ордер"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* header = new QFormLayout(GroupBox1);
    date_in = headerBox(GroupBox1, header, "date_in", QStringLiteral("Дата:"));
    jp_caption = headerBox(GroupBox1, header, "jp_caption", QStringLiteral("Подразделение:"));
    dep_caption = headerBox(GroupBox1, header, "dep_caption", QStringLiteral("Склад отгрузки:"));

    DBGridEh1 = makeGrid(this, "DBGridEh1", app_spec_in,
                         {{"marka", QStringLiteral("Продукция"), 240},
                          {"done", QStringLiteral("Кол-во"), 70, kRight},
                          {"ral_s_caption", QStringLiteral("Краска"), 190},
                          {"job_price_s", QStringLiteral("Работа (р.)"), 100, kRight, 2},
                          {"id_app_doc", QStringLiteral("Заявка"), 70, kRight},
                          {"plus", QString(), 28, kCentre}});
    DBGridEh1->setAccessibleName(QStringLiteral("Готовая продукция к приёмке"));
    DBGridEh2 = makeGrid(this, "DBGridEh2", spec_in,
                         {{"marka", QStringLiteral("Продукция"), 240},
                          {"cnt_gds", QStringLiteral("Кол-во"), 70, kRight},
                          {"msm_caption", QStringLiteral("Ед. изм."), 70},
                          {"one_price", QStringLiteral("Цена"), 100, kRight, 2},
                          {"price", QStringLiteral("Сумма"), 110, kRight, 2},
                          {"id_app_doc", QStringLiteral("Заявка"), 70, kRight}});
    DBGridEh2->setAccessibleName(QStringLiteral("Принятая продукция"));
    // The order's lines are shown only and cannot be edited in the grid.
    DBGridEh2->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Button1 = formkit::button("Button1", QStringLiteral("Принять"), this);
    // The default button, so Enter marks or unmarks the current line.
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Принять все"), this);
    Button3 = formkit::button("Button3", QStringLiteral("Сохранить"), this);
    Button4 = formkit::button("Button4", QStringLiteral("Отмена"), this);
    Edit2 = formkit::named(new QLineEdit(this), "Edit2");
    Edit2->setAccessibleName(QStringLiteral("Поиск"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(DBGridEh1);
    layout->addWidget(DBGridEh2);
    auto* row = formkit::buttonRow({Button1, Button2, Button3, Edit2}, {Button4});
    row->setStretchFactor(Edit2, 1);
    layout->addLayout(row);

    on(Button1, &QPushButton::clicked, this, &TForm53::Button1Click);
    // A double-click and the grid's row action both do what "Принять" does.
    on(DBGridEh1, &DbGrid::rowDoubleClicked, this, &TForm53::Button1Click);
    DBGridEh1->setRowAction(Button1);
    on(Button2, &QPushButton::clicked, this, &TForm53::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TForm53::Button3Click);
    // Cancel only closes. Marks already written by "Принять" stay in the database.
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);

    applyWindowFrame(this, true);
}

void TForm53::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormActivate picks which grid to show before adjustSize, so the size is taken from the face
    // actually shown.
    guarded([this] { FormActivate(); });
    // One of the two grids is hidden: the window takes the size of the face shown.
    adjustSize();
    centreOnScreen(this);
}

// An order that holds lines is shown read-only; an empty one offers the finished lines.
void TForm53::FormActivate()
{
    // The header comes from the list's current row. openReceipt never opens this screen on an
    // empty list.
    Dataset* order = Form51->stock_in;
    date_in->setText(sql::dateText(order->field(QStringLiteral("date_in")).asDate()));
    jp_caption->setText(order->field(QStringLiteral("jp_caption")).asString());
    dep_caption->setText(order->field(QStringLiteral("dep_caption")).asString());

    // Closed before the parameter is set, so open reads the lines of this order.
    spec_in->close();
    spec_in->setParam(QStringLiteral("id_stock_in"), order->field(QStringLiteral("id")).asLongLong());
    spec_in->open();
    // The buttons are hidden with the finished lines, so an order with lines cannot be marked or
    // saved again here.
    const bool filled = !spec_in->isEmpty();
    DBGridEh2->setVisible(filled);
    DBGridEh1->setVisible(!filled);
    Button1->setVisible(!filled);
    Button2->setVisible(!filled);
    Button3->setVisible(!filled);
    // The finished lines are read only for an empty order. Otherwise the query stays closed, and
    // the buttons' handlers check for that.
    if (!filled)
        app_spec_in->reopen();
}

void TForm53::done(int result)
{
    // Both queries close on every outcome, so the next showing reads fresh rows.
    QDialog::done(result);
    spec_in->close();
    app_spec_in->close();
}

// "Принять": marks the current line for receipt, freezing the labour cost recorded on the shop
// floor into it, or takes the mark back (labour cost 0). Only while the line is as the screen
// shows it: finished and unmarked, or marked.
void TForm53::Button1Click()
{
    if (!app_spec_in->isOpen() || app_spec_in->isEmpty())
        return;
    const QString id = QString::number(app_spec_in->field(QStringLiteral("id")).asLongLong());
    // Any non-zero accept_stock counts as marked and is taken back.
    const bool marked = app_spec_in->field(QStringLiteral("accept_stock")).asInt() != 0;
    // The labour cost is sent as text in the database's decimal form.
    const QString labour = DataModule6->normalize_decimal(app_spec_in->field(QStringLiteral("job_price_s")).asString());
    const bool changed = runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            // Each update names the state the line was shown in, so a line that another
            // workstation changed meanwhile matches nothing and the action is refused as changed
            // elsewhere. A refusal re-reads the lines.
            if (!marked)
                a.change(QStringLiteral("UPDATE mnf_app.app_spec SET accept_stock=1, job_price=") + labour
                             + QStringLiteral(" where id=") + id + QStringLiteral(" and accept_stock=0 and state=3"),
                         Refusal::changedElsewhere());
            else
                a.change(QStringLiteral("UPDATE mnf_app.app_spec SET accept_stock=0, job_price=0 where id=") + id
                             + QStringLiteral(" and accept_stock=1"),
                         Refusal::changedElsewhere());
        },
        [this] { rereadLines(); });
    if (changed)
        rereadLines();
}

// "Принять все": marks every line the screen lists that is not marked yet, each with its labour
// cost recorded on the shop floor, as "Принять" does line by line.
void TForm53::Button2Click()
{
    if (!app_spec_in->isOpen())
        return;
    QStringList ids;
    // The column positions are looked up once for the loop over every row.
    const int idColumn = app_spec_in->columnIndex(QStringLiteral("id"));
    const int markColumn = app_spec_in->columnIndex(QStringLiteral("accept_stock"));
    // Every row is scanned, not only the current one, and each unmarked id is collected.
    for (int row = 0; row < app_spec_in->recordCount(); ++row)
        if (app_spec_in->valueAt(row, markColumn).toInt() == 0)
            ids << QString::number(app_spec_in->valueAt(row, idColumn).toLongLong());
    if (!ids.isEmpty())
        runAction(DataModule6->ADO_DB, [&](UserAction& a) {
            // One statement marks all collected lines. The coalesce makes a line with no
            // shop-floor records get 0 labour. Lines no longer unmarked and in state 3 are skipped
            // without a refusal. The lines are re-read whatever the outcome.
            a.exec(QStringLiteral("UPDATE mnf_app.app_spec as2 SET accept_stock=1, job_price=(select coalesce(sum(s.cena*s.kol_vo), 0) "
                                  "from accounts_dep.smena s where s.i_id=as2.id_ii and s.id_doc_item=as2.id)::t_money "
                                  "where as2.accept_stock=0 and as2.state=3 and as2.id in (")
                   + ids.join(QStringLiteral(", ")) + QStringLiteral(")"));
        });
    rereadLines();
}

// "Сохранить": receives the marked lines into the order's warehouse, all or none, and closes.
void TForm53::Button3Click()
{
    // The order is the list's current row, as in FormActivate.
    const qlonglong orderId = Form51->stock_in->field(QStringLiteral("id")).asLongLong();
    QVector<MarkedLine> lines;
    // For an order that already had lines the query is closed and nothing is collected.
    if (app_spec_in->isOpen()) {
        const int id = app_spec_in->columnIndex(QStringLiteral("id"));
        const int mark = app_spec_in->columnIndex(QStringLiteral("accept_stock"));
        const int product = app_spec_in->columnIndex(QStringLiteral("marka"));
        const int order = app_spec_in->columnIndex(QStringLiteral("id_app_doc"));
        // Only lines marked 1 are passed, each with its id, product name and application.
        for (int row = 0; row < app_spec_in->recordCount(); ++row)
            if (app_spec_in->valueAt(row, mark).toInt() == 1)
                lines.append({app_spec_in->valueAt(row, id).toLongLong(), app_spec_in->valueAt(row, product).toString(),
                              app_spec_in->valueAt(row, order).toLongLong()});
    }
    // On failure the screen stays open and the failure callback re-reads the lines.
    if (!receiveFinishedLines(orderId, lines, [this] { rereadLines(); }))
        return;
    // With lines, the shared stock, the orders list and the finished-goods stock are all re-read.
    // Without lines, only the finished-goods stock is.
    if (!lines.isEmpty())
        rereadAfterSave(orderId);
    else
        rereadFinishedGoodsStock();
    accept();
}

void TForm53::rereadLines()
{
    // Nothing happens while the query is closed. The current row is kept through the re-read.
    if (app_spec_in->isOpen())
        listrefresh::reopenKeepingRow(app_spec_in);
}

void TForm53::rereadAfterSave(qlonglong orderId)
{
    // The shared stock is re-read only if someone has it open.
    if (DataModule6->stock->isOpen())
        DataModule6->stock->reopen();
    Form51->stock_in->reopen();
    // Done after the re-read, so the list stays on the order just saved.
    Form51->stock_in->locate(QStringLiteral("id"), orderId);
    rereadFinishedGoodsStock();
}

// The finished-goods stock screen underneath shows the new counts and prices.
void TForm53::rereadFinishedGoodsStock()
{
    // Form50 may not exist, and its rows are open only while its screen is shown from the menu.
    if (Form50 && Form50->stock->isOpen())
        Form50->stock->reopen();
}
