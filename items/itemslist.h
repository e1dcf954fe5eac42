#pragma once
#include "catalogues/catalogue.h"

// What the two items lists have in common (the catalogue "ТМЦ" with its pickers, and the
// second picker for a process's source material): the columns, rows that may be made taller,
// the search for any part of the name in which only Up and Down are taken from the box, the
// title-click sort on the name and the kind, the start order and the first row on each showing,
// the start order again (on the same row number) and the focus in the search box whenever the
// list becomes the active window, and the list's rows closed when it closes.
class ItemsListForm : public CatalogueForm {
    Q_OBJECT
public:
    ItemsListForm(CatalogueConfig config, QWidget* parent = nullptr);

    // "Наименование" … "Тип ТМЦ"; the catalogue adds "ТП" and the column of ellipsis
    // buttons. `kindTitle` is the second column's title.
    static QVector<GridColumn> columns(const QString& kindTitle, bool withProcesses);
    static const QString kStartSort;

    // A title click on the name or the kind sorts by it descending, the next one ascending.
    void titleClick(const QString& field);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void openRows();
    bool m_openFailed = false;
};
