// Finished-goods receipts: the receipt orders list, the header dialog and the receipt screen,
// driven as the storekeeper drives them, with the stock, the order lines and the work records
// checked in the database.
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/lookupcombo.h"
#include "warehouses/finishedreceipt.h"
#include "warehouses/tform51.h"
#include "warehouses/tform53.h"
#include "warehouses/tform54.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TestFinishedReceipts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    qlonglong workshop = 0, goods = 0, blanks = 0, order = 0, worker = 0;

    qlonglong item(const QString& name)
    {
        return db->insertId(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, id_nom) "
                                           "values (%1, 1, 4, 0) returning id")
                                .arg(sql::quote(name)));
    }
    // A line of `state` with `done` pieces, its materials cost, and a work record per labour
    // figure (price x quantity).
    qlonglong line(qlonglong product, int done, double materials, QVector<QPair<double, int>> work = {}, int state = 3)
    {
        const qlonglong id = db->insertId(
            QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, done, state, gds_price) "
                           "values (%1, %2, %3, %3, %4, %5) returning id")
                .arg(order).arg(product).arg(done).arg(state).arg(materials));
        for (const auto& [price, quantity] : work)
            db->exec(QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, cena, kol_vo, id_doc_item) "
                                    "values (current_date, 1, %1, %2, %3, %4, %5)")
                         .arg(worker).arg(product).arg(price).arg(quantity).arg(id));
        return id;
    }
    qlonglong receiptOrder(qlonglong warehouse)
    {
        return db->insertId(QStringLiteral("insert into stk_stocks.stock_in(date_in, id_accomp_doc, id_jur_pers, id_department) "
                                           "values ('05.03.2026', 0, %1, %2) returning id")
                                .arg(workshop).arg(warehouse));
    }
    QString lineState(qlonglong id)
    {
        return db->scalar(QStringLiteral("select accept_stock||'|'||coalesce(job_price, 0)::numeric(12,2)||'|'||id_stock_in "
                                         "from mnf_app.app_spec where id=%1").arg(id)).toString();
    }
    // Every stock row of the item: warehouse|count|price|job_price|gds_price, by warehouse.
    QStringList stock(qlonglong product)
    {
        QStringList out;
        for (const auto& r : db->rows(QStringLiteral("select concat_ws('|', id_stock, count::numeric(12,2), price::numeric(12,2), "
                                                     "job_price::numeric(12,2), gds_price::numeric(12,2)) from stk_stocks.stock "
                                                     "where id_ii=%1 order by id_stock").arg(product)))
            out << r.first().toString();
        return out;
    }
    QString costPrice(qlonglong product)
    {
        return db->scalar(QStringLiteral("select cost_price::numeric(12,2)::text from cmn_inventory_items.inventory_items where id=%1")
                              .arg(product)).toString();
    }
    int count(const QString& sql) { return db->scalar(sql).toInt(); }

    // The list shown as the finished-goods stock shows it, on the given order, and the receipt
    // screen opened for it (not modally, so that the test clicks its buttons).
    void openReceipt(qlonglong orderId)
    {
        Form51->stock_in->reopen();
        QVERIFY(Form51->stock_in->locate("id", orderId));
        Form53->setWindowModality(Qt::NonModal);
        Form53->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form53));
    }
    // Makes the line with this id current on the receipt screen.
    void goTo(qlonglong lineId) { QVERIFY(Form53->app_spec_in->locate("id", lineId)); }
    QStringList marks()
    {
        QStringList out;
        for (int r = 0; r < Form53->DBGridEh1->model()->rowCount(); ++r)
            out << Form53->DBGridEh1->cellText(r, 0) + ' ' + Form53->DBGridEh1->cellText(r, 5);
        return out;
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        workshop = db->insertId("insert into cmn_department.department(s_caption, \"type\") values ('Сварочный участок', -1) returning id");
        goods = db->insertId("insert into cmn_department.department(s_caption, \"type\") values ('Склад ГП', 0) returning id");
        blanks = db->insertId("insert into cmn_department.department(s_caption, \"type\") values ('Склад заготовок', 1) returning id");
        db->exec("insert into cmn_department.department(s_caption, \"type\") values ('Склад сырья', 2)");
        order = db->insertId("insert into mnf_app.app_doc(id_jur_person, id_person) values (1, 0) returning id");
        worker = db->insertId("insert into cmn_contractor.person(s_caption, b_employee) values ('Сварщик', true) returning id");
        Form51 = new TForm51;
        Form53 = new TForm53;
        Form54 = new TForm54;
        UserAction::injectFailureAt(0);
    }
    void cleanup()
    {
        UserAction::injectFailureAt(0);
        delete Form54; Form54 = nullptr;
        delete Form53; Form53 = nullptr;
        delete Form51; Form51 = nullptr;
        dm.reset();
        db.reset();
    }

    // The averages are rounded by the server, exactly: a half goes to the even hundredth.
    void roundsHalfToEven_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("half down to even") << "0.125" << "0.12";
        QTest::newRow("half up to even") << "0.135" << "0.14";
        QTest::newRow("a decimal half") << "2.675" << "2.68";
        QTest::newRow("below half") << "1.2349" << "1.23";
        QTest::newRow("above half") << "1.2251" << "1.23";
        QTest::newRow("negative half") << "-0.125" << "-0.12";
        QTest::newRow("negative half up") << "-0.135" << "-0.14";
        QTest::newRow("a quotient of many digits") << "(95100::numeric / 800)" << "118.88";
    }
    void roundsHalfToEven()
    {
        QFETCH(QString, value);
        QFETCH(QString, rounded);
        Query q(dm->ADO_DB, QStringLiteral("select round_half_even(%1, 2)::text as r").arg(value));
        q.open();
        QCOMPARE(q.field(QStringLiteral("r")).asString(), rounded);
    }

    // The header dialog refuses an order without a department or a warehouse, then writes one.
    void headerDialogNeedsBothChoices()
    {
        Form51->stock_in->open();
        Form51->setWindowModality(Qt::NonModal);
        Form51->show();
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QCOMPARE(Form54->DateT->date(), QDate::currentDate());
            QCOMPARE(Form54->lcb_stock->count(), 2); // finished goods and blanks only
            Form54->lcb_dep_from->setKeyValue(workshop);
            Form54->lcb_stock->clearChoice();
            Form54->saveButton()->click();
        });
        driver.answer();
        driver.then([&](QWidget*) {
            Form54->lcb_stock->setKeyValue(blanks);
            Form54->saveButton()->click();
        }, true);
        Form51->addButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        QCOMPARE(Form51->stock_in->recordCount(), 1);
        QCOMPARE(Form51->grid()->cellText(0, 2), QString("Сварочный участок"));
        QCOMPARE(Form51->grid()->cellText(0, 3), QString("Склад заготовок"));
        QCOMPARE(Form51->grid()->cellText(0, 0), QDate::currentDate().toString("dd.MM.yyyy"));
        QVERIFY(!Form54->dep_from->isOpen() && !Form54->dep_in->isOpen());
    }

    // First receipt of an item: "Принять" freezes the shop floor's labour, a second "Принять"
    // takes it back, the save brings the line in at T / D with its parts.
    void firstReceiptOfAnItem()
    {
        const qlonglong shelf = item("Полка");
        const qlonglong l = line(shelf, 10, 500, {{3, 10}, {2, 10}});
        line(shelf, 4, 40, {{3, 4}}, 2); // still in production
        const qlonglong R = receiptOrder(goods);
        openReceipt(R);
        QVERIFY(Form53->DBGridEh1->isVisible() && !Form53->DBGridEh2->isVisible());
        QCOMPARE(Form53->dep_caption->text(), QString("Склад ГП"));
        QCOMPARE(Form53->jp_caption->text(), QString("Сварочный участок"));
        QCOMPARE(marks(), QStringList{"Полка -"}); // the line still in production is not offered
        QCOMPARE(Form53->DBGridEh1->cellText(0, 3), QString("50,00"));

        goTo(l);
        Form53->Button1->click();
        QCOMPARE(lineState(l), QString("1|50.00|0"));
        QCOMPARE(marks(), QStringList{"Полка +"});
        Form53->Button1->click();
        QCOMPARE(lineState(l), QString("0|0.00|0"));
        QCOMPARE(marks(), QStringList{"Полка -"});
        Form53->Button1->click();

        Form53->Button3->click();
        QVERIFY(!Form53->isVisible());
        QCOMPARE(lineState(l), QString("2|50.00|%1").arg(R));
        QCOMPARE(db->scalar(QString("select cnt_gds::int||'|'||price::numeric(12,2)||'|'||id_gds||'|'||id_msm||'|'||accept "
                                    "from stk_stocks.spec_in where id_stock_in=%1 and id_app_spec=%2").arg(R).arg(l)).toString(),
                 QString("10|550.00|%1|4|true").arg(shelf));
        QCOMPARE(stock(shelf), QStringList{QString("%1|10.00|55.00|5.00|50.00").arg(goods)});
        QCOMPARE(costPrice(shelf), QString("55.00"));
        QCOMPARE(count(QString("select count(*) from accounts_dep.smena where id_doc_item=%1 and ok='ok'").arg(l)), 2);
        QCOMPARE(Form51->stock_in->field("id").asLongLong(), R); // the order stays current
    }

    // An item held in another warehouse, and two lines of it in one save: the second line is
    // averaged on the stock the first one left, N counts every warehouse, every row takes the
    // prices.
    void itemHeldElsewhereTwoLinesInOneSave()
    {
        const qlonglong frame = item("Рама");
        db->exec(QString("insert into stk_stocks.stock(id_stock, id_ii, count, price, job_price, gds_price) "
                         "values (%1, %2, 10, 100, 20, 80)").arg(blanks).arg(frame));
        const qlonglong l1 = line(frame, 10, 600, {{20, 10}});
        const qlonglong l2 = line(frame, 20, 1000, {{15, 20}});
        const qlonglong R = receiptOrder(goods);
        openReceipt(R);
        goTo(l1);
        Form53->Button1->click();
        goTo(l2);
        Form53->Button1->click();
        Form53->Button3->click();
        // 1st: (100*10+800)/20 = 90, (20*10+200)/20 = 20, (80*10+600)/20 = 70
        // 2nd: (90*20+1300)/40 = 77.5, (20*20+300)/40 = 17.5, (70*20+1000)/40 = 60
        QCOMPARE(stock(frame), (QStringList{QString("%1|30.00|77.50|17.50|60.00").arg(goods),
                                            QString("%1|10.00|77.50|17.50|60.00").arg(blanks)}));
        QCOMPARE(costPrice(frame), QString("77.50"));
        QCOMPARE(lineState(l1), QString("2|200.00|%1").arg(R));
        QCOMPARE(lineState(l2), QString("2|300.00|%1").arg(R));
    }

    // "Принять" acts only on the line as the screen shows it: a line taken back to production
    // or marked elsewhere meanwhile is refused and the list re-read.
    void acceptRefusedWhenChangedElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("taken back to production") << "state=2" << QStringList{};
        QTest::newRow("marked elsewhere") << "accept_stock=1, job_price=7" << QStringList{"Труба +"};
    }
    void acceptRefusedWhenChangedElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QStringList, listed);
        const qlonglong l = line(item("Труба"), 3, 30, {{1, 3}});
        openReceipt(receiptOrder(goods));
        db->exec(QString("update mnf_app.app_spec set %1 where id=%2").arg(elsewhere).arg(l));
        ModalDriver driver;
        driver.answer();
        Form53->Button1->click();
        QCOMPARE(driver.messages(), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(marks(), listed);
        QCOMPARE(db->scalar(QString("select job_price::numeric(12,2)::text from mnf_app.app_spec where id=%1").arg(l)).toString(),
                 QString(listed.isEmpty() ? "0.00" : "7.00"));
        Form53->Button4->click();
    }

    // "Принять все" marks what the screen lists, each line with its labour cost; lines in
    // production and lines of other states stay as they are.
    void acceptAllThenSave()
    {
        const qlonglong bracket = item("Кронштейн");
        const qlonglong a = line(bracket, 10, 100, {{2, 10}});
        const qlonglong b = line(bracket, 10, 100, {{3, 10}});
        const qlonglong inProduction = line(bracket, 4, 40, {{2, 4}}, 2);
        const qlonglong R = receiptOrder(goods);
        openReceipt(R);
        Form53->Button2->click();
        QCOMPARE(marks(), (QStringList{"Кронштейн +", "Кронштейн +"}));
        QCOMPARE(lineState(a), QString("1|20.00|0"));
        QCOMPARE(lineState(b), QString("1|30.00|0"));
        QCOMPARE(lineState(inProduction), QString("0|0.00|0"));
        Form53->Button3->click();
        // (120 + 130) / 20 = 12.50, labour (20 + 30) / 20 = 2.50, materials 200 / 20 = 10
        QCOMPARE(stock(bracket), QStringList{QString("%1|20.00|12.50|2.50|10.00").arg(goods)});
        QCOMPARE(lineState(inProduction), QString("0|0.00|0"));
    }

    // A filled order opens read-only with its unit prices, and cannot be deleted; an empty one can.
    void filledOrderReadOnlyAndKept()
    {
        const qlonglong plate = item("Пластина");
        const qlonglong l = line(plate, 4, 10, {{0.5, 4}});
        const qlonglong filled = receiptOrder(goods);
        openReceipt(filled);
        goTo(l);
        Form53->Button1->click();
        Form53->Button3->click();
        const qlonglong empty = receiptOrder(blanks);

        openReceipt(filled);
        QVERIFY(Form53->DBGridEh2->isVisible() && !Form53->DBGridEh1->isVisible());
        QVERIFY(!Form53->Button1->isVisible() && !Form53->Button2->isVisible() && !Form53->Button3->isVisible());
        QCOMPARE(Form53->DBGridEh2->cellText(0, 0), QString("Пластина"));
        QCOMPARE(Form53->DBGridEh2->cellText(0, 3), QString("3,00")); // 12 / 4
        QCOMPARE(Form53->DBGridEh2->cellText(0, 4), QString("12,00"));
        Form53->Button4->click();
        QVERIFY(!Form53->spec_in->isOpen() && !Form53->app_spec_in->isOpen());

        Form51->setWindowModality(Qt::NonModal);
        Form51->show();
        QVERIFY(Form51->stock_in->locate("id", filled));
        {
            ModalDriver driver;
            driver.answer();
            Form51->deleteButton()->click();
            QCOMPARE(driver.messages(), QStringList{"У ордера есть принятые строки спецификации!\nУдаление невозможно."});
        }
        QVERIFY(Form51->stock_in->locate("id", empty));
        ModalDriver yes;
        yes.answer(QMessageBox::Yes);
        Form51->deleteButton()->click();
        QCOMPARE(yes.messages(), QStringList{"Удалить заявку?"});
        QCOMPARE(count("select count(*) from stk_stocks.stock_in"), 1);
        QCOMPARE(Form51->stock_in->recordCount(), 1);
    }

    // Refused saves leave nothing half-received: a line that cannot be priced, a line another
    // workstation received first, a line another workstation took the mark from.
    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("quantity 0, nothing held") << "unpriced";
        QTest::newRow("received elsewhere") << "received";
        QTest::newRow("unmarked elsewhere") << "unmarked";
    }
    void refusedSaveChangesNothing()
    {
        QFETCH(QString, case_);
        const qlonglong first = item("А-изделие"), second = item("Б-изделие");
        const qlonglong a = line(first, 5, 50, {{1, 5}});
        const qlonglong b = line(second, case_ == "unpriced" ? 0 : 5, 50, {{1, 5}});
        const qlonglong R = receiptOrder(goods);
        openReceipt(R);
        Form53->Button2->click();
        const qlonglong other = receiptOrder(goods);
        if (case_ == "received")
            db->exec(QString("update mnf_app.app_spec set accept_stock=2, id_stock_in=%1 where id=%2").arg(other).arg(b));
        else if (case_ == "unmarked")
            db->exec(QString("update mnf_app.app_spec set accept_stock=0, job_price=0 where id=%1").arg(b));

        ModalDriver driver;
        driver.answer();
        Form53->Button3->click();
        const QString expected = case_ == "unpriced" ? unpricedLineMessage({b, "Б-изделие", order})
                                                     : Refusal::changedElsewhere().text;
        QCOMPARE(driver.messages(), QStringList{expected});
        QVERIFY(Form53->isVisible());
        QCOMPARE(lineState(a), QString("1|5.00|0"));
        QCOMPARE(count("select count(*) from stk_stocks.spec_in"), 0);
        QCOMPARE(count("select count(*) from stk_stocks.stock"), 0);
        QCOMPARE(count("select count(*) from accounts_dep.smena where ok='ok'"), 0);
        QCOMPARE(costPrice(first), QString("0.00"));
        // the screen re-read: a line received elsewhere is gone, one unmarked elsewhere shows "-"
        if (case_ == "received")
            QCOMPARE(marks(), QStringList{"А-изделие +"});
        if (case_ == "unmarked")
            QCOMPARE(marks(), (QStringList{"А-изделие +", "Б-изделие -"}));
        Form53->Button4->click();
    }

    // A failure while the second line is written rolls back the first one too.
    void failureOnSecondLine_data()
    {
        QTest::addColumn<int>("at");
        // 5 locking statements, then 9 per line: the second line's receipt line, its stock row.
        QTest::newRow("second line's receipt line") << 5 + 9 + 3;
        QTest::newRow("second line's state") << 5 + 9 + 8;
    }
    void failureOnSecondLine()
    {
        QFETCH(int, at);
        const qlonglong product = item("Секция");
        const qlonglong a = line(product, 5, 50, {{1, 5}});
        const qlonglong b = line(product, 5, 60, {{2, 5}});
        const qlonglong R = receiptOrder(goods);
        openReceipt(R);
        Form53->Button2->click();
        UserAction::injectFailureAt(at);
        ModalDriver driver;
        driver.answer();
        Form53->Button3->click();
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY(driver.messages().first().contains("сбой для проверки"));
        QCOMPARE(lineState(a), QString("1|5.00|0"));
        QCOMPARE(lineState(b), QString("1|10.00|0"));
        QCOMPARE(count("select count(*) from stk_stocks.spec_in"), 0);
        QCOMPARE(count("select count(*) from stk_stocks.stock"), 0);
        QCOMPARE(count("select count(*) from accounts_dep.smena where ok='ok'"), 0);
        QVERIFY(Form53->isVisible());
        // once the connection is back, the same save goes through whole
        Form53->Button3->click();
        QCOMPARE(stock(product), QStringList{QString("%1|10.00|12.50|1.50|11.00").arg(goods)});
    }

    // Two workstations save the same marked line into their own orders: the first receives it,
    // the second is refused and its order stays empty.
    void twoWorkstationsOneLine()
    {
        const qlonglong product = item("Уголок");
        const qlonglong l = line(product, 8, 80, {{1, 8}});
        const qlonglong R = receiptOrder(goods), other = receiptOrder(blanks);
        openReceipt(R);
        goTo(l);
        Form53->Button1->click();
        // the other workstation saves first, through the same action on its own connection
        TDataModule6* mine = DataModule6;
        TDataModule6 second; // the program's data module while it is made and used
        second.decimal_delimiter = ".";
        const bool won = receiveFinishedLines(other, {{l, "Уголок", order}}, {});
        DataModule6 = mine;
        QVERIFY(won);
        ModalDriver driver;
        driver.answer();
        Form53->Button3->click();
        QCOMPARE(driver.messages(), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(lineState(l), QString("2|8.00|%1").arg(other));
        QCOMPARE(stock(product), QStringList{QString("%1|8.00|11.00|1.00|10.00").arg(blanks)});
        QCOMPARE(count(QString("select count(*) from stk_stocks.spec_in where id_stock_in=%1").arg(R)), 0);
        QCOMPARE(marks(), QStringList{});
        Form53->Button4->click();
    }
};

QTEST_MAIN(TestFinishedReceipts)
#include "test_finished_receipts.moc"
