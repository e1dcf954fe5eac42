/*
 * Keeps query results in memory. A subclass's fetch() fills a ColumnStore, open() indexes its
 * column names, and rebuildView() derives the view: the source row numbers that pass the filter,
 * in sort order, over which the cursor moves. The order of all rows is cached in m_sorted and the
 * last filter in m_viewFilter, so a narrowing filter tests only the shown rows; any change to
 * stored rows drops both caches. Query binds :name parameters into its text, Table writes rows
 * back by their server row address, and Command runs statements that return no rows.
 */
#include "data/dataset.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/sqltext.h"
#include "data/statement.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

namespace {
// Alias for the row address read as text; Table::post finds the row again by it and leaves it out
// of the SET list.
const QString kRowIdColumn = QStringLiteral("zz_rowid");
} // namespace

// ---------------------------------------------------------------- Field

QString Field::name() const { return m_owner->columns().at(m_column); }
QVariant Field::value() const { return m_owner->currentValue(m_column); }
// A null QVariant and an invalid one both count as NULL; currentValue() returns an invalid value
// on an empty view or an unknown column.
bool Field::isNull() const
{
    const QVariant v = value();
    return v.isNull() || !v.isValid();
}
QString Field::asString() const { return isNull() ? QString() : value().toString(); }
qlonglong Field::asLongLong() const
{
    if (isNull())
        return 0;
    const QVariant v = value();
    // Doubles are rounded, not truncated: 2.5 gives 3 and -2.5 gives -3.
    if (v.metaType().id() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}
int Field::asInt() const { return static_cast<int>(asLongLong()); }
double Field::asDouble() const { return isNull() ? 0.0 : value().toDouble(); }
bool Field::asBool() const
{
    if (isNull())
        return false;
    const QVariant v = value();
    // Text values accept only t, true or 1 after trimming and lower-casing, so "f", "yes" and ""
    // all read false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("t") || s == QLatin1String("true") || s == QLatin1String("1");
    }
    return v.toBool();
}
QDate Field::asDate() const
{
    const QVariant v = value();
    // A timestamp loses its time of day; asDateTime below turns a plain date into local midnight.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}
// Throws in setEditValue unless edit() or append() ran first.
void Field::setValue(const QVariant& value) { m_owner->setEditValue(m_column, value); }

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(Connection* connection, QObject* parent) : QObject(parent), m_connection(connection) {}

void Dataset::open()
{
    if (m_open)
        return;
    // Filled as a local first, so a fetch that throws leaves the members unchanged.
    ColumnStore store;
    fetch(store);
    m_store = std::move(store);
    m_columns = m_store.names();
    m_types.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_types << m_store.metaType(i);
    m_columnIndex.clear();
    for (int i = m_columns.size() - 1; i >= 0; --i)
        m_columnIndex.insert(m_columns[i].toLower(), i); // first of equal names wins
    // A second column of the same name is reachable as name_1, as the screens address it.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString name = m_columns[i].toLower();
        // Example: with columns id, id_1, ID, "id" maps to 0 and "id_1" to 1; at i=2 the lookup
        // gives 0, id_1 is already taken, so ID becomes id_2.
        if (m_columnIndex.value(name) != i) {
            int n = 1;
            while (m_columnIndex.contains(name + QLatin1Char('_') + QString::number(n)))
                ++n;
            m_columnIndex.insert(name + QLatin1Char('_') + QString::number(n), i);
        }
    }
    m_open = true;
    m_state = State::Browse;
    m_sortedValid = false;
    // Dropped so that a later filter cannot narrow from rows of the previous result.
    m_viewFilter.reset();
    try {
        // keepPosition is false, so a freshly opened dataset always starts on its first view row.
        rebuildView(false);
    } catch (...) {
        // A filter or sort that does not fit this result leaves the dataset closed.
        m_open = false;
        m_store.clear();
        m_view.clear();
        m_sorted.clear();
        m_sortedValid = false;
        throw;
    }
}

void Dataset::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_state = State::Browse;
    m_store.clear();
    m_view.clear();
    m_view.squeeze();
    m_sorted.clear();
    m_sorted.squeeze();
    m_sortedValid = false;
    m_viewFilter.reset();
    m_current = 0;
    // A closed dataset reports both bof and eof, as an empty one does.
    m_eof = m_bof = true;
    emit reset();
}

int Dataset::columnIndex(const QString& name) const
{
    // Keys were stored lower-cased, so lookups ignore case.
    return m_columnIndex.value(name.toLower(), -1);
}

Field Dataset::field(const QString& name)
{
    const int column = columnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("%1: поле «%2» не найдено").arg(objectName(), name));
    return Field(this, column);
}

const QVector<int>& Dataset::sortedRows()
{
    if (!m_sortedValid) {
        const ColumnResolver resolve = [this](const QString& n) { return columnIndex(n); };
        // Parsed against this result's columns, so a sort may name a duplicate column as name_1.
        const RowSort sort = RowSort::parse(m_sortText, resolve);
        QVector<int> rows(m_store.rowCount());
        // Starts from 0..rowCount-1 and reorders it, so m_sorted holds source row numbers, not
        // values.
        std::iota(rows.begin(), rows.end(), 0);
        sort.sortIndices(rows, m_store);
        m_sorted = std::move(rows);
        m_sortedValid = true;
    }
    return m_sorted;
}

void Dataset::rebuildView(bool keepPosition)
{
    // The source row under the cursor, so the cursor can follow that row into the new view; -1
    // when there is nothing to keep.
    const int keepSource = (keepPosition && !m_view.isEmpty()) ? m_view.at(m_current) : -1;
    const ColumnResolver resolve = [this](const QString& n) { return columnIndex(n); };
    // A filter that is switched on but blank selects every row.
    const bool filtering = m_filtered && !m_filterText.trimmed().isEmpty();
    std::optional<RowFilter> filter;
    if (filtering)
        filter = RowFilter::parse(m_filterText, resolve);
    const bool sorting = !m_sortText.trimmed().isEmpty();
    // With no sort text the cached order is thrown away; setting a sort again recomputes it.
    if (!sorting) {
        m_sorted.clear();
        m_sortedValid = false;
    }
    QVector<int> view;
    if (sorting) {
        const QVector<int>& all = sortedRows();
        // Filtering the sorted list keeps its order, so the view never needs sorting a second
        // time.
        view = filtering ? filter->select(m_store, all) : all;
    } else if (filtering) {
        view = filter->selectAll(m_store);
    } else {
        view.resize(m_store.rowCount());
        std::iota(view.begin(), view.end(), 0);
    }
    m_view = std::move(view);
    m_viewFilter = std::move(filter);
    m_current = 0;
    // Example: the cursor is on source row 7 at view index 2; after a resort row 7 sits at index
    // 5, so the cursor moves there. If the row no longer passes the filter, the cursor stays on
    // the first row.
    if (keepSource >= 0) {
        const int at = m_view.indexOf(keepSource);
        if (at >= 0)
            m_current = at;
    }
    // bof is set even when the cursor was kept on a later row.
    m_bof = true;
    m_eof = m_view.isEmpty();
    emit reset();
    emit currentChanged();
}

// A new filter text: when it only narrows the one the view was built with, the rows to test
// are the ones shown (already in order); otherwise the whole result.
void Dataset::applyFilter(bool keepPosition)
{
    // m_viewFilter is present only while the view equals the rows passing it; when narrows() says
    // the new filter accepts only rows the old one accepted, testing the shown rows gives the same
    // rows in the same order as testing all of them.
    if (m_viewFilter && m_filtered && !m_filterText.trimmed().isEmpty()) {
        const ColumnResolver resolve = [this](const QString& n) { return columnIndex(n); };
        RowFilter filter = RowFilter::parse(m_filterText, resolve);
        if (filter.narrows(*m_viewFilter)) {
            m_view = filter.select(m_store, m_view);
            m_viewFilter = std::move(filter);
            // The narrowing path always goes back to the first row, whatever keepPosition asks
            // for.
            m_current = 0;
            m_bof = true;
            m_eof = m_view.isEmpty();
            emit reset();
            emit currentChanged();
            return;
        }
    }
    rebuildView(keepPosition);
}

void Dataset::setCurrent(int index)
{
    if (m_view.isEmpty())
        return;
    // Out-of-range indexes are clamped: on a three-row view, setCurrent(9) moves to index 2. No
    // signal is sent when the position stays the same.
    index = std::clamp(index, 0, int(m_view.size()) - 1);
    if (index == m_current)
        return;
    m_current = index;
    emit currentChanged();
}

void Dataset::setRecNo(int recNo)
{
    // Both flags are cleared before the move, so setRecNo(1) reports bof as false even on the
    // first row.
    m_bof = m_eof = false;
    setCurrent(recNo - 1);
}

void Dataset::first()
{
    // The flags are set after setCurrent, so they hold even when the cursor did not move.
    setCurrent(0);
    m_bof = true;
    m_eof = m_view.isEmpty();
}

void Dataset::last()
{
    setCurrent(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.isEmpty();
}

void Dataset::next()
{
    // On the last row only eof is set and the cursor stays, so a loop that tests eof() before each
    // next() processes the last row exactly once.
    if (m_current + 1 >= m_view.size()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    setCurrent(m_current + 1);
}

void Dataset::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    setCurrent(m_current - 1);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    const int column = columnIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("%1: поле «%2» не найдено").arg(objectName(), fieldName));
    // An integer column searched with an int or long long compares as 64-bit integers; every other
    // pairing goes through compareValues. Only the view is searched, so rows hidden by the filter
    // are never found.
    const bool integers = m_store.kind(column) == ColumnStore::Kind::Int
                       && (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong);
    const qint64 wanted = integers ? value.toLongLong() : 0;
    for (int i = 0; i < m_view.size(); ++i) {
        const int source = m_view.at(i);
        // A NULL cell never equals an integer.
        const bool equal = integers ? (!m_store.isNull(source, column) && m_store.intAt(source, column) == wanted)
                                    : compareValues(m_store.value(source, column), value) == 0;
        if (equal) {
            m_bof = m_eof = false;
            setCurrent(i);
            return true;
        }
    }
    // When nothing matches, the cursor and both flags stay as they were.
    return false;
}

Row Dataset::currentRow() const
{
    if (m_view.isEmpty())
        return {};
    return m_store.row(m_view.at(m_current));
}

QVariant Dataset::currentValue(int column) const
{
    // While editing or inserting, reads come from the edit row, so Field values show changes that
    // are not yet posted.
    if (m_state != State::Browse)
        return m_editRow.value(column);
    if (m_view.isEmpty() || column < 0 || column >= m_store.columnCount())
        return {};
    return m_store.value(m_view.at(m_current), column);
}

void Dataset::setFilterText(const QString& text)
{
    // Kept even while the dataset is closed or unfiltered; it applies on the next open or on
    // setFiltered(true).
    m_filterText = text;
    if (m_open && m_filtered)
        applyFilter(false);
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_open)
        rebuildView(false);
}

void Dataset::setSortText(const QString& text)
{
    // The sort cache is dropped only for a different text; the cursor then follows its row into
    // the new order.
    if (text != m_sortText)
        m_sortedValid = false;
    m_sortText = text;
    if (m_open)
        rebuildView(true);
}

void Dataset::edit()
{
    if (!m_open || m_view.isEmpty())
        throw DbError(QStringLiteral("%1: нет строки для изменения").arg(objectName()));
    // Works on a copy of the current row; cancel() discards the copy without touching the store.
    m_editRow = currentRow();
    m_state = State::Edit;
}

void Dataset::append()
{
    if (!m_open)
        throw DbError(QStringLiteral("%1: набор данных закрыт").arg(objectName()));
    m_editRow = Row(m_columns.size());
    m_state = State::Insert;
}

void Dataset::post()
{
    // Queries have nowhere to write rows back; Table overrides this.
    throw DbError(QStringLiteral("%1: набор данных только для чтения").arg(objectName()));
}

void Dataset::cancel()
{
    m_state = State::Browse;
    m_editRow.clear();
}

void Dataset::setEditValue(int column, const QVariant& value)
{
    if (m_state == State::Browse)
        throw DbError(QStringLiteral("%1: набор данных не в режиме изменения").arg(objectName()));
    m_editRow[column] = value;
}

void Dataset::replaceCurrentRow(const Row& row)
{
    // The row may now belong elsewhere in the sort or outside the filter, yet the view keeps it
    // where it is; only the caches are dropped, so the next rebuild places it.
    m_store.setRow(m_view.at(m_current), row);
    m_sortedValid = false;
    m_viewFilter.reset();
    m_state = State::Browse;
    emit rowChanged(m_current);
}

void Dataset::appendRow(const Row& row)
{
    m_store.appendRow(row);
    m_sortedValid = false;
    m_viewFilter.reset();
    // The new row goes at the end of the view whatever the sort or filter, and the cursor moves
    // onto it.
    m_view.append(m_store.rowCount() - 1);
    m_state = State::Browse;
    m_current = int(m_view.size()) - 1;
    m_bof = m_eof = false;
    emit reset();
    emit currentChanged();
}

void Dataset::runSelect(const QString& sql, ColumnStore& store)
{
    QSqlQuery query = runQuery(m_connection, sql);
    // Numeric columns come as their exact text, never through a double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QSqlRecord record = query.record();
    const int n = record.count();
    QStringList columns;
    QVector<QMetaType> types;
    for (int i = 0; i < n; ++i) {
        columns << record.fieldName(i);
        types << record.field(i).metaType();
    }
    // Names and types come from the result's record, so even a result with no rows has its
    // columns.
    store.reset(columns, types);
    while (query.next()) {
        store.beginRow();
        for (int i = 0; i < n; ++i)
            store.setCell(i, query.value(i));
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Connection* connection, const QString& sql, QObject* parent) : Dataset(connection, parent), m_sql(sql) {}

void Query::setSql(const QString& sql)
{
    // Closing first makes the next open() run the new text; parameters set earlier are kept.
    close();
    m_sql = sql;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    m_params[name] = value;
}

QString Query::boundSql() const
{
    return bind(m_sql, m_params);
}

QString Query::bind(const QString& sql, const QMap<QString, QVariant>& params)
{
    // With no parameters the text goes out exactly as written, :names included.
    if (params.isEmpty())
        return sql;
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // A quoted run is copied whole up to its closing quote, or to the end of the text when
            // unclosed, so :x inside quotes is never replaced.
            const qsizetype end = sql.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (ch == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) { // a ::cast
                out += QLatin1String("::");
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // A :name that has no parameter stays in the text as written, colon included.
            if (!name.isEmpty() && params.contains(name)) {
                out += sql::literal(params.value(name));
                i = j - 1;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

void Query::fetch(ColumnStore& store)
{
    if (m_sql.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: текст запроса пуст").arg(objectName()));
    runSelect(boundSql(), store);
}

// ---------------------------------------------------------------- Table

Table::Table(Connection* connection, const QString& tableName, QObject* parent)
    : Dataset(connection, parent), m_table(tableName)
{
}

void Table::fetch(ColumnStore& store)
{
    // Reads every column plus the row address as text; the table name is inserted as given.
    runSelect(QStringLiteral("select t.*, t.ctid::text as %1 from %2 t").arg(kRowIdColumn, m_table), store);
}

void Table::post()
{
    if (state() == State::Browse)
        return;
    const QStringList& cols = columns();
    const int rowIdColumn = columnIndex(kRowIdColumn);
    const Row& values = editRow();
    QString sql;
    // Every column except the address is written, changed or not, and the row is matched by the
    // address read earlier; PostgreSQL gives an updated row a new address, so a row changed since
    // then matches nothing.
    if (state() == State::Edit) {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            if (i != rowIdColumn)
                sets << QStringLiteral("%1 = %2").arg(cols[i], sql::literal(values.value(i)));
        sql = QStringLiteral("update %1 t set %2 where t.ctid = %3::tid returning t.*, t.ctid::text as %4")
                  .arg(m_table, sets.join(QStringLiteral(", ")), sql::quote(values.value(rowIdColumn).toString()),
                       kRowIdColumn);
    } else {
        QStringList names, literals;
        for (int i = 0; i < cols.size(); ++i) {
            // NULL columns are left out so server defaults apply; when no column is left, the row
            // is inserted with default values.
            if (i == rowIdColumn || values.value(i).isNull() || !values.value(i).isValid())
                continue;
            names << cols[i];
            literals << sql::literal(values.value(i));
        }
        sql = names.isEmpty()
                  ? QStringLiteral("insert into %1 default values returning *, ctid::text as %2").arg(m_table, kRowIdColumn)
                  : QStringLiteral("insert into %1 (%2) values (%3) returning *, ctid::text as %4")
                        .arg(m_table, names.join(QStringLiteral(", ")), literals.join(QStringLiteral(", ")), kRowIdColumn);
    }
    ColumnStore result;
    runSelect(sql, result);
    // The returned row, with its new address, replaces or extends the in-memory copy so the next
    // post can find it again.
    if (result.rowCount() == 0)
        throw DbError(QStringLiteral("%1: строка изменена или удалена другим пользователем").arg(m_table));
    if (state() == State::Edit)
        replaceCurrentRow(result.row(0));
    else
        appendRow(result.row(0));
}

// ---------------------------------------------------------------- Command

Command::Command(Connection* connection, const QString& sql, QObject* parent)
    : QObject(parent), m_connection(connection), m_sql(sql)
{
}

int Command::execute()
{
    // Parameters are put in the same way as for queries.
    return execSql(m_connection, Query::bind(m_sql, m_params));
}

int Command::execute(const QString& sql)
{
    // The text is kept, so a later execute() without arguments repeats it.
    m_sql = sql;
    return execute();
}
