/*
 * Keeps the text copy of an ASCII-family read: start names the file from the current time and
 * empties it, then each append reopens the file, adds one line converted by core::toAnsi with CR
 * LF, and closes it again; the two builders make the line of a taken page or a failed one.
 */
#include "events/EventTextCopy.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Install.h"

#include <QFile>

namespace events {

namespace {
// Pads to four digits, so frame 7 gives "0007"; numbers of five digits or more are not cut.
QString counter(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
} // namespace

bool EventTextCopy::start()
{
    fileName_ = QStringLiteral("E") + core::now().toString(QStringLiteral("MMddHHmm")) + QStringLiteral(".TXT");
    QFile f(core::programPath(fileName_));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool EventTextCopy::append(const QString& line) const
{
    // Before start there is no file name, so nothing is written.
    if (fileName_.isEmpty())
        return false;
    QFile f(core::programPath(fileName_));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(core::toAnsi(line) + "\r\n") > 0;
}

QString EventTextCopy::goodLine(int frameNo, const QString& pageHex)
{
    return counter(frameNo) + QLatin1Char('[') + pageHex + QLatin1Char(']');
}

QString EventTextCopy::errorLine(int frameNo, const QString& pageHex, qint64 expectedPage)
{
    return goodLine(frameNo, pageHex) + QStringLiteral("   Error   ") + counter(expectedPage);
}

} // namespace events
