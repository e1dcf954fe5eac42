// Technological processes: the list, the process editor and the operation dialog, driven
// through the screens.
#include "data/sharedsql.h"
#include "fixture.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

#include <QGroupBox>
#include <QLabel>

namespace {
// Returns each button's enabled state in the order given, so a set of buttons can be compared as
// one list.
QList<bool> enabled(std::initializer_list<QPushButton*> buttons)
{
    QList<bool> states;
    for (QPushButton* b : buttons)
        states << b->isEnabled();
    return states;
}
// The process editor's four operation buttons, Button1 to Button4, in that order.
QList<bool> operationButtons()
{
    return enabled({Form33->Button1, Form33->Button2, Form33->Button3, Form33->Button4});
}
const QList<bool> kAllOff{false, false, false, false};
const QList<bool> kAllOn{true, true, true, true};

} // namespace

// Each test builds its rows, opens the process list from the menu, queues ModalDriver actions in
// the order the modal dialogs will appear, clicks, and then checks both the screens and the
// database.
class TestProcesses : public QObject {
    Q_OBJECT
    ItemsDb t;

private slots:
    void init() { t.start(); }
    void cleanup() { t.stop(); }

    // A new process from the menu: its operation buttons and "Сохранить и выйти" stay off
    // until the first save, which shows the number of the row just inserted (even when
    // another workstation takes the next number right after it) and turns them on; then an
    // operation can be added at position 1.
    void newProcessStatesBeforeAndAfterFirstSave()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong sheet = t.item("Лист 2мм", 0);
        const qlonglong cut = t.operationType("Резка");
        // Another workstation's insert right after ours.
        t.db->exec("create function bump() returns trigger language plpgsql security definer as $$ begin "
                   "perform nextval('mnf_proc_tech.proc_tech_id_seq'); return null; end $$; "
                   "create trigger bump after insert on mnf_proc_tech.proc_tech for each row execute function bump()");
        showForMenu(Form4);
        QList<bool> before, after;
        QString captionBefore, captionAfter, total;
        ModalDriver driver;
        // Runs in the new process editor: it records the buttons and caption before the first
        // save, picks product and material, names the process, saves, records them again, adds one
        // operation, reads the total and closes with Button8.
        driver.then([&](QWidget*) {
            before = operationButtons();
            captionBefore = Form33->GroupBox1->title();
            QVERIFY(clickIn(Form33, "Button5")); // product picker, then the material picker
            QVERIFY(clickIn(Form33, "Button7"));
            Form33->Edit3->setText("Раскрой и сборка");
            // First save of the new process; it asks "Сохранить изменения?", which is answered Yes
            // by the answer queued after the pickers.
            QVERIFY(clickIn(Form33, "Button6"));
            after = operationButtons();
            captionAfter = Form33->GroupBox1->title();
            QVERIFY(clickIn(Form33, "Button1"));
            total = Form33->DBText1->text();
            QVERIFY(clickIn(Form33, "Button8"));
        });
        // The following actions are queued in the order the dialogs open: product picker, material
        // picker, save question, operation dialog and, inside it, the operation types picker.
        driver.then([&](QWidget*) {
            QVERIFY(Form3->dataset()->locate("id", product));
            QVERIFY(clickIn(Form3, "Button2"));
        });
        driver.then([&](QWidget*) {
            QVERIFY(Form3->dataset()->locate("id", sheet));
            QVERIFY(clickIn(Form3, "Button2"));
        }, true);
        driver.answer(QMessageBox::Yes);
        driver.then([&](QWidget*) {
            // With no operations yet, the dialog offers position 1.
            QCOMPARE(Form10->Edit1->text(), QString("1"));
            QVERIFY(clickIn(Form10, "Button4")); // the operation types picker
            Form10->cb_operation_state->setKeyValue(1);
            // The price is typed with a comma, and is stored as 12.5 and shown as the total
            // "12,50".
            typeText(Form10->Edit3, "12,5");
            QVERIFY(clickIn(Form10, "Button1"));
        });
        driver.then([&](QWidget*) {
            // Opened as a picker, the types list still shows "Изменить" on its change button, and
            // that button is the default one.
            QCOMPARE(Form8->changeButton()->text(), QString("Изменить")); // the picker keeps its caption
            QVERIFY(Form8->changeButton()->isDefault());
            QVERIFY(Form8->dataset()->locate("id", cut));
            QVERIFY(clickIn(Form8, "Button2"));
        });
        QVERIFY(clickIn(Form4, "Button1"));
        QVERIFY(driver.finished());
        // Only one question is asked in the whole sequence; saving and adding the operation raise
        // no other message box.
        QCOMPARE(driver.messages(), QStringList({"Сохранить изменения?"}));

        const auto rows = t.db->rows("select id, s_caption, id_inventory_items, id_gds from mnf_proc_tech.proc_tech");
        QCOMPARE(rows.size(), 1);
        const qlonglong id = rows[0][0].toLongLong();
        QCOMPARE(rows[0][1].toString(), QString("Раскрой и сборка"));
        QCOMPARE(rows[0][2].toLongLong(), product);
        QCOMPARE(rows[0][3].toLongLong(), sheet);
        QCOMPARE(before, kAllOff);
        QCOMPARE(captionBefore, QString("Техпроцесс № "));
        QCOMPARE(after, kAllOn);
        QCOMPARE(captionAfter, QString("Техпроцесс № %1").arg(id));
        QCOMPARE(total, QString("12,50"));
        const auto ops = t.db->rows("select id_proc_tech, id_inventory_items, id_type, id_state, price, orderby "
                                    "from mnf_operation.operation");
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0][0].toLongLong(), id);
        QCOMPARE(ops[0][1].toLongLong(), product);
        QCOMPARE(ops[0][2].toLongLong(), cut);
        QCOMPARE(ops[0][3].toInt(), 1);
        QCOMPARE(ops[0][4].toDouble(), 12.5);
        QCOMPARE(ops[0][5].toInt(), 1);
        // After the dialogs close, the types query is closed and the items query's SQL equals the
        // shared text, so no picker's query outlives the picker.
        QVERIFY(!DataModule6->operation_type->isOpen());
        QCOMPARE(DataModule6->inventory_items->sql(), QString::fromUtf8(sharedsql::inventory_items));
        QCOMPARE(Form8->changeButton()->text(), QString("Изменить"));
        QCOMPARE(gridColumn(Form4->grid(), 4), QStringList({"12,50"}));

        // An abandoned new process leaves nothing behind for the next existing one.
        driver.then([&](QWidget*) { QVERIFY(clickIn(Form33, "Button8")); }, true);
        QVERIFY(clickIn(Form4, "Button1"));
        driver.then([&](QWidget*) {
            before = operationButtons();
            QVERIFY(clickIn(Form33, "Button8"));
        }, true);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(before, kAllOn);
        closeList(Form4);
    }

    // An unchanged header writes nothing and asks nothing; a changed one asks, and is
    // written only on Yes; an emptied one is refused.
    void headerSavedOnlyWhenChanged()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong sheet = t.item("Лист", 0);
        const qlonglong id = t.process("Сборка", product, sheet);
        // A statement-level trigger adds one row to writes for each insert or update statement, so
        // the final count equals the number of header writes.
        t.db->exec("create table public.writes(n int); "
                   "create function count_write() returns trigger language plpgsql security definer as $$ begin "
                   "insert into public.writes values (1); return null; end $$; "
                   "create trigger w after update or insert on mnf_proc_tech.proc_tech "
                   "for each statement execute function count_write()");
        showForMenu(Form4);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            // Five saves in turn: an unchanged save asks nothing, the change is answered No and
            // then Yes, a second unchanged save asks nothing, and a blank caption is refused.
            QVERIFY(clickIn(Form33, "Button6")); // unchanged
            Form33->Edit3->setText("Сборка стола");
            QVERIFY(clickIn(Form33, "Button6")); // No
            QVERIFY(clickIn(Form33, "Button6")); // Yes
            QVERIFY(clickIn(Form33, "Button6")); // unchanged again
            // Spaces alone count as an empty field.
            Form33->Edit3->setText("  ");
            QVERIFY(clickIn(Form33, "Button4")); // refused, and the editor closes all the same
        });
        // Answers are used in the order the message boxes appear: No, Yes, then the refusal box.
        driver.answer(QMessageBox::No).answer(QMessageBox::Yes).answer();
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList({"Сохранить изменения?", "Сохранить изменения?",
                                                 "Все поля должны быть заполнены."}));
        QCOMPARE(driver.seen().value(1).caption, QString("Сохраннение"));
        QVERIFY(!Form33->isVisible());
        // Only the save answered Yes reaches the table: neither unchanged save, nor the No, nor
        // the refused blank caption writes anything.
        QCOMPARE(t.db->scalar("select count(*) from public.writes").toInt(), 1);
        QCOMPARE(t.db->scalar(QString("select s_caption from mnf_proc_tech.proc_tech where id=%1").arg(id)).toString(),
                 QString("Сборка стола"));
        // The list picks up the new caption without being reopened.
        QCOMPARE(gridColumn(Form4->grid(), 3), QStringList({"Сборка стола"}));
        closeList(Form4);
    }

    // A new operation goes to the highest position plus 1, whatever the gaps.
    void nextPositionAfterGaps_data()
    {
        // The offered position is the highest stored one plus 1, gaps ignored: none gives 1,
        // positions 1, 2 and 5 give 6, and a lone 3 gives 4 even though 1 and 2 are free.
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << QList<int>{} << "1";
        QTest::newRow("1 2 5") << QList<int>{1, 2, 5} << "6";
        QTest::newRow("3") << QList<int>{3} << "4";
    }
    void nextPositionAfterGaps()
    {
        QFETCH(QList<int>, positions);
        QFETCH(QString, next);
        const qlonglong product = t.item("Стол");
        const qlonglong id = t.process("Сборка", product, t.item("Лист", 0));
        const qlonglong type = t.operationType("Резка");
        for (int p : positions)
            t.operation(id, product, type, p, 1);
        showForMenu(Form4);
        QString offered;
        ModalDriver driver;
        // Button1 opens the operation dialog, which the next action reads and cancels; only then
        // does Button8 close the editor.
        driver.then([&](QWidget*) {
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            offered = Form10->Edit1->text();
            QVERIFY(clickIn(Form10, "Button2"));
        });
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(offered, next);
        closeList(Form4);
    }

    // The total in the editor and the list's "Цена" are the sum of the operation prices, 0
    // without operations; changes and deletions of operations update the total.
    void totalWithAndWithoutOperations()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong sheet = t.item("Лист", 0);
        const qlonglong empty = t.process("Пустой", product, sheet);
        const qlonglong full = t.process("Полный", product, sheet);
        const qlonglong type = t.operationType("Резка");
        t.operation(full, product, type, 1, 10.5);
        t.operation(full, product, type, 2, 2);
        Q_UNUSED(empty);
        showForMenu(Form4);
        // After two clicks on the number title, the empty process is row 1 and the full one row 2,
        // as the next check shows.
        clickTitle(Form4->grid(), 0); // by number, descending
        clickTitle(Form4->grid(), 0);
        QCOMPARE(gridColumn(Form4->grid(), 3), QStringList({"Пустой", "Полный"}));
        // A process with no operations lists "0,00", not an empty cell; the full one lists 10.5 +
        // 2 = 12,50.
        QCOMPARE(gridColumn(Form4->grid(), 4), QStringList({"0,00", "12,50"}));

        QStringList totals;
        ModalDriver driver;
        driver.then([&](QWidget*) {
            totals << Form33->DBText1->text();
            QVERIFY(clickIn(Form33, "Button8"));
        });
        // Row 1 is the empty process; the first action records its total "0,00" and closes.
        Form4->dataset()->setRecNo(1);
        QVERIFY(clickIn(Form4, "Button2"));
        driver.then([&](QWidget*) {
            totals << Form33->DBText1->text();
            QCOMPARE(gridColumn(Form33->DBGrid1, 0), QStringList({"1", "2"}));
            QCOMPARE(gridColumn(Form33->DBGrid1, 1), QStringList({"Резка", "Резка"}));
            QCOMPARE(gridColumn(Form33->DBGrid1, 2), QStringList({"Заготовки", "Заготовки"}));
            // Selects the second operation, price 2; its change opens the operation dialog handled
            // by the next action, which sets 4,25, giving a total of 10.5 + 4.25 = 14.75.
            Form33->DBGrid1->setCurrentIndex(Form33->DBGrid1->model()->index(1, 0));
            QVERIFY(clickIn(Form33, "Button2")); // change the second one's price
            totals << Form33->DBText1->text();
            // Each deletion asks a question, answered by the two Yes answers queued below; the
            // totals go to 10.50 and then 0,00.
            QVERIFY(clickIn(Form33, "Button3")); // delete it
            totals << Form33->DBText1->text();
            Form33->DBGrid1->setCurrentIndex(Form33->DBGrid1->model()->index(0, 0));
            QVERIFY(clickIn(Form33, "Button3"));
            totals << Form33->DBText1->text();
            QVERIFY(clickIn(Form33, "Button8"));
        }, true);
        driver.then([&](QWidget*) {
            QCOMPARE(Form10->Edit3->text(), QString("2"));
            Form10->Edit3->setText("4,25");
            QVERIFY(clickIn(Form10, "Button1"));
        });
        driver.answer(QMessageBox::Yes).answer(QMessageBox::Yes);
        Form4->dataset()->setRecNo(2);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(totals, QStringList({"0,00", "12,50", "14,75", "10,50", "0,00"}));
        // Both list rows now read "0,00", and the list stays on row 2 after the changes.
        QCOMPARE(gridColumn(Form4->grid(), 4), QStringList({"0,00", "0,00"}));
        QCOMPARE(Form4->dataset()->recNo(), 2);
        closeList(Form4);
    }

    // An operation without a position, a type or a result is refused with the dialog's
    // message and nothing is stored.
    void incompleteOperationIsRefused_data()
    {
        QTest::addColumn<bool>("withType");
        // A state of -1 leaves no result chosen; the other rows use state 0 with an empty position
        // or no type.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("position");
        QTest::newRow("no position") << true << 0 << "";
        QTest::newRow("no type") << false << 0 << "1";
        QTest::newRow("no result") << true << -1 << "1";
    }
    void incompleteOperationIsRefused()
    {
        QFETCH(bool, withType);
        QFETCH(int, state);
        QFETCH(QString, position);
        const qlonglong product = t.item("Стол");
        t.process("Сборка", product, t.item("Лист", 0));
        const qlonglong type = t.operationType("Резка");
        showForMenu(Form4);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            Form10->Edit1->setText(position);
            if (withType) {
                // The type is set directly, id and shown name, without opening the picker.
                Form10->operation_type_id = type;
                Form10->Edit2->setText("Резка");
            }
            Form10->cb_operation_state->setKeyValue(state);
            QVERIFY(clickIn(Form10, "Button1"));
        });
        // The refusal box is answered, and the dialog stays open, so the next action cancels it.
        driver.answer();
        driver.then([&](QWidget*) { QVERIFY(clickIn(Form10, "Button2")); }, true);
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList({"Все поля должны быть заполнены!"}));
        // A refused operation leaves the operation table empty.
        QCOMPARE(t.db->scalar("select count(*) from mnf_operation.operation").toInt(), 0);
        closeList(Form4);
    }

    // Price and position as the columns can hold them: a malformed or too large number is
    // refused with the dialog's message naming the box, and nothing is stored; the largest
    // numbers that fit are stored.
    void operationNumbersAreChecked_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("message");
        // Price holds 11 digits before the comma and 4 after it; "99999999999,99995" rounded to
        // four decimals becomes 100000000000.0000, which has 12 digits, so it is refused as too
        // large.
        const QString priceTooLarge = "Число в поле «Цена» слишком велико: до запятой не больше 11 цифр.";
        QTest::newRow("price with two marks") << "1.000,5" << "1"
                                              << "В поле «Цена» должно быть число: цифры и не больше одного знака «,» или "
                                                 "«.», например 12,5.";
        QTest::newRow("price of a mark alone") << "," << "1"
                                               << "В поле «Цена» должно быть число: цифры и не больше одного знака «,» или "
                                                  "«.», например 12,5.";
        QTest::newRow("price of 12 digits") << "123456789012" << "1" << priceTooLarge;
        QTest::newRow("price rounding over") << "99999999999,99995" << "1" << priceTooLarge;
        // Position must fit a 32-bit signed int, at most 2147483647; one more is refused.
        QTest::newRow("position over int") << "1" << "2147483648"
                                           << "Число в поле «№ по порядку» слишком велико: не больше 2147483647.";
        QTest::newRow("largest that fit") << "99999999999,9999" << "2147483647" << "";
    }
    void operationNumbersAreChecked()
    {
        QFETCH(QString, price);
        QFETCH(QString, position);
        QFETCH(QString, message);
        const qlonglong product = t.item("Стол");
        t.process("Сборка", product, t.item("Лист", 0));
        const qlonglong type = t.operationType("Резка");
        showForMenu(Form4);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QVERIFY(clickIn(Form33, "Button1"));
            QVERIFY(clickIn(Form33, "Button8"));
        });
        driver.then([&](QWidget*) {
            Form10->operation_type_id = type;
            Form10->Edit2->setText("Резка");
            Form10->cb_operation_state->setKeyValue(1);
            Form10->Edit3->setText(price);
            Form10->Edit1->setText(position);
            QVERIFY(clickIn(Form10, "Button1"));
        });
        // A refusal leaves the dialog open after its message box, so it has to be answered and the
        // dialog cancelled; a valid row closes the dialog on save.
        if (!message.isEmpty()) {
            driver.answer();
            driver.then([&](QWidget*) { QVERIFY(clickIn(Form10, "Button2")); }, true);
        }
        QVERIFY(clickIn(Form4, "Button2"));
        QVERIFY(driver.finished());
        // No dialog appeared that the queued actions did not expect.
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        if (message.isEmpty()) {
            QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join("; ")));
            // The largest values are stored unchanged, with the point and exactly four decimals.
            QCOMPARE(t.db->scalar("select price::text || ' ' || orderby from mnf_operation.operation").toString(),
                     QString("99999999999.9999 2147483647"));
        } else {
            QCOMPARE(driver.messages(), QStringList{message});
            // The box holding the refusal message has the caption "Ошибка".
            QCOMPARE(driver.seen().at(driver.seen().size() - 2).caption, QString("Ошибка"));
            QCOMPARE(t.db->scalar("select count(*) from mnf_operation.operation").toInt(), 0);
        }
        closeList(Form4);
    }

    // From an item's row: the list shows that product's processes, a new process has the
    // product filled in and offers as source material neither products nor paints.
    void newProcessForAGivenProduct()
    {
        const qlonglong product = t.item("Стеллаж");
        const qlonglong other = t.item("Шкаф");
        t.item("Краска RAL 7035", 3);
        t.item("Заготовка", 2);
        const qlonglong sheet = t.item("Лист", 0);
        // A process exists only for another product, so the list filtered to "Стеллаж" must be
        // empty.
        t.process("Старый", other, sheet);
        showForMenu(Form3);
        QVERIFY(Form3->dataset()->locate("id", product));
        QStringList listed, offered;
        QString productShown;
        int editorTag = -1;
        ModalDriver driver;
        driver.then([&](QWidget*) {
            listed = gridColumn(Form4->grid(), 1);
            QVERIFY(clickIn(Form4, "Button1"));
            QVERIFY(clickIn(Form4, "Button4"));
        });
        driver.then([&](QWidget*) {
            productShown = Form33->Edit2->text();
            // The editor's Tag is read while it is open; afterwards the list's Tag must be back to
            // 0 and proc_tech unfiltered.
            editorTag = Form33->Tag;
            QVERIFY(clickIn(Form33, "Button7"));
            Form33->Edit3->setText("Из листа");
            QVERIFY(clickIn(Form33, "Button6"));
            // The header was just saved, so closing asks nothing; the queued Yes answers the save
            // question raised by Button6.
            QVERIFY(clickIn(Form33, "Button4")); // saved and unchanged: closes without asking
        });
        driver.then([&](QWidget*) {
            offered = gridColumn(Form303->grid(), 0);
            QVERIFY(Form303->dataset()->locate("id", sheet));
            QVERIFY(clickIn(Form303, "Button2"));
        });
        driver.answer(QMessageBox::Yes);
        // Calls the grid's ellipsis handler directly, which opens the process list for the located
        // product.
        Form3->DBGridEh1EllipsisClick();
        QVERIFY(driver.finished());
        QVERIFY(listed.isEmpty());
        QCOMPARE(productShown, QString("Стеллаж"));
        QCOMPARE(editorTag, 11);
        // Sorted first, so the check does not depend on the picker's row order; only "Заготовка"
        // and "Лист" are offered.
        offered.sort();
        QCOMPARE(offered, QStringList({"Заготовка", "Лист"}));
        const auto rows = t.db->rows(QString("select s_caption, id_gds from mnf_proc_tech.proc_tech "
                                             "where id_inventory_items=%1").arg(product));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QString("Из листа"));
        QCOMPARE(rows[0][1].toLongLong(), sheet);
        QVERIFY(!DataModule6->proc_tech->filtered());
        QCOMPARE(Form4->Tag, 0);
        closeList(Form3);
    }

    // Deleting a process asks first and takes its operations with it.
    void deleteProcessWithItsOperations()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong id = t.process("Сборка", product, t.item("Лист", 0));
        t.operation(id, product, t.operationType("Резка"), 1, 3);
        showForMenu(Form4);
        ModalDriver driver;
        // The Yes is queued before the click because the question is modal and blocks until
        // answered.
        driver.answer(QMessageBox::Yes);
        QVERIFY(clickIn(Form4, "Button3"));
        QCOMPARE(driver.messages(), QStringList({"Удалить строку (будет удалена вся спецификация ТП)?"}));
        QCOMPARE(Form4->dataset()->recordCount(), 0);
        // The process's operation is deleted together with the process.
        QCOMPARE(t.db->scalar("select count(*) from mnf_operation.operation").toInt(), 0);
        closeList(Form4);
    }
};

QTEST_MAIN(TestProcesses)
#include "test_processes.moc"
