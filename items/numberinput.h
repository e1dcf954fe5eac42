#pragma once
#include <QString>

class Field;
class QLineEdit;

// Number boxes of the item and operation dialogs.
namespace numberinput {

// The box takes only the digits 0-9, comma and point as typed characters; other characters
// are dropped. Editing keys (Backspace, arrows) keep working.
void acceptDecimal(QLineEdit* box);
// The box takes only the digits 0-9.
void acceptDigits(QLineEdit* box);

// A stored number as a user types it into a box: comma as decimal mark, no group separators,
// no trailing zeros ("12,5", "3", ""). The text then goes back into SQL through
// normalize_decimal unchanged in value.
QString editText(const Field& field);

// Reads a text that has been through normalize_decimal as a number whose decimal mark is the
// first character of `delimiter`. Throws DbError when the text is not a number.
double parseNormalized(const QString& text, const QString& delimiter);

} // namespace numberinput
