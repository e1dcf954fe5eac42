// Time until the login window is painted and answers a key, against a bare dialog with two
// line edits, each started as a fresh process (Qt's own start-up counted in both), medians of 5.
//   bench_startup               runs the rounds and prints the figures
//   bench_startup login <db>    one start of the program's start-up against database <db>
//   bench_startup bare          one start of the bare dialog
#include "app/forms.h"
#include "app/startup.h"
#include "app/tform23.h"
#include "data/connection.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
QElapsedTimer g_clock;

// Waits for the first paint of `window`, then posts a key to `edit` and ends the process when
// the key has arrived, printing both times.
class Probe : public QObject {
public:
    std::function<QWidget*()> window;
    std::function<QWidget*()> edit;
    bool waitForStartUp = false; // the program's start-up goes on creating screens after the answer
    double painted = -1;
    double answered = -1;

    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (painted < 0 && event->type() == QEvent::Paint && window && obj == window()) {
            painted = g_clock.nsecsElapsed() / 1e6;
            QCoreApplication::postEvent(edit(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        } else if (painted >= 0 && answered < 0 && event->type() == QEvent::KeyPress && obj == edit()) {
            answered = g_clock.nsecsElapsed() / 1e6;
            if (!waitForStartUp)
                done(answered);
        }
        return false;
    }

    void done(double allCreated)
    {
        std::printf("painted %.3f answered %.3f created %.3f\n", painted, answered, allCreated);
        std::fflush(stdout);
        std::_Exit(0);
    }
};

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    g_clock.start();
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("bare")) {
        QApplication app(argc, argv);
        Probe probe;
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* login = new QLineEdit(&dialog);
        layout->addWidget(login);
        layout->addWidget(new QLineEdit(&dialog));
        probe.window = [&] { return &dialog; };
        probe.edit = [login] { return login; };
        app.installEventFilter(&probe);
        dialog.show();
        QTimer::singleShot(10000, [] { std::_Exit(2); });
        return app.exec();
    }
    if (mode == QLatin1String("login")) {
        QApplication app(argc, argv);
        Connection::setRedirect(DbRedirect{TestDb::host(), TestDb::port(), QString::fromLatin1(argv[2])});
        Probe probe;
        probe.window = [] { return static_cast<QWidget*>(Form23); };
        probe.edit = [] { return static_cast<QWidget*>(Form23->Edit1); };
        app.installEventFilter(&probe);
        QTimer::singleShot(10000, [] { std::_Exit(2); });
        probe.waitForStartUp = true;
        if (!startup::startUp({QStringLiteral("zorvek-erp")}))
            return 1;
        if (probe.answered >= 0)
            probe.done(g_clock.nsecsElapsed() / 1e6);
        probe.waitForStartUp = false;
        return app.exec();
    }

    QCoreApplication app(argc, argv);
    TestDb db;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    QVector<double> login, bare, loginPaint, barePaint, created, unused;
    auto run = [&](const QStringList& args, QVector<double>& answered, QVector<double>& painted,
                   QVector<double>& all) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), args);
        p.waitForFinished(-1);
        const QList<QByteArray> words = p.readAllStandardOutput().simplified().split(' ');
        if (words.size() == 6) {
            painted << words[1].toDouble();
            answered << words[3].toDouble();
            all << words[5].toDouble();
        } else {
            std::fprintf(stderr, "%s: no figure (%s)\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
        }
    };
    for (int i = 0; i < 5; ++i) {
        run({QStringLiteral("bare")}, bare, barePaint, unused);
        run({QStringLiteral("login"), db.name()}, login, loginPaint, created);
    }
    std::printf("%-44s %10.2f ms | %-40s %10.2f ms | ratio %5.2f\n", "login window painted and answering", median(login),
                "bare dialog with two line edits", median(bare), median(login) / median(bare));
    std::printf("%-44s %10.2f ms | %-40s %10.2f ms\n", "  of it until painted", median(loginPaint), "", median(barePaint));
    std::printf("%-44s %10.2f ms\n", "  every screen created (after the answer)", median(created));
    return 0;
}
