// Every access level does what its screens offer it, and the database lets it: the reserve,
// the warehouse choice, the issue, clearing works from the journal's "Заявки" (offered to the
// restricted and econom levels too), raw and finished-goods receipts; recording work and
// dividing it between a brigade only for the levels whose journal offers them.
#include "data/connection.h"
#include "data/dberror.h"
#include "data/useraction.h"
#include "materials_fixture.h"
#include "orders/clearworks.h"
#include "orders/materialactions.h"
#include "shopfloor/worksave.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/receiptacceptance.h"

class TestLevels : public QObject {
    Q_OBJECT
    MaterialsDb fx;

    void loginAs(const QString& login, const QString& password)
    {
        fx.dm->ADO_DB->setConnectionString(
            QStringLiteral("DRIVER={PostgreSQL UNICODE};UID=%1;PWD=%2;").arg(login, password));
        fx.dm->ADO_DB->open();
    }
    // The action's outcome: "" when it went through, else the error's code or message.
    static QString outcome(const std::function<bool()>& action)
    {
        ModalDriver driver;
        try {
            if (!action())
                return QStringLiteral("refused: ") + driver.messages().join("; ");
        } catch (const DbError& e) {
            return e.code().isEmpty() ? e.text() : e.code();
        }
        return driver.unexpected().isEmpty() ? QString() : driver.unexpected().join("; ");
    }
    qlonglong handOutRow(int item)
    {
        return fx.value(QString("select id from stk_stocks.spec_out where id_app_spec = 900 and id_gds = %1").arg(item)).toLongLong();
    }
    bool record(int orderby)
    {
        const auto op = fx.db->rows(QString("select tp_id, operation_id from mnf_proc_tech.tp_operation "
                                            "where app_spec_id = 900 and orderby = %1").arg(orderby));
        worksave::NewRecord r;
        r.workerId = 1;
        r.itemId = MaterialsDb::kProduct;
        r.orderId = MaterialsDb::kOrder;
        r.lineId = MaterialsDb::kLine;
        r.tpId = op[0][0].toLongLong();
        r.operationId = op[0][1].toLongLong();
        r.quantityText = "10";
        r.priceText = "1";
        r.defectsText = "0";
        r.timeText = "2";
        r.date = QDate(2026, 3, 5);
        return worksave::addRecord(fx.dm.get(), r).saved;
    }

private slots:
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    void screenActionsPerLevel_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("journal"); // the journal's "Добавить" and brigade are offered
        QTest::newRow("administrator") << "sys" << "Zorvsys" << true;
        QTest::newRow("full") << "master" << "master1" << true;
        QTest::newRow("restricted") << "vorlen" << "vorlen1" << false;
        QTest::newRow("econom") << "econom" << "econom1" << false;
    }
    void screenActionsPerLevel()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, journal);
        fx.db->exec("insert into cmn_department.department(id, s_caption, type) values (903, 'Склад ГП', 0), (904, 'Участок', -1);"
                    "insert into stk_stocks.stock_in(id, id_department, id_jur_pers) values (900, 900, 1), (901, 903, 904);"
                    "insert into stk_stocks.spec_in(id, id_stock_in, id_gds, id_msm, cnt_gds, price) values (900, 900, 901, 1, 5, 12)");
        loginAs(login, password);
        QCOMPARE(fx.dm->ADO_DB->userName(), login);
        QCOMPARE(outcome([&] { return materials::reserveLine(MaterialsDb::kLine); }), QString());
        QCOMPARE(outcome([&] { return materials::chooseWarehouse(handOutRow(MaterialsDb::kMaterial), 900); }), QString());
        QCOMPARE(outcome([&] { return materials::chooseWarehouse(handOutRow(MaterialsDb::kPaint), 901); }), QString());
        QCOMPARE(outcome([&] { return materials::issueLine(handOutRow(MaterialsDb::kMaterial), MaterialsDb::kLine); }), QString());
        QCOMPARE(outcome([&] { return receiptacceptance::acceptLine(fx.dm->ADO_DB, 900); }), QString());

        // Work is recorded where the journal offers it; else the database refuses it too, and
        // a master records it.
        if (journal) {
            QCOMPARE(outcome([&] { return record(1); }), QString());
        } else {
            QCOMPARE(outcome([&] { return record(1); }), QString("42501"));
            loginAs("master", "master1");
            QCOMPARE(outcome([&] { return record(1); }), QString());
            loginAs(login, password);
        }
        // "Очистить работы" from the journal's "Заявки": the material comes back.
        QCOMPARE(outcome([&] { return clearLineWorks(fx.dm->ADO_DB, MaterialsDb::kLine, {}); }), QString());
        QCOMPARE(fx.stock(MaterialsDb::kMaterial), QString("35/25 20/25"));

        // The line made again (by a master where the level cannot), marked and received.
        if (!journal)
            loginAs("master", "master1");
        for (int op = 1; op <= 3; ++op)
            QCOMPARE(outcome([&] { return record(op); }), QString());
        const qlonglong recordId = fx.value("select max(id) from accounts_dep.smena").toLongLong();
        const QString divide = outcome([&] {
            return runAction(fx.dm->ADO_DB, [&](UserAction& a) {
                a.value(QString("select accounts_dep.divide_between_person(%1)").arg(recordId));
            });
        });
        QCOMPARE(divide, QString());
        loginAs(login, password);
        if (!journal)
            QCOMPARE(outcome([&] {
                         return runAction(fx.dm->ADO_DB, [&](UserAction& a) {
                             a.value(QString("select accounts_dep.divide_between_person(%1)").arg(recordId));
                         });
                     }),
                     QString("42501"));
        QCOMPARE(outcome([&] {
                     return runAction(fx.dm->ADO_DB, [&](UserAction& a) {
                         a.change("UPDATE mnf_app.app_spec SET accept_stock=1, job_price=100 where id=900", Refusal::changedElsewhere());
                     });
                 }),
                 QString());
        QCOMPARE(outcome([&] { return receiveFinishedLines(901, {{MaterialsDb::kLine, "Кронштейн", MaterialsDb::kOrder}}, {}); }),
                 QString());
        QCOMPARE(fx.stock(MaterialsDb::kProduct), QString("10/0"));
    }
};

QTEST_MAIN(TestLevels)
#include "test_levels.moc"
