#include "catalogues/tform8.h"
#include "app/forms.h"
#include "catalogues/tform9.h"
#include "data/datamodule6.h"
#include "items/tform10.h"

#include <QLineEdit>

FormRef<TForm8> Form8;

TForm8::TForm8(QWidget* parent)
    : CatalogueForm({.name = "Form8",
                     .caption = QStringLiteral("Операции"),
                     .dataset = DataModule6->operation_type,
                     .table = QStringLiteral("mnf_operation.operation_type"),
                     .columns = {{"s_caption", QStringLiteral("Операции"), 260},
                                 {"s_description", QStringLiteral("Описание"), 360}},
                     .dialog = [] { return static_cast<EditDialog*>(Form9); },
                     .changeTag = 2,
                     .focusSearchOnActivation = true},
                    parent)
{
    // Only the title: no close, minimize or maximize button and no window menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
}

// An empty list has nothing to pick: the operation dialog keeps its type.
void TForm8::pick()
{
    if (!dataset()->isEmpty()) {
        Form10->Edit2->setText(dataset()->field(QStringLiteral("s_caption")).asString().trimmed());
        Form10->operation_type_id = dataset()->field(QStringLiteral("id")).asLongLong();
    }
    accept();
}
