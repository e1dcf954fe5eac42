/*
 * Configures the process catalogue over the shared proc_tech dataset: its columns, search field
 * and delete question. Clicking a column title sorts by that column. Adding and changing open the
 * process editor, which returns only when it closes; the list then reopens its rows and goes back
 * to the row number it was on.
 */
#include "items/tform4.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "items/tform33.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"

#include <QEvent>
#include <QLineEdit>

FormRef<TForm4> Form4;

TForm4::TForm4(QWidget* parent)
    : CatalogueForm({.name = "Form4",
                     .caption = QStringLiteral("Техпроцессы (4)"),
                     .dataset = DataModule6->proc_tech,
                     .table = QStringLiteral("mnf_proc_tech.proc_tech"),
                     .columns = {{QStringLiteral("id"), QStringLiteral("Номер"), 70, Qt::AlignCenter},
                                 {QStringLiteral("s_ii"), QStringLiteral("Изделие"), 240},
                                 {QStringLiteral("s_gds"), QStringLiteral("Материал"), 240},
                                 {QStringLiteral("s_caption"), QStringLiteral("Наименование"), 300},
                                 {QStringLiteral("full_price"), QStringLiteral("Цена"), 90,
                                  Qt::AlignRight | Qt::AlignVCenter, 2}},
                     .searchField = QStringLiteral("s_ii"),
                     .focusSearchOnActivation = true,
                     .deleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?"),
                     .gridName = "DBGrid1"},
                    parent)
{
    Form4 = this;
    // Clicking a title passes that column's field name to DBGrid1TitleClick.
    on(grid(), &DbGrid::titleClicked, this, &TForm4::DBGrid1TitleClick);
}

// Each showing applies the kept search text again.
void TForm4::showEvent(QShowEvent* event)
{
    CatalogueForm::showEvent(event);
    if (!Edit1->text().trimmed().isEmpty())
        guarded([this] { Edit1Change(); });
}

void TForm4::DBGrid1TitleClick(const QString& field)
{
    Dataset* processes = dataset();
    // The direction is read from the whole sort text, not per column: any DESC makes the click
    // sort ascending, otherwise it sorts descending with tie-breakers. For example, after "id
    // DESC, s_ii ASC" a click on s_ii gives "s_ii ASC", and the next click gives "s_ii DESC, id
    // ASC". Other titles, such as s_gds, leave the sort as it is.
    const bool descending = processes->sortText().contains(QLatin1String("DESC"));
    auto toggle = [&](const char* ascending, const char* descendingFirst) {
        processes->setSortText(QString::fromLatin1(descending ? ascending : descendingFirst));
    };
    if (field == QLatin1String("id"))
        toggle("id ASC", "id DESC, s_ii ASC");
    else if (field == QLatin1String("s_ii"))
        toggle("s_ii ASC", "s_ii DESC, id ASC");
    else if (field == QLatin1String("s_caption"))
        toggle("s_caption  ASC", "s_caption DESC, s_ii, id ASC");
    else if (field == QLatin1String("full_price"))
        toggle("full_price, s_ii, id ASC", "full_price DESC, s_ii, id ASC");
}

// A new process; opened for one product, the process is that product's. The list reads its
// rows afresh when the editor closes, as after a change.
void TForm4::addClick()
{
    Dataset* processes = dataset();
    // The row number is taken before the editor opens, so the cursor can return to it after the
    // reopen.
    const int recNo = processes->recNo();
    // With Tag 2 the filter fields name the product that the new process starts with.
    if (Tag == 2)
        Form33->editNew(filter_item_id, filter_item_name);
    else
        Form33->editNew();
    processes->reopen();
    returnTo(recNo);
}

void TForm4::changeClick()
{
    Dataset* processes = dataset();
    // With no rows there is no current process to edit, so nothing opens.
    if (processes->isEmpty())
        return;
    const int recNo = processes->recNo();
    Form33->editExisting(processes);
    processes->reopen();
    returnTo(recNo);
}
