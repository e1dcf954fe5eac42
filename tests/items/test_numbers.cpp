// Numbers survive a round trip: read exactly, shown exactly in Russian form, a money column
// with its own four decimals, and written back unchanged by a dialog saved without a change.
#include "data/decimal.h"
#include "fixture.h"

// Each test row writes a value straight into the database, then checks it three times: as the list
// shows it, as the edit dialog's box shows it, and as it is stored again after a save with no
// change.
class TestNumbers : public QObject {
    Q_OBJECT
    ItemsDb t;

private slots:
    void init() { t.start(); }
    void cleanup() { t.stop(); }

    // Stored text uses a point and no grouping, the dialog's box uses a comma, and the list also
    // breaks the integer part into groups of three; fraction digits are neither grouped nor
    // padded, e.g. "99999999999999999999" is listed as "99 999 999 999 999 999 999".
    void itemSavedUnchangedKeepsItsNumbers_data()
    {
        QTest::addColumn<QString>("stored"); // as the database holds it
        QTest::addColumn<QString>("shown");  // in the dialog's box
        QTest::addColumn<QString>("listed"); // in the list
        QTest::newRow("seven decimals") << "0.1234567" << "0,1234567" << "0,1234567";
        QTest::newRow("twenty digits") << "99999999999999999999" << "99999999999999999999"
                                       << "99 999 999 999 999 999 999";
        QTest::newRow("one decimal") << "12.5" << "12,5" << "12,5";
        // Twenty-three significant digits are more than a double holds, so any step that goes
        // through a double would change the digits shown or stored.
        QTest::newRow("beyond a double") << "12345678901234.123456789" << "12345678901234,123456789"
                                         << "12 345 678 901 234,123456789";
        QTest::newRow("tiny") << "0.000000000000000001" << "0,000000000000000001" << "0,000000000000000001";
        QTest::newRow("zero") << "0" << "0" << "0";
    }
    void itemSavedUnchangedKeepsItsNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, listed);
        // The rows write group breaks as plain spaces; each one is replaced with whatever
        // character Qt's Russian locale returns as its group separator before comparing.
        listed.replace(QLatin1Char(' '), QLocale(QLocale::Russian, QLocale::Russia).groupSeparator());
        const qlonglong id = t.item("Лист");
        // The value is spliced in without quotes, so PostgreSQL reads it as an exact numeric
        // literal; both massa and width get it so that both round trips can be checked.
        t.db->exec(QStringLiteral("update cmn_inventory_items.inventory_items set massa = %1, width = %1 where id = %2")
                       .arg(stored)
                       .arg(id));
        showForMenu(Form3);
        QVERIFY(Form3->dataset()->locate("id", id));
        // Grid rows count from zero while recNo counts from one, hence the minus one.
        QCOMPARE(Form3->grid()->cellText(Form3->dataset()->recNo() - 1, 5), listed); // "Масса"
        // The field's own text keeps the database form, with a point and no group separators,
        // unlike the grid.
        QCOMPARE(Form3->dataset()->field("massa").asString(), QString(stored));
        QString inBox;
        ModalDriver driver;
        // This runs inside the edit dialog opened by the click below; the box text is captured
        // before saving, so it shows what the dialog loaded.
        driver.then([&](QWidget*) {
            inBox = Form7->Edit2->text();
            QVERIFY(clickIn(Form7, "Button1")); // "Записать" without a change
        });
        QVERIFY(clickIn(Form3, "Button2"));
        QVERIFY(driver.finished());
        QCOMPARE(inBox, shown);
        // The third column compares massa with the literal in SQL numeric arithmetic, so the check
        // is exact; on failure the stored text is printed.
        const auto row = t.db->rows(QStringLiteral("select massa::text, width::text, massa = %1::numeric "
                                                   "from cmn_inventory_items.inventory_items where id = %2")
                                        .arg(stored)
                                        .arg(id));
        QVERIFY2(row[0][2].toBool(), qPrintable(row[0][0].toString()));
        // width is compared as Decimal values read from text, never as doubles.
        QCOMPARE(Decimal::fromText(row[0][1].toString()), Decimal::fromText(stored));
        // Closing both the form and its dataset lets the next data row reopen the list from a
        // fresh query.
        Form3->close();
        Form3->dataset()->close();
    }

    // A money column keeps its four decimals in a list, rounds in a column with fewer, and
    // converts like any number.
    void moneyShowsItsScale()
    {
        const qlonglong product = t.item("Стол");
        const qlonglong process = t.process("Сборка", product, t.item("Лист", 0));
        const qlonglong type = t.operationType("Резка");
        // One operation at position 1 with price 1234.5.
        t.operation(process, product, type, 1, 1234.5);
        Query* ops = DataModule6->operation;
        ops->setParam("id_proc_tech", process);
        ops->open();
        const QVariant price = ops->field("price").value();
        const QString group = QLocale(QLocale::Russian, QLocale::Russia).groupSeparator();
        // Without a scale, the column's four decimals are shown: 1234.5 becomes "1 234,5000", with
        // the locale's group separator.
        QCOMPARE(DatasetModel::displayText(price), "1" + group + "234,5000");
        QCOMPARE(DatasetModel::displayText(price, 2), "1" + group + "234,50");
        // At scale 0, 1234.5 rounds half away from zero to 1235; rounding half to even would have
        // given 1234.
        QCOMPARE(DatasetModel::displayText(price, 0), "1" + group + "235");
        // asString gives the plain value with a point and no trailing zeros, unlike the display
        // text.
        QCOMPARE(ops->field("price").asString(), QString("1234.5"));
        QCOMPARE(ops->field("price").asDouble(), 1234.5);
        // The integer conversions round the same way, 1234.5 to 1235, rather than truncating to
        // 1234.
        QCOMPARE(ops->field("price").asLongLong(), 1235);
        QCOMPARE(price.toInt(), 1235);
        QVERIFY(ops->locate("price", 1234.5));
        // The filter compares numerically, so the single operation with 1234.5 passes
        // "price>1000".
        ops->setFilterText("price>1000");
        ops->setFiltered(true);
        QCOMPARE(ops->recordCount(), 1);
        ops->setFiltered(false);
        ops->close();
    }
};

QTEST_MAIN(TestNumbers)
#include "test_numbers.moc"
