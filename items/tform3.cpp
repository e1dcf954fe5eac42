#include "items/tform3.h"
#include "app/forms.h"
#include "catalogues/editdialog.h"
#include "data/datamodule6.h"
#include "data/sharedsql.h"
#include "items/tform33.h"
#include "items/tform4.h"
#include "items/tform7.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"

#include <QLineEdit>
#include <QPushButton>

FormRef<TForm3> Form3;

TForm3::TForm3(QWidget* parent) : TForm3(DataModule6->inventory_items, nullptr, parent)
{
    Form3 = this;
}

TForm3::TForm3(Query* items, TForm3* main, QWidget* parent)
    : ItemsListForm({.name = "Form3",
                     .caption = QStringLiteral("ТМЦ (3)"),
                     .dataset = items,
                     .table = QStringLiteral("cmn_inventory_items.inventory_items"),
                     .columns = columns(QStringLiteral("Вид номенклатуры"), true),
                     .dialog = [] { return static_cast<EditDialog*>(Form7); },
                     .changeTag = 2,
                     .gridHeight = 420},
                    parent),
      m_main(main)
{
    pt_cnt = new Query(DataModule6->ADO_DB,
                       QStringLiteral("select count(*) as cnt from mnf_proc_tech.proc_tech pt where pt.id_inventory_items "
                                      "= :id_ii"),
                       this);
    pt_cnt->setObjectName(QStringLiteral("pt_cnt"));
    on(grid(), &DbGrid::ellipsisClicked, this, &TForm3::DBGridEh1EllipsisClick);
}

// "Изменить" is the list's default button, in every mode. A picker is for choosing: the way on
// to an item's processes is the catalogue's only, so that no chain of screens comes back to a
// screen that is already open underneath.
void TForm3::showEvent(QShowEvent* event)
{
    ItemsListForm::showEvent(event);
    changeButton()->setDefault(true);
    grid()->setColumnHidden(int(grid()->gridColumns().size()) - 1, Tag != 0);
}

void TForm3::done(int result)
{
    ItemsListForm::done(result);
    preset_nom_id = -1;
}

// A new item gets the preset nomenclature kind (none when it matches no kind); the list then
// goes back to the row it was on.
void TForm3::prepareAdd(EditDialog* dialog)
{
    ItemsListForm::prepareAdd(dialog);
    Form7->combo_nomenclature->setKeyValue(preset_nom_id);
}

void TForm3::addClick()
{
    const int recNo = dataset()->recNo();
    ItemsListForm::addClick();
    returnTo(recNo);
}

void TForm3::pick(int mode, const QString& sqlText, const QString& filter)
{
    if (isVisible()) {
        TForm3* picker = freePicker();
        picker->Edit1->setText(Edit1->text());
        picker->pick(mode, sqlText, filter);
        return;
    }
    auto* items = static_cast<Query*>(dataset());
    struct Restore {
        TForm3* list;
        Query* items;
        QString sql;
        ~Restore()
        {
            list->prepareForMenu();
            items->close();
            items->setSql(sql);
            try {
                list->setBaseFilter({}); // the search's own filter stays
            } catch (...) {
                // A closed dataset only keeps the text; nothing to report here.
            }
        }
    } restore{this, items, items->sql()};
    preparePicker(mode, {.clearSearch = false});
    items->setSql(sqlText);
    items->open();
    setBaseFilter(filter);
    exec();
}

// A second instance over a dataset of its own, made once and kept with this list.
TForm3* TForm3::freePicker()
{
    if (!m_picker) {
        auto* items = new Query(DataModule6->ADO_DB, QString::fromUtf8(sharedsql::inventory_items));
        items->setObjectName(QStringLiteral("inventory_items"));
        m_picker = new TForm3(items, this, this);
        items->setParent(m_picker);
    }
    return m_picker;
}

void TForm3::showKind(qlonglong kind)
{
    struct Restore {
        TForm3* list;
        ~Restore()
        {
            list->dataset()->close();
            try {
                list->setBaseFilter({});
            } catch (...) {
                // A closed dataset only keeps the text; nothing to report here.
            }
        }
    } restore{this};
    prepareForMenu();
    dataset()->open();
    setBaseFilter(QStringLiteral("id_nom=") + QString::number(kind));
    preset_nom_id = kind;
    exec();
}

bool TForm3::hasProcess(qlonglong itemId)
{
    pt_cnt->setParam(QStringLiteral("id_ii"), itemId);
    pt_cnt->reopen();
    const bool found = pt_cnt->field(QStringLiteral("cnt")).asLongLong() > 0;
    pt_cnt->close();
    return found;
}

// "Выбрать" in the picker modes writes the current item into the screen that opened the list.
void TForm3::pick()
{
    Dataset* items = dataset();
    if (items->isEmpty())
        return;
    const int recNo = items->recNo();
    const QString name = items->field(QStringLiteral("marka")).asString().trimmed();
    const qlonglong id = items->field(QStringLiteral("id")).asLongLong();
    switch (Tag) {
    case 2:
        Form33->Edit2->setText(name);
        Form33->product_id = id;
        accept();
        break;
    case 3:
        Form33->Edit4->setText(name);
        Form33->material_id = id;
        accept();
        break;
    case 5:
        // An order line can only name a product that has a process.
        if (!hasProcess(id)) {
            msg::error(QStringLiteral("Техпроцесс не найден!"));
            break;
        }
        [[fallthrough]];
    case 4:
        if (const PickWriter writer = (m_main ? m_main : this)->m_writers.value(Tag)) {
            writer(items);
            accept();
        }
        break;
    default:
        break;
    }
    returnTo(recNo);
}

// The ellipsis button of a row: the processes made for that item. Back from them, the list is
// read afresh on the same row number, since its process counts may have changed.
void TForm3::DBGridEh1EllipsisClick()
{
    Dataset* items = dataset();
    if (Tag != 0 || items->isEmpty())
        return;
    const int recNo = items->recNo();
    Query* processes = DataModule6->proc_tech;
    const qlonglong id = items->field(QStringLiteral("id")).asLongLong();
    struct Restore {
        Query* processes;
        ~Restore()
        {
            Form4->Tag = 0;
            processes->close();
            processes->setFiltered(false);
        }
    } restore{processes};
    processes->setFilterText(QStringLiteral("id_inventory_items=") + QString::number(id));
    processes->setFiltered(true);
    processes->open();
    Form4->filter_item_id = id;
    Form4->filter_item_name = items->field(QStringLiteral("marka")).asString();
    Form4->Tag = 2;
    Form4->exec();
    items->reopen();
    returnTo(recNo);
}
