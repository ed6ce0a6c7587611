// The daily computation on the server (PostgreSQL): the golden week gives the same rows and
// list as on the local file (fixed-width columns come back padded and are read without their
// trailing blanks), and a second run the same table; a cancel writes nothing there either. Two
// personal holidays of a card's day give the name the local file gives.
#include "Compute.h"
#include "GoldenWeek.h"
#include "HolidayTie.h"

#include "core/Database.h"
#include "core/Startup.h"
#include "core/State.h"
#include "core/db/EventLog.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/PgServer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QTest>

using Outcome = attendance::ComputationResult::Outcome;

namespace {
const QString kMain = QStringLiteral("TimeGenDB");
const QString kComm = QStringLiteral("TimeAccDB");
}

class TstAttendanceServer : public QObject {
    Q_OBJECT

    fixtures::PgServer server_;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server_.start(&error), qPrintable(error));
    }
    void cleanupTestCase() { server_.stop(); }

    void init()
    {
        QString error;
        QVERIFY2(server_.recreateDatabase(kMain, &error), qPrintable(error));
        QVERIFY2(server_.runScript(kMain, CHRONAL_BIN_DIR "/chronal3-main.sql", &error), qPrintable(error));
    }

    void goldenWeek()
    {
        fixtures::TestHome home;
        core::G().gDBKind = "SQL";
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login(kMain)));
        fixtures::AttendanceData data;
        QVERIFY(golden::build(data));
        fixtures::ScriptedPrompt prompt;
        const attendance::ComputationResult r = testing::compute(golden::kFrom, golden::kTo);
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(prompt.asked.isEmpty());
        const QStringList table = fixtures::attendanceTable();
        QCOMPARE(table, golden::expectedRows());
        QCOMPARE(testing::problems(r.problems), golden::expectedProblems());
        QCOMPARE(testing::badTimeColumn(table), QString());

        QCOMPARE(testing::compute(golden::kFrom, golden::kTo).outcome, Outcome::Done);
        QCOMPARE(fixtures::attendanceTable(), table);
    }

    void cancelWritesNothing()
    {
        fixtures::TestHome home;
        core::G().gDBKind = "SQL";
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login(kMain)));
        fixtures::AttendanceData data;
        QVERIFY(golden::build(data));
        const QStringList before = fixtures::attendanceTable();
        fixtures::ScriptedPrompt prompt;
        bool cancel = false;
        attendance::ComputationCallbacks callbacks;
        callbacks.progress = [&](int bar, int value, int) {
            if (bar == 1 && value == 10) {
                QVERIFY(core::db::insertSignalEvent({"2024-03-12", "10:00:00", "T01", "01", " ", "0000000A", "김주간"})
                        == core::db::EventInsert::Inserted);
                cancel = true;
            }
        };
        callbacks.yieldAndCheckCancel = [&] { return cancel; };
        QCOMPARE(testing::compute(golden::kFrom, golden::kTo, false, false, callbacks).outcome, Outcome::Cancelled);
        QCOMPARE(fixtures::attendanceTable(), before);
        QCOMPARE(fixtures::scalar("SELECT COUNT(*) FROM 신호누적 WHERE 발생일자 = '2024-03-12'").toInt(), 2);
        core::db::releaseEventLog();
    }

    // A server database prepared before the personal holidays had their counter: the branch's
    // start-up numbers them as they were stored and keeps every row, and the first stored of a
    // card's two holidays names the day through the preload and the one-day lookup alike, as
    // on the local file. Without the counter this server's sort of the day names 병가.
    void personalHolidayOfAnOlderServerDatabase()
    {
        fixtures::TestHome home;
        QString error;
        QVERIFY2(server_.recreateDatabase(kComm, &error), qPrintable(error));
        home.install(QString(), "VORAN", "SQL", "Jisa");
        const core::ServerLogin l = server_.login(kMain);
        home.write("Config.INI", QString("[DBConn]\r\nServerName=%1\r\nMainDB=%2\r\nCommDB=%3\r\nConnID=%4\r\nConnPW=%5\r\n")
                                     .arg(l.server, kMain, kComm, l.user, l.password)
                                     .toUtf8());
        core::G().gDBKind = "SQL";
        QVERIFY(core::openServerDatabase(core::kMainConnection, l));
        QVERIFY(holidaytie::storeInOlderTable());
        core::closeDatabases();
        core::Startup start;
        QCOMPARE(start.run(), core::Startup::Outcome::Ready);

        QCOMPARE(holidaytie::readBack(), holidaytie::firstStoredNamesTheDay());
    }
};

QTEST_MAIN(TstAttendanceServer)
#include "tst_attendance_server.moc"
