#include "items/itemslist.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"

#include <QEvent>
#include <QLineEdit>

const QString ItemsListForm::kStartSort = QStringLiteral("marka, s_nom ASC");

namespace {
CatalogueConfig itemsSearch(CatalogueConfig config)
{
    config.searchField = QStringLiteral("marka");
    config.searchAnywhere = true;
    config.searchKeepsEditKeys = true;
    config.focusSearchOnShow = true;
    return config;
}
} // namespace

ItemsListForm::ItemsListForm(CatalogueConfig config, QWidget* parent) : CatalogueForm(itemsSearch(config), parent)
{
    on(grid(), &DbGrid::titleClicked, this, &ItemsListForm::titleClick);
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

// Each showing opens the rows (when the caller has not) in the start order, on the first row.
void ItemsListForm::showEvent(QShowEvent* event)
{
    CatalogueForm::showEvent(event);
    guarded([this] {
        dataset()->open();
        dataset()->setSortText(kStartSort);
        dataset()->first();
    });
}

// Back from a dialog or message, typing goes on into the search box.
void ItemsListForm::changeEvent(QEvent* event)
{
    CatalogueForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Edit1->isVisible())
        Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

void ItemsListForm::done(int result)
{
    dataset()->close();
    CatalogueForm::done(result);
}
