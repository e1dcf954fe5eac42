/*
 * The purchase request dialog, built on EditDialog, with a counterparty box, an executor box and a
 * delivery date. Each box has a "..." button that shows a shared list in picker mode 61: Form34
 * for the counterparty and Form5 for the executor. insertSql and updateSql build the statement
 * from jur_person_id, person_id and the date. The update takes the request id from the current row
 * of Form60's list. inputsComplete refuses the save while either id is 0.
 */
#include "purchasing/tform61.h"
#include "catalogues/tform34.h"
#include "catalogues/tform5.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "items/pickedbox.h"
#include "purchasing/tform60.h"
#include "ui/datepicker.h"
#include "ui/formkit.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm61> Form61;

namespace {

// A picked box with its "..." button beside it.
QWidget* pickedRow(QWidget* parent, QLineEdit* box, QPushButton* button)
{
    // The box and button are moved into a margin-free row; the box takes all spare width and the
    // button stays 32 wide.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    button->setParent(row);
    button->setFixedWidth(32);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    return row;
}

// Shows a list as picker for this dialog over its shared rows, and gives it its ordinary look
// back afterwards.
void pick(CatalogueForm* list)
{
    // The destructor runs however pick is left, including when exec throws, so the list always
    // gets its menu setup back and its dataset closed.
    struct Restore {
        CatalogueForm* list;
        ~Restore()
        {
            list->prepareForMenu();
            list->dataset()->close();
        }
    } restore{list};
    // Picker mode is set before the rows are opened and the list is shown.
    list->preparePicker(61);
    list->dataset()->open();
    list->exec();
}

} // namespace

TForm61::TForm61(QWidget* parent)
    : EditDialog({.name = "Form61",
                  .caption = QStringLiteral("Ведение данных (61)"),
                  .groupCaption = QStringLiteral("Заявка на закупку"),
                  .centred = true,
                  .reopenListOnSave = false},
                 parent)
{
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    makePickedBox(Edit1);
    Edit1->setMinimumWidth(300);
    Button3 = formkit::button("Button3", QStringLiteral("..."), this);
    Button3->setAccessibleName(QStringLiteral("Выбрать контрагента"));
    addRow(formkit::labelFor(Edit1, QStringLiteral("Контрагент:")), pickedRow(this, Edit1, Button3));

    DateTimePicker1 = formkit::named(new DatePicker(this), "DateTimePicker1");
    addRow(formkit::labelFor(DateTimePicker1, QStringLiteral("Дата поставки:")), DateTimePicker1);

    Edit2 = formkit::named(new QLineEdit(this), "Edit2");
    makePickedBox(Edit2);
    Button5 = formkit::button("Button5", QStringLiteral("..."), this);
    Button5->setAccessibleName(QStringLiteral("Выбрать исполнителя"));
    addRow(formkit::labelFor(Edit2, QStringLiteral("Исполнитель:")), pickedRow(this, Edit2, Button5));
    finish();

    on(Button3, &QPushButton::clicked, this, &TForm61::Button3Click);
    on(Button5, &QPushButton::clicked, this, &TForm61::Button5Click);
}

void TForm61::Button3Click()
{
    pick(Form34);
}

void TForm61::Button5Click()
{
    pick(Form5);
}

bool TForm61::inputsComplete() const
{
    // 0 marks an unchosen box, so a request needs both a counterparty and an executor.
    return person_id != 0 && jur_person_id != 0;
}

QString TForm61::insertSql() const
{
    // Example: jur_person_id 5, person_id 7 gives "INSERT INTO stk_purchase.purchase_doc(
    // id_jur_person, id_person, d_in)VALUES(5, 7, <date>)". The date comes from sql::date; the ids
    // are plain numbers and need no quoting.
    return QStringLiteral("INSERT INTO stk_purchase.purchase_doc( id_jur_person, id_person, d_in)VALUES(")
         + QString::number(jur_person_id) + QStringLiteral(", ") + QString::number(person_id) + QStringLiteral(", ")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(")");
}

QString TForm61::updateSql() const
{
    // The id is read from Form60's current request at save time, so the list must not move while
    // the dialog is open.
    return QStringLiteral("UPDATE stk_purchase.purchase_doc SET id_jur_person=") + QString::number(jur_person_id)
         + QStringLiteral(", id_person=") + QString::number(person_id) + QStringLiteral(", d_in=")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(" where id=")
         + QString::number(Form60->stk_purchase->field(QStringLiteral("id")).asLongLong());
}
