/*
 * Builds the workers list over DataModule6's workers dataset with Form2 as its dialog, and adjusts
 * the add, change and delete steps. These steps set the dialog's titles, hand Form2 the person id
 * on change, delete by the current row's id and return Form2's cmd_person as the command. As a
 * picker, it writes the current person into the work record dialog, the order header or the
 * purchase request, chosen by Tag. worker_chosen records whether the work record received a new
 * worker.
 */
#include "catalogues/tform5.h"
#include "app/forms.h"
#include "catalogues/tform2.h"
#include "data/datamodule6.h"
#include "orders/tform43.h"
#include "purchasing/tform61.h"
#include "shopfloor/tform11.h"

#include <QLineEdit>

FormRef<TForm5> Form5;

TForm5::TForm5(QWidget* parent)
    : CatalogueForm({.name = "Form5",
                     .caption = QStringLiteral("Список рабочих (5)"),
                     .dataset = DataModule6->workers,
                     .table = QStringLiteral("cmn_contractor.person"),
                     .columns = {{"s_caption", QStringLiteral("ФИО"), 260},
                                 {"s_staffpos", QStringLiteral("Должность"), 200},
                                 {"s_department", QStringLiteral("Подразделение"), 220},
                                 {"s_role", QStringLiteral("Роль"), 130}},
                     .dialog = [] { return static_cast<EditDialog*>(Form2); },
                     .changeTag = 2,
                     .reopenAfterDialog = true,
                     .focusSearchOnActivation = true,
                     .centred = true,
                     .deleteQuestion = QStringLiteral("Удалить работника?"),
                     .gridName = "DBGrid1"},
                    parent)
{
}

void TForm5::prepareAdd(EditDialog* dialog)
{
    dialog->setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    CatalogueForm::prepareAdd(dialog);
}

void TForm5::prepareChange(EditDialog* dialog)
{
    dialog->setWindowTitle(QStringLiteral("Изменение данных работника"));
    CatalogueForm::prepareChange(dialog);
    // Runs after the base preparation and hands Form2 the id of the list's current row.
    Form2->person_id = dataset()->field(QStringLiteral("id")).asLongLong();
}

QString TForm5::deleteSql() const
{
    // Deletes by the current row's id; for example, id 42 gives "delete from cmn_contractor.person
    // where id =42".
    return QStringLiteral("delete from cmn_contractor.person where id =")
         + QString::number(dataset()->field(QStringLiteral("id")).asLongLong());
}

Command* TForm5::command() const
{
    return Form2->cmd_person;
}

void TForm5::showEvent(QShowEvent* event)
{
    // The flag is reset before the base show, so a choice from an earlier showing never carries
    // into a new one.
    worker_chosen = 0;
    CatalogueForm::showEvent(event);
}

namespace {
// The order header and the purchase request keep the person's id and show the name.
void writePerson(Dataset* row, qlonglong& callerId, QLineEdit* box)
{
    // An empty list writes nothing, and pick still accepts.
    if (row->isEmpty())
        return;
    const qlonglong id = row->field(QStringLiteral("id")).asLongLong();
    if (id != callerId)
        callerId = id;
    if (callerId != 0)
        box->setText(row->field(QStringLiteral("s_caption")).asString().trimmed());
}
} // namespace

void TForm5::pick()
{
    switch (Tag) {
    case 11:
        pickForWorkRecord();
        break;
    case 43:
        writePerson(dataset(), Form43->person_id, Form43->Edit2);
        break;
    case 61:
        writePerson(dataset(), Form61->person_id, Form61->Edit2);
        break;
    default:
        // Tags other than 11, 43 and 61 return without accept, so the list stays open.
        return;
    }
    accept();
}

// The worker box shows the pick only before the dialog's first save; picking the worker of
// the last save again is no new choice.
void TForm5::pickForWorkRecord()
{
    if (dataset()->isEmpty()) {
        // An empty list reports no choice, and pick then still accepts.
        worker_chosen = 0;
        return;
    }
    const qlonglong id = dataset()->field(QStringLiteral("id")).asLongLong();
    if (Form11->saved_worker_id == 0)
        Form11->Edit1->setText(dataset()->field(QStringLiteral("s_caption")).asString().trimmed());
    // Suppose saved_worker_id is 7. Picking 7 gives worker_chosen 0. Picking 9 stores 9 in
    // worker_id and picked_person_id and sets worker_chosen to 1, while Edit1 keeps its text
    // because a save has already happened.
    if (id == Form11->saved_worker_id) {
        worker_chosen = 0;
    } else {
        Form11->worker_id = id;
        Form11->picked_person_id = id;
        worker_chosen = 1;
    }
}
