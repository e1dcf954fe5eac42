// The build-version check against the `ver` row: a newer copy raises the stamp, an equal one
// passes without writing, an older one is refused and ends.
#include "shell_fixture.h"
#include "support/modaldriver.h"
#include "support/testdb.h"

#include "app/buildstamp.h"
#include "app/versioncheck.h"
#include "data/datamodule6.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
const QString kRefused = QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин.");
}

class TestVersionCheck : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        usePrivateSettings(m_home);
        // This copy: built on 14 September 2023 at 11:15:37.
        buildstamp::setTexts(QStringLiteral("Sep 14 2023"), QStringLiteral("11:15:37"));
    }

    // The check as the login window's activation runs it, against a stored stamp.
    void checkOnActivation_data()
    {
        QTest::addColumn<int>("storedDate");
        QTest::addColumn<int>("storedTime");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("dateAfter");
        QTest::addColumn<int>("timeAfter");
        QTest::newRow("nothing built yet") << 0 << 0 << false << true << 20230914 << 40537;
        QTest::newRow("earlier the same day") << 20230914 << 40536 << false << true << 20230914 << 40537;
        QTest::newRow("the day before, later hour") << 20230913 << 80000 << false << true << 20230914 << 40537;
        QTest::newRow("equal") << 20230914 << 40537 << false << false << 20230914 << 40537;
        QTest::newRow("later the same day") << 20230914 << 40538 << true << false << 20230914 << 40538;
        QTest::newRow("the day after, earlier hour") << 20230915 << 0 << true << false << 20230915 << 0;
    }
    void checkOnActivation()
    {
        QFETCH(int, storedDate);
        QFETCH(int, storedTime);
        QFETCH(bool, refused);
        QFETCH(bool, written);
        QFETCH(int, dateAfter);
        QFETCH(int, timeAfter);

        TestDb db;
        db.exec(QStringLiteral("update ver set d = %1, t = %2").arg(storedDate).arg(storedTime));
        const QString versionBefore = db.scalar(QStringLiteral("select xmin::text from ver")).toString();

        ModalDriver driver;
        if (refused)
            driver.answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start());

        QCOMPARE(Form1->build_date, 20230914);
        QCOMPARE(Form1->build_time, 40537);
        QCOMPARE(Form23->windowTitle(), QStringLiteral("Авторизация (build: 20230914.40537)"));
        QVERIFY(driver.unexpected().isEmpty());
        if (refused) {
            QCOMPARE(driver.messages(), QStringList{kRefused});
            QCOMPARE(driver.seen().first().caption, QStringLiteral("Ошибка"));
            QCOMPARE(driver.seen().first().icon, QMessageBox::Critical);
            QCOMPARE(driver.seen().first().buttons, QStringList{QStringLiteral("OK")});
            QCOMPARE(shell.quits, 1);
            QVERIFY(Form23->Timer1->isActive());
        } else {
            QVERIFY(driver.messages().isEmpty());
            QCOMPARE(DataModule6->decimal_delimiter, QStringLiteral("."));
            QCOMPARE(shell.quits, 0);
            QVERIFY(!Form23->Timer1->isActive());
        }
        const auto rows = db.rows(QStringLiteral("select d, t, delim from ver"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toInt(), dateAfter);
        QCOMPARE(rows[0][1].toInt(), timeAfter);
        QCOMPARE(rows[0][2].toString(), QStringLiteral("."));
        QCOMPARE(db.scalar(QStringLiteral("select xmin::text from ver")).toString() != versionBefore, written);
        QCOMPARE(DataModule6->ver->isOpen(), false);
    }

    // Two copies of the same day: once the later one has raised the stamp, the main window's
    // timer stops the earlier one at its next run.
    void laterBuildStopsThisCopyAtTheNextTimerRun()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        QCOMPARE(Form1->Timer1->interval(), 30000);
        QVERIFY(Form1->Timer1->isActive());
        QCOMPARE(db.scalar(QStringLiteral("select t from ver")).toInt(), 40537);

        db.exec(QStringLiteral("update ver set t = 50000")); // the later copy connected
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        Form1->Timer1Timer();
        QCOMPARE(driver.messages(), QStringList{kRefused});
        QCOMPARE(shell.quits, 1);
        QCOMPARE(db.scalar(QStringLiteral("select t from ver")).toInt(), 50000);
    }

    // A message nobody acknowledges: the login window's timer ends the program after 5.5 s.
    void unacknowledgedMessageEndsByTimer()
    {
        TestDb db;
        db.exec(QStringLiteral("update ver set d = 20240101, t = 0"));
        Shell shell;
        QPointer<QWidget> box;
        bool timerRunningWhileShown = false;
        ModalDriver driver;
        driver.then([&](QWidget* modal) { // leaves it open
            box = modal;
            timerRunningWhileShown = Form23->Timer1->isActive() && Form23->Timer1->interval() == 5500;
        });
        // In a test only the end is recorded, so once the timer has ended the program the box
        // is closed here, letting the check go on.
        QElapsedTimer clock;
        qint64 endedAfter = -1;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (box && shell.quits == 1) {
                endedAfter = clock.elapsed();
                box->close();
            }
        });
        closer.start(20);
        clock.start();
        QVERIFY(shell.start());
        QVERIFY(timerRunningWhileShown);
        QVERIFY2(endedAfter >= 5000 && endedAfter < 8000, qPrintable(QString::number(endedAfter)));
        QCOMPARE(shell.quits, 2); // the timer's end, then the check's own after its message
    }

    // Without a `ver` row the check makes one; with no delimiter this copy cannot work.
    void emptyVerGetsItsRow()
    {
        TestDb db;
        db.exec(QStringLiteral("delete from ver"));
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start());
        const auto rows = db.rows(QStringLiteral("select d, t, delim from ver"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toInt(), 20230914);
        QCOMPARE(rows[0][1].toInt(), 40537);
        QVERIFY(rows[0][2].isNull());
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY(driver.messages().first().contains(QStringLiteral("недопустимый десятичный разделитель")));
        QCOMPARE(shell.quits, 1);
    }

    // Only a delimiter with which numbers stay valid SQL is accepted; anything else stops the
    // program at start with a plain message, before a number is written.
    void delimiterIsChecked_data()
    {
        QTest::addColumn<QString>("delim");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("point") << "." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("comma") << "," << false;
        QTest::newRow("semicolon") << ";" << false;
        QTest::newRow("two points") << ".." << false;
        QTest::newRow("blank and point") << " ." << false;
    }
    void delimiterIsChecked()
    {
        QFETCH(QString, delim);
        QFETCH(bool, accepted);
        TestDb db;
        db.exec(QStringLiteral("update ver set delim = '%1'").arg(delim));
        ModalDriver driver;
        if (!accepted)
            driver.answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start());
        QVERIFY(driver.unexpected().isEmpty());
        if (accepted) {
            QVERIFY(driver.messages().isEmpty());
            QCOMPARE(DataModule6->decimal_delimiter, delim);
            QCOMPARE(shell.quits, 0);
        } else {
            QCOMPARE(driver.messages(),
                     QStringList{QStringLiteral("В базе данных указан недопустимый десятичный разделитель (ver.delim = "
                                                "«%1»). Программа записывает числа только с разделителем «.». Работа "
                                                "невозможна: обратитесь к администратору базы данных.").arg(delim)});
            QCOMPARE(driver.seen().first().caption, QStringLiteral("Ошибка"));
            QCOMPARE(shell.quits, 1);
        }
    }

    // Another workstation writes the row between this copy's reading and writing it (which
    // moves the row): the stamp is written all the same, by its key; the last writer wins.
    void stampWrittenByKeyWhileOthersWrite()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        db.exec(QStringLiteral("update ver set d = 20230101, t = 0"));
        // Every reading of `ver` is followed by another copy's write of the same row.
        QObject hook;
        bool otherWrote = false;
        connect(DataModule6->ver, &Dataset::reset, &hook, [&] {
            if (DataModule6->ver->isOpen()) {
                db.exec(QStringLiteral("update ver set d = 20230102, t = 1"));
                otherWrote = true;
            }
        });
        ModalDriver driver;
        Form1->Timer1Timer();
        QVERIFY(otherWrote);
        QVERIFY2(driver.messages().isEmpty(), qPrintable(driver.messages().join(QLatin1Char('\n'))));
        QCOMPARE(db.scalar(QStringLiteral("select d::text || '.' || t::text from ver")).toString(),
                 QStringLiteral("20230914.40537"));
        QCOMPARE(shell.quits, 0);
    }

    // A database error is shown with the server's text and the program goes on: the login
    // window still shows its server line and build caption.
    void databaseErrorIsShownAndStartUpGoesOn()
    {
        TestDb db;
        db.exec(QStringLiteral("alter table ver rename to ver_gone"));
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start({QStringLiteral("zorvek-erp"), QStringLiteral("srv")}));
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY2(driver.messages().first().contains(QStringLiteral("ver")), qPrintable(driver.messages().first()));
        QCOMPARE(Form23->Label3->text(), QStringLiteral("Сервер: srv, БД: "));
        QCOMPARE(shell.quits, 0);
        QVERIFY(!DataModule6->ver->isOpen());
    }
};

QTEST_MAIN(TestVersionCheck)
#include "test_versioncheck.moc"
