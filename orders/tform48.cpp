/*
 * A modal reserve screen over the shared `DataModule6->app_spec`. `showForProduct` sets its
 * `:ii_id` parameter, opens it, shows the dialog and closes it afterwards. Two read-only boxes
 * show the product and material of the current row and follow the dataset's `currentChanged` and
 * `reset` signals. "Резерв" and a double-click both call `materials::reserveLine` for the current
 * line, then reread the list on the same row.
 */
#include "orders/tform48.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/materialactions.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/windowframe.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm48> Form48;

using formkit::button;
using formkit::named;

namespace {

// This builds a read-only, centred box with a light background and black text, used for both
// display boxes above the grid.
QLineEdit* creamBox(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(accessibleName);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 251, 240));
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

} // namespace

TForm48::TForm48(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form48"));
    setWindowTitle(QStringLiteral("Резерв ТМЦ (48)"));

    DBEdit1 = creamBox(this, "DBEdit1", QStringLiteral("Продукция"));
    DBEdit2 = creamBox(this, "DBEdit2", QStringLiteral("ТМЦ"));
    auto* top = new QHBoxLayout;
    top->addWidget(DBEdit1);
    top->addWidget(DBEdit2);

    DBGridEh1 = named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(QStringLiteral("Строки заявок"));
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1->setColumns({
        {QStringLiteral("id_app_doc"), QStringLiteral("ЗВП"), 60, right},
        {QStringLiteral("done"), QStringLiteral("Готово"), 70, right},
        {QStringLiteral("cnt_done"), QStringLiteral("Сделать"), 70, right},
        {QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 60, Qt::AlignCenter},
        {QStringLiteral("yesno"), QStringLiteral("Резерв"), 60, Qt::AlignCenter},
        {QStringLiteral("ral_s_caption"), QStringLiteral("Краска"), 200},
        {QStringLiteral("ral_need"), QStringLiteral("Потреб. краски"), 110, right},
        {QStringLiteral("stk_ral"), QStringLiteral("Склад краска"), 100, right},
        {QStringLiteral("gds_need"), QStringLiteral("Потреб. ТМЦ"), 100, right},
        {QStringLiteral("stk_gds"), QStringLiteral("Склад ТМЦ"), 100, right},
    });
    // The grid is bound to the shared dataset, which `showForProduct` filters to one product.
    DBGridEh1->setDataset(DataModule6->app_spec);

    Button1 = button("Button1", QStringLiteral("Резерв"), this);
    Button1->setDefault(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setAccessibleName(QStringLiteral("Поиск"));
    Button2 = button("Button2", QStringLiteral("Выход"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(formkit::buttonRow({Button1, Edit2}, {Button2}));

    on(Button1, &QPushButton::clicked, this, &TForm48::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm48::Button2Click);
    on(DBGridEh1, &DbGrid::rowDoubleClicked, this, &TForm48::Button1Click);
    DBGridEh1->setRowAction(Button1);
    // Both signals are needed: `currentChanged` covers row moves and `reset` covers reopening, so
    // the boxes follow a reread too.
    on(DataModule6->app_spec, &Dataset::currentChanged, this, &TForm48::showCurrentLine);
    on(DataModule6->app_spec, &Dataset::reset, this, &TForm48::showCurrentLine);

    applyWindowFrame(this, 1010, 520, true);
}

void TForm48::showForProduct(qlonglong productId)
{
    Query* lines = DataModule6->app_spec;
    // The dataset is closed before `setParam`, so the following `open` fetches the new product's
    // lines.
    lines->close();
    lines->setParam(QStringLiteral("ii_id"), productId);
    lines->open();
    exec();
    lines->close();
}

void TForm48::showCurrentLine()
{
    Dataset* lines = DataModule6->app_spec;
    // When the dataset is closed or has no rows, both boxes are cleared instead of reading a
    // missing field.
    const bool any = lines->active() && !lines->isEmpty();
    DBEdit1->setText(any ? lines->field(QStringLiteral("ii_s_caption")).asString() : QString());
    DBEdit2->setText(any ? lines->field(QStringLiteral("gds_s_caption")).asString() : QString());
}

// Reserve of the current line (materials::reserveLine); the list re-reads afterwards, on the
// same row, also after a refusal.
void TForm48::Button1Click()
{
    Query* lines = DataModule6->app_spec;
    if (!lines->active() || lines->isEmpty())
        return;
    const auto reread = [lines] { listrefresh::reopenKeepingRow(lines); };
    // Only the line id goes to `reserveLine`; the line's material and paint are not passed from
    // here.
    if (materials::reserveLine(lines->field(QStringLiteral("id")).asLongLong(), reread))
        reread();
}

void TForm48::Button2Click()
{
    // `close` ends the modal `exec` started in `showForProduct`, which then closes `app_spec`.
    close();
}
