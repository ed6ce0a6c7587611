#pragma once
// The door schedule of site "00544": once a minute the main window looks up the windows of
// DoorSchedule that hold the present time and sends each terminal a door frame whose open time
// runs to the end of its window, so the door stays open until the window closes. On a company
// holiday (a 전체휴일코드 row of today with a 휴일내역) only the windows marked Holiday = 1 are
// sent. Installed on the site timer tmrSchedule (SiteTimers), which runs from login to logout.
//
// The frame goes on the terminal's persistent link only while it is connected and no job window
// holds it; no reply is awaited. A pass whose schedule query or holiday lookup fails is written to
// the error log and sends nothing; the next minute's pass runs as usual. Every trace goes to
// the work-log file only (show flag 0), under "Door Schedule".
#include <QString>

#include <optional>

namespace links {

class LinkSet;

class DoorSchedule {
public:
    explicit DoorSchedule(LinkSet& links) : links_(links) {}

    // The tick of tmrSchedule: a pass at second 00 of each minute, or on the 61st tick after the
    // last pass when second 00 was missed.
    void tmrSchedule_Timer();
    void RunDoorSchedule();
    // 휴일내역 of that date as stored, "" without a row; nothing when the lookup failed.
    static std::optional<QString> GetHolidayText(const QString& date);
    // The open time of a window at `now`: seconds to its close, 64800 for more than 64840 (so
    // 64801-64840 pass unchanged), 0 for a close already passed; nothing for a close that is
    // no time of day.
    static std::optional<int> openSeconds(const QString& now, const QString& closeTime);
    // Sends the door frame with that open time on the terminal's link (connected, not held by a
    // job) and logs it with its bytes.
    void SendScheduleDoorFrame(const QString& termCode, int openSeconds);

    // Ticks since the last pass.
    int ScheduleTicks = 0;

private:
    LinkSet& links_;
};

} // namespace links
