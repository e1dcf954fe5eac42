/*
 * Keeps the command line and an optional quit handler in file-level state. paramStr reads through
 * QStringList::value, so an index past the end gives an empty string.
 */
#include "app/program.h"

#include <QCoreApplication>

namespace program {
namespace {
QStringList g_arguments;
QuitHandler g_quitHandler;
} // namespace

void setArguments(const QStringList& arguments)
{
    g_arguments = arguments;
}

QString paramStr(int index)
{
    return g_arguments.value(index);
}

void quitProgram()
{
    if (g_quitHandler)
        g_quitHandler();
    else
        QCoreApplication::exit(0);
}

QuitHandler setQuitHandler(QuitHandler handler)
{
    QuitHandler previous = std::move(g_quitHandler);
    g_quitHandler = std::move(handler);
    return previous;
}

} // namespace program
