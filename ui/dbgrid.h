#pragma once
#include "data/datasetmodel.h"

#include <QPointer>
#include <QTableView>

#include "data/dataset.h"

// A list bound to a dataset: its columns from a column table (title, field, width, alignment),
// whole rows selected, the current row kept in step with the dataset's cursor both ways, a
// per-row colouring hook, title clicks and ellipsis buttons in chosen columns.
//
// The keys of a row, the same on every screen: Enter does what a double-click does (or presses
// the row's ellipsis button when the list has no double-click action); Space presses the row's
// ellipsis button. The current row's ellipsis buttons are real buttons with a name, so that
// assistive technology sees and presses them; the other rows' are painted.
class QAbstractButton;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& gridColumns() const { return m_model->columns(); }
    DatasetModel* datasetModel() const { return m_model; }
    void setRowColor(std::function<QColor(int row)> hook);
    void setTitleFont(const QFont& font);

    // The text a cell shows (view row, column of the table), as a user reads it.
    QString cellText(int row, int column) const;

    // Names what a double-click (and Enter) does on a row, for the cells' tooltips: a fixed
    // name, or the caption of the button that does the same (read when shown).
    void setRowAction(const QString& name);
    void setRowAction(const QAbstractButton* button);
    // The key that does a row's action and the key of its ellipsis button.
    static constexpr Qt::Key kRowActionKey = Qt::Key_Return;
    static constexpr Qt::Key kEllipsisKey = Qt::Key_Space;

signals:
    void rowDoubleClicked();
    void titleClicked(const QString& field);
    void ellipsisClicked(const QString& field);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followDataset();
    QRect ellipsisRect(const QModelIndex& index) const;
    bool hasRowAction() const;
    // Presses the current row's ellipsis button (the current column's, else the first); false
    // when the list has none.
    bool pressEllipsis();
    // Puts real buttons into the current row's ellipsis cells.
    void placeButtons();

    DatasetModel* m_model;
    QPointer<Dataset> m_dataset;
    bool m_syncing = false;
    QVector<QPersistentModelIndex> m_buttonCells;
};
