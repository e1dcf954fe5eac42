/*
 * A modal hand-out list over the shared `DataModule6->spec_out`. `showHandOut` opens the dataset,
 * shows the dialog and closes it again, and `done` also clears its filter and closes it, however
 * the dialog ends. The warehouse ellipsis fills Form57's `stk_id` for the row's item and hands
 * Form57 the row id. "Отгрузить" and a double-click both call `materials::issueLine`, then reread
 * `spec_out` on the same row.
 */
#include "orders/tform47.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/materialactions.h"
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

} // namespace

TForm47::TForm47(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("Потребность ТМЦ (47)"));

    DBGridEh1 = named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(QStringLiteral("Строки отгрузки"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The warehouse column shows `s_caption` with an ellipsis button, and `ellipsisClicked` is
    // wired to DBGridEh1EditButtonClick below.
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
    // The grid is bound to the shared dataset, so opening or closing `spec_out` anywhere else also
    // changes what this grid shows.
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
    // A double-click runs the same handler as "Отгрузить", with the same checks.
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
    // `done` runs for accept, reject and close alike, so the filter is switched off on every way
    // out.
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
    // `accept` true marks an issued row, and its warehouse can no longer be changed.
    if (!rows->active() || rows->isEmpty() || rows->field(QStringLiteral("accept")).asBool())
        return;
    Query* warehouses = Form57->stk_id;
    // The query is closed before `setParam`, so the next `open` runs with the row's item
    // (`ii_id`).
    warehouses->close();
    warehouses->setParam(QStringLiteral("id_ii"), rows->field(QStringLiteral("ii_id")).asLongLong());
    warehouses->open();
    // Form57 writes its choice to this row id, so it has to be set before `exec`.
    Form57->spec_out_id = rows->field(QStringLiteral("id")).asLongLong();
    Form57->exec();
    warehouses->close();
}

// Issue of the current row's line (materials::issueLine); the list re-reads afterwards, on the
// same row, also after a refusal.
void TForm47::Button1Click()
{
    Dataset* rows = DataModule6->spec_out;
    if (!rows->active() || rows->isEmpty())
        return;
    // Paint rows and rows already issued are skipped without a message.
    if (rows->field(QStringLiteral("id_nom")).asInt() == kIssuedWithLineKind || rows->field(QStringLiteral("accept")).asBool())
        return;
    const auto reread = [rows] { listrefresh::reopenKeepingRow(rows); };
    // `issueLine` gets both the hand-out row id and its order line id.
    if (materials::issueLine(rows->field(QStringLiteral("id")).asLongLong(),
                             rows->field(QStringLiteral("id_app_spec")).asLongLong(), reread))
        reread();
}
