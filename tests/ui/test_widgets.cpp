// The widget layer every screen uses: the handler guard, the message module, the grid and the
// lookup list bound to datasets.
#include "data/datamodule6.h"
#include "support/gridactions.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/lookupcombo.h"
#include "ui/messages.h"
#include "ui/windowframe.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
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

    // Enter on a row does the row's action and no more; a list without one leaves Enter to the
    // dialog's default button. Space presses the row's "…" button, the current row's being a
    // real button that keeps up with the current row.
    void gridRowKeys()
    {
        db->exec("insert into mnf_operation.operation_type(s_caption) values ('Резка'),('Гибка')");
        QDialog dialog;
        auto* grid = new DbGrid(&dialog);
        auto* def = new QPushButton("Записать", &dialog);
        def->setDefault(true);
        int defaults = 0, rows = 0;
        QStringList pressed;
        QObject::connect(def, &QPushButton::clicked, [&] { ++defaults; });
        GridColumn open{"s_caption", "Операции", 150};
        open.ellipsis = true;
        grid->setDataset(dm->operation_type);
        grid->setColumns({{"id", "№", 50}, open});
        dm->operation_type->open();
        dialog.show();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));

        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(defaults, 1); // nothing on the row: the dialog's default button
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(defaults, 1);

        QObject::connect(grid, &DbGrid::ellipsisClicked, [&](const QString& field) {
            pressed << field + ":" + dm->operation_type->field("s_caption").asString();
        });
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Return); // no double-click action: Enter presses "…" too
        QCOMPARE(pressed, (QStringList{"s_caption:Резка", "s_caption:Резка"}));
        QToolButton* button = ellipsisButton(grid, 1);
        QVERIFY(button && button->isVisible());
        QVERIFY(!grid->indexWidget(grid->model()->index(0, 1))); // only the current row's is a real button
        button->click();
        QCOMPARE(pressed.size(), 3);

        QObject::connect(grid, &DbGrid::rowDoubleClicked, [&] { ++rows; });
        grid->setRowAction(def);
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rows, 1);
        QCOMPARE(defaults, 1);
        QCOMPARE(pressed.size(), 3);
        QCOMPARE(grid->model()->index(0, 0).data(Qt::ToolTipRole).toString(), grid->cellText(0, 0) + "\nЗаписать — Enter");
        QCOMPARE(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString(),
                 QString("Гибка\nКнопка «…» — Пробел\nЗаписать — Enter"));
        dm->operation_type->close();
    }

    // A label that shows a value is read by its value, with its caption as description; an
    // input keeps the caption as its name.
    void valueLabelsReadTheirValue()
    {
        QWidget form;
        auto* value = new QLabel(&form);
        auto* box = new QLineEdit(&form);
        formkit::labelFor(value, "Операция:");
        formkit::labelFor(box, "Кол-во:");
        value->setText("Сварка");
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(value);
        QCOMPARE(a11y->text(QAccessible::Name), QString("Сварка"));
        QCOMPARE(a11y->text(QAccessible::Description), QString("Операция"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QString("Кол-во"));
    }

    // A window larger than its screen's free area shrinks to it and its list scrolls; a window
    // that fits keeps its size.
    void windowsFitTheScreen()
    {
        const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
        QDialog big;
        auto* layout = new QVBoxLayout(&big);
        auto* grid = new DbGrid(&big);
        grid->setFixedSize(area.width() + 300, area.height() + 200);
        layout->addWidget(grid);
        layout->addWidget(new QPushButton("Выход", &big));
        applyWindowFrame(&big);
        QVERIFY(big.width() <= area.width() && big.height() <= area.height());
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        QVERIFY(grid->width() < area.width() && grid->height() < area.height());

        QDialog wide;
        applyWindowFrame(&wide, area.width() + 100, 300);
        QCOMPARE(wide.height(), 300);
        QVERIFY(wide.width() <= area.width());

        QDialog small;
        applyWindowFrame(&small, 338, 165);
        QCOMPARE(small.size(), QSize(338, 165));
    }

    // One way to show numbers, per kind of column: money with two decimals and grouped
    // thousands; quantities and prices with the decimals their most precise row needs, the same
    // on every row; numbers right-aligned, dates centred, texts left.
    void numberFormatsPerColumnKind()
    {
        Query rows(dm->ADO_DB,
                   "select * from (values (1, 127.50::numeric(12,2), 1400::numeric(15,4), 12.5::numeric(15,4), 25::numeric, "
                   "date '2026-03-05', 'Лист'), (2, 288.0, 2800.5, 118.875, 30, date '2026-03-06', 'Уголок'), "
                   "(3, null, 1234567.891, 7, null, null, null)) v(id, qty, money, price, whole, d, name) order by id");
        rows.open();
        DbGrid grid;
        grid.setDataset(&rows);
        grid.setColumns({{"id", "№", 40}, {"qty", "Кол-во", 60},
                         {"money", "Сумма", 90, Qt::AlignRight | Qt::AlignVCenter, 2}, {"price", "Цена", 80},
                         {"whole", "Шт", 50}, {"d", "Дата", 90}, {"name", "Имя", 100}});
        const QString nb = QChar(0x00A0); // the Russian thousands separator
        struct Case {
            const char* kind;
            QStringList texts;
            Qt::Alignment align;
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const QVector<Case> cases = {
            {"id", {"1", "2", "3"}, right},
            {"quantity", {"127,5", "288,0", ""}, right},
            {"money", {"1" + nb + "400,00", "2" + nb + "800,50", "1" + nb + "234" + nb + "567,89"}, right},
            {"price", {"12,500", "118,875", "7,000"}, right},
            {"whole numbers", {"25", "30", ""}, right},
            {"date", {"05.03.2026", "06.03.2026", ""}, Qt::AlignCenter},
            {"text", {"Лист", "Уголок", ""}, Qt::AlignLeft | Qt::AlignVCenter},
        };
        for (int column = 0; column < cases.size(); ++column) {
            QStringList texts;
            for (int row = 0; row < 3; ++row)
                texts << grid.cellText(row, column);
            QVERIFY2(texts == cases[column].texts, qPrintable(QString(cases[column].kind) + ": " + texts.join(" | ")));
            QCOMPARE(grid.model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), cases[column].align);
        }
        // A row that needs fewer decimals after a re-read changes the whole column.
        rows.setFilterText("id=1");
        rows.setFiltered(true);
        QCOMPARE(grid.cellText(0, 3), QString("12,5"));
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
