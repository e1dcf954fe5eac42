/*
 * Sends SQL texts to the server and turns every failure into DbError. split cuts a text into
 * statements by scanning it character by character, skipping literals, quoted names, dollar quotes
 * and comments. runQuery sends a single statement as it is. It sends several one at a time,
 * wrapping them in its own begin/commit only when no transaction is open and none of them controls
 * one. runOne is the single sending point. It gives the connection the first look at an error
 * before turning the error into the server's refusal.
 */
#include "data/statement.h"
#include "data/connection.h"
#include "data/dberror.h"
#include "data/servermessage.h"
#include "data/sqltext.h"

#include <QSqlError>

namespace {

// The length of the dollar-quote tag starting at `i` ("$$", "$tag$"), or 0.
qsizetype dollarTag(const QString& sql, qsizetype i)
{
    // The tag runs from the '$' at i through letters, digits and '_' to the next '$'. "$tag$"
    // gives 5 and "$$" gives 2. A tag starting with a digit, as in "$1$", gives 0, as does a '$'
    // with no closing '$'.
    const qsizetype n = sql.size();
    qsizetype j = i + 1;
    while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
        ++j;
    if (j < n && sql[j] == QLatin1Char('$') && !(j > i + 1 && sql[i + 1].isDigit()))
        return j - i + 1;
    return 0;
}

// Transaction control in the text itself: then the caller manages the transaction.
bool controlsTransaction(const QString& statement)
{
    static const QStringList words{QStringLiteral("begin"),    QStringLiteral("start"),  QStringLiteral("commit"),
                                   QStringLiteral("end"),      QStringLiteral("rollback"), QStringLiteral("abort"),
                                   QStringLiteral("savepoint"), QStringLiteral("release"), QStringLiteral("prepare")};
    // Only the leading run of letters is compared, lower-cased, so "BEGIN work" and "Commit" both
    // count.
    const QString text = statement.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text[end].isLetter())
        ++end;
    return words.contains(text.left(end).toLower());
}

QString errorText(const QSqlError& error)
{
    // The server's own text is preferred; the driver's general text is the fallback when the
    // server gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// The server's refusal as the user reads it: in Russian where the program knows the kind,
// the server's text kept as detail.
DbError refusal(const QSqlError& error)
{
    const QString text = errorText(error);
    const QString code = error.nativeErrorCode();
    const QString explained = servermessage::explain(code, text);
    // When servermessage has no explanation, the server's text is the message itself and no detail
    // is kept.
    return explained.isEmpty() ? DbError(text, code) : DbError(explained, code, text);
}

// `forwardOnly` false keeps the whole result on this side, so later statements on the
// connection leave it readable.
QSqlQuery runOne(Connection* connection, const QString& sql, QSql::NumericalPrecisionPolicy precision,
                 bool forwardOnly = true)
{
    QSqlQuery query(connection->ready());
    query.setForwardOnly(forwardOnly);
    query.setNumericalPrecisionPolicy(precision);
    if (!query.exec(sql)) {
        // throwIfLost gets the first look, so a lost connection is reported as such; only when it
        // returns does the server's refusal get thrown.
        connection->throwIfLost(query.lastError());
        throw refusal(query.lastError());
    }
    return query;
}

void runQuietly(Connection* connection, const QString& sql)
{
    // Used only for the rollback after a failure. Its error is ignored and a closed connection is
    // skipped, so the exception already in flight is the one that propagates.
    if (!connection->isOpen())
        return;
    QSqlQuery query(connection->database());
    query.exec(sql);
}

} // namespace

namespace sqlstatements {

QStringList split(const QString& sql)
{
    QStringList statements;
    const qsizetype n = sql.size();
    qsizetype start = 0;
    qsizetype i = 0;
    bool content = false; // the piece since `start` holds more than blanks and comments
    while (i < n) {
        const QChar ch = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        const bool comment = (ch == QLatin1Char('-') && next == QLatin1Char('-'))
                          || (ch == QLatin1Char('/') && next == QLatin1Char('*'));
        // A piece made only of blanks, semicolons and comments never sets content, so "select 1; ;
        // -- x" yields the single statement "select 1".
        if (!comment && !ch.isSpace() && ch != QLatin1Char(';'))
            content = true;
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // With standard_conforming_strings on, a backslash escapes only in E'...' literals.
            const bool escapes = ch == QLatin1Char('\'') && i > 0
                              && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                              && (i < 2 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == QLatin1Char('_')));
            ++i;
            while (i < n) {
                if (escapes && sql[i] == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (sql[i] == ch) {
                    // A doubled quote, as in 'it''s', stays inside the literal instead of ending
                    // it.
                    if (i + 1 < n && sql[i + 1] == ch) { // doubled: the character itself
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (ch == QLatin1Char('$') && (i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_')))
                   && dollarTag(sql, i) > 0) {
            const qsizetype tagLength = dollarTag(sql, i);
            const QString tag = sql.mid(i, tagLength);
            const qsizetype end = sql.indexOf(tag, i + tagLength);
            // An unclosed dollar quote swallows the rest of the text, so no ';' after it splits
            // anything.
            i = end < 0 ? n : end + tagLength;
        } else if (ch == QLatin1Char(';')) {
            if (content)
                statements << sql.mid(start, i - start);
            content = false;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A last statement with no closing ';' is still kept.
    if (content)
        statements << sql.mid(start);
    return statements;
}

} // namespace sqlstatements

QSqlQuery runQuery(Connection* connection, const QString& sql, QSql::NumericalPrecisionPolicy precision)
{
    if (!connection)
        throw DbError(QStringLiteral("Подключение к БД не открыто"));
    sql::refuseNul(sql);
    const QStringList statements = sqlstatements::split(sql);
    // A single statement is sent as the caller's text, trailing ';' included.
    if (statements.size() <= 1)
        return runOne(connection, sql, precision);

    // A text sent inside an open transaction, or one that manages its own, is not wrapped again,
    // since a nested begin or commit would end the caller's transaction.
    bool ownTransaction = !connection->inTransaction();
    for (const QString& statement : statements)
        if (controlsTransaction(statement))
            ownTransaction = false;
    if (!ownTransaction) {
        for (qsizetype i = 0; i + 1 < statements.size(); ++i)
            runOne(connection, statements[i], precision);
        return runOne(connection, statements.last(), precision);
    }

    beginTransaction(connection);
    try {
        for (qsizetype i = 0; i + 1 < statements.size(); ++i)
            runOne(connection, statements[i], precision);
        // The last result is read after the commit: it is kept whole on this side.
        QSqlQuery last = runOne(connection, statements.last(), precision, false);
        // inTransaction is cleared only after the commit succeeds; a failed commit falls into the
        // rollback path below.
        runOne(connection, QStringLiteral("commit"), precision);
        connection->setInTransaction(false);
        return last;
    } catch (...) {
        runQuietly(connection, QStringLiteral("rollback"));
        connection->setInTransaction(false);
        throw;
    }
}

void beginTransaction(Connection* connection)
{
    if (!connection)
        throw DbError(QStringLiteral("Подключение к БД не открыто"));
    try {
        runOne(connection, QStringLiteral("begin"), QSql::LowPrecisionDouble);
    } catch (const DbError&) {
        // A failure while the connection is still open is the server's refusal and is rethrown.
        // Otherwise the begin is sent exactly once more, and a second failure propagates.
        if (connection->isOpen())
            throw; // a refusal by the server, not a lost connection
        runOne(connection, QStringLiteral("begin"), QSql::LowPrecisionDouble);
    }
    connection->setInTransaction(true);
}

int execSql(Connection* connection, const QString& sql)
{
    // The count is the one the driver reports for the last statement of the text.
    QSqlQuery query = runQuery(connection, sql);
    return query.numRowsAffected();
}
