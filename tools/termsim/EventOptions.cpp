#include "termsim/EventOptions.h"

#include "termsim/Terminal.h"

#include <QCommandLineParser>
#include <QDateTime>

namespace termsim {

namespace {

void option(QCommandLineParser& p, const char* name, const char* help, const char* value)
{
    QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help));
    o.setValueName(QString::fromLatin1(value));
    p.addOption(o);
}

// The option's value as a number from low to high; false with *error set otherwise.
bool number(const QCommandLineParser& p, const char* name, int low, int high, int* value, QString* error)
{
    bool ok = false;
    *value = p.value(QString::fromLatin1(name)).toInt(&ok);
    if (ok && *value >= low && *value <= high)
        return true;
    *error = QStringLiteral("--%1 must be a number from %2 to %3").arg(QLatin1String(name)).arg(low).arg(high);
    return false;
}

} // namespace

void addEventOptions(QCommandLineParser& p)
{
    option(p, "stored", "Keep N stored events (type 81, signal 01, one a minute) for the PC to read.", "N");
    option(p, "page-ms", "An event page reply leaves MS milliseconds after its request (default 5).", "MS");
    option(p, "cut-after", "Send only the first N bytes of a reply, then drop the link.", "N");
    option(p, "cut-every", "With --cut-after: cut only every K-th event page reply.", "K");
}

bool applyEventOptions(const QCommandLineParser& p, Terminal& t, QString* error)
{
    EventMemory& memory = t.eventMemory();
    int n = 0;
    if (p.isSet(QStringLiteral("stored"))) {
        if (!number(p, "stored", 0, 10000000, &n, error))
            return false;
        memory.fill(std::size_t(n), QDateTime::currentDateTime().addDays(-30));
    }
    if (p.isSet(QStringLiteral("page-ms"))) {
        if (!number(p, "page-ms", 0, 600000, &n, error))
            return false;
        memory.setPageMs(n);
    }
    if (p.isSet(QStringLiteral("cut-after"))) {
        int bytes = 0;
        if (!number(p, "cut-after", 1, 100000, &bytes, error))
            return false;
        if (p.isSet(QStringLiteral("cut-every"))) {
            if (!number(p, "cut-every", 1, 100000, &n, error))
                return false;
            memory.cutPageEvery(n, std::size_t(bytes));
        } else {
            t.faults().cutAfterBytes = std::size_t(bytes);
        }
    } else if (p.isSet(QStringLiteral("cut-every"))) {
        *error = QStringLiteral("--cut-every needs --cut-after");
        return false;
    }
    return true;
}

} // namespace termsim
