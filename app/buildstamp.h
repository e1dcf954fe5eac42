#pragma once
#include <QString>
#include <QStringView>

// The build stamp of this copy of the program: the compiler's build date and time texts
// ("Sep 14 2023", "11:15:37") turned into the two integers the version check compares.
namespace buildstamp {

// YYYYMMDD from a build date text "Mmm dd yyyy" (day padded with a blank). A text that begins
// with "?" (no stamp available) gives 19000101; an unknown month counts as 1, a blank or any
// other non-digit in a number position as 0.
int dateFromText(QStringView text);

// Seconds since midnight from a build time text "hh:mm:ss"; a text that begins with "?" gives 0.
int timeFromText(QStringView text);

// The texts this copy was built with. The program's executable registers them at start (see
// registerCompiledStamp); until then they read "?" (no stamp available).
void setTexts(const QString& dateText, const QString& timeText);
QString dateText();
QString timeText();

inline int currentDate() { return dateFromText(dateText()); }
inline int currentTime() { return timeFromText(timeText()); }

// Registers the compiler's __DATE__ and __TIME__. Defined in a translation unit that belongs to
// the executable alone and is recompiled at every build, so the stamp always names the build.
void registerCompiledStamp();

} // namespace buildstamp
