/*
 * Declares the single Form26 reference and builds the positions list as a CatalogueForm over
 * DataModule6's staffpos dataset. The list shows caption, description and department columns, and
 * Form27 is its dialog.
 */
#include "catalogues/tform26.h"
#include "app/forms.h"
#include "catalogues/tform27.h"
#include "data/datamodule6.h"

FormRef<TForm26> Form26;

TForm26::TForm26(QWidget* parent)
    : CatalogueForm({.name = "Form26",
                     .caption = QStringLiteral("Должности"),
                     .dataset = DataModule6->staffpos,
                     .table = QStringLiteral("hrms_staffpos.staffpos"),
                     .columns = {{"s_caption", QStringLiteral("Наименование"), 220},
                                 {"s_description", QStringLiteral("Описание"), 260},
                                 {"s_dep", QStringLiteral("Подразделение"), 200}},
                     .dialog = [] { return static_cast<EditDialog*>(Form27); }},
                    parent)
{
}
