// The door schedule of site 00544 against a simulated KX1 on the main window's link, with the
// clock pinned and the schedule timer's tick called directly.
#include "LinkFixture.h"
#include "ServerLogs.h"

#include "link/DoorSchedule.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/ByteCommands.h"

using linktest::ClientTerminal;
using linktest::LinkCase;

namespace {

// Every test time falls on the same day, so only the clock part changes between rows. The text
// must be in HH:mm:ss form, or QTime::fromString returns an invalid time.
QDateTime at(const char* time) { return QDateTime(QDate(2025, 3, 7), QTime::fromString(time, "HH:mm:ss")); }

// A site 00544 case with one terminal, A0001, served by the ClientTerminal simulator. The
// constructor does not fail on its own: it stores whether the link came up in up, and every test
// checks that before doing anything else.
struct ScheduleCase {
    ScheduleCase()
    {
        // The clock is pinned before the terminal is added, so the setup runs at a known time.
        // Each test then moves the clock with setNow before it runs the schedule.
        c.home.setNow(at("07:00:00"));
        // Points terminal A0001 at the simulator's local port and passes the device that the
        // simulated terminal reports.
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), t.sim.terminal().device());
        // Starts the connection to the simulator. The wait on the next line depends on this call
        // having been made.
        c.set->FindTermKX1_Socket();
        // qWaitFor keeps polling the lambda until the first entry of gLinkVersion reads 1.05, or
        // until 5000 ms have passed. The result is true only in the first case.
        up = QTest::qWaitFor([] { return core::G().gLinkVersion.value(0) == QLatin1String("1.05"); }, 5000);
    }
    // Inserts one DoorSchedule row. Holiday defaults to 0 and the terminal code to A0001. Rows are
    // added in call order, and twoWindowsSendTwoFramesInOrder expects the frames in that same
    // order.
    static void window(const char* open, const char* close, int holiday = 0, const char* code = "A0001")
    {
        // The values bind positionally, in the column order of the insert.
        LinkCase::exec("Insert Into DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) Values (?, ?, ?, ?)",
                       {code, holiday, open, close});
    }
    // The door frames the terminal received.
    QList<QByteArray> doorFrames() const
    {
        // Everything the simulator received is scanned, link traffic included. Only a 25-byte
        // frame whose third byte is the door command counts as a door frame.
        QList<QByteArray> out;
        for (const QByteArray& f : t.received())
            if (f.size() == 25 && quint8(f.at(2)) == proto::cmd::kDoor)
                out.append(f);
        return out;
    }
    // The memos of the work-log file's "Door Schedule" lines.
    QStringList memos() const
    {
        // The memo is everything from the third ", "-separated field onward. A window memo such as
        // "A0001 / 08:00:00 / 09:00:00 / 1,800" stays whole, because its thousands comma has no
        // space after it.
        QStringList out;
        for (const QString& line : c.logLines("Door Schedule"))
            out.append(line.section(QStringLiteral(", "), 2));
        return out;
    }
    // Returns the schedule owned by the case's set by reference, so tests act on the same object
    // the site timers use.
    links::DoorSchedule& schedule() { return c.set->doorSchedule(); }

    // c is declared before t, so it is built first and destroyed last. The constructor body runs
    // only after both members exist.
    LinkCase c{"00544"};
    ClientTerminal t;
    bool up = false;
};

// Gives the frame's door-1 seconds as text, so the tests compare it against QString values.
QString seconds(const QByteArray& frame) { return QString::number(proto::DoorFrame::parse(links::view(frame))->door1Seconds); }

} // namespace

class TstDoorSchedule : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the pinned time, the window and the seconds expected in the frame. The long
    // window runs from 00:00:10 to 23:59:59, which is 86389 seconds, so 64800 is sent. From
    // 05:59:30 only 64829 seconds are left, and that is sent unchanged. At exactly 09:00:00 the
    // window has ended.
    void aWindowOpensTheDoorUntilItsEnd_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("sent"); // -1: nothing sent
        QTest::newRow("start of the hour") << "08:00:00" << "08:00:00" << "09:00:00" << 3600;
        QTest::newRow("a minute before its end") << "08:59:00" << "08:00:00" << "09:00:00" << 60;
        QTest::newRow("its end") << "09:00:00" << "08:00:00" << "09:00:00" << -1;
        QTest::newRow("a long window") << "00:00:10" << "00:00:01" << "23:59:59" << 64800;
        QTest::newRow("64829 seconds left") << "05:59:30" << "00:00:01" << "23:59:59" << 64829;
        QTest::newRow("64799 seconds left") << "06:00:00" << "00:00:01" << "23:59:59" << 64799;
    }
    void aWindowOpensTheDoorUntilItsEnd()
    {
        QFETCH(QString, now);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(int, sent);
        ScheduleCase s;
        QVERIFY(s.up);
        ScheduleCase::window(qPrintable(open), qPrintable(close));
        s.c.home.setNow(at(qPrintable(now)));
        // Runs the schedule directly, without the timer's tick rule.
        s.schedule().RunDoorSchedule();
        const QString head = "A0001 / " + open + " / " + close;
        if (sent < 0) {
            // Waits 100 ms so that any stray frame has time to arrive before the test asserts that
            // none came. Even then, the window is still logged, ending in "Remote Pass".
            QTest::qWait(100);
            QVERIFY(s.doorFrames().isEmpty());
            QCOMPARE(s.memos(), QStringList{head + " / Remote Pass"});
            return;
        }
        // The frame arrives over the socket asynchronously, so QTRY polls until it is there.
        QTRY_COMPARE(s.doorFrames().size(), 1);
        const QByteArray frame = s.doorFrames().first();
        QCOMPARE(seconds(frame), QString::number(sent));
        // Exactly two memos are written. The first is the window with its seconds in English
        // grouping (3600 gives "3,600"). The second is the hex dump of the frame that was sent.
        QCOMPARE(s.memos(), QStringList({head + " / " + QLocale(QLocale::English).toString(sent),
                                         "A0001 / " + links::hexDump(frame)}));
        // Only the full-hour row checks every byte of the frame.
        if (sent == 3600)
            QCOMPARE(frame, QByteArray::fromHex("410165100E0000100E0000FFFFFFFFFFFFFFFFFFFFFF00137D"));
        // The simulated terminal has to record the door command as well, and its flag must be
        // zero.
        QTRY_VERIFY(s.t.sim.terminal().lastDoor().has_value());
        QCOMPARE(s.t.sim.terminal().lastDoor()->flag, proto::Byte(0));
    }

    // A holiday row for today whose text is empty does not stop the window. A holiday with text
    // stops only windows whose Holiday flag is 0.
    void companyHolidays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("holiday");
        QTest::addColumn<bool>("sent");
        QTest::newRow("holiday row without a text") << "" << 0 << true;
        QTest::newRow("holiday, window not for holidays") << "삼일절" << 0 << false;
        QTest::newRow("holiday, window for holidays") << "삼일절" << 1 << true;
    }
    void companyHolidays()
    {
        QFETCH(QString, text);
        QFETCH(int, holiday);
        QFETCH(bool, sent);
        ScheduleCase s;
        QVERIFY(s.up);
        ScheduleCase::window("08:00:00", "09:00:00", holiday);
        // The holiday is dated the pinned day.
        LinkCase::exec("Insert Into 전체휴일코드 (휴일일자, 휴일내역) Values ('2025-03-07', ?)", {text});
        s.c.home.setNow(at("08:30:00"));
        s.schedule().RunDoorSchedule();
        if (sent) {
            QTRY_COMPARE(s.doorFrames().size(), 1);
            // From 08:30 to 09:00 is 1800 seconds.
            QCOMPARE(seconds(s.doorFrames().first()), QString("1800"));
        } else {
            QTest::qWait(100);
            QVERIFY(s.doorFrames().isEmpty());
            QCOMPARE(s.memos(), QStringList{"A0001 / 08:00:00 / 09:00:00 / Remote Pass"});
        }
    }

    // At 08:30 the 08:00–09:00 window has 1800 seconds left and the 07:30–10:00 window has 5400.
    // The 10:00 window has not opened yet, so two frames are sent, in insertion order.
    void twoWindowsSendTwoFramesInOrder()
    {
        ScheduleCase s;
        QVERIFY(s.up);
        ScheduleCase::window("08:00:00", "09:00:00");
        ScheduleCase::window("07:30:00", "10:00:00");
        ScheduleCase::window("10:00:00", "11:00:00");
        s.c.home.setNow(at("08:30:00"));
        s.schedule().RunDoorSchedule();
        QTRY_COMPARE(s.doorFrames().size(), 2);
        QCOMPARE(seconds(s.doorFrames()[0]), QString("1800"));
        QCOMPARE(seconds(s.doorFrames()[1]), QString("5400"));
    }

    // A pass at second 00 of each minute, or on the 61st tick after the last pass.
    void theTickRule()
    {
        // The 60 ticks at second 30 only count. The 61st tick resets the count to 0 and runs a
        // pass, logged as "Data Check". At 08:11:00 a pass runs on the first tick because the
        // second is 00, and 09:00 minus 08:11 gives 2940 seconds.
        ScheduleCase s;
        QVERIFY(s.up);
        ScheduleCase::window("08:00:00", "09:00:00");
        // The timer handler is called directly, so no real QTimer is involved.
        links::SiteTimers& timers = s.c.set->siteTimers();
        s.c.home.setNow(at("08:10:30"));
        for (int tick = 1; tick <= 60; ++tick)
            timers.tmrSchedule_Timer();
        QCOMPARE(s.schedule().ScheduleTicks, 60);
        QVERIFY(s.c.logLines("Data Check").isEmpty());
        timers.tmrSchedule_Timer();
        QCOMPARE(s.schedule().ScheduleTicks, 0);
        QCOMPARE(s.c.logLines("Data Check").size(), 1);
        QTRY_COMPARE(s.doorFrames().size(), 1);

        s.c.home.setNow(at("08:11:00"));
        timers.tmrSchedule_Timer();
        QCOMPARE(s.c.logLines("Data Check").size(), 2);
        QTRY_COMPARE(s.doorFrames().size(), 2);
        QCOMPARE(seconds(s.doorFrames()[1]), QString("2940"));
    }

    // A failing query sends nothing that minute and is logged; the next minute runs again.
    void aFailingLookupIsLoggedAndTheNextMinuteRunsAgain_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("schedule") << "DoorSchedule" << "MDIMain|RunDoorSchedule";
        QTest::newRow("holidays") << "전체휴일코드" << "MDIMain|GetHolidayText";
    }
    void aFailingLookupIsLoggedAndTheNextMinuteRunsAgain()
    {
        QFETCH(QString, table);
        QFETCH(QString, procedure);
        ScheduleCase s;
        QVERIFY(s.up);
        // ServerLogs is built before the failing tick. Its constructor switches the program to
        // server mode, so the error lands in the comm database, where errors() can read it.
        settingsx::ServerLogs logs(s.c.home);
        ScheduleCase::window("08:00:00", "09:00:00");
        // Renaming the table away makes the lookup of that table fail on the next pass.
        LinkCase::exec(qPrintable("Alter Table " + table + " Rename To " + table + "_away"));
        s.c.home.setNow(at("08:30:00"));
        s.c.set->siteTimers().tmrSchedule_Timer();
        // The error row is written during the tick itself, so it is read back without waiting.
        // Each row names the procedure whose query failed.
        QCOMPARE(logs.errors(), QStringList{procedure});
        QTest::qWait(100);
        QVERIFY(s.doorFrames().isEmpty());

        LinkCase::exec(qPrintable("Alter Table " + table + "_away Rename To " + table));
        // The table is back, and a minute later the window has 29 minutes left, which is 1740
        // seconds.
        s.c.home.setNow(at("08:31:00"));
        s.c.set->siteTimers().tmrSchedule_Timer();
        QTRY_COMPARE(s.doorFrames().size(), 1);
        QCOMPARE(seconds(s.doorFrames().first()), QString("1740"));
    }

    // No frame while a job window holds the terminal's link, or while the link is down.
    void aHeldOrDownLinkGetsNoFrame_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held by a job") << true;
        QTest::newRow("link down") << false;
    }
    void aHeldOrDownLinkGetsNoFrame()
    {
        QFETCH(bool, held);
        ScheduleCase s;
        QVERIFY(s.up);
        ScheduleCase::window("08:00:00", "09:00:00");
        if (held) {
            // The claim has to succeed, or the held case would be testing nothing.
            QVERIFY(links::router().claim("frmEvent", "A0001"));
        } else {
            // Closing the simulator drops the link, and QTRY waits until the state of link 0 is no
            // longer connected.
            s.t.sim.close();
            QTRY_VERIFY(s.c.set->linkState(0) != links::kSockConnected);
        }
        s.c.home.setNow(at("08:30:00"));
        s.schedule().RunDoorSchedule();
        QTest::qWait(100);
        QVERIFY(s.doorFrames().isEmpty());
        // The window memo is still written when no frame can go out.
        QCOMPARE(s.memos(), QStringList{"A0001 / 08:00:00 / 09:00:00 / 1,800"});

        // Only a released hold is re-run. The down case does not reconnect here.
        if (held) {
            links::router().release("frmEvent");
            s.c.home.setNow(at("08:31:00"));
            s.schedule().RunDoorSchedule();
            QTRY_COMPARE(s.doorFrames().size(), 1);
        }
    }

    // value_or(-1) turns "no time" into -1 for the comparison. From 05:59:19 to 23:59:59 is 64840
    // seconds and is kept. One second more gives 64841, which is cut to 64800. A close time that
    // has already passed gives 0, not a negative value.
    void openSeconds_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("seconds"); // -1: no time
        QTest::newRow("64840 passes") << "05:59:19" << "23:59:59" << 64840;
        QTest::newRow("64841 is cut") << "05:59:18" << "23:59:59" << 64800;
        QTest::newRow("passed") << "09:00:01" << "09:00:00" << 0;
        QTest::newRow("close is no time") << "09:00:00" << "9시" << -1;
    }
    void openSeconds()
    {
        QFETCH(QString, now);
        QFETCH(QString, close);
        QFETCH(int, seconds);
        const auto got = links::DoorSchedule::openSeconds(now, close);
        QCOMPARE(got.value_or(-1), seconds);
    }
};

// Builds the application object and runs every private slot. Each _data slot feeds rows to the
// slot of the same name.
QTEST_MAIN(TstDoorSchedule)
#include "tst_doorschedule.moc"
