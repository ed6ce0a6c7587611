// The work-rule lookups on a small database: roster conditions, the second roster query of a
// check-out, overlapping rows, day kinds, the standard template, free commuters, the stored
// times of a work day, operator-typed work types, and a move of a punch that meets no roster.
#include "core/Database.h"
#include "core/State.h"
#include "core/attendance/DayMeasures.h"
#include "core/attendance/RuleLookup.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QTest>

using namespace core::attendance;
using fixtures::AttendanceData;
using fixtures::TestHome;

namespace {

// Templates by work type and day kind; each names itself in 비고-like fashion through 출근시각,
// so a test can tell which one was bound: weekday 09:00, Saturday 10:00.
const char* const kTemplates = R"(
    근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 출근중복 퇴근중복
    1교대    0       00:00:01 23:59:59 09:00:00 18:00:00 0       1
    1교대    1       00:00:01 23:59:59 10:00:00 13:00:00 1       1
    주간     0       00:00:01 23:59:59 08:00:00 17:00:00 1       0
    주간     1       00:00:01 23:59:59 08:00:00 12:00:00 1       0
    야간     0       19:00:00 18:59:59 22:00:00 06:00:00 1       1
    평일만   0       00:00:01 23:59:59 07:00:00 16:00:00 0       0
)";

// Turns a binding into work type, day kind, problem and both repeat values, with "-" for the first
// two when no rule is bound, so a single text compares a whole binding.
QString describe(const RuleBinding& b)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(b.rule ? b.rule->workType : QStringLiteral("-"), b.rule ? QString::number(b.rule->dayKind) : QStringLiteral("-"),
             b.problem)
        .arg(b.checkInRepeat)
        .arg(b.checkOutRepeat);
}

} // namespace

class TstRuleLookup : public QObject {
    Q_OBJECT

private slots:
    void loadWorkRule_data()
    {
        // The roster condition handed to the lookup: 0, 1 or 2.
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("templates"); // "all" or "no 1교대"
        QTest::addColumn<QString>("roster");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("eventDate");
        QTest::addColumn<bool>("checkOut");
        QTest::addColumn<QString>("binding"); // work type | day kind | problem | in repeat | out repeat
        // A single roster row for the card that covers all of March.
        const QString march = "0000000A 2024-03-01 2024-03-31 주간";
        // 2024-03-05 is a Tuesday, 2024-03-09 a Saturday, 2024-03-10 a Sunday.
        QTest::newRow("condition 2 without 1교대") << 2 << "no 1교대" << march << "2024-03-05" << "2024-03-05" << false
                                                   << "-|-|근무시간|7|7";
        // Condition 2 ignores the roster and binds 1교대; without 1교대 it reports 근무시간 and keeps the
        // repeat values of the binding passed in.
        QTest::newRow("condition 2 ignores the roster") << 2 << "all" << march << "2024-03-05" << "2024-03-05" << false
                                                        << "1교대|0| |0|1";
        // Condition 1 takes a roster row when there is one and falls back to 1교대 otherwise.
        QTest::newRow("condition 1 without roster") << 1 << "all" << "" << "2024-03-05" << "2024-03-05" << false
                                                    << "1교대|0| |0|1";
        QTest::newRow("condition 1 without roster nor 1교대") << 1 << "no 1교대" << "" << "2024-03-05" << "2024-03-05"
                                                             << false << "-|-|근무시간|7|7";
        QTest::newRow("condition 1 with roster") << 1 << "all" << march << "2024-03-05" << "2024-03-05" << false
                                                 << "주간|0| |1|0";
        // Condition 0 needs a roster row; without one it reports 근무편성.
        QTest::newRow("condition 0 without roster") << 0 << "all" << "" << "2024-03-05" << "2024-03-05" << false
                                                    << "-|-|근무편성|7|7";
        QTest::newRow("condition 0 with roster") << 0 << "all" << march << "2024-03-05" << "2024-03-05" << false
                                                 << "주간|0| |1|0";
        // Rows of another card never match.
        QTest::newRow("another card's roster") << 0 << "all" << "0000000B 2024-03-01 2024-03-31 주간" << "2024-03-05"
                                               << "2024-03-05" << false << "-|-|근무편성|7|7";
        // Both ends of the roster range are inclusive, and a one-day range matches its own day.
        QTest::newRow("first day of the range") << 0 << "all" << march << "2024-03-01" << "2024-03-01" << false
                                                << "주간|0| |1|0";
        QTest::newRow("last day of the range") << 0 << "all" << march << "2024-03-31" << "2024-03-31" << false
                                               << "주간|0| |1|0";
        QTest::newRow("a one-day range") << 0 << "all" << "0000000A 2024-03-05 2024-03-05 야간" << "2024-03-05"
                                         << "2024-03-05" << false << "야간|0| |1|1";
        // A check-out on the day after the roster's last day still finds that row through a second
        // query; a check-in does not, and two days after nothing is found.
        QTest::newRow("check-out after the roster's last day")
            << 0 << "all" << "0000000A 2024-03-01 2024-03-05 야간" << "2024-03-06" << "2024-03-06" << true
            << "야간|0| |1|1";
        QTest::newRow("check-in after the roster's last day")
            << 0 << "all" << "0000000A 2024-03-01 2024-03-05 야간" << "2024-03-06" << "2024-03-06" << false
            << "-|-|근무편성|7|7";
        QTest::newRow("check-out two days after the last day")
            << 0 << "all" << "0000000A 2024-03-01 2024-03-05 야간" << "2024-03-07" << "2024-03-07" << true
            << "-|-|근무편성|7|7";
        // For a check-out, condition 1 prefers that ended row to the standard template.
        QTest::newRow("check-out, condition 1 takes the ended row")
            << 1 << "all" << "0000000A 2024-03-01 2024-03-05 야간" << "2024-03-06" << "2024-03-06" << true
            << "야간|0| |1|1";
        // When two rows cover the day, the lower ID wins, which here is the row inserted first.
        QTest::newRow("two covering rows: the lower ID")
            << 0 << "all" << "0000000A 2024-01-01 2024-12-31 야간\n0000000A 2024-03-01 2024-03-31 주간" << "2024-03-05"
            << "2024-03-05" << false << "야간|0| |1|1";
        // Saturday binds the day-kind 1 template of the rostered type; when the type has none of
        // that kind it falls back to day kind 0, and Sunday uses day kind 0.
        QTest::newRow("Saturday template") << 0 << "all" << march << "2024-03-09" << "2024-03-09" << false
                                           << "주간|1| |1|0";
        QTest::newRow("Saturday with only a weekday template")
            << 0 << "all" << "0000000A 2024-03-01 2024-03-31 평일만" << "2024-03-09" << "2024-03-09" << false
            << "평일만|0| |0|0";
        QTest::newRow("Sunday takes the weekday template") << 0 << "all" << march << "2024-03-10" << "2024-03-10"
                                                           << false << "주간|0| |1|0";
        QTest::newRow("standard Saturday template") << 1 << "all" << "" << "2024-03-09" << "2024-03-09" << false
                                                    << "1교대|1| |1|1";
        // The roster row is chosen by day and the day kind by event date: Friday's 주간 row with
        // Saturday's day kind 1 here, and Saturday's 주간 row with Friday's day kind 0 below.
        QTest::newRow("Saturday check-out moved to Friday")
            << 0 << "all" << "0000000A 2024-03-08 2024-03-08 주간\n0000000A 2024-03-09 2024-03-09 야간" << "2024-03-08"
            << "2024-03-09" << true << "주간|1| |1|0";
        QTest::newRow("Friday check-in moved to Saturday")
            << 0 << "all" << "0000000A 2024-03-08 2024-03-08 평일만\n0000000A 2024-03-09 2024-03-09 주간" << "2024-03-09"
            << "2024-03-08" << false << "주간|0| |1|0";
        // A rostered type that has no template reports 근무시간.
        QTest::newRow("roster type without template") << 0 << "all" << "0000000A 2024-03-01 2024-03-31 없는근무"
                                                      << "2024-03-05" << "2024-03-05" << false << "-|-|근무시간|7|7";
        // The rostered text with its trailing space is matched as it stands and finds no template.
        QTest::newRow("work type kept untrimmed") << 0 << "all" << "0000000A 2024-03-01 2024-03-31 '주간 '"
                                                  << "2024-03-05" << "2024-03-05" << false << "-|-|근무시간|7|7";
    }
    void loadWorkRule()
    {
        QFETCH(int, condition);
        QFETCH(QString, templates);
        QFETCH(QString, roster);
        QFETCH(QString, day);
        QFETCH(QString, eventDate);
        QFETCH(bool, checkOut);
        QFETCH(QString, binding);
        // Each row opens its own home and database, so rows share no data.
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.templates(kTemplates));
        if (templates == "no 1교대")
            QVERIFY(fixtures::run("DELETE FROM 전체근무시간 WHERE 근무형식 = '1교대'"));
        QVERIFY(data.roster(roster));
        RuleLookup lookup(core::mainConn(), condition);
        RuleBinding before;
        before.checkInRepeat = before.checkOutRepeat = 7; // what the binding keeps when it binds nothing
        QCOMPARE(describe(lookup.LoadWorkRule("0000000A", day, eventDate, checkOut, before)), binding);
        // The error stays empty whenever the lookup succeeds, whatever it binds.
        QVERIFY(lookup.error().isEmpty());

        // Rows read once for a range answer the same, on the range's edges too.
        for (const auto& [first, last] : {std::pair{day, day}, std::pair{QString("2024-02-01"), QString("2024-04-30")}}) {
            RuleLookup preloaded(core::mainConn(), condition);
            QVERIFY(preloaded.preload(first, last));
            QVERIFY(fixtures::run("DELETE FROM 근무편성")); // nothing is asked of the table any more
            QCOMPARE(describe(preloaded.LoadWorkRule("0000000A", day, eventDate, checkOut, before)), binding);
            QVERIFY(data.roster(roster));
        }
    }

    // A bound template carries every time of its row as stored.
    void boundRowIsWhole()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.templates(R"(
            근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근1시작 야근2시작 야근1시간_확장 야근2시간_확장 조출시작 조출시간 점심시간
            1교대    0       06:00:00 05:59:59 09:00:00 18:00:00 18:30:00 22:00:00 02:00:00       01:30:00       08:30:00 00:20:00 01:00:00
            1교대    0       00:00:01 23:59:59 10:00:00 19:00:00 _        _        _              _              _        _        _
        )"));
        RuleLookup lookup(core::mainConn(), 2);
        // Condition 2 binds 1교대 without a roster; of its two day-kind 0 rows, the one with ID 1 is
        // taken and every time of that row comes back as stored.
        const RuleBinding b = lookup.LoadWorkRule("0000000A", "2024-03-05", "2024-03-05", false);
        QVERIFY(b.rule);
        const WorkRule& r = *b.rule;
        QCOMPARE(r.id, 1);
        QCOMPARE(QStringList({r.windowStart, r.windowEnd, r.shiftStart, r.shiftEnd, r.overtime1Start, r.overtime2Start,
                              r.overtime1Cap, r.overtime2Cap, r.earlyStart, r.earlyCap, r.lunch})
                     .join(' '),
                 QString("06:00:00 05:59:59 09:00:00 18:00:00 18:30:00 22:00:00 02:00:00 01:30:00 08:30:00 00:20:00 01:00:00"));
        QCOMPARE(r.checkInRepeat, 0);
        QCOMPARE(r.checkOutRepeat, 1);
    }

    // A "~" in the fixture stores Null; Null repeat columns bind as 0 and replace the 1 of the
    // binding passed in.
    void nullRepeatRulesReadZero()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.templates("근무형식 평일구분 출근중복 퇴근중복\n1교대 0 ~ ~"));
        RuleLookup lookup(core::mainConn(), 2);
        RuleBinding before;
        before.checkInRepeat = before.checkOutRepeat = 1;
        const RuleBinding b = lookup.LoadWorkRule("0000000A", "2024-03-05", "2024-03-05", false, before);
        QCOMPARE(describe(b), QString("1교대|0| |0|0"));
    }

    // An operator-typed work type is looked up as it stands, quotes and all.
    void typedWorkTypeIsBound()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        // A work type that contains quotes, inserted through bound values.
        const QString typed = "x' OR '1'='1";
        QVERIFY(fixtures::run("INSERT INTO 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) VALUES (?, ?, ?, ?)",
                              {"0000000A", "2024-03-01", "2024-03-31", typed}));
        QVERIFY(data.templates("1교대 0 00:00:01 23:59:59 09:00:00 18:00:00"));
        RuleLookup lookup(core::mainConn(), 0);
        // With no template of exactly that text, the lookup reports 근무시간 and matches no other row.
        QCOMPARE(lookup.LoadWorkRule("0000000A", "2024-03-05", "2024-03-05", false).problem, QString("근무시간"));
        QVERIFY(fixtures::run("INSERT INTO 전체근무시간 (근무형식, 평일구분, 출근시각) VALUES (?, 0, '07:00:00')", {typed}));
        // Once a template carries the same text, the same lookup binds it and reads its start
        // time.
        const RuleBinding b = lookup.LoadWorkRule("0000000A", "2024-03-05", "2024-03-05", false);
        QVERIFY(b.rule);
        QCOMPARE(b.rule->workType, typed);
        QCOMPARE(b.rule->shiftStart, QString("07:00:00"));
    }

    void defaultWorkRule_data()
    {
        QTest::addColumn<QString>("templates");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("bound"); // work type and day kind, "-" for none
        QTest::newRow("weekday") << "all" << "2024-03-05" << "1교대 0";
        QTest::newRow("Saturday") << "all" << "2024-03-09" << "1교대 1";
        QTest::newRow("Sunday") << "all" << "2024-03-10" << "1교대 0";
        // Without 1교대 the first template by ID is taken with day kind 0, even on a Saturday where
        // 주간 also has a day-kind 1 row.
        QTest::newRow("no 1교대: the first by ID") << "no 1교대" << "2024-03-09" << "주간 0";
        // An empty template table gives no rule at all.
        QTest::newRow("empty table") << "none" << "2024-03-05" << "-";
    }
    void defaultWorkRule()
    {
        QFETCH(QString, templates);
        QFETCH(QString, day);
        QFETCH(QString, bound);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        if (templates != "none")
            QVERIFY(data.templates(kTemplates));
        if (templates == "no 1교대")
            QVERIFY(fixtures::run("DELETE FROM 전체근무시간 WHERE 근무형식 = '1교대'"));
        RuleLookup lookup(core::mainConn(), 0);
        const auto r = lookup.LoadDefaultWorkRule(day);
        QCOMPARE(r ? r->workType + " " + QString::number(r->dayKind) : QString("-"), bound);

        // A lookup preloaded for the day answers from its own copy after the template table is
        // emptied.
        RuleLookup preloaded(core::mainConn(), 0);
        QVERIFY(preloaded.preload(day, day));
        QVERIFY(fixtures::run("DELETE FROM 전체근무시간"));
        const auto p = preloaded.LoadDefaultWorkRule(day);
        QCOMPARE(p ? p->workType + " " + QString::number(p->dayKind) : QString("-"), bound);
    }

    // Only the value 1 marks a free commuter; 0, 2, Null and a missing user all read false.
    void freeCommuter_data()
    {
        QTest::addColumn<QString>("users");
        QTest::addColumn<bool>("free");
        QTest::newRow("1") << "0000000A 홍길동 001 1" << true;
        QTest::newRow("0") << "0000000A 홍길동 001 0" << false;
        QTest::newRow("2") << "0000000A 홍길동 001 2" << false;
        QTest::newRow("Null") << "0000000A 홍길동 001 ~" << false;
        QTest::newRow("no user") << "0000000B 김철수 001 1" << false;
    }
    void freeCommuter()
    {
        QFETCH(QString, users);
        QFETCH(bool, free);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        if (users.contains('~')) // an older table, where the column may hold Null
            QVERIFY(fixtures::run("DROP TABLE 사용자관리")
                    && fixtures::run("CREATE TABLE 사용자관리 (카드번호 VARCHAR(8), 사용자명 VARCHAR(20), 부서코드 VARCHAR(3), "
                                     "자유출퇴근 SMALLINT)"));
        QVERIFY(data.users(users));
        RuleLookup lookup(core::mainConn(), 0);
        QCOMPARE(lookup.IsFreeCommuter("0000000A"), free);
    }

    void storedTimes_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("checkIn");
        QTest::addColumn<QString>("checkOut");
        QTest::newRow("both stored") << "0000000A 2024-03-05 08:55:10 18:20:00" << "08:55:10" << "18:20:00";
        QTest::newRow("blank check-in") << "0000000A 2024-03-05 _ 18:20:00" << "" << "18:20:00";
        // Padded short text reads as a time, and a blank reads as empty; "8:55" and "24:00:00" do
        // not parse as times and also read as empty.
        QTest::newRow("fixed-width padding") << "0000000A 2024-03-05 '08:55 ' _" << "08:55:00" << "";
        QTest::newRow("not a time") << "0000000A 2024-03-05 8:55 '24:00:00'" << "" << "";
        QTest::newRow("another day") << "0000000A 2024-03-04 08:55:10 18:20:00" << "" << "";
        QTest::newRow("another card") << "0000000B 2024-03-05 08:55:10 18:20:00" << "" << "";
    }
    void storedTimes()
    {
        QFETCH(QString, rows);
        QFETCH(QString, checkIn);
        QFETCH(QString, checkOut);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.attendance(rows));
        RuleLookup lookup(core::mainConn(), 0);
        // Both times are read for exactly this card and day; other days and other cards are not
        // matched.
        QCOMPARE(lookup.GetStoredCheckIn("0000000A", "2024-03-05"), checkIn);
        QCOMPARE(lookup.GetStoredCheckOut("0000000A", "2024-03-05"), checkOut);
    }

    // A night-shift check-in after midnight whose evening before has no roster row: the moved
    // day, the problem word, no measure, and the repeat rules of the first binding.
    void moveWithoutRoster()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(30, 0);
        QVERIFY(data.templates("근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 출근중복 퇴근중복\n야간 0 19:00:00 18:59:59 "
                               "22:00:00 06:00:00 1 0"));
        // The roster begins on 2024-03-06, so the evening before a 00:40 check-in on that date has
        // no roster row.
        QVERIFY(data.roster("0000000A 2024-03-06 2024-03-31 야간"));
        RuleLookup lookup(core::mainConn(), core::G().gRosterCondition);
        const Punch punch{"0000000A", "2024-03-06", "00:40:00"};
        // On the punch's own date the lookup binds 야간 with repeat values 1 and 0.
        const RuleBinding first = lookup.LoadWorkRule(punch.card, punch.eventDate, punch.eventDate, false);
        QCOMPARE(describe(first), QString("야간|0| |1|0"));
        // neighbourRule asks the lookup about the moved day; 2024-03-05 has no roster, so the
        // result keeps the moved day, measures nothing, reports 근무편성 and keeps the first binding's
        // repeats.
        const CheckInResult r = checkInStep(punch, first, true, lookup.neighbourRule(punch.card, punch.eventDate, false),
                                            MeasureSettings::current());
        QCOMPARE(QStringList({r.workDay, r.eventTime, r.lateness, r.earlyArrival}).join('|'),
                 QString("2024-03-05|00:40:00| | "));
        QCOMPARE(describe(r.binding), QString("-|-|근무편성|1|0"));

        // A check-out the morning after the roster's last day finds that row through the second
        // roster query, moves to the evening before and is measured there.
        const Punch out{"0000000A", "2024-04-01", "07:12:40"};
        // 2024-04-01 is the morning after the roster's last day, 2024-03-31, and a check-out there
        // still binds through the second roster query.
        const RuleBinding outFirst = lookup.LoadWorkRule(out.card, out.eventDate, out.eventDate, true);
        QCOMPARE(describe(outFirst), QString("야간|0| |1|0"));
        // The move lands on 2024-03-31; this template sets no overtime start, so 07:12:40 gives
        // neither early leave nor overtime.
        const CheckOutResult o = checkOutStep(out, outFirst, true, lookup.neighbourRule(out.card, out.eventDate, true),
                                              {}, MeasureSettings::current());
        QCOMPARE(QStringList({o.workDay, o.earlyLeave, o.overtime1, o.binding.problem}).join('|'),
                 QString("2024-03-31| | | "));
    }

    // A lookup whose table is missing logs the failure and answers "nothing found".
    void failedLookupFindsNothing()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.templates(kTemplates));
        // With the roster table gone, the lookup reports 근무편성 with a default binding's repeat
        // values 0 and 0, and its error names the table.
        QVERIFY(fixtures::run("DROP TABLE 근무편성"));
        RuleLookup lookup(core::mainConn(), 0);
        QCOMPARE(describe(lookup.LoadWorkRule("0000000A", "2024-03-05", "2024-03-05", true)), QString("-|-|근무편성|0|0"));
        QVERIFY(lookup.error().contains("근무편성"));
        QVERIFY(fixtures::run("DROP TABLE 사용자관리"));
        // A failed free-commuter lookup answers false and sets an error.
        QCOMPARE(lookup.IsFreeCommuter("0000000A"), false);
        QVERIFY(!lookup.error().isEmpty());
        // The next lookup that succeeds clears the error; with no stored row it answers with an
        // empty text.
        QCOMPARE(lookup.GetStoredCheckIn("0000000A", "2024-03-05"), QString());
        QVERIFY(lookup.error().isEmpty());
    }

    // The fixture builds what the computation reads: the terminals of each use and events that
    // carry the user's name.
    void fixtureEvents()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals());
        QVERIFY(data.users("0000000A 홍길동"));
        QVERIFY(data.events(R"(
            # card    date       time     terminal code
            0000000A 2024-03-05 08:52:10 T01 01
            0000000C 2024-03-05 18:40:00 T03 02
        )"));
        // The standard terminals include exactly three whose use is 1, 2 or 3.
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 단말기정보 WHERE 단말기용도 BETWEEN 1 AND 3").toInt(), 3);
        QCOMPARE(fixtures::scalar("SELECT 사용자명 FROM 신호누적 WHERE 카드번호 = '0000000A'").toString(), QString("홍길동"));
        // A card with no user row gets 미확인 사용자 as its name.
        QCOMPARE(fixtures::scalar("SELECT 사용자명 FROM 신호누적 WHERE 카드번호 = '0000000C'").toString(),
                 QString("미확인 사용자"));
        QCOMPARE(fixtures::scalar("SELECT 발생시각 || 신호내역 FROM 신호누적 WHERE 카드번호 = '0000000C'").toString(),
                 QString("18:40:00 "));
    }
};

// Creates the application object before running the slots.
QTEST_MAIN(TstRuleLookup)
#include "tst_rulelookup.moc"
