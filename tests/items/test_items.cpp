// The inventory items list, its item dialog and its pickers, driven through the screens.
#include "data/sharedsql.h"
#include "fixture.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"

#include <QWheelEvent>

class TestItems : public QObject {
    Q_OBJECT
    ItemsDb t;

    // Fills the item dialog as a user types into it and saves.
    static ModalDriver::Action typeItem(const QString& name, const QString& length, const QString& paintUse,
                                        bool choose = true)
    {
        return [=](QWidget*) {
            Form7->Edit1->setText(name);
            typeText(Form7->Edit3, length);
            typeText(Form7->Edit5, paintUse);
            if (choose) {
                Form7->cb_operation_state->setKeyValue(1);
                Form7->cb_msm->setKeyValue(4);
            }
            QVERIFY(clickIn(Form7, "Button1"));
        };
    }

private slots:
    void init() { t.start(); }
    void cleanup() { t.stop(); }

    // The paint flag follows the paint consumption; empty boxes are written as 0; a comma
    // typed in a number reaches the database with the configured delimiter; other characters
    // never reach the box.
    void newItemPaintFlagFromConsumption_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("ral");
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("0") << "0" << 0.0 << false;
        QTest::newRow("0,0") << "0,0" << 0.0 << false;
        QTest::newRow("0,5") << "0,5" << 0.5 << true;
        QTest::newRow("point") << "0.25" << 0.25 << true;
    }
    void newItemPaintFlagFromConsumption()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, ral);
        showForMenu(Form3);
        ModalDriver driver;
        driver.then(typeItem(QStringLiteral("  Лист 2мм  "), QStringLiteral("12,5"), typed));
        QVERIFY(clickIn(Form3, "Button1"));
        QVERIFY(driver.finished());
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join('\n')));

        const auto rows = t.db->rows("select marka, ral, ral_cons, massa, width, thick, id_nom, id_type, id_msm "
                                     "from cmn_inventory_items.inventory_items where id <> 0");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QString("Лист 2мм"));
        QCOMPARE(rows[0][1].toBool(), ral);
        QCOMPARE(rows[0][2].toDouble(), stored);
        QCOMPARE(rows[0][3].toDouble(), 0.0);
        QCOMPARE(rows[0][4].toDouble(), 12.5);
        QCOMPARE(rows[0][5].toDouble(), 0.0);
        QCOMPARE(rows[0][6].toInt(), 0);
        QCOMPARE(rows[0][7].toInt(), 1);
        QCOMPARE(rows[0][8].toInt(), 4);
        QVERIFY(Form3->dataset()->locate("marka", "Лист 2мм"));
        QCOMPARE(Form3->dataset()->field("s_ral").asString(), ral ? QString("+") : QString());
        closeList(Form3);
    }

    // A change shows the stored numbers as typed, rewrites the flag and keeps the row.
    void changeRewritesFlagAndKeepsRow()
    {
        for (const char* name : {"Арматура", "Брус", "Вагонка"})
            t.item(name);
        t.db->exec("update cmn_inventory_items.inventory_items set ral = true, ral_cons = 0.5, massa = 1234.75 "
                   "where marka = 'Брус'");
        showForMenu(Form3);
        QVERIFY(Form3->dataset()->locate("marka", "Брус"));
        const int row = Form3->dataset()->recNo();
        QString shownUse, shownMass;
        ModalDriver driver;
        driver.then([&](QWidget*) {
            shownUse = Form7->Edit5->text();
            shownMass = Form7->Edit2->text();
            Form7->Edit5->setText("0");
            QVERIFY(clickIn(Form7, "Button1"));
        });
        QVERIFY(clickIn(Form3, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(shownUse, QString("0,5"));
        QCOMPARE(shownMass, QString("1234,75"));
        const auto stored = t.db->rows("select ral, ral_cons, massa from cmn_inventory_items.inventory_items "
                                    "where marka = 'Брус'");
        QCOMPARE(stored[0][0].toBool(), false);
        QCOMPARE(stored[0][1].toDouble(), 0.0);
        QCOMPARE(stored[0][2].toDouble(), 1234.75);
        QCOMPARE(Form3->dataset()->recNo(), row);
        QCOMPARE(Form3->grid()->currentIndex().row() + 1, row);
        QCOMPARE(Form3->dataset()->field("marka").asString(), QString("Брус"));
        closeList(Form3);
    }

    // Opened for one nomenclature kind, a new item gets that kind; once the list has closed,
    // a new item without a kind is written with kind 0, never with the list's -1.
    void newItemGetsThePresetKind()
    {
        Form3->preset_nom_id = 7;
        showForMenu(Form3);
        ModalDriver driver;
        driver.then([](QWidget* dialog) {
            QCOMPARE(Form7->combo_nomenclature->currentText(), QString("Лакокрасочные материалы"));
            typeItem("Эмаль", "", "1")(dialog);
        });
        QVERIFY(clickIn(Form3, "Button1"));
        closeList(Form3);
        QCOMPARE(Form3->preset_nom_id, qlonglong(-1));

        showForMenu(Form3);
        driver.then(
            [](QWidget* dialog) {
                QCOMPARE(Form7->combo_nomenclature->currentIndex(), -1);
                typeItem("Грунт", "", "")(dialog);
            },
            true);
        QVERIFY(clickIn(Form3, "Button1"));
        QVERIFY(driver.finished());
        QCOMPARE(t.db->scalar("select id_nom from cmn_inventory_items.inventory_items where marka='Эмаль'").toInt(), 7);
        QCOMPARE(t.db->scalar("select id_nom from cmn_inventory_items.inventory_items where marka='Грунт'").toInt(), 0);
        closeList(Form3);
    }

    // Without a name nothing is written; without a type nothing is written either, and the
    // reason is shown.
    void incompleteItemIsRefused()
    {
        showForMenu(Form3);
        ModalDriver driver;
        driver.then(typeItem("   ", "", "")).answer().then([](QWidget*) {
            Form7->Edit1->setText("Без типа");
            Form7->cb_operation_state->clearChoice();
            QVERIFY(clickIn(Form7, "Button1"));
        }, true).answer().then([](QWidget*) { QVERIFY(clickIn(Form7, "Button2")); }, true);
        QVERIFY(clickIn(Form3, "Button1"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages().value(0), QString("Все поля должны быть заполнены!"));
        QVERIFY(driver.messages().value(1).contains("Тип"));
        QCOMPARE(t.db->scalar("select count(*) from cmn_inventory_items.inventory_items where id <> 0").toInt(), 0);
        closeList(Form3);
    }

    // The search finds any part of the name; only Up and Down are taken from the box.
    void searchFindsAnyPartOfTheName()
    {
        for (const char* name : {"Лист 2мм", "Уголок 40", "Лист 3мм", "Д'Арт профиль"})
            t.item(name);
        showForMenu(Form3);
        Form3->Edit1->clear();
        typeText(Form3->Edit1, "мм");
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Лист 2мм", "Лист 3мм"}));
        QTest::keyClick(Form3->Edit1, Qt::Key_Down);
        QCOMPARE(Form3->dataset()->field("marka").asString(), QString("Лист 3мм"));
        QTest::keyClick(Form3->Edit1, Qt::Key_Home);
        typeText(Form3->Edit1, "3");
        QCOMPARE(Form3->Edit1->text(), QString("3мм"));
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Лист 3мм"}));
        Form3->Edit1->setText("'арт");
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Д'Арт профиль"}));
        Form3->Edit1->clear();
        QCOMPARE(Form3->grid()->model()->rowCount(), 5); // with the "no paint" row
        closeList(Form3);
    }

    // The first title click sorts by name descending, the second ascending again; the kind
    // column sorts by kind, then name.
    void titleClicksSortTwice()
    {
        const qlonglong kind = t.db->insertId("insert into cmn_inventory_items.nomenclature(s_caption) values ('Металл') "
                                              "returning id");
        t.item("Бета", 1, kind);
        t.item("Альфа", 1, 7);
        t.item("Гамма", 1, kind);
        t.db->exec("delete from cmn_inventory_items.inventory_items where id = 0");
        showForMenu(Form3);
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Альфа", "Бета", "Гамма"}));
        clickTitle(Form3->grid(), 0);
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Гамма", "Бета", "Альфа"}));
        clickTitle(Form3->grid(), 0);
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Альфа", "Бета", "Гамма"}));
        clickTitle(Form3->grid(), 1); // kinds descending: Металл before Лакокрасочные…
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Бета", "Гамма", "Альфа"}));
        clickTitle(Form3->grid(), 1);
        QCOMPARE(gridColumn(Form3->grid()), QStringList({"Альфа", "Бета", "Гамма"}));
        closeList(Form3);
    }

    // An item with two processes is listed once per process, each row with its material.
    void itemWithTwoProcessesListedTwice()
    {
        const qlonglong product = t.item("Стеллаж");
        const qlonglong sheet = t.item("Лист", 0);
        const qlonglong pipe = t.item("Труба", 0);
        t.process("Из листа", product, sheet);
        t.process("Из трубы", product, pipe);
        showForMenu(Form3);
        Form3->Edit1->setText("Стеллаж");
        QCOMPARE(Form3->dataset()->recordCount(), 2);
        QStringList materials;
        for (int row = 1; row <= 2; ++row) {
            Form3->dataset()->setRecNo(row);
            QCOMPARE(Form3->dataset()->field("tp_cnt").asInt(), 2);
            materials << Form3->dataset()->field("s_caption_gds").asString();
        }
        materials.sort();
        QCOMPARE(materials, QStringList({"Лист", "Труба"}));
        QCOMPARE(Form3->grid()->cellText(0, 9), QString("2"));
        Form3->Edit1->clear();
        closeList(Form3);
    }

    // For an order line, an item without a process keeps the picker open with the message;
    // one with a process is written into the caller, which closes the list.
    void pickerMode5NeedsAProcess()
    {
        const qlonglong bare = t.item("Без техпроцесса");
        const qlonglong product = t.item("С техпроцессом");
        const qlonglong sheet = t.item("Лист", 0);
        t.process("ТП", product, sheet);
        qlonglong pickedId = 0, pickedMaterial = 0;
        Form3->setPickWriter(5, [&](Dataset* items) {
            pickedId = items->field("id").asLongLong();
            pickedMaterial = items->field("id_gds").asLongLong();
        });
        bool stayedOpen = false;
        ModalDriver driver;
        driver
            .then([&](QWidget*) {
                QVERIFY(Form3->dataset()->locate("id", bare));
                QVERIFY(clickIn(Form3, "Button2"));
            })
            .answer()
            .then([&](QWidget*) {
                stayedOpen = Form3->isVisible();
                QVERIFY(Form3->dataset()->locate("id", product));
                QVERIFY(clickIn(Form3, "Button2"));
            }, true);
        guarded([] { Form3->pick(5, QString::fromUtf8(sharedsql::inventory_items)); });
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(), QStringList({"Техпроцесс не найден!"}));
        QCOMPARE(driver.seen().value(1).caption, QString("Ошибка"));
        QCOMPARE(driver.seen().value(1).icon, QMessageBox::Critical);
        QVERIFY(stayedOpen);
        QCOMPARE(pickedId, product);
        QCOMPARE(pickedMaterial, sheet);
        QVERIFY(!Form3->isVisible());
    }

    // Every caller puts the shared query text back and the list's buttons as they were, also
    // when its own query fails; the menu then gets the catalogue again.
    void pickersPutTheSharedQueryBack()
    {
        const qlonglong product = t.item("Стол");
        t.item("Лист", 0);
        const QString stored = QString::fromUtf8(sharedsql::inventory_items);
        ModalDriver driver;
        driver.then([&](QWidget*) {
            QCOMPARE(Form3->changeButton()->text(), QString("Выбрать"));
            QVERIFY(!Form3->addButton()->isVisible());
            QVERIFY(Form3->dataset()->locate("id", product));
            QVERIFY(clickIn(Form3, "Button2"));
        });
        guarded([] { Form33->Button5Click(); });
        QCOMPARE(Form33->Edit2->text(), QString("Стол"));
        QCOMPARE(Form33->product_id, product);
        QCOMPARE(DataModule6->inventory_items->sql(), stored);

        driver.answer();
        guarded([] { Form3->pick(2, "select no_such_column from cmn_inventory_items.inventory_items"); });
        QVERIFY(driver.finished());
        QCOMPARE(DataModule6->inventory_items->sql(), stored);

        showForMenu(Form3);
        QVERIFY(Form3->addButton()->isVisible());
        QVERIFY(Form3->deleteButton()->isVisible());
        QCOMPARE(Form3->changeButton()->text(), QString("Изменить"));
        QCOMPARE(Form3->Tag, 0);
        QVERIFY(Form3->dataset()->locate("id", product));
        driver.then([](QWidget* dialog) {
            QCOMPARE(dialog, static_cast<QWidget*>(Form7));
            QCOMPARE(Form7->Edit1->text(), QString("Стол"));
            QVERIFY(clickIn(Form7, "Button2"));
        });
        QVERIFY(clickIn(Form3, "Button2"));
        QVERIFY(driver.finished());
        closeList(Form3);
    }

    // A number box holding what is not a number is refused with the dialog's message naming
    // the box; nothing is stored and the dialog stays open with what was typed.
    void malformedNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::newRow("mass with a thousands point") << "Edit2" << "Масса" << "1.000,5";
        QTest::newRow("mass with two commas") << "Edit2" << "Масса" << "1,2,3";
        QTest::newRow("mass of a comma") << "Edit2" << "Масса" << ",";
        QTest::newRow("mass of a point") << "Edit2" << "Масса" << ".";
        QTest::newRow("length with two points") << "Edit3" << "Длина (мм)" << "1..2";
        QTest::newRow("paint of a comma") << "Edit5" << "Расход краски" << ",";
        // What is typed stays in the box and is refused, never stored as another number.
        QTest::newRow("letters typed") << "Edit5" << "Расход краски" << "1a,2b";
        QTest::newRow("an exponent") << "Edit3" << "Длина (мм)" << "1e3";
        QTest::newRow("a minus") << "Edit3" << "Длина (мм)" << "-5";
    }
    void malformedNumbersAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        showForMenu(Form3);
        const int before = t.db->scalar("select count(*) from cmn_inventory_items.inventory_items").toInt();
        QString kept;
        ModalDriver driver;
        driver.then([&](QWidget*) {
            Form7->Edit1->setText("Гайка");
            Form7->cb_operation_state->setKeyValue(1);
            Form7->cb_msm->setKeyValue(4);
            Form7->findChild<QLineEdit*>(box)->setText(typed);
            QVERIFY(clickIn(Form7, "Button1"));
        });
        driver.answer();
        driver.then([&](QWidget*) {
            kept = Form7->findChild<QLineEdit*>(box)->text();
            QVERIFY(clickIn(Form7, "Button2"));
        }, true);
        QVERIFY(clickIn(Form3, "Button1"));
        QVERIFY(driver.finished());
        QCOMPARE(driver.messages(),
                 QStringList{QString("В поле «%1» должно быть число: цифры и не больше одного знака «,» или «.», "
                                     "например 12,5.")
                                 .arg(label)});
        const ModalDriver::Seen& shown = driver.seen().at(driver.seen().size() - 2);
        QCOMPARE(shown.caption, QString("Ошибка"));
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QCOMPARE(kept, typed);
        QCOMPARE(t.db->scalar("select count(*) from cmn_inventory_items.inventory_items").toInt(), before);
        closeList(Form3);
    }

    // Only the nomenclature list follows the mouse wheel; the unit and type lists keep their
    // choice under it.
    void wheelMovesOnlyTheNomenclatureList_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<bool>("moves");
        QTest::newRow("nomenclature") << "combo_nomenclature" << true;
        QTest::newRow("unit") << "cb_msm" << false;
        QTest::newRow("type") << "cb_operation_state" << false;
    }
    void wheelMovesOnlyTheNomenclatureList()
    {
        QFETCH(QString, lookup);
        QFETCH(bool, moves);
        t.db->exec("insert into cmn_department.department(s_caption) values ('Склад 1')");
        t.db->exec("insert into cmn_inventory_items.nomenclature(s_caption, id_department) select k, d.id from "
                   "cmn_department.department d, (values ('Винты'), ('Гайки'), ('Шайбы')) v(k)");
        showForMenu(Form3);
        int before = -1, after = -1;
        ModalDriver driver;
        driver.then([&](QWidget*) {
            auto* list = Form7->findChild<LookupCombo*>(lookup);
            list->setCurrentIndex(1);
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            before = list->currentIndex();
            const QPointF at(list->width() / 2.0, list->height() / 2.0);
            QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
            after = list->currentIndex();
            QVERIFY(clickIn(Form7, "Button2"));
        });
        QVERIFY(clickIn(Form3, "Button1"));
        QVERIFY(driver.finished());
        QCOMPARE(after, moves ? before + 1 : before);
        closeList(Form3);
    }

    // Each time the list becomes the active window again it is back in its start order, on the
    // same row number in that order.
    void activationRestoresTheStartOrder()
    {
        t.item("Анкер");
        t.item("Болт");
        t.item("Винт");
        showForMenu(Form3);
        clickTitle(Form3->grid(), 0); // by name, descending
        QVERIFY(Form3->dataset()->sortText().contains("DESC"));
        Form3->dataset()->setRecNo(2);
        ModalDriver driver;
        driver.then([](QWidget*) { QVERIFY(clickIn(Form7, "Button2")); });
        QVERIFY(clickIn(Form3, "Button2"));
        QVERIFY(driver.finished());
        Form3->activateWindow(); // what the window system does when the dialog closes
        QTRY_COMPARE(Form3->dataset()->sortText(), ItemsListForm::kStartSort);
        QCOMPARE(Form3->dataset()->recNo(), 2);
        QCOMPARE(gridColumn(Form3->grid()).mid(0, 2), QStringList({"Анкер", "Без покраски"}));
        closeList(Form3);
    }

    // Deleting asks first; the last item goes and leaves an empty list.
    void deleteLastItem()
    {
        t.db->exec("delete from cmn_inventory_items.inventory_items");
        t.item("Единственный");
        showForMenu(Form3);
        ModalDriver driver;
        driver.answer(QMessageBox::Yes);
        QVERIFY(clickIn(Form3, "Button3"));
        QCOMPARE(driver.messages(), QStringList({"Удалить строку?"}));
        QCOMPARE(Form3->dataset()->recordCount(), 0);
        QCOMPARE(t.db->scalar("select count(*) from cmn_inventory_items.inventory_items").toInt(), 0);
        closeList(Form3);
    }
};

QTEST_MAIN(TestItems)
#include "test_items.moc"
