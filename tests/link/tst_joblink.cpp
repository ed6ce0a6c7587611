// The link of one terminal job against simulated terminals on the loopback and on pseudo-terminal
// pairs: frame completion in any pieces, the ASCII reply table, quiet time and its floor, the
// listening link's peer check, and the claims on the main window's links (pushed events, no
// poll while claimed, every end of a job releasing its claim, owners of their own).
#include "LinkFixture.h"

#include "core/Lookups.h"
#include "link/JobLink.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/EventFrames.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"

#include <QElapsedTimer>
#include <QTcpSocket>

using linktest::ClientTerminal;
using linktest::LinkCase;
using linktest::SerialTerminal;
using links::JobLink;
using links::JobLinkSettings;
using links::LinkFamily;

namespace {

QByteArray q(const proto::Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }
proto::Bytes pb(const QByteArray& a) { return proto::Bytes(a.begin(), a.end()); }

// An ASCII-family frame: these letters, then bytes counting up from 1, `size` bytes with the CRC.
QByteArray asciiFrame(const QByteArray& letters, int size)
{
    proto::Bytes f(std::size_t(size), 0);
    for (std::size_t i = 0; i < f.size() - 2; ++i)
        f[i] = i < std::size_t(letters.size()) ? proto::Byte(letters[qsizetype(i)]) : proto::Byte(i - letters.size() + 1);
    proto::putCrc(f, proto::CrcOrder::HighFirst);
    return q(f);
}

// Long enough that no frame in these tests ends by quiet time unless a test calls the tick.
constexpr int kNoQuietEnd = 600000;

JobLinkSettings settings(LinkFamily family, int quietMs = kNoQuietEnd, int baud = 38400)
{
    JobLinkSettings s;
    s.family = family;
    s.quietMs = quietMs;
    s.baud = baud;
    return s;
}

// What a job link hands over.
struct JobRecorder {
    explicit JobRecorder(JobLink& job)
        : frames(&job, &JobLink::frameReceived), bad(&job, &JobLink::badFrame), up(&job, &JobLink::linkUp),
          down(&job, &JobLink::linkDown), refused(&job, &JobLink::refused), timedOut(&job, &JobLink::timedOut)
    {
    }
    QList<QByteArray> got() const
    {
        QList<QByteArray> out;
        for (const auto& args : frames)
            out.append(args.at(0).toByteArray());
        return out;
    }
    QSignalSpy frames, bad, up, down, refused, timedOut;
};

// A job of its own on terminal T0001 of the given kind, a simulated terminal waiting for it on the
// loopback (link type 1).
struct NetJob {
    NetJob(bool ascii, int kind, int quietMs = kNoQuietEnd)
        : t(1, ascii ? termsim::Family::Ascii : termsim::Family::Byte), job("frmEvent"), r(job)
    {
        c.addTerminal("T0001", kind, 1, "127.0.0.1", t.port());
        opened = job.open(core::GetTermInfo("T0001"), settings(ascii ? LinkFamily::Ascii : LinkFamily::Byte, quietMs));
    }
    // Opened, and connected.
    bool up() { return opened == JobLink::Opened::Ok && QTest::qWaitFor([&] { return job.isUp(); }, 5000); }

    LinkCase c;
    ClientTerminal t;
    JobLink job;
    JobRecorder r;
    JobLink::Opened opened;
};

// A job on a link of its own to a terminal of either family: over TCP to a terminal waiting on
// the loopback (an ASCII kind, or a KDR-610, which has no persistent link), or on a pty pair (an
// ASCII kind on COM5, or the desk card reader, a byte-family device without a terminal row).
struct OwnLinkJob {
    enum class Start { Up, NoPty, Failed };
    Start start(const QString& link, bool ascii, int quietMs)
    {
        const termsim::Family family = ascii ? termsim::Family::Ascii : termsim::Family::Byte;
        const LinkFamily linkFamily = ascii ? LinkFamily::Ascii : LinkFamily::Byte;
        if (link == "tcp") {
            net = std::make_unique<ClientTerminal>(1, family);
            sim = &net->sim;
            c.addTerminal("T0001", ascii ? 0 : 4, 1, "127.0.0.1", net->port());
            if (job.open(core::GetTermInfo("T0001"), settings(linkFamily, quietMs)) != JobLink::Opened::Ok
                || job.path() != JobLink::Path::OwnClient || !QTest::qWaitFor([&] { return r.up.size() == 1; }, 5000))
                return Start::Failed;
        } else {
            if (!serial.start(5, 1, family))
                return Start::NoPty;
            sim = serial.sim.get();
            JobLink::Opened opened;
            if (ascii) {
                c.addTerminal("T0001", 0, 0, " ", 0, 1, 5);
                opened = job.open(core::GetTermInfo("T0001"), settings(linkFamily, quietMs));
            } else {
                opened = job.openPort("COM5", settings(linkFamily, quietMs, 115200));
            }
            if (opened != JobLink::Opened::Ok || job.path() != JobLink::Path::OwnSerial)
                return Start::Failed;
        }
        return job.isUp() ? Start::Up : Start::Failed;
    }

    SerialTerminal serial; // outlives the case: the port closes before its other end
    LinkCase c;
    std::unique_ptr<ClientTerminal> net;
    termsim::SimulatedTerminal* sim = nullptr;
    JobLink job{"frmEvent"};
    JobRecorder r{job};
};

proto::StoredEventRecord cardEvent(quint32 card)
{
    proto::StoredEventRecord r;
    r.recordType = 0x81;
    r.signalCode = 0x09;
    r.clock = proto::BcdClock::from({2025, 3, 7, 8, 5, 9});
    r.card = card;
    return r;
}

} // namespace

class TstJobLink : public QObject {
    Q_OBJECT
private slots:
    // --- Frames in any pieces ------------------------------------------------------------

    void aReplyCompletesOnceInAnyPieces_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QString>("pieces");
        for (const char* link : {"tcp", "pty"})
            for (bool ascii : {true, false})
                for (const char* pieces : {"one byte", "halves", "two in one"})
                    QTest::newRow(qPrintable(QString("%1 %2 %3").arg(link, ascii ? "ascii" : "byte", pieces)))
                        << QString(link) << ascii << QString(pieces);
    }
    void aReplyCompletesOnceInAnyPieces()
    {
        QFETCH(QString, link);
        QFETCH(bool, ascii);
        QFETCH(QString, pieces);
        OwnLinkJob o;
        const OwnLinkJob::Start started = o.start(link, ascii, kNoQuietEnd);
        if (started == OwnLinkJob::Start::NoPty)
            QSKIP("socat could not make a pseudo-terminal pair");
        QCOMPARE(started, OwnLinkJob::Start::Up);
        JobLink& job = o.job;
        JobRecorder& r = o.r;
        termsim::SimulatedTerminal* sim = o.sim;

        const QByteArray request = ascii ? q(proto::ascii::netOn(1)) : q(proto::versionRequest(1));
        QList<QByteArray> expected;
        if (ascii)
            expected << q(proto::ascii::netReply(proto::ascii::kNetOn, 1));
        else
            expected << q(proto::VersionReply{1, 0x01, 0x05, {0x21, 0x03, 0x15}, 'S'}.build());
        termsim::Faults f;
        f.pieceGapMs = 2;
        if (pieces == "two in one") {
            expected << (ascii ? q(proto::ascii::versionReply("TRM-2700 V1.05", "2021-03-15"))
                               : q(proto::confirmReply(1, proto::cmd::kClockSet)));
            f.oneWrite = true;
            sim->terminal().scriptAnswer({pb(expected[0]), pb(expected[1])}, f);
        } else {
            f.pieceSize = pieces == "one byte" ? 1 : std::size_t(expected[0].size() + 1) / 2;
            sim->terminal().faults() = f;
        }

        QVERIFY(job.send(request));
        QTRY_COMPARE(r.frames.size(), expected.size());
        QCOMPARE(r.got(), expected);
        QCOMPARE(job.receivedCount(), 0);
        QTest::qWait(30);
        job.tmrRcvEnd_Timer();
        QCOMPARE(r.frames.size(), expected.size());
        QCOMPARE(r.bad.size(), 0);
    }

    // A pause longer than the quiet time inside a reply of known length does not cut it; the
    // start of a reply whose rest never comes is given up, and logged, when the job asks again.
    void aPauseDoesNotCutAReplyOfKnownLength_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ascii");
        for (const char* link : {"tcp", "pty"})
            for (bool ascii : {true, false})
                QTest::newRow(qPrintable(QString("%1 %2").arg(link, ascii ? "ascii" : "byte"))) << QString(link) << ascii;
    }
    void aPauseDoesNotCutAReplyOfKnownLength()
    {
        QFETCH(QString, link);
        QFETCH(bool, ascii);
        OwnLinkJob o;
        const OwnLinkJob::Start started = o.start(link, ascii, 20);
        if (started == OwnLinkJob::Start::NoPty)
            QSKIP("socat could not make a pseudo-terminal pair");
        QCOMPARE(started, OwnLinkJob::Start::Up);
        termsim::Terminal& terminal = o.sim->terminal();

        const QByteArray request = ascii ? q(proto::ascii::configRead()) : q(proto::versionRequest(1));
        terminal.faults().pauseAfterBytes = ascii ? 129 : 6;
        terminal.faults().pauseMs = 150;
        QVERIFY(o.job.send(request));
        QTRY_COMPARE(o.r.frames.size(), 1);
        const QByteArray reply = o.r.got().first();
        QCOMPARE(reply.size(), ascii ? 258 : 12);
        QVERIFY(ascii ? proto::AsciiCommandFrame::crcOk(links::view(reply)) : proto::ByteCommandFrame::crcOk(links::view(reply)));
        QCOMPARE(o.r.bad.size(), 0);

        const QByteArray start = reply.left(reply.size() / 2);
        terminal.faults() = {};
        terminal.scriptAnswer({pb(start)});
        QVERIFY(o.job.send(request));
        QTRY_COMPARE(o.job.receivedCount(), int(start.size()));
        QTest::qWait(80);
        QCOMPARE(o.job.receivedCount(), int(start.size()));
        QVERIFY(o.job.send(request));
        QCOMPARE(o.job.receivedCount(), 0);
        QCOMPARE(o.c.logLines("Frame Drop||" + links::frameLogDetail(start)).size(), 1);
        QTRY_COMPARE(o.r.frames.size(), 2);
        QCOMPARE(o.r.got().last(), reply);
        QCOMPARE(o.r.bad.size(), 0);
    }

    // --- The ASCII reply table ---------------------------------------------------------

    void asciiRepliesCompleteByTheirLength_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("scripted"); // empty: the terminal's own answer
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("length");
        QTest::newRow("NET_ON ONOK") << q(proto::ascii::netOn(1)) << QByteArray() << QByteArray("NET_ON") << 11;
        QTest::newRow("APP_VR") << q(proto::ascii::versionRequest()) << QByteArray() << QByteArray("APP_VR") << 40;
        QTest::newRow("RTC_RD") << q(proto::ascii::clockRead()) << QByteArray() << QByteArray("RTC_RD") << 14;
        QTest::newRow("CFG_RD") << q(proto::ascii::configRead()) << QByteArray() << QByteArray("CFG_RD") << 258;
        const QByteArray page = asciiFrame(QByteArray("EVT_RD\x08\x00", 8), 274);
        QTest::newRow("event page") << q(proto::AsciiCommandFrame::build("EVT_RD", pb(QByteArray("\x08\x00", 2))))
                                    << page << QByteArray("EVT_RD") << 274;
        QTest::newRow("event count") << q(proto::ascii::eventCount()) << QByteArray() << QByteArray("EVT_CT") << 10;
        QTest::newRow("read end") << q(proto::ascii::eventRead(1)) << asciiFrame("EVT_RDEN", 10) << QByteArray("EVT_RD")
                                  << 10;
        QTest::newRow("erase start") << q(proto::ascii::eventFormat()) << asciiFrame("EVT_FMST", 10)
                                     << QByteArray("EVT_FM") << 10;
    }
    void asciiRepliesCompleteByTheirLength()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, scripted);
        QFETCH(QByteArray, kind);
        QFETCH(int, length);
        NetJob n(true, 1);
        QVERIFY(n.up());
        JobLink& job = n.job;
        JobRecorder& r = n.r;
        ClientTerminal& t = n.t;
        termsim::Faults f;
        f.pieceSize = 7;
        f.pieceGapMs = 2;
        if (scripted.isEmpty())
            t.sim.terminal().faults() = f;
        else
            t.sim.terminal().scriptAnswer({pb(scripted)}, f);

        QVERIFY(job.send(request));
        QTRY_COMPARE(r.frames.size(), 1);
        const QByteArray frame = r.got().first();
        QCOMPARE(frame.size(), length);
        QCOMPARE(frame.left(6), kind);
        QVERIFY(proto::AsciiCommandFrame::crcOk(links::view(frame)));
        if (!scripted.isEmpty())
            QCOMPARE(frame, scripted);
        QCOMPARE(job.receivedCount(), 0);
    }

    void repliesOfNoKnownLengthEndByQuietTime_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("good");
        QTest::newRow("EVT, other operation") << true << asciiFrame("EVT_XXOK", 10) << true;
        QTest::newRow("unknown ASCII reply") << true << asciiFrame("XYZ_AB", 23) << true;
        QTest::newRow("shorter than its kind") << true << QByteArray("NE") << true;
        // Byte family: the error answer to an event read is a frame; a command the table does
        // not list is ended too, and fails the check as on the main window's links.
        QTest::newRow("error answer") << false << linktest::withCrc(linktest::bytes({0x42, 0x01, 0x83, 0, 0, 0, 0, 3}))
                                      << true;
        QTest::newRow("unlisted command") << false << linktest::withCrc(linktest::bytes({0x42, 0x01, 0x7A, 1, 2})) << false;
    }
    void repliesOfNoKnownLengthEndByQuietTime()
    {
        QFETCH(bool, ascii);
        QFETCH(QByteArray, reply);
        QFETCH(bool, good);
        NetJob n(ascii, ascii ? 2 : 4);
        QVERIFY(n.up());
        JobLink& job = n.job;
        JobRecorder& r = n.r;
        n.t.sim.terminal().scriptAnswer({pb(reply)});

        QVERIFY(job.send(ascii ? q(proto::AsciiCommandFrame::build("EVT_RD", pb(QByteArray("\x08\x01", 2))))
                               : q(proto::versionRequest(1))));
        QTRY_COMPARE(job.receivedCount(), int(reply.size()));
        QCOMPARE(r.frames.size() + r.bad.size(), 0);
        job.tmrRcvEnd_Timer();
        QCOMPARE(job.receivedCount(), 0);
        QCOMPARE(r.frames.size(), good ? 1 : 0);
        QCOMPARE(r.bad.size(), good ? 0 : 1);
        QCOMPARE((good ? r.frames : r.bad).first().at(0).toByteArray(), reply);
    }

    // A job that streams pages cuts them by its own rule, and goes back to its family's.
    void aJobMayCutItsStreamItself()
    {
        NetJob n(true, 0);
        QVERIFY(n.up());
        const QByteArray page1 = asciiFrame("USE_RD", 30), page2 = asciiFrame("USE_RD", 30);
        const QByteArray end = q(proto::ascii::netReply(proto::ascii::kNetOff, 1));
        n.job.setLengthRule([](proto::ByteView) { return std::optional<std::size_t>(30); });
        termsim::Faults f;
        f.oneWrite = true;
        n.t.sim.terminal().scriptAnswer({pb(page1), pb(page2)}, f);
        QVERIFY(n.job.send(q(proto::AsciiCommandFrame::build("USE_RD"))));
        QTRY_COMPARE(n.r.frames.size(), 2);
        QCOMPARE(n.r.got(), QList<QByteArray>({page1, page2}));

        n.job.setLengthRule({});
        QVERIFY(n.job.send(q(proto::ascii::netOff(1))));
        QTRY_COMPARE(n.r.frames.size(), 3);
        QCOMPARE(n.r.got().last(), end);
    }

    void aQuietTimeBelowTwentyMillisecondsIsTwenty_data()
    {
        QTest::addColumn<int>("computed");
        QTest::addColumn<int>("used");
        QTest::newRow("three ticks of 2 ms") << 6 << 20;
        QTest::newRow("2 ms") << 2 << 20;
        QTest::newRow("nothing") << 0 << 20;
        QTest::newRow("20 ms") << 20 << 20;
        QTest::newRow("three ticks of 50 ms") << 150 << 150;
    }
    void aQuietTimeBelowTwentyMillisecondsIsTwenty()
    {
        QFETCH(int, computed);
        QFETCH(int, used);
        NetJob n(true, 0, computed);
        JobLink& job = n.job;
        ClientTerminal& t = n.t;
        QCOMPARE(job.quietMs(), used);
        QVERIFY(n.up());

        // A reply of unknown length in one piece: it is not a frame before the quiet time is over.
        const QByteArray reply = asciiFrame("XYZ_AB", 12);
        t.sim.terminal().scriptAnswer({pb(reply)});
        QElapsedTimer sent;
        connect(&t.sim, &termsim::SimulatedTerminal::replySent, this, [&] { sent.start(); });
        qint64 waited = -1;
        connect(&job, &JobLink::frameReceived, this, [&] { waited = sent.isValid() ? sent.elapsed() : -1; });
        QVERIFY(job.send(q(proto::ascii::netOn(1))));
        QTRY_COMPARE(n.r.frames.size(), 1);
        QCOMPARE(n.r.got().first(), reply);
        QVERIFY2(waited >= used - 1, qPrintable(QString("frame after %1 ms").arg(waited)));
    }

    // --- Listening links ---------------------------------------------------------------

    void aListeningJobLinkTakesOnlyItsTerminal()
    {
        LinkCase c;
        const quint16 port = linktest::freePort();
        c.addTerminal("T0001", 0, 2, " 127.0.0.1 ", port);
        JobLink job("frmEvent");
        JobRecorder r(job);
        QCOMPARE(job.open(core::GetTermInfo("T0001"), settings(LinkFamily::Ascii)), JobLink::Opened::Ok);
        QCOMPARE(job.path(), JobLink::Path::OwnServer);
        QCOMPARE(job.state(), int(links::kSockListening));

        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_COMPARE(r.refused.size(), 1);
        QCOMPARE(r.refused.first().at(0).toString(), QString("127.0.0.2"));
        QCOMPARE(c.logLines("Conn||Refused : 127.0.0.2").size(), 1);
        QTRY_COMPARE(stranger.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(job.state(), int(links::kSockListening));
        QCOMPARE(r.up.size(), 0);

        // The terminal itself is taken, and answers.
        termsim::SimulatedTerminal terminal(ClientTerminal::identity(1, termsim::Family::Ascii));
        terminal.connectTo("127.0.0.1", port, 100);
        QTRY_COMPARE(r.up.size(), 1);
        QCOMPARE(job.state(), int(links::kSockConnected));
        QVERIFY(job.send(q(proto::ascii::netOn(1))));
        QTRY_COMPARE(r.frames.size(), 1);
        QCOMPARE(r.got().first(), q(proto::ascii::netReply(proto::ascii::kNetOn, 1)));

        // When the terminal goes, the link listens again and takes it back.
        terminal.dropLink();
        QTRY_COMPARE(r.down.size(), 1);
        QTRY_COMPARE(r.up.size(), 2);
        QVERIFY(job.send(q(proto::ascii::netOff(1))));
        QTRY_COMPARE(r.frames.size(), 2);

        job.close();
        QCOMPARE(job.state(), int(links::kSockClosed));
        QCOMPARE(job.path(), JobLink::Path::None);
        QVERIFY(!job.send(q(proto::ascii::netOff(1))));
    }

    void aTerminalRecordWithoutALinkOpensNothing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("opened");
        QTest::newRow("empty record") << QString() << int(JobLink::Opened::NoLink);
        QTest::newRow("link type 3") << "T0001||본관||0||3||1||127.0.0.1||5000||1" << int(JobLink::Opened::NoLink);
        QTest::newRow("port no number") << "T0001||본관||0||1||1||127.0.0.1||ab||1" << int(JobLink::Opened::Failed);
        QTest::newRow("no address") << "T0001||본관||0||1||1|| ||5000||1" << int(JobLink::Opened::Failed);
        QTest::newRow("no serial device") << "T0001||본관||0||0||||||||1" << int(JobLink::Opened::Failed);
    }
    void aTerminalRecordWithoutALinkOpensNothing()
    {
        QFETCH(QString, record);
        QFETCH(int, opened);
        LinkCase c;
        JobLink job("frmEvent");
        QCOMPARE(int(job.open(record, settings(LinkFamily::Ascii))), opened);
        QCOMPARE(job.path(), JobLink::Path::None);
        QVERIFY(!job.isUp());
        QVERIFY(!job.send(q(proto::ascii::netOn(1))));
    }

    // --- Claims on the main window's links -------------------------------------------------

    // A job on a networked KX1 with a persistent link claims that link: whether it takes the
    // link's pushed events, that the main window does not poll it meanwhile, and that every end
    // of the job gives the link back.
    void aClaimOfASharedLink_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("end");
        QTest::newRow("done, events stay with the main window") << false << "done";
        QTest::newRow("done, events taken") << true << "done";
        QTest::newRow("time-out") << true << "time-out";
        QTest::newRow("window closed") << false << "window closed";
    }
    void aClaimOfASharedLink()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, end);
        LinkCase c;
        ClientTerminal t;
        c.registerCard("A0001", "0012AB34", "홍길동");
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port());
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        QTRY_COMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 0);
        QVERIFY(!links::router().anyClaim());

        auto job = std::make_unique<JobLink>("frm사용자등록2카드확인");
        JobRecorder r(*job);
        JobLinkSettings s = settings(LinkFamily::Byte);
        s.takePushedEvents = pushed;
        QCOMPARE(job->open(core::GetTermInfo("A0001"), s), JobLink::Opened::Ok);
        QCOMPARE(job->path(), JobLink::Path::SharedLink);
        QCOMPARE(job->linkIndex(), 0);
        QVERIFY(links::router().anyClaim());
        QCOMPARE(links::router().ownerOf("A0001"), QString("frm사용자등록2카드확인"));
        QCOMPARE(core::G().gCurrentTask, QString("frm사용자등록2카드확인"));

        // No poll and no rebuild while the job holds the link, however long it stays quiet.
        const int before = t.requests.size();
        for (int tick = 0; tick < 60; ++tick)
            c.set->tmrMain_Timer(0);
        QTest::qWait(50);
        QCOMPARE(t.requests.size(), before);
        QVERIFY(c.logLines("시간초과||Main").isEmpty());
        QCOMPARE(c.set->linkState(0), int(links::kSockConnected));

        // The job asks for the next pending event.
        t.sim.terminal().queueEvent(cardEvent(0x0012AB34), proto::Byte(5));
        QVERIFY(job->send(q(proto::signalRequest())));
        if (pushed) {
            QTRY_COMPARE(r.frames.size(), 1);
            QCOMPARE(r.got().first().size(), 29);
            QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 0);
            QCOMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(0));
        } else {
            QTRY_COMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 1);
            QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
            QCOMPARE(r.frames.size(), 0);
        }

        // A second job on the same terminal is refused and takes nothing.
        {
            JobLink other("frmEvent");
            QCOMPARE(other.open(core::GetTermInfo("A0001"), settings(LinkFamily::Byte)), JobLink::Opened::Busy);
            QCOMPARE(other.path(), JobLink::Path::None);
        }
        QCOMPARE(links::router().ownerOf("A0001"), QString("frm사용자등록2카드확인"));

        if (end == "done") {
            job->close();
        } else if (end == "time-out") {
            job->startTimeout(60000);
            job->tmrConnCheck_Timer();
            QCOMPARE(r.timedOut.size(), 1);
        } else {
            job.reset();
        }
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(links::router().ownerOf("A0001"), QString());
        QCOMPARE(core::G().gCurrentTask, QString());
        if (job)
            QVERIFY(!job->send(q(proto::versionRequest(1))));

        // The main window polls the link again, and keeps it.
        QTest::qWait(50);
        const int after = t.requests.size();
        for (int tick = 0; tick < 5; ++tick)
            c.set->tmrMain_Timer(0);
        QTRY_COMPARE(t.requests.size(), after + 1);
        QCOMPARE(t.received().last(), q(proto::pollRequest(1)));
        QCOMPARE(c.set->linkState(0), int(links::kSockConnected));
    }

    // Two windows of one class have owner names of their own: each holds its own terminal,
    // and closing one lets go only of its own claim.
    void twoWindowsOfOneClassHoldTheirOwnClaims()
    {
        LinkCase c;
        ClientTerminal t1, t2(2);
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t1.port());
        c.addTerminal("A0002", 3, 1, "127.0.0.1", t2.port(), 2);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(c.set->linkState(1), int(links::kSockConnected));

        auto first = std::make_unique<JobLink>("frm단말기정보");
        JobLink second("frm단말기정보#2");
        QCOMPARE(first->open(core::GetTermInfo("A0001"), settings(LinkFamily::Byte)), JobLink::Opened::Ok);
        QCOMPARE(second.open(core::GetTermInfo("A0001"), settings(LinkFamily::Byte)), JobLink::Opened::Busy);
        QCOMPARE(second.open(core::GetTermInfo("A0002"), settings(LinkFamily::Byte)), JobLink::Opened::Ok);
        QCOMPARE(core::G().gCurrentTask, QString("frm단말기정보#2"));

        JobRecorder r(second);
        QVERIFY(second.send(q(proto::versionRequest(2))));
        QTRY_COMPARE(r.frames.size(), 1);
        QCOMPARE(r.got().first().left(3), linktest::bytes({0x42, 0x02, 0x67}));

        first.reset();
        QCOMPARE(links::router().ownerOf("A0001"), QString());
        QCOMPARE(links::router().ownerOf("A0002"), QString("frm단말기정보#2"));
        QCOMPARE(core::G().gCurrentTask, QString("frm단말기정보#2"));
        QVERIFY(links::router().anyClaim());
        second.close();
        QVERIFY(!links::router().anyClaim());
    }

    // Whatever would rebuild the links refuses while a job holds one.
    void rebuildingRefusesWhileAJobHoldsALink()
    {
        LinkCase c;
        QVERIFY(!links::refuseWhileClaimed());
        QCOMPARE(c.prompt.asked.size(), 0);
        QVERIFY(links::router().claim(links::kOwnerRemoteDoor, "A0001"));
        QVERIFY(!links::refuseWhileClaimed()); // a remote command's second is no job
        links::router().release(links::kOwnerRemoteDoor);
        QVERIFY(links::router().claim("frmEvent", "A0001"));
        QVERIFY(links::refuseWhileClaimed());
        QCOMPARE(c.prompt.lastText(), links::kTerminalBusyText);
        QCOMPARE(c.prompt.lastTitle(), links::kTerminalBusyTitle);
        links::router().release("frmEvent");
        QVERIFY(!links::refuseWhileClaimed());
    }

    // A byte-family terminal on RS-232: the job claims the main window's port on the terminal's
    // own COM number; a port that cannot be opened leaves no claim, nor does a port another job
    // holds for its terminal.
    void aSerialKX1JobClaimsTheMainWindowsPort()
    {
        LinkCase c;
        SerialTerminal t;
        if (!t.start(7))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("S0001", 3, 0, " ", 0, 1, 7);
        c.addTerminal("S0002", 3, 0, " ", 0, 1, 9); // COM9: no such device here
        core::IniFile(core::installIniPath()).write("Serial", "COM9", "/nonexistent/tty");

        JobLink failing("frmEvent");
        QCOMPARE(failing.open(core::GetTermInfo("S0002"), settings(LinkFamily::Byte)), JobLink::Opened::Failed);
        QVERIFY(!links::router().anyClaim());

        JobLink job("frm단말기정보");
        JobRecorder r(job);
        QCOMPARE(job.open(core::GetTermInfo("S0001"), settings(LinkFamily::Byte)), JobLink::Opened::Ok);
        QCOMPARE(job.path(), JobLink::Path::MainSerial);
        QCOMPARE(c.set->serial().portName(), QString("7"));
        QVERIFY(job.send(q(proto::versionRequest(1))));
        QTRY_COMPARE(r.frames.size(), 1);
        QCOMPARE(r.got().first().size(), 12);

        // Another job may not take the port away for its own terminal.
        JobLink other("frmEvent");
        QCOMPARE(other.open(core::GetTermInfo("S0002"), settings(LinkFamily::Byte)), JobLink::Opened::Busy);
        QCOMPARE(c.set->serial().termCode(), QString("S0001"));

        job.close();
        QVERIFY(!links::router().anyClaim());
        QVERIFY(c.set->serial().isOpen()); // the main window keeps its port
    }

    // The main window's serial port fails under a job: the job is over and lets go of its claim.
    void aFailingSerialPortEndsTheJob()
    {
        LinkCase c;
        SerialTerminal t;
        if (!t.start(7))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("S0001", 3, 0, " ", 0, 1, 7);
        JobLink job("frmEvent");
        QSignalSpy failed(&job, &JobLink::failed);
        QCOMPARE(job.open(core::GetTermInfo("S0001"), settings(LinkFamily::Byte)), JobLink::Opened::Ok);
        t.sim.reset();
        t.pty.stop();
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(job.path(), JobLink::Path::None);
        QCOMPARE(c.prompt.lastText(), links::kSerialErrorText);
    }
};

QTEST_MAIN(TstJobLink)
#include "tst_joblink.moc"
