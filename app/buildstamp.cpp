/*
 * Turns the compiler's build date and time texts into integers that compare in build order, and
 * keeps the registered texts in two file-level strings that read "?" until setTexts runs. Numbers
 * are read at fixed positions by digits, which never fails, so a short or garbled text gives zeros
 * instead of an error.
 */
#include "app/buildstamp.h"

namespace buildstamp {
namespace {

QString g_dateText = QStringLiteral("?");
QString g_timeText = QStringLiteral("?");

// The number in text[from, from + count): blanks and other non-digits count as 0.
int digits(QStringView text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        // Past the end, the null QChar is no digit and counts as 0; a blank-padded day " 4" gives
        // 0 * 10 + 4 = 4.
        const QChar ch = i < text.size() ? text.at(i) : QChar();
        value = value * 10 + (ch.isDigit() ? ch.digitValue() : 0);
    }
    return value;
}

int monthNumber(QStringView name)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (name == QLatin1String(months[m]))
            return m + 1;
    return 1;
}

} // namespace

int dateFromText(QStringView text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('?')))
        return 1900 * 10000 + 1 * 100 + 1;
    // "Mmm dd yyyy": month at 0, day at 4 (blank-padded), year at 7.
    const int month = monthNumber(text.left(3));
    const int day = digits(text, 4, 2);
    const int year = digits(text, 7, 4);
    // "Sep 14 2023" gives 2023 * 10000 + 9 * 100 + 14 = 20230914.
    return year * 10000 + month * 100 + day;
}

int timeFromText(QStringView text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('?')))
        return 0;
    // "11:15:37" gives 11 * 3600 + 15 * 60 + 37 = 40537.
    return digits(text, 0, 2) * 3600 + digits(text, 3, 2) * 60 + digits(text, 6, 2);
}

void setTexts(const QString& dateText, const QString& timeText)
{
    g_dateText = dateText;
    g_timeText = timeText;
}

QString dateText() { return g_dateText; }
QString timeText() { return g_timeText; }

} // namespace buildstamp
