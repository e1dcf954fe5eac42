// The catalogue pattern's own behaviour, driven through the operation types and positions
// screens: search, the search box's keys, delete with the row number kept, the mouse wheel.
#include "fixture.h"
#include "support/gridactions.h"
#include "ui/lookupcombo.h"

#include <QClipboard>
#include <QLabel>
#include <QWheelEvent>

class TestPattern : public QObject {
    Q_OBJECT
    CatalogueDb fx;
    CatalogueScreens screens;

    // Three operation types, listed as Гибка, Гравировка, Резка.
    void seedTypes()
    {
        fx.db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values "
                    "('Резка','r'),('Гибка','g'),('Гравировка','gr')");
    }
    int count(const QString& table) { return fx.db->scalar("select count(*) from " + table).toInt(); }

private slots:
    void init()
    {
        fx.start();
        screens.create();
        seedTypes();
        showList(Form8);
    }
    void cleanup()
    {
        screens.destroy();
        fx.stop();
    }

    void searchFiltersByPrefixAndKeepsItAcrossOpenings()
    {
        Form8->Edit1->setText("Г");
        QCOMPARE(gridColumn(Form8), (QStringList{"Гибка", "Гравировка"}));
        Form8->Edit1->setText("Гр");
        QCOMPARE(gridColumn(Form8), (QStringList{"Гравировка"}));
        // The filter and the text outlive the screen and its dataset.
        closeList(Form8);
        showList(Form8);
        QCOMPARE(Form8->Edit1->text(), QString("Гр"));
        QCOMPARE(gridColumn(Form8), (QStringList{"Гравировка"}));
        Form8->Edit1->clear();
        QCOMPARE(gridColumn(Form8), (QStringList{"Гибка", "Гравировка", "Резка"}));
    }

    void searchBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");   // the box's text afterwards (it starts as "ab", cursor after "a")
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("row");        // the list's row afterwards (it starts on 2)
        QTest::newRow("Up moves back") << int(Qt::Key_Up) << "ab" << 1 << 1;
        QTest::newRow("Down moves on") << int(Qt::Key_Down) << "ab" << 1 << 3;
        QTest::newRow("Left moves the cursor") << int(Qt::Key_Left) << "ab" << 0 << 2;
        QTest::newRow("Right moves the cursor") << int(Qt::Key_Right) << "ab" << 2 << 2;
        QTest::newRow("Home moves the cursor") << int(Qt::Key_Home) << "ab" << 0 << 2;
        QTest::newRow("End moves the cursor") << int(Qt::Key_End) << "ab" << 2 << 2;
        QTest::newRow("Delete edits") << int(Qt::Key_Delete) << "a" << 1 << 2;
        QTest::newRow("Backspace edits") << int(Qt::Key_Backspace) << "b" << 0 << 2;
        QTest::newRow("a letter types") << int(Qt::Key_X) << "axb" << 2 << 2;
    }
    void searchBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, row);
        // A filter that keeps all three rows while the box holds text.
        Form8->Edit1->setText("ab");
        Form8->dataset()->setFiltered(false);
        Form8->dataset()->setRecNo(2);
        Form8->Edit1->setCursorPosition(1);
        QTest::keyClick(Form8->Edit1, Qt::Key(key), Qt::NoModifier);
        QCOMPARE(Form8->Edit1->text(), text);
        QCOMPARE(Form8->Edit1->cursorPosition(), cursor);
        if (!Form8->dataset()->filtered())
            QCOMPARE(currentRow(Form8), row);
    }

    // Selection keys work as in any text box: Ctrl+A, Shift with the arrows, typing over it.
    void searchBoxSelects()
    {
        Form8->Edit1->setText("Грав");
        Form8->Edit1->setCursorPosition(4);
        QTest::keyClick(Form8->Edit1, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(Form8->Edit1, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(Form8->Edit1->selectedText(), QString("ав"));
        QTest::keyClick(Form8->Edit1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Form8->Edit1->selectedText(), QString("Грав"));
        typeText(Form8->Edit1, "Ре");
        QCOMPARE(gridColumn(Form8), (QStringList{"Резка"}));
    }

    // A search kept from the last opening shows itself: its text selected in the box and the
    // list's "N из M" beside it, so a short list is no surprise.
    void keptSearchIsVisible()
    {
        Form8->Edit1->setText("Гр");
        auto* count = Form8->findChild<QLabel*>("RowCount");
        QVERIFY(count && count->isVisible());
        QCOMPARE(count->text(), QString("1 из 3"));
        closeList(Form8);
        showList(Form8);
        QCOMPARE(Form8->Edit1->selectedText(), QString("Гр"));
        QCOMPARE(count->text(), QString("1 из 3"));
        Form8->Edit1->clear();
        QCOMPARE(count->text(), QString("3 из 3"));
    }

    void pasteEditsTheSearchBox()
    {
        QApplication::clipboard()->setText("Ре");
        QTest::keyClick(Form8->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form8->Edit1->text(), QString("Ре"));
        QCOMPARE(gridColumn(Form8), (QStringList{"Резка"}));
    }

    void enterInTheSearchBoxOpensTheAddDialogAndEscCloses()
    {
        ModalDriver driver;
        driver.then(inDialog([](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(Form9));
            QCOMPARE(Form9->Tag, 1);
            QCOMPARE(w->windowTitle(), QString("Ведение оераций"));
            ModalDriver::click(w, "Button2");
        }));
        QTest::keyClick(Form8->Edit1, Qt::Key_Return);
        QVERIFY(driver.finished());
        QCOMPARE(count("mnf_operation.operation_type"), 3);
        QTest::keyClick(Form8->Edit1, Qt::Key_Escape);
        QVERIFY(!Form8->isVisible());
    }

    void doubleClickChangesTheRow()
    {
        ModalDriver driver;
        driver.then(inDialog([](QWidget* w) {
            QCOMPARE(Form9->Tag, 2);
            QCOMPARE(Form9->Edit1->text(), QString("Гравировка"));
            ModalDriver::click(w, "Button2");
        }));
        DbGrid* grid = Form8->grid();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(driver.finished());
        QCOMPARE(currentRow(Form8), 2);
    }

    // Deleting keeps the row number: the last row of three leaves the second current.
    void deleteKeepsTheRowNumber_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        QTest::newRow("last of three") << 3 << true << QStringList{"Гибка", "Гравировка"} << 2;
        QTest::newRow("middle") << 2 << true << QStringList{"Гибка", "Резка"} << 2;
        QTest::newRow("first") << 1 << true << QStringList{"Гравировка", "Резка"} << 1;
        QTest::newRow("answer No") << 3 << false << QStringList{"Гибка", "Гравировка", "Резка"} << 3;
    }
    void deleteKeepsTheRowNumber()
    {
        QFETCH(int, row);
        QFETCH(bool, yes);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        Form8->dataset()->setRecNo(row);
        ModalDriver driver;
        driver.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        Form8->deleteButton()->click();
        QCOMPARE(driver.messages(), QStringList{"Удалить строку?"});
        QCOMPARE(driver.seen().first().caption, QString("Удаление"));
        QCOMPARE(driver.seen().first().icon, QMessageBox::Question);
        QCOMPARE(gridColumn(Form8), left);
        QCOMPARE(currentRow(Form8), current);
        QCOMPARE(count("mnf_operation.operation_type"), left.size());
    }

    // A server refusal is shown with the server's text and the list keeps its rows.
    void refusedDeleteShowsTheServerText()
    {
        fx.db->exec("create function refuse() returns trigger language plpgsql as "
                    "$$begin raise exception 'строка используется'; end$$");
        fx.db->exec("create trigger no_delete before delete on mnf_operation.operation_type "
                    "for each row execute function refuse()");
        ModalDriver driver;
        driver.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        Form8->deleteButton()->click();
        QCOMPARE(driver.messages().size(), 2);
        QVERIFY2(driver.messages().at(1).contains("строка используется"), qPrintable(driver.messages().at(1)));
        QCOMPARE(driver.seen().at(1).icon, QMessageBox::Critical);
        QCOMPARE(gridColumn(Form8).size(), 3);
    }

    // The workers and operation types lists give the search box the focus whenever they
    // become active again, after a message as after a dialog.
    void searchBoxTakesTheFocusOnEveryActivation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("operation types") << "Form8";
        QTest::newRow("workers") << "Form5";
    }
    void searchBoxTakesTheFocusOnEveryActivation()
    {
        QFETCH(QString, name);
        CatalogueForm* list = name == "Form5" ? static_cast<CatalogueForm*>(Form5) : Form8;
        showList(list);
        list->grid()->setFocus();
        QTRY_VERIFY(list->grid()->hasFocus());
        ModalDriver driver;
        driver.answer(QMessageBox::No);
        list->deleteButton()->click();
        QVERIFY(driver.finished());
        list->activateWindow(); // what the window system does when the message closes
        QTRY_VERIFY(list->Edit1->hasFocus());
    }

    // The wheel moves the selection of the lookup that has the focus, one row per notch;
    // elsewhere, and over a lookup without the focus, it does nothing.
    void mouseWheelMovesTheFocusedLookup()
    {
        fx.db->exec("insert into cmn_department.department(s_caption) values ('Цех 1'),('Цех 2'),('Цех 3'),('Цех 4')");
        showList(Form26);
        ModalDriver driver;
        driver.then(inDialog([](QWidget* w) {
            LookupCombo* lookup = Form27->p_department;
            lookup->setKeyValue(QVariant());
            lookup->setCurrentIndex(1);
            auto turn = [](QWidget* target, int delta) {
                const QPointF at(target->width() / 2.0, target->height() / 2.0);
                QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &wheel);
            };
            Form27->Edit1->setFocus();
            QTRY_VERIFY(Form27->Edit1->hasFocus());
            turn(Form27, -120);
            turn(lookup, -120);
            QCOMPARE(lookup->currentIndex(), 1);
            lookup->setFocus();
            QTRY_VERIFY(lookup->hasFocus());
            turn(Form27, -120);
            QCOMPARE(lookup->currentIndex(), 2);
            turn(lookup, 120);
            QCOMPARE(lookup->currentIndex(), 1);
            turn(Form27, -240);
            QCOMPARE(lookup->currentIndex(), 3);
            ModalDriver::click(w, "Button2");
        }));
        Form26->addButton()->click();
        QVERIFY(driver.finished());
    }
};

QTEST_MAIN(TestPattern)
#include "test_pattern.moc"
