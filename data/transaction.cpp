#include "data/transaction.h"
#include "data/connection.h"
#include "data/statement.h"

Transaction::Transaction(Connection* connection) : m_connection(connection)
{
    if (m_connection->inTransaction())
        return;
    beginTransaction(m_connection); // may connect again: nothing has been done yet
    m_owner = true;
}

Transaction::~Transaction()
{
    if (!m_owner || m_done)
        return;
    try {
        if (m_connection->isOpen())
            execSql(m_connection, QStringLiteral("rollback"));
    } catch (...) {
        // The error that brought us here is the one the user is shown.
    }
    m_connection->setInTransaction(false);
}

void Transaction::commit()
{
    if (!m_owner || m_done)
        return;
    execSql(m_connection, QStringLiteral("commit"));
    m_connection->setInTransaction(false);
    m_done = true;
}
