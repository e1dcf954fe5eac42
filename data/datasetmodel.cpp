#include "data/datasetmodel.h"
#include "data/dataset.h"
#include "data/decimal.h"

#include <QLocale>

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset)
{
    beginResetModel();
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &Dataset::reset, this, [this] {
            beginResetModel();
            resolveColumns();
            endResetModel();
        });
        connect(m_dataset, &Dataset::rowChanged, this, [this](int row) {
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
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

void DatasetModel::resolveColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn& c : m_columns)
        m_sourceColumns << (m_dataset && m_dataset->isOpen() ? m_dataset->columnIndex(c.field) : -1);
}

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

QString DatasetModel::displayText(const QVariant& value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toDisplay(decimals);
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        if (decimals >= 0)
            return ru.toString(value.toDouble(), 'f', decimals);
        QString text = ru.toString(value.toDouble(), 'f', 4);
        const QChar point = ru.decimalPoint().at(0);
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

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->isOpen() || index.row() >= m_dataset->recordCount())
        return {};
    const int source = m_sourceColumns.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (source < 0)
            return {};
        return displayText(m_dataset->valueAt(index.row(), source), m_columns[index.column()].decimals);
    case Qt::EditRole:
        return source < 0 ? QVariant() : m_dataset->valueAt(index.row(), source);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[index.column()].align);
    case Qt::BackgroundRole:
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
            const QColor color = m_rowColor(index.row());
            if (color.isValid())
                return QColor(color.lightness() < 128 ? Qt::white : Qt::black);
        }
        return {};
    default:
        return {};
    }
}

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
