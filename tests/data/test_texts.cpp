// Number, text and expression helpers of the data layer: no database needed.
#include "data/dberror.h"
#include "data/decimal.h"
#include "data/filterexpr.h"
#include "data/dataset.h"
#include "data/sqltext.h"

#include <QtTest>

// Qt Test runs each slot once per row that its `_data` slot adds, and `QFETCH` reads that row's
// columns. The filter and sort cases run over the in-memory `rows`, with names resolved through
// `columns`. No database connection is opened.
class TestTexts : public QObject {
    Q_OBJECT

    // A small table the filter and sort cases run over.
    const QStringList columns{"id", "s_caption", "id_nom", "tp_cnt", "d_begin"};
    // Each row's values follow the order of `columns`. Position 0 is the id that the checks read
    // back. Row 3 has a null `d_begin` and row 4 a null `id_nom`, which the null cases rely on.
    QVector<Row> rows{
        {1, QString("Болт М8"), 5, qlonglong(0), QDate(2026, 1, 10)},
        {2, QString("болт М10"), 5, qlonglong(2), QDate(2026, 3, 1)},
        {3, QString("Гайка"), 7, qlonglong(1), QVariant()},
        {4, QString("O'Brien"), QVariant(), qlonglong(0), QDate(2025, 12, 31)},
        {5, QString("Шайба 50%"), 7, qlonglong(3), QDate(2026, 3, 1)},
    };
    // The name is lower-cased before the lookup, so "ID_NOM" resolves to 2. An unknown name gets
    // -1 from `indexOf`.
    ColumnResolver resolve = [this](const QString& n) { return int(columns.indexOf(n.toLower())); };

    // Parses the text once, then collects ids in table order. This is why every expected id list
    // is ascending.
    QList<int> matching(const QString& text)
    {
        const RowFilter f = RowFilter::parse(text, resolve);
        QList<int> ids;
        for (const Row& r : rows)
            if (f.matches(r))
                ids << r[0].toInt();
        return ids;
    }

private slots:
    // Only the first comma becomes the delimiter, and points are left as they are. So "1,2,3" with
    // "." gives "1.2,3", and "1.000,5" gives "1.000.5". Empty text comes back as "0".
    void normalizeDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma to point") << "12,5" << "." << "12.5";
        QTest::newRow("point stays") << "12.5" << "." << "12.5";
        QTest::newRow("point to comma") << "12.5" << "," << "12,5";
        QTest::newRow("empty is zero") << "" << "." << "0";
        QTest::newRow("only first comma") << "1,2,3" << "." << "1.2,3";
        QTest::newRow("comma wins over point") << "1.000,5" << "." << "1.000.5";
        QTest::newRow("long delimiter whole") << "3,25" << "<d>" << "3<d>25";
        QTest::newRow("integer untouched") << "42" << "," << "42";
        QTest::newRow("blanks kept") << " 7,5 " << "." << " 7.5 ";
        QTest::newRow("empty delimiter drops separator") << "7,5" << "" << "75";
    }
    void normalizeDecimal()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, expected);
        // The `::` is needed because this slot's own name hides the free function.
        QCOMPARE(::normalizeDecimal(text, delimiter), expected);
    }

    // `dateText` writes dd.MM.yyyy, while `literal` of a date writes the ISO form inside quotes.
    // Apostrophes are doubled in both `quote` and `literal`.
    void quoting()
    {
        QCOMPARE(sql::quote("O'Brien"), QString("'O''Brien'"));
        QCOMPARE(sql::quote(""), QString("''"));
        QCOMPARE(sql::dateText(QDate(2026, 2, 3)), QString("03.02.2026"));
        QCOMPARE(sql::parseDateText(" 03.02.2026 "), QDate(2026, 2, 3));
        QCOMPARE(sql::literal(QVariant()), QString("NULL"));
        QCOMPARE(sql::literal(true), QString("true"));
        QCOMPARE(sql::literal(QDate(2026, 2, 3)), QString("'2026-02-03'"));
        QCOMPARE(sql::literal(qlonglong(12)), QString("12"));
        QCOMPARE(sql::literal(QString("a'b")), QString("'a''b'"));
    }

    // A ":name" found in the map becomes that value's literal. The "::" casts, text inside quotes
    // and names missing from the map stay unchanged. Names are looked up with their case as
    // written, as in ":OK".
    void parameterBinding_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text quoted") << "select * from u where s_name = :s_name"
                                     << "select * from u where s_name = 'O''Brien'";
        QTest::newRow("casts untouched") << "select x::numeric, :n::t_money"
                                         << "select x::numeric, 7::t_money";
        QTest::newRow("inside quotes untouched") << "select ':s_name', :n" << "select ':s_name', 7";
        QTest::newRow("operator before param") << "where ok!=:OK and data=:data"
                                               << "where ok!='ta' and data='2026-12-12'";
        QTest::newRow("unknown name left") << "select :other" << "select :other";
    }
    void parameterBinding()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const QMap<QString, QVariant> params{{"s_name", QString("O'Brien")},
                                             {"n", 7},
                                             {"OK", QString("ta")},
                                             {"data", QDate(2026, 12, 12)}};
        QCOMPARE(Query::bind(sql, params), expected);
    }

    // `like` ignores case, so 'бол%' finds both "Болт" and "болт", and '*' acts as a wildcard just
    // like '%'. Null values fail `<>` and date comparisons, which drops row 4 from `id_nom<>5` and
    // row 3 from the date case.
    void filterTexts_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("prefix, any case") << "s_caption like 'бол%'" << QList<int>{1, 2};
        QTest::newRow("prefix exact case") << "s_caption like 'Болт%'" << QList<int>{1, 2};
        QTest::newRow("anywhere") << "s_caption like '%М1%'" << QList<int>{2};
        QTest::newRow("suffix") << "s_caption like '%йка'" << QList<int>{3};
        QTest::newRow("exact, any case") << "s_caption like 'гайка'" << QList<int>{3};
        QTest::newRow("wildcard inside") << "s_caption like 'Б%8'" << QList<int>{1};
        QTest::newRow("star wildcard") << "s_caption like '*а*'" << QList<int>{3, 5};
        QTest::newRow("apostrophe doubled") << "s_caption like 'O''Br%'" << QList<int>{4};
        QTest::newRow("percent as text via anywhere") << "s_caption like '%50%'" << QList<int>{5};
        QTest::newRow("equals number") << "id_nom=5" << QList<int>{1, 2};
        QTest::newRow("greater than") << "tp_cnt>0" << QList<int>{2, 3, 5};
        QTest::newRow("not equal skips null") << "id_nom<>5" << QList<int>{3, 5};
        QTest::newRow("is null") << "id_nom is null" << QList<int>{4};
        // Traced: `id_nom=7 or id=1` gives rows 1, 3 and 5. Then `tp_cnt>=1` drops row 1, whose
        // count is 0.
        QTest::newRow("and/or with parens") << "(id_nom=7 or id=1) and tp_cnt>=1" << QList<int>{3, 5};
        QTest::newRow("not") << "not tp_cnt>0" << QList<int>{1, 4};
        QTest::newRow("date compare") << "d_begin>='01.03.2026'" << QList<int>{2, 5};
        QTest::newRow("field name any case") << "ID_NOM=7" << QList<int>{3, 5};
        QTest::newRow("empty text passes all") << "" << QList<int>{1, 2, 3, 4, 5};
    }
    void filterTexts()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, ids);
        QCOMPARE(matching(filter), ids);
    }

    // Each text must make `parse` itself throw `DbError`, before any row is matched.
    void badFilterTexts_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unclosed quote") << "s_caption like 'O'Brien%'";
        QTest::newRow("unknown field") << "nope=1";
        QTest::newRow("dangling operator") << "id=";
        QTest::newRow("like without text") << "s_caption like 5";
    }
    void badFilterTexts()
    {
        QFETCH(QString, filter);
        QVERIFY_THROWS_EXCEPTION(DbError, RowFilter::parse(filter, resolve));
    }

    // Traced: "O'Brien" comes first, then "болт М10" before "Болт М8" because '1' < '8' once case
    // is ignored. In the second case, the null `id_nom` of row 4 comes last under DESC. In the
    // third, the null date comes first, and the two 2026-03-01 rows fall back to `id desc`, giving
    // 5 and then 2.
    void sortTexts_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("text ascending, case-insensitive, Latin before Cyrillic") << "s_caption" << QList<int>{4, 2, 1, 3, 5};
        QTest::newRow("desc then asc") << "id_nom DESC, s_caption ASC" << QList<int>{3, 5, 2, 1, 4};
        QTest::newRow("dates, null first") << "d_begin asc, id desc" << QList<int>{3, 4, 1, 5, 2};
        // Counts 3, 2, 1, 0, 0. The tie at 0 keeps rows 1 and 4 in table order.
        QTest::newRow("numbers not as text") << "tp_cnt desc" << QList<int>{5, 2, 3, 1, 4};
    }
    void sortTexts()
    {
        QFETCH(QString, sort);
        QFETCH(QList<int>, ids);
        // The order is built twice, once through `sortIndices` and once through `less`.
        // `stable_sort` keeps ties in table order, so both results can be checked against the same
        // list.
        const RowSort s = RowSort::parse(sort, resolve);
        // The precomputed-key sort of the lists and the row comparison agree.
        QVector<int> indices{0, 1, 2, 3, 4};
        s.sortIndices(indices, rows);
        QList<int> got;
        for (int i : indices)
            got << rows[i][0].toInt();
        QCOMPARE(got, ids);
        QVector<Row> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) { return s.less(a, b); });
        for (int i = 0; i < sorted.size(); ++i)
            QCOMPARE(sorted[i][0].toInt(), ids[i]);
    }

    // "sideways" is not a direction and "nope" is not a column. Both must throw.
    void badSortTexts()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, RowSort::parse("marka sideways", resolve));
        QVERIFY_THROWS_EXCEPTION(DbError, RowSort::parse("nope", resolve));
    }
};

// The `.moc` include is needed because `Q_OBJECT` is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
