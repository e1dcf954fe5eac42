#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

#include "data/dataset.h"

// One column of a list: the field it shows, its title, width in pixels, alignment, and for
// numbers the decimals shown (money: 2). With -1, every row of the column shows as many
// decimals as its most precise value needs (trailing zeros dropped), so "127,5" stands beside
// "288,0". Numbers are right-aligned and dates centred unless the column says otherwise.
struct GridColumn {
    QString field;
    QString title;
    int width = 100;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int decimals = -1;
    bool ellipsis = false; // the cell carries an ellipsis button
    QString button{};      // what the ellipsis button does, for its tooltip and accessible name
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
    // The tooltip's line naming the row's own action and its key (none, or empty: the row has none).
    void setRowActionHint(std::function<QString()> hint) { m_rowActionHint = std::move(hint); }
    // The tooltip of a column's ellipsis button: what it does and its key.
    static QString ellipsisHint(const GridColumn& column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows for a value: numbers in Russian form, dates as dd.MM.yyyy.
    static QString displayText(const QVariant& value, int decimals = -1);
    // The decimals a column's numbers are shown with (see GridColumn); -1 when it has none.
    int shownDecimals(int column) const;

private:
    void resolveColumns();
    QString cellText(const QModelIndex& index) const;
    Qt::Alignment alignment(int column) const;

    QPointer<Dataset> m_dataset;
    QVector<GridColumn> m_columns;
    QVector<int> m_sourceColumns;
    std::function<QColor(int)> m_rowColor;
    std::function<QString()> m_rowActionHint;
    // Per column, the decimals its rows need, worked out on first show after each change.
    static constexpr int kNotYet = -2;
    mutable QVector<int> m_decimals;
};
