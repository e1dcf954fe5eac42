/*
 * A modal dialog that adds one line to the production order that Form42 has current. The product
 * comes from the items list in picker mode, and the picker's callback fills `item_id`,
 * `needs_paint`, `material_id` and the unit label together. The quantity is typed, and the paint
 * is chosen in `LCB_ral` from the `ral` query. "Записать" checks the inputs, then inserts the line
 * inside one `runAction` that locks the order header, and finally reopens Form42's `app_spec`. A
 * product therefore has to be picked before the line can be saved.
 */
#include "orders/tform44.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/useraction.h"
#include "items/numberinput.h"
#include "items/tform3.h"
#include "orders/tform42.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormRef<TForm44> Form44;

using formkit::named;

// Each item is left-joined to its processes through `pt2`, so an item with two processes yields
// two rows, each with its own `id_gds` and material mark. `tp_cnt` counts the item's processes,
// and `s_ral` is 'Да' only when `ral` is true, otherwise null.
const char* const TForm44::kItemsSql =
    "select ii.*, (CASE ii.ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom, "
    "s_identification, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) "
    "as tp_cnt,pt2.id_gds, ii2.marka as s_caption_gds from cmn_inventory_items.inventory_items ii left join "
    "cmn_inventory_items.ii_type it on ii.id_type = it.id left join cmn_inventory_items.nomenclature n on ii.id_nom "
    "= n.id left join  cmn_msm.msm m on m.id = ii.id_msm left join mnf_proc_tech.proc_tech pt2 on "
    "ii.id=pt2.id_inventory_items left join cmn_inventory_items.inventory_items ii2 on ii2.id=pt2.id_gds where "
    "ii.id_type <> 0 order by ii.marka";

TForm44::TForm44(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form44"));
    setWindowTitle(QStringLiteral("Ведение данных (44)"));
    setModal(true);

    // The dialog owns the paint list, which is keyed by `id` and shown by `s_code`. It feeds
    // `LCB_ral`.
    ral = new Query(DataModule6->ADO_DB,
                    QStringLiteral("select ii.id, ii.marka as s_code from cmn_inventory_items.inventory_items ii where "
                                   "ii.id_type =3 order by s_code "),
                    this);
    ral->setObjectName(QStringLiteral("ral"));

    GroupBox1 = named(new QGroupBox(QStringLiteral("Заявка в производство № "), this), "GroupBox1");
    auto* form = new QFormLayout(GroupBox1);

    // The box is read-only, so its text changes only in the picker callback, together with
    // `item_id`. Button1Click's emptiness check on this box therefore also stands for "no product
    // picked".
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMinimumWidth(320);
    Button5 = formkit::button("Button5", QStringLiteral("..."), GroupBox1);
    Button5->setAccessibleName(QStringLiteral("Выбрать изделие"));
    Button5->setFixedWidth(32);
    auto* product = new QHBoxLayout;
    product->addWidget(Edit2, 1);
    product->addWidget(Button5);
    form->addRow(formkit::labelFor(Edit2, QStringLiteral("Изделие:")), product);

    Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
    // The label shows the `s_identification` of the picked product next to the quantity.
    Label2 = named(new QLabel(GroupBox1), "Label2");
    Label2->setMinimumWidth(60);
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Edit3, 1);
    quantity->addWidget(Label2);
    form->addRow(formkit::labelFor(Edit3, QStringLiteral("Количество:")), quantity);

    LCB_ral = named(new LookupCombo(GroupBox1), "LCB_ral");
    LCB_ral->setLookup(ral, QStringLiteral("id"), QStringLiteral("s_code"));
    form->addRow(formkit::labelFor(LCB_ral, QStringLiteral("RAL:")), LCB_ral);

    Button1 = formkit::button("Button1", QStringLiteral("Записать"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Отмена"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(formkit::buttonRow({}, {Button1, Button2}));

    on(Button5, &QPushButton::clicked, this, &TForm44::Button5Click);
    on(Button1, &QPushButton::clicked, this, &TForm44::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    escapekey::clicks(this, Button2);
    applyWindowFrame(this);
}

// The product from the items list in picker mode 5: only items with a process, an item with
// two processes offered once per process; the row picked gives the source material.
void TForm44::Button5Click()
{
    // The writer is registered before `pick`, so it is already in place when a row is chosen. It
    // captures `this`, so the dialog has to outlive the pick. `needs_paint` is stored as 1 or 0
    // from the row's `ral` flag.
    Form3->setPickWriter(5, [this](Dataset* items) {
        Edit2->setText(items->field(QStringLiteral("marka")).asString().trimmed());
        item_id = items->field(QStringLiteral("id")).asLongLong();
        Label2->setText(items->field(QStringLiteral("s_identification")).asString());
        needs_paint = items->field(QStringLiteral("ral")).asBool() ? 1 : 0;
        material_id = items->field(QStringLiteral("id_gds")).asLongLong();
    });
    // The filter `tp_cnt>0` keeps out every item without a process.
    Form3->pick(5, QString::fromUtf8(kItemsSql), QStringLiteral("tp_cnt>0"));
}

// "Записать": the new line, refused without product or quantity, for a product the order
// already has (whatever its paint), and for a painted product without paint. The order is
// locked while its lines are checked, so two workstations cannot add the same product twice.
void TForm44::Button1Click()
{
    // Text is trimmed first, so a box holding only spaces counts as empty.
    if (Edit2->text().trimmed().isEmpty() || Edit3->text().trimmed().isEmpty()) {
        msg::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // Only a number above zero goes into the statement: a line of nothing cannot be made.
    QString why = numberinput::problem(Edit3->text(), numberinput::Kind::Decimal, QStringLiteral("Количество"));
    if (why.isEmpty() && !numberinput::isPositive(Edit3->text()))
        why = QStringLiteral("Количество должно быть больше нуля.");
    if (!why.isEmpty()) {
        msg::error(why);
        Edit3->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The order is read from Form42 at click time, so the line goes to whatever order Form42 has
    // current at that moment.
    const qlonglong order = Form42->order_id;
    const QString quantity = DataModule6->normalize_decimal(Edit3->text().trimmed());
    // A false condition in any `a.check` refuses the action. `added` is then false, and the dialog
    // stays open with its inputs intact.
    const bool added = runAction(DataModule6->ADO_DB, [&](UserAction& a) {
        // `for update` holds the header row until the action ends. An empty result means the order
        // no longer exists.
        const ActionRows header = a.lock(QStringLiteral("select id from mnf_app.app_doc where id = %1 for update").arg(order));
        a.check(!header.isEmpty(), Refusal::changedElsewhere());
        // Any existing line with this product in this order refuses the new one, whatever its
        // `id_ral`. For example, a product already ordered in red cannot be added again in blue.
        a.check(a.value(QStringLiteral("SELECT count(*) as cnt FROM mnf_app.app_spec as1 where id_ii = %1 and "
                                       "as1.id_app_doc = %2").arg(item_id).arg(order))
                        .toLongLong()
                    == 0,
                {QStringLiteral("Такая позиция есть в спецификации!")});
        // An unpainted product keeps `paint` at 0. For a painted product with no RAL chosen,
        // `keyOrZero` gives 0 and the check refuses it.
        qlonglong paint = 0;
        if (needs_paint == 1) {
            paint = LCB_ral->keyOrZero();
            a.check(paint > 0, {QStringLiteral("Необходимо указать RAL!")});
        }
        // The values follow the column list in order: product, quantity, order, paint, material.
        a.exec(QStringLiteral("INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds)VALUES(%1, %2, %3, %4,%5)")
                   .arg(item_id)
                   .arg(quantity)
                   .arg(order)
                   .arg(paint)
                   .arg(material_id));
    });
    if (!added)
        return;
    // Form42's lines are reopened so the new line shows up there before this dialog closes.
    Form42->app_spec->reopen();
    accept();
}

