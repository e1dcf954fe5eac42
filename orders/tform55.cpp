#include "orders/tform55.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "orders/clearworks.h"
#include "app/forms.h"
#include "shopfloor/tform45.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QDate>
#include <QPushButton>

FormRef<TForm55> Form55;

// Every line, newest order first, one row per line. The material is the one the line was
// ordered with; stock figures sum each stock row of the item once (summed per item in one pass,
// not once per line).
const char* const TForm55::kAppSpecSql =
    "SELECT as1.id, as1.cnt-as1.done as cnt_done, as1.cnt, as1.done, as1.id_ii, ii.marka ii_s_caption, "
    "m.s_identification as msm_s_caption, as1.id_app_doc, ii.ral_cons, as1.job_price, as1.gds_price, "
    "ii.ral_cons*cnt as ral_need, ii2.marka as ral_s_caption, ii.massa*as1.cnt as gds_need, "
    "ii1.marka as gds_s_caption, ii1.id as id_gds, "
    "sg.stk as stk_gds, sr.stk as stk_ral, "
    "case when as1.accept_stock=2 then 'Да' else 'Нет' end as yesno,as1.accept_stock, "
    "ii.massa*as1.cnt as massa_gds, as1.id_ral "
    "FROM mnf_app.app_spec as1 "
    "join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id "
    "join cmn_msm.msm m on m.id = ii.id_msm "
    "join cmn_inventory_items.inventory_items ii2 on ii2.id = as1.id_ral "
    "left join cmn_inventory_items.inventory_items ii1 on ii1.id = as1.id_gds "
    "left join (select s.id_ii, sum(s.count) as stk from stk_stocks.stock s group by s.id_ii) sg on sg.id_ii = as1.id_gds "
    "left join (select s.id_ii, sum(s.count) as stk from stk_stocks.stock s group by s.id_ii) sr on sr.id_ii = as1.id_ral "
    "order by as1.id_app_doc DESC, as1.id DESC";

namespace {
QVector<GridColumn> columns()
{
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    return {
        {QStringLiteral("ii_s_caption"), QStringLiteral("Изделие"), 220},
        {QStringLiteral("id_app_doc"), QStringLiteral("Заявка"), 60, right},
        {QStringLiteral("done"), QStringLiteral("Готово"), 60, right},
        {QStringLiteral("cnt_done"), QStringLiteral("Сделать"), 64, right},
        {QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 60, centre},
        {QStringLiteral("yesno"), QStringLiteral("Резерв"), 60, centre},
        {QStringLiteral("ral_s_caption"), QStringLiteral("Краска"), 210},
        {QStringLiteral("ral_need"), QStringLiteral("Потреб. краски"), 100, right},
        {QStringLiteral("stk_ral"), QStringLiteral("Склад краска"), 90, right},
        {QStringLiteral("gds_s_caption"), QStringLiteral("ТМЦ"), 220},
        {QStringLiteral("gds_need"), QStringLiteral("Потреб. ТМЦ"), 90, right},
        {QStringLiteral("stk_gds"), QStringLiteral("Склад ТМЦ"), 80, right},
        {QStringLiteral("yesno"), QStringLiteral("Принято"), 64, centre},
    };
}
} // namespace

TForm55::TForm55(QWidget* parent)
    : OverviewForm("Form55", QStringLiteral("Заявки в производство (55)"),
                   new Query(DataModule6->ADO_DB, QString::fromUtf8(kAppSpecSql)), columns(), parent)
{
    query()->setParent(this);
    query()->setObjectName(QStringLiteral("app_spec"));
    Button1 = formkit::button("Button1", QStringLiteral("Очистить работы"), this);
    Button1->hide();
    Button2 = formkit::button("Button2", QStringLiteral("На склад"), this);
    Button2->setDefault(true);
    on(Button1, &QPushButton::clicked, this, &TForm55::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm55::Button2Click);
    finish({Button1, Button2});
}

void TForm55::runFromJournal()
{
    Button1->show();
    struct Hide {
        QPushButton* button;
        ~Hide() { button->hide(); }
    } hide{Button1};
    runFromMenu();
}

// "Очистить работы" on the current line. A line received into a warehouse is left alone
// without a word.
void TForm55::Button1Click()
{
    Query* lines = query();
    if (lines->isEmpty() || lines->field(QStringLiteral("accept_stock")).asInt() == 2)
        return;
    if (clearLineWorks(DataModule6->ADO_DB, lines->field(QStringLiteral("id")).asLongLong(), [this] { reread(); }))
        reread();
}

// "На склад": an empty order for stock, counterparty 1, executed by the logged-in user's person,
// after a question that defaults to "Нет".
void TForm55::Button2Click()
{
    if (Form45->user_person_id == 0) {
        msg::warning(QStringLiteral("Нет данных о работнике?"), QStringLiteral("Внимание"));
        return;
    }
    // The default button of the screen: one Enter must not make an order unasked.
    if (!msg::askYesNo(QStringLiteral("Создать пустую заявку на склад?"), QStringLiteral("На склад")))
        return;
    const QString today = sql::date(QDate::currentDate());
    DataModule6->cmd_all->execute(
        QStringLiteral("INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out, m_id)VALUES(1, ")
        + QString::number(Form45->user_person_id) + QStringLiteral(", ") + today + QStringLiteral(", ") + today
        + QStringLiteral(", ") + QString::number(Form45->user_id) + QStringLiteral(")"));
}
