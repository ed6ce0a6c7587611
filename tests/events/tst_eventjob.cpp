// Event collection from byte-family terminals on the main window's shared links, against
// simulated terminals on the loopback: opening, connecting, the count, reads from the resume
// point, re-requests and give-up, the erase after a read. Timers are never waited for: the
// tests call the tick handlers.
#include "JobFixture.h"

#include "core/Rights.h"
#include "core/Text.h"
#include "events/ResumePoint.h"

using eventtest::ByteTerminal;
using eventtest::JobCase;
using eventtest::eventCount;
using eventtest::eventRows;
using eventtest::hexOf;
using eventtest::record;
using testhex::hex;

namespace {

// The terminal code that most cases register; resumeRow, the router checks and the event rows are
// all keyed by it.
const QString kT1 = QStringLiteral("T0001");

// Turns the proto::Bytes built by EventReadReply::page into the QByteArray that
// MainSockRcvProcEvent takes, so a test can hand the job a page as if the shared link had
// delivered it.
QByteArray q(const proto::Bytes& b) { return testhex::q(b); }

} // namespace

// Each slot builds its own JobCase and simulated terminals. The job's timers are never left to
// run: a case calls the tick handler itself when it wants that timer to have expired.
class TstEventJob : public QObject {
    Q_OBJECT

private slots:
    // --- Opening ----------------------------------------------------------------------------

    void opensWithTheFirstTerminal_data()
    {
        // With gDeleteAfterRead set, the caption gains the bracketed erase-after-read suffix; with
        // it clear, the caption is the bare title.
        QTest::addColumn<int>("deleteAfterRead");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << 0 << "자료받기";
        QTest::newRow("erase after read") << 1 << "자료받기   [자료받기후 자동 Format]";
    }
    void opensWithTheFirstTerminal()
    {
        QFETCH(int, deleteAfterRead);
        QFETCH(QString, caption);
        // Declared before the case, so C++ destroys it after the case and the case's links close
        // before their far end goes away.
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        // A second row on a serial link (type 0, port 3), so the grid shows both link texts:
        // TCP/IP for the shared link and RS-232C for this one.
        c.addTerminal("T0002", 0, 0, "", 0, 1, 3);
        core::G().gDeleteAfterRead = deleteAfterRead;
        // sharedKx1 already made the main window ask for the version; clearing here means only
        // what the opening itself sends is counted.
        t.requests.clear();
        c.open();
        QCOMPARE(c.opening.caption, caption);
        // The heading joins the code with the place "본관", which sharedKx1 writes by default.
        QCOMPARE(c.opening.heading, QString("T0001-본관    자료받기"));
        QCOMPARE(c.opening.status, events::kSelectTerminalText);
        QVERIFY(!c.opening.strip);
        QCOMPARE(c.opening.rows.size(), 2);
        QCOMPARE(c.opening.rows[0].linkText, QString("TCP/IP"));
        QCOMPARE(c.opening.rows[1].linkText, QString("RS-232C"));
        QCOMPARE(c.opening.currentRow, 0);
        QCOMPARE(c.view.percent, QString("0 %"));
        // Lets any request the opening might have queued reach the terminal before the check that
        // nothing arrived.
        QTest::qWait(50);
        QVERIFY(t.received().isEmpty());
    }

    void aPresetKx1IsReadAtOnce_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("strip");
        // The edition alone decides whether the preset terminal is read at once (strip) or only
        // selected.
        QTest::newRow("QELM") << "QELM" << true;
        QTest::newRow("VORAN") << "VORAN" << false;
    }
    void aPresetKx1IsReadAtOnce()
    {
        QFETCH(QString, edition);
        QFETCH(bool, strip);
        // t1 holds no events and t2 holds 45; the preset code picks T0002, which is grid row 1.
        ByteTerminal t1, t2(45);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t1));
        QVERIFY(c.sharedKx1("T0002", t2, "별관"));
        core::G().gEditionName = edition;
        core::G().gEventTermCode = "T0002";
        // Cleared so that the first request t2 records is the job's own, not the main window's
        // version request.
        t2.requests.clear();
        c.open();
        QCOMPARE(c.opening.strip, strip);
        QCOMPARE(c.opening.status, strip ? events::kReadingText : events::kSelectTerminalText);
        QCOMPARE(c.opening.caption, QString("자료받기   [T0002 - 별관]"));
        QVERIFY(c.opening.heading.isEmpty());
        QCOMPARE(c.opening.currentRow, 1);
        // Starts the connect and the read without cmdConnect or cmdRead.
        c.job->automaticStart();
        QVERIFY(eventtest::waitFor([&] { return !t2.received().isEmpty(); }, 5000));
        QCOMPARE(t2.received().first().toHex(' '), hex("41 01 66 CC 15").toHex(' '));
        QVERIFY(c.finished());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), 45);
        QCOMPARE(eventRows().value(0).section('|', 2, 2), QString("T0002"));
        // A read that completes leaves the progress value at its maximum.
        QCOMPARE(c.view.progressValue, c.view.progressMax);
        // Only the preset terminal is asked; the other shared link gets no count request.
        QVERIFY(t1.received(proto::cmd::kCounts).isEmpty());
    }

    // A preset code that no terminal has: the refusal, and nothing is read or erased.
    void aPresetCodeOfNoTerminalStartsNothing()
    {
        // T0009 is not registered, so Load sets opening.refused and shows the terminal-check
        // prompt.
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        core::G().gEventTermCode = "T0009";
        t.requests.clear();
        c.open();
        QVERIFY(c.opening.refused);
        QCOMPARE(c.prompt.lastTitle(), QString("단말기정보확인"));
        c.job->automaticStart();
        QTest::qWait(100);
        // After the refusal, automaticStart sends nothing within 100 ms.
        QVERIFY(t.received().isEmpty());
    }

    // A preset KX1 whose link is down: the read's time-out tells, and the strip does not stay
    // at "신호정보 읽기중...".
    void aPresetReadWhoseLinkIsDownTimesOut()
    {
        JobCase c;
        // freePort gives a port nothing listens on, so the shared link built by FindTermKX1_Socket
        // never comes up.
        c.addTerminal(kT1, 3, 1, "127.0.0.1", linktest::freePort(), 1);
        c.set->FindTermKX1_Socket();
        core::G().gEditionName = "QELM";
        core::G().gEventTermCode = kT1;
        c.open();
        QVERIFY(c.opening.strip);
        c.job->automaticStart();
        // The read is marked as running and the connection timer is armed with the bar shown even
        // though the link is down.
        QVERIFY(c.job->st.EventReadIng);
        QVERIFY(c.job->link().tmrConnCheck.isActive());
        QVERIFY(c.view.barShown);
        // Calling the tick stands for the time-out: the failure prompt, kConnectFailedText in
        // place of the reading text, and no owner left for T0001.
        c.job->tmrConnCheck_Timer();
        QCOMPARE(c.prompt.lastTitle(), QString("연결실패"));
        QCOMPARE(c.view.status(), events::kConnectFailedText);
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
    }

    // A stored device number that no frame carries (300 would go out as 44): the connect is
    // refused with the reason, and the terminal gets nothing.
    void aDeviceNumberAboveAByteIsNotConnected()
    {
        // The simulator answers to device 44. 300 is 256 + 44, so a frame that cut 300 to one byte
        // would reach it; the empty spies then show nothing went out at all.
        ByteTerminal t(10, 44);
        // Catches any connection made to the simulator, even one that carries no request.
        QSignalSpy connects(&t.sim, &termsim::SimulatedTerminal::linkUp);
        JobCase c;
        c.addTerminal(kT1, 3, 1, "127.0.0.1", t.port(), 300);
        c.open();
        c.job->cmdConnect();
        QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
        QVERIFY(c.prompt.lastText().startsWith("단말기 [T0001]의 기기번호가 300입니다."));
        QVERIFY(!c.job->st.ConnectOK);
        // The refusal comes before the timer is armed and before the terminal is claimed.
        QVERIFY(!c.job->link().tmrConnCheck.isActive());
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
        // Gives any late connection attempt time to reach the simulator.
        QTest::qWait(300);
        QVERIFY(t.received().isEmpty());
        QVERIFY(connects.isEmpty());
    }

    // --- Connecting ---------------------------------------------------------------------------

    void connectCountsOnTheSharedLink()
    {
        // 1234 events, so the count status shows the thousands separator: "1,234".
        ByteTerminal t(1234);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        // The shared link is already up, so a connect shows no bar and arms no connection timer.
        QVERIFY(!c.view.barShown);
        QVERIFY(!c.job->link().tmrConnCheck.isActive());
        QCOMPARE(c.view.status(), QString("선택된 단말기내 1,234개의 자료가 존재합니다."));
        // The connect claims the terminal in the router under kEventOwner and sets the same name
        // as gCurrentTask.
        QCOMPARE(links::router().ownerOf(kT1), events::kEventOwner);
        QCOMPARE(core::G().gCurrentTask, events::kEventOwner);
        QCOMPARE(c.logLines("자료받기 / T0001 / 연결").size(), 1);
        // A connect only counts.
        QVERIFY(t.received(proto::cmd::kEventReadPage).isEmpty());
        // The window closes: the claim ends.
        c.job->cmdClose();
        // cmdClose is followed by the frame-end tick, which closes the window once; only after
        // Unload are the claim and the current task checked as cleared.
        c.job->tmrFrmEnd_Timer();
        QCOMPARE(c.view.closed, 1);
        c.job->Unload();
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
        QVERIFY(core::G().gCurrentTask.isEmpty());
    }

    // The window's close ends its own claim and no other window's.
    void theCloseReleasesOnlyItsOwnClaim()
    {
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        // A second terminal, claimed by a receiver registered under another window's name before
        // this job opens.
        c.addTerminal("T0002", 3, 0, "", 0, 1, 7);
        linktest::ReceiverRecorder other;
        links::router().registerReceiver("frm사용자등록2등록환경", &other);
        QVERIFY(links::router().claim("frm사용자등록2등록환경", "T0002"));
        c.open();
        QVERIFY(c.connect());
        c.job->Unload();
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
        // Unload dropped T0001's claim but left T0002 with the other window.
        QCOMPARE(links::router().ownerOf("T0002"), QString("frm사용자등록2등록환경"));
    }

    void actionsNeedAConnection_data()
    {
        // The code chosen by each row picks the call in run below.
        QTest::addColumn<int>("action");
        QTest::newRow("count") << 1;
        QTest::newRow("erase") << 2;
        QTest::newRow("read") << 3;
    }
    void actionsNeedAConnection()
    {
        QFETCH(int, action);
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        c.open();
        t.requests.clear();
        auto& job = *c.job;
        const auto run = [&] {
            if (action == 1)
                job.cmdCount();
            else if (action == 2)
                job.cmdErase();
            else
                job.cmdRead();
        };
        run();
        QCOMPARE(c.prompt.lastTitle(), QString("단말기 연결"));
        // Without a connect, each action stops at the connect prompt with kNotConnectedText.
        QCOMPARE(c.prompt.lastText(), events::kNotConnectedText);
        // An operator who may only look is refused before anything else.
        core::G().gOperatorGrade = "2";
        c.prompt.clear();
        run();
        job.cmdConnect();
        // Two calls, two prompts, the last with the rights title: each call is refused on the
        // grade alone, before the connection check.
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        QTest::qWait(50);
        // Neither the refused action nor the refused connect reached the terminal.
        QVERIFY(t.received().isEmpty());
    }

    void eraseAnsweredNoSendsNothing()
    {
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        t.requests.clear();
        // The No is queued before the erase, so the erase question gets it.
        c.prompt.answer(core::PromptAnswer::No);
        c.job->cmdErase();
        QCOMPARE(c.prompt.lastTitle(), QString("신호삭제"));
        // The erase question defaults to No.
        QCOMPARE(c.prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        QTest::qWait(50);
        QVERIFY(t.received().isEmpty());
        QVERIFY(c.logLines("삭제").isEmpty());
        QVERIFY(c.logLines("Event Format").isEmpty());
        // The terminal still holds all 10 events and nothing of the erase was logged.
        QCOMPARE(int(t.memory().count()), 10);
    }

    void anUnusableLinkTypeClosesTheWindow()
    {
        JobCase c;
        // Link type 3 on a byte-family terminal; the connect rejects it, shows the terminal-check
        // prompt and closes the window.
        c.addTerminal(kT1, 3, 3, "127.0.0.1", 1, 1);
        c.open();
        c.job->cmdConnect();
        QCOMPARE(c.prompt.lastTitle(), QString("단말기정보확인"));
        QCOMPARE(c.view.closed, 1);
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
    }

    // A shared link that does not answer: the time-out tells, and the claim ends.
    void aSilentTerminalTimesOut()
    {
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        // Set after sharedKx1, so the version request was answered and only the job's own count
        // goes unanswered.
        t.sim.terminal().faults().silent = true;
        c.open();
        c.job->cmdConnect();
        QVERIFY(c.job->link().tmrConnCheck.isActive());
        // A 5000 ms time-out with 50 bar steps here; the ASCII cases pair 5000 with 50 on TCP and
        // 3000 with 30 on serial.
        QCOMPARE(c.job->link().tmrConnCheck.interval(), 5000);
        QCOMPARE(c.view.barSteps, 50);
        c.job->tmrConnCheck_Timer();
        QCOMPARE(c.prompt.lastTitle(), QString("연결실패"));
        QVERIFY(!c.view.barShown);
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
        QVERIFY(!c.job->st.ConnectOK);
    }

    // --- Reading --------------------------------------------------------------------------------

    void readsFromTheStart_data()
    {
        // saved lists the resume record numbers written to the log, lastAsked the last page start
        // asked for, and endIndex the PageIndex left after the read.
        QTest::addColumn<int>("events");
        QTest::addColumn<QList<qint64>>("saved");
        QTest::addColumn<int>("lastAsked");
        QTest::addColumn<int>("endIndex");
        QList<qint64> hundreds;
        for (qint64 p = 100; p <= 900; p += 100)
            hundreds.append(p);
        // 1000 events: pages 0 to 980 in steps of 20, resume points at every hundred from 100 to
        // 900 and at the last full page, 980; PageIndex ends at 980 + 20 = 1000.
        QTest::newRow("1000") << 1000 << (hundreds + QList<qint64>{980}) << 980 << 1000;
        // 1010 events: page 1000 is asked for its 10 records but is not saved, so the last resume
        // point stays at 980 and PageIndex ends at 1020.
        QTest::newRow("1010") << 1010 << (hundreds + QList<qint64>{980}) << 1000 << 1020;
        // 15 events fill only part of page 0, so nothing is saved; 20 events fill it exactly and 0
        // is saved.
        QTest::newRow("15") << 15 << QList<qint64>{} << 0 << 20;
        QTest::newRow("20") << 20 << QList<qint64>{0} << 0 << 20;
    }
    void readsFromTheStart()
    {
        QFETCH(int, events);
        QFETCH(QList<qint64>, saved);
        QFETCH(int, lastAsked);
        QFETCH(int, endIndex);
        ByteTerminal t{std::size_t(events)};
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), events);
        QList<qint64> asked;
        // Expected requests: every 20th record number from 0 to lastAsked, 50 pages for the 1000
        // row.
        for (qint64 p = 0; p <= lastAsked; p += 20)
            asked.append(p);
        QCOMPARE(t.pagesAsked(), asked);
        QCOMPARE(c.resumePagesSaved(), saved);
        QCOMPARE(c.job->st.PageIndex, qint64(endIndex));
        const QString row = JobCase::resumeRow(kT1);
        if (saved.isEmpty()) {
            QVERIFY(row.isEmpty());
        } else {
            // EndEventNO holds the last saved number; EndEvent holds that page's reply frame as
            // 898 hex digits, 449 bytes, which must parse back to the same first record number.
            QCOMPARE(row.section('|', 0, 0), QString::number(saved.last()));
            const QString frame = row.section('|', 1);
            QCOMPARE(frame.size(), 898);
            const auto page = proto::EventReadReply::parse(testhex::view(QByteArray::fromHex(frame.toLatin1())));
            QVERIFY(page);
            QCOMPARE(qint64(page->first), saved.last());
        }
        // For 1000 events, the last page request is compared byte for byte.
        if (events == 1000)
            QCOMPARE(t.received(proto::cmd::kEventReadPage).last().toHex(' '),
                     hex("41 01 83 D4 03 00 00 8D D7").toHex(' '));
        // The recall line for page 980 is logged once in both rows with 1000 or more events and
        // never in the others.
        QCOMPARE(c.logLines("Event Read [980]   Recall - 0").size(), events >= 1000 ? 1 : 0);
    }

    void aTerminalWithoutEventsIsNotRead()
    {
        ByteTerminal t(0);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        QVERIFY(c.read());
        // With a count of zero the read stops at kNoEventsText and sends neither page reads nor an
        // erase.
        QCOMPARE(c.view.status(), events::kNoEventsText);
        QVERIFY(t.received(proto::cmd::kEventReadPage).isEmpty());
        QVERIFY(t.received(proto::cmd::kEventErase).isEmpty());
    }

    void aSecondReadResumes_data()
    {
        QTest::addColumn<int>("answer"); // 1 Yes, 0 No, -1 the terminal's page changed
        QTest::newRow("yes") << 1;
        QTest::newRow("no") << 0;
        QTest::newRow("page changed") << -1;
    }
    void aSecondReadResumes()
    {
        QFETCH(int, answer);
        // The first read saves resume point 980 with its frame, which the second read compares
        // against.
        ByteTerminal t(1000);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        QVERIFY(c.read());
        QCOMPARE(eventCount(), 1000);
        t.requests.clear();
        c.prompt.clear();
        if (answer == -1) {
            // records() is const; the cast edits the simulator's memory in place. Record 990 lies
            // in page 980 (980 to 999), so that page no longer matches the stored frame.
            auto& r = const_cast<proto::StoredEventRecord&>(t.memory().records()[990]);
            r.signalCode = 0x02; // a new event where the old one was
        } else {
            c.prompt.answer(answer == 1 ? core::PromptAnswer::Yes : core::PromptAnswer::No);
        }
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        if (answer == -1) {
            // A mismatch asks no question: it logs the failed comparison and reads again from 0.
            // The re-read adds only the one changed record, 1000 + 1 = 1001.
            QVERIFY(c.prompt.asked.isEmpty());
            QCOMPARE(c.logLines("이어받기 비교 실패").size(), 1);
            QCOMPARE(t.pagesAsked().first(), 980);
            QCOMPARE(t.pagesAsked().value(1), 0);
            QCOMPARE(eventCount(), 1001);
            return;
        }
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("이어받기 작업"));
        QCOMPARE(c.prompt.asked.last().defaultAnswer, core::PromptAnswer::Yes);
        QCOMPARE(eventCount(), 1000);
        if (answer == 1) {
            // Yes: only page 980 is asked, to compare, and PageIndex moves to its end, 1000.
            QCOMPARE(t.pagesAsked(), QList<qint64>{980});
            QCOMPARE(c.job->st.PageIndex, 1000);
        } else {
            // No: 980 for the comparison, then 0 to 980 is 50 pages, 51 in all; the count stays
            // 1000.
            QCOMPARE(t.pagesAsked().size(), 51); // 980, then 0 .. 980
            QCOMPARE(t.pagesAsked().value(1), 0);
        }
    }

    // No transaction is open while the resume question waits for the operator: the terminal
    // links store pushed punches on the same connection meanwhile.
    void noTransactionIsOpenDuringTheResumeQuestion()
    {
        ByteTerminal t(200);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        QVERIFY(c.read());
        // A prompt that, while the question is open, tries to begin a transaction on the main
        // connection; success means none was open, and the rollback leaves nothing behind.
        struct Probe : core::Prompt {
            bool freeToBegin = false;
            int asked = 0;
            core::PromptAnswer ask(const core::PromptRequest&) override
            {
                ++asked;
                QSqlDatabase db = core::mainConn();
                freeToBegin = db.transaction();
                if (freeToBegin)
                    db.rollback();
                return core::PromptAnswer::Yes;
            }
        } probe;
        core::setPrompt(&probe);
        const bool ended = c.read();
        // The fixture's prompt is restored before any QVERIFY can return, so the local probe is
        // never left installed once it is destroyed.
        core::setPrompt(&c.prompt);
        QVERIFY(ended);
        QCOMPARE(probe.asked, 1);
        QVERIFY(probe.freeToBegin);
    }

    // Every page lost: the first request and five re-requests, then the read gives up.
    void lostPagesAreAskedAgainThenGiveUp()
    {
        ByteTerminal t(100);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        // The count is answered, every page after it is lost.
        termsim::Faults answered;
        t.sim.terminal().scriptFaults(answered);
        t.sim.terminal().faults().silent = true;
        t.requests.clear();
        c.job->cmdRead();
        // The first page request goes out and is lost.
        QVERIFY(eventtest::waitFor([&] { return t.pagesAsked().size() == 1; }, 5000));
        for (int i = 1; i <= 5; ++i) {
            // Each tick stands for the no-reply time-out and asks for page 0 again: 1 + 5 = 6
            // requests.
            c.job->tmrKX1NotComm_Timer();
            QVERIFY(eventtest::waitFor([&] { return t.pagesAsked().size() == i + 1; }, 5000));
        }
        QCOMPARE(c.logLines("Event Read [0]   Recall - 5").size(), 1);
        // The sixth time-out gives up; the wait that follows shows no seventh request is sent.
        c.job->tmrKX1NotComm_Timer();
        QCOMPARE(c.view.status(), events::kGiveUpText);
        QTest::qWait(50);
        QCOMPARE(t.pagesAsked().size(), 6);
        // A new read starts counting afresh.
        t.sim.terminal().faults().silent = false;
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), 100);
    }

    // Every page pauses 300 ms after its first 224 bytes, as a resent segment or a slow adapter
    // makes it: each page is one frame, asked for once, and every event is collected.
    void aPauseInsideAPageIsWaitedFor_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }
    void aPauseInsideAPageIsWaitedFor()
    {
        QFETCH(bool, serial);
        linktest::SerialTerminal pty; // outlives the case: the port closes before its other end
        ByteTerminal net(60);
        JobCase c;
        termsim::Terminal* terminal = &net.sim.terminal();
        if (serial) {
            // The 5 passed to start matches the serial port number given to addTerminal below.
            if (!pty.start(5))
                QSKIP("socat could not make a pseudo-terminal pair");
            terminal = &pty.sim->terminal();
            // The pty's terminal lacks ByteTerminal's setup, so its page delay and its 60 events
            // are set here.
            terminal->eventMemory().setPageMs(0);
            terminal->eventMemory().fill(60, QDateTime(QDate(2023, 5, 1), QTime(8, 0)));
            c.addTerminal(kT1, 3, 0, " ", 0, 1, 5);
            c.open();
            QVERIFY(c.connect());
        } else {
            QVERIFY(c.connectedKx1(net));
        }
        // Set after the connect, so the pause falls inside the page replies, not in the count.
        terminal->faults().pauseAfterBytes = 224;
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        QCOMPARE(eventCount(), 60);
        QList<qint64> asked;
        for (const QByteArray& r : serial ? pty.received() : net.received())
            if (const auto p = proto::EventReadRequest::parse(testhex::view(r)); p && p->command == proto::cmd::kEventReadPage)
                asked.append(p->first);
        // 60 events, three pages asked once each: none was taken as broken and asked again.
        QCOMPARE(asked, (QList<qint64>{0, 20, 40}));
        QVERIFY(c.logLines("CRC Fail").isEmpty());
        QVERIFY(c.logLines("Frame Drop").isEmpty());
    }

    void badFramesAreAskedAgainUpToTen()
    {
        ByteTerminal t(100);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        termsim::Faults answered;
        t.sim.terminal().scriptFaults(answered);
        // Every reply after the scripted count carries a bad CRC.
        t.sim.terminal().faults().corruptCrc = true;
        t.requests.clear();
        c.job->cmdRead();
        // Each corrupt page comes back to EventReCall through the shared link and is asked again.
        QVERIFY(eventtest::waitFor([&] { return c.view.status() == events::kGiveUpText; }, 10000));
        // One request and ten re-requests, 11 in all, with no event stored. No tick is needed:
        // each corrupt page triggers the next request.
        QCOMPARE(t.pagesAsked().size(), 11);
        QCOMPARE(eventCount(), 0);
    }

    // --- Erase after a read -----------------------------------------------------------------------

    void theEraseFollowsACompleteRead()
    {
        ByteTerminal t(45);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        core::G().gDeleteAfterRead = 1;
        c.open();
        QVERIFY(c.connect());
        // A resume row set before the read; after the erase it must read back as 0 and a blank.
        QVERIFY(events::SaveEventResumePoint(kT1, 20, "X"));
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kReadDoneText);
        // The read only arms tmrFormat; the erase request goes out on its tick, not before.
        QVERIFY(c.job->tmrFormat.isActive());
        QVERIFY(t.received(proto::cmd::kEventErase).isEmpty());
        c.job->tmrFormat_Timer();
        QVERIFY(eventtest::waitFor([&] { return c.view.status() == "신호정보 초기화 완료"; }, 5000));
        QCOMPARE(t.received(proto::cmd::kEventErase).value(0).toHex(' '), hex("41 01 81 05 98").toHex(' '));
        QCOMPARE(JobCase::resumeRow(kT1), QString("0| "));
        QCOMPARE(int(t.memory().count()), 0);
        QVERIFY(!c.view.busy);
        // The erase logs its click, its start and its end, one line each.
        QCOMPARE(c.logLines("Event Format||ⓒ Click").size(), 1);
        QCOMPARE(c.logLines("Event_Format||Start").size(), 1);
        QCOMPARE(c.logLines("Event Format||END").size(), 1);
    }

    void noEraseWhenARecordWasNotStored()
    {
        ByteTerminal t(45);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        // The trigger aborts any insert with that time, which matches exactly one of the 45 filled
        // records: 44 are stored.
        c.exec("CREATE TRIGGER refuse BEFORE INSERT ON 신호누적 WHEN NEW.발생시각 = '08:30:00' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        core::G().gDeleteAfterRead = 1;
        c.open();
        QVERIFY(c.connect());
        QVERIFY(c.read());
        QCOMPARE(c.view.status(), events::kUnsavedText);
        QCOMPARE(eventCount(), 44);
        // A lost record stops the erase: tmrFormat is not armed, no erase request goes out, and
        // the terminal keeps all 45.
        QVERIFY(!c.job->tmrFormat.isActive());
        QTest::qWait(50);
        QVERIFY(t.received(proto::cmd::kEventErase).isEmpty());
        QCOMPARE(int(t.memory().count()), 45);
        // The resume point does not move past the page that lost a record.
        QVERIFY(c.resumePagesSaved().isEmpty());
    }

    // Pages are stored with the next resume point; a read that stops before it keeps every page
    // it received, each page's log line before its records, and the resume point stays put.
    void heldPagesAreStoredWhenTheReadStops_data()
    {
        QTest::addColumn<QString>("stop");
        QTest::newRow("time-out") << "time-out";
        QTest::newRow("bad frame") << "bad frame";
        QTest::newRow("another row") << "another row";
        QTest::newRow("window closed") << "window closed";
        QTest::newRow("new read") << "new read";
    }
    void heldPagesAreStoredWhenTheReadStops()
    {
        QFETCH(QString, stop);
        ByteTerminal t(45);
        JobCase c;
        QVERIFY(c.connectedKx1(t));
        // This puts the job mid-read, as after a page request. With EvtCount at 200, three pages
        // fall short of the end and short of the resume point at 100.
        c.job->st.JobName.clear();
        c.job->st.EvtCount = 200;
        c.job->st.EventReadIng = true;
        for (quint32 p = 0; p < 3; ++p) {
            // PageIndex is set to the page's start before each reply, as the job would have asked
            // it; cards 0x100 to 0x102 make one record per page.
            c.job->st.PageIndex = 20 * p;
            c.job->MainSockRcvProcEvent(q(proto::EventReadReply::page(1, 20 * p, {record(0x100 + p)}).build()));
        }
        if (stop == "time-out")
            c.job->tmrKX1NotComm_Timer();
        else if (stop == "bad frame")
            c.job->EventReCall();
        else if (stop == "another row")
            c.job->rowChanged("T0002");
        else if (stop == "window closed")
            c.job->Unload();
        else
            c.job->cmdRead();
        // Whichever way the read stops, all three held pages are stored under T0001 and no resume
        // row is written.
        QCOMPARE(eventCount(), 3);
        for (const QString& r : eventRows())
            QCOMPARE(r.section('|', 2, 2), kT1);
        QVERIFY(JobCase::resumeRow(kT1).isEmpty());
        QStringList order;
        for (const QString& l : c.logLines(" / T0001 / ")) {
            if (l.contains("Event Read 20 ["))
                order.append(l.section("Event Read 20 ", 1).section(QChar(','), 0, 0));
            else if (l.contains("/81/ [01]"))
                order.append(l.section(" / T0001 / ", 1).section('/', 3, 3));
        }
        // Each page's log line comes before its record's line; the cards appear as eight hex
        // digits.
        QCOMPARE(order, (QStringList{"[0]", "00000100", "[20]", "00000101", "[40]", "00000102"}));
    }

    // The job keeps its terminal: a page handled after another row was selected is filed
    // under the terminal that was read.
    void anotherRowKeepsTheJobsTerminal()
    {
        ByteTerminal t(45);
        JobCase c;
        QVERIFY(c.sharedKx1(kT1, t));
        c.addTerminal("T0002", 3, 0, "", 0, 1, 7);
        c.open();
        QVERIFY(c.connect());
        c.job->st.JobName.clear();
        c.job->st.EvtCount = 45;
        c.job->st.EventReadIng = true;
        // Selecting another row drops the connection and the claim, but the job still reads T0001.
        c.job->rowChanged("T0002");
        QVERIFY(!c.job->st.ConnectOK);
        QVERIFY(links::router().ownerOf(kT1).isEmpty());
        c.job->st.PageIndex = 20;
        const auto page = proto::EventReadReply::page(1, 20, {record(0x111), record(0x222)});
        c.job->MainSockRcvProcEvent(q(page.build()));
        c.job->st.PageIndex = 40;
        c.job->MainSockRcvProcEvent(q(proto::EventReadReply::page(1, 40, {record(0x333)}).build()));
        QCOMPARE(eventCount(), 3);
        for (const QString& r : eventRows())
            QCOMPARE(r.section('|', 2, 2), kT1);
        // Page 20 is full for a 45-event count and is saved as the resume point; page 40, the last
        // and partial one, is not. T0002 gets no row.
        QCOMPARE(JobCase::resumeRow(kT1).section('|', 0, 0), QString("20"));
        QVERIFY(JobCase::resumeRow("T0002").isEmpty());
        // Its link is let go: a re-request goes nowhere, counts, and the read gives up.
        c.job->st.PageIndex = 0;
        t.requests.clear();
        // With the link let go, six time-outs reach give-up and nothing is sent to the terminal.
        for (int i = 0; i < 6; ++i)
            c.job->tmrKX1NotComm_Timer();
        QCOMPARE(c.view.status(), events::kGiveUpText);
        QTest::qWait(50);
        QVERIFY(t.received().isEmpty());
        // Count, read and erase wait for the next connect.
        c.job->cmdCount();
        // The dropped connection means a count now stops at the connect prompt.
        QCOMPARE(c.prompt.lastTitle(), QString("단말기 연결"));
    }
};

// QTEST_MAIN supplies main and runs every private slot; the moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstEventJob)
#include "tst_eventjob.moc"
