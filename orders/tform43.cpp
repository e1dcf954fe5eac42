/*
 * This is the header dialog of a production order, an EditDialog over DataModule6->app_doc. The
 * executor and the counterparty are read-only boxes, each with a "..." button that opens the
 * personnel or counterparty list as a picker over rows open only meanwhile. The two dates are date
 * pickers. The EditDialog hooks give today's dates to a new order and take an existing order's
 * values from its row. They treat the dialog as complete only when both ids are non-zero, and they
 * build the insert or update text from the ids and dates.
 */
#include "orders/tform43.h"
#include "catalogues/tform34.h"
#include "catalogues/tform5.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "ui/datepicker.h"
#include "ui/formkit.h"
#include "ui/guard.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm43> Form43;

using formkit::named;

TForm43::TForm43(QWidget* parent)
    : EditDialog({.name = "Form43",
                  .caption = QStringLiteral("Ведение данных (43)"),
                  .list = DataModule6->app_doc,
                  .groupCaption = QStringLiteral("Заявка в производство")},
                 parent)
{
    Edit2 = named(new QLineEdit(this), "Edit2");
    Button5 = formkit::button("Button5", QStringLiteral("..."), this);
    Button5->setAccessibleName(QStringLiteral("Выбрать исполнителя"));
    // pickedBox puts the read-only box and its button into one form row.
    addRow(formkit::labelFor(Edit2, QStringLiteral("Исполнитель:")), pickedBox(Edit2, Button5));

    Edit1 = named(new QLineEdit(this), "Edit1");
    Button3 = formkit::button("Button3", QStringLiteral("..."), this);
    Button3->setAccessibleName(QStringLiteral("Выбрать контрагента"));
    addRow(formkit::labelFor(Edit1, QStringLiteral("Контрагент:")), pickedBox(Edit1, Button3));

    DateTimePicker1 = named(new DatePicker(this), "DateTimePicker1");
    addRow(formkit::labelFor(DateTimePicker1, QStringLiteral("Дата пр-ва:")), DateTimePicker1);
    DateTimePicker2 = named(new DatePicker(this), "DateTimePicker2");
    addRow(formkit::labelFor(DateTimePicker2, QStringLiteral("Дата отгрузки:")), DateTimePicker2);

    on(Button5, &QPushButton::clicked, this, &TForm43::Button5Click);
    on(Button3, &QPushButton::clicked, this, &TForm43::Button3Click);
    // finish comes after every addRow.
    finish();
}

QWidget* TForm43::pickedBox(QLineEdit* box, QPushButton* button)
{
    box->setReadOnly(true);
    box->setMinimumWidth(320);
    button->setFixedWidth(32);
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    // Zero margins keep the box aligned with the other fields of the form.
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box, 1);
    row->addWidget(button);
    return holder;
}

namespace {
// Shows a list as picker for this dialog over its rows, which are open only meanwhile.
void pick(CatalogueForm* list)
{
    list->preparePicker(43);
    Dataset* rows = list->dataset();
    rows->open();
    // The guard closes the list's rows when exec returns, including when exec leaves by an
    // exception.
    struct Close {
        Dataset* rows;
        ~Close() { rows->close(); }
    } close{rows};
    list->exec();
}
} // namespace

// The executor from the personnel list opened as a picker.
void TForm43::Button5Click()
{
    pick(Form5);
}

// The counterparty from the counterparties list opened as a picker.
void TForm43::Button3Click()
{
    pick(Form34);
}

void TForm43::clearInputs()
{
    EditDialog::clearInputs();
    // A new order defaults both dates to today.
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
}

void TForm43::fillFrom(Dataset* row)
{
    DateTimePicker1->setDate(row->field(QStringLiteral("d_mnf")).asDate());
    DateTimePicker2->setDate(row->field(QStringLiteral("d_out")).asDate());
    Edit2->setText(row->field(QStringLiteral("s_person_caption")).asString().trimmed());
    Edit1->setText(row->field(QStringLiteral("s_jp_caption")).asString().trimmed());
    // The ids come from the row, since the boxes show only captions.
    person_id = row->field(QStringLiteral("id_person")).asLongLong();
    counterparty_id = row->field(QStringLiteral("id_jp")).asLongLong();
}

bool TForm43::inputsComplete() const
{
    // The dates always hold a value, so only the two ids decide whether the inputs are complete.
    return person_id != 0 && counterparty_id != 0;
}

QString TForm43::insertSql() const
{
    // The counterparty goes to id_jur_person and the person to id_person. For example,
    // counterparty 12 and person 7 give "VALUES(12, 7, <date>, <date>)", with each date written by
    // sql::date.
    return QStringLiteral("INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)VALUES(")
         + QString::number(counterparty_id) + QStringLiteral(", ") + QString::number(person_id) + QStringLiteral(", ")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(", ") + sql::date(DateTimePicker2->date())
         + QStringLiteral(")");
}

QString TForm43::updateSql() const
{
    // The update targets the list's current row through listRowId and rewrites all four columns.
    return QStringLiteral("UPDATE mnf_app.app_doc SET id_jur_person=") + QString::number(counterparty_id)
         + QStringLiteral(", id_person=") + QString::number(person_id) + QStringLiteral(", d_mnf=")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(", d_out=") + sql::date(DateTimePicker2->date())
         + QStringLiteral(" where id=") + listRowId();
}
