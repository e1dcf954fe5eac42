// Production orders through their screens: the orders list, the header dialog with its
// pickers, the lines screen and the line dialog with the items picker.
#include "fixture.h"

// A step of a test that stops the test when it failed.
#define ADD_LINE(...)                      \
    do {                                   \
        addLine(__VA_ARGS__);              \
        if (QTest::currentTestFailed())    \
            return;                        \
    } while (false)

class TestOrders : public QObject {
    Q_OBJECT
    OrdersDb fx;

    // A driver step for the header dialog: picks the executor and the counterparty in their
    // lists (when given) and saves.
    ModalDriver& header(ModalDriver& driver, qlonglong executor, qlonglong customer)
    {
        driver.then(inDialog([executor, customer](QWidget* dialog) {
            if (executor)
                QVERIFY(ModalDriver::click(dialog, "Button5"));
            if (customer)
                QVERIFY(ModalDriver::click(dialog, "Button3"));
            QVERIFY(ModalDriver::click(dialog, "Button1"));
        }));
        if (executor)
            driver.then(inDialog([executor](QWidget*) {
                QVERIFY(DataModule6->workers->locate("id", executor));
                Form5->changeButton()->click();
            }));
        if (customer)
            driver.then(inDialog([customer](QWidget*) {
                QVERIFY(DataModule6->jur_person->locate("id", customer));
                Form34->changeButton()->click();
            }));
        return driver;
    }

    void showOrders()
    {
        Form41->prepareForMenu();
        DataModule6->app_doc->setSortText("d_date DESC, s_person_caption ASC");
        DataModule6->app_doc->open();
        showScreen(Form41);
    }

    // The line dialog over the lines screen of `order`: product picked in the items list (the
    // row of `material` when the product has several processes), quantity and paint typed.
    void addLine(qlonglong order, qlonglong product, const QString& quantity, qlonglong paint,
                 QStringList expectMessages = {}, qlonglong material = 0)
    {
        Form42->order_id = order;
        Form42->app_spec->setParam("id_app_doc", order);
        Form42->app_spec->open();
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* dialog) {
            if (product)
                QVERIFY(ModalDriver::click(dialog, "Button5"));
            Form44->Edit3->setText(quantity);
            Form44->LCB_ral->setKeyValue(paint);
            QVERIFY(ModalDriver::click(dialog, "Button1"));
            if (dialog->isVisible())
                Form44->reject();
        }));
        if (product)
            driver.then(inDialog([&](QWidget*) {
                Dataset* items = DataModule6->inventory_items;
                for (items->first(); !items->eof(); items->next())
                    if (items->field("id").asLongLong() == product
                        && (!material || items->field("id_gds").asLongLong() == material))
                        break;
                QVERIFY(!items->eof());
                Form3->changeButton()->click();
            }));
        for (int i = 0; i < expectMessages.size(); ++i)
            driver.answer();
        Form42->Button1Click();
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join('\n')));
        Form42->app_spec->close();
        QCOMPARE(driver.messages(), expectMessages);
    }

private slots:
    void init() { fx.start(); }
    void cleanup()
    {
        Form41->hide();
        DataModule6->app_doc->close();
        fx.stop();
    }

    // Added with both pickers, added again with what the dialog kept, changed (the list then
    // stands on its first row); without an executor nothing is written.
    void addAndChangeOrders()
    {
        showOrders();
        {
            ModalDriver driver;
            driver.then([](QWidget* dialog) {
                QVERIFY(ModalDriver::click(dialog, "Button1"));
                QVERIFY(dialog->isVisible()); // refused: the dialog stays open
                Form43->reject();
            });
            driver.answer();
            Form41->addButton()->click();
            QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
            QCOMPARE(fx.scalar("select count(*) from mnf_app.app_doc").toInt(), 0);
        }
        {
            ModalDriver driver;
            header(driver, fx.petrov, fx.alpha);
            Form41->addButton()->click();
            QVERIFY(driver.finished());
        }
        {
            ModalDriver driver; // the executor and counterparty of the last order are still there
            driver.then(inDialog([](QWidget* dialog) {
                QCOMPARE(Form43->Edit2->text(), QString("Петров П.П."));
                QCOMPARE(Form43->Edit1->text(), QString("ООО «Альфа»"));
                QCOMPARE(Form43->DateTimePicker1->date(), QDate::currentDate());
                QVERIFY(ModalDriver::click(dialog, "Button1"));
            }));
            Form41->addButton()->click();
            QVERIFY(driver.finished());
        }
        QCOMPARE(fx.db->rows("select id_person::bigint, id_jur_person::bigint, d_mnf = current_date, m_id::bigint from mnf_app.app_doc order by id"),
                 (QVector<QVector<QVariant>>{{fx.petrov, fx.alpha, true, 0}, {fx.petrov, fx.alpha, true, 0}}));
        QCOMPARE(Form41->grid()->model()->rowCount(), 2);

        Dataset* orders = DataModule6->app_doc;
        orders->setRecNo(2);
        const qlonglong changed = orders->field("id").asLongLong();
        {
            ModalDriver driver;
            driver.then(inDialog([](QWidget* dialog) {
                QCOMPARE(Form43->Tag, 0);
                Form43->DateTimePicker2->setDate(QDate(2027, 3, 31));
                QVERIFY(ModalDriver::click(dialog, "Button3"));
                QVERIFY(ModalDriver::click(dialog, "Button1"));
            }));
            driver.then(inDialog([this](QWidget*) {
                QVERIFY(DataModule6->jur_person->locate("id", fx.beta));
                Form34->changeButton()->click();
            }));
            Form41->changeButton()->click();
            QVERIFY(driver.finished());
        }
        QCOMPARE(fx.db->rows(QString("select id_jur_person::bigint, d_out::date from mnf_app.app_doc where id = %1").arg(changed)),
                 (QVector<QVector<QVariant>>{{fx.beta, QDate(2027, 3, 31)}}));
        QCOMPARE(orders->recNo(), 1);
        QCOMPARE(fx.scalar("select count(*) from mnf_app.app_doc where id_jur_person = " + QString::number(fx.alpha)).toInt(), 1);
    }

    // The header dialog opens on the "..." of its first empty box, the picker in its search box,
    // and the focus comes back to the box the pick filled; Space on the buttons does it all.
    void focusFollowsWhatIsToFill()
    {
        Form43->Edit2->clear(); // the dialog keeps the last order's executor and counterparty
        Form43->Edit1->clear();
        showOrders();
        QWidget* afterExecutor = nullptr;
        QWidget* afterCounterparty = nullptr;
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* dialog) {
            QCOMPARE(dialog->focusWidget(), static_cast<QWidget*>(Form43->Button5));
            QTest::keyClick(Form43->Button5, Qt::Key_Space);
            afterExecutor = dialog->focusWidget();
            QTest::keyClick(Form43->Button3, Qt::Key_Space);
            afterCounterparty = dialog->focusWidget();
            Form43->reject();
        }));
        driver.then(inDialog([this](QWidget* picker) {
            QCOMPARE(picker->focusWidget(), static_cast<QWidget*>(Form5->Edit1));
            QVERIFY(DataModule6->workers->locate("id", fx.petrov));
            QTest::keyClick(Form5->Edit1, Qt::Key_Return);
        }));
        driver.then(inDialog([this](QWidget* picker) {
            QCOMPARE(picker->focusWidget(), static_cast<QWidget*>(Form34->Edit1));
            QVERIFY(DataModule6->jur_person->locate("id", fx.alpha));
            QTest::keyClick(Form34->Edit1, Qt::Key_Return);
        }));
        Form41->addButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(afterExecutor, static_cast<QWidget*>(Form43->Edit2));
        QCOMPARE(afterCounterparty, static_cast<QWidget*>(Form43->Edit1));
        QCOMPARE(Form43->Edit2->text(), QString("Петров П.П."));
    }

    // An order of new lines goes with them; once a line has left state 0 the order stays, also
    // when that happened at another workstation after the list was read.
    void deleteOrders()
    {
        const qlonglong fresh = fx.order();
        fx.line(fresh, fx.bracket, 10, fx.white);
        fx.line(fresh, fx.plate, 5);
        const qlonglong reserved = fx.order(fx.beta);
        fx.line(reserved, fx.plate, 5, 0, 1);
        const qlonglong raced = fx.order(fx.beta, fx.ivanov);
        const qlonglong racedLine = fx.line(raced, fx.plate, 5);
        showOrders();

        auto remove = [&](qlonglong order, QStringList expect, bool yes) {
            QVERIFY(DataModule6->app_doc->locate("id", order));
            ModalDriver driver;
            driver.answer(yes ? QMessageBox::Yes : QMessageBox::Ok);
            if (expect.size() > 1)
                driver.answer();
            Form41->deleteButton()->click();
            QCOMPARE(driver.messages(), expect);
        };
        const QString refused = "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
        remove(reserved, {refused}, false);
        remove(fresh, {"Удалить заявку (будут удалены все строки спецификации)?"}, true);
        QCOMPARE(fx.scalar(QString("select count(*) from mnf_app.app_spec where id_app_doc = %1").arg(fresh)).toInt(), 0);
        QCOMPARE(fx.scalar(QString("select count(*) from mnf_app.app_doc where id = %1").arg(fresh)).toInt(), 0);
        remove(reserved, {refused}, false);

        // Another workstation reserves the line while the question is open.
        QVERIFY(DataModule6->app_doc->locate("id", raced));
        ModalDriver driver;
        driver.then([&](QWidget* box) {
            fx.db->exec(QString("update mnf_app.app_spec set state = 1, accept = true where id = %1").arg(racedLine));
            static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
        });
        driver.answer();
        Form41->deleteButton()->click();
        QCOMPARE(driver.messages().last(), refused);
        QCOMPARE(fx.scalar("select count(*) from mnf_app.app_doc").toInt(), 2);
        QCOMPARE(Form41->grid()->model()->rowCount(), 2);
    }

    // The lines of an order: the product picked in the items list (only items with a process,
    // an item with two processes offered once for each), the refusals of the line dialog, the
    // paint rule, a comma quantity, the colouring of new lines and their deletion.
    void linesOfAnOrder()
    {
        const qlonglong first = fx.order();
        const qlonglong other = fx.order(fx.beta);
        fx.process(fx.plate, fx.sheet); // the plate can also be made of sheet

        ADD_LINE(first, 0, "5", 0, {"Все поля должны быть заполнены!"});
        ADD_LINE(first, fx.bracket, " ", fx.white, {"Все поля должны быть заполнены!"});
        ADD_LINE(first, fx.bracket, "10", 0, {"Необходимо указать RAL!"});
        ADD_LINE(first, fx.bracket, "12,5", fx.white);
        ADD_LINE(first, fx.bracket, "3", fx.black, {"Такая позиция есть в спецификации!"});
        ADD_LINE(first, fx.plate, "4", fx.black, {}, fx.sheet); // no paint for a plate, whatever the list shows
        ADD_LINE(other, fx.bracket, "1", fx.black);             // the same product in another order
        QCOMPARE(fx.db->rows(QString("select id_app_doc::bigint, id_ii::bigint, cnt::float8, id_ral::bigint, id_gds::bigint, state from mnf_app.app_spec order by id")),
                 (QVector<QVector<QVariant>>{{first, fx.bracket, 12.5, fx.white, fx.sheet, 0},
                                             {first, fx.plate, 4.0, 0, fx.sheet, 0},
                                             {other, fx.bracket, 1.0, fx.black, fx.sheet, 0}}));

        // The picker lists the plate twice, once per process, and no bought material.
        QStringList listed;
        {
            ModalDriver lister;
            lister.then([&](QWidget* list) {
                Dataset* items = DataModule6->inventory_items;
                for (items->first(); !items->eof(); items->next())
                    listed << items->field("marka").asString();
                static_cast<QDialog*>(list)->reject();
            });
            Form44->Button5Click();
        }
        listed.sort();
        QCOMPARE(listed, (QStringList{"Кронштейн", "Пластина", "Пластина"}));
        QCOMPARE(DataModule6->inventory_items->sql(), QString(sharedsql::inventory_items));

        // A quantity that is no number is refused before anything is sent.
        ADD_LINE(other, fx.plate, "5); delete from mnf_app.app_spec; --", 0,
                {"В поле «Количество» должно быть число: цифры и не больше одного знака «,» или «.», например 12,5."});
        // A line of nothing, or less, cannot be made.
        ADD_LINE(other, fx.plate, "0", 0, {"Количество должно быть больше нуля."});
        ADD_LINE(other, fx.plate, "0,000", 0, {"Количество должно быть больше нуля."});
        ADD_LINE(other, fx.plate, "-3", 0,
                {"В поле «Количество» должно быть число: цифры и не больше одного знака «,» или «.», например 12,5."});
        QCOMPARE(fx.scalar("select count(*) from mnf_app.app_spec").toInt(), 3);

        // The lines screen: new lines in light red; a reserved line can't be deleted.
        fx.db->exec(QString("update mnf_app.app_spec set state = 1 where id_ii = %1 and id_app_doc = %2").arg(fx.plate).arg(first));
        Form42->order_id = first;
        Form42->app_spec->setParam("id_app_doc", first);
        Form42->app_spec->open();
        showScreen(Form42);
        DbGrid* grid = Form42->DBGridEh1;
        QCOMPARE(gridColumn(grid, 0), (QStringList{"Кронштейн", "Пластина"}));
        QCOMPARE(gridColumn(grid, 3), (QStringList{"RAL 9016", "Без покраски"}));
        QCOMPARE(grid->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 238));
        QVERIFY(!grid->model()->index(1, 2).data(Qt::BackgroundRole).isValid());

        ModalDriver driver;
        driver.answer();
        selectRow(grid, 1);
        Form42->Button2->click();
        driver.answer(QMessageBox::Yes);
        selectRow(grid, 0);
        Form42->Button2->click();
        QCOMPARE(driver.messages(), (QStringList{"Невозможно удалить принятую в работу строку спецификации!", "Удалить строку?"}));
        QCOMPARE(gridColumn(grid, 0), QStringList{"Пластина"});
        Form42->hide();
        Form42->app_spec->close();
    }
};

QTEST_MAIN(TestOrders)
#include "test_orders.moc"
