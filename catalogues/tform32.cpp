/*
 * Builds the read-only roles list over DataModule6's role dataset, with delete switched off and no
 * dialog. On each showing it runs Edit1Change again, inside guarded, after the base handling.
 */
#include "catalogues/tform32.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "ui/guard.h"

FormRef<TForm32> Form32;

TForm32::TForm32(QWidget* parent)
    : CatalogueForm({.name = "Form32",
                     .caption = QStringLiteral("Роли"),
                     .dataset = DataModule6->role,
                     .table = QStringLiteral("adm_role.roles"),
                     .columns = {{"s_caption", QStringLiteral("Наименование"), 300},
                                 {"s_name", QStringLiteral("Системное имя"), 200}},
                     .canDelete = false},
                    parent)
{
}

void TForm32::showEvent(QShowEvent* event)
{
    CatalogueForm::showEvent(event);
    guarded([this] { Edit1Change(); });
}
