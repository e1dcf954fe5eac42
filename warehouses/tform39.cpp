/*
 * Edits the header of a raw-material receipt order as an EditDialog whose list is
 * DataModule6->stock_in. Two lookup queries feed the counterparty and warehouse boxes. For an add,
 * clearInputs empties the boxes and the date. For a change, fillFrom copies the list's current
 * row. inputsComplete decides whether saving may go on, and insertSql or updateSql turns the
 * widgets into the statement.
 */
#include "warehouses/tform39.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "items/numberinput.h"
#include "ui/datepicker.h"
#include "ui/formkit.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>

FormRef<TForm39> Form39;

TForm39::TForm39(QWidget* parent)
    : EditDialog({.name = "Form39",
                  .caption = QStringLiteral("Ведение приходных ордеров (39)"),
                  .list = DataModule6->stock_in,
                  .groupCaption = QStringLiteral("Приходный ордер")},
                 parent)
{
    Form39 = this;
    // Every counterparty. The combo displays s_full_caption and keeps the row's id in the order's
    // id_jur_pers column.
    jur_person = new Query(DataModule6->ADO_DB, QStringLiteral("select jp.* from cmn_contractor.jur_person jp"), this);
    jur_person->setObjectName(QStringLiteral("jur_person"));
    // Only the departments whose type column is 2 appear in the warehouse box.
    department = new Query(DataModule6->ADO_DB,
                           QStringLiteral("SELECT s_caption, s_type, id FROM cmn_department.department d where d.\"type\" =2"),
                           this);
    department->setObjectName(QStringLiteral("department"));

    Edit1 = addText("Edit1", QStringLiteral("Номер:"), QStringLiteral("id"));
    Edit1->setEnabled(false);
    cb_jur_person = addLookup("cb_jur_person", QStringLiteral("Контрагент:"), jur_person, QStringLiteral("id_jur_pers"));
    cb_jur_person->setLookup(jur_person, QStringLiteral("id"), QStringLiteral("s_full_caption"));
    // The picker is not added through addText, so no column fills it by itself; fillFrom sets it
    // from date_in.
    DateTimePicker1 = formkit::named(new DatePicker(this), "DateTimePicker1");
    addRow(formkit::labelFor(DateTimePicker1, QStringLiteral("Дата:")), DateTimePicker1);
    Edit2 = addText("Edit2", QStringLiteral("Сопроводит. док-т:"), QStringLiteral("id_accomp_doc"));
    cb_department = addLookup("cb_department", QStringLiteral("Склад:"), department, QStringLiteral("id_department"));
    // The order number is shown only and is never written. The document box takes digits only.
    numberinput::acceptDigits(Edit1);
    numberinput::acceptDigits(Edit2);
    // Called after the last row is added, so the layout holds every input.
    focusOnShow = cb_jur_person;
    finish();
}

void TForm39::clearInputs()
{
    EditDialog::clearInputs();
    // A new order starts with today's date.
    DateTimePicker1->setDate(QDate::currentDate());
    cb_jur_person->clearChoice();
    cb_department->clearChoice();
}

void TForm39::fillFrom(Dataset* row)
{
    EditDialog::fillFrom(row);
    DateTimePicker1->setDate(row->field(QStringLiteral("date_in")).asDate());
}

bool TForm39::inputsComplete() const
{
    // Neither the number nor the document is required. Only the two lists must have a choice.
    return cb_jur_person->hasChoice() && cb_department->hasChoice();
}

QString TForm39::documentNumber() const
{
    // A blank document number is stored as "0". For example "  " trims to "", which gives "0",
    // while " 17 " gives "17".
    const QString typed = trimmed(Edit2);
    return typed.isEmpty() ? QStringLiteral("0") : typed;
}

QString TForm39::insertSql() const
{
    // No id is written. keyOrZero gives 0 for an empty list, but inputsComplete already requires
    // both choices.
    return QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(", ") + sql::quote(documentNumber()) + QStringLiteral(", ")
         + QString::number(cb_jur_person->keyOrZero()) + QStringLiteral(", ")
         + QString::number(cb_department->keyOrZero()) + QStringLiteral(")");
}

QString TForm39::updateSql() const
{
    // Changes the order that is current in the receipt orders list, found by listRowId.
    return QStringLiteral("UPDATE stk_stocks.stock_in SET id_jur_pers=") + QString::number(cb_jur_person->keyOrZero())
         + QStringLiteral(", id_accomp_doc=") + sql::quote(documentNumber()) + QStringLiteral(", date_in=")
         + sql::date(DateTimePicker1->date()) + QStringLiteral(", id_department=")
         + QString::number(cb_department->keyOrZero()) + QStringLiteral(" where id=") + listRowId();
}
