// The widget layer every screen uses: the handler guard, the message module, the grid and the
// lookup list bound to datasets.
#include "data/datamodule6.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// A form with one handler that sends a statement the server refuses, then would go on.
class FailingForm : public QWidget {
public:
    QPushButton* Button1 = new QPushButton(QStringLiteral("Записать"), this);
    bool reachedTheEnd = false;
    FailingForm() { on(Button1, &QPushButton::clicked, this, &FailingForm::Button1Click); }
    void Button1Click()
    {
        DataModule6->cmd_all->execute(QStringLiteral("insert into mnf_operation.operation_type(id, s_caption) values (1, 'a'), (1, 'b')"));
        reachedTheEnd = true;
    }
};
} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

private slots:
    void init()
    {
        db = std::make_unique<TestDb>();
        dm = std::make_unique<TDataModule6>();
    }
    void cleanup()
    {
        dm.reset();
        db.reset();
    }

    void guardedHandlerShowsTheServersText()
    {
        FailingForm form;
        form.show();
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        form.Button1->click();
        QVERIFY(driver.finished());
        QCOMPARE(driver.seen().size(), 1);
        const auto seen = driver.seen().first();
        QVERIFY2(seen.text.contains("duplicate key"), qPrintable(seen.text));
        QCOMPARE(seen.caption, QString("ZORVEK.ERP"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QVERIFY(!form.reachedTheEnd); // the handler stopped at the error
        QCOMPARE(db->scalar("select count(*) from mnf_operation.operation_type").toInt(), 0);
    }

    void programMessagesHaveTheirTextsAndButtons()
    {
        ModalDriver driver;
        driver.answer(QMessageBox::Ok).answer(QMessageBox::No).answer(QMessageBox::Yes);
        msg::error("Все поля должны быть заполнены!");
        QVERIFY(!msg::askYesNo("Удалить строку?", "Удаление"));
        QVERIFY(msg::askYesNo("Удалить строку?", "Удаление"));
        QCOMPARE(driver.seen()[0].caption, QString("Ошибка"));
        QCOMPARE(driver.seen()[0].icon, QMessageBox::Critical);
        QCOMPARE(driver.seen()[1].icon, QMessageBox::Question);
        QCOMPARE(driver.seen()[1].buttons.size(), 2);
        QVERIFY(driver.unexpected().isEmpty());
    }

    // Every question deletes or writes: Enter on it answers "Нет".
    void questionsDefaultToNo()
    {
        ModalDriver driver;
        QString focused;
        driver.then([&](QWidget* box) {
            auto* def = qobject_cast<QMessageBox*>(box)->defaultButton();
            focused = def ? def->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(!msg::askYesNo("Удалить строку?", "Удаление"));
        QVERIFY(driver.finished());
        QCOMPARE(focused, QMessageBox(QMessageBox::Question, "", "", QMessageBox::No).button(QMessageBox::No)->text());
    }

    // A dialog handled once and active again with no step for it is reported and closed: the
    // test fails at once instead of hanging until the suite's timeout.
    void driverClosesAStalledDialog()
    {
        QDialog dialog;
        ModalDriver driver;
        driver.then([](QWidget* d) { QMetaObject::invokeMethod(d, [] { msg::info("Сохранено", "Инфо"); }, Qt::QueuedConnection); })
            .answer(QMessageBox::Ok)
            .then([](QWidget*) {}); // meant for another modal that never comes
        QElapsedTimer t;
        t.start();
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(t.elapsed() < 20000);
        QCOMPARE(driver.unexpected().size(), 1);
        QVERIFY(driver.unexpected().first().startsWith("stalled"));
    }

    void gridFollowsTheDatasetBothWays()
    {
        db->exec("insert into mnf_operation.operation_type(s_caption, s_description) values ('Резка','р'),('Гибка','г'),('Сварка','с')");
        DbGrid grid;
        grid.setDataset(dm->operation_type);
        grid.setColumns({{"s_caption", "Операции", 150}, {"s_description", "Описание", 200}});
        QStringList colored;
        grid.setRowColor([&](int row) {
            return dm->operation_type->valueAt(row, dm->operation_type->columnIndex("s_caption")).toString() == "Резка"
                       ? QColor(255, 238, 238) : QColor();
        });
        dm->operation_type->open();
        grid.show();
        QCOMPARE(grid.model()->rowCount(), 3);
        QCOMPARE(grid.cellText(0, 0), QString("Гибка"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("Описание"));
        QCOMPARE(grid.columnWidth(0), 150);
        QCOMPARE(grid.model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 238));

        dm->operation_type->setRecNo(3);
        QCOMPARE(grid.currentIndex().row(), 2);
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QCOMPARE(dm->operation_type->recNo(), 2);

        dm->operation_type->setFilterText("s_caption like 'С%'");
        dm->operation_type->setFiltered(true);
        QCOMPARE(grid.model()->rowCount(), 1);
        QCOMPARE(grid.cellText(0, 0), QString("Сварка"));
        dm->operation_type->close();
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void lookupKeepsTheKey()
    {
        db->exec("insert into mnf_operation.operation_type(s_caption) values ('Резка'),('Гибка')");
        const QVariant gibka = db->scalar("select id from mnf_operation.operation_type where s_caption='Гибка'");
        LookupCombo combo;
        combo.setLookup(dm->operation_type, "id", "s_caption");
        dm->operation_type->open();
        QCOMPARE(combo.count(), 2);
        QVERIFY(!combo.hasChoice());
        QCOMPARE(combo.keyOrZero(), 0);
        combo.setKeyValue(gibka);
        QCOMPARE(combo.currentText(), QString("Гибка"));
        QCOMPARE(dm->operation_type->field("s_caption").asString(), QString("Гибка")); // cursor follows
        combo.setKeyValue(999);
        QVERIFY(!combo.hasChoice());
        // Closing the source keeps the rows; reopening re-reads them and keeps the choice.
        combo.setKeyValue(gibka);
        dm->operation_type->close();
        QCOMPARE(combo.count(), 2);
        db->exec("insert into mnf_operation.operation_type(s_caption) values ('Аргон')");
        dm->operation_type->open();
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentText(), QString("Гибка"));
    }

    // Esc in a form, from the form or from a box that lets it pass, goes through the exit
    // button; with a modifier it is left to the form.
    void escapeClicksTheExitButton()
    {
        QDialog form;
        auto* box = new QLineEdit(&form);
        auto* exit = new QPushButton(QStringLiteral("Выход"), &form);
        int clicks = 0;
        connect(exit, &QPushButton::clicked, &form, [&] { ++clicks; });
        escapekey::clicks(&form, exit);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(clicks, 1);
        QVERIFY(form.isVisible()); // the button decides what leaving means
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(clicks, 2);
        QTest::keyClick(box, Qt::Key_Escape, Qt::ShiftModifier);
        QCOMPARE(clicks, 2);
    }

    // Only a drop-down list that was shown reports its closing; disabling a lookup, or hiding
    // a list that is not open, is no close-up.
    void lookupReportsOnlyAShownListClosing()
    {
        db->exec("insert into mnf_operation.operation_type(s_caption) values ('Резка'),('Гибка')");
        QWidget form;
        auto* combo = new LookupCombo(&form);
        combo->setLookup(dm->operation_type, "id", "s_caption");
        dm->operation_type->open();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy closed(combo, &LookupCombo::closeUp);
        QComboBox* plain = combo;
        plain->hidePopup();
        combo->setEnabled(false);
        QCOMPARE(closed.count(), 0);
        combo->setEnabled(true);
        plain->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        plain->hidePopup();
        QCOMPARE(closed.count(), 1);
        plain->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        combo->setEnabled(false); // the open list closes with it
        QCOMPARE(closed.count(), 2);
    }

    // The window icon is painted when asked for, at every size offered: the mark's blue square
    // with the yellow stroke, nothing blank.
    void windowIconPaintsTheMark()
    {
        const QIcon icon = appIcon();
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
        for (const QSize& size : icon.availableSizes()) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), size);
            const QColor corner = image.pixelColor(0, 0);
            const QColor inside = image.pixelColor(size.width() / 2, size.height() / 8);
            const QColor stroke = image.pixelColor(size.width() / 2, size.height() / 2);
            QVERIFY2(corner.alpha() < 128, qPrintable(QString::number(size.width())));            // rounded off
            QVERIFY2(inside.blue() > inside.red() + 60, qPrintable(QString::number(size.width()))); // the square
            QVERIFY2(stroke.red() > 200 && stroke.green() > 150 && stroke.blue() < 120,
                     qPrintable(QString::number(size.width()))); // the "Z" crosses the middle
        }
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
