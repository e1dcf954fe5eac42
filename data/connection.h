#pragma once
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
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
// and opens a QPSQL connection.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text);

    // Opens with the current string; throws DbError with the server's text on failure.
    void open();
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

    // Parses "key=value;…" texts; keys upper-cased; values in double quotes or braces kept
    // whole; an "Extended Properties" value is parsed in turn and merged (its keys win).
    static QMap<QString, QString> parse(const QString& text);

    static void setRedirect(std::optional<DbRedirect> redirect);
    static std::optional<DbRedirect> redirect();

signals:
    void opened();
    void closed();

private:
    QString m_name;
    QString m_connectionString;
};
