// The measures of one punch against its work rule, on the worked examples: the scheduled values
// of the day, the check-in step (work day, lateness, early arrival, the site rules) and the
// check-out step (work day, early leave, both overtime blocks with their caps), each rule shape
// around midnight and the one move to a neighbouring work day.
#include "core/attendance/DayMeasures.h"

#include <QMap>
#include <QTest>

using namespace core::attendance;

namespace {

// The rules of the examples, by name. Every time not given is "00:00:00" (not set).
WorkRule ruleNamed(const QString& name)
{
    // Each rule gets id 1 and its own name as work type, so the name passed to bound() or to
    // Neighbours is what the measures see as the work type.
    WorkRule r;
    r.id = 1;
    r.workType = name;
    // Every optional time starts as "00:00:00", which the tests treat as not set; each rule below
    // overwrites only the times it uses, and some put blanks or short texts there instead.
    const QString zero = "00:00:00";
    r.overtime1Start = r.overtime2Start = r.overtime1Cap = r.overtime2Cap = zero;
    r.earlyStart = r.earlyCap = r.lunch = zero;
    // Sets the four times every rule needs: the window in which a punch counts for a work day,
    // then the scheduled start and end of the shift.
    auto times = [&](const char* ws, const char* we, const char* in, const char* out) {
        r.windowStart = ws;
        r.windowEnd = we;
        r.shiftStart = in;
        r.shiftEnd = out;
    };
    if (name == "day") { // one day: early arrival from 08:30 capped at 20 minutes, overtime from 18:30
        times("00:00:01", "23:59:59", "09:00:00", "18:00:00");
        r.earlyStart = "08:30:00";
        r.earlyCap = "00:20:00";
        r.overtime1Start = "18:30:00";
    } else if (name == "night") {
        // The window end comes before its start, so the window spans midnight; overtime block 1
        // starts at the 06:00 shift end and is capped at two hours.
        times("19:00:00", "18:59:59", "22:00:00", "06:00:00");
        r.overtime1Start = "06:00:00";
        r.overtime1Cap = "02:00:00";
    } else if (name == "night, window from 05:00") {
        // With the window opening at 05:00, a 05:30 check-in belongs to the same date's 22:00
        // shift, while 04:00 still belongs to the shift of the date before.
        times("05:00:00", "04:59:59", "22:00:00", "06:00:00");
    } else if (name == "early-morning") {
        // The shift lies after midnight and the window opens the evening before, so an evening
        // punch belongs to the next date's work day.
        times("20:00:00", "19:59:59", "01:00:00", "09:00:00");
    } else if (name == "late-window") {
        // A day shift whose window runs to 05:59:59 the next morning, so overtime keeps counting
        // past midnight.
        times("06:00:00", "05:59:59", "09:00:00", "18:00:00");
        r.overtime1Start = "18:00:00";
        r.overtime2Start = "22:00:00";
    } else if (name == "late-window, block 2 after midnight") {
        times("06:00:00", "05:59:59", "09:00:00", "18:00:00");
        r.overtime1Start = "18:00:00";
        // Block 2 starts at 02:00, after midnight, which is earlier on the clock than block 1's
        // 18:00.
        r.overtime2Start = "02:00:00";
    } else if (name == "late-window, flat") {
        // Shift start equals shift end; both steps answer such a rule with all columns blank.
        times("06:00:00", "05:59:59", "09:00:00", "09:00:00");
    } else if (name == "capped") {
        // Both overtime blocks are capped, and block 1 starts exactly at the shift end.
        times("00:00:01", "23:59:59", "08:00:00", "17:00:00");
        r.overtime1Start = "17:00:00";
        r.overtime1Cap = "04:00:00";
        r.overtime2Start = "21:00:00";
        r.overtime2Cap = "01:30:00";
    } else if (name == "short window") {
        // The window closes at 22:00 on the same date, so a check-out one second later lies
        // outside it.
        times("06:00:00", "22:00:00", "09:00:00", "18:00:00");
        r.overtime1Start = "18:00:00";
    } else if (name == "block 2 only") {
        // Block 1 start stays "00:00:00", which counts as not set, so only block 2 is measured.
        times("00:00:01", "23:59:59", "09:00:00", "18:00:00");
        r.overtime2Start = "19:00:00";
    } else if (name == "no early cap") {
        times("00:00:01", "23:59:59", "09:00:00", "18:00:00");
        // The early cap stays "00:00:00", and that leaves early arrival uncapped.
        r.earlyStart = "08:30:00";
    } else if (name == "upgraded") { // the blanks an upgrade leaves: no early arrival, no lunch, no caps
        times("00:00:01", "23:59:59", "09:00:00", "18:00:00");
        r.earlyStart = r.earlyCap = r.lunch = r.overtime1Cap = " ";
        r.overtime1Start = "18:00:00";
    } else if (name == "short texts") { // "HH:mm" and padded fixed-width texts read as times
        times("00:00:01", "23:59:59 ", " 09:00", "18:00");
        r.overtime1Start = "18:30";
    } else if (name == "no window start") {
        // A blank window start is not a time, so this rule keeps the punch's date and time but
        // measures nothing.
        times(" ", "23:59:59", "09:00:00", "18:00:00");
        r.overtime1Start = "18:30:00";
    } else if (name == "no shift end") {
        // An empty shift end is likewise not a time.
        times("00:00:01", "23:59:59", "09:00:00", "");
    } else {
        // An unknown name stops the run at once, so a mistyped rule name in a data row cannot fall
        // through to some default rule.
        qFatal("no rule %s", qPrintable(name));
    }
    return r;
}

// Binds a named rule and copies the given repeat values onto both the rule and the binding, which
// is how the lookup hands them out.
RuleBinding bound(const QString& name, int checkInRepeat = 0, int checkOutRepeat = 0)
{
    RuleBinding b;
    b.rule = ruleNamed(name);
    b.rule->checkInRepeat = checkInRepeat;
    b.rule->checkOutRepeat = checkOutRepeat;
    b.checkInRepeat = checkInRepeat;
    b.checkOutRepeat = checkOutRepeat;
    return b;
}

// The neighbouring days: the same rule on every day, except the days named "day=problem".
struct Neighbours {
    // The rule every neighbouring day is bound to, unless that day is listed in problems.
    QString rule;
    // Maps a day to the problem word it answers with instead of a rule.
    QMap<QString, QString> problems;
    // Every day the step asked about, in order; the tests count these entries to check that a
    // punch moves at most once.
    QStringList asked;

    // The function captures this, so the Neighbours object must stay where it is while the step
    // that received the function runs. A problem day gets a binding with no rule that carries the
    // current binding's repeat values; any other day gets the rule bound with repeat values 1 and
    // 1, so a test can tell from the repeats which binding a move kept.
    NeighbourRule source()
    {
        return [this](const QString& day, const RuleBinding& current) {
            asked << day;
            if (problems.contains(day)) {
                RuleBinding b;
                b.problem = problems.value(day);
                b.checkInRepeat = current.checkInRepeat;
                b.checkOutRepeat = current.checkOutRepeat;
                return b;
            }
            return bound(rule, 1, 1);
        };
    }
};

// Reads space-separated entries such as "2024-03-05=근무편성"; an empty text gives no problem days.
Neighbours neighbours(const QString& rule, const QString& problemDays)
{
    Neighbours n{rule, {}, {}};
    for (const QString& entry : problemDays.split(' ', Qt::SkipEmptyParts))
        n.problems.insert(entry.section('=', 0, 0), entry.section('=', 1));
    return n;
}

} // namespace

class TstMeasures : public QObject {
    Q_OBJECT
private slots:
    void scheduled_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("lunch");
        QTest::addColumn<QString>("values"); // lunch | 출퇴근시간 | 기본근무
        // Base work is the shift length less lunch: 22:00 to 06:00 is eight hours across midnight,
        // less one hour of lunch gives 07:00:00.
        QTest::newRow("night shift") << "day" << "22:00:00" << "06:00:00" << "01:00:00"
                                     << "01:00:00|22:00:0006:00:00|07:00:00";
        QTest::newRow("day shift") << "day" << "09:00:00" << "18:00:00" << "01:00:00"
                                   << "01:00:00|09:00:0018:00:00|08:00:00";
        // Equal start and end count as a whole day: 24 hours less one hour of lunch gives
        // 23:00:00.
        QTest::newRow("start equals end") << "day" << "09:00:00" << "09:00:00" << "01:00:00"
                                          << "01:00:00|09:00:0009:00:00|23:00:00";
        // The seconds of the start are dropped before subtracting: 08:59:59 counts as 08:59, and
        // 08:59 to 18:00 is 09:01:00.
        QTest::newRow("seconds dropped") << "day" << "08:59:59" << "18:00:00" << "00:00:00"
                                         << "00:00:00|08:59:5918:00:00|09:01:00";
        // A lunch that is not a time counts as zero, so base work is the whole nine hours.
        QTest::newRow("lunch not a time") << "day" << "09:00:00" << "18:00:00" << " "
                                          << "00:00:00|09:00:0018:00:00|09:00:00";
        QTest::newRow("short and padded texts") << "day" << " 09:00" << "18:00 " << "01:00"
                                                << "01:00:00|09:00:0018:00:00|08:00:00";
        // When either shift time is not a time, the in-out pair and base work are all zero while
        // lunch is still reported.
        QTest::newRow("start not a time") << "day" << " " << "18:00:00" << "01:00:00"
                                          << "01:00:00|00:00:0000:00:00|00:00:00";
        QTest::newRow("end empty") << "day" << "09:00:00" << "" << "01:00:00"
                                   << "01:00:00|00:00:0000:00:00|00:00:00";
    }
    // Replaces the named rule's shift times and lunch with the row's texts, so these three inputs
    // are the only ones that vary.
    void scheduled()
    {
        QFETCH(QString, rule);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, lunch);
        QFETCH(QString, values);
        RuleBinding b = bound(rule);
        b.rule->shiftStart = in;
        b.rule->shiftEnd = out;
        b.rule->lunch = lunch;
        const ScheduledValues v = scheduledValues(b);
        // The in-out value is compared as the two times written back to back, with no separator.
        QCOMPARE(QStringList({v.lunch, v.inOut, v.baseWork}).join('|'), values);
    }

    // A binding with only a problem and no rule gives zero for all three values, lunch included;
    // the ordinary rows show that lunch is otherwise reported as stored.
    void scheduledWithAProblem()
    {
        RuleBinding b;
        b.problem = kNoRoster;
        const ScheduledValues v = scheduledValues(b);
        QCOMPARE(QStringList({v.lunch, v.inOut, v.baseWork}).join('|'), QString("00:00:00|00:00:0000:00:00|00:00:00"));
    }

    // Each result is one '|'-joined text, and a blank column is a single space, so " | | | | | "
    // means that nothing was placed, not even the work day.
    void checkIn_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("moment");     // 발생일자 발생시각
        QTest::addColumn<QString>("neighbours"); // days without a rule, "day=problem"
        // work day | event time | lateness | early arrival | site-00455 early arrival | problem
        QTest::addColumn<QString>("result");
        // One day, 09:00-18:00, early arrival from 08:30 capped at 20 minutes, unit 10.
        QTest::newRow("late 17 minutes") << "day" << 10 << "" << "2024-03-05 09:17:40" << ""
                                         << "2024-03-05|09:17:40|00:10:00| | | ";
        // Lateness is floored to the unit: 30 seconds late gives "00:00:00" rather than a blank,
        // while a check-in exactly at the start leaves lateness blank; the 17:40 of the row above
        // floors to 00:10:00.
        QTest::newRow("late under a minute") << "day" << 10 << "" << "2024-03-05 09:00:30" << ""
                                             << "2024-03-05|09:00:30|00:00:00| | | ";
        QTest::newRow("exactly at the start") << "day" << 10 << "" << "2024-03-05 09:00:00" << ""
                                              << "2024-03-05|09:00:00| | | | ";
        // Early arrival counts from the early start 08:30, not from the shift start: 07:52 is 38
        // minutes early, floored to 30 and capped at 20.
        QTest::newRow("early, capped") << "day" << 10 << "" << "2024-03-05 07:52:00" << ""
                                       << "2024-03-05|07:52:00| |00:20:00| | ";
        // 08:12 is 18 minutes before 08:30, floored to 10 and under the cap; 08:45 is after 08:30
        // and gives nothing.
        QTest::newRow("early, below the cap") << "day" << 10 << "" << "2024-03-05 08:12:00" << ""
                                              << "2024-03-05|08:12:00| |00:10:00| | ";
        QTest::newRow("early, not before 조출시작") << "day" << 10 << "" << "2024-03-05 08:45:00" << ""
                                                  << "2024-03-05|08:45:00| | | | ";
        // With the cap at "00:00:00" there is no cap, so the same 38 minutes floor to 00:30:00.
        QTest::newRow("early, cap 00:00:00") << "no early cap" << 10 << "" << "2024-03-05 07:52:00" << ""
                                             << "2024-03-05|07:52:00| |00:30:00| | ";
        // Blank early start and cap measure no early arrival at all.
        QTest::newRow("early, upgraded blanks") << "upgraded" << 10 << "" << "2024-03-05 07:52:00" << ""
                                                << "2024-03-05|07:52:00| | | | ";
        // A check-in after the shift end of its day is not placed, so every column is blank, the
        // work day included.
        QTest::newRow("after the shift end") << "day" << 10 << "" << "2024-03-05 19:05:00" << ""
                                             << " | | | | | ";
        // 29:59 late with a unit of 30 floors to 00:00:00.
        QTest::newRow("late 29 minutes by 30") << "day" << 30 << "" << "2024-03-05 09:29:59" << ""
                                               << "2024-03-05|09:29:59|00:00:00| | | ";
        // " 09:00" as the shift start and "09:17" as the punch time both read as times, and the
        // event time comes back as "09:17:00".
        QTest::newRow("short texts") << "short texts" << 10 << "" << "2024-03-05 09:17" << ""
                                     << "2024-03-05|09:17:00|00:10:00| | | ";
        // Night shift 22:00-06:00, window from 19:00, unit 30.
        QTest::newRow("night, early") << "night" << 30 << "" << "2024-03-05 21:10:00" << ""
                                      << "2024-03-05|21:10:00| | | | ";
        // Night, unit 30: 22:40 is 40 minutes late, floored to 00:30:00; the 21:10 row above is
        // early, but this rule has no early start, so it measures nothing.
        QTest::newRow("night, late") << "night" << 30 << "" << "2024-03-05 22:40:00" << ""
                                     << "2024-03-05|22:40:00|00:30:00| | | ";
        // A check-in after midnight moves to the evening before as its work day; lateness runs
        // from 22:00 to 00:40, which is 2:40, floored to 02:30:00.
        QTest::newRow("night, after midnight") << "night" << 30 << "" << "2024-03-06 00:40:00" << ""
                                               << "2024-03-05|00:40:00|02:30:00| | | ";
        QTest::newRow("night, early before the shift's end") << "night, window from 05:00" << 10 << ""
                                                             << "2024-03-05 05:30:00" << ""
                                                             << "2024-03-05|05:30:00| | | | ";
        // With the window opening at 05:00, 04:00 still belongs to the previous date's shift and
        // is six hours late against its 22:00 start.
        QTest::newRow("night, before the window opens") << "night, window from 05:00" << 10 << ""
                                                        << "2024-03-05 04:00:00" << ""
                                                        << "2024-03-04|04:00:00|06:00:00| | | ";
        // 12:00 falls after the 06:00 end of the shift it would belong to, so nothing is placed.
        QTest::newRow("night, outside the window") << "night" << 30 << "" << "2024-03-05 12:00:00" << ""
                                                   << " | | | | | ";
        // The move asks about 2024-03-05, which answers 근무편성; the moved work day and the event
        // time are kept, the problem word is set and nothing is measured.
        QTest::newRow("night, the evening before has no roster")
            << "night" << 30 << "" << "2024-03-06 00:40:00" << "2024-03-05=근무편성"
            << "2024-03-05|00:40:00| | | |근무편성";
        // Early-morning shift 01:00-09:00, window from 20:00.
        QTest::newRow("early morning, evening") << "early-morning" << 10 << "" << "2024-03-05 23:30:00" << ""
                                                << "2024-03-06|23:30:00| | | | ";
        // 00:40 is before the 01:00 start, and this rule sets no early start, so nothing is
        // measured.
        QTest::newRow("early morning, early") << "early-morning" << 10 << "" << "2024-03-06 00:40:00" << ""
                                              << "2024-03-06|00:40:00| | | | ";
        // 01:25 is 25 minutes late, floored to 00:20:00.
        QTest::newRow("early morning, late") << "early-morning" << 10 << "" << "2024-03-06 01:25:00" << ""
                                             << "2024-03-06|01:25:00|00:20:00| | | ";
        // The evening punch moves to the next date, which answers 근무시간; the moved date stays as
        // the work day.
        QTest::newRow("early morning, next day has no template")
            << "early-morning" << 10 << "" << "2024-03-05 23:30:00" << "2024-03-06=근무시간"
            << "2024-03-06|23:30:00| | | |근무시간";
        // Late window 06:00-05:59:59 around a day shift.
        QTest::newRow("late window, late") << "late-window" << 10 << "" << "2024-03-05 09:31:00" << ""
                                           << "2024-03-05|09:31:00|00:30:00| | | ";
        // 23:00 lies after the 18:00 shift end, so this check-in is not placed even though the
        // window is still open.
        QTest::newRow("late window, after the shift") << "late-window" << 10 << "" << "2024-03-05 23:00:00" << ""
                                                      << " | | | | | ";
        // A shift whose start equals its end places no check-in.
        QTest::newRow("late window, start equals end") << "late-window, flat" << 10 << "" << "2024-03-05 08:00:00"
                                                       << "" << " | | | | | ";
        // Site 00455: early arrival before 30 minutes ahead of 출근시각, at most an hour.
        QTest::newRow("00455, 49 minutes") << "day" << 10 << "00455" << "2024-03-05 07:41:00" << ""
                                           << "2024-03-05|07:41:00| | |00:40:00| ";
        // The site measures from 30 minutes before the 09:00 start: 07:41 is 49 minutes before
        // 08:30, floored to 00:40:00, and 06:50 is 100 minutes, floored to 01:40:00 and capped at
        // an hour; the ordinary early arrival column stays blank at this site.
        QTest::newRow("00455, over the hour") << "day" << 10 << "00455" << "2024-03-05 06:50:00" << ""
                                              << "2024-03-05|06:50:00| | |01:00:00| ";
        // 08:45 is after the 08:30 threshold, so the site measures no early arrival.
        QTest::newRow("00455, after the threshold") << "day" << 10 << "00455" << "2024-03-05 08:45:00" << ""
                                                    << "2024-03-05|08:45:00| | | | ";
        // Lateness at this site is floored by the unit just as elsewhere.
        QTest::newRow("00455, late as elsewhere") << "day" << 10 << "00455" << "2024-03-05 09:17:40" << ""
                                                  << "2024-03-05|09:17:40|00:10:00| | | ";
        // A rule whose window or shift times are no times measures nothing.
        QTest::newRow("window start not a time") << "no window start" << 10 << "" << "2024-03-05 09:17:40" << ""
                                                 << "2024-03-05|09:17:40| | | | ";
        // An empty shift end keeps the punch's date and time but measures nothing, not even a
        // check-in at 19:05.
        QTest::newRow("shift end not a time") << "no shift end" << 10 << "" << "2024-03-05 19:05:00" << ""
                                              << "2024-03-05|19:05:00| | | | ";
    }
    // Runs the check-in step with the retry left, the neighbour source and the row's unit and
    // site.
    void checkIn()
    {
        QFETCH(QString, rule);
        QFETCH(int, unit);
        QFETCH(QString, site);
        QFETCH(QString, moment);
        QFETCH(QString, neighbours);
        QFETCH(QString, result);
        Neighbours n = ::neighbours(rule, neighbours);
        // The moment's two halves become the punch's date and time, passed as they stand, so short
        // texts reach the step unchanged.
        const Punch punch{"0000000A", moment.section(' ', 0, 0), moment.section(' ', 1)};
        const CheckInResult r = checkInStep(punch, bound(rule), true, n.source(), {unit, site});
        QCOMPARE(QStringList({r.workDay, r.eventTime, r.lateness, r.earlyArrival, r.siteEarlyArrival, r.binding.problem})
                     .join('|'),
                 result);
        // At most one neighbouring day is asked, and retryLeft is true exactly when none was
        // asked, so a move uses up the retry.
        QVERIFY(n.asked.size() <= 1);
        QCOMPARE(r.retryLeft, n.asked.isEmpty());
    }

    // A move asks the neighbouring day once; the move that finds no rule keeps the repeat rules
    // of the first binding, one that finds a rule takes the new rule's.
    void checkInMoveBindings()
    {
        const Punch punch{"0000000A", "2024-03-06", "00:40:00"};
        Neighbours missing = neighbours("night", "2024-03-05=근무편성");
        // The first binding has repeat values 0 and 1; the day asked answers 근무편성, so the result
        // has no rule, keeps those repeats, and the retry is spent.
        CheckInResult r = checkInStep(punch, bound("night", 0, 1), true, missing.source(), {30, ""});
        QCOMPARE(missing.asked, QStringList{"2024-03-05"});
        QCOMPARE(r.binding.problem, QString("근무편성"));
        QVERIFY(!r.binding.rule);
        QCOMPARE(r.binding.checkInRepeat, 0);
        QCOMPARE(r.binding.checkOutRepeat, 1);
        QVERIFY(!r.retryLeft);

        Neighbours found = neighbours("night", "");
        // Here the neighbour has a rule, so its check-in repeat of 1 replaces the first binding's
        // 0.
        r = checkInStep(punch, bound("night", 0, 0), true, found.source(), {30, ""});
        QCOMPARE(r.binding.checkInRepeat, 1);
        QVERIFY(r.binding.rule);

        // Without the move left the check-in is late across midnight on its own date.
        Neighbours none = neighbours("night", "");
        // With no retry left no neighbour is asked: the 00:40 check-in stays on 2024-03-06 and is
        // 2:40 late against 22:00, which floors by 30 to 02:30:00.
        r = checkInStep(punch, bound("night"), false, none.source(), {30, ""});
        QVERIFY(none.asked.isEmpty());
        QCOMPARE(r.workDay + "|" + r.lateness, QString("2024-03-06|02:30:00"));
    }

    // A punch that arrives with a problem word is not measured and keeps its day and time.
    void checkInWithAProblem()
    {
        // kNoTemplate appears as 근무시간 in the result; lateness stays blank, and no neighbour is
        // asked even though a retry is allowed.
        RuleBinding b;
        b.problem = kNoTemplate;
        Neighbours n = neighbours("day", "");
        const CheckInResult r = checkInStep({"0000000A", "2024-03-05", "09:17:40"}, b, true, n.source(), {10, ""});
        QCOMPARE(QStringList({r.workDay, r.eventTime, r.lateness, r.binding.problem}).join('|'),
                 QString("2024-03-05|09:17:40| |근무시간"));
        QVERIFY(n.asked.isEmpty());
    }

    void checkOut_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("neighbours");
        QTest::addColumn<QString>("storedCheckIn"); // what site 80004 finds for the work day
        // work day | event time | early leave | overtime 1 | overtime 2 | problem
        QTest::addColumn<QString>("result");
        // One day, 09:00-18:00, overtime 1 from 18:30 without a cap, unit 10.
        QTest::newRow("overtime 1") << "day" << 10 << "" << "2024-03-05 20:17:45" << "" << ""
                                    << "2024-03-05|20:17:45| |01:40:00| | ";
        // Overtime counts from 18:30, so 20:17:45 gives 1:47:45, floored by 10 to 01:40:00; early
        // leave counts up to the shift end, so 17:43:10 is 16:50 early, floored to 00:10:00.
        QTest::newRow("early leave") << "day" << 10 << "" << "2024-03-05 17:43:10" << "" << ""
                                     << "2024-03-05|17:43:10|00:10:00| | | ";
        // Between the shift end and the overtime start nothing is measured.
        QTest::newRow("before overtime starts") << "day" << 10 << "" << "2024-03-05 18:10:00" << "" << ""
                                                << "2024-03-05|18:10:00| | | | ";
        // A check-out before the shift start is not placed, so all columns are blank.
        QTest::newRow("before the shift") << "day" << 10 << "" << "2024-03-05 08:15:00" << "" << ""
                                          << " | | | | | ";
        // Exactly at the shift end the early leave is 00:00:00 rather than blank; exactly at the
        // shift start it is the full nine hours.
        QTest::newRow("exactly at the shift end") << "day" << 10 << "" << "2024-03-05 18:00:00" << "" << ""
                                                  << "2024-03-05|18:00:00|00:00:00| | | ";
        QTest::newRow("exactly at the shift start") << "day" << 10 << "" << "2024-03-05 09:00:00" << "" << ""
                                                    << "2024-03-05|09:00:00|09:00:00| | | ";
        // At the overtime start itself overtime stays blank, and one second later it is 00:00:00,
        // so overtime needs a time strictly after its start.
        QTest::newRow("exactly at overtime start") << "day" << 10 << "" << "2024-03-05 18:30:00" << "" << ""
                                                   << "2024-03-05|18:30:00| | | | ";
        QTest::newRow("a second after overtime start") << "day" << 10 << "" << "2024-03-05 18:30:01" << "" << ""
                                                       << "2024-03-05|18:30:01| |00:00:00| | ";
        // 59 minutes of overtime floor to 00:30:00 with a unit of 30 and to 00:59:00 with a unit
        // of 1.
        QTest::newRow("59 minutes by 30") << "day" << 30 << "" << "2024-03-05 19:29:00" << "" << ""
                                          << "2024-03-05|19:29:00| |00:30:00| | ";
        QTest::newRow("59 minutes by 1") << "day" << 1 << "" << "2024-03-05 19:29:00" << "" << ""
                                         << "2024-03-05|19:29:00| |00:59:00| | ";
        // "18:30" as the overtime start and "20:17" as the punch time read as times: 1:47 floors
        // to 01:40:00.
        QTest::newRow("short texts") << "short texts" << 10 << "" << "2024-03-05 20:17" << "" << ""
                                     << "2024-03-05|20:17:00| |01:40:00| | ";
        // The window end itself still counts, so 18:00 to 22:00 gives 04:00:00; one second later
        // the check-out is not placed.
        QTest::newRow("window end counts") << "short window" << 10 << "" << "2024-03-05 22:00:00" << "" << ""
                                           << "2024-03-05|22:00:00| |04:00:00| | ";
        QTest::newRow("a second after the window end") << "short window" << 10 << "" << "2024-03-05 22:00:01" << ""
                                                       << "" << " | | | | | ";
        // Block 1 start is not set, so its column stays blank; block 2 from 19:00 to 20:29:59
        // floors by 1 to 01:29:00.
        QTest::newRow("block 1 off, block 2 on") << "block 2 only" << 1 << "" << "2024-03-05 20:29:59" << "" << ""
                                                 << "2024-03-05|20:29:59| | |01:29:00| ";
        // A blank cap means no cap, so 18:00 to 23:10 gives 05:10:00.
        QTest::newRow("upgraded blank cap") << "upgraded" << 10 << "" << "2024-03-05 23:10:00" << "" << ""
                                            << "2024-03-05|23:10:00| |05:10:00| | ";
        // Night shift 22:00-06:00, overtime 1 from 06:00 capped at 2 hours, unit 30.
        QTest::newRow("night, overtime next morning") << "night" << 30 << "" << "2024-03-06 07:12:40" << "" << ""
                                                      << "2024-03-05|07:12:40| |01:00:00| | ";
        // Night, unit 30: a morning check-out on 2024-03-06 belongs to work day 2024-03-05;
        // 07:12:40 is 1:12:40 past 06:00 and floors to 01:00:00, while 09:12:40 floors to 03:00:00
        // and is capped at 02:00:00.
        QTest::newRow("night, overtime capped") << "night" << 30 << "" << "2024-03-06 09:12:40" << "" << ""
                                                << "2024-03-05|09:12:40| |02:00:00| | ";
        // 05:20 is 40 minutes before 06:00, floored to 00:30:00; an evening check-out at 23:30 is
        // 6:30 before the next morning's end.
        QTest::newRow("night, early leave next morning") << "night" << 30 << "" << "2024-03-06 05:20:00" << "" << ""
                                                         << "2024-03-05|05:20:00|00:30:00| | | ";
        QTest::newRow("night, early leave the evening") << "night" << 30 << "" << "2024-03-05 23:30:00" << "" << ""
                                                        << "2024-03-05|23:30:00|06:30:00| | | ";
        // The neighbour for the moved morning answers 근무편성, so overtime is not measured.
        QTest::newRow("night, the evening before has no roster")
            << "night" << 30 << "" << "2024-03-06 07:12:40" << "2024-03-05=근무편성" << ""
            << "2024-03-05|07:12:40| | | |근무편성";
        // Both blocks capped, unit 30.
        QTest::newRow("both capped") << "capped" << 30 << "" << "2024-03-05 23:10:05" << "" << ""
                                     << "2024-03-05|23:10:05| |04:00:00|01:30:00| ";
        // Unit 30 at 23:10:05: block 1 from 17:00 runs 6:10:05, floored to 06:00:00 and capped at
        // 04:00:00; block 2 from 21:00 runs 2:10:05, floored to 02:00:00 and capped at 01:30:00.
        // At site 80004 the values are the same when a check-in is stored.
        QTest::newRow("80004, stored check-in") << "capped" << 30 << "80004" << "2024-03-05 23:10:05" << ""
                                                << "08:55:00" << "2024-03-05|23:10:05| |04:00:00|01:30:00| ";
        // At site 80004 with no stored check-in, block 1 is 00:00:00, while block 2 is measured as
        // usual.
        QTest::newRow("80004, no stored check-in") << "capped" << 30 << "80004" << "2024-03-05 23:10:05" << ""
                                                   << "" << "2024-03-05|23:10:05| |00:00:00|01:30:00| ";
        // At site 80004 block 1 is floored to the minute, so 1:10:05 gives 01:10:00, where
        // elsewhere the unit of 30 gives 01:00:00.
        QTest::newRow("80004, to the minute") << "capped" << 30 << "80004" << "2024-03-05 18:10:05" << ""
                                              << "08:55:00" << "2024-03-05|18:10:05| |01:10:00| | ";
        QTest::newRow("elsewhere, by the unit") << "capped" << 30 << "" << "2024-03-05 18:10:05" << "" << ""
                                                << "2024-03-05|18:10:05| |01:00:00| | ";
        // Day shift in a window across midnight, unit 10.
        QTest::newRow("late window, after midnight") << "late-window" << 10 << "" << "2024-03-06 01:25:30" << "" << ""
                                                     << "2024-03-05|01:25:30| |07:20:00|03:20:00| ";
        // 01:25:30 on the next date still belongs to 2024-03-05; block 1 counts from 18:00 on past
        // block 2's start, 7:25:30 floored to 07:20:00, and block 2 from 22:00 gives 03:20:00. The
        // window's last second gives 11:50:00 and 07:50:00.
        QTest::newRow("late window, its last second") << "late-window" << 10 << "" << "2024-03-06 05:59:59" << ""
                                                      << "" << "2024-03-05|05:59:59| |11:50:00|07:50:00| ";
        // 06:00:00 opens the next window, where the check-out lies before the shift and is not
        // placed.
        QTest::newRow("late window, next opening") << "late-window" << 10 << "" << "2024-03-06 06:00:00" << "" << ""
                                                   << " | | | | | ";
        // Block 2 starting at 02:00 counts only after midnight: 03:00 gives 09:00:00 of block 1
        // and 01:00:00 of block 2, while 23:00 the evening before leaves block 2 blank.
        QTest::newRow("late window, block 2 after midnight")
            << "late-window, block 2 after midnight" << 10 << "" << "2024-03-06 03:00:00" << "" << ""
            << "2024-03-05|03:00:00| |09:00:00|01:00:00| ";
        QTest::newRow("late window, block 2 not yet") << "late-window, block 2 after midnight" << 10 << ""
                                                      << "2024-03-05 23:00:00" << "" << ""
                                                      << "2024-03-05|23:00:00| |05:00:00| | ";
        // A shift whose start equals its end places no check-out.
        QTest::newRow("late window, start equals end") << "late-window, flat" << 10 << "" << "2024-03-05 18:00:00"
                                                       << "" << "" << " | | | | | ";
        // Early-morning shift: an evening check-out moves to the next day and lies before its shift.
        QTest::newRow("early morning, evening") << "early-morning" << 10 << "" << "2024-03-05 22:00:00" << "" << ""
                                                << " | | | | | ";
        // 08:35 is 25 minutes before the 09:00 end, floored to 00:20:00; the 22:00 row above moves
        // to the next date and lies before its 01:00 start, so it is not placed.
        QTest::newRow("early morning, early leave") << "early-morning" << 10 << "" << "2024-03-06 08:35:00" << ""
                                                    << "" << "2024-03-06|08:35:00|00:20:00| | | ";
        // A rule whose window or shift times are no times measures nothing.
        QTest::newRow("window start not a time") << "no window start" << 10 << "" << "2024-03-05 20:17:45" << ""
                                                 << "" << "2024-03-05|20:17:45| | | | ";
    }
    void checkOut()
    {
        QFETCH(QString, rule);
        QFETCH(int, unit);
        QFETCH(QString, site);
        QFETCH(QString, moment);
        QFETCH(QString, neighbours);
        QFETCH(QString, storedCheckIn);
        QFETCH(QString, result);
        Neighbours n = ::neighbours(rule, neighbours);
        QStringList storedAsked;
        // Records every card and day it is asked about and answers with the row's stored text,
        // which may be empty.
        const StoredCheckIn stored = [&](const QString& card, const QString& day) {
            storedAsked << card + " " + day;
            return storedCheckIn;
        };
        const Punch punch{"0000000A", moment.section(' ', 0, 0), moment.section(' ', 1)};
        // Every call receives the stored check-in source; the checks below make sure only site
        // 80004 uses it.
        const CheckOutResult r = checkOutStep(punch, bound(rule), true, n.source(), stored, {unit, site});
        QCOMPARE(QStringList({r.workDay, r.eventTime, r.earlyLeave, r.overtime1, r.overtime2, r.binding.problem}).join('|'),
                 result);
        QVERIFY(n.asked.size() <= 1);
        // Only site 80004 asks for the stored check-in, of the card's work day.
        if (site == "80004" && r.overtime1 != " ")
            QCOMPARE(storedAsked, QStringList{"0000000A " + r.workDay});
        else
            QVERIFY(storedAsked.isEmpty());
    }

    // The moved check-out is placed by its own date; without the move left the night shift's
    // morning check-out stays on its date and is measured against the shift that ends that morning.
    void checkOutWithoutTheMove()
    {
        // With no retry left, the 07:12:40 check-out stays on 2024-03-06 and measures overtime
        // from that morning's 06:00 end: 1:12:40 floored by 30 gives 01:00:00.
        Neighbours none = neighbours("night", "");
        const CheckOutResult r =
            checkOutStep({"0000000A", "2024-03-06", "07:12:40"}, bound("night"), false, none.source(), {}, {30, ""});
        QVERIFY(none.asked.isEmpty());
        QCOMPARE(QStringList({r.workDay, r.overtime1}).join('|'), QString("2024-03-06|01:00:00"));
    }

    // A check-out that arrives with a problem word is not measured and keeps its day and time.
    void checkOutWithAProblem()
    {
        // No stored check-in source is needed, since a binding that carries a problem is not
        // measured at all.
        RuleBinding b;
        b.problem = kNoRoster;
        Neighbours n = neighbours("day", "");
        const CheckOutResult r =
            checkOutStep({"0000000A", "2024-03-05", "17:43:10"}, b, true, n.source(), {}, {10, ""});
        QCOMPARE(QStringList({r.workDay, r.eventTime, r.earlyLeave, r.binding.problem}).join('|'),
                 QString("2024-03-05|17:43:10| |근무편성"));
    }
};

// Runs the slots without creating an application object; none of these tests needs one.
QTEST_APPLESS_MAIN(TstMeasures)
#include "tst_measures.moc"
