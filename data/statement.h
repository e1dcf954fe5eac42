#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class Connection;

// Sends SQL texts over the program's connection. A text may hold several statements separated
// by ';': they are sent one at a time, so the error of any of them reaches the caller, and
// outside an open transaction they run inside one of their own, so the text lands whole or not
// at all. A text that controls transactions itself (begin, commit, ...) is sent statement by
// statement as it is.
//
// Every failure becomes DbError: the server's text, or one plain message when the connection
// was lost (the next statement outside a transaction connects again) or when the text holds a
// character that cannot be sent (code 0).

// Runs the text and returns the result of its last statement, ready to be read.
QSqlQuery runQuery(Connection* connection, const QString& sql,
                   QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble);

// Runs the text, returning the rows affected by its last statement.
int execSql(Connection* connection, const QString& sql);

// Starts a transaction on the connection and marks it open there. Nothing has been done in it
// yet, so a connection found lost at this point is opened again and the start repeated once,
// without troubling the user.
void beginTransaction(Connection* connection);

namespace sqlstatements {
// The statements of a text, split at the ';' that lie outside literals, quoted names, dollar
// quotes and comments; empty statements are left out.
QStringList split(const QString& sql);
} // namespace sqlstatements
