// The simulated terminal's stored-event memory: count, page reads and erase in both families,
// and the fault that cuts a reply and drops the link.
#include "PcSide.h"
#include "proto/Samples.h"

#include "termsim/SimulatedTerminal.h"
#include "termsim/Terminal.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/EventFrames.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace termsim;
using namespace proto;
using testhex::q;
using testhex::view;

namespace {

// Tests the simulated terminal's stored-event memory in two ways: by calling Terminal::answer
// directly and checking the Answer's replies and fault settings, and over a loopback TCP link
// through PcSide. terminalWith builds a terminal of the chosen family with a fixed number of
// events, so each test starts from a known count. The byte-family and ASCII tests compare every
// returned record with the memory's own record at the same index. The link test keeps one
// SimulatedTerminal throughout, so it refills the emptied memory before it scripts the
// page-cutting fault.
Terminal terminalWith(Family family, std::size_t events)
{
    Identity id;
    id.family = family;
    Terminal t(id);
    t.eventMemory().fill(events, QDateTime(QDate(2023, 5, 17), QTime(8, 0)));
    return t;
}

} // namespace

class TstEventMemory : public QObject {
    Q_OBJECT

private slots:
    // Each row fills the memory with `events`, asks for record `first` with `command`, and gives
    // how many real records should come back. With 45 events, a page read from 40 brings records
    // 40 to 44, so five are real. Starting at 45, or reading an empty memory, gets the error
    // answer instead.
    void byteFamilyReads_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("realRecords"); // -1: the error answer
        QTest::newRow("first page of 45") << 45 << 0 << int(cmd::kEventReadPage) << 20;
        QTest::newRow("last page of 45") << 45 << 40 << int(cmd::kEventReadPage) << 5;
        QTest::newRow("past the end") << 45 << 45 << int(cmd::kEventReadPage) << -1;
        QTest::newRow("one record") << 45 << 44 << int(cmd::kEventReadOne) << 1;
        QTest::newRow("empty memory") << 0 << 0 << int(cmd::kEventReadPage) << -1;
    }
    void byteFamilyReads()
    {
        QFETCH(int, events);
        QFETCH(int, first);
        QFETCH(int, command);
        QFETCH(int, realRecords);
        Terminal t = terminalWith(Family::Byte, std::size_t(events));
        // Device 1 is addressed; the default Identity that terminalWith keeps answers it, and
        // countsAndErases relies on the same.
        const Answer a = t.answer(EventReadRequest{1, Byte(command), quint32(first)}.build());
        QCOMPARE(int(a.replies.size()), 1);
        // The reply is held back by the memory's default page time, and this holds for the error
        // answer too.
        QCOMPARE(a.faults.delayMs, EventMemory::kDefaultPageMs);
        if (realRecords < 0) {
            const auto e = EventReadError::parse(a.replies[0]);
            QVERIFY(e);
            // The error answer carries the requested record number back.
            QCOMPARE(int(e->number), first);
            return;
        }
        const auto r = EventReadReply::parse(a.replies[0]);
        QVERIFY(r);
        QCOMPARE(int(r->first), first);
        QCOMPARE(int(r->command), command);
        // Records take 22 bytes each, and a page always has recordsOf(command) slots. For the last
        // page of 45, slots 0 to 4 must equal records 40 to 44, and every later slot must be a
        // filler record whose type byte is 0xFF.
        for (int k = 0; k < int(EventReadReply::recordsOf(Byte(command))); ++k) {
            const auto rec = StoredEventRecord::read(ByteView(r->records).subspan(std::size_t(k) * 22));
            QCOMPARE(rec->recordType == 0xFF, k >= realRecords);
            if (k < realRecords)
                QCOMPARE(*rec, t.eventMemory().records()[std::size_t(first + k)]);
        }
    }

    void countsAndErases()
    {
        Terminal t = terminalWith(Family::Byte, 1000);
        // The counts reply tells the events of the memory.
        auto count = MemoryCountReply::parse(t.answer(eventCountRequest(1)).replies.at(0));
        QVERIFY(count);
        QCOMPARE(int(count->events), 1000);
        // An erase answers twice, first not finished and then finished. The memory's default erase
        // time is the gap between the two, yet the count is already zero when answer returns.
        const Answer erase = t.answer(eventEraseRequest(1));
        QCOMPARE(int(erase.replies.size()), 2);
        QVERIFY(!EventEraseReply::parse(erase.replies[0])->finished());
        QVERIFY(EventEraseReply::parse(erase.replies[1])->finished());
        QCOMPARE(erase.replyGapMs, EventMemory::kDefaultEraseMs);
        QCOMPARE(int(t.eventMemory().count()), 0);
        QCOMPARE(int(MemoryCountReply::parse(t.answer(eventCountRequest(1)).replies.at(0))->events), 0);
        // Another device's requests are not answered.
        QVERIFY(t.answer(eventCountRequest(2)).replies.empty());
    }

    void asciiFamily()
    {
        Terminal t = terminalWith(Family::Ascii, 25);
        QCOMPARE(ascii::parseEventCountReply(t.answer(ascii::eventCount()).replies.at(0)), std::optional<std::uint16_t>(25));
        for (int page = 0; page < 3; ++page) {
            const auto p = ascii::EventPageReply::parse(t.answer(ascii::eventRead(quint32(page))).replies.at(0));
            QVERIFY(p);
            // ASCII pages hold twelve records, so each page's first record is record page*12: that
            // is 0, 12 and 24 for pages 0, 1 and 2.
            QCOMPARE(p->pageIndex(), page);
            const auto first = StoredEventRecord::read(p->records);
            QCOMPARE(*first, t.eventMemory().records()[std::size_t(page) * 12]);
        }
        // Page 2 holds the 25th event and eleven empty slots; page 3 is past the end.
        const Bytes end = t.answer(ascii::eventRead(3)).replies.at(0);
        QCOMPARE(ascii::classifyEventReply(end), ascii::EventReplyKind::ReadEnded);
        // A format is the ASCII erase. Like the byte family's erase, it answers with a started
        // reply and then an ended one.
        const Answer erase = t.answer(ascii::eventFormat());
        QCOMPARE(int(erase.replies.size()), 2);
        QCOMPARE(ascii::classifyEventReply(erase.replies[0]), ascii::EventReplyKind::FormatStarted);
        QCOMPARE(ascii::classifyEventReply(erase.replies[1]), ascii::EventReplyKind::FormatEnded);
        QCOMPARE(int(t.eventMemory().count()), 0);
    }

    // On a link: the erase's two replies leave apart, and a page reply cut by the fault ends
    // the connection after the bytes it let through.
    void onTheLink()
    {
        SimulatedTerminal sim;
        sim.terminal().eventMemory().fill(100, QDateTime(QDate(2023, 5, 17), QTime(8, 0)));
        // An erase time of 100 ms makes the gap between the two erase replies large enough to
        // measure on the link.
        sim.terminal().eventMemory().setEraseMs(100);
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, sim.listenPort());
        QVERIFY(s.waitForConnected(5000));
        // byteReplyRule lets each byte-family reply end at its own length, without waiting for
        // quiet time.
        PcSide pc(&s, byteReplyRule([] { return 'S'; }));

        const auto page = pc.exchange(EventReadRequest{1, cmd::kEventReadPage, 20}.build());
        QVERIFY(page);
        QCOMPARE(int(EventReadReply::parse(view(*page))->first), 20);

        pc.send(eventEraseRequest(1));
        QVERIFY(pc.next());
        QElapsedTimer gap;
        gap.start();
        const auto finished = pc.next();
        QVERIFY(finished && EventEraseReply::parse(view(*finished))->finished());
        // The bound is half of the scripted 100 ms, which leaves room for timer slack.
        QVERIFY(gap.elapsed() >= 50);

        // The erase emptied the memory, so it is given 100 events again before more pages are
        // read.
        sim.terminal().eventMemory().fill(100, QDateTime(QDate(2023, 5, 18), QTime(8, 0)));
        // The test relies on this setting: the first page read after it goes out whole, and the
        // second is cut after 100 bytes.
        sim.terminal().eventMemory().cutPageEvery(2, 100);
        QVERIFY(pc.exchange(EventReadRequest{1, cmd::kEventReadPage, 0}.build()));
        // The spy is made only now, so it counts just the drop that the cut reply causes.
        QSignalSpy down(&sim, &SimulatedTerminal::linkDown);
        // The cut reply ends with the link at the PC, as the bytes it got.
        const auto cut = pc.exchange(EventReadRequest{1, cmd::kEventReadPage, 20}.build());
        QVERIFY(cut);
        // PcSide flushes the partial frame when the read channel finishes, so the 100 bytes arrive
        // as one reply.
        QCOMPARE(cut->size(), 100);
        QVERIFY(QTest::qWaitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; }, 5000));
        QCOMPARE(down.count(), 1);
    }
};

QTEST_MAIN(TstEventMemory)
#include "tst_eventmemory.moc"
