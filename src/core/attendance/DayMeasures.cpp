#include "core/attendance/DayMeasures.h"

#include "core/State.h"
#include "core/TimeText.h"

#include <optional>

namespace core::attendance {

namespace {

const QString kZero = QStringLiteral("00:00:00");
const QString kMidnight = QStringLiteral("00:00:00");
const QString kLastSecond = QStringLiteral("23:59:59");
const QString kEarlySite = QStringLiteral("00455");
const QString kMinuteOvertimeSite = QStringLiteral("80004");
const QString kEarlySiteCap = QStringLiteral("01:00:00");

// The four times that place a punch, in their full form.
struct RuleTimes {
    QString ws, we, in, out; // 근태시작, 근태종료, 출근시각, 퇴근시각
};

// How the attendance window and the shift lie around midnight.
enum class Shape {
    WithinDay,      // the window opens and closes on one day
    Night,          // the window crosses midnight and so does the shift
    EarlyMorning,   // the window crosses midnight, the shift starts after it
    LateWindowFlat, // the window crosses midnight, the shift starts and ends at the same time
    LateWindow,     // the window crosses midnight, the day shift lies inside its first day
};

Shape shapeOf(const RuleTimes& t)
{
    if (t.ws < t.we)
        return Shape::WithinDay;
    if (t.in > t.out)
        return Shape::Night;
    if (t.ws > t.in)
        return Shape::EarlyMorning;
    return t.in == t.out ? Shape::LateWindowFlat : Shape::LateWindow;
}

bool within(const QString& t, const QString& from, const QString& to) { return from <= t && t <= to; }

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// Whole minutes of a count of seconds, toward minus infinity: the seconds of a moment dropped.
qint64 floorMinutes(qint64 seconds) { return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60); }

// The start of the punch's work: day and time in their full form, the binding and the move as
// the caller gives them. A punch whose date or time is none keeps them as they are (the caller
// stores nothing for it).
template <typename Result>
Result startOf(const Punch& punch, const RuleBinding& binding, bool retryLeft)
{
    Result r;
    const QString day = dateText(punch.eventDate);
    const QString time = timeText(punch.eventTime);
    r.workDay = day.isEmpty() ? punch.eventDate : day;
    r.eventTime = time.isEmpty() ? punch.eventTime : time;
    r.binding = binding;
    r.retryLeft = retryLeft;
    return r;
}

// The rule's four times, when the punch can be measured: a rule bound without a problem word, a
// day and time that are a date and a time, and window and shift times that are all times.
std::optional<RuleTimes> placingTimes(const PunchPlace& p)
{
    if (p.binding.hasProblem() || !p.binding.rule || !isDateText(p.workDay) || !isTimeText(p.eventTime))
        return std::nullopt;
    const WorkRule& r = *p.binding.rule;
    RuleTimes t{timeText(r.windowStart), timeText(r.windowEnd), timeText(r.shiftStart), timeText(r.shiftEnd)};
    if (t.ws.isEmpty() || t.we.isEmpty() || t.in.isEmpty() || t.out.isEmpty())
        return std::nullopt;
    return t;
}

// The move to the neighbouring work day: used up, the day changed, the neighbouring rule bound.
void moveWorkDay(PunchPlace& p, int days, const NeighbourRule& neighbour)
{
    p.retryLeft = false;
    p.workDay = addDaysToDate(p.workDay, days);
    if (neighbour) {
        p.binding = neighbour(p.workDay, p.binding);
    } else {
        p.binding.rule.reset();
        p.binding.problem = kNoTemplate;
    }
}

void drop(PunchPlace& p)
{
    p.workDay = kNotComputed;
    p.eventTime = kNotComputed;
}

// Early arrival of a check-in at time t before the shift.
void measureEarly(CheckInResult& r, const WorkRule& rule, const RuleTimes& times, const QString& t,
                  const MeasureSettings& s)
{
    if (s.siteCode == kEarlySite) {
        const QString threshold = addMinutesToTime(times.in, -30);
        if (t < threshold) {
            QString v = measureText(minutesBetweenTimes(t, threshold), s.timeUnit);
            r.siteEarlyArrival = v > kEarlySiteCap ? kEarlySiteCap : v;
        }
        return;
    }
    const QString earlyStart = timeText(rule.earlyStart);
    if (earlyStart.isEmpty() || !(t < earlyStart)) {
        r.earlyArrival = kNotComputed;
        return;
    }
    QString v = measureText(minutesBetweenTimes(t, earlyStart), s.timeUnit);
    const QString cap = timeText(rule.earlyCap);
    if (!cap.isEmpty() && cap != kZero && v > cap)
        v = cap;
    r.earlyArrival = v;
}

} // namespace

MeasureSettings MeasureSettings::current() { return {G().gTimeUnit, G().gSiteCode}; }

ScheduledValues scheduledValues(const RuleBinding& binding)
{
    ScheduledValues v{kZero, kZero + kZero, kZero};
    if (binding.hasProblem() || !binding.rule)
        return v;
    const WorkRule& r = *binding.rule;
    const QString lunch = timeText(r.lunch);
    if (!lunch.isEmpty())
        v.lunch = lunch;
    const QString in = timeText(r.shiftStart);
    const QString out = timeText(r.shiftEnd);
    if (in.isEmpty() || out.isEmpty())
        return v;
    v.inOut = in + out;
    const qint64 span = in < out ? minutesBetweenTimes(in, out)
                                 : minutesBetweenTimes(in, kLastSecond) + 1 + minutesBetweenTimes(kMidnight, out);
    v.baseWork = durationText(span - minutesBetweenTimes(kMidnight, v.lunch));
    return v;
}

CheckInResult checkInStep(const Punch& punch, const RuleBinding& binding, bool retryLeft,
                          const NeighbourRule& neighbour, const MeasureSettings& settings)
{
    auto r = startOf<CheckInResult>(punch, binding, retryLeft);
    const QString& t = r.eventTime;
    enum class Outcome { Early, Late, LateAcrossMidnight, Drop, Stored };
    Outcome outcome = Outcome::Stored;
    RuleTimes times;
    for (;;) {
        const auto placed = placingTimes(r);
        if (!placed)
            return r;
        times = *placed;
        // Each shape's parts are tested in this order; the first that holds t decides.
        auto earlyOrLate = [&](const QString& earlyFrom, const QString& lateTo) {
            if (within(t, earlyFrom, times.in))
                return Outcome::Early;
            if (within(t, times.in, lateTo))
                return Outcome::Late;
            return Outcome::Drop;
        };
        bool moved = false;
        switch (shapeOf(times)) {
        case Shape::WithinDay:
        case Shape::LateWindow:
            outcome = earlyOrLate(times.ws, times.out);
            break;
        case Shape::Night:
            outcome = earlyOrLate(times.ws, kLastSecond);
            if (outcome == Outcome::Drop && within(t, kMidnight, times.out)) {
                if ((moved = r.retryLeft))
                    moveWorkDay(r, -1, neighbour);
                else
                    outcome = Outcome::LateAcrossMidnight;
            }
            break;
        case Shape::EarlyMorning:
            if (within(t, times.ws, kLastSecond)) {
                if ((moved = r.retryLeft))
                    moveWorkDay(r, 1, neighbour);
                else
                    outcome = Outcome::Stored; // the moved day, without a measure
            } else {
                outcome = earlyOrLate(kMidnight, times.out);
            }
            break;
        case Shape::LateWindowFlat:
            outcome = Outcome::Drop;
            break;
        }
        if (!moved)
            break;
    }

    const int u = settings.timeUnit;
    switch (outcome) {
    case Outcome::Early:
        measureEarly(r, *r.binding.rule, times, t, settings);
        break;
    case Outcome::Late:
        r.lateness = measureText(minutesBetweenTimes(times.in, t), u);
        break;
    case Outcome::LateAcrossMidnight:
        // The evening part and the part after midnight are rounded each by itself.
        r.lateness = durationText(roundDownToUnit(minutesBetweenTimes(times.in, kLastSecond) + 1, u)
                                  + roundDownToUnit(minutesBetweenTimes(kMidnight, t), u));
        break;
    case Outcome::Drop:
        drop(r);
        break;
    case Outcome::Stored:
        break;
    }
    return r;
}

CheckOutResult checkOutStep(const Punch& punch, const RuleBinding& binding, bool retryLeft,
                            const NeighbourRule& neighbour, const StoredCheckIn& storedCheckIn,
                            const MeasureSettings& settings)
{
    auto r = startOf<CheckOutResult>(punch, binding, retryLeft);
    const QString& t = r.eventTime;
    RuleTimes times;
    // Day offsets from the punch's own date of the shift start, the shift end and the window end;
    // the overtime starts take `overtimeLate` when the block starts before the shift ends (after
    // midnight), else `overtimeEarly`.
    int shiftStartDay = 0, shiftEndDay = 0, windowEndDay = 0, overtimeEarly = 0, overtimeLate = 0;
    for (;;) {
        const auto placed = placingTimes(r);
        if (!placed)
            return r;
        times = *placed;
        const Shape shape = shapeOf(times);
        auto set = [&](int start, int end, int windowEnd, int early, int late) {
            shiftStartDay = start;
            shiftEndDay = end;
            windowEndDay = windowEnd;
            overtimeEarly = early;
            overtimeLate = late;
        };
        bool moved = false;
        switch (shape) {
        case Shape::WithinDay:
            set(0, 0, 0, 0, 0);
            break;
        case Shape::Night:
            if (within(t, kMidnight, times.we)) {
                if ((moved = r.retryLeft))
                    moveWorkDay(r, -1, neighbour);
                else
                    set(-1, 0, 0, 0, 0);
            } else {
                set(0, 1, 1, 1, 1);
            }
            break;
        case Shape::EarlyMorning:
            if (within(t, times.ws, kLastSecond)) {
                if ((moved = r.retryLeft))
                    moveWorkDay(r, 1, neighbour);
                else
                    set(1, 1, 1, 1, 1);
            } else {
                set(0, 0, 0, 0, 0);
            }
            break;
        case Shape::LateWindowFlat:
            drop(r);
            return r;
        case Shape::LateWindow:
            if (within(t, kMidnight, times.we)) {
                if ((moved = r.retryLeft))
                    moveWorkDay(r, -1, neighbour);
                else
                    set(-1, -1, 0, -1, 0);
            } else {
                set(0, 0, 1, 0, 1);
            }
            break;
        }
        if (!moved)
            break;
    }

    // The moments around the punch's own date as seconds from its start: in that form their order
    // is the order in time, and the minutes between two of them drop the seconds of each, as
    // minutesBetweenMoments counts them. The times are full texts here (placingTimes).
    const WorkRule& rule = *r.binding.rule;
    auto at = [](int days, const QString& time) { return qint64(days) * kSecondsPerDay + secondsOfDay(time); };
    auto minutesBetween = [](qint64 from, qint64 to) { return floorMinutes(to) - floorMinutes(from); };
    // The start of an overtime block, or none when the block is off.
    auto overtimeStart = [&](const QString& start) -> std::optional<qint64> {
        const int s = secondsOfDay(start);
        if (s <= 0)
            return std::nullopt; // no time, or "00:00:00"
        return at(secondsOfDay(times.out) > s ? overtimeLate : overtimeEarly, start);
    };
    const qint64 shiftStart = at(shiftStartDay, times.in);
    const qint64 shiftEnd = at(shiftEndDay, times.out);
    const qint64 windowEnd = at(windowEndDay, times.we);
    const qint64 p = at(0, t);
    const int u = settings.timeUnit;

    if (shiftStart <= p && p <= shiftEnd) {
        r.earlyLeave = measureText(minutesBetween(p, shiftEnd), u);
        return r;
    }
    if (!(shiftEnd <= p && p <= windowEnd)) {
        drop(r);
        return r;
    }
    const bool minuteSite = settings.siteCode == kMinuteOvertimeSite;
    const auto ot1 = overtimeStart(rule.overtime1Start);
    if (ot1 && *ot1 < p) {
        r.overtime1 = capDuration(measureText(minutesBetween(*ot1, p), minuteSite ? 1 : u), rule.overtime1Cap);
        if (minuteSite && (!storedCheckIn || storedCheckIn(punch.card, r.workDay).isEmpty()))
            r.overtime1 = kZero;
    }
    const auto ot2 = overtimeStart(rule.overtime2Start);
    if (ot2 && *ot2 < p)
        r.overtime2 = capDuration(measureText(minutesBetween(*ot2, p), u), rule.overtime2Cap);
    return r;
}

} // namespace core::attendance
