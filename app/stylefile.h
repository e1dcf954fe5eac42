#pragma once
#include <QString>

// The per-user file t_style.txt naming the visual style to apply at start: one line, the style's
// name. It lives in the program's own folder of per-user settings (~/.config/zorvek-erp/ on
// Linux), which is created when missing.
namespace stylefile {

QString path();

// The style to apply at start. A missing file, an empty one or one whose first line is empty
// gives "Windows", and the file is written anew with that single line. Throws
// std::runtime_error with the reason when the file cannot be written.
QString readOrCreate();

// Writes the file anew with the single line `name`; throws std::runtime_error on failure.
void write(const QString& name);

} // namespace stylefile
