#include "data/transaction.h"
#include "data/connection.h"
#include "data/dataset.h"

Transaction::Transaction(Connection* connection) : m_connection(connection)
{
    execSql(m_connection, QStringLiteral("begin"));
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        execSql(m_connection, QStringLiteral("rollback"));
    } catch (...) {
        // The error that brought us here is the one the user is shown.
    }
}

void Transaction::commit()
{
    execSql(m_connection, QStringLiteral("commit"));
    m_done = true;
}
