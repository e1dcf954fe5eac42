#pragma once
#include <QString>

// What the user reads when the server refuses a statement: for the refusals a user meets in
// daily work (no right, a row held at another workstation, a deadlock, a value out of range,
// a guard of the figures), a Russian sentence saying what happened and what to do; the
// server's own text goes along as detail. Other errors keep the server's text.
namespace servermessage {

// The Russian explanation for the server's error `sqlstate` with text `serverText`; empty
// when the error is none of those kinds (the server's text is then shown as it is).
QString explain(const QString& sqlstate, const QString& serverText);

// A deadlock or a failed serialisation: the action may simply be run again.
bool worthRetrying(const QString& sqlstate);

// The row-lock wait that a user action accepts before it gives up, in milliseconds.
inline constexpr int kLockWaitMs = 5000;

} // namespace servermessage
