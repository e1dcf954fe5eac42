/*
 * Adds the header of a finished-goods receipt order. The two department queries feed the two
 * required lookups. insertSql turns the chosen date and the two lookup keys into one INSERT.
 * updateSql reuses that INSERT.
 */
#include "warehouses/tform54.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "ui/datepicker.h"
#include "ui/formkit.h"
#include "ui/lookupcombo.h"

FormRef<TForm54> Form54;

TForm54::TForm54(QWidget* parent)
    : EditDialog({.name = "Form54",
                  .caption = QStringLiteral("Приход (54)"),
                  .groupCaption = QStringLiteral("Приходный ордер"),
                  .centred = true,
                  .reopenListOnSave = false},
                 parent)
{
    // Departments of type -1 feed the producing-department lookup. dep_in, with types 0 or 1,
    // feeds the warehouse lookup.
    dep_from = new Query(DataModule6->ADO_DB,
                         QStringLiteral("SELECT s_caption, s_type, id FROM cmn_department.department d "
                                        "where d.\"type\" =-1"),
                         this);
    dep_from->setObjectName(QStringLiteral("dep_from"));
    dep_in = new Query(DataModule6->ADO_DB,
                       QStringLiteral("SELECT s_caption, s_type, id FROM cmn_department.department d "
                                      "where d.\"type\" =0 or d.\"type\"=1"),
                       this);
    dep_in->setObjectName(QStringLiteral("dep_in"));

    DateT = formkit::named(new DatePicker(this), "DateT");
    addRow(formkit::labelFor(DateT, QStringLiteral("Дата:")), DateT);
    lcb_dep_from = addLookup("lcb_dep_from", QStringLiteral("Подразделение:"), dep_from, QString(), Required);
    lcb_stock = addLookup("lcb_stock", QStringLiteral("Склад отгрузки:"), dep_in, QString(), Required);
    finish();
}

QString TForm54::insertSql() const
{
    // The accompanying document is always written as 0. keyOrZero puts 0 where a lookup has no
    // key, so a department key of 12 and a warehouse key of 5 give "…, 0, 12, 5)".
    return QStringLiteral("INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES(")
         + sql::date(DateT->date()) + QStringLiteral(", 0, ") + QString::number(lcb_dep_from->keyOrZero())
         + QStringLiteral(", ") + QString::number(lcb_stock->keyOrZero()) + QStringLiteral(")");
}

// Each opening starts at today's date with both lists read afresh.
void TForm54::showEvent(QShowEvent* event)
{
    DateT->setDate(QDate::currentDate());
    // openLookups runs only when either query is still closed, as on the first showing.
    if (!dep_from->isOpen() || !dep_in->isOpen())
        openLookups();
    EditDialog::showEvent(event);
}
