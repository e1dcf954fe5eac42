/*
 * Exports the rows any grid shows to a spreadsheet file. attach gives a grid an action, reachable
 * from the context menu and the key, whose trigger runs exportGrid inside guarded. exportGrid asks
 * for a path, completes its extension, remembers its folder and calls writeGrid. writeGrid builds
 * a Sheet from the grid and writes CSV or XLSX depending on the path's ending.
 */
#include "reports/gridexport.h"
#include "reports/sheet.h"
#include "reports/sheetfiles.h"
#include "ui/dbgrid.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace gridexport {
namespace {

const QString kXlsxFilter = QStringLiteral("Книга Excel (*.xlsx)");
const QString kCsvFilter = QStringLiteral("Текст CSV, разделитель «;» (*.csv)");

// The folder the last export went to, for the next one during the run.
QString& lastFolder()
{
    // Initialised to the documents folder on first use and updated after every chosen path; it
    // lasts only for the process run.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

// A file name made of the caption: without the screen number and characters no file system takes.
QString suggestedName(const QString& caption)
{
    QString name = caption;
    // Example: "Склад A/B (7)" loses " (7)", then the slash becomes a space and simplified gives
    // "Склад A B". A space and today's date as yyyy-MM-dd are appended after that.
    static const QRegularExpression number(QStringLiteral("\\s*\\(\\d+\\)\\s*$"));
    name.remove(number);
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|]+"));
    name.replace(bad, QStringLiteral(" "));
    name = name.simplified();
    // An empty caption, or one made only of removed characters, falls back to "Список".
    if (name.isEmpty())
        name = QStringLiteral("Список");
    return name + QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

bool isCsv(const QString& path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

} // namespace

QAction* attach(DbGrid* grid)
{
    auto* action = new QAction(kCaption, grid);
    action->setObjectName(QStringLiteral("ExportAction"));
    action->setShortcut(kKey);
    // The key fires only while focus is in this grid or its children, so several grids in one
    // window do not compete for it.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(QStringLiteral("Сохранить список в файл Excel или CSV (%1)").arg(kKey.toString(QKeySequence::NativeText)));
    // Errors thrown by exportGrid end in guarded, inside the slot.
    QObject::connect(action, &QAction::triggered, grid, [grid] { guarded([grid] { exportGrid(grid); }); });
    grid->addAction(action);
    // With this policy the context menu lists the grid's actions, which puts the export there.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

void exportGrid(DbGrid* grid)
{
    // getSaveFileName writes the filter the user picked back into this variable.
    QString filter = kXlsxFilter;
    const QString suggested = QDir(lastFolder()).filePath(suggestedName(grid->window()->windowTitle()) + QStringLiteral(".xlsx"));
    QString path = QFileDialog::getSaveFileName(grid->window(), QStringLiteral("Экспорт списка"), suggested,
                                                kXlsxFilter + QStringLiteral(";;") + kCsvFilter, &filter);
    if (path.isEmpty())
        return;
    // The extension of the chosen kind when the name has none of the two.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv"))
        path += filter == kCsvFilter ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    // The folder is remembered before writing, so it is kept even if the write fails.
    lastFolder() = QFileInfo(path).absolutePath();

    // The wait cursor is removed on both the normal and the throwing path; the rethrow lets the
    // caller's guard report the error.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        writeGrid(grid, path);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    msg::info(QStringLiteral("Список сохранён в файл\n%1").arg(QDir::toNativeSeparators(path)), QStringLiteral("Экспорт"));
}

void writeGrid(const DbGrid* grid, const QString& path)
{
    const Sheet sheet = Sheet::fromGrid(grid);
    if (isCsv(path))
        sheetfiles::writeCsv(sheet, path);
    else
        sheetfiles::writeXlsx(sheet, path);
}

} // namespace gridexport
