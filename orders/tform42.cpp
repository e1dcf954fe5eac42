/*
 * This is the lines dialog of one production order. Its app_spec query is bound to the order
 * through :id_app_doc, and the caller opens it before exec and closes it after. Each show fills
 * the read-only header boxes from the current row of DataModule6->app_doc. "Добавить" opens the
 * line dialog Form44 with its unit and colour lookups open only for that run. "Удалить" refuses a
 * line that is not new and deletes with a condition that checks it is new again.
 */
#include "orders/tform42.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/useraction.h"
#include "orders/tform44.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

FormRef<TForm42> Form42;

using formkit::named;

namespace {
const QString kLineInWork = QStringLiteral("Невозможно удалить принятую в работу строку спецификации!");
}

TForm42::TForm42(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Ведение данных (42)"));
    setModal(true);

    // The colour's code comes from a second join of the inventory items on id_ral, and the
    // product's caption from the join on id_ii.
    app_spec = new Query(DataModule6->ADO_DB,
                         QStringLiteral("SELECT as1.id, id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification as "
                                        "msm_s_caption, cnt, id_app_doc, as1.state, ii2.marka as ral_s_code FROM "
                                        "mnf_app.app_spec as1  left join cmn_inventory_items.inventory_items ii2 on "
                                        "as1.id_ral = ii2.id  left join cmn_inventory_items.inventory_items ii on "
                                        "as1.id_ii = ii.id left join cmn_msm.msm m on m.id = ii.id_msm where "
                                        "as1.id_app_doc =:id_app_doc"),
                         this);
    app_spec->setObjectName(QStringLiteral("app_spec"));

    // The order's header.
    auto* header = named(new QGroupBox(QStringLiteral("Заявка"), this), "GroupBox1");
    auto* form = new QFormLayout(header);
    // Each header box is a read-only line edit with its label in the group's form.
    auto box = [&](const char* name, const QString& label) {
        auto* edit = named(new QLineEdit(header), name);
        edit->setReadOnly(true);
        form->addRow(formkit::labelFor(edit, label), edit);
        return edit;
    };
    DBEdit1 = box("DBEdit1", QStringLiteral("Номер:"));
    DBEdit2 = box("DBEdit2", QStringLiteral("Дата пр-ва:"));
    DBEdit3 = box("DBEdit3", QStringLiteral("Контрагент:"));
    DBEdit4 = box("DBEdit4", QStringLiteral("Дата отгр.:"));
    DBEdit5 = box("DBEdit5", QStringLiteral("Исполнитель:"));

    DBGridEh1 = named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setDataset(app_spec);
    DBGridEh1->setColumns({
        {QStringLiteral("ii_s_caption"), QStringLiteral("Изделие"), 300},
        {QStringLiteral("cnt"), QStringLiteral("Количество"), 90, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("msm_s_caption"), QStringLiteral("Ед. изм."), 70, Qt::AlignCenter},
        {QStringLiteral("ral_s_code"), QStringLiteral("Цвет"), 220},
    });
    DBGridEh1->setMinimumSize(720, 300);
    // New lines, not yet reserved, stand out in light red.
    DBGridEh1->setRowColor([this](int row) {
        const int state = app_spec->columnIndex(QStringLiteral("state"));
        if (state >= 0 && row < app_spec->recordCount() && app_spec->valueAt(row, state).toInt() == 0)
            return QColor(255, 238, 238);
        return QColor();
    });
    auto* gridLabel = formkit::labelFor(DBGridEh1, QStringLiteral("Спецификация:"));

    Button1 = formkit::button("Button1", QStringLiteral("Добавить"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Удалить"), this);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setAccessibleName(QStringLiteral("Поле ввода"));
    Button3 = formkit::button("Button3", QStringLiteral("Выход"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(gridLabel);
    layout->addWidget(DBGridEh1, 1);
    // The buttons go on the left and "Выход" on the right, and Edit2 takes the spare width.
    auto* row = formkit::buttonRow({Button1, Button2, Edit2}, {Button3});
    row->setStretchFactor(Edit2, 1);
    layout->addLayout(row);

    on(Button1, &QPushButton::clicked, this, &TForm42::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm42::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    escapekey::clicks(this, Button3);
    applyWindowFrame(this);
}

void TForm42::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded([this] {
        Dataset* order = DataModule6->app_doc;
        // A closed or empty order list leaves all five boxes empty.
        const bool any = order->isOpen() && !order->isEmpty();
        auto text = [&](const char* field) {
            // The values are formatted by DatasetModel::displayText, the same way the grids format
            // them.
            return any ? DatasetModel::displayText(order->field(QString::fromLatin1(field)).value()) : QString();
        };
        DBEdit1->setText(text("id"));
        DBEdit2->setText(text("d_mnf"));
        DBEdit3->setText(text("s_jp_caption"));
        DBEdit4->setText(text("d_out"));
        DBEdit5->setText(text("s_person_caption"));
    });
    DBGridEh1->setFocus(Qt::OtherFocusReason);
}

// "Добавить": the line dialog, empty, for this order.
void TForm42::Button1Click()
{
    // Leftovers of the previous add are cleared before the dialog is shown.
    Form44->Edit2->clear();
    Form44->Edit3->clear();
    Form44->Label2->clear();
    Form44->ral->open();
    // The colour combo starts at key 0.
    Form44->LCB_ral->setKeyValue(0);
    Form44->GroupBox1->setTitle(QStringLiteral("Заявка в производство № ") + QString::number(order_id));
    Form44->Tag = 1;
    DataModule6->msm->open();
    // The guard closes the unit and colour lookups when exec returns, including when exec leaves
    // by an exception.
    struct Close {
        ~Close()
        {
            DataModule6->msm->close();
            Form44->ral->close();
        }
    } close;
    Form44->exec();
}

// "Удалить": only a new line; it is deleted only if it is still new when the statement runs.
void TForm42::Button2Click()
{
    // With no lines there is nothing to delete.
    if (app_spec->isEmpty())
        return;
    // This check uses the cached state; the delete statement checks it again.
    if (app_spec->field(QStringLiteral("state")).asInt() != 0) {
        msg::error(kLineInWork);
        return;
    }
    // The row number is kept to restore the cursor after the reopen.
    const int recNo = app_spec->recNo();
    const qlonglong id = app_spec->field(QStringLiteral("id")).asLongLong();
    if (msg::askYesNo(QStringLiteral("Удалить строку?"), QStringLiteral("Удаление"))) {
        const bool deleted = runAction(
            DataModule6->ADO_DB,
            [&](UserAction& a) {
                // The state=0 condition makes a line reserved meanwhile match no row; kLineInWork
                // is the message given to change for that case.
                a.change(QStringLiteral("delete from  mnf_app.app_spec where id=%1 and state=0").arg(id), {kLineInWork});
            },
            [this] { app_spec->reopen(); });
        if (deleted)
            app_spec->reopen();
    }
    // The row is restored only when lines remain.
    if (!app_spec->isEmpty())
        app_spec->setRecNo(recNo);
}

