// Writes the program's window icon (appIcon, the mark every window carries) as square PNG
// files for the desktop entry: zorvek-icon <folder> <size>...  writes <folder>/<size>.png.
// Run at build time with QT_QPA_PLATFORM=offscreen.
#include "ui/windowframe.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // QIcon paints through the GUI application
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zorvek-icon <folder> <size>...\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zorvek-icon: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        const QString file = folder.filePath(args.at(i) + QStringLiteral(".png"));
        if (!ok || size <= 0 || !appIcon().pixmap(QSize(size, size)).save(file, "PNG")) {
            std::fprintf(stderr, "zorvek-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
