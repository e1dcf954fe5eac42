// Every catalogue's edit dialog, from one table of cases: a name with an apostrophe and blanks
// around it saves (trimmed where the dialog trims) and is found by the search box, on add and
// on change; a required input left blank is refused with the message and nothing is sent.
#include "fixture.h"
#include "ui/lookupcombo.h"

#include <QCheckBox>
#include <functional>

namespace {

struct DialogCase {
    const char* name;
    std::function<CatalogueForm*()> list;       // the list whose dialog adds and changes
    std::function<CatalogueForm*()> searchList; // the list whose search box finds the row
    const char* nameBox;                        // the dialog's name input
    QStringList required;                       // the dialog's required text boxes
    QStringList requiredLookups;                // its required lookups
    QString storedNames;                        // SQL: the names as stored
    bool trims = true;                          // the dialog trims the values it saves
    QString fullName(const QString& typed) const
    {
        // The personnel list finds a person by the full name, surname first.
        return QString(name) == QLatin1String("personnel") ? typed + QStringLiteral(" Иван Петрович") : typed;
    }
};

// Fills every input a save needs: other text boxes, and the first row of each lookup.
void fillValid(QWidget* dialog)
{
    const QMap<QString, QString> others{{"Form2", "Edit2=Иван;Edit3=Петрович"},
                                        {"Form58", "Edit1=sysname"},
                                        {"Form14", "Edit1=ООО Полное;Edit2=Краткое"}};
    for (const QString& pair : others.value(dialog->objectName()).split(';', Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split('=');
        dialog->findChild<QLineEdit*>(kv[0])->setText(kv[1]);
    }
    for (auto* lookup : dialog->findChildren<LookupCombo*>())
        lookup->setCurrentIndex(0);
}

const QVector<DialogCase>& cases()
{
    static const QVector<DialogCase> table{
        {"positions", [] { return Form26; }, [] { return Form26; }, "Edit1", {"Edit1"}, {},
         "select s_caption from hrms_staffpos.staffpos"},
        {"departments", [] { return Form30; }, [] { return Form30; }, "Edit1", {"Edit1"}, {},
         "select s_caption from cmn_department.department"},
        {"nomenclature kinds", [] { return Form28; }, [] { return Form28; }, "Edit1", {"Edit1"}, {},
         "select s_caption from cmn_inventory_items.nomenclature"},
        {"operation types", [] { return Form8; }, [] { return Form8; }, "Edit1", {"Edit1"}, {},
         "select s_caption from mnf_operation.operation_type"},
        {"counterparties", [] { return Form34; }, [] { return Form34; }, "Edit2", {"Edit1"}, {},
         "select s_caption from cmn_contractor.jur_person", false},
        {"roles", [] { return Form35; }, [] { return Form32; }, "Edit2", {"Edit1", "Edit2"}, {},
         "select s_caption from adm_role.roles"},
        {"personnel", [] { return Form5; }, [] { return Form5; }, "Edit1", {"Edit1", "Edit2", "Edit3"},
         {"LCB_department", "LCB_staffpos", "LCB_roles"}, "select s_caption from cmn_contractor.person"},
    };
    return table;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;

    QStringList stored(const DialogCase& c)
    {
        QStringList names;
        for (const auto& row : fx.db->rows(c.storedNames + " order by id"))
            names << row[0].toString();
        return names;
    }
    // Fills the dialog the button opens with valid values and `typed` as the name, and saves.
    void save(QPushButton* button, const char* nameBox, const QString& typed)
    {
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* dialog) {
            fillValid(dialog);
            dialog->findChild<QLineEdit*>(nameBox)->setText(typed);
            static_cast<EditDialog*>(dialog)->saveButton()->click();
        }));
        button->click();
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join("; ")));
    }
    // The names (s_caption) of the rows the search box shows for the text.
    QStringList found(CatalogueForm* list, const QString& search)
    {
        showList(list);
        list->Edit1->setText(search);
        QStringList names;
        for (int row = 1; row <= list->dataset()->recordCount(); ++row) {
            list->dataset()->setRecNo(row);
            names << list->dataset()->field("s_caption").asString();
        }
        return names;
    }

private slots:
    void init()
    {
        fx.start();
        fx.db->exec("insert into cmn_department.department(s_caption) values ('Склад 1')");
        fx.db->exec("insert into hrms_staffpos.staffpos(s_caption, id_department) select 'Слесарь', id from cmn_department.department");
        fx.db->exec("insert into adm_role.roles(s_name, s_caption) values ('master', 'Мастер')");
        screens.create();
    }
    void cleanup()
    {
        screens.destroy();
        fx.stop();
    }

    void apostropheNamesSaveAndAreFound_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }
    void apostropheNamesSaveAndAreFound()
    {
        QFETCH(int, index);
        const DialogCase& c = cases()[index];
        CatalogueForm* list = c.list();
        const QString blank = c.trims ? QStringLiteral("  ") : QString();
        showList(list);
        save(list->addButton(), c.nameBox, blank + "O'Brien" + blank);
        QVERIFY2(stored(c).contains(c.fullName("O'Brien")), qPrintable(stored(c).join("|")));
        QCOMPARE(found(c.searchList(), "O'B"), QStringList{c.fullName("O'Brien")});

        showList(list);
        QVERIFY(list->dataset()->locate("s_caption", c.fullName("O'Brien")));
        save(list->changeButton(), c.nameBox, "D'Artagnan");
        QVERIFY2(stored(c).contains(c.fullName("D'Artagnan")), qPrintable(stored(c).join("|")));
        QVERIFY(!stored(c).contains(c.fullName("O'Brien")));
        QCOMPARE(found(c.searchList(), "D'"), QStringList{c.fullName("D'Artagnan")});
    }

    // Each required input in turn holds only blanks (or a lookup has no choice): the message,
    // nothing sent, the dialog stays open.
    void requiredInputsAreRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("input");
        for (int i = 0; i < cases().size(); ++i)
            for (const QString& input : cases()[i].required + cases()[i].requiredLookups)
                QTest::newRow(qPrintable(QString(cases()[i].name) + " " + input)) << i << input;
    }
    void requiredInputsAreRefused()
    {
        QFETCH(int, index);
        QFETCH(QString, input);
        const DialogCase& c = cases()[index];
        CatalogueForm* list = c.list();
        showList(list);
        const QStringList before = stored(c);
        bool stillOpen = false;
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* dialog) {
            fillValid(dialog);
            dialog->findChild<QLineEdit*>(c.nameBox)->setText("Имя");
            if (auto* box = dialog->findChild<QLineEdit*>(input))
                box->setText("   ");
            else
                dialog->findChild<LookupCombo*>(input)->clearChoice();
            static_cast<EditDialog*>(dialog)->saveButton()->click();
        }));
        driver.answer(QMessageBox::Ok);
        driver.then([&](QWidget* dialog) {
            stillOpen = dialog->isVisible();
            static_cast<EditDialog*>(dialog)->cancelButton()->click();
        }, true);
        list->addButton()->click();
        QVERIFY(driver.finished());
        QVERIFY(stillOpen);
        QCOMPARE(driver.messages(), QStringList{"Все поля должны быть заполнены!"});
        QCOMPARE(driver.seen().at(1).caption, QString("Ошибка"));
        QCOMPARE(driver.seen().at(1).icon, QMessageBox::Critical);
        QCOMPARE(stored(c), before);
    }

    // Another workstation changes the row's name, or deletes the row, while the dialog is
    // open, or changes it before "Изменить": the save writes nothing over theirs and nothing
    // for a row that is gone, the user is told which, and the list is read afresh.
    void rowChangedElsewhereIsNotOverwritten_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("when");
        for (int i = 0; i < cases().size(); ++i)
            for (const char* when : {"changed while open", "deleted while open", "changed before opening"})
                QTest::newRow(qPrintable(QString(cases()[i].name) + " " + when)) << i << QString(when);
    }
    void rowChangedElsewhereIsNotOverwritten()
    {
        QFETCH(int, index);
        QFETCH(QString, when);
        const DialogCase& c = cases()[index];
        CatalogueForm* list = c.list();
        showList(list);
        save(list->addButton(), c.nameBox, "Исходное");
        const QString table = c.storedNames.section(" from ", 1).trimmed();
        const QString original = c.fullName("Исходное");
        const QString elsewhere = when.startsWith("deleted")
                                    ? QString("delete from %1 where s_caption='%2'").arg(table, original)
                                    : QString("update %1 set s_caption='Чужое' where s_caption='%2'").arg(table, original);
        showList(list);
        QVERIFY(list->dataset()->locate("s_caption", original));

        ModalDriver driver;
        if (when.endsWith("while open")) {
            driver.then(inDialog([&](QWidget* dialog) {
                fx.db->exec(elsewhere);
                dialog->findChild<QLineEdit*>(c.nameBox)->setText("Моё");
                static_cast<EditDialog*>(dialog)->saveButton()->click();
            }));
        } else {
            fx.db->exec(elsewhere);
        }
        driver.answer();
        list->changeButton()->click();
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QCOMPARE(driver.messages().size(), 1);
        const QString told = when.startsWith("deleted") ? "удалили" : "изменили";
        QVERIFY2(driver.messages()[0].contains(told), qPrintable(driver.messages()[0]));

        const QStringList names = stored(c);
        QVERIFY2(!names.contains(c.fullName("Моё")) && !names.contains("Моё"), qPrintable(names.join("|")));
        QCOMPARE(names.contains("Чужое"), !when.startsWith("deleted"));
        // The list shows what is stored now.
        QCOMPARE(list->dataset()->locate("s_caption", original), false);
        if (!when.startsWith("deleted") && c.list() == c.searchList())
            QVERIFY(list->dataset()->locate("s_caption", "Чужое"));
    }

    // The insert went through and only the re-reading of the list failed: the user is told
    // that the row was saved, and the dialog closes, so nothing invites a second save.
    void savedButListNotReread()
    {
        showList(Form26);
        const QString kept = fx.dm->staffpos->sql();
        ModalDriver driver;
        driver.then(inDialog([&](QWidget* dialog) {
            Form27->Edit1->setText("Токарь");
            fx.dm->staffpos->setSql("select no_such_column from hrms_staffpos.staffpos");
            static_cast<EditDialog*>(dialog)->saveButton()->click();
        }));
        driver.answer();
        Form26->addButton()->click();
        QVERIFY(driver.finished());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messages()[0].startsWith("Строка записана, но список не удалось перечитать"),
                 qPrintable(driver.messages()[0]));
        QVERIFY(!Form27->isVisible());
        QCOMPARE(fx.db->scalar("select count(*) from hrms_staffpos.staffpos where s_caption='Токарь'").toInt(), 1);
        fx.dm->staffpos->setSql(kept);
        Form26->hide();
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
