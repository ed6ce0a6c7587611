// The settings exchange with an ASCII-family terminal (frmComm and its notice window frmCfg확인)
// against simulated terminals: a TCP client, a listening socket and a pseudo-terminal pair. The
// ticks are called directly where a case counts them; elsewhere the exchange runs on its timers.
#include "LinkFixture.h"
#include "ServerLogs.h"

#include "core/WindowRegistry.h"
#include "link/ProtoBridge.h"
#include "link/SettingsExchange.h"
#include "link/SocketState.h"
#include "link/TermCfgRow.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/Frames.h"
#include "terminals/ConfigNoticeWindow.h"
#include "terminals/SettingsExchangeWindow.h"
#include "ui/ButtonArray.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTcpSocket>

using linktest::LinkCase;
using links::SettingsExchange;
using links::SettingsExchangeView;
using settingsx::ServerLogs;

namespace {

const QDateTime kNow(QDate(2024, 5, 9), QTime(13, 7, 45));

// q and pb convert between the Qt byte array and proto::Bytes in both directions, so frames built
// by the proto layer can be compared with what the simulator records, and recorded bytes can be
// fed back into proto parsers.
QByteArray q(const proto::Bytes& b) { return links::toQt(b); }
proto::Bytes pb(const QByteArray& a) { return proto::Bytes(a.begin(), a.end()); }
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// An ASCII-family frame: these bytes and their CRC, high byte first.
QByteArray withCrc(const QByteArray& bytes)
{
    // The bytes are copied into proto::Bytes so putCrc can work on them.
    proto::Bytes f = pb(bytes);
    // Two bytes are added before putCrc so the checksum has room at the end. For example, the
    // three letters of the short-reply case leave as a 5-byte frame.
    f.resize(f.size() + 2);
    proto::putCrc(f, proto::CrcOrder::HighFirst);
    return q(f);
}

// The window's lines and end, recorded.
struct RecordingView : SettingsExchangeView {
    // These are indexed by Line, with one slot each for Title, Terminal and Status. line() answers
    // from here, so the exchange reads back exactly what it last set.
    QString lines[3];
    // Every Status text is kept in the order it was set, repeats included. A status that a later
    // one overwrites still counts for the cases that use contains().
    QStringList statuses;
    // This counts closeWindow calls. Cases use it to tell a job that ends by itself (1) from one
    // that stays open (0).
    int closes = 0;
    // This must point at the exchange before anything can close the window, because closeWindow
    // dereferences it. Exchange sets it before Form_Load.
    SettingsExchange* exchange = nullptr;

    // The design texts of the window's lines.
    RecordingView() { lines[Status] = links::kCommConnectingText; }

    // This stores the text first, then records it only when it is the Status line. Title and
    // Terminal changes are kept but not logged.
    void setLine(Line line, const QString& text) override
    {
        lines[line] = text;
        if (line == Status)
            statuses.append(text);
    }
    QString line(Line line) const override { return lines[line]; }
    // Closing hands control back to the exchange's Form_Unload, so the exchange's own unload step
    // runs whenever it asks the view to close.
    void closeWindow() override
    {
        ++closes;
        exchange->Form_Unload();
    }
};

// A simulated TRM-2700 for terminal T0001 on one kind of link: "tcp" (it listens, the PC
// connects), "server" (the PC listens, it connects) or "pty" (COM5).
struct Peer {
    // kind is the terminal kind written with the terminal, and device is the number the simulator
    // answers with. The third addTerminal argument picks the link: 1 when the PC connects, 2 when
    // the PC listens, 0 for serial.
    bool start(LinkCase& c, const QString& link, int kind = 0, int device = 1)
    {
        termsim::Identity id;
        id.family = termsim::Family::Ascii;
        id.device = proto::Byte(device);
        // A fresh simulator is made on each start. The spy is made right after it, so every
        // request from the first one onward is recorded.
        sim = std::make_unique<termsim::SimulatedTerminal>(id);
        requests = std::make_unique<QSignalSpy>(sim.get(), &termsim::SimulatedTerminal::requestReceived);
        if (link == "tcp") {
            // Port 0 lets the system choose a port. listenPort reads it back so the terminal row
            // points at the port actually used.
            sim->listen(QHostAddress::LocalHost, 0);
            c.addTerminal("T0001", kind, 1, "127.0.0.1", sim->listenPort(), device);
        } else if (link == "server") {
            // A free port is found before the row is written, so the PC listens where the
            // simulator will connect.
            const quint16 port = linktest::freePort();
            c.addTerminal("T0001", kind, 2, "127.0.0.1", port, device);
            sim->connectTo("127.0.0.1", port, 50);
        } else {
            // Only the serial path can fail. The callers skip the case when the pseudo-terminal
            // pair cannot be made or opened.
            if (!pty.start() || !sim->openSerial(pty.b))
                return false;
            // The program's COM5 is mapped to one end of the pair in the install ini file, while
            // the simulator holds the other end. The row then names port 5.
            core::IniFile(core::installIniPath()).write("Serial", "COM5", pty.a);
            c.addTerminal("T0001", kind, 0, " ", 0, device, 5);
        }
        return true;
    }
    termsim::Terminal& terminal() { return sim->terminal(); }
    // Each requestReceived emission yields its first argument, in arrival order. Repeats from late
    // answers are kept.
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : *requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    // The names of the requests received, in order.
    QStringList names() const
    {
        QStringList out;
        for (const QByteArray& r : received())
            out.append(QString::fromLatin1(r.left(6)));
        return out;
    }

    fixtures::PtyPair pty;
    std::unique_ptr<termsim::SimulatedTerminal> sim;
    std::unique_ptr<QSignalSpy> requests;
};

// One test case: a program folder in server mode (readable logs), its clock pinned.
struct Case {
    // The program folder's clock is pinned before any exchange runs, so times sent or logged are
    // the same on every run.
    Case()
    {
        c.home.setNow(kNow);
    }
    LinkCase c;
    // This is declared after c, so c is built first and its home is ready when the logs attach to
    // it.
    ServerLogs logs{c.home};
};

// The exchange's logic on a recording view, for the job given.
struct Exchange {
    // The members are built before this body runs. The globals are set before Form_Load because
    // Form_Load reads the job and terminal code from them.
    explicit Exchange(const QString& job, const QString& code = QStringLiteral("T0001"))
    {
        core::G().gCommJob = job;
        core::G().gCommTermCode = code;
        // This is set before Form_Load, so a close requested during load, as with an unknown
        // terminal, reaches the exchange.
        view.exchange = &ex;
        ex.Form_Load();
    }
    // Opens the link now; the connect attempts are left to the case.
    void openNow()
    {
        ex.tmrCommChk.stop();
        ex.tmrCommChk_Timer();
        ex.tmrConnChk.stop();
    }
    // This waits up to five seconds for the link to come up and returns false if it never does.
    bool up() { return QTest::qWaitFor([&] { return ex.link().isUp(); }, 5000); }

    RecordingView view;
    // This comes after view because it takes the view by reference; the reverse order would hand
    // it an unbuilt view.
    SettingsExchange ex{view, QStringLiteral("frmComm")};
};

// An SQL update is built for the T0001 row from the given assignments. The values list binds any
// placeholders in order.
void setSettingsRow(const char* assignments, const QVariantList& values = {})
{
    LinkCase::exec((QByteArray("Update 단말기환경 Set ") + assignments + " Where 단말기코드 = 'T0001'").constData(), values);
}

// The row that a new terminal would have, with the values the cases look for.
void fillSettingsRow()
{
    // Each menu name is converted to ANSI bytes and padded to 10 bytes, so the ten names fill 100
    // bytes. The notice later shows each name with its padding spaces.
    QByteArray names;
    for (const char* n : {"출입", "출근", "퇴근", "외출", "복귀", "식사", "연장", "야간", "조출", "기타"})
        names += core::toAnsi(QString::fromUtf8(n)).leftJustified(10, ' ');
    // The menu names are bound as a parameter, converted back from ANSI, rather than written into
    // the SQL text. The other columns are literal values that the cases look for again in the
    // notice and in the sent block.
    setSettingsRow("회사코드 = 1234, 관리자1 = 'FFFFFFFF', 관리자2 = '1234', 현설정모드 = 3, 메뉴이름 = ?, "
                   "메뉴시각 = '08:3017:0500:0000:00', 메뉴사용 = 1, 출입신호 = 1, 카드읽기방식 = 0, 카드읽기속도 = 7, "
                   "카드읽기 = 1, 접점1방식 = 9, 접점1시간 = 3, 접점2방식 = 2, 접점2시간 = 5, 방범키패드 = 1, "
                   "키패드번호 = 9, 신호처리시간 = 20, 예약1 = '0100'",
                   {core::fromAnsi(names)});
}

QByteArray blockFrameOfRow()
{
    // This is empty unless reading the row gives exactly one result. A case comparing against it
    // would then fail rather than pass on a wrong row.
    const links::TermCfgRowRead r = links::ReadTermCfgRow("T0001");
    // The block's write frame serves two uses: it seeds the simulated terminal's stored block, and
    // it is the exact request expected from a configuration write.
    return r.result == links::TermCfgRowRead::Result::One ? q(proto::AsciiConfigBlock::build(r.row).writeFrame())
                                                          : QByteArray();
}

// Each item once, in the order of its first appearance: a terminal that answers late gets a
// second connect attempt and answers both, which starts the job twice.
template <class List>
List firstOccurrences(const List& items)
{
    // Order is kept and later copies are dropped. For example, A, B, A, C becomes A, B, C.
    // contains() scans the output each time, which is fine for the short lists here.
    List out;
    for (const auto& item : items)
        if (!out.contains(item))
            out.append(item);
    return out;
}

// The first request of the terminal that begins with these letters.
QByteArray firstRequest(const QList<QByteArray>& requests, const QByteArray& name)
{
    // Matching is by prefix, so passing a command name finds its first request. The result is
    // empty when no request matches.
    for (const QByteArray& r : requests)
        if (r.startsWith(name))
            return r;
    return QByteArray();
}

// The column "link" with a row for each kind of link named.
void linkRows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    // The row name becomes the data tag and the second string the link kind passed to Peer::start.
    QTest::addColumn<QString>("link");
    for (const auto& [name, link] : rows)
        QTest::newRow(name) << QString(link);
}

terminals::ConfigNoticeWindow* notice()
{
    // This is null while no notice window is loaded, because qobject_cast passes a null pointer
    // through.
    return qobject_cast<terminals::ConfigNoticeWindow*>(core::loadedWindow(links::kCfgNoticeWindow));
}

// This dereferences both the window and the child without checks. Call it only after notice() has
// been verified and the field exists.
QString noticeText(const char* name) { return notice()->findChild<QLineEdit*>(name)->text(); }

} // namespace

class TstSettingsExchange : public QObject {
    Q_OBJECT
private slots:
    // Every loaded window is deleted after each case, so a comm or notice window left by one case
    // cannot be found by the next.
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // --- Whole exchanges ---------------------------------------------------------------

    void configurationReadThroughTheWindow_data() { linkRows({{"tcp client", "tcp"}, {"listening", "server"}, {"pty", "pty"}}); }
    // This is the whole read through the real window on each link kind. The window opens, reads
    // the configuration and version, disconnects and closes itself, leaving the notice window
    // behind.
    void configurationReadThroughTheWindow()
    {
        QFETCH(QString, link);
        Case k;
        Peer peer;
        if (!peer.start(k.c, link))
            QSKIP("socat could not make a pseudo-terminal pair");
        fillSettingsRow();
        peer.terminal().setConfigBlock(*proto::AsciiConfigBlock::fromFrame(pb(blockFrameOfRow())));

        core::G().gCommJob = "CfgRead";
        core::G().gCommTermCode = "T0001";
        // QPointer turns null when the window is deleted, which is how the close is awaited
        // further down.
        QPointer<QWidget> w = core::ShowChildForm(links::kCommWindow);
        auto* window = qobject_cast<terminals::SettingsExchangeWindow*>(w.data());
        QVERIFY(window);
        QCOMPARE(window->line(SettingsExchangeView::Title), QString("단말기 환경자료 읽기"));
        QCOMPARE(window->line(SettingsExchangeView::Terminal), QString("T0001 [본관]"));
        QCOMPARE(core::G().gSockStateText.value(7), QString("연결됨"));
        // The link opens now, with room in its quiet time for a machine under load (a pause
        // longer than the quiet time cuts any frame).
        window->exchange().tmrCommChk.stop();
        window->exchange().tmrCommChk_Timer();
        window->exchange().link().setQuietTime(300);

        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
        // Once the window has gone, the job and terminal code globals are empty again.
        QCOMPARE(core::G().gCommJob, QString());
        QCOMPARE(core::G().gCommTermCode, QString());

        // firstOccurrences hides the duplicates a late answer causes. The remaining four requests
        // and the log entries must come in this order.
        const QList<QByteArray> got = firstOccurrences(peer.received());
        QCOMPARE(got, QList<QByteArray>({hex("4E45545F4F4E01F4EA"), hex("4346475F524455CE"), hex("4150505F5652E3E8"),
                                         hex("4E45545F585801" "9BCC")}));
        QCOMPARE(firstOccurrences(k.logs.sent()), QStringList({"Comm Connect Click", "Comm CfgRead Click",
                                                               "Comm VersionChk Click", "Comm Disconnect Click"}));
        QCOMPARE(firstOccurrences(k.logs.received()), QStringList({"Comm Connect OK", "Comm Config Read OK",
                                                                   "Comm Version Check", "Comm Disconnect OK"}));

        // The notice stays loaded and visible after the comm window has closed.
        QVERIFY(notice());
        QVERIFY(notice()->isVisible());
        QCOMPARE(notice()->lineText(1), QString("T0001 [본관]"));
        QCOMPARE(notice()->lineText(2), QString("버전:TRM-2700 V1.05   Date:2021-03-15"));
        QCOMPARE(noticeText("txtMCard(0)"), QString("FFFFFFFF"));
        // 관리자2 is stored as 1234 and reads back as eight characters, with zeros after the stored
        // digits.
        QCOMPARE(noticeText("txtMCard(1)"), QString("12340000"));
        QCOMPARE(noticeText("txtCompCode"), QString("1234"));
        // Device number 1 is shown in three digits and mode 3 in two, as the next line checks.
        QCOMPARE(noticeText("txtDeviceID"), QString("001"));
        QCOMPARE(noticeText("txtCurrMode"), QString("03"));
        QCOMPARE(noticeText("txtMenu(0)"), QString("출입      "));
        // The two times are the first two five-character fields of 메뉴시각.
        QCOMPARE(noticeText("DTPTime(0)"), QString("08:30"));
        QCOMPARE(noticeText("DTPTime(1)"), QString("17:05"));
        QCOMPARE(notice()->findChild<QComboBox*>("cboR1Type")->currentText(), QString("5:타이머"));
        QCOMPARE(notice()->option("optReadTime"), 2);
        QCOMPARE(notice()->option("OptCardRead"), 1);
        QVERIFY(k.logs.errors().isEmpty());
    }

    // Each job's command after the connect reply, what the window shows and whether it ends by
    // itself.
    void eachJob_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("ends");
        QTest::newRow("CfgWrite") << "CfgWrite" << "CFG_WR" << "환경자료 설정완료" << true;
        QTest::newRow("PGMode") << "PGMode" << "NET_PG" << "정상적으로 연결됨" << false;
        QTest::newRow("TimeRead") << "TimeRead" << "RTC_RD" << "현재 단말기 시각   [2024-03-15   09:05:07]" << false;
        QTest::newRow("TimeSet") << "TimeSet" << "RTC_WR" << "단말기 시간설정 완료" << false;
        QTest::newRow("unknown job") << "Format" << "" << "정상적으로 연결됨" << false;
    }
    // Each job runs through the recording view over TCP. The case checks its status text, the
    // second command sent and whether the exchange closes and disconnects by itself.
    void eachJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, command);
        QFETCH(QString, status);
        QFETCH(bool, ends);
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        fillSettingsRow();
        // The terminal's clock stands still at its own time until the PC sets it.
        const QDateTime terminalNow(QDate(2024, 3, 15), QTime(9, 5, 7));
        // The clock source returns one fixed time, so the time-read status is predictable. After a
        // time set, the terminal's clock reflects the value the PC sent.
        peer.terminal().setClockSource([terminalNow] { return terminalNow; });

        Exchange e(job);
        QTRY_VERIFY_WITH_TIMEOUT(e.view.statuses.contains(status), 5000);
        if (ends)
            QTRY_COMPARE_WITH_TIMEOUT(e.view.closes, 1, 5000);
        else
            QTest::qWait(800); // a disconnect would have started 300 ms after the job's reply
        QCOMPARE(e.view.closes, ends ? 1 : 0);
        const QStringList names = firstOccurrences(peer.names());
        QCOMPARE(names.value(0), QString("NET_ON"));
        // value() returns an empty string past the end. A job with no command therefore expects
        // only the connect request.
        QCOMPARE(names.value(1), command.isEmpty() ? QString() : command);
        // A disconnect request is sent exactly when the job ends by itself.
        QCOMPARE(names.contains("NET_XX"), ends);

        if (job == "CfgWrite") {
            // Exactly the block of the row: 관리자1 FFFFFFFF at 8-11, 회사코드 1234 at 16-17.
            const QByteArray sent = firstRequest(peer.received(), "CFG_WR");
            // The write request is the block's 258-byte frame, and it must equal the row's frame
            // byte for byte.
            QCOMPARE(sent.size(), 258);
            QCOMPARE(sent, blockFrameOfRow());
            QCOMPARE(sent.mid(8, 4), hex("FFFFFFFF"));
            QCOMPARE(sent.mid(16, 2), hex("1234"));
            // The terminal's stored block round-trips to the same frame, so it took the whole
            // block.
            QCOMPARE(q(peer.terminal().configBlock().writeFrame()), sent);
            QVERIFY(k.logs.sent().contains("Comm CfgWrite Click"));
            QCOMPARE(core::G().gCommJob, QString());
        }
        if (job == "TimeSet") {
            // 2024-05-09 13:07:45 goes out as its packed digits; the terminal's clock follows.
            QCOMPARE(firstRequest(peer.received(), "RTC_WR"), hex("5254435F5752240509130745" "05B7"));
            // The terminal's clock now reads the pinned program time rather than its own fixed
            // source.
            QCOMPARE(peer.terminal().now(), kNow);
        }
        if (job == "PGMode")
            QVERIFY(peer.terminal().programMode());
    }

    // Both replies arrive in a single write. The exchange must take the connect reply, then read
    // the remaining bytes as a clock reply, with no CRC error between them.
    void bytesAfterAFrameStartTheNextOne()
    {
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        // The connect reply and a clock reply in one write.
        termsim::Faults f;
        f.oneWrite = true;
        peer.terminal().scriptAnswer({proto::ascii::netReply(proto::ascii::kNetOn, 1),
                                      proto::ascii::clockReply(proto::BcdClock::from({2024, 5, 9, 13, 7, 45}))},
                                     f);
        Exchange e("PGMode");
        QTRY_VERIFY_WITH_TIMEOUT(e.view.statuses.contains("현재 단말기 시각   [2024-05-09   13:07:45]"), 5000);
        QVERIFY(e.view.statuses.contains("정상적으로 연결됨"));
        QCOMPARE(e.view.closes, 0);
        QVERIFY(!e.view.statuses.contains(links::kCommCrcErrorText));
    }

    // --- Connecting ----------------------------------------------------------------------

    void fiveAttemptsThenTheFailure()
    {
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        // A silent terminal never answers, so every connect attempt goes unanswered.
        peer.terminal().faults().silent = true;
        Exchange e("CfgRead");
        e.ex.tmrCommChk.stop();
        e.ex.tmrCommChk_Timer();
        // The first tick starts the connect timer at 100 ms. It is stopped so the case can count
        // the attempts itself.
        QVERIFY(e.ex.tmrConnChk.isActive());
        QCOMPARE(e.ex.tmrConnChk.interval(), 100);
        e.ex.tmrConnChk.stop();
        QVERIFY(e.up());
        for (int tick = 1; tick <= 5; ++tick) {
            // Each tick sends one connect request. The wait lets that request reach the simulator
            // before the next tick.
            e.ex.tmrConnChk_Timer();
            QTRY_COMPARE(peer.received().size(), tick);
        }
        // After five attempts the connect timer's interval becomes 400 ms.
        QCOMPARE(e.ex.tmrConnChk.interval(), 400);
        // The sixth tick sends nothing. It shows the failure text and stops the timer without
        // closing the window.
        e.ex.tmrConnChk_Timer();
        QCOMPARE(e.view.lines[SettingsExchangeView::Status], links::kCommConnectFailedText);
        QVERIFY(!e.ex.tmrConnChk.isActive());
        // The short wait makes sure no sixth request was still in flight.
        QTest::qWait(100);
        QCOMPARE(peer.names(), QStringList(5, "NET_ON"));
        QCOMPARE(k.logs.sent(), QStringList(5, "Comm Connect Click"));
        QCOMPARE(e.view.closes, 0);
    }

    void serialSpeedByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("baud");
        QTest::newRow("kind 0") << 0 << 38400;
        QTest::newRow("kind 2") << 2 << 38400;
        QTest::newRow("kind 3") << 3 << 115200;
    }
    // Over serial, kind 3 opens at 115200 baud while kinds 0 and 2 open at 38400. Serial always
    // uses a 20 ms quiet time.
    void serialSpeedByKind()
    {
        QFETCH(int, kind);
        QFETCH(int, baud);
        Case k;
        Peer peer;
        if (!peer.start(k.c, "pty", kind))
            QSKIP("socat could not make a pseudo-terminal pair");
        Exchange e("TimeRead");
        e.openNow();
        QCOMPARE(e.ex.link().path(), links::JobLink::Path::OwnSerial);
        QCOMPARE(e.ex.link().settings().baud, baud);
        QCOMPARE(e.ex.link().quietMs(), 20);
        QVERIFY(e.ex.link().isUp());
    }

    void anUnknownTerminalIsRefused()
    {
        Case k;
        // No terminal row is added, so ZZZZZ cannot be found. The exchange prompts with a critical
        // icon, closes once and clears the job.
        Exchange e("CfgRead", "ZZZZZ");
        e.ex.tmrCommChk.stop();
        e.ex.tmrCommChk_Timer();
        QCOMPARE(k.c.prompt.lastText(), links::kNoTerminalText);
        QCOMPARE(k.c.prompt.lastTitle(), QString("단말기정보확인"));
        QCOMPARE(k.c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(e.view.closes, 1);
        QCOMPARE(core::G().gCommJob, QString());
    }

    // A silent terminal keeps the job from ending by itself. The first release of button 1 only
    // starts the disconnect timer; the second closes the window and clears the globals.
    void closePressedTwiceCloses()
    {
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        peer.terminal().faults().silent = true;
        core::G().gCommJob = "TimeRead";
        core::G().gCommTermCode = "T0001";
        QPointer<QWidget> w = core::ShowChildForm(links::kCommWindow);
        auto* window = qobject_cast<terminals::SettingsExchangeWindow*>(w.data());
        QVERIFY(window);
        window->buttons()->release(1);
        QVERIFY(window->exchange().tmrDisconnChk.isActive());
        QVERIFY(w);
        window->buttons()->release(1);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(core::G().gCommJob, QString());
        QCOMPARE(core::G().gCommTermCode, QString());
    }

    // The number that the "NET_" commands carry in one byte must fit it.
    void aDeviceNumberOutsideAByteSendsNothing()
    {
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        // 300 is above 255, the most one byte holds.
        setSettingsRow("기기번호 = 300");
        QSignalSpy connects(peer.sim.get(), &termsim::SimulatedTerminal::linkUp);
        Exchange e("CfgRead");
        e.ex.tmrCommChk.stop();
        e.ex.tmrCommChk_Timer();
        // The link is refused with the reason: no connection, no attempt.
        QCOMPARE(k.c.prompt.lastTitle(), QString("작업불가"));
        QVERIFY(k.c.prompt.lastText().startsWith("단말기 [T0001]의 기기번호가 300입니다."));
        QVERIFY(!e.ex.tmrConnChk.isActive());
        QCOMPARE(e.ex.link().path(), links::JobLink::Path::None);
        // Each step is called by hand after the refusal. None of them opens a link, sends a
        // request or writes a log.
        e.ex.CommConnect();
        e.ex.SScmdButton_Click();
        e.ex.tmrDisconnChk_Timer();
        QTest::qWait(100);
        QCOMPARE(e.view.lines[SettingsExchangeView::Status], links::kCommDeviceNoText);
        QVERIFY(peer.received().isEmpty());
        QVERIFY(connects.isEmpty());
        QVERIFY(k.logs.sent().isEmpty());
    }

    void anotherDeviceNumberIsShownAndTheJobGoesOn()
    {
        Case k;
        Peer peer;
        QVERIFY(peer.start(k.c, "tcp"));
        // The simulator answers with device 7 instead of the row's number. The exchange shows the
        // number on the Terminal line and still goes on to the clock read.
        peer.terminal().faults().deviceOverride = proto::Byte(7);
        Exchange e("TimeRead");
        QTRY_VERIFY_WITH_TIMEOUT(e.view.statuses.contains(links::kCommDeviceNoText), 5000);
        QCOMPARE(e.view.lines[SettingsExchangeView::Terminal],
                 links::kCommConnectingText + QString("     기기번호 = 7"));
        QTRY_VERIFY(peer.names().contains("RTC_RD"));
    }

    // The PC listens for T0001 at 127.0.0.1. A peer coming from another address is refused and
    // logged, and the exchange keeps listening without starting connect attempts.
    void aListeningExchangeTurnsAnotherPeerAway()
    {
        Case k;
        const quint16 port = linktest::freePort();
        k.c.addTerminal("T0001", 0, 2, "127.0.0.1", port);
        Exchange e("CfgRead");
        e.openNow();
        QCOMPARE(e.ex.link().path(), links::JobLink::Path::OwnServer);
        QTcpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress("127.0.0.2")));
        stranger.connectToHost(QHostAddress::LocalHost, port);
        QTRY_VERIFY(k.logs.sent().contains("Conn||Refused : 127.0.0.2"));
        QVERIFY(!e.ex.tmrConnChk.isActive());
        QCOMPARE(e.ex.link().state(), links::kSockListening);
    }

    // --- Frames ----------------------------------------------------------------------------

    // A configuration reply that comes in pieces is put together by its length.
    void aConfigurationReplyInPieces_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("tcp one-byte pieces") << "tcp" << 1;
        // The 258-byte reply leaves in 86-byte pieces, three in all.
        QTest::newRow("tcp three segments") << "tcp" << 86;
        QTest::newRow("pty one-byte pieces") << "pty" << 1;
    }
    // The reply arrives in pieces a millisecond apart. It must still be rebuilt by its length into
    // one frame that fills the notice without a CRC error.
    void aConfigurationReplyInPieces()
    {
        QFETCH(QString, link);
        QFETCH(int, pieceSize);
        Case k;
        Peer peer;
        if (!peer.start(k.c, link))
            QSKIP("socat could not make a pseudo-terminal pair");
        fillSettingsRow();
        peer.terminal().setConfigBlock(*proto::AsciiConfigBlock::fromFrame(pb(blockFrameOfRow())));
        Exchange e("CfgRead");
        e.openNow();
        // The pieces leave a few milliseconds apart; a machine under load may stretch a gap past
        // the quiet time, which would cut any frame: the case gives the quiet time room.
        e.ex.link().setQuietTime(300);
        QVERIFY(e.up());
        termsim::Faults f;
        f.pieceSize = std::size_t(pieceSize);
        f.pieceGapMs = 1;
        peer.terminal().scriptFaults({});
        peer.terminal().scriptFaults(f);
        // This tick sends the connect request that starts the read.
        e.ex.tmrConnChk_Timer();
        QTRY_VERIFY_WITH_TIMEOUT(notice() != nullptr, 10000);
        QCOMPARE(noticeText("txtMCard(0)"), QString("FFFFFFFF"));
        QCOMPARE(noticeText("txtCompCode"), QString("1234"));
        QCOMPARE(noticeText("txtMenu(1)"), QString("출근      "));
        QVERIFY(!e.view.statuses.contains(links::kCommCrcErrorText));
        QVERIFY(k.logs.errors().isEmpty());
    }

    // A reply shorter than what its branch reads is dropped and logged, on both kinds of link.
    void aShortReplyIsLoggedAndDropped_data() { linkRows({{"tcp", "tcp"}, {"pty", "pty"}}); }
    // A reply too short to carry its kind is logged as an error by the end-of-frame handler. It
    // writes no received log and no status.
    void aShortReplyIsLoggedAndDropped()
    {
        QFETCH(QString, link);
        Case k;
        Peer peer;
        if (!peer.start(k.c, link))
            QSKIP("socat could not make a pseudo-terminal pair");
        Exchange e("CfgRead");
        e.openNow();
        e.ex.link().setQuietTime(300);
        QVERIFY(e.up());
        // A reply of 5 bytes with a right CRC: too short to name its kind, it ends by quiet time.
        peer.terminal().scriptAnswer({pb(withCrc(QByteArray("APP")))});
        e.ex.CommVersionChk();
        QTRY_COMPARE(k.logs.errors(), QStringList({"frmComm|TimerRcvEnd_Timer"}));
        QVERIFY(k.logs.received().isEmpty());
        QCOMPARE(e.view.statuses, QStringList());
    }

    void frameEndChecks_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("first byte 0") << withCrc(QByteArray("\0ET_ON\x01OK", 9)) << links::kCommNoSignalText << QStringList();
        QTest::newRow("wrong CRC") << hex("4E45545F4F4E014F4B0000") << links::kCommCrcErrorText << QStringList();
        QTest::newRow("too short for a CRC") << QByteArray("N") << QString() << QStringList{"frmComm|TimerRcvEnd_Timer"};
        QTest::newRow("NET reply of 9 bytes") << withCrc("NET_ON\x01") << QString() << QStringList{"frmComm|TimerRcvEnd_Timer"};
        QTest::newRow("RTC_RD of 10 bytes") << withCrc("RTC_RD\x24\x05") << QString() << QStringList{"frmComm|TimerRcvEnd_Timer"};
        QTest::newRow("lower-case group") << withCrc("net_ON\x01OK") << QString() << QStringList();
    }
    // Frames go straight into the end-of-frame handler with no link open. The terminal's port is
    // free and the check timer is stopped, so nothing connects.
    void frameEndChecks()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, status);
        QFETCH(QStringList, errors);
        Case k;
        k.c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Exchange e("CfgRead");
        e.ex.tmrCommChk.stop();
        e.ex.TimerRcvEnd_Timer(frame);
        QCOMPARE(e.view.statuses, status.isEmpty() ? QStringList() : QStringList{status});
        QCOMPARE(k.logs.errors(), errors);
        QVERIFY(k.logs.received().isEmpty());
    }

    // 300 bytes make one frame; the 301st byte without a frame is an overflow.
    void theReceiveBufferHolds300Bytes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("status");
        QTest::newRow("tcp 300") << "tcp" << 300 << links::kCommCrcErrorText;
        QTest::newRow("tcp 301") << "tcp" << 301 << links::kCommOverflowText;
        QTest::newRow("pty 300") << "pty" << 300 << links::kCommCrcErrorText;
        QTest::newRow("pty 301") << "pty" << 301 << links::kCommOverflowText;
    }
    // 300 identical bytes still make one frame, which then fails its CRC. One byte more is
    // reported as an overflow instead. Either way exactly one status is set and the window stays
    // open.
    void theReceiveBufferHolds300Bytes()
    {
        QFETCH(QString, link);
        QFETCH(int, size);
        QFETCH(QString, status);
        Case k;
        Peer peer;
        if (!peer.start(k.c, link))
            QSKIP("socat could not make a pseudo-terminal pair");
        Exchange e("CfgRead");
        e.openNow();
        e.ex.link().setQuietTime(300);
        QVERIFY(e.up());
        termsim::Faults f;
        f.oneWrite = true;
        peer.terminal().scriptAnswer({proto::Bytes(std::size_t(size), proto::Byte('Z'))}, f);
        e.ex.CommCfgRead();
        QTRY_COMPARE(e.view.statuses, QStringList{status});
        // The wait and second comparison show that no further status follows the first.
        QTest::qWait(100);
        QCOMPARE(e.view.statuses, QStringList{status});
        QCOMPARE(e.view.closes, 0);
    }

    void aClosedLinkLogsNoConfigurationWrite()
    {
        Case k;
        Peer peer;
        if (!peer.start(k.c, "pty"))
            QSKIP("socat could not make a pseudo-terminal pair");
        fillSettingsRow();
        Exchange e("CfgWrite");
        // With the port closed, a configuration write sends nothing and logs nothing.
        e.ex.tmrCommChk.stop(); // the port is never opened
        e.ex.CommCfgWrite();
        QVERIFY(k.logs.sent().isEmpty());
        QTest::qWait(50);
        QVERIFY(peer.received().isEmpty());
    }

    // --- The notice window ---------------------------------------------------------------

    void aShortConfigurationReplyStillShows()
    {
        // A configuration reply cut to 198 bytes plus its CRC is still shown. Each field past its
        // end is logged once, and the version check is scheduled.
        Case k;
        k.c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        fillSettingsRow();
        Exchange e("CfgRead");
        e.ex.tmrCommChk.stop();
        // The block frame begins with the write command name. The first six bytes are replaced
        // with the read reply's name, so the frame reads as a reply.
        QByteArray reply = blockFrameOfRow().left(198);
        reply.replace(0, 6, "CFG_RD");
        e.ex.TimerRcvEnd_Timer(withCrc(reply));
        QVERIFY(notice());
        QVERIFY(notice()->isVisible());
        QCOMPARE(noticeText("txtMCard(0)"), QString("FFFFFFFF"));
        QCOMPARE(noticeText("txtMenu(9)"), QString("기타      "));
        QCOMPARE(notice()->option("OptSch"), 1);
        // The 200 bytes end (CRC included) before the keypad, keypad number, speed and storage.
        QCOMPARE(k.logs.errors(), QStringList(4, "frmComm|User_SigCfgData"));
        QVERIFY(e.view.statuses.contains(links::kCommCfgReadText));
        QVERIFY(e.ex.tmrVersion.isActive());
    }

    void theNoticeWindowEndsThirtySecondsAfterItsFirstLoad()
    {
        Case k;
        k.c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        fillSettingsRow();
        Exchange e("CfgRead");
        e.ex.tmrCommChk.stop();
        QByteArray reply = blockFrameOfRow();
        reply.replace(0, 6, "CFG_RD");
        // The first 256 bytes plus a two-byte CRC give a full 258-byte reply.
        reply = withCrc(reply.left(256));
        e.ex.User_SigCfgData(reply);
        QPointer<terminals::ConfigNoticeWindow> first = notice();
        QVERIFY(first);
        QCOMPARE(first->tmrEnd.interval(), 30000);
        QVERIFY(first->tmrEnd.isActive());
        const int timer = first->tmrEnd.timerId();
        // After 60 ms an untouched 30000 ms timer has at most 29940 ms left. Anything at or under
        // 29950 shows the timer was not restarted.
        QTest::qWait(60);
        // A second read-back fills the same window and keeps its end.
        e.ex.User_SigCfgData(reply);
        QCOMPARE(notice(), first.data());
        QVERIFY(first->tmrEnd.isActive());
        QCOMPARE(first->tmrEnd.timerId(), timer);
        QVERIFY2(first->tmrEnd.remainingTime() <= 29950, qPrintable(QString::number(first->tmrEnd.remainingTime())));
        // Running the end tick by hand deletes the window, so the QPointer becomes null.
        first->tmrEnd_Timer();
        QTRY_VERIFY(first.isNull());
    }
};

// This supplies main, which runs every private slot as a test case and calls cleanup after each.
QTEST_MAIN(TstSettingsExchange)
#include "tst_settingsexchange.moc"
