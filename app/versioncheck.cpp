#include "app/versioncheck.h"
#include "app/buildstamp.h"
#include "app/forms.h"
#include "app/program.h"
#include "app/tform1.h"
#include "app/tform23.h"
#include "data/datamodule6.h"
#include "ui/guard.h"
#include "ui/messages.h"

#include <QTimer>

namespace {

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
    DataModule6->decimal_delimiter = ver->field(QStringLiteral("delim")).asString();

    // This copy is newer than the stamp: raise it. An empty table gets its row.
    if (older(ver->field(QStringLiteral("d")).asInt(), ver->field(QStringLiteral("t")).asInt(), buildDate,
              buildTime)) {
        if (ver->isEmpty())
            ver->append();
        else
            ver->edit();
        ver->field(QStringLiteral("d")).setValue(buildDate);
        ver->field(QStringLiteral("t")).setValue(buildTime);
        ver->post();
    }

    // The database has seen a newer build: this copy ends. The login window's timer ends it
    // even if the message is never acknowledged.
    if (older(buildDate, buildTime, ver->field(QStringLiteral("d")).asInt(), ver->field(QStringLiteral("t")).asInt())) {
        Form23->Timer1->start();
        msg::error(QStringLiteral("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        program::quitProgram();
    }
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
