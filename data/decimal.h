#pragma once
#include <QMetaType>
#include <QString>
#include <QStringView>

// Puts the database's decimal delimiter into a number text on its way into SQL: the first
// comma (or, when there is none, the first point) is replaced by the whole delimiter; an
// empty text becomes "0"; everything else is left as it is.
QString normalizeDecimal(const QString& text, const QString& delimiter);

// An exact decimal number as the database hands it over ("12.5000", "-0.1234567",
// "99999999999999999999", "NaN"): numeric columns are read into this, never into a double,
// so a value read, shown and written back stays the same to the last digit.
//
// The digits after the point are kept as the column gives them (a money column's four
// decimals); text() returns them all, toString() the value without trailing zeros ("2",
// "12.5"), which is what a QVariant holding a Decimal converts to. QVariant conversions to
// double, integers and bool work too (registered on first use).
class Decimal {
public:
    Decimal() = default;
    // A number text in the database's form: optional minus, digits, optional point and digits,
    // or NaN/Infinity. Anything else gives an invalid Decimal.
    static Decimal fromText(QStringView text);
    static Decimal fromText(const QString& text) { return fromText(QStringView(text)); }
    static Decimal fromText(const char* text) { return fromText(QString::fromLatin1(text)); }
    static Decimal fromText(const char* text, qsizetype size);
    static Decimal fromParts(qint64 mantissa, int scale); // mantissa × 10^-scale, scale ≥ 0

    bool isValid() const { return !m_text.isEmpty(); }
    bool isFinite() const;
    QString text() const { return m_text; }  // as given, with the column's decimals
    QString toString() const;                // the value, trailing zeros dropped
    int scale() const;                       // digits after the point as given
    double toDouble() const;
    qint64 toLongLong(bool* ok = nullptr) const; // rounded half away from zero

    // Russian form for people: decimal comma, non-breaking group separators; decimals < 0 shows
    // the digits as given, otherwise rounds half away from zero to that many.
    QString toDisplay(int decimals = -1) const;
    // Rounded half away from zero to `decimals` digits after the point (point form).
    Decimal rounded(int decimals) const;

    // Orders by value: -1, 0 or 1. NaN sorts after every number, as the database sorts it.
    static int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return compare(a, b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

    // Makes QVariant conversions of Decimal to text, numbers and bool available. Cheap after
    // the first call; called wherever Decimal values are put into QVariants.
    static void registerType();

private:
    QString m_text; // canonical: "-"? digits ("." digits)?, or "NaN", "Infinity", "-Infinity"
};

Q_DECLARE_METATYPE(Decimal)
