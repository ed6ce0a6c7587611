#pragma once
// The measures of one punch against its work rule: the scheduled values of the day (lunch, the
// scheduled in-out text, base work), the check-in step (work day, lateness, early arrival) and
// the check-out step (work day, early leave, the two overtime blocks). Pure functions: the
// rule comes in as a binding, the neighbouring day's rule and the stored check-in come from the
// functions the caller passes; no database, no widget.
//
// A punch may move once to the neighbouring work day (a check-in after midnight of a night
// shift belongs to the evening before; a check-out of an early-morning shift in the evening to
// the next day); "retry left" says whether that move is still allowed. A moved punch is measured
// against the neighbouring day's rule; when that day has no rule the punch keeps the moved day,
// takes the new problem word and is not measured.
//
// Every figure is in whole minutes (seconds dropped), rounded down to the unit, and written as
// a duration text (core/TimeText.h); " " marks a figure that was not computed. A dropped punch
// has work day and event time " ". A rule whose 근태시작, 근태종료, 출근시각 or 퇴근시각 is no
// time measures nothing: the punch keeps its day and time.
#include "core/attendance/WorkRule.h"
#include "core/attendance/RuleLookup.h"

#include <QString>

#include <functional>

namespace core::attendance {

inline const QString kNotComputed = QStringLiteral(" ");

// The punch as the event log holds it.
struct Punch {
    QString card;       // 카드번호
    QString eventDate;  // 발생일자 "yyyy-MM-dd"
    QString eventTime;  // 발생시각 "HH:mm:ss"
};

struct MeasureSettings {
    int timeUnit = 1;   // gTimeUnit: the rounding unit in minutes
    QString siteCode;   // gSiteCode
    // The program's values.
    static MeasureSettings current();
};

// The stored check-in of a card's work day ("HH:mm:ss", or empty when none): RuleLookup's
// GetStoredCheckIn. Only site "80004" asks it.
using StoredCheckIn = std::function<QString(const QString& card, const QString& workDay)>;

// --- Scheduled values ------------------------------------------------------------------------

struct ScheduledValues {
    QString lunch;      // 점심시간: the rule's lunch, "00:00:00" when it is no time
    QString inOut;      // 출퇴근시간: 출근시각 and 퇴근시각 run together, "00:00:0000:00:00" without both
    QString baseWork;   // 기본근무: the scheduled span less lunch, not rounded; "00:00:00" without both times
};
// The values of the day under the binding; with a problem word all three are zero texts.
ScheduledValues scheduledValues(const RuleBinding& binding);

// --- The punch steps -------------------------------------------------------------------------

// Where a punch ends up after its step.
struct PunchPlace {
    QString workDay;        // "yyyy-MM-dd", or " " when the punch is dropped
    QString eventTime;      // "HH:mm:ss", or " " when the punch is dropped
    RuleBinding binding;    // the binding as it stands after the step (a move rebinds)
    bool retryLeft = true;  // false once the move has been used

    bool dropped() const { return workDay == kNotComputed; }
};

struct CheckInResult : PunchPlace {
    QString lateness = kNotComputed;         // 지각시간
    QString earlyArrival = kNotComputed;     // 조기출근 (every site but "00455")
    QString siteEarlyArrival = kNotComputed; // site "00455": early arrival up to 30 minutes before 출근시각, at most 01:00:00
    QString siteThreshold = kNotComputed;    // site "00455": 출근시각 less 30 minutes
};

struct CheckOutResult : PunchPlace {
    QString earlyLeave = kNotComputed;  // 조퇴시간
    QString overtime1 = kNotComputed;   // 야근시간
    QString overtime2 = kNotComputed;   // 심야시간 (at most sites)
};

CheckInResult checkInStep(const Punch& punch, const RuleBinding& binding, bool retryLeft,
                          const NeighbourRule& neighbour, const MeasureSettings& settings);

CheckOutResult checkOutStep(const Punch& punch, const RuleBinding& binding, bool retryLeft,
                            const NeighbourRule& neighbour, const StoredCheckIn& storedCheckIn,
                            const MeasureSettings& settings);

} // namespace core::attendance
