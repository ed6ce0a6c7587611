// "전체등록" against simulated terminals: the whole registration list with its fingerprints sent
// to a KX1 on its persistent link and to a TRM-2700F on a pseudo-terminal pair, from the format to
// the read-back; the reserved slots of the edition "WEX"; a terminal that falls silent in the
// middle of the pages.
#include "TermGrid.h"
#include "TransferFixture.h"

#include "core/State.h"
#include "core/db/Sql.h"
#include "link/proto/RegRequests.h"
#include "registration/RegBulkSend.h"
#include "registration/RegFingerRead.h"
#include "registration/RegList.h"

using regtest::hex;
using regtest::q;
using regtest::Terminal;
using regtest::TransferCase;

namespace {

const QString kKx1D = QStringLiteral("Ver 1.5 (KX1D)     Date : 2021-3-15");
const QString kTrmF = QStringLiteral("TRM-2700F V1.30 (F)     Date : 2021-03-15");

// The case with the full registration's senders on its engine.
struct FullCase : TransferCase {
    FullCase()
    {
        steps.actions["User_CommUserWriteKX1"] = [this] { send.User_CommUserWriteKX1(); };
        steps.actions["User_CommUserWrite"] = [this] { send.User_CommUserWrite(); };
        steps.actions["User_FNGSendPrepare"] = [this] { send.User_FNGSendPrepare(steps.calls.last().section(' ', 1)); };
    }
    // The main window's persistent link of a KX1 at the terminal, its version shown.
    void kx1(Terminal& t, char module)
    {
        addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 1);
        set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        core::G().gFingerModule = QString(QChar(module));
        engine.display.ctTextVersion = kKx1D;
    }
    // The fingerprint read's steps of `reader` wired into the engine.
    void readsWith(users::FingerRead& reader)
    {
        steps.actions["User_FNGRead2"] = [&reader] { reader.User_FNGRead2(); };
        steps.actions["User_FNGReadNext"] = [this, &reader] { reader.User_FNGReadNext(engine.mFNGReadScope); };
        steps.actions["User_FNGReadRequest"] = [&reader] { reader.User_FNGReadRequest(); };
        steps.actions["User_FNGDataSave"] = [this, &reader] { reader.User_FNGDataSave(steps.calls.last().section(' ', 1)); };
        steps.actions["User_FNGDataSaveKX1"] = [this, &reader] {
            reader.User_FNGDataSaveKX1(steps.calls.last().section(' ', 1, 1), steps.templates.last(),
                                       steps.calls.last().section(' ', 2).toInt());
        };
    }
    int state(const QString& card) const { return pcRow(card) ? pcRow(card)->state : -1; }
    int sent(const QString& card) const { return pcRow(card) ? pcRow(card)->fingerSent : -1; }
    users::BulkSend send{engine, steps, transfer};
};

QString cardText(quint32 card) { return QString::number(card, 16).toUpper().rightJustified(8, '0'); }

} // namespace

class TstRegFullSend : public QObject {
    Q_OBJECT
private slots:
    void kx1RegisterAll()
    {
        FullCase c;
        Terminal t(termsim::Family::Byte, 'D');
        c.kx1(t, 'D');
        t.memory().fill(7); // what the terminal held before
        c.listCard("0012AB34", "AB", 1, 0, 0, 2);
        c.listCard("0012AB35", "출동요원", 2, 6, 9, 3);
        c.listCard("0012AB36", "C", 5, 3, 0, 0);
        t.requests.clear();
        c.open("사용자카드등록");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(t.kinds().mid(0, 9), (QStringList{"71", "91", "76", "94", "94", "94", "94", "94", "66"}));
        QCOMPARE(t.kinds().mid(9), QStringList{"73"});
        const QList<QByteArray> sent = t.received();
        QCOMPARE(sent[0], hex("41 01 71 1A 77"));
        QCOMPARE(sent[1], hex("41 01 91 34 8A"));
        QCOMPARE(sent[2].size(), 449);
        const auto place = [&](int i) { return sent[2].mid(7 + 22 * i, 22); };
        QCOMPARE(place(0).left(5), hex("81 0012AB34"));
        QCOMPARE(place(1).left(5), hex("81 0012AB35"));
        QCOMPARE(quint8(place(2).at(0)), quint8(0x80));
        QCOMPARE(quint8(place(3).at(0)), quint8(0x80));
        QCOMPARE(place(4).left(5), hex("81 0012AB36"));
        QCOMPARE(place(5), QByteArray(22, char(0xFF)));
        QStringList fingers;
        for (int i = 3; i < 8; ++i) {
            QCOMPARE(sent[i].size(), 490);
            fingers << QString::fromLatin1(sent[i].mid(3, 5).toHex().toUpper());
        }
        QCOMPARE(fingers, (QStringList{"0012AB3401", "0012AB3402", "0012AB3501", "0012AB3502", "0012AB3503"}));
        QCOMPARE(sent[8], hex("41 01 66 CC 15"));
        // The terminal holds the list, slot for slot, with the templates.
        QCOMPARE(t.memory().userCount(), std::size_t(3));
        QCOMPARE(proto::cardTextAt(t.memory().users().at(4), 1), std::string("0012AB36"));
        QCOMPARE(t.memory().templatesOf(0x0012AB34).size(), std::size_t(2));
        QCOMPARE(t.memory().templatesOf(0x0012AB35).size(), std::size_t(3));
        QCOMPARE(t.memory().templatesOf(0x0012AB36).size(), std::size_t(0));
        QCOMPARE(c.sent("0012AB34"), 2);
        QCOMPARE(c.sent("0012AB35"), 3);
        QCOMPARE(c.sent("0012AB36"), 0);
        // Read back: held in their slots (the terminal lists its users one after another, so a user
        // behind an empty slot is read back at another place).
        QCOMPARE(c.state("0012AB34"), 2);
        QCOMPARE(c.state("0012AB35"), 2);
        QCOMPARE(c.steps.term.size(), 3);
        QVERIFY(c.logLines("무응답").isEmpty());
    }

    void wexReservedSlots()
    {
        FullCase c;
        core::G().gEditionName = "WEX";
        Terminal t(termsim::Family::Byte, 'S');
        c.kx1(t, 'S');
        c.listCard("00000030", "A", 30, 0, 0, 0);
        c.listCard("00000031", "B", 31, 0, 0, 0);
        c.listCard("00000033", "C", 33, 0, 0, 0);
        c.open("사용자카드등록");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);
        core::G().gEditionName.clear();
        const auto& users = t.memory().users();
        QCOMPARE(proto::cardTextAt(users.at(29), 1), std::string("00000030"));
        QCOMPARE(proto::cardTextAt(users.at(30), 1), std::string("00000000"));
        QCOMPARE(proto::cardTextAt(users.at(31), 1), std::string("00000000"));
        QCOMPARE(proto::cardTextAt(users.at(32), 1), std::string("00000033"));
        QCOMPARE(c.state("00000031"), 0);
    }

    void trm2700fRegisterAllOnAPty()
    {
        FullCase c;
        linktest::SerialTerminal pty;
        if (!pty.start(5, 1, termsim::Family::Ascii))
            QSKIP("socat could not make a pseudo-terminal pair");
        c.addTerminal("T0001", 2, 0, " ", 0, 1, 5);
        c.listCard("0012AB34", "AB", 1, 0, 0, 2);
        c.listCard("0012AB35", "출동요원", 2, 6, 9, 3);
        c.listCard("0012AB36", "C", 5, 3, 0, 0);
        c.engine.display.ctTextVersion = kTrmF;
        c.engine.mFingerModel = true;
        c.open("사용자카드등록");
        QTRY_VERIFY(c.engine.link().isUp());
        c.engine.tmrConnChk.stop();
        c.engine.tmrConnChk_Timer();
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 60000);
        QStringList kinds;
        for (const QByteArray& r : pty.received())
            kinds << QString::fromLatin1(r.left(6));
        QCOMPARE(kinds, (QStringList{"NET_ON", "USE_FM", "USE_WR", "FNG_FM", "FNG_WR", "FNG_WR", "FNG_WR", "FNG_WR",
                                     "FNG_WR", "FNG_CT", "USE_CT", "USE_RD", "NET_XX"}));
        QCOMPARE(pty.received().at(4).size(), 396);
        termsim::UserMemory& m = pty.sim->terminal().userMemory();
        QCOMPARE(m.userCount(), std::size_t(3));
        QCOMPARE(m.templatesOf(0x0012AB35).size(), std::size_t(3));
        QCOMPARE(c.sent("0012AB35"), 3);
    }

    // The terminal falls silent from the 41st page of 150: given up; it holds exactly the 800
    // users of pages 1-40, which the PC shows as sent, and the other 2,200 as not on the terminal.
    void interruptedAtThe41stPage()
    {
        FullCase c;
        Terminal t(termsim::Family::Byte, 'S');
        c.kx1(t, 'S');
        {
            core::db::Transaction tx(core::mainConn());
            for (int i = 1; i <= 3000; ++i)
                c.listCard(cardText(0x10000000u + quint32(i)), QString(), i, 2, 0, 0);
            QVERIFY(tx.commit());
        }
        // The format (0x71) and the erase (0x91), then forty pages answered; silence after.
        for (int i = 0; i < 42; ++i)
            t.sim.terminal().scriptFaults({});
        t.sim.terminal().faults().silent = true;
        t.requests.clear();
        c.open("사용자카드등록");
        QTRY_COMPARE_WITH_TIMEOUT(c.engine.mSendIndex, 40, 30000);
        QTRY_VERIFY(c.engine.tmrSndDataChk.isActive());
        for (int i = 0; i < 3; ++i) {
            c.engine.tmrSndDataChk.stop();
            c.transfer.tmrSndDataChk_Timer();
            if (c.engine.tmrSndData.isActive()) {
                c.engine.tmrSndData.stop();
                c.transfer.tmrSndData_Timer();
            }
        }
        QCOMPARE(c.engine.display.ctTextMsg, QString(" 저장 작업이 정상적으로 완료되지 못했습니다."));
        QVERIFY(!c.engine.jobOpen());
        c.send.jobEnded(); // as the window's end of the job does
        QCOMPARE(t.memory().userCount(), std::size_t(800));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 1 AND 등록순번 <= 800"), 800);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 0 AND 등록순번 > 800"), 2200);
    }

    // Terminal A with 50 users of 2 templates: "전체읽기" on A; then on B all users onto its list
    // (index 0) and "전체등록": B holds A's users with A's templates.
    void copyBetweenTerminals()
    {
        FullCase c;
        Terminal a(termsim::Family::Byte, 'S');
        Terminal b(termsim::Family::Byte, 'S');
        a.memory().fill(50);
        for (const auto& [slot, record] : a.memory().users()) {
            const quint32 card = proto::cardAt(proto::ByteView(record.data(), record.size()), 1);
            for (int f = 1; f <= 2; ++f)
                a.memory().putTemplate(card, termsim::UserMemory::makeTemplate(card, f, 384));
        }
        c.kx1(a, 'S');
        c.addTerminal("T0002", 3, 1, "127.0.0.1", b.port(), 1);
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.value(1), QString("1.05"));
        // A's users read back into VSFGTermCard, then taken over with their fingerprints.
        c.open("버전확인");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);
        QCOMPARE(c.steps.term.size(), 50);
        QList<users::TermUser> taken;
        for (const QStringList& r : c.steps.term)
            taken << users::TermUser{r.value(0).toInt(), r.value(1), r.value(2)};
        QCOMPARE(users::bulk::User_UserDataSave("T0001", taken), 50);
        regtest::TermGrid grid;
        grid.rows = taken;
        users::FingerRead reader(c.engine, grid);
        c.readsWith(reader);
        c.engine.display.ctTextVersion = kKx1D;
        c.open("지문정보전체읽기");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 60000);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 지문정보"), 100);
        // B: every user onto its list, then the full registration.
        c.steps.termCode0 = "T0002";
        QList<users::reglist::SeekUser> all;
        for (const users::TermUser& u : taken)
            all << users::reglist::SeekUser{u.card, u.name, false};
        c.prompt.answer(core::PromptAnswer::Yes);
        QVERIFY(users::reglist::User_RegDataAdd("T0002", 0, all, {}, 0, 0));
        c.open("사용자카드등록", "T0002");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 60000);
        QCOMPARE(b.memory().userCount(), std::size_t(50));
        for (const auto& [slot, record] : a.memory().users()) {
            const quint32 card = proto::cardAt(proto::ByteView(record.data(), record.size()), 1);
            QVERIFY(b.memory().users().count(slot));
            QCOMPARE(proto::cardAt(proto::ByteView(b.memory().users().at(slot).data(), 22), 1), card);
            QCOMPARE(b.memory().templatesOf(card), a.memory().templatesOf(card));
        }
    }

    // Every 490-byte template reply pauses 300 ms in its middle, as a resent segment or a slow
    // adapter makes it: each reply is one frame, asked for once, and every template is stored.
    void aPauseInsideATemplateReplyIsWaitedFor_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("TCP") << false;
        QTest::newRow("pty") << true;
    }
    void aPauseInsideATemplateReplyIsWaitedFor()
    {
        QFETCH(bool, serial);
        Terminal t(termsim::Family::Byte, 'D');
        FullCase c;
        t.memory().fill(3);
        regtest::TermGrid grid;
        for (const auto& [slot, record] : t.memory().users()) {
            const quint32 card = proto::cardAt(proto::ByteView(record.data(), record.size()), 1);
            for (int f = 1; f <= 2; ++f)
                t.memory().putTemplate(card, termsim::UserMemory::makeTemplate(card, f, 480));
            grid.rows << users::TermUser{int(slot) + 1, cardText(card), QStringLiteral("U%1").arg(slot + 1)};
        }
        if (serial) {
            if (!t.onPty(5))
                QSKIP("socat could not make a pseudo-terminal pair");
            c.addTerminal("T0001", 3, 0, " ", 0, 1, 5);
            core::G().gFingerModule = "D";
            c.engine.display.ctTextVersion = kKx1D;
        } else {
            c.kx1(t, 'D');
        }
        t.sim.terminal().faults().pauseAfterBytes = 245;
        users::FingerRead reader(c.engine, grid);
        c.readsWith(reader);
        c.open("지문정보전체읽기");
        QTRY_VERIFY_WITH_TIMEOUT(!c.engine.jobOpen(), 30000);

        QCOMPARE(c.count("SELECT COUNT(*) FROM 지문정보"), 6);
        for (const auto& [slot, record] : t.memory().users()) {
            const quint32 card = proto::cardAt(proto::ByteView(record.data(), record.size()), 1);
            const auto& held = t.memory().templatesOf(card);
            for (int f = 1; f <= 2; ++f)
                QCOMPARE(fixtures::scalar("SELECT 지문정보 FROM 지문정보 WHERE 카드번호 = ? AND 지문순번 = ?", {cardText(card), f})
                             .toString(),
                         QString::fromLatin1(q(held.at(std::size_t(f - 1))).toHex().toUpper()));
        }
        // One count a user, one request a template: nothing was asked again.
        QCOMPARE(t.kinds().count("92"), 3);
        QCOMPARE(t.kinds().count("93"), 6);
        QVERIFY(c.logLines("CRC Fail").isEmpty());
        QVERIFY(c.logLines("Frame Drop").isEmpty());
    }
};

QTEST_MAIN(TstRegFullSend)
#include "tst_regfullsend.moc"
