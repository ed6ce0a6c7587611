// The connection test of the terminal register against simulated terminals: a KX1 on its
// persistent link and on a socket of the test's own, a TRM-2700 on a pseudo-terminal pair and
// over TCP, a silent terminal, the frame end and buffer of the own port, a stranger at the
// listening socket, and what the end of a test releases.
#include "core/Rights.h"
#include "link/LinkFixture.h"
#include "link/SocketState.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/ByteCommands.h"
#include "terminals/ConnectionTest.h"
#include "termsim/SimulatedTerminal.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace terminals;
using linktest::bytes;
using links::JobLink;

namespace {

// Name under which each ConnectionTest here claims a terminal; tests read it back from
// links::router().ownerOf and core::G().gCurrentTask to tell whether a claim is held or has been
// released.
const QString kOwner = QStringLiteral("frm단말기정보");

// Converts a protocol byte buffer to QByteArray, so frames made by the proto builders can be
// passed to versionTexts or compared with what a simulator or pseudo-terminal received.
QByteArray q(const proto::Bytes& b) { return links::toQt(b); }

// Each test makes its own TestCase and so gets a new ConnectionTest built with kOwner; set, dash,
// prompt, exec and logLines used below come from linktest::LinkCase.
struct TestCase : linktest::LinkCase {
    ConnectionTest test{kOwner};

    // A 단말기정보 row with its settings row (device number and 신호처리시간).
    void addTerminal(const QString& code, int kind, int type, const QString& ip, int tcpPort, int comPort = 1,
                     int device = 1, int sigTime = 2)
    {
        // In these tests kinds 3 and 4 are paired with byte-family simulators and kinds 0 and 1
        // with ASCII ones; type 0 leads to a serial path, 1 to a client socket or the shared link,
        // 2 to a listening socket, and 7 to none at all.
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, '본관', ?, ?, ?, ?, ?, 1)",
             {code, kind, type, comPort, ip, tcpPort});
        // 신호처리시간 sets the frame-end interval through TimerRcvEndInterval; the serial ASCII tests
        // pass 0 and 9 to get quiet times of 20 ms and 1350 ms, while the others keep the default
        // 2.
        exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES (?, ?, ?)", {code, device, sigTime});
    }
    // The expected text carries the version and date trimmed: in the TRM-2700 test versionText()
    // holds "TRM-2700 V1.05  " while the prompt shows "TRM-2700 V1.05".
    QString okText(const QString& version, const QString& date) const
    {
        return "통신연결 Test 작업이 정상적으로 확인되었습니다.\r\n\r\n       " + version + "   Date : " + date;
    }
};

// Collects the first argument of each emission, in order, so a test can compare the whole sequence
// of frames a simulator received or sent.
QList<QByteArray> frames(const QSignalSpy& spy)
{
    QList<QByteArray> out;
    for (const auto& args : spy)
        out.append(args.at(0).toByteArray());
    return out;
}

} // namespace

class TstConnTest : public QObject {
    Q_OBJECT
private slots:
    // --- Rules without a link ---------------------------------------------------------------

    void frameEndFollowsTheSignalTime_data()
    {
        QTest::addColumn<QString>("sigTime");
        QTest::addColumn<int>("interval");
        // Text that is not a positive number (zero, empty, a letter, a negative) gives the 2 ms
        // floor; from 1 up each unit is 50 ms, so 1 gives 50, 9 gives 450 and 10 gives 500.
        QTest::newRow("0") << "0" << 2;
        QTest::newRow("empty") << "" << 2;
        QTest::newRow("A") << "A" << 2;
        QTest::newRow("-1") << "-1" << 2;
        QTest::newRow("1") << "1" << 50;
        QTest::newRow("9") << "9" << 450;
        QTest::newRow("10") << "10" << 500;
    }
    void frameEndFollowsTheSignalTime()
    {
        QFETCH(QString, sigTime);
        QFETCH(int, interval);
        // Traced through the second check: sigTime 0 gives 3 × 2 = 6 ms, which quietTime raises to
        // 20 ms; sigTime 9 gives 3 × 450 = 1350 ms, which is kept.
        QCOMPARE(ConnectionTest::TimerRcvEndInterval(sigTime), interval);
        // Three ticks of that interval end a frame on the own link, never before 20 ms.
        QCOMPARE(links::JobLink::quietTime(3 * interval), qMax(3 * interval, 20));
    }

    void versionTextsOfTheByteFamily_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("version");
        // Major and minor print as two hex digits, the major without a leading zero: 0x01 and 0x05
        // give 1.05, 0x10 gives 10, minor 0x1A gives 1A; fingerModule 'S' adds the (KX1S) suffix.
        QTest::newRow("1.05") << 0x01 << 0x05 << "Ver 1.05 (KX1S)";
        QTest::newRow("10.05") << 0x10 << 0x05 << "Ver 10.05 (KX1S)";
        QTest::newRow("1.1A") << 0x01 << 0x1A << "Ver 1.1A (KX1S)";
    }
    void versionTextsOfTheByteFamily()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        proto::VersionReply r;
        r.device = 1;
        r.major = proto::Byte(major);
        r.minor = proto::Byte(minor);
        // The date bytes print as hex digits behind "20", so these three read back as 2021-03-15
        // below.
        r.date = {0x21, 0x03, 0x15};
        r.fingerModule = 'S';
        QString version, date;
        QVERIFY(ConnectionTest::versionTexts(q(r.build()), &version, &date));
        QTEST(version, "version");
        QCOMPARE(date, QString("2021-03-15"));
        // Only the 12-byte version reply counts.
        QVERIFY(!ConnectionTest::versionTexts(q(r.build()).left(11), &version, &date));
        // A seven-byte frame with a valid CRC is refused as well, so a correct checksum alone does
        // not make a version reply.
        QVERIFY(!ConnectionTest::versionTexts(linktest::withCrc(bytes({0x42, 0x01, 0x51, 0, 0, 0, 0})), &version, &date));
    }

    void nothingIsSentBeforeATestOrByALookingOperator()
    {
        TestCase c;
        c.addTerminal("001", 3, 1, "127.0.0.1", linktest::freePort());
        // Before start() the three operator sends do nothing, not even write their "Click" log
        // lines.
        c.test.UserConnectSend();
        c.test.UserVersionSend();
        c.test.UserDisconnectSend();
        QVERIFY(c.logLines("Click").isEmpty());

        // Grade "2" is refused at start with the rights prompt, before any link path, claim or
        // check timer is set up; grade "1" passes that check, so the blank list below is tested on
        // its own.
        core::G().gOperatorGrade = "2";
        c.test.start("001");
        QCOMPARE(c.prompt.lastText(), core::kRightsText);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        QCOMPARE(c.test.link().path(), JobLink::Path::None);
        QVERIFY(!c.test.running());
        QVERIFY(!c.test.link().tmrConnCheck.isActive());
        // An empty list: nothing at all.
        c.prompt.clear();
        core::G().gOperatorGrade = "1";
        // A code list of a single space counts as empty: start returns without a prompt and
        // without running.
        c.test.start(" ");
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!c.test.running());
    }

    void anUnknownLinkTypeClosesTheWindow()
    {
        TestCase c;
        // Link type 7 is none of the known types; start shows the no-terminal prompt and asks the
        // window to close through one closeRequested emission.
        c.addTerminal("001", 3, 7, "127.0.0.1", 4000);
        QSignalSpy close(&c.test, &ConnectionTest::closeRequested);
        c.test.start("001");
        QCOMPARE(c.prompt.lastText(), links::kNoTerminalText);
        QCOMPARE(c.prompt.lastTitle(), links::kNoTerminalTitle);
        QCOMPARE(close.size(), 1);
    }

    // --- Byte family --------------------------------------------------------------------------

    void aKx1IsTestedOnItsPersistentLink()
    {
        TestCase c;
        termsim::SimulatedTerminal sim;
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        // Terminal 000 points at a free port with no listener, so only 001's link comes up, at
        // index 1 of the main window's set, the index TestLinkIndex must report.
        c.addTerminal("000", 3, 1, "127.0.0.1", linktest::freePort());
        c.addTerminal("001", 3, 1, "127.0.0.1", sim.listenPort());
        c.set->FindTermKX1_Socket();
        // The main window's own version request has been answered: the lamp is on.
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        QSignalSpy requests(&sim, &termsim::SimulatedTerminal::requestReceived);
        QSignalSpy replies(&sim, &termsim::SimulatedTerminal::replySent);
        QSignalSpy notice(&c.test, &ConnectionTest::noticeChanged);

        // On a terminal whose shared link is up, start claims it under kOwner, sets gCurrentTask,
        // arms the 5000 ms connection check, emits one notice and arms tmrVerChk, which the test
        // fires by hand instead of waiting.
        c.test.start("001");
        QCOMPARE(c.test.link().path(), JobLink::Path::SharedLink);
        QCOMPARE(c.test.TestLinkIndex(), 1);
        QCOMPARE(links::router().ownerOf("001"), kOwner);
        QCOMPARE(core::G().gCurrentTask, kOwner);
        QCOMPARE(c.test.link().tmrConnCheck.interval(), 5000);
        QVERIFY(c.test.link().tmrConnCheck.isActive());
        QVERIFY(c.test.running());
        QCOMPARE(notice.size(), 1);
        QVERIFY(c.test.tmrVerChk.isActive());
        c.test.tmrVerChk_Timer();
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(frames(requests).first(), bytes({0x41, 0x01, 0x67, 0xED, 0x05}));
        // The prompt comes once the simulator's 12-byte version reply has been parsed, with the
        // Information icon and the OK title.
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(frames(replies).first(), bytes({0x42, 0x01, 0x67, 0x00, 0x01, 0x05, 0x21, 0x03, 0x15, 0x53, 0x5E, 0xE5}));
        QCOMPARE(c.prompt.lastText(), c.okText("Ver 1.05 (KX1S)", "2021-03-15"));
        QCOMPARE(c.prompt.lastTitle(), kTestOkTitle);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Information);
        // The claim is over; the main window keeps its link.
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QVERIFY(core::G().gCurrentTask.isEmpty());
        QVERIFY(!c.test.running());
        QVERIFY(!c.test.link().tmrConnCheck.isActive());
        QCOMPARE(c.set->linkState(1), int(links::kSockConnected));
        QCOMPARE(c.logLines("User VersionChk Click").size(), 1);
        QCOMPARE(c.logLines("User Version Check").size(), 1);
    }

    void aSerialKx1IsTestedOnTheMainWindowsPort()
    {
        TestCase c;
        linktest::SerialTerminal t;
        // The pseudo-terminal pair needs socat; without it the test is skipped rather than failed.
        if (!t.start(6, 3))
            QSKIP("socat could not make a pseudo-terminal pair");
        // A serial row: the blank IP and port 0 go unused, and com port 6 and device 3 match the
        // SerialTerminal started above.
        c.addTerminal("001", 3, 0, " ", 0, 6, 3);
        c.test.start("001");
        // A serial KX1 is tested over the main window's own serial port, opened on port name "6",
        // with a 3000 ms check instead of the 5000 ms used on TCP.
        QCOMPARE(c.test.link().path(), JobLink::Path::MainSerial);
        QCOMPARE(c.test.link().tmrConnCheck.interval(), 3000);
        QVERIFY(c.set->serial().isOpen());
        QCOMPARE(c.set->serial().portName(), QString("6"));
        QCOMPARE(links::router().ownerOf("001"), kOwner);
        c.test.tmrVerChk_Timer();
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        // On serial the request body goes out with a CRC appended, built here with withCrc.
        QCOMPARE(t.received().first(), linktest::withCrc(bytes({0x41, 0x03, 0x67})));
        QCOMPARE(c.prompt.lastText(), c.okText("Ver 1.05 (KX1S)", "2021-03-15"));
        // The claim ends; the main window's port stays open.
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QVERIFY(c.set->serial().isOpen());
    }

    void aKx1WithoutALinkIsTestedOnASocketOfItsOwn_data()
    {
        QTest::addColumn<int>("linkType");
        // On the client row the simulator listens first; on the server row the test listens on a
        // free port and the simulator connects after start, so the request can only follow the
        // accept.
        QTest::newRow("client") << 1;
        QTest::newRow("server: the request follows the accept") << 2;
    }
    void aKx1WithoutALinkIsTestedOnASocketOfItsOwn()
    {
        QFETCH(int, linkType);
        TestCase c;
        termsim::SimulatedTerminal sim;
        quint16 port = 0;
        if (linkType == 1) {
            QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
            port = sim.listenPort();
        } else {
            port = linktest::freePort();
        }
        c.addTerminal("001", 4, linkType, "127.0.0.1", port);
        QSignalSpy requests(&sim, &termsim::SimulatedTerminal::requestReceived);

        c.test.start("001");
        // No main-window link was opened in this test, so the index is kNoLink and the test takes
        // its own client or server socket.
        QCOMPARE(c.test.TestLinkIndex(), links::kNoLink);
        QCOMPARE(c.test.link().path(), linkType == 1 ? JobLink::Path::OwnClient : JobLink::Path::OwnServer);
        if (linkType == 2)
            sim.connectTo("127.0.0.1", port, 100);
        // The version request follows the connection, without a "NET_ON".
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(frames(requests).first(), bytes({0x41, 0x01, 0x67, 0xED, 0x05}));
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastText(), c.okText("Ver 1.05 (KX1S)", "2021-03-15"));
        // The own socket is closed after the reply.
        QCOMPARE(c.test.link().path(), JobLink::Path::None);
        QTRY_VERIFY(!sim.linked());
    }

    void aSilentTerminalEndsWithTheTimeOut_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::addColumn<bool>("persistent");
        QTest::addColumn<int>("interval");
        QTest::newRow("persistent link") << 1 << true << 5000;
        QTest::newRow("own client") << 1 << false << 5000;
        QTest::newRow("own server") << 2 << false << 5000;
    }
    void aSilentTerminalEndsWithTheTimeOut()
    {
        QFETCH(int, linkType);
        QFETCH(bool, persistent);
        TestCase c;
        termsim::SimulatedTerminal sim;
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        c.addTerminal("001", 3, linkType, "127.0.0.1", linkType == 1 ? sim.listenPort() : linktest::freePort());
        if (persistent) {
            // Only the persistent row opens the main window's links and waits for the lamp, so
            // that the test then runs over the shared link.
            c.set->FindTermKX1_Socket();
            QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        }
        sim.terminal().faults().silent = true;
        c.test.start("001");
        // Only the shared link is claimed in the router at start; own client and server sockets
        // leave ownerOf empty.
        QCOMPARE(links::router().ownerOf("001").isEmpty(), !persistent);
        QTEST(c.test.link().tmrConnCheck.interval(), "interval");
        // Firing the time-out by hand shows the failure prompt with the Critical icon and leaves
        // no claim, no running test and no link path behind.
        c.test.link().tmrConnCheck_Timer();
        QCOMPARE(c.prompt.lastText(), kTestFailedText);
        QCOMPARE(c.prompt.lastTitle(), kTestFailedTitle);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QVERIFY(!c.test.running());
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(c.test.link().path(), JobLink::Path::None);
    }

    void aStrangerIsTurnedAwayFromTheListeningSocket()
    {
        TestCase c;
        const quint16 port = linktest::freePort();
        // Kind 0 on type 2: the test listens itself, and the simulator made below must be of the
        // ASCII family.
        c.addTerminal("001", 0, 2, "127.0.0.1", port);
        QSignalSpy refused(&c.test.link(), &JobLink::refused);
        c.test.start("001");
        QCOMPARE(c.test.link().path(), JobLink::Path::OwnServer);
        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(refused.size(), 1);
        QVERIFY(!c.test.tmrConnChk.isActive());

        termsim::Identity id;
        id.family = termsim::Family::Ascii;
        termsim::SimulatedTerminal sim(id);
        // A terminal from the row's address is still accepted after the refusal, and the test ends
        // with the OK prompt.
        sim.connectTo("127.0.0.1", port, 100);
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), kTestOkTitle);
    }

    // --- ASCII family ---------------------------------------------------------------------------

    void aTrm2700IsTestedOnAPortOfItsOwn()
    {
        TestCase c;
        linktest::SerialTerminal t;
        if (!t.start(5, 1, termsim::Family::Ascii))
            QSKIP("socat could not make a pseudo-terminal pair");
        // 신호처리시간 0 of a serial terminal: three 2 ms ticks, which the link raises to 20 ms.
        c.addTerminal("001", 0, 0, " ", 0, 5, 1, 0);
        c.test.start("001");
        // The ASCII terminal gets a serial port of its own while the main window's port stays
        // closed; tmrConnChk, fired by hand, starts the exchange.
        QCOMPARE(c.test.link().path(), JobLink::Path::OwnSerial);
        QCOMPARE(c.test.link().tmrConnCheck.interval(), 3000);
        QCOMPARE(c.test.link().quietMs(), 20);
        QVERIFY(!c.set->serial().isOpen());
        QVERIFY(c.test.tmrConnChk.isActive());
        c.test.tmrConnChk_Timer();
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        // The frames arrive in this order: NET_ON for device 1, the version request, then NET_OFF
        // for device 1.
        QCOMPARE(t.received(), (QList<QByteArray>{q(proto::ascii::netOn(1)), q(proto::ascii::versionRequest()),
                                                  q(proto::ascii::netOff(1))}));
        // The raw texts are padded with spaces to 16 characters; the prompt shows them trimmed.
        QCOMPARE(c.test.versionText(), QString("TRM-2700 V1.05  "));
        QCOMPARE(c.test.dateText(), QString("2021-03-15      "));
        QCOMPARE(c.prompt.lastText(), c.okText("TRM-2700 V1.05", "2021-03-15"));
        QCOMPARE(c.test.link().path(), JobLink::Path::None);
        for (const char* log : {"User Connect Click", "FNG Connect OK", "User VersionChk Click", "User Version Check",
                                "User Disconnect Click", "FNG Disconnect OK"})
            QCOMPARE(c.logLines(log).size(), 1);
    }

    void theOwnPortTakesFourHundredBytes()
    {
        TestCase c;
        linktest::SerialTerminal t;
        if (!t.start(5, 1, termsim::Family::Ascii))
            QSKIP("socat could not make a pseudo-terminal pair");
        // 신호처리시간 9: the frame ends only after 1350 ms of quiet.
        c.addTerminal("001", 0, 0, " ", 0, 5, 1, 9);
        c.test.start("001");
        // 1350 ms is three ticks of 450 ms, the interval of 신호처리시간 9.
        QCOMPARE(c.test.link().quietMs(), 1350);
        // A loaded machine may take longer than that between the two writes below; a frame end
        // in between would empty the buffer, so the quiet time is stretched for what follows.
        c.test.link().setQuietTime(600000);
        QSignalSpy overflow(&c.test.link(), &JobLink::overflow);
        // The simulator is closed so that the raw writer on the pair's other end is the only
        // source of bytes.
        QFile peer(t.pty.b);
        t.sim->close();
        QVERIFY(peer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        peer.write(QByteArray(400, 'x'));
        // 400 bytes fit without an overflow; one more emits overflow once and empties the buffer,
        // so the count drops to 0, not 401.
        QTRY_COMPARE(c.test.link().receivedCount(), 400);
        QCOMPARE(overflow.size(), 0);
        peer.write("y");
        QTRY_COMPARE(overflow.size(), 1);
        QCOMPARE(c.test.link().receivedCount(), 0);
    }

    void aRowChangeDuringTheTestEndsItQuietly()
    {
        TestCase c;
        termsim::Identity id;
        id.family = termsim::Family::Ascii;
        termsim::SimulatedTerminal sim(id);
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        c.addTerminal("001", 1, 1, "127.0.0.1", sim.listenPort());
        QSignalSpy requests(&sim, &termsim::SimulatedTerminal::requestReceived);
        c.test.start("001");
        QTRY_VERIFY(c.test.link().isUp());
        // Connected, "NET_ON" not yet out: the operator selects another row.
        c.test.tmrConnChk.stop();
        c.test.UserDisconnectSend();
        QTRY_VERIFY(!c.test.running());
        // Only NET_OFF reaches the simulator, because stopping tmrConnChk kept NET_ON from going
        // out.
        QCOMPARE(frames(requests), (QList<QByteArray>{q(proto::ascii::netOff(1))}));
        // No empty success box, and the time-out does not fire afterwards.
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!c.test.link().tmrConnCheck.isActive());
        QCOMPARE(c.test.link().path(), JobLink::Path::None);
    }

    // --- Ends -------------------------------------------------------------------------------------

    void endingTheTestReleasesOnlyItsOwnClaim()
    {
        TestCase c;
        termsim::SimulatedTerminal sim;
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        // 002 points at a free port and is claimed below by a second receiver, "frmEvent", so
        // ending the test must leave a claim it does not own.
        c.addTerminal("001", 3, 1, "127.0.0.1", sim.listenPort());
        c.addTerminal("002", 3, 1, "127.0.0.1", linktest::freePort());
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        QVERIFY(links::router().claim("frmEvent", "002"));
        c.test.start("001");
        QCOMPARE(core::G().gCurrentTask, kOwner);
        // The window closes.
        c.test.end();
        // end() releases only kOwner's claim on 001; gCurrentTask falls back to "frmEvent", which
        // still holds 002.
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QCOMPARE(links::router().ownerOf("002"), QString("frmEvent"));
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
        QVERIFY(!c.test.running());
        // Releasing frmEvent's own claim leaves no claim in the router for the tests that follow.
        links::router().release("frmEvent");
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstConnTest)
#include "tst_conntest.moc"
