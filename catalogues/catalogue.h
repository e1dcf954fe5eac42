#pragma once
#include "data/datasetmodel.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

class Command;
class Dataset;
class DbGrid;
class EditDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// How a catalogue screen is set up: one table per instance.
struct CatalogueConfig {
    const char* name = nullptr;        // object name of the form, "Form26"
    QString caption{};                 // window caption
    Dataset* dataset = nullptr;        // the rows; opened and closed by whoever shows the screen
    QString table{};                   // what "Удалить" deletes from
    QVector<GridColumn> columns{};     // the grid's columns, in order
    // The edit dialog, looked up when it is used (the forms are created one after another at
    // start-up, a dialog sometimes after its list). Empty: add and change do nothing.
    std::function<EditDialog*()> dialog{};
    int changeTag = 0;                 // the dialog's mode flag that "Изменить" sets
    bool reopenAfterDialog = false;    // reopen the rows when the dialog returns (add and change)
    bool canDelete = true;             // false: "Удалить" does nothing
    bool searchActive = true;          // false: the search box neither filters nor moves the list
    QString searchField = QStringLiteral("s_caption"); // the column the search box filters on
    bool searchAnywhere = false;       // true: rows whose field contains the text anywhere
    bool focusSearchOnActivation = false; // the search box (when shown) gets the focus whenever the screen becomes active
    bool centred = false;              // placed in the middle of the screen
    QString deleteQuestion = QStringLiteral("Удалить строку?");
    Command* command = nullptr;        // what sends the deletion; null: DataModule6->cmd_all
    // Documented names of the controls.
    const char* gridName = "DBGridEh1";
    const char* addName = "Button1";
    const char* changeName = "Button2";
    const char* deleteName = "Button3";
    const char* exitName = "Button4";
    int gridHeight = 380;
};

// The catalogue screen: a grid over the dataset, "Добавить" (default button: Enter anywhere,
// the search box included, presses it), "Изменить" (also a double-click on a row), "Удалить",
// the search box Edit1 and "Выход" (cancel button: Esc presses it; closes the screen).
//
// Search: typing sets the dataset's client-side filter to the rows whose s_caption (searchField)
// starts with (searchAnywhere: contains) the text, quoted safely so that an apostrophe is found
// like any other character, and that meet the caller's base filter when one is set; an empty
// box leaves the base filter alone, or switches the filter off. Filter and text stay set when
// the screen closes. In the search box
// Up and Down move the list; Left, Right, Home, End and Delete do nothing; typed characters,
// Backspace and the clipboard keys edit the text; Enter, Esc and Tab keep their meaning.
//
// Add: clearInputs, mode flag addTag, openLookups, exec. Change (Tag 0): nothing on an empty
// list; remember the row number; nothing more when the row was changed or deleted on another
// workstation since the list was read (the dialog says so and the list is re-read); mode flag
// changeTag, openLookups, fillFrom(current row), exec, back to the row number (clamped). With a non-zero Tag, "Изменить" and the double-click call
// pick() instead: the instance writes the row into the screen whose number Tag holds.
// Delete: remember the row number, ask deleteQuestion / "Удаление"; on Yes (and a non-empty
// list) send deleteSql() and reopen; back to the row number either way.
//
// Instances configure the table and override the hooks below for their documented departures.
class CatalogueForm : public QDialog {
    Q_OBJECT
public:
    explicit CatalogueForm(const CatalogueConfig& config, QWidget* parent = nullptr);

    // 0 for ordinary use; otherwise the number of the screen that opened this one to pick a row.
    int Tag = 0;

    Dataset* dataset() const { return m_config.dataset; }
    const CatalogueConfig& config() const { return m_config; }
    DbGrid* grid() const { return m_grid; }
    QLineEdit* Edit1;
    QPushButton* addButton() const { return m_add; }
    QPushButton* changeButton() const { return m_change; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* exitButton() const { return m_exit; }

    // How a caller dresses the screen to pick a row.
    struct PickerLook {
        bool clearSearch = true;  // false: the search text and its filter stay as they were
        bool renameChange = true; // false: the button keeps the caption "Изменить"
    };
    // The look a caller gives the screen to pick a row: Tag := callerTag; "Изменить" captioned
    // "Выбрать", shown and made the default button; "Добавить" and "Удалить" hidden; the
    // search box shown and cleared (as `look` says).
    void preparePicker(int callerTag, PickerLook look);
    void preparePicker(int callerTag) { preparePicker(callerTag, PickerLook{}); }
    // The ordinary look again: Tag 0, "Добавить", "Изменить" and "Удалить" shown with their
    // captions, "Добавить" the default button, the search box shown (its text is kept).
    void prepareForMenu();

    // What the main menu does with a list: opens its rows, shows it modally and closes the rows
    // again when it returns, so that each opening reads afresh.
    void runFromMenu();

    // Handlers of the buttons and the search box (run through the handler guard). A list whose
    // button does something else altogether overrides the handler.
    virtual void addClick();
    virtual void changeClick();
    virtual void deleteClick();
    void Edit1Change();

    // A condition the caller puts on the rows (the items of one kind, the items with a
    // process) that every search keeps; empty: none. Applied at once.
    void setBaseFilter(const QString& filter);
    QString baseFilter() const { return m_baseFilter; }

protected:
    EditDialog* dialog() const { return m_config.dialog ? m_config.dialog() : nullptr; }

    // Departures of an instance.
    virtual void prepareAdd(EditDialog* dialog);
    virtual void prepareChange(EditDialog* dialog);
    virtual void pick() {}
    virtual QString deleteSql() const;
    virtual Command* command() const;
    // Goes to the row number (clamped to the list); nothing on an empty list.
    void returnTo(int recNo);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool searchKey(QKeyEvent* event);
    void applyFilter();
    // "N из M": the rows the search leaves of the rows read, beside the search box.
    void showRowCount();

    CatalogueConfig m_config;
    QString m_baseFilter;
    DbGrid* m_grid;
    QPushButton* m_add;
    QPushButton* m_change;
    QPushButton* m_delete;
    QLabel* m_rowCount;
    QPushButton* m_exit;
};
