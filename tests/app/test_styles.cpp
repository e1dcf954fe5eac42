// The visual style at start-up (the style file) and on the login window's style list, and the
// legibility of every ready-made style.
#include "shell_fixture.h"
#include "support/modaldriver.h"
#include "support/testdb.h"

#include "app/stylefile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>

namespace {

// Returns the whole file as UTF-8 text, or the marker "<missing>" when it cannot be opened, so a
// test can expect "no file" the same way the data table spells it.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Parent folders are made first because init() deletes the settings folder before every case.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each 0–1 channel is linearised (divided by 12.92 up to 0.03928,
    // otherwise raised to 2.4) and then weighted 0.2126, 0.7152 and 0.0722 for red, green and
    // blue.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter luminance always goes on top, so argument order does not matter and the ratio
    // runs from 1 up to 21; black against white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestStyles : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Name of the style the application had before any case changed it; "Windows" must bring this
    // style back.
    QString m_systemStyle;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        usePrivateSettings(m_home);
        // Read before any Shell start, so it is the platform's own style and not one applied from
        // a style file.
        m_systemStyle = QApplication::style()->name();
        // The style file lies inside the temporary home, so init()'s recursive delete never
        // reaches real user settings.
        QVERIFY(stylefile::path().startsWith(m_home.path()));
        QVERIFY(stylefile::path().endsWith(QStringLiteral("/zorvek-erp/t_style.txt")));
    }

    // QtTest runs this before every test function and every data row, so each row starts from a
    // missing folder.
    void init()
    {
        // Each case starts without the settings folder at all.
        QDir(QFileInfo(stylefile::path()).absolutePath()).removeRecursively();
    }

    void styleFileAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<missing>": no file
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("fileAfter");
        QTest::addColumn<QStringList>("messages");
        // Only the first line names the style: an empty first line falls back to "Windows" and the
        // file is rewritten, even though a valid name follows.
        QTest::newRow("no file") << QByteArray("<missing>") << "Windows" << "Windows\n" << QStringList{};
        QTest::newRow("empty file") << QByteArray() << "Windows" << "Windows\n" << QStringList{};
        QTest::newRow("empty first line") << QByteArray("\nOnyx Blue\n") << "Windows" << "Windows\n"
                                          << QStringList{};
        QTest::newRow("ready-made style") << QByteArray("Onyx Blue\n") << "Onyx Blue" << "Onyx Blue\n"
                                          << QStringList{};
        // A known name with a CRLF ending is accepted and its file is left byte for byte, so a
        // recognised style is never rewritten.
        QTest::newRow("line ended elsewhere") << QByteArray("Onyx Blue\r\n") << "Onyx Blue" << "Onyx Blue\r\n"
                                              << QStringList{};
        // An unknown name falls back to "Windows" with a message, but the file keeps the unknown
        // name.
        QTest::newRow("unknown style") << QByteArray("Nope\n") << "Windows" << "Nope\n"
                                       << QStringList{QStringLiteral("Стиль «Nope» не найден")};
    }
    void styleFileAtStartUp()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, style);
        QFETCH(QString, fileAfter);
        QFETCH(QStringList, messages);
        // For "<missing>" nothing is written, and init() has already removed the folder, so no
        // file exists.
        if (content != "<missing>")
            writeFile(stylefile::path(), content);

        TestDb db;
        ModalDriver driver;
        // One OK is queued for each expected message, so every box is acknowledged and start-up
        // can continue.
        for (int i = 0; i < messages.size(); ++i)
            driver.answer(QMessageBox::Ok);
        Shell shell;
        QVERIFY(shell.start());

        QCOMPARE(driver.messages(), messages);
        QVERIFY(driver.unexpected().isEmpty());
        QVERIFY(Form23->isVisible());
        QCOMPARE(styles::current(), style);
        QCOMPARE(Form23->ComboBox1->currentText(), style);
        if (style == styles::kSystemStyle)
            QCOMPARE(QApplication::style()->name(), m_systemStyle);
        else
            QVERIFY(qobject_cast<QProxyStyle*>(QApplication::style())); // a ready-made style over Fusion
        QCOMPARE(readFile(stylefile::path()), fileAfter);
        // No row ends the program; even the unknown-style message only falls back.
        QCOMPARE(shell.quits, 0);
    }

    // The settings folder is a file, so the style file cannot be written: the reason is shown
    // and start-up ends before any window.
    void unwritableStyleFileEndsStartUp()
    {
        const QString folder = QFileInfo(stylefile::path()).absolutePath();
        // A plain file is written where the settings folder belongs, so the folder, and therefore
        // the style file, cannot be created.
        writeFile(folder, "not a folder");
        TestDb db;
        ModalDriver driver;
        driver.answer(QMessageBox::Ok);
        Shell shell;
        // startUp is called directly because it must fail; the arguments mirror a plain program
        // launch.
        QVERIFY(!startup::startUp({QStringLiteral("zorvek-erp")}));
        QCOMPARE(driver.messages().size(), 1);
        QVERIFY(driver.messages().first().startsWith(QStringLiteral("Не удалось записать файл")));
        // Neither the main window nor the login window was ever created.
        QVERIFY(!Form1);
        QVERIFY(!Form23);
        // The blocking file is removed so later cases can create the folder again.
        QFile::remove(folder);
    }

    // Choosing a style in the login window applies it at once and writes it for the next start;
    // "Windows" brings back the look the program started with.
    void chosenStyleIsAppliedAndRemembered()
    {
        TestDb db;
        Shell shell;
        QVERIFY(shell.start());
        const QPalette systemPalette = QApplication::palette();
        QComboBox* list = Form23->ComboBox1;

        // Two ready-made styles are applied in a row, which also covers switching from one
        // ready-made style to another.
        for (const QString& name : {QStringLiteral("Sand"), QStringLiteral("Midnight")}) {
            list->setCurrentIndex(list->findText(name));
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal the login window reacts to is raised by hand.
            emit list->activated(list->currentIndex());
            QCOMPARE(styles::current(), name);
            QVERIFY(qobject_cast<QProxyStyle*>(QApplication::style())); // a ready-made style over Fusion
            QCOMPARE(readFile(stylefile::path()), name + QLatin1Char('\n'));
        }
        QVERIFY(QApplication::palette().color(QPalette::Window) != systemPalette.color(QPalette::Window));

        // Last comes the system look, which must restore both the style and the palette captured
        // before the loop.
        list->setCurrentIndex(list->findText(styles::kSystemStyle));
        emit list->activated(list->currentIndex());
        QCOMPARE(QApplication::style()->name(), m_systemStyle);
        QCOMPARE(QApplication::palette().color(QPalette::Window), systemPalette.color(QPalette::Window));
        QCOMPARE(QApplication::palette().color(QPalette::Text), systemPalette.color(QPalette::Text));
        QCOMPARE(readFile(stylefile::path()), QStringLiteral("Windows\n"));
    }

    void styleListIsSortedAndComplete()
    {
        const QStringList names = styles::names();
        QVERIFY(names.contains(QStringLiteral("Windows")));
        QVERIFY(names.contains(QStringLiteral("Onyx Blue")));
        QVERIFY(names.size() >= 13); // the system look and at least twelve ready-made styles
        QStringList sorted = names;
        // The comparison proves that names() is already in case-insensitive ascending order.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(names, sorted);
    }

    // Every ready-made style keeps text readable: normal text at least 4.5:1 against its
    // background, disabled text still distinguishable (2:1).
    void everyStyleIsLegible()
    {
        for (const QString& name : styles::names()) {
            // The system look has a platform palette, so it is not held to these thresholds.
            if (name == styles::kSystemStyle)
                continue;
            QVERIFY(styles::apply(name));
            const QPalette p = QApplication::palette();
            const auto check = [&](QPalette::ColorRole fg, QPalette::ColorRole bg, double least,
                                   QPalette::ColorGroup group = QPalette::Active) {
                // By default a check reads the Active group; the failure text gives the style,
                // both roles as numbers and the ratio to two decimals.
                const double ratio = contrast(p.color(group, fg), p.color(group, bg));
                if (ratio < least)
                    QFAIL(qPrintable(QStringLiteral("%1: roles %2 on %3 contrast %4")
                                         .arg(name)
                                         .arg(int(fg))
                                         .arg(int(bg))
                                         .arg(ratio, 0, 'f', 2)));
            };
            // Thresholds: 4.5 for text, 3.0 for links on Base, 2.0 for disabled text; for example,
            // a ratio of 4.49 for WindowText on Window fails.
            check(QPalette::WindowText, QPalette::Window, 4.5);
            check(QPalette::Text, QPalette::Base, 4.5);
            check(QPalette::Text, QPalette::AlternateBase, 4.5);
            check(QPalette::ButtonText, QPalette::Button, 4.5);
            check(QPalette::HighlightedText, QPalette::Highlight, 4.5);
            check(QPalette::ToolTipText, QPalette::ToolTipBase, 4.5);
            check(QPalette::Link, QPalette::Base, 3.0);
            check(QPalette::WindowText, QPalette::Window, 2.0, QPalette::Disabled);
            check(QPalette::ButtonText, QPalette::Button, 2.0, QPalette::Disabled);
        }
        // The system look is put back so the application ends with the style it started with.
        QVERIFY(styles::apply(styles::kSystemStyle));
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot of
// TestStyles.
QTEST_MAIN(TestStyles)
#include "test_styles.moc"
