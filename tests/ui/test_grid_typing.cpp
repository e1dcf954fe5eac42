// A search box over a long list: keys typed faster than the screen paints are all applied, the
// list paints once for them, and shows the rows a fresh filter gives.
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Posts three keys to a search box bound to a filtered 20000-row list. It checks that all three
// are applied, that the grid's viewport paints once, and that the rows match a server-side count
// in descending order.
class TestGridTyping : public QObject {
    Q_OBJECT

    struct PaintCounter : QObject {
        // Counts Paint events on the watched object. Returning false lets every paint go through.
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };

private slots:
    void fastTypingPaintsOnce()
    {
        TestDb db;
        TDataModule6 dm;
        Query* list = dm.Control;
        list->setSql("select 'Изделие ' || md5(g::text) as marka, g as id from generate_series(1, 20000) g");
        list->open();
        list->setSortText("marka DESC");

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* search = new QLineEdit(&window);
        auto* grid = new DbGrid(&window);
        layout->addWidget(search);
        layout->addWidget(grid);
        grid->setDataset(list);
        grid->setColumns({{"marka", "Наименование", 300}, {"id", "№", 60}});
        // Each text change sets a new like filter and refilters, so three keys mean three filter
        // changes before one paint.
        QObject::connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
            list->setFilterText("marka like '%" + text + "%'");
            list->setFiltered(true);
        });
        window.resize(500, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        search->setFocus();
        // The short wait lets the paints from showing the window pass before counting starts.
        QTest::qWait(20);

        PaintCounter counter;
        grid->viewport()->installEventFilter(&counter);
        // All three keys are posted before the event loop runs, so they arrive together ahead of
        // the next paint.
        for (const char* key : {"a", "b", "1"})
            QCoreApplication::postEvent(search, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, key));
        QTRY_COMPARE(search->text(), QString("ab1"));
        // The extra 50 ms gives any late repaint time to reach the count.
        QTest::qWait(50);
        QCOMPARE(counter.paints, 1);

        // The expected count comes straight from the server, independent of the dataset's filter.
        const int expected = db.scalar("select count(*) from generate_series(1, 20000) g "
                                       "where md5(g::text) like '%ab1%'").toInt();
        QVERIFY(expected > 0);
        QCOMPARE(grid->model()->rowCount(), expected);
        QStringList shown;
        for (int row = 0; row < expected; ++row)
            shown << grid->cellText(row, 0);
        QStringList sorted = shown;
        // Sorting a copy in descending order and comparing checks that the marka DESC sort
        // survives the filter.
        std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
        QCOMPARE(shown, sorted);
    }
};

QTEST_MAIN(TestGridTyping)
#include "test_grid_typing.moc"
