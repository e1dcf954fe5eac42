#pragma once
#include <QMap>
#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>

// Where a connection really goes. The program always names port 5432 and its server and
// database in the connection string; the test suite redirects every connection to its private
// cluster and per-test database with this, keeping user and password from the string.
struct DbRedirect {
    QString host;
    int port = 0;
    QString database;
};

// The program's one database connection, kept as the documented connection string
// ("DRIVER={PostgreSQL UNICODE};DATABASE=…;SERVER=…;PORT=5432;UID=…;PWD=…;…", optionally
// wrapped in a provider string with Extended Properties). Opening parses the keys it needs
// and hands server, database, user and password to the QPSQL driver as separate values.
//
// A connection that the server drops (restart, network cut) is noticed by the statement that
// fails on it; that statement reports it, and the next statement opens the connection again
// with the same string - but never inside an open transaction, whose work is gone with the
// connection and must be reported, not silently half-repeated.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text);

    // Opens with the current string and fixes the session settings that the program's SQL
    // texts rely on; throws DbError with the server's text on failure.
    void open();
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

    // The database ready for a statement: opened again when it was lost or never opened,
    // unless a transaction is open (then the lost-connection error is thrown).
    QSqlDatabase ready();
    // Outside a transaction: asks the server whether the connection still stands and opens it
    // anew when it does not (or was never opened). Throws DbError when it cannot be opened.
    void reconnectIfLost();
    // After a failed statement: when the connection is gone (the driver saw the link break, or
    // the server said it is shutting the session down), throws the lost-connection error.
    void throwIfLost(const QSqlError& error);

    // Set by Transaction: statements are part of an open transaction.
    bool inTransaction() const { return m_inTransaction; }
    void setInTransaction(bool on) { m_inTransaction = on; }

    // The user name handed to the driver by the last open (the account the session runs as).
    QString userName() const { return m_userName; }

    // The message of a statement that found the server gone.
    static QString lostMessage();

    // Parses "key=value;…" texts; keys upper-cased; a value may be {braced} ("}}" stands for
    // "}") or "quoted", and then holds ';' and '=' as plain characters; of a repeated key the
    // first one counts; an "Extended Properties" value is parsed in turn and merged (its keys
    // win).
    static QMap<QString, QString> parse(const QString& text);
    // A value as the connection string must carry it so that it reads back unchanged: plain
    // when it can be, else in braces.
    static QString quoteValue(const QString& value);

    static void setRedirect(std::optional<DbRedirect> redirect);
    static std::optional<DbRedirect> redirect();

signals:
    void opened();
    void closed();

private:
    // Whether the failed statement's error means the connection is gone; then it is closed.
    bool lost(const QSqlError& error);

    QString m_name;
    QString m_connectionString;
    QString m_userName;
    bool m_inTransaction = false;
    QElapsedTimer m_lastUse; // since the last statement
    // A connection unused for longer is asked whether it still stands before the next statement.
    static constexpr qint64 kIdleProbeMs = 2000;
};
