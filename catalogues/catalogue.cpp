/*
 * A modal list screen over one dataset, built from a CatalogueConfig and wired to an edit dialog
 * that is looked up only when used. Add and change run that dialog and then re-read the list,
 * delete asks first, sends a statement through command() and re-reads, and each of these returns
 * to the row number remembered beforehand. The search box's text and the caller's base filter are
 * joined into the dataset's client-side filter text. A non-zero Tag turns the form into a picker,
 * where "Изменить" and a double-click call pick() instead of the dialog. The "N из M" label is
 * refreshed on each reset of the dataset.
 */
#include "catalogues/catalogue.h"
#include "catalogues/editdialog.h"
#include "catalogues/listrefresh.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString kAddCaption = QStringLiteral("Добавить");
const QString kChangeCaption = QStringLiteral("Изменить");
const QString kPickCaption = QStringLiteral("Выбрать");
} // namespace

CatalogueForm::CatalogueForm(const CatalogueConfig& config, QWidget* parent) : QDialog(parent), m_config(config)
{
    setObjectName(QString::fromLatin1(config.name));
    setWindowTitle(config.caption);
    setModal(true);

    m_grid = formkit::named(new DbGrid(this), config.gridName);
    m_grid->setAccessibleName(config.caption);
    m_grid->setDataset(config.dataset);
    m_grid->setColumns(config.columns);
    // The grid is sized to its columns: a vertical header of 20, a scroll bar of 15, a frame of 1
    // and columns of 200 and 150 give 20 + 15 + 2 + 350 = 387.
    int width = m_grid->verticalHeader()->width() + m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    for (const GridColumn& column : config.columns)
        width += column.width;
    m_grid->setFixedSize(width, config.gridHeight);

    m_add = formkit::button(config.addName, kAddCaption, this);
    // As the default button, "Добавить" is pressed by Enter anywhere in the dialog, the search box
    // included.
    m_add->setDefault(true);
    m_change = formkit::button(config.changeName, kChangeCaption, this);
    m_delete = formkit::button(config.deleteName, QStringLiteral("Удалить"), this);
    m_exit = formkit::button(config.exitName, QStringLiteral("Выход"), this);
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    Edit1->setAccessibleName(QStringLiteral("Поиск"));
    // Lets eventFilter see the search box's keys before the line edit does.
    Edit1->installEventFilter(this);
    m_rowCount = formkit::named(new QLabel(this), "RowCount");
    m_rowCount->setAccessibleName(QStringLiteral("Строк в списке"));
    m_rowCount->hide();
    // With no dataset the label is never connected and stays hidden.
    if (config.dataset)
        connect(config.dataset, &Dataset::reset, this, &CatalogueForm::showRowCount);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* row = formkit::buttonRow({m_add, m_change, m_delete, Edit1, m_rowCount}, {m_exit});
    row->setStretchFactor(Edit1, 1);
    layout->addLayout(row);

    on(m_add, &QPushButton::clicked, this, &CatalogueForm::addClick);
    on(m_change, &QPushButton::clicked, this, &CatalogueForm::changeClick);
    on(m_grid, &DbGrid::rowDoubleClicked, this, &CatalogueForm::changeClick);
    m_grid->setRowAction(m_change);
    on(m_delete, &QPushButton::clicked, this, &CatalogueForm::deleteClick);
    on(Edit1, &QLineEdit::textChanged, this, &CatalogueForm::Edit1Change);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    applyWindowFrame(this, config.centred);
}

void CatalogueForm::preparePicker(int callerTag, PickerLook look)
{
    Tag = callerTag;
    m_add->hide();
    m_delete->hide();
    // With renameChange false the button keeps "Изменить" although it now picks.
    const QString caption = look.renameChange ? kPickCaption : kChangeCaption;
    m_change->setText(caption);
    m_change->setAccessibleName(caption);
    m_change->show();
    m_change->setDefault(true);
    Edit1->show();
    // Clearing a non-empty box emits textChanged, so the search part of the filter is dropped at
    // once.
    if (look.clearSearch)
        Edit1->clear();
}

void CatalogueForm::prepareForMenu()
{
    Tag = 0;
    m_add->show();
    m_delete->show();
    m_change->setText(kChangeCaption);
    m_change->setAccessibleName(kChangeCaption);
    m_change->show();
    m_add->setDefault(true);
    Edit1->show();
}

void CatalogueForm::runFromMenu()
{
    // Rows are opened only for the time the modal loop runs, so each menu opening reads the table
    // again.
    dataset()->open();
    exec();
    dataset()->close();
}

namespace {
// Re-reads the list after its dialog: a dialog that saved (accepted) has written its row, so a
// failure of the re-read alone must not read as a failed save.
void rereadAfterDialog(Dataset* list, int dialogResult)
{
    // A cancelled dialog wrote nothing, so a plain reopen is enough there.
    if (dialogResult == QDialog::Accepted)
        listrefresh::afterChange(list, listrefresh::kSaved);
    else
        list->reopen();
}
} // namespace

void CatalogueForm::addClick()
{
    EditDialog* d = dialog();
    if (!d)
        return;
    prepareAdd(d);
    const int result = d->exec();
    if (m_config.reopenAfterDialog)
        rereadAfterDialog(dataset(), result);
}

void CatalogueForm::changeClick()
{
    // In picker mode no dialog is used: the row goes to the calling screen through pick().
    if (Tag != 0) {
        pick();
        return;
    }
    EditDialog* d = dialog();
    if (!d || dataset()->isEmpty())
        return;
    // Taken before the dialog, because the re-read afterwards leaves the list at another row.
    const int recNo = dataset()->recNo();
    // A refused change returns before returnTo; the dialog has already said why.
    if (!d->beginChange())
        return;
    prepareChange(d);
    const int result = d->exec();
    if (m_config.reopenAfterDialog)
        rereadAfterDialog(dataset(), result);
    returnTo(recNo);
}

void CatalogueForm::deleteClick()
{
    if (!m_config.canDelete)
        return;
    const int recNo = dataset()->recNo();
    // The question is asked even on an empty list; only a Yes on a non-empty list sends the
    // deletion.
    if (msg::askYesNo(m_config.deleteQuestion, QStringLiteral("Удаление")) && !dataset()->isEmpty()) {
        command()->execute(deleteSql());
        listrefresh::afterChange(dataset(), listrefresh::kDeleted);
    }
    // Runs whatever the answer, so a No also lands on the remembered row.
    returnTo(recNo);
}

void CatalogueForm::Edit1Change()
{
    // With search off, typing leaves the filter as it is.
    if (!m_config.searchActive)
        return;
    applyFilter();
}

void CatalogueForm::setBaseFilter(const QString& filter)
{
    m_baseFilter = filter;
    applyFilter();
}

// The base filter and the search, both when both are set.
void CatalogueForm::applyFilter()
{
    QString search;
    if (m_config.searchActive && !Edit1->text().isEmpty()) {
        // Text "Бол" gives the pattern "Бол%" (prefix match), or "%Бол%" with searchAnywhere;
        // sql::quote then makes it a literal.
        const QString pattern =
            (m_config.searchAnywhere ? QStringLiteral("%") : QString()) + Edit1->text() + QLatin1Char('%');
        search = m_config.searchField + QStringLiteral(" like ") + sql::quote(pattern);
    }
    QString filter;
    if (m_baseFilter.isEmpty())
        filter = search;
    else if (search.isEmpty())
        filter = m_baseFilter;
    else
        filter = QStringLiteral("(") + m_baseFilter + QStringLiteral(") and ") + search;
    // No base filter and an empty box switch filtering off and clear its text.
    if (filter.isEmpty()) {
        dataset()->setFiltered(false);
        dataset()->setFilterText(QString());
        return;
    }
    dataset()->setFilterText(filter);
    dataset()->setFiltered(true);
}

void CatalogueForm::prepareAdd(EditDialog* d)
{
    d->clearInputs();
    d->Tag = d->addTag();
    d->openLookups();
}

void CatalogueForm::prepareChange(EditDialog* d)
{
    d->Tag = m_config.changeTag;
    d->openLookups();
    d->fillFrom(dataset());
}

QString CatalogueForm::deleteSql() const
{
    // The id is read from the current row of the configured dataset: table "t" and id 42 give
    // "delete from t where id=42".
    return QStringLiteral("delete from ") + m_config.table + QStringLiteral(" where id=")
         + QString::number(m_config.dataset->field(QStringLiteral("id")).asLongLong());
}

Command* CatalogueForm::command() const
{
    return m_config.command ? m_config.command : DataModule6->cmd_all;
}

void CatalogueForm::returnTo(int recNo)
{
    // Skipped when the list is closed or empty, where there is no row to go to.
    if (dataset()->isOpen() && !dataset()->isEmpty())
        dataset()->setRecNo(recNo);
}

void CatalogueForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Run on showing as well, because the label depends on the search box's visibility, which is
    // only known now.
    showRowCount();
    if (!Edit1->isVisible())
        return;
    // A text kept from an earlier opening is shown selected: typing replaces it, and the row
    // count beside it says how much of the list it hides. A picker opens in its search box.
    Edit1->selectAll();
    // A non-zero Tag means a picker, which always opens in its search box.
    if (m_config.focusSearchOnActivation || Tag != 0)
        Edit1->setFocus(Qt::OtherFocusReason);
}

void CatalogueForm::showRowCount()
{
    Dataset* rows = dataset();
    // Shown only when the rows are open, search is active and the box is visible; 12 rows left of
    // 340 read shows "12 из 340".
    const bool shown = rows && rows->isOpen() && m_config.searchActive && Edit1->isVisible();
    m_rowCount->setVisible(shown);
    if (shown)
        m_rowCount->setText(QString::number(rows->recordCount()) + QStringLiteral(" из ")
                            + QString::number(rows->store().rowCount()));
}

// Back from a dialog or a message, typing goes on into the search box.
void CatalogueForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only on becoming the active window, not on losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_config.focusSearchOnActivation
        && Edit1->isVisible())
        Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

void CatalogueForm::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "Выход" (whatever a caller did to the other buttons).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Other Esc combinations go on to QDialog's own handling.
        m_exit->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CatalogueForm::eventFilter(QObject* watched, QEvent* event)
{
    // With search off the box gets every key as an ordinary line edit.
    if (watched == Edit1 && event->type() == QEvent::KeyPress && m_config.searchActive)
        return searchKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// The search box's key-downs: Up and Down move the list; every other key edits the box as in
// any text box (arrows, Home, End, Delete, selection, Ctrl+A, the clipboard), and Enter, Esc
// and Tab reach the dialog.
bool CatalogueForm::searchKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // Returning true consumes the key, so the line edit never sees Up or Down.
        guarded([this] { dataset()->prior(); });
        return true;
    case Qt::Key_Down:
        guarded([this] { dataset()->next(); });
        return true;
    default:
        // Every other key reaches the line edit, and through it the dialog.
        return false;
    }
}
