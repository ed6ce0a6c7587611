/*
 * Runs the door schedule. A check selects the DoorSchedule rows whose open–close window holds the
 * present time and reads whether today is a holiday. Each applying window then sends its terminal
 * a door frame that holds the door open until CloseTime. tmrSchedule_Timer paces RunDoorSchedule,
 * openSeconds turns the close time into a length, and SendScheduleDoorFrame puts the frame on the
 * terminal's link. It skips terminals with no link, a job in progress or an unfit device number.
 */
#include "link/DoorSchedule.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "link/FrameRouter.h"
#include "link/LinkErrors.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

namespace links {

namespace {

const QString kWindow = QStringLiteral("MDIMain");
const QString kWork = QStringLiteral("Door Schedule");
const QString kSep = QStringLiteral(" / ");

// Longer windows are sent 64800 seconds (18 hours) at a time; up to 64840 passes unchanged.
constexpr int kLongestOpen = 64840;
constexpr int kLongOpen = 64800;

// One selected DoorSchedule row. The times stay as stored text.
struct Window {
    QString termCode;
    int holiday = 0;
    QString openTime;
    QString closeTime;
};

// Seconds since midnight of a "HH:mm:ss" text; nothing for another text.
std::optional<int> secondsOf(const QString& text)
{
    // An empty result from core::timeText counts as not a time.
    const QString full = core::timeText(text);
    if (full.isEmpty())
        return std::nullopt;
    return QTime::fromString(full, QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000;
}

} // namespace

void DoorSchedule::tmrSchedule_Timer()
{
    ++ScheduleTicks;
    // A check runs at each second "00", or when more than 60 ticks have passed since the last
    // check, whichever comes first.
    if (ScheduleTicks <= 60 && core::now().toString(QStringLiteral("ss")) != QLatin1String("00"))
        return;
    ScheduleTicks = 0;
    core::WriteWorkLog(0, kWork, QStringLiteral("Data Check"));
    RunDoorSchedule();
}

std::optional<QString> DoorSchedule::GetHolidayText(const QString& date)
{
    QSqlQuery q(core::mainConn());
    // nullopt after a failed read; "" when the date has no holiday row, otherwise the holiday
    // text.
    if (!core::db::exec(q, QStringLiteral("Select 휴일내역 From 전체휴일코드 Where 휴일일자 = ?"), {date})) {
        core::WriteErrLog(kWindow, QStringLiteral("GetHolidayText"), errorNumber(q.lastError()), q.lastError().text());
        return std::nullopt;
    }
    return q.next() ? q.value(0).toString() : QString();
}

std::optional<int> DoorSchedule::openSeconds(const QString& now, const QString& closeTime)
{
    const auto from = secondsOf(now);
    const auto to = secondsOf(closeTime);
    if (!from || !to)
        return std::nullopt;
    // For example, now 08:00:00 (28800) and close 18:00:00 (64800) give 36000. Now 00:00:00 and
    // close 23:59:59 give 86399, which is above 64840, so 64800 is sent. A close time already past
    // gives 0.
    const int seconds = *to - *from;
    if (seconds > kLongestOpen)
        return kLongOpen;
    return qMax(seconds, 0);
}

void DoorSchedule::RunDoorSchedule()
{
    const QDateTime now = core::now();
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));

    // Compute first: the windows that hold the present time, then whether today is a holiday.
    QList<Window> windows;
    {
        QSqlQuery q(core::mainConn());
        q.setForwardOnly(true);
        if (!core::db::exec(q,
                            QStringLiteral("Select 단말기코드, Holiday, OpenTime, CloseTime From DoorSchedule "
                                           "Where ? Between OpenTime And CloseTime Order By 단말기코드, ID"),
                            {time})) {
            core::WriteErrLog(kWindow, QStringLiteral("RunDoorSchedule"), errorNumber(q.lastError()), q.lastError().text());
            return;
        }
        while (q.next())
            windows.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    }
    // With no window holding the present time, the holiday table is not read.
    if (windows.isEmpty())
        return;
    const auto holidayText = GetHolidayText(now.toString(QStringLiteral("yyyy-MM-dd")));
    // A failed holiday read (already logged) stops the whole check.
    if (!holidayText)
        return;

    for (const Window& w : windows) {
        int open = 0;
        // On a working day every window applies. On a holiday only rows with Holiday 1 apply. Any
        // other row keeps open at 0 and is logged as Remote Pass with no frame, as is a window
        // whose length comes out as 0.
        if (holidayText->isEmpty() || w.holiday == 1) {
            const auto seconds = openSeconds(time, w.closeTime);
            if (!seconds) {
                core::WriteErrLog(kWindow, QStringLiteral("RunDoorSchedule"), kLinkFailure,
                                  QStringLiteral("CloseTime: ") + w.closeTime);
                // A bad close time skips only its own row.
                continue;
            }
            open = *seconds;
        }
        const QString code = w.termCode.trimmed();
        if (open != 0) {
            core::WriteWorkLog(0, kWork,
                               code + kSep + w.openTime + kSep + w.closeTime + kSep + QLocale(QLocale::English).toString(open));
            SendScheduleDoorFrame(code, open);
        } else {
            core::WriteWorkLog(0, kWork, code + kSep + w.openTime + kSep + w.closeTime + QStringLiteral(" / Remote Pass"));
        }
    }
}

void DoorSchedule::SendScheduleDoorFrame(const QString& termCode, int openSeconds)
{
    const int i = links_.linkIndexOf(termCode);
    if (i == kNoLink)
        return;
    // A job window works this terminal: its exchange is not interrupted by a door frame.
    if (router().jobHolds(termCode))
        return;
    // The link carries only a device number that fits its byte (LinkSet::startLink).
    const auto device = proto::deviceByte(core::G().gLinkDeviceNo.value(i));
    if (!device)
        return;
    const QByteArray frame = toQt(proto::DoorFrame::both(*device, quint32(openSeconds), 0).build());
    // A link that is not connected has its buffer reset and the frame dropped. The next check
    // builds the frame again.
    if (links_.linkState(i) != kSockConnected) {
        links_.User_BuffInitLAN(i);
        return;
    }
    // The frame is logged as hex only when sendOnLink reports that it was sent.
    if (links_.sendOnLink(i, frame))
        core::WriteWorkLog(0, kWork, termCode + kSep + hexDump(frame));
}

} // namespace links
