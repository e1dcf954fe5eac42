/*
 * The receipt orders list over DataModule6->stock_in, built on CatalogueForm with Form39 as the
 * header dialog. A double-click or the ellipsis column opens the order's lines in Form38, with
 * spec_in filtered to that order. Title clicks switch the sort using the kTitleSorts table.
 * Deletion counts accepted lines twice: first through cnt_order_in before asking, then again
 * inside the action once the order's lines are locked.
 */
#include "warehouses/tform37.h"
#include "catalogues/editdialog.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "warehouses/receiptcolours.h"
#include "warehouses/tform38.h"
#include "warehouses/tform39.h"

#include <QPushButton>

FormRef<TForm37> Form37;

// Shown both when the first count finds accepted lines and when the recount inside the action
// refuses.
const QString TForm37::kHasAcceptedLines =
    QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");

namespace {
QVector<GridColumn> orderColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    // This last column has no field; it shows only the ellipsis button titled "Строки ордера".
    GridColumn open{QString(), QString(), 26, centre};
    open.ellipsis = true;
    open.button = QStringLiteral("Строки ордера");
    return {
        {QStringLiteral("date_in"), QStringLiteral("Дата"), 90, centre},
        {QStringLiteral("id"), QStringLiteral("№ ордера"), 80, centre},
        {QStringLiteral("id_accomp_doc"), QStringLiteral("№ сопр. док-та"), 110, centre},
        {QStringLiteral("jp_caption"), QStringLiteral("Контрагент"), 330},
        {QStringLiteral("dep_caption"), QStringLiteral("Склад"), 200},
        open,
    };
}

// A title click's sort: the first text when the current sort is descending, else the second.
struct TitleSort {
    const char* field;
    const char* afterDescending;
    const char* otherwise;
};
// The date and number entries toggle between ascending and descending. Both texts of the other
// three entries contain DESC, so once a sort is applied, a click on those columns always gives the
// first text.
const TitleSort kTitleSorts[] = {
    {"date_in", "date_in, id ASC", "date_in DESC, id ASC"},
    {"id", "id ASC", "id DESC"},
    {"id_accomp_doc", "id_accomp_doc  ASC, date_in DESC", "id_accomp_doc, date_in DESC"},
    {"jp_caption", "jp_caption ASC, date_in DESC", "jp_caption, date_in DESC"},
    {"dep_caption", "dep_caption ASC, date_in DESC", "dep_caption, date_in DESC"},
};
} // namespace

TForm37::TForm37(QWidget* parent)
    : CatalogueForm({.name = "Form37",
                     .caption = QStringLiteral("Приходные ордера (37)"),
                     .dataset = DataModule6->stock_in,
                     .table = QStringLiteral("stk_stocks.stock_in"),
                     .columns = orderColumns(),
                     .dialog = [] { return static_cast<EditDialog*>(Form39); },
                     .changeTag = 0,
                     .searchActive = false,
                     .deleteQuestion = QStringLiteral("Удалить ордер (будут удалены все строки спецификации)?")},
                    parent)
{
    Form37 = this;
    // Counts the accepted lines of the order bound to :id_stock_in; acceptedLines uses it.
    cnt_order_in = new Query(DataModule6->ADO_DB,
                             QStringLiteral("select count(si.id) as cnt from stk_stocks.spec_in si where "
                                            "si.id_stock_in = :id_stock_in and si.accept=true"),
                             this);
    cnt_order_in->setObjectName(QStringLiteral("cnt_order_in"));

    // A row is pink when its cnt_accept is above 0, and uncoloured when the dataset has no such
    // column.
    grid()->setRowColor([](int row) {
        Dataset* orders = DataModule6->stock_in;
        const int column = orders->columnIndex(QStringLiteral("cnt_accept"));
        return receiptcolours::rowColour(column >= 0 && orders->valueAt(row, column).toLongLong() > 0);
    });
    // A double-click opens the order's lines instead of changing the header.
    disconnect(grid(), &DbGrid::rowDoubleClicked, this, nullptr);
    on(grid(), &DbGrid::rowDoubleClicked, this, &TForm37::DBGridEh1DblClick);
    on(grid(), &DbGrid::ellipsisClicked, this, &TForm37::openLines);
    grid()->setRowAction(QStringLiteral("Строки ордера"));
    on(grid(), &DbGrid::titleClicked, this, &TForm37::DBGridEh1TitleClick);
}

void TForm37::DBGridEh1DblClick()
{
    if (dataset()->recordCount() > 0)
        openLines();
}

void TForm37::openLines()
{
    Dataset* orders = dataset();
    if (orders->isEmpty())
        return;
    // Form38 reads order_id and the lines filtered to this order. spec_in is closed again when the
    // lines screen returns.
    Form38->order_id = orders->field(QStringLiteral("id")).asLongLong();
    Form38->spec_in->close();
    Form38->spec_in->setParam(QStringLiteral("id_stock_in"), Form38->order_id);
    Form38->spec_in->open();
    Form38->exec();
    Form38->spec_in->close();
}

void TForm37::DBGridEh1TitleClick(const QString& field)
{
    // Example: from "date_in DESC, id ASC", a click on Дата gives "date_in, id ASC", and the next
    // click gives "date_in DESC, id ASC" again. A field not in the table leaves the sort
    // unchanged.
    const bool descending = dataset()->sortText().contains(QLatin1String("DESC"));
    for (const TitleSort& sort : kTitleSorts) {
        if (field == QLatin1String(sort.field)) {
            dataset()->setSortText(QString::fromLatin1(descending ? sort.afterDescending : sort.otherwise));
            return;
        }
    }
}

qlonglong TForm37::acceptedLines(qlonglong orderId)
{
    // Closed before the parameter is set and again after the read, so each call reads the count
    // afresh.
    cnt_order_in->close();
    cnt_order_in->setParam(QStringLiteral("id_stock_in"), orderId);
    cnt_order_in->open();
    const qlonglong count = cnt_order_in->field(QStringLiteral("cnt")).asLongLong();
    cnt_order_in->close();
    return count;
}

// An order with an accepted line is refused. The deletion itself locks the order's lines and
// counts the accepted ones again, so a line accepted on another workstation after the question
// cannot be deleted with its order.
void TForm37::deleteClick()
{
    Dataset* orders = dataset();
    if (orders->isEmpty())
        return;
    const qlonglong id = orders->field(QStringLiteral("id")).asLongLong();
    // This first check runs before the question, so the user is never asked about an order with
    // accepted lines.
    if (acceptedLines(id) != 0) {
        msg::error(kHasAcceptedLines);
        return;
    }
    // The position is kept so returnTo can go back to it. returnTo runs whether or not the
    // deletion went ahead; the list is reread only after a yes.
    const int recNo = orders->recNo();
    if (msg::askYesNo(config().deleteQuestion, QStringLiteral("Удаление"))) {
        const QString order = QString::number(id);
        runAction(DataModule6->ADO_DB, [&](UserAction& a) {
            // Locks the order's lines in id order and counts the accepted ones again under the
            // lock. Only then is the order row deleted.
            a.lock(QStringLiteral("select id from stk_stocks.spec_in where id_stock_in = %1 order by id for update").arg(order));
            a.check(a.value(QStringLiteral("select count(si.id) from stk_stocks.spec_in si where si.id_stock_in = %1 "
                                           "and si.accept=true").arg(order))
                            .toLongLong()
                        == 0,
                    {kHasAcceptedLines});
            a.exec(QStringLiteral("delete from stk_stocks.stock_in where id=") + order);
        });
        orders->reopen();
    }
    returnTo(recNo);
}
