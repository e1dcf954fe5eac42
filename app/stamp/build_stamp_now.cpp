// The build stamp: this file is recompiled at every build of the program (see CMakeLists.txt),
// so __DATE__ and __TIME__ name the build, not the last change of some other source.
#include "app/buildstamp.h"

void buildstamp::registerCompiledStamp()
{
    setTexts(QStringLiteral(__DATE__), QStringLiteral(__TIME__));
}
