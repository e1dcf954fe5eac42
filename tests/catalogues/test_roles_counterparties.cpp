// Roles (the read-only list and the administration with its activation dates) and
// counterparties (search by short name, saved as typed, the pickers of the order header and
// the purchase request).
#include "fixture.h"

#include <QCheckBox>

class TestRolesCounterparties : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;

    QString roleDates(const QString& name)
    {
        return fx.db->scalar(QString("select b_active::text||'|'||coalesce((d_begin = current_date)::text, 'null')||'|'||"
                                     "coalesce((d_end = current_date)::text, 'null') from adm_role.roles where s_name='%1'")
                                 .arg(name))
            .toString();
    }
    // Saves the role dialog with "Активна" as given.
    void saveRole(QPushButton* button, bool active, const QString& systemName = {})
    {
        ModalDriver driver;
        driver.then(inDialog([&](QWidget*) {
            if (!systemName.isEmpty()) {
                QVERIFY(Form58->CheckBox1->isChecked()); // a new role starts ticked
                Form58->Edit1->setText(systemName);
                Form58->Edit2->setText("Кладовщик");
            }
            Form58->CheckBox1->setChecked(active);
            Form58->saveButton()->click();
        }));
        button->click();
        QVERIFY(driver.finished());
    }

private slots:
    void init()
    {
        fx.start();
        screens.create();
        fx.db->exec("insert into cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn) values "
                    "('Альфа', 'ООО «Омега-Трейд»', '1027700000001', '7701000001'),"
                    "('Бета', 'АО «Альфа-Строй»', '1027700000002', '7701000002')");
    }
    void cleanup()
    {
        screens.destroy();
        fx.stop();
    }

    // A new role starts today; made inactive it ends today; made active again it starts
    // today once more and has no end.
    void roleActivationDates()
    {
        showList(Form35);
        QCOMPARE(gridTitles(Form35), (QStringList{"Наименование", "Системное имя", "Дата начала", "Дата оконч.", "Активна"}));
        saveRole(Form35->addButton(), true, "storekeeper");
        QCOMPARE(roleDates("storekeeper"), QString("true|true|null"));
        QVERIFY(Form35->dataset()->locate("s_name", "storekeeper"));
        const int column = gridTitles(Form35).indexOf("Активна");
        QCOMPARE(Form35->grid()->cellText(Form35->dataset()->recNo() - 1, column), QString("+"));
        QCOMPARE(Form35->grid()->gridColumns()[column].align, Qt::AlignCenter);

        fx.db->exec("update adm_role.roles set d_begin = current_date - 30 where s_name='storekeeper'");
        Form35->dataset()->reopen();
        QVERIFY(Form35->dataset()->locate("s_name", "storekeeper"));
        saveRole(Form35->changeButton(), false);
        QCOMPARE(roleDates("storekeeper"), QString("false|false|true"));
        QCOMPARE(Form35->grid()->cellText(Form35->dataset()->recNo() - 1, column), QString("-"));

        saveRole(Form35->changeButton(), true);
        QCOMPARE(roleDates("storekeeper"), QString("true|true|null"));
    }

    // The administration screen opens and closes `role` itself; its "Удалить" and search box
    // carry no action.
    void administrationWithoutDeleteAndSearch()
    {
        fx.db->exec("insert into adm_role.roles(s_name, s_caption) values ('a','Аудитор'),('b','Бухгалтер')");
        DataModule6->role->close();
        Form35->setWindowModality(Qt::NonModal);
        Form35->show();
        QVERIFY(DataModule6->role->isOpen());
        const int rows = Form35->dataset()->recordCount();
        QCOMPARE(rows, 2);
        ModalDriver driver;
        Form35->deleteButton()->click();
        Form35->Edit1->setText("zzz");
        QCOMPARE(Form35->dataset()->recordCount(), rows);
        QVERIFY(driver.seen().isEmpty());
        Form35->exitButton()->click();
        QVERIFY(!DataModule6->role->isOpen());
    }

    // The read-only list: its buttons and double-click do nothing; its search works.
    void readOnlyRolesList()
    {
        fx.db->exec("insert into adm_role.roles(s_name, s_caption) values ('a','Аудитор'),('b','Бухгалтер')");
        showList(Form32);
        QCOMPARE(gridTitles(Form32), (QStringList{"Наименование", "Системное имя"}));
        const int rows = Form32->dataset()->recordCount();
        ModalDriver driver;
        for (QPushButton* b : {Form32->addButton(), Form32->changeButton(), Form32->deleteButton()}) {
            QVERIFY(b->isVisible());
            b->click();
        }
        QTest::mouseDClick(Form32->grid()->viewport(), Qt::LeftButton, {}, Form32->grid()->visualRect(Form32->grid()->model()->index(0, 0)).center());
        QVERIFY(driver.seen().isEmpty());
        QCOMPARE(Form32->dataset()->recordCount(), rows);
        Form32->Edit1->setText("Бух");
        QCOMPARE(gridColumn(Form32), QStringList{"Бухгалтер"});
    }

    // Both roles screens share `role`: the read-only list's kept search does not hide roles
    // from the administration screen, whose search box does nothing; the read-only list still
    // shows its own search when it opens again.
    void rolesScreensShareTheirRowsButNotTheSearch()
    {
        fx.db->exec("insert into adm_role.roles(s_name, s_caption) values ('a','Аудитор'),('b','Бухгалтер')");
        showList(Form32);
        Form32->Edit1->setText("Бух");
        closeList(Form32);
        showList(Form35);
        QCOMPARE(gridColumn(Form35), (QStringList{"Аудитор", "Бухгалтер"}));
        Form35->exitButton()->click();
        showList(Form32);
        QCOMPARE(Form32->Edit1->text(), QString("Бух"));
        QCOMPARE(gridColumn(Form32), QStringList{"Бухгалтер"});
    }

    // The search goes by the short name while the grid shows the full name.
    void counterpartiesSearchByShortName()
    {
        showList(Form34);
        QCOMPARE(gridTitles(Form34), (QStringList{"Наименование", "ОГРН", "ИНН"}));
        Form34->Edit1->setText("Аль");
        QCOMPARE(gridColumn(Form34), QStringList{"ООО «Омега-Трейд»"});
        Form34->Edit1->setText("АО");
        QCOMPARE(gridColumn(Form34), QStringList());
    }

    // Values are saved as typed; an empty short name is allowed.
    void counterpartySavedAsTyped()
    {
        showList(Form34);
        ModalDriver driver;
        driver.then(inDialog([](QWidget*) {
            QCOMPARE(Form14->windowTitle(), QString("Ведение контрагентов"));
            Form14->Edit2->clear();
            Form14->Edit1->setText(" ИП Гамма ");
            Form14->Edit3->setText("770100000003 ");
            Form14->Edit4->setText("");
            Form14->saveButton()->click();
        }));
        Form34->addButton()->click();
        QVERIFY(driver.finished());
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(fx.db->scalar("select s_caption||'|'||s_full_caption||'|'||s_inn||'|'||s_ogrn from cmn_contractor.jur_person where s_inn like '770100000003%'").toString(),
                 QString("| ИП Гамма |770100000003 |"));
    }

    void counterpartyPickers_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("empty"); // the list shows no rows
        QTest::newRow("order header") << 43 << false;
        QTest::newRow("purchase request") << 61 << false;
        QTest::newRow("order header, empty list") << 43 << true;
        QTest::newRow("unknown caller") << 9 << false;
    }
    void counterpartyPickers()
    {
        QFETCH(int, tag);
        QFETCH(bool, empty);
        showList(Form34);
        Form34->preparePicker(tag);
        Form34->Edit1->setText(empty ? "нет такого" : "Бет");
        Form43->counterparty_id = Form61->jur_person_id = 3;
        Form43->Edit1->setText("прежний");
        Form61->Edit1->setText("прежний");
        const qlonglong beta = fx.db->scalar("select id from cmn_contractor.jur_person where s_caption='Бета'").toLongLong();
        Form34->changeButton()->click();
        const bool written43 = tag == 43 && !empty, written61 = tag == 61 && !empty;
        QCOMPARE(Form43->counterparty_id, written43 ? beta : 3);
        QCOMPARE(Form43->Edit1->text(), written43 ? QString("АО «Альфа-Строй»") : QString("прежний"));
        QCOMPARE(Form61->jur_person_id, written61 ? beta : 3);
        QCOMPARE(Form61->Edit1->text(), written61 ? QString("АО «Альфа-Строй»") : QString("прежний"));
        QCOMPARE(Form34->isVisible(), tag == 9);
    }
};

QTEST_MAIN(TestRolesCounterparties)
#include "test_roles_counterparties.moc"
