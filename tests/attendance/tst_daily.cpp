// The daily computation headless: the golden week worked out by hand, the plain statement-order
// pass on a seeded fixture of every rule shape, recomputing, no punches, a cancel, the daily
// totals, the sites and the saved corrections.
#include "Compute.h"
#include "GoldenWeek.h"
#include "SeededPeriod.h"

#include "attendance/DailyAttendance.h"
#include "core/Database.h"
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
};

QTEST_MAIN(TstDaily)
#include "tst_daily.moc"
