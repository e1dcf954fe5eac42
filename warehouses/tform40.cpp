/*
 * Adds one line to the receipt order whose lines TForm38 shows. The item comes from the items
 * list, TForm3 in picker mode 4: the writer registered in Button5Click stores the item id, its
 * unit id and the unit's name. store() checks the quantity and the price before the base save runs
 * insertSql, which takes the order id from Form38->order_id. A change runs the same insert. A
 * successful close re-reads Form38's lines.
 */
#include "warehouses/tform40.h"

#include "data/datamodule6.h"
#include "data/dataset.h"
#include "items/numberinput.h"
#include "items/pickedbox.h"
#include "items/tform3.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "warehouses/tform38.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

FormRef<TForm40> Form40;

// Rows whose id_type is 1 are left out, sorted by marka. tp_cnt counts the item's technological
// processes. The last three columns are constants, so every row has the same shape as the picker's
// other modes.
const char* const TForm40::kPickerSql =
    "SELECT os.s_caption as s_type, ii.marka, massa, width, ral, ral_cons, thick, ii.id, id_nom,  n.s_caption s_nom, "
    "ii.id_type, ii.id_msm, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = "
    "ii.id) as tp_cnt, (CASE ral WHEN true THEN '+' END) as s_ral, m.s_identification, n.s_caption, NULL as "
    "s_caption_gds, 0::t_id as id_gds, 0.0 as cost_price FROM cmn_inventory_items.inventory_items ii left join "
    "cmn_inventory_items.nomenclature n on  ii.id_nom = n.id left join cmn_msm.msm m on ii.id_msm = m.id left join "
    "mnf_operation.operation_state os on os.id = ii.id_type where ii.id_type != 1  order by ii.marka";

using formkit::named;

namespace {
// The first widget takes the spare width and the rest keep their natural width. Zero margins keep
// the row level with the single-widget rows of the form.
QWidget* inRow(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w, w == *widgets.begin() ? 1 : 0);
    return row;
}
} // namespace

// The lines are re-read from the lines screen's dataset, looked up at each save.
TForm40::TForm40(QWidget* parent)
    : EditDialog({.name = "Form40",
                  .caption = QStringLiteral("Ведение спецификации (40)"),
                  .groupCaption = QStringLiteral("Приходный ордер № "),
                  .centred = true,
                  .reopenListOnSave = false},
                 parent)
{
    Form40 = this;

    Edit2 = named(new QLineEdit(this), "Edit2");
    makePickedBox(Edit2);
    Edit2->setMinimumWidth(320);
    // The filter turns a click into the box into a pick; see eventFilter.
    Edit2->installEventFilter(this);
    Button5 = formkit::button("Button5", QStringLiteral("..."), this);
    Button5->setAccessibleName(QStringLiteral("Выбрать ТМЦ"));
    Button5->setFixedWidth(32);
    // The item box and its "..." share one form row under the "ТМЦ:" label.
    addRow(formkit::labelFor(Edit2, QStringLiteral("ТМЦ:")), inRow(this, {Edit2, Button5}));

    Edit3 = named(new QLineEdit(this), "Edit3");
    Label5 = named(new QLabel(this), "Label5");
    Label5->setMinimumWidth(40);
    // The unit's name sits to the right of the quantity and is filled by each pick.
    addRow(formkit::labelFor(Edit3, QStringLiteral("Количество:")), inRow(this, {Edit3, Label5}));

    Edit4 = named(new QLineEdit(this), "Edit4");
    Button6 = formkit::button("Button6", QStringLiteral("..."), this);
    Button6->setFixedWidth(32);
    addRow(formkit::labelFor(Edit4, QStringLiteral("Цена:")), inRow(this, {Edit4, Button6}));

    Label7 = named(new QLabel(this), "Label7");
    formkit::showsValue(Label7, QStringLiteral("Итого"));
    addRow(new QLabel(QStringLiteral("Итого:"), this), Label7);

    // Each box filters keys by its kind. store() checks the full text again.
    numberinput::accept(Edit3, numberinput::Kind::Decimal);
    numberinput::accept(Edit4, numberinput::Kind::Money);
    on(Button5, &QPushButton::clicked, this, &TForm40::Button5Click);
    finish();
}

void TForm40::setOrderCaption(const QString& caption)
{
    // If no child group box has this name, the caption is not set.
    if (auto* box = findChild<QGroupBox*>(QStringLiteral("GroupBox1")))
        box->setTitle(caption);
}

bool TForm40::eventFilter(QObject* watched, QEvent* event)
{
    // A click into the item box opens the picker, as "..." does.
    if (watched == Edit2 && event->type() == QEvent::MouseButtonRelease) {
        // Returning true consumes the release, so the box itself never acts on the click.
        guarded([this] { Button5Click(); });
        return true;
    }
    return EditDialog::eventFilter(watched, event);
}

// The items list as the picker of mode 4: a pick writes the item, its unit and the unit's name.
void TForm40::Button5Click()
{
    // The writer must be registered for the same mode, 4, that pick uses below. Each pick
    // overwrites the item box, both ids and the unit label.
    Form3->setPickWriter(4, [this](Dataset* items) {
        Edit2->setText(items->field(QStringLiteral("marka")).asString().trimmed());
        item_id = items->field(QStringLiteral("id")).asLongLong();
        msm_id = items->field(QStringLiteral("id_msm")).asLongLong();
        Label5->setText(items->field(QStringLiteral("s_identification")).asString().trimmed());
    });
    Form3->pick(4, QString::fromUtf8(kPickerSql));
}

bool TForm40::inputsComplete() const
{
    // Only the three boxes are checked. The ids are not, since the item box gets text only from a
    // pick.
    return !trimmed(Edit2).isEmpty() && !trimmed(Edit3).isEmpty() && !trimmed(Edit4).isEmpty();
}

// The quantity and the price are written exactly as typed, or refused with the reason.
EditDialog::Outcome TForm40::store()
{
    // The quantity is checked before the price. The first problem focuses its box and refuses the
    // save with that reason, and the price is not checked then. For example, quantity "abc" with
    // price "10" is refused at the quantity. Only when both pass does the base save run.
    for (const auto& [box, kind, label] : {std::tuple{Edit3, numberinput::Kind::Decimal, QStringLiteral("Количество")},
                                           std::tuple{Edit4, numberinput::Kind::Money, QStringLiteral("Цена")}}) {
        const QString why = numberinput::problem(box->text(), kind, label);
        if (!why.isEmpty()) {
            box->setFocus(Qt::OtherFocusReason);
            return {Outcome::Refused, why};
        }
    }
    return EditDialog::store();
}

QString TForm40::numberText(const QLineEdit* box) const
{
    // The value is converted to the database's decimal separator and must parse. A failure throws
    // out of insertSql, which store() normally prevents by checking first.
    const QString text = DataModule6->normalize_decimal(trimmed(box));
    numberinput::parseNormalized(text, DataModule6->decimal_delimiter); // throws when it is no number
    return text;
}

QString TForm40::insertSql() const
{
    // The order comes from the lines screen, and the item and its unit from the last pick.
    return QStringLiteral("INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price) VALUES(")
         + QString::number(item_id) + QStringLiteral(", ") + QString::number(Form38->order_id) + QStringLiteral(", ")
         + QString::number(msm_id) + QStringLiteral(", ") + numberText(Edit3) + QStringLiteral(", ") + numberText(Edit4)
         + QStringLiteral(")");
}

// After a save the lines screen shows the new line.
void TForm40::done(int result)
{
    // The base close runs first. The unit label is cleared on every close, whether saved or not.
    EditDialog::done(result);
    Label5->clear();
    // Only a saved line makes the lines screen re-read.
    if (result == QDialog::Accepted)
        guarded([] { Form38->spec_in->reopen(); });
}
