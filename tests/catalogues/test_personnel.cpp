// Personnel: the full name built from trimmed parts, the dialog's captions and lookups, the
// deletion question, and the pickers of the work record dialog, the order header and the
// purchase request.
#include "fixture.h"
#include "ui/lookupcombo.h"

// Each test gets a fresh database and fresh screens from init, and cleanup tears both down, so ids
// and rows never carry over between tests.
class TestPersonnel : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;
    // Ids of the seeded "Цех 1" department, "Сварщик" position and "Мастер" role; init fills them
    // before any person is added.
    qlonglong shop = 0, welder = 0, master = 0;
    // Ids of the two seeded persons; the list sorts them Петров then Сидоров, so row 1 is petrov
    // and row 2 is sidorov.
    qlonglong petrov = 0, sidorov = 0;

    // Inserts a person with every part stored separately and s_caption joining them with single
    // blanks, e.g. Петров, Пётр, Петрович gives "Петров Пётр Петрович"; every person gets welder,
    // shop and master, so it must run after init has set those ids.
    qlonglong addPerson(const QString& surname, const QString& name, const QString& patronymic)
    {
        return fx.db->insertId(QString("insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name, "
                                       "id_staffpos, id_department, id_role) values ('%1 %2 %3','%1','%2','%3',%4,%5,%6) returning id")
                                   .arg(surname, name, patronymic).arg(welder).arg(shop).arg(master));
    }

private slots:
    void init()
    {
        fx.start();
        shop = fx.db->insertId("insert into cmn_department.department(s_caption) values ('Цех 1') returning id");
        fx.db->exec("insert into cmn_department.department(s_caption) values ('Цех 2')");
        welder = fx.db->insertId(QString("insert into hrms_staffpos.staffpos(s_caption, id_department) values ('Сварщик', %1) returning id").arg(shop));
        // "Маляр" belongs to department 0, the position the add test picks to show that such a
        // position does not hide the person.
        fx.db->exec("insert into hrms_staffpos.staffpos(s_caption, id_department) values ('Маляр', 0)");
        master = fx.db->insertId("insert into adm_role.roles(s_name, s_caption) values ('master','Мастер') returning id");
        fx.db->exec("insert into adm_role.roles(s_name, s_caption) values ('worker','Рабочий')");
        petrov = addPerson("Петров", "Пётр", "Петрович");
        sidorov = addPerson("Сидоров", "Сидор", "Сидорович");
        // Screens are created only after the rows are inserted, so the list shown next already
        // holds both persons.
        screens.create();
        showList(Form5);
    }
    void cleanup()
    {
        screens.destroy();
        fx.stop();
    }

    void listShowsWorkersWithPositionDepartmentAndRole()
    {
        QCOMPARE(Form5->windowTitle(), QString("Список рабочих (5)"));
        QCOMPARE(gridTitles(Form5), (QStringList{"ФИО", "Должность", "Подразделение", "Роль"}));
        // Column 0 is sorted by full name.
        QCOMPARE(gridColumn(Form5), (QStringList{"Петров Пётр Петрович", "Сидоров Сидор Сидорович"}));
        QCOMPARE(gridColumn(Form5, 1), (QStringList{"Сварщик", "Сварщик"}));
        QCOMPARE(gridColumn(Form5, 3), (QStringList{"Мастер", "Мастер"}));
        QVERIFY(Form5->Edit1->hasFocus());
    }

    // The parts are stored trimmed and the full name joins them with single blanks; a position
    // whose department is gone does not keep the person out of the list.
    void addBuildsTheFullNameFromTrimmedParts()
    {
        ModalDriver driver;
        // Tag 1 marks the add mode of the person dialog, which starts with empty name fields.
        driver.then(inDialog([](QWidget*) {
            QCOMPARE(Form2->windowTitle(), QString("Заведение данных нового работника"));
            QCOMPARE(Form2->Tag, 1);
            QVERIFY(Form2->Edit1->text().isEmpty());
            // Leading and trailing blanks are added on purpose; the checks below expect them gone
            // from both the parts and s_caption.
            Form2->Edit1->setText("  Иванов ");
            Form2->Edit2->setText(" Иван");
            Form2->Edit3->setText("Иванович   ");
            Form2->LCB_department->setCurrentIndex(Form2->LCB_department->findText("Цех 2"));
            Form2->LCB_staffpos->setCurrentIndex(Form2->LCB_staffpos->findText("Маляр"));
            Form2->LCB_roles->setCurrentIndex(Form2->LCB_roles->findText("Рабочий"));
            Form2->saveButton()->click();
        }));
        Form5->addButton()->click();
        QVERIFY(driver.finished());
        const auto rows = fx.db->rows("select s_caption, s_second_name, s_first_name, s_third_name, b_employee "
                                      "from cmn_contractor.person where s_second_name like 'Иванов%'");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QString("Иванов Иван Иванович"));
        QCOMPARE(rows[0][1].toString() + "|" + rows[0][2].toString() + "|" + rows[0][3].toString(), QString("Иванов|Иван|Иванович"));
        // The saved row is marked as an employee even though the dialog sets no such field.
        QVERIFY(rows[0][4].toBool());
        QVERIFY(gridColumn(Form5).contains("Иванов Иван Иванович"));
        // Moves the current record to the new person so that s_staffpos reads that person's
        // position.
        QVERIFY(Form5->dataset()->locate("s_caption", "Иванов Иван Иванович"));
        QCOMPARE(Form5->dataset()->field("s_staffpos").asString(), QString("Маляр"));

        // The next add dialog shows the lookups' previous choices.
        driver.then(inDialog([](QWidget*) {
            QCOMPARE(Form2->LCB_department->currentText(), QString("Цех 2"));
            QCOMPARE(Form2->LCB_staffpos->currentText(), QString("Маляр"));
            QCOMPARE(Form2->LCB_roles->currentText(), QString("Рабочий"));
            QVERIFY(Form2->Edit1->text().isEmpty());
            Form2->cancelButton()->click();
        }), true);
        Form5->addButton()->click();
        QVERIFY(driver.finished());
    }

    void changeFillsTheDialogAndKeepsTheRow()
    {
        // Row 2 is Сидоров, so the dialog must be filled from sidorov's row.
        Form5->dataset()->setRecNo(2);
        ModalDriver driver;
        driver.then(inDialog([this](QWidget*) {
            QCOMPARE(Form2->windowTitle(), QString("Изменение данных работника"));
            // Tag 2 marks the change mode, in which person_id holds the edited row's id.
            QCOMPARE(Form2->Tag, 2);
            QCOMPARE(Form2->person_id, sidorov);
            QCOMPARE(Form2->Edit1->text(), QString("Сидоров"));
            QCOMPARE(Form2->Edit3->text(), QString("Сидорович"));
            QCOMPARE(Form2->LCB_department->currentText(), QString("Цех 1"));
            QCOMPARE(Form2->LCB_staffpos->currentText(), QString("Сварщик"));
            QCOMPARE(Form2->LCB_roles->currentText(), QString("Мастер"));
            // Only the surname changes; the check below expects s_caption rebuilt from all three
            // parts.
            Form2->Edit1->setText("Аксенов");
            Form2->saveButton()->click();
        }));
        Form5->changeButton()->click();
        QVERIFY(driver.finished());
        QCOMPARE(fx.db->scalar(QString("select s_caption from cmn_contractor.person where id=%1").arg(sidorov)).toString(),
                 QString("Аксенов Сидор Сидорович"));
        // The renamed person now sorts first, yet the current row stays number 2, which is now
        // Петров: the row number is kept, not the record.
        QCOMPARE(gridColumn(Form5), (QStringList{"Аксенов Сидор Сидорович", "Петров Пётр Петрович"}));
        QCOMPARE(currentRow(Form5), 2);
    }

    void deleteAsksItsOwnQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the row") << false;
        QTest::newRow("Yes deletes") << true;
    }
    // Unlike the pattern's "Удалить строку?", this list asks "Удалить работника?". With Yes one
    // row is left and row 2 no longer exists, so the current row becomes 1; with No nothing
    // changes and row 2 stays current.
    void deleteAsksItsOwnQuestion()
    {
        QFETCH(bool, yes);
        Form5->dataset()->setRecNo(2);
        ModalDriver driver;
        driver.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        Form5->deleteButton()->click();
        QCOMPARE(driver.messages(), QStringList{"Удалить работника?"});
        QCOMPARE(driver.seen().first().caption, QString("Удаление"));
        QCOMPARE(fx.db->scalar(QString("select count(*) from cmn_contractor.person where id=%1").arg(sidorov)).toInt(), yes ? 0 : 1);
        QCOMPARE(gridColumn(Form5).size(), yes ? 1 : 2);
        QCOMPARE(currentRow(Form5), yes ? 1 : 2);
        // On Yes the delete must have gone through Form2's cmd_person command, keyed by id.
        if (yes)
            QVERIFY(Form2->cmd_person->sql().startsWith("delete from cmn_contractor.person where id ="));
    }

    // Tag 11: the work record dialog. The worker box shows the pick only before its first
    // save; the worker of the last save is no new choice.
    void pickForTheWorkRecord_data()
    {
        QTest::addColumn<int>("saved");      // 0: none, 1: Петров, 2: Сидоров
        QTest::addColumn<QString>("box");    // the worker box afterwards (it held "прежний")
        QTest::addColumn<int>("chosen");     // worker_chosen
        QTest::addColumn<bool>("idsSet");    // worker_id and picked_person_id := Петров
        // No save yet: picking Петров writes his name into the box, sets worker_chosen and both
        // ids.
        QTest::newRow("first pick") << 0 << "Петров Пётр Петрович" << 1 << true;
        // Петров was the last saved worker, so picking him again changes nothing: the box,
        // worker_chosen and the ids stay as they were.
        QTest::newRow("the saved worker again") << 1 << "прежний" << 0 << false;
        // After a save of Сидоров, picking Петров sets the ids and worker_chosen, but the box
        // keeps its text because it only shows picks made before the first save.
        QTest::newRow("another after a save") << 2 << "прежний" << 1 << true;
    }
    void pickForTheWorkRecord()
    {
        QFETCH(int, saved);
        QFETCH(QString, box);
        QFETCH(int, chosen);
        QFETCH(bool, idsSet);
        Form11->saved_worker_id = saved == 0 ? 0 : saved == 1 ? petrov : sidorov;
        // 77 is a marker value that makes any untouched id visible in the checks.
        Form11->worker_id = Form11->picked_person_id = 77;
        Form11->Edit1->setText("прежний");
        // Tag 11 switches the list into picker mode: the change button becomes a default "Выбрать"
        // button and add is hidden.
        Form5->preparePicker(11);
        QCOMPARE(Form5->changeButton()->text(), QString("Выбрать"));
        QVERIFY(Form5->changeButton()->isDefault());
        QVERIFY(!Form5->addButton()->isVisible());
        Form5->dataset()->setRecNo(1); // Петров
        Form5->changeButton()->click();
        QCOMPARE(Form11->Edit1->text(), box);
        QCOMPARE(Form5->worker_chosen, chosen);
        QCOMPARE(Form11->worker_id, idsSet ? petrov : 77);
        QCOMPARE(Form11->picked_person_id, idsSet ? petrov : 77);
        // In all three rows the pick closes the list, whether or not it wrote anything.
        QVERIFY(!Form5->isVisible());
    }

    // Tags 43 and 61: the order header and the purchase request keep the person's id and show
    // the name; any other picker tag does nothing and leaves the list open.
    void pickForOrderAndPurchase_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("order header") << 43;
        QTest::newRow("purchase request") << 61;
        QTest::newRow("unknown caller") << 7;
    }
    void pickForOrderAndPurchase()
    {
        QFETCH(int, tag);
        // Both callers start with id 5 so a write to the wrong form shows up.
        Form43->person_id = Form61->person_id = 5;
        Form5->preparePicker(tag);
        Form5->dataset()->setRecNo(2); // Сидоров
        Form5->changeButton()->click();
        QCOMPARE(Form43->person_id, tag == 43 ? sidorov : 5);
        QCOMPARE(Form43->Edit2->text(), tag == 43 ? QString("Сидоров Сидор Сидорович") : QString());
        QCOMPARE(Form61->person_id, tag == 61 ? sidorov : 5);
        QCOMPARE(Form61->Edit2->text(), tag == 61 ? QString("Сидоров Сидор Сидорович") : QString());
        // Only the known tags 43 and 61 close the list; tag 7 leaves it visible.
        QCOMPARE(Form5->isVisible(), tag == 7);
        // Showing the list again resets worker_chosen.
        Form5->worker_chosen = 1;
        // The list is hidden first so that showList shows it anew, which must reset worker_chosen.
        Form5->hide();
        showList(Form5);
        QCOMPARE(Form5->worker_chosen, 0);
    }
};

QTEST_MAIN(TestPersonnel)
#include "test_personnel.moc"
