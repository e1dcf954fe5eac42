// The production journal's shift views, date and day-off mark, and the brigade stage of the
// work record dialog.
#include "fixture.h"

#include <QHeaderView>

class TestJournal : public QObject {
    Q_OBJECT
    ShopDb fx;
    qlonglong line = 0;

    // A record made directly, as another workstation's save leaves it.
    qlonglong record(int shift, qlonglong worker, double quantity, int defects, double price, const QString& ok = "no",
                     qlonglong onLine = 0, const QString& day = "2026-03-05")
    {
        return fx.db->insertId(QString("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, "
                                       "id_doc, id_doc_item) values ('%1', %2, %3, %4, %5, %6, %7, %8, 1, '%9', %10, %11) returning id")
                                   .arg(day).arg(shift).arg(worker).arg(fx.product).arg(fx.operations[0]).arg(price)
                                   .arg(quantity).arg(defects).arg(ok).arg(fx.order).arg(onLine ? onLine : line));
    }

    // Records a line's whole remaining quantity for `worker` and stays in the brigade stage,
    // where `brigade` acts; further steps drive the pickers and boxes it opens.
    void addThenBrigade(qlonglong worker, std::function<void(TForm11*)> brigade, QVector<ModalDriver::Action> steps)
    {
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            fillAndSave({.line = line, .worker = worker, .time = "7"}, fx.product);
            QVERIFY(Form11->Button9->isEnabled());
            QVERIFY(!Form11->GroupBox1->isEnabled());
            // The record group keeps showing what was saved.
            QCOMPARE(Form11->Edit1->text(), QString("Иванов Иван Иванович"));
            QVERIFY(Form11->LCB_id_doc_item->hasChoice());
            QCOMPARE(Form11->DBText1->text(), QString("Резка"));
            brigade(Form11);
            if (Form11->isVisible())
                Form11->Button2->click();
        }));
        driver.then(pickPerson(worker));
        for (const auto& step : steps)
            driver.then(step);
        Form45->Button1->click();
        waitDriver(driver);
    }
    QStringList members() { return gridColumn(Form11->DBGrid2, 0); }
    // "Добавить" of the brigade, choosing `person` in the personnel list.
    void addMember(qlonglong person)
    {
        ModalDriver driver; // its own: the list was already handled by the step that chose the worker
        driver.then(pickPerson(person));
        Form11->Button7->click();
        QVERIFY(driver.finished());
    }
    int temps() { return fx.value("select count(*) from accounts_dep.person_temp").toInt(); }

private slots:
    void init()
    {
        fx.start();
        line = fx.line(10, 1);
    }
    void cleanup()
    {
        Form45->hide();
        fx.stop();
    }

    // The views: today's shift-1 records on opening; another shift's view empty until
    // "Обновить"; shift 4 only under "Переработка"; records without paint, worker or with the
    // hidden mark left out; the columns as the master reads them.
    void shiftViews()
    {
        const qlonglong noPaint = fx.line(5, 1, -1, 987654);
        record(1, fx.ivanov, 10, 2, 1.2345);
        record(1, fx.petrov, 1, 0, 1, "no", noPaint);
        record(1, 999999, 1, 0, 1);
        record(1, fx.sidorov, 1, 0, 1, "ta");
        record(1, fx.sidorov, 1, 0, 1, "no", 0, "2026-03-06");
        record(2, fx.petrov, 3, 0, 1);
        record(4, fx.sidorov, 4, 0, 1);

        Form45->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form45));
        DbGrid* grid = Form45->DBGrid2;
        QCOMPARE(Form45->DateT->date(), QDate(2026, 3, 5));
        QCOMPARE(gridColumn(grid, 0), QStringList{"Иванов Иван Иванович"});
        QCOMPARE(gridColumn(grid, 3), QStringList{"Заготовки"});
        QCOMPARE(gridColumn(grid, 4), QStringList{"RAL 9016"});
        QCOMPARE(gridColumn(grid, 8), QStringList{"9,88"});

        Form45->RadioButton2->click();
        QCOMPARE(Form45->current_shift, 2);
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(Form45->RadioButton2->styleSheet().contains("rgb(0, 128, 0)"));
        QVERIFY(!Form45->RadioButton1->styleSheet().contains("rgb(0, 128, 0)"));
        Form45->Button8->click();
        QCOMPARE(gridColumn(grid, 0), QStringList{"Петров Пётр Петрович"});

        Form45->RadioButton4->click();
        QCOMPARE(Form45->current_shift, 4);
        QCOMPARE(gridColumn(grid, 0), QStringList{"Сидоров Сидор Сидорович"});
        QCOMPARE(gridColumn(grid, 6), QStringList{"4"});

        // The next day through the picker: all four views re-read.
        Form45->DateT->setDate(QDate(2026, 3, 6));
        QCOMPARE(gridColumn(grid, 0), QStringList());
        Form45->RadioButton1->click();
        QCOMPARE(gridColumn(grid, 0), QStringList{"Сидоров Сидор Сидорович"});

        QStringList titles;
        QVector<int> widths;
        for (int c = 0; c < grid->gridColumns().size(); ++c) {
            titles << grid->gridColumns()[c].title;
            widths << (grid->isColumnHidden(c) ? -1 : grid->columnWidth(c));
        }
        QCOMPARE(titles, (QStringList{"Фамилия И.О.", "Марка изделия", "Операция", "Вид", "Цвет", "Часы", "Кол-во", "Брак",
                                      "Итого (р.)", "Премия (%)", "OK", "Заведен", "№ ЗВП"}));
        QCOMPARE(widths, (QVector<int>{250, 260, 155, 157, 176, 50, 57, 49, 78, -1, 37, 86, 65}));
        // The entry date is read whole, not cut to "12.03.2…" by the screen font.
        const QString entered = grid->cellText(0, 11);
        QCOMPARE(entered.size(), 10);
        QVERIFY(grid->fontMetrics().horizontalAdvance(entered) + 8 <= grid->columnWidth(11));
    }

    // "Выходной": ticked when the journal opens on a Saturday, left as it is on a weekday
    // opening, cleared by a change of date to a weekday.
    void dayOff()
    {
        TForm45::setToday(QDate(2026, 3, 7)); // Saturday
        Form45->show();
        QVERIFY(Form45->CBox1->isChecked());
        Form45->hide();
        TForm45::setToday(QDate(2026, 3, 9)); // Monday
        Form45->show();
        QVERIFY(Form45->CBox1->isChecked());
        Form45->DateT->setDate(QDate(2026, 3, 10));
        QVERIFY(!Form45->CBox1->isChecked());
        Form45->DateT->setDate(QDate(2026, 3, 8));
        QVERIFY(Form45->CBox1->isChecked());
    }

    // The record's own worker is refused as a member without a word; a person listed twice
    // gets two shares; the division splits the record and fixes the timesheet.
    void brigadeDividesTheRecord()
    {
        Form45->show();
        addThenBrigade(fx.ivanov, [&](TForm11* f) {
            QCOMPARE(f->Label10->text(), QString::number(f->record_id));
            addMember(fx.ivanov); // own worker: nothing
            QCOMPARE(members(), QStringList());
            addMember(fx.petrov);
            addMember(fx.petrov);
            QCOMPARE(members(), (QStringList{"Петров Пётр Петрович", "Петров Пётр Петрович"}));
            f->Button9->click();
            QVERIFY(!f->isVisible());
        }, {});
        QCOMPARE(fx.value("select string_agg(kol_vo::text || '/' || time, ' ' order by id) from accounts_dep.smena").toString(),
                 QString("3.334/3 3.333/2 3.333/2"));
        QCOMPARE(fx.cell(fx.ivanov, 5), 3);
        QCOMPARE(fx.cell(fx.petrov, 5), 4);
        QCOMPARE(temps(), 0);
        QCOMPARE(gridColumn(Form45->DBGrid2, 0), (QStringList{"Иванов Иван Иванович", "Петров Пётр Петрович", "Петров Пётр Петрович"}));
    }

    // Removing a member keeps the cursor on the same row number; "Выход" removes the whole
    // list and leaves the record to its one worker.
    void removeAndLeave()
    {
        Form45->show();
        addThenBrigade(fx.ivanov, [&](TForm11* f) {
            addMember(fx.petrov);
            addMember(fx.sidorov);
            addMember(fx.kozlov);
            QCOMPARE(members(), (QStringList{"Петров Пётр Петрович", "Сидоров Сидор Сидорович", "О'Козлов Ким Кимович"}));
            f->fio_smena_gds->setRecNo(2);
            f->Button8->click();
            QCOMPARE(members(), (QStringList{"Петров Пётр Петрович", "О'Козлов Ким Кимович"}));
            QCOMPARE(f->fio_smena_gds->recNo(), 2);
            QCOMPARE(temps(), 2);
            f->Button2->click();
        }, {});
        QCOMPARE(temps(), 0);
        QCOMPARE(fx.records(), 1);
        QCOMPARE(gridColumn(Form45->DBGrid2, 0), QStringList{"Иванов Иван Иванович"});
        QCOMPARE(fx.cell(fx.ivanov, 5), 7);
    }

    // "Сохранить" with an empty list still calls the division once. A division that cannot be
    // done says that the record is saved and the division is not, keeps the brigade stage with
    // its list so "Сохранить" can be pressed again, and then divides.
    void divisionCallsAndFailure()
    {
        fx.db->exec("create table public.divide_calls(s_id bigint);"
                    "alter function accounts_dep.divide_between_person(bigint) rename to divide_real;"
                    "create function accounts_dep.divide_between_person(s_id bigint) returns integer language sql as "
                    "$$ insert into public.divide_calls values (s_id); select accounts_dep.divide_real(s_id) $$;"
                    "grant all on public.divide_calls to public;");
        Form45->show();
        addThenBrigade(fx.ivanov, [&](TForm11* f) { f->Button9->click(); }, {});
        QCOMPARE(fx.value("select count(*) from public.divide_calls").toInt(), 1);
        QCOMPARE(fx.records(), 1);

        const qlonglong second = fx.line(4, 1);
        line = second;
        QString told;
        addThenBrigade(fx.ivanov, [&](TForm11* f) {
            addMember(fx.sidorov);
            UserAction::injectFailureAt(1);
            f->Button9->click();
            UserAction::injectFailureAt(0);
            QVERIFY(f->isVisible());
            QVERIFY(f->Button9->isEnabled());
            QCOMPARE(members(), QStringList{"Сидоров Сидор Сидорович"});
            QCOMPARE(temps(), 1);
            f->Button9->click();
            QVERIFY(!f->isVisible());
        }, {[&](QWidget* box) {
            told = static_cast<QMessageBox*>(box)->text();
            QVERIFY(ModalDriver::clickText(box, "OK"));
        }});
        QVERIFY2(told.startsWith(QString("Работа № %1 сохранена, но разделить её между бригадой не удалось:")
                                     .arg(fx.value("select min(id) from accounts_dep.smena where id_doc_item = " + QString::number(second))
                                              .toLongLong())),
                 qPrintable(told));
        QVERIFY(told.contains("Нажмите «Сохранить» ещё раз"));
        QCOMPARE(fx.value("select count(*) from public.divide_calls").toInt(), 2);
        QCOMPARE(temps(), 0);
        QCOMPARE(fx.records(), 3);
    }

    // However the dialog closes in its brigade stage, its list does not stay in the database.
    void closingLeavesNoList()
    {
        Form45->show();
        addThenBrigade(fx.ivanov, [&](TForm11* f) {
            addMember(fx.petrov);
            QCOMPARE(temps(), 1);
            f->reject(); // Esc or the window's close box
        }, {});
        QCOMPARE(temps(), 0);
        QCOMPARE(fx.records(), 1);
    }
};

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
