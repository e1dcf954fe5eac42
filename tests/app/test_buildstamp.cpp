// The build stamp: the compiler's date and time texts as the two integers the version check
// compares.
#include "app/buildstamp.h"

#include <QTest>

class TestBuildStamp : public QObject {
    Q_OBJECT
private slots:
    void fromTexts_data()
    {
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<int>("date");
        QTest::addColumn<int>("time");
        QTest::newRow("documented example") << "Sep 14 2023" << "11:15:37" << 20230914 << 40537;
        QTest::newRow("blank-padded day") << "Feb  9 2025" << "09:05:07" << 20250209 << 32707;
        QTest::newRow("first moment of a year") << "Jan  1 2024" << "00:00:00" << 20240101 << 0;
        QTest::newRow("last moment of a year") << "Dec 31 1999" << "23:59:59" << 19991231 << 86399;
        QTest::newRow("no stamp available") << "??? ?? ????" << "??:??:??" << 19000101 << 0;
    }
    void fromTexts()
    {
        QFETCH(QString, dateText);
        QFETCH(QString, timeText);
        QFETCH(int, date);
        QFETCH(int, time);
        QCOMPARE(buildstamp::dateFromText(dateText), date);
        QCOMPARE(buildstamp::timeFromText(timeText), time);
    }

    void everyMonth()
    {
        const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int m = 0; m < 12; ++m)
            QCOMPARE(buildstamp::dateFromText(QStringLiteral("%1 28 2024").arg(QLatin1String(months[m]))),
                     20240028 + (m + 1) * 100);
    }

    // Without a registered stamp (the library alone, as in the tests) the stamp is the
    // "not available" one.
    void unregisteredStampReadsAsNotAvailable()
    {
        QCOMPARE(buildstamp::currentDate(), 19000101);
        QCOMPARE(buildstamp::currentTime(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBuildStamp)
#include "test_buildstamp.moc"
