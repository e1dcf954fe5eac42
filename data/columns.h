#pragma once
#include "data/decimal.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

using Row = QVector<QVariant>;

// The rows of a result kept column by column in typed arrays: integers, flags and dates as
// plain numbers, numeric columns as exact decimals, texts in one contiguous buffer per column
// with repeated texts (lookup names on every row) stored once. Cells come out as QVariants of
// the types the database driver gives (numeric columns as Decimal).
//
// For client-side search and sort each text column also gets, on first need, its texts folded
// to one case in one contiguous buffer, and the order of its distinct texts; both are kept
// until the rows change.
class ColumnStore {
public:
    enum class Kind : quint8 { Int, Double, Decimal, Bool, Text, Date, Variant };

    // Starts an empty store with these columns. `types` are the driver's types; a Double
    // column turns Decimal when its first value comes as exact text.
    void reset(const QStringList& names, const QVector<QMetaType>& types);
    void clear();

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    const QStringList& names() const { return m_names; }
    Kind kind(int column) const { return m_columns[column].kind; }
    QMetaType metaType(int column) const { return m_columns[column].type; }

    bool isNull(int row, int column) const
    {
        const Column& c = m_columns[column];
        return !c.nulls.empty() && c.nulls[row];
    }
    QVariant value(int row, int column) const;
    Row row(int row) const;

    // Appends one row of driver values (a null QVariant for NULL); numeric columns may come as
    // text ("12.5000"), which keeps them exact.
    void appendRow(const Row& values);
    void setRow(int row, const Row& values);
    // Appending cell by cell: begin a row, set every column, end it.
    void beginRow();
    void setCell(int column, const QVariant& value);

    // Typed reads for filters and sorts; only valid for the matching kind and a non-null cell.
    qint64 intAt(int row, int column) const { return m_columns[column].ints[row]; }
    double doubleAt(int row, int column) const;
    int compareCells(int column, int a, int b) const; // both non-null, same column
    quint32 textId(int row, int column) const { return m_columns[column].ids[row]; }
    // The digits after the point a number cell needs (its value without trailing zeros); -1 for
    // a null cell or a column that holds no fractional numbers.
    int neededDecimals(int row, int column) const;
    int textCount(int column) const { return m_columns[column].pool.size(); }

    // A text column's distinct text `id` folded to one case (QString::toCaseFolded), and the rank
    // of each distinct text in the order of the folded texts (equal texts share a rank).
    QStringView foldedText(int column, quint32 id) const;
    const std::vector<quint32>& textRanks(int column) const;

    // Bytes held by the arrays (for measurements).
    qint64 bytesUsed() const;

private:
    // Texts of one column, each distinct text stored once while the column repeats itself; a
    // column of mostly different texts (names) stops looking for repeats.
    class TextPool {
    public:
        quint32 add(const QString& text);
        int size() const { return int(m_offsets.size()) - 1; }
        QStringView view(quint32 id) const
        {
            return QStringView(m_arena).mid(m_offsets[id], m_offsets[id + 1] - m_offsets[id]);
        }
        QString string(quint32 id) const;
        void clear();
        void finishLoading() { m_index.clear(); m_index.squeeze(); }
        qint64 bytesUsed() const;

    private:
        QString m_arena;
        std::vector<quint32> m_offsets{0};
        QHash<QString, quint32> m_index;
        bool m_dedup = true;
        int m_added = 0;
        mutable QVector<QString> m_cache; // strings of small pools, shared when shown
    };

    struct Column {
        Kind kind = Kind::Variant;
        QMetaType type;
        bool decided = true;            // a Double column waits for its first value
        std::vector<quint8> nulls;      // empty until the first NULL
        std::vector<qint64> ints;       // Int, Bool, Date (Julian day), Decimal mantissa
        std::vector<double> reals;      // Double
        std::vector<qint8> scales;      // Decimal: digits after the point; -1: see `wide`
        QHash<int, Decimal> wide;       // decimals that do not fit a 64-bit mantissa
        std::vector<quint32> ids;       // Text: id in the pool
        TextPool pool;
        std::vector<QVariant> variants; // everything else
        // Search and sort keys, built on first need.
        mutable QString folded;
        mutable std::vector<quint32> foldedOffsets;
        mutable std::vector<quint32> ranks;
        void invalidateKeys() const
        {
            if (!foldedOffsets.empty() || !ranks.empty()) {
                folded.clear();
                foldedOffsets.clear();
                ranks.clear();
            }
        }
    };

    void put(Column& c, int row, const QVariant& value, bool append);
    void putDecimal(Column& c, int row, const Decimal& d);
    Decimal decimalAt(const Column& c, int row) const;
    void markNull(Column& c, int row, bool null, bool append);
    void ensureFolded(const Column& c) const;

    QStringList m_names;
    std::vector<Column> m_columns;
    int m_rows = 0;
};
