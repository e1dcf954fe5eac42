#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Program-wide hooks of the shell: the command line the login reads, and the one way the
// program ends itself.
namespace program {

// The command line as given to start-up; parameter 0 is the program, 1 the database server,
// 2 the database name. A missing parameter reads as "".
void setArguments(const QStringList& arguments);
QString paramStr(int index);

// Ends the program: leaves every running event loop, including those of open modal windows,
// so the modal screens close and main() returns. Never exits the process directly.
void quitProgram();

// Replaces what quitProgram does (tests record the end instead of leaving their event loops);
// returns the handler that was set before. An empty handler restores the default.
using QuitHandler = std::function<void()>;
QuitHandler setQuitHandler(QuitHandler handler);

} // namespace program
