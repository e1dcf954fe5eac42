/*
 * Reads and writes the one-line style file in the per-user config location. readOrCreate returns
 * the file's trimmed first line. When the file cannot be opened or that line is blank, it writes
 * the system style name through write and returns that name.
 */
#include "app/stylefile.h"
#include "app/styles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <stdexcept>

namespace stylefile {

QString path()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("t_style.txt"));
}

void write(const QString& name)
{
    const QString file = path();
    // fail throws, so no step after a failed one runs; the message names the file in native
    // separators.
    auto fail = [&](const QString& reason) {
        throw std::runtime_error(
            QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(file), reason).toStdString());
    };
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("не удалось создать папку"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        fail(out.errorString());
    out.write(name.toUtf8() + '\n');
    if (!out.commit())
        fail(out.errorString());
}

QString readOrCreate()
{
    QFile in(path());
    if (in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Blanks around the name (a trailing carriage return of a file edited elsewhere) are
        // not part of it.
        const QString first = QString::fromUtf8(in.readLine()).trimmed();
        if (!first.isEmpty())
            return first;
    }
    write(styles::kSystemStyle);
    return styles::kSystemStyle;
}

} // namespace stylefile
