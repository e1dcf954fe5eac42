#include "data/connection.h"
#include "data/dberror.h"

#include <QSqlError>
#include <atomic>

namespace {
std::optional<DbRedirect> g_redirect;
std::atomic<int> g_counter{0};

// Splits at top-level ';', respecting "quoted" and {braced} values.
QStringList splitPairs(const QString& text)
{
    QStringList parts;
    QString current;
    bool inQuotes = false;
    int braces = 0;
    for (QChar ch : text) {
        if (ch == QLatin1Char('"') && braces == 0)
            inQuotes = !inQuotes;
        else if (ch == QLatin1Char('{') && !inQuotes)
            ++braces;
        else if (ch == QLatin1Char('}') && !inQuotes && braces > 0)
            --braces;
        if (ch == QLatin1Char(';') && !inQuotes && braces == 0) {
            parts << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current;
    return parts;
}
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

QMap<QString, QString> Connection::parse(const QString& text)
{
    QMap<QString, QString> keys;
    QString extended;
    for (const QString& pair : splitPairs(text)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = pair.left(eq).trimmed().toUpper();
        QString value = pair.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("EXTENDED PROPERTIES"))
            extended = value;
        else
            keys.insert(key, value);
    }
    if (!extended.isEmpty()) {
        const auto inner = parse(extended);
        for (auto it = inner.begin(); it != inner.end(); ++it)
            keys.insert(it.key(), it.value());
    }
    return keys;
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
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(keys.value(QStringLiteral("UID"), keys.value(QStringLiteral("USER ID"))));
    db.setPassword(keys.value(QStringLiteral("PWD"), keys.value(QStringLiteral("PASSWORD"))));
    QString options = QStringLiteral("connect_timeout=10");
    const QString ssl = keys.value(QStringLiteral("SSLMODE"));
    if (!ssl.isEmpty())
        options += QStringLiteral(";sslmode=") + ssl.toLower();
    db.setConnectOptions(options);
    if (!db.open())
        throw DbError(db.lastError().text().trimmed());
    emit opened();
}

void Connection::close()
{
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

void Connection::setRedirect(std::optional<DbRedirect> redirect)
{
    g_redirect = std::move(redirect);
}

std::optional<DbRedirect> Connection::redirect()
{
    return g_redirect;
}
