#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

// Client-side filter and sort texts of the datasets, in the small language the screens use:
//   filter:  s_caption like 'ab%'   id_nom=5   tp_cnt>0   a=1 and (b<>'x' or c is null)
//   sort:    marka DESC, s_nom ASC
// Texts are parsed once against the dataset's columns; a text that does not parse, or names
// a column the dataset lacks, raises DbError with a plain message.

using Row = QVector<QVariant>;
class ColumnStore;
using ColumnResolver = std::function<int(const QString& name)>; // -1 when unknown

class RowFilter {
public:
    RowFilter();
    ~RowFilter();
    RowFilter(RowFilter&&) noexcept;
    RowFilter& operator=(RowFilter&&) noexcept;

    static RowFilter parse(const QString& text, const ColumnResolver& columns);
    bool matches(const Row& row) const;
    bool isEmpty() const { return !m_root; }

    // The same test over rows kept column by column. select() keeps the candidate rows that
    // pass, in their order; a search over a text column tests each distinct text once, on its
    // case-folded form.
    bool matches(const ColumnStore& store, int row) const;
    QVector<int> select(const ColumnStore& store, const QVector<int>& candidates) const;
    QVector<int> selectAll(const ColumnStore& store) const;

    // True when every row that passes this filter also passes `wider`: the two texts are the
    // same but for search texts that extend the wider one's ('%ab%' after '%a%', 'ab%' after
    // 'a%'), so a keystroke that extends the search need only look at the rows still shown.
    bool narrows(const RowFilter& wider) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

class RowSort {
public:
    struct Key {
        int column = -1;
        bool descending = false;
    };

    static RowSort parse(const QString& text, const ColumnResolver& columns);
    bool isEmpty() const { return m_keys.isEmpty(); }
    // Strict weak ordering over rows; NULLs come first in ascending order.
    bool less(const Row& a, const Row& b) const;
    // Sorts row indices (stable) by this order; keys are computed once per row, not per
    // comparison, so large lists sort quickly.
    void sortIndices(QVector<int>& indices, const QVector<Row>& rows) const;
    void sortIndices(QVector<int>& indices, const ColumnStore& store) const;
    const QVector<Key>& keys() const { return m_keys; }

private:
    QVector<Key> m_keys;
};

// Orders two field values the way lists sort them: numbers by value, dates and times by time,
// texts case-insensitively; NULL before everything. Returns <0, 0 or >0.
int compareValues(const QVariant& a, const QVariant& b);
