#include "items/tform10.h"
#include "app/forms.h"
#include "catalogues/tform8.h"
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "items/pickedbox.h"
#include "items/tform33.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FormRef<TForm10> Form10;

TForm10::TForm10(QWidget* parent)
    : EditDialog({.name = "Form10",
                  .caption = QStringLiteral("Операция (10)"),
                  .list = DataModule6->operation,
                  .groupCaption = QStringLiteral("Цена операции"),
                  .table = QStringLiteral("mnf_operation.operation"),
                  .watched = {QStringLiteral("id_type"), QStringLiteral("id_state"), QStringLiteral("price"),
                              QStringLiteral("id_inventory_items"), QStringLiteral("orderby")}},
                 parent)
{
    Form10 = this;
    operation_state = new Table(DataModule6->ADO_DB, QStringLiteral("mnf_operation.operation_state"), this);
    operation_state->setObjectName(QStringLiteral("operation_state"));
    operation_state->setFilterText(QStringLiteral("id<2"));
    operation_state->setFiltered(true);
    operation_state->setSortText(QStringLiteral("id"));

    auto* typeRow = new QWidget(this);
    Edit2 = formkit::named(new QLineEdit(typeRow), "Edit2");
    makePickedBox(Edit2);
    Button4 = formkit::button("Button4", QStringLiteral("..."), typeRow);
    Button4->setAccessibleName(QStringLiteral("Выбрать операцию"));
    Button4->setFixedWidth(32);
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(Edit2, 1);
    typeLayout->addWidget(Button4);
    addRow(formkit::labelFor(Edit2, QStringLiteral("Операция")), typeRow);

    cb_operation_state = addLookup("cb_operation_state", QStringLiteral("Вид"), operation_state, {});
    Edit3 = addNumber("Edit3", QStringLiteral("Цена"), {}, numberinput::Kind::Money);
    Edit1 = addNumber("Edit1", QStringLiteral("№ по порядку"), {}, numberinput::Kind::Integer, Required);
    focusOnShow = saveButton();
    finish();

    max_num = new Query(DataModule6->ADO_DB,
                        QStringLiteral("select (case when max(o.orderby) is null then 0 else max(o.orderby) end) +1 as "
                                       "orderby from mnf_operation.operation o  where o.id_proc_tech=:id_pt"),
                        this);
    max_num->setObjectName(QStringLiteral("max_num"));

    on(Button4, &QPushButton::clicked, this, &TForm10::Button4Click);
}

// "...": the operation types list as picker; its pick writes "Операция" and
// operation_type_id. Afterwards the list gets its ordinary look back, as the menu expects it.
void TForm10::Button4Click()
{
    Query* types = DataModule6->operation_type;
    struct Restore {
        Query* types;
        ~Restore()
        {
            Form8->prepareForMenu();
            Form8->Edit1->hide();
            types->close();
        }
    } restore{types};
    Form8->preparePicker(1, {.renameChange = false});
    types->open();
    Form8->exec();
}

// An operation without a type or a result would drop out of the process's list (which joins
// both) while its price still counted in the total, so it is refused like one without a
// position.
bool TForm10::inputsComplete() const
{
    return EditDialog::inputsComplete() && !trimmed(Edit2).isEmpty() && operation_type_id != 0
        && cb_operation_state->hasChoice();
}

QString TForm10::insertSql() const
{
    return QStringLiteral("INSERT INTO mnf_operation.operation(id_type, id_state, price, id_inventory_items, "
                          "id_proc_tech, orderby)VALUES(")
         + QString::number(operation_type_id) + QStringLiteral(",") + QString::number(cb_operation_state->keyOrZero())
         + QStringLiteral(" ,") + DataModule6->normalize_decimal(Edit3->text()) + QStringLiteral(", ")
         + QString::number(Form33->product_id) + QStringLiteral(", ") + QString::number(Form33->process_id)
         + QStringLiteral(", ") + trimmed(Edit1) + QStringLiteral(")");
}

QString TForm10::updateSql() const
{
    return QStringLiteral("UPDATE mnf_operation.operation SET id_type=") + QString::number(operation_type_id)
         + QStringLiteral(", id_state=") + QString::number(cb_operation_state->keyOrZero())
         + QStringLiteral(", price=") + DataModule6->normalize_decimal(Edit3->text())
         + QStringLiteral(", id_inventory_items=") + QString::number(Form33->product_id)
         + QStringLiteral(", orderby=") + trimmed(Edit1) + QStringLiteral(" WHERE id=") + listRowId();
}

// Positions are unique within a process. The process row is locked for the check and the
// write, so two workstations adding at once cannot both take the same free position: the
// second one finds it taken. A position the editor proposed then moves on to the next free
// one; a position the user chose is refused, and nothing is written.
EditDialog::Outcome TForm10::store()
{
    const QString process = QString::number(Form33->process_id);
    Outcome outcome;
    const bool done = runAction(DataModule6->ADO_DB, [&](UserAction& action) {
        action.check(!action.lock(QStringLiteral("select id from mnf_proc_tech.proc_tech where id=") + process
                                  + QStringLiteral(" for update"))
                          .isEmpty(),
                     {QStringLiteral("Техпроцесс удалили на другом рабочем месте. Операция не записана.")});
        qlonglong position = trimmed(Edit1).toLongLong();
        const QString self = adding() ? QStringLiteral("0") : listRowId();
        const qlonglong taken =
            action.value(QStringLiteral("select count(*) from mnf_operation.operation where id_proc_tech=") + process
                         + QStringLiteral(" and orderby=") + QString::number(position) + QStringLiteral(" and id<>")
                         + self)
                .toLongLong();
        if (taken > 0) {
            action.check(adding() && position == proposed_position,
                         {QStringLiteral("Позиция %1 уже занята другой операцией этого техпроцесса. Укажите другую.")
                              .arg(position)});
            position = action
                           .value(QStringLiteral("select coalesce(max(orderby), 0) + 1 from mnf_operation.operation "
                                                 "where id_proc_tech=")
                                  + process)
                           .toLongLong();
            Edit1->setText(QString::number(position));
        }
        // A change found made or deleted elsewhere wrote nothing; the dialog says so itself.
        outcome = EditDialog::store();
    });
    return done ? outcome : Outcome{Outcome::Told};
}
