#pragma once
class QObject;
class Query;

// The lookup tables that several edit dialogs keep for themselves.
namespace lookuptables {
// `cb_department`: every department, ordered by name (the parent or department of a row).
Query* departments(QObject* owner);
} // namespace lookuptables
