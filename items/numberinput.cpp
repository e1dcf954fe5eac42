/*
 * Supports edit boxes that hold numbers. The validators limit which characters can be typed, and
 * editText shows a field's value with a comma as the decimal mark. parseNormalized reads a box's
 * text back into a double and throws DbError when the text is not a number.
 */
#include "items/numberinput.h"
#include "data/dataset.h"
#include "data/dberror.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace numberinput {

void acceptDecimal(QLineEdit* box)
{
    // Only the characters are checked: "1,2,3" can be typed and is rejected later by
    // parseNormalized.
    static const QRegularExpression chars(QStringLiteral("[0-9.,]*"));
    box->setValidator(new QRegularExpressionValidator(chars, box));
}

void acceptDigits(QLineEdit* box)
{
    static const QRegularExpression chars(QStringLiteral("[0-9]*"));
    box->setValidator(new QRegularExpressionValidator(chars, box));
}

QString editText(const Field& field)
{
    if (field.isNull())
        return {};
    const QVariant value = field.value();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // 2.5 gives "2.500000", then "2.5", then "2,5". 3.0 gives "3." and then "3". -0.0000001
        // gives "-0.000000", then "-0", which becomes "0".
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

double parseNormalized(const QString& text, const QString& delimiter)
{
    QString plain = text.trimmed();
    const QChar mark = delimiter.isEmpty() ? QLatin1Char('.') : delimiter.at(0);
    // With delimiter "," the text "1,5" reads as 1.5, while "1.5" becomes empty and throws. An
    // empty delimiter means a point.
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
