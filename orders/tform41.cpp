/*
 * This is the production orders list, a CatalogueForm over DataModule6->app_doc. Form43 is its
 * header dialog for adds and changes. Deleting first counts the order's non-new lines through
 * cnt_order_in before asking. It then repeats the check under row locks inside one UserAction
 * before the delete runs. A double-click or the ellipsis button gives Form42 this order's id,
 * opens Form42's lines query for the length of that dialog, and closes it afterwards.
 */
#include "orders/tform41.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/useraction.h"
#include "orders/tform42.h"
#include "orders/tform43.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QHeaderView>

FormRef<TForm41> Form41;

namespace {
const QString kHasAcceptedLines = QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");

QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // The last column has no field and no caption. It only carries the ellipsis button labelled
    // "Строки заявки".
    GridColumn lines{QString(), QString(), 26, centre};
    lines.ellipsis = true;
    lines.button = QStringLiteral("Строки заявки");
    return {
        {QStringLiteral("id"), QStringLiteral("№ заявки"), 70, right},
        {QStringLiteral("s_person_caption"), QStringLiteral("Исполнитель"), 220},
        {QStringLiteral("s_jp_caption"), QStringLiteral("Контрагент"), 260},
        {QStringLiteral("d_mnf"), QStringLiteral("Дата пр-ва"), 90, centre},
        {QStringLiteral("d_out"), QStringLiteral("Дата отгруз."), 90, centre},
        {QStringLiteral("d_date"), QStringLiteral("Дата заведения"), 150, centre},
        lines,
    };
}
} // namespace

TForm41::TForm41(QWidget* parent)
    : CatalogueForm({.name = "Form41",
                     .caption = QStringLiteral("Заявки в производство (41)"),
                     .dataset = DataModule6->app_doc,
                     .table = QStringLiteral("mnf_app.app_doc"),
                     .columns = columns(),
                     .dialog = [] { return static_cast<EditDialog*>(Form43); },
                     .changeTag = 0,
                     .searchActive = false,
                     .deleteQuestion = QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?")},
                    parent)
{
    // The query counts the order's lines in any state but 0; the order is bound through
    // :id_app_doc.
    cnt_order_in = new Query(DataModule6->ADO_DB,
                             QStringLiteral("select count(as2.id) as cnt from mnf_app.app_spec as2  where "
                                            "as2.id_app_doc  = :id_app_doc and as2.state !=0 "),
                             this);
    grid()->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A double-click opens the order's lines here, not the header dialog.
    disconnect(grid(), &DbGrid::rowDoubleClicked, this, nullptr);
    on(grid(), &DbGrid::rowDoubleClicked, this, &TForm41::DBGridEh1DblClick);
    on(grid(), &DbGrid::ellipsisClicked, this, &TForm41::DBGridEh1DblClick);
    grid()->setRowAction(QStringLiteral("Строки заявки"));
}

void TForm41::runOrders()
{
    // The sort is newest first and then by executor.
    dataset()->setSortText(QStringLiteral("d_date DESC, s_person_caption ASC"));
    prepareForMenu();
    runFromMenu();
}

// The header dialog saves and re-reads the list, which then stands on its first row.
void TForm41::changeClick()
{
    if (dataset()->isEmpty())
        return;
    prepareChange(Form43);
    Form43->exec();
}

// An order goes with its lines (the database cascades), but only while every line is new. The
// lines are checked again under lock when the order is deleted, so a line reserved meanwhile
// at another workstation keeps its order.
void TForm41::deleteClick()
{
    Dataset* orders = dataset();
    if (orders->isEmpty())
        return;
    const qlonglong id = orders->field(QStringLiteral("id")).asLongLong();
    // The query is closed before the parameter is set, so that the new id takes effect on open. It
    // is closed again once the count is read.
    cnt_order_in->close();
    cnt_order_in->setParam(QStringLiteral("id_app_doc"), id);
    cnt_order_in->open();
    const qlonglong accepted = cnt_order_in->field(QStringLiteral("cnt")).asLongLong();
    cnt_order_in->close();
    // This unlocked check refuses early, before the question is asked; the locked check below is
    // the one that counts.
    if (accepted != 0) {
        msg::error(kHasAcceptedLines);
        return;
    }
    // The row number is taken before any reopen, so the cursor returns near its place whether or
    // not the order was deleted.
    const int recNo = orders->recNo();
    if (msg::askYesNo(config().deleteQuestion, QStringLiteral("Удаление"))) {
        const bool deleted = runAction(
            DataModule6->ADO_DB,
            [&](UserAction& a) {
                // The order's lines are locked in id order, and each line must still be in state
                // 0. An order with no lines passes.
                const ActionRows lines = a.lock(QStringLiteral("select state from mnf_app.app_spec where id_app_doc = %1 "
                                                               "order by id for update").arg(id));
                for (int i = 0; i < lines.size(); ++i)
                    a.check(lines.value(i, QStringLiteral("state")).toInt() == 0, {kHasAcceptedLines});
                a.exec(QStringLiteral("delete from mnf_app.app_doc where id=%1").arg(id));
            },
            [orders] { orders->reopen(); });
        // After a delete the list is reopened to drop the removed row.
        if (deleted)
            orders->reopen();
    }
    returnTo(recNo);
}

// The lines screen of the current order.
void TForm41::DBGridEh1DblClick()
{
    Dataset* orders = dataset();
    if (orders->isEmpty())
        return;
    // Form42 reads order_id for its "Добавить" caption.
    Form42->Tag = 1;
    Form42->order_id = orders->field(QStringLiteral("id")).asLongLong();
    Query* lines = Form42->app_spec;
    lines->setParam(QStringLiteral("id_app_doc"), Form42->order_id);
    lines->open();
    // The guard closes the lines query when exec returns, including when exec leaves by an
    // exception.
    struct Close {
        Query* q;
        ~Close() { q->close(); }
    } close{lines};
    Form42->exec();
}
