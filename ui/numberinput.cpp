#include "ui/numberinput.h"
#include "data/dataset.h"
#include "data/dberror.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace numberinput {

namespace {
// Limits of the server's types: numeric(15,4) keeps 11 digits before the mark; a numeric
// without precision takes up to 131072 digits before the mark and 16383 after it.
constexpr int kMoneyDigits = 11;
constexpr int kMoneyScale = 4;
constexpr int kDecimalDigits = 131072;
constexpr int kDecimalScale = 16383;
const QString kIntegerMax = QStringLiteral("2147483647");

QString withoutLeadingZeros(const QString& digits)
{
    qsizetype at = 0;
    while (at < digits.size() && digits.at(at) == QLatin1Char('0'))
        ++at;
    return digits.mid(at);
}

// The server rounds a money value to 4 decimals; 99999999999,99995 becomes 100000000000.
bool moneyTooLarge(const QString& whole, const QString& fraction)
{
    if (whole.size() != kMoneyDigits)
        return whole.size() > kMoneyDigits;
    const bool allNines = whole.count(QLatin1Char('9')) == whole.size();
    return allNines && fraction.size() > kMoneyScale && fraction.left(kMoneyScale) == QStringLiteral("9999")
        && fraction.at(kMoneyScale) >= QLatin1Char('5');
}
} // namespace

void acceptDecimal(QLineEdit* box)
{
    static const QRegularExpression chars(QStringLiteral("[0-9.,]*"));
    box->setValidator(new QRegularExpressionValidator(chars, box));
}

void acceptDigits(QLineEdit* box)
{
    static const QRegularExpression chars(QStringLiteral("[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(chars, box));
}

void accept(QLineEdit* box, Kind kind)
{
    // Every character typed stays in the box: a number box that silently dropped a minus, an
    // exponent or a decimal mark would store another number than the one typed. The save
    // checks the whole text (problem()) and refuses it with a message.
    box->setValidator(nullptr);
    box->setInputMethodHints(kind == Kind::Integer ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
}

QString editText(const Field& field)
{
    if (field.isNull())
        return {};
    const QVariant value = field.value();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'f', 6);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    default:
        return field.asString().trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
    }
}

QString problem(const QString& text, Kind kind, const QString& label)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]*)(?:[.,]([0-9]*))?$"));
    const QString plain = text.trimmed();
    if (plain.isEmpty())
        return {};
    const QRegularExpressionMatch match = shape.match(plain);
    const QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return QStringLiteral("В поле «%1» должно быть число: цифры и не больше одного знака «,» или «.», например 12,5.")
            .arg(label);
    const QString significant = withoutLeadingZeros(whole);
    switch (kind) {
    case Kind::Integer:
        if (match.capturedLength(2) > 0 || plain.contains(QLatin1Char(',')) || plain.contains(QLatin1Char('.')))
            return QStringLiteral("В поле «%1» должно быть целое число.").arg(label);
        if (significant.size() > kIntegerMax.size()
            || (significant.size() == kIntegerMax.size() && significant > kIntegerMax))
            return QStringLiteral("Число в поле «%1» слишком велико: не больше %2.").arg(label, kIntegerMax);
        break;
    case Kind::Money:
        if (moneyTooLarge(significant, fraction))
            return QStringLiteral("Число в поле «%1» слишком велико: до запятой не больше %2 цифр.")
                .arg(label)
                .arg(kMoneyDigits);
        // The column keeps four decimals: more would be rounded away without a word.
        if (fraction.size() > kMoneyScale && fraction.mid(kMoneyScale).count(QLatin1Char('0')) != fraction.size() - kMoneyScale)
            return QStringLiteral("В поле «%1» не больше %2 знаков после запятой.").arg(label).arg(kMoneyScale);
        break;
    case Kind::Decimal:
        if (significant.size() > kDecimalDigits || fraction.size() > kDecimalScale)
            return QStringLiteral("Число в поле «%1» слишком длинное.").arg(label);
        break;
    }
    return {};
}

bool isPositive(const QString& text)
{
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9'))
            return true;
    }
    return false;
}

double parseNormalized(const QString& text, const QString& delimiter)
{
    QString plain = text.trimmed();
    const QChar mark = delimiter.isEmpty() ? QLatin1Char('.') : delimiter.at(0);
    if (mark != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            plain.clear(); // a point is no decimal mark here: not a number
        else
            plain.replace(mark, QLatin1Char('.'));
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("«%1» не является числом").arg(text));
    return value;
}

} // namespace numberinput
