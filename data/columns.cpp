/*
 * Holds rows of values column by column. reset picks each column's storage kind from its declared
 * meta type, and put converts every incoming cell into that kind's vector. Integers, booleans and
 * dates become 64-bit ints, doubles become reals, and exact numbers become a mantissa and scale,
 * with a wide map for those that do not fit. Texts become ids into a per-column TextPool, and
 * anything else is kept as a variant. A floating column waits for its first non-null value before
 * choosing between doubles and exact decimals, and null bytes exist only once a null is seen.
 * value and row rebuild variants, while compareCells, foldedText and textRanks use case-folded
 * texts and ranks built on first use.
 */
#include "data/columns.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace {

// Texts of a column are looked up for repeats until it shows itself to hold mostly different
// texts: after this many rows, more distinct texts than half the rows ends the lookup.
constexpr int kDedupProbeRows = 512;
// Pools up to this size keep their texts as shared strings for showing.
constexpr int kCachedPool = 4096;

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Rebuilds a variant of the column's declared integer type from the stored 64-bit value. Int,
// UInt, LongLong and ULongLong are built directly; other types such as Short or UChar go through a
// convert from qlonglong.
QVariant intVariant(QMetaType type, qint64 v)
{
    switch (type.id()) {
    case QMetaType::Int: return QVariant(int(v));
    case QMetaType::UInt: return QVariant(uint(v));
    case QMetaType::ULongLong: return QVariant(qulonglong(v));
    case QMetaType::LongLong: return QVariant(qlonglong(v));
    default: {
        QVariant out = QVariant(qlonglong(v));
        out.convert(type);
        return out;
    }
    }
}

// Splits an exact decimal into a 64-bit mantissa and its digits after the point; false when it
// does not fit (or is not a finite number).
bool toParts(const Decimal& d, qint64& mantissa, int& scale)
{
    if (!d.isFinite())
        return false;
    const QString text = d.text();
    scale = d.scale();
    // The scale is later stored in a signed byte, so anything past 100 places goes to the wide map
    // instead.
    if (scale > 100)
        return false;
    bool negative = false;
    quint64 m = 0;
    int digits = 0;
    for (QChar ch : text) {
        if (ch == QLatin1Char('-')) {
            negative = true;
            continue;
        }
        if (ch == QLatin1Char('.'))
            continue;
        if (m == 0 && ch == QLatin1Char('0'))
            continue;
        // Leading zeros do not count toward the 18 digits, and any 18-digit value stays below
        // 2^63, so the mantissa cannot overflow. For example, -0.0500 with scale 4 gives mantissa
        // -500.
        if (++digits > 18)
            return false;
        m = m * 10 + (ch.unicode() - '0');
    }
    mantissa = negative ? -qint64(m) : qint64(m);
    return true;
}

// The database's number text ("-12.5000") straight into mantissa and scale, without building
// a Decimal; false when it is not that simple form or does not fit.
bool parseParts(QStringView text, qint64& mantissa, int& scale)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && text[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    quint64 m = 0;
    int digits = 0;
    int fraction = -1;
    bool any = false;
    for (; i < n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == u'.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        // Only digits and one point are accepted. A plus sign, an exponent, a space or a second
        // point sends the value to the slower Decimal path.
        if (ch < u'0' || ch > u'9')
            return false;
        any = true;
        // Every digit after the point counts toward the scale, trailing zeros included, so
        // "-12.5000" yields mantissa -125000 and scale 4.
        if (fraction >= 0)
            ++fraction;
        if (m == 0 && ch == u'0')
            continue;
        if (++digits > 18)
            return false;
        m = m * 10 + (ch - u'0');
    }
    // A bare "-" or "." has no digits and is refused.
    if (!any || fraction > 100)
        return false;
    mantissa = negative ? -qint64(m) : qint64(m);
    scale = fraction < 0 ? 0 : fraction;
    return true;
}

int compareParts(qint64 ma, int sa, qint64 mb, int sb)
{
    // Both scaled to the larger scale; 128 bits hold any 64-bit mantissa times 10^18.
    static const __int128 pow10[19] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                                       100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                                       1000000000000LL, 10000000000000LL, 100000000000000LL,
                                       1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                                       1000000000000000000LL};
    if (sa == sb)
        return ma < mb ? -1 : (ma > mb ? 1 : 0);
    const int diff = sa > sb ? sa - sb : sb - sa;
    if (diff > 18)
        return 2; // too far apart: let the caller compare exactly
    // For example, 12.5 (125, scale 1) against 12.500 (12500, scale 3): 125 is scaled by 10^2 to
    // 12500, and the result is 0.
    __int128 a = ma, b = mb;
    if (sa < sb)
        a *= pow10[diff];
    else
        b *= pow10[diff];
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------- TextPool

quint32 ColumnStore::TextPool::add(const QString& text)
{
    // While deduping, a repeated text returns its earlier id and only counts toward the probe.
    if (m_dedup) {
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd()) {
            ++m_added;
            return it.value();
        }
    }
    // Ids follow insertion order. m_offsets starts with a single 0, so text i spans offsets i to
    // i+1 in the arena.
    const quint32 id = quint32(size());
    m_arena.append(text);
    m_offsets.push_back(quint32(m_arena.size()));
    ++m_added;
    if (m_dedup) {
        m_index.insert(text, id);
        // For example, after 512 texts with 300 distinct, 600 > 512 and deduping stops; with 200
        // distinct it continues. After it stops, repeats get new ids, so equal texts can carry
        // different ids.
        if (m_added >= kDedupProbeRows && m_index.size() * 2 > m_added) {
            m_dedup = false; // mostly different texts: names, not lookups
            finishLoading();
        }
    }
    // Each new text makes the string cache stale, and string rebuilds the whole cache on its next
    // call.
    m_cache.clear();
    return id;
}

QString ColumnStore::TextPool::string(quint32 id) const
{
    // Pools of up to 4096 texts build one QString per text once and return copies of it. Larger
    // pools make a fresh string on every call.
    if (size() <= kCachedPool) {
        if (m_cache.isEmpty()) {
            m_cache.reserve(size());
            for (int i = 0; i < size(); ++i)
                m_cache.append(view(quint32(i)).toString());
        }
        return m_cache.at(int(id));
    }
    return view(id).toString();
}

void ColumnStore::TextPool::clear()
{
    m_arena.clear();
    m_arena.squeeze();
    // Restores the single leading 0 offset, with deduping on, which is the state add starts from.
    m_offsets.assign(1, 0);
    m_offsets.shrink_to_fit();
    m_index.clear();
    m_dedup = true;
    m_added = 0;
    m_cache.clear();
}

qint64 ColumnStore::TextPool::bytesUsed() const
{
    // Counts arena UTF-16 units at 2 bytes each and offsets at 4; the index and the cache are not
    // counted.
    return m_arena.capacity() * 2 + qint64(m_offsets.capacity()) * 4;
}

// ---------------------------------------------------------------- ColumnStore

void ColumnStore::reset(const QStringList& names, const QVector<QMetaType>& types)
{
    m_names = names;
    m_columns.clear();
    m_columns.resize(names.size());
    m_rows = 0;
    for (int i = 0; i < names.size(); ++i) {
        Column& c = m_columns[i];
        // types.value yields an invalid meta type when fewer types than names are given, and such
        // a column falls through to Kind::Variant.
        c.type = types.value(i);
        const int id = c.type.id();
        if (isIntegerType(id))
            c.kind = Kind::Int;
        else if (id == QMetaType::Double || id == QMetaType::Float) {
            c.kind = Kind::Double;
            // This choice is provisional: put turns the column into Decimal if its first non-null
            // value is text or a Decimal.
            c.decided = false;
        } else if (id == QMetaType::Bool)
            c.kind = Kind::Bool;
        else if (id == QMetaType::QString)
            c.kind = Kind::Text;
        else if (id == QMetaType::QDate)
            c.kind = Kind::Date;
        else
            c.kind = Kind::Variant;
    }
}

void ColumnStore::clear()
{
    m_names.clear();
    m_columns.clear();
    m_columns.shrink_to_fit();
    m_rows = 0;
}

void ColumnStore::markNull(Column& c, int row, bool null, bool append)
{
    if (c.nulls.empty()) {
        if (!null)
            return;
        // Until the first null, an empty vector means no nulls. The first null creates one zero
        // byte per row so far, and after that the vector grows by one per appended row. For
        // example, a first null in appended row 5 creates 6 bytes with only the last one set.
        c.nulls.assign(size_t(append ? row + 1 : m_rows), 0);
    } else if (append) {
        c.nulls.push_back(0);
    }
    c.nulls[row] = null ? 1 : 0;
}

void ColumnStore::putDecimal(Column& c, int row, const Decimal& d)
{
    qint64 mantissa = 0;
    int scale = 0;
    // Values of up to 18 significant digits go to ints and scales. Others get scale -1 and keep
    // the full Decimal in wide, which is the mark decimalAt and compareCells test.
    if (toParts(d, mantissa, scale)) {
        c.ints[row] = mantissa;
        c.scales[row] = qint8(scale);
        c.wide.remove(row);
    } else {
        c.ints[row] = 0;
        c.scales[row] = -1;
        c.wide.insert(row, d);
    }
}

void ColumnStore::put(Column& c, int row, const QVariant& value, bool append)
{
    const bool null = value.isNull() || !value.isValid();
    // The first non-null value decides the kind; nulls before it leave the column undecided.
    if (!c.decided && !null) {
        // A numeric column comes as exact text (or as a Decimal), a floating one as a double.
        const int id = value.metaType().id();
        c.kind = (id == QMetaType::QString || value.metaType() == QMetaType::fromType<Decimal>()) ? Kind::Decimal
                                                                                                 : Kind::Double;
        c.decided = true;
        if (c.kind == Kind::Decimal) {
            // Rows stored so far as nulls in reals move over as zero mantissa and scale, so each
            // vector keeps one slot per row. For example, three nulls followed by "12.50" leave
            // three zero slots ahead of the new one.
            c.ints.assign(c.reals.size(), 0);
            c.scales.assign(c.reals.size(), 0);
            c.reals.clear();
        }
    }
    // Appending reserves the slot before anything else, so a null row still owns a zeroed slot at
    // its index.
    if (append) {
        switch (c.kind) {
        case Kind::Int:
        case Kind::Bool:
        case Kind::Date: c.ints.push_back(0); break;
        case Kind::Double: c.reals.push_back(0); break;
        case Kind::Decimal:
            c.ints.push_back(0);
            c.scales.push_back(0);
            break;
        case Kind::Text: c.ids.push_back(0); break;
        case Kind::Variant: c.variants.emplace_back(); break;
        }
    }
    markNull(c, row, null, append);
    c.invalidateKeys();
    if (null) {
        // For nulls, only variants and wide entries are cleared. value checks the null byte before
        // reading any slot.
        if (c.kind == Kind::Variant)
            c.variants[row] = QVariant();
        if (c.kind == Kind::Decimal)
            c.wide.remove(row);
        return;
    }
    switch (c.kind) {
    case Kind::Int: c.ints[row] = value.toLongLong(); break;
    case Kind::Bool: c.ints[row] = value.toBool() ? 1 : 0; break;
    // Dates are kept as Julian day numbers, so comparing the ints orders them by date.
    case Kind::Date: c.ints[row] = value.toDate().toJulianDay(); break;
    case Kind::Double: c.reals[row] = value.toDouble(); break;
    case Kind::Decimal: {
        // Text goes to the fast parser first, and only what it refuses builds a Decimal.
        if (value.metaType().id() == QMetaType::QString) {
            qint64 mantissa = 0;
            int scale = 0;
            if (parseParts(*static_cast<const QString*>(value.constData()), mantissa, scale)) {
                c.ints[row] = mantissa;
                c.scales[row] = qint8(scale);
                c.wide.remove(row);
                break;
            }
        }
        // A double is converted through its shortest round-trip text, so 0.1 becomes the decimal
        // 0.1 rather than its binary expansion.
        Decimal d;
        if (value.metaType() == QMetaType::fromType<Decimal>())
            d = value.value<Decimal>();
        else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            d = Decimal::fromText(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        else
            d = Decimal::fromText(value.toString().trimmed());
        if (!d.isValid()) {
            // Not a number text after all: keep it whole rather than lose it.
            d = Decimal::fromText(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        }
        putDecimal(c, row, d);
        break;
    }
    case Kind::Text:
        // A QString is read straight from the variant's data; other types go through toString.
        c.ids[row] = c.pool.add(value.metaType().id() == QMetaType::QString
                                    ? *static_cast<const QString*>(value.constData())
                                    : value.toString());
        break;
    case Kind::Variant: c.variants[row] = value; break;
    }
}

void ColumnStore::appendRow(const Row& values)
{
    // beginRow must come first, because setCell writes at m_rows - 1 with append, which grows each
    // column by one slot.
    beginRow();
    for (int i = 0; i < int(m_columns.size()); ++i)
        setCell(i, values.value(i));
}

void ColumnStore::setRow(int row, const Row& values)
{
    // Overwrites an existing row in place; with append false the vectors keep their sizes.
    for (int i = 0; i < int(m_columns.size()); ++i)
        put(m_columns[i], row, values.value(i), false);
}

void ColumnStore::beginRow()
{
    ++m_rows;
}

void ColumnStore::setCell(int column, const QVariant& value)
{
    put(m_columns[column], m_rows - 1, value, true);
}

Decimal ColumnStore::decimalAt(const Column& c, int row) const
{
    if (c.scales[row] < 0)
        return c.wide.value(row);
    return Decimal::fromParts(c.ints[row], c.scales[row]);
}

QVariant ColumnStore::value(int row, int column) const
{
    const Column& c = m_columns[column];
    // A null comes back as a null variant of the column's declared type.
    if (!c.nulls.empty() && c.nulls[row])
        return QVariant(c.type);
    switch (c.kind) {
    case Kind::Int: return intVariant(c.type, c.ints[row]);
    case Kind::Bool: return QVariant(c.ints[row] != 0);
    case Kind::Date: return QVariant(QDate::fromJulianDay(c.ints[row]));
    case Kind::Double: return QVariant(c.reals[row]);
    case Kind::Decimal:
        Decimal::registerType();
        return QVariant::fromValue(decimalAt(c, row));
    case Kind::Text: return QVariant(c.pool.string(c.ids[row]));
    case Kind::Variant: return c.variants[row];
    }
    return {};
}

Row ColumnStore::row(int r) const
{
    Row out(columnCount());
    for (int i = 0; i < columnCount(); ++i)
        out[i] = value(r, i);
    return out;
}

double ColumnStore::doubleAt(int row, int column) const
{
    const Column& c = m_columns[column];
    switch (c.kind) {
    case Kind::Double: return c.reals[row];
    case Kind::Decimal: return decimalAt(c, row).toDouble();
    // Int, Bool and Date columns give their stored integer, so a date gives its Julian day number.
    default: return double(c.ints[row]);
    }
}

int ColumnStore::compareCells(int column, int a, int b) const
{
    const Column& c = m_columns[column];
    switch (c.kind) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::Date: return c.ints[a] < c.ints[b] ? -1 : (c.ints[a] > c.ints[b] ? 1 : 0);
    case Kind::Double: return c.reals[a] < c.reals[b] ? -1 : (c.reals[a] > c.reals[b] ? 1 : 0);
    case Kind::Decimal: {
        // The fast compare needs both values in mantissa form. A wide value, or scales more than
        // 18 apart, falls back to Decimal::compare.
        if (c.scales[a] >= 0 && c.scales[b] >= 0) {
            const int r = compareParts(c.ints[a], c.scales[a], c.ints[b], c.scales[b]);
            if (r != 2)
                return r;
        }
        return Decimal::compare(decimalAt(c, a), decimalAt(c, b));
    }
    case Kind::Text: {
        // Texts compare by rank rather than by id, because ids follow insertion order and equal
        // texts can carry different ids.
        const std::vector<quint32>& ranks = textRanks(column);
        const quint32 x = ranks[c.ids[a]], y = ranks[c.ids[b]];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Kind::Variant: break;
    }
    return 0; // variants are compared by the caller
}

void ColumnStore::ensureFolded(const Column& c) const
{
    // Built once per column; an empty offsets vector marks the folded texts as not yet built.
    if (!c.foldedOffsets.empty())
        return;
    const int n = c.pool.size();
    c.foldedOffsets.reserve(size_t(n) + 1);
    c.foldedOffsets.push_back(0);
    QString folded;
    qsizetype total = 0;
    for (int i = 0; i < n; ++i)
        total += c.pool.view(quint32(i)).size();
    // The unfolded length serves only as a reserve hint, since case folding can lengthen a text.
    folded.reserve(total);
    for (int i = 0; i < n; ++i) {
        const QStringView text = c.pool.view(quint32(i));
        bool plain = true;
        for (QChar ch : text) {
            if (ch.unicode() >= 0x80) {
                plain = false;
                break;
            }
        }
        if (plain) {
            // ASCII folds to lower case one for one.
            for (QChar ch : text) {
                const char16_t u = ch.unicode();
                folded.append(QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u));
            }
        } else {
            // Case folding can change the length (ß folds to ss), which is why the folded texts
            // keep their own offsets instead of reusing the pool's.
            folded.append(text.toString().toCaseFolded());
        }
        c.foldedOffsets.push_back(quint32(folded.size()));
    }
    c.folded = std::move(folded);
}

QStringView ColumnStore::foldedText(int column, quint32 id) const
{
    const Column& c = m_columns[column];
    ensureFolded(c);
    return QStringView(c.folded).mid(c.foldedOffsets[id], c.foldedOffsets[id + 1] - c.foldedOffsets[id]);
}

const std::vector<quint32>& ColumnStore::textRanks(int column) const
{
    const Column& c = m_columns[column];
    // Ranks are built on first use, and an empty pool returns the empty vector.
    if (!c.ranks.empty() || c.pool.size() == 0)
        return c.ranks;
    ensureFolded(c);
    const int n = c.pool.size();
    std::vector<quint32> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0u);
    auto key = [&](quint32 id) {
        return QStringView(c.folded).mid(c.foldedOffsets[id], c.foldedOffsets[id + 1] - c.foldedOffsets[id]);
    };
    // Sorts by the UTF-16 code units of the folded texts, so the order ignores case but follows no
    // locale.
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return key(a).compare(key(b)) < 0; });
    c.ranks.assign(size_t(n), 0);
    quint32 rank = 0;
    for (int i = 0; i < n; ++i) {
        // Equal folded texts share a dense rank: with the texts b, A and a, both A and a get rank
        // 0 and b gets rank 1.
        if (i > 0 && key(order[i]).compare(key(order[i - 1])) != 0)
            ++rank;
        c.ranks[order[i]] = rank;
    }
    return c.ranks;
}

qint64 ColumnStore::bytesUsed() const
{
    qint64 bytes = 0;
    for (const Column& c : m_columns) {
        // Each variant slot is counted as 32 bytes, and the pool adds its own estimate.
        bytes += qint64(c.nulls.capacity()) + qint64(c.ints.capacity()) * 8 + qint64(c.reals.capacity()) * 8
               + qint64(c.scales.capacity()) + qint64(c.ids.capacity()) * 4 + qint64(c.variants.capacity()) * 32
               + c.pool.bytesUsed() + c.folded.capacity() * 2 + qint64(c.foldedOffsets.capacity()) * 4
               + qint64(c.ranks.capacity()) * 4;
    }
    return bytes;
}

int ColumnStore::neededDecimals(int row, int column) const
{
    const Column& c = m_columns[column];
    // -1 means the number of decimal places cannot be told, either for a null or for a non-numeric
    // column.
    if (isNull(row, column))
        return -1;
    switch (c.kind) {
    case Kind::Decimal: {
        int scale = c.scales[row];
        if (scale < 0)
            return Decimal::fromText(c.wide.value(row).toString()).scale();
        // Trailing zeros of the mantissa are digits the value does not need.
        for (qint64 mantissa = c.ints[row]; scale > 0 && mantissa % 10 == 0; mantissa /= 10)
            --scale;
        // For example, mantissa -125000 at scale 4 drops three zeros and needs 1 place; a zero at
        // scale 4 needs 0.
        return scale;
    }
    case Kind::Double:
        // A double is judged from its text with four fixed decimals, so at most four places are
        // considered.
        return Decimal::fromText(QString::number(c.reals[row], 'f', 4)).toString().section(QLatin1Char('.'), 1).size();
    default:
        return -1;
    }
}
