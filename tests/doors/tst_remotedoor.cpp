// The remote door job against simulated terminals: the saved modes, the "RMT" request over a link
// of the job's own (TCP client, listening socket, serial port), the KX1 on the main window's
// persistent link, on its serial port and on a socket of its own, replies in pieces or from
// another terminal, a silent terminal, a slow connection, a terminal held by another window, and
// what every end of a job releases.
#include "DoorFixture.h"

#include "core/Rights.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/DoorCommands.h"

#include <QTcpSocket>
#include <QTest>

using namespace terminals;
using doortest::DoorCase;
using doortest::modes;
using links::JobLink;

namespace {

// The name the job claims terminals under. It equals the door window's name, so claims and
// gCurrentTask show up as that window.
const QString kOwner = QStringLiteral("frmDoor출입문");

// Turns a protocol byte buffer into a QByteArray so it can be compared with what the simulated
// terminals received.
QByteArray q(const proto::Bytes& b) { return links::toQt(b); }

// A door job on the fixture's database and links. Its helpers call the job's timer slots by hand
// instead of waiting on the real timers.
struct JobCase : DoorCase {
    // Built with kOwner, so every claim the job makes can be checked against that name.
    RemoteDoor job{kOwner};

    // The run button; the real send step and time-out are stopped once their set-up is checked,
    // so that the test calls their ticks (a loaded machine must not time the job out).
    void run(const QString& code, const DoorModes& m)
    {
        job.DoorJobStart(code, m);
        // A refused run, or one with no link to use, starts no timers, so there is nothing to
        // check or stop.
        if (!job.running())
            return;
        // After a start, the send tick repeats every 300 ms and the time-out fires after 2000 ms.
        QCOMPARE(job.tmrTimeChk.interval(), 300);
        QCOMPARE(job.tmrCommChk.interval(), 2000);
        QVERIFY(job.tmrTimeChk.isActive());
        QVERIFY(job.tmrCommChk.isActive());
        job.tmrTimeChk.stop();
        job.tmrCommChk.stop();
    }
    // The send step once the job's link is up.
    void sendWhenUp()
    {
        // The tick is called only once the link is up, so the request is written at once and
        // sent() is true right after the call.
        QTRY_VERIFY(job.link().isUp());
        job.tmrTimeChk_Timer();
        QVERIFY(job.sent());
    }
    // The job ended well: no message, the close step pending.
    void expectSuccess()
    {
        // running() drops when a reply is taken. After that the 500 ms close step is pending, no
        // task is marked current and the router holds no claim.
        QTRY_VERIFY(!job.running());
        QVERIFY(prompt.asked.isEmpty());
        QVERIFY(job.tmrClose.isActive());
        QCOMPARE(job.tmrClose.interval(), 500);
        QVERIFY(core::G().gCurrentTask.isEmpty());
        QVERIFY(!links::router().anyClaim());
    }
    // The time-out: its message, links closed, claim released.
    void expectTimeOut()
    {
        // Fires the time-out by hand. A job still waiting must then show exactly one information
        // prompt, drop its link to no path and hold no claim.
        job.tmrCommChk_Timer();
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), kDoorFailedText);
        QCOMPARE(prompt.lastTitle(), kDoorFailedTitle);
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Information);
        QVERIFY(!job.running());
        QCOMPARE(job.link().path(), JobLink::Path::None);
        QVERIFY(!links::router().anyClaim());
        QVERIFY(core::G().gCurrentTask.isEmpty());
    }
};

} // namespace

class TstRemoteDoor : public QObject {
    Q_OBJECT
private slots:
    // --- Modes ---------------------------------------------------------------------------------

    void storedModes_data()
    {
        // The stored value is six characters: door 1's mode, door 2's mode, then two digits of
        // seconds for each door. Wrong length or empty falls back to both doors for 3 s. Blanks
        // are trimmed, an unknown mode digit becomes for seconds, and non-digit seconds give 3 for
        // both doors while the modes are kept. Seconds are clamped to 1..10, so "220099" reads as
        // "1" and "10".
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode1");
        QTest::addColumn<int>("mode2");
        QTest::addColumn<QString>("seconds1");
        QTest::addColumn<QString>("seconds2");
        QTest::newRow("120310") << "120310" << 1 << 2 << "3" << "10";
        QTest::newRow("000303") << "000303" << 0 << 0 << "3" << "3";
        QTest::newRow("empty") << "" << 2 << 2 << "3" << "3";
        QTest::newRow("5 characters") << "12031" << 2 << 2 << "3" << "3";
        QTest::newRow("7 characters") << "1203100" << 2 << 2 << "3" << "3";
        QTest::newRow("blanks around") << " 010507 " << 0 << 1 << "5" << "7";
        QTest::newRow("mode 9") << "910707" << 2 << 1 << "7" << "7";
        QTest::newRow("seconds not digits") << "11a5 7" << 1 << 1 << "3" << "3";
        QTest::newRow("seconds beyond the box") << "220099" << 2 << 2 << "1" << "10";
    }
    void storedModes()
    {
        QFETCH(QString, stored);
        const DoorModes m = DoorModes::fromReserve3(stored);
        QTEST(int(m.door[0].mode), "mode1");
        QTEST(int(m.door[1].mode), "mode2");
        QTEST(m.door[0].seconds, "seconds1");
        QTEST(m.door[1].seconds, "seconds2");
    }

    void savedModes_data()
    {
        // Saving always writes two digits of seconds, even for a closed or maximum door, and an
        // empty box is written as 03. doorSeconds gives what is sent: 0 for closed, the box value
        // otherwise, and for maximum 86400 on a KX1 or 64800 on the ASCII family.
        QTest::addColumn<DoorModes>("modes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<quint32>("kx1Door1");
        QTest::addColumn<quint32>("asciiDoor1");
        QTest::newRow("maximum, 10 s") << modes(DoorMaximum, "3", DoorForSeconds, "10") << "120310" << 86400u << 64800u;
        QTest::newRow("both closed keep their seconds") << modes(DoorClosed, "3", DoorClosed, "3") << "000303" << 0u << 0u;
        QTest::newRow("an empty box is 3 s") << modes(DoorForSeconds, "", DoorForSeconds, "7") << "220307" << 3u << 3u;
        QTest::newRow("seconds") << modes(DoorForSeconds, "10", DoorMaximum, "1") << "211001" << 10u << 10u;
    }
    void savedModes()
    {
        QFETCH(DoorModes, modes);
        QTEST(modes.reserve3(), "value");
        QTEST(doorSeconds(modes.door[0], true), "kx1Door1");
        QTEST(doorSeconds(modes.door[0], false), "asciiDoor1");
        // Reading a saved value and saving it again must give the same six characters.
        QCOMPARE(DoorModes::fromReserve3(modes.reserve3()).reserve3(), modes.reserve3());
    }

    void aTerminalWithoutSettingsRow()
    {
        JobCase c;
        // A terminal with link type 7 and no settings row, so the job finds neither a link nor a
        // device number.
        c.addDoorTerminal("001", doortest::kTrm2700S, 7, "127.0.0.1", 4000, -1);
        const DoorModes shown = c.job.DoorModesView("001");
        QCOMPARE(shown, modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        // Run on a link type nobody knows: device 0, nothing sent, nothing shown, nothing to save.
        c.run("001", modes(DoorMaximum, "3", DoorClosed, "3"));
        QCOMPARE(c.job.deviceNo(), 0);
        QVERIFY(!c.job.running());
        QVERIFY(!c.job.tmrTimeChk.isActive());
        QVERIFY(!c.job.tmrCommChk.isActive());
        QVERIFY(c.prompt.asked.isEmpty());
        QCOMPARE(c.reserve3("001"), QString("<none>"));
    }

    void anUnknownLinkTypeSavesTheModes()
    {
        JobCase c;
        c.addDoorTerminal("001", doortest::kTrm2700S, 7, "127.0.0.1", 4000, 1, "220303");
        c.run("001", modes(DoorMaximum, "3", DoorForSeconds, "10"));
        QVERIFY(!c.job.running());
        QVERIFY(c.prompt.asked.isEmpty());
        // With no link to send on, the modes are still saved: maximum, for seconds, 03 and 10.
        QCOMPARE(c.reserve3("001"), QString("120310"));
    }

    void refusals()
    {
        JobCase c;
        // The port is free, so no terminal would answer; each refusal below has to stop the run
        // before any link is tried.
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", linktest::freePort(), 1, "220303");
        // A code without terminal record.
        c.run("009", modes(DoorClosed, "3", DoorClosed, "3"));
        QCOMPARE(c.prompt.lastText(), links::kNoTerminalText);
        QCOMPARE(c.prompt.lastTitle(), links::kNoTerminalTitle);
        // An unknown code gets the critical icon, unlike the information icon used for a time-out.
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QVERIFY(!c.job.running());
        // Grade 2 may only look.
        c.prompt.clear();
        core::G().gOperatorGrade = "2";
        c.run("001", modes(DoorClosed, "3", DoorClosed, "3"));
        QCOMPARE(c.prompt.lastText(), core::kRightsText);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        QVERIFY(!c.job.running());
        QCOMPARE(c.job.link().path(), JobLink::Path::None);
        // Nobody logged in: nothing at all.
        c.prompt.clear();
        core::G().gOperatorGrade.clear();
        // With an empty grade the run stops without any prompt, and the stored value is still the
        // one inserted.
        c.run("001", modes(DoorClosed, "3", DoorClosed, "3"));
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!c.job.running());
        QCOMPARE(c.reserve3("001"), QString("220303"));
    }

    // --- ASCII family ----------------------------------------------------------------------------

    void aTrm2700OnAClientLink()
    {
        JobCase c;
        linktest::ClientTerminal t(1, termsim::Family::Ascii);
        // Link type 1 makes the job connect as a client to the simulated terminal's port.
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", t.port(), 1, "220303");
        c.run("001", modes(DoorMaximum, "3", DoorForSeconds, "10"));
        // The modes are saved as soon as the run starts, before the link is up or anything is
        // sent.
        QCOMPARE(c.reserve3("001"), QString("120310"));
        QCOMPARE(c.job.DoorLinkIndex(), links::kNoLink);
        QCOMPARE(c.job.link().path(), JobLink::Path::OwnClient);
        QCOMPARE(c.job.link().settings().capacity, std::size_t(301));
        // A link of the job's own claims nothing.
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QVERIFY(core::G().gCurrentTask.isEmpty());
        c.sendWhenUp();
        QTRY_COMPARE(t.received().size(), 1);
        // Door 1 at maximum goes out as 64800 on the ASCII family; door 2 goes out as 10.
        QCOMPARE(t.received().first(), q(proto::BuildRmtFrame(1, 64800, 10)));
        QCOMPARE(int(t.sim.terminal().lastRmt()->door1Seconds), 64800);
        c.expectSuccess();
        // The links close at the close step.
        QVERIFY(c.job.link().isUp());
        c.job.tmrClose_Timer();
        QCOMPARE(c.job.link().path(), JobLink::Path::None);
        QTRY_VERIFY(!t.sim.linked());
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void repliesThatCountAndRepliesThatDoNot_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("corruptCrc");
        QTest::addColumn<QString>("log");
        // Replies cut into 7-byte pieces or single bytes must still add up to one 14-byte reply. A
        // reply naming device 2, or one with its last byte inverted, is logged with the reason
        // shown and ignored.
        QTest::newRow("two pieces of 7 bytes") << 7 << 1 << false << "";
        QTest::newRow("one byte at a time") << 1 << 1 << false << "";
        QTest::newRow("RMTOK from device 2") << 0 << 2 << false << "Device Fail";
        QTest::newRow("last byte flipped") << 0 << 1 << true << "CRC Fail";
    }
    void repliesThatCountAndRepliesThatDoNot()
    {
        QFETCH(int, pieceSize);
        QFETCH(int, device);
        QFETCH(bool, corruptCrc);
        QFETCH(QString, log);
        JobCase c;
        linktest::ClientTerminal t(1, termsim::Family::Ascii);
        termsim::Faults f;
        f.pieceSize = std::size_t(pieceSize);
        f.corruptCrc = corruptCrc;
        if (device != 1)
            f.deviceOverride = proto::Byte(device);
        t.sim.terminal().faults() = f;
        // Device defaults to 1 with no stored value, so the settings row carries only the device
        // number.
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", t.port());
        QSignalSpy replies(&t.sim, &termsim::SimulatedTerminal::replySent);
        c.run("001", modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        c.sendWhenUp();
        QTRY_COMPARE(replies.size(), 1);
        if (log.isEmpty()) {
            c.expectSuccess();
            return;
        }
        // Ignored (and logged): the job waits for its time-out.
        QTRY_COMPARE(c.logLines(log + "||").size(), 1);
        QVERIFY(c.job.running());
        c.expectTimeOut();
        QTRY_VERIFY(!t.sim.linked());
    }

    void aSlowConnectionSendsOnConnect()
    {
        JobCase c;
        linktest::ClientTerminal t(1, termsim::Family::Ascii);
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", t.port());
        c.run("001", modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        // The send step comes while the socket is still connecting: the request waits for it.
        QVERIFY(!c.job.link().isUp());
        c.job.tmrTimeChk_Timer();
        QVERIFY(!c.job.sent());
        QTRY_COMPARE(t.received().size(), 1);
        QVERIFY(c.job.sent());
        c.expectSuccess();
    }

    void aListeningSocketTakesOnlyItsTerminal()
    {
        JobCase c;
        const quint16 port = linktest::freePort();
        // Link type 2 makes the job listen on the registered port instead of connecting to it.
        c.addDoorTerminal("001", doortest::kTrm2700S, 2, "127.0.0.1", port);
        QSignalSpy refused(&c.job.link(), &JobLink::refused);
        c.run("001", modes(DoorClosed, "3", DoorMaximum, "3"));
        QCOMPARE(c.job.link().path(), JobLink::Path::OwnServer);
        c.job.tmrTimeChk_Timer();
        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(refused.size(), 1);
        QVERIFY(!c.job.sent());
        QCOMPARE(c.logLines("Conn||Refused : 127.0.0.2").size(), 1);

        // The terminal connects half a second later and gets the request after the accept.
        termsim::SimulatedTerminal sim(linktest::ClientTerminal::identity(1, termsim::Family::Ascii));
        QSignalSpy requests(&sim, &termsim::SimulatedTerminal::requestReceived);
        QTimer::singleShot(500, &sim, [&] { sim.connectTo("127.0.0.1", port, 100); });
        QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 10000);
        // Door 1 closed goes out as 0, and door 2 at maximum as the ASCII family's 64800.
        QCOMPARE(requests.first().at(0).toByteArray(), q(proto::BuildRmtFrame(1, 0, 64800)));
        c.expectSuccess();
    }

    void aKdr610OnItsOwnSerialPort()
    {
        JobCase c;
        linktest::SerialTerminal t;
        if (!t.start(5, 2, termsim::Family::Ascii))
            QSKIP("socat could not make a pseudo-terminal pair");
        doortest::setDeviceSpeed(t.pty.a, B9600);
        // A KDR610 with link type 0, COM port 5 and device 2. The IP is a blank and the port is 0,
        // so the serial settings alone lead to the link.
        c.addDoorTerminal("001", doortest::kKdr610, 0, " ", 0, 2, "220303", 5);
        c.run("001", modes(DoorForSeconds, "5", DoorClosed, "3"));
        QCOMPARE(c.job.link().path(), JobLink::Path::OwnSerial);
        // The KDR610 opens a port of its own. The main window's serial stays closed, and the
        // device speed set to 9600 beforehand now reads 38400.
        QVERIFY(!c.set->serial().isOpen());
        QCOMPARE(doortest::deviceSpeed(t.pty.a), speed_t(B38400));
        c.sendWhenUp();
        QTRY_COMPARE(t.received().size(), 1);
        QCOMPARE(t.received().first(), q(proto::BuildRmtFrame(2, 5, 0)));
        c.expectSuccess();
        c.job.tmrClose_Timer();
        QCOMPARE(c.job.link().path(), JobLink::Path::None);
    }

    // --- KX1 ---------------------------------------------------------------------------------

    void aKx1OnItsPersistentLink()
    {
        JobCase c;
        linktest::ClientTerminal other;
        linktest::ClientTerminal t(3);
        // "000" is registered first, and after FindTermKX1_Socket "001" sits on shared link index
        // 1, which the job picks up.
        c.addDoorTerminal("000", doortest::kKx1, 1, "127.0.0.1", other.port());
        c.addDoorTerminal("001", doortest::kKx1, 1, "127.0.0.1", t.port(), 3, "220303");
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("000"), 10000);
        // Drops whatever the terminal received while the main window set up its link, so that only
        // the door frame is counted.
        t.requests.clear();

        c.run("001", modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        QCOMPARE(c.job.link().path(), JobLink::Path::SharedLink);
        QCOMPARE(c.job.DoorLinkIndex(), 1);
        // A shared link needs a claim. The router names kOwner as owner of "001", gCurrentTask
        // shows kOwner, and kOwner's receiver is registered to get the reply.
        QCOMPARE(links::router().ownerOf("001"), kOwner);
        QCOMPARE(core::G().gCurrentTask, kOwner);
        QVERIFY(links::router().receiver(kOwner));
        c.sendWhenUp();
        QTRY_COMPARE(t.received().size(), 1);
        // The byte-family request is 25 bytes: 11 leading, 11 fill, 3 closing.
        QCOMPARE(t.received().first().size(), 25);
        QCOMPARE(t.received().first(), q(proto::BuildDoorFrame(3, 3, 3)));
        // The confirmation comes back through the router to the job.
        c.expectSuccess();
        QCOMPARE(c.logLines("CRC OK||42036501").size(), 1);
        // The main window keeps its links, before and after the close step.
        c.job.tmrClose_Timer();
        QCOMPARE(c.set->linkState(0), int(links::kSockConnected));
        QCOMPARE(c.set->linkState(1), int(links::kSockConnected));
        QVERIFY(!other.received().contains(q(proto::BuildDoorFrame(3, 3, 3))));
    }

    void aKx1ThatIsSilentOnItsPersistentLink()
    {
        JobCase c;
        linktest::ClientTerminal t(1);
        c.addDoorTerminal("001", doortest::kKx1, 1, "127.0.0.1", t.port());
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        // Silence is set only after the lamp is on, so the main window's link set-up is still
        // answered.
        t.sim.terminal().faults().silent = true;
        c.run("001", modes(DoorClosed, "3", DoorClosed, "3"));
        c.sendWhenUp();
        QTRY_VERIFY(t.received().contains(q(proto::BuildDoorFrame(1, 0, 0))));
        c.expectTimeOut();
        QCOMPARE(c.set->linkState(0), int(links::kSockConnected));
    }

    void aKx1FromAnotherDeviceIsIgnored()
    {
        JobCase c;
        linktest::ClientTerminal t(1);
        termsim::Faults f;
        f.deviceOverride = proto::Byte(2);
        t.sim.terminal().faults() = f;
        c.addDoorTerminal("001", doortest::kKx1, 1, "127.0.0.1", t.port());
        // FindTermKX1_Socket is not called, so no shared link exists and this KX1 goes over a
        // client link of the job's own.
        c.run("001", modes(DoorMaximum, "3", DoorMaximum, "3"));
        QCOMPARE(c.job.link().path(), JobLink::Path::OwnClient);
        c.sendWhenUp();
        // The reply from device 2 is logged with its reason and first bytes, and the job keeps
        // waiting.
        QTRY_COMPARE(c.logLines("Device Fail||42026501").size(), 1);
        QVERIFY(c.job.running());
        c.expectTimeOut();
    }

    void aKx1IsRefusedWhileAnotherWindowHoldsIt()
    {
        JobCase c;
        linktest::ClientTerminal t(1);
        c.addDoorTerminal("001", doortest::kKx1, 1, "127.0.0.1", t.port(), 1, "220303");
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        t.requests.clear();
        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        // Another window holds "001". The job must stop at the busy prompt before saving or
        // starting timers.
        QVERIFY(links::router().claim("frmEvent", "001"));

        c.run("001", modes(DoorClosed, "3", DoorClosed, "3"));
        QCOMPARE(c.prompt.lastText(), links::kTerminalBusyText);
        QCOMPARE(c.prompt.lastTitle(), links::kTerminalBusyTitle);
        QVERIFY(!c.job.running());
        QVERIFY(!c.job.tmrTimeChk.isActive());
        // Calling the send tick after the refusal still sends nothing; 100 ms gives any write time
        // to arrive.
        c.job.tmrTimeChk_Timer();
        QTest::qWait(100);
        QVERIFY(t.received().isEmpty());
        QCOMPARE(c.reserve3("001"), QString("220303"));
        // The other window's claim is untouched, also when this window closes.
        c.job.end();
        QCOMPARE(links::router().ownerOf("001"), QString("frmEvent"));
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
        links::router().release("frmEvent");
    }

    void aKx1RegisteredAfterLoginUsesASocketOfItsOwn_data()
    {
        QTest::addColumn<int>("linkType");
        QTest::newRow("client") << 1;
        QTest::newRow("server") << 2;
    }
    void aKx1RegisteredAfterLoginUsesASocketOfItsOwn()
    {
        QFETCH(int, linkType);
        JobCase c;
        linktest::ClientTerminal other;
        c.addDoorTerminal("000", doortest::kKx1, 1, "127.0.0.1", other.port());
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("000"), 10000);
        // The link count once the main window's links are open. A KX1 added later must not change
        // it.
        const int links = c.set->linkCount();
        other.requests.clear();

        linktest::ClientTerminal t(1);
        const quint16 port = linkType == 1 ? t.port() : linktest::freePort();
        // In the listening case the simulated terminal is closed first. It connects to the free
        // port itself once the job is listening.
        if (linkType == 2)
            t.sim.close();
        c.addDoorTerminal("001", doortest::kKx1, linkType, "127.0.0.1", port, 1, "220303");
        c.run("001", modes(DoorClosed, "3", DoorClosed, "3"));
        QCOMPARE(c.job.DoorLinkIndex(), links::kNoLink);
        QCOMPARE(c.job.link().path(), linkType == 1 ? JobLink::Path::OwnClient : JobLink::Path::OwnServer);
        QVERIFY(links::router().ownerOf("001").isEmpty());
        c.job.tmrTimeChk_Timer();
        if (linkType == 2)
            t.sim.connectTo("127.0.0.1", port, 100);
        QTRY_COMPARE(t.received().size(), 1);
        QCOMPARE(t.received().first(), q(proto::BuildDoorFrame(1, 0, 0)));
        // Both doors closed go out as 0 and 0 with flag 2, and are saved as "000303".
        QCOMPARE(t.sim.terminal().lastDoor()->flag, proto::Byte(2));
        QCOMPARE(c.reserve3("001"), QString("000303"));
        c.expectSuccess();
        c.job.tmrClose_Timer();
        if (linkType == 1)
            QTRY_VERIFY(!t.sim.linked());
        // Every shared link as it was; nothing went to the other terminal.
        QCOMPARE(c.set->linkCount(), links);
        QCOMPARE(c.set->linkState(0), int(links::kSockConnected));
        QVERIFY(!other.received().contains(q(proto::BuildDoorFrame(1, 0, 0))));
    }

    void aSerialKx1UsesTheMainWindowsPort()
    {
        JobCase c;
        linktest::SerialTerminal t;
        if (!t.start(6, 3))
            QSKIP("socat could not make a pseudo-terminal pair");
        doortest::setDeviceSpeed(t.pty.a, B9600);
        // A KX1 on COM port 6 with device 3. Unlike the KDR610 it opens the main window's serial
        // port, named "6", at 115200, and claims the terminal as on a shared link.
        c.addDoorTerminal("001", doortest::kKx1, 0, " ", 0, 3, "220303", 6);
        c.run("001", modes(DoorMaximum, "3", DoorForSeconds, "4"));
        QCOMPARE(c.job.link().path(), JobLink::Path::MainSerial);
        QVERIFY(c.set->serial().isOpen());
        QCOMPARE(c.set->serial().portName(), QString("6"));
        QCOMPARE(doortest::deviceSpeed(t.pty.a), speed_t(B115200));
        QCOMPARE(links::router().ownerOf("001"), kOwner);
        c.sendWhenUp();
        QTRY_COMPARE(t.received().size(), 1);
        // Door 1 at maximum goes out as the KX1's 86400, door 2 as 4.
        QCOMPARE(t.received().first(), q(proto::BuildDoorFrame(3, 86400, 4)));
        c.expectSuccess();
        // The claim ended with the reply; the port closes at the close step.
        QVERIFY(c.set->serial().isOpen());
        c.job.tmrClose_Timer();
        QVERIFY(!c.set->serial().isOpen());
    }

    void closingTheWindowKeepsTheMainWindowsPort()
    {
        JobCase c;
        linktest::SerialTerminal t;
        if (!t.start(6, 3))
            QSKIP("socat could not make a pseudo-terminal pair");
        // The terminal stays silent, so the job is still waiting when it is ended.
        t.sim->terminal().faults().silent = true;
        c.addDoorTerminal("001", doortest::kKx1, 0, " ", 0, 3, "220303", 6);
        c.run("001", modes(DoorMaximum, "3", DoorForSeconds, "4"));
        QCOMPARE(core::G().gCurrentTask, kOwner);
        // end() while waiting clears the current task without any prompt and leaves the main
        // window's serial port open.
        c.job.end();
        QVERIFY(!c.job.running());
        QVERIFY(core::G().gCurrentTask.isEmpty());
        QVERIFY(c.set->serial().isOpen());
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void selectingARowClosesTheOwnLink()
    {
        JobCase c;
        linktest::ClientTerminal t(1, termsim::Family::Ascii);
        // "010305" is stored, but the run saves "220303" first, which is why the view read
        // afterwards shows both doors for 3 s.
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", t.port(), 1, "010305");
        c.run("001", modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        QTRY_VERIFY(c.job.link().isUp());
        // Reading a terminal's modes while the job runs also closes the job's own link.
        QCOMPARE(c.job.DoorModesView("001"), modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        QCOMPARE(c.job.link().path(), JobLink::Path::None);
        QTRY_VERIFY(!t.sim.linked());
        // The job that lost its link ends with the time-out.
        c.expectTimeOut();
    }
};

QTEST_MAIN(TstRemoteDoor)
#include "tst_remotedoor.moc"
