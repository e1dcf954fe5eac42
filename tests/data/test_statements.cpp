// Sending SQL texts: every statement's error reaches the caller and a text lands whole or not at
// all; quoting holds whatever the login's own settings; a lost connection is reported once and
// the next action connects anew, but never inside a transaction.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/sqltext.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "support/serverrestart.h"
#include "support/testdb.h"

#include <QtTest>
#include <memory>

namespace {

std::unique_ptr<Connection> connectAs(const QString& login, const QString& password)
{
    auto c = std::make_unique<Connection>();
    c->setConnectionString(QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=x;SERVER=x;PORT=5432;UID=%1;PWD=%2;")
                               .arg(login, password));
    c->open();
    return c;
}

// The error text of running `sql`, or "" when it ran.
QString errorOf(Connection* c, const QString& sql)
{
    try {
        execSql(c, sql);
    } catch (const DbError& e) {
        return e.text();
    }
    return {};
}

const QString kCount = QStringLiteral("select count(*) from stk_purchase.purchase_doc");
const QString kInsert = QStringLiteral("insert into stk_purchase.purchase_doc (id_jur_person) values (1)");

} // namespace

class TestStatements : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("one") << "select 1" << QStringList{"select 1"};
        QTest::newRow("trailing ;") << "select 1;  " << QStringList{"select 1"};
        QTest::newRow("two") << "select 1;select 2;" << QStringList{"select 1", "select 2"};
        QTest::newRow("; in a literal") << "select 'a;b'; select 2" << QStringList{"select 'a;b'", " select 2"};
        QTest::newRow("doubled apostrophe") << "select 'it''s;'; x" << QStringList{"select 'it''s;'", " x"};
        QTest::newRow("backslash is plain") << "select 'a\\'; x" << QStringList{"select 'a\\'", " x"};
        QTest::newRow("E literal escapes") << "select E'a\\';b'; x" << QStringList{"select E'a\\';b'", " x"};
        QTest::newRow("quoted name") << "select 1 as \"a;b\"; x" << QStringList{"select 1 as \"a;b\"", " x"};
        QTest::newRow("dollar quote") << "do $f$ begin; end $f$; x" << QStringList{"do $f$ begin; end $f$", " x"};
        QTest::newRow("line comment") << "select 1 -- a;b\n; x" << QStringList{"select 1 -- a;b\n", " x"};
        QTest::newRow("block comment") << "select /* a; /* b; */ c; */ 1; x"
                                       << QStringList{"select /* a; /* b; */ c; */ 1", " x"};
        QTest::newRow("empty pieces") << " ; ;select 1;;" << QStringList{"select 1"};
        QTest::newRow("only a comment after") << "select 1; -- done\n /* really */" << QStringList{"select 1"};
    }
    void split()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, statements);
        QCOMPARE(sqlstatements::split(sql), statements);
    }

    // A later statement's failure is reported, and the text's earlier statements are undone.
    void multiStatementTextIsAllOrNothing()
    {
        TestDb db;
        auto c = connectAs("master", "master1");
        QVERIFY(errorOf(c.get(), "select 1; select 1/0").contains("division by zero"));
        QVERIFY(errorOf(c.get(), kInsert + "; " + kInsert + "; select 1/0").contains("division by zero"));
        QCOMPARE(db.scalar(kCount).toInt(), 0);
        QVERIFY(!c->inTransaction());

        // A whole text lands, committed, and its last result is read.
        Query q(c.get(), kInsert + "; " + kInsert + "; select count(*) as n from stk_purchase.purchase_doc");
        q.open();
        QCOMPARE(q.field("n").asInt(), 2);
        QCOMPARE(db.scalar(kCount).toInt(), 2);

        // Inside an open transaction the text is part of it.
        {
            Transaction tx(c.get());
            execSql(c.get(), kInsert + "; " + kInsert);
            QVERIFY(c->inTransaction());
        }
        QCOMPARE(db.scalar(kCount).toInt(), 2);
    }

    // A login that switches standard_conforming_strings off (or the date style) for itself
    // changes nothing: the program's connection sets what its texts rely on.
    void quotingHoldsWithTheLoginsSettings()
    {
        TestDb db;
        db.exec(QStringLiteral("alter role master in database %1 set standard_conforming_strings = off").arg(db.name()));
        db.exec(QStringLiteral("alter role master in database %1 set datestyle = 'SQL, MDY'").arg(db.name()));
        auto c = connectAs("master", "master1");
        const QStringList texts{"a\\'b",
                                "x\\'); delete from cmn_contractor.jur_person; --",
                                "\\",
                                "\\\\'",
                                "O'Brien",
                                "'",
                                "E'x'",
                                "$$;$$",
                                "Ёлка «тест»"};
        for (const QString& text : texts) {
            Query q(c.get(), "insert into cmn_contractor.jur_person (s_caption) values (" + sql::quote(text)
                                 + ") returning id");
            q.open();
            const QString stored = db.scalar(QStringLiteral("select s_caption from cmn_contractor.jur_person where id = %1")
                                                 .arg(q.field("id").asLongLong()))
                                       .toString();
            QCOMPARE(stored, text);
        }
        Query date(c.get(), "select '05.03.2024'::date as d");
        date.open();
        QCOMPARE(date.field("d").asDate(), QDate(2024, 3, 5));
    }

    void textWithCodeZeroIsRefusedPlainly()
    {
        TestDb db;
        auto c = connectAs("master", "master1");
        const QString text = QStringLiteral("ab") + QChar(0) + QStringLiteral("c");
        QString quoted;
        try {
            sql::quote(text);
        } catch (const DbError& e) {
            quoted = e.text();
        }
        QVERIFY(quoted.startsWith(QStringLiteral("Текст содержит недопустимый символ (код 0)")));
        QCOMPARE(errorOf(c.get(), "insert into cmn_contractor.jur_person (s_caption) values ('" + text + "')"), quoted);
        QCOMPARE(errorOf(c.get(), "select 1"), QString());
    }

    // The server restarts between two actions: the first reports the lost connection in plain
    // words, the second works. Inside a transaction nothing is opened again behind its back.
    void serverRestartBetweenActions()
    {
        TestDb db;
        auto c = connectAs("master", "master1");
        QCOMPARE(errorOf(c.get(), kInsert), QString());

        // The server restarts while the program sits idle: the next statement finds the
        // connection gone and opens it again before it runs, without a word.
        QCOMPARE(restartTestServer(), QString());
        QTest::qWait(2100);
        QCOMPARE(errorOf(c.get(), kInsert), QString());
        QCOMPARE(db.scalar(kCount).toInt(), 2);

        {
            Transaction tx(c.get());
            execSql(c.get(), kInsert);
            QCOMPARE(restartTestServer(), QString());
            QCOMPARE(errorOf(c.get(), kInsert), Connection::lostMessage());
            QCOMPARE(errorOf(c.get(), kInsert), Connection::lostMessage()); // still the same transaction
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        }
        QCOMPARE(errorOf(c.get(), "select 1"), QString());
        QCOMPARE(db.scalar(kCount).toInt(), 2); // the cut transaction left nothing

        // An action that starts with its transaction connects anew at once: nothing was done yet.
        QCOMPARE(restartTestServer(), QString());
        {
            Transaction tx(c.get());
            execSql(c.get(), kInsert);
            tx.commit();
        }
        QCOMPARE(db.scalar(kCount).toInt(), 3);

        // While the server is down every action says so; once it is back, work goes on.
        QCOMPARE(stopTestServer(), QString());
        QCOMPARE(errorOf(c.get(), kInsert), Connection::lostMessage());
        QCOMPARE(errorOf(c.get(), kInsert), Connection::lostMessage());
        QCOMPARE(startTestServer(), QString());
        QCOMPARE(errorOf(c.get(), kInsert), QString());
        QCOMPARE(db.scalar(kCount).toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
