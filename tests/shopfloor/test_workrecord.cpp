// The work record dialog through the journal: progress, completion, write-off, timesheet,
// the quantity limit on fresh figures, a fractional quantity, a change of worker and hours,
// and an add that fails half-way.
#include "fixture.h"
#include "support/serverrestart.h"

#include <QSemaphore>
#include <QWheelEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <thread>

class TestWorkRecord : public QObject {
    Q_OBJECT
    ShopDb fx;

    // "Добавить" in the journal, the entry typed and saved, then "Выход". Extra steps (message
    // boxes) come between the picker and the end.
    QStringList add(const Entry& e, QVector<ModalDriver::Action> extra = {})
    {
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            fillAndSave(e, fx.product);
            Form11->Button2->click();
        }));
        driver.then(pickPerson(e.worker));
        for (const auto& step : extra)
            driver.then(step);
        Form45->Button1->click();
        waitDriver(driver);
        return driver.messages();
    }

    double count(qlonglong store)
    {
        return fx.value(QString("select count from stk_stocks.stock where id_stock = %1 and id_ii = %2").arg(store).arg(fx.material)).toDouble();
    }
    double reserve(qlonglong store)
    {
        return fx.value(QString("select reserve from stk_stocks.stock where id_stock = %1 and id_ii = %2").arg(store).arg(fx.material)).toDouble();
    }

private slots:
    void init()
    {
        fx.start();
        Form45->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form45));
    }
    void cleanup()
    {
        Form45->hide();
        fx.stop();
    }

    // One operation: 10 of 10 finishes the line. The record is listed in the journal with its
    // figures, the material is written off the hand-out warehouse, the cell holds the hours.
    void lastOperationFinishesTheLine()
    {
        const qlonglong line = fx.line(10, 1);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .time = "3"}).isEmpty());
        QCOMPARE(fx.lineState(line), 3);
        QCOMPARE(fx.lineDone(line), 10.0);
        QCOMPARE(count(fx.store1), 75.0);
        QCOMPARE(count(fx.store2), 100.0);
        QCOMPARE(reserve(fx.store1), 0.0);
        QCOMPARE(reserve(fx.store2), 0.0);
        QCOMPARE(fx.cell(fx.ivanov, 5), 3);
        const auto row = fx.db->rows("select w_id, i_id, o_id, cena, kol_vo, brak, smena, time, ok, id_doc, id_doc_item, "
                                     "id_gds_use, color, prize, f_gds_qty_use, id_cons_use, data from accounts_dep.smena");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toLongLong(), fx.ivanov);
        QCOMPARE(row[0][2].toLongLong(), fx.operations[0]);
        QCOMPARE(row[0][3].toDouble(), 1.2345);
        QCOMPARE(row[0][8].toString(), QString("no"));
        QCOMPARE(row[0][10].toLongLong(), line);
        QCOMPARE(row[0][11].toLongLong(), fx.material);
        QCOMPARE(row[0][16].toDate(), QDate(2026, 3, 5));
        // The journal re-read: the record, on the first row.
        QCOMPARE(gridColumn(Form45->DBGrid2, 0), QStringList{"Иванов Иван Иванович"});
        QCOMPARE(gridColumn(Form45->DBGrid2, 8), QStringList{"12,35"});
        QCOMPARE(Form45->DBGrid2->currentIndex().row(), 0);
        // Nothing left in production: the product list is empty.
        Form11->app_spec->reopen();
        QCOMPARE(Form11->app_spec->recordCount(), 0);
    }

    // Two operations: finishing the first restarts the line's done and the label shows the
    // second; the material is written off with the first operation only.
    void firstOperationDoneMovesToTheSecond()
    {
        const qlonglong line = fx.line(10, 2);
        QVERIFY(add({.line = line, .worker = fx.ivanov}).isEmpty());
        QCOMPARE(fx.lineState(line), 2);
        QCOMPARE(fx.lineDone(line), 0.0);
        QCOMPARE(fx.value(QString("select string_agg(done::text, ',' order by orderby) from mnf_proc_tech.tp_operation "
                                  "where app_spec_id = %1").arg(line)).toString(), QString("10,0"));
        QCOMPARE(count(fx.store1), 75.0);

        QString shown;
        {
            ModalDriver driver;
            driver.then(inDialog([&](QWidget*) {
                choose(Form11->LCB_id_doc, fx.product);
                choose(Form11->LCB_id_doc_item, line);
                shown = Form11->DBText1->text();
                Form11->Button2->click();
            }));
            Form45->Button1->click();
            waitDriver(driver);
        }
        QCOMPARE(shown, QString("Гибка"));

        QVERIFY(add({.line = line, .worker = fx.petrov}).isEmpty());
        QCOMPARE(fx.lineState(line), 3);
        QCOMPARE(fx.value(QString("select o_id from accounts_dep.smena where w_id = %1").arg(fx.petrov)).toLongLong(), fx.operations[1]);
        QCOMPARE(count(fx.store1), 75.0);
    }

    // 4 of 10: the line stays in production with 6 to make, shown in the product list; the
    // material of 4 pieces of 2.5 leaves the hand-out warehouse only, the reserve every row.
    void partOfTheLine()
    {
        const qlonglong line = fx.line(10, 2, fx.store2);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "4"}).isEmpty());
        QCOMPARE(fx.lineState(line), 2);
        QCOMPARE(fx.lineDone(line), 4.0);
        QCOMPARE(count(fx.store2), 90.0);
        QCOMPARE(count(fx.store1), 100.0);
        QCOMPARE(reserve(fx.store1), 15.0);
        QCOMPARE(reserve(fx.store2), 15.0);
        Form11->app_spec->reopen();
        QCOMPARE(Form11->app_spec->field("s_full_caption").asString(), QString("Кронштейн К-1 - 6 шт"));
    }

    // The limit: 11 of 10 is refused before anything is written, 10 is accepted. A fractional
    // quantity is recorded as typed and its mass computed from it.
    void quantityLimitAndFractions()
    {
        const qlonglong line = fx.line(10, 2);
        const QStringList refused = add({.line = line, .worker = fx.ivanov, .quantity = "11"}, {[](QWidget* box) {
                                            // what is left to make follows the refusal
                                            QCOMPARE(qobject_cast<QMessageBox*>(box)->informativeText(),
                                                     QString("Осталось сделать: 10"));
                                            QCOMPARE(Form11->Edit5->text(), QString("13,58")); // 11 × 1,2345, money
                                            QVERIFY(ModalDriver::clickText(box, "OK"));
                                        }});
        QCOMPARE(refused, QStringList{"Количество изделий не может быть больше требуемого!"});
        QCOMPARE(fx.records(), 0);

        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "2,5"}).isEmpty());
        QCOMPARE(fx.value("select kol_vo from accounts_dep.smena").toDouble(), 2.5);
        QCOMPARE(fx.lineDone(line), 2.5);
        QCOMPARE(count(fx.store1), 93.75);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "7.5"}).isEmpty());
        QCOMPARE(fx.lineDone(line), 0.0); // the first operation is complete
        QCOMPARE(count(fx.store1), 75.0);
        QCOMPARE(fx.records(), 2);
    }

    // Choosing a line fills the quantity with what it lacks and empties the worker chosen
    // before; the worker is chosen after the line.
    void lineChoiceFillsQuantityAndEmptiesWorker()
    {
        const qlonglong first = fx.line(10, 2);
        const qlonglong second = fx.line(7, 2);
        fx.db->exec(QString("update mnf_app.app_spec set done = 3 where id = %1").arg(second));
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            TForm11* f = Form11;
            choose(f->LCB_id_doc, fx.product);
            QCOMPARE(f->LCB_id_doc->currentText(), QString("Кронштейн К-1 - 14 шт"));
            choose(f->LCB_id_doc_item, first);
            QCOMPARE(f->Edit3->text(), QString("10"));
            f->Button3->click();
            QCOMPARE(f->Edit1->text(), QString("Петров Пётр Петрович"));
            QCOMPARE(f->worker_id, fx.petrov);
            choose(f->LCB_id_doc_item, second);
            QCOMPARE(f->Edit3->text(), QString("4"));
            QCOMPARE(f->max_quantity, 4.0);
            QCOMPARE(f->Edit1->text(), QString());
            QCOMPARE(f->worker_id, qlonglong(0));
            f->Button1->click(); // no worker: refused
            f->Button2->click();
        }));
        driver.then(pickPerson(fx.petrov));
        driver.answer();
        Form45->Button1->click();
        waitDriver(driver);
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        QCOMPARE(fx.records(), 0);
    }

    // The wheel over the dialog moves the lookup that has the focus, as the arrow keys do, and
    // the entry it reaches counts as chosen; a lookup without the focus stays as it is.
    void wheelMovesTheFocusedLookup()
    {
        const qlonglong first = fx.line(10, 2);
        const qlonglong second = fx.line(7, 2);
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            TForm11* f = Form11;
            choose(f->LCB_id_doc, fx.product);
            const auto wheel = [&](QWidget* over, int delta) {
                const QPointF at(over->width() / 2.0, over->height() / 2.0);
                QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(over, &event);
            };
            f->LCB_id_doc_item->setFocus();
            QTRY_VERIFY(f->LCB_id_doc_item->hasFocus());
            wheel(f->Label2, -120);
            QCOMPARE(f->LCB_id_doc_item->keyOrZero(), first);
            QCOMPARE(f->Edit3->text(), QString("10"));
            wheel(f->LCB_id_doc, -120); // over the other lookup: still the focused one moves
            QCOMPARE(f->LCB_id_doc_item->keyOrZero(), second);
            QCOMPARE(f->Edit3->text(), QString("7"));
            QCOMPARE(f->LCB_id_doc->keyOrZero(), fx.product);
            wheel(f->Label2, 120);
            QCOMPARE(f->LCB_id_doc_item->keyOrZero(), first);
            f->Button2->click();
        }));
        Form45->Button1->click();
        waitDriver(driver);
    }

    // Timesheet: 3 + 5 hours of one worker on one day make 8; a change of the second record to
    // 2 hours gives 5; giving it another worker moves its hours to that worker's cell.
    void timesheetFollowsTheRecords()
    {
        const qlonglong line = fx.line(10, 2);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "2", .time = "3"}).isEmpty());
        QCOMPARE(fx.cell(fx.ivanov, 5), 3);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "2", .time = "5"}).isEmpty());
        QCOMPARE(fx.cell(fx.ivanov, 5), 8);
        QCOMPARE(fx.value("select count(*) from accounts_dep.h_tabel").toInt(), 1);

        const qlonglong second = fx.value("select max(id) from accounts_dep.smena").toLongLong();
        const auto change = [&](qlonglong worker, const QString& hours) {
            QVERIFY(Form45->currentView()->locate("id", second));
            ModalDriver driver;
            driver.then(inDialog([&](QWidget*) {
                TForm11* f = Form11;
                QCOMPARE(f->windowTitle(), QString("Изменение данных о позиции (11)"));
                QCOMPARE(f->Label10->text(), QString::number(second));
                QVERIFY(!f->Edit3->isEnabled());
                QVERIFY(!f->LCB_id_doc->isEnabled());
                QCOMPARE(f->DBText1->text(), QString("Резка"));
                QCOMPARE(f->LCB_id_doc->currentText(), QString("Кронштейн К-1 - 2 шт"));
                if (worker != f->worker_id)
                    f->Button3->click();
                f->Edit6->setText(hours);
                f->Button1->click();
            }));
            if (worker != fx.ivanov)
                driver.then(pickPerson(worker));
            Form45->Button2->click();
            waitDriver(driver);
        };
        change(fx.ivanov, "2");
        QCOMPARE(fx.cell(fx.ivanov, 5), 5);
        change(fx.petrov, "2");
        QCOMPARE(fx.cell(fx.ivanov, 5), 3);
        QCOMPARE(fx.cell(fx.petrov, 5), 2);
        // The change wrote only the worker and the hours; the progress stayed.
        QCOMPARE(fx.lineDone(line), 4.0);
        QCOMPARE(Form11->DBText1->dataset(), static_cast<Dataset*>(Form11->tp_operation));
    }

    // "Изменить" on a record already received opens nothing and says nothing.
    void receivedRecordIsNotChanged()
    {
        const qlonglong line = fx.line(10, 2);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "1"}).isEmpty());
        fx.db->exec("update accounts_dep.smena set ok = 'ok'");
        Form45->Button8->click();
        QCOMPARE(Form45->currentView()->recordCount(), 1);
        ModalDriver driver; // no dialog expected
        Form45->Button2->click();
        QTest::qWait(300);
        QVERIFY(driver.seen().isEmpty());
        QVERIFY(driver.unexpected().isEmpty());
        QCOMPARE(fx.value("select w_id from accounts_dep.smena").toLongLong(), fx.ivanov);
    }

    // Another workstation records 4 of the line's 10 after this screen read it: 10 is refused
    // with the screen's message on the fresh figures, nothing of it stays, and 6 is accepted.
    void concurrentOverRecordingIsRefused()
    {
        const qlonglong line = fx.line(10, 2);
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            TForm11* f = Form11;
            choose(f->LCB_id_doc, fx.product);
            choose(f->LCB_id_doc_item, line);
            f->Button3->click();
            QCOMPARE(f->Edit3->text(), QString("10"));
            // The other workstation, between this screen's read and its save.
            fx.db->exec(QString("begin;"
                                "update mnf_app.app_spec set done = done + 4 where id = %1;"
                                "update mnf_proc_tech.tp_operation set done = done + 4 where app_spec_id = %1 and orderby = 1;"
                                "insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, kol_vo, id_doc, id_doc_item) "
                                "values ('2026-03-05', 1, %2, %3, %4, 4, %5, %1);"
                                "commit;")
                            .arg(line).arg(fx.sidorov).arg(fx.product).arg(fx.operations[0]).arg(fx.order));
            f->Button1->click();
            QCOMPARE(f->max_quantity, 6.0); // re-read after the refusal
            QVERIFY(f->Button1->isEnabled());
            f->Edit3->setText("6");
            f->Button1->click();
            QVERIFY(!f->Button1->isEnabled()); // brigade stage
            f->Button2->click();
        }));
        driver.then(pickPerson(fx.ivanov));
        driver.answer();
        Form45->Button1->click();
        waitDriver(driver);
        QCOMPARE(driver.messages(), QStringList{"Количество изделий не может быть больше требуемого!"});
        QCOMPARE(fx.records(), 2);
        QCOMPARE(fx.value(QString("select sum(kol_vo) from accounts_dep.smena")).toDouble(), 10.0);
        QCOMPARE(fx.value(QString("select done from mnf_proc_tech.tp_operation where app_spec_id = %1 and orderby = 1").arg(line)).toDouble(), 10.0);
        QCOMPARE(fx.lineDone(line), 0.0);
    }

    // A failure anywhere after the insert (progress, completion, write-off, timesheet) leaves
    // nothing: no record, no progress, no stock change, no timesheet row; the error is shown
    // and the dialog stays before its save.
    void failureAfterTheInsertLeavesNothing_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("line progress") << 3;
        QTest::newRow("operation progress") << 4;
        QTest::newRow("completion") << 6;
        QTest::newRow("write-off of the count") << 10;
        QTest::newRow("write-off of the hand-out row") << 11;
        QTest::newRow("timesheet") << 12;
    }
    void failureAfterTheInsertLeavesNothing()
    {
        QFETCH(int, at);
        const qlonglong line = fx.line(10, 1);
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            TForm11* f = Form11;
            choose(f->LCB_id_doc, fx.product);
            choose(f->LCB_id_doc_item, line);
            f->Button3->click();
            UserAction::injectFailureAt(at);
            f->Button1->click();
            UserAction::injectFailureAt(0);
            QVERIFY(f->Button1->isEnabled());
            QCOMPARE(f->record_id, qlonglong(0));
            f->Button2->click();
        }));
        driver.then(pickPerson(fx.ivanov));
        driver.answer();
        Form45->Button1->click();
        waitDriver(driver);
        QCOMPARE(driver.seen().last().caption, QString("ZORVEK.ERP"));
        QCOMPARE(fx.records(), 0);
        QCOMPARE(fx.lineDone(line), 0.0);
        QCOMPARE(fx.lineState(line), 2);
        QCOMPARE(fx.value(QString("select sum(done) from mnf_proc_tech.tp_operation where app_spec_id = %1").arg(line)).toDouble(), 0.0);
        QCOMPARE(count(fx.store1), 100.0);
        QCOMPARE(reserve(fx.store1), 25.0);
        QCOMPARE(fx.value("select count(*) from accounts_dep.h_tabel").toInt(), 0);
        // The same save then goes through whole.
        QVERIFY(add({.line = line, .worker = fx.ivanov}).isEmpty());
        QCOMPARE(fx.lineState(line), 3);
    }

    // What is typed into the quantity, defects and hours boxes is stored exactly so, or the save
    // is refused with the reason and nothing is written.
    void typedNumbersStoredOrRefused_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("defects");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("outcome"); // "kol_vo/brak/time" stored, or the message
        const QString shape = "В поле «%1» должно быть число: цифры и не больше одного знака «,» или «.», например 12,5.";
        QTest::newRow("as typed") << "2,5" << "1" << "8" << "2.5/1/8";
        QTest::newRow("point mark") << "2.5" << "0" << "0" << "2.5/0/0";
        QTest::newRow("fractional hours") << "1" << "0" << "7,5" << "В поле «Время» должно быть целое число.";
        QTest::newRow("negative hours") << "1" << "0" << "-5" << shape.arg("Время");
        QTest::newRow("exponent hours") << "1" << "0" << "1e3" << shape.arg("Время");
        QTest::newRow("pasted text") << "1" << "0" << "восемь" << shape.arg("Время");
        QTest::newRow("more than a day") << "1" << "0" << "25" << "В поле «Время» не больше 24 часов.";
        QTest::newRow("beyond integer") << "1" << "0" << "99999999999" << "Число в поле «Время» слишком велико: не больше 2147483647.";
        QTest::newRow("fractional defects") << "1" << "1,5" << "1" << "В поле «Брак» должно быть целое число.";
        QTest::newRow("negative defects") << "1" << "-1" << "1" << shape.arg("Брак");
        QTest::newRow("exponent quantity") << "1e1" << "0" << "1" << shape.arg("Кол-во");
        QTest::newRow("two marks") << "1,2,3" << "0" << "1" << shape.arg("Кол-во");
        QTest::newRow("a hair above what is left") << "10,0000000000000001" << "0" << "1"
                                                  << "Количество изделий не может быть больше требуемого!";
    }
    void typedNumbersStoredOrRefused()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, defects);
        QFETCH(QString, hours);
        QFETCH(QString, outcome);
        const qlonglong line = fx.line(10, 2);
        const bool refused = !outcome.contains('/');
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            fillAndSave({.line = line, .worker = fx.ivanov, .quantity = quantity, .time = hours, .defects = defects}, fx.product);
            QCOMPARE(Form11->Button1->isEnabled(), refused); // refused: still before its save
            Form11->Button2->click();
        }));
        driver.then(pickPerson(fx.ivanov));
        if (refused)
            driver.answer();
        Form45->Button1->click();
        waitDriver(driver);
        if (refused) {
            QCOMPARE(driver.messages(), QStringList{outcome});
            QCOMPARE(fx.records(), 0);
            QCOMPARE(fx.lineDone(line), 0.0);
        } else {
            QCOMPARE(fx.value("select trim_scale(kol_vo) || '/' || brak || '/' || time from accounts_dep.smena").toString(),
                     outcome);
        }
    }

    // Another workstation changes a record's hours after this journal read it: "Изменить" here
    // is refused and does not overwrite it.
    void changeDoesNotOverwriteAnotherWorkstation()
    {
        const qlonglong line = fx.line(10, 2);
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "2", .time = "3"}).isEmpty());
        Form45->currentView()->reopen();
        QVERIFY(Form45->currentView()->locate("id", fx.value("select max(id) from accounts_dep.smena").toLongLong()));
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            fx.db->exec("update accounts_dep.smena set time = 6"); // the other workstation, meanwhile
            Form11->Edit6->setText("2");
            Form11->Button1->click();
            if (Form11->isVisible())
                Form11->Button2->click();
        }));
        driver.answer();
        Form45->Button2->click();
        waitDriver(driver);
        QCOMPARE(driver.messages(), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(fx.value("select time from accounts_dep.smena").toInt(), 6);
    }

    // Leaving the dialog never needs the server: with the server down, "Выход" closes it
    // without a word.
    void leavingWithTheServerDown()
    {
        const qlonglong line = fx.line(10, 2);
        QString stopped, started, closedAt;
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            choose(Form11->LCB_id_doc, fx.product);
            choose(Form11->LCB_id_doc_item, line);
            stopped = stopTestServer();
            Form11->Button2->click();
            closedAt = Form11->isVisible() ? "open" : "closed";
            started = startTestServer(); // back before the journal re-reads its records,
            QTest::qWait(2100);          // after a pause: it connects anew without a word
        }));
        Form45->Button1->click();
        waitDriver(driver);
        QCOMPARE(started, QString());
        QCOMPARE(stopped, QString());
        QCOMPARE(closedAt, QString("closed"));
        QCOMPARE(driver.messages(), QStringList());
    }

    // Two workstations save records of one worker, shift and day at once: one timesheet row,
    // and its cell holds both records' hours.
    void simultaneousSavesKeepOneTimesheetRow()
    {
        const qlonglong line = fx.line(10, 2);
        QSemaphore holding;
        const QString dbName = fx.db->name();
        std::thread other([&] {
            {
                QSqlDatabase c = QSqlDatabase::addDatabase("QPSQL", "other_workstation");
                c.setHostName(TestDb::host());
                c.setPort(TestDb::port());
                c.setDatabaseName(dbName);
                c.setUserName("postgres");
                if (c.open()) {
                    QSqlQuery q(c);
                    q.exec("begin");
                    q.exec(QString("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, kol_vo, time, id_doc, id_doc_item) "
                                   "values ('2026-03-05', 1, %1, %2, %3, 1, 3, %4, %5)")
                               .arg(fx.ivanov).arg(fx.product).arg(fx.operations[0]).arg(fx.order).arg(line));
                    q.exec(QString("select accounts_dep.h_tabel_recompute(%1, 1, '2026-03-05')").arg(fx.ivanov));
                    holding.release();
                    QThread::msleep(1500);
                    q.exec("commit");
                } else {
                    holding.release();
                }
                c.close();
            }
            QSqlDatabase::removeDatabase("other_workstation");
        });
        holding.acquire();
        QVERIFY(add({.line = line, .worker = fx.ivanov, .quantity = "1", .time = "5"}).isEmpty());
        other.join();
        QCOMPARE(fx.value("select count(*) from accounts_dep.h_tabel").toInt(), 1);
        QCOMPARE(fx.cell(fx.ivanov, 5), 8);
    }
};

QTEST_MAIN(TestWorkRecord)
#include "test_workrecord.moc"
