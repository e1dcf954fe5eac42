#pragma once
#include <QString>
#include <QStringList>

// The program's style manager: the system's own look "Windows" and the ready-made named styles
// compiled into the program, applied to the whole application by name.
namespace styles {

// The name of the system's own look (on Linux: the Qt style and palette the program started with).
inline const QString kSystemStyle = QStringLiteral("Windows");

// "Windows" and every ready-made style, sorted alphabetically (case-insensitive).
QStringList names();
bool exists(const QString& name);

// Applies a style to the whole application. An unknown name leaves the look as it is and shows
// the style manager's error dialog; returns whether the style was applied.
bool apply(const QString& name);

// The name of the style in use ("Windows" until another is applied).
QString current();

} // namespace styles
