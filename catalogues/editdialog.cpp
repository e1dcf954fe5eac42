#include "catalogues/editdialog.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const int kInputWidth = 320;
}

EditDialog::EditDialog(const EditDialogConfig& config, QWidget* parent) : QDialog(parent), m_config(config)
{
    setObjectName(QString::fromLatin1(config.name));
    setWindowTitle(config.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    if (config.groupCaption.isEmpty()) {
        layout->addLayout(m_form);
    } else {
        auto* box = new QGroupBox(config.groupCaption, this);
        box->setObjectName(QStringLiteral("GroupBox1"));
        box->setLayout(m_form);
        layout->addWidget(box);
    }

    m_save = formkit::button(config.saveName, config.saveCaption, this);
    m_save->setDefault(true);
    m_cancel = formkit::button(config.cancelName, config.cancelCaption, this);
    on(m_save, &QPushButton::clicked, this, &EditDialog::saveClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* EditDialog::addText(const char* name, const QString& label, const QString& field, int flags)
{
    auto* box = formkit::named(new QLineEdit(this), name);
    box->setMinimumWidth(kInputWidth);
    addRow(formkit::labelFor(box, label), box);
    m_inputs.append({box, field, flags, false});
    return box;
}

LookupCombo* EditDialog::addLookup(const char* name, const QString& label, Dataset* rows, const QString& field,
                                   int flags)
{
    auto* lookup = formkit::named(new LookupCombo(this), name);
    lookup->setLookup(rows, QStringLiteral("id"), QStringLiteral("s_caption"));
    lookup->setMinimumWidth(kInputWidth);
    lookup->installEventFilter(this);
    addRow(formkit::labelFor(lookup, label), lookup);
    m_inputs.append({lookup, field, flags, false});
    m_lookups.append(lookup);
    return lookup;
}

QCheckBox* EditDialog::addCheck(const char* name, const QString& text, const QString& field, bool checkedOnAdd)
{
    auto* check = formkit::named(new QCheckBox(text, this), name);
    check->setAccessibleName(text);
    addRow(nullptr, check);
    m_inputs.append({check, field, Optional, checkedOnAdd});
    return check;
}

void EditDialog::addRow(QLabel* label, QWidget* input)
{
    if (label)
        m_form->addRow(label, input);
    else
        m_form->addRow(QString(), input);
}

void EditDialog::finish()
{
    static_cast<QVBoxLayout*>(layout())->addLayout(formkit::buttonRow({}, {m_save, m_cancel}));
    if (m_config.fixedFrame)
        applyWindowFrame(this, m_config.centred);
    else
        setWindowIcon(appIcon());
}

void EditDialog::clearInputs()
{
    for (const Input& input : m_inputs) {
        if (auto* box = qobject_cast<QLineEdit*>(input.widget)) {
            if (!(input.flags & KeepOnAdd))
                box->clear();
        } else if (auto* check = qobject_cast<QCheckBox*>(input.widget)) {
            check->setChecked(input.checkedOnAdd);
        }
    }
}

void EditDialog::fillFrom(Dataset* row)
{
    for (const Input& input : m_inputs) {
        if (input.field.isEmpty())
            continue;
        const Field value = row->field(input.field);
        if (auto* box = qobject_cast<QLineEdit*>(input.widget))
            box->setText(value.asString().trimmed());
        else if (auto* lookup = qobject_cast<LookupCombo*>(input.widget))
            lookup->setKeyValue(value.value());
        else if (auto* check = qobject_cast<QCheckBox*>(input.widget))
            check->setChecked(value.asInt() != 0);
    }
}

void EditDialog::openLookups()
{
    for (LookupCombo* lookup : m_lookups) {
        Dataset* rows = lookup->lookupDataset();
        rows->reopen();
        rows->first();
    }
}

void EditDialog::saveClick()
{
    if (!inputsComplete()) {
        msg::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    command()->execute(adding() ? insertSql() : updateSql());
    if (m_config.reopenListOnSave && m_config.list)
        m_config.list->reopen();
    accept();
}

bool EditDialog::inputsComplete() const
{
    for (const Input& input : m_inputs) {
        if (!(input.flags & Required))
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(input.widget); box && trimmed(box).isEmpty())
            return false;
        if (auto* lookup = qobject_cast<LookupCombo*>(input.widget); lookup && lookup->currentText().trimmed().isEmpty())
            return false;
    }
    return true;
}

QString EditDialog::listRowId() const
{
    return QString::number(m_config.list->field(QStringLiteral("id")).asLongLong());
}

Command* EditDialog::command() const
{
    return m_config.command ? m_config.command : DataModule6->cmd_all;
}

QString EditDialog::trimmed(const QLineEdit* box)
{
    return box->text().trimmed();
}

void EditDialog::done(int result)
{
    QDialog::done(result);
    for (LookupCombo* lookup : m_lookups)
        lookup->lookupDataset()->close();
}

void EditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (focusOnShow)
        focusOnShow->setFocus(Qt::OtherFocusReason);
}

void EditDialog::wheelEvent(QWheelEvent* event)
{
    wheel(event);
}

bool EditDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A lookup does not scroll its own selection under the mouse: the wheel is the dialog's.
    if (event->type() == QEvent::Wheel && m_lookups.contains(qobject_cast<LookupCombo*>(watched))) {
        wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EditDialog::wheel(QWheelEvent* event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    for (LookupCombo* lookup : m_lookups) {
        if (!lookup->hasFocus())
            continue;
        const int notches = qMax(1, qAbs(delta) / 120);
        const Qt::Key key = delta < 0 ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < notches; ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(lookup, &press);
        }
    }
}
