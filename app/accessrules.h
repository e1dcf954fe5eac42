#pragma once
#include <QString>

// What a login may use, by its name (exact, case-sensitive): the main menu's "Справочники"
// and the production journal's commands.
//   vorlen, kasmit, ostrel: no catalogues; the journal cannot add or change records.
//   econom: no catalogues; in the journal only "Заявки" and "Выход" work (its records stay
//           readable), and the journal keeps its own caption.
//   "Очистить базу" only for a login the database lets empty the working data.
//   any other login: everything.
// A control a login may not use is switched off and names the login and the reason in its tooltip.
namespace accessrules {

// `mayEmptyDatabase`: the database lets this login empty the working data ("Очистить базу").
void applyRules(const QString& login, bool mayEmptyDatabase = true);

// Whether the login replaces the journal's caption with the connection's description.
bool setsJournalCaption(const QString& login);

// Whether the login sees pay figures in the reports: every login but vorlen, kasmit and ostrel
// (the database gives the same answer by their access level).
bool seesPay(const QString& login);

} // namespace accessrules
