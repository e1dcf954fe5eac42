#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Text pieces of built SQL statements, in one place: every value the screens splice into a
// statement passes through here, so quoting and date forms are the same everywhere.
namespace sql {

// 'text' with apostrophes doubled, so a name such as O'Brien is stored as typed. Every
// connection runs with standard_conforming_strings on, so a backslash is an ordinary character
// and doubling apostrophes is the whole of the quoting. A text holding the character of code 0,
// which no database text can hold, is refused with DbError.
QString quote(const QString& text);

// Throws DbError with a plain message when the text holds the character of code 0.
void refuseNul(const QString& text);

// The user-facing date text, dd.MM.yyyy (the database reads day.month.year).
QString dateText(const QDate& date);
QDate parseDateText(const QString& text);

// A date as a quoted SQL literal: '31.12.2026'.
QString date(const QDate& date);

// Whether a value holds a number (integer or floating) rather than text, date or flag.
bool isNumber(const QVariant& value);

// Any value as an SQL literal: NULL, numbers as they are, booleans true/false, dates and
// times in ISO form (unambiguous whatever the datestyle), everything else quoted.
QString literal(const QVariant& value);

} // namespace sql
