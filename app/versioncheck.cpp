#include "app/versioncheck.h"
#include "app/buildstamp.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/tform1.h"
#include "app/tform23.h"
#include "data/datamodule6.h"
#include "data/statement.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QSqlQuery>
#include <QTimer>

namespace {

// The decimal delimiters with which the numbers the program writes stay valid SQL numbers.
bool acceptedDelimiter(const QString& delimiter)
{
    return delimiter == QLatin1String(".");
}

// True when stamp (d1, t1) is older than (d2, t2).
bool older(int d1, int t1, int d2, int t2)
{
    return d1 < d2 || (d1 == d2 && t1 < t2);
}

void check()
{
    const int buildDate = buildstamp::currentDate();
    const int buildTime = buildstamp::currentTime();
    Form1->build_date = buildDate;
    Form1->build_time = buildTime;

    Table* ver = DataModule6->ver;
    // Whatever happens below, the row is not left half-edited and the table is closed.
    struct CloseVer {
        Table* ver;
        ~CloseVer()
        {
            if (ver->state() != Dataset::State::Browse)
                ver->cancel();
            ver->close();
        }
    } closeVer{ver};

    ver->close();
    ver->open();
    ver->first();
    const QString delimiter = ver->field(QStringLiteral("delim")).asString();

    int storedDate = ver->field(QStringLiteral("d")).asInt();
    int storedTime = ver->field(QStringLiteral("t")).asInt();
    // This copy is newer than the stamp: raise it. The row is one and shared: it is written as
    // the table's one row, not by its physical address (which every write moves), so a write by
    // another workstation in between does not get in the way; the last writer's stamp stays.
    // An empty table gets its row.
    if (older(storedDate, storedTime, buildDate, buildTime)) {
        const QString stamp = QStringLiteral("%1, %2").arg(buildDate).arg(buildTime);
        QSqlQuery written = runQuery(DataModule6->ADO_DB,
                                     QStringLiteral("update ver set (d, t) = (%1) returning d, t").arg(stamp));
        if (!written.next()) {
            written = runQuery(DataModule6->ADO_DB,
                               QStringLiteral("insert into ver (d, t) values (%1) returning d, t").arg(stamp));
            written.next();
        }
        storedDate = written.value(0).toInt();
        storedTime = written.value(1).toInt();
    }

    // The database has seen a newer build: this copy ends. The login window's timer ends it
    // even if the message is never acknowledged.
    if (older(buildDate, buildTime, storedDate, storedTime)) {
        Form23->Timer1->start();
        msg::error(QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        program::quitProgram();
        return;
    }

    if (!acceptedDelimiter(delimiter)) {
        // Every number written into SQL passes through the delimiter: with any other one the
        // statements would break or store wrong values (12,5 as 125), so this copy does not work.
        msg::error(QStringLiteral("В базе данных указан недопустимый десятичный разделитель (ver.delim = «%1»). "
                                  "Программа записывает числа только с разделителем «.». "
                                  "Работа невозможна: обратитесь к администратору базы данных.")
                       .arg(delimiter));
        program::quitProgram();
        return;
    }
    DataModule6->decimal_delimiter = delimiter;
}

} // namespace

void runBuildVersionCheck()
{
    // A run whose message is still on screen is not started again by the timer behind it.
    static bool running = false;
    if (running)
        return;
    running = true;
    guarded(check);
    running = false;
}
