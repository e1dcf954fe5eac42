/*
 * Builds the counterparties list with Form14 as its dialog. As a picker, it copies the current
 * row's id and full name into Form43 or Form61, chosen by Tag, and then closes with accept.
 */
#include "catalogues/tform34.h"
#include "app/forms.h"
#include "catalogues/tform14.h"
#include "data/datamodule6.h"
#include "orders/tform43.h"
#include "purchasing/tform61.h"

#include <QLineEdit>

FormRef<TForm34> Form34;

TForm34::TForm34(QWidget* parent)
    : CatalogueForm({.name = "Form34",
                     .caption = QStringLiteral("Контрагенты"),
                     .dataset = DataModule6->jur_person,
                     .table = QStringLiteral("cmn_contractor.jur_person"),
                     .columns = {{"s_full_caption", QStringLiteral("Наименование"), 360},
                                 {"s_ogrn", QStringLiteral("ОГРН"), 140},
                                 {"s_inn", QStringLiteral("ИНН"), 120}},
                     .dialog = [] { return static_cast<EditDialog*>(Form14); }},
                    parent)
{
}

namespace {
// The caller keeps the counterparty's id and shows its full name.
void writeCounterparty(Dataset* row, qlonglong& callerId, QLineEdit* box)
{
    // The caller's id always ends equal to the row's id, 0 included. The box text changes only for
    // a non-zero id, so a row with id 0 resets the caller's id but leaves the shown name.
    const qlonglong id = row->field(QStringLiteral("id")).asLongLong();
    if (id != callerId)
        callerId = id;
    if (callerId != 0)
        box->setText(row->field(QStringLiteral("s_full_caption")).asString().trimmed());
}
} // namespace

void TForm34::pick()
{
    // Any other Tag returns without accept, so the list stays open.
    if (Tag != 43 && Tag != 61)
        return;
    // An empty list writes nothing but still accepts.
    if (!dataset()->isEmpty()) {
        if (Tag == 43)
            writeCounterparty(dataset(), Form43->counterparty_id, Form43->Edit1);
        else
            writeCounterparty(dataset(), Form61->jur_person_id, Form61->Edit1);
    }
    accept();
}
