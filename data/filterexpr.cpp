/*
 * Parses and evaluates a dataset's client-side filter and sort texts. Lexer tokenizes a filter
 * text, and a recursive-descent Parser turns it into a tree of RowFilter::Node. OR binds loosest,
 * then AND, then NOT and parentheses. Field names are mapped to column indexes once, at parse
 * time, through the ColumnResolver. The tree tests either a Row of QVariants or rows of a
 * ColumnStore, where prepare must run before evalStore to size the per-text LIKE cache. RowSort
 * parses "field [ASC|DESC], …" and reorders index vectors with a stable sort, with compareValues
 * as the shared ordering for values of mixed types.
 */
#include "data/filterexpr.h"
#include "data/columns.h"
#include "data/dberror.h"
#include "data/sqltext.h"

#include <QDateTime>
#include <algorithm>
#include <QRegularExpression>

namespace {

bool isDecimal(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

bool isNumeric(const QVariant& v)
{
    return sql::isNumber(v) || isDecimal(v);
}

// Text is tried as a Russian date-time, then as a Russian date taken at midnight, then as ISO.
// Unreadable text yields an invalid QDateTime, which compareValues treats as not comparable by
// date.
QDateTime asDateTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString text = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (!dt.isValid())
        dt = QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).startOfDay();
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    return dt;
}

bool isTemporal(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

// End comes first, so a default Token means the input is used up.
enum class Tok { End, Ident, Number, String, LParen, RParen, Comma, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    // Skips spaces and returns one token. Once the input is used up it returns End, and again on
    // every later call.
    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        if (m_pos >= m_text.size())
            return {};
        const QChar ch = m_text[m_pos];
        if (ch == QLatin1Char('(')) { ++m_pos; return {Tok::LParen, QStringLiteral("(")}; }
        if (ch == QLatin1Char(')')) { ++m_pos; return {Tok::RParen, QStringLiteral(")")}; }
        if (ch == QLatin1Char(',')) { ++m_pos; return {Tok::Comma, QStringLiteral(",")}; }
        // A doubled quote embeds a quote: 'it''s' yields it's. An unclosed string throws DbError.
        if (ch == QLatin1Char('\'')) {
            QString value;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    throw DbError(QStringLiteral("Незакрытая строка в условии: %1").arg(m_text));
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    return {Tok::String, value};
                }
                value += m_text[m_pos++];
            }
        }
        // A minus or point starts a number only when a digit follows, so "-5" and ".5" are numbers
        // while a lone "-" is not. Points after the first character are collected without checking
        // their count.
        if (ch.isDigit() || ((ch == QLatin1Char('-') || ch == QLatin1Char('.')) && m_pos + 1 < m_text.size()
                             && m_text[m_pos + 1].isDigit())) {
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            return {Tok::Number, m_text.mid(start, m_pos - start)};
        }
        // A bare name takes letters, digits, underscores and points, so "t.name" is one
        // identifier. A name in [] or double quotes takes any characters up to the closing mark.
        if (ch.isLetter() || ch == QLatin1Char('_') || ch == QLatin1Char('[') || ch == QLatin1Char('"')) {
            if (ch == QLatin1Char('[') || ch == QLatin1Char('"')) {
                const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
                const qsizetype end = m_text.indexOf(close, m_pos + 1);
                if (end < 0)
                    throw DbError(QStringLiteral("Неверное имя поля в условии: %1").arg(m_text));
                Token t{Tok::Ident, m_text.mid(m_pos + 1, end - m_pos - 1)};
                m_pos = end + 1;
                return t;
            }
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')
                                             || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            return {Tok::Ident, m_text.mid(start, m_pos - start)};
        }
        // Two-character operators are listed first, so "<=" is not read as "<" followed by "=".
        // "!=" is returned as "<>", so later code sees only six operators.
        static const QStringList ops{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                     QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<"),
                                     QStringLiteral(">")};
        for (const QString& op : ops) {
            if (m_text.mid(m_pos, op.size()) == op) {
                m_pos += op.size();
                return {Tok::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op};
            }
        }
        throw DbError(QStringLiteral("Неверный символ «%1» в условии: %2").arg(ch).arg(m_text));
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

// Or and And use both children and Not only left. Leaves carry the resolved column, the operator
// or LIKE shape, and negate, which marks IS NOT NULL and NOT LIKE.
struct RowFilter::Node {
    enum Kind { Or, And, Not, Compare, Like, IsNull } kind = Compare;
    std::unique_ptr<Node> left, right;
    int column = -1;
    QString op;
    QVariant value;
    bool negate = false;
    // LIKE: the common shapes (exact, 'ab%', '%ab', '%ab%') are matched directly; any other
    // pattern through a regular expression.
    enum class Shape { Exact, Prefix, Suffix, Contains, Pattern } shape = Shape::Pattern;
    QString needle;
    QString foldedNeedle; // the needle case-folded, matched against folded texts
    QRegularExpression pattern;
    // Per distinct text of the searched column: -1 not yet tested, 0 no, 1 yes.
    mutable std::vector<qint8> hits;

    // Case-insensitive matching on raw text, used by eval and for LIKE on store columns that are
    // not Text or use the Pattern shape.
    bool likeText(const QString& text) const
    {
        switch (shape) {
        case Shape::Exact: return text.compare(needle, Qt::CaseInsensitive) == 0;
        case Shape::Prefix: return text.startsWith(needle, Qt::CaseInsensitive);
        case Shape::Suffix: return text.endsWith(needle, Qt::CaseInsensitive);
        case Shape::Contains: return text.contains(needle, Qt::CaseInsensitive);
        case Shape::Pattern: return pattern.match(text).hasMatch();
        }
        return false;
    }

    // Expects text the store has already case-folded. Pattern is never matched here; callers use
    // it only for the four plain shapes.
    bool likeFolded(QStringView folded) const
    {
        switch (shape) {
        case Shape::Exact: return folded == QStringView(foldedNeedle);
        case Shape::Prefix: return folded.startsWith(foldedNeedle);
        case Shape::Suffix: return folded.endsWith(foldedNeedle);
        case Shape::Contains: return folded.contains(foldedNeedle);
        case Shape::Pattern: break;
        }
        return false;
    }

    // Recursively resets every LIKE cache in the tree. Plain-shape LIKE on a Text column gets one
    // untested (-1) entry per distinct text; every other node gets none, so results from an
    // earlier store never carry over.
    void prepare(const ColumnStore& store) const
    {
        if (left)
            left->prepare(store);
        if (right)
            right->prepare(store);
        if (kind == Like && shape != Shape::Pattern && store.kind(column) == ColumnStore::Kind::Text)
            hits.assign(size_t(store.textCount(column)), qint8(-1));
        else
            hits.clear();
    }

    // The ColumnStore counterpart of eval. A NULL cell fails Compare and LIKE whether or not
    // negated, so NOT LIKE also leaves NULL rows out.
    bool evalStore(const ColumnStore& store, int row) const
    {
        switch (kind) {
        case Or: return left->evalStore(store, row) || right->evalStore(store, row);
        case And: return left->evalStore(store, row) && right->evalStore(store, row);
        case Not: return !left->evalStore(store, row);
        case IsNull: return store.isNull(row, column) != negate;
        case Like: {
            if (store.isNull(row, column))
                return false;
            if (shape != Shape::Pattern && store.kind(column) == ColumnStore::Kind::Text) {
                // Rows with the same text share an id, so each distinct text is matched at most
                // once per prepare. A 10,000-row column with 12 distinct texts calls likeFolded at
                // most 12 times.
                const quint32 id = store.textId(row, column);
                if (!hits.empty()) {
                    qint8& hit = hits[id];
                    if (hit < 0)
                        hit = likeFolded(store.foldedText(column, id)) ? 1 : 0;
                    return (hit == 1) != negate;
                }
                // With no cache (prepare gave this node none) the folded text is matched directly
                // each time.
                return likeFolded(store.foldedText(column, id)) != negate;
            }
            return likeText(store.value(row, column).toString()) != negate;
        }
        case Compare: {
            if (store.isNull(row, column) || value.isNull())
                return false;
            int c = 0;
            const ColumnStore::Kind k = store.kind(column);
            const int vt = value.metaType().id();
            // Integer cells against integer literals compare as qint64, exact beyond 2^53. Other
            // int/double mixes use double, and everything else, such as Decimal, date or text
            // cells, goes through compareValues.
            if (k == ColumnStore::Kind::Int && (vt == QMetaType::LongLong || vt == QMetaType::Int)) {
                const qint64 x = store.intAt(row, column), y = value.toLongLong();
                c = x < y ? -1 : (x > y ? 1 : 0);
            } else if ((k == ColumnStore::Kind::Int || k == ColumnStore::Kind::Double)
                       && (vt == QMetaType::LongLong || vt == QMetaType::Int || vt == QMetaType::Double)) {
                const double x = store.doubleAt(row, column), y = value.toDouble();
                c = x < y ? -1 : (x > y ? 1 : 0);
            } else {
                c = compareValues(store.value(row, column), value);
            }
            return compareResult(c);
        }
        }
        return false;
    }

    // The lexer yields only the six operators listed, so the last line handles ">=".
    bool compareResult(int c) const
    {
        if (op == QLatin1String("=")) return c == 0;
        if (op == QLatin1String("<>")) return c != 0;
        if (op == QLatin1String("<")) return c < 0;
        if (op == QLatin1String(">")) return c > 0;
        if (op == QLatin1String("<=")) return c <= 0;
        return c >= 0;
    }

    // Whether this (newer) tree passes only rows that `wider` passes; `positive` is false under
    // an odd number of negations.
    bool narrows(const Node& wider, bool positive) const
    {
        // The trees must match node for node in kind, column, negation and operator. The only
        // loosening accepted is a longer LIKE needle: a new 'abc%' narrows an old 'ab%', because
        // every text starting with abc starts with ab. Under NOT, or in NOT LIKE, inclusion
        // reverses, so only identical needles count.
        if (kind != wider.kind || column != wider.column || negate != wider.negate || op != wider.op)
            return false;
        switch (kind) {
        case Or:
        case And:
            return left->narrows(*wider.left, positive) && right->narrows(*wider.right, positive);
        case Not: return left->narrows(*wider.left, !positive);
        case IsNull: return true;
        // Compare nodes must carry the same literal of the same type, so x > 5 after x > 3 is not
        // recognized as narrower.
        case Compare: return value == wider.value && value.metaType() == wider.value.metaType();
        case Like: {
            if (shape != wider.shape)
                return false;
            if (shape == Shape::Pattern)
                return pattern.pattern() == wider.pattern.pattern();
            if (foldedNeedle == wider.foldedNeedle)
                return true;
            if (!positive || negate)
                return false;
            switch (shape) {
            case Shape::Prefix: return foldedNeedle.startsWith(wider.foldedNeedle);
            case Shape::Suffix: return foldedNeedle.endsWith(wider.foldedNeedle);
            case Shape::Contains: return foldedNeedle.contains(wider.foldedNeedle);
            default: return false;
            }
        }
        }
        return false;
    }

    // Evaluates against a Row of QVariants. An invalid cell counts as NULL for IS NULL and
    // Compare.
    bool eval(const Row& row) const
    {
        switch (kind) {
        case Or: return left->eval(row) || right->eval(row);
        case And: return left->eval(row) && right->eval(row);
        case Not: return !left->eval(row);
        case IsNull: {
            const QVariant& v = row.at(column);
            return (v.isNull() || !v.isValid()) != negate;
        }
        case Like: {
            const QVariant& v = row.at(column);
            if (v.isNull())
                return false;
            return likeText(v.toString()) != negate;
        }
        case Compare: {
            const QVariant& v = row.at(column);
            if (v.isNull() || !v.isValid() || value.isNull())
                return false;
            return compareResult(compareValues(v, value));
        }
        }
        return false;
    }
};

namespace {

// Keeps one lookahead token in m_tok; each step tests it and calls advance to move on. The grammar
// is: or := and {OR and}; and := not {AND not}; not := NOT not | '(' or ')' | condition.
class Parser {
public:
    Parser(const QString& text, const ColumnResolver& columns) : m_lexer(text), m_text(text), m_columns(columns)
    {
        m_tok = m_lexer.next();
    }

    // Tokens left after a complete expression, such as a stray ")", make the whole text fail.
    std::unique_ptr<RowFilter::Node> parseAll()
    {
        auto node = parseOr();
        if (m_tok.kind != Tok::End)
            fail();
        return node;
    }

private:
    using Node = RowFilter::Node;

    // Keywords are identifier tokens compared case-insensitively, so OR, or and Or all work.
    bool keyword(const char* word) const
    {
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void advance() { m_tok = m_lexer.next(); }
    [[noreturn]] void fail() const
    {
        throw DbError(QStringLiteral("Неверное условие фильтра: %1").arg(m_text));
    }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // Left-associative: a OR b OR c builds Or(Or(a, b), c).
    std::unique_ptr<Node> parseOr()
    {
        auto node = parseAnd();
        while (keyword("or")) {
            advance();
            node = binary(Node::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto node = parseNot();
        while (keyword("and")) {
            advance();
            node = binary(Node::And, std::move(node), parseNot());
        }
        return node;
    }

    // NOT covers only the next NOT, parenthesized group or condition, so NOT a AND b means (NOT a)
    // AND b.
    std::unique_ptr<Node> parseNot()
    {
        if (keyword("not")) {
            advance();
            return binary(Node::Not, parseNot(), nullptr);
        }
        if (m_tok.kind == Tok::LParen) {
            advance();
            auto node = parseOr();
            if (m_tok.kind != Tok::RParen)
                fail();
            advance();
            return node;
        }
        return parseCondition();
    }

    // A number with a point becomes a double and one without becomes a qint64, so 5 is LongLong
    // and 5.0 is double. NULL gives a null QVariant, against which every Compare is false; IS NULL
    // is the form that tests for nulls.
    QVariant parseValue()
    {
        QVariant v;
        if (m_tok.kind == Tok::String)
            v = m_tok.text;
        else if (m_tok.kind == Tok::Number)
            v = m_tok.text.contains(QLatin1Char('.')) ? QVariant(m_tok.text.toDouble()) : QVariant(m_tok.text.toLongLong());
        else if (keyword("true"))
            v = true;
        else if (keyword("false"))
            v = false;
        else if (keyword("null"))
            v = QVariant();
        else
            fail();
        advance();
        return v;
    }

    // After a field name the parser accepts IS [NOT] NULL, [NOT] LIKE 'text', or an operator
    // followed by a value. An unknown field raises its own message rather than the generic one.
    std::unique_ptr<Node> parseCondition()
    {
        if (m_tok.kind != Tok::Ident)
            fail();
        const QString name = m_tok.text;
        const int column = m_columns(name);
        if (column < 0)
            throw DbError(QStringLiteral("Поле «%1» не найдено").arg(name));
        advance();
        auto node = std::make_unique<Node>();
        node->column = column;
        if (keyword("is")) {
            advance();
            node->kind = Node::IsNull;
            if (keyword("not")) {
                node->negate = true;
                advance();
            }
            if (!keyword("null"))
                fail();
            advance();
            return node;
        }
        if (keyword("not")) {
            node->negate = true;
            advance();
            if (!keyword("like"))
                fail();
        }
        if (keyword("like")) {
            advance();
            if (m_tok.kind != Tok::String)
                fail();
            setPattern(*node, m_tok.text);
            node->kind = Node::Like;
            advance();
            return node;
        }
        if (m_tok.kind != Tok::Op)
            fail();
        node->kind = Node::Compare;
        node->op = m_tok.text;
        advance();
        node->value = parseValue();
        return node;
    }

    static void setPattern(Node& node, const QString& pattern)
    {
        // '%' and '*' stand for any run of characters; everything else is literal.
        using Shape = Node::Shape;
        static const QRegularExpression wild(QStringLiteral("[%*]"));
        // A single wildcard at either end with none inside selects a plain shape: 'ab%' is Prefix
        // and '%ab%' is Contains. A lone '%' is leading but not trailing (that needs a length
        // above one), which leaves an empty Suffix needle that every non-null text ends with.
        const bool leading = pattern.size() > 0 && wild.match(pattern.left(1)).hasMatch();
        const bool trailing = pattern.size() > 1 && wild.match(pattern.right(1)).hasMatch();
        const QString inner = pattern.mid(leading ? 1 : 0, pattern.size() - (leading ? 1 : 0) - (trailing ? 1 : 0));
        if (!inner.contains(wild)) {
            node.needle = inner;
            node.foldedNeedle = inner.toCaseFolded();
            node.shape = leading && trailing ? Shape::Contains
                       : leading             ? Shape::Suffix
                       : trailing            ? Shape::Prefix
                                             : Shape::Exact;
            return;
        }
        // A wildcard inside the text switches to a regular expression anchored to the whole text:
        // 'a%b' becomes a.*b. DotMatchesEverything lets the wildcard span line breaks.
        QString rx;
        for (QChar ch : pattern) {
            if (ch == QLatin1Char('%') || ch == QLatin1Char('*'))
                rx += QLatin1String(".*");
            else
                rx += QRegularExpression::escape(QString(ch));
        }
        node.pattern = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    }

    Lexer m_lexer;
    QString m_text;
    const ColumnResolver& m_columns;
    Token m_tok;
};

} // namespace

// Nulls come first. Two Decimals compare exactly, two numbers as doubles, and a number against
// text only when both parse as numbers. Dates compare when both read as dates, bools as 0/1, and
// anything else as case-insensitive text. 10 against '9' gives 1; 10 against 'abc' falls through
// to text, where "10" sorts first.
int compareValues(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isDecimal(a) && isDecimal(b))
        return Decimal::compare(a.value<Decimal>(), b.value<Decimal>());
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumeric(a) || isNumeric(b)) {
        bool ok1 = false, ok2 = false;
        const double x = a.toString().toDouble(&ok1), y = b.toString().toDouble(&ok2);
        if (ok1 && ok2)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isTemporal(a) || isTemporal(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::Bool || b.metaType().id() == QMetaType::Bool) {
        const int x = a.toBool(), y = b.toBool();
        // Bools compare as 0/1, so the difference is -1, 0 or 1.
        return x - y;
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

RowFilter::RowFilter() = default;
RowFilter::~RowFilter() = default;
RowFilter::RowFilter(RowFilter&&) noexcept = default;
RowFilter& RowFilter::operator=(RowFilter&&) noexcept = default;

// Blank text yields a filter with no tree, which matches every row. Parse errors throw DbError.
RowFilter RowFilter::parse(const QString& text, const ColumnResolver& columns)
{
    RowFilter filter;
    if (text.trimmed().isEmpty())
        return filter;
    Parser parser(text, columns);
    filter.m_root = parser.parseAll();
    return filter;
}

bool RowFilter::matches(const Row& row) const
{
    return !m_root || m_root->eval(row);
}

// prepare runs before the evaluation so the LIKE caches are sized for this store, and again
// afterwards, which resets them to untested.
bool RowFilter::matches(const ColumnStore& store, int row) const
{
    if (!m_root)
        return true;
    m_root->prepare(store);
    const bool hit = m_root->evalStore(store, row);
    m_root->prepare(store);
    return hit;
}

// Keeps the order of candidates. One prepare covers the whole pass, so each distinct text is
// matched once for all rows.
QVector<int> RowFilter::select(const ColumnStore& store, const QVector<int>& candidates) const
{
    if (!m_root)
        return candidates;
    m_root->prepare(store);
    QVector<int> out;
    out.reserve(candidates.size());
    for (int row : candidates)
        if (m_root->evalStore(store, row))
            out.append(row);
    return out;
}

// With no tree, every index from 0 to rowCount-1 is returned in order.
QVector<int> RowFilter::selectAll(const ColumnStore& store) const
{
    QVector<int> out;
    const int n = store.rowCount();
    out.reserve(n);
    if (!m_root) {
        for (int i = 0; i < n; ++i)
            out.append(i);
        return out;
    }
    m_root->prepare(store);
    for (int i = 0; i < n; ++i)
        if (m_root->evalStore(store, i))
            out.append(i);
    return out;
}

// Any new filter narrows an empty old one, and an empty new filter narrows only an empty old one.
bool RowFilter::narrows(const RowFilter& wider) const
{
    if (!wider.m_root)
        return true;
    return m_root && m_root->narrows(*wider.m_root, true);
}

// Each comma-separated part is a field, optionally followed by ASC or DESC: "name, sum desc" gives
// two keys, the second descending. Empty parts are skipped, and a third word or any other
// direction word throws.
RowSort RowSort::parse(const QString& text, const ColumnResolver& columns)
{
    RowSort sort;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.size() > 2)
            throw DbError(QStringLiteral("Неверный порядок сортировки: %1").arg(text));
        Key key;
        key.column = columns(words[0]);
        if (key.column < 0)
            throw DbError(QStringLiteral("Поле «%1» не найдено").arg(words[0]));
        if (words.size() == 2) {
            if (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                key.descending = true;
            else if (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                throw DbError(QStringLiteral("Неверный порядок сортировки: %1").arg(text));
        }
        sort.m_keys << key;
    }
    return sort;
}

namespace {
// One sort column's keys, computed once: case-folded texts or numbers, with NULLs apart.
struct SortColumn {
    bool descending = false;
    bool numeric = true;
    bool textual = true;
    QVector<QString> texts;
    QVector<double> numbers;
    QVector<bool> nulls;
};
} // namespace

void RowSort::sortIndices(QVector<int>& indices, const QVector<Row>& rows) const
{
    if (m_keys.isEmpty())
        return;
    // Columns holding only texts, or only numbers, get precomputed keys; anything else (dates,
    // mixed values) falls back to comparing the values themselves.
    QVector<SortColumn> keys(m_keys.size());
    for (int k = 0; k < m_keys.size(); ++k) {
        SortColumn& key = keys[k];
        key.descending = m_keys[k].descending;
        const int column = m_keys[k].column;
        // The key vectors are sized by rows.size() and indexed by row number, but only the rows
        // listed in indices are filled.
        key.nulls.resize(rows.size());
        for (int i : indices) {
            const QVariant& v = rows.at(i).at(column);
            if (v.isNull() || !v.isValid()) {
                key.nulls[i] = true;
                continue;
            }
            const int id = v.metaType().id();
            // A column stays textual only if every non-null value is a QString, and numeric only
            // if every one is a number or Decimal. A single other value sends it to compareValues.
            if (id != QMetaType::QString)
                key.textual = false;
            if (!(isNumeric(v)))
                key.numeric = false;
        }
        if (key.textual) {
            key.texts.resize(rows.size());
            for (int i : indices)
                if (!key.nulls[i])
                    key.texts[i] = rows.at(i).at(column).toString().toCaseFolded();
        } else if (key.numeric) {
            key.numbers.resize(rows.size());
            for (int i : indices)
                if (!key.nulls[i])
                    key.numbers[i] = rows.at(i).at(column).toDouble();
        }
    }
    auto compareKey = [&](int k, int a, int b) -> int {
        const SortColumn& key = keys[k];
        const bool an = key.nulls[a], bn = key.nulls[b];
        // NULLs order before every value when ascending; descending moves them to the end.
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        if (key.textual)
            return key.texts[a].compare(key.texts[b]);
        if (key.numeric)
            return key.numbers[a] < key.numbers[b] ? -1 : (key.numbers[a] > key.numbers[b] ? 1 : 0);
        const int column = m_keys[k].column;
        return compareValues(rows.at(a).at(column), rows.at(b).at(column));
    };
    // stable_sort keeps the incoming order of rows that are equal on every key.
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            const int c = compareKey(k, a, b);
            if (c != 0)
                return keys[k].descending ? c > 0 : c < 0;
        }
        return false;
    });
}

void RowSort::sortIndices(QVector<int>& indices, const ColumnStore& store) const
{
    if (m_keys.isEmpty())
        return;
    // Per key one integer or a direct cell comparison: texts by the rank of their folded form,
    // numbers, flags and dates by value, anything else by comparing the values themselves.
    struct Key {
        int column;
        bool descending;
        bool variant;
        std::vector<quint32> ranks; // texts: rank per row
    };
    std::vector<Key> keys;
    keys.reserve(m_keys.size());
    for (const RowSort::Key& k : m_keys) {
        // Text columns get precomputed ranks of their folded texts, so each comparison is between
        // integers. Variant columns use compareValues, and every other kind uses the store's
        // compareCells.
        Key key{k.column, k.descending, store.kind(k.column) == ColumnStore::Kind::Variant, {}};
        if (store.kind(k.column) == ColumnStore::Kind::Text) {
            const std::vector<quint32>& textRanks = store.textRanks(k.column);
            key.ranks.resize(size_t(store.rowCount()));
            for (int i : indices)
                if (!store.isNull(i, k.column))
                    key.ranks[i] = textRanks[store.textId(i, k.column)];
        }
        keys.push_back(std::move(key));
    }
    auto compare = [&](const Key& key, int a, int b) -> int {
        const bool an = store.isNull(a, key.column), bn = store.isNull(b, key.column);
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        if (!key.ranks.empty())
            return key.ranks[a] < key.ranks[b] ? -1 : (key.ranks[a] > key.ranks[b] ? 1 : 0);
        if (key.variant)
            return compareValues(store.value(a, key.column), store.value(b, key.column));
        return store.compareCells(key.column, a, b);
    };
    auto less = [&](int a, int b) {
        for (const Key& key : keys) {
            const int c = compare(key, a, b);
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return false;
    };
    // The is_sorted check costs one linear pass and skips the sort entirely when the order already
    // holds.
    if (std::is_sorted(indices.begin(), indices.end(), less))
        return;
    std::stable_sort(indices.begin(), indices.end(), less);
}

// Orders two rows key by key through compareValues alone, with no precomputed keys; the first key
// that differs decides.
bool RowSort::less(const Row& a, const Row& b) const
{
    for (const Key& key : m_keys) {
        const int c = compareValues(a.at(key.column), b.at(key.column));
        if (c != 0)
            return key.descending ? c > 0 : c < 0;
    }
    return false;
}
