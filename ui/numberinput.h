#pragma once
#include <QString>

class Field;
class QLineEdit;

// Number boxes of the dialogs: what they take as typed, how a stored number is shown in them,
// and the one check a box's text passes before it goes into a statement.
namespace numberinput {

// What the column behind a box can hold.
enum class Kind {
    Decimal, // numeric without a declared precision: masses, lengths, consumptions
    Money,   // t_money, numeric(15,4): at most 11 digits before the decimal mark
    Integer, // integer: whole numbers up to 2147483647
};

// The box takes only the digits 0-9, comma and point as typed characters; other characters
// are dropped. Editing keys (Backspace, arrows) keep working.
void acceptDecimal(QLineEdit* box);
// The box takes only the digits 0-9.
void acceptDigits(QLineEdit* box);
// A number box of the given kind: it keeps every character typed (nothing is dropped without
// a word); the save checks the text with problem() and refuses what is not such a number.
void accept(QLineEdit* box, Kind kind);

// A stored number as a user types it into a box: comma as decimal mark, no group separators,
// no trailing zeros ("12,5", "3", ""). The text then goes back into SQL through
// normalize_decimal unchanged in value.
QString editText(const Field& field);

// Why the text of the box labelled `label` cannot be written as a number of this kind, in
// words for the user; empty when it can. Blanks around the number are allowed and an empty
// text is a number (it is written as 0). A number is digits with at most one decimal mark
// (comma or point) and at least one digit: "1.000,5", "1,2,3", "," and "." are refused, and
// so is a number too large for its column or, for money, with more than its four decimals.
QString problem(const QString& text, Kind kind, const QString& label);

// Whether a text that passed problem() is a number above zero (it holds a digit other than 0).
bool isPositive(const QString& text);

// Reads a text that has been through normalize_decimal as a number whose decimal mark is the
// first character of `delimiter`. Throws DbError when the text is not a number.
double parseNormalized(const QString& text, const QString& delimiter);

} // namespace numberinput
