// The registration tab's transfers against simulated terminals on the loopback: the one-user
// send and delete of both families from the first request to the end of the job, the send queue
// (answered, resent, given up, rows put back), and the read-back of a terminal's users with its
// analysis and its watch.
#include "TransferFixture.h"

#include "core/Install.h"
#include "core/State.h"

#include <QDir>

using regtest::hex;
using regtest::q;
using regtest::Terminal;
using regtest::TransferCase;
using users::reglist::kBlue;

namespace {

const QString kKx1D = QStringLiteral("Ver 1.5 (KX1D)     Date : 2021-3-15");
const QString kTrmF = QStringLiteral("TRM-2700F V1.30 (F)     Date : 2021-03-15");

// The ASCII link is up: NET_ON goes out now.
void connectNow(TransferCase& c)
{
    QTRY_VERIFY(c.engine.link().isUp());
    c.engine.tmrConnChk.stop();
    c.engine.tmrConnChk_Timer();
}

// The main window's persistent link of a KX1 at this terminal, then the one-user work's link.
void kx1Link(TransferCase& c, Terminal& t, char module)
{
    c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
    c.set->FindTermKX1_Socket();
    QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
    core::G().gFingerModule = QString(QChar(module));
    c.engine.display.ctTextVersion = kKx1D;
    c.engine.mTermInfo = core::GetTermInfo("T0001");
    c.engine.mDeviceNo = 1;
}

int logCount(const TransferCase& c, const QString& text) { return int(c.logLines(text).size()); }

// Three users 00AB0001-3 held by the terminal in slots 1-3 with a template each, listed by the PC
// (state 2, one template sent) and selected in VSFGTermCard.
void threeUsersHeld(TransferCase& c, Terminal& t)
{
    for (int i = 0; i < 3; ++i) {
        const quint32 card = 0x00AB0001 + i;
        t.memory().putUser(i, card, proto::toBytes("U"));
        t.memory().putTemplate(card, proto::Bytes(384, 1));
        c.listCard(QString::number(card, 16).toUpper().rightJustified(8, '0'), "U", i + 1, 2, 1);
    }
    c.steps.term = {{"1", "00AB0001", "U"}, {"2", "00AB0002", "U"}, {"3", "00AB0003", "U"}};
    c.steps.termSel = {0, 1, 2};
}

// Two users on the PC list, both selected: 0012AB34 "가나" in slot 1 (state 0, `templates`
// templates) and 0012AB35 "B" in slot 2 (`state`, 지문송신 `sent`).
void twoUsersSelected(TransferCase& c, int templates, int state, int sent, int secondSlot = 2)
{
    c.listCard("0012AB34", "가나", 1, 0, 0, templates);
    c.listCard("0012AB35", "B", secondSlot, state, sent, 0);
    c.steps.User_RegListView();
    c.steps.dataSel = {0, 1};
}

} // namespace

class TstRegTransfer : public QObject {
    Q_OBJECT
private slots:
    // --- One-user send --------------------------------------------------------------------------

    void asciiOneUserSend_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("socket") << false;
        QTest::newRow("pty") << true;
    }
    void asciiOneUserSend()
    {
        QFETCH(bool, serial);
        TransferCase c;
        Terminal t(termsim::Family::Ascii);
        if (serial) {
            if (!t.onPty(3))
                QSKIP("socat could not make a pseudo-terminal pair");
            c.addTerminal("T0001", 2, 0, " ", 0, 1, 3);
        } else {
            c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
        }
        twoUsersSelected(c, 2, 2, 3);
        c.engine.display.ctTextVersion = kTrmF;
        c.open("개별등록");
        connectNow(c);
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(t.kinds(), (QStringList{"NET_ON", "ONE_WR", "ONE_WR", "FNG_DE", "FNG_DE", "FNG_WR", "FNG_WR", "USE_CT",
                                         "FNG_CT", "USE_RD", "NET_XX"}));
        const QList<QByteArray> sent = t.received();
        QCOMPARE(sent[5].size(), 396);
        QCOMPARE(sent[1].mid(6, 3), hex("0000 81"));
        QCOMPARE(sent[2].mid(6, 7), hex("0001 81 0012AB35"));
        QCOMPARE(sent[9], q(proto::ascii::userReadStart()));
        QCOMPARE(c.steps.queueMax, 9);
        // The terminal holds both users in their slots, with 2 and 0 templates.
        QCOMPARE(t.memory().userCount(), std::size_t(2));
        QCOMPARE(proto::cardTextAt(t.memory().users().at(1), 1), std::string("0012AB35"));
        QCOMPARE(t.memory().templatesOf(0x0012AB34).size(), std::size_t(2));
        QCOMPARE(t.memory().templatesOf(0x0012AB35).size(), std::size_t(0));
        QCOMPARE(c.pcRow("0012AB34")->state, 2);
        QCOMPARE(c.pcRow("0012AB35")->state, 2);
        QCOMPARE(c.pcRow("0012AB34")->fingerSent, 2);
        QCOMPARE(c.pcRow("0012AB35")->fingerSent, 0);
        QCOMPARE(c.steps.term.size(), 2);
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 2   지문개수 : 2)"));
        QCOMPARE(logCount(c, "User Write Click"), 10);
        QVERIFY(c.logLines("무응답").isEmpty());
    }

    void byteOneUserSendOnTheMainWindowsLink()
    {
        TransferCase c;
        Terminal t(termsim::Family::Byte, 'D');
        kx1Link(c, t, 'D');
        twoUsersSelected(c, 2, 2, 3);
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        QCOMPARE(c.engine.link().path(), links::JobLink::Path::SharedLink);
        t.requests.clear();
        c.transfer.User_CommFNGWriteKX1();
        QCOMPARE(c.engine.mSendList.size(), 6);
        QCOMPARE(c.engine.display.pgbSigMax, 6);
        QCOMPARE(c.pcRow("0012AB34")->state, 5);
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(t.kinds(), (QStringList{"75", "75", "95", "95", "94", "94", "66", "73"}));
        const QList<QByteArray> sent = t.received();
        QCOMPARE(sent[4].size(), 490);
        QCOMPARE(sent[4].mid(3, 5), hex("0012AB34 01"));
        QCOMPARE(sent[5].mid(3, 5), hex("0012AB34 02"));
        QCOMPARE(sent[6], hex("41 01 66 CC 15"));
        QCOMPARE(t.memory().userCount(), std::size_t(2));
        QCOMPARE(t.memory().templatesOf(0x0012AB34).size(), std::size_t(2));
        QCOMPARE(t.memory().templatesOf(0x0012AB35).size(), std::size_t(0));
        QCOMPARE(c.pcRow("0012AB34")->state, 2);
        QCOMPARE(c.pcRow("0012AB35")->state, 2);
        QCOMPARE(c.pcRow("0012AB34")->fingerSent, 2);
        QCOMPARE(c.pcRow("0012AB35")->fingerSent, 0);
        // Every entry answered at once: no resend, both timers off, the link back with the main window.
        QVERIFY(!c.engine.tmrSndData.isActive());
        QVERIFY(!c.engine.tmrSndDataChk.isActive());
        QVERIFY(c.logLines("무응답").isEmpty());
        QVERIFY(!links::router().anyClaim());
        QVERIFY(c.set->isConnected("T0001"));
    }

    void oneUserSendRefusals_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("title");
        QTest::newRow("slot 0") << kKx1D << 0 << "0" << "등록순번 오류";
        QTest::newRow("no (KX1") << "Ver 1.5 (F)" << 1 << "0" << "작업불가";
        QTest::newRow("grade 2") << kKx1D << 1 << "2" << "권한제한";
    }
    void oneUserSendRefusals()
    {
        QFETCH(QString, version);
        QFETCH(int, slot);
        QFETCH(QString, grade);
        QFETCH(QString, title);
        TransferCase c;
        Terminal t(termsim::Family::Byte, 'D');
        kx1Link(c, t, 'D');
        twoUsersSelected(c, 1, 2, 0, slot);
        core::G().gOperatorGrade = grade;
        c.engine.display.ctTextVersion = version;
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        t.requests.clear();
        c.transfer.User_CommFNGWriteKX1();
        QCOMPARE(c.prompt.asked.value(0).title, title);
        // Nothing queued, nothing sent, no row changed; the job is over.
        QVERIFY(c.engine.mSendList.isEmpty());
        QVERIFY(!c.engine.tmrSndData.isActive());
        QVERIFY(!c.engine.jobOpen());
        QVERIFY(!t.requests.wait(200));
        QCOMPARE(c.pcRow("0012AB34")->state, 0);
        QCOMPARE(c.pcRow("0012AB35")->state, 2);
    }

    // --- One-frame requests ----------------------------------------------------------------------

    void byteFormatsAndCounts()
    {
        TransferCase c;
        Terminal t(termsim::Family::Byte, 'S');
        kx1Link(c, t, 'S');
        t.memory().setFollowOnGapMs(60000);
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        t.requests.clear();
        c.transfer.User_CommUserFormat();
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자카드 초기화 작업중..."));
        c.transfer.User_CommFNGFormat();
        c.transfer.User_CommMemoryCount();
        QTRY_VERIFY(t.received().size() >= 3);
        // (the replies lead on to further requests; the first three are these)
        QCOMPARE(t.received().mid(0, 3), (QList<QByteArray>{hex("41 01 71 1A 77"), hex("41 01 91 34 8A"), hex("41 01 66 CC 15")}));
        QCOMPARE(logCount(c, "Card Format||ⓒ Click"), 1);
        QCOMPARE(logCount(c, "FNG Format Click"), 1);
        QCOMPARE(logCount(c, "Memory Count Click"), 1);
        // Without the link: the message all the same, nothing sent, nothing logged.
        c.engine.endJob();
        c.engine.display.ctTextMsg.clear();
        c.transfer.User_CommFNGFormat();
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 사용자지문 초기화 작업중..."));
        QCOMPARE(logCount(c, "FNG Format Click"), 1);
    }

    // The register window of site "00516" during "사용자카드등록": a fingerprint erase answered with
    // status 0 is logged as sent and received and asked again (41 01 91 34 8A); 지문송신 stays
    // until an erase answers 1, which goes on with the user pages.
    void siteWindowAsksAFailedEraseAgain()
    {
        TransferCase c("00516");
        Terminal t(termsim::Family::Byte, 'S');
        kx1Link(c, t, 'S');
        c.listCard("00AB0001", "U", 1, 2, 2);
        c.engine.mEraseFailuresAllowed = 3;
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        c.engine.mJobName = "사용자카드등록";
        t.sim.terminal().scriptAnswer({regtest::pb(hex("42 01 91 00 1E 9F"))});
        t.sim.terminal().scriptAnswer({regtest::pb(hex("42 01 91 01 3F 8F"))});
        t.requests.clear();
        c.transfer.User_CommFNGFormat();
        QTRY_COMPARE(c.steps.count("User_CommUserWriteKX1"), 1);
        QCOMPARE(t.received().mid(0, 2), (QList<QByteArray>{hex("41 01 91 34 8A"), hex("41 01 91 34 8A")}));
        QCOMPARE(logCount(c, "FNG Format Fail"), 2);
        QCOMPARE(logCount(c, "FNG Format Click"), 2);
        QCOMPARE(c.pcRow("00AB0001")->fingerSent, 0);
        c.engine.endJob();
    }

    // --- One-user delete --------------------------------------------------------------------------

    void asciiDeleteOfThreeUsers()
    {
        TransferCase c;
        Terminal t(termsim::Family::Ascii);
        c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
        threeUsersHeld(c, t);
        c.open("개별삭제");
        connectNow(c);
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(t.kinds(), (QStringList{"NET_ON", "ONE_WR", "ONE_WR", "ONE_WR", "FNG_DE", "FNG_DE", "FNG_DE", "USE_CT",
                                         "FNG_CT", "USE_RD", "NET_XX"}));
        QCOMPARE(t.received()[3].mid(6, 17), hex("0002 00 00AB0003") + QByteArray(10, ' '));
        QCOMPARE(c.steps.queueMax, 9);
        QCOMPARE(t.memory().userCount(), std::size_t(0));
        QCOMPARE(t.memory().fingerCount(), std::size_t(0));
        // "삭제완료" once the terminal confirmed; the read-back that follows finds none of them.
        for (const QString& card : {"00AB0001", "00AB0002", "00AB0003"}) {
            QCOMPARE(c.steps.statesBeforeAnalysis.value(card), 4);
            QCOMPARE(c.pcRow(card)->state, 0);
            QCOMPARE(c.pcRow(card)->fingerSent, 0);
        }
    }

    void byteDeleteOfThreeUsers()
    {
        TransferCase c;
        Terminal t(termsim::Family::Byte, 'S');
        kx1Link(c, t, 'S');
        threeUsersHeld(c, t);
        t.requests.clear();
        c.open("개별삭제");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(c.steps.queueMax, 6);
        const QStringList kinds = t.kinds();
        QCOMPARE(kinds.mid(0, 7), (QStringList{"75", "75", "75", "95", "95", "95", "66"}));
        QCOMPARE(t.received()[0].mid(3, 5), hex("00000000 80"));
        QCOMPARE(t.received()[6], hex("41 01 66 CC 15"));
        QCOMPARE(t.memory().userCount(), std::size_t(0));
        QCOMPARE(t.memory().fingerCount(), std::size_t(0));
        for (const QString& card : {"00AB0001", "00AB0002", "00AB0003"}) {
            QCOMPARE(c.pcRow(card)->state, 2); // the byte family's delete keeps the state
            QCOMPARE(c.pcRow(card)->fingerSent, 0);
        }
    }

    // --- The queue given up -------------------------------------------------------------------------

    void anUnansweredEntryIsSentThreeTimesThenGivenUp_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::newRow("ASCII") << true;
        QTest::newRow("byte") << false;
    }
    void anUnansweredEntryIsSentThreeTimesThenGivenUp()
    {
        QFETCH(bool, ascii);
        TransferCase c;
        Terminal t(ascii ? termsim::Family::Ascii : termsim::Family::Byte, 'S');
        twoUsersSelected(c, 0, 6, 0);
        // The first user frame is answered, then the terminal falls silent.
        if (ascii) {
            c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
            c.engine.display.ctTextVersion = kTrmF;
            t.sim.terminal().scriptFaults({});
            t.sim.terminal().scriptFaults({});
            t.sim.terminal().faults().silent = true;
            c.open("개별등록");
            connectNow(c);
            QTRY_VERIFY(!c.engine.mSendList.isEmpty());
        } else {
            kx1Link(c, t, 'S');
            t.sim.terminal().scriptFaults({});
            t.sim.terminal().faults().silent = true;
            QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
            c.transfer.User_CommFNGWriteKX1();
        }
        QTRY_COMPARE(c.engine.mSendIndex, 1);
        QCOMPARE(c.pcRow("0012AB34")->state, ascii ? 2 : 5);
        // The second entry: sent, then twice again after a silence each, then given up.
        QTRY_VERIFY(c.engine.tmrSndDataChk.isActive());
        const int sentBefore = int(t.requests.size());
        const QStringList messages = {" 1회 무응답으로 재송신합니다.", " 2회 무응답으로 재송신합니다."};
        for (const QString& m : messages) {
            c.engine.tmrSndDataChk.stop();
            c.transfer.tmrSndDataChk_Timer();
            QVERIFY(c.engine.tmrSndData.isActive());
            c.engine.tmrSndData.stop();
            c.transfer.tmrSndData_Timer();
            QCOMPARE(c.engine.display.ctTextMsg, m);
        }
        QTRY_COMPARE(int(t.requests.size()), sentBefore + 2);
        QCOMPARE(t.received().last(), t.received()[sentBefore - 1]);
        QCOMPARE(c.engine.display.pgbSigValue, 2); // one step per entry, none per resend
        c.engine.tmrSndDataChk.stop();
        c.transfer.tmrSndDataChk_Timer();
        c.engine.tmrSndData.stop();
        c.transfer.tmrSndData_Timer();
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 저장 작업이 정상적으로 완료되지 못했습니다."));
        QVERIFY(!c.engine.tmrSndDataChk.isActive());
        QVERIFY(!c.engine.display.connBarShown);
        // The unacknowledged user gets its earlier state back; the acknowledged one keeps its own.
        QCOMPARE(c.pcRow("0012AB35")->state, 6);
        QCOMPARE(c.pcRow("0012AB34")->state, ascii ? 2 : 5);
        if (ascii) {
            // The terminal answers the closing: its "XXOK" ends the job, and the failure stays
            // on the message line.
            t.sim.terminal().faults().silent = false;
            QTRY_COMPARE(t.received().last(), q(proto::ascii::netOff(1)));
            QTRY_VERIFY(!c.engine.jobOpen());
            QCOMPARE(c.logLines("User Disconnect OK").size(), 1);
            QCOMPARE(c.engine.display.ctTextMsg, QString(" 저장 작업이 정상적으로 완료되지 못했습니다."));
        } else {
            QVERIFY(!c.engine.jobOpen());
            QVERIFY(!links::router().anyClaim());
            QVERIFY(c.set->isConnected("T0001")); // the main window's link stays
        }
    }

    // The queue's pace: an entry leaves at the tick counted from the previous entry's send, and
    // only once the answer to that one has been handled (after its handler, never before it). A
    // tick that came late does not push the next one back; an answer after the tick restarts the
    // count from the send it allows.
    void theNextEntryLeavesAtTheTickAfterThePreviousSend_data()
    {
        QTest::addColumn<int>("firstHandled");  // µs on the pace clock; the first entry leaves at 0
        QTest::addColumn<int>("firstWait");     // ms of the tick then left
        QTest::addColumn<int>("secondTick");    // when the tick sending the second entry came
        QTest::addColumn<int>("secondHandled");
        QTest::addColumn<int>("secondWait");
        QTest::newRow("answers within the tick") << 3000 << 7 << 10000 << 12000 << 8;
        QTest::newRow("an answer after the tick") << 12000 << 0 << 12100 << 13000 << 9;
        QTest::newRow("a tick that came late") << 3000 << 7 << 10600 << 11000 << 9;
        QTest::newRow("a tick that came late, answered after the next was due") << 3000 << 7 << 15000 << 21000 << 0;
    }
    void theNextEntryLeavesAtTheTickAfterThePreviousSend()
    {
        QFETCH(int, firstHandled);
        QFETCH(int, firstWait);
        QFETCH(int, secondTick);
        QFETCH(int, secondHandled);
        QFETCH(int, secondWait);
        TransferCase c;
        Terminal t(termsim::Family::Byte, 'D');
        kx1Link(c, t, 'D');
        twoUsersSelected(c, 2, 2, 3);
        QVERIFY(c.engine.openWorkLink("KX1개별등록작업"));
        t.requests.clear();
        qint64 clock = 0;
        c.engine.setPaceClock([&clock] { return clock; });
        c.transfer.User_CommFNGWriteKX1();
        QCOMPARE(c.engine.mSendList.size(), 6);
        QVERIFY(c.engine.tmrSndData.isActive());
        QCOMPARE(c.engine.tmrSndData.interval(), 10); // the first entry a whole tick after the start
        // What the queue has planned when a reply has just been handled; the test gives the ticks.
        struct Seen {
            bool handled = false;
            bool tick = false;
            int wait = -1;
            int sendIndex = -1;
            int sends = -1;
        } seen;
        QObject::connect(&c.engine.link(), &links::JobLink::frameReceived, [&] {
            seen = {true, c.engine.tmrSndData.isActive(), c.engine.tmrSndData.interval(), c.engine.mSendIndex,
                    c.engine.mRetryCount};
            c.engine.tmrSndData.stop();
        });
        const int ticks[] = {0, secondTick};
        const int handled[] = {firstHandled, secondHandled};
        const int waits[] = {firstWait, secondWait};
        for (int entry = 0; entry < 2; ++entry) {
            seen = {};
            clock = ticks[entry];
            c.engine.tmrSndData.stop();
            c.transfer.tmrSndData_Timer();
            QCOMPARE(c.engine.mRetryCount, 1);
            // However long the answer takes, nothing else leaves before it.
            clock = ticks[entry] + 50000;
            QVERIFY(!c.engine.tmrSndData.isActive());
            clock = handled[entry];
            QTRY_VERIFY(seen.handled);
            QCOMPARE(seen.sendIndex, entry + 1);
            QCOMPARE(seen.sends, 0); // the next entry has not left inside the handler
            QVERIFY(seen.tick);
            QCOMPARE(seen.wait, waits[entry]);
        }
        QCOMPARE(t.kinds(), (QStringList{"75", "75"}));
    }

    void aJobEndedMidQueuePutsUnacknowledgedRowsBack()
    {
        TransferCase c;
        Terminal t(termsim::Family::Ascii);
        c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
        twoUsersSelected(c, 0, 6, 0);
        c.engine.display.ctTextVersion = kTrmF;
        // The terminal answers NET_ON and the first user, then drops the link.
        t.sim.terminal().scriptFaults({});
        t.sim.terminal().scriptFaults({});
        termsim::Faults drop;
        drop.dropConnection = true;
        t.sim.terminal().scriptFaults(drop);
        c.open("개별등록");
        connectNow(c);
        QTRY_VERIFY(!c.engine.link().isUp());
        QCOMPARE(c.engine.mSendIndex, 1);
        QCOMPARE(c.pcRow("0012AB35")->state, 5);
        // The link's failure ends the job.
        c.engine.endJob();
        QCOMPARE(c.pcRow("0012AB34")->state, 2);
        QCOMPARE(c.pcRow("0012AB35")->state, 6);
        QCOMPARE(c.steps.data.value(1).value(3), QString("등록번호오류"));
    }

    // --- Reading a terminal's users back ------------------------------------------------------------

    void byteReadBackComparesWithThePcList()
    {
        TransferCase c;
        Terminal t(termsim::Family::Byte);
        t.memory().fill(45); // cards 10000001.. in slots 1..45
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        c.listCard("10000001", "A", 1, 1);
        c.listCard("10000005", "E", 7, 1);
        c.listCard("0000AAAA", "X", 50, 2);
        t.requests.clear();
        c.open("버전확인");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QStringList reads;
        for (const QByteArray& r : t.received())
            if (quint8(r.at(2)) == 0x73)
                reads << QString::number(proto::le32At(regtest::pb(r), 3));
        QCOMPARE(reads, (QStringList{"0", "20", "40"}));
        QCOMPARE(c.steps.term.size(), 45);
        QCOMPARE(c.steps.term[0], (QStringList{"1", "10000001", "USER1", ""}));
        QCOMPARE(c.steps.term[4], (QStringList{"5", "10000005", "USER5", kBlue}));
        QCOMPARE(c.steps.term[9].value(3), kBlue); // a card the PC does not list
        QCOMPARE(c.pcRow("10000001")->state, 2);
        QCOMPARE(c.pcRow("10000005")->state, 6);
        QCOMPARE(c.pcRow("0000AAAA")->state, 0);
        QVERIFY(!c.pcRow("10000010"));
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 45   지문개수 : 0)"));
    }

    void asciiReadBackGoesThroughItsFile()
    {
        TransferCase c;
        Terminal t(termsim::Family::Ascii, 'S', "TRM2700F V1.3(F)");
        t.memory().fill(30);
        t.memory().putTemplate(0x10000001, proto::Bytes(384, 1));
        c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
        c.listCard("10000002", "B", 2, 0);
        c.open("버전확인");
        connectNow(c);
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(c.steps.readBackLines.size(), 3);
        QVERIFY(c.steps.readBackLines[0].startsWith("0001[5553455F5244"));
        QVERIFY(!QFile::exists(QDir(core::programFolder()).filePath(c.engine.mReadFile)));
        QCOMPARE(c.steps.term.size(), 30);
        QCOMPARE(c.pcRow("10000002")->state, 2);
        QCOMPARE(c.engine.display.ctTextCount, QString("(카드개수 : 30   지문개수 : 1)"));
        QCOMPARE(t.kinds().count("USE_RD"), 1);
    }

    void aSilentTerminalMidReadBackIsGivenUp()
    {
        TransferCase c;
        Terminal t(termsim::Family::Byte);
        t.memory().fill(45);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        // Version, counts and the first page are answered; then nothing.
        for (int i = 0; i < 3; ++i)
            t.sim.terminal().scriptFaults({});
        t.sim.terminal().faults().silent = true;
        t.requests.clear();
        c.open("버전확인");
        QTRY_COMPARE(c.engine.mUserReadIndex, 20);
        QTRY_VERIFY(c.engine.tmrSndDataChk.isActive());
        for (int i = 0; i < 3; ++i) {
            c.engine.tmrSndDataChk.stop();
            c.transfer.tmrSndDataChk_Timer();
            c.engine.tmrSndData.stop();
            c.transfer.tmrSndData_Timer();
        }
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 저장 작업이 정상적으로 완료되지 못했습니다."));
        QTRY_COMPARE(t.kinds().count("73"), 4); // the page at 20 three times
        QVERIFY(!c.engine.jobOpen());
        QVERIFY(!c.engine.display.connBarShown);
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(c.steps.term.size(), 20);
    }

    // The counts and the formats wait for their answers: a terminal that answers the link but
    // not one of them gets its job ended by the reply watch, "통신실패" shown with what failed on
    // the message line.
    void anUnansweredCountOrFormatEndsTheJob_data()
    {
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("silent");
        QTest::addColumn<QString>("message");
        const QString read("통신오류 읽기작업을 다시 수행하십시오.");
        const QString format(" 사용자카드 초기화 실패");
        QTest::newRow("TRM, 버전확인, FNG_CT") << true << "버전확인" << "FNG_CT" << read;
        QTest::newRow("TRM, 버전확인, USE_CT") << true << "버전확인" << "USE_CT" << read;
        QTest::newRow("TRM, 사용자포멧, USE_FM") << true << "사용자포멧" << "USE_FM" << format;
        QTest::newRow("TRM, 사용자포멧, FNG_FM") << true << "사용자포멧" << "FNG_FM" << format;
        QTest::newRow("KX1, 버전확인, the counts") << false << "버전확인" << "66" << read;
        QTest::newRow("KX1, 사용자포멧, the fingerprint erase") << false << "사용자포멧" << "91" << format;
    }
    void anUnansweredCountOrFormatEndsTheJob()
    {
        QFETCH(bool, ascii);
        QFETCH(QString, job);
        QFETCH(QString, silent);
        QFETCH(QString, message);
        TransferCase c;
        Terminal t(ascii ? termsim::Family::Ascii : termsim::Family::Byte, 'S', "TRM2700F V1.3(F)");
        t.memory().fill(5);
        t.sim.terminal().silentTo().insert(silent.toStdString());
        if (ascii) {
            c.addTerminal("T0001", 2, 1, "127.0.0.1", t.port(), 1);
            c.engine.display.ctTextVersion = kTrmF; // a fingerprint model: its fingerprints are erased too
            c.open(job);
            connectNow(c);
        } else {
            c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
            c.set->FindTermKX1_Socket();
            QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
            c.open(job);
        }
        QTRY_VERIFY(t.kinds().contains(silent));
        QVERIFY(c.engine.tmrReplyChk.isActive());
        QCOMPARE(c.engine.tmrReplyChk.interval(), 5000);
        QTest::qWait(300);
        QVERIFY(c.engine.jobOpen());
        QVERIFY(c.engine.display.connBarShown);
        c.engine.tmrReplyChk.stop();
        c.engine.tmrReplyChk_Timer();
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("통신실패"));
        QCOMPARE(c.prompt.lastText(), QString("통신중 오류가 발생하였습니다. 다시 작업을 수행하십시오."));
        QCOMPARE(c.engine.display.ctTextMsg, message);
        QVERIFY(!c.engine.jobOpen());
        QCOMPARE(c.engine.mJobName, QString());
        QVERIFY(!c.engine.display.connBarShown);
        QVERIFY(!c.engine.display.busyPointer);
        QVERIFY(!links::router().anyClaim());
        const int sent = int(t.received().size());
        QTest::qWait(200);
        QCOMPARE(t.received().size(), sent);
    }

    void aRunningStreamAnswersItsQueuedStart()
    {
        TransferCase c;
        c.term(2);
        c.engine.mSendList = {users::RegTransfer::entryText(q(proto::ascii::userReadStart())),
                              users::RegTransfer::entryText(q(proto::ascii::netOff(1)))};
        c.engine.mSendIndex = 0;
        c.engine.mReadFile = "U0101.TXT";
        c.engine.startUserReadStream();
        c.engine.tmrSndDataChk.start(3000);
        QTest::qWait(500);
        c.engine.frameEnd(q(proto::ascii::userReadPage({})));
        // The watch waits 3000 ms from the page; the start is not sent again.
        QVERIFY(c.engine.tmrSndDataChk.remainingTime() > 2600);
        QCOMPARE(c.engine.mSendIndex, 0);
        c.engine.frameEnd(q(proto::ascii::userReadEnd()));
        QCOMPARE(c.engine.mSendIndex, 1);
        QVERIFY(c.engine.tmrSndData.isActive());
        QVERIFY(!c.engine.tmrDisconn.isActive());
    }
};

QTEST_MAIN(TstRegTransfer)
#include "tst_regtransfer.moc"
