/*
 * Builds the roles administration list over the shared role dataset. Form58 is its dialog, opened
 * for change with tag 1, and the list reopens after the dialog returns; it has no delete and no
 * search. Its show and close hooks open the dataset and drop its filter, then close it again.
 */
#include "catalogues/tform35.h"
#include "app/forms.h"
#include "catalogues/tform58.h"
#include "data/datamodule6.h"
#include "ui/guard.h"

FormRef<TForm35> Form35;

TForm35::TForm35(QWidget* parent)
    : CatalogueForm({.name = "Form35",
                     .caption = QStringLiteral("Роли"),
                     .dataset = DataModule6->role,
                     .table = QStringLiteral("adm_role.roles"),
                     .columns = {{"s_caption", QStringLiteral("Наименование"), 240},
                                 {"s_name", QStringLiteral("Системное имя"), 150},
                                 {"d_begin", QStringLiteral("Дата начала"), 90, Qt::AlignCenter},
                                 {"d_end", QStringLiteral("Дата оконч."), 90, Qt::AlignCenter},
                                 {"yesno", QStringLiteral("Активна"), 70, Qt::AlignCenter}},
                     .dialog = [] { return static_cast<EditDialog*>(Form58); },
                     .changeTag = 1,
                     .reopenAfterDialog = true,
                     .canDelete = false,
                     .searchActive = false,
                     .centred = true},
                    parent)
{
}

// The screen has no search of its own: it shows every role, even when the read-only roles
// list left its search filter on the shared dataset.
void TForm35::showEvent(QShowEvent* event)
{
    CatalogueForm::showEvent(event);
    guarded([this] {
        // The dataset is opened before its filter is dropped, all inside guarded and after the
        // base show.
        dataset()->open();
        dataset()->setFiltered(false);
    });
}

void TForm35::done(int result)
{
    CatalogueForm::done(result);
    // The dataset is closed only after the base done has finished. The next showEvent opens it
    // again.
    dataset()->close();
}
