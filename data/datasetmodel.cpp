/*
 * Presents a Dataset's rows as a Qt table whose columns are described by GridColumn entries.
 * setDataset and setColumns both finish with resolveColumns. That maps each GridColumn's field to
 * a dataset column index, or -1 when the field is unknown or the dataset is closed, and empties
 * the per-column decimals cache. Cell text, tooltips, alignment and edit values all read through
 * that mapping. shownDecimals fills the decimals cache lazily, and every dataset reset or row
 * change empties it again, so a column is scanned at most once between changes. Row colours and
 * the row action hint come from hooks set by the owner.
 */
#include "data/datasetmodel.h"
#include "data/dataset.h"
#include "data/decimal.h"

#include <QLocale>
#include <QStringList>

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The switch happens inside one reset bracket, so views drop every index of the old dataset before
// any of the new one appears.
void DatasetModel::setDataset(Dataset* dataset)
{
    beginResetModel();
    // Without this, the old dataset's reset and rowChanged signals would keep reaching this model
    // after the switch.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        // A dataset reset may change its columns, so field names are resolved again inside the
        // model reset.
        connect(m_dataset, &Dataset::reset, this, [this] {
            beginResetModel();
            resolveColumns();
            endResetModel();
        });
        connect(m_dataset, &Dataset::rowChanged, this, [this](int row) {
            // A changed value can change how many decimals its column needs, so every cached count
            // is dropped and recomputed on the next display.
            m_decimals.fill(kNotYet);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    // This runs even with a null dataset, so m_sourceColumns and m_decimals always hold one entry
    // per GridColumn.
    resolveColumns();
    endResetModel();
}

void DatasetModel::setColumns(const QVector<GridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    resolveColumns();
    endResetModel();
}

// Keeps m_sourceColumns and m_decimals the same length as m_columns. A missing or closed dataset
// maps every column to -1, so its cells show nothing.
void DatasetModel::resolveColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn& c : m_columns)
        m_sourceColumns << (m_dataset && m_dataset->isOpen() ? m_dataset->columnIndex(c.field) : -1);
    m_decimals.fill(kNotYet, m_columns.size());
}

// A fixed count in the GridColumn wins. Otherwise the result is the largest neededDecimals over
// the view's rows, cached in m_decimals: rows needing 1 and 3 give 3. An out-of-range column gets
// -1.
int DatasetModel::shownDecimals(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return -1;
    if (m_columns[column].decimals >= 0)
        return m_columns[column].decimals;
    int& decimals = m_decimals[column];
    if (decimals != kNotYet)
        return decimals;
    // -1 is stored before the scan, so an unmapped column, a non-number column or an empty view is
    // cached as -1 and not scanned again.
    decimals = -1;
    const int source = m_sourceColumns.value(column, -1);
    if (source < 0 || !m_dataset || !m_dataset->isOpen())
        return decimals;
    const ColumnStore& store = m_dataset->store();
    const ColumnStore::Kind kind = store.kind(source);
    if (kind != ColumnStore::Kind::Decimal && kind != ColumnStore::Kind::Double)
        return decimals;
    // The loop walks view rows mapped through sourceRow, so only rows currently in the view count
    // towards the maximum.
    for (int row = 0; row < m_dataset->recordCount(); ++row)
        decimals = qMax(decimals, store.neededDecimals(m_dataset->sourceRow(row), source));
    return decimals;
}

// Only the default left|VCenter alignment is replaced by kind: numbers go right and dates centre.
// A column that sets left|VCenter explicitly cannot be told apart from the default and is replaced
// too.
Qt::Alignment DatasetModel::alignment(int column) const
{
    const Qt::Alignment align = m_columns[column].align;
    const int source = m_sourceColumns.value(column, -1);
    if (align != (Qt::AlignLeft | Qt::AlignVCenter) || source < 0 || !m_dataset || !m_dataset->isOpen())
        return align;
    switch (m_dataset->store().kind(source)) {
    case ColumnStore::Kind::Int:
    case ColumnStore::Kind::Double:
    case ColumnStore::Kind::Decimal:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnStore::Kind::Date:
        return Qt::AlignCenter;
    default:
        return align;
    }
}

// Unmapped columns give empty text. Each value is formatted with its column's shared decimals, so
// all rows of a column show the same number of digits after the comma.
QString DatasetModel::cellText(const QModelIndex& index) const
{
    const int source = m_sourceColumns.value(index.column(), -1);
    if (source < 0)
        return {};
    return displayText(m_dataset->valueAt(index.row(), source), shownDecimals(index.column()));
}

// Table models have no children, and a closed dataset shows zero rows.
int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Decimal values keep their exact digits through Decimal::toDisplay. Other values are formatted by
// their metatype id.
QString DatasetModel::displayText(const QVariant& value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDisplay(decimals);
    // The locale is built once and reused for every call.
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        if (decimals >= 0)
            return ru.toString(value.toDouble(), 'f', decimals);
        // With no fixed count, a double is printed with four decimals and its trailing zeros are
        // cut: 2.5 gives "2,5000" and then "2,5", and 3.0 gives "3,0000" and then "3".
        QString text = ru.toString(value.toDouble(), 'f', 4);
        const QChar point = ru.decimalPoint().at(0);
        // Trimming only happens when a decimal separator is present, so zeros of the integer part
        // are never cut.
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(1);
        }
        return text;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers are printed without group separators, unlike Decimal values.
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return value.toString();
    }
}

// Invalid indexes, a missing or closed dataset, and rows at or past the current record count all
// get an empty value.
QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->isOpen() || index.row() >= m_dataset->recordCount())
        return {};
    const int source = m_sourceColumns.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        return source < 0 ? QVariant() : QVariant(cellText(index));
    case Qt::ToolTipRole: {
        // The cell's text, then the keys of what the row offers.
        QStringList lines;
        if (source >= 0)
            lines << cellText(index);
        if (m_columns[index.column()].ellipsis)
            lines << ellipsisHint(m_columns[index.column()]);
        if (m_rowActionHint)
            lines << m_rowActionHint();
        // Empty lines are dropped (an empty cell, or a hook returning nothing), so the tooltip has
        // no blank lines and is absent when nothing is left.
        lines.removeAll(QString());
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    case Qt::EditRole:
        return source < 0 ? QVariant() : m_dataset->valueAt(index.row(), source);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    case Qt::BackgroundRole:
        // The hook is asked per cell with the view row, and an invalid colour leaves the style's
        // background.
        if (m_rowColor) {
            const QColor color = m_rowColor(index.row());
            if (color.isValid())
                return color;
        }
        return {};
    case Qt::ForegroundRole:
        // A row painted in its own colour keeps its text readable whatever the style's text
        // colour is (light text of a dark style on a pale row would vanish).
        if (m_rowColor) {
            // Lightness below 128 means a dark row, which gets white text; any other row gets
            // black text.
            const QColor color = m_rowColor(index.row());
            if (color.isValid())
                return QColor(color.lightness() < 128 ? Qt::white : Qt::black);
        }
        return {};
    default:
        return {};
    }
}

// A column without its own button text falls back to a generic label for the ellipsis button. The
// key named after the dash is the space bar.
QString DatasetModel::ellipsisHint(const GridColumn& column)
{
    const QString what = column.button.isEmpty() ? QStringLiteral("Кнопка «…»") : column.button;
    return what + QStringLiteral(" — Пробел");
}

// Only horizontal sections in range have content. The title also serves as the accessible text,
// and every header is centred.
QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}
