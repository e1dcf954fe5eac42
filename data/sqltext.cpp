/*
 * Turns values into SQL literal text and checks texts before they are spliced into statements.
 * quote is the base: it runs refuseNul first, so date and every quoted branch of literal also
 * refuse the code-0 character. literal chooses a form by the QVariant's type id and uses isNumber
 * to let numbers through without quotes.
 */
#include "data/sqltext.h"
#include "data/dberror.h"

namespace sql {

void refuseNul(const QString& text)
{
    if (text.contains(QChar(0)))
        throw DbError(QStringLiteral("Текст содержит недопустимый символ (код 0) и не может быть записан в базу "
                                     "данных. Уберите этот символ и повторите."));
}

QString quote(const QString& text)
{
    refuseNul(text);
    QString doubled = text;
    // Each apostrophe is doubled before the outer quotes are added: O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QDate parseDateText(const QString& text)
{
    // Trimming lets a date typed with surrounding blanks still parse; text that does not fit
    // dd.MM.yyyy gives an invalid QDate.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QString date(const QDate& date)
{
    return quote(dateText(date));
}

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString literal(const QVariant& value)
{
    // An invalid QVariant and a typed null both become NULL.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (isNumber(value)) {
        const int id = value.metaType().id();
        // Floating values get 17 significant digits so the server reads back the same double: 0.1
        // is sent as 0.10000000000000001. Integers go out through toString.
        return id == QMetaType::Double || id == QMetaType::Float ? QString::number(value.toDouble(), 'g', 17)
                                                                 : value.toString();
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate:
        return quote(value.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return quote(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    default:
        return quote(value.toString());
    }
}

} // namespace sql
