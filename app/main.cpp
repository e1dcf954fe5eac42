#include "app/buildstamp.h"
#include "app/startup.h"
#include "ui/messages.h"

#include <QApplication>
#include <exception>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    buildstamp::registerCompiledStamp();
    int result = 1;
    try {
        if (startup::startUp(QApplication::arguments()))
            result = QApplication::exec();
    } catch (const std::exception& e) {
        // Whatever escapes start-up or the message loop is shown, then the program ends.
        msg::showError(QString::fromUtf8(e.what()));
    }
    startup::shutDown();
    return result;
}
