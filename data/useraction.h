#pragma once
#include "data/dberror.h"
#include "data/filterexpr.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>

class Connection;

// The screen's own message for an action it refuses: a limit not met on fresh figures, or a
// state that another workstation changed first. Shown with the given caption and icon.
struct Refusal {
    QString text;
    QString caption = QStringLiteral("Ошибка");
    QMessageBox::Icon icon = QMessageBox::Critical;

    // For screens that have no message of their own for a lost race.
    static Refusal changedElsewhere();
};

// Thrown inside an action to refuse it; runAction rolls back, shows the refusal and re-reads.
class ActionRefused : public std::runtime_error {
public:
    explicit ActionRefused(Refusal refusal)
        : std::runtime_error(refusal.text.toStdString()), m_refusal(std::move(refusal)) {}
    const Refusal& refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

// Rows read inside an action.
struct ActionRows {
    QStringList columns;
    QVector<Row> rows;

    int size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    QVariant value(int row, const QString& column) const; // throws DbError on an unknown column
};

// One user action that changes stock, progress or a state, run as one transaction on the
// program's connection. Every such action of the program has the same shape:
//
//   1. lock the rows it reads and changes (`select … for update`, stock rows `order by id`
//      so that two workstations always take the locks in the same order);
//   2. re-check its limits on the figures just read under the lock (`check`);
//   3. change states only if they are still what the screen saw (`change`, whose statement
//      carries the old state in its WHERE and must touch a row);
//   4. send its other statements (`exec`).
//
// Any refusal or error rolls the whole action back: nothing of it stays, and it is never
// reported as done. The statements go through the data layer like any other, so a lost
// connection surfaces here as the data layer's error.
class UserAction {
public:
    explicit UserAction(Connection* connection) : m_connection(connection) {}

    Connection* connection() const { return m_connection; }

    // A statement that returns no rows; the number of rows it changed.
    int exec(const QString& sql);
    // A statement that must change at least one row; when it changes none, the action is refused.
    int change(const QString& sql, const Refusal& whenNoRow);
    // Rows of a select (with `for update` they stay locked until the action ends).
    ActionRows rows(const QString& sql);
    ActionRows lock(const QString& sql) { return rows(sql); }
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant value(const QString& sql);

    // Refuses the action unless the condition holds.
    void check(bool condition, const Refusal& refusal);
    [[noreturn]] void refuse(const Refusal& refusal);

    // For tests: the n-th statement sent by any action from now on (1 = the next) fails with
    // a database error instead of being sent, as a cut connection would; 0 switches it off.
    static void injectFailureAt(int statementNumber);

private:
    void countStatement();

    Connection* m_connection;
};

// Runs `body` as one user action: begins a transaction, runs it, commits. Returns true when
// the action was committed. When the body refuses, the transaction is rolled back, the refusal
// is shown and `reread` (when given) refreshes the screen; returns false. A deadlock or a
// failed serialisation rolls back and runs the body once more. Any other database error (and
// a second deadlock) rolls back and propagates to the handler guard, which shows it.
bool runAction(Connection* connection, const std::function<void(UserAction&)>& body,
               const std::function<void()>& reread = {});
