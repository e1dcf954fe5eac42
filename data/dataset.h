#pragma once
#include "data/columns.h"
#include "data/filterexpr.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;
class Dataset;

// One field of a dataset's current row, addressed by name: typed reads, and writes while the
// row is being edited (tables only).
class Field {
public:
    Field(Dataset* owner, int column) : m_owner(owner), m_column(column) {}

    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;     // NULL reads as ""
    qlonglong asLongLong() const; // NULL reads as 0
    int asInt() const;
    double asDouble() const;
    bool asBool() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    void setValue(const QVariant& value);

private:
    Dataset* m_owner;
    int m_column;
};

// A result read whole into memory, with a cursor over the rows that pass the client-side
// filter, in the client-side sort order. Row numbers count from 1 within that view. Filter and
// sort texts stay set across close and open.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(Connection* connection, QObject* parent = nullptr);

    Connection* connection() const { return m_connection; }

    void open();
    void close();
    bool isOpen() const { return m_open; }
    bool active() const { return m_open; }
    void reopen() { close(); open(); }

    // Columns of the last result.
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const; // -1 when unknown
    QMetaType columnType(int column) const { return m_types.value(column); }
    // Numeric columns read as exact decimals: their values are Decimal (see data/decimal.h),
    // which converts to text, double and integers like any number.
    bool hasField(const QString& name) const { return columnIndex(name) >= 0; }
    Field field(const QString& name); // throws DbError when there is no such field
    Field fieldByName(const QString& name) { return field(name); }

    // The view: rows that pass the filter, in sort order.
    int recordCount() const { return m_view.size(); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_view.isEmpty() ? 0 : m_current + 1; }
    void setRecNo(int recNo); // clamped to 1..recordCount; nothing when empty
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool locate(const QString& fieldName, const QVariant& value);

    // Values of view row `row` (0-based) or of the current row.
    QVariant valueAt(int row, int column) const { return m_store.value(m_view.at(row), column); }
    bool isNullAt(int row, int column) const { return m_store.isNull(m_view.at(row), column); }
    QVariant currentValue(int column) const;
    int sourceRow(int viewRow) const { return m_view.at(viewRow); }
    // The rows as kept in memory, by source row.
    const ColumnStore& store() const { return m_store; }

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString& text);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);
    QString sortText() const { return m_sortText; }
    void setSortText(const QString& text);

    // Row editing; only tables post, queries refuse.
    enum class State { Browse, Edit, Insert };
    State state() const { return m_state; }
    virtual void edit();
    virtual void append();
    virtual void post();
    virtual void cancel();

signals:
    void reset();            // opened, closed, refiltered or resorted: the whole view changed
    void currentChanged();   // the cursor moved
    void rowChanged(int viewRow);

protected:
    // Runs the statement and reads its rows whole into `store`; throws DbError.
    virtual void fetch(ColumnStore& store) = 0;
    void runSelect(const QString& sql, ColumnStore& store);

    friend class Field;
    void setEditValue(int column, const QVariant& value);
    Row currentRow() const;
    Row& editRow() { return m_editRow; }
    void replaceCurrentRow(const Row& row);
    void appendRow(const Row& row);

private:
    void rebuildView(bool keepPosition);
    void applyFilter(bool keepPosition);
    const QVector<int>& sortedRows();
    void setCurrent(int index);

    ColumnStore m_store;
    // All rows in the sort order, computed once per sort: a filter keeps a subsequence of it,
    // so filtering never sorts again.
    QVector<int> m_sorted;
    bool m_sortedValid = false;
    // The filter the view was last built with, when the view holds exactly the rows passing
    // it; a narrower filter then looks only at the view.
    std::optional<RowFilter> m_viewFilter;
    Connection* m_connection;
    bool m_open = false;
    QStringList m_columns;
    QVector<QMetaType> m_types;
    QHash<QString, int> m_columnIndex;
    QVector<int> m_view;
    int m_current = 0;
    bool m_eof = true;
    bool m_bof = true;
    QString m_filterText;
    bool m_filtered = false;
    QString m_sortText;
    State m_state = State::Browse;
    Row m_editRow;
};

// A query with stored SQL and :named parameters. Parameters are substituted as SQL literals
// (quoted, apostrophes doubled), so one text may hold several statements.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Connection* connection, const QString& sql = {}, QObject* parent = nullptr);

    QString sql() const { return m_sql; }
    void setSql(const QString& sql); // closes the query
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name); }
    // The statement as sent: the stored text with the parameters put in.
    QString boundSql() const;

    // Substitutes :name outside quotes and leaves ::casts alone.
    static QString bind(const QString& sql, const QMap<QString, QVariant>& params);

protected:
    void fetch(ColumnStore& store) override;

private:
    QString m_sql;
    QMap<QString, QVariant> m_params;
};

// A whole table opened by name, whose current row can be edited or appended and posted.
// Rows are identified by the server's row address, read with the rows.
class Table : public Dataset {
    Q_OBJECT
public:
    Table(Connection* connection, const QString& tableName, QObject* parent = nullptr);
    QString tableName() const { return m_table; }

    void post() override;

protected:
    void fetch(ColumnStore& store) override;

private:
    QString m_table;
};

// A statement that returns no rows. Every failure becomes DbError with the server's text.
class Command : public QObject {
    Q_OBJECT
public:
    explicit Command(Connection* connection, const QString& sql = {}, QObject* parent = nullptr);
    QString sql() const { return m_sql; }
    void setSql(const QString& sql) { m_sql = sql; }
    void setParam(const QString& name, const QVariant& value) { m_params[name] = value; }
    // Runs the stored text; returns the number of rows affected.
    int execute();
    // Runs the given text (kept as the command's text, as the screens set and send it).
    int execute(const QString& sql);

private:
    Connection* m_connection;
    QString m_sql;
    QMap<QString, QVariant> m_params;
};

// Runs one statement over the connection, returning the rows affected; throws DbError.
int execSql(Connection* connection, const QString& sql);
