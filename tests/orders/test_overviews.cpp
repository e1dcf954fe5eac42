// The production overviews: current production, the lines overview with clearing works and
// orders for stock, and the materials demand.
#include "support/numbertext.h"
#include "fixture.h"
#include "orders/clearworks.h"

class TestOverviews : public QObject {
    Q_OBJECT
    OrdersDb fx;

    void showOverview(OverviewForm* screen)
    {
        screen->query()->open();
        showScreen(screen);
    }
    void closeOverview(OverviewForm* screen)
    {
        screen->hide();
        screen->query()->close();
    }
    int rowOf(OverviewForm* screen, const QString& field, const QVariant& value)
    {
        Dataset* rows = screen->query();
        for (int row = 0; row < rows->recordCount(); ++row)
            if (rows->valueAt(row, rows->columnIndex(field)) == value)
                return row;
        return -1;
    }
    QString cell(OverviewForm* screen, int row, const QString& title)
    {
        return screen->DBGridEh1->cellText(row, gridTitles(screen->DBGridEh1).indexOf(title));
    }

    // A line in production with work recorded on it, as the shop floor leaves it: the bracket
    // line of 10 issued from the raw store (material row 25 there, paint row from store 2),
    // cutting (first operation) done 6 by two workers on day 1, bending done 3 on day 2; the
    // cutting took 6 × 2.5 = 15 off the raw store's count and off the sheet's reserve (10 left
    // of 25 on every row); the paint left its store at the issue. Petrov also worked 2
    // hours on another line on day 1.
    struct Worked {
        qlonglong line = 0, otherLine = 0;
    };
    const QDate day1{2026, 12, 1}, day2{2026, 12, 2};
    Worked workedLine()
    {
        Worked w;
        const qlonglong order = fx.order();
        w.line = fx.line(order, fx.bracket, 10, fx.white, 2);
        w.otherLine = fx.line(order, fx.plate, 4, 0, 2);
        fx.stock(fx.rawStore, fx.sheet, 85, 10);
        fx.stock(fx.secondStore, fx.sheet, 50, 10);
        fx.stock(fx.secondStore, fx.white, 7, 0);
        fx.db->exec(QString("insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc, "
                            "id_app_spec, written_off) values "
                            "(%1, %2, 25, 10, true, %3, %4, 15), (%5, %6, 1, 10, true, %3, %4, 1)")
                        .arg(fx.sheet).arg(fx.rawStore).arg(order).arg(w.line).arg(fx.white).arg(fx.secondStore));
        fx.db->exec(QString("insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby) values "
                            "(%1, %2, %3, 6, 10, 1), (%1, %2, %4, 3, 10, 2)")
                        .arg(w.line).arg(fx.bracketProcess).arg(fx.cutting).arg(fx.bending));
        fx.db->exec(QString("update mnf_app.app_spec set done = 3 where id = %1").arg(w.line));
        auto record = [&](qlonglong line, qlonglong worker, QDate day, qlonglong operation, int qty, int hours) {
            fx.db->exec(QString("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, kol_vo, time, id_doc_item) "
                                "values ('%1', 1, %2, %3, %4, %5, %6, %7)")
                            .arg(day.toString("dd.MM.yyyy")).arg(worker).arg(fx.bracket).arg(operation).arg(qty).arg(hours).arg(line));
        };
        record(w.line, fx.petrov, day1, fx.cutting, 4, 3);
        record(w.line, fx.ivanov, day1, fx.cutting, 2, 5);
        record(w.line, fx.petrov, day2, fx.bending, 3, 4);
        record(w.otherLine, fx.petrov, day1, 0, 1, 2);
        fx.db->exec("insert into accounts_dep.h_tabel(w_id, smena, month, year, d1, d2) values "
                    + QString("(%1, 1, 12, 2026, 5, 4), (%2, 1, 12, 2026, 5, 0)").arg(fx.petrov).arg(fx.ivanov));
        return w;
    }
    // Everything clearing works may touch, as text.
    QString snapshot()
    {
        QStringList parts;
        for (const char* sql : {"select id, state, done, accept_stock from mnf_app.app_spec order by id",
                                "select app_spec_id, orderby, done from mnf_proc_tech.tp_operation order by id",
                                "select id_stock, id_ii, count::float8, reserve::float8 from stk_stocks.stock order by id",
                                "select id, id_doc_item from accounts_dep.smena order by id",
                                "select w_id, d1, d2 from accounts_dep.h_tabel order by w_id"})
            for (const auto& row : fx.db->rows(sql)) {
                QStringList values;
                for (const QVariant& v : row)
                    values << v.toString();
                parts << values.join(',');
            }
        return parts.join(';');
    }
    void clearFromJournal(qlonglong line, QStringList expect = {}, std::function<void()> between = {})
    {
        Form55->Button1->show();
        showOverview(Form55);
        QVERIFY(Form55->query()->locate("id", line));
        if (between)
            between();
        ModalDriver driver;
        for (int i = 0; i < expect.size(); ++i)
            driver.answer();
        Form55->Button1->click();
        QCOMPARE(driver.messages(), expect);
        closeOverview(Form55);
        Form55->Button1->hide();
    }

private slots:
    void init() { fx.start(); }
    void cleanup() { fx.stop(); }

    // One row per product, material and paint; every stock row of the material counts once,
    // two warehouses of 10 each make 20. A double-click leads to the reserve only when the
    // material is in stock.
    void currentProduction()
    {
        const qlonglong first = fx.order(), second = fx.order(fx.beta);
        fx.line(first, fx.bracket, 10, fx.white);
        fx.line(first, fx.plate, 6);
        fx.line(second, fx.bracket, 4, fx.black);
        fx.line(second, fx.plate, 2, 0, 2);
        fx.db->exec(QString("update mnf_app.app_spec set done = 1 where id_app_doc = %1 and id_ii = %2").arg(second).arg(fx.plate));
        fx.stock(fx.rawStore, fx.sheet, 10);
        fx.stock(fx.secondStore, fx.sheet, 10);
        fx.process(fx.bracket, fx.pipe); // a second process must not count the lines twice

        showOverview(Form46);
        QCOMPARE(gridTitles(Form46->DBGridEh1),
                 (QStringList{"Продукция", "ТМЦ", "Всего", "Готово", "Сделать", "Ед. изм.", "Потребность", "Склад"}));
        QStringList rows;
        for (int row = 0; row < Form46->DBGridEh1->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 8; ++column)
                cells << plainNumber(Form46->DBGridEh1->cellText(row, column));
            rows << cells.join('|');
        }
        rows.sort();
        QCOMPARE(rows, (QStringList{"Кронштейн|Лист 2 мм|10|0|10|шт|25|20", "Кронштейн|Лист 2 мм|4|0|4|шт|10|20",
                                    "Пластина|Труба 20×20|8|1|7|шт|4|0"}));

        ModalDriver driver;
        driver.answer();
        selectRow(Form46->DBGridEh1, rowOf(Form46, "id_ii", fx.plate));
        Form46->DBGridEh1DblClick();
        QCOMPARE(driver.messages(), QStringList{"Нет ТМЦ на складе!"});
        QCOMPARE(driver.seen().first().caption, QString("Ошибка"));
        // With stock, the reserve screen opens over the product's lines.
        int linesShown = -1;
        driver.then([&](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(Form48));
            linesShown = DataModule6->app_spec->recordCount();
            static_cast<QDialog*>(w)->reject();
        });
        selectRow(Form46->DBGridEh1, rowOf(Form46, "id_ii", fx.bracket));
        Form46->DBGridEh1DblClick();
        QVERIFY(driver.finished());
        QCOMPARE(linesShown, 2);
        QCOMPARE(DataModule6->app_spec->param("ii_id").toLongLong(), fx.bracket);
        QVERIFY(!DataModule6->app_spec->isOpen());
        closeOverview(Form46);
    }

    // Every line, newest order first, also when no stock row exists at all; stock with two
    // warehouses of equal count sums both; the shared list of one product's lines agrees.
    void linesOverview()
    {
        const qlonglong first = fx.order(), second = fx.order(fx.beta);
        fx.line(first, fx.bracket, 10, fx.white);
        fx.line(first, fx.plate, 6);
        fx.line(second, fx.bracket, 4, fx.black);
        showOverview(Form55);
        QCOMPARE(gridTitles(Form55->DBGridEh1),
                 (QStringList{"Изделие", "Заявка", "Готово", "Сделать", "Ед. изм.", "Резерв", "Краска", "Потреб. краски",
                              "Склад краска", "ТМЦ", "Потреб. ТМЦ", "Склад ТМЦ", "Принято"}));
        QCOMPARE(gridColumn(Form55->DBGridEh1, 0), (QStringList{"Кронштейн", "Пластина", "Кронштейн"}));
        QCOMPARE(gridColumn(Form55->DBGridEh1, 1), (QStringList{QString::number(second), QString::number(first), QString::number(first)}));
        QCOMPARE(gridColumn(Form55->DBGridEh1, 11), (QStringList{"", "", ""}));
        QVERIFY(!Form55->Button1->isVisible());
        closeOverview(Form55);

        fx.stock(fx.rawStore, fx.sheet, 10);
        fx.stock(fx.secondStore, fx.sheet, 10);
        fx.stock(fx.rawStore, fx.white, 3);
        fx.stock(fx.secondStore, fx.white, 3);
        fx.process(fx.bracket, fx.sheet);
        showOverview(Form55);
        QCOMPARE(Form55->DBGridEh1->model()->rowCount(), 3);
        QCOMPARE(plainNumber(cell(Form55, 2, "Склад ТМЦ")), QString("20"));
        QCOMPARE(plainNumber(cell(Form55, 2, "Потреб. ТМЦ")), QString("25"));
        QCOMPARE(plainNumber(cell(Form55, 2, "Склад краска")), QString("6"));
        QCOMPARE(plainNumber(cell(Form55, 2, "Потреб. краски")), QString("1"));
        QCOMPARE(cell(Form55, 1, "Краска"), QString("Без покраски"));
        closeOverview(Form55);

        Query* lines = DataModule6->app_spec;
        lines->setParam("ii_id", fx.bracket);
        lines->open();
        QCOMPARE(lines->recordCount(), 2);
        QCOMPARE(lines->field("stk_gds").asDouble(), 20.0);
        lines->close();
    }

    // Opened from the journal the overview offers "Очистить работы", and only then.
    void clearButtonOnlyFromJournal()
    {
        bool shown = false;
        ModalDriver driver;
        driver.then([&](QWidget* screen) {
            shown = Form55->Button1->isVisible();
            static_cast<QDialog*>(screen)->reject();
        });
        Form55->runFromJournal();
        QVERIFY(shown);
        QVERIFY(Form55->Button1->isHidden());
    }

    // Three records on two dates: the material their first operation took goes back to the
    // warehouse it was issued from, no paint comes back, the records go, the line and its
    // operations start again, and each timesheet cell holds what the remaining records make.
    void clearWorks()
    {
        const Worked w = workedLine();
        clearFromJournal(w.line);
        QCOMPARE(fx.db->rows(QString("select state, done from mnf_app.app_spec where id = %1").arg(w.line)),
                 (QVector<QVector<QVariant>>{{2, 0}}));
        QCOMPARE(fx.scalar(QString("select sum(done) from mnf_proc_tech.tp_operation where app_spec_id = %1").arg(w.line)).toInt(), 0);
        QCOMPARE(fx.db->rows("select id_stock, id_ii, count::float8, reserve::float8 from stk_stocks.stock order by id"),
                 (QVector<QVector<QVariant>>{{fx.rawStore, fx.sheet, 100.0, 25.0},
                                             {fx.secondStore, fx.sheet, 50.0, 25.0},
                                             {fx.secondStore, fx.white, 7.0, 0.0}}));
        QCOMPARE(fx.scalar(QString("select string_agg(written_off::float8::text, ' ' order by id) from stk_stocks.spec_out "
                                   "where id_app_spec = %1").arg(w.line)).toString(), QString("0 1"));
        QCOMPARE(fx.db->rows("select id_doc_item from accounts_dep.smena"), (QVector<QVector<QVariant>>{{w.otherLine}}));
        QCOMPARE(fx.db->rows("select w_id, d1, d2 from accounts_dep.h_tabel order by w_id"),
                 (QVector<QVector<QVariant>>{{std::min(fx.petrov, fx.ivanov), fx.petrov < fx.ivanov ? 2 : 0, 0},
                                             {std::max(fx.petrov, fx.ivanov), fx.petrov < fx.ivanov ? 0 : 2, 0}}));
        // The hand-out rows and the line's cost stay.
        QCOMPARE(fx.scalar(QString("select count(*) from stk_stocks.spec_out where id_app_spec = %1").arg(w.line)).toInt(), 2);
    }

    // Nothing to clear: a received line is left alone without a word, a line not yet in
    // production is refused; a line received at another workstation after the overview was
    // read is refused too.
    void clearWorksRefused()
    {
        const Worked w = workedLine();
        const QString before = snapshot();
        fx.db->exec(QString("update mnf_app.app_spec set accept_stock = 2, state = 3 where id = %1").arg(w.line));
        const QString received = snapshot();
        clearFromJournal(w.line);
        QCOMPARE(snapshot(), received);

        fx.db->exec(QString("update mnf_app.app_spec set accept_stock = 0, state = 1 where id = %1").arg(w.line));
        const QString reserved = snapshot();
        clearFromJournal(w.line, {"Строка спецификации ещё не в производстве: очищать нечего."});
        QCOMPARE(snapshot(), reserved);

        fx.db->exec(QString("update mnf_app.app_spec set state = 2 where id = %1").arg(w.line));
        QCOMPARE(snapshot(), before);
        clearFromJournal(w.line, {Refusal::changedElsewhere().text}, [&] {
            fx.db->exec(QString("update mnf_app.app_spec set accept_stock = 2 where id = %1").arg(w.line));
        });
        fx.db->exec(QString("update mnf_app.app_spec set accept_stock = 0 where id = %1").arg(w.line));
        QCOMPARE(snapshot(), before);
    }

    // Two workstations clear the same line: the material comes back once.
    void clearWorksTwice()
    {
        const Worked w = workedLine();
        TDataModule6 other;
        QVERIFY(clearLineWorks(other.ADO_DB, w.line, {}));
        clearFromJournal(w.line);
        QCOMPARE(fx.scalar(QString("select count::float8 from stk_stocks.stock where id_stock = %1 and id_ii = %2")
                               .arg(fx.rawStore).arg(fx.sheet)).toDouble(), 100.0);
    }

    // A failure at any statement of the action leaves everything as it was, and says so.
    void clearWorksFailsHalfWay_data()
    {
        QTest::addColumn<int>("at");
        for (int at = 1; at <= 12; ++at) // every statement of the action
            QTest::newRow(qPrintable(QString::number(at))) << at;
    }
    void clearWorksFailsHalfWay()
    {
        QFETCH(int, at);
        const Worked w = workedLine();
        const QString before = snapshot();
        Form55->Button1->show();
        showOverview(Form55);
        QVERIFY(Form55->query()->locate("id", w.line));
        UserAction::injectFailureAt(at);
        ModalDriver driver;
        driver.answer();
        Form55->Button1->click();
        UserAction::injectFailureAt(0);
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(snapshot(), before);
        closeOverview(Form55);
        Form55->Button1->hide();
    }

    // "На склад": refused for a login without a person; otherwise an empty order for stock
    // each time, dated today, in the user's name.
    void orderForStock()
    {
        Form45->user_person_id = 0;
        showOverview(Form55);
        ModalDriver driver;
        driver.answer();
        Form55->Button2->click();
        QCOMPARE(driver.messages(), QStringList{"Нет данных о работнике?"});
        QCOMPARE(driver.seen().first().caption, QString("Внимание"));
        QCOMPARE(driver.seen().first().icon, QMessageBox::Warning);
        QCOMPARE(fx.scalar("select count(*) from mnf_app.app_doc").toInt(), 0);

        Form45->user_person_id = int(fx.ivanov);
        Form45->user_id = 7;
        // "На склад" is the screen's default button: Enter makes nothing, the question defaults to "Нет".
        driver.then([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QTest::keyClick(Form55->DBGridEh1, Qt::Key_Return);
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages().value(1), QString("Создать пустую заявку на склад?"));
        QCOMPARE(driver.seen().value(1).icon, QMessageBox::Question);
        QCOMPARE(fx.scalar("select count(*) from mnf_app.app_doc").toInt(), 0);
        driver.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
        Form55->Button2->click();
        Form55->Button2->click();
        QCOMPARE(fx.db->rows("select id_jur_person::bigint, id_person::bigint, d_mnf = current_date, d_out = current_date, "
                             "m_id::bigint, (select count(*) from mnf_app.app_spec) from mnf_app.app_doc"),
                 (QVector<QVector<QVariant>>{{1, fx.ivanov, true, true, 7, 0}, {1, fx.ivanov, true, true, 7, 0}}));
        closeOverview(Form55);
    }

    // Red where more must be bought, green where stock exceeds the need, from "Купить" rounded
    // half to even; a material of another type than bought is not listed.
    void demandColours()
    {
        const QColor pale(255, 238, 238), red(128, 0, 0), palegreen(238, 255, 238), green(0, 128, 0);
        struct Case {
            const char* material;
            double need;  // the line's quantity of a product of mass 1
            double stock;
            QString toBuy;
            QColor background, text;
        };
        const QVector<Case> cases = {
            {"М 0,4", 5.4, 5, "0,4", {}, {}},
            {"М 0,5", 5.5, 5, "0,5", {}, {}},
            {"М 0,6", 5.6, 5, "0,6", pale, red},
            {"М 1,5", 6.5, 5, "1,5", pale, red},
            {"М −15", 10, 25, "-15", palegreen, green},
            {"М 15", 25, 10, "15", pale, red},
            {"М 0", 10, 10, "0", {}, {}},
        };
        const qlonglong order = fx.order();
        for (const Case& c : cases) {
            const qlonglong material = fx.item(c.material, 0, 1);
            const qlonglong product = fx.item(QString("Изделие ") + c.material, 1, 1);
            fx.process(product, material);
            fx.db->exec(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_gds, state) values (%1, %2, %3, %4, 3)")
                            .arg(order).arg(product).arg(c.need).arg(material));
            fx.stock(fx.rawStore, material, c.stock / 2);
            fx.stock(fx.secondStore, material, c.stock / 2);
        }
        const qlonglong blank = fx.item("Заготовка", 2, 1);
        const qlonglong part = fx.item("Деталь", 1, 100);
        fx.db->exec(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_gds) values (%1, %2, 10, %3)")
                        .arg(order).arg(part).arg(blank));

        showOverview(Form59);
        QCOMPARE(Form59->DBGridEh1->model()->rowCount(), cases.size());
        for (const Case& c : cases) {
            const int row = rowOf(Form59, "marka", QString(c.material));
            QVERIFY2(row >= 0, c.material);
            QCOMPARE(plainNumber(cell(Form59, row, "Купить")), c.toBuy);
            const RowColors colors = Form59->rowColors(row);
            QCOMPARE(colors.background, c.background);
            QCOMPARE(colors.text, c.text);
        }
        closeOverview(Form59);
    }
};

QTEST_MAIN(TestOverviews)
#include "test_overviews.moc"
