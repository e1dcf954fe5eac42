#pragma once
#include "app/forms.h"
#include "items/itemslist.h"

#include <QHash>
#include <functional>

class Query;

// "ТМЦ (3)": the inventory items over the shared `inventory_items`. From the main menu (mode
// 0) it adds, changes and deletes items through the item dialog and opens an item's processes
// from the ellipsis button of its row; as a picker (modes 2 to 5) "Выбрать" writes the current
// item into the screen that opened it. A picker offers no way on into other screens: the
// column of ellipsis buttons is hidden.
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

    // Opens the list as the picker of `mode` over `sqlText` put into the list's dataset for the
    // while (with an optional client-side filter that the search keeps), and puts the list and
    // the dataset back as they were afterwards, also after an error. The search text and its
    // filter stay as the list had them. When this list is already on the screen (a chain of
    // screens has come back to it), the picker is a second instance over a dataset of its
    // own, so that the list underneath keeps its rows, search, current row and buttons.
    void pick(int mode, const QString& sqlText, const QString& filter = {});

    // The instance that served the last pick made while this list was on the screen (null
    // before the first one). Its dataset is its own.
    TForm3* pickerInstance() const { return m_picker; }

    // Shows the items of one nomenclature kind, new items getting that kind (mode 0), and
    // returns when the list closes; the list then shows every item again.
    void showKind(qlonglong kind);

    Query* pt_cnt; // the number of processes of one item

    void addClick() override;
    void DBGridEh1EllipsisClick();

protected:
    void pick() override;
    void prepareAdd(EditDialog* dialog) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TForm3(Query* items, TForm3* main, QWidget* parent);
    bool hasProcess(qlonglong itemId);
    TForm3* freePicker();

    TForm3* m_main = nullptr;   // for a picker instance: the list it stands in for
    TForm3* m_picker = nullptr; // this list's own picker instance, made when first needed
    QHash<int, PickWriter> m_writers;
};

extern FormRef<TForm3> Form3;
