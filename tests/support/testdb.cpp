/*
 * Creates one database per TestDb from a template over a superuser connection to the postgres
 * database. It copies the template's database-level settings and redirects the program's
 * connections to the new database. The destructor clears the redirect, removes its own connection
 * and force-drops the database, warning instead of throwing. exec(), scalar(), rows() and
 * insertId() all go through run(), which throws std::runtime_error with the server's message and
 * the statement.
 */
#include "support/testdb.h"
#include "data/connection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {
int g_serial = 0;

QSqlDatabase superuserConnection(const QString& connectionName, const QString& database)
{
    // A registered connection is reused by name, and host, port and database are set again each
    // time. A closed one is reopened, which is how fixture connections recover after a server
    // restart. A failed open throws.
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(TestDb::host());
    db.setPort(TestDb::port());
    db.setDatabaseName(database);
    db.setUserName(QStringLiteral("postgres"));
    if (!db.isOpen() && !db.open())
        throw std::runtime_error(("test database: " + db.lastError().text()).toStdString());
    return db;
}

QSqlQuery run(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    // LowPrecisionDouble returns numeric columns as doubles, not as strings.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        throw std::runtime_error(("test SQL failed: " + q.lastError().text() + "\n" + sql).toStdString());
    return q;
}
} // namespace

QString TestDb::host()
{
    return qEnvironmentVariable("ZORVEK_TEST_PGHOST", QStringLiteral("127.0.0.1"));
}

int TestDb::port()
{
    // An unset or zero port value falls back to 55433.
    return qEnvironmentVariableIntValue("ZORVEK_TEST_PGPORT") ? qEnvironmentVariableIntValue("ZORVEK_TEST_PGPORT") : 55433;
}

TestDb::TestDb(const QString& templateName)
{
    // The process id plus a per-process counter keeps names apart, for example t_4242_1 then
    // t_4242_2, both across concurrent test processes and across successive TestDbs in one
    // process.
    m_name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_serial);
    m_connection = QStringLiteral("testdb_") + m_name;
    {
        QSqlDatabase admin = superuserConnection(QStringLiteral("testdb_admin"), QStringLiteral("postgres"));
        // The drop clears a leftover database of the same name. with (force) ends its sessions,
        // and the raised client_min_messages hides the notice when the database does not exist.
        run(admin, QStringLiteral("set client_min_messages = warning; drop database if exists %1 with (force)").arg(m_name));
        run(admin, QStringLiteral("create database %1 template %2").arg(m_name, templateName));
        // Per-database settings (the date style and the like) are not copied with the
        // template: carry them over.
        QSqlQuery settings = run(admin, QStringLiteral("select unnest(s.setconfig) from pg_db_role_setting s "
                                                       "join pg_database d on d.oid = s.setdatabase "
                                                       "where d.datname = '%1' and s.setrole = 0").arg(templateName));
        QStringList assignments;
        while (settings.next())
            assignments << settings.value(0).toString();
        for (const QString& assignment : assignments) {
            // Each entry reads name=value and is split at the first '='. For example "a=b c"
            // becomes set a = 'b c', with any single quotes in the value doubled.
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            run(admin, QStringLiteral("alter database %1 set %2 = '%3'")
                           .arg(m_name, assignment.left(eq), assignment.mid(eq + 1).replace(QLatin1Char('\''), QLatin1String("''"))));
        }
    }
    // The redirect is set only once the database and its settings exist.
    Connection::setRedirect(DbRedirect{host(), port(), m_name});
}

TestDb::~TestDb()
{
    Connection::setRedirect(std::nullopt);
    if (QSqlDatabase::contains(m_connection)) {
        // The per-database connection is closed and removed before the drop, so no fixture session
        // of this process is left on it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
    try {
        QSqlDatabase admin = superuserConnection(QStringLiteral("testdb_admin"), QStringLiteral("postgres"));
        run(admin, QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void TestDb::exec(const QString& sql)
{
    run(superuserConnection(m_connection, m_name), sql);
}

QVariant TestDb::scalar(const QString& sql)
{
    QSqlQuery q = run(superuserConnection(m_connection, m_name), sql);
    // An empty result gives an invalid QVariant, which insertId() turns into 0.
    return q.next() ? q.value(0) : QVariant();
}

QVector<QVector<QVariant>> TestDb::rows(const QString& sql)
{
    QSqlQuery q = run(superuserConnection(m_connection, m_name), sql);
    QVector<QVector<QVariant>> result;
    while (q.next()) {
        QVector<QVariant> row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

qlonglong TestDb::insertId(const QString& sql)
{
    return scalar(sql).toLongLong();
}
