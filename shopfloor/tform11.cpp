/*
 * A dialog that adds a work record to the current shift and then lets a brigade share it. The user
 * picks a product from app_spec and one of its lines from app_doc_by_gds. The line sets the
 * quantity limit and the order ids, and opens tp_operation, whose price and operation name fill
 * the price and sum boxes. Button1Click validates the input and either changes the record or adds
 * one through worksave. After an add, the dialog enters its brigade stage: the record group locks,
 * and workers are added, removed and finally divided with save_all. Every way of closing runs
 * FormClose, which removes a brigade list that was not divided.
 */
#include "shopfloor/tform11.h"
#include "app/forms.h"
#include "catalogues/tform5.h"
#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/useraction.h"
#include "items/numberinput.h"
#include "shopfloor/dbtext.h"
#include "shopfloor/tform45.h"
#include "shopfloor/worksave.h"
#include "shopfloor/worksql.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/lookupwheel.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

FormRef<TForm11> Form11;

using formkit::button;
using formkit::labelFor;
using formkit::named;

namespace {
// Messages shared by several checks below.
const QString kFieldsMissing = QStringLiteral("Все поля должны быть заполнены!");
const QString kTooMany = QStringLiteral("Количество изделий не может быть больше требуемого!");
const QString kCannotSave = QStringLiteral("Невозможно сохранить данные в БД!");
// A record's hours are those of one day.
constexpr int kHoursPerDay = 24;

// Takes the font by value and returns a bold copy, leaving the source font as it was.
QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

// The quantity box as a number, or nothing when it holds no number (yet).
bool tryQuantity(const QString& text, double* value)
{
    // quantityValue reports text that is not a number by throwing DbError. Here that becomes
    // false, so Edit3Exit can clear the sum instead of failing.
    try {
        *value = worksave::quantityValue(text);
        return true;
    } catch (const DbError&) {
        return false;
    }
}
} // namespace

TForm11::TForm11(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));

    Connection* db = DataModule6->ADO_DB;
    // Each query is built on the shared connection, owned by the dialog and named.
    auto query = [this, db](const char* name, const char* sql) {
        auto* q = new Query(db, QString::fromUtf8(sql), this);
        q->setObjectName(QString::fromLatin1(name));
        return q;
    };
    app_spec = query("app_spec", worksql::app_spec);
    app_doc_by_gds = query("app_doc_by_gds", worksql::app_doc_by_gds);
    v_mnf_requisition = query("v_mnf_requisition", worksql::v_mnf_requisition);
    v_mnf_requisition_item = query("v_mnf_requisition_item", worksql::v_mnf_requisition_item);
    tp_operation = query("tp_operation", worksql::tp_operation);
    tp_o = query("tp_o", worksql::tp_o);
    cnt_done = query("cnt_done", worksql::cnt_done);
    smena_gds_use = query("smena_gds_use", worksql::smena_gds_use);
    fio_smena_gds = query("fio_smena_gds", worksql::fio_smena_gds);
    save_all = query("save_all", worksql::save_all);
    // SmenaIU has no statement of its own; Button8Click passes the full statement when it
    // executes.
    SmenaIU = new Command(db, {}, this);
    SmenaIU->setObjectName(QStringLiteral("SmenaIU"));
    ins_person = new Command(db, QString::fromUtf8(worksql::ins_person), this);
    ins_person->setObjectName(QStringLiteral("ins_person"));

    // Record group.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Закрыто мастером"), this), "GroupBox1");
    LCB_id_doc = named(new LookupCombo(GroupBox1), "LCB_id_doc");
    LCB_id_doc_item = named(new LookupCombo(GroupBox1), "LCB_id_doc_item");
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus); // not a tab stop; a click opens the picker
    Edit1->setCursor(Qt::PointingHandCursor);
    Button3 = button("Button3", QStringLiteral("..."), GroupBox1);
    Button3->setAccessibleName(QStringLiteral("Выбрать работника"));
    Button3->setFixedWidth(32);
    DBText1 = named(new DbText(GroupBox1), "DBText1");
    DBText1->setFont(boldOf(DBText1->font()));
    // The operation name is shown in red bold.
    DBText1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
    numberinput::accept(Edit3, numberinput::Kind::Decimal);
    Edit6 = named(new QLineEdit(QStringLiteral("0"), GroupBox1), "Edit6");
    numberinput::accept(Edit6, numberinput::Kind::Integer);
    DTimeP = named(new DatePicker(GroupBox1), "DTimeP");
    Edit4 = named(new QLineEdit(QStringLiteral("0"), GroupBox1), "Edit4");
    numberinput::accept(Edit4, numberinput::Kind::Integer);
    Edit7 = named(new QLineEdit(GroupBox1), "Edit7");
    Edit8 = named(new QLineEdit(GroupBox1), "Edit8");
    Edit5 = named(new QLineEdit(GroupBox1), "Edit5");
    // Price and sum are filled by Edit3Exit, not typed in, so these boxes are disabled and
    // right-aligned.
    for (QLineEdit* shown : {Edit7, Edit8, Edit5}) {
        shown->setEnabled(false);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QLineEdit* number : {Edit3, Edit6, Edit4})
        number->setMaximumWidth(110);

    Label13 = labelFor(LCB_id_doc, QStringLiteral("Продукция"), "Label13");
    Label14 = labelFor(LCB_id_doc_item, QStringLiteral("Строка"), "Label14");
    Label1 = labelFor(Edit1, QStringLiteral("ФИО"), "Label1");
    Label2 = labelFor(DBText1, QStringLiteral("Операция"), "Label2");
    Label3 = labelFor(Edit3, QStringLiteral("Кол-во"), "Label3");
    Label7 = labelFor(Edit6, QStringLiteral("Время"), "Label7");
    Label5 = labelFor(DTimeP, QStringLiteral("Дата"), "Label5");
    Label4 = labelFor(Edit4, QStringLiteral("Брак"), "Label4");
    Label11 = labelFor(Edit7, QStringLiteral("Цена база"), "Label11");
    Label9 = labelFor(Edit8, QStringLiteral("Цена итог"), "Label9");
    Label8 = labelFor(Edit5, QStringLiteral("Сумма"), "Label8");

    // The group's caption is bold, its contents are not.
    QFont normal = font();
    normal.setBold(false); // set explicitly, so the children do not take the group's bold
    GroupBox1->setFont(boldOf(normal));
    // DBText1 is left out, so it keeps the bold font it was given.
    for (QWidget* child : GroupBox1->findChildren<QWidget*>())
        if (child != DBText1)
            child->setFont(normal);

    auto* grid = new QGridLayout(GroupBox1);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label13, 0, 0);
    grid->addWidget(LCB_id_doc, 0, 1, 1, 7);
    grid->addWidget(Label14, 1, 0);
    grid->addWidget(LCB_id_doc_item, 1, 1, 1, 7);
    auto* worker = new QHBoxLayout;
    worker->addWidget(Edit1, 1);
    worker->addWidget(Button3);
    grid->addWidget(Label1, 2, 0);
    grid->addLayout(worker, 2, 1, 1, 3);
    grid->addWidget(Label2, 2, 4);
    grid->addWidget(DBText1, 2, 5, 1, 3);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Edit3, 3, 1);
    grid->addWidget(Label7, 3, 2);
    grid->addWidget(Edit6, 3, 3);
    grid->addWidget(Label5, 3, 4);
    grid->addWidget(DTimeP, 3, 5);
    grid->addWidget(Label4, 3, 6);
    grid->addWidget(Edit4, 3, 7);
    grid->addWidget(Label11, 4, 0);
    grid->addWidget(Edit7, 4, 1);
    grid->addWidget(Label9, 4, 2);
    grid->addWidget(Edit8, 4, 3);
    grid->addWidget(Label8, 4, 4);
    grid->addWidget(Edit5, 4, 5);
    // The product and line lookups and the date column take the spare width.
    grid->setColumnStretch(5, 1);
    grid->setColumnStretch(1, 1);

    Button1 = button("Button1", QStringLiteral("Запись"), this);
    // As the default button, "Запись" responds to Enter.
    Button1->setDefault(true);

    // Brigade.
    Label6 = named(new QLabel(QStringLiteral("Бригада"), this), "Label6");
    Label6->setFont(boldOf(normal));
    Label10 = named(new QLabel(this), "Label10");
    Label10->setFont(boldOf(normal));
    formkit::showsValue(Label10, QStringLiteral("Номер записи"));
    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setAccessibleName(QStringLiteral("Бригада"));
    DBGrid2->setTitleFont(boldOf(normal));
    DBGrid2->setColumns({{QStringLiteral("s_caption"), QStringLiteral("Фамилия Имя Отчество"), 734}});
    DBGrid2->setDataset(fio_smena_gds);
    // The brigade grid and its buttons stay disabled until enterBrigadeStage. The worker box and
    // picker wait for a line to be chosen.
    DBGrid2->setEnabled(false);
    Button7 = button("Button7", QStringLiteral("Добавить"), this);
    Button8 = button("Button8", QStringLiteral("Удалить"), this);
    Button9 = button("Button9", QStringLiteral("Сохранить"), this);
    Button2 = button("Button2", QStringLiteral("Выход"), this);
    for (QPushButton* b : {Button7, Button8, Button9})
        b->setEnabled(false);
    Edit1->setEnabled(false);
    Button3->setEnabled(false);

    auto* save = new QHBoxLayout;
    save->addStretch(1);
    save->addWidget(Button1);
    auto* brigadeTitle = new QHBoxLayout;
    brigadeTitle->addWidget(Label6);
    brigadeTitle->addSpacing(16);
    brigadeTitle->addWidget(Label10);
    brigadeTitle->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(GroupBox1);
    layout->addLayout(save);
    layout->addLayout(brigadeTitle);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(formkit::buttonRow({Button7, Button8}, {Button9, Button2}));

    // The dialog starts in line mode, with both lookups reading the order lines.
    bindLookupsToLines();
    // The operation label follows tp_operation's current row and is empty while that query is
    // closed.
    DBText1->bind(tp_operation, QStringLiteral("vid_oper"));

    on(LCB_id_doc, &LookupCombo::closeUp, this, &TForm11::LCB_id_docCloseUp);
    on(LCB_id_doc_item, &LookupCombo::closeUp, this, &TForm11::LCB_id_doc_itemCloseUp);
    // A choice made with the keys or the wheel, without the drop-down list, is a choice too.
    on(LCB_id_doc, &QComboBox::activated, this, &TForm11::LCB_id_docCloseUp);
    on(LCB_id_doc_item, &QComboBox::activated, this, &TForm11::LCB_id_doc_itemCloseUp);
    on(Button3, &QPushButton::clicked, this, &TForm11::Button3Click);
    on(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm11::Button2Click);
    on(Button7, &QPushButton::clicked, this, &TForm11::Button7Click);
    on(Button8, &QPushButton::clicked, this, &TForm11::Button8Click);
    on(Button9, &QPushButton::clicked, this, &TForm11::Button9Click);
    // Edit1 is filtered for clicks; the number boxes are filtered for leaving focus.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit3, Edit4, Edit6})
        w->installEventFilter(this);
    LookupWheel::install(this, {LCB_id_doc, LCB_id_doc_item}, {}, LookupWheel::EveryWidget);

    // Esc works like "Выход".
    escapekey::clicks(this, Button2);
    applyWindowFrame(this, 904, 382, true);
}

// ---------------------------------------------------------------- modes and lists

void TForm11::bindLookupsToLines()
{
    // In line mode the product list comes from app_spec and the lines from app_doc_by_gds.
    LCB_id_doc->setLookup(app_spec, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item->setLookup(app_doc_by_gds, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
}

void TForm11::bindLookupsToRecord()
{
    // The record mode reads the same key and caption fields from the requisition views.
    LCB_id_doc->setLookup(v_mnf_requisition, QStringLiteral("id_ii"), QStringLiteral("s_full_caption"));
    LCB_id_doc_item->setLookup(v_mnf_requisition_item, QStringLiteral("id_app_spec"), QStringLiteral("s_full_caption"));
}

void TForm11::RG1Click()
{
    // Both line-mode lists are re-read before the lookups are bound to them again.
    app_spec->reopen();
    app_doc_by_gds->reopen();
    Label13->setText(QStringLiteral("Продукция"));
    bindLookupsToLines();
}

void TForm11::FormActivate()
{
    // Tag 1 starts a new record with no worker or item. saved_worker_id is cleared on every
    // opening.
    if (Tag == 1) {
        picked_person_id = 0;
        item_id = 0;
        worker_id = 0;
    }
    saved_worker_id = 0;
}

void TForm11::LCB_id_docCloseUp()
{
    // With Tag 2 a product choice does not reload the lines.
    if (Tag == 2)
        return;
    app_doc_by_gds->close();
    // The lines are filtered by the chosen product; item_id becomes 0 when there is no choice.
    app_doc_by_gds->setParam(QStringLiteral("id_ii"), LCB_id_doc->keyValue());
    item_id = LCB_id_doc->keyOrZero();
    // tp_operation is closed, so the operation and price of the former line are gone until a new
    // line is chosen.
    tp_operation->close();
    app_doc_by_gds->open();
    // A line of the former product is no choice for this one.
    LCB_id_doc_item->clearChoice();
}

void TForm11::LCB_id_doc_itemCloseUp()
{
    if (Tag == 2)
        return;
    // locate makes the chosen line current, so the field reads below come from it. Without a
    // choice, the worker box and picker stay as they were.
    if (LCB_id_doc_item->hasChoice() && app_doc_by_gds->locate(QStringLiteral("id_app_spec"), LCB_id_doc_item->keyValue())) {
        Edit1->setEnabled(true);
        Button3->setEnabled(true);
        item_id = app_doc_by_gds->field(QStringLiteral("id_ii")).asLongLong();
        // The box starts at the line's cnt_done, which is also the limit. With cnt_done 12 the box
        // shows 12, and 13 is refused on save.
        Edit3->setText(numberinput::editText(app_doc_by_gds->field(QStringLiteral("cnt_done"))));
        max_quantity = app_doc_by_gds->field(QStringLiteral("cnt_done")).asDouble();
        order_id = app_doc_by_gds->field(QStringLiteral("id_app_doc")).asLongLong();
        order_line_id = app_doc_by_gds->field(QStringLiteral("id_app_spec")).asLongLong();
        tp_operation->close();
        tp_operation->setParam(QStringLiteral("app_spec_id"), order_line_id);
        tp_operation->open();
    }
    // Every line choice, including none, clears the worker, so a worker picked for another line is
    // not saved with this one.
    Edit1->clear();
    picked_person_id = 0;
    worker_id = 0;
}

bool TForm11::pickPerson(bool keepAddButton)
{
    // preparePicker can change whether the add button is shown. With keepAddButton, the state from
    // before the call is restored.
    const bool addShown = !Form5->addButton()->isHidden();
    Form5->preparePicker(11);
    if (keepAddButton)
        Form5->addButton()->setVisible(addShown);
    // The workers list is read only while the picker is open.
    DataModule6->workers->reopen();
    Form5->exec();
    DataModule6->workers->close();
    // Only worker_chosen equal to 1 counts as a choice.
    return Form5->worker_chosen == 1;
}

void TForm11::Button3Click()
{
    pickPerson(false);
}

void TForm11::Edit3Exit()
{
    // Empty boxes become 0, so the later checks always see a number.
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    if (Edit3->text().trimmed().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    const bool hasOperation = tp_operation->isOpen() && !tp_operation->isEmpty();
    // The price comes from the current operation row, or 0 when there is none; base and final
    // price are equal here.
    base_price = final_price = hasOperation ? tp_operation->field(QStringLiteral("price")).asDouble() : 0.0;
    Edit7->setText(worksave::shownNumber(base_price));
    Edit8->setText(worksave::shownNumber(final_price));
    double quantity = 0;
    // A quantity of 12 at a price of 15.5 shows 186.00. Text that is not a number clears the sum.
    if (tryQuantity(Edit3->text(), &quantity))
        Edit5->setText(DatasetModel::displayText(quantity * final_price, 2)); // money, as the journal shows it
    else
        Edit5->clear();
}

void TForm11::Edit4Exit()
{
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));
}

void TForm11::Edit6Exit()
{
    if (Edit6->text().trimmed().isEmpty())
        Edit6->setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------- the save

void TForm11::Button1Click()
{
    // Edit3Exit runs first so the price and sum are current and empty boxes read 0, even when
    // Enter is pressed without leaving a box.
    Edit3Exit();
    const auto empty = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    // An empty Edit1 means no worker was chosen.
    if (empty(Edit1) || empty(Edit3) || empty(Edit4) || empty(Edit6) || LCB_id_doc_item->currentText().isEmpty()
        || LCB_id_doc->currentText().isEmpty()) {
        msg::error(kFieldsMissing);
        return;
    }
    if (!numbersValid())
        return;
    const double quantity = worksave::quantityValue(Edit3->text());
    // max_quantity is the chosen line's cnt_done, or the figure re-read after a refused add.
    if (quantity > max_quantity) {
        msg::error(kTooMany, msg::kErrorCaption, QStringLiteral("Осталось сделать: ") + DatasetModel::displayText(max_quantity));
        return;
    }
    // A fresh dialog (Tag 1) with no saved record adds one; any other case changes record_id.
    if (Tag != 1 || record_id != 0)
        changeBranch();
    else
        addBranch(quantity);
}

// The quantity, defects and hours go into the record exactly as typed, or the save is refused
// with the reason and the box to correct gets the focus.
bool TForm11::numbersValid()
{
    using numberinput::Kind;
    // Each box is listed with the kind of number it takes and the name used in messages.
    const struct {
        QLineEdit* box;
        Kind kind;
        QString label;
    } boxes[] = {{Edit3, Kind::Decimal, QStringLiteral("Кол-во")},
                 {Edit4, Kind::Integer, QStringLiteral("Брак")},
                 {Edit6, Kind::Integer, QStringLiteral("Время")}};
    // The boxes are checked in order and only the first problem is reported. "25" in Время passes
    // as an integer but exceeds 24.
    for (const auto& b : boxes) {
        QString why = numberinput::problem(b.box->text(), b.kind, b.label);
        // The hour limit is checked only once the text is known to be a valid integer.
        if (why.isEmpty() && b.box == Edit6 && b.box->text().trimmed().toLongLong() > kHoursPerDay)
            why = QStringLiteral("В поле «Время» не больше %1 часов.").arg(kHoursPerDay);
        if (!why.isEmpty()) {
            msg::error(why);
            b.box->setFocus(Qt::OtherFocusReason);
            b.box->selectAll();
            return false;
        }
    }
    return true;
}

void TForm11::changeBranch()
{
    Query* view = DataModule6->smena(Form45->current_shift);
    // The shift view's position is kept so the same row can be current after the re-read.
    const int recNo = view->recNo();
    // The callback re-reads the shift view. On failure the dialog stays open as it was.
    if (!worksave::changeRecord(DataModule6, record_id, worker_id, Edit6->text(), {seen_worker_id, seen_time},
                                [view] { view->reopen(); }))
        return;
    view->reopen();
    // The position is restored only when there are rows and there was a position; recNo 0 means
    // none.
    if (view->recordCount() > 0 && recNo >= 1)
        view->setRecNo(recNo);
    close();
}

void TForm11::addBranch(double)
{
    Query* view = DataModule6->smena(Form45->current_shift);
    worksave::NewRecord record;
    record.workerId = worker_id;
    record.itemId = item_id;
    record.orderId = order_id;
    record.lineId = order_line_id;
    // Without an operation row, tpId and operationId keep the defaults of NewRecord.
    if (tp_operation->isOpen() && !tp_operation->isEmpty()) {
        record.tpId = tp_operation->field(QStringLiteral("tp_id")).asLongLong();
        record.operationId = tp_operation->field(QStringLiteral("operation_id")).asLongLong();
    }
    record.quantityText = Edit3->text();
    // The price saved is final_price, as shown in Цена итог.
    record.priceText = worksave::priceSqlText(final_price);
    record.defectsText = Edit4->text();
    record.timeText = Edit6->text();
    record.date = DTimeP->date();
    record.shift = Form45->current_shift;

    // A refusal leaves the dialog as it was, over fresh figures: the lists re-read, the chosen
    // line kept, and the largest quantity now accepted.
    const auto reread = [this] {
        app_spec->reopen();
        app_doc_by_gds->reopen();
        tp_operation->reopen();
        max_quantity = app_doc_by_gds->locate(QStringLiteral("id_app_spec"), order_line_id)
                           ? app_doc_by_gds->field(QStringLiteral("cnt_done")).asDouble()
                           : 0.0;
    };
    // On refusal, addRecord is handed reread to refresh the lists and the limit.
    const worksave::AddResult saved = worksave::addRecord(DataModule6, record, reread);
    if (!saved.saved)
        return;

    saved_worker_id = worker_id;
    material_item_id = saved.materialItemId;
    // The view is re-read before locate, so the new record is in it to be made current.
    view->reopen();
    record_id = saved.recordId;
    view->locate(QStringLiteral("id"), record_id);
    // The new record's number heads the brigade list.
    Label10->setText(QString::number(record_id));
    enterBrigadeStage();
}

// ---------------------------------------------------------------- brigade

void TForm11::enterBrigadeStage()
{
    fio_smena_gds->close();
    // The brigade list is read for the record just saved.
    fio_smena_gds->setParam(QStringLiteral("s_id"), record_id);
    fio_smena_gds->open();
    for (QWidget* w : std::initializer_list<QWidget*>{Button9, DBGrid2, Button7, Button8})
        w->setEnabled(true);
    // The record is saved, so its group and "Запись" lock; only the brigade can change now.
    GroupBox1->setEnabled(false);
    Button1->setEnabled(false);
}

void TForm11::Button7Click()
{
    // The picker keeps the add button as it was before.
    if (!pickPerson(true))
        return;
    try {
        // The picked person is added to this record's list. A failure shows a message and leaves
        // the list as it was.
        ins_person->setParam(QStringLiteral("s_id"), record_id);
        ins_person->setParam(QStringLiteral("p_id"), picked_person_id);
        ins_person->execute();
        fio_smena_gds->reopen();
    } catch (const DbError&) {
        msg::error(kCannotSave);
    }
}

void TForm11::reopenBrigade(int recNo)
{
    fio_smena_gds->reopen();
    // A row number of 0 or an empty list leaves the cursor where the re-read puts it.
    if (fio_smena_gds->recordCount() > 0 && recNo >= 1)
        fio_smena_gds->setRecNo(recNo);
}

void TForm11::Button8Click()
{
    // With no listed worker there is nothing to delete.
    if (!fio_smena_gds->isOpen() || fio_smena_gds->isEmpty())
        return;
    // Deletes only the current brigade row, by its own id, then re-reads the list near the same
    // position.
    SmenaIU->execute(QStringLiteral("delete from accounts_dep.person_temp where id=")
                     + QString::number(fio_smena_gds->field(QStringLiteral("id")).asLongLong()));
    reopenBrigade(fio_smena_gds->recNo());
}

// The division is one action: the record is divided whole or not at all. When it cannot be
// done (the connection lost, a row held elsewhere) the record stays saved for its one worker,
// the list stays as it was and the dialog stays in its brigade stage, so "Сохранить" can be
// pressed again.
void TForm11::Button9Click()
{
    try {
        // The division runs save_all with this record's id inside runAction as one action.
        runAction(DataModule6->ADO_DB, [this](UserAction& a) {
            a.value(Query::bind(save_all->sql(), {{QStringLiteral("s_id"), record_id}}));
        });
    } catch (const DbError& e) {
        msg::error(QStringLiteral("Работа № %1 сохранена, но разделить её между бригадой не удалось:\n%2\n\n"
                                  "Нажмите «Сохранить» ещё раз или «Выход», чтобы оставить работу за одним работником.")
                       .arg(record_id)
                       .arg(e.text()));
        return;
    }
    // The dialog closes only after a successful division; close goes through done and FormClose.
    close();
}

void TForm11::Button2Click()
{
    // smena_gds_use is closed before leaving.
    smena_gds_use->close();
    close();
}

// However the dialog closes ("Выход", Esc, the close box), a brigade list not divided is
// removed, so no list of this record stays behind in the database.
void TForm11::FormClose()
{
    const qlonglong listed = record_id;
    // The record group and "Запись" are unlocked, so the next opening starts in the record stage.
    GroupBox1->setEnabled(true);
    Button1->setEnabled(true);
    // Whether rows are listed is read before the list is closed, since a closed list reads as
    // empty.
    const bool anyListed = fio_smena_gds->isOpen() && !fio_smena_gds->isEmpty();
    fio_smena_gds->close();
    fio_smena_gds->setParam(QStringLiteral("s_id"), -1);
    tp_operation->close();
    if (!anyListed)
        return; // nothing to remove: leaving needs no server
    try {
        DataModule6->DelSmena->execute(QStringLiteral("delete from accounts_dep.person_temp where id_smena = ")
                                       + QString::number(listed));
    } catch (const DbError&) {
        // Leaving the dialog never depends on the server. A list left behind when the
        // connection is gone is inert: only the division of this very record reads it, and
        // this record's brigade stage is over.
        if (DataModule6->ADO_DB->isOpen())
            throw;
    }
}

// ---------------------------------------------------------------- events

void TForm11::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormActivate runs on every showing, so each opening resets the ids as its Tag says.
    guarded([this] { FormActivate(); });
}

void TForm11::done(int result)
{
    // FormClose runs before the base done, on every path that ends the dialog.
    guarded([this] { FormClose(); });
    QDialog::done(result);
}

bool TForm11::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the read-only worker box opens the picker, and the click is consumed.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonPress && Edit1->isEnabled()) {
        guarded([this] { Button3Click(); });
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of this dialog, not for another window.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == Edit3)
                guarded([this] { Edit3Exit(); });
            else if (watched == Edit4)
                guarded([this] { Edit4Exit(); });
            else if (watched == Edit6)
                guarded([this] { Edit6Exit(); });
        }
    }
    // All other events go on to the base filter.
    return QDialog::eventFilter(watched, event);
}
