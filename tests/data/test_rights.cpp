// The database's own limits per access level, tried with plain SQL as each demo login: what the
// level's screens send is allowed, the rest is refused by the server.
#include "data/connection.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "support/testdb.h"

#include <QtTest>
#include <memory>

namespace {

// One demo login and its password, as sent in the connection string.
struct Login {
    const char* name;
    const char* password;
};
// Six logins, each tried on every data row; the level letter is derived from the name in
// rightsPerLevel, not stored here, so a login added to this list is graded by that name test.
const Login kLogins[] = {{"sys", "Zorvsys"},       {"master", "master1"}, {"vorlen", "vorlen1"},
                         {"kasmit", "kasmit1"},    {"ostrel", "ostrel1"}, {"econom", "econom1"}};

} // namespace

// Data-driven: each row of rightsPerLevel_data is run once per login against one shared demo
// database, which stays unchanged because every statement runs in a transaction that is never
// committed.
class TestRights : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;

private slots:
    void initTestCase()
    {
        // Built from the demo template so the catalogues, users and sequences the statements name
        // already exist; the work record gives the brigade division's min(id) subquery a row to
        // find, since on an empty table min returns null.
        db = std::make_unique<TestDb>(QStringLiteral("zorvek_demo_template"));
        db->exec("insert into accounts_dep.smena (data, smena, w_id, kol_vo, brak, time) values (current_date, 1, 1, 4, 0, 8)");
    }
    void cleanupTestCase()
    {
        // Releases the shared database once every row has run for every login.
        db.reset();
    }

    void rightsPerLevel_data()
    {
        // Which logins may run the statement: a = admin (sys), f = full (master),
        // r = restricted (vorlen, kasmit, ostrel) and econom.
        QTest::addColumn<QString>("sql");
        // A string of level letters, so a row reads compactly and the check is a single
        // contains().
        QTest::addColumn<QString>("allowed");
        // Builds one QTest row from its name, the SQL converted from UTF-8 and the level letters
        // converted from Latin-1.
        auto row = [](const char* name, const char* sql, const char* allowed) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromLatin1(allowed);
        };
        // Every login.
        row("read catalogues", "select count(*) from cmn_contractor.person", "afr");
        row("read users", "select * from adm_user.users where s_name = 'x'", "afr");
        row("raise version stamp", "update ver set (d, t) = (d + 1, 0)", "afr");
        row("draw an id", "select nextval(pg_get_serial_sequence('mnf_app.app_doc', 'id'))", "afr");
        // Working screens.
        row("order", "INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)VALUES(1, 1, '01.02.2024', '01.02.2024')", "afr");
        row("order line", "INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds)VALUES(1, 2, 1, 0,0)", "afr");
        row("reserve", "UPDATE stk_stocks.stock SET reserve=reserve+1 WHERE id_ii=1", "afr");
        row("hand-out row", "INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, accept, id_app_doc, id_app_spec) VALUES(1, 0, 1, 1, now()::t_datetime, false, 1, 1)", "afr");
        row("operations of a line", "INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby)VALUES(1, 1, 1, 0, 1, 1)", "afr");
        row("receipt", "INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)VALUES('01.02.2024', '0', 1, 1)", "afr");
        row("cost price", "UPDATE cmn_inventory_items.inventory_items set cost_price = 1 WHERE id=1", "afr");
        row("receipt marks work", "UPDATE accounts_dep.smena SET ok='ok' where id_doc_item=1", "afr");
        row("clearing works", "delete from accounts_dep.smena where id_doc_item=1", "afr");
        row("clearing works timesheet", "select accounts_dep.h_tabel_recompute(1, 1, current_date)", "afr");
        row("purchase request", "delete from stk_purchase.purchase_doc where id=1", "afr");
        // Catalogues and the journal's records.
        row("item", "UPDATE cmn_inventory_items.inventory_items SET marka='x' WHERE id=1", "af");
        row("person", "INSERT INTO cmn_contractor.person (s_caption) VALUES ('x')", "af");
        row("process", "delete from mnf_proc_tech.proc_tech where id=1", "af");
        row("work record", "insert into accounts_dep.SMENA(w_id, data, smena) values(1, current_date, 1)", "af");
        row("work record change", "update accounts_dep.SMENA set w_id=1, time=2, vvod=now() where id=1", "af");

        row("brigade", "insert into accounts_dep.person_temp(id_smena, id_person) values(1, 1)", "af");
        row("division", "select accounts_dep.divide_between_person((select min(id) from accounts_dep.smena))", "af");
        // Administrators only.
        row("truncate_tables", "SELECT truncate_tables('stk_purchase')", "a");
        row("truncate", "truncate table accounts_dep.person_temp", "a");
        row("change the delimiter", "update ver set delim = '.'", "a");
        row("delete the stamp", "delete from ver", "a");
        // Nobody.
        row("rewrite users", "update adm_user.users set s_name = 'x'", "");
        row("move a sequence", "select setval(pg_get_serial_sequence('mnf_app.app_doc', 'id'), 1)", "");
        row("schema change", "alter table ver add column x int", "");
        // The timesheet is written only by recomputing it from the work records.
        row("timesheet row", "insert into accounts_dep.h_tabel(smena, w_id, month, year, d1) values(1, 1, 1, 2024, 8)", "");
        row("timesheet cell", "update accounts_dep.h_tabel set d3=0 where w_id=1", "");
        row("stock ledger", "update stk_stocks.stock_ledger set opening = 0", "");
        row("ledger by hand", "select stk_stocks.ledger_move(1, 1, 1, 0)", "");
    }
    void rightsPerLevel()
    {
        QFETCH(QString, sql);
        QFETCH(QString, allowed);
        for (const Login& login : kLogins) {
            const QString name = QString::fromLatin1(login.name);
            // sys gives 'a', master 'f', and every other login, econom included, 'r'; so with
            // allowed "af" sys and master must succeed while vorlen, kasmit, ostrel and econom
            // must be refused.
            const char level = name == QLatin1String("sys") ? 'a' : name == QLatin1String("master") ? 'f' : 'r';
            // A fresh connection per login and row, so each statement runs with that login's
            // rights alone and nothing from an earlier login carries over.
            Connection c;
            c.setConnectionString(QStringLiteral("DRIVER={PostgreSQL UNICODE};UID=%1;PWD=%2;")
                                      .arg(name, QString::fromLatin1(login.password)));
            c.open();
            // error stays empty when the statement ran; server holds the text the refusal check
            // searches.
            QString error, server;
            try {
                Transaction tx(&c); // rolled back: every case starts from the same data
                execSql(&c, sql);
            } catch (const DbError& e) {
                error = e.text();
                // Falls back to the main text when the error has no detail, so the check below has
                // the server's wording to search either way.
                server = e.detail().isEmpty() ? e.text() : e.detail();
            }
            // An allowed login must finish without any error; a refused one must fail with the
            // server's privilege wording, so a failure for another reason, such as a missing
            // table, still fails the test.
            if (allowed.contains(QLatin1Char(level)))
                QVERIFY2(error.isEmpty(), qPrintable(name + ": " + error));
            else
                QVERIFY2(server.contains(QStringLiteral("permission denied")) || server.contains(QStringLiteral("must be owner")),
                         qPrintable(name + ": " + server));
        }
    }
};

// Runs the test object under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestRights)
#include "test_rights.moc"
