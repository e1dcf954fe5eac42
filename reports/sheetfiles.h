#pragma once
#include <QString>

class Sheet;

// A sheet written to a file as it stands: its heading lines, the column titles, then the rows.
// Failures (a folder that cannot be written, a full disk, too many rows for a spreadsheet)
// throw std::runtime_error with a message for the user; a failed write leaves no file.
namespace sheetfiles {

// An Excel workbook of one worksheet, streamed row by row (libxlsxwriter's constant-memory
// mode, so the memory does not grow with the rows): numbers as numbers with the grid's
// decimals, dates as dates, column titles bold, column widths as on the screen.
void writeXlsx(const Sheet& sheet, const QString& path);

// Text separated by semicolons, as a Russian spreadsheet opens it: UTF-8 with a byte-order
// mark, decimal comma without group separators, dates dd.MM.yyyy, lines ending in CR LF;
// fields holding a semicolon, a quote or a line break are quoted (quotes doubled), and a text
// that a spreadsheet would take for a formula gets a leading apostrophe.
void writeCsv(const Sheet& sheet, const QString& path);

// The rows a worksheet holds at most (heading and titles included).
inline constexpr int kMaxXlsxRows = 1048576;

} // namespace sheetfiles
