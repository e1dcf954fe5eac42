#include "data/decimal.h"

#include <QLocale>
#include <QVariant>
#include <cmath>
#include <limits>

// Only the first comma is replaced, or the first point when there is no comma. "1,5" with
// delimiter "." gives "1.5", and text with neither is returned unchanged.
QString normalizeDecimal(const QString& text, const QString& delimiter)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    qsizetype at = text.indexOf(QLatin1Char(','));
    if (at < 0)
        at = text.indexOf(QLatin1Char('.'));
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, 1, delimiter);
    return result;
}

namespace {

// The parts of a finite canonical text: sign, integer digits (no leading zeros but one), the
// digits after the point as given.
struct Parts {
    bool negative = false;
    QStringView integer;
    QStringView fraction;
};

// Expects finite canonical text and does no validation. "-12.50" gives negative, integer "12" and
// fraction "50". The views point into the argument, so the string must outlive the Parts.
Parts split(const QString& text)
{
    Parts p;
    QStringView v(text);
    if (v.startsWith(QLatin1Char('-'))) {
        p.negative = true;
        v = v.mid(1);
    }
    const qsizetype point = v.indexOf(QLatin1Char('.'));
    p.integer = point < 0 ? v : v.left(point);
    p.fraction = point < 0 ? QStringView() : v.mid(point + 1);
    return p;
}

enum class Special { None, NaN, PlusInf, MinusInf };

// Canonical finite text always ends in a digit, so any other last character means a special word.
// Exact "NaN" is told apart from the infinities by text, and the two infinities by their leading
// minus. Empty text (invalid) counts as None.
Special special(const QString& text)
{
    if (text.isEmpty())
        return Special::None;
    const QChar c = text.back();
    if (c.isDigit())
        return Special::None;
    if (text == QLatin1String("NaN"))
        return Special::NaN;
    return text.startsWith(QLatin1Char('-')) ? Special::MinusInf : Special::PlusInf;
}

// Compares two non-negative digit strings of equal meaning (integer parts without leading
// zeros, or fractions compared left to right with missing digits as zeros).
int compareMagnitude(const Parts& a, const Parts& b)
{
    // Integer length decides first; this is sound only because leading zeros were stripped, so
    // "100" beats "99" on length alone.
    if (a.integer.size() != b.integer.size())
        return a.integer.size() < b.integer.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.integer.size(); ++i)
        if (a.integer[i] != b.integer[i])
            return a.integer[i] < b.integer[i] ? -1 : 1;
    // Missing fraction digits count as zeros, so "1.5" and "1.50" compare equal.
    const qsizetype n = std::max(a.fraction.size(), b.fraction.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = i < a.fraction.size() ? a.fraction[i] : QLatin1Char('0');
        const QChar y = i < b.fraction.size() ? b.fraction[i] : QLatin1Char('0');
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// True also for empty parts. fromText uses it to drop the sign of a zero such as "-0.000".
bool isZero(const Parts& p)
{
    for (QChar c : p.integer)
        if (c != QLatin1Char('0'))
            return false;
    for (QChar c : p.fraction)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

// Accepts an optional sign, ASCII digits and at most one point; either side of the point may be
// empty, but not both. "+007.50" becomes "7.50", ".5" becomes "0.5" and "5." becomes "5". Fraction
// digits are kept as given, trailing zeros included.
Decimal Decimal::fromText(QStringView text)
{
    Decimal d;
    if (text == QLatin1String("NaN") || text == QLatin1String("Infinity") || text == QLatin1String("-Infinity")) {
        d.m_text = text.toString();
        return d;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype intStart = i;
    // The code-point check keeps only 0–9, because isDigit also accepts digits of other scripts.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    QStringView integer = text.mid(intStart, i - intStart);
    QStringView fraction;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        const qsizetype fracStart = ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        fraction = text.mid(fracStart, i - fracStart);
    }
    // Any leftover character, such as a second point or a space, or a text that is only a sign or
    // a point, leaves the result invalid (empty text).
    if (i != text.size() || (integer.isEmpty() && fraction.isEmpty()))
        return d; // not a number text
    // Stops at one digit, so "000" becomes "0" rather than empty.
    while (integer.size() > 1 && integer.front() == QLatin1Char('0'))
        integer = integer.mid(1);
    QString out;
    out.reserve(integer.size() + fraction.size() + 3);
    if (negative)
        out += QLatin1Char('-');
    out += integer.isEmpty() ? QStringView(u"0") : integer;
    if (!fraction.isEmpty()) {
        out += QLatin1Char('.');
        out += fraction;
    }
    if (negative && isZero(split(out)))
        out.remove(0, 1); // no negative zero
    d.m_text = out;
    return d;
}

Decimal Decimal::fromText(const char* text, qsizetype size)
{
    return fromText(QString::fromLatin1(text, size));
}

// Digits are produced least significant first, then padded with zeros so at least one digit comes
// before the point. fromParts(5, 3) collects 5,0,0,0 and reads back as "0.005"; fromParts(-1234,
// 2) gives "-12.34". A zero mantissa is never negative, so no "-0" can arise.
Decimal Decimal::fromParts(qint64 mantissa, int scale)
{
    const bool negative = mantissa < 0;
    // Negating through unsigned arithmetic also handles the minimum qint64, whose magnitude does
    // not fit in a qint64.
    quint64 magnitude = negative ? quint64(0) - quint64(mantissa) : quint64(mantissa);
    char digits[32];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    while (n < scale + 1)
        digits[n++] = '0';
    QString out;
    out.reserve(n + 2);
    if (negative)
        out += QLatin1Char('-');
    for (int i = n - 1; i >= 0; --i) {
        out += QLatin1Char(digits[i]);
        if (i == scale && scale > 0)
            out += QLatin1Char('.');
    }
    Decimal d;
    d.m_text = out;
    return d;
}

bool Decimal::isFinite() const
{
    return isValid() && special(m_text) == Special::None;
}

// Counts the characters after the point, so "12.5000" has scale 4. Specials and invalid values
// give 0.
int Decimal::scale() const
{
    if (!isFinite())
        return 0;
    const qsizetype point = m_text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(m_text.size() - point - 1);
}

// Zeros are cut only when a point exists, so "100" stays "100". "12.5000" gives "12.5" and "2.000"
// gives "2".
QString Decimal::toString() const
{
    if (!isFinite() || !m_text.contains(QLatin1Char('.')))
        return m_text;
    QString text = m_text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The specials map to the matching IEEE values, and an invalid Decimal gives 0.0.
double Decimal::toDouble() const
{
    switch (special(m_text)) {
    case Special::NaN: return std::numeric_limits<double>::quiet_NaN();
    case Special::PlusInf: return std::numeric_limits<double>::infinity();
    case Special::MinusInf: return -std::numeric_limits<double>::infinity();
    case Special::None: break;
    }
    return isValid() ? m_text.toDouble() : 0.0;
}

// Rounds to a whole number first: "2.5" gives 3 and "-2.5" gives -3. A value outside qint64 sets
// *ok to false and returns 0.
qint64 Decimal::toLongLong(bool* ok) const
{
    if (ok)
        *ok = false;
    if (!isFinite())
        return 0;
    const Decimal whole = rounded(0);
    bool fits = false;
    const qint64 value = whole.m_text.toLongLong(&fits);
    if (ok)
        *ok = fits;
    return fits ? value : 0;
}

// Joins the integer digits and the kept fraction digits into one digit string, padding with zeros
// when fewer decimals exist. Only the first dropped digit decides, and the sign is added
// afterwards, so rounding goes half away from zero. "9.96" to one decimal gives "99", the carry
// makes "100", and the result is "10.0".
Decimal Decimal::rounded(int decimals) const
{
    if (!isFinite() || decimals < 0)
        return *this;
    const Parts p = split(m_text);
    QString digits = p.integer.toString() + p.fraction.left(decimals).toString();
    for (qsizetype i = p.fraction.size(); i < decimals; ++i)
        digits += QLatin1Char('0');
    const bool up = p.fraction.size() > decimals && p.fraction[decimals] >= QLatin1Char('5');
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits[i] == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    QString out = p.negative ? QStringLiteral("-") : QString();
    out += digits.left(digits.size() - decimals);
    if (decimals > 0)
        out += QLatin1Char('.') + digits.right(decimals);
    // Passing through fromText again removes a negative zero: "-0.04" to one decimal builds
    // "-0.0", which becomes "0.0".
    return fromText(out);
}

// Rounds first, then puts the Russian group separator before every third integer digit from the
// right, with the Russian minus and decimal comma. "-1234567.5" with 2 decimals shows as -1 234
// 567,50, separators included.
QString Decimal::toDisplay(int decimals) const
{
    if (!isValid())
        return {};
    if (!isFinite())
        return m_text;
    // Statics, so the locale and its separators are computed once per process.
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    static const QString group = ru.groupSeparator();
    static const QString point = ru.decimalPoint();
    static const QString minus = ru.negativeSign();
    const Decimal shown = rounded(decimals);
    const Parts p = split(shown.m_text);
    QString out;
    out.reserve(shown.m_text.size() + 8);
    if (p.negative)
        out += minus;
    const qsizetype n = p.integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += group;
        out += p.integer[i];
    }
    if (!p.fraction.isEmpty()) {
        out += point;
        out += p.fraction;
    }
    return out;
}

// Specials are ranked -Infinity, then finite, then +Infinity, then NaN, and two specials of the
// same rank are equal, so NaN equals NaN. An invalid value ranks like a finite one against
// specials and below every valid finite value. Otherwise the sign decides, then the magnitude,
// reversed for negatives: -2 < -1.5 because 2 > 1.5.
int Decimal::compare(const Decimal& a, const Decimal& b)
{
    const Special sa = special(a.m_text), sb = special(b.m_text);
    auto rank = [](Special s) { return s == Special::MinusInf ? -1 : s == Special::None ? 0 : s == Special::PlusInf ? 1 : 2; };
    if (sa != Special::None || sb != Special::None) {
        const int ra = rank(sa), rb = rank(sb);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        if (ra != 0)
            return 0;
    }
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid() ? 0 : (a.isValid() ? 1 : -1);
    const Parts pa = split(a.m_text), pb = split(b.m_text);
    if (pa.negative != pb.negative)
        return pa.negative ? -1 : 1;
    const int c = compareMagnitude(pa, pb);
    return pa.negative ? -c : c;
}

void Decimal::registerType()
{
    // The static initializer runs the registrations once, under C++ rules for initializing
    // function-local statics; later calls only read the flag.
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, float>([](const Decimal& d) { return float(d.toDouble()); });
        // The integer converters go through toLongLong, so they round half away from zero and give
        // 0 for specials and out-of-range values.
        QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) { return qlonglong(d.toLongLong()); });
        QMetaType::registerConverter<Decimal, qulonglong>([](const Decimal& d) { return qulonglong(d.toLongLong()); });
        QMetaType::registerConverter<Decimal, int>([](const Decimal& d) { return int(d.toLongLong()); });
        QMetaType::registerConverter<Decimal, uint>([](const Decimal& d) { return uint(d.toLongLong()); });
        // Any valid value other than zero is true, NaN and the infinities included.
        QMetaType::registerConverter<Decimal, bool>([](const Decimal& d) {
            return d.isValid() && Decimal::compare(d, Decimal::fromParts(0, 0)) != 0;
        });
        QMetaType::registerConverter<Decimal, QByteArray>([](const Decimal& d) { return d.toString().toLatin1(); });
        return true;
    }();
    Q_UNUSED(registered);
}
