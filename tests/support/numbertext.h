#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Grids show numeric values exactly, with the scale the server gives them ("25,0", money
// "6,0000"). Tests about what a list holds, not about its number format, compare the value
// without trailing zeros.
inline QString plainNumber(QString text)
{
    if (text.contains(QLatin1Char(',')))
        text.remove(QRegularExpression(QStringLiteral(",?0+$")));
    return text;
}

inline QStringList plainNumbers(QStringList texts)
{
    for (QString& t : texts)
        t = plainNumber(t);
    return texts;
}
