// Simulated terminals on real links: TCP on loopback (the terminal listening or connecting), a
// pseudo-terminal pair for the serial line, the finder's UDP port and the concentrator.
#include "PcSide.h"
#include "proto/Samples.h"

#include "termsim/Concentrator.h"
#include "termsim/FinderResponder.h"
#include "termsim/SimulatedTerminal.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/FinderPacket.h"
#include "link/proto/Frames.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

using namespace termsim;
using namespace proto;
using testhex::q;
using testhex::view;

namespace {

// Drives SimulatedTerminal over real transports. Each test builds a link with tcpLink or PtyPair,
// wraps the PC's end in PcSide and checks whole replies as they arrive. byteReplies gives the
// length rule for byte-family replies, so each reply ends at its own length and not after quiet
// time. The TCP tests cover both link directions, a resent event, replies in one-byte pieces, each
// fault, and connecting again. The serial test needs socat and is skipped without it. The finder
// test changes a terminal's settings over UDP and then reaches it at the new address.
LengthRule byteReplies() { return byteReplyRule([] { return 'S'; }); }

// The PC's socket of a TCP link to `sim`: the terminal listening (link type 1) or connecting
// to the PC (link type 2). Null when the link does not come up.
std::unique_ptr<QTcpSocket> tcpLink(SimulatedTerminal& sim, bool terminalListens, QTcpServer& pcServer)
{
    std::unique_ptr<QTcpSocket> s;
    if (terminalListens) {
        // listenPort 0 means the terminal is not listening yet. A second call for the same sim, as
        // after a drop, reuses the listener it already has.
        if (sim.listenPort() == 0 && !sim.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, sim.listenPort());
        if (!s->waitForConnected(5000))
            return nullptr;
    } else {
        if (!pcServer.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        // The terminal is told to connect out to the PC's server, and the test then waits for that
        // connection to be pending there.
        sim.connectTo("127.0.0.1", pcServer.serverPort(), 100);
        if (!QTest::qWaitFor([&] { return pcServer.hasPendingConnections(); }, 5000))
            return nullptr;
        s.reset(pcServer.nextPendingConnection());
        // nextPendingConnection makes the socket a child of the server. Clearing the parent leaves
        // the unique_ptr as its only owner, so it is not deleted twice.
        s->setParent(nullptr);
    }
    // A connected socket at the PC is not enough: the function also waits until the terminal
    // reports the link, before any request is sent.
    if (!QTest::qWaitFor([&] { return sim.linked(); }, 5000))
        return nullptr;
    return s;
}

// A pair of connected pseudo-terminals made by socat; ends with the test.
class PtyPair {
public:
    // Returns false when socat is not found, so the caller can skip. Otherwise socat links two
    // raw, non-echoing ptys to files a and b in a temporary directory, and the function waits
    // until both links exist.
    bool start()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty())
            return false;
        a = dir_.filePath("a");
        b = dir_.filePath("b");
        socat_.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
        return socat_.waitForStarted(5000)
            && QTest::qWaitFor([&] { return QFile::exists(a) && QFile::exists(b); }, 5000);
    }
    // socat would keep running after the test, so it is killed and then reaped here.
    ~PtyPair()
    {
        socat_.kill();
        socat_.waitForFinished(5000);
    }
    QString a;
    QString b;

private:
    QTemporaryDir dir_;
    QProcess socat_;
};

// Listening on port 0 makes the system pick a free port, which is read back. The probe closes on
// return, so the port is free but not reserved. The result is 0 if listening failed.
quint16 freePort(const QHostAddress& on)
{
    QTcpServer probe;
    probe.listen(on, 0);
    return probe.serverPort();
}

} // namespace

class TstTermsim : public QObject {
    Q_OBJECT
private slots:
    void versionOverTcp_data()
    {
        QTest::addColumn<bool>("terminalListens");
        QTest::newRow("terminal listens (link type 1)") << true;
        QTest::newRow("terminal connects (link type 2)") << false;
    }
    void versionOverTcp()
    {
        QFETCH(bool, terminalListens);
        Identity id;
        id.device = 5;
        id.versionMajor = 0x02;
        id.versionMinor = 0x0A;
        // The reply's text forms are built from these fields: 0x02 and 0x0A read as 2.0A, and the
        // three date bytes give the date text.
        id.versionDate = {0x24, 0x01, 0x31};
        id.fingerModule = 'D';
        SimulatedTerminal sim(id);
        QTcpServer pcServer;
        const auto link = tcpLink(sim, terminalListens, pcServer);
        QVERIFY(link);
        PcSide pc(link.get(), byteReplies());
        const auto r = pc.exchange(versionRequest(5));
        QVERIFY(r);
        // A version reply is 12 bytes in the byte family.
        QCOMPARE(r->size(), 12);
        QVERIFY(ByteCommandFrame::crcOk(view(*r)));
        const auto v = VersionReply::parse(view(*r));
        QCOMPARE(QString::fromStdString(v->linkVersionText()), QString("2.0A"));
        QCOMPARE(QString::fromStdString(v->dateText()), QString("2024-01-31"));
        QCOMPARE(v->fingerModule, 'D');
    }

    void eventResentUntilAcknowledged()
    {
        SimulatedTerminal sim;
        sim.terminal().queueEvent(samples::event(0x0012AB34, 0x02, {2025, 12, 31, 8, 30, 0}));
        QTcpServer unused;
        const auto link = tcpLink(sim, true, unused);
        QVERIFY(link);
        PcSide pc(link.get(), byteReplies());

        const auto first = pc.exchange(signalRequest());
        QVERIFY(first);
        // A real-time frame that carries a record is 29 bytes. Without one, as after the
        // acknowledgement, it is 6 bytes with byte 3 zero.
        QCOMPARE(first->size(), 29);
        QVERIFY(ByteCommandFrame::crcOk(view(*first)));
        const auto e = RealTimeEventFrame::parse(view(*first));
        QCOMPARE(QString::fromStdString(e->record->cardText()), QString("0012AB34"));
        QCOMPARE(QString::fromStdString(e->record->dateText() + " " + e->record->timeText()),
                 QString("2025-12-31 08:30:00"));

        // No acknowledgement: the next request brings the same event with the same sequence.
        QCOMPARE(pc.exchange(signalRequest()), first);
        QCOMPARE(pc.exchange(signalRequest()), first);

        // The acknowledgement gets no reply, so it goes out with send, because exchange would wait
        // for a reply.
        pc.send(SignalAck{1, e->sequence}.build());
        const auto after = pc.exchange(signalRequest());
        QVERIFY(after);
        QCOMPARE(after->size(), 6);
        QCOMPARE(after->at(3), char(0));
        QCOMPARE(sim.terminal().acknowledgedEvents(), std::size_t(1));
    }

    void replyInOneBytePieces()
    {
        SimulatedTerminal sim;
        // A piece size of 1 with a 3 ms gap writes each reply byte on its own, so PcSide counts
        // more than one read. The length rule still gives a single 12-byte frame.
        sim.terminal().faults().pieceSize = 1;
        sim.terminal().faults().pieceGapMs = 3;
        QTcpServer unused;
        const auto link = tcpLink(sim, true, unused);
        QVERIFY(link);
        PcSide pc(link.get(), byteReplies());
        const auto r = pc.exchange(versionRequest(1));
        QVERIFY(r);
        QCOMPARE(r->size(), 12);
        QVERIFY(ByteCommandFrame::crcOk(view(*r)));
        QVERIFY2(pc.pieces() > 1, "the reply should arrive in pieces");
        QVERIFY(pc.silentFor(100)); // and nothing else follows
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char* f : {"silent", "corrupt CRC", "wrong device", "delay", "drop"})
            QTest::newRow(f) << QString(f);
    }
    void faults()
    {
        QFETCH(QString, fault);
        SimulatedTerminal sim;
        Faults& f = sim.terminal().faults();
        // The drop is scripted, so it applies to one answer only. The other faults are set on the
        // standing faults() and apply to every answer.
        Faults drop;
        drop.dropConnection = true;
        if (fault == "silent") f.silent = true;
        if (fault == "corrupt CRC") f.corruptCrc = true;
        if (fault == "wrong device") f.deviceOverride = 9;
        if (fault == "delay") f.delayMs = 400;
        if (fault == "drop") sim.terminal().scriptFaults(drop);
        QTcpServer unused;
        auto link = tcpLink(sim, true, unused);
        QVERIFY(link);
        PcSide pc(link.get(), byteReplies());
        pc.send(pollRequest(1));

        if (fault == "silent") {
            QVERIFY(pc.silentFor(300));
        } else if (fault == "corrupt CRC") {
            const auto r = pc.next();
            // The poll reply keeps its 9 bytes; only its check value is wrong.
            QVERIFY(r && r->size() == 9);
            QVERIFY(!ByteCommandFrame::crcOk(view(*r)));
        } else if (fault == "wrong device") {
            const auto r = pc.next();
            QVERIFY(r && ByteCommandFrame::crcOk(view(*r)));
            QCOMPARE(r->at(1), char(9));
        } else if (fault == "delay") {
            // With a 400 ms delay nothing arrives in the first 150 ms. next() then waits up to its
            // default 5 s for the poll reply.
            QVERIFY(pc.silentFor(150));
            QCOMPARE(pc.next(), std::optional(q(pollReply(1))));
        } else if (fault == "drop") {
            QVERIFY(QTest::qWaitFor([&] { return link->state() == QAbstractSocket::UnconnectedState; }, 5000));
            QVERIFY(!sim.linked());
            // The PC connects again and the terminal answers.
            link = tcpLink(sim, true, unused);
            QVERIFY(link);
            PcSide again(link.get(), byteReplies());
            QCOMPARE(again.exchange(pollRequest(1)), std::optional(q(pollReply(1))));
        }
    }

    void connectingTerminalComesBack()
    {
        // The PC may close a link at any time; a terminal of link type 2 connects again.
        SimulatedTerminal sim;
        QTcpServer pcServer;
        auto link = tcpLink(sim, false, pcServer);
        QVERIFY(link);
        // Closing the PC's end makes a link-type-2 terminal connect to the PC's server again. Its
        // new pending connection becomes the second link.
        link->close();
        QVERIFY(QTest::qWaitFor([&] { return pcServer.hasPendingConnections(); }, 5000));
        link.reset(pcServer.nextPendingConnection());
        link->setParent(nullptr);
        PcSide pc(link.get(), byteReplies());
        QCOMPARE(pc.exchange(pollRequest(1)), std::optional(q(pollReply(1))));
    }

    void serialLine_data()
    {
        QTest::addColumn<bool>("asciiFamily");
        QTest::newRow("byte family") << false;
        QTest::newRow("ASCII family") << true;
    }
    void serialLine()
    {
        QFETCH(bool, asciiFamily);
        PtyPair pty;
        if (!pty.start())
            QSKIP("socat could not make a pseudo-terminal pair");
        Identity id;
        id.family = asciiFamily ? Family::Ascii : Family::Byte;
        id.device = 2;
        SimulatedTerminal sim(id);
        QString error;
        // The terminal takes one pty end and the QSerialPort takes the other, so bytes written on
        // either side reach the other through socat.
        QVERIFY2(sim.openSerial(pty.a, &error), qPrintable(error));
        QSerialPort port(pty.b);
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        if (!asciiFamily) {
            sim.terminal().faults().pieceSize = 1;
            // One byte at a time over a pty: a loaded machine can pause between bytes for longer
            // than the usual quiet time, which would cut the reply; its length ends it anyway.
            PcSide pc(&port, byteReplies(), 200);
            const auto r = pc.exchange(versionRequest(2));
            QVERIFY(r);
            QCOMPARE(r->size(), 12);
            QVERIFY(ByteCommandFrame::crcOk(view(*r)));
            QVERIFY(VersionReply::parse(view(*r)));
        } else {
            PcSide pc(&port, LengthRule()); // the ASCII replies end by quiet time
            const auto on = pc.exchange(ascii::netOn(2));
            QVERIFY(on);
            QCOMPARE(ascii::classifyReply(view(*on)), ascii::ReplyKind::ConnectOk);
            QCOMPARE(ascii::parseNetReply(view(*on))->device, Byte(2));
            const auto block = pc.exchange(ascii::configRead());
            QVERIFY(block);
            // The config read reply is 258 bytes, and it carries device 2 as the three-digit text
            // 002.
            QCOMPARE(block->size(), 258);
            QVERIFY(AsciiCommandFrame::crcOk(view(*block)));
            QCOMPARE(decodeConfigReply(view(*block)).txtDeviceID, std::optional<std::string>("002"));
        }
    }

    void finderSearchAndSettingsWrite()
    {
        Identity id;
        id.device = 7;
        id.mac = {0x00, 0x1B, 0x3C, 0x0A, 0xFF, 0x07};
        SimulatedTerminal sim(id);
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        FinderResponder responder;
        QVERIFY(responder.bind(QHostAddress::LocalHost, 0));
        responder.add(&sim);

        QUdpSocket pc;
        QVERIFY(pc.bind(QHostAddress::LocalHost, 0));
        auto ask = [&](const FinderPacket& p) {
            pc.writeDatagram(q(*p.encode()), QHostAddress::LocalHost, responder.port());
        };
        auto answer = [&]() -> std::optional<FinderReply> {
            if (!QTest::qWaitFor([&] { return pc.hasPendingDatagrams(); }, 5000))
                return std::nullopt;
            const QByteArray d = pc.receiveDatagram().data();
            return FinderReply::decode(view(d));
        };

        FinderPacket search;
        // The search is a FinderPacket with the default command. The terminal answers with its own
        // settings, not the ones sent, so its local address differs from the one in the request.
        search.serverAddress = search.localAddress = "127.0.0.1";
        search.serverPort = 1500;
        search.subnet = "255.255.255.0";
        search.gateway = "127.0.0.1";
        ask(search);
        const auto found = answer();
        QVERIFY(found);
        QCOMPARE(QString::fromStdString(found->deviceText()), QString("007"));
        QCOMPARE(QString::fromStdString(found->macText()), QString("00:1B:3C:0A:FF:07"));
        QCOMPARE(QString::fromStdString(found->versionText()), QString("Ver 1.5"));
        QCOMPARE(QString::fromStdString(found->dateText()), QString("2021-03-15"));
        QCOMPARE(found->model, 'D');
        QCOMPARE(QString::fromStdString(found->localAddressText()), QString("192.168.0.201"));

        // The write gives the terminal a new address and port: it then waits for the PC there.
        const QHostAddress newAddress("127.0.0.2");
        const quint16 newPort = freePort(newAddress);
        QVERIFY(newPort != 0);
        FinderPacket write = search;
        write.command = finder::kSettingsWrite;
        write.device = 7;
        write.localAddress = newAddress.toString().toStdString();
        write.serverPort = newPort;
        write.mode = finder::kServerMode;
        // The spy is made before the write is sent, so the signal cannot be missed.
        QSignalSpy written(&responder, &FinderResponder::settingsWritten);
        ask(write);
        QVERIFY(written.wait(5000));
        // The first argument of settingsWritten is the device number that was written.
        QCOMPARE(written.first().first().toInt(), 7);
        // The terminal moves its listener to the written local address and server port, which is
        // why the TCP connection below uses them.
        QCOMPARE(sim.listenAddress(), newAddress);
        QCOMPARE(sim.listenPort(), newPort);

        QTcpSocket s;
        s.connectToHost(newAddress, newPort);
        QVERIFY(s.waitForConnected(5000));
        PcSide link(&s, byteReplies());
        QVERIFY(link.exchange(versionRequest(7)));

        // A second search now reports the new local address and the written server port.
        ask(search);
        const auto again = answer();
        QVERIFY(again);
        QCOMPARE(QString::fromStdString(again->localAddressText()), QString("127.0.0.2"));
        QCOMPARE(again->serverPort, newPort);
    }

    void concentratorKeepsWhatArrives()
    {
        Concentrator c;
        QVERIFY(c.listen(QHostAddress::LocalHost, 0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, c.port());
        QVERIFY(s.waitForConnected(5000));
        s.write("ConnectTest");
        // received() holds the bytes that arrived on the accepted connection, and the test waits
        // until the whole text is there.
        QVERIFY(QTest::qWaitFor([&] { return c.received() == "ConnectTest"; }, 5000));
        QCOMPARE(c.connectionsAccepted(), 1);
        c.send("status");
        // The test waits for all six bytes of "status", because they may come in more than one
        // read.
        QVERIFY(QTest::qWaitFor([&] { return s.bytesAvailable() >= 6; }, 5000));
        QCOMPARE(s.readAll(), QByteArray("status"));
    }
};

QTEST_GUILESS_MAIN(TstTermsim)
#include "tst_termsim.moc"
