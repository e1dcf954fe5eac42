#pragma once
// The process's memory as Linux reports it, for the benchmarks' peak-memory figures.
#include <QByteArray>
#include <QFile>

// A figure of /proc/self/status ("VmRSS:", "VmHWM:"), in kB.
inline qint64 procStatus(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Resets the high-water mark (VmHWM) to what the process holds now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
