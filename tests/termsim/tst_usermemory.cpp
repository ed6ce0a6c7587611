// The simulated terminal's user and fingerprint memory, without a link: the registration
// requests of both families in, the replies out, and what the memory holds afterwards.
#include "proto/Hex.h"

#include "termsim/Terminal.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/RegRequests.h"

#include <QTest>

using namespace termsim;
using namespace proto;
using testhex::bytes;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// Builds a byte-family request addressed to device 1, the id byteTerminal gives, with the optional
// data as the frame's payload.
Bytes req(Byte command, const QByteArray& data = {}) { return ByteCommandFrame::request(1, command, bytes(data)); }
// Builds an ASCII-family frame from a command name such as "USE_RD" and an optional payload; no
// device number goes into it.
Bytes asc(const char* name, const QByteArray& data = {}) { return AsciiCommandFrame::build(name, bytes(data)); }

// Writes v least significant byte first into four bytes, the form slot numbers take in the
// byte-family requests below; 20 gives 14 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Leaves the family at Identity's default, and every frame sent to it comes from req. The module
// letter decides the template size, as byteFingerprints_data lists: S 384, D 480, N 400 bytes.
Terminal byteTerminal(char module = 'S')
{
    Identity id;
    id.device = 1;
    id.fingerModule = module;
    return Terminal(id);
}

// Same device number as byteTerminal, but the ASCII family, so it answers the frames asc builds.
Terminal asciiTerminal()
{
    Identity id;
    id.family = Family::Ascii;
    id.device = 1;
    return Terminal(id);
}

// Flattens one answer's replies into QByteArrays and drops its replyGapMs, so checks on the gap
// between replies call answer directly instead.
QList<QByteArray> replies(Terminal& t, const Bytes& request)
{
    QList<QByteArray> out;
    for (const Bytes& r : t.answer(request).replies)
        out << q(r);
    return out;
}

// A user record as the memory encodes it; the checks below compare it with 22-byte slices of
// replies, so it must be exactly 22 bytes long.
QByteArray record(quint32 card, const char* name) { return q(UserMemory::makeRecord(card, toBytes(name))); }

} // namespace

class TstUserMemory : public QObject {
    Q_OBJECT
private slots:
    // Two templates put on the same card count as two fingers, so a second putTemplate for a card
    // adds rather than replaces; command 0x66 reports both totals.
    void byteCountsAndFormats()
    {
        Terminal t = byteTerminal();
        t.userMemory().fill(45);
        t.userMemory().putTemplate(0x10000001, Bytes(384, 1));
        t.userMemory().putTemplate(0x10000001, Bytes(384, 2));
        const auto counts = MemoryCountReply::parse(view(replies(t, req(0x66)).value(0)));
        QVERIFY(counts);
        QCOMPARE(counts->users, 45u);
        QCOMPARE(counts->fingers, 2u);

        // Each format answers "started", then, after a gap, "finished".
        const Answer users = t.answer(req(0x71));
        QCOMPARE(users.replies.size(), std::size_t(2));
        QCOMPARE(parseStatusReply(users.replies[0], 0x71), std::optional<Byte>(0));
        QCOMPARE(parseStatusReply(users.replies[1], 0x71), std::optional<Byte>(1));
        QVERIFY(users.replyGapMs > 0);
        // Format 0x71 empties the users only; the two fingerprints stay until 0x91 erases them.
        QCOMPARE(t.userMemory().userCount(), std::size_t(0));
        const QList<QByteArray> erase = replies(t, req(0x91));
        QCOMPARE(erase.size(), 2);
        QCOMPARE(parseStatusReply(view(erase[1]), 0x91), std::optional<Byte>(1));
        QCOMPARE(t.userMemory().fingerCount(), std::size_t(0));
        // With nothing to erase, one reply says so.
        const QList<QByteArray> nothing = replies(t, req(0x91));
        QCOMPARE(nothing.size(), 1);
        QCOMPARE(parseStatusReply(view(nothing[0]), 0x91), std::optional<Byte>(0));
    }

    // fill(n) puts slot i at card 0x10000001 + i under the name USER(i+1), so a page read from
    // slot 20 starts with card 0x10000015 and "USER21".
    void byteUserReadsAndWrites()
    {
        Terminal t = byteTerminal();
        t.userMemory().fill(45);
        for (quint32 first : {0u, 20u, 40u}) {
            const auto page = UserPageReply::parse(view(replies(t, req(0x73, le32(first))).value(0)));
            QVERIFY(page);
            QCOMPARE(page->first, first);
            QCOMPARE(q(Bytes(page->records.begin(), page->records.begin() + 22)),
                     record(0x10000001 + first, qPrintable(QString("USER%1").arg(first + 1))));
        }
        // With 45 users the slots are 0 to 44, so a page from 45 is an error that echoes the slot
        // asked for.
        QCOMPARE(UserReadError::parse(view(replies(t, req(0x73, le32(45))).value(0)))->first, 45u);
        // Command 0x72 reads a single 22-byte record where 0x73 reads a page.
        QCOMPARE(UserPageReply::parse(view(replies(t, req(0x72, le32(44))).value(0)))->records.size(), std::size_t(22));

        // A page of twenty slots from slot 20: users and empty slots.
        QByteArray page;
        // The first two slots get new users; each other one is an empty-slot block of 1 + 4 + 10 +
        // 7 = 22 bytes, with flag 0x80 and card FFFFFFFF.
        for (int k = 0; k < 20; ++k)
            page += k < 2 ? record(0x20000000 + quint32(k), "NEW") : hex("80 FFFFFFFF") + QByteArray(10, ' ') + QByteArray(7, char(0xFF));
        // The page covers slots 20 to 39: 20 and 21 are replaced and 22 to 39 emptied, so 45 - 18
        // = 27 users remain.
        QCOMPARE(UserWriteAck::parse(view(replies(t, req(0x76, le32(20) + page)).value(0)))->first, 20u);
        QCOMPARE(t.userMemory().userCount(), std::size_t(27)); // slots 0-21 and 40-44
        // One slot deleted.
        const QByteArray gone = le32(0) + hex("80 FFFFFFFF") + QByteArray(10, ' ') + QByteArray(7, char(0xFF));
        // Command 0x75 writes one slot, here slot 0 with an empty block, so the count drops from
        // 27 to 26.
        QCOMPARE(UserWriteAck::parse(view(replies(t, req(0x75, gone)).value(0)))->command, Byte(0x75));
        QCOMPARE(t.userMemory().userCount(), std::size_t(26));
    }

    void byteFingerprints_data()
    {
        QTest::addColumn<char>("module");
        QTest::addColumn<int>("size");
        QTest::newRow("S") << 'S' << 384;
        QTest::newRow("D") << 'D' << 480;
        QTest::newRow("N") << 'N' << 400;
    }
    // With room for two templates the third write is reported full and still says two are stored;
    // each frame is the card, the finger number and a template of the module's size filled with
    // that number.
    void byteFingerprints()
    {
        QFETCH(char, module);
        QFETCH(int, size);
        Terminal t = byteTerminal(module);
        t.userMemory().setFingerCapacity(2);
        const QByteArray card = hex("0012AB34");
        for (int finger = 1; finger <= 3; ++finger) {
            const auto w = FingerWriteReply::parse(
                view(replies(t, req(0x94, card + char(finger) + QByteArray(size, char(finger)))).value(0)));
            QVERIFY(w);
            QCOMPARE(w->result, finger <= 2 ? FingerWriteReply::kWritten : FingerWriteReply::kFull);
            QCOMPARE(w->stored, Byte(finger <= 2 ? finger : 2));
        }
        QCOMPARE(FingerCountReply::parse(view(replies(t, req(0x92, card)).value(0)))->count, Byte(2));
        // The template parser needs the module letter to know the template size, so it gets the
        // terminal's own letter.
        const auto second = FingerTemplateReply::parse(view(replies(t, req(0x93, card + char(2))).value(0)), module);
        QVERIFY(second);
        QVERIFY(second->templ == Bytes(std::size_t(size), 2));
        // A finger that was never stored gets an 11-byte reply instead of a template.
        QCOMPARE(replies(t, req(0x93, card + char(3))).value(0).size(), 11);
        // Command 0x95 removes every template of the card at once, so both fingers go.
        QCOMPARE(FingerDeleteAck::parse(view(replies(t, req(0x95, card)).value(0)))->card, 0x0012AB34u);
        QCOMPARE(t.userMemory().fingerCount(), std::size_t(0));
    }

    void byteConfigurationAndClock()
    {
        Terminal t = byteTerminal();
        t.setClockSource([] { return QDateTime(QDate(2024, 1, 9), QTime(7, 5, 3)); });
        // The clock source replaces the real time, so the read reply carries exactly the fixed
        // moment.
        QCOMPARE(ClockReadReply::parse(view(replies(t, req(0x63)).value(0)))->clock.dateTimeText(), std::string("2024-01-09 07:05:03"));
        const QByteArray block(400, 'C');
        QCOMPARE(parseStatusReply(view(replies(t, req(0x62, block)).value(0)), 0x62), std::optional<Byte>(1));
        // The read reply carries the 400-byte block after its first three bytes, the same bytes
        // the write stored.
        QCOMPARE(replies(t, req(0x61)).value(0).mid(3, 400), block);
        // With refuseConfigWrite set the write answers status 0, and the stored block stays the
        // 'C' one.
        t.refuseConfigWrite = true;
        QCOMPARE(parseStatusReply(view(replies(t, req(0x62, QByteArray(400, 'D'))).value(0)), 0x62), std::optional<Byte>(0));
        QCOMPARE(replies(t, req(0x61)).value(0).mid(3, 400), block);
    }

    void asciiUsers()
    {
        Terminal t = asciiTerminal();
        t.userMemory().fill(30);
        // The count sits at offset 6 of the USE_CT reply.
        QCOMPARE(ascii::countAt6(view(replies(t, asc("USE_CT")).value(0))), std::optional<std::uint16_t>(30));

        // A read streams its pages in one write, then the end after a gap.
        const Answer read = t.answer(asc("USE_RD", "START"));
        QCOMPARE(read.replies.size(), std::size_t(2));
        // The 30 users come as three 274-byte pages of twelve slots each: 8 bytes before the
        // records, 12 × 22 = 264 bytes of records and 2 after them.
        QCOMPARE(read.replies[0].size(), std::size_t(3 * 274));
        QCOMPARE(q(read.replies[1]), q(ascii::userReadEnd()));
        QVERIFY(read.replyGapMs > 0);
        const QByteArray third = q(read.replies[0]).mid(2 * 274, 274);
        QVERIFY(AsciiCommandFrame::crcOk(view(third)));
        // The third page starts at slot 24, so its first record is card 0x10000001 + 24 named
        // USER25.
        QCOMPARE(third.mid(8, 22), record(0x10000001 + 24, "USER25"));
        // Its seventh record is slot 30, past the 30 users in slots 0 to 29, so all its bytes are
        // 0xFF.
        QCOMPARE(third.mid(8 + 6 * 22, 22), QByteArray(22, char(0xFF)));
        // STOP ends a read without any reply.
        QVERIFY(t.answer(asc("USE_RD", "STOP")).replies.empty());

        // Format, then a page of two users written, and one more user added and one deleted.
        const QList<QByteArray> format = replies(t, asc("USE_FM"));
        QCOMPARE(format, (QList<QByteArray>{q(ascii::statusReply("USE_FM", "ST")), q(ascii::statusReply("USE_FM", "EN"))}));
        // The page is numbered 0x0101 and holds twelve records, two users and ten empty 0xFF
        // blocks; the write reply echoes that number.
        QByteArray page = hex("0101") + record(0x30000001, "A") + record(0x30000002, "B");
        page += QByteArray(10 * 22, char(0xFF));
        QCOMPARE(replies(t, asc("USE_WR", page)).value(0), q(ascii::userWriteReply(0x0101, "OK")));
        // The memory keys its users by slot, and the page's first record lands in slot 12.
        QCOMPARE(t.userMemory().users().begin()->first, 12u);
        // ONE_WR takes a two-byte slot, here 5, and one record, adding a third user.
        QCOMPARE(replies(t, asc("ONE_WR", hex("0005") + record(0x30000003, "C"))).value(0), q(ascii::oneWriteReply(5, "OK")));
        // Slot 12 written with flag 00 and 0xFF in every other byte deletes that user, leaving
        // two.
        QByteArray del = hex("000C 00") + QByteArray(21, char(0xFF));
        QCOMPARE(replies(t, asc("ONE_WR", del)).value(0), q(ascii::oneWriteReply(12, "OK")));
        QCOMPARE(t.userMemory().userCount(), std::size_t(2));
    }

    void asciiFingerprints()
    {
        Terminal t = asciiTerminal();
        t.userMemory().setFingerCapacity(2);
        const QByteArray card = hex("0012AB34");
        // With room for two templates, the third FNG_WR for the card answers FU and keeps nothing
        // more.
        QCOMPARE(replies(t, asc("FNG_WR", card + QByteArray(384, 1))).value(0), q(ascii::cardStatusReply("FNG_WR", 0x0012AB34, "OK")));
        QCOMPARE(replies(t, asc("FNG_WR", card + QByteArray(384, 2))).value(0), q(ascii::cardStatusReply("FNG_WR", 0x0012AB34, "OK")));
        QCOMPARE(replies(t, asc("FNG_WR", card + QByteArray(384, 3))).value(0), q(ascii::cardStatusReply("FNG_WR", 0x0012AB34, "FU")));
        QCOMPARE(ascii::countAt6(view(replies(t, asc("FNG_CT")).value(0))), std::optional<std::uint16_t>(2));
        // One reply per finger, spaced; a card without any gets the short form.
        const Answer read = t.answer(asc("FNG_RD", card));
        // Two fingers are stored, so two replies come, with a gap between them.
        QCOMPARE(read.replies.size(), std::size_t(2));
        QVERIFY(read.replyGapMs > 0);
        // Each reply gives the card's total count and which finger it carries; finger 2's template
        // was filled with 2s.
        const auto second = ascii::parseFingerRead(read.replies[1]);
        QCOMPARE(second->count, Byte(2));
        QCOMPARE(second->finger, Byte(2));
        QCOMPARE(second->templ[0], Byte(2));
        // A card with no templates gets a 14-byte reply.
        QCOMPARE(replies(t, asc("FNG_RD", hex("00000001"))).value(0).size(), 14);
        QCOMPARE(replies(t, asc("FNG_DE", card)).value(0), q(ascii::cardStatusReply("FNG_DE", 0x0012AB34, "OK")));
        // FNG_FM answers twice, like the other formats.
        QCOMPARE(replies(t, asc("FNG_FM")).size(), 2);
        QCOMPARE(t.userMemory().fingerCount(), std::size_t(0));
    }

    // Refusals (the fault `refuse`, per reply), a full user memory and the templates kept in the
    // module's size; the dump of what is held.
    void refusalsCapacityAndSizes()
    {
        Terminal a = asciiTerminal();
        // A capacity of 10 leaves slots 0 to 9 as the only writable ones.
        a.userMemory().setUserCapacity(10);
        // A present user on card 0012AB34 named "AB", encoded once and reused by every write
        // below.
        const UserRecord ab = UserRecordBlock{kUserPresent, 0x0012AB34, toBytes("AB")}.encode();
        Faults refuse;
        refuse.refuse = true;
        // A scripted refuse covers one reply: the first write answers FA and the identical second
        // one OK, so each later refusal scripts it again.
        a.scriptFaults(refuse);
        QCOMPARE(replies(a, ascii::OneWriteRequest{0, ab}.build()).value(0), q(ascii::oneWriteReply(0, "FA")));
        QCOMPARE(replies(a, ascii::OneWriteRequest{0, ab}.build()).value(0), q(ascii::oneWriteReply(0, "OK")));
        // Slot 10 lies past the capacity, so it answers FA with no fault scripted.
        QCOMPARE(replies(a, ascii::OneWriteRequest{10, ab}.build()).value(0), q(ascii::oneWriteReply(10, "FA")));
        a.scriptFaults(refuse);
        QCOMPARE(replies(a, ascii::FingerWriteRequest{0x0012AB34, Bytes(384, 1)}.build()).value(0),
                 q(ascii::cardStatusReply("FNG_WR", 0x0012AB34, "FA")));
        a.scriptFaults(refuse);
        QCOMPARE(replies(a, ascii::cardRequest(ascii::kFingerDelete, 0x0012AB34)).value(0),
                 q(ascii::cardStatusReply("FNG_DE", 0x0012AB34, "FA")));
        // Eleven records against a capacity of ten are refused as a whole with FA.
        QCOMPARE(replies(a, ascii::UserWritePage{0, std::vector<UserRecord>(11, ab)}.build()).value(0),
                 q(ascii::userWriteReply(0x100, "FA")));
        // Only slot 0, from the second write, is held; the dump shows the name "AB" padded with
        // spaces to ten bytes, in hex.
        QCOMPARE(a.userMemory().dump(), (std::vector<std::string>{"1 0012AB34 41422020202020202020 0"}));
        // An ASCII terminal whose version names a KX1 keeps and returns templates of 480 bytes.
        Identity kx1;
        kx1.family = Family::Ascii;
        // The version text names a KX1 model, which makes the terminal keep 480-byte templates.
        kx1.asciiVersion = "TRM (KX1D)";
        Terminal k(kx1);
        replies(k, ascii::FingerWriteRequest{0x0012AB34, Bytes(480, 5)}.build());
        QCOMPARE(ascii::parseFingerRead(view(replies(k, ascii::cardRequest(ascii::kFingerRead, 0x0012AB34)).value(0)))->templ.size(),
                 std::size_t(480));

        Terminal b = byteTerminal('D');
        b.scriptFaults(refuse);
        // A refused write on a D module answers kRefused and stores nothing.
        auto refused = FingerWriteReply::parse(view(replies(b, FingerWriteRequest{1, 0x0012AB34, 1, Bytes(480, 9), 490}.build()).value(0)));
        QCOMPARE(refused->result, FingerWriteReply::kRefused);
        QCOMPARE(b.userMemory().fingerCount(), std::size_t(0));
        // A 396-byte frame of an older program is kept as a template of the module's 480 bytes.
        replies(b, FingerWriteRequest{1, 0x0012AB34, 1, Bytes(384, 9), 396}.build());
        // The 384 bytes sent are kept at the module's 480, so reads return the module's size
        // rather than the size sent.
        QCOMPARE(b.userMemory().templatesOf(0x0012AB34).at(0).size(), std::size_t(480));
        const auto back = FingerTemplateReply::parse(view(replies(b, FingerReadRequest{1, 0x0012AB34, 1}.build()).value(0)), 'D');
        QCOMPARE(back->templ.size(), std::size_t(480));
        // 0x75 deletes with flag 0x80; a refused page keeps nothing, the acknowledgement all the same.
        replies(b, UserWriteRequest{1, 0x75, 4, {ab}}.build());
        // A present record written to slot 4 through 0x75 adds one user.
        QCOMPARE(b.userMemory().userCount(), std::size_t(1));
        b.scriptFaults(refuse);
        // The refused page is still acknowledged, yet the count stays at 1.
        QVERIFY(UserWriteAck::parse(view(replies(b, UserWriteRequest{1, 0x76, 20, {ab, ab}}.build()).value(0))));
        QCOMPARE(b.userMemory().userCount(), std::size_t(1));
        // An empty block at the same slot deletes that user again.
        replies(b, UserWriteRequest{1, 0x75, 4, {UserRecordBlock{kUserEmpty, 0x0012AB34, {}}.encode()}}.build());
        QCOMPARE(b.userMemory().userCount(), std::size_t(0));
    }
};

// QTEST_MAIN supplies main and runs each private slot as a test.
QTEST_MAIN(TstUserMemory)
#include "tst_usermemory.moc"
