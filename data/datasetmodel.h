#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

#include "data/dataset.h"

// One column of a list: the field it shows, its title, width in pixels, alignment, and for
// numbers the decimals shown (-1: as many as the value has, up to 4).
struct GridColumn {
    QString field;
    QString title;
    int width = 100;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int decimals = -1;
    bool ellipsis = false; // the cell carries an ellipsis button
};

// The rows of a dataset's view as a Qt table model; follows the dataset's resets.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return m_columns; }
    // Background of a whole row (view row index); an invalid colour leaves the default.
    void setRowColor(std::function<QColor(int row)> hook) { m_rowColor = std::move(hook); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows for a value: numbers in Russian form, dates as dd.MM.yyyy.
    static QString displayText(const QVariant& value, int decimals = -1);

private:
    void resolveColumns();

    QPointer<Dataset> m_dataset;
    QVector<GridColumn> m_columns;
    QVector<int> m_sourceColumns;
    std::function<QColor(int)> m_rowColor;
};
