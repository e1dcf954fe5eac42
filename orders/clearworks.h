#pragma once
#include <QtGlobal>
#include <functional>

class Connection;

// Takes an order line back to the start of production, as one user action: the line and its
// operation rows get done 0 and the line state 2; the material that the line's recorded work
// on its first operation took off the stock goes back (count and reserve) to the warehouse the
// line's material hand-out row names; the line's work records are deleted and each timesheet
// cell they touched (worker, shift, date) is recomputed from the records that remain.
//
// Only lines in production or finished (state 2 or 3) and not received into a warehouse are
// cleared; everything else is refused with a message. Returns true when the action was
// committed; a refusal re-reads through `reread`.
bool clearLineWorks(Connection* connection, qlonglong lineId, const std::function<void()>& reread);
