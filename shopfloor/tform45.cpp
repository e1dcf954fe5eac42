/*
 * Shows the production journal: the work records of one date in one of four shift views held by
 * DataModule6, with radio switches that move the grid between those views. A date change reloads
 * all four views, and showing the dialog resets the date to today(). Add and change both prepare
 * the shared Form11 entry dialog, run it modally, then reopen the view of current_shift. Each
 * switch handler calls switchTo, which keeps current_shift equal to the shift whose view the grid
 * shows.
 */
#include "shopfloor/tform45.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "items/numberinput.h"
#include "orders/tform55.h"
#include "shopfloor/dbtext.h"
#include "shopfloor/tform11.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/windowframe.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

FormRef<TForm45> Form45;

using formkit::button;
using formkit::named;

namespace {
// Default-constructed, so it stays invalid until setToday is given a valid day, and
// setToday(QDate()) returns the journal to the clock.
QDate g_today; // invalid: the clock

bool weekend(const QDate& day)
{
    // Qt numbers days from Monday as 1 to Sunday as 7, so 6 and 7 are Saturday and Sunday.
    return day.dayOfWeek() >= 6;
}

// The hourglass while the views load; the normal cursor again however the load ends.
struct BusyCursor {
    // Each construction pushes one override cursor and each destruction pops it, so nested or
    // exception-ended scopes stay balanced.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QString rounded4(double value)
{
    // Rounds to four decimals, and 'g' with 15 digits drops trailing zeros. For example, 12.34567
    // becomes 123456.7, then 123457, then "12,3457", and 2.5 gives "2,5". Under the default
    // rounding mode, nearbyint sends ties to the even neighbour.
    return QString::number(std::nearbyint(value * 10000.0) / 10000.0, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QDate TForm45::today()
{
    return g_today.isValid() ? g_today : QDate::currentDate();
}

void TForm45::setToday(const QDate& day)
{
    g_today = day;
}

TForm45::TForm45(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("Производство (45)"));

    // Top panel: the shift switches, the journal date and the day-off mark.
    RadioButton1 = named(new QRadioButton(QStringLiteral("Смена №1"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Смена №2"), this), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Смена №3"), this), "RadioButton3");
    RadioButton4 = named(new QRadioButton(QStringLiteral("Переработка"), this), "RadioButton4");
    // A QButtonGroup is exclusive by default, so checking one switch unchecks the previous one,
    // and that switch emits toggled(false).
    auto* shifts = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        shifts->addButton(r);
    // This runs before the toggled connections exist, so no handler fires here, and the green
    // marking comes from switchTo(1) below.
    RadioButton1->setChecked(true);
    DateT = named(new DatePicker(this), "DateT");
    DateT->setAccessibleName(QStringLiteral("Дата"));
    CBox1 = named(new QCheckBox(QStringLiteral("Выходной"), this), "CBox1");

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        top->addWidget(w);
    top->addSpacing(24);
    top->addWidget(DateT);
    top->addSpacing(12);
    top->addWidget(CBox1);
    top->addStretch(1);

    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setAccessibleName(QStringLiteral("Работы смены"));
    const auto centred = Qt::AlignCenter;
    DBGrid2->setColumns({
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 250},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 260},
        {QStringLiteral("vid_oper"), QStringLiteral("Операция"), 155},
        {QStringLiteral("nmn"), QStringLiteral("Вид"), 157},
        {QStringLiteral("s_caption_color"), QStringLiteral("Цвет"), 176, centred},
        {QStringLiteral("time"), QStringLiteral("Часы"), 50},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 57},
        {QStringLiteral("brak"), QStringLiteral("Брак"), 49},
        {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), 78, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("prize"), QStringLiteral("Премия (%)"), 60},
        {QStringLiteral("ok"), QStringLiteral("OK"), 37, centred},
        // Wide enough for a whole date (dd.MM.yyyy) in the screen font; the hours column
        // gives up the room, its values being two digits at most.
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), 86, centred},
        {QStringLiteral("id_doc"), QStringLiteral("№ ЗВП"), 65},
    });
    // Indices count from 0 in the setColumns order, so 9 is "prize".
    DBGrid2->setColumnHidden(9, true); // "Премия (%)" is kept but not shown
    QFont bold = DBGrid2->font();
    bold.setBold(true);
    DBGrid2->setTitleFont(bold);
    DBGrid2->setDataset(DataModule6->Smena1);

    // Bottom panel.
    Button1 = button("Button1", QStringLiteral("Добавить"), this);
    Button2 = button("Button2", QStringLiteral("Изменить"), this);
    Button7 = button("Button7", QStringLiteral("Заявки"), this);
    Button8 = button("Button8", QStringLiteral("Обновить"), this);
    Button4 = button("Button4", QStringLiteral("Выход"), this);
    Button3 = button("Button3", QStringLiteral("Удалить"), this);
    Button5 = button("Button5", QStringLiteral("Принять"), this);
    Button6 = button("Button6", QStringLiteral("Принять ВСЕ"), this);
    // These buttons are never connected and are left out of the layout below.
    for (QPushButton* hidden : {Button3, Button5, Button6})
        hidden->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(formkit::buttonRow({Button1, Button2, Button7, Button8}, {Button4}));

    on(Button4, &QPushButton::clicked, this, &TForm45::Button4Click);
    on(Button1, &QPushButton::clicked, this, &TForm45::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm45::Button2Click);
    on(Button7, &QPushButton::clicked, this, &TForm45::Button7Click);
    on(Button8, &QPushButton::clicked, this, &TForm45::Button8Click);
    on(DateT, &QDateEdit::dateChanged, this, &TForm45::DateTChange);
    // A switch acts only when it becomes checked.
    const auto whenChecked = [this](QRadioButton* r, void (TForm45::*handler)()) {
        // Only toggled(true) calls the handler, so the unchecked switch's toggled(false) does not
        // run a second switch.
        connect(r, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                guarded([&] { (this->*handler)(); });
        });
    };
    whenChecked(RadioButton1, &TForm45::RadioButton1Click);
    whenChecked(RadioButton2, &TForm45::RadioButton2Click);
    whenChecked(RadioButton3, &TForm45::RadioButton3Click);
    whenChecked(RadioButton4, &TForm45::RadioButton4Click);
    switchTo(1);
    current_shift = 1;

    escapekey::clicks(this, Button4);
    applyWindowFrame(this, 1471, 749);
}

void TForm45::Button4Click()
{
    close();
}

Query* TForm45::currentView() const
{
    // Both Button1Click and Button2Click reopen this view after the entry dialog returns.
    return DataModule6->smena(current_shift);
}

void TForm45::switchTo(int shift)
{
    DBGrid2->setDataset(DataModule6->smena(shift));
    // Indexed by shift - 1, so shift must be between 1 and 4.
    const QRadioButton* chosen[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        // A green background marks the switch of the shown shift, and every other switch gets the
        // plain style.
        r->setStyleSheet(r == chosen[shift - 1]
                             ? QStringLiteral("QRadioButton { background-color: rgb(0, 128, 0); color: white; font-weight: bold; "
                                              "padding: 2px 6px; }")
                             : QStringLiteral("QRadioButton { font-weight: normal; padding: 2px 6px; }"));
    }
    current_shift = shift;
}

void TForm45::RadioButton1Click() { switchTo(1); }
void TForm45::RadioButton2Click() { switchTo(2); }
void TForm45::RadioButton3Click() { switchTo(3); }
void TForm45::RadioButton4Click() { switchTo(4); }

void TForm45::FormActivate()
{
    {
        // Blocking dateChanged keeps DateTChange from reloading all four views here. The blocker
        // ends with this scope, before the weekend check.
        const QSignalBlocker quiet(DateT); // setting the date is no user's date change
        DateT->setDate(today());
    }
    // This only sets the mark, so on a weekday the box keeps its previous state; DateTChange sets
    // it both ways.
    if (weekend(DateT->date()))
        CBox1->setChecked(true);
    // All four views get the new date and are closed, but only Smena1 is opened below; this method
    // opens none of the other three.
    for (int shift = 1; shift <= 4; ++shift) {
        Query* view = DataModule6->smena(shift);
        view->close();
        view->setParam(QStringLiteral("data"), DateT->date());
    }
    DataModule6->Smena1->open();
}

void TForm45::DateTChange()
{
    {
        // The hourglass covers the four reloads and ends before focus moves back to the grid.
        BusyCursor busy;
        for (int shift = 1; shift <= 4; ++shift) {
            Query* view = DataModule6->smena(shift);
            view->close();
            view->setParam(QStringLiteral("data"), DateT->date());
            view->open();
        }
        CBox1->setChecked(weekend(DateT->date()));
    }
    DBGrid2->setFocus();
}

void TForm45::Button8Click()
{
    BusyCursor busy;
    // Reloads all four shift views with the date they already hold.
    for (int shift = 1; shift <= 4; ++shift)
        DataModule6->smena(shift)->reopen();
}

void TForm45::Button1Click()
{
    // The same Form11 dialog also serves changes, so every input an add relies on is reset here.
    TForm11* dialog = Form11;
    dialog->DTimeP->setDate(DateT->date());
    for (QLineEdit* box : {dialog->Edit1, dialog->Edit3, dialog->Edit5, dialog->Edit7, dialog->Edit8})
        box->clear();
    // Defects and hours start at 0, while the worker, quantity, prices and sum start empty.
    dialog->Edit4->setText(QStringLiteral("0"));
    dialog->Edit6->setText(QStringLiteral("0"));
    dialog->setWindowTitle(QStringLiteral("Заведение новой позиции (11)"));
    dialog->Tag = 1;

    dialog->app_spec->reopen();
    dialog->app_doc_by_gds->close();
    // The product lookup's list is reloaded with id_ii set to 0, and both lookups are cleared to
    // key 0.
    dialog->app_doc_by_gds->setParam(QStringLiteral("id_ii"), 0);
    dialog->app_doc_by_gds->open();
    for (LookupCombo* lookup : {dialog->LCB_id_doc, dialog->LCB_id_doc_item}) {
        lookup->setKeyValue(0);
        lookup->setEnabled(true);
    }

    // The brigade controls stay disabled and record_id stays 0 because an add has no record until
    // it is saved.
    dialog->DBGrid2->setEnabled(false);
    dialog->Label10->clear();
    for (QPushButton* b : {dialog->Button7, dialog->Button8, dialog->Button9})
        b->setEnabled(false);
    dialog->record_id = 0;

    // Tag is set to 1 first, so RG1Click runs in add mode.
    dialog->RG1Click();
    dialog->exec();
    // The view is reopened however the dialog closed, so records saved during the dialog show in
    // the grid.
    currentView()->reopen();
}

void TForm45::Button2Click()
{
    Query* view = currentView();
    const int recNo = view->recNo();
    TForm11* dialog = Form11;
    // A record is changeable only when its "ok" field, trimmed, is not "ok". Otherwise the dialog
    // never opens, but the rebind and reopen at the end still run.
    const bool changeable = view->isOpen() && !view->isEmpty()
                         && view->field(QStringLiteral("ok")).asString().trimmed() != QLatin1String("ok");
    if (changeable) {
        dialog->setWindowTitle(QStringLiteral("Изменение данных о позиции (11)"));
        dialog->Tag = 2;

        // The sum is quantity times price, shown with two decimals; for example, 3 × 12.5 gives
        // 37.5.
        const double price = view->field(QStringLiteral("cena")).asDouble();
        const double quantity = view->field(QStringLiteral("kol_vo")).asDouble();
        dialog->final_price = price;
        dialog->record_id = view->field(QStringLiteral("id")).asLongLong();
        dialog->Edit8->setText(rounded4(price));
        dialog->DTimeP->setDate(view->field(QStringLiteral("data")).asDate());
        dialog->Edit1->setText(view->field(QStringLiteral("fio")).asString().trimmed());
        dialog->Edit3->setText(numberinput::editText(view->field(QStringLiteral("kol_vo"))));
        dialog->Edit4->setText(view->field(QStringLiteral("brak")).asString().trimmed());
        dialog->worker_id = view->field(QStringLiteral("w_id")).asLongLong();
        dialog->item_id = view->field(QStringLiteral("i_id")).asLongLong();
        dialog->Edit6->setText(view->field(QStringLiteral("time")).asString().trimmed());
        // These copies keep the worker and hours as read from the journal, for comparison with
        // what the change saves.
        dialog->seen_worker_id = dialog->worker_id;
        dialog->seen_time = dialog->Edit6->text();
        dialog->Edit5->setText(DatasetModel::displayText(quantity * price, 2));

        // The record's own product and order, whatever state its line has reached.
        dialog->bindLookupsToRecord();
        // Both lists are filtered by the record id, and first() positions each on the row whose
        // keys are read below.
        for (Query* list : {dialog->v_mnf_requisition, dialog->v_mnf_requisition_item}) {
            list->close();
            list->setParam(QStringLiteral("s_id"), dialog->record_id);
            list->open();
            list->first();
        }
        Query* product = dialog->v_mnf_requisition;
        // An empty list gives a null key, which leaves the lookup blank and sets max_quantity to
        // 0.
        dialog->LCB_id_doc->setKeyValue(product->isEmpty() ? QVariant() : product->field(QStringLiteral("id_ii")).value());
        Query* order = dialog->v_mnf_requisition_item;
        dialog->LCB_id_doc_item->setKeyValue(order->isEmpty() ? QVariant() : order->field(QStringLiteral("id_app_spec")).value());
        dialog->max_quantity = product->isEmpty() ? 0.0 : product->field(QStringLiteral("f_qty_need")).asDouble();

        dialog->DBText1->bind(view, QStringLiteral("vid_oper"));

        for (QWidget* w : std::initializer_list<QWidget*>{dialog->Button3, dialog->Button1, dialog->GroupBox1, dialog->Edit1,
                                                          dialog->Edit4, dialog->Edit6})
            w->setEnabled(true);
        // In change mode only the worker, defects and hours stay editable, and the quantity,
        // product, line and brigade controls are locked.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog->Edit3, dialog->LCB_id_doc, dialog->LCB_id_doc_item,
                                                          dialog->Button7, dialog->Button8, dialog->Button9})
            w->setEnabled(false);
        dialog->Label10->setText(QString::number(dialog->record_id));
        dialog->fio_smena_gds->close();

        dialog->exec();

        // This restores the add-mode bindings and controls that this branch changed before exec.
        dialog->bindLookupsToLines();
        dialog->Button3->setEnabled(true);
        dialog->Edit3->setEnabled(true);
        // The grid position read before the dialog is restored only when it is at least 1 and the
        // view still has rows.
        if (view->recordCount() > 0 && recNo >= 1)
            view->setRecNo(recNo);
    }
    dialog->DBText1->bind(dialog->tp_operation, QStringLiteral("vid_oper"));
    view->reopen();
}

void TForm45::Button7Click()
{
    openLinesOverview();
}

void TForm45::openLinesOverview()
{
    Form55->runFromJournal();
}

void TForm45::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormActivate runs on every show, after the base class has handled the event.
    guarded([this] { FormActivate(); });
}

