/*
 * Stops and starts the PostgreSQL test cluster through pg_ctl. The cluster's data directory is
 * asked of the running server and cached, because a stopped server cannot answer. Each function
 * returns pg_ctl's error text or an empty string. restartTestServer() starts the server only after
 * a clean stop.
 */
#include "support/serverrestart.h"
#include "support/testdb.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <unistd.h>

namespace {

QString g_dataDir; // found once, while the server runs

QString dataDirectory()
{
    // Only a found directory is cached, so a failed lookup is tried again on the next call.
    if (!g_dataDir.isEmpty())
        return g_dataDir;
    const QString name = QStringLiteral("serverrestart_probe");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(TestDb::host());
        db.setPort(TestDb::port());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setUserName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("show data_directory")) && q.next())
                g_dataDir = q.value(0).toString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return g_dataDir;
}

// Runs pg_ctl as the cluster's owner (postgres when the tests run as root).
QString pgCtl(const QStringList& arguments)
{
    const QString dir = dataDirectory();
    if (dir.isEmpty())
        return QStringLiteral("the test cluster's data directory is unknown");
    const QString pgCtlPath = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
    QStringList args{QStringLiteral("-D"), dir};
    args << arguments;
    QProcess process;
    process.setWorkingDirectory(QStringLiteral("/"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Under root, runuser runs pg_ctl as the user that owns the data directory.
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QFileInfo(dir).owner(), QStringLiteral("--"), pgCtlPath} + args);
    else
        process.start(pgCtlPath, args);
    // Waits up to 120 s, longer than the 60 s given to pg_ctl with -t. A timeout or a non-zero
    // exit returns pg_ctl's merged output in the error text.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QStringLiteral("pg_ctl %1 failed: %2").arg(arguments.join(QLatin1Char(' ')),
                                                          QString::fromLocal8Bit(process.readAll()));
    return {};
}

void closeFixtureConnections()
{
    // Only connections named testdb_… are closed. They stay registered, so superuserConnection()
    // opens them again on their next use.
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("testdb_")))
            QSqlDatabase::database(name, false).close();
}

} // namespace

QString stopTestServer()
{
    // The directory is fetched while the server still answers. After the stop the query would
    // fail, and startTestServer() would have no directory.
    dataDirectory();
    const QString error = pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                 QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("stop")});
    closeFixtureConnections();
    return error;
}

QString startTestServer()
{
    const QString dir = dataDirectory();
    return pgCtl({QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                  dir + QStringLiteral("/server.log"), QStringLiteral("start")});
}

QString restartTestServer()
{
    const QString stopped = stopTestServer();
    if (!stopped.isEmpty())
        return stopped;
    return startTestServer();
}
