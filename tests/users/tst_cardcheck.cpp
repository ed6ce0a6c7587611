// The card check (chkCardRead) and the desk card reader against simulated terminals: a KX1 on
// the main window's link and on a job link of its own (loopback), an ASCII terminal and the desk
// reader on pseudo-terminal pairs; the polls, acknowledgements and rows byte for byte.
#include "link/LinkFixture.h"

#include "core/Lookups.h"
#include "core/Rights.h"
#include "enrolment/CardCheck.h"
#include "enrolment/DeskCardReader.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/OnlineFrames.h"

using linktest::ClientTerminal;
using linktest::LinkCase;
using linktest::SerialTerminal;
using users::CardCheck;
using users::DeskCardReader;

namespace {

const QString kOwner = QStringLiteral("frm사용자등록2카드확인");

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

proto::StoredEventRecord record(quint32 card, proto::Byte code = 0x09)
{
    proto::StoredEventRecord r;
    r.recordType = 0x81;
    r.signalCode = code;
    r.clock = *proto::BcdClock::read(links::view(hex("23 05 17 08 30 00")));
    r.card = card;
    return r;
}

// What the card check showed.
struct Shown {
    explicit Shown(CardCheck& c) : rows(&c, &CardCheck::cardListed), lines(&c, &CardCheck::eventShown) {}
    QStringList cards() const
    {
        QStringList out;
        for (const auto& a : rows)
            out << QString::number(a.at(0).toInt()) + " | " + a.at(1).toString();
        return out;
    }
    QSignalSpy rows;
    QSignalSpy lines;
};

int countOf(const QList<QByteArray>& frames, const QByteArray& frame) { return int(frames.count(frame)); }

} // namespace

class TstCardCheck : public QObject {
    Q_OBJECT
private slots:
    // A KX1 (first by code, device 1; another terminal with device 7 after it) through the main
    // window's shared link, then through a job link where the link set has none: the poll with
    // the card-check terminal's device byte, rows by card, 0x89 with the record's sequence byte.
    void kx1_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared link") << true;
        QTest::newRow("job link") << false;
    }
    void kx1()
    {
        QFETCH(bool, shared);
        LinkCase c;
        ClientTerminal t;
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.addTerminal("B0002", 0, 1, "127.0.0.1", 9, 7);
        if (shared) {
            c.set->FindTermKX1_Socket();
            QTRY_COMPARE(core::G().gLinkVersion.value(0), QString("1.05"));
        }
        CardCheck cc(kOwner);
        Shown shown(cc);
        QVERIFY(cc.chkCardRead_Click(true));
        QCOMPARE(cc.link().path(), shared ? links::JobLink::Path::SharedLink : links::JobLink::Path::OwnClient);
        QCOMPARE(cc.CardDeviceNo, 1);
        QTRY_VERIFY(cc.link().isUp());
        QCOMPARE(links::router().ownerOf("A0001"), shared ? kOwner : QString());

        // The reply of the record byte for byte, and the poll at the tick.
        const proto::RealTimeEventFrame reply{1, 1, record(0x0A1B2C3D), 5};
        QCOMPARE(links::toQt(reply.build()), hex("42 01 87 01 81 09 23 05 17 08 30 00 0A 1B 2C 3D 00 00 00 00 00 00 00 00 00 00 05 D6 C7"));
        t.sim.terminal().queueEvent(record(0x0A1B2C3D), 5);
        const int before = t.requests.size();
        cc.tmrTimeChk_Timer();
        QTRY_VERIFY(t.requests.size() > before);
        QCOMPARE(t.received().at(before), hex("41 01 87 C3 F8"));
        QTRY_COMPARE(shown.cards(), QStringList{"1 | 0A1B2C3D"});
        QTRY_COMPARE(countOf(t.received(), hex("41 01 89 05 BD DE")), 1);
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적"), 0);

        // The same card again: no row; another, then it again: rows 2 and 3.
        t.sim.terminal().queueEvent(record(0x0A1B2C3D), 6);
        t.sim.terminal().queueEvent(record(0x00000001), 7);
        t.sim.terminal().queueEvent(record(0x0A1B2C3D), 8);
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(4));
        QCOMPARE(shown.cards(), (QStringList{"1 | 0A1B2C3D", "2 | 00000001", "3 | 0A1B2C3D"}));
        // Any other code: the status line only.
        t.sim.terminal().queueEvent(record(0x0A1B2C3D, 0x01), 9);
        QTRY_COMPARE(shown.lines.size(), 1);
        QCOMPARE(shown.lines.first().first().toString(), QString("2023-05-17 08:30:00  01"));
        QCOMPARE(shown.rows.size(), 3);

        // Unticking gives the link back and closes only the job's own.
        QVERIFY(!cc.chkCardRead_Click(false));
        QVERIFY(!links::router().anyClaim());
        QCOMPARE(cc.link().path(), links::JobLink::Path::None);
        if (shared)
            QCOMPARE(c.set->linkState(0), int(links::kSockConnected));
        // Ticking again numbers the rows from 1.
        QVERIFY(cc.chkCardRead_Click(true));
        QCOMPARE(cc.CardCount, 0);
        QCOMPARE(cc.LastCardNo, QString());
    }

    // Frames the check takes without acknowledging: flag 0 in 29 bytes, a wrong CRC; neither
    // adds a row. Only flag 0 polls again at once.
    void kx1FramesNotAcknowledged()
    {
        LinkCase c;
        ClientTerminal t;
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), 1);
        CardCheck cc(kOwner);
        Shown shown(cc);
        QVERIFY(cc.chkCardRead_Click(true));
        QTRY_VERIFY(cc.link().isUp());
        cc.tmrTimeChk.stop();
        cc.tmrCommChk.stop();
        QByteArray flag0 = links::toQt(proto::RealTimeEventFrame{1, 1, record(0x0A1B2C3D), 5}.build());
        flag0[3] = 0;
        flag0 = linktest::withCrc(flag0.left(27));
        cc.MainSockRcvProcCard(flag0);
        QVERIFY(cc.tmrTimeChk.isActive());
        cc.tmrTimeChk.stop();
        QByteArray bad = links::toQt(proto::RealTimeEventFrame{1, 1, record(0x0A1B2C3D), 5}.build());
        bad[28] = char(bad[28] ^ 0x40);
        cc.MainSockRcvProcCard(bad);
        QVERIFY(!cc.tmrTimeChk.isActive());
        QTest::qWait(100);
        QVERIFY(t.received().isEmpty());
        QCOMPARE(shown.rows.size(), 0);
    }

    // An ASCII terminal on a pty: "RDT" with device 1, "EPY" polls again, "DAT" gives a row and
    // "ACK"; a repeated sequence byte is acknowledged, not shown; a wrong CRC is not acknowledged
    // (the event comes again after the watchdog). Sequence 0 first after the tick is shown.
    void onlineOnSerial()
    {
        LinkCase c;
        SerialTerminal t;
        if (!t.start(3, 1, termsim::Family::Ascii))
            QSKIP("socat made no pty pair");
        c.addTerminal("A0001", 0, 0, "", "", 1, 3);
        CardCheck cc(kOwner);
        Shown shown(cc);
        QVERIFY(cc.chkCardRead_Click(true));
        QCOMPARE(cc.link().path(), links::JobLink::Path::OwnSerial);
        cc.tmrTimeChk_Timer();
        QTRY_VERIFY(!t.received().isEmpty());
        QCOMPARE(t.received().first(), hex("4F 4E 4C 49 4E 45 01 52 44 54 5C AD"));
        // "EPY": polled again.
        QTRY_VERIFY(t.received().size() >= 2);

        termsim::Terminal& term = t.sim->terminal();
        term.queueEvent(record(0x0012AB34), 0);
        QTRY_COMPARE(shown.cards(), QStringList{"1 | 0012AB34"});
        QTRY_COMPARE(countOf(t.received(), hex("4F 4E 4C 49 4E 45 01 41 43 4B 3C D7")), 1);
        // The same sequence byte again, another card: acknowledged, not shown.
        term.queueEvent(record(0x00000002), 0);
        QTRY_COMPARE(term.acknowledgedEvents(), std::size_t(2));
        QCOMPARE(shown.rows.size(), 1);
        // A wrong CRC: no "ACK"; the watchdog polls again and the event comes whole.
        termsim::Faults corrupt;
        corrupt.corruptCrc = true;
        term.scriptFaults(corrupt);
        term.queueEvent(record(0x00000003), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.rows.size(), 2, 10000);
        QVERIFY(term.resentEvents() >= 1);
        QTRY_COMPARE(term.acknowledgedEvents(), std::size_t(3));

        // Unticked and ticked again: sequence 0 is new once more.
        QVERIFY(!cc.chkCardRead_Click(false));
        QVERIFY(cc.chkCardRead_Click(true));
        term.queueEvent(record(0x00000004), 1);
        QTRY_COMPARE(shown.rows.size(), 3);
    }

    // Refusals: no terminal, an operator who may only look, a link another window holds.
    void refusals()
    {
        {
            LinkCase c;
            CardCheck cc(kOwner);
            QVERIFY(!cc.chkCardRead_Click(true));
            QCOMPARE(c.prompt.lastTitle(), QString("단말기정보확인"));
            QCOMPARE(c.prompt.lastText(), links::kNoTerminalText);
            QVERIFY(!cc.running());
        }
        {
            LinkCase c;
            c.addTerminal("A0001", 0, 1, "127.0.0.1", 9, 1);
            core::G().gOperatorGrade = "2";
            CardCheck cc(kOwner);
            QVERIFY(!cc.chkCardRead_Click(true));
            QCOMPARE(c.prompt.lastTitle(), QString("권한제한"));
            QCOMPARE(cc.link().path(), links::JobLink::Path::None);
        }
        {
            LinkCase c;
            ClientTerminal t;
            c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), 1);
            c.set->FindTermKX1_Socket();
            QTRY_VERIFY(c.set->linkState(0) == links::kSockConnected);
            QVERIFY(links::router().claim("frmEvent", "A0001"));
            CardCheck cc(kOwner);
            QVERIFY(!cc.chkCardRead_Click(true));
            QCOMPARE(c.prompt.lastTitle(), QString("단말기 작업중"));
            QCOMPARE(links::router().ownerOf("A0001"), QString("frmEvent"));
        }
        {
            // A device number that no frame carries (300 would go out as 44): told, nothing sent.
            LinkCase c;
            ClientTerminal t(44, termsim::Family::Ascii);
            QSignalSpy connects(&t.sim, &termsim::SimulatedTerminal::linkUp);
            c.addTerminal("A0001", 0, 1, "127.0.0.1", t.port(), 300);
            CardCheck cc(kOwner);
            QVERIFY(!cc.chkCardRead_Click(true));
            QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
            QVERIFY(c.prompt.lastText().startsWith("단말기 [A0001]의 기기번호가 300입니다."));
            QVERIFY(!cc.running());
            cc.tmrTimeChk_Timer();
            QTest::qWait(200);
            QVERIFY(t.requests.isEmpty());
            QVERIFY(connects.isEmpty());
        }
    }

    // The desk reader of site 00516 on a pty (device 0): the request each tick; a card in one
    // or two reads lands in the box and is answered 0x89; flag 0 nothing; flag 2 0x88 with its
    // sequence; a wrong CRC 0x88 with 0; the port closed on leaving the box; a failing port.
    void deskReader_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::newRow("one read") << 0;
        QTest::newRow("two reads") << 15;
    }
    void deskReader()
    {
        QFETCH(int, pieces);
        LinkCase c("00516");
        SerialTerminal t;
        if (!t.start(4, 0, termsim::Family::Byte))
            QSKIP("socat made no pty pair");
        core::G().gCardReadPort = "4";
        DeskCardReader dr(kOwner);
        QSignalSpy cards(&dr, &DeskCardReader::cardRead);
        dr.start();
        QVERIFY(dr.isOpen());
        dr.tmrSigRead.stop();
        termsim::Terminal& term = t.sim->terminal();
        auto exchange = [&](const proto::Bytes& reply, int split) {
            termsim::Faults f;
            f.pieceSize = std::size_t(split);
            f.pieceGapMs = 10;
            term.scriptAnswer({reply}, f);
            const int before = int(t.requests->size());
            dr.tmrSigRead_Timer();
            if (!QTest::qWaitFor([&] { return t.requests->size() > before; }, 5000)
                || t.received().at(before) != hex("41 00 87 F2 CB"))
                return -1;
            return before;
        };
        const proto::StoredEventRecord card = record(0x0012AB34);
        int at = exchange(proto::RealTimeEventFrame{0, 1, card, 5}.build(), pieces);
        QVERIFY(at >= 0);
        QTRY_COMPARE(cards.size(), 1);
        QCOMPARE(cards.first().first().toString(), QString("0012AB34"));
        QTRY_COMPARE(t.received().value(at + 1), hex("41 00 89 05 8D E9"));
        QVERIFY(dr.tmrSigRead.isActive());
        dr.tmrSigRead.stop();

        at = exchange(proto::RealTimeEventFrame{0, 0, std::nullopt, 0}.build(), 0);
        QVERIFY(at >= 0);
        QTest::qWait(200);
        QCOMPARE(t.received().size(), at + 1);
        at = exchange(proto::RealTimeEventFrame{0, 2, card, 9}.build(), 0);
        QVERIFY(at >= 0);
        QTRY_COMPARE(t.received().value(at + 1), hex("41 00 88 09 30 1B"));
        proto::Bytes bad = proto::RealTimeEventFrame{0, 1, card, 5}.build();
        bad.back() ^= 0x40;
        at = exchange(bad, 0);
        QVERIFY(at >= 0);
        QTRY_COMPARE(t.received().value(at + 1), hex("41 00 88 00 19 8A"));
        QCOMPARE(cards.size(), 1);

        // Leaving the box closes the port; the next new button opens it again.
        dr.stop();
        QVERIFY(!dr.isOpen());
        dr.start();
        QVERIFY(dr.isOpen());
        // The reader pulled out: the failure is told.
        t.pty.stop();
        QTRY_COMPARE_WITH_TIMEOUT(c.prompt.lastTitle(), QString("오류발생 [Card NO Read]"), 10000);
        QCOMPARE(c.prompt.lastText(), users::kCardReadErrorText);
    }
};

QTEST_MAIN(TstCardCheck)
#include "tst_cardcheck.moc"
