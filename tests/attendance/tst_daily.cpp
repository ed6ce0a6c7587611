// The daily computation headless: the golden week worked out by hand, the plain statement-order
// pass on a seeded fixture of every rule shape, recomputing, no punches, a cancel, the daily
// totals, the sites and the saved corrections.
#include "Compute.h"
#include "GoldenWeek.h"
#include "HolidayTie.h"
#include "SeededPeriod.h"

#include "attendance/DailyAttendance.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "core/State.h"
#include "core/db/EventLog.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/StatementOrderPass.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QFile>
#include <QTest>

using attendance::ComputationResult;
using fixtures::AttendanceData;
using fixtures::ScriptedPrompt;
using fixtures::TestHome;
using Outcome = attendance::ComputationResult::Outcome;

namespace {

// Compares two tables line by line, so that a failure names the first row that differs.
#define COMPARE_LINES(actual, expected)                                                                      \
    do {                                                                                                     \
        const QStringList a_ = (actual), e_ = (expected);                                                    \
        for (int i_ = 0; i_ < std::min(a_.size(), e_.size()); ++i_)                                          \
            QCOMPARE(a_.at(i_), e_.at(i_));                                                                  \
        QCOMPARE(a_.size(), e_.size());                                                                      \
    } while (false)

// One row of 근태누적 by card and day, as attendanceTable() reads it.
QString rowOf(const QString& card, const QString& day)
{
    const QStringList rows = fixtures::attendanceTable(QStringLiteral("WHERE 카드번호 = '%1' AND 출근일자 = '%2'").arg(card, day));
    return rows.value(0);
}

// A column of attendanceTable()'s line by name.
QString field(const QString& line, const QString& name)
{
    static const QStringList names{"카드번호", "사용자명", "출근일자", "단말기코드", "출근시각", "출근중복", "퇴근일자",
                                   "퇴근시각", "퇴근중복", "지각시간", "조퇴시간", "야근시간", "심야시간", "결근휴무",
                                   "조기출근", "근무시간", "편집확인", "기본근무", "초과근무", "점심시간", "출퇴근시간"};
    return line.split('|').value(names.indexOf(name), QStringLiteral("<no %1>").arg(name));
}

// The day-shift template the small cases share: 09:00-18:00, lunch 01:00, overtime from 18:30.
const char* const kDayShift = R"(
    근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 야근1시작 조출시작 점심시간 출근중복 퇴근중복
    1교대    0       00:00:01 23:59:59 09:00:00 18:00:00 18:30:00 08:30:00 01:00:00 0        1
    1교대    1       00:00:01 23:59:59 09:00:00 18:00:00 18:30:00 08:30:00 01:00:00 0        1
    야간     0       19:00:00 18:59:59 22:00:00 06:00:00 06:00:00 00:00:00 01:00:00 0        1
)";

} // namespace

class TstDaily : public QObject {
    Q_OBJECT

private slots:
    void goldenWeek()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        ScriptedPrompt prompt;
        const ComputationResult r = testing::compute(golden::kFrom, golden::kTo);
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(prompt.asked.isEmpty());
        const QStringList table = fixtures::attendanceTable();
        COMPARE_LINES(table, golden::expectedRows());
        COMPARE_LINES(testing::problems(r.problems), golden::expectedProblems());
        QVERIFY(testing::numbersRun(r.problems));
        QCOMPARE(testing::badTimeColumn(table), QString());
        QCOMPARE(r.rows, 35);
    }

    void statementOrder_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("dbKind");
        QTest::addColumn<bool>("autoIn");
        QTest::addColumn<bool>("autoOut");
        QTest::newRow("plain") << "" << 10 << 0 << "VORAN" << 0 << "MDB" << false << false;
        QTest::newRow("unit 30, condition 1, corrections, automatic times")
            << "" << 30 << 1 << "VORAN" << 1 << "MDB" << true << true;
        QTest::newRow("unit 1, condition 2, check-out box") << "" << 1 << 2 << "VORAN" << 0 << "MDB" << false << true;
        QTest::newRow("every signal code") << "" << 10 << 1 << "VORAN" << 0 << "SQL" << true << false;
        QTest::newRow("QELM") << "" << 10 << 1 << "QELM" << 0 << "MDB" << false << false;
        QTest::newRow("00455") << "00455" << 10 << 0 << "VORAN" << 0 << "MDB" << false << false;
        QTest::newRow("00544") << "00544" << 10 << 1 << "VORAN" << 0 << "MDB" << false << false;
        QTest::newRow("00390 on the server's codes") << "00390" << 30 << 1 << "VORAN" << 0 << "SQL" << false << false;
        QTest::newRow("00515") << "00515" << 10 << 0 << "VORAN" << 0 << "MDB" << false << false;
        QTest::newRow("00519") << "00519" << 10 << 1 << "VORAN" << 0 << "MDB" << true << true;
        QTest::newRow("80004") << "80004" << 10 << 0 << "VORAN" << 0 << "MDB" << false << false;
    }
    // The engine's rows and list equal those of the plain pass that looks every punch's row up
    // in the table and writes it at once.
    void statementOrder()
    {
        QFETCH(QString, site);
        QFETCH(int, unit);
        QFETCH(int, condition);
        QFETCH(QString, edition);
        QFETCH(int, keep);
        QFETCH(QString, dbKind);
        QFETCH(bool, autoIn);
        QFETCH(bool, autoOut);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(seeded::build(data));
        data.settings(unit, condition, site);
        auto& g = core::G();
        g.gEditionName = edition;
        g.gKeepCorrections = keep;
        g.gDBKind = dbKind;
        QVERIFY(core::checkpointLocalDatabase());
        const QString copy = home.file("Data/Reference.MDB");
        QVERIFY(QFile::copy(home.file("Data/GenDB.MDB"), copy));

        ScriptedPrompt prompt;
        prompt.answer(core::PromptAnswer::Yes);
        const ComputationResult r = testing::compute(seeded::kFrom, seeded::kTo, autoIn, autoOut);
        QCOMPARE(r.outcome, Outcome::Done);
        const QStringList engine = fixtures::attendanceTable();
        QVERIFY(testing::keysUnique(engine));

        core::closeDatabases();
        QVERIFY(core::openLocalDatabase(copy));
        QVector<fixtures::StatementOrderRow> listed;
        QVERIFY(fixtures::runStatementOrderPass({seeded::kFrom, seeded::kTo, autoIn, autoOut, true, {}}, &listed));
        COMPARE_LINES(engine, fixtures::attendanceTable());
        COMPARE_LINES(testing::problems(r.problems), testing::problems(listed));
    }

    // A second run over the same period gives the same rows (but their IDs), one per card and day.
    void recomputeGivesTheSameTable()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(seeded::build(data));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute(seeded::kFrom, seeded::kTo).outcome, Outcome::Done);
        const QStringList first = fixtures::attendanceTable();
        QCOMPARE(testing::compute(seeded::kFrom, seeded::kTo).outcome, Outcome::Done);
        COMPARE_LINES(fixtures::attendanceTable(), first);
        QVERIFY(testing::keysUnique(first));
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 근태누적 WHERE 출근일자 BETWEEN '2024-03-04' AND '2024-03-17'").toInt(),
                 seeded::kUsers * 14);
    }

    // No punch in the period: the message, and the rows of the period stay.
    void noEventsKeepsTheRows()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        QVERIFY(fixtures::run("DELETE FROM 신호누적 WHERE 발생일자 >= '2024-03-04'"));
        const QStringList before = fixtures::attendanceTable();
        ScriptedPrompt prompt;
        const ComputationResult r = testing::compute(golden::kFrom, golden::kTo);
        QCOMPARE(r.outcome, Outcome::NoEvents);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), QString("근태작업에 필요한 자료가 존재하지 않습니다."));
        QCOMPARE(prompt.lastTitle(), QString("자료확인"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(fixtures::attendanceTable(), before);
    }

    // A write that fails part way changes nothing: the delete and the rows before the failing
    // one are rolled back, and the operator is told.
    void failedWriteChangesNothing()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        QVERIFY(fixtures::run("CREATE TRIGGER refuse BEFORE INSERT ON 근태누적 WHEN NEW.카드번호 = '0000000E' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QStringList before = fixtures::attendanceTable();
        ScriptedPrompt prompt;
        const ComputationResult r = testing::compute(golden::kFrom, golden::kTo);
        QCOMPARE(r.outcome, Outcome::Failed);
        QVERIFY(r.error.contains("refused"));
        QCOMPARE(fixtures::attendanceTable(), before);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(prompt.lastText(), QString("근태자료를 처리하지 못했습니다. 작업을 다시 수행하십시오."));
    }

    void cancel_data()
    {
        QTest::addColumn<int>("bar");   // the bar whose step asks for the cancel
        QTest::addColumn<int>("value");
        QTest::newRow("during the punches") << 0 << 20;
        QTest::newRow("during the absence fill") << 1 << 3;
    }
    // A cancel writes nothing; a punch that the links stored during the run is kept.
    void cancel()
    {
        QFETCH(int, bar);
        QFETCH(int, value);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(golden::build(data));
        const QStringList before = fixtures::attendanceTable();
        const int events = fixtures::scalar("SELECT COUNT(*) FROM 신호누적").toInt();
        ScriptedPrompt prompt;
        bool cancelRequested = false;
        bool stored = false;
        attendance::ComputationCallbacks callbacks;
        callbacks.progress = [&](int b, int v, int) {
            if (b == bar && v == value) {
                // What the terminal links do meanwhile, on the same connection.
                stored = core::db::insertSignalEvent({"2024-03-12", "10:00:00", "T01", "01", " ", "0000000A", "김주간"})
                    == core::db::EventInsert::Inserted;
                cancelRequested = true;
            }
        };
        callbacks.yieldAndCheckCancel = [&] { return cancelRequested; };
        const ComputationResult r = testing::compute(golden::kFrom, golden::kTo, false, false, callbacks);
        QCOMPARE(r.outcome, Outcome::Cancelled);
        QVERIFY(stored);
        QCOMPARE(fixtures::attendanceTable(), before);
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 신호누적").toInt(), events + 1);
        QVERIFY(prompt.asked.isEmpty());
        core::db::releaseEventLog();
    }

    void dailyTotals_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("type");   // the roster's work type for 0000000A
        QTest::addColumn<QString>("events"); // of 0000000A
        QTest::addColumn<bool>("autoIn");
        QTest::addColumn<bool>("autoOut");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("expected"); // column=value pairs of that day's row ("_" one blank)
        QTest::newRow("check-in only, check-out box: the scheduled end, 570 - 60")
            << "" << "1교대" << "2024-03-05 08:30:00 T01 01" << false << true << "2024-03-05"
            << "퇴근시각=18:00:00 편집확인=1 근무시간=08:30:00";
        QTest::newRow("check-in only, no box: nothing filled, no work time")
            << "" << "1교대" << "2024-03-05 08:30:00 T01 01" << true << false << "2024-03-05"
            << "퇴근시각=_ 편집확인=0 근무시간=_";
        QTest::newRow("check-out only, check-in box: the scheduled start, 480 - 60")
            << "" << "1교대" << "2024-03-05 17:00:00 T03 02" << true << false << "2024-03-05"
            << "출근시각=09:00:00 편집확인=1 근무시간=07:00:00 조퇴시간=01:00:00";
        QTest::newRow("night: 22:00 to 06:30 the next day, 510 - 60")
            << "" << "야간" << "2024-03-05 22:00:00 T01 01\n2024-03-06 06:30:00 T01 02" << false << false << "2024-03-05"
            << "근무시간=07:30:00 야근시간=00:30:00 초과근무=00:30:00";
        QTest::newRow("early arrival 00:30 and overtime 02:00 make 02:30")
            << "" << "1교대" << "2024-03-05 08:00:00 T01 01\n2024-03-05 20:30:00 T01 02" << false << false << "2024-03-05"
            << "조기출근=00:30:00 야근시간=02:00:00 초과근무=02:30:00 근무시간=11:30:00";
        QTest::newRow("no extra time: one blank")
            << "" << "1교대" << "2024-03-05 09:00:00 T01 01\n2024-03-05 18:00:00 T01 02" << false << false << "2024-03-05"
            << "조퇴시간=00:00:00 초과근무=_ 근무시간=08:00:00";
        QTest::newRow("lunch longer than the day: 00:00:00, not a wrapped time")
            << "" << "1교대" << "2024-03-05 09:00:00 T01 01\n2024-03-05 09:30:00 T01 02" << false << false << "2024-03-05"
            << "근무시간=00:00:00 조퇴시간=08:30:00";
        QTest::newRow("check-out at the check-in's time counts on the next day: 1440 - 60")
            << "" << "1교대" << "2024-03-05 09:00:00 T01 01\n2024-03-05 09:00:00 T03 02" << false << false << "2024-03-05"
            << "근무시간=23:00:00";
        QTest::newRow("00519 Saturday: no work time, the extra time all the same")
            << "00519" << "1교대" << "2024-03-09 08:00:00 T01 01\n2024-03-09 20:00:00 T01 02" << false << true
            << "2024-03-09" << "근무시간=_ 조기출근=00:30:00 야근시간=01:30:00 초과근무=02:00:00";
        QTest::newRow("00519 weekday: work time") << "00519" << "1교대" << "2024-03-05 09:00:00 T01 01\n2024-03-05 18:00:00 T01 02"
                                                  << false << false << "2024-03-05" << "근무시간=08:00:00";
        QTest::newRow("a rule without times: no completed punch")
            << "" << "빈칸" << "2024-03-05 08:30:00 T01 01" << true << true << "2024-03-05"
            << "출퇴근시간=00:00:0000:00:00 퇴근시각=_ 편집확인=0 근무시간=_ 기본근무=00:00:00 점심시간=00:00:00";
        QTest::newRow("00515 completes without the boxes")
            << "00515" << "1교대" << "2024-03-05 08:30:00 T01 01" << false << false << "2024-03-05"
            << "퇴근시각=18:00:00 편집확인=1 근무시간=08:30:00";
    }
    void dailyTotals()
    {
        QFETCH(QString, site);
        QFETCH(QString, type);
        QFETCH(QString, events);
        QFETCH(bool, autoIn);
        QFETCH(bool, autoOut);
        QFETCH(QString, day);
        QFETCH(QString, expected);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 0, site);
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간") && data.templates(kDayShift)
                && data.templates("빈칸 0 _ _ _ _") && data.roster("0000000A 2024-03-01 2024-03-31 " + type));
        QStringList lines;
        for (const QString& e : events.split('\n'))
            lines << "0000000A " + e;
        QVERIFY(data.events(lines.join('\n')));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute("2024-03-04", "2024-03-10", autoIn, autoOut).outcome, Outcome::Done);
        const QString row = rowOf("0000000A", day);
        for (const QString& pair : expected.split(' ')) {
            const QString value = pair.section('=', 1) == "_" ? " " : pair.section('=', 1);
            QCOMPARE(pair.section('=', 0, 0) + "=" + field(row, pair.section('=', 0, 0)), pair.section('=', 0, 0) + "=" + value);
        }
    }

    // Site 00455: the early arrival before 30 minutes ahead of the start goes into 심야시간 with
    // the check-in, and 조기출근 and the scheduled values are not written by the punches.
    void site00455()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 2, "00455");
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간") && data.templates(kDayShift));
        QVERIFY(data.events("0000000A 2024-03-05 07:41:00 T01 01\n0000000A 2024-03-05 18:40:00 T01 02"));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute("2024-03-05", "2024-03-05").outcome, Outcome::Done);
        // 07:41 to the threshold 08:30 is 49 minutes, R 40; the check-out (overtime 18:30→18:40)
        // leaves 심야시간 alone. Work 07:41→18:40 = 659, R 650, no lunch stored.
        QCOMPARE(rowOf("0000000A", "2024-03-05"),
                 golden::row("0000000A", "김주간", "2024-03-05",
                             "term=T01 in=07:41:00 out=18:40:00 ot1=00:10:00 ot2=00:40:00 work=10:50:00 extra=00:50:00"));
    }

    // Sites 00390 and 00544: the time out between the first going-out and the last return of a
    // card and date; a missing time from the rule's scheduled start or end; a return before the
    // going-out, or a missing time without a rule, leaves 심야시간 as it was.
    void goingOut()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 0, "00544");
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간\n0000000B 이야간\n00000009 최자유 001 1")
                && data.templates(kDayShift) && data.roster("0000000A 2024-03-01 2024-03-31 1교대\n0000000B 2024-03-01 2024-03-31 1교대"));
        QVERIFY(data.events(R"(
            0000000A 2024-03-05 08:50:00 T01 01
            0000000A 2024-03-05 12:10:00 T01 03
            0000000A 2024-03-05 12:40:00 T01 03
            0000000A 2024-03-05 13:00:00 T01 04
            0000000A 2024-03-05 13:25:00 T01 04
            0000000A 2024-03-05 18:00:00 T01 02
            0000000A 2024-03-06 08:50:00 T01 01
            0000000A 2024-03-06 13:25:00 T01 04
            0000000A 2024-03-07 08:50:00 T01 01
            0000000A 2024-03-07 14:00:00 T01 03
            0000000A 2024-03-07 13:00:00 T01 04
            0000000A 2024-03-08 08:50:00 T01 01
            0000000A 2024-03-08 16:00:00 T01 03
            0000000B 2024-03-05 09:10:00 T01 01
            0000000B 2024-03-05 10:00:00 T01 03
            00000009 2024-03-05 09:00:00 T01 01
            00000009 2024-03-05 12:00:00 T01 03
            00000009 2024-03-05 12:30:00 T01 04
            00000009 2024-03-06 09:00:00 T01 01
            00000009 2024-03-06 12:30:00 T01 04
        )"));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute("2024-03-04", "2024-03-10").outcome, Outcome::Done);
        const QStringList expected{
            "0000000A 2024-03-05 01:10:00", // first going-out 12:10 to last return 13:25: 75, R 70
            "0000000A 2024-03-06 04:20:00", // no going-out: from 출근시각 09:00 to 13:25: 265, R 260
            "0000000A 2024-03-07  ",        // a return before the going-out: unchanged
            "0000000A 2024-03-08 02:00:00", // no return: to 퇴근시각 18:00: 120
            "0000000B 2024-03-05 08:00:00", // the last group too takes 퇴근시각 (not 근태종료): 10:00→18:00
            "00000009 2024-03-05 00:30:00", // a free commuter with both times needs no rule
            "00000009 2024-03-06  ",        // a missing time and no rule: unchanged
        };
        for (const QString& e : expected)
            QCOMPARE(e.left(20) + field(rowOf(e.left(8), e.mid(9, 10)), "심야시간"), e);
    }

    // Site 00515: an absence becomes a full day of the standard rule, its lunch deducted; a
    // holiday or a free commuter's day is not filled; without any template nothing changes.
    void site00515Absence()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 0, "00515");
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간\n0000000D 최자유 001 1") && data.templates(kDayShift)
                && data.holidays("2024-03-06 창립기념일"));
        QVERIFY(data.events("0000000D 2024-03-05 09:00:00 T01 01"));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute("2024-03-05", "2024-03-06").outcome, Outcome::Done);
        // 09:00→18:00 = 540, less the rule's lunch 60 (the row held none).
        QCOMPARE(rowOf("0000000A", "2024-03-05"),
                 golden::row("0000000A", "김주간", "2024-03-05",
                             "in=09:00:00 out=18:00:00 edit=1 work=08:00:00 base=08:00:00 lunch=01:00:00 "
                             "sched=09:00:0018:00:00"));
        QCOMPARE(field(rowOf("0000000A", "2024-03-06"), "결근휴무"), QString("창립기념일"));
        QCOMPARE(field(rowOf("0000000D", "2024-03-06"), "편집확인"), QString("0"));

        QVERIFY(fixtures::run("DELETE FROM 전체근무시간"));
        QCOMPARE(testing::compute("2024-03-05", "2024-03-06").outcome, Outcome::Done);
        QCOMPARE(rowOf("0000000A", "2024-03-05"), golden::absent("0000000A", "김주간", "2024-03-05", "결근"));
    }

    void reapplyCorrections_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("correctionDay");
        QTest::addColumn<int>("answer"); // PromptAnswer
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("applied");
        QTest::newRow("QELM asks whatever the setting; Yes") << "QELM" << 0 << "2024-03-05" << int(core::PromptAnswer::Yes)
                                                             << true << true;
        QTest::newRow("Orlev_Comp, No") << "Orlev_Comp" << 0 << "2024-03-05" << int(core::PromptAnswer::No) << true << false;
        QTest::newRow("VORAN keeping corrections; Yes") << "VORAN" << 1 << "2024-03-05" << int(core::PromptAnswer::Yes)
                                                        << true << true;
        QTest::newRow("VORAN not keeping: no question") << "VORAN" << 0 << "2024-03-05" << int(core::PromptAnswer::Yes)
                                                        << false << false;
        QTest::newRow("a correction the day after the period") << "QELM" << 0 << "2024-03-06"
                                                               << int(core::PromptAnswer::Yes) << false << false;
    }
    void reapplyCorrections()
    {
        QFETCH(QString, edition);
        QFETCH(int, keep);
        QFETCH(QString, correctionDay);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, applied);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 2);
        core::G().gEditionName = edition;
        core::G().gKeepCorrections = keep;
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간\n0000000B 이야간") && data.templates(kDayShift));
        QVERIFY(data.events("0000000A 2024-03-05 08:52:10 T01 01\n0000000A 2024-03-05 18:07:55 T01 02\n"
                            "0000000B 2024-03-05 09:00:00 T01 01\n0000000A 2024-03-06 09:00:00 T01 01"));
        // Two corrections: one with a 퇴근일자 that is a date, one whose 퇴근일자 is none.
        QVERIFY(data.rows("근태누적수정", QString(R"(
            카드번호 사용자명 출근일자 단말기코드 출근시각 출근중복 퇴근일자   퇴근시각 퇴근중복 지각시간 결근휴무 근무시간 편집확인 출퇴근시간       초과근무 점심시간
            0000000A 고친이름 %1 T99        08:00:00 1        2024-03-06 17:30:00 1        00:10:00 수정     08:30:00 0        01:00:0002:00:00 00:45:00 00:30:00
            0000000B 이야간   %1 T99        09:00:00 0        2024-3-5   19:00:00 0        _        _        09:00:00 2        _                _        01:00:00
        )").arg(correctionDay)));
        ScriptedPrompt prompt;
        prompt.answer(core::PromptAnswer(answer));
        QCOMPARE(testing::compute("2024-03-05", "2024-03-05").outcome, Outcome::Done);
        QCOMPARE(!prompt.asked.isEmpty(), asked);
        if (asked) {
            QCOMPARE(prompt.lastText(), QString("2024-03-05 ~ 2024-03-05 범위내 수정작업이 처리된 자료가 존재합니다. Update 하시겠습니까?"));
            QCOMPARE(prompt.lastTitle(), QString("근태수정자료 Update"));
            QCOMPARE(prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        }
        const QString computed = "term=T01 in=08:52:10 out=18:07:55 work=08:10:00 base=08:00:00 lunch=01:00:00 sched=09:00:0018:00:00";
        if (applied) {
            // Every copied column as saved; 단말기코드 and 출퇴근시간 as computed, 편집확인 2.
            QCOMPARE(rowOf("0000000A", "2024-03-05"),
                     golden::row("0000000A", "고친이름", "2024-03-05",
                                 "term=T01 in=08:00:00 inDup=1 outDay=2024-03-06 out=17:30:00 outDup=1 late=00:10:00 "
                                 "status=수정 work=08:30:00 edit=2 extra=00:45:00 lunch=00:30:00 sched=09:00:0018:00:00"));
            QCOMPARE(field(rowOf("0000000B", "2024-03-05"), "퇴근일자"), QString(" "));
            QCOMPARE(field(rowOf("0000000B", "2024-03-05"), "편집확인"), QString("2"));
        } else {
            QCOMPARE(rowOf("0000000A", "2024-03-05"), golden::row("0000000A", "김주간", "2024-03-05", computed));
        }
        // The computation never writes the saved corrections.
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 근태누적수정").toInt(), 2);
    }

    // On the server every signal code is read: a code that is neither in nor out stores nothing
    // and is not listed; a punch whose time is no time is listed as a rule problem.
    void neitherInNorOut()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(10, 2);
        core::G().gDBKind = "SQL";
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간") && data.templates(kDayShift));
        QVERIFY(data.events(R"(
            0000000A 2024-03-05 09:00:00 T01 01
            0000000A 2024-03-05 12:00:00 T01 03
            0000000A 2024-03-05 25:10:00 T01 02
            0000000A 2024-03-05 18:00:00 T02 00
        )"));
        ScriptedPrompt prompt;
        const ComputationResult r = testing::compute("2024-03-05", "2024-03-05");
        QCOMPARE(r.outcome, Outcome::Done);
        QCOMPARE(testing::problems(r.problems),
                 QStringList({"2024-03-05|09:00:00|0000000A|김주간|출근 ", "2024-03-05|18:00:00|0000000A|김주간|출근 ",
                              "2024-03-05|25:10:00|0000000A|김주간| 근무편성/근무시간점검"}));
        // The in-only terminal's code "00" is a check-in (the repeat rule keeps the first).
        QCOMPARE(field(rowOf("0000000A", "2024-03-05"), "출근시각"), QString("09:00:00"));
        QCOMPARE(field(rowOf("0000000A", "2024-03-05"), "퇴근시각"), QString(" "));
    }

    // Names and statuses are bound as they stand and cut to their columns' 20 bytes.
    void namesAndStatusesFitTheirColumns()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간\n0000000B O'Neil") && data.templates(kDayShift)
                && data.roster("0000000A 2024-03-06 2024-03-31 야간\n0000000B 2024-03-01 2024-03-31 1교대")
                && data.personalHolidays("0000000A 2024-03-05 여름휴가대체\n0000000B 2024-03-05 어린이'날"));
        QVERIFY(data.events(R"(
            카드번호 발생일자 발생시각 단말기코드 신호코드 사용자명
            0000000A 2024-03-06 00:30:00 T01 01 가나다라마바사아자차카
            0000000B 2024-03-05 09:00:00 T01 01 O'Neil
        )"));
        ScriptedPrompt prompt;
        QCOMPARE(testing::compute("2024-03-05", "2024-03-05").outcome, Outcome::Done);
        // The check-in moves to a day without roster on a personal holiday: "근무편성/" and the
        // name make 21 bytes; the cut drops the half of the last character and pads a blank.
        const QString a = rowOf("0000000A", "2024-03-05");
        QCOMPARE(fixtures::scalar("SELECT 결근휴무 FROM 근태누적 WHERE 카드번호 = '0000000A'").toString(),
                 QString("근무편성/여름휴가대 "));
        QCOMPARE(field(a, "사용자명"), QString("가나다라마바사아자차"));
        const QString b = rowOf("0000000B", "2024-03-05");
        QCOMPARE(field(b, "사용자명"), QString("O'Neil"));
        QCOMPARE(field(b, "결근휴무"), QString("어린이'날"));
    }

    // An older database's personal holidays get their counter at start-up, numbered as they were
    // stored, every row kept; of two holidays of a card's day the first stored names the day,
    // through the period's preload and the lookup of one day alike.
    void personalHolidayOfAnOlderDatabase()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, core::db::Stage::Template));
        QVERIFY(holidaytie::storeInOlderTable());
        core::closeDatabases();
        core::Startup start;
        QCOMPARE(start.run(), core::Startup::Outcome::Ready);

        QCOMPARE(holidaytie::readBack(), holidaytie::firstStoredNamesTheDay());
    }

    // The list keeps the newest 32,767 rows, numbered up to 32,767.
    void problemListKeepsTheNewest()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.standardTerminals() && data.users("0000000A 김주간") && data.templates(kDayShift));
        // 32,770 punches of a card without roster, one a second from 00:00:00 on.
        QVERIFY(fixtures::run(R"(
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 32769)
            INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명)
            SELECT '2024-03-05', printf('%02d:%02d:%02d', i / 3600, (i / 60) % 60, i % 60), 'T01', '01', '0000000A', '김주간'
            FROM n)"));
        ScriptedPrompt prompt;
        const ComputationResult r = testing::compute("2024-03-05", "2024-03-05");
        QCOMPARE(r.outcome, Outcome::Done);
        QCOMPARE(r.problems.size(), attendance::kMaxProblemRows);
        // The first three are gone; the rows keep the numbers they were added with, and every
        // row added to the full list is number 32,767.
        QCOMPARE(r.problems.first().time, QString("00:00:03"));
        QCOMPARE(r.problems.first().number, 4);
        QCOMPARE(r.problems.at(32763).number, 32767);
        QCOMPARE(r.problems.last().time, QString("09:06:09"));
        QCOMPARE(r.problems.last().number, 32767);
    }
};

QTEST_MAIN(TstDaily)
#include "tst_daily.moc"
