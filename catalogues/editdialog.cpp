/*
 * Builds and runs a catalogue's modal edit form. A subclass adds labelled inputs through the add
 * helpers, which record each widget with its list field and flags, and then calls finish to lay
 * out the buttons and set up wheel handling. Before the dialog opens, the catalogue screen clears
 * or fills the inputs, reopens the lookup datasets and, for a change, calls beginChange, which
 * re-reads the row and remembers its watched columns as text. saveClick checks the required and
 * numeric inputs, then store sends the subclass's INSERT or UPDATE; the UPDATE is limited by a
 * condition that the watched columns are unchanged. done resets that watch state and closes the
 * lookup datasets.
 */
#include "catalogues/editdialog.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/lookupwheel.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const int kInputWidth = 320;

// The two BeforeOpen messages come from beginChange, when the row already differs from the list.
// The two WhileOpen messages come from saveClick, after store reports that the row was changed or
// deleted.
const QString kChangedBeforeOpen = QStringLiteral(
    "Эту строку изменили на другом рабочем месте. Список перечитан: проверьте новые данные и откройте строку снова.");
const QString kDeletedBeforeOpen = QStringLiteral("Эту строку удалили на другом рабочем месте. Список перечитан.");
const QString kChangedWhileOpen = QStringLiteral(
    "Пока строка была открыта, её изменили на другом рабочем месте. Ваши изменения не записаны. Список перечитан: "
    "откройте строку снова.");
const QString kDeletedWhileOpen = QStringLiteral(
    "Пока строка была открыта, её удалили на другом рабочем месте. Изменения не записаны. Список перечитан.");

// "column" or "column=field": the table's column, and the list's name for it.
QString columnOf(const QString& watched)
{
    // For "id_staffpos=staff_id" this gives "id_staffpos"; for "s_inn" it gives "s_inn".
    return watched.section(QLatin1Char('='), 0, 0).trimmed();
}
QString listFieldOf(const QString& watched)
{
    // Without '=', the list uses the column's own name. "s_inn" gives "s_inn";
    // "id_department=dep_id" gives "dep_id".
    return watched.contains(QLatin1Char('=')) ? watched.section(QLatin1Char('='), 1, 1).trimmed() : columnOf(watched);
}

// The list and the fresh reading come through the same reading of the same column types, so
// an unchanged value reads back identical.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // An invalid QVariant and a null one both count as NULL, so a missing value and a database
    // NULL compare equal.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // Differing types fall back to text: an integer 5 and a string "5" compare equal.
    if (a.metaType() == b.metaType())
        return a == b;
    return a.toString() == b.toString();
}
} // namespace

EditDialog::EditDialog(const EditDialogConfig& config, QWidget* parent) : QDialog(parent), m_config(config)
{
    setObjectName(QString::fromLatin1(config.name));
    setWindowTitle(config.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // With an empty group caption the form sits directly in the dialog's layout; otherwise it goes
    // inside a group box.
    if (config.groupCaption.isEmpty()) {
        layout->addLayout(m_form);
    } else {
        auto* box = new QGroupBox(config.groupCaption, this);
        box->setObjectName(QStringLiteral("GroupBox1"));
        box->setLayout(m_form);
        layout->addWidget(box);
    }

    // Save is the default button, so Enter in a text box reaches saveClick. Both buttons are
    // created here but laid out only by finish.
    m_save = formkit::button(config.saveName, config.saveCaption, this);
    m_save->setDefault(true);
    m_cancel = formkit::button(config.cancelName, config.cancelCaption, this);
    on(m_save, &QPushButton::clicked, this, &EditDialog::saveClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* EditDialog::addText(const char* name, const QString& label, const QString& field, int flags)
{
    // Each input is recorded in m_inputs with its list field and flags. clearInputs, fillFrom,
    // inputsComplete and numbersValid all walk m_inputs in the order the inputs were added.
    auto* box = formkit::named(new QLineEdit(this), name);
    box->setMinimumWidth(kInputWidth);
    addRow(formkit::labelFor(box, label), box);
    m_inputs.append({box, field, flags, false, label});
    return box;
}

QLineEdit* EditDialog::addNumber(const char* name, const QString& label, const QString& field, numberinput::Kind kind,
                                  int flags)
{
    QLineEdit* box = addText(name, label, field, flags);
    numberinput::accept(box, kind);
    // Relies on addText having just appended this box's entry as the last one.
    m_inputs.last().number = kind;
    return box;
}

LookupCombo* EditDialog::addLookup(const char* name, const QString& label, Dataset* rows, const QString& field,
                                   int flags)
{
    auto* lookup = formkit::named(new LookupCombo(this), name);
    lookup->setLookup(rows, QStringLiteral("id"), QStringLiteral("s_caption"));
    lookup->setMinimumWidth(kInputWidth);
    addRow(formkit::labelFor(lookup, label), lookup);
    m_inputs.append({lookup, field, flags, false, label});
    m_lookups.append(lookup);
    // Only lookups in this list are passed to LookupWheel as moving in finish.
    if (flags & WheelMoves)
        m_wheelLookups.append(lookup);
    return lookup;
}

QCheckBox* EditDialog::addCheck(const char* name, const QString& text, const QString& field, bool checkedOnAdd)
{
    auto* check = formkit::named(new QCheckBox(text, this), name);
    check->setAccessibleName(text);
    addRow(nullptr, check);
    // Check boxes are always Optional, so inputsComplete never requires them.
    m_inputs.append({check, field, Optional, checkedOnAdd});
    return check;
}

void EditDialog::addRow(QLabel* label, QWidget* input)
{
    // A null label gives the row an empty label text.
    if (label)
        m_form->addRow(label, input);
    else
        m_form->addRow(QString(), input);
}

void EditDialog::finish()
{
    // The dialog's layout is the QVBoxLayout made in the constructor. The button row goes below
    // the inputs, so finish must come after the last add call.
    static_cast<QVBoxLayout*>(layout())->addLayout(formkit::buttonRow({}, {m_save, m_cancel}));
    if (m_config.fixedFrame)
        applyWindowFrame(this, m_config.centred);
    else
        setWindowIcon(appIcon());
    // Only lookups added with WheelMoves follow the wheel; the others never turn under it.
    QVector<QComboBox*> moving, still;
    // Each lookup lands in exactly one of the two groups.
    for (LookupCombo* lookup : m_lookups)
        (m_wheelLookups.contains(lookup) ? moving : still).append(lookup);
    LookupWheel::install(this, moving, still);
}

void EditDialog::clearInputs()
{
    // Lookups are left untouched here, so an add keeps the previous choice.
    for (const Input& input : m_inputs) {
        if (auto* box = qobject_cast<QLineEdit*>(input.widget)) {
            if (!(input.flags & KeepOnAdd))
                box->clear();
        } else if (auto* check = qobject_cast<QCheckBox*>(input.widget)) {
            // Check boxes get their add state whether or not KeepOnAdd is set.
            check->setChecked(input.checkedOnAdd);
        }
    }
}

void EditDialog::fillFrom(Dataset* row)
{
    for (const Input& input : m_inputs) {
        // Inputs added with an empty field are skipped.
        if (input.field.isEmpty())
            continue;
        const Field value = row->field(input.field);
        // Number boxes get numberinput's edit form of the value; other text boxes get the trimmed
        // string.
        if (auto* box = qobject_cast<QLineEdit*>(input.widget))
            box->setText(input.number ? numberinput::editText(value) : value.asString().trimmed());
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

bool EditDialog::beginChange()
{
    // The watch state is reset first. After an early return, store therefore sends the plain
    // UPDATE without the unchanged condition.
    m_watching = false;
    m_changeId = 0;
    m_seen.clear();
    Dataset* list = m_config.list;
    // There is nothing to check without a table, watched columns, a list or a current list row, so
    // the dialog may open.
    if (m_config.table.isEmpty() || m_config.watched.isEmpty() || !list || list->isEmpty())
        return true;
    const qlonglong id = list->field(QStringLiteral("id")).asLongLong();
    QStringList typed, texts;
    // Builds two forms of each column. For example, watched {"s_caption", "id_staffpos=staff_id"}
    // gives "select s_caption, id_staffpos, s_caption::text as zv_seen_0, id_staffpos::text as
    // zv_seen_1 from <table> where id=<id>". The typed values are compared with the list; the text
    // values feed the later UPDATE condition.
    for (int i = 0; i < m_config.watched.size(); ++i) {
        const QString column = columnOf(m_config.watched.at(i));
        typed << column;
        texts << column + QStringLiteral("::text as zv_seen_") + QString::number(i);
    }
    Query stored(list->connection(), QStringLiteral("select ") + typed.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                         + texts.join(QStringLiteral(", ")) + QStringLiteral(" from ") + m_config.table
                                         + QStringLiteral(" where id=") + QString::number(id));
    stored.open();
    // An empty result counts as different, and it later selects the deleted message.
    bool same = !stored.isEmpty();
    for (int i = 0; same && i < m_config.watched.size(); ++i) {
        const QString field = listFieldOf(m_config.watched.at(i));
        // Columns the list does not show are not compared here, but their text is still remembered
        // below and still limits the UPDATE.
        if (list->hasField(field))
            same = sameValue(list->field(field).value(), stored.field(columnOf(m_config.watched.at(i))).value());
    }
    if (!same) {
        const QString message = stored.isEmpty() ? kDeletedBeforeOpen : kChangedBeforeOpen;
        // m_changeId is set only so that rereadList can return the list to this row. It is cleared
        // again because the dialog will not open.
        m_changeId = id;
        rereadList();
        m_changeId = 0;
        msg::error(message);
        return false;
    }
    // m_seen keeps the server's text form of each watched column, in config order, as
    // unchangedCondition expects.
    for (int i = 0; i < m_config.watched.size(); ++i)
        m_seen << stored.field(QStringLiteral("zv_seen_") + QString::number(i)).value();
    m_changeId = id;
    m_watching = true;
    return true;
}

void EditDialog::saveClick()
{
    // The checks run in this order and stop at the first failure, so nothing is sent unless every
    // input passes.
    if (!inputsComplete()) {
        msg::error(QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!numbersValid())
        return;
    const Outcome outcome = store();
    switch (outcome.kind) {
    case Outcome::Refused:
        msg::error(outcome.message);
        return;
    case Outcome::Told:
        return;
    case Outcome::RowChanged:
    case Outcome::RowDeleted:
        // The list is re-read before reject, because reject runs done, which clears the m_changeId
        // that rereadList needs to find the row. The message is shown once the dialog has closed.
        rereadList();
        reject();
        msg::error(outcome.kind == Outcome::RowChanged ? kChangedWhileOpen : kDeletedWhileOpen);
        return;
    case Outcome::Stored:
        break;
    }
    // listrefresh reports a failed re-read as a saved row with an unread list; the dialog closes
    // either way.
    if (m_config.reopenListOnSave && m_config.list)
        listrefresh::afterChange(m_config.list, listrefresh::kSaved);
    accept();
}

EditDialog::Outcome EditDialog::store()
{
    // An insert, or an update without watching, counts as Stored without looking at the result.
    if (adding()) {
        command()->execute(insertSql());
        return {};
    }
    if (!m_watching) {
        command()->execute(updateSql());
        return {};
    }
    // The limited UPDATE touches a row only if every watched column still matches. Zero rows means
    // the row was changed or deleted, and counting rows with that id tells the two apart.
    if (command()->execute(updateSql() + unchangedCondition()) > 0)
        return {};
    Query still(m_config.list->connection(), QStringLiteral("select count(*) as cnt from ") + m_config.table
                                                 + QStringLiteral(" where id=") + QString::number(m_changeId));
    still.open();
    return {still.field(QStringLiteral("cnt")).asLongLong() > 0 ? Outcome::RowChanged : Outcome::RowDeleted};
}

// The condition an UPDATE gets so that it writes only a row whose watched columns still hold
// what was read, compared as the server writes them as text (exact for every type).
QString EditDialog::unchangedCondition() const
{
    QString condition;
    // The loop is bounded by both lists, so an empty m_seen gives an empty condition.
    for (int i = 0; i < m_config.watched.size() && i < m_seen.size(); ++i) {
        const QString column = columnOf(m_config.watched.at(i));
        const QVariant& seen = m_seen.at(i);
        // NULL needs "is null", because "= NULL" matches nothing in SQL. For example, m_seen {text
        // ACME, null} for s_caption and s_inn gives " and s_caption::text = " followed by quoted
        // ACME, then " and s_inn is null".
        if (!seen.isValid() || seen.isNull())
            condition += QStringLiteral(" and ") + column + QStringLiteral(" is null");
        else
            condition += QStringLiteral(" and ") + column + QStringLiteral("::text = ") + sql::quote(seen.toString());
    }
    return condition;
}

// After a row was found changed or deleted elsewhere: the list afresh, on that row when it is
// still listed.
void EditDialog::rereadList()
{
    Dataset* list = m_config.list;
    if (!list)
        return;
    // The id is copied before the lambda runs. With id 0 the list is only reopened.
    const qlonglong id = m_changeId;
    guarded([&] {
        list->reopen();
        if (id != 0 && !list->isEmpty())
            list->locate(QStringLiteral("id"), id);
    });
}

bool EditDialog::numbersValid()
{
    for (const Input& input : m_inputs) {
        if (!input.number)
            continue;
        // Only addNumber sets number, and it always does so on a QLineEdit.
        auto* box = static_cast<QLineEdit*>(input.widget);
        // The first failing box gets the message and the focus; later boxes are not checked.
        const QString why = numberinput::problem(box->text(), *input.number, input.label);
        if (!why.isEmpty()) {
            msg::error(why);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool EditDialog::inputsComplete() const
{
    for (const Input& input : m_inputs) {
        if (!(input.flags & Required))
            continue;
        // A text box fails when it holds only blanks, a lookup when its shown text is blank; check
        // boxes never fail.
        if (auto* box = qobject_cast<QLineEdit*>(input.widget); box && trimmed(box).isEmpty())
            return false;
        if (auto* lookup = qobject_cast<LookupCombo*>(input.widget); lookup && lookup->currentText().trimmed().isEmpty())
            return false;
    }
    return true;
}

QString EditDialog::listRowId() const
{
    // Reads the list's current row, so the list must be set and positioned on the row being
    // changed.
    return QString::number(m_config.list->field(QStringLiteral("id")).asLongLong());
}

Command* EditDialog::command() const
{
    // A config without a command uses DataModule6's shared cmd_all.
    return m_config.command ? m_config.command : DataModule6->cmd_all;
}

QString EditDialog::trimmed(const QLineEdit* box)
{
    return box->text().trimmed();
}

void EditDialog::done(int result)
{
    // Runs for both accept and reject. Clearing the watch state keeps a later add, or a change
    // opened without beginChange, from reusing this row's condition. openLookups opens the closed
    // lookup datasets again.
    QDialog::done(result);
    m_watching = false;
    m_changeId = 0;
    m_seen.clear();
    for (LookupCombo* lookup : m_lookups)
        lookup->lookupDataset()->close();
}

void EditDialog::showEvent(QShowEvent* event)
{
    // The focus is set after the base class has handled the event, on every showing.
    QDialog::showEvent(event);
    if (focusOnShow)
        focusOnShow->setFocus(Qt::OtherFocusReason);
}
