#pragma once
#include <QString>

// What a login may use, by its name (exact, case-sensitive): the main menu's "Справочники"
// and the production journal's commands.
//   vorlen, kasmit, ostrel: no catalogues; the journal cannot add or change records.
//   econom: no catalogues; in the journal only "Заявки" and "Выход" work, and the journal keeps
//           its own caption.
//   any other login: everything.
namespace accessrules {

void applyRules(const QString& login);

// Whether the login replaces the journal's caption with the connection's description.
bool setsJournalCaption(const QString& login);

// Whether the login sees pay figures in the reports: every login but vorlen, kasmit and ostrel
// (the database gives the same answer by their access level).
bool seesPay(const QString& login);

} // namespace accessrules
