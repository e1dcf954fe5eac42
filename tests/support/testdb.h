#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

// A fresh database for one test, copied from a template of the private test cluster, and every
// program connection redirected to it. Dropped again on destruction.
class TestDb {
public:
    explicit TestDb(const QString& templateName = QStringLiteral("zorvek_template"));
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    QString name() const { return m_name; }
    static QString host();
    static int port();

    // Superuser access to this database, for setting up fixtures and reading results.
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    QVector<QVector<QVariant>> rows(const QString& sql);
    // Inserts a row and returns its id ("insert … returning id").
    qlonglong insertId(const QString& sql);

private:
    QString m_name;
    QString m_connection;
};
