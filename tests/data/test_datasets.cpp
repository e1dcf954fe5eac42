// Datasets, tables and commands against a real database.
#include "data/connection.h"
#include "data/datamodule6.h"
#include "data/dberror.h"
#include "data/decimal.h"
#include "data/sqltext.h"
#include "data/transaction.h"
#include "support/testdb.h"

#include <QtTest>
#include <memory>

// Each test gets a new database and a new data module. cleanup destroys them in the reverse order.
class TestDatasets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

    // Five operation types named so that their order differs from their ids.
    void seedTypes()
    {
        db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values "
                 "('Сварка','a'),('Гибка','b'),('Резка','c'),('Сверловка','d'),('Покраска', null)");
    }
    // Walks from the first row for recordCount rows and collects s_caption in view order. This
    // leaves the cursor past the last row, and callers that need a position move it again.
    QStringList captions(Dataset* ds)
    {
        QStringList names;
        ds->first();
        for (int i = 0; i < ds->recordCount(); ++i, ds->next())
            names << ds->field("s_caption").asString();
        return names;
    }

private slots:
    void init()
    {
        // The database is created before the module, so the module connects to it on startup. Any
        // startup error text is printed when the check fails.
        db = std::make_unique<TestDb>();
        dm = std::make_unique<TDataModule6>();
        QVERIFY2(dm->startupError().isEmpty(), qPrintable(dm->startupError()));
        QVERIFY(dm->ADO_DB->isOpen());
    }
    void cleanup()
    {
        // The module goes first so its connection closes before the database is removed.
        dm.reset();
        db.reset();
    }

    void connectsWithTheServiceAccount()
    {
        // The service connection string is checked through Connection::parse, one key at a time.
        const auto keys = Connection::parse(TDataModule6::serviceConnectionString());
        QCOMPARE(keys.value("UID"), QString("sys"));
        QCOMPARE(keys.value("PORT"), QString("5432"));
        QCOMPARE(keys.value("DATABASE"), QString("zorvek_erp_dev"));
        QCOMPARE(keys.value("DRIVER"), QString("PostgreSQL UNICODE"));
        QCOMPARE(keys.value("XAOPT"), QString("1"));
        // Control runs any SQL text. current_user shows which login the open connection really
        // uses.
        dm->Control->setSql("select current_user::text as who");
        dm->Control->open();
        QCOMPARE(dm->Control->field("who").asString(), QString("sys"));
        // Started for a server and database of its own, the workstation's service connection
        // goes there.
        TDataModule6::setServiceTarget("erp.factory.local", "zavod; 1");
        const auto there = Connection::parse(TDataModule6::serviceConnectionString());
        // The target is restored before the comparisons, so a failed QCOMPARE, which returns at
        // once, does not leave later tests pointed elsewhere.
        TDataModule6::setServiceTarget("localhost", "zorvek_erp_dev");
        QCOMPARE(there.value("SERVER"), QString("erp.factory.local"));
        QCOMPARE(there.value("DATABASE"), QString("zavod; 1"));
    }

    void opensWithTypedFields()
    {
        db->exec("insert into adm_role.roles(s_name, s_caption, d_begin, b_active) values ('adm','Администратор','05.03.2026',true)");
        Query* role = dm->role;
        role->open();
        QCOMPARE(role->recordCount(), 1);
        QCOMPARE(role->field("s_caption").asString(), QString("Администратор"));
        QCOMPARE(role->field("d_begin").asDate(), QDate(2026, 3, 5)); // read as day.month.year
        QVERIFY(role->field("b_active").asBool());
        QCOMPARE(role->field("yesno").asString(), QString("+"));
        QVERIFY(role->field("d_end").isNull());
        QVERIFY(role->field("id").asInt() > 0);
        // A missing field name throws DbError instead of returning an empty field.
        QVERIFY_THROWS_EXCEPTION(DbError, role->field("missing"));
    }

    void rowNumbersWithinFilter()
    {
        seedTypes();
        Query* ot = dm->operation_type;
        ot->open();
        // The view comes back in alphabetical caption order, not in insertion or id order.
        QCOMPARE(captions(ot), QStringList({"Гибка", "Покраска", "Резка", "Сварка", "Сверловка"}));
        // like 'С%' keeps only Сварка and Сверловка, and the position restarts at row 1 of the
        // filtered view.
        ot->setFilterText("s_caption like 'С%'");
        ot->setFiltered(true);
        QCOMPARE(ot->recordCount(), 2);
        QCOMPARE(ot->recNo(), 1);
        ot->setRecNo(2);
        QCOMPARE(ot->field("s_caption").asString(), QString("Сверловка"));
        ot->setRecNo(9); // clamped to the last row of the view
        QCOMPARE(ot->recNo(), 2);
        // Moving past the last row of the view sets eof. first then returns to row 1 of the same
        // view.
        ot->next();
        QVERIFY(ot->eof());
        ot->first();
        QVERIFY(ot->bof());
        QCOMPARE(ot->field("s_caption").asString(), QString("Сварка"));
    }

    void filterAndSortSurviveCloseAndOpen()
    {
        seedTypes();
        Query* ot = dm->operation_type;
        ot->setFilterText("s_description is not null");
        ot->setFiltered(true);
        ot->setSortText("s_description DESC");
        ot->open();
        // With descriptions d, c, b and a, sorting descending gives Сверловка, Резка, Гибка,
        // Сварка. Покраска, whose description is null, is filtered out.
        QCOMPARE(captions(ot), QStringList({"Сверловка", "Резка", "Гибка", "Сварка"}));
        ot->close();
        db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values ('Мойка','e')");
        // On reopening, the kept filter and sort apply to the new row as well: Мойка with 'e'
        // sorts first.
        ot->open();
        QCOMPARE(captions(ot), QStringList({"Мойка", "Сверловка", "Резка", "Гибка", "Сварка"}));
        QCOMPARE(ot->filterText(), QString("s_description is not null"));
        ot->setFiltered(false);
        // Turning the filter off shows all six rows: five seeded and Мойка.
        QCOMPARE(ot->recordCount(), 6);
        ot->setSortText("");
        QCOMPARE(captions(ot).first(), QString("Гибка")); // server order again
    }

    void locateMovesToTheKey()
    {
        seedTypes();
        Query* ot = dm->operation_type;
        ot->open();
        const qlonglong id = db->scalar("select id from mnf_operation.operation_type where s_caption='Резка'").toLongLong();
        QVERIFY(ot->locate("id", id));
        QCOMPARE(ot->field("s_caption").asString(), QString("Резка"));
        // In the view's caption order Резка is the third row, after Гибка and Покраска.
        QCOMPARE(ot->recNo(), 3);
        QVERIFY(!ot->locate("id", 999999));
        QCOMPARE(ot->recNo(), 3); // stays where it was
    }

    void parametersAndSeveralStatements()
    {
        db->exec("insert into adm_role.roles(s_name, s_caption, b_active) values ('x','Роль',true)");
        Query* user = dm->user;
        // The parameter is bound as a value, not pasted into the text. The quoted text below
        // therefore matches no login instead of every row.
        user->setParam("s_name", "sys");
        user->open();
        QCOMPARE(user->recordCount(), 1);
        QCOMPARE(user->field("s_name").asString(), QString("sys"));
        user->close();
        user->setParam("s_name", "nobody' or '1'='1");
        user->open();
        QCOMPARE(user->recordCount(), 0); // the value stays a value

        // One text of several statements is sent in one go and every statement runs.
        dm->Control->setSql("update adm_role.roles set s_caption='Новая';\n"
                            "insert into adm_role.roles(s_name, s_caption) values ('y', 'Вторая');select 1;");
        dm->Control->open();
        // "Новая,Вторая" can only appear if the update ran before the insert, and if the insert
        // ran even though it was not the last statement.
        QCOMPARE(db->scalar("select string_agg(s_caption, ',' order by id) from adm_role.roles").toString(),
                 QString("Новая,Вторая"));
    }

    void apostropheRoundTripsThroughABuiltStatement()
    {
        const QString name = "O'Brien \"Ко\" ; --";
        // The name holds an apostrophe, double quotes, a semicolon and a comment marker.
        // sql::quote must keep all of them inside one literal. The like pattern below is quoted
        // the same way.
        dm->cmd_all->execute("insert into mnf_operation.operation_type(s_caption, s_description) values ("
                             + sql::quote(name) + ", '')");
        Query* ot = dm->operation_type;
        ot->setFilterText("s_caption like " + sql::quote("O'Br%"));
        ot->setFiltered(true);
        ot->open();
        QCOMPARE(ot->recordCount(), 1);
        QCOMPARE(ot->field("s_caption").asString(), name);
    }

    void serverErrorCarriesItsText()
    {
        try {
            dm->cmd_all->execute("insert into no_such_schema.t values (1)");
            QFAIL("no error");
        } catch (const DbError& e) {
            // The server's own message, which names the missing schema, reaches DbError::text.
            QVERIFY2(e.text().contains("no_such_schema"), qPrintable(e.text()));
        }
        dm->Control->setSql("select 1/0 as x");
        // The division by zero fails on open. The dataset stays closed, so no half-opened state is
        // left behind.
        QVERIFY_THROWS_EXCEPTION(DbError, dm->Control->open());
        QVERIFY(!dm->Control->isOpen());
        // The connection is still usable afterwards.
        dm->Control->setSql("select 2 as x");
        dm->Control->open();
        QCOMPARE(dm->Control->field("x").asInt(), 2);
    }

    void tableEditsAndPostsItsRow()
    {
        Table* ver = dm->ver;
        ver->open();
        // ver holds exactly one row, with "." as delim.
        QCOMPARE(ver->recordCount(), 1);
        QCOMPARE(ver->field("delim").asString(), QString("."));
        ver->edit();
        ver->field("d").setValue(20261212);
        ver->field("t").setValue(3600);
        // After post, the table still has one row, so posting an edited row updates it rather than
        // inserting a copy.
        ver->post();
        QCOMPARE(ver->field("d").asInt(), 20261212);
        QCOMPARE(db->scalar("select d::text || '/' || t::text || '/' || delim from ver").toString(),
                 QString("20261212/3600/."));
        QCOMPARE(db->scalar("select count(*) from ver").toInt(), 1);

        // With no row, appending adds one.
        ver->close();
        db->exec("delete from ver");
        ver->open();
        QVERIFY(ver->isEmpty());
        ver->append();
        ver->field("d").setValue(20270101);
        ver->field("t").setValue(5);
        ver->post();
        QCOMPARE(db->scalar("select d from ver").toInt(), 20270101);
        // A field not set before appending is posted as null.
        QVERIFY(db->scalar("select delim from ver").isNull());

        // Queries are read-only.
        dm->role->open();
        // Calling post on a query throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, dm->role->post());
    }

    // Typing into a search box narrows the view keystroke by keystroke; whatever the path (longer,
    // shorter, another text, the sort changed between), the rows are those a fresh filter gives.
    void searchAsTypedMatchesAFreshFilter()
    {
        QStringList values;
        const QStringList stems{"Сварка", "сверловка", "СВАРКА шва", "Svarka", "Гибка", "гиБКА листа", "Резка"};
        // The 300 rows cycle through seven stems in mixed case and script, with a suffix of i %
        // 37. Every fifth row, where i % 5 is 0, has a null description, and the rest have i % 11
        // as text.
        for (int i = 0; i < 300; ++i)
            values << QString("(%1, %2)").arg(sql::quote(stems[i % stems.size()] + " " + QString::number(i % 37)),
                                               i % 5 ? sql::quote(QString::number(i % 11)) : QString("null"));
        db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values " + values.join(','));
        Query* ot = dm->operation_type;
        // The reference query is built on the same connection and SQL text before any sort is set.
        // It is closed and set up again for each search, so it always shows a fresh filter.
        Query fresh(dm->ADO_DB, ot->sql());
        ot->setSortText("s_caption DESC");
        ot->open();
        ot->setFiltered(true);
        // One entry closes the literal with an apostrophe and adds two more conditions, because
        // the filter text is used as an expression. It is the only search allowed to match no
        // rows. "с%" also changes the sort in the middle of the sequence.
        const QStringList typed{"%с%", "%св%", "%сва%", "%свар%", "%сварка 1%", "%сварка%", "%СВ%", "%ка 3%",
                                "%ка 3%' and s_description is not null and s_caption like '%а%", "св%", "сва%",
                                "с%", "Сварка 2%", "%"};
        for (const QString& search : typed) {
            const QString filter = "s_caption like '" + search + "'";
            ot->setFilterText(filter);
            if (search == "с%")
                ot->setSortText("s_description, s_caption");
            fresh.close();
            fresh.setSortText(ot->sortText());
            fresh.setFilterText(filter);
            fresh.setFiltered(true);
            fresh.open();
            QCOMPARE(captions(ot), captions(&fresh));
            QVERIFY2(ot->recordCount() > 0 || search.contains("'"), qPrintable(search));
        }
    }

    // Numeric columns read exactly; integers, flags, dates and repeated texts as before.
    void valuesKeepTheirTypes()
    {
        dm->Control->setSql("select 0.1234567::numeric as a, 99999999999999999999::numeric as b, 2.5::float8 as c, "
                            "12::int4 as d, 12::int8 as e, true as f, '2026-03-05'::date as g, null::numeric as h, "
                            "'Цех' as i from generate_series(1, 3)");
        dm->Control->open();
        // The numeric values come back as exact text. 99999999999999999999 has more digits than a
        // double holds exactly.
        QCOMPARE(dm->Control->field("a").asString(), QString("0.1234567"));
        QCOMPARE(dm->Control->field("b").asString(), QString("99999999999999999999"));
        // toDisplay groups digits in threes with the Russian locale's group separator, which is
        // put in place of the spaces.
        QCOMPARE(dm->Control->field("b").value().value<Decimal>().toDisplay(), QString("99 999 999 999 999 999 999")
                     .replace(' ', QLocale(QLocale::Russian, QLocale::Russia).groupSeparator()));
        QCOMPARE(dm->Control->field("c").value().metaType().id(), int(QMetaType::Double));
        QCOMPARE(dm->Control->field("d").value().metaType().id(), int(QMetaType::Int));
        QCOMPARE(dm->Control->field("e").value().metaType().id(), int(QMetaType::LongLong));
        QCOMPARE(dm->Control->field("f").value(), QVariant(true));
        QCOMPARE(dm->Control->field("g").asDate(), QDate(2026, 3, 5));
        QVERIFY(dm->Control->field("h").isNull());
        // A null numeric reads as 0.0 through asDouble, while isNull still reports it.
        QCOMPARE(dm->Control->field("h").asDouble(), 0.0);
        dm->Control->last();
        QCOMPARE(dm->Control->field("i").asString(), QString("Цех"));
        // All three rows carry the same text "Цех", and the column's store keeps one copy of it.
        QVERIFY(dm->Control->store().textCount(dm->Control->columnIndex("i")) == 1); // stored once
    }

    void decimalsCompareAndRound_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // order is the sign compare must return, and swapping the arguments must negate it.
        // Trailing zeros do not count. NaN sorts after any number.
        QTest::newRow("scale does not matter") << "2.5000" << "2.5" << 0;
        QTest::newRow("longer integer part") << "10" << "9.99" << 1;
        QTest::newRow("negatives") << "-10" << "-9.99" << -1;
        QTest::newRow("beyond a double") << "0.10000000000000000001" << "0.1" << 1;
        QTest::newRow("NaN last") << "NaN" << "99999999999999999999" << 1;
    }
    void decimalsCompareAndRound()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(Decimal::compare(Decimal::fromText(a), Decimal::fromText(b)), order);
        QCOMPARE(Decimal::compare(Decimal::fromText(b), Decimal::fromText(a)), -order);
        // Halves round away from zero: 2.345 becomes 2.35 and -9.995 becomes -10.00. -0.004 rounds
        // to 0.00 with no minus sign.
        QCOMPARE(Decimal::fromText("2.345").rounded(2).text(), QString("2.35"));
        QCOMPARE(Decimal::fromText("-9.995").rounded(2).text(), QString("-10.00"));
        QCOMPARE(Decimal::fromText("-0.004").rounded(2).text(), QString("0.00"));
        // A comma as decimal separator and an empty string both give an invalid Decimal.
        QVERIFY(!Decimal::fromText("1,5").isValid());
        QVERIFY(!Decimal::fromText("").isValid());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            // tx leaves scope without commit, so the insert is rolled back. The count of 0 also
            // shows the table starts empty.
            Transaction tx(dm->ADO_DB);
            dm->cmd_all->execute("insert into mnf_operation.operation_type(s_caption) values ('Откат')");
        }
        QCOMPARE(db->scalar("select count(*) from mnf_operation.operation_type").toInt(), 0);
        {
            Transaction tx(dm->ADO_DB);
            dm->cmd_all->execute("insert into mnf_operation.operation_type(s_caption) values ('Готово')");
            tx.commit();
        }
        QCOMPARE(db->scalar("select count(*) from mnf_operation.operation_type").toInt(), 1);
    }
};

// The test shows no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestDatasets)
#include "test_datasets.moc"
