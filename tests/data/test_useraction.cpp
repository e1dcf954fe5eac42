// User actions: one transaction, conditional state changes, refusals and an injected failure.
#include "data/datamodule6.h"
#include "data/useraction.h"
#include "support/modaldriver.h"
#include "support/testdb.h"

#include <QApplication>
#include <QtTest>
#include <memory>

class TestUserAction : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    qlonglong typeId = 0;

    // The action every case runs: rename the type, but only while it still has the name the
    // screen saw, then add a second row.
    bool rename(TDataModule6* module, const QString& seen, const QString& to, int* rereads)
    {
        return runAction(
            module->ADO_DB,
            [&](UserAction& a) {
                a.lock(QStringLiteral("select id from mnf_operation.operation_type where id = %1 for update").arg(typeId));
                a.change(QStringLiteral("update mnf_operation.operation_type set s_caption = '%1' "
                                        "where id = %2 and s_caption = '%3'")
                             .arg(to).arg(typeId).arg(seen),
                         {QStringLiteral("Уже переименовано"), QStringLiteral("Тип")});
                a.exec(QStringLiteral("insert into mnf_operation.operation_type(s_caption) values ('след %1')").arg(to));
            },
            [&] { ++*rereads; });
    }
    int count() { return db->scalar("select count(*) from mnf_operation.operation_type").toInt(); }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        dm = std::make_unique<TDataModule6>();
        QVERIFY2(dm->startupError().isEmpty(), qPrintable(dm->startupError()));
        typeId = db->insertId("insert into mnf_operation.operation_type(s_caption) values ('Резка') returning id");
        UserAction::injectFailureAt(0);
    }
    void cleanup()
    {
        UserAction::injectFailureAt(0);
        dm.reset();
        db.reset();
    }

    // Two workstations saw the same state: the first wins, the second is refused with the
    // screen's message, nothing of its action stays, and its screen re-reads.
    void secondWorkstationIsRefused()
    {
        TDataModule6 other;
        int rereads = 0;
        QVERIFY(rename(dm.get(), "Резка", "Гибка", &rereads));
        ModalDriver driver;
        driver.answer();
        QVERIFY(!rename(&other, "Резка", "Сварка", &rereads));
        QCOMPARE(driver.messages(), QStringList{"Уже переименовано"});
        QCOMPARE(driver.seen().first().caption, QString("Тип"));
        QCOMPARE(rereads, 1);
        QCOMPARE(db->scalar(QString("select s_caption from mnf_operation.operation_type where id = %1").arg(typeId)).toString(),
                 QString("Гибка"));
        QCOMPARE(count(), 2);
    }

    // A failure at any statement leaves nothing behind and reaches the caller as an error.
    void failureHalfWayLeavesNothing_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("lock") << 1;
        QTest::newRow("change") << 2;
        QTest::newRow("insert") << 3;
    }
    void failureHalfWayLeavesNothing()
    {
        QFETCH(int, at);
        UserAction::injectFailureAt(at);
        int rereads = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, rename(dm.get(), "Резка", "Гибка", &rereads));
        QCOMPARE(count(), 1);
        QCOMPARE(db->scalar("select s_caption from mnf_operation.operation_type").toString(), QString("Резка"));
        // The connection is usable again for the next action.
        QVERIFY(rename(dm.get(), "Резка", "Гибка", &rereads));
        QCOMPARE(count(), 2);
    }

    void rowsAndValues()
    {
        runAction(dm->ADO_DB, [&](UserAction& a) {
            const ActionRows rows = a.rows("select id, s_caption from mnf_operation.operation_type");
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.value(0, "s_caption").toString(), QString("Резка"));
            QVERIFY_THROWS_EXCEPTION(DbError, rows.value(0, "nope"));
            QVERIFY(a.value("select id from mnf_operation.operation_type where false").isNull());
        });
    }
};

QTEST_MAIN(TestUserAction)
#include "test_useraction.moc"
