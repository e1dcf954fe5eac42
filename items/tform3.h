#pragma once
#include "app/forms.h"
#include "items/itemslist.h"

#include <QHash>
#include <functional>

class Query;

// "ТМЦ (3)": the inventory items over the shared `inventory_items`. From the main menu (mode
// 0) it adds, changes and deletes items through the item dialog and opens an item's processes
// from the ellipsis button of its row; as a picker (modes 2 to 5) "Выбрать" writes the current
// item into the screen that opened it.
class TForm3 : public ItemsListForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The nomenclature kind a new item gets when the list was opened for one kind; the list
    // sets it to -1 when it closes.
    qlonglong preset_nom_id = 0;

    // What a pick writes into a screen of another part of the program (modes 4 and 5): that
    // screen registers its writer once. The writer reads the current row of `items`.
    using PickWriter = std::function<void(Dataset* items)>;
    void setPickWriter(int mode, PickWriter writer) { m_writers.insert(mode, std::move(writer)); }

    // Opens the list as the picker of `mode` over `sqlText` put into the shared dataset for the
    // while (with an optional client-side filter), and puts the list and the dataset back as
    // they were afterwards, also after an error.
    void pick(int mode, const QString& sqlText, const QString& filter = {});

    Query* pt_cnt; // the number of processes of one item

    void addClick() override;
    void DBGridEh1EllipsisClick();

protected:
    void pick() override;
    void prepareAdd(EditDialog* dialog) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool hasProcess(qlonglong itemId);

    QHash<int, PickWriter> m_writers;
};

extern FormRef<TForm3> Form3;
