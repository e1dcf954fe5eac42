// Purchase requests: the list, the request dialog with its two pickers, the choices it keeps
// from one use to the next, and deletion.
#include "../catalogues/fixture.h"
#include "data/sqltext.h"
#include "purchasing/tform60.h"
#include "ui/datepicker.h"

// Each slot builds a supply department with one position and role, two persons and two
// counterparties, then shows the request list; the request dialog Form61 and the pickers are
// driven through ModalDriver steps.
class TestPurchaseRequests : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;
    qlonglong supplier = 0, metalbase = 0, buyer = 0, keeper = 0;

    // The name fills s_caption and s_second_name through sql::quote, so "О'Нил" keeps its
    // apostrophe; %2 is the position, %3 the department, %4 the role.
    qlonglong person(const QString& name, qlonglong shop, qlonglong position, qlonglong role)
    {
        return fx.db->insertId(QString("insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name, "
                                       "id_staffpos, id_department, id_role) values (%1, %1, '', '', %2, %3, %4) returning id")
                                   .arg(sql::quote(name)).arg(position).arg(shop).arg(role));
    }
    // "id_jur_person|id_person|d_in - today" of every request, by id.
    QStringList requests()
    {
        // One entry per request by id, the date as a day offset from today, so a request for
        // tomorrow ends in "|1".
        QStringList out;
        for (const auto& r : fx.db->rows("select id_jur_person, id_person, d_in - current_date from stk_purchase.purchase_doc order by id"))
            out << QString("%1|%2|%3").arg(r[0].toLongLong()).arg(r[1].toLongLong()).arg(r[2].toInt());
        return out;
    }
    // Builds an expected entry the same way: row(metalbase, keeper, 1) is Металлбаза's request for
    // О'Нил dated tomorrow.
    QString row(qlonglong jp, qlonglong p, int days) { return QString("%1|%2|%3").arg(jp).arg(p).arg(days); }

    // A picker step: types the search text into the picker's box and presses "Выбрать".
    static ModalDriver::Action choose(const QString& search)
    {
        // The picker must be in choosing mode, Tag 61, "Выбрать" on the change button, add and
        // delete hidden, and open with an empty search box, so no earlier search carries over.
        return inDialog([search](QWidget* picker) {
            auto* list = static_cast<CatalogueForm*>(picker);
            QCOMPARE(list->Tag, 61);
            QCOMPARE(list->changeButton()->text(), QString("Выбрать"));
            QVERIFY(!list->addButton()->isVisible() && !list->deleteButton()->isVisible());
            QVERIFY(list->Edit1->text().isEmpty());
            list->Edit1->setText(search);
            list->changeButton()->click();
        });
    }
    // A step in the request dialog; `again` where the dialog is met a second time.
    static ModalDriver::Action inRequest(std::function<void()> body)
    {
        // The dialog widget is ignored; the body works on the global Form61.
        return inDialog([body](QWidget*) { body(); });
    }

private slots:
    void init()
    {
        fx.start();
        const qlonglong shop = fx.db->insertId("insert into cmn_department.department(s_caption) values ('Снабжение') returning id");
        const qlonglong position = fx.db->insertId(
            QString("insert into hrms_staffpos.staffpos(s_caption, id_department) values ('Снабженец', %1) returning id").arg(shop));
        const qlonglong role = fx.db->insertId("insert into adm_role.roles(s_name, s_caption) values ('econom','Экономист') returning id");
        buyer = person("Касаткин", shop, position, role);
        keeper = person("О'Нил", shop, position, role);
        // The supplier's full caption has spaces at both ends; the dialog is expected to show it
        // trimmed.
        supplier = fx.db->insertId("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values ('Поставщик', ' ООО «Поставщик» ') returning id");
        metalbase = fx.db->insertId("insert into cmn_contractor.jur_person(s_caption, s_full_caption) values ('Металлбаза', 'АО «Металлбаза»') returning id");
        screens.create();
        Form60 = new TForm60;
        Form60->stk_purchase->open();
        // Non-modal, so show() returns and the test can press the list's buttons itself once the
        // window is exposed.
        Form60->setWindowModality(Qt::NonModal);
        Form60->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form60));
    }
    void cleanup()
    {
        // The list is deleted and nulled before the screens go and the database stops last, so
        // each init starts from nothing.
        delete Form60;
        Form60 = nullptr;
        screens.destroy();
        fx.stop();
    }

    // Nothing chosen since start-up: refused, nothing written, the dialog stays; then both
    // chosen with the pickers: written with tomorrow's date and listed.
    void addRefusedThenChosen()
    {
        bool stayed = false;
        ModalDriver driver;
        // The date defaults to tomorrow, and save is pressed with nothing chosen.
        driver.then(inRequest([&] {
            QCOMPARE(Form61->DateTimePicker1->date(), QDate::currentDate().addDays(1));
            Form61->saveButton()->click();
        }));
        // Answers the refusal message box.
        driver.answer();
        // Met again after the refusal; Button3 opens the counterparty picker, Button5 below the
        // person picker.
        driver.then(inRequest([&] {
            stayed = Form61->isVisible();
            Form61->Button3->click();
        }), true);
        driver.then(choose("Мет"));
        driver.then(inRequest([&] { Form61->Button5->click(); }), true);
        driver.then(choose("О'Н"));
        driver.then(inRequest([&] {
            QCOMPARE(Form61->Edit1->text(), QString("АО «Металлбаза»"));
            QCOMPARE(Form61->Edit2->text(), QString("О'Нил"));
            Form61->saveButton()->click();
        }), true);
        // One click runs the queue: each step acts on the modal window open at that moment.
        Form60->addButton()->click();
        QVERIFY(driver.finished());
        QVERIFY(stayed);
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        // A single request, Металлбаза for О'Нил tomorrow: the refused save wrote nothing.
        QCOMPARE(requests(), QStringList{row(metalbase, keeper, 1)});
        QCOMPARE(gridColumn(Form60, 1), QStringList{"О'Нил"});
        QCOMPARE(gridColumn(Form60, 2), QStringList{"АО «Металлбаза»"});
        QVERIFY(!Form34->dataset()->isOpen() && !Form5->dataset()->isOpen());
        QVERIFY(Form34->addButton()->isVisibleTo(Form34)); // the list has its ordinary look back
    }

    // "Изменить" loads a request; a change is written to that request; "Добавить" afterwards
    // starts with its choices; a picker whose list is empty keeps the previous choice.
    void changeThenAddKeepsChoices()
    {
        fx.db->exec(QString("insert into stk_purchase.purchase_doc(id_jur_person, id_person, d_in) values (%1, %2, current_date + 7)")
                        .arg(supplier).arg(buyer));
        Form60->stk_purchase->reopen();
        ModalDriver driver;
        // Изменить fills the dialog from the current request: trimmed full caption, the buyer,
        // today + 7.
        driver.then(inRequest([&] {
            QCOMPARE(Form61->Edit1->text(), QString("ООО «Поставщик»"));
            QCOMPARE(Form61->Edit2->text(), QString("Касаткин"));
            QCOMPARE(Form61->DateTimePicker1->date(), QDate::currentDate().addDays(7));
            Form61->Button3->click();
        }));
        // "нет такого" matches no counterparty, so the picker's list is empty when Выбрать is
        // pressed.
        driver.then(choose("нет такого"));
        driver.then(inRequest([&] {
            QCOMPARE(Form61->jur_person_id, supplier);
            QCOMPARE(Form61->Edit1->text(), QString("ООО «Поставщик»"));
            Form61->Button5->click();
        }), true);
        driver.then(choose("О'Н"));
        driver.then(inRequest([&] { Form61->saveButton()->click(); }), true);
        Form60->changeButton()->click();
        QVERIFY(driver.finished());
        // The same row was rewritten, now for the keeper with its date kept at +7; no row was
        // added.
        QCOMPARE(requests(), QStringList{row(supplier, keeper, 7)});

        ModalDriver add;
        // Добавить starts with the choices just saved but dates the new request tomorrow, hence
        // the second entry's 1.
        add.then(inRequest([&] {
            QCOMPARE(Form61->Edit1->text(), QString("ООО «Поставщик»"));
            QCOMPARE(Form61->Edit2->text(), QString("О'Нил"));
            Form61->saveButton()->click();
        }));
        Form60->addButton()->click();
        QVERIFY(add.finished());
        QCOMPARE(requests(), (QStringList{row(supplier, keeper, 7), row(supplier, keeper, 1)}));
        QCOMPARE(Form60->stk_purchase->recordCount(), 2);
    }

    // "Изменить" on an empty list opens the dialog with nothing chosen; the save is refused.
    void changeOnEmptyList()
    {
        // Set beforehand, so the checks below show Изменить on an empty list resets both to 0.
        Form61->person_id = buyer;
        Form61->jur_person_id = supplier;
        ModalDriver driver;
        driver.then(inRequest([&] {
            QCOMPARE(Form61->person_id, 0);
            QCOMPARE(Form61->jur_person_id, 0);
            Form61->saveButton()->click();
        }));
        // The refusal is answered, then the dialog is cancelled, so nothing is written.
        driver.answer();
        driver.then(inRequest([&] { Form61->cancelButton()->click(); }), true);
        Form60->changeButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        QVERIFY(requests().isEmpty());
    }

    // Deletion asks first; No keeps the request, Yes deletes it; nothing is asked on an empty
    // list. A request whose counterparty is gone is no longer listed.
    void deleteAndVanish()
    {
        // The supplier's request first, Металлбаза's second, both for the buyer dated today.
        for (int i = 0; i < 2; ++i)
            fx.db->exec(QString("insert into stk_purchase.purchase_doc(id_jur_person, id_person, d_in) values (%1, %2, current_date)")
                            .arg(i == 0 ? supplier : metalbase).arg(buyer));
        Form60->stk_purchase->reopen();
        // The cursor goes to the second record; its id is kept to check which row is deleted.
        Form60->stk_purchase->setRecNo(2);
        const qlonglong gone = Form60->stk_purchase->field("id").asLongLong();
        ModalDriver driver;
        // The first question is answered No, the second Yes.
        driver.answer(QMessageBox::No).answer(QMessageBox::Yes);
        Form60->deleteButton()->click();
        QCOMPARE(Form60->stk_purchase->recordCount(), 2);
        // After No, both the count and the cursor on row 2 are unchanged.
        QCOMPARE(currentRow(Form60), 2);
        Form60->deleteButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(),
                 (QStringList{"Удалить заявку (будут удалены все строки спецификации)?",
                              "Удалить заявку (будут удалены все строки спецификации)?"}));
        QCOMPARE(requests().size(), 1);
        // The row removed is the one under the cursor.
        QCOMPARE(fx.db->scalar(QString("select count(*) from stk_purchase.purchase_doc where id=%1").arg(gone)).toInt(), 0);
        QCOMPARE(Form60->stk_purchase->recordCount(), 1);

        // Removes every counterparty that has a request.
        fx.db->exec("delete from cmn_contractor.jur_person where id in (select id_jur_person from stk_purchase.purchase_doc)");
        Form60->stk_purchase->reopen();
        QCOMPARE(Form60->stk_purchase->recordCount(), 0);
        // A driver with nothing queued; seen() must stay empty after delete on the empty list.
        ModalDriver none;
        Form60->deleteButton()->click();
        QVERIFY(none.seen().isEmpty());
    }
};

QTEST_MAIN(TestPurchaseRequests)
#include "test_purchase_requests.moc"
