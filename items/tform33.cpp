/*
 * The process editor. Its header holds the product, the name and the source material, and
 * "Сохранить" writes it to proc_tech. Below it sits the grid of the process's operations and their
 * total price. editNew and editExisting set process_id, product_id, material_id and Tag, point the
 * operations query and full_price at the process, and run the dialog modally; both queries are
 * closed when it returns. Tag picks insert or update and which material picker is used: 1 and 11
 * mean an unsaved process, 11 with a preset product, and 0 a saved one. The operation dialog reads
 * product_id and process_id from here, and the total is reread after each operation change.
 */
#include "items/tform33.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/sqltext.h"
#include "items/tform10.h"
#include "items/tform3.h"
#include "items/tform303.h"
#include "catalogues/listrefresh.h"
#include "items/pickedbox.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/numberinput.h"
#include "ui/windowframe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm33> Form33;

namespace procsql {
// The three item lists are one and the same select with each item's process count; they differ
// only in the id_type condition of the where clause.
const char* const products =
    "select ii.*, (CASE ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom, "
    "s_identification,(select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as "
    "tp_cnt  from cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it on ii.id_type = "
    "it.id left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = "
    "ii.id_msm where ii.id_type <> 0";
const char* const materials =
    "select ii.*, (CASE ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom, "
    "s_identification, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) "
    "as tp_cnt  from cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it on ii.id_type = "
    "it.id left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = "
    "ii.id_msm where ii.id_type <> -1";
const char* const materialsForProduct =
    "select ii.*, (CASE ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom, "
    "s_identification, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) "
    "as tp_cnt  from cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it on ii.id_type = "
    "it.id left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = "
    "ii.id_msm where ii.id_type <> 1 and ii.id_type <> 3";
} // namespace procsql

using formkit::named;

namespace {
// This is the header's title; showProcessNumber appends the process id once the process has one.
const QString kCaption = QStringLiteral("Техпроцесс № ");
const QString kDeleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");
} // namespace

TForm33::TForm33(QWidget* parent) : QDialog(parent)
{
    Form33 = this;
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Список операций (33)"));

    GroupBox1 = named(new QGroupBox(kCaption, this), "GroupBox1");
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    // The product and the source material are written only by the pickers, while the process name
    // in Edit3 is typed.
    makePickedBox(Edit2);
    Button5 = formkit::button("Button5", QStringLiteral("..."), GroupBox1);
    Button5->setAccessibleName(QStringLiteral("Выбрать изделие"));
    Button5->setFixedWidth(32);
    Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
    Edit4 = named(new QLineEdit(GroupBox1), "Edit4");
    makePickedBox(Edit4);
    Button7 = formkit::button("Button7", QStringLiteral("..."), GroupBox1);
    Button7->setAccessibleName(QStringLiteral("Выбрать исходный ТМЦ"));
    Button7->setFixedWidth(32);
    // DBText1 shows the sum of the process's operation prices, in bold.
    DBText1 = named(new QLabel(GroupBox1), "DBText1");
    DBText1->setMinimumWidth(120);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    Button6 = formkit::button("Button6", QStringLiteral("Сохранить"), GroupBox1);

    auto* header = new QGridLayout(GroupBox1);
    header->addWidget(formkit::labelFor(Edit2, QStringLiteral("Изделие:")), 0, 0);
    header->addWidget(Edit2, 0, 1);
    header->addWidget(Button5, 0, 2);
    header->addWidget(formkit::labelFor(Edit3, QStringLiteral("Наименование ТП:")), 1, 0);
    header->addWidget(Edit3, 1, 1);
    header->addWidget(formkit::labelFor(Edit4, QStringLiteral("Исходный ТМЦ:")), 2, 0);
    header->addWidget(Edit4, 2, 1);
    header->addWidget(Button7, 2, 2);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(DBText1);
    totalRow->addStretch(1);
    totalRow->addWidget(Button6);
    header->addWidget(formkit::labelFor(DBText1, QStringLiteral("Итого:"), "Label4"), 3, 0);
    header->addLayout(totalRow, 3, 1, 1, 2);
    header->setColumnStretch(1, 1);

    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setAccessibleName(QStringLiteral("Операции"));
    DBGrid1->setColumns({
        {QStringLiteral("orderby"), QStringLiteral("Номер п.п."), 80, Qt::AlignCenter},
        {QStringLiteral("s_type"), QStringLiteral("Операция"), 260, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("s_state"), QStringLiteral("Результат"), 150, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("price"), QStringLiteral("Цена"), 90, Qt::AlignRight | Qt::AlignVCenter, 2},
    });
    // The grid follows DataModule6->operation, whose id_proc_tech parameter is set by editNew, by
    // editExisting and after a new process is inserted.
    DBGrid1->setDataset(DataModule6->operation);
    DBGrid1->setMinimumSize(620, 300);

    Button1 = formkit::button("Button1", QStringLiteral("Добавить"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Изменить"), this);
    Button3 = formkit::button("Button3", QStringLiteral("Удалить"), this);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setAccessibleName(QStringLiteral("Поле ввода"));
    Edit1->setFixedWidth(120);
    Button4 = formkit::button("Button4", QStringLiteral("Сохранить и выйти"), this);
    Button4->setMinimumWidth(Button4->sizeHint().width() + 12);
    Button8 = formkit::button("Button8", QStringLiteral("Отмена"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(formkit::buttonRow({Button1, Button2, Button3, Edit1}, {Button4, Button8}));

    // The total label follows full_price through its reset signal, and every handler below that
    // changes operations reopens full_price afterwards.
    full_price = new Query(DataModule6->ADO_DB,
                           QStringLiteral("select sum(o.price) as full_price from mnf_operation.operation o   where "
                                          "o.id_proc_tech = :id_pt"),
                           this);
    full_price->setObjectName(QStringLiteral("full_price"));
    connect(full_price, &Dataset::reset, this, &TForm33::showTotal);
    // The query has no text of its own; each insert of a new process gives it one.
    insert_pt = new Query(DataModule6->ADO_DB, {}, this);
    insert_pt->setObjectName(QStringLiteral("insert_pt"));

    on(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    on(DBGrid1, &DbGrid::rowDoubleClicked, this, &TForm33::Button2Click);
    DBGrid1->setRowAction(Button2);
    on(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    on(Button4, &QPushButton::clicked, this, &TForm33::Button4Click);
    on(Button5, &QPushButton::clicked, this, &TForm33::Button5Click);
    on(Button6, &QPushButton::clicked, this, &TForm33::Button6Click);
    on(Button7, &QPushButton::clicked, this, &TForm33::Button7Click);
    // "Отмена" closes without saving anything.
    connect(Button8, &QPushButton::clicked, this, &QDialog::reject);

    applyWindowFrame(this, true);
}

void TForm33::showProcessNumber()
{
    // A process_id of 0 means the process is not saved yet, so the title stays bare; an id of 42
    // gives "Техпроцесс № 42".
    GroupBox1->setTitle(process_id == 0 ? kCaption : kCaption + QString::number(process_id));
}

// Operations can be added, changed and deleted, and "Сохранить и выйти" used, only once the
// process is saved.
void TForm33::setSavedState(bool saved)
{
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setEnabled(saved);
}

void TForm33::showTotal()
{
    // After runEditor has closed full_price, the label is left empty.
    if (!full_price->isOpen()) {
        DBText1->clear();
        return;
    }
    // A process without operations has no sum: its price is 0.
    const double total = full_price->isEmpty() ? 0.0 : full_price->field(QStringLiteral("full_price")).asDouble();
    // The total is shown with two decimals, like the price column.
    DBText1->setText(DatasetModel::displayText(total, 2));
}

void TForm33::runEditor()
{
    TDataModule6* dm = DataModule6;
    Edit1->clear();
    showProcessNumber();
    // The destructor closes both queries however exec ends, an exception included, so the next
    // entry point finds them closed and sets their parameters afresh.
    struct CloseAfter {
        Query* a;
        Query* b;
        ~CloseAfter() { a->close(); b->close(); }
    } closeAfter{dm->operation, full_price};
    exec();
}

void TForm33::editNew(qlonglong productId, const QString& productName)
{
    TDataModule6* dm = DataModule6;
    // Tag 1 marks a new process without a product, and 11 a new process for a given product, which
    // later chooses the product-specific material picker.
    Tag = 1;
    // Both queries are reopened for process 0 because the new process has no id yet.
    full_price->setParam(QStringLiteral("id_pt"), 0);
    full_price->reopen();
    dm->operation->setParam(QStringLiteral("id_proc_tech"), 0);
    dm->operation->reopen();
    // The operation buttons stay disabled until the header has been saved once.
    setSavedState(false);
    material_id = 0;
    product_id = productId;
    Edit2->setText(productName);
    // The saved names only serve as a comparison base: while process_id is 0, Button6Click treats
    // the header as changed anyway.
    saved_product_name = saved_process_name = saved_material_name = productName;
    if (productId != 0)
        Tag = 11;
    process_id = 0;
    Edit3->clear();
    Edit4->clear();
    runEditor();
}

void TForm33::editExisting(Dataset* processes)
{
    TDataModule6* dm = DataModule6;
    // All three ids and names come from the current row of the process list that opened the
    // editor.
    process_id = processes->field(QStringLiteral("id")).asLongLong();
    product_id = processes->field(QStringLiteral("id_inventory_items")).asLongLong();
    material_id = processes->field(QStringLiteral("id_gds")).asLongLong();
    full_price->setParam(QStringLiteral("id_pt"), process_id);
    full_price->reopen();
    // Tag 0 marks a saved process, whose header is saved with an update and whose material comes
    // from the general items picker.
    Tag = 0;
    dm->operation->setParam(QStringLiteral("id_proc_tech"), process_id);
    dm->operation->reopen();
    saved_product_name = processes->field(QStringLiteral("s_ii")).asString().trimmed();
    saved_process_name = processes->field(QStringLiteral("s_caption")).asString().trimmed();
    saved_material_name = processes->field(QStringLiteral("s_gds")).asString().trimmed();
    Edit2->setText(saved_product_name);
    Edit3->setText(saved_process_name);
    Edit4->setText(saved_material_name);
    setSavedState(true);
    runEditor();
}

// "Сохранить": writes the header when it changed, after asking.
void TForm33::Button6Click()
{
    TDataModule6* dm = DataModule6;
    // The process list's row is remembered so the list can come back to it after the refresh.
    const int row = dm->proc_tech->recNo();
    const QString product = Edit2->text();
    const QString name = Edit3->text();
    const QString material = Edit4->text();
    // When all three boxes are empty, nothing is saved and the operation buttons keep their state.
    if (product.isEmpty() && name.isEmpty() && material.isEmpty())
        return;
    // For example, editNew with product "X" leaves all three saved names "X"; the empty name box
    // already differs, and process_id 0 alone would count as a change.
    const bool changed = product != saved_product_name || name != saved_process_name || material != saved_material_name
                      || process_id == 0;
    if (changed) {
        // The comparison uses the raw texts, but the check and the written name use trimmed text,
        // so blanks alone are refused.
        if (product.trimmed().isEmpty() || name.trimmed().isEmpty() || material.trimmed().isEmpty()) {
            msg::error(QStringLiteral("Все поля должны быть заполнены."));
            return;
        }
        if (!msg::askYesNo(QStringLiteral("Сохранить изменения?"), QStringLiteral("Сохраннение")))
            return;
        // Tag 1 and 11 insert a new process; afterwards Tag becomes 0, so the next save updates
        // the same row.
        if (Tag == 1 || Tag == 11) {
            // The new id comes back with the insert itself, so a process that another
            // workstation inserts at the same moment cannot be taken for this one.
            insert_pt->setSql(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, "
                                             "id_gds)VALUES(")
                              + sql::quote(name.trimmed()) + QStringLiteral(" ,") + QString::number(product_id)
                              + QStringLiteral(" ,") + QString::number(material_id) + QStringLiteral(") RETURNING id"));
            insert_pt->open();
            // The new id comes from the RETURNING clause of that same statement.
            process_id = insert_pt->field(QStringLiteral("id")).asLongLong();
            insert_pt->close();
            showProcessNumber();
            // The parameters take the new id; the grid and the total are read with it at their
            // next reopen.
            dm->operation->setParam(QStringLiteral("id_proc_tech"), process_id);
            full_price->setParam(QStringLiteral("id_pt"), process_id);
            Tag = 0;
        } else {
            // The update writes the ids the pickers last set together with the trimmed name.
            dm->cmd_all->execute(QStringLiteral("UPDATE mnf_proc_tech.proc_tech SET s_caption=")
                                 + sql::quote(name.trimmed()) + QStringLiteral(", id_inventory_items=")
                                 + QString::number(product_id) + QStringLiteral(", id_gds=")
                                 + QString::number(material_id) + QStringLiteral(" where id=")
                                 + QString::number(process_id));
        }
        // Only a header that reached the database counts as saved.
        saved_product_name = product;
        saved_process_name = name;
        saved_material_name = material;
        listrefresh::afterChange(dm->proc_tech, QStringLiteral("Техпроцесс записан"));
    }
    // This step is also reached when nothing changed, so an already saved header simply keeps the
    // operation buttons enabled.
    setSavedState(true);
    if (!dm->proc_tech->isEmpty())
        dm->proc_tech->setRecNo(row);
}

// "Сохранить и выйти": saves like "Сохранить" and closes whatever came of the save.
void TForm33::Button4Click()
{
    // A refused or declined save returns normally from Button6Click, so the dialog closes in that
    // case too.
    guarded([this] { Button6Click(); });
    accept();
}

// Product picker: every item but bought materials.
void TForm33::Button5Click()
{
    // Mode 2: the items list writes the chosen item's name into Edit2 and its id into product_id.
    Form3->pick(2, QString::fromUtf8(procsql::products));
}

// Source material picker: for a new process of a given product the second picker, offering
// neither products nor paints; otherwise the items list with every item.
void TForm33::Button7Click()
{
    // Tag 11 holds only until the new process is saved. Form303 runs with its own query text in
    // mode 3 and writes Edit4 and material_id.
    if (Tag == 11) {
        Form303->changeButton()->setText(QStringLiteral("Выбрать"));
        Form303->inventory_items->setSql(QString::fromUtf8(procsql::materialsForProduct));
        Form303->inventory_items->open();
        Form303->Tag = 3;
        Form303->exec();
        return;
    }
    // Mode 3: the items list writes the chosen item into Edit4 and material_id.
    Form3->pick(3, QString::fromUtf8(procsql::materials));
}

// "Добавить": a new operation at the next free position.
void TForm33::Button1Click()
{
    // Tag 1 is set before the checks, so a refused add still leaves the operation dialog in that
    // mode.
    Form10->Tag = 1;
    if (product_id == 0 || material_id == 0) {
        msg::error(QStringLiteral("Необходимо выбрать издение и материал."));
        return;
    }
    // max_num returns the largest position plus one, or 1 when the process has no operations;
    // positions 1, 2 and 5 give 6.
    Form10->max_num->setParam(QStringLiteral("id_pt"), process_id);
    Form10->max_num->reopen();
    Form10->Edit1->setText(Form10->max_num->field(QStringLiteral("orderby")).asString());
    // The proposed position is remembered so that storing can move it on if another workstation
    // takes it meanwhile, while a position the user typed is refused instead.
    Form10->proposed_position = Form10->max_num->field(QStringLiteral("orderby")).asLongLong();
    // operation_type_id is kept from the last use, but inputsComplete also requires Edit2's text,
    // so a type must be picked again.
    Form10->Edit2->clear();
    Form10->Edit3->clear();
    Form10->operation_state->open();
    Form10->cb_operation_state->setKeyValue(-1);
    Form10->exec();
    Form10->max_num->close();
    Form10->operation_state->close();
    // The total is reread whatever the operation dialog's outcome.
    full_price->reopen();
}

// "Изменить" and double-click: the current operation.
void TForm33::Button2Click()
{
    TDataModule6* dm = DataModule6;
    Dataset* ops = dm->operation;
    // With no open query or no rows, there is nothing to change.
    if (!ops->isOpen() || ops->isEmpty())
        return;
    const int row = ops->recNo();
    Form10->Tag = 0;
    if (!Form10->beginChange()) {
        full_price->reopen(); // the operations were read afresh; so is their total
        return;
    }
    // The dialog is filled from the current operation row only after beginChange has accepted it.
    Form10->operation_type_id = ops->field(QStringLiteral("id_type")).asLongLong();
    Form10->Edit1->setText(ops->field(QStringLiteral("orderby")).asString());
    Form10->Edit2->setText(ops->field(QStringLiteral("s_type")).asString());
    // The price goes through numberinput::editText, so it appears in the form the number box
    // accepts.
    Form10->Edit3->setText(numberinput::editText(ops->field(QStringLiteral("price"))));
    Form10->operation_state->open();
    Form10->cb_operation_state->setKeyValue(ops->field(QStringLiteral("id_state")).value());
    Form10->exec();
    Form10->operation_state->close();
    // The grid returns to the same row number when any rows remain.
    if (!ops->isEmpty())
        ops->setRecNo(row);
    full_price->reopen();
}

// "Удалить": the current operation, after asking.
void TForm33::Button3Click()
{
    TDataModule6* dm = DataModule6;
    Dataset* ops = dm->operation;
    if (!ops->isOpen() || ops->isEmpty())
        return;
    const int row = ops->recNo();
    if (msg::askYesNo(kDeleteQuestion, QStringLiteral("Удаление"))) {
        // The operation is deleted by its id at once, and the operations query is reread so the
        // grid drops it.
        dm->cmd_all->execute(QStringLiteral("delete from mnf_operation.operation where id=")
                             + QString::number(ops->field(QStringLiteral("id")).asLongLong()));
        ops->reopen();
    }
    if (!ops->isEmpty())
        ops->setRecNo(row);
    // The total is reread whether or not anything was deleted.
    full_price->reopen();
}
