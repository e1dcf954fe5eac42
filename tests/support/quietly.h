#pragma once
// Runs one user action that must go through without a message: a message box it opens is
// closed and reported (instead of leaving the test waiting), a database error is reported, and
// either makes the result false.
#include "data/dberror.h"
#include "support/modaldriver.h"

#include <QtGlobal>
#include <functional>

inline bool quietly(const std::function<bool()>& action)
{
    ModalDriver driver;
    bool done = false;
    try {
        done = action();
    } catch (const DbError& e) {
        qWarning("database error: %s", qPrintable(e.text()));
    }
    if (!driver.unexpected().isEmpty())
        qWarning("unexpected: %s", qPrintable(driver.unexpected().join("; ")));
    return done && driver.unexpected().isEmpty();
}
