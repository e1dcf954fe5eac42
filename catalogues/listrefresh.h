#pragma once
#include <QString>

class Dataset;

// Re-reading a list after a change that has already reached the database.
namespace listrefresh {

// Closes and opens `list`. When only that fails, the user is told what was done (`done`,
// "Строка записана") and that the list could not be re-read, with the server's text: a plain
// error there would read as a failed save and invite a second one. Returns whether the list
// was re-read.
bool afterChange(Dataset* list, const QString& done);

// Closes and opens `list` and goes back to the row it was on, or to its last row when the
// list has become shorter (nothing when it is empty now).
void reopenKeepingRow(Dataset* list);

inline const QString kSaved = QStringLiteral("Строка записана");
inline const QString kDeleted = QStringLiteral("Строка удалена");

} // namespace listrefresh
