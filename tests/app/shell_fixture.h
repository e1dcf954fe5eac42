#pragma once
// The program's shell run inside a test: start-up without the message loop, a private settings
// folder, and the end of the program recorded instead of leaving the event loops.
#include "app/forms.h"
#include "app/program.h"
#include "app/startup.h"
#include "app/styles.h"
#include "app/tform1.h"
#include "app/tform23.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Points every per-user settings path into `dir` for the whole test run, so the user's real
// style file is never read or written.
inline void usePrivateSettings(const QTemporaryDir& dir)
{
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    startup::setUpApplication();
}

class Shell {
public:
    Shell()
    {
        m_previous = program::setQuitHandler([this] { ++quits; });
    }
    ~Shell()
    {
        startup::shutDown();
        styles::apply(styles::kSystemStyle);
        program::setQuitHandler(m_previous);
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Runs start-up and waits until the login window's first activation has run (its caption
    // then carries the build stamp).
    bool start(const QStringList& arguments = {QStringLiteral("zorvek-erp")})
    {
        if (!startup::startUp(arguments))
            return false;
        return QTest::qWaitFor(
            [] { return Form23->windowTitle().startsWith(QStringLiteral("Авторизация (build: ")); }, 10000);
    }

    int quits = 0; // how many times the program asked to end

private:
    program::QuitHandler m_previous;
};
