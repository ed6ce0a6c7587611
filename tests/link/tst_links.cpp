// The main window's shared links against simulated terminals on the loopback: building them,
// version check, polling and rebuild, frame completion and routing, real-time events, remote
// door and clock commands, the server-mode peer check, pending jobs and the concentrator.
// Timers are never waited for: the tests call the tick handlers.
#include "LinkFixture.h"

#include "core/Text.h"
#include "link/RealTimeEvents.h"
#include "link/SocketState.h"
#include "link/proto/ByteCommands.h"
#include "termsim/Concentrator.h"
#include "termsim/SimulatedTerminal.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>

using linktest::ClientTerminal;
using linktest::LinkCase;
using linktest::bytes;
using linktest::withCrc;

namespace {

// Returns field 1 of link i's entry in gLinkTermInfo, trimmed; the building tests read each link's
// terminal code this way. An index past the end yields an empty value through QVector::value.
QString code(int i) { return core::GetField(core::G().gLinkTermInfo.value(i), 1).trimmed(); }

// Builds one stored event for card, with signal 0x01 and record type 0x00 unless the caller gives
// others. The clock is fixed so that the row stored from it can be compared with exact date and
// time strings: 2025-03-07 and 08:05:09.
proto::StoredEventRecord eventRecord(quint32 card, int signal = 0x01, int type = 0x00)
{
    proto::StoredEventRecord r;
    r.recordType = proto::Byte(type);
    r.signalCode = proto::Byte(signal);
    // This is the same instant the event tests expect in the 신호누적 and OracleData rows.
    r.clock = proto::BcdClock::from({2025, 3, 7, 8, 5, 9});
    r.card = card;
    return r;
}

// Terminal A0001 of the register on a client link to t; true once the link is up and the
// terminal's version known.
bool linkUp(LinkCase& c, ClientTerminal& t)
{
    // The device number comes from the simulator itself, so a ClientTerminal made for device 2 is
    // registered as device 2 and frames go out with it.
    c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), t.sim.terminal().device());
    c.set->FindTermKX1_Socket();
    // Waits up to 5000 ms for link 0's version to read "1.05". It returns false on timeout, which
    // the callers turn into a test failure through QVERIFY.
    return QTest::qWaitFor([] { return core::G().gLinkVersion.value(0) == QLatin1String("1.05"); }, 5000);
}

// Runs the poll timer of link i up to its next request (5 ticks after the last data).
void tickToRequest(links::LinkSet& set, int i)
{
    // Nothing is sent on the first four ticks; the fifth sends the next request. Tests that call
    // this after a reply therefore get exactly one request per call.
    for (int t = 0; t < 5; ++t)
        set.tmrMain_Timer(i);
}

// Terminal A0001 on a server-mode link, played by the test's own socket; an event collection
// window holds its link.
struct ClaimedLink {
    // The link is built in server mode on a free port, and the test's own QTcpSocket connects as
    // the terminal. Claiming A0001 for "frmEvent" sends every completed frame on that link to
    // events, so the frame tests can count frames and recall requests there.
    ClaimedLink()
    {
        const quint16 port = linktest::freePort();
        // The terminal uses type 2 (server mode), a blank address and device 1.
        c.addTerminal("A0001", 3, 2, " ", port, 1);
        c.set->FindTermKX1_Socket();
        terminal.connectToHost(QHostAddress::LocalHost, port);
        links::router().registerReceiver("frmEvent", &events);
        links::router().claim("frmEvent", "A0001");
    }
    LinkCase c;
    QTcpSocket terminal;
    linktest::ReceiverRecorder events;
};

// This is the exact five-byte request the main window sends first on each new link. Tests compare
// it with what the terminal received.
const QByteArray kVersionRequest1 = bytes({0x41, 0x01, 0x67, 0xED, 0x05});
// This is the five-byte poll sent to device 1 once its version is known.
const QByteArray kPoll1 = bytes({0x41, 0x01, 0x51, 0x78, 0x53});

} // namespace

// Each test builds its own LinkCase, which holds the register, the shared link set, the recorded
// lamps and prompts, and the log. Timers are driven by calling tmrMain_Timer, tmrRcvEndLAN_Timer
// and tmr1Sec_Timer directly.
class TstLinks : public QObject {
    Q_OBJECT
private slots:
    // --- Building ----------------------------------------------------------------------

    void linksFollowTheCodeOrder()
    {
        LinkCase c;
        c.addTerminal("A0003", 3, 1, "127.0.0.1", linktest::freePort(), 3);
        c.addTerminal("A0001", 3, 1, "127.0.0.1", linktest::freePort(), 1);
        c.addTerminal("A0002", 3, 2, " ", linktest::freePort(), 2);
        // Type 0 is serial, so S0001 gets no shared link. B0001 is kind 4 rather than 3, so it is
        // left out as well.
        c.addTerminal("S0001", 3, 0, " ", 0, 4, 1); // serial: no shared link
        c.addTerminal("B0001", 4, 1, "127.0.0.1", linktest::freePort(), 5); // another kind
        c.set->FindTermKX1_Socket();

        auto& g = core::G();
        QCOMPARE(g.gLanTermFound, QString("OK"));
        // Only the three kind-3 terminals on client or server links count, and they are ordered by
        // code rather than by the order they were added. Their device numbers 1, 2 and 3 follow
        // that order.
        QCOMPARE(c.set->linkCount(), 3);
        QCOMPARE(QStringList({code(0), code(1), code(2)}), QStringList({"A0001", "A0002", "A0003"}));
        QCOMPARE(g.gLinkDeviceNo, QVector<int>({1, 2, 3}));
        QCOMPARE(c.set->linkIndexOf("A0002"), 1);
        QCOMPARE(c.set->linkIndexOf("S0001"), links::kNoLink);
        // A0002 is the server-mode terminal (type 2). Nothing connects to it, so its link stays
        // listening.
        QCOMPARE(c.set->linkState(1), int(links::kSockListening));

        c.set->closeAll();
        // Closing leaves one slot behind, just as a register with no network terminal does.
        QCOMPARE(c.set->linkCount(), 1);
        QCOMPARE(g.gLanTermFound, QString());
        // Closing turns every lamp off, one entry for each of the three links.
        QCOMPARE(c.dash.lamps.size(), 3);
        QVERIFY(!c.dash.lampOn("A0001") && !c.dash.lampOn("A0002") && !c.dash.lampOn("A0003"));
    }

    void anEmptyRegisterBuildsNoLink()
    {
        LinkCase c;
        c.addTerminal("S0001", 3, 0, " ", 0, 1, 1);
        c.set->FindTermKX1_Socket();
        auto& g = core::G();
        QCOMPARE(g.gLanTermFound, QString());
        QCOMPARE(c.set->linkCount(), 1);
        QCOMPARE(g.gLinkTermInfo.size(), 1);
        // The single slot that remains with no terminal is closed and never listening.
        QCOMPARE(c.set->linkState(0), int(links::kSockClosed));
        c.set->closeAll();
        QVERIFY(c.dash.lamps.isEmpty());
    }

    void aDuplicateServerPortIsToldOnce()
    {
        LinkCase c;
        const quint16 port = linktest::freePort();
        // Both terminals ask for the same server port. Only the first can listen on it.
        c.addTerminal("A0001", 3, 2, " ", port);
        c.addTerminal("A0002", 3, 2, " ", port);
        c.set->FindTermKX1_Socket();
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastText(), links::kDuplicatePortText);
        QCOMPARE(c.prompt.lastTitle(), links::kDuplicatePortTitle);
        QCOMPARE(c.prompt.asked.first().icon, core::PromptIcon::Critical);
        QCOMPARE(c.set->linkState(0), int(links::kSockListening));
        // The second link does not reach the listening state because the port is already taken.
        QVERIFY(c.set->linkState(1) != links::kSockListening);

        // Its rebuilds keep trying, without a message each time.
        for (int t = 0; t < 40; ++t)
            c.set->tmrMain_Timer(1);
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.logLines("시간초과||Main").size(), 1);
    }

    void aPortThatIsNoNumberGetsNoLink_data()
    {
        QTest::addColumn<QVariant>("port");
        QTest::newRow("text") << QVariant("50a1");
        // Zero and 70000 are numbers, but they fall outside the range of a TCP port, so they are
        // refused like text.
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("too large") << QVariant(70000);
    }
    void aPortThatIsNoNumberGetsNoLink()
    {
        QFETCH(QVariant, port);
        LinkCase c;
        // The port is passed as a QVariant so that the text row reaches the register as text.
        c.addTerminal("A0001", 3, 2, " ", port);
        c.set->FindTermKX1_Socket();
        QCOMPARE(c.set->linkCount(), 1);
        QCOMPARE(c.set->linkState(0), int(links::kSockClosed));
        QCOMPARE(c.logLines("단말기PORT 오류").size(), 1);
    }

    // A stored device number that no frame carries (300 would go out as its low byte, 44): the
    // terminal gets no link and no remote command, and the logs and the operator are told why.
    void aDeviceNumberAboveAByteGetsNoLinkAndNoCommand_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("client link") << false;
        QTest::newRow("serial port") << true;
    }
    void aDeviceNumberAboveAByteGetsNoLinkAndNoCommand()
    {
        QFETCH(bool, serial);
        linktest::SerialTerminal pty;
        LinkCase c;
        std::unique_ptr<ClientTerminal> net;
        termsim::SimulatedTerminal* sim = nullptr;
        if (serial) {
            // The serial row needs a pseudo-terminal pair. Without socat the row is skipped rather
            // than failed.
            if (!pty.start(5, 44))
                QSKIP("socat could not make a pseudo-terminal pair");
            sim = pty.sim.get();
            // Device 300 is stored for the serial terminal, while the simulated terminal answers
            // as 44.
            c.addTerminal("A0001", 3, 0, " ", 0, 300, 5);
        } else {
            // Here the network terminal answers as device 44 and is registered as 300.
            net = std::make_unique<ClientTerminal>(44);
            sim = &net->sim;
            c.addTerminal("A0001", 3, 1, "127.0.0.1", net->port(), 300);
        }
        QSignalSpy requests(sim, &termsim::SimulatedTerminal::requestReceived);
        QSignalSpy connects(sim, &termsim::SimulatedTerminal::linkUp);
        c.set->FindTermKX1_Socket();
        if (!serial) {
            // The serial row has no shared link, so only the client row checks the link state and
            // the refusal log.
            QCOMPARE(c.set->linkState(0), int(links::kSockClosed));
            QCOMPARE(c.logLines("Conn||기기번호 오류 : 300").size(), 1);
        }
        c.set->Remote_Start("DOOR", "A0001");
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
        QCOMPARE(c.prompt.lastText(),
                 QString("단말기 [A0001]의 기기번호가 300입니다. 기기번호는 0부터 255까지만 사용할 수 있습니다.\r\n"
                         "단말기정보에서 기기번호를 변경후 다시 작업을 수행하십시오."));
        // No owner is set on the terminal and no message timer is started, which shows the command
        // stopped before any frame was built.
        QVERIFY(links::router().ownerOf("A0001").isEmpty());
        QCOMPARE(c.dash.msgEndStarts, 0);
        if (!serial) {
            // Its poll ticks find no link to poll.
            for (int t = 0; t < 5; ++t)
                c.set->tmrMain_Timer(0);
        }
        // A 300 ms wait gives any stray request or connect time to reach the simulator before both
        // spies are checked.
        QTest::qWait(300);
        QVERIFY(requests.isEmpty());
        if (!serial)
            QVERIFY(connects.isEmpty());
    }

    // --- Version check, polling, rebuild ----------------------------------------------------

    void versionAtConnectOrAccept_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("client") << 1;
        QTest::newRow("server") << 2;
    }
    void versionAtConnectOrAccept()
    {
        QFETCH(int, type);
        LinkCase c;
        ClientTerminal t;
        // In client mode the link connects to the simulator's own listening port. In server mode
        // it listens on a free port, and the simulator is closed and then dials in.
        const quint16 port = type == 1 ? t.port() : linktest::freePort();
        c.addTerminal("A0001", 3, type, "127.0.0.1", port);
        c.set->FindTermKX1_Socket();
        if (type == 2) {
            t.sim.close();
            t.sim.connectTo("127.0.0.1", port, 100);
        }
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        QCOMPARE(t.received().value(0), kVersionRequest1);
        QVERIFY(c.dash.lampOn("A0001"));
        QVERIFY(c.set->isConnected("A0001"));
        QCOMPARE(c.logLines("Main Version Check OK").size(), 1);
        // Client and server links log their connection under different texts, and each logs it
        // once.
        QCOMPARE(c.logLines(type == 1 ? "Conn||Connect : " : "Conn||Request : ").size(), 1);
    }

    void aSilentTerminalIsRebuiltAfterFortyTicks()
    {
        LinkCase c;
        ClientTerminal t;
        QSignalSpy ups(&t.sim, &termsim::SimulatedTerminal::linkUp);
        // A silent terminal accepts the connection but never answers, so the version stays
        // unknown.
        t.sim.terminal().faults().silent = true;
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port());
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));
        // The version request goes out as soon as the connection is made, before any tick.
        QTRY_COMPARE(t.requests.size(), 1);

        for (int tick = 1; tick < 40; ++tick)
            c.set->tmrMain_Timer(0);
        // Until the version is known every poll asks for it.
        QTRY_COMPARE(t.requests.size(), 8);
        for (const QByteArray& r : t.received())
            QCOMPARE(r, kVersionRequest1);
        QVERIFY(c.logLines("시간초과||Main").isEmpty());

        // The fortieth tick with no data rebuilds the link. It logs the timeout once, turns the
        // lamp off and resets the tick count to 0.
        c.set->tmrMain_Timer(0);
        QCOMPARE(c.logLines("시간초과||Main").size(), 1);
        QCOMPARE(c.dash.lamps.last(), qMakePair(QString("A0001"), false));
        QCOMPARE(core::G().gLinkTicks.value(0), 0);
        // The simulator then sees a second connection, the one made by the rebuild.
        QTRY_COMPARE(ups.size(), 2);
    }

    void aTerminalThatClosesTheLinkIsConnectedAgain()
    {
        LinkCase c;
        ClientTerminal t;
        QVERIFY(linkUp(c, t));
        QSignalSpy ups(&t.sim, &termsim::SimulatedTerminal::linkUp);
        // The lamps are cleared so that only the changes caused by the drop are counted.
        c.dash.lamps.clear();
        t.sim.dropLink();
        QTRY_COMPARE(ups.size(), 1);
        // Off at the close, on again with the next version reply.
        QTRY_COMPARE(c.dash.lamps.size(), 2);
        QCOMPARE(c.dash.lamps.first(), qMakePair(QString("A0001"), false));
        QCOMPARE(c.dash.lamps.last(), qMakePair(QString("A0001"), true));
        QCOMPARE(c.logLines("Main Version Check OK").size(), 2);
    }

    void aPolledTerminalIsNeverRebuilt()
    {
        LinkCase c;
        ClientTerminal t;
        QVERIFY(linkUp(c, t));

        for (int round = 0; round < 12; ++round) {
            tickToRequest(*c.set, 0);
            QTRY_COMPARE(core::G().gLinkTicks.value(0), 0); // the poll's reply came
        }
        QVERIFY(c.logLines("시간초과||Main").isEmpty());
        const QList<QByteArray> got = t.received();
        // The count is one version request plus twelve polls, one per round. Each reply resets the
        // tick count, so the fortieth tick is never reached.
        QCOMPARE(got.size(), 13);
        for (int i = 1; i < got.size(); ++i)
            QCOMPARE(got[i], kPoll1);
        QVERIFY(c.dash.lampOn("A0001"));
    }

    // --- Frame completion and routing ------------------------------------------------------

    void aReplyInPiecesReachesItsOwnerOnce_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("one byte") << 1;
        QTest::newRow("seven bytes") << 7;
        QTest::newRow("100 bytes") << 100;
        QTest::newRow("whole") << 449;
    }
    void aReplyInPiecesReachesItsOwnerOnce()
    {
        QFETCH(int, piece);
        LinkCase c;
        const quint16 port1 = linktest::freePort(), port2 = linktest::freePort();
        c.addTerminal("A0001", 3, 2, " ", port1, 1);
        c.addTerminal("A0002", 3, 2, " ", port2, 2);
        c.set->FindTermKX1_Socket();
        QTcpSocket t1, t2;
        t1.connectToHost(QHostAddress::LocalHost, port1);
        t2.connectToHost(QHostAddress::LocalHost, port2);
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));
        QTRY_COMPARE(c.set->linkState(1), int(links::kSockConnected));

        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        QVERIFY(links::router().claim("frmEvent", "A0001"));

        // A page of user records: 449 bytes.
        QByteArray page = bytes({0x42, 0x01, 0x73});
        for (int i = 0; i < 444; ++i)
            page.append(char(i * 7 + 1));
        page[7] = 0x10;
        page = withCrc(page);
        QCOMPARE(page.size(), 449);

        // The page is written in pieces of the row's size. For example, with 100 bytes the pieces
        // end at 100, 200, 300, 400 and 449.
        for (int at = 0; at < page.size(); at += piece) {
            t1.write(page.mid(at, piece));
            const int expected = qMin<int>(at + piece, page.size());
            // After each piece the test waits until the link holds all bytes sent so far. The last
            // piece is the exception: the buffer empties as the frame completes, so a delivered
            // frame also ends the wait.
            QVERIFY(QTest::qWaitFor([&] { return c.set->receivedCount(0) == expected || !events.frames.isEmpty(); }));
        }
        QCOMPARE(events.frames.size(), 1);
        QCOMPARE(events.frames.first(), page);
        // The receive count is back to zero once the frame has been handed on.
        QCOMPARE(c.set->receivedCount(0), 0);
        // User records are logged by command, length and CRC verdict, never by their bytes.
        QCOMPARE(c.logLines("CRC OK||Cmd=73 Len=449 CRC OK").size(), 1);
        QVERIFY(c.logLines("CRC OK||" + QString::fromLatin1(page.toHex().toUpper().left(40))).isEmpty());

        // The same reply on another terminal's link is not this window's.
        QByteArray other = page;
        // Byte 1 is set to 2, the device number A0002 was given. The CRC is then rebuilt over the
        // first 447 bytes, so the frame is still valid but belongs to the other link.
        other[1] = 0x02;
        other = withCrc(other.left(447));
        t2.write(other);
        QTRY_COMPARE(c.logLines("CRC OK||Cmd=73 Len=449 CRC OK").size(), 2);
        // The frame is logged on the other link, but no second frame reaches frmEvent, because
        // that window only claimed A0001.
        QCOMPARE(events.frames.size(), 1);

        // A bad CRC is logged, and the window asked to repeat its request.
        QByteArray bad = page;
        // Flipping bits in the last byte, which is part of the CRC, makes the check fail.
        bad[448] = char(bad[448] ^ 0x5A);
        t1.write(bad);
        // A failed CRC delivers no frame. Instead the claiming window gets one recall.
        QTRY_COMPARE(events.recalls, 1);
        QCOMPARE(events.frames.size(), 1);
        QCOMPARE(c.logLines("CRC Fail||Cmd=73 Len=449 CRC Fail").size(), 1);
        QVERIFY(c.logLines("CRC Fail||" + QString::fromLatin1(bad.toHex().toUpper().left(40))).isEmpty());
    }

    void framesThatDoNotFitAreDroppedAndLogged_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("log");
        // An error answer to an event read ends by silence and is a frame of its own.
        QTest::newRow("error answer") << withCrc(bytes({0x42, 0x01, 0x83, 0, 0, 0, 0, 3})) << "CRC OK||";
        QTest::newRow("first byte 0") << bytes({0x00, 0x42, 0x01, 0x67, 0x00, 0x00}) << "Frame Drop||";
        QTest::newRow("first byte not B") << bytes({0x41, 0x01, 0x67, 0x12, 0x34, 0x56, 0x78}) << "Frame Drop||";
        QTest::newRow("three bytes") << bytes({0x42, 0x01, 0x7A}) << "Frame Drop||";
    }
    void framesThatDoNotFitAreDroppedAndLogged()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, log);
        ClaimedLink k;
        LinkCase& c = k.c;
        QTcpSocket& t = k.terminal;
        linktest::ReceiverRecorder& events = k.events;
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));

        t.write(frame);
        // The test waits until every byte of the frame is buffered before ending it with the
        // receive-end ticks.
        QTRY_COMPARE(c.set->receivedCount(0), frame.size());
        // Three receive-end ticks are enough to close or drop any of these frames.
        for (int tick = 0; tick < 3; ++tick)
            c.set->tmrRcvEndLAN_Timer(0);
        QCOMPARE(c.set->receivedCount(0), 0);
        // Each frame is logged by its full hex bytes, in upper case, after the verdict prefix.
        QCOMPARE(c.logLines(log + QString::fromLatin1(frame.toHex().toUpper())).size(), 1);
        QCOMPARE(events.frames.size(), log == "CRC OK||" ? 1 : 0);
        // A dropped frame asks the window to repeat its request, while a completed one does not.
        QCOMPARE(events.recalls, log == "CRC OK||" ? 0 : 1);
    }

    // A reply whose length is known waits through any pause for its rest; the start of one whose
    // rest never comes is given up, and logged, when the next request goes out.
    void aFrameOfKnownLengthWaitsForItsRest()
    {
        ClaimedLink k;
        links::LinkSet& set = *k.c.set;
        QTRY_COMPARE(set.linkState(0), int(links::kSockConnected));

        // This clock reply is 11 bytes, nine plus the two CRC bytes. Only the first five are
        // written at first.
        const QByteArray clock = withCrc(bytes({0x42, 0x01, 0x63, 0x25, 0x03, 0x07, 0x08, 0x05, 0x09}));
        k.terminal.write(clock.left(5));
        QTRY_COMPARE(set.receivedCount(0), 5);
        // Twenty receive-end ticks do not end a frame whose length is already known. The five
        // bytes stay buffered.
        for (int tick = 0; tick < 20; ++tick)
            set.tmrRcvEndLAN_Timer(0);
        QCOMPARE(set.receivedCount(0), 5);
        QVERIFY(k.events.frames.isEmpty());
        k.terminal.write(clock.mid(5));
        QTRY_COMPARE(k.events.frames.size(), 1);
        QCOMPARE(k.events.frames.first(), clock);
        QCOMPARE(k.c.logLines("CRC OK||" + QString::fromLatin1(clock.toHex().toUpper())).size(), 1);

        // The partial frame is sent again to show what happens when a request goes out over it.
        k.terminal.write(clock.left(5));
        QTRY_COMPARE(set.receivedCount(0), 5);
        // Sending on the link throws away the unfinished bytes and logs them as a dropped frame.
        QVERIFY(set.sendOnLink(0, kPoll1));
        QCOMPARE(set.receivedCount(0), 0);
        QCOMPARE(k.c.logLines("Frame Drop||" + QString::fromLatin1(clock.left(5).toHex().toUpper())).size(), 1);
        // A frame given up at a send asks for no recall, unlike the frames dropped by the
        // receive-end timer.
        QCOMPARE(k.events.recalls, 0);
        QCOMPARE(k.events.frames.size(), 1);
    }

    void twoRepliesInOnePieceAreTwoFrames()
    {
        ClaimedLink k;
        LinkCase& c = k.c;
        QTcpSocket& t = k.terminal;
        linktest::ReceiverRecorder& events = k.events;
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));

        // The count reply is six bytes and the clock reply is eleven. Adding the first four bytes
        // of another clock reply makes a 21-byte write.
        const QByteArray count = withCrc(bytes({0x42, 0x01, 0x62, 0x01}));
        const QByteArray clock = withCrc(bytes({0x42, 0x01, 0x63, 0x25, 0x03, 0x07, 0x08, 0x05, 0x09}));
        t.write(count + clock + clock.left(4));
        QTRY_COMPARE(events.frames.size(), 2);
        QCOMPARE(events.frames, QList<QByteArray>({count, clock}));
        // The two complete replies come out as separate frames in order, and the four trailing
        // bytes wait in the buffer.
        QCOMPARE(c.set->receivedCount(0), 4);
        t.write(clock.mid(4));
        QTRY_COMPARE(events.frames.size(), 3);
    }

    // --- Real-time events ------------------------------------------------------------------

    void aPushedEventIsStoredAndAcknowledged_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("replyDevice");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("registered card") << true << 1 << 1 << true;
        QTest::newRow("card not on the terminal") << false << 1 << 0 << true;
        // The terminal answers as device 7 while it is registered as 1. Its event is neither
        // stored nor acknowledged, and "Device Fail||" is logged.
        QTest::newRow("another device") << true << 7 << 0 << false;
    }
    void aPushedEventIsStoredAndAcknowledged()
    {
        QFETCH(bool, registered);
        QFETCH(int, replyDevice);
        QFETCH(int, rows);
        QFETCH(bool, acknowledged);
        // The LinkCase is built with 00544, the value this group of event tests runs under.
        LinkCase c("00544");
        ClientTerminal t;
        // deviceOverride makes the simulator reply with another device number than its own.
        if (replyDevice != 1)
            t.sim.terminal().faults().deviceOverride = proto::Byte(replyDevice);
        // The event is queued before the link comes up, so it waits for the first poll that asks
        // for it.
        t.sim.terminal().queueEvent(eventRecord(0x1234ABCD), proto::Byte(5));
        if (registered)
            c.registerCard("A0001", "1234ABCD", "홍길동");
        QVERIFY(linkUp(c, t));

        tickToRequest(*c.set, 0);
        QTRY_COMPARE(c.logLines("Signal||42").size(), 1);
        // After the version reply the terminal's clock was set, then the event asked for.
        QCOMPARE(c.logLines("Main RTC Set").size(), 1);
        // This five-byte frame must have been sent after the version reply, as the comment above
        // describes.
        QVERIFY(t.received().contains(bytes({0x41, 0x00, 0x87, 0xF2, 0xCB})));
        if (acknowledged)
            QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
        else
            QTest::qWait(100);
        QCOMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(acknowledged ? 1 : 0));
        // The acknowledgement is a six-byte frame carrying the event's sequence byte, 5.
        QCOMPARE(t.received().contains(withCrc(bytes({0x41, 0x01, 0x88, 0x05}))), acknowledged);
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), rows);
        if (rows == 1) {
            QSqlQuery q(core::mainConn());
            QVERIFY(q.exec("SELECT 발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명 FROM 신호누적"));
            QVERIFY(q.next());
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << q.value(i).toString();
            // The blank 신호내역 and the user name come from the registered card. Date and time are
            // the record's fixed clock.
            QCOMPARE(row, QStringList({"2025-03-07", "08:05:09", "A0001", "01", " ", "1234ABCD", "홍길동"}));
        }
        // The device-mismatch log appears only in the row where the reply device differs.
        QCOMPARE(c.logLines("Device Fail||").isEmpty(), replyDevice == 1);
        QVERIFY(core::G().gSignalRequest);
    }

    void site00543QueuesCheckInsAndOuts_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("queued");
        // Under 00543 the signals 0x01 and 0x02 are also queued into OracleData, while 0x03 is
        // only stored.
        QTest::newRow("check-in") << true << 0x01 << 1 << 1;
        QTest::newRow("check-out") << true << 0x02 << 1 << 1;
        QTest::newRow("another signal") << true << 0x03 << 1 << 0;
        // An unregistered card stores nothing, and "미등록 사용자" is logged once.
        QTest::newRow("unregistered card") << false << 0x01 << 0 << 0;
    }
    void site00543QueuesCheckInsAndOuts()
    {
        QFETCH(bool, registered);
        QFETCH(int, signal);
        QFETCH(int, rows);
        QFETCH(int, queued);
        LinkCase c("00543");
        ClientTerminal t;
        t.sim.terminal().queueEvent(eventRecord(0x1234ABCD, signal), proto::Byte(5));
        if (registered)
            c.registerCard("A0001", "1234ABCD", "홍길동");
        QVERIFY(linkUp(c, t));

        tickToRequest(*c.set, 0);
        // Every row acknowledges its event, including those that store or queue nothing.
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), rows);
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM OracleData"), queued);
        if (queued) {
            QSqlQuery q(core::mainConn());
            QVERIFY(q.exec("SELECT CardNO, EventDate, EventTime, EventMode FROM OracleData") && q.next());
            // EventMode is "0" followed by the signal number, so signal 1 gives "01" and signal 2
            // gives "02".
            QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}),
                     QStringList({"1234ABCD", "2025-03-07", "08:05:09", QString("0%1").arg(signal)}));
        }
        QCOMPARE(c.logLines("미등록 사용자").size(), registered ? 0 : 1);
    }

    void aRepeatedEventIsStoredOnce()
    {
        LinkCase c("00544");
        ClientTerminal t;
        c.registerCard("A0001", "1234ABCD", "홍길동");
        QVERIFY(linkUp(c, t));

        // The same event with the same sequence byte, then with another one.
        const proto::Byte sequences[] = {5, 5, 6};
        // Each round queues one event and polls once. The acknowledgement count rises by one per
        // round whether or not the event was stored.
        for (std::size_t n = 0; n < 3; ++n) {
            t.sim.terminal().queueEvent(eventRecord(0x1234ABCD), sequences[n]);
            tickToRequest(*c.set, 0);
            QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), n + 1);
        }
        // Three events are acknowledged but only one row is stored, and "중복신호처리" is logged once.
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 1);
        QCOMPARE(c.logLines("중복신호처리").size(), 1);
    }

    void aFailedStoreLeavesTheEventToBeSentAgain()
    {
        LinkCase c("00544");
        ClientTerminal t;
        c.registerCard("A0001", "1234ABCD", "홍길동");
        t.sim.terminal().queueEvent(eventRecord(0x1234ABCD), proto::Byte(9));
        QVERIFY(linkUp(c, t));

        // A trigger makes every insert into 신호누적 abort, which stands in for a failing store.
        LinkCase::exec("CREATE TRIGGER refuse BEFORE INSERT ON 신호누적 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        tickToRequest(*c.set, 0);
        QTRY_COMPARE(c.logLines("Signal||42").size(), 1);
        QTest::qWait(100);
        // A failed store sends no acknowledgement, so the terminal keeps the event. The last
        // sequence stays at 0, so the retry is not taken for a repeat.
        QCOMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(0));
        QCOMPARE(core::G().gLinkLastSeq.value(0), 0);

        LinkCase::exec("DROP TRIGGER refuse");
        // With the trigger dropped, the next poll gets the same event again, and this time it is
        // stored and acknowledged.
        tickToRequest(*c.set, 0);
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
        QCOMPARE(t.sim.terminal().resentEvents(), std::size_t(1));
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 1);
        // The last sequence takes the value 9 only after a successful store.
        QCOMPARE(core::G().gLinkLastSeq.value(0), 9);
    }

    // The sequence byte of the last event counts a repeat only for the same record on the same
    // connection: a terminal that restarted (or another one at the address) may begin its count
    // anywhere, and the event log's own duplicate test keeps true repeats out.
    void theLastSequenceByteAfterAReconnect_data()
    {
        QTest::addColumn<bool>("sameRecord");
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("repeats");
        QTest::newRow("same record, same connection") << true << false << 1 << 1;
        QTest::newRow("another record, same connection") << false << false << 2 << 0;
        QTest::newRow("another record after a reconnect") << false << true << 2 << 0;
        // After a reconnect the last sequence is 0, so the same record is not counted as a
        // sequence repeat. It is still stored only once.
        QTest::newRow("same record after a reconnect") << true << true << 1 << 0;
    }
    void theLastSequenceByteAfterAReconnect()
    {
        QFETCH(bool, sameRecord);
        QFETCH(bool, reconnect);
        QFETCH(int, rows);
        QFETCH(int, repeats);
        LinkCase c("00544");
        ClientTerminal t;
        c.registerCard("A0001", "1234ABCD", "홍길동");
        t.sim.terminal().queueEvent(eventRecord(0x1234ABCD, 0x01), proto::Byte(5));
        QVERIFY(linkUp(c, t));
        tickToRequest(*c.set, 0);
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
        QCOMPARE(core::G().gLinkLastSeq.value(0), 5);

        if (reconnect) {
            t.sim.dropLink();
            // The second "Conn||Connect : " log and a fresh version show the link came back. Its
            // last sequence is reset to 0.
            QTRY_COMPARE(c.logLines("Conn||Connect : ").size(), 2);
            QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
            QCOMPARE(core::G().gLinkLastSeq.value(0), 0);
        }
        // The second event reuses sequence byte 5 in every row. Only the record and the connection
        // differ.
        t.sim.terminal().queueEvent(eventRecord(0x1234ABCD, sameRecord ? 0x01 : 0x02), proto::Byte(5));
        tickToRequest(*c.set, 0);
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(2));
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), rows);
        QCOMPARE(c.logLines("중복신호처리").size(), repeats);
        // In all four rows the last sequence ends at 5, the byte of the event just handled.
        QCOMPARE(core::G().gLinkLastSeq.value(0), 5);
    }

    // Another program holds the database's write lock for 10 s: the events wait in the terminal,
    // unacknowledged, and are stored and acknowledged once the lock is gone; meanwhile the
    // program goes on (each store gives up after a short wait instead of the operator's 5 s).
    void aLockedDatabaseNeitherLosesEventsNorStopsTheProgram()
    {
        LinkCase c("00544");
        ClientTerminal t;
        c.registerCard("A0001", "1234ABCD", "홍길동");
        QVERIFY(linkUp(c, t));

        const QString locker = QStringLiteral("locker");
        {
            // A second named connection opens the same database file as the program's main
            // connection.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
            other.setDatabaseName(core::mainConn().databaseName());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes the write lock at once. The insert adds a pending write that
            // the commit must keep.
            QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            QVERIFY(lock.exec("INSERT INTO 부서코드 (부서코드, 부서명) VALUES ('099', '잠금')"));

            // Every acknowledgement the terminal receives must find its event stored already.
            int acks = 0;
            int storedAtAck = 0;
            // The six-byte frame whose third byte is 0x88 matches the acknowledgement frame form
            // the earlier test checks. At each one the stored row count must already cover every
            // acknowledgement so far.
            QObject::connect(&t.sim, &termsim::SimulatedTerminal::requestReceived, &t.sim, [&](const QByteArray& f) {
                if (f.size() == 6 && quint8(f.at(2)) == 0x88) {
                    ++acks;
                    storedAtAck = LinkCase::count("SELECT COUNT(*) FROM 신호누적");
                    QVERIFY2(storedAtAck >= acks, "an event was acknowledged before it was stored");
                }
            });
            // Three events with signals 1 to 3 and sequence bytes 1 to 3 are queued, so none of
            // them is a repeat of another.
            for (int n = 1; n <= 3; ++n)
                t.sim.terminal().queueEvent(eventRecord(0x1234ABCD, n), proto::Byte(n));

            // A beat every 50 ms: the longest wait between two beats.
            QElapsedTimer sinceBeat;
            qint64 longest = 0;
            QTimer beat;
            beat.setInterval(50);
            // Each beat records the gap since the previous one. A store that blocked the event
            // loop for long would show up here as a long gap.
            QObject::connect(&beat, &QTimer::timeout, [&] {
                longest = std::max(longest, sinceBeat.restart());
            });
            bool released = false;
            int acksWhileLocked = -1;
            // After 10 s the lock is committed from inside the event loop, and the
            // acknowledgements seen so far are recorded.
            QTimer::singleShot(10000, [&] {
                acksWhileLocked = acks;
                QVERIFY(lock.exec("COMMIT"));
                released = true;
            });
            sinceBeat.start();
            beat.start();
            // Five ticks per request at 20 ms gives 5 × 20 = 100 ms between requests.
            c.set->setPollInterval(20); // a request every 100 ms
            // The wait allows up to 20 s for the 10 s release, so a slow run does not fail early.
            QTRY_VERIFY_WITH_TIMEOUT(released, 20000);
            const qint64 longestWhileLocked = longest;
            const std::size_t triesWhileLocked = t.sim.terminal().resentEvents();
            QTRY_COMPARE_WITH_TIMEOUT(t.sim.terminal().acknowledgedEvents(), std::size_t(3), 10000);
            beat.stop();
            // The default interval is restored before the checks, so a failing check does not
            // leave it fast.
            c.set->setPollInterval(1000);

            qInfo("longest wait of the 50 ms beat while locked: %lld ms", static_cast<long long>(longestWhileLocked));
            QCOMPARE(acksWhileLocked, 0);
            // At least three tries of the first event were made while the lock was held.
            QVERIFY(triesWhileLocked >= 3); // the first event was asked for again and again
            QVERIFY2(longestWhileLocked < 1000, qPrintable(QString::number(longestWhileLocked)));
            QCOMPARE(acks, 3);
            QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 3);
            // The locker's own insert was committed by its COMMIT, so its data is kept and not
            // lost.
            QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 부서코드 WHERE 부서코드 = '099'"), 1);
            // The connection is closed and the QSqlDatabase copy is destroyed at the end of the
            // block. Only then may removeDatabase drop the named connection without Qt warning
            // that it is still in use.
            other.close();
        }
        QSqlDatabase::removeDatabase(locker);
    }

    // --- Remote door and clock commands ------------------------------------------------------

    void remoteCommandsSendTheirFrames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("owner");
        // The same eleven 0xFF bytes sit between the two parts of each door frame.
        const QByteArray ff(11, char(0xFF));
        QTest::newRow("DOOR") << "DOOR"
                              << withCrc(bytes({0x41, 0x02, 0x65, 0x05, 0, 0, 0, 0x05, 0, 0, 0}) + ff + bytes({0x01}))
                              << links::kOwnerRemoteDoor;
        QTest::newRow("DOORLONG") << "DOORLONG"
                                  << withCrc(bytes({0x41, 0x02, 0x65, 0x80, 0x51, 0x01, 0, 0x80, 0x51, 0x01, 0}) + ff
                                             + bytes({0x01}))
                                  << links::kOwnerRemoteDoor;
        QTest::newRow("DOORCLOSE") << "DOORCLOSE"
                                   << withCrc(bytes({0x41, 0x02, 0x65, 0, 0, 0, 0, 0, 0, 0, 0}) + ff + bytes({0x00}))
                                   << links::kOwnerRemoteDoor;
        QTest::newRow("RTC") << "RTC" << withCrc(bytes({0x41, 0x02, 0x64, 0x25, 0x03, 0x07, 0x08, 0x05, 0x09}))
                             << links::kOwnerRemoteClock;
    }
    void remoteCommandsSendTheirFrames()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, frame);
        QFETCH(QString, owner);
        LinkCase c;
        // The fixture's clock is fixed, so the RTC row's frame carries a known time and its
        // expected bytes stay the same on every run.
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9)));
        // The terminal is device 2, so every expected frame carries 2 after its first byte.
        ClientTerminal t(2);
        QVERIFY(linkUp(c, t));

        c.set->Remote_Start(command, "A0001");
        // Two requests are expected: the version request at connect, then the command frame.
        QTRY_COMPARE(t.requests.size(), 2);
        QCOMPARE(t.received().at(1), frame);
        QCOMPARE(links::router().ownerOf("A0001"), owner);
        QCOMPARE(core::G().gCurrentTask, owner);
        QCOMPARE(c.dash.msgEndStarts, 1);
        QVERIFY(c.prompt.asked.isEmpty());

        // The dashboard's message timer ends the command's hold on the link.
        links::EndRemoteCommand();
        // Ending the command clears both the terminal's owner and the current task.
        QCOMPARE(links::router().ownerOf("A0001"), QString());
        QCOMPARE(core::G().gCurrentTask, QString());
    }

    void theConfirmationReadsTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("done") << 1 << links::kRemoteDoneText << true;
        QTest::newRow("refused") << 0 << links::kRemoteRefusedText << false;
    }
    void theConfirmationReadsTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        LinkCase c;
        const quint16 port = linktest::freePort();
        c.addTerminal("A0001", 3, 2, " ", port, 1);
        c.set->FindTermKX1_Socket();
        QTcpSocket t;
        t.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));

        c.set->Remote_Start("DOOR", "A0001");
        // The wait is for the version request (5 bytes) plus the door frame, which is 23 bytes
        // plus 2 CRC bytes, 25 in all.
        QTRY_VERIFY(t.bytesAvailable() >= 5 + 25);
        // The terminal answers the command with a status byte of 1 or 0, taken from the row.
        t.write(withCrc(bytes({0x42, 0x01, 0x65, status})));
        // The dashboard records the text of the reply and whether the command was accepted.
        QTRY_COMPARE(c.dash.replies.size(), 1);
        QCOMPARE(c.dash.replies.first(), text);
        QCOMPARE(c.dash.accepted.first(), accepted);
    }

    void remoteCommandsThatSendNothing_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        // An unknown code gets the no-terminal prompt. Kinds 0 and 4 send nothing and show no
        // prompt at all.
        QTest::newRow("unknown code") << "0" << "Z9999" << links::kNoTerminalTitle;
        QTest::newRow("kind 0") << "0" << "T0001" << QString();
        QTest::newRow("kind 4") << "0" << "B0001" << QString();
        // An empty operator grade and grade 2 are both refused with "권한제한".
        QTest::newRow("nobody logged in") << "" << "A0001" << QString("권한제한");
        QTest::newRow("grade 2") << "2" << "A0001" << QString("권한제한");
    }
    void remoteCommandsThatSendNothing()
    {
        QFETCH(QString, grade);
        QFETCH(QString, code);
        QFETCH(QString, title);
        LinkCase c;
        ClientTerminal t;
        // The extra terminals share the simulator's port, but only the kind-3 terminal gets a
        // link.
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port());
        c.addTerminal("B0001", 4, 1, "127.0.0.1", t.port());
        QVERIFY(linkUp(c, t));
        // The grade is set after the link is up, so only the command is affected by it.
        core::G().gOperatorGrade = grade;

        c.set->Remote_Start("DOOR", code);
        QTest::qWait(50);
        // Only the version request has arrived, so nothing was sent for the command.
        QCOMPARE(t.requests.size(), 1);
        QCOMPARE(c.dash.msgEndStarts, 0);
        QCOMPARE(c.prompt.lastTitle(), title);
        if (code == "Z9999")
            QCOMPARE(c.prompt.lastText(), links::kNoTerminalText);
    }

    void aRemoteCommandLeavesAClaimedLinkAlone()
    {
        LinkCase c;
        ClientTerminal t;
        QVERIFY(linkUp(c, t));
        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        links::router().claim("frmEvent", "A0001");

        c.set->Remote_Start("DOOR", "A0001");
        // A link already claimed by a window refuses the command with the busy prompt. No frame is
        // sent.
        QCOMPARE(c.prompt.lastText(), links::kTerminalBusyText);
        QCOMPARE(c.prompt.lastTitle(), links::kTerminalBusyTitle);
        QTest::qWait(50);
        QCOMPARE(t.requests.size(), 1);
        // The existing owner and task are left as they were.
        QCOMPARE(links::router().ownerOf("A0001"), QString("frmEvent"));
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
    }

    // --- Server-mode peers -------------------------------------------------------------

    void aPeerFromAnotherAddressIsRefused()
    {
        LinkCase c;
        const quint16 port = linktest::freePort();
        c.addTerminal("A0001", 3, 2, " 127.0.0.1 ", port);
        c.set->FindTermKX1_Socket();

        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(c.logLines("Conn||Refused : 127.0.0.2").size(), 1);
        QTRY_COMPARE(stranger.state(), QAbstractSocket::UnconnectedState);
        // The refused peer is closed without receiving any byte, not even the version request.
        QCOMPARE(stranger.readAll(), QByteArray());
        QCOMPARE(c.set->linkState(0), int(links::kSockListening));

        QTcpSocket terminal;
        terminal.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(c.set->linkState(0), int(links::kSockConnected));
        // A peer from the allowed address gets the link and exactly the five-byte version request.
        QTRY_COMPARE(terminal.bytesAvailable(), qint64(5));
        QCOMPARE(terminal.readAll(), kVersionRequest1);
    }

    // --- Pending job ------------------------------------------------------------------

    void aPendingJobRunsOnceOnItsTerminalsConnect()
    {
        LinkCase c;
        ClientTerminal t1, t2;
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t1.port());
        c.addTerminal("A0002", 3, 1, "127.0.0.1", t2.port());
        linktest::ReceiverRecorder window;
        const QString owner = "frm사용자등록2등록환경";
        links::router().registerReceiver(owner, &window);
        // When its job runs, the window claims A0001 and sends a clock frame itself. The reply to
        // that frame then comes back to the window.
        window.onJob = [&](const QString&) {
            links::router().claim(owner, "A0001");
            const proto::ClockSetFrame set{1, proto::BcdClock::from({2025, 3, 7, 8, 5, 9})};
            const proto::Bytes b = set.build();
            c.set->sendOnLink(c.set->linkIndexOf("A0001"), QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
        };
        // The job is set before the links are built, so it waits for A0001's first connect.
        links::router().setPendingJob("A0001", "시간쓰기", &window);
        c.set->FindTermKX1_Socket();

        // The main window's version request goes first and its reply comes back to it; the
        // job's reply reaches the window.
        QTRY_COMPARE(window.frames.size(), 1);
        // The window received only the reply to its own clock frame. The version reply went to the
        // main window.
        QCOMPARE(window.frames.first(), withCrc(bytes({0x42, 0x01, 0x64, 0x01})));
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        QCOMPARE(t1.received().first(), kVersionRequest1);
        QCOMPARE(window.jobs, QStringList({"시간쓰기"}));
        // Running the job clears gPendingJob, so it cannot run a second time.
        QCOMPARE(core::G().gPendingJob, QString());
        QTRY_COMPARE(core::G().gLinkVersion.value(1), QString("1.05"));

        // A later connect of the same terminal runs nothing again.
        c.set->restartLink(0);
        QTRY_COMPARE(c.logLines("Conn||Connect : ").size(), 3);
        QCOMPARE(window.jobs.size(), 1);
    }

    // --- Concentrator ------------------------------------------------------------------

    void theConcentratorIsKeptAlive()
    {
        LinkCase c;
        auto concentrator = std::make_unique<termsim::Concentrator>();
        QVERIFY(concentrator->listen(QHostAddress::LocalHost, 0));
        const quint16 port = concentrator->port();
        // A 통신구분 row gives the concentrator the loopback address.
        LinkCase::exec("INSERT INTO 통신구분 (CommName, CommIP) VALUES ('TRM-2700x', '127.0.0.1')");
        links::Concentrator& k = c.set->concentrator();
        k.setPort(port);
        // The clock starts at 08:00:01, a second that does not end in 0.
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(8, 0, 1)));
        k.Load();
        QTRY_COMPARE(k.state(), int(links::kSockConnected));
        QCOMPARE(concentrator->connectionsAccepted(), 1);

        // Twenty-nine idle seconds send nothing. The thirtieth sends "ConnectTest".
        for (int s = 0; s < 29; ++s)
            k.tmr1Sec_Timer();
        QTest::qWait(20);
        QCOMPARE(concentrator->received(), QByteArray());
        k.tmr1Sec_Timer();
        QTRY_COMPARE(concentrator->received(), QByteArray("ConnectTest"));

        // Anything the concentrator sends counts as life.
        for (int s = 0; s < 20; ++s)
            k.tmr1Sec_Timer();
        concentrator->send("anything");
        QTRY_COMPARE(k.idleCount(), 0);

        // Lost: tried again at the next second that ends in 0.
        concentrator.reset();
        QTRY_COMPARE(k.state(), int(links::kSockClosed));
        concentrator = std::make_unique<termsim::Concentrator>();
        QVERIFY(concentrator->listen(QHostAddress::LocalHost, port));
        // At 08:00:05 no retry is made, because the second does not end in 0.
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(8, 0, 5)));
        k.tmr1Sec_Timer();
        QTest::qWait(20);
        QCOMPARE(concentrator->connectionsAccepted(), 0);
        // At 08:00:10 the second ends in 0, and the concentrator is connected again.
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(8, 0, 10)));
        k.tmr1Sec_Timer();
        QTRY_COMPARE(concentrator->connectionsAccepted(), 1);
    }

    void theHeadOfficeHasNoConcentrator()
    {
        LinkCase c;
        // In "Bonsa" office mode, Load and the ticks never connect, even after 31 seconds with an
        // address and port set.
        core::G().gOfficeMode = "Bonsa";
        termsim::Concentrator concentrator;
        QVERIFY(concentrator.listen(QHostAddress::LocalHost, 0));
        LinkCase::exec("INSERT INTO 통신구분 (CommName, CommIP) VALUES ('TRM-2700x', '127.0.0.1')");
        links::Concentrator& k = c.set->concentrator();
        k.setPort(concentrator.port());
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(8, 0, 0)));
        k.Load();
        for (int s = 0; s < 31; ++s)
            k.tmr1Sec_Timer();
        QTest::qWait(50);
        QCOMPARE(concentrator.connectionsAccepted(), 0);
        QCOMPARE(k.state(), int(links::kSockClosed));
    }

    void getCommIPTakesTheLowestId()
    {
        LinkCase c;
        // With no row for the name, the result is an empty string.
        QCOMPARE(links::GetCommIP("TRM-2700x"), QString());
        LinkCase::exec("INSERT INTO 통신구분 (CommName, CommIP) VALUES ('TRM-2700x', '10.0.0.7')");
        LinkCase::exec("INSERT INTO 통신구분 (CommName, CommIP) VALUES ('TRM-2700x', '10.0.0.8')");
        // The doubled quote stores the name O'Brien. GetCommIP is then given the name with a
        // single quote.
        LinkCase::exec("INSERT INTO 통신구분 (CommName, CommIP) VALUES ('O''Brien', '10.0.0.9')");
        // Two rows share the name, and the one inserted first, which has the lower id, is
        // returned.
        QCOMPARE(links::GetCommIP("TRM-2700x"), QString("10.0.0.7"));
        QCOMPARE(links::GetCommIP("O'Brien"), QString("10.0.0.9"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no GUI is needed. The sockets and
// timers still get an event loop.
QTEST_GUILESS_MAIN(TstLinks)
#include "tst_links.moc"
