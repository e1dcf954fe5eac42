#pragma once
#include <QKeySequence>
#include <QString>

class DbGrid;
class QAction;

// Export of a list to a spreadsheet file, the same way from every grid of the program: the
// grid's context menu and its key (Ctrl+E) ask for a file and write what the grid shows, in
// its order, filter and sort. XLSX or CSV by the file's extension.
namespace gridexport {

inline const QKeySequence kKey = QKeySequence(Qt::CTRL | Qt::Key_E);
inline const QString kCaption = QStringLiteral("Экспорт в Excel / CSV…");

// Gives a grid its export action (context menu and key). Called once by every grid.
QAction* attach(DbGrid* grid);

// Asks for a file (the screen's caption and today's date suggest its name) and writes the
// grid's sheet there; a written file is reported. Errors are thrown for the caller's guard.
void exportGrid(DbGrid* grid);

// Writes the grid's sheet to `path`: CSV when the name ends in .csv, XLSX otherwise.
void writeGrid(const DbGrid* grid, const QString& path);

} // namespace gridexport
