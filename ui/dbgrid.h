#pragma once
#include "data/datasetmodel.h"

#include <QPointer>
#include <QTableView>

#include "data/dataset.h"

// A list bound to a dataset: its columns from a column table (title, field, width, alignment),
// whole rows selected, the current row kept in step with the dataset's cursor both ways, a
// per-row colouring hook, title clicks and ellipsis buttons in chosen columns.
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

signals:
    void rowDoubleClicked();
    void titleClicked(const QString& field);
    void ellipsisClicked(const QString& field);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followDataset();
    QRect ellipsisRect(const QModelIndex& index) const;

    DatasetModel* m_model;
    QPointer<Dataset> m_dataset;
    bool m_syncing = false;
};
