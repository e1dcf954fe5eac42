/*
 * Builds the nomenclature kinds list with an extra narrow button column. Clicks on that column's
 * ellipsis are connected to a handler that passes the current row's id to Form3's showKind.
 */
#include "catalogues/tform28.h"
#include "app/forms.h"
#include "catalogues/tform29.h"
#include "data/datamodule6.h"
#include "items/tform3.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"

FormRef<TForm28> Form28;

namespace {
// A captionless, unbound, centred 26-pixel column whose cells carry only the ellipsis button, with
// "ТМЦ этого вида" as its button text.
GridColumn ellipsisColumn()
{
    GridColumn column{QString(), QString(), 26, Qt::AlignCenter};
    column.ellipsis = true;
    column.button = QStringLiteral("ТМЦ этого вида");
    return column;
}
} // namespace

TForm28::TForm28(QWidget* parent)
    : CatalogueForm({.name = "Form28",
                     .caption = QStringLiteral("Номенклатура"),
                     .dataset = DataModule6->nomenclature,
                     .table = QStringLiteral("cmn_inventory_items.nomenclature"),
                     .columns = {{"s_caption", QStringLiteral("Наименование"), 300},
                                 {"s_department", QStringLiteral("Подразделение"), 220},
                                 ellipsisColumn()},
                     .dialog = [] { return static_cast<EditDialog*>(Form29); }},
                    parent)
{
    on(grid(), &DbGrid::ellipsisClicked, this, &TForm28::DBGridEh1Columns2EditButtons0Click);
}

void TForm28::DBGridEh1Columns2EditButtons0Click()
{
    // An empty list has no row id to pass. Form3 is used only when its reference is set; otherwise
    // the click does nothing.
    if (dataset()->isEmpty())
        return;
    if (Form3)
        Form3->showKind(dataset()->field(QStringLiteral("id")).asLongLong());
}
