#include "data/connection.h"
#include "data/dberror.h"
#include "data/servermessage.h"
#include "data/sqltext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
std::optional<DbRedirect> g_redirect;
std::atomic<int> g_counter{0};

// Reads one value starting at `i` (just after '=' and any blanks); leaves `i` on the ';'
// that ends the pair, or at the end.
QString readValue(const QString& text, qsizetype& i)
{
    const qsizetype n = text.size();
    QString value;
    if (i < n && (text[i] == QLatin1Char('{') || text[i] == QLatin1Char('"'))) {
        const QChar close = text[i] == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char('"');
        ++i;
        while (i < n) {
            if (text[i] == close) {
                if (i + 1 < n && text[i + 1] == close) { // doubled: the character itself
                    value += close;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += text[i++];
        }
        while (i < n && text[i] != QLatin1Char(';')) // nothing belongs after the closing mark
            ++i;
        return value;
    }
    while (i < n && text[i] != QLatin1Char(';'))
        value += text[i++];
    return value.trimmed();
}

// Session settings that the program's SQL texts rely on, given with the connection's start so
// that they win over the login's and the database's own defaults: apostrophes doubled are the
// only escape in a text literal, and dates are read day.month.year.
// A statement waits for a row held at another workstation (or in someone's open transaction)
// a few seconds at most, then fails with "lock not available", which the user reads as such.
const QString kSessionOptions = QStringLiteral("options='-c standard_conforming_strings=on -c datestyle=ISO,DMY "
                                               "-c lock_timeout=%1'")
                                    .arg(servermessage::kLockWaitMs);
} // namespace

Connection::Connection(QObject* parent)
    : QObject(parent), m_name(QStringLiteral("zorvek_%1").arg(++g_counter))
{
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setConnectionString(const QString& text)
{
    m_connectionString = text;
}

QString Connection::lostMessage()
{
    return QStringLiteral("Нет связи с сервером базы данных: соединение потеряно или сервер недоступен. "
                          "Действие не выполнено, повторите его.");
}

QMap<QString, QString> Connection::parse(const QString& text)
{
    QMap<QString, QString> keys;
    QString extended;
    bool haveExtended = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace()))
            ++i;
        const qsizetype keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && text[i] != QLatin1Char(';'))
            ++i;
        if (i >= n || text[i] == QLatin1Char(';'))
            continue; // a word without a value
        const QString key = text.mid(keyStart, i - keyStart).trimmed().toUpper();
        ++i; // '='
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        const QString value = readValue(text, i);
        if (key == QLatin1String("EXTENDED PROPERTIES")) {
            if (!haveExtended)
                extended = value;
            haveExtended = true;
        } else if (!key.isEmpty() && !keys.contains(key)) {
            keys.insert(key, value);
        }
    }
    if (!extended.isEmpty()) {
        const auto inner = parse(extended);
        for (auto it = inner.begin(); it != inner.end(); ++it)
            keys.insert(it.key(), it.value());
    }
    return keys;
}

QString Connection::quoteValue(const QString& value)
{
    static const QString special = QStringLiteral(";{}\"=");
    bool plain = value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace());
    for (QChar ch : value)
        if (special.contains(ch))
            plain = false;
    if (plain)
        return value;
    QString braced = value;
    braced.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + braced + QLatin1Char('}');
}

void Connection::open()
{
    close();
    const auto keys = parse(m_connectionString);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!db.isValid())
        throw DbError(QStringLiteral("Драйвер PostgreSQL (QPSQL) недоступен"));
    QString host = keys.value(QStringLiteral("SERVER"));
    int port = keys.value(QStringLiteral("PORT"), QStringLiteral("5432")).toInt();
    QString database = keys.value(QStringLiteral("DATABASE"));
    if (g_redirect) {
        host = g_redirect->host;
        port = g_redirect->port;
        database = g_redirect->database;
    }
    // The driver passes these on as C strings: a character of code 0 would cut one short.
    for (const QString& value : {host, database, keys.value(QStringLiteral("UID")), keys.value(QStringLiteral("PWD")),
                                 keys.value(QStringLiteral("USER ID")), keys.value(QStringLiteral("PASSWORD"))})
        sql::refuseNul(value);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    m_userName = keys.value(QStringLiteral("UID"), keys.value(QStringLiteral("USER ID")));
    db.setUserName(m_userName);
    db.setPassword(keys.value(QStringLiteral("PWD"), keys.value(QStringLiteral("PASSWORD"))));
    QString options = QStringLiteral("connect_timeout=10;") + kSessionOptions;
    const QString ssl = keys.value(QStringLiteral("SSLMODE")).toLower();
    static const QStringList sslModes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"),
                                      QStringLiteral("verify-full")};
    if (sslModes.contains(ssl))
        options += QStringLiteral(";sslmode=") + ssl;
    db.setConnectOptions(options);
    if (!db.open())
        throw DbError(db.lastError().text().trimmed());
    m_inTransaction = false;
    emit opened();
}

void Connection::close()
{
    m_inTransaction = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) {
        db.close();
        emit closed();
    }
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database() const
{
    if (!QSqlDatabase::contains(m_name))
        throw DbError(QStringLiteral("Подключение к БД не открыто"));
    return QSqlDatabase::database(m_name, false);
}

QSqlDatabase Connection::ready()
{
    // After a pause the server may have gone away and come back (a restart, a night): ask it
    // first, outside a transaction, so that the first screen opened afterwards simply works.
    const bool idle = m_lastUse.isValid() && m_lastUse.elapsed() > kIdleProbeMs;
    m_lastUse.start();
    if (isOpen() && idle && !m_inTransaction)
        reconnectIfLost();
    if (isOpen())
        return database();
    if (m_inTransaction || m_connectionString.isEmpty()) {
        if (!QSqlDatabase::contains(m_name) && m_connectionString.isEmpty())
            throw DbError(QStringLiteral("Подключение к БД не открыто"));
        throw DbError(lostMessage());
    }
    try {
        open();
    } catch (const DbError&) {
        throw DbError(lostMessage());
    }
    return database();
}

void Connection::reconnectIfLost()
{
    if (m_inTransaction)
        return;
    if (isOpen()) {
        QSqlQuery probe(database());
        if (probe.exec(QStringLiteral("select 1")) || !lost(probe.lastError()))
            return; // it stands; what failed is for the next statement to report
    }
    ready();
}

bool Connection::lost(const QSqlError& error)
{
    // Connection errors (class 08) and the server's own ending of the session (shutdown, crash,
    // start-up not finished) leave nothing to go on with, even while the driver still counts
    // the link as open.
    const QString state = error.nativeErrorCode();
    const bool serverEnded = state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
                          || state == QLatin1String("57P02") || state == QLatin1String("57P03");
    if (isOpen() && !serverEnded)
        return false;
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
    return true;
}

void Connection::throwIfLost(const QSqlError& error)
{
    // Whatever the statement's own error, this is what the user needs to know. The next
    // statement outside a transaction opens the connection again.
    if (lost(error))
        throw DbError(lostMessage());
}

void Connection::setRedirect(std::optional<DbRedirect> redirect)
{
    g_redirect = std::move(redirect);
}

std::optional<DbRedirect> Connection::redirect()
{
    return g_redirect;
}
