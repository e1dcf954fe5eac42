/*
 * A QTableView over a DatasetModel that follows a Dataset. The constructor fixes whole-row single
 * selection, read-only cells and header behaviour, and reapplies column widths, the cursor
 * position and the buttons each time the model resets. followDataset moves the view when the
 * dataset's record changes, and currentChanged moves the dataset when the user changes row;
 * m_syncing keeps each from setting off the other. Ellipsis columns are painted by
 * EllipsisDelegate on every row, while placeButtons puts real tool buttons into the current row
 * only. A press on the painted area, the Space key and the real buttons all emit ellipsisClicked
 * with the column's field.
 */
#include "ui/dbgrid.h"
#include "data/dataset.h"
#include "reports/gridexport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {
// Draws the "…" button in ellipsis columns of the current row.
class EllipsisDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the normal cell first, then a button over its right 22 pixels (the whole cell if
    // narrower). This area matches ellipsisRect, so a press on the painted button is caught by
    // mousePressEvent.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        auto* model = qobject_cast<const DatasetModel*>(index.model());
        // Cells past the end of the column table, or from another model, stay plain.
        if (!model || index.column() >= model->columns().size() || !model->columns()[index.column()].ellipsis)
            return;
        const QRect r = option.rect;
        const int w = qMin(22, r.width());
        QStyleOptionButton button;
        // Example: a cell spanning x 100..199 gives w = 22, and the button starts at 199 - 22 + 1
        // = 178 with width 21, inset one pixel at the top and bottom.
        button.rect = QRect(r.right() - w + 1, r.top() + 1, w - 1, r.height() - 2);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
};
} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), m_model(new DatasetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new EllipsisDelegate(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
    // With tab navigation off, Tab leaves the list instead of moving from cell to cell.
    setTabKeyNavigation(false);
    gridexport::attach(this); // every list saves itself to a spreadsheet the same way
    // Sections beyond the column table emit nothing.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < m_model->columns().size())
            emit titleClicked(m_model->columns()[section].field);
    });
    // A reset drops the column widths and the index widgets, and may leave the view off the
    // dataset's record, so all three are restored here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int i = 0; i < m_model->columns().size(); ++i)
            setColumnWidth(i, m_model->columns()[i].width);
        followDataset();
        placeButtons();
    });
}

void DbGrid::setDataset(Dataset* dataset)
{
    // Removes every connection from the previous dataset to this grid, so it can no longer move
    // the view. Because m_dataset is a QPointer, it becomes null if the dataset is destroyed.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_model->setDataset(dataset);
    if (m_dataset)
        connect(m_dataset, &Dataset::currentChanged, this, &DbGrid::followDataset);
    // Aligns the view with the new dataset's current record straight away.
    followDataset();
}

void DbGrid::setColumns(const QVector<GridColumn>& columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].width);
    placeButtons();
}

namespace {
QString rowActionHint(const QString& name)
{
    // For example, "Открыть" gives "Открыть — Enter"; an empty name gives an empty string.
    return name.isEmpty() ? QString() : name + QStringLiteral(" — Enter");
}
} // namespace

void DbGrid::setRowAction(const QString& name)
{
    m_model->setRowActionHint([name] { return rowActionHint(name); });
}

void DbGrid::setRowAction(const QAbstractButton* button)
{
    m_model->setRowActionHint([button = QPointer<const QAbstractButton>(button)] {
        // The caption is read each time the hint is asked for, with the '&' mnemonic marks
        // removed. A destroyed button gives an empty hint.
        return button ? rowActionHint(button->text().remove(QLatin1Char('&'))) : QString();
    });
}

void DbGrid::setRowColor(std::function<QColor(int row)> hook)
{
    m_model->setRowColor(std::move(hook));
    // Repaints at once so the new colours show.
    viewport()->update();
}

void DbGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
}

QString DbGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void DbGrid::followDataset()
{
    // Skipped while a change from the grid is being written to the dataset, and when the dataset
    // is missing, closed or empty.
    if (m_syncing || !m_dataset || !m_dataset->isOpen() || m_dataset->isEmpty())
        return;
    // recNo counts from 1, so record 3 is view row 2. Rows outside the model are ignored.
    const int row = m_dataset->recNo() - 1;
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Set so that the currentChanged caused by setCurrentIndex does not write the row back to the
    // dataset.
    m_syncing = true;
    // Keeps the user's column, clamped to the columns that exist, and falls back to the first
    // column.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row, qBound(0, column, qMax(0, m_model->columnCount() - 1))));
    scrollTo(currentIndex());
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Buttons are rebuilt only when the row changes or the current cell is lost. Moving between
    // columns of the same row keeps them.
    if (current.row() != previous.row() || !current.isValid())
        placeButtons();
    if (m_syncing || !current.isValid() || !m_dataset || !m_dataset->isOpen())
        return;
    m_syncing = true;
    // View rows count from 0 and records from 1. m_syncing makes the dataset's resulting
    // currentChanged return early in followDataset.
    m_dataset->setRecNo(current.row() + 1);
    m_syncing = false;
    viewport()->update();
}

bool DbGrid::hasRowAction() const
{
    // A row action exists exactly when something is connected to rowDoubleClicked.
    return isSignalConnected(QMetaMethod::fromSignal(&DbGrid::rowDoubleClicked));
}

bool DbGrid::pressEllipsis()
{
    const QModelIndex current = currentIndex();
    // A list whose ellipsis buttons have no action leaves the key to the list and the dialog.
    if (!current.isValid() || !isSignalConnected(QMetaMethod::fromSignal(&DbGrid::ellipsisClicked)))
        return false;
    const QVector<GridColumn>& columns = m_model->columns();
    // Uses the current column if it has an ellipsis, else the first column that does. For example,
    // with columns a, b(ellipsis), c(ellipsis) and the cursor in a, the loop stops at b, because
    // the condition column < 0 fails after the first hit.
    int column = current.column() < columns.size() && columns[current.column()].ellipsis ? current.column() : -1;
    for (int i = 0; column < 0 && i < columns.size(); ++i)
        if (columns[i].ellipsis)
            column = i;
    if (column < 0)
        return false;
    emit ellipsisClicked(columns[column].field);
    return true;
}

void DbGrid::placeButtons()
{
    // Removes the previous row's covers; indexes made invalid by a reset are skipped.
    for (const QPersistentModelIndex& cell : std::as_const(m_buttonCells))
        if (cell.isValid())
            setIndexWidget(cell, nullptr);
    m_buttonCells.clear();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QVector<GridColumn>& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].ellipsis)
            continue;
        // A see-through cover of the cell, so the cell's text stays visible, with the button at
        // its right edge where the painted one is.
        auto* cover = new QWidget;
        auto* layout = new QHBoxLayout(cover);
        layout->setContentsMargins(0, 1, 0, 1);
        layout->addStretch(1);
        auto* button = new QToolButton(cover);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("…"));
        const QString what = columns[i].button.isEmpty() ? QStringLiteral("Кнопка «…»") : columns[i].button;
        button->setAccessibleName(what);
        button->setToolTip(DatasetModel::ellipsisHint(columns[i]));
        // The button takes no focus, so keyboard focus stays on the grid, where Space presses it.
        button->setFocusPolicy(Qt::NoFocus);
        // At most 22 pixels wide, the same as the painted button, so it covers it exactly.
        button->setFixedWidth(qMin(22, columns[i].width));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(button);
        const QString field = columns[i].field;
        connect(button, &QToolButton::clicked, this, [this, field] { emit ellipsisClicked(field); });
        const QModelIndex cell = m_model->index(current.row(), i);
        setIndexWidget(cell, cover);
        m_buttonCells << cell;
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored so that the keypad's Enter counts as Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && currentIndex().isValid()) {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Enter prefers the row action. Without a listener, Enter and Space both try the ellipsis;
        // anything unhandled falls through to QTableView.
        if (enter && hasRowAction()) {
            event->accept();
            emit rowDoubleClicked();
            return;
        }
        if ((enter || event->key() == kEllipsisKey) && pressEllipsis()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

QRect DbGrid::ellipsisRect(const QModelIndex& index) const
{
    const QRect r = visualRect(index);
    const int w = qMin(22, r.width());
    // Unlike the painted button this spans the full cell height, so a press on the one-pixel
    // borders counts too.
    return QRect(r.right() - w + 1, r.top(), w, r.height());
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    // The base call runs first so the pressed cell becomes current before any ellipsis signal is
    // sent.
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() >= m_model->columns().size())
        return;
    if (m_model->columns()[index.column()].ellipsis && ellipsisRect(index).contains(event->position().toPoint()))
        emit ellipsisClicked(m_model->columns()[index.column()].field);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double-click on the empty area below the rows emits nothing.
    if (indexAt(event->position().toPoint()).isValid())
        emit rowDoubleClicked();
}
