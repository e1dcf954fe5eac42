#pragma once
#include "ui/numberinput.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Command;
class Dataset;
class LookupCombo;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// How an edit dialog is set up. Everything else is added input by input in the instance's
// constructor (see EditDialog's building helpers).
struct EditDialogConfig {
    const char* name = nullptr;    // object name of the form, "Form27"
    QString caption{};             // window caption
    Dataset* list = nullptr;       // the catalogue's rows: reopened after a save; an update
                                   // changes its current row (listRowId())
    QString groupCaption{};        // caption of the group box around the inputs; empty: no box
    bool centred = false;          // placed in the middle of the screen
    bool fixedFrame = true;        // the common fixed frame; false: only the icon is set
    const char* saveName = "Button1";
    QString saveCaption = QStringLiteral("Записать");
    const char* cancelName = "Button2";
    QString cancelCaption = QStringLiteral("Отмена");
    int addTag = 1;                // the mode flag value that means "add"
    bool reopenListOnSave = true;  // false where the catalogue reopens its rows itself
    Command* command = nullptr;    // what sends the statements; null: DataModule6->cmd_all
    // The table a change writes and the columns its UPDATE writes: "column", or
    // "column=field" where the list shows the column under another name. A change is written
    // only while these columns still hold what was read (see beginChange).
    QString table{};
    QStringList watched{};
};

// The edit dialog of a catalogue: labelled inputs, "Записать" (default button, Enter) and
// "Отмена" (cancel button, Esc). An instance adds its inputs in its constructor, calls
// finish(), and supplies its INSERT and UPDATE texts.
//
// The save ("Записать", saveClick): every required input must be non-empty after trimming,
// else "Все поля должны быть заполнены!" / "Ошибка" and nothing is sent; every number box must
// hold a number its column can take, else the dialog says which box and why and nothing is
// sent; then the INSERT (mode flag == addTag) or UPDATE is sent through the command, the list
// is reopened and the dialog closes. A server error is shown by the handler guard; the dialog
// then stays open. When the statement succeeded and only the re-reading of the list failed,
// the user is told that the row was saved.
//
// Two workstations: a change opens only on a row that is still as the list shows it, and its
// UPDATE writes only while the watched columns hold what was read then. Otherwise nothing is
// written: the dialog says that the row was changed or deleted elsewhere, the list is re-read
// and the dialog closes.
//
// The mouse wheel moves the selection of a lookup list added with WheelMoves while it has the
// keyboard focus, by one row per notch; elsewhere (any other lookup included) it does nothing.
// Closing the dialog closes the datasets of its lookup lists.
class EditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditDialog(const EditDialogConfig& config, QWidget* parent = nullptr);

    // The mode flag: addTag() means add, any other value change.
    int Tag = 0;
    int addTag() const { return m_config.addTag; }
    bool adding() const { return Tag == m_config.addTag; }
    const EditDialogConfig& config() const { return m_config; }

    // What the catalogue screen calls before exec(). Instances extend the first two for inputs
    // of their own.
    // Add: empties the text boxes (except those marked KeepOnAdd) and puts each check box into
    // its add state; lookups keep their choice.
    virtual void clearInputs();
    // Change: text boxes from their fields (trimmed), lookups to the keys in their fields,
    // check boxes ticked when their field read as an integer is not 0.
    virtual void fillFrom(Dataset* row);
    // Reopens each lookup's dataset (fresh rows, the choice kept) and goes to its first row.
    void openLookups();
    // Change mode, before the dialog opens on the list's current row: reads that row as it is
    // stored now and keeps the watched columns for the save. When another workstation has
    // deleted the row or changed it since the list was read, says so, re-reads the list and
    // returns false: the dialog is not to be opened on what the list showed.
    bool beginChange();

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    const QVector<LookupCombo*>& lookups() const { return m_lookups; }

    // The "Записать" handler.
    void saveClick();

protected:
    enum InputFlag { Optional = 0, Required = 1, KeepOnAdd = 2, WheelMoves = 4 };

    // Building, in the order the inputs appear. `field` is the list's column the change fills
    // the input from (empty: none). The label names the input for assistive technology.
    QLineEdit* addText(const char* name, const QString& label, const QString& field, int flags = Optional);
    // A text box for a number of the given kind: it keeps what is typed, a change fills it in
    // the box's own form (decimal comma), and the save refuses a text that is no such number.
    QLineEdit* addNumber(const char* name, const QString& label, const QString& field, numberinput::Kind kind,
                         int flags = Optional);
    // A lookup list over `rows` showing s_caption and keeping id; Required means its shown text
    // must not be empty.
    LookupCombo* addLookup(const char* name, const QString& label, Dataset* rows, const QString& field,
                           int flags = Optional);
    QCheckBox* addCheck(const char* name, const QString& text, const QString& field, bool checkedOnAdd = false);
    // Any other row (label may be null).
    void addRow(QLabel* label, QWidget* input);
    // Lays out the buttons and applies the window frame. Call once, last.
    void finish();

    // The statements of a save. Put text values through sql::quote().
    virtual QString insertSql() const = 0;
    virtual QString updateSql() const = 0;
    // The required check; instances with extra conditions extend it.
    virtual bool inputsComplete() const;

    // What came of sending the save's statement.
    struct Outcome {
        // Told: refused, and the user has already been told why (by a user action).
        enum Kind { Stored, Refused, Told, RowChanged, RowDeleted };
        Kind kind = Stored;
        QString message{}; // for Refused: why, in words for the user
    };
    // Sends the INSERT, or the UPDATE limited to the row as it was read. Shows nothing: an
    // instance may run it inside a transaction of its own, which must not wait on the user.
    virtual Outcome store();
    // The id of the row a change was opened on (0 in add mode).
    qlonglong changeId() const { return m_changeId; }

    // The id of the list's current row, as decimal text (what an UPDATE ends with).
    QString listRowId() const;
    Command* command() const;
    // A box's text with leading and trailing blanks removed.
    static QString trimmed(const QLineEdit* box);

    // The input that gets the focus each time the dialog is shown; null: Qt's choice.
    QWidget* focusOnShow = nullptr;

    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Input {
        QWidget* widget;
        QString field;
        int flags;
        bool checkedOnAdd;
        QString label{};
        std::optional<numberinput::Kind> number{};
    };
    bool numbersValid();
    QString unchangedCondition() const;
    void rereadList();

    // The row a change was opened on, and the watched columns as stored then (as text, null
    // for NULL), in the order of the config.
    qlonglong m_changeId = 0;
    bool m_watching = false;
    QVector<QVariant> m_seen;

    EditDialogConfig m_config;
    QFormLayout* m_form;
    QVector<Input> m_inputs;
    QVector<LookupCombo*> m_lookups;
    QVector<LookupCombo*> m_wheelLookups;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
