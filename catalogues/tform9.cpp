/*
 * Builds the operation type dialog with a required name and a description marked KeepOnAdd, and
 * gives the name focus when the dialog is shown. The two SQL methods build the insert and update
 * of mnf_operation.operation_type from the trimmed, quoted texts.
 */
#include "catalogues/tform9.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"

#include <QLineEdit>

FormRef<TForm9> Form9;

TForm9::TForm9(QWidget* parent)
    : EditDialog({.name = "Form9",
                  .caption = QStringLiteral("Ведение оераций"),
                  .list = DataModule6->operation_type,
                  .fixedFrame = false,
                  .table = QStringLiteral("mnf_operation.operation_type"),
                  .watched = {QStringLiteral("s_caption"), QStringLiteral("s_description")}},
                 parent)
{
    Edit1 = addText("Edit1", QStringLiteral("Операция"), QStringLiteral("s_caption"), Required);
    Edit2 = addText("Edit2", QStringLiteral("Описание"), QStringLiteral("s_description"), KeepOnAdd);
    focusOnShow = Edit1;
    finish();
}

QString TForm9::insertSql() const
{
    return QStringLiteral("insert into mnf_operation.operation_type(s_caption, s_description)VALUES(")
         + sql::quote(trimmed(Edit1)) + QStringLiteral(" ,") + sql::quote(trimmed(Edit2)) + QStringLiteral(")");
}

QString TForm9::updateSql() const
{
    // The update targets the list's current row through listRowId.
    return QStringLiteral("UPDATE mnf_operation.operation_type SET s_caption=") + sql::quote(trimmed(Edit1))
         + QStringLiteral(", s_description=") + sql::quote(trimmed(Edit2)) + QStringLiteral(" where id=") + listRowId();
}
