// Raw-material receipts through their screens: orders, lines, acceptance into stock with the
// average unit price, deletions and their refusals, the list's sorts, and two workstations.
#include "support/numbertext.h"
#include "data/connection.h"
#include "fixture.h"
#include "items/tform3.h"
#include "ui/datepicker.h"
#include "ui/lookupcombo.h"
#include "warehouses/receiptacceptance.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <atomic>
#include <thread>

namespace {
// Returns whether the button with the given name was clicked in the dialog, so callers wrap it in
// QVERIFY and fail when the button is not there.
bool clickIn(QWidget* dialog, const char* button)
{
    return ModalDriver::click(dialog, QString::fromLatin1(button));
}

// Answers a question box with Yes after running `meanwhile` (another workstation acting while
// the user reads the question).
ModalDriver::Action yesAfter(std::function<void()> meanwhile)
{
    // The lambda keeps its own copy of `meanwhile`, so the action outlives this call. The other
    // workstation's change runs first, so the program only meets that change after Yes, when it
    // acts on the answer.
    return [meanwhile](QWidget* box) {
        meanwhile();
        static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    };
}

// Another workstation's connection on its own thread: statements run in order, the
// transaction is kept open for `holdMs` after `ready` is set, then committed.
void holdTransaction(const QString& database, const QStringList& statements, int holdMs, std::atomic<bool>* ready)
{
    // Each call adds and later removes a connection under this one name, so two calls must not run
    // at the same time.
    const QString name = QStringLiteral("other_workstation");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(TestDb::host());
        db.setPort(TestDb::port());
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // One transaction holds every lock the statements take until the commit after the
            // sleep. A failing statement is only logged, and the rest still run.
            q.exec(QStringLiteral("begin"));
            for (const QString& sql : statements)
                if (!q.exec(sql))
                    qWarning("%s", qPrintable(q.lastError().text()));
            *ready = true;
            // `ready` is set only after all the statements have run, so the waiting test acts
            // while the locks and the uncommitted changes are in place for `holdMs`.
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            q.exec(QStringLiteral("commit"));
        }
        *ready = true;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

// QtTest runs each private slot as a test function, and `init` and `cleanup` run around every
// function and every data row. The helpers below turn short stock strings into rows and read the
// lines screen's grid.
class TestReceipts : public QObject {
    Q_OBJECT
    WarehouseDb t;

    // 'A' and 'B' map to the two raw-material warehouses. Any other letter maps to the blanks
    // warehouse, so the data rows write it as 'K'.
    qlonglong warehouseByLetter(QChar letter) const { return letter == 'A' ? t.rawA : letter == 'B' ? t.rawB : t.blanks; }
    // "A:30@10;B:10@10" as stock rows of warehouses A (raw), B (raw), K (blanks).
    QVector<StockRow> parseStock(const QString& text) const
    {
        QVector<StockRow> rows;
        // For example, "A:30@10;B:10@10" becomes (rawA, 30, 10) and (rawB, 10, 10). SkipEmptyParts
        // makes "" give no rows, which the first-receipt case relies on. Each part needs both ':'
        // and '@'.
        for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
            const QStringList wc = part.split(':');
            const QStringList cp = wc[1].split('@');
            rows.append({warehouseByLetter(wc[0].at(0)), cp[0].toDouble(), cp[1].toDouble()});
        }
        return rows;
    }
    QStringList expectStock(const QString& text) const
    {
        // Builds expected strings through stockText, so they compare directly with what stockOf
        // returns.
        QStringList out;
        for (const StockRow& r : parseStock(text))
            out << stockText(r.warehouse, r.count, r.price);
        out.sort(); // warehouse ids are of one width here
        return out;
    }
    // The lines screen's grid text in column "  " for the line.
    QString mark(qlonglong line)
    {
        // locate also makes the line the current record. A line that is not found gives "?", so
        // the compare fails with a readable value.
        if (!Form38->spec_in->locate("id", line))
            return "?";
        // recNo counts from 1 and grid rows from 0, hence the -1. Column 5 holds the "ok"/"no"
        // acceptance mark.
        return Form38->DBGridEh1->cellText(Form38->spec_in->recNo() - 1, 5);
    }
    bool pink(DbGrid* grid, int row)
    {
        // Unaccepted lines are drawn with this background in column 0 and accepted ones are not,
        // as the first test checks before and after a double-click.
        return grid->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 238, 238);
    }
    void doubleClickLine(qlonglong line)
    {
        // The double-click handler acts on the current record, so the line is selected first.
        // `guarded` runs the handler so that an error it raises ends up as a shown message, which
        // failureHalfWayLeavesNothing counts.
        selectLine(line);
        guarded([] { Form38->DBGridEh1DblClick(); });
    }

private slots:
    void init() { t.start(); }
    void cleanup() { t.stop(); }

    // A storekeeper's whole path: a new order, a line with the picked material, its acceptance
    // by a double-click; the open raw stock list shows the new row at once.
    void receiptFromNewOrderIntoStock()
    {
        // The product is created with an extra argument. The picker step later records whether it
        // is offered, and the test expects it not to be.
        const qlonglong sheet = t.item("Лист г/к 2 мм");
        const qlonglong product = t.item("Кронштейн", 1);
        // The stock dataset is opened before the receipt, so the final checks prove the acceptance
        // reaches a list that is already open without reopening it.
        DataModule6->stock->open(); // the raw stock screen is open underneath
        t.showOrders();

        // Handlers given to `then` take the modal dialogs in the order they open. This one takes
        // the header dialog opened by the orders screen's Button1.
        ModalDriver driver;
        driver.then([&](QWidget* dialog) {
            QCOMPARE(dialog, static_cast<QWidget*>(Form39));
            // Tag 1 marks a new header: the number is empty and disabled, the date is today, and
            // neither counterparty nor warehouse is chosen.
            QCOMPARE(Form39->Tag, 1);
            QVERIFY(Form39->Edit1->text().isEmpty() && !Form39->Edit1->isEnabled());
            QCOMPARE(Form39->DateTimePicker1->date(), QDate::currentDate());
            QVERIFY(!Form39->cb_jur_person->hasChoice() && !Form39->cb_department->hasChoice());
            QCOMPARE(Form39->cb_department->count(), 2); // raw-materials warehouses only
            Form39->cb_jur_person->setKeyValue(t.supplier);
            Form39->cb_department->setKeyValue(t.rawA);
            // "14a57" is stored as "1457", so this field drops the letter instead of refusing it,
            // unlike quantity and price in typedNumbers.
            typeText(Form39->Edit2, "14a57");
            QVERIFY(clickIn(Form39, "Button1"));
        });
        QVERIFY(clickIn(Form37, "Button1"));
        QVERIFY(driver.finished());
        // Exactly one header row exists after saving, and its id is the order the later dialogs
        // must show.
        const auto header = t.db->rows("select id, date_in, id_accomp_doc, id_jur_pers, id_department from stk_stocks.stock_in");
        QCOMPARE(header.size(), 1);
        const qlonglong order = header[0][0].toLongLong();
        QCOMPARE(header[0][1].toDate(), QDate::currentDate());
        QCOMPARE(header[0][2].toString(), QString("1457"));
        QCOMPARE(header[0][3].toLongLong(), t.supplier);
        QCOMPARE(header[0][4].toLongLong(), t.rawA);
        QCOMPARE(Form37->grid()->cellText(0, 3), QString("ООО \"Металлсервис\""));

        bool productOffered = true;
        // These three handlers serve nested dialogs. The lines screen's Button1 opens the line
        // dialog, whose Button5 opens the picker. Each handler's click opens the next dialog, so
        // they register in opening order, and the picker's handler returns first.
        driver
            .then([&](QWidget* dialog) { // the lines screen
                QCOMPARE(dialog, static_cast<QWidget*>(Form38));
                QCOMPARE(Form38->DBEdit1->text(), QString::number(order));
                QCOMPARE(Form38->DBEdit4->text(), QString("1457"));
                QCOMPARE(Form38->DBEdit5->text(), QString("Склад металлопроката"));
                QVERIFY(clickIn(Form38, "Button1"));
                // Once the line dialog has closed, the lines screen holds the one new line,
                // unaccepted: the mark is "no" and the row is pink. The double-click on row 0
                // accepts it.
                QCOMPARE(Form38->spec_in->recordCount(), 1);
                QCOMPARE(plainNumbers(gridColumn(Form38->DBGridEh1, 0)), QStringList{"Лист г/к 2 мм"});
                QCOMPARE(plainNumbers(gridColumn(Form38->DBGridEh1, 4)), QStringList{"125"});
                QCOMPARE(plainNumbers(gridColumn(Form38->DBGridEh1, 5)), QStringList{"no"});
                QVERIFY(pink(Form38->DBGridEh1, 0));
                doubleClickRow(Form38->DBGridEh1, 0);
                QCOMPARE(plainNumbers(gridColumn(Form38->DBGridEh1, 5)), QStringList{"ok"});
                QVERIFY(!pink(Form38->DBGridEh1, 0));
                // Button3 closes the lines screen. That close is what re-reads the orders list, as
                // the pink check near the end shows.
                QVERIFY(clickIn(Form38, "Button3"));
            })
            .then([&](QWidget* dialog) { // the line dialog
                QCOMPARE(dialog, static_cast<QWidget*>(Form40));
                QCOMPARE(Form40->findChild<QGroupBox*>("GroupBox1")->title(), QString("Приходный ордер № %1").arg(order));
                QVERIFY(clickIn(Form40, "Button5"));
                QCOMPARE(Form40->Edit2->text(), QString("Лист г/к 2 мм"));
                QCOMPARE(Form40->Label5->text(), QString("кг"));
                typeText(Form40->Edit3, "10");
                typeText(Form40->Edit4, "12,50");
                QVERIFY(clickIn(Form40, "Button1"));
            })
            .then([&](QWidget* dialog) { // the items list as picker
                QCOMPARE(dialog, static_cast<QWidget*>(Form3));
                QCOMPARE(Form3->changeButton()->text(), QString("Выбрать"));
                QVERIFY(!Form3->addButton()->isVisible() && !Form3->deleteButton()->isVisible());
                // `productOffered` starts true, so if this handler never runs, the later
                // `!productOffered` check fails.
                productOffered = Form3->dataset()->locate("id", product);
                QVERIFY(Form3->dataset()->locate("id", sheet));
                // Button2 picks the current record, which is the sheet located just above.
                QVERIFY(clickIn(Form3, "Button2"));
            });
        // Double-clicking the order row opens its lines screen, and that starts the chain of
        // handlers above.
        doubleClickRow(Form37->grid(), 0);
        QVERIFY(driver.finished());
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join('\n')));
        QVERIFY(!productOffered);
        // After the picker closes, the items list is back in its normal mode and the line dialog's
        // unit label is cleared.
        QCOMPARE(Form3->changeButton()->text(), QString("Изменить"));
        QVERIFY(Form40->Label5->text().isEmpty());

        // This is the first receipt of the sheet: one row in warehouse A with 10 at 12.5. The cost
        // price equals the receipt price because no earlier stock enters the average.
        QCOMPARE(t.stockOf(sheet), QStringList{QString("%1:10@12.5").arg(t.rawA)});
        QCOMPARE(t.costPrice(sheet), 12.5);
        // The dataset opened before the receipt finds the new row without being reopened.
        QVERIFY(DataModule6->stock->locate("id_ii", sheet));
        QCOMPARE(DataModule6->stock->field("count").asDouble(), 10.0);
        QVERIFY(!pink(Form37->grid(), 0)); // the list re-read when the lines screen closed
        t.closeOrders();
        DataModule6->stock->close();
    }

    // The new average over all the item's stock goes to every stock row and the cost price.
    void acceptanceAverages_data()
    {
        // Columns: stock before, the order's warehouse letter, the line's quantity and price, and
        // the expected stock and cost price after. For example, 30 at 10 plus 10 at 12 gives
        // (300+120)/40 = 10.5, written to every row of the item.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QChar>("into");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("cost");
        QTest::newRow("first receipt of the item") << "" << QChar('A') << 10.0 << 12.0 << "A:10@12" << 12.0;
        QTest::newRow("10 at 12 onto 30 at 10") << "A:30@10" << QChar('A') << 10.0 << 12.0 << "A:40@10.5" << 10.5;
        // The same 30 at 10, split over A and B, gives 10.5 on both rows, and A grows from 20 to
        // 30.
        QTest::newRow("the 30 in two warehouses") << "A:20@10;B:10@10" << QChar('A') << 10.0 << 12.0
                                                 << "A:30@10.5;B:10@10.5" << 10.5;
        // A gets a new row with the line quantity, and the blanks warehouse counts in the average
        // as well: (200+100+120)/40 = 10.5.
        QTest::newRow("into a warehouse without a row") << "B:20@10;K:10@10" << QChar('A') << 10.0 << 12.0
                                                       << "A:10@10.5;B:20@10.5;K:10@10.5" << 10.5;
        // A row with count 0 adds nothing to the weighted sum: (0·7 + 4·3)/4 = 3.
        QTest::newRow("onto a row at zero") << "A:0@7" << QChar('A') << 4.0 << 3.0 << "A:4@3" << 3.0;
        // A quantity of 0 gives the price no weight: (300 + 0·99)/30 = 10, and the count stays 30.
        QTest::newRow("quantity 0 onto stock") << "A:30@10" << QChar('A') << 0.0 << 99.0 << "A:30@10" << 10.0;
        // (2·1 + 1·2)/3 = 4/3, compared at the precision it is stored with.
        QTest::newRow("not rounded") << "A:2@1" << QChar('A') << 1.0 << 2.0 << "A:3@1.33333333333333" << 1.33333333333333;
    }
    void acceptanceAverages()
    {
        QFETCH(QString, before);
        QFETCH(QChar, into);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, after);
        QFETCH(double, cost);
        const qlonglong item = t.item("Труба 40×20");
        // A second item with its own stock checks that an acceptance touches only the line's item.
        const qlonglong other = t.item("Уголок 40×40");
        t.stock(item, parseStock(before));
        t.stock(other, {{t.rawA, 5, 100}});
        // The order's warehouse is where the line's quantity lands.
        const qlonglong order = t.order(warehouseByLetter(into));
        const qlonglong line = t.line(order, item, quantity, price);
        t.showLines(order);
        // No handlers and no answers are queued, so any message box during the acceptance shows up
        // in messages() and fails the next check.
        ModalDriver driver;
        doubleClickLine(line);
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join('\n')));
        QCOMPARE(t.stockOf(item), expectStock(after));
        QCOMPARE(t.costPrice(item), cost);
        QVERIFY(t.accepted(line));
        QCOMPARE(mark(line), QString("ok"));
        QCOMPARE(t.stockOf(other), QStringList{QString("%1:5@100").arg(t.rawA)}); // other items untouched
        t.closeLines();
    }

    // Numbers typed with a comma or a point reach the database with the configured delimiter;
    // what is no number, or missing, is refused and nothing is stored.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("storedQuantity"); // -1: nothing stored
        QTest::addColumn<double>("storedPrice");
        QTest::addColumn<QString>("message");
        // Filled with the field's name for every malformed number.
        const QString shape = "В поле «%1» должно быть число: цифры и не больше одного знака «,» или «.», например 12,5.";
        QTest::newRow("comma") << "2,5" << "12,5" << 2.5 << 12.5 << "";
        QTest::newRow("point") << "2.5" << "12.50" << 2.5 << 12.5 << "";
        // Four decimals are accepted and five are refused, as the next row shows.
        QTest::newRow("the column's four decimals") << "1" << "12,1234" << 1.0 << 12.1234 << "";
        QTest::newRow("more decimals than the column") << "1" << "12,12345" << -1.0 << 0.0
                                                       << "В поле «Цена» не больше 4 знаков после запятой.";
        // Letters typed into the quantity are kept and refused, unlike the header's document
        // number, which drops them.
        QTest::newRow("letters stay and are refused") << "1a0" << "9" << -1.0 << 0.0 << shape.arg("Количество");
        QTest::newRow("exponent") << "1e3" << "9" << -1.0 << 0.0 << shape.arg("Количество");
        QTest::newRow("two separators") << "1,2,3" << "5" << -1.0 << 0.0 << shape.arg("Количество");
        QTest::newRow("separator alone") << "7" << "," << -1.0 << 0.0 << shape.arg("Цена");
        // An empty price gives the all-fields message instead of the number-shape one.
        QTest::newRow("no price") << "7" << "" << -1.0 << 0.0 << "Все поля должны быть заполнены!";
    }
    void typedNumbers()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(double, storedQuantity);
        QFETCH(double, storedPrice);
        QFETCH(QString, message);
        const qlonglong item = t.item("Полоса 40×4");
        const qlonglong order = t.order(t.rawA);
        t.showLines(order);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            // The picker is skipped: name, item id and unit id are set directly, so only the two
            // typed numbers vary between rows.
            Form40->Edit2->setText("Полоса 40×4");
            Form40->item_id = item;
            Form40->msm_id = 1;
            typeText(Form40->Edit3, quantity);
            typeText(Form40->Edit4, price);
            QVERIFY(clickIn(Form40, "Button1"));
            // After a refused OK the dialog stays open. reject closes it, so the modal handling
            // ends and the test continues.
            if (Form40->isVisible())
                Form40->reject();
        });
        // A reply is queued only for rows that expect a message box.
        if (!message.isEmpty())
            driver.answer();
        QVERIFY(clickIn(Form38, "Button1"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        const auto rows = t.db->rows("select cnt_gds, price, id_gds, id_stock_in, id_msm, accept from stk_stocks.spec_in");
        // -1 means nothing may be stored. Otherwise there is exactly one row with this order, item
        // and unit 1, not yet accepted, and the screen lists it.
        if (storedQuantity < 0) {
            QVERIFY(rows.isEmpty());
        } else {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][0].toDouble(), storedQuantity);
            QCOMPARE(rows[0][1].toDouble(), storedPrice);
            QCOMPARE(rows[0][2].toLongLong(), item);
            QCOMPARE(rows[0][3].toLongLong(), order);
            QCOMPARE(rows[0][4].toLongLong(), 1);
            QCOMPARE(rows[0][5].toBool(), false);
            QCOMPARE(Form38->spec_in->recordCount(), 1);
        }
        t.closeLines();
    }

    // An accepted line: a second double-click does nothing at all.
    void secondDoubleClickDoesNothing()
    {
        const qlonglong item = t.item("Лист х/к 1,5 мм");
        t.stock(item, {{t.rawA, 30, 10}});
        const qlonglong order = t.order(t.rawA);
        const qlonglong line = t.line(order, item, 10, 12);
        t.showLines(order);
        ModalDriver driver;
        doubleClickRow(Form38->DBGridEh1, 0);
        doubleClickRow(Form38->DBGridEh1, 0);
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(t.stockOf(item), QStringList{QString("%1:40@10.5").arg(t.rawA)});
        QVERIFY(t.accepted(line));
        t.closeLines();
    }

    // The keys of a row do what the mouse does: Enter opens an order's lines and accepts a line,
    // Space presses the order's "…" button; the tooltips name the keys, and the current row's
    // "…" is a button with a name that assistive technology can press.
    void rowKeysDoWhatTheMouseDoes()
    {
        const qlonglong item = t.item("Лист х/к 1,5 мм");
        t.stock(item, {{t.rawA, 30, 10}});
        const qlonglong order = t.order(t.rawA);
        const qlonglong line = t.line(order, item, 10, 12);
        t.showOrders();
        DbGrid* orders = Form37->grid();
        selectRow(orders, 0);
        // The ellipsis is the grid's last column.
        const int ellipsis = orders->gridColumns().size() - 1;
        QVERIFY(orders->gridColumns()[ellipsis].ellipsis);
        // The order row's ordinary cell names Enter in its tooltip and the ellipsis cell names
        // Space, matching the keys pressed below.
        QVERIFY(orders->model()->index(0, 1).data(Qt::ToolTipRole).toString().endsWith("Строки ордера — Enter"));
        QVERIFY(orders->model()->index(0, ellipsis).data(Qt::ToolTipRole).toString().startsWith("Строки ордера — Пробел"));

        // The button is looked up after row 0 is selected, because it belongs to the current row.
        QToolButton* button = ellipsisButton(orders, ellipsis);
        QVERIFY(button);
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(button);
        QVERIFY(a11y);
        QCOMPARE(a11y->role(), QAccessible::Button);
        QCOMPARE(a11y->text(QAccessible::Name), QString("Строки ордера"));
        // The press action lets assistive technology open the lines just as a click does.
        QVERIFY(a11y->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

        int opened = 0;
        ModalDriver driver;
        // Shared by every opening: it checks that this order's lines screen is the one open,
        // counts the opening and closes the screen.
        const auto closeLines = [&](QWidget* dialog) {
            QCOMPARE(dialog, static_cast<QWidget*>(Form38));
            QCOMPARE(Form38->order_id, order);
            ++opened;
            QVERIFY(clickIn(Form38, "Button3"));
        };
        // The first opening, by Enter on the orders grid, presses Enter on the lines grid as well,
        // which accepts the line before closing.
        driver.then([&](QWidget* dialog) {
            QCOMPARE(dialog, static_cast<QWidget*>(Form38));
            Form38->DBGridEh1->setFocus();
            QTest::keyClick(Form38->DBGridEh1, Qt::Key_Return);
            QVERIFY(t.accepted(line));
            closeLines(dialog);
        });
        QTest::keyClick(orders, Qt::Key_Return);
        driver.then(closeLines, true); // the same lines screen, opened again
        QTest::keyClick(orders, Qt::Key_Space);
        driver.then(closeLines, true);
        a11y = QAccessible::queryAccessibleInterface(ellipsisButton(orders, ellipsis));
        a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(driver.finished());
        QCOMPARE(opened, 3);
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join('\n')));
        QCOMPARE(t.stockOf(item), QStringList{QString("%1:40@10.5").arg(t.rawA)});
        t.closeOrders();
    }

    // Nothing of the item in stock and a quantity of 0: no average, refused before any write.
    void acceptanceWithoutAverageRefused()
    {
        const qlonglong item = t.item("Краска RAL 9016");
        // The cost price is preset to 7, so the final check proves the refusal left it unchanged.
        t.db->exec(QString("update cmn_inventory_items.inventory_items set cost_price = 7 where id = %1").arg(item));
        const qlonglong order = t.order(t.rawB);
        // There is no stock of the item and the quantity is 0, so the total is 0 and an average
        // would be 0/0. The acceptance is refused with kNoAverage.
        const qlonglong line = t.line(order, item, 0, 420);
        t.showLines(order);
        ModalDriver driver;
        // The queued reply dismisses the error box.
        driver.answer();
        doubleClickLine(line);
        QCOMPARE(driver.messages(), QStringList{receiptacceptance::kNoAverage});
        QCOMPARE(driver.seen().value(0).caption, QString("Ошибка"));
        QCOMPARE(driver.seen().value(0).icon, QMessageBox::Critical);
        QVERIFY(t.stockOf(item).isEmpty());
        QVERIFY(!t.accepted(line));
        QCOMPARE(t.costPrice(item), 7.0);
        QCOMPARE(mark(line), QString("no"));
        t.closeLines();
    }

    // An accepted line cannot be deleted, also when it was accepted on another workstation
    // while the question was open; an open line is deleted after Yes only.
    void lineDeletion()
    {
        const qlonglong item = t.item("Уголок 40×40");
        const qlonglong order = t.order(t.rawA);
        // The fifth argument makes `done` accepted from the start. `open` and `raced` start
        // unaccepted.
        const qlonglong done = t.line(order, item, 5, 1, true);
        const qlonglong open = t.line(order, item, 6, 1);
        const qlonglong raced = t.line(order, item, 7, 1);
        t.showLines(order);
        ModalDriver driver;

        // For the accepted line the only message is the refusal; no deletion question is asked.
        selectLine(done);
        driver.answer();
        QVERIFY(clickIn(Form38, "Button2"));
        QCOMPARE(driver.messages(), QStringList{TForm38::kAcceptedLine});

        selectLine(open);
        // No keeps all three lines. The following Yes removes the open one.
        driver.answer(QMessageBox::No);
        QVERIFY(clickIn(Form38, "Button2"));
        QCOMPARE(driver.messages().last(), QString("Удалить строку?"));
        QCOMPARE(driver.seen().last().caption, QString("Удаление"));
        QCOMPARE(driver.seen().last().icon, QMessageBox::Question);
        QCOMPARE(Form38->spec_in->recordCount(), 3);
        driver.answer(QMessageBox::Yes);
        QVERIFY(clickIn(Form38, "Button2"));
        QCOMPARE(Form38->spec_in->recordCount(), 2);

        selectLine(raced);
        // While the question is open, another connection marks `raced` accepted. Yes is still
        // refused, so the accepted state is checked again at deletion time. The queued answer
        // dismisses the refusal.
        driver.then(yesAfter([&] { t.db->exec(QString("update stk_stocks.spec_in set accept = true where id = %1").arg(raced)); }))
            .answer();
        QVERIFY(clickIn(Form38, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages().last(), TForm38::kAcceptedLine);
        QCOMPARE(t.db->rows("select id from stk_stocks.spec_in order by id"),
                 (QVector<QVector<QVariant>>{{done}, {raced}}));
        // The mark reads "ok", so the screen re-read the line after the refusal.
        QCOMPARE(mark(raced), QString("ok"));
        t.closeLines();
    }

    // An order with an accepted line cannot be deleted, also when the line was accepted
    // elsewhere while the question was open; an order of open lines goes with its lines.
    void orderDeletion()
    {
        const qlonglong item = t.item("Лист г/к 2 мм");
        const qlonglong withAccepted = t.order(t.rawA, "01.03.2026");
        t.line(withAccepted, item, 5, 1, true);
        t.line(withAccepted, item, 5, 1);
        const qlonglong open = t.order(t.rawA, "02.03.2026");
        t.line(open, item, 5, 1);
        t.line(open, item, 6, 1);
        const qlonglong raced = t.order(t.rawA, "03.03.2026");
        const qlonglong racedLine = t.line(raced, item, 5, 1);
        t.showOrders();
        ModalDriver driver;

        QVERIFY(Form37->dataset()->locate("id", withAccepted));
        driver.answer();
        // Button3 on the orders screen deletes the current order. This order holds an accepted
        // line, so only the refusal appears.
        QVERIFY(clickIn(Form37, "Button3"));
        QCOMPARE(driver.messages(), QStringList{TForm37::kHasAcceptedLines});

        QVERIFY(Form37->dataset()->locate("id", open));
        driver.answer(QMessageBox::Yes);
        QVERIFY(clickIn(Form37, "Button3"));
        // After Yes the open order goes, and so do its two lines, as the count of its lines
        // further down shows.
        QCOMPARE(driver.messages().last(), QString("Удалить ордер (будут удалены все строки спецификации)?"));

        QVERIFY(Form37->dataset()->locate("id", raced));
        // Same race as in lineDeletion: a line of `raced` is accepted while the question is open,
        // and Yes is refused.
        driver.then(yesAfter([&] {
                  t.db->exec(QString("update stk_stocks.spec_in set accept = true where id = %1").arg(racedLine));
              }))
            .answer();
        QVERIFY(clickIn(Form37, "Button3"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages().last(), TForm37::kHasAcceptedLines);

        QCOMPARE(t.db->scalar(QString("select count(*) from stk_stocks.spec_in where id_stock_in = %1").arg(open)).toInt(), 0);
        QCOMPARE(t.db->rows("select id from stk_stocks.stock_in order by id"),
                 (QVector<QVector<QVariant>>{{withAccepted}, {raced}}));
        QCOMPARE(Form37->dataset()->recordCount(), 2);
        t.closeOrders();
    }

    // Title clicks: the date and the number switch direction; the other columns sort ascending,
    // newest first within equal values, however often they are clicked. The lines screen's
    // "Выход" re-reads the list and keeps its sort and row.
    void titleClickSorts()
    {
        // A second counterparty, inserted directly. Orders o1 and o4 belong to it and the other
        // two to the default supplier, which gives the counterparty sort equal groups.
        const qlonglong other = t.db->insertId("insert into cmn_contractor.jur_person(s_caption, s_full_caption) "
                                               "values ('Альфа', 'АО \"Альфа\"') returning id");
        const qlonglong o1 = t.order(t.rawB, "05.03.2026", "388", other);
        const qlonglong o2 = t.order(t.rawA, "01.03.2026", "1502");
        const qlonglong o3 = t.order(t.rawA, "05.03.2026", "2291");
        const qlonglong o4 = t.order(t.rawB, "03.03.2026", "1457", other);
        auto ids = [](std::initializer_list<qlonglong> list) {
            QStringList out;
            for (qlonglong id : list)
                out << QString::number(id);
            return out;
        };
        t.showOrders();
        // Each entry holds the column clicked, the expected sort text and the expected ids in grid
        // column 1.
        struct Click {
            int column;
            QString sort;
            QStringList order;
        };
        // Tracing column 0: ascending puts o2 first, then o4, then o1 and o3, which share a date,
        // by id. Descending puts o1 and o3 first, ids still ascending. In column 2, 388 sorts
        // after 2291, so document numbers compare as text. Clicking column 5, the ellipsis, keeps
        // the previous sort.
        const QVector<Click> clicks = {
            {3, "jp_caption ASC, date_in DESC", ids({o1, o4, o3, o2})},
            {3, "jp_caption ASC, date_in DESC", ids({o1, o4, o3, o2})}, // twice: still ascending
            {1, "id ASC", ids({o1, o2, o3, o4})},
            {1, "id DESC", ids({o4, o3, o2, o1})},
            {0, "date_in, id ASC", ids({o2, o4, o1, o3})},
            {0, "date_in DESC, id ASC", ids({o1, o3, o4, o2})},
            {2, "id_accomp_doc  ASC, date_in DESC", ids({o4, o2, o3, o1})},
            {5, "id_accomp_doc  ASC, date_in DESC", ids({o4, o2, o3, o1})}, // the ellipsis column
            {1, "id ASC", ids({o1, o2, o3, o4})},
            {4, "dep_caption, date_in DESC", ids({o1, o4, o3, o2})},
        };
        for (const Click& click : clicks) {
            clickTitle(Form37->grid(), click.column);
            QCOMPARE(Form37->dataset()->sortText(), click.sort);
            QCOMPARE(gridColumn(Form37->grid(), 1), click.order);
        }

        // recNo counts from 1, so record 3 is grid row 2. Under the last sort, {o1,o4,o3,o2}, that
        // is o3, and the double-click opens its lines.
        Form37->dataset()->setRecNo(3);
        ModalDriver driver;
        driver.then([](QWidget*) { QVERIFY(clickIn(Form38, "Button3")); });
        doubleClickRow(Form37->grid(), 2);
        QVERIFY(driver.finished());
        QCOMPARE(Form38->order_id, o3);
        // After Выход the list still has the last click's sort and the same record position.
        QCOMPARE(Form37->dataset()->sortText(), QString("dep_caption, date_in DESC"));
        QCOMPARE(Form37->dataset()->recNo(), 3);
        t.closeOrders();
    }

    // "Изменить" fills the header dialog from the row and saves the changes; a header without
    // a counterparty or warehouse is refused.
    void headerChange()
    {
        const qlonglong order = t.order(t.rawA, "04.03.2026", "2291");
        t.showOrders();
        ModalDriver driver;
        driver.then([&](QWidget*) {
            // Tag 0 marks a change: the dialog is filled from the current row's number, document,
            // date, counterparty and warehouse.
            QCOMPARE(Form39->Tag, 0);
            QCOMPARE(Form39->Edit1->text(), QString::number(order));
            QCOMPARE(Form39->Edit2->text(), QString("2291"));
            QCOMPARE(Form39->DateTimePicker1->date(), QDate(2026, 3, 4));
            QCOMPARE(Form39->cb_jur_person->keyValue().toLongLong(), t.supplier);
            QCOMPARE(Form39->cb_department->keyValue().toLongLong(), t.rawA);
            // With no warehouse, OK is refused with the all-fields message, which the queued reply
            // answers. The dialog stays open for the second attempt.
            Form39->cb_department->clearChoice();
            QVERIFY(clickIn(Form39, "Button1"));
            Form39->cb_department->setKeyValue(t.rawB);
            // An empty document number is saved as "0".
            Form39->Edit2->clear();
            Form39->DateTimePicker1->setDate(QDate(2026, 3, 6));
            QVERIFY(clickIn(Form39, "Button1"));
        });
        driver.answer();
        QVERIFY(clickIn(Form37, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        const auto rows = t.db->rows("select id, date_in, id_accomp_doc, id_department from stk_stocks.stock_in");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][1].toDate(), QDate(2026, 3, 6));
        QCOMPARE(rows[0][2].toString(), QString("0"));
        QCOMPARE(rows[0][3].toLongLong(), t.rawB);
        // Grid column 4 shows the new warehouse right after saving.
        QCOMPARE(Form37->grid()->cellText(0, 4), QString("Склад ЛКМ"));
        t.closeOrders();
    }

    // Another workstation accepted the line after this screen read it: the double-click is
    // refused, the stock holds the line once, and the screen shows the line accepted.
    void otherWorkstationAcceptedFirst()
    {
        const qlonglong item = t.item("Лист г/к 2 мм");
        t.stock(item, {{t.rawA, 30, 10}});
        const qlonglong order = t.order(t.rawA);
        const qlonglong line = t.line(order, item, 10, 12);
        t.showLines(order);
        {
            // Constructing this module makes it the global DataModule6. The global is restored
            // before QVERIFY because a failing QVERIFY returns at once and would leave the global
            // on the destroyed local module.
            TDataModule6 other; // makes itself the program's data module: put ours back after
            other.decimal_delimiter = QStringLiteral(".");
            const bool accepted = receiptacceptance::acceptLine(other.ADO_DB, line);
            DataModule6 = t.dm.get();
            QVERIFY(accepted);
        }
        ModalDriver driver;
        driver.answer();
        doubleClickLine(line);
        QCOMPARE(driver.messages(), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(t.stockOf(item), QStringList{QString("%1:40@10.5").arg(t.rawA)});
        QCOMPARE(mark(line), QString("ok"));
        t.closeLines();
    }

    // The other workstation is half-way through accepting the same line: this one waits for it
    // and is then refused; the quantity is in stock once.
    void acceptanceWaitsForTheOtherWorkstation()
    {
        const qlonglong item = t.item("Лист г/к 2 мм");
        t.stock(item, {{t.rawA, 30, 10}});
        const qlonglong order = t.order(t.rawA);
        const qlonglong line = t.line(order, item, 10, 12);
        t.showLines(order);
        std::atomic<bool> ready = false;
        // These statements lock the line, add the stock and mark the line accepted, which is the
        // state an acceptance ends in. The transaction stays open for 500 ms.
        std::thread other(holdTransaction, t.db->name(),
                          QStringList{QString("select id from stk_stocks.spec_in where id = %1 for update").arg(line),
                                      QString("update stk_stocks.stock set count = count + 10, price = 10.5 where id_ii = %1").arg(item),
                                      QString("update stk_stocks.spec_in set accept = true where id = %1").arg(line)},
                          500, &ready);
        // The double-click waits until the lock is held; without the wait, this screen could
        // accept first.
        while (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ModalDriver driver;
        driver.answer();
        // The acceptance waits on the line lock until the other transaction commits, then finds
        // the line accepted and refuses.
        doubleClickLine(line);
        // The join comes before the checks, so the other connection has committed and closed.
        other.join();
        QCOMPARE(driver.messages(), QStringList{Refusal::changedElsewhere().text});
        QCOMPARE(t.stockOf(item), QStringList{QString("%1:40@10.5").arg(t.rawA)});
        t.closeLines();
    }

    // Two workstations accept different lines of an item that has no stock yet, into two
    // warehouses, at once: both land, and both rows and the cost price end at the average of
    // both lines, whichever went first.
    void twoLinesOfOneItemAtOnce()
    {
        const qlonglong item = t.item("Труба 20×20");
        // `mine` is 10 at 8 into A and `theirs` is 10 at 12 into B. With no earlier stock, the
        // average is (80+120)/20 = 10, whichever commits first.
        const qlonglong mine = t.line(t.order(t.rawA), item, 10, 8);
        const qlonglong theirs = t.line(t.order(t.rawB), item, 10, 12);
        const QString database = t.db->name();
        // A third connection holds the item until both actions are under way.
        std::atomic<bool> held = false;
        // The holder locks the item's row for 700 ms, so both acceptances are started and waiting
        // before either can go on.
        std::thread holder(holdTransaction, database,
                           QStringList{QString("select id from cmn_inventory_items.inventory_items where id = %1 for update").arg(item)},
                           700, &held);
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::atomic<bool> theirsDone = false;
        QString theirsError;
        // The other workstation gets its own Connection in this thread. An error is kept as text
        // and `theirsDone` as a flag, and both are checked after the join.
        std::thread other([&] {
            {
                Connection connection;
                connection.setConnectionString(TDataModule6::serviceConnectionString());
                try {
                    connection.open();
                    theirsDone = receiptacceptance::acceptLine(&connection, theirs);
                } catch (const DbError& e) {
                    theirsError = e.text();
                }
            }
        });
        // This gives the other thread time to reach the held lock before this screen's acceptance
        // starts. Which of the two goes first is not fixed.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The lines screen is opened on the order that `mine` belongs to.
        t.showLines(t.db->scalar(QString("select id_stock_in from stk_stocks.spec_in where id = %1").arg(mine)).toLongLong());
        ModalDriver driver;
        doubleClickLine(mine);
        other.join();
        holder.join();
        QVERIFY2(theirsError.isEmpty(), qPrintable(theirsError));
        QVERIFY(theirsDone);
        QVERIFY(driver.messages().isEmpty());
        QVERIFY(t.accepted(mine) && t.accepted(theirs));
        QCOMPARE(t.stockOf(item), expectStock("A:10@10;B:10@10"));
        QCOMPARE(t.costPrice(item), 10.0);
        t.closeLines();
    }

    // A failure at any statement of the acceptance leaves nothing of it; the next try works.
    void failureHalfWayLeavesNothing_data()
    {
        QTest::addColumn<int>("at");
        // These are the eight statements of an acceptance, in order. Row i makes statement i+1
        // fail, counting from 1.
        const char* steps[] = {"line lock", "item lock", "stock lock", "figures", "line accepted",
                               "warehouse row", "price of all rows", "cost price"};
        for (int i = 0; i < 8; ++i)
            QTest::newRow(steps[i]) << i + 1;
    }
    void failureHalfWayLeavesNothing()
    {
        QFETCH(int, at);
        const qlonglong item = t.item("Лист г/к 2 мм");
        // Before the acceptance: 20 at 10 in A, 10 at 10 in B, and a cost price of 10.
        t.stock(item, {{t.rawA, 20, 10}, {t.rawB, 10, 10}});
        t.db->exec(QString("update cmn_inventory_items.inventory_items set cost_price = 10 where id = %1").arg(item));
        const qlonglong order = t.order(t.rawA);
        const qlonglong line = t.line(order, item, 10, 12);
        t.showLines(order);
        ModalDriver driver;
        driver.answer();
        UserAction::injectFailureAt(at);
        doubleClickLine(line);
        // 0 turns injection off. It is reset before the checks, so a failing check, which returns
        // at once, cannot leave it on for later tests.
        UserAction::injectFailureAt(0);
        QCOMPARE(driver.messages().size(), 1); // the error, shown by the handler guard
        QCOMPARE(t.stockOf(item), expectStock("A:20@10;B:10@10"));
        QCOMPARE(t.costPrice(item), 10.0);
        QVERIFY(!t.accepted(line));
        // On the retry, 30 at 10 plus 10 at 12 gives 420/40 = 10.5 on both rows, and A grows from
        // 20 to 30.
        doubleClickLine(line);
        QCOMPARE(t.stockOf(item), expectStock("A:30@10.5;B:10@10.5"));
        QCOMPARE(t.costPrice(item), 10.5);
        t.closeLines();
    }
};

// QTEST_MAIN creates the application and runs the test slots. The moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestReceipts)
#include "test_receipts.moc"
