// Event collection on links of the job's own: ASCII-family terminals on a pseudo-terminal pair
// and on TCP, a KDR-610 on TCP without a shared link. Short page timers run; the connection
// time-out and the connect timer are ticked.
#include "JobFixture.h"

#include "core/IniFile.h"
#include "core/Install.h"
#include "fixtures/PtyPair.h"
#include "link/proto/AsciiCommands.h"

#include <QDir>

using eventtest::JobCase;
using eventtest::eventCount;
using eventtest::eventRows;
using eventtest::waitFor;
using testhex::hex;

namespace {

const QString kT1 = QStringLiteral("T0001");

termsim::Identity identity(termsim::Family family, int device)
{
    termsim::Identity id;
    id.family = family;
    id.device = proto::Byte(device);
    return id;
}

// A simulated terminal of either family with `events` stored events, on a pty pair (the program
// knows the other end as COM7) or listening on the loopback.
struct OwnTerminal {
    OwnTerminal(termsim::Family family, std::size_t events, int device = 1)
        : sim(identity(family, device)), requests(&sim, &termsim::SimulatedTerminal::requestReceived)
    {
        sim.terminal().eventMemory().setPageMs(0);
        sim.terminal().eventMemory().setEraseMs(10);
        sim.terminal().eventMemory().fill(events, QDateTime(QDate(2023, 5, 1), QTime(8, 0)));
    }
    bool onPty()
    {
        if (!pty.start() || !sim.openSerial(pty.b))
            return false;
        core::IniFile(core::installIniPath()).write("Serial", "COM7", pty.a);
        return true;
    }
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    QList<QByteArray> received(const char* name) const
    {
        QList<QByteArray> out;
        for (const QByteArray& r : received())
            if (r.startsWith(name))
                out.append(r);
        return out;
    }
    fixtures::PtyPair pty;
    termsim::SimulatedTerminal sim;
    QSignalSpy requests;
};

// T0001, a terminal of ASCII kind `kind` listening on the loopback, connected: NET_ON on the
// connect timer's tick, NET_ONOK back.
bool connectedOnTcp(JobCase& c, OwnTerminal& t, int kind)
{
    if (!t.sim.listen(QHostAddress::LocalHost, 0))
        return false;
    c.addTerminal(kT1, kind, 1, "127.0.0.1", t.sim.listenPort(), 1);
    auto& job = c.open();
    job.cmdConnect();
    if (!waitFor([&] { return job.link().isUp(); }))
        return false;
    job.tmrConnChk_Timer();
    return waitFor([&] { return job.st.ConnectOK; });
}

// T0001, a terminal of ASCII kind 0 on the pty pair (COM7), connected: NET_ON on the connect
// timer's tick, NET_ONOK back.
bool connectedOnPty(JobCase& c, OwnTerminal& t)
{
    c.addTerminal(kT1, 0, 0, "", 0, 1, 7);
    auto& job = c.open();
    job.cmdConnect();
    job.tmrConnChk_Timer();
    return waitFor([&] { return job.st.ConnectOK; });
}

// Lines of the event text copy in the program folder.
QStringList textCopyLines(const events::EventJob& job)
{
    QFile f(core::programPath(job.textCopy().fileName()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.trimmed().isEmpty())
            out.append(QString::fromLatin1(l.trimmed()));
    return out;
}

} // namespace

class TstEventAscii : public QObject {
    Q_OBJECT

private slots:
    // --- The ASCII family on RS-232 ---------------------------------------------------------------

    void aSerialTerminalIsReadPageByPage()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 25);
        if (!t.onPty())
            QSKIP("socat is needed for a pseudo-terminal pair");
        c.addTerminal(kT1, 0, 0, "", 0, 1, 7);
        c.home.setNow(QDateTime(QDate(2024, 3, 15), QTime(14, 32)));
        auto& job = c.open();
        job.cmdConnect();
        QCOMPARE(job.link().path(), links::JobLink::Path::OwnSerial);
        QCOMPARE(job.link().settings().baud, 38400);
        QCOMPARE(c.view.barSteps, 30);
        QCOMPARE(job.link().tmrConnCheck.interval(), 3000);
        QVERIFY(job.tmrConnChk.isActive());
        QCOMPARE(job.tmrConnChk.interval(), 100);
        job.tmrConnChk_Timer();
        QVERIFY(waitFor([&] { return job.st.ConnectOK; }));
        QCOMPARE(t.received().value(0).toHex(' '), hex("4E 45 54 5F 4F 4E 01 F4 EA").toHex(' '));
        QVERIFY(c.view.statuses.contains("정상적으로 연결됨"));
        QVERIFY(waitFor([&] { return c.view.status() == "선택된 단말기내 25개의 자료가 존재합니다."; }));
        QCOMPARE(t.received().value(1).toHex(' '), hex("45 56 54 5F 43 54 7E 7D").toHex(' '));

        // Page 1 comes with a bad CRC once.
        int page1 = 0;
        connect(&t.sim, &termsim::SimulatedTerminal::requestReceived, this, [&](const QByteArray& r) {
            if (r.startsWith("EVT_RD") && r.at(7) == 1 && page1++ == 0) {
                termsim::Faults bad;
                bad.corruptCrc = true;
                t.sim.terminal().scriptFaults(bad);
            }
        });
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), 25);
        const QList<QByteArray> pages = t.received("EVT_RD");
        QCOMPARE(pages.size(), 4);
        QVERIFY(pages[0].toHex(' ').endsWith(hex("08 00 23 B5").toHex(' ')));
        QVERIFY(pages[1].toHex(' ').endsWith(hex("08 01 33 94").toHex(' ')));
        QVERIFY(pages[2].toHex(' ').endsWith(hex("08 01 33 94").toHex(' ')));
        QCOMPARE(pages[3].mid(6, 2), hex("08 02"));
        QCOMPARE(c.logLines("Event Read (800)").size(), 1);

        // The text copy is in the program folder, one line a page frame.
        QCOMPARE(job.textCopy().fileName(), QString("E03151432.TXT"));
        QVERIFY(QFile::exists(c.home.file("E03151432.TXT")));
        QVERIFY(!QFile::exists(QDir::current().filePath("E03151432.TXT")) || QDir::currentPath() == c.home.path());
        const QStringList lines = textCopyLines(job);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith("0001[4556545F52440800"));
        QCOMPARE(lines[0].size(), 4 + 1 + 548 + 1);
        QVERIFY(lines[1].startsWith("0002[") && lines[1].endsWith("]   Error   0001"));
        QVERIFY(lines[2].startsWith("0003["));
        QVERIFY(lines[3].startsWith("0004["));
        QCOMPARE(c.view.percent, QString("100 %"));

        // The close: NET_XX, and NET_XXOK ends the dialogue and closes the port.
        job.cmdClose();
        QVERIFY(waitFor([&] { return c.view.status() == "연결이 끊김"; }));
        QVERIFY(!job.st.ConnectOK);
        QVERIFY(!job.link().isUp());
    }

    // Every page pauses 300 ms in its middle: each page is one frame on the job's own port,
    // asked for once, and every event is collected.
    void aPauseInsideASerialPageIsWaitedFor()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 36);
        if (!t.onPty())
            QSKIP("socat is needed for a pseudo-terminal pair");
        QVERIFY(connectedOnPty(c, t));
        t.sim.terminal().faults().pauseAfterBytes = 137;
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), 36);
        QCOMPARE(t.received("EVT_RD").size(), 3);
        QVERIFY(textCopyLines(*c.job).filter("Error").isEmpty());
    }

    void aSilentSerialTerminalTimesOut()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 0);
        if (!t.onPty())
            QSKIP("socat is needed for a pseudo-terminal pair");
        t.sim.terminal().faults().silent = true;
        c.addTerminal(kT1, 0, 0, "", 0, 1, 7);
        auto& job = c.open();
        job.cmdConnect();
        QVERIFY(job.link().isUp());
        job.tmrConnChk_Timer();
        QVERIFY(waitFor([&] { return !t.received().isEmpty(); }));
        job.tmrConnCheck_Timer();
        QCOMPARE(c.prompt.lastTitle(), QString("연결실패"));
        QVERIFY(!job.link().isUp());
        QVERIFY(!c.view.barShown);
    }

    // A serial reply with a bad CRC is dropped whole: the next reply is read as it comes.
    void aBadSerialFrameIsDroppedWhole()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 30);
        if (!t.onPty())
            QSKIP("socat is needed for a pseudo-terminal pair");
        c.addTerminal(kT1, 0, 0, "", 0, 1, 7);
        termsim::Faults good, bad;
        bad.corruptCrc = true;
        t.sim.terminal().scriptFaults(good); // NET_ON
        t.sim.terminal().scriptFaults(bad);  // the count after it
        auto& job = c.open();
        job.cmdConnect();
        job.tmrConnChk_Timer();
        QVERIFY(waitFor([&] { return c.view.status() == "CRC Error"; }));
        job.cmdCount();
        QVERIFY(waitFor([&] { return c.view.status() == "선택된 단말기내 30개의 자료가 존재합니다."; }));
    }

    void theDeviceNumberIsChecked()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 3, 3);
        QVERIFY(connectedOnTcp(c, t, 1));
        QVERIFY(c.view.statuses.contains("기기번호를 정확히 설정하시기 바랍니다. 기기번호 = 3"));
        // The count is still asked.
        QVERIFY(waitFor([&] { return !t.received("EVT_CT").isEmpty(); }));
    }

    // Over TCP the replies may come in pieces of any size: a page is still one frame.
    void tcpInOneBytePieces_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::newRow("whole") << 0;
        QTest::newRow("one byte") << 1;
    }
    void tcpInOneBytePieces()
    {
        QFETCH(int, pieces);
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 25);
        t.sim.terminal().faults().pieceSize = std::size_t(pieces);
        t.sim.terminal().faults().pieceGapMs = 0;
        QVERIFY(connectedOnTcp(c, t, 2));
        auto& job = *c.job;
        QCOMPARE(job.link().path(), links::JobLink::Path::OwnClient);
        QCOMPARE(c.view.barSteps, 50);
        QCOMPARE(job.link().tmrConnCheck.interval(), 5000);
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(t.received("EVT_RD").size(), 3);
        QCOMPARE(eventCount(), 25);
        const QStringList lines = textCopyLines(job);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("0001[") && lines[2].startsWith("0003[") && lines[2].endsWith("]"));
        QCOMPARE(eventRows().value(0), QString("2023-05-01|08:00:00|T0001|01| |10000000|미확인 사용자"));
    }

    // The erase after a read: EVT_FM on the tmrFormat tick, answered by EVT_FMST and EVT_FMEN.
    void theEraseFollowsTheRead()
    {
        JobCase c;
        OwnTerminal t(termsim::Family::Ascii, 12);
        core::G().gDeleteAfterRead = 1;
        QVERIFY(connectedOnTcp(c, t, 0));
        auto& job = *c.job;
        QVERIFY(c.read());
        QVERIFY(job.tmrFormat.isActive());
        job.tmrFormat_Timer();
        QVERIFY(waitFor([&] { return c.view.status() == "신호정보 초기화 완료"; }));
        QCOMPARE(t.received("EVT_FM").size(), 1);
        QCOMPARE(int(t.sim.terminal().eventMemory().count()), 0);
        QVERIFY(!c.view.busy);
        QCOMPARE(c.logLines("Event Format Start").size(), 1);
    }

    // --- A byte-family terminal without a shared link ------------------------------------------

    void aKdr610OnTcpHasALinkOfItsOwn()
    {
        JobCase c;
        eventtest::ByteTerminal t(45);
        c.addTerminal(kT1, 4, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket(); // kind 4: no shared link
        auto& job = c.open();
        job.cmdConnect();
        QCOMPARE(job.link().path(), links::JobLink::Path::OwnClient);
        QCOMPARE(job.st.LinkIndex, links::kNoLink);
        // The count goes out once the socket connects.
        QVERIFY(waitFor([&] { return job.st.ConnectOK; }));
        QCOMPARE(t.received(proto::cmd::kCounts).size(), 1);
        QVERIFY(c.read());
        QCOMPARE(eventCount(), 45);
        QCOMPARE(c.view.status(), events::kReadDoneText);
        job.Unload();
        QVERIFY(!job.link().isUp());
    }
};

QTEST_MAIN(TstEventAscii)
#include "tst_eventascii.moc"
