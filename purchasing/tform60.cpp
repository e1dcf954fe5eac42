/*
 * Lists purchase requests through an inner join of requests with persons and juridical persons,
 * and opens the shared dialog Form61 to edit them. The public constructor makes the query and
 * passes it to the private one, which hands it to CatalogueForm as its dataset and keeps it as
 * stk_purchase. Add and change fill in Form61, with Tag 1 for new and 0 for change, and reopen the
 * list only when the dialog is accepted. Form61's update SQL reads the request id from
 * stk_purchase's current row, so that row must stay on the edited request while the dialog is
 * open.
 */
#include "purchasing/tform60.h"
#include "data/datamodule6.h"
#include "purchasing/tform61.h"
#include "ui/datepicker.h"

#include <QLineEdit>

FormRef<TForm60> Form60;

namespace {

// A request is listed only while both its counterparty and its executor exist.
const char* const kPurchaseSql =
    "SELECT pd.*, p.s_caption as p_s_caption, jp.s_full_caption as jp_s_full_caption "
    "FROM stk_purchase.purchase_doc pd, cmn_contractor.person p, cmn_contractor.jur_person jp "
    "where pd.id_jur_person = jp.id and pd.id_person = p.id ;";

Query* makeRequests()
{
    auto* query = new Query(DataModule6->ADO_DB, QString::fromUtf8(kPurchaseSql));
    query->setObjectName(QStringLiteral("stk_purchase"));
    return query;
}

} // namespace

// Delegating lets makeRequests build the query before the base class needs it as its dataset.
TForm60::TForm60(QWidget* parent) : TForm60(makeRequests(), parent) {}

TForm60::TForm60(Query* requests, QWidget* parent)
    : CatalogueForm({.name = "Form60",
                     .caption = QStringLiteral("Завки на закупку (60)"),
                     .dataset = requests,
                     .table = QStringLiteral("stk_purchase.purchase_doc"),
                     .columns = {{"id", QStringLiteral("№ заявки"), 80, Qt::AlignRight | Qt::AlignVCenter},
                                 {"p_s_caption", QStringLiteral("Исполнитель"), 220},
                                 {"jp_s_full_caption", QStringLiteral("Контрагент"), 260},
                                 {"d_in", QStringLiteral("Дата поставки"), 100},
                                 {"d_date", QStringLiteral("Дата заведения"), 150},
                                 {"", QString(), 24, Qt::AlignLeft | Qt::AlignVCenter, -1, true}},
                     .dialog = [] { return static_cast<EditDialog*>(Form61); },
                     .searchActive = false,
                     .centred = true,
                     .deleteQuestion = QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?")},
                    parent),
      stk_purchase(requests)
{
    // The query had no parent until now; the form now owns and deletes it.
    requests->setParent(this);
}

// A new request keeps the counterparty and executor of the dialog's last use.
void TForm60::addClick()
{
    // Edit1, Edit2 and the two ids are left as they are, which is how a new request inherits the
    // last counterparty and executor.
    Form61->Tag = 1;
    Form61->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
    if (Form61->exec() == QDialog::Accepted)
        stk_purchase->reopen();
}

// Loads the current request (nothing chosen on an empty list, so the save is refused).
void TForm60::changeClick()
{
    // The row number is taken before the dialog and reopen, so returnTo can bring the list back to
    // the same position afterwards.
    const int recNo = stk_purchase->recNo();
    Form61->Tag = 0;
    Form61->DateTimePicker1->setDate(stk_purchase->isEmpty() ? QDate::currentDate().addDays(1)
                                                             : stk_purchase->field(QStringLiteral("d_in")).asDate());
    Form61->Edit2->setText(stk_purchase->field(QStringLiteral("p_s_caption")).asString().trimmed());
    Form61->Edit1->setText(stk_purchase->field(QStringLiteral("jp_s_full_caption")).asString().trimmed());
    // Copying the ids lets inputsComplete and updateSql see the request's current choice even if
    // the user picks nothing new.
    Form61->person_id = stk_purchase->field(QStringLiteral("id_person")).asLongLong();
    Form61->jur_person_id = stk_purchase->field(QStringLiteral("id_jur_person")).asLongLong();
    if (Form61->exec() == QDialog::Accepted)
        stk_purchase->reopen();
    // Runs also after a cancelled dialog, when no reopen happened.
    returnTo(recNo);
}

void TForm60::deleteClick()
{
    // On an empty list the base deletion, with its question, is skipped entirely.
    if (stk_purchase->isEmpty())
        return;
    CatalogueForm::deleteClick();
}
