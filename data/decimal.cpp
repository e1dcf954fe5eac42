#include "data/decimal.h"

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
