// The registration engine against simulated terminals on the loopback and on pseudo-terminal
// pairs: the job link of both families (client, server, serial, the main window's persistent
// link), the connect and version handshakes, the time-outs, the receive path (pieces, overflow,
// bad frames, streamed pages) and whole version checks from the first request to the end of the
// job.
#include "RegFixture.h"

#include "core/Install.h"
#include "core/Text.h"
#include "core/State.h"
#include "link/SocketState.h"

#include <QDir>
#include <QTcpSocket>

using linktest::ClientTerminal;
using linktest::SerialTerminal;
using regtest::byteRequest;
using regtest::hex;
using regtest::pb;
using regtest::q;
using regtest::RegCase;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

QByteArray asciiRequest(const char* name, const QByteArray& data = {})
{
    return q(proto::AsciiCommandFrame::build(name, pb(data)));
}

// The senders that later steps of the window hold, as far as a version check needs them: they
// build the request and send it on the engine's link.
void senders(RegCase& c)
{
    users::RegEngine& e = c.engine;
    auto& a = c.steps.actions;
    a["User_CommFNGCount"] = [&e] { e.sendFrame(asciiRequest("FNG_CT"), "FNG Count Click"); };
    a["User_CommUserCount"] = [&e] { e.sendFrame(asciiRequest("USE_CT"), "User Count Click"); };
    a["User_CommUserRead"] = [&e] {
        e.mReadFile = "U0314.TXT";
        QFile f(QDir(core::programFolder()).filePath(e.mReadFile));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        e.startUserReadStream();
        e.sendFrame(asciiRequest("USE_RD", "START"), "User Read Click");
    };
    a["User_CommMemoryCount"] = [&e] { e.sendFrame(byteRequest(e.mDeviceNo, 0x66), "Memory Count Click"); };
    a["User_CommUserReadKX1"] = [&e] {
        e.sendFrame(byteRequest(e.mDeviceNo, 0x73, le32(quint32(e.mUserReadIndex))), "User Read");
    };
}

QStringList fileLines(const RegCase& c, const QString& name)
{
    QStringList out;
    for (const QByteArray& l : c.home.read(name).split('\n'))
        if (!l.trimmed().isEmpty())
            out << QString::fromLatin1(l.trimmed());
    return out;
}

QByteArray netOnOf(int device) { return q(proto::ascii::netOn(proto::Byte(device))); }

// The ASCII link is up: NET_ON goes out now, from the tick of tmrConnChk.
void connectNow(RegCase& c)
{
    QTRY_VERIFY(c.engine.link().isUp());
    c.engine.tmrConnChk.stop();
    c.engine.tmrConnChk_Timer();
}

// One tick of the version timer, which is then held until the test ticks again.
void versionTick(RegCase& c)
{
    c.engine.tmrVer_Timer();
    c.engine.tmrVer.stop();
}

} // namespace

class TstRegLink : public QObject {
    Q_OBJECT
private slots:
    // --- ASCII family: the connect handshake ------------------------------------------------------

    void aClientSendsNetOnOneTickAfterItConnected()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        t.sim.terminal().faults().silent = true;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("환경읽기");
        QCOMPARE(c.engine.link().path(), links::JobLink::Path::OwnClient);
        QCOMPARE(c.engine.tmrConnChk.interval(), 300);
        QCOMPARE(c.engine.tmrConnCheck.interval(), 5000);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 단말기와 연결을 준비중입니다. 잠시만 기다려 주시십시오."));
        QVERIFY(c.engine.display.connBarShown);
        connectNow(c);
        QTRY_COMPARE(t.requests.size(), 1);
        QCOMPARE(t.received().first(), hex("4E 45 54 5F 4F 4E 01 F4 EA"));
        QCOMPARE(c.logLines("User Connect Click").size(), 1);
        QCOMPARE(c.engine.tmrSndData.interval(), 300);
    }

    void aTickBeforeTheConnectTriesAgain()
    {
        RegCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort(), 1);
        c.open("환경읽기");
        QVERIFY(!c.engine.link().isUp());
        c.engine.tmrConnChk_Timer();
        QVERIFY(c.engine.tmrConnChk.isActive());
        QVERIFY(c.logLines("User Connect Click").isEmpty());
    }

    void aServerListensAndTakesOnlyItsTerminal()
    {
        RegCase c;
        const quint16 port = linktest::freePort();
        c.addTerminal("T0001", 0, 2, "127.0.0.1", port, 1);
        c.open("환경읽기");
        QCOMPARE(c.engine.link().path(), links::JobLink::Path::OwnServer);
        QCOMPARE(c.engine.link().state(), int(links::kSockListening));
        QVERIFY(!c.engine.tmrConnChk.isActive());

        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(c.logLines("Conn||Refused : 127.0.0.2").size(), 1);
        QVERIFY(!c.engine.tmrConnChk.isActive());
        QCOMPARE(c.engine.link().state(), int(links::kSockListening));

        termsim::SimulatedTerminal terminal(ClientTerminal::identity(1, termsim::Family::Ascii));
        QSignalSpy requests(&terminal, &termsim::SimulatedTerminal::requestReceived);
        terminal.connectTo("127.0.0.1", port, 100000);
        // NET_ON one tick of tmrConnChk after the accept.
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(requests.first().at(0).toByteArray(), netOnOf(1));
        // The job runs on: the configuration read follows the terminal's "ONOK".
        QTRY_COMPARE(c.steps.calls, QStringList{"User_CommCfgRead"});

        // The terminal goes: the link listens again.
        terminal.dropLink();
        QTRY_COMPARE(c.engine.link().state(), int(links::kSockListening));
    }

    void anotherDeviceAnsweringStartsNoJob()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        termsim::Faults f;
        f.deviceOverride = 2;
        t.sim.terminal().scriptFaults(f);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("사용자카드등록");
        connectNow(c);
        QTRY_COMPARE(c.engine.display.ctTextMsg, QString(" 기기번호를 정확히 설정하시기 바랍니다. 기기번호 = 2"));
        QVERIFY(c.steps.calls.isEmpty());
        QVERIFY(!c.engine.tmrConnCheck.isActive());
        // NET_XX follows; its answer ends the job and closes the link.
        QTRY_COMPARE(t.requests.size(), 2);
        QCOMPARE(t.received().last(), q(proto::ascii::netOff(1)));
        QTRY_VERIFY(!c.engine.jobOpen());
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.steps.calls, QStringList{"User_RegListView"}); // the end of every ASCII job
        // The terminal's "XXOK" ends a refused job: the refusal stays, it never reads as done.
        QCOMPARE(c.logLines("User Disconnect OK").size(), 1);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 기기번호를 정확히 설정하시기 바랍니다. 기기번호 = 2"));
    }

    // Every frame carries the device number in one byte: a stored 300 would go out as 44 and
    // reach device 44. No job starts, the operator is told why, and the terminal gets nothing.
    void aDeviceNumberAboveAByteStartsNoJob_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("job");
        QTest::newRow("TRM-2700, client") << 2 << "환경읽기";
        QTest::newRow("KX1 on the link set") << 3 << "버전확인";
        QTest::newRow("KDR-610, client") << 4 << "버전확인";
    }
    void aDeviceNumberAboveAByteStartsNoJob()
    {
        QFETCH(int, kind);
        QFETCH(QString, job);
        RegCase c;
        // The terminal that a cut number addresses.
        ClientTerminal t(44, kind == 2 ? termsim::Family::Ascii : termsim::Family::Byte);
        QSignalSpy connects(&t.sim, &termsim::SimulatedTerminal::linkUp);
        c.addTerminal("T0001", kind, 1, "127.0.0.1", t.port(), 300);
        c.set->FindTermKX1_Socket();
        c.open(job);
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
        QCOMPARE(c.prompt.lastText(),
                 QString("단말기 [T0001]의 기기번호가 300입니다. 기기번호는 0부터 255까지만 사용할 수 있습니다.\r\n"
                         "단말기정보에서 기기번호를 변경후 다시 작업을 수행하십시오."));
        QVERIFY(!c.engine.jobOpen());
        QCOMPARE(c.engine.mJobName, QString());
        QVERIFY(!c.engine.tmrConnCheck.isActive());
        QVERIFY(!c.engine.tmrConnChk.isActive());
        QVERIFY(!c.engine.tmrVer.isActive());
        QVERIFY(!links::router().anyClaim());
        // The window's tick handlers find no job to send for.
        c.engine.tmrConnChk_Timer();
        c.engine.tmrVer_Timer();
        QTest::qWait(300);
        QVERIFY(t.requests.isEmpty());
        QVERIFY(connects.isEmpty());
        QVERIFY(c.logLines("Click").isEmpty());
        // The main window gives such a terminal no persistent link either, and logs why.
        if (kind == 3)
            QCOMPARE(c.logLines("Conn||기기번호 오류 : 300").size(), 1);
    }

    void aSilentTerminalEndsInConnectFailed_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("timeout");
        QTest::newRow("serial") << true << 3000;
        QTest::newRow("network") << false << 5000;
    }
    void aSilentTerminalEndsInConnectFailed()
    {
        QFETCH(bool, serial);
        QFETCH(int, timeout);
        RegCase c;
        std::unique_ptr<ClientTerminal> net;
        SerialTerminal pty;
        termsim::SimulatedTerminal* sim = nullptr;
        if (serial) {
            if (!pty.start(5, 1, termsim::Family::Ascii))
                QSKIP("socat could not make a pseudo-terminal pair");
            sim = pty.sim.get();
            c.addTerminal("T0001", 0, 0, " ", 0, 1, 5);
        } else {
            net = std::make_unique<ClientTerminal>(1, termsim::Family::Ascii);
            sim = &net->sim;
            c.addTerminal("T0001", 0, 1, "127.0.0.1", net->port(), 1);
        }
        sim->terminal().faults().silent = true;
        c.open("버전확인");
        QCOMPARE(c.engine.tmrConnChk.interval(), serial ? 100 : 300);
        QVERIFY(c.engine.tmrConnCheck.isActive());
        QCOMPARE(c.engine.tmrConnCheck.interval(), timeout);
        QCOMPARE(c.engine.mConnSteps, serial ? 30 : 50);
        QSignalSpy requests(sim, &termsim::SimulatedTerminal::requestReceived);
        connectNow(c);
        QTRY_COMPARE(requests.size(), 1);

        c.engine.tmrConnCheck_Timer();
        QCOMPARE(c.prompt.lastTitle(), QString("연결실패"));
        QCOMPARE(c.prompt.lastText(), QString("통신 연결에 실패하였습니다. 단말기정보 및 통신선로를 점검하시기 바랍니다."));
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QVERIFY(!c.engine.jobOpen());
        QCOMPARE(c.engine.link().state(), int(links::kSockClosed));
        QCOMPARE(c.engine.mJobName, QString());
        QVERIFY(!c.engine.display.connBarShown);
        QVERIFY(!c.engine.tmrConnpgb.isActive());
        QVERIFY(!c.engine.tmrConnChk.isActive());
    }

    void versionRequestsRepeatBySignalTime_data()
    {
        QTest::addColumn<QString>("sigTime");
        QTest::addColumn<int>("interval");
        QTest::newRow("3") << "3" << 1500;
        QTest::newRow("0") << "0" << 500;
        QTest::newRow("12") << "12" << 500;
    }
    void versionRequestsRepeatBySignalTime()
    {
        QFETCH(QString, sigTime);
        QFETCH(int, interval);
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.exec("UPDATE 단말기환경 SET 신호처리시간 = ?", {sigTime.toInt()});
        termsim::Faults silent;
        silent.silent = true;
        t.sim.terminal().faults() = silent;
        t.sim.terminal().scriptFaults({}); // the "ONOK" comes; the version requests go unanswered
        c.open("버전확인");
        connectNow(c);
        QTRY_COMPARE(t.requests.size(), 2);
        QCOMPARE(t.received().last(), q(proto::ascii::versionRequest()));
        QCOMPARE(c.engine.tmrVer.interval(), interval);
        QVERIFY(c.engine.tmrVer.isActive());
        // Three requests from the timer, then the job is given up with NET_XX.
        for (int i = 0; i < 3; ++i)
            versionTick(c);
        QTRY_COMPARE(t.requests.size(), 5);
        c.engine.tmrVer_Timer();
        QVERIFY(!c.engine.tmrVer.isActive());
        QCOMPARE(c.engine.mJobName, QString());
        QTRY_COMPARE(t.requests.size(), 6);
        QCOMPARE(t.received().last(), q(proto::ascii::netOff(1)));
    }

    void programModeSendsNetPgAndNothingElse()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.steps.tab = 2;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("PG진입");
        QVERIFY(c.engine.display.cfgBarShown);
        connectNow(c);
        QTRY_COMPARE(t.requests.size(), 2);
        QCOMPARE(t.received().last(), hex("4E 45 54 5F 50 47 01 21 20"));
        QVERIFY(t.sim.terminal().programMode());
        QCOMPARE(c.logLines("Comm PGMode Click").size(), 1);
        // The terminal's answer ends the job.
        QTRY_VERIFY(!c.engine.jobOpen());
        QTest::qWait(400);
        QCOMPARE(t.requests.size(), 2);
        QVERIFY(c.steps.calls.isEmpty());
    }

    // A terminal that takes the link but never answers NET_PG has not confirmed program mode: the
    // job ends with "통신실패" when the closing watch falls due.
    void programModeUnansweredIsAFailure()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        t.sim.terminal().silentTo().insert("NET_PG");
        c.steps.tab = 2;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("PG진입");
        connectNow(c);
        QTRY_COMPARE(t.requests.size(), 2);
        QVERIFY(c.engine.tmrClosing.isActive());
        QCOMPARE(c.engine.tmrClosing.interval(), 5000);
        QTest::qWait(300);
        QVERIFY(c.engine.jobOpen());
        QVERIFY(c.prompt.asked.isEmpty());
        c.engine.tmrClosing.stop();
        c.engine.tmrClosing_Timer();
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("통신실패"));
        QCOMPARE(c.prompt.lastText(), QString("통신중 오류가 발생하였습니다. 다시 작업을 수행하십시오."));
        QVERIFY(!c.engine.jobOpen());
        QVERIFY(!c.engine.display.cfgBarShown);
    }

    void quietTimeFollowsTheSignalTicks_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("quietMs");
        QTest::newRow("1") << 1 << 20;
        QTest::newRow("2") << 2 << 300;
        QTest::newRow("10") << 10 << 1100;
        QTest::newRow("11") << 11 << 24;
    }
    void quietTimeFollowsTheSignalTicks()
    {
        QFETCH(int, ticks);
        QFETCH(int, quietMs);
        RegCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort(), 1);
        c.engine.mTermInfo = core::GetTermInfo("T0001");
        c.engine.mRcvEndTicks = ticks;
        c.engine.mJobName = "환경읽기";
        c.engine.User_CommOpen();
        QCOMPARE(c.engine.link().quietMs(), quietMs);
    }

    // --- Byte family: the job link ---------------------------------------------------------------

    void aSilentByteTerminalGetsThreeVersionRequestsThenConnectFailed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("persistent");
        QTest::newRow("KX1 on its persistent link") << 3 << 1 << true;
        QTest::newRow("KX1 on the main window's serial port") << 3 << 0 << false;
        QTest::newRow("KDR-610, client") << 4 << 1 << false;
        QTest::newRow("KX1 without a persistent link, client") << 3 << 1 << false;
        QTest::newRow("KDR-610, server") << 4 << 2 << false;
    }
    void aSilentByteTerminalGetsThreeVersionRequestsThenConnectFailed()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(bool, persistent);
        SerialTerminal pty; // outlives the case: the port is closed before its other end goes
        RegCase c;
        std::unique_ptr<ClientTerminal> client;
        std::unique_ptr<termsim::SimulatedTerminal> server;
        std::unique_ptr<QSignalSpy> spy;
        if (type == 0) {
            if (!pty.start(5, 1, termsim::Family::Byte))
                QSKIP("socat could not make a pseudo-terminal pair");
            c.addTerminal("T0001", kind, 0, " ", 0, 1, 5);
            pty.sim->terminal().faults().silent = true;
            spy = std::make_unique<QSignalSpy>(pty.sim.get(), &termsim::SimulatedTerminal::requestReceived);
        } else if (type == 1) {
            client = std::make_unique<ClientTerminal>(1, termsim::Family::Byte);
            c.addTerminal("T0001", kind, 1, "127.0.0.1", client->port(), 1);
            if (persistent) {
                // The link is up and the terminal answered the link's own version request.
                c.set->FindTermKX1_Socket();
                QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
            }
            client->sim.terminal().faults().silent = true;
            spy = std::make_unique<QSignalSpy>(&client->sim, &termsim::SimulatedTerminal::requestReceived);
        } else {
            const quint16 port = linktest::freePort();
            c.addTerminal("T0001", kind, 2, "127.0.0.1", port, 1);
            server = std::make_unique<termsim::SimulatedTerminal>(ClientTerminal::identity(1, termsim::Family::Byte));
            server->terminal().faults().silent = true;
            spy = std::make_unique<QSignalSpy>(server.get(), &termsim::SimulatedTerminal::requestReceived);
        }
        c.open("버전확인");
        const auto path = persistent ? links::JobLink::Path::SharedLink
                        : type == 0  ? links::JobLink::Path::MainSerial
                        : type == 1  ? links::JobLink::Path::OwnClient
                                     : links::JobLink::Path::OwnServer;
        QCOMPARE(c.engine.link().path(), path);
        QCOMPARE(c.engine.tmrConnCheck.interval(), type == 0 ? 3000 : 5000);
        if (server)
            server->connectTo("127.0.0.1", core::GetField(c.engine.mTermInfo, 7).toUShort(), 100000);
        // The job starts at once on the persistent link, else when its own link comes up: the
        // first request 200 ms later.
        QTRY_VERIFY(c.engine.tmrVer.isActive());
        QCOMPARE(c.engine.tmrVer.interval(), 200);
        for (int n = 1; n <= 3; ++n) {
            c.engine.tmrVer_Timer();
            QCOMPARE(c.engine.tmrVer.interval(), 500);
            c.engine.tmrVer.stop();
            QTRY_COMPARE(spy->size(), n);
            QCOMPARE(spy->last().at(0).toByteArray(), hex("41 01 67 ED 05"));
        }
        // The fourth tick asks no more; the connection watch still runs and reports the silence
        // when it falls due, 5 s after the start (3 s on a serial port).
        c.engine.tmrVer_Timer();
        QVERIFY(!c.engine.tmrVer.isActive());
        QVERIFY(c.engine.tmrConnCheck.isActive());
        QVERIFY(c.prompt.asked.isEmpty());
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 단말기와 연결을 준비중입니다. 잠시만 기다려 주시십시오."));
        c.engine.tmrConnCheck.stop();
        c.engine.tmrConnCheck_Timer();
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("연결실패"));
        QCOMPARE(c.prompt.lastText(), QString("통신 연결에 실패하였습니다. 단말기정보 및 통신선로를 점검하시기 바랍니다."));
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        // The job has ended whole: no state, no timer, no claim on the main window's link.
        QCOMPARE(c.engine.mJobName, QString());
        QCOMPARE(c.engine.mWorkName, QString());
        QVERIFY(!c.engine.jobOpen());
        QVERIFY(!c.engine.tmrVer.isActive());
        QVERIFY(!c.engine.tmrConnpgb.isActive());
        QVERIFY(!c.engine.display.connBarShown);
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(core::G().gCurrentTask, QString());
        if (persistent)
            QVERIFY(c.set->isConnected("T0001")); // the main window's link stays
        QTest::qWait(100);
        QCOMPARE(spy->size(), 3); // nothing more, and never a NET_ON
    }

    void aVersionReplyAsksForTheMemoryCount50msLater()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Byte);
        t.sim.terminal().scriptAnswer({pb(hex("42 01 67 00 02 05 21 10 01 44 EC 9C"))});
        c.addTerminal("T0001", 4, 1, "127.0.0.1", t.port(), 1);
        c.open("버전확인");
        QTRY_VERIFY(c.engine.tmrVer.isActive());
        versionTick(c);
        QTRY_COMPARE(c.engine.display.ctTextVersion, QString("Ver 2.5 (KX1D)     Date : 2021-10-1"));
        QCOMPARE(core::G().gFingerModule, QString("D"));
        QVERIFY(c.engine.tmrKX1Memory.isActive());
        QTRY_COMPARE(c.steps.count("User_CommMemoryCount"), 1);
    }

    // Site "00516" with both register windows open: a KX1 on the shared serial port answers the
    // window whose job claimed it (the second window's owner name), not the first window.
    void theSharedSerialPortAnswersTheWindowThatClaimedIt()
    {
        // The pseudo-terminal outlives the case, so the port is closed before its other end goes.
        SerialTerminal pty;
        RegCase c("00516");
        if (!pty.start(5, 1, termsim::Family::Byte))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("T0001", 3, 0, " ", 0, 1, 5);
        regtest::RecordingSteps siteSteps;
        users::RegEngine site("frm사용자등록2등록환경 [2]", siteSteps);
        site.mJobName = "버전확인";
        site.mTermInfo = core::GetTermInfo("T0001");
        site.mDeviceNo = 1;
        site.mRcvEndTicks = 1;
        site.User_CommOpen();
        QCOMPARE(links::router().ownerOf("T0001"), QString("frm사용자등록2등록환경 [2]"));
        QTRY_VERIFY(site.tmrVer.isActive());
        site.tmrVer_Timer();
        site.tmrVer.stop();
        QTRY_VERIFY(site.display.ctTextVersion.startsWith("Ver "));
        QVERIFY(c.engine.display.ctTextVersion.isEmpty());
        QCOMPARE(pty.received().value(0), hex("41 01 67 ED 05"));
        site.endJob();
        QVERIFY(!links::router().anyClaim());
    }

    void aOneUserWorkTakesTheLinkOfTheTerminal()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Byte);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        c.engine.mTermInfo = core::GetTermInfo("T0001");
        c.engine.mDeviceNo = 1;
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        QCOMPARE(c.engine.mWorkName, QString("KX1개별등록작업"));
        QCOMPARE(links::router().ownerOf("T0001"), QString("frm사용자등록2등록환경"));
        // Its queue's last fingerprint delete asks for the counts; a second window is refused.
        regtest::RecordingSteps otherSteps;
        users::RegEngine other("frm사용자등록2등록환경 [2]", otherSteps);
        other.mTermInfo = c.engine.mTermInfo;
        QVERIFY(!other.openWorkLink("KX1개별삭제작업"));
        c.engine.mSendList = QStringList{"9541"};
        QVERIFY(c.engine.sendFrame(byteRequest(1, 0x95, hex("0012AB34")), "FNG Delete Click"));
        QTRY_VERIFY(c.engine.tmrKX1Memory.isActive());
        c.engine.endJob();
        QVERIFY(!links::router().anyClaim());
    }

    // --- The receive path ----------------------------------------------------------------------

    void aReplyInOneBytePiecesIsOneFrame_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::newRow("ASCII") << true;
        QTest::newRow("byte") << false;
    }
    void aReplyInOneBytePiecesIsOneFrame()
    {
        QFETCH(bool, ascii);
        RegCase c;
        ClientTerminal t(1, ascii ? termsim::Family::Ascii : termsim::Family::Byte);
        termsim::Faults f;
        f.pieceSize = 1;
        f.pieceGapMs = 1;
        t.sim.terminal().faults() = f;
        c.addTerminal("T0001", ascii ? 0 : 4, 1, "127.0.0.1", t.port(), 1);
        // A long quiet time: on a loaded machine a 1 ms gap between pieces can stretch past the
        // shortest one and end the frame early; the known reply ends by its length anyway.
        if (ascii)
            c.exec("UPDATE 단말기환경 SET 신호처리시간 = 9");
        c.open(ascii ? "환경읽기" : "버전확인");
        if (ascii) {
            connectNow(c);
            QTRY_COMPARE(c.steps.calls, QStringList{"User_CommCfgRead"});
        } else {
            QTRY_VERIFY(c.engine.tmrVer.isActive());
            versionTick(c);
            // The version reply starts a 50 ms step: on a loaded machine it may be over before a
            // poll sees it running, so the test waits for the reply's text instead.
            QTRY_COMPARE(c.engine.display.ctTextVersion, QString("Ver 1.5 (KX1S)     Date : 2021-3-15"));
        }
        const QStringList expected = ascii ? QStringList{"User_CommCfgRead"} : QStringList{"clearTermCard", "User_CommMemoryCount"};
        QTRY_COMPARE(c.steps.calls, expected);
        QTest::qWait(150);
        QCOMPARE(c.engine.display.ctTextMsg, ascii ? QString(" 연결정보 대기중...") : QString(" 단말기 버전정보 확인"));
        QCOMPARE(c.steps.calls, expected);
    }

    void fiveHundredBytesPassTheNextOverflows()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.exec("UPDATE 단말기환경 SET 신호처리시간 = 9"); // 1100 ms of quiet: the tests end the frames
        c.open("");
        c.engine.tmrConnChk.stop();
        QTRY_VERIFY(c.engine.link().isUp());
        QCOMPARE(c.engine.link().quietMs(), 1100);
        t.sim.terminal().scriptAnswer({proto::Bytes(500, 'X')});
        QVERIFY(c.engine.sendFrame(q(proto::ascii::versionRequest()), "x"));
        QTRY_COMPARE(c.engine.link().receivedCount(), 500);
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 단말기와 연결을 준비중입니다. 잠시만 기다려 주시십시오."));
        c.engine.link().tmrRcvEnd_Timer();
        QCOMPARE(c.engine.display.ctTextMsg, QString(" CRC Error"));

        t.sim.terminal().scriptAnswer({proto::Bytes(501, 'X')});
        QVERIFY(c.engine.sendFrame(q(proto::ascii::versionRequest()), "x"));
        QTRY_COMPARE(c.engine.display.ctTextMsg, QString(" 최대 수신 버퍼수를 초과하여 작업이 중단됩니다."));
        QCOMPARE(c.engine.link().receivedCount(), 0);
        // The job is not ended by it: its own time-outs apply.
        QVERIFY(c.engine.jobOpen());
    }

    void aBadFrameIsDroppedAndTheNextHandled()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("환경읽기");
        QTRY_VERIFY(c.engine.link().isUp());
        termsim::Faults bad;
        bad.corruptCrc = true;
        t.sim.terminal().scriptFaults(bad);
        connectNow(c);
        QTRY_COMPARE(c.engine.display.ctTextMsg, QString(" CRC Error"));
        QVERIFY(c.steps.calls.isEmpty());
        QCOMPARE(c.logLines("CRC Fail").size(), 1);
        c.engine.tmrConnChk_Timer();
        QTRY_COMPARE(c.steps.calls, QStringList{"User_CommCfgRead"});

        // A template of 384 whose CRC fails may be the start of one of 480: it waits for the rest
        // until the next request gives it up. It is logged by its command, length and verdict only.
        proto::Bytes read = proto::ascii::fingerReadReply(0x0012AB34, 1, 1, proto::Bytes(384, 0x5A));
        read.back() ^= 0x33;
        t.sim.terminal().scriptAnswer({read});
        QVERIFY(c.engine.sendFrame(asciiRequest("FNG_RD", hex("0012AB34")), "FNG Read Click"));
        QTRY_COMPARE(c.engine.link().receivedCount(), 398);
        QVERIFY(c.engine.sendFrame(asciiRequest("FNG_RD", hex("0012AB34")), "FNG Read Click"));
        QCOMPARE(c.logLines("Frame Drop||Cmd=FNG_RD Len=398 CRC Fail").size(), 1);
        QVERIFY(c.logLines("5A5A5A5A").isEmpty());
    }

    void streamedPagesAreWrittenToTheReadBackFile_data()
    {
        QTest::addColumn<bool>("badSecond");
        QTest::newRow("three good pages") << false;
        QTest::newRow("a bad second page") << true;
    }
    void streamedPagesAreWrittenToTheReadBackFile()
    {
        QFETCH(bool, badSecond);
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        senders(c);
        c.open("");
        c.engine.tmrConnChk.stop();
        QTRY_VERIFY(c.engine.link().isUp());
        c.engine.display.pgbSigMax = 3;
        c.engine.display.pgbSigValue = 0;
        // Three pages back to back in one write, the end of the read after a pause.
        proto::Bytes stream;
        QList<proto::Bytes> pages;
        for (int p = 0; p < 3; ++p) {
            proto::Bytes records;
            for (int i = 0; i < 12; ++i) {
                const auto r = termsim::UserMemory::makeRecord(0x10000000u + quint32(p * 12 + i), proto::toBytes("USER"));
                records.insert(records.end(), r.begin(), r.end());
            }
            proto::Bytes page = proto::ascii::userReadPage(records);
            if (badSecond && p == 1)
                page[100] ^= 0x01;
            pages << page;
            stream.insert(stream.end(), page.begin(), page.end());
        }
        // A bad page breaks the read off: the terminal then sends no end.
        if (badSecond)
            t.sim.terminal().scriptAnswer({stream});
        else
            t.sim.terminal().scriptAnswer({stream, proto::ascii::userReadEnd()});
        c.steps.actions["User_CommUserRead"]();

        if (badSecond) {
            QTRY_COMPARE(c.steps.count("User_CommUserStop"), 1);
            QTRY_COMPARE(fileLines(c, "U0314.TXT").size(), 3);
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 0002   CRC Error가 발생되어 신호수신 작업을 종료합니다."));
        } else {
            QTRY_COMPARE(c.steps.count("User_UserDataProc"), 1);
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자 카드정보 읽기 완료"));
            QVERIFY(c.engine.tmrDisconn.isActive());
        }
        const QStringList lines = fileLines(c, "U0314.TXT");
        QCOMPARE(lines.size(), 3);
        for (int p = 0; p < lines.size(); ++p) {
            QString expected = QString("%1[%2]").arg(p + 1, 4, 10, QChar('0')).arg(QString::fromStdString(proto::hexDump(pages[p])));
            if (badSecond && p == 1)
                expected += "   CRC Error";
            QCOMPARE(lines[p], expected);
            QCOMPARE(lines[p].mid(5, 548).size(), 548);
        }
        QCOMPARE(c.engine.display.pgbSigValue, lines.size());
    }

    void aFailingLinkEndsTheJobWithAMessage()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Ascii);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        c.open("환경읽기");
        c.engine.tmrConnChk.stop();
        QTRY_VERIFY(c.engine.link().isUp());
        emit c.engine.link().failed();
        QCOMPARE(c.prompt.lastTitle(), QString("오류발생"));
        QCOMPARE(c.prompt.lastText(), QString("통신상 오류가 발생되어 작업을 종료합니다. 다시 연결하여 작업을 수행하십시요."));
        QVERIFY(!c.engine.jobOpen());
        QCOMPARE(c.engine.mJobName, QString());
    }

    // --- Whole version checks --------------------------------------------------------------------

    void anAsciiVersionCheckRunsToItsEnd_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("fingerprint model") << "TRM-2700F (F1)";
        QTest::newRow("card model") << "TRM-2700 V1.05";
    }
    void anAsciiVersionCheckRunsToItsEnd()
    {
        QFETCH(QString, version);
        RegCase c;
        termsim::Identity id = ClientTerminal::identity(1, termsim::Family::Ascii);
        id.asciiVersion = version.toStdString();
        ClientTerminal t(1, termsim::Family::Ascii);
        t.sim.terminal() = termsim::Terminal(id);
        t.sim.terminal().userMemory().fill(30);
        t.sim.terminal().userMemory().putTemplate(0x10000001, proto::Bytes(384, 1));
        c.addTerminal("T0001", 0, 1, "127.0.0.1", t.port(), 1);
        senders(c);
        c.steps.termRows = 30;
        c.open("버전확인");
        QTRY_VERIFY(c.engine.link().isUp());
        connectNow(c);
        QTRY_COMPARE(c.steps.count("User_UserDataProc"), 1);
        QTRY_VERIFY(!c.engine.jobOpen());
        const bool finger = version.contains("(F");
        QStringList expected{"clearTermCard"};
        if (finger)
            expected << "User_CommFNGCount";
        expected << "User_CommUserCount" << "User_CommUserRead" << "User_UserDataProc" << "User_RegListView";
        QCOMPARE(c.steps.calls, expected);
        QCOMPARE(fileLines(c, "U0314.TXT").size(), 3);
        QCOMPARE(c.engine.display.ctTextVersion, version + "     Date : 2021-03-15");
        QCOMPARE(c.engine.display.ctTextCount,
                 finger ? QString("(카드개수 : 30   지문개수 : 1)") : QString("(카드개수 : 30)"));
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 통신작업이 완료되었습니다."));
        QCOMPARE(t.received().last(), q(proto::ascii::netOff(1)));
        QCOMPARE(c.engine.mJobName, QString());
    }

    void aByteVersionCheckOnThePersistentLinkRunsToItsEnd()
    {
        RegCase c;
        ClientTerminal t(1, termsim::Family::Byte);
        t.sim.terminal().userMemory().fill(45);
        t.sim.terminal().userMemory().putTemplate(0x10000001, proto::Bytes(384, 1));
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        senders(c);
        c.steps.termRows = 45;
        c.open("버전확인");
        QCOMPARE(c.engine.link().path(), links::JobLink::Path::SharedLink);
        QCOMPARE(c.engine.mLinkIndex, 0);
        QCOMPARE(links::router().ownerOf("T0001"), QString("frm사용자등록2등록환경"));
        QCOMPARE(core::G().gCurrentTask, QString("frm사용자등록2등록환경"));

        QTRY_COMPARE(c.steps.count("User_RegListView"), 1);
        QCOMPARE(c.steps.calls.filter("User_UserDataProcKX1").size(), 3);
        QCOMPARE(c.steps.pages.size(), 3);
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 45   지문개수 : 1)"));
        QCOMPARE(c.engine.display.ctTextVersion, QString("Ver 1.5 (KX1S)     Date : 2021-3-15"));
        // The job is over: the link goes back to the main window.
        QVERIFY(!c.engine.jobOpen());
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(core::G().gCurrentTask, QString());
        QCOMPARE(c.engine.mJobName, QString());
        const QList<QByteArray> sent = t.received();
        QVERIFY(!sent.contains(netOnOf(1)));
    }
};

QTEST_MAIN(TstRegLink)
#include "tst_reglink.moc"
