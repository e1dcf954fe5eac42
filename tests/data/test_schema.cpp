// The database as the program relies on it: defaults, cascades, the parents view, the brigade
// division, the clearing function, and the demo data.
#include "support/testdb.h"

#include <QtTest>
#include <memory>

// Every test function gets its own fresh database from init, so rows inserted by one never reach
// another; only the demo test builds a second, template-based database.
class TestSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;

private slots:
    // Runs before each test function; cleanup drops the object after it.
    void init() { db = std::make_unique<TestDb>(); }
    void cleanup() { db.reset(); }

    void defaults()
    {
        // Parents for the person below, whose insert takes its staff position, department and role
        // ids from these tables through a cross join.
        db->exec("insert into cmn_department.department(s_caption, id_parent, type, s_type) values ('Цех', 0, -1, '')");
        db->exec("insert into adm_role.roles(s_name, s_caption) values ('r','Роль')");
        db->exec("insert into hrms_staffpos.staffpos(s_caption, id_department) values ('Сварщик', 0)");
        // A person inserted the way the program does it, without b_employee, is an employee.
        db->exec("insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, "
                 "id_department, id_role) select 'Ан Бо Ва','Ан','Бо','Ва', s.id, d.id, r.id "
                 "from hrms_staffpos.staffpos s, cmn_department.department d, adm_role.roles r");
        QCOMPARE(db->scalar("select b_employee from cmn_contractor.person where s_second_name='Ан'").toBool(), true);

        // Only the two required columns are given, so every other column checked below comes from
        // a default.
        const qlonglong doc = db->insertId("insert into mnf_app.app_doc(id_jur_person, id_person) values (1, 1) returning id");
        QVERIFY(db->scalar("select d_date > now() - interval '1 minute' from mnf_app.app_doc").toBool());
        db->exec(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds) values (%1, 1, 10, 0, 2)").arg(doc));
        // state, accept, done and accept_stock joined into one string; the boolean default false
        // prints as f.
        QCOMPARE(db->scalar("select format('%s/%s/%s/%s', state, accept, done, accept_stock) from mnf_app.app_spec").toString(),
                 QString("0/f/0/0"));

        db->exec("insert into stk_stocks.stock(id_stock, id_ii, count, price) values (1, 1, 5, 2)");
        QCOMPARE(db->scalar("select reserve from stk_stocks.stock").toDouble(), 0.0);

        // Day and month are both 12, so the date reads the same in either day-month order the
        // session might use.
        const qlonglong in = db->insertId("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
                                          "values ('12.12.2026', 'ТН-1', 1, 1) returning id");
        // The returned id must equal currval of stocks_id_seq, so stock_in ids are drawn from that
        // sequence.
        QCOMPARE(db->scalar("select currval('stk_stocks.stocks_id_seq')").toLongLong(), in);
        QCOMPARE(db->scalar("select date_in from stk_stocks.stock_in").toDate(), QDate(2026, 12, 12));
        QVERIFY(!db->scalar("select d_datetime from stk_stocks.stock_in").isNull());
        db->exec(QString("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price) values (%1, 1, 1, 3, 4)").arg(in));
        QCOMPARE(db->scalar("select accept from stk_stocks.spec_in").toBool(), false);
        QVERIFY(!db->scalar("select d_datetime from stk_stocks.spec_in").isNull());

        const qlonglong pt = db->insertId("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
                                          "values ('ТП', 1, 2) returning id");
        // Same check for proc_tech, read with pg_sequence_last_value instead of currval.
        QCOMPARE(db->scalar("select pg_sequence_last_value('mnf_proc_tech.proc_tech_id_seq')").toLongLong(), pt);
        QVERIFY(!db->scalar("select d_date from stk_purchase.purchase_doc where false union all select now()").isNull());
    }

    // Each parent gets two children; deleting the three parents must remove all six child rows, so
    // the summed count is 0.
    void cascadesLeaveNoOrphans()
    {
        const qlonglong doc = db->insertId("insert into mnf_app.app_doc(id_jur_person, id_person) values (1, 1) returning id");
        db->exec(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds) values (%1,1,1,0,2),(%1,1,2,0,2)").arg(doc));
        const qlonglong in = db->insertId("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
                                          "values (now(), '1', 1, 1) returning id");
        db->exec(QString("insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price) values (%1,1,1,1,1),(%1,2,1,1,1)").arg(in));
        const qlonglong pt = db->insertId("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) values ('ТП',1,2) returning id");
        db->exec(QString("insert into mnf_operation.operation(id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) "
                         "values (%1,1,1,1,10,1),(%1,1,1,0,12,2)").arg(pt));

        db->exec(QString("delete from mnf_app.app_doc where id=%1").arg(doc));
        db->exec(QString("delete from stk_stocks.stock_in where id=%1").arg(in));
        db->exec(QString("delete from mnf_proc_tech.proc_tech where id=%1").arg(pt));
        QCOMPARE(db->scalar("select (select count(*) from mnf_app.app_spec) + (select count(*) from stk_stocks.spec_in) "
                            "+ (select count(*) from mnf_operation.operation)").toInt(), 0);
    }

    void departmentsWithoutParentListedThroughRowZero()
    {
        // v_department offers a row with id 0, the parent of departments at the top.
        QCOMPARE(db->scalar("select count(*) from cmn_department.v_department where id = 0").toInt(), 1);
        db->exec("insert into cmn_department.department(s_caption, s_description, id_parent, type, s_type) "
                 "values ('Склад сырья №1', '', 0, 2, 'Склад сырья')");
        // A department whose parent is the warehouse, so the join returns one top-level and one
        // nested row.
        db->exec("insert into cmn_department.department(s_caption, s_description, id_parent, type, s_type) "
                 "select 'Участок', '', id, -1, '' from cmn_department.department where s_caption='Склад сырья №1'");
        // The departments list's own join.
        const auto rows = db->rows("select d.s_caption, d1.s_caption from cmn_department.department d, "
                                   "cmn_department.v_department d1 where d.id_parent = d1.id order by d.s_caption");
        // Ordered by caption, Склад sorts before Участок: row 0 is the warehouse, joined through
        // row 0, and row 1's parent caption is the warehouse.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QString("Склад сырья №1"));
        QCOMPARE(rows[1][1].toString(), QString("Склад сырья №1"));
    }

    void verHasOneRowWithThePoint()
    {
        QCOMPARE(db->scalar("select count(*) from ver").toInt(), 1);
        QCOMPARE(db->scalar("select delim from ver").toString(), QString("."));
    }

    void brigadeDivisionKeepsTheTotals_data()
    {
        // Quantity is passed as text so a value like 10.001 reaches SQL as written; members gives
        // the brigade size, a negative value lists one person that many times, zero lists nobody.
        QTest::addColumn<QString>("kolVo");
        QTest::addColumn<int>("brak");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("members");
        QTest::newRow("even") << "30" << 3 << 9 << 2;
        // 10 units, 1 defect and 7 hours between two people: none splits evenly, so the shares
        // must still add up to exactly 10, 1 and 7.
        QTest::newRow("remainders") << "10" << 1 << 7 << 2;
        QTest::newRow("fractional quantity") << "10.001" << 0 << 8 << 2;
        QTest::newRow("same member twice") << "5" << 2 << 4 << -2;
        QTest::newRow("no members") << "7.5" << 1 << 8 << 0;
    }
    void brigadeDivisionKeepsTheTotals()
    {
        QFETCH(QString, kolVo);
        QFETCH(int, brak);
        QFETCH(int, hours);
        QFETCH(int, members);
        // One work record: 14 December 2026, shift 2, worker 101, o_id 6, price 12.5; these are
        // the values the checks below look for.
        const qlonglong rec = db->insertId(
            QString("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, prize, color, ok, "
                    "id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use) "
                    "values ('14.12.2026', 2, 101, 5, 6, 12.5, %1, %2, %3, 0, 0, 'no', 7, 8, 0, 9, 0) returning id")
                .arg(kolVo).arg(brak).arg(hours));
        // Negative: the same member listed |n| times.
        const int n = qAbs(members);
        // Distinct members get person ids 201, 202 and so on; a negative count repeats 201.
        for (int i = 0; i < n; ++i)
            db->exec(QString("insert into accounts_dep.person_temp(id_smena, id_person) values (%1, %2)")
                         .arg(rec).arg(members < 0 ? 201 : 201 + i));
        db->exec(QString("select accounts_dep.divide_between_person(%1)").arg(rec));

        // All rows together must keep the record's totals, whatever the split.
        const auto totals = db->rows("select count(*), sum(kol_vo)::text, sum(brak), sum(time), count(distinct o_id), "
                                     "min(cena)::float8, max(data)::text from accounts_dep.smena");
        // One row per listed member plus one: "same member twice" gives n = 2 and 3 rows, "no
        // members" leaves the single record.
        QCOMPARE(totals[0][0].toInt(), n + 1);
        QCOMPARE(totals[0][1].toString().toDouble(), kolVo.toDouble()); // nothing lost or invented
        QCOMPARE(totals[0][2].toInt(), brak);
        QCOMPARE(totals[0][3].toInt(), hours);
        QCOMPARE(totals[0][4].toInt(), 1); // every share is the same work
        QCOMPARE(totals[0][5].toDouble(), 12.5);
        // The division must empty the brigade list it used.
        QCOMPARE(db->scalar("select count(*) from accounts_dep.person_temp").toInt(), 0);
        // The timesheet cells of day 14 hold each worker's hours of shift 2.
        const auto cells = db->rows("select s.w_id, sum(s.time), max(h.d14) from accounts_dep.smena s "
                                    "left join accounts_dep.h_tabel h on h.w_id = s.w_id and h.smena = 2 "
                                    "and h.month = 12 and h.year = 2026 group by s.w_id");
        // Each worker's timesheet cell for day 14 must equal that worker's summed hours; through
        // the left join a worker with no timesheet row gives a null cell.
        for (const auto& c : cells) {
            // Only without members may the cell be missing.
            if (n == 0 && c[2].isNull())
                continue; // nothing divided, nothing recomputed
            QCOMPARE(c[2].toInt(), c[1].toInt());
        }
    }

    void truncateTablesEmptiesOneSchema()
    {
        // One row in the schema being cleared and one in another schema, so the second count
        // proves truncate_tables stays within its argument.
        db->exec("insert into mnf_app.app_doc(id_jur_person, id_person) values (1, 1)");
        db->exec("insert into mnf_operation.operation_type(s_caption) values ('Резка')");
        db->exec("select truncate_tables('mnf_app')");
        QCOMPARE(db->scalar("select count(*) from mnf_app.app_doc").toInt(), 0);
        QCOMPARE(db->scalar("select count(*) from mnf_operation.operation_type").toInt(), 1);
    }

    void demoDataLoadsAndHangsTogether()
    {
        // A second database from the demo template, separate from the empty one init made.
        TestDb demo(QStringLiteral("zorvek_demo_template"));
        // Every worker is listed by the workers list's joins, and products have processes.
        QVERIFY(demo.scalar("select count(*) from cmn_contractor.person where b_employee").toInt() >= 8);
        // Any employee missing its staff position, department or role would drop out of the joins,
        // so the count must be 0.
        QCOMPARE(demo.scalar("select count(*) from cmn_contractor.person p where b_employee and not exists "
                             "(select 1 from hrms_staffpos.staffpos s, cmn_department.department d, adm_role.roles r "
                             "where s.id=p.id_staffpos and d.id=p.id_department and r.id=p.id_role)").toInt(), 0);
        // Departments with a negative type, such as the -1 used above, are left out of this count.
        QCOMPARE(demo.scalar("select count(distinct type) from cmn_department.department where type >= 0").toInt(), 3);
        QVERIFY(demo.scalar("select count(*) from mnf_proc_tech.proc_tech").toInt() >= 2);
        // Every order line's item must have at least one process.
        QCOMPARE(demo.scalar("select count(*) from mnf_app.app_spec s where not exists (select 1 from mnf_proc_tech.proc_tech pt "
                             "where pt.id_inventory_items = s.id_ii)").toInt(), 0);
        QVERIFY(demo.scalar("select count(*) from stk_stocks.stock where count > 0").toInt() > 0);
    }
};

// Runs the test object under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
