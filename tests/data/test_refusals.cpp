// What the user reads when the server refuses, and what the database refuses by itself:
// Russian messages per kind with the server's text as detail, a deadlock retried once, the
// wait for a row held elsewhere limited, a restarted server met without a word, and the
// figures' guards against hand-made changes by every login.
#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/useraction.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/guard.h"

#include <QtTest>
#include <future>
#include <memory>
#include <thread>

namespace {
// Only driver, login and password are put into the connection string. The caller owns the returned
// connection.
std::unique_ptr<Connection> connectAs(const QString& login, const QString& password)
{
    auto c = std::make_unique<Connection>();
    c->setConnectionString(QStringLiteral("DRIVER={PostgreSQL UNICODE};UID=%1;PWD=%2;").arg(login, password));
    c->open();
    return c;
}
// Runs sql inside a transaction, committing only when asked, and returns the DbError it raised. On
// success it returns a DbError with empty text, so callers test the text to tell refusal from
// success.
DbError errorOf(Connection* c, const QString& sql, bool commit = false)
{
    try {
        Transaction tx(c);
        execSql(c, sql);
        if (commit)
            tx.commit();
    } catch (const DbError& e) {
        return e;
    }
    return DbError(QString());
}
} // namespace

class TestRefusals : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

private slots:
    void init()
    {
        // The database is made from the demo template, which already holds the stock, order lines
        // and documents that the statements below refer to.
        db = std::make_unique<TestDb>(QStringLiteral("zorvek_demo_template"));
        startDataModule(dm);
    }
    void cleanup()
    {
        dm.reset();
        db.reset();
    }

    // Each kind of refusal reads in Russian, says what to do, keeps the server's text as
    // detail and its code.
    void russianMessages_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("startsWith");
        // A do-block raising a chosen SQLSTATE produces deadlock, serialisation, lock and timeout
        // codes without staging real conflicts between sessions.
        const auto raise = [](const char* code) {
            return QString("do $$ begin raise exception 'server says %1' using errcode = '%1'; end $$").arg(code);
        };
        // The module's own login may not insert into h_tabel, and this refusal gives 42501.
        QTest::newRow("permission denied") << "insert into accounts_dep.h_tabel(w_id, smena, month, year) values (1, 1, 1, 2026)"
                                           << "42501" << "Недостаточно прав";
        QTest::newRow("deadlock") << raise("40P01") << "40P01" << "Два рабочих места одновременно меняли";
        QTest::newRow("serialisation") << raise("40001") << "40001" << "Данные изменились на другом рабочем месте";
        QTest::newRow("lock not granted") << raise("55P03") << "55P03" << "Эти данные сейчас изменяются на другом рабочем месте";
        QTest::newRow("statement timeout") << raise("57014") << "57014" << "Сервер прервал слишком долгое действие";
        // int4 tops out at 2147483647, so adding 1 overflows and gives 22003.
        QTest::newRow("out of range") << "select 2147483647::int + 1" << "22003" << "Число слишком велико для этого поля";
        QTest::newRow("a figure's check") << "update stk_stocks.stock set count = -1" << "23514"
                                          << "Остаток на складе не может стать меньше нуля.";
    }
    void russianMessages()
    {
        QFETCH(QString, sql);
        QFETCH(QString, code);
        QFETCH(QString, startsWith);
        const DbError e = errorOf(dm->ADO_DB, sql);
        QCOMPARE(e.code(), code);
        QVERIFY2(e.text().startsWith(startsWith), qPrintable(e.text()));
        // The server's original text must survive as detail under the Russian text.
        QVERIFY(!e.detail().isEmpty());
        // The handler guard shows it with the caption "Ошибка".
        ModalDriver driver;
        // The driver answers the one dialog that guarded shows for the rethrown error. seen
        // records its caption and text.
        driver.answer();
        guarded([&] { throw e; });
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().first().caption, QString("Ошибка"));
        QCOMPARE(driver.seen().first().text, e.text());
    }

    // A deadlock (or a failed serialisation) is run once more before anything is shown; a
    // second one reaches the user.
    void deadlockRetriedOnce()
    {
        int attempts = 0;
        // body(n) builds an action that inserts a purchase document and then raises a deadlock on
        // each of the first n attempts. attempts is shared by reference across retries and runs.
        const auto body = [&](int failures) {
            return [&attempts, failures](UserAction& a) {
                ++attempts;
                a.exec("insert into stk_purchase.purchase_doc(id_jur_person) values (1)");
                if (attempts <= failures)
                    a.exec("do $$ begin raise exception 'deadlock detected' using errcode = '40P01'; end $$");
            };
        };
        const int before = db->scalar("select count(*) from stk_purchase.purchase_doc").toInt();
        ModalDriver quiet;
        QVERIFY(runAction(dm->ADO_DB, body(1)));
        // With one failure: the first attempt raises and is rolled back, the retry succeeds, and
        // exactly one document remains.
        QCOMPARE(attempts, 2);
        QCOMPARE(db->scalar("select count(*) from stk_purchase.purchase_doc").toInt(), before + 1);
        attempts = 0;
        // With two failures the retry fails too, and DbError reaches the caller after two
        // attempts. Both inserts are gone, so the count stays at before + 1.
        QVERIFY_THROWS_EXCEPTION(DbError, runAction(dm->ADO_DB, body(2)));
        QCOMPARE(attempts, 2);
        QCOMPARE(db->scalar("select count(*) from stk_purchase.purchase_doc").toInt(), before + 1);
        QVERIFY(quiet.unexpected().isEmpty());
    }

    // A row held at another workstation (or in someone's open transaction): the action waits
    // a few seconds at most, then says so, and nothing of it stays.
    void lockWaitIsLimited()
    {
        QSqlQuery shown = runQuery(dm->ADO_DB, "show lock_timeout");
        shown.next();
        QCOMPARE(shown.value(0).toString(), QString("5s")); // the connection's own limit
        // The limit is lowered to 600 ms so the wait ends quickly. The 3000 ms check below then
        // shows the limit was applied.
        execSql(dm->ADO_DB, "set lock_timeout = 600");

        std::promise<void> held, release;
        // Another login holds app_doc 1 for update in an open transaction until release is set.
        // held makes the main thread wait until the lock is really taken.
        std::thread other([&] {
            auto c = std::make_unique<Connection>();
            c->setConnectionString("DRIVER={PostgreSQL UNICODE};UID=master;PWD=master1;");
            c->open();
            Transaction tx(c.get());
            execSql(c.get(), "select id from mnf_app.app_doc where id = 1 for update");
            held.set_value();
            release.get_future().wait();
        });
        held.get_future().wait();
        const int before = db->scalar("select count(*) from stk_purchase.purchase_doc").toInt();
        QElapsedTimer waited;
        waited.start();
        try {
            runAction(dm->ADO_DB, [](UserAction& a) {
                a.exec("insert into stk_purchase.purchase_doc(id_jur_person) values (1)");
                // The insert before the lock shows that a refused action takes back everything it
                // did, not only the locking statement.
                a.lock("select id from mnf_app.app_doc where id = 1 for update");
            });
            QFAIL("the action went through a held row");
        } catch (const DbError& e) {
            QCOMPARE(e.code(), QString("55P03"));
            QVERIFY(e.text().contains("изменяются на другом рабочем месте"));
        }
        release.set_value();
        other.join();
        QVERIFY(waited.elapsed() < 3000);
        // The count is unchanged, so the insert made before the lock was rolled back.
        QCOMPARE(db->scalar("select count(*) from stk_purchase.purchase_doc").toInt(), before);
    }

    // Whatever a login sends by hand, the figures defend themselves: each change below is
    // refused for every login, the administrator's included, and nothing of it stays.
    void handMadeChangesRefused_data()
    {
        QTest::addColumn<QString>("sql");
        // Each row is one hand-made statement on a guarded figure. Several use min(id) or limit 1
        // to hit a single row of the rows the test prepares.
        QTest::newRow("1000 more in stock") << "update stk_stocks.stock set count = count + 1000 where id = (select min(id) from stk_stocks.stock)";
        QTest::newRow("a count below zero") << "update stk_stocks.stock set count = -5 where id = (select min(id) from stk_stocks.stock)";
        QTest::newRow("a reserve on one row only") << "update stk_stocks.stock set reserve = 7 where id = (select min(id) from stk_stocks.stock where id_ii = 3)";
        QTest::newRow("a timesheet cell of 99") << "update accounts_dep.h_tabel set d1 = 99";
        QTest::newRow("a line pushed to finished") << "update mnf_app.app_spec set state = 3 where id = (select min(id) from mnf_app.app_spec where state = 0)";
        QTest::newRow("done above the quantity") << "update mnf_app.app_spec set done = cnt + 1 where id = (select min(id) from mnf_app.app_spec)";
        QTest::newRow("an operation done above its quantity") << "update mnf_proc_tech.tp_operation set done = cnt + 1";
        QTest::newRow("received work deleted") << "delete from accounts_dep.smena where ok = 'ok'";
        QTest::newRow("received work changed") << "update accounts_dep.smena set time = 1 where ok = 'ok'";
        QTest::newRow("an accepted receipt line deleted") << "delete from stk_stocks.spec_in where id = (select min(id) from stk_stocks.spec_in where accept)";
        QTest::newRow("an accepted receipt line changed") << "update stk_stocks.spec_in set cnt_gds = cnt_gds + 1 where accept";
        QTest::newRow("an order in work deleted") << "delete from mnf_app.app_doc where id = (select id_app_doc from mnf_app.app_spec where state = 1 limit 1)";
        QTest::newRow("a received line's labour changed") << "update mnf_app.app_spec set job_price = 1 where accept_stock = 2";
        QTest::newRow("the ledger forged") << "update stk_stocks.stock_ledger set opening = opening + 1";
    }
    void handMadeChangesRefused()
    {
        QFETCH(QString, sql);
        // A line in work, one finished and received with its record, a timesheet row and a
        // second stock row of an item.
        db->exec("update mnf_app.app_spec set state = 1, accept = true where id = (select min(id) from mnf_app.app_spec);"
                 "insert into stk_stocks.spec_out(id_gds, cnt_gds, id_app_doc, id_app_spec) "
                 "  select id_gds, 1, id_app_doc, id from mnf_app.app_spec where state = 1;"
                 "update mnf_app.app_spec set state = 3, done = cnt, accept_stock = 2 where id = (select max(id) from mnf_app.app_spec);"
                 "insert into mnf_proc_tech.tp_operation(app_spec_id, cnt, done, orderby) "
                 "  select id, cnt, cnt, 1 from mnf_app.app_spec where accept_stock = 2;"
                 "insert into accounts_dep.smena(data, smena, w_id, kol_vo, time, ok, id_doc_item) "
                 "  select current_date, 1, 1, cnt, 8, 'ok', id from mnf_app.app_spec where accept_stock = 2;"
                 "select accounts_dep.h_tabel_recompute(1, 1, current_date);"
                 "insert into stk_stocks.stock(id_stock, id_ii, count, price) values (9, 3, 5, 118)");
        const QString before = snapshot();
        // Each login opens its own connection and asks for a commit, so any change that got
        // through would stay and show up in the snapshot.
        for (const auto& [login, password] : {std::pair{"sys", "Zorvsys"}, {"master", "master1"}, {"vorlen", "vorlen1"},
                                              {"econom", "econom1"}}) {
            auto c = connectAs(login, password);
            const DbError e = errorOf(c.get(), sql, true);
            QVERIFY2(!e.text().isEmpty(), qPrintable(QString("%1 was let through").arg(login)));
            // The refusal text must not contain "ERROR", so it has to be a rewritten message
            // rather than the server's text.
            QVERIFY2(!e.text().contains("ERROR"), qPrintable(e.text()));
            QCOMPARE(snapshot(), before);
        }
    }

private:
    // Joins the guarded columns of each table in id order, plus the count of order documents, into
    // one string separated by '|'. A changed, added or deleted row in any of them changes it.
    QString snapshot()
    {
        QStringList parts;
        for (const char* sql : {"select string_agg(concat_ws(':', id, count, reserve), ' ' order by id) from stk_stocks.stock",
                                "select string_agg(concat_ws(':', id, state, done, accept_stock, job_price), ' ' order by id) from mnf_app.app_spec",
                                "select string_agg(concat_ws(':', id, time, ok), ' ' order by id) from accounts_dep.smena",
                                "select string_agg(concat_ws(':', id, cnt_gds, accept), ' ' order by id) from stk_stocks.spec_in",
                                "select string_agg(concat_ws(':', id, d1), ' ' order by id) from accounts_dep.h_tabel",
                                "select string_agg(concat_ws(':', id, done), ' ' order by id) from mnf_proc_tech.tp_operation",
                                "select count(*) from mnf_app.app_doc"})
            parts << db->scalar(sql).toString();
        return parts.join('|');
    }
};

// QTEST_MAIN creates a full application object, which the shown dialogs need.
QTEST_MAIN(TestRefusals)
#include "test_refusals.moc"
