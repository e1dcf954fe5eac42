/*
 * Counterparty dialog with four text boxes over cmn_contractor.jur_person; only the full name is
 * required. The INSERT and UPDATE texts are built from the quoted, untrimmed box texts. The four
 * watched columns have the same names in the list, so beginChange compares them directly.
 */
#include "catalogues/tform14.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"

#include <QLineEdit>

FormRef<TForm14> Form14;

TForm14::TForm14(QWidget* parent)
    : EditDialog({.name = "Form14",
                  .caption = QStringLiteral("Ведение контрагентов"),
                  .list = DataModule6->jur_person,
                  .table = QStringLiteral("cmn_contractor.jur_person"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_full_caption"), QStringLiteral("s_ogrn"),
                              QStringLiteral("s_inn")}},
                 parent)
{
    Edit2 = addText("Edit2", QStringLiteral("Наименование"), QStringLiteral("s_caption"));
    Edit1 = addText("Edit1", QStringLiteral("Полное ниамен."), QStringLiteral("s_full_caption"), Required);
    Edit3 = addText("Edit3", QStringLiteral("ИНН"), QStringLiteral("s_inn"));
    Edit4 = addText("Edit4", QStringLiteral("ОГРН"), QStringLiteral("s_ogrn"));
    finish();
}

QString TForm14::insertSql() const
{
    // Columns and values pair up as s_caption with Edit2, s_full_caption with Edit1, s_ogrn with
    // Edit4 and s_inn with Edit3, matching the labels.
    return QStringLiteral("INSERT INTO cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn)VALUES(")
         + sql::quote(Edit2->text()) + QStringLiteral(",") + sql::quote(Edit1->text()) + QStringLiteral(" ,")
         + sql::quote(Edit4->text()) + QStringLiteral(", ") + sql::quote(Edit3->text()) + QStringLiteral(")");
}

QString TForm14::updateSql() const
{
    // The text ends with the WHERE clause because store may append the " and ..." unchanged
    // condition to it.
    return QStringLiteral("UPDATE cmn_contractor.jur_person  SET s_caption=") + sql::quote(Edit2->text())
         + QStringLiteral(", s_full_caption=") + sql::quote(Edit1->text()) + QStringLiteral(", s_ogrn=")
         + sql::quote(Edit4->text()) + QStringLiteral(", s_inn=") + sql::quote(Edit3->text())
         + QStringLiteral(" WHERE id=") + listRowId();
}
