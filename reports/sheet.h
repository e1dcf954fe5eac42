#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class DbGrid;
class QAbstractItemModel;

// What a list shows, taken for a file or a printed page: the columns the grid shows in the
// order they stand (titles, widths in pixels, alignment, decimals), the rows in the grid's order
// (its filter and sort), each cell's value as stored and the text the grid shows for it.
// A sheet reads the grid's model when asked; it holds no copy of the rows.
struct SheetColumn {
    QString title;
    int width = 100; // pixels, as on the screen
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int decimals = -1; // digits after the point the grid shows; -1: as the value has them
};

class Sheet {
public:
    // The sheet of a grid: its visible columns in their visual order and every row it lists.
    static Sheet fromGrid(const DbGrid* grid);
    // Lines that a grid's sheets carry above the column titles (a report's title and period).
    static void setHeading(DbGrid* grid, const QStringList& lines);

    QString name;        // the screen's caption: the sheet's and the file's name
    QStringList heading; // lines above the column titles (a report's title and period); may be empty
    QVector<SheetColumn> columns;

    int rowCount() const;
    // The value of a cell as stored (Decimal, integer, date, text ...), and the text the grid
    // shows for it. Columns count from 0 in the sheet's order.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

    // Print only: a cell's background (invalid: none) and rows printed in bold.
    std::function<QColor(int row, int column)> background;
    std::function<bool(int row)> boldRow;

private:
    const QAbstractItemModel* m_model = nullptr;
    QVector<int> m_sourceColumns; // the model's column of each sheet column
};
