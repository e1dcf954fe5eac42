#include "items/itemslist.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>

const QString ItemsListForm::kStartSort = QStringLiteral("marka, s_nom ASC");

namespace {
CatalogueConfig itemsSearch(CatalogueConfig config)
{
    config.searchField = QStringLiteral("marka");
    config.searchAnywhere = true;
    config.focusSearchOnActivation = true;
    return config;
}
} // namespace

ItemsListForm::ItemsListForm(CatalogueConfig config, QWidget* parent) : CatalogueForm(itemsSearch(config), parent)
{
    on(grid(), &DbGrid::titleClicked, this, &ItemsListForm::titleClick);
    // A long name can be read whole by making its row taller.
    grid()->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

QVector<GridColumn> ItemsListForm::columns(const QString& kindTitle, bool withProcesses)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    QVector<GridColumn> list = {
        {QStringLiteral("marka"), QStringLiteral("Наименование"), 250, left},
        {QStringLiteral("s_nom"), kindTitle, 180, left},
        {QStringLiteral("s_identification"), QStringLiteral("Ед. изм."), 60, centre},
        {QStringLiteral("width"), QStringLiteral("Длина"), 64, right},
        {QStringLiteral("thick"), QStringLiteral("Толщина"), 64, right},
        {QStringLiteral("massa"), QStringLiteral("Масса"), 64, right},
        {QStringLiteral("s_ral"), QStringLiteral("Краска"), 56, centre},
        {QStringLiteral("ral_cons"), QStringLiteral("Расх. кр."), 64, right},
        {QStringLiteral("s_type"), QStringLiteral("Тип ТМЦ"), 150, left},
    };
    if (withProcesses) {
        list.append({QStringLiteral("tp_cnt"), QStringLiteral("ТП"), 32, centre});
        GridColumn button{QString(), QString(), 26, centre};
        button.ellipsis = true;
        button.button = QStringLiteral("Техпроцессы изделия");
        list.append(button);
    }
    return list;
}

void ItemsListForm::titleClick(const QString& field)
{
    Dataset* items = dataset();
    const bool descending = items->sortText().contains(QLatin1String("DESC"));
    if (field == QLatin1String("marka"))
        items->setSortText(descending ? QStringLiteral("marka, s_nom ASC") : QStringLiteral("marka DESC, s_nom ASC"));
    else if (field == QLatin1String("s_nom"))
        items->setSortText(descending ? QStringLiteral("s_nom, marka ASC") : QStringLiteral("s_nom DESC, marka ASC"));
}

// Opens the rows when they are closed. After a failure the list does not try again until it is
// shown anew: each try shows its error, and closing that message activates the list again.
void ItemsListForm::openRows()
{
    if (dataset()->isOpen() || m_openFailed)
        return;
    try {
        dataset()->open();
    } catch (...) {
        m_openFailed = true;
        throw;
    }
}

// Each showing opens the rows (when the caller has not) in the start order, on the first row.
void ItemsListForm::showEvent(QShowEvent* event)
{
    m_openFailed = false;
    CatalogueForm::showEvent(event);
    guarded([this] {
        openRows();
        dataset()->setSortText(kStartSort);
        dataset()->first();
    });
}

// Each time the list becomes the active window (back from a dialog, a message or another
// screen) it opens its rows when they are closed and puts back the start order, staying on the
// same row number in that order; the search box gets the focus (the catalogue's own rule).
void ItemsListForm::changeEvent(QEvent* event)
{
    CatalogueForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    guarded([this] {
        Dataset* items = dataset();
        const int recNo = items->recNo();
        openRows();
        if (items->sortText() == kStartSort)
            return;
        items->setSortText(kStartSort);
        items->setRecNo(recNo);
    });
}

void ItemsListForm::done(int result)
{
    dataset()->close();
    CatalogueForm::done(result);
}
