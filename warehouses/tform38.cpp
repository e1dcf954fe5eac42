/*
 * The lines screen "Ведение спецификаций (38)" for one receipt order. TForm37::openLines sets
 * order_id and opens spec_in before exec, and showEvent fills the read-only header from the
 * current stock_in row. "Добавить" opens the line dialog Form40, "Удалить" deletes a line not yet
 * accepted, and a double-click accepts a line through receiptacceptance::acceptLine. Closing by
 * any route rereads the orders list.
 */
#include "warehouses/tform38.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/windowframe.h"
#include "warehouses/receiptacceptance.h"
#include "warehouses/receiptcolours.h"
#include "warehouses/tform40.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

FormRef<TForm38> Form38;

// Shown both on the first look at the current row and when the recheck under the lock finds the
// line accepted.
const QString TForm38::kAcceptedLine = QStringLiteral("Невозможно удалить принятую строку спецификации!");

using formkit::named;

namespace {
// Each line comes with its item name and summa = price × cnt_gds. It also carries the unit caption
// and plus, which is "ok" for an accepted line and "no" otherwise. :id_stock_in is bound to the
// order before the query opens.
const char* const kSpecInSql =
    "select ii.marka, si.*, (si.price*si.cnt_gds) as summa, m.s_identification as msm_caption, case when si.accept "
    "then 'ok' else 'no' end as plus from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m "
    "where si.id_gds = ii.id and si.id_msm = m.id and si.id_stock_in = :id_stock_in order by ii.marka";

// Display only: the box is read-only and skipped by Tab, and fillHeader fills it in code.
QLineEdit* headerBox(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
} // namespace

TForm38::TForm38(QWidget* parent) : QDialog(parent)
{
    Form38 = this;
    setObjectName(QStringLiteral("Form38"));
    setWindowTitle(QStringLiteral("Ведение спецификаций (38)"));
    setModal(true);

    // spec_in is parented to this form and filtered through its :id_stock_in parameter.
    spec_in = new Query(DataModule6->ADO_DB, QString::fromUtf8(kSpecInSql), this);
    spec_in->setObjectName(QStringLiteral("spec_in"));

    // Header of the receipt order.
    auto* header = named(new QGroupBox(QStringLiteral("Приходный ордер"), this), "GroupBox1");
    DBEdit1 = headerBox(header, "DBEdit1");
    DBEdit2 = headerBox(header, "DBEdit2");
    DBEdit3 = headerBox(header, "DBEdit3");
    DBEdit4 = headerBox(header, "DBEdit4");
    auto* left = new QFormLayout;
    left->addRow(formkit::labelFor(DBEdit1, QStringLiteral("Номер:")), DBEdit1);
    left->addRow(formkit::labelFor(DBEdit2, QStringLiteral("Дата:")), DBEdit2);
    auto* right = new QFormLayout;
    right->addRow(formkit::labelFor(DBEdit3, QStringLiteral("Контрагент:")), DBEdit3);
    right->addRow(formkit::labelFor(DBEdit4, QStringLiteral("Сопроводит. док-т:")), DBEdit4);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addLayout(left, 1);
    headerRow->addSpacing(16);
    headerRow->addLayout(right, 2);

    DBEdit5 = headerBox(this, "DBEdit5");
    DBEdit5->setAlignment(Qt::AlignCenter);
    auto* specLabel = formkit::labelFor(DBEdit5, QStringLiteral("Спецификация:"));
    // The box shows the order's warehouse (dep_caption in fillHeader), so its accessible name
    // differs from its label.
    DBEdit5->setAccessibleName(QStringLiteral("Склад"));

    DBGridEh1 = named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(QStringLiteral("Спецификация"));
    DBGridEh1->setDataset(spec_in);
    const Qt::Alignment right_ = Qt::AlignRight | Qt::AlignVCenter;
    const QVector<GridColumn> columns = {
        {QStringLiteral("marka"), QStringLiteral("ТМЦ"), 330},
        {QStringLiteral("cnt_gds"), QStringLiteral("Кол-во"), 90, right_},
        {QStringLiteral("msm_caption"), QStringLiteral("Ед. изм."), 70, Qt::AlignCenter},
        {QStringLiteral("price"), QStringLiteral("Цена"), 100, right_},
        {QStringLiteral("summa"), QStringLiteral("Сумма"), 110, right_, 2},
        {QStringLiteral("plus"), QStringLiteral("  "), 34, Qt::AlignCenter},
    };
    DBGridEh1->setColumns(columns);
    // Sized the same way as the stock screens: row header, scroll bar and both frame edges, plus
    // the six columns' 734 pixels. The height is fixed at 320.
    int width = DBGridEh1->verticalHeader()->width() + DBGridEh1->verticalScrollBar()->sizeHint().width()
              + 2 * DBGridEh1->frameWidth();
    for (const GridColumn& column : columns)
        width += column.width;
    DBGridEh1->setFixedSize(width, 320);
    // A line is pink while its accept is false, and uncoloured if the column is missing.
    DBGridEh1->setRowColor([this](int row) {
        const int column = spec_in->columnIndex(QStringLiteral("accept"));
        return receiptcolours::rowColour(column >= 0 && !spec_in->valueAt(row, column).toBool());
    });

    Button1 = formkit::button("Button1", QStringLiteral("Добавить"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Удалить"), this);
    Button3 = formkit::button("Button3", QStringLiteral("Выход"), this);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setAccessibleName(QStringLiteral("Поиск"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(specLabel);
    warehouseRow->addWidget(DBEdit5, 1);
    layout->addLayout(warehouseRow);
    layout->addWidget(DBGridEh1);
    auto* buttons = formkit::buttonRow({Button1, Button2, Edit2}, {Button3});
    buttons->setStretchFactor(Edit2, 1);
    layout->addLayout(buttons);

    on(Button1, &QPushButton::clicked, this, &TForm38::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm38::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TForm38::Button3Click);
    on(DBGridEh1, &DbGrid::rowDoubleClicked, this, &TForm38::DBGridEh1DblClick);
    DBGridEh1->setRowAction(QStringLiteral("Принять строку"));

    escapekey::clicks(this, Button3);
    // The frame is applied after the layout and is not centred.
    applyWindowFrame(this);
}

void TForm38::fillHeader()
{
    Dataset* order = DataModule6->stock_in;
    // With stock_in closed or empty, the boxes keep their previous texts.
    if (!order->isOpen() || order->isEmpty())
        return;
    DBEdit1->setText(order->field(QStringLiteral("id")).asString());
    DBEdit2->setText(order->field(QStringLiteral("date_in")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
    DBEdit3->setText(order->field(QStringLiteral("jp_caption")).asString());
    DBEdit4->setText(order->field(QStringLiteral("id_accomp_doc")).asString());
    DBEdit5->setText(order->field(QStringLiteral("dep_caption")).asString());
}

void TForm38::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refilled on every show, so the header matches whichever order the list has current.
    guarded([this] { fillHeader(); });
}

void TForm38::rereadLines(int recNo)
{
    // The saved position is restored only when lines remain after the reopen.
    spec_in->reopen();
    if (!spec_in->isEmpty())
        spec_in->setRecNo(recNo);
}

// "Добавить": the line dialog, empty, for this order.
void TForm38::Button1Click()
{
    // Clears the dialog's three boxes, captions it with the order's number and sets Tag to 1. msm
    // is open only while the dialog runs.
    Form40->Edit2->clear();
    Form40->Edit3->clear();
    Form40->Edit4->clear();
    Form40->setOrderCaption(QStringLiteral("Приходный ордер № ")
                            + DataModule6->stock_in->field(QStringLiteral("id")).asString());
    Form40->Tag = 1;
    DataModule6->msm->open();
    Form40->exec();
    DataModule6->msm->close();
}

// "Удалить": only a line not yet accepted. The deletion locks the line and looks at it again, so
// a line accepted on another workstation after the question stays.
void TForm38::Button2Click()
{
    if (spec_in->isEmpty())
        return;
    if (spec_in->field(QStringLiteral("accept")).asBool()) {
        msg::error(kAcceptedLine);
        return;
    }
    const int recNo = spec_in->recNo();
    if (!msg::askYesNo(QStringLiteral("Удалить строку?"), QStringLiteral("Удаление")))
        return;
    const QString line = QString::number(spec_in->field(QStringLiteral("id")).asLongLong());
    runAction(DataModule6->ADO_DB, [&](UserAction& a) {
        // for update locks the line. An acceptance elsewhere either commits first and is seen
        // here, or waits until the deletion ends.
        const QVariant accepted =
            a.value(QStringLiteral("select accept from stk_stocks.spec_in where id = %1 for update").arg(line));
        a.check(!accepted.toBool(), {kAcceptedLine});
        a.exec(QStringLiteral("delete from stk_stocks.spec_in where id=") + line);
    });
    // Reread after the action, whether committed or refused, at the position taken before the
    // question.
    rereadLines(recNo);
}

void TForm38::Button3Click()
{
    reject();
}

// However the screen closes ("Выход", Esc, the window's close button), the orders list is
// re-read so that its colours show the lines accepted meanwhile; it keeps its sort and its row.
void TForm38::done(int result)
{
    // Closes first, then rereads. After the reopen, the saved sort text is set back and then the
    // saved row; the row is skipped when the list is empty.
    QDialog::done(result);
    guarded([] {
        Dataset* orders = DataModule6->stock_in;
        if (!orders->isOpen())
            return;
        const int recNo = orders->recNo();
        const QString sort = orders->sortText();
        orders->reopen();
        orders->setSortText(sort);
        if (!orders->isEmpty())
            orders->setRecNo(recNo);
    });
}

// Double-click: the current line into stock, unless it is accepted already.
void TForm38::DBGridEh1DblClick()
{
    if (spec_in->isEmpty() || spec_in->field(QStringLiteral("accept")).asBool())
        return;
    const int recNo = spec_in->recNo();
    const qlonglong line = spec_in->field(QStringLiteral("id")).asLongLong();
    // On a refusal, acceptLine runs the lambda, which rereads the lines at the same position, and
    // then returns false. On success, the stock list is reopened if it is open (Form36 keeps it
    // open while it runs), and the lines are reread.
    if (receiptacceptance::acceptLine(DataModule6->ADO_DB, line, [&] { rereadLines(recNo); })) {
        if (DataModule6->stock->isOpen())
            DataModule6->stock->reopen();
        rereadLines(recNo);
    }
}

