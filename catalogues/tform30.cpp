/*
 * Builds the departments list over DataModule6's department dataset with name, note, parent and
 * warehouse kind columns. Form31 is its dialog, and its grid and add button get the object names
 * DBGrid1 and Button5.
 */
#include "catalogues/tform30.h"
#include "app/forms.h"
#include "catalogues/tform31.h"
#include "data/datamodule6.h"

FormRef<TForm30> Form30;

TForm30::TForm30(QWidget* parent)
    : CatalogueForm({.name = "Form30",
                     .caption = QStringLiteral("Подразделения (30)"),
                     .dataset = DataModule6->department,
                     .table = QStringLiteral("cmn_department.department"),
                     .columns = {{"s_caption", QStringLiteral("Наименование"), 220},
                                 {"s_description", QStringLiteral("Примечание"), 240},
                                 {"s_parent", QStringLiteral("Род.  подразделение"), 200},
                                 {"s_type", QStringLiteral("Тип склада"), 130}},
                     .dialog = [] { return static_cast<EditDialog*>(Form31); },
                     .gridName = "DBGrid1",
                     .addName = "Button5"},
                    parent)
{
}
