/*
 * A QDateEdit that starts on today, uses Russian locale with weeks starting on Monday, offers a
 * calendar popup, and lets Tab leave the field.
 */
#include "ui/datepicker.h"

#include <QCalendarWidget>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    calendarWidget()->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    setLocale(QLocale(QLocale::Russian, QLocale::Russia));
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Calling QWidget's version skips QDateTimeEdit's own handling, in which Tab steps between the
    // day, month and year sections.
    return QWidget::focusNextPrevChild(next);
}
