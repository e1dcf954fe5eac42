#include "orders/tform48.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "orders/stockaction.h"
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

// The product's processes, each with a stock price of its source material; the first row
// gives the material and its price of the material's hand-out row.
const char* const kProcTech =
    "SELECT pt.*, s.price  FROM mnf_proc_tech.proc_tech pt, stk_stocks.stock s   "
    "where pt.id_inventory_items = :id_ii and s.id_ii = pt.id_gds ";
// The paint's stock price (first row).
const char* const kPriceRal = "SELECT s.price FROM stk_stocks.stock s  where s.id_ii = :id_ii";

QString bound(const char* sql, const char* param, qlonglong value)
{
    return Query::bind(QString::fromUtf8(sql), {{QString::fromLatin1(param), value}});
}

Refusal refusal(const char* text)
{
    return {QString::fromUtf8(text)};
}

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
    on(DataModule6->app_spec, &Dataset::currentChanged, this, &TForm48::showCurrentLine);
    on(DataModule6->app_spec, &Dataset::reset, this, &TForm48::showCurrentLine);

    applyWindowFrame(this, 1010, 520, true);
}

void TForm48::showForProduct(qlonglong productId)
{
    Query* lines = DataModule6->app_spec;
    lines->close();
    lines->setParam(QStringLiteral("ii_id"), productId);
    lines->open();
    exec();
    lines->close();
}

void TForm48::showCurrentLine()
{
    Dataset* lines = DataModule6->app_spec;
    const bool any = lines->active() && !lines->isEmpty();
    DBEdit1->setText(any ? lines->field(QStringLiteral("ii_s_caption")).asString() : QString());
    DBEdit2->setText(any ? lines->field(QStringLiteral("gds_s_caption")).asString() : QString());
}

// Reserve of the current line. The checks are made on the line and the stock as they are now,
// under locks on the line and on every stock row of its material and paint, so two
// workstations cannot both book the same line or stock that has just gone; the line moves to
// state 1 only from state 0. All of it lands or none of it.
void TForm48::Button1Click()
{
    Query* lines = DataModule6->app_spec;
    if (!lines->active() || lines->isEmpty())
        return;
    const qlonglong lineId = lines->field(QStringLiteral("id")).asLongLong();
    const qlonglong material = lines->field(QStringLiteral("id_gds")).asLongLong();
    const auto reread = [lines] { listrefresh::reopenKeepingRow(lines); };

    const bool reserved = runAction(
        DataModule6->ADO_DB,
        [&](UserAction& a) {
            const ActionRows line =
                a.lock(QStringLiteral("select id_ral from mnf_app.app_spec where id = %1 for update").arg(lineId));
            a.check(!line.isEmpty(), Refusal::changedElsewhere());
            const qlonglong paint = line.value(0, QStringLiteral("id_ral")).toLongLong();
            stockaction::lockStock(a, {material, paint});

            const ActionRows now = a.rows(
                QStringLiteral("select as1.accept::boolean as accept, as1.id_app_doc, "
                               "ii.massa*as1.cnt as gds_need, ii.ral_cons*as1.cnt as ral_need, "
                               "coalesce((select sum(s.count) from stk_stocks.stock s where s.id_ii = %2), 0) "
                               ">= ii.massa*as1.cnt as gds_enough, "
                               "coalesce((select sum(s.count) from stk_stocks.stock s where s.id_ii = as1.id_ral), 0) "
                               ">= ii.ral_cons*as1.cnt as ral_enough "
                               "from mnf_app.app_spec as1 join cmn_inventory_items.inventory_items ii on ii.id = as1.id_ii "
                               "where as1.id = %1")
                    .arg(lineId)
                    .arg(material));
            a.check(!now.isEmpty(), Refusal::changedElsewhere());
            const auto figure = [&](const char* column) { return now.value(0, QString::fromLatin1(column)); };
            const double gdsNeed = figure("gds_need").toDouble();
            const double ralNeed = figure("ral_need").toDouble();
            a.check(!figure("accept").toBool(), refusal("Позиция уже в работе!"));
            a.check(figure("gds_enough").toBool() && figure("ral_enough").toBool(),
                    refusal("Не хватает ресурсов для производства!"));
            a.check(gdsNeed != 0, refusal("Потребность ТМЦ не может быть 0!"));
            a.check(ralNeed != 0 || paint == 0, refusal("Потребность краски не может быть 0!"));
            const ActionRows process = a.rows(bound(kProcTech, "id_ii", lines->field(QStringLiteral("id_ii")).asLongLong()));
            a.check(!process.isEmpty(), refusal("Техпроцесс не найден!"));

            const QString doc = QString::number(figure("id_app_doc").toLongLong());
            const auto handOutRow = [&](qlonglong item, double quantity, double price) {
                a.exec(QStringLiteral("INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, "
                                      "accept, id_app_doc, id_app_spec) VALUES(")
                       + QString::number(item) + QStringLiteral(", 0, ") + DataModule6->normalize_number(quantity)
                       + QStringLiteral(", ") + DataModule6->normalize_number(price)
                       + QStringLiteral(", now()::t_datetime, false, ") + doc + QStringLiteral(", ")
                       + QString::number(lineId) + QStringLiteral(")"));
            };
            handOutRow(process.value(0, QStringLiteral("id_gds")).toLongLong(), gdsNeed,
                       process.value(0, QStringLiteral("price")).toDouble());
            if (paint > 0) {
                const QVariant paintPrice = a.value(bound(kPriceRal, "id_ii", paint));
                handOutRow(paint, ralNeed, paintPrice.isNull() ? 0.0 : paintPrice.toDouble());
            }
            a.change(QStringLiteral("UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id=%1 and state = 0").arg(lineId),
                     refusal("Позиция уже в работе!"));
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET reserve=reserve+") + DataModule6->normalize_number(gdsNeed)
                   + QStringLiteral(" WHERE id_ii=") + QString::number(material));
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET reserve=reserve+") + DataModule6->normalize_number(ralNeed)
                   + QStringLiteral(" WHERE id_ii=") + QString::number(paint));
        },
        reread);
    if (reserved)
        reread();
}

void TForm48::Button2Click()
{
    close();
}
