#pragma once
// The peak resident memory of this process over a stretch of work, as the kernel counts it
// (VmHWM of /proc/self/status, the figure getrusage's ru_maxrss and time -v give). Linux lets a
// process set its own high-water mark back to what it holds now (/proc/self/clear_refs), so one
// process can measure several runs one after the other; the heap's free memory is handed back
// first, so that what an earlier run left free does not count again. Where the mark cannot be
// set back, the figure is the peak since the process started, and says so.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

namespace benchmem {

// A figure of /proc/self/status ("VmHWM:", "VmRSS:") in MB; 0 where there is none.
inline double statusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

class Peak {
public:
    // Starts a stretch: the mark set back to what the process holds now.
    Peak()
    {
        malloc_trim(0);
        QFile marks(QStringLiteral("/proc/self/clear_refs"));
        reset_ = marks.open(QIODevice::WriteOnly) && marks.write("5", 1) == 1;
        start_ = statusMegabytes("VmRSS:");
    }

    // The peak in MB since the stretch began (since the process began where the mark could not
    // be set back).
    double megabytes() const { return statusMegabytes("VmHWM:"); }

    // "123.4 MB (31.0 MB before)", or "... since start" where the mark could not be set back.
    QString text() const
    {
        return QString::asprintf("%.1f MB (%.1f MB before)%s", megabytes(), start_, reset_ ? "" : " since start");
    }

private:
    bool reset_ = false;
    double start_ = 0;
};

} // namespace benchmem
