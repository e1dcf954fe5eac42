/*
 * Runs a screen's user action as one transaction and gives its body helpers whose statements all
 * pass through a shared failure counter used by tests. runAction makes a Transaction and a
 * UserAction on each attempt. Refusals from check, change or refuse are shown and end the action,
 * and one kind of database error earns one more attempt.
 */
#include "data/useraction.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/servermessage.h"
#include "data/transaction.h"
#include "ui/messages.h"

namespace {
// Shared by every UserAction, so the count runs across actions and across retries.
int g_failAt = 0; // statements still to go before the injected failure; 0 = none
}

Refusal Refusal::changedElsewhere()
{
    return {QStringLiteral("Данные уже изменены на другом рабочем месте. Список перечитан, повторите действие."),
            QStringLiteral("Ошибка"), QMessageBox::Warning};
}

QVariant ActionRows::value(int row, const QString& column) const
{
    const int c = columns.indexOf(column);
    if (c < 0)
        throw DbError(QStringLiteral("Поле %1 не найдено").arg(column));
    return rows.at(row).at(c);
}

void UserAction::injectFailureAt(int statementNumber)
{
    g_failAt = statementNumber < 0 ? 0 : statementNumber;
}

void UserAction::countStatement()
{
    // After injectFailureAt(3), the first two statements take the count 3→2→1 and are sent. The
    // third takes it to 0 and throws instead of being sent, and the count then stays 0.
    if (g_failAt == 0)
        return;
    if (--g_failAt == 0)
        throw DbError(QStringLiteral("Связь с сервером прервана (сбой для проверки)"));
}

int UserAction::exec(const QString& sql)
{
    countStatement();
    return execSql(m_connection, sql);
}

int UserAction::change(const QString& sql, const Refusal& whenNoRow)
{
    const int changed = exec(sql);
    // A negative count also refuses, so an unknown row count never passes as a change.
    if (changed <= 0)
        refuse(whenNoRow);
    return changed;
}

ActionRows UserAction::rows(const QString& sql)
{
    countStatement();
    Query query(m_connection, sql);
    query.open();
    ActionRows out;
    out.columns = query.columns();
    // The values are copied out of the Query by index, so the rows stay readable after the Query
    // is gone.
    out.rows.reserve(query.recordCount());
    for (int r = 0; r < query.recordCount(); ++r) {
        Row row(out.columns.size());
        for (int c = 0; c < out.columns.size(); ++c)
            row[c] = query.valueAt(r, c);
        out.rows.append(std::move(row));
    }
    return out;
}

QVariant UserAction::value(const QString& sql)
{
    const ActionRows result = rows(sql);
    if (result.isEmpty() || result.columns.isEmpty())
        return {};
    return result.rows.first().first();
}

void UserAction::check(bool condition, const Refusal& refusal)
{
    if (!condition)
        refuse(refusal);
}

void UserAction::refuse(const Refusal& refusal)
{
    throw ActionRefused(refusal);
}

bool runAction(Connection* connection, const std::function<void(UserAction&)>& body,
               const std::function<void()>& reread)
{
    for (int attempt = 1;; ++attempt) {
        try {
            // Both objects are made anew on each pass, so a second attempt starts a fresh
            // transaction.
            Transaction tx(connection);
            UserAction action(connection);
            body(action);
            tx.commit();
            return true;
        } catch (const ActionRefused& refused) {
            // The transaction is already rolled back here (its destructor ran).
            const Refusal& r = refused.refusal();
            msg::box(r.icon, r.text, r.caption, QMessageBox::Ok);
            if (reread)
                reread();
            return false;
        } catch (const DbError& e) {
            // A deadlock or a failed serialisation undid the whole action; run it once more
            // before troubling the user.
            if (attempt == 1 && servermessage::worthRetrying(e.code()) && !connection->inTransaction())
                continue;
            throw;
        }
    }
}
