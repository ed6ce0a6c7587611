// The PC's requests of the registration dialogue: byte vectors of the record, the pages, the
// one-user frames, the fingerprint frames and the reads; the parsers give back what was built and
// refuse other frames; the request lengths a terminal collects them by.
#include "proto/Hex.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/Frames.h"
#include "link/proto/RegRequests.h"
#include "link/proto/ReplyLength.h"

#include <QTest>

using namespace proto;
using testhex::bytes;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// CP949 bytes of the names used here.
const QByteArray kChuldong = hex("C3E2 B5BF BFE4 BFF8");          // 출동요원
const QByteArray kFiveSyllables = hex("B0A1 B3AA B4D9 B6F3 B8B6"); // 가나다라마

// Builds the 22-byte record of a present user, with the card right-aligned by cardFilled and the
// name laid out by `cut`. The default TrailInFiller is the layout the page rows below use, and
// BlankLast is the one the one-user rows use.
QByteArray recordOf(const char* card, const QByteArray& name, NameCut cut = NameCut::TrailInFiller)
{
    return q(UserRecordBlock{kUserPresent, cardFilled(card), bytes(name)}.encode(cut));
}

// Filler runs for expected records. 0xFF pads the tail of a record and the unused records of a
// page, while blanks pad a short name.
QByteArray ff(int n) { return QByteArray(n, char(0xFF)); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }

} // namespace

// Qt data-driven tests: each `_data` slot adds named rows, and the slot of the same name fetches
// them with QFETCH and runs once per row.
class TstRegRequests : public QObject {
    Q_OBJECT
private slots:
    // cardFilled right-aligns the hex digits into four bytes with leading zeros and keeps the last
    // eight digits of a longer text. cardInTextOrder left-aligns them with trailing zeros and
    // keeps the first eight. For "1234" that gives 00001234 and 12340000. Surrounding blanks are
    // dropped and lower-case digits are accepted.
    void cards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("filled");
        QTest::addColumn<QByteArray>("textOrder");
        QTest::newRow("eight") << "0012AB34" << hex("0012AB34") << hex("0012AB34");
        QTest::newRow("four") << "1234" << hex("00001234") << hex("12340000");
        QTest::newRow("six") << "12AB34" << hex("0012AB34") << hex("12AB3400");
        QTest::newRow("blanks around") << " 0012ab3f " << hex("0012AB3F") << hex("0012AB3F");
        QTest::newRow("longer: last eight / first eight") << "FF0012AB34" << hex("0012AB34") << hex("FF0012AB");
    }
    void cards()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, filled);
        QFETCH(QByteArray, textOrder);
        // putCard writes four bytes at offset 0, so the one buffer is wholly overwritten by the
        // second encoding before it is compared.
        Bytes b(4);
        putCard(b, 0, cardFilled(text.toStdString()));
        QCOMPARE(q(b), filled);
        putCard(b, 0, cardInTextOrder(text.toStdString()));
        QCOMPARE(q(b), textOrder);
    }

    void templateFromText()
    {
        // 100 characters on a 384-byte template: 50 bytes from the text, the rest 0.
        const std::string text(100, 'A');
        // 100 'A' characters make 50 pairs, so bytes 0 to 49 hold 0xAA and bytes 50 to 383 stay 0,
        // giving exactly the requested 384 bytes.
        const Bytes t = bytesFromHexText(text, 384);
        QCOMPARE(t.size(), std::size_t(384));
        QCOMPARE(int(t[49]), 0xAA);
        QCOMPARE(int(t[50]), 0);
        // A pair of a digit and a blank reads as the digit; a bad character stops the reading.
        QCOMPARE(q(bytesFromHexText(" 1F A G1 zz", 4)), hex("1F 0A 00 01"));
        QCOMPARE(int(hexPairValue('7', ' ')), 7);
        QCOMPARE(int(hexPairValue('G', '1')), 0);
    }

    // The record layout is one status byte (0x81 for a present user, 0x80 for an empty slot), four
    // card bytes, ten name bytes padded with blanks, then seven 0xFF. That is 22 bytes. An
    // eleven-byte name such as "A" plus five double-byte syllables lays out in two ways. The page
    // form puts the last trail byte (B6) into the first filler byte, leaving six 0xFF. The
    // one-user form blanks the lead byte that would be split.
    void records_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("AB") << recordOf("1234", "AB") << hex("81 00001234 4142") + blanks(8) + ff(7);
        QTest::newRow("no name") << recordOf("0012AB34", {}) << hex("81 0012AB34") + blanks(10) + ff(7);
        QTest::newRow("출동요원") << recordOf("0012AB34", kChuldong) << hex("81 0012AB34") + kChuldong + blanks(2) + ff(7);
        QTest::newRow("five syllables") << recordOf("0012AB34", kFiveSyllables) << hex("81 0012AB34") + kFiveSyllables + ff(7);
        QTest::newRow("A and five, page") << recordOf("0012AB34", "A" + kFiveSyllables)
                                          << hex("81 0012AB34 41") + kFiveSyllables.left(9) + hex("B6") + ff(6);
        QTest::newRow("A and five, one user") << recordOf("0012AB34", "A" + kFiveSyllables, NameCut::BlankLast)
                                              << hex("81 0012AB34 41") + kFiveSyllables.left(8) + hex("20") + ff(7);
        QTest::newRow("empty slot") << q(UserRecordBlock::emptySlot()) << hex("80 FFFFFFFF") + blanks(10) + ff(7);
        QTest::newRow("reserved") << q(UserRecordBlock::reserved()) << hex("81 00000000") + kChuldong + blanks(2) + ff(7);
    }
    void records()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, expected);
        // Hex text with spaces is compared, so a failing row prints the two records byte by byte.
        QCOMPARE(record.toHex(' '), expected.toHex(' '));
    }

    void nameReadBack()
    {
        // A double-byte character starting at the tenth name byte takes byte 15 as its trail.
        QCOMPARE(q(UserRecordBlock::nameOf(UserRecordBlock::read(view(recordOf("1", "A" + kFiveSyllables))))),
                 "A" + kFiveSyllables);
        // Ten bytes of double-byte characters fill the name field exactly and come back unchanged.
        QCOMPARE(q(UserRecordBlock::nameOf(UserRecordBlock::read(view(recordOf("1", kFiveSyllables))))), kFiveSyllables);
        // nameOf keeps the padding blanks, so "AB" reads back as "AB" followed by eight blanks.
        QCOMPARE(q(UserRecordBlock::nameOf(UserRecordBlock::read(view(recordOf("1", "AB"))))), "AB" + blanks(8));
    }

    // A byte-family request is 0x41, the device, the command, the data, then two CRC bytes. The
    // plain requests carry no data and are five bytes long.
    void byteRequests_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        const UserRecord ab = UserRecordBlock{kUserPresent, 0x0012AB34, bytes("AB")}.encode();
        QTest::newRow("counts") << q(memoryCountRequest(1)) << hex("41 01 66 CC 15");
        QTest::newRow("user format") << q(userFormatRequest(1)) << hex("41 01 71 1A 77");
        QTest::newRow("finger erase") << q(fingerEraseRequest(1)) << hex("41 01 91 34 8A");
        // The user index is four bytes, low byte first: 20 is 14 00 00 00.
        QTest::newRow("0x73 index 20") << q(UserReadRequest{1, 0x73, 20}.build()) << hex("41 01 73 14 00 00 00 2F 02");
        // The card goes high byte first, followed by the finger ordinal.
        QTest::newRow("0x93 finger 2") << q(FingerReadRequest{1, 0x0012AB3F, 2}.build()) << hex("41 01 93 00 12 AB 3F 02 6D 87");
        // Slot 0 is four zero bytes, followed by the 22-byte record of user AB.
        QTest::newRow("0x75 slot 1") << q(UserWriteRequest{1, 0x75, 0, {ab}}.build())
                                     << hex("41 01 75 00000000 81 0012AB34 4142") + blanks(8) + ff(7) + hex("7E 33");
        // Only the header and the cardFilled card are checked. 12AB34 becomes 00 12 AB 34.
        QTest::newRow("0x95 card 12AB34") << q(CardRequest{1, 0x95, cardFilled("12AB34")}.build()).left(7)
                                          << hex("41 01 95 00 12 AB 34");
    }
    void byteRequests()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    void bytePages()
    {
        const UserRecord ab = UserRecordBlock{kUserPresent, 0x0012AB34, bytes("AB")}.encode();
        const QByteArray first = q(UserWriteRequest{1, 0x76, 0, {ab}}.build());
        // 3 header bytes, a 4-byte slot, 20 records of 22 bytes and 2 CRC bytes make 449. The one
        // given record sits at byte 7, and the 19 missing records are 418 bytes of 0xFF.
        QCOMPARE(first.size(), 449);
        QCOMPARE(first.mid(7, 22), q(ab));
        QCOMPARE(first.mid(29, 418), ff(418));
        QCOMPARE(first.right(2), hex("EE 5C"));
        // The third page starts at slot 2 × 20 = 40, which is 0x28.
        const QByteArray third = q(UserWriteRequest{1, 0x76, 2 * 20, {}}.build());
        QCOMPARE(third.mid(3, 4), hex("28 00 00 00"));
        // Slot 70000 goes out as slot number 69999, low byte first.
        QCOMPARE(q(UserWriteRequest{1, 0x75, 70000 - 1, {ab}}.build()).mid(3, 4), hex("6F 11 01 00"));

        // Parsing yields all 20 records, padding records included, and rebuilding them reproduces
        // the frame byte for byte. A frame one byte short is refused.
        const auto parsed = UserWriteRequest::parse(view(first));
        QVERIFY(parsed);
        QCOMPARE(parsed->records.size(), std::size_t(20));
        QCOMPARE(q(parsed->records[0]), q(ab));
        QCOMPARE(q(parsed->build()), first);
        QVERIFY(!UserWriteRequest::parse(view(first.left(448))));
    }

    // An ASCII request is its name, its data, then two CRC bytes. A six-letter name alone is 8
    // bytes, USE_RDSTART is 11 + 2 = 13, and a card request is 6 + 4 + 2 = 12. Cards go in text
    // order, so 12AB34 becomes 12AB3400.
    void asciiRequests_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("head"); // the bytes before the CRC
        QTest::addColumn<int>("size");
        QTest::newRow("USE_CT") << q(ascii::userCountRequest()) << QByteArray("USE_CT") << 8;
        QTest::newRow("USE_FM") << q(ascii::userFormatRequest()) << QByteArray("USE_FM") << 8;
        QTest::newRow("FNG_CT") << q(ascii::fingerCountRequest()) << QByteArray("FNG_CT") << 8;
        QTest::newRow("FNG_FM") << q(ascii::fingerFormatRequest()) << QByteArray("FNG_FM") << 8;
        QTest::newRow("USE_RDSTART") << q(ascii::userReadStart()) << QByteArray("USE_RDSTART") << 13;
        QTest::newRow("USE_RDSTOP") << q(ascii::userReadStop()) << QByteArray("USE_RDSTOP") << 12;
        QTest::newRow("FNG_RD") << q(ascii::cardRequest(ascii::kFingerRead, cardInTextOrder("0012AB3F")))
                                << "FNG_RD" + hex("0012AB3F") << 12;
        QTest::newRow("FNG_DE 12AB34") << q(ascii::cardRequest(ascii::kFingerDelete, cardInTextOrder("12AB34")))
                                       << "FNG_DE" + hex("12AB3400") << 12;
    }
    void asciiRequests()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, head);
        QFETCH(int, size);
        QCOMPARE(built.size(), size);
        QCOMPARE(built.left(size - 2), head);
        QVERIFY(AsciiCommandFrame::crcOk(view(built)));
        // The length the table derives from the frame's start must equal the whole frame, because
        // it is how a terminal knows where a request ends.
        QCOMPARE(RequestLengthTable::asciiFamily(view(built)), std::optional<std::size_t>(size));
    }

    void asciiVectors()
    {
        QCOMPARE(q(ascii::cardRequest(ascii::kFingerRead, cardInTextOrder("0012AB3F"))).right(2), hex("34 3C"));
        const UserRecord ab = UserRecordBlock{kUserPresent, 0x0012AB34, bytes("AB")}.encode(NameCut::BlankLast);
        // ONE_WR is the name, a two-byte slot sent high byte first, the one-user-form record and
        // the CRC.
        const QByteArray one = q(ascii::OneWriteRequest{0, ab}.build());
        QCOMPARE(one.toHex(' '), (QByteArray("ONE_WR") + hex("0000 81 0012AB34 4142") + blanks(8) + ff(7) + hex("6D 92")).toHex(' '));
        // The slot is a uint16, so 69999 keeps only 69999 − 65536 = 4463 = 0x116F, sent as 11 6F.
        QCOMPARE(q(ascii::OneWriteRequest{std::uint16_t(70000 - 1), ab}.build()).mid(6, 2), hex("11 6F"));
        const auto parsed = ascii::OneWriteRequest::parse(view(one));
        QVERIFY(parsed);
        QCOMPARE(q(parsed->record), q(ab));

        // A page with one user, the first page; the third page's word.
        const UserRecord abPage = UserRecordBlock{kUserPresent, 0x0012AB34, bytes("AB")}.encode();
        // USE_WR is 6 name bytes, a two-byte word, 12 records of 22 bytes and 2 CRC bytes: 274 in
        // all. The word is 01 followed by the page index. One record fills bytes 8 to 29, and the
        // other 11 records are the 242 bytes of 0xFF from byte 30.
        const QByteArray page = q(ascii::UserWritePage{0, {abPage}}.build());
        QCOMPARE(page.size(), 274);
        QCOMPARE(page.mid(6, 2), hex("01 00"));
        QCOMPARE(page.mid(30, 242), ff(242));
        QCOMPARE(page.right(2), hex("F6 A3"));
        QCOMPARE(q(ascii::UserWritePage{2, {}}.build()).mid(6, 2), hex("01 02"));
        QCOMPARE(ascii::UserWritePage::parse(view(page))->pageIndex, std::uint16_t(0));
        // Five users leave 0xFF in bytes 118-271.
        const QByteArray five = q(ascii::UserWritePage{0, std::vector<UserRecord>(5, abPage)}.build());
        // Five records end at 8 + 5 × 22 = 118, so bytes 118 to 271 (154 bytes) stay 0xFF.
        QCOMPARE(five.mid(118, 154), ff(154));
    }

    // The frame length comes from the KX1 flag and the module letter. With KX1, D gives 490, N
    // gives 410, and S or any other letter gives 394. Without KX1 it is 396. The template space is
    // the frame minus 10 bytes (3 header bytes, a 4-byte card, 1 ordinal byte and 2 CRC bytes), so
    // 396 leaves 2 zero bytes after a 384-byte template.
    void fingerWrites_data()
    {
        QTest::addColumn<bool>("kx1");
        QTest::addColumn<char>("module");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("templ");
        QTest::newRow("KX1 D") << true << 'D' << 490 << 480;
        QTest::newRow("KX1 N") << true << 'N' << 410 << 400;
        QTest::newRow("KX1 S") << true << 'S' << 394 << 384;
        QTest::newRow("KX1 other") << true << 'X' << 394 << 384;
        QTest::newRow("no (KX1, D") << false << 'D' << 396 << 384;
    }
    void fingerWrites()
    {
        QFETCH(bool, kx1);
        QFETCH(char, module);
        QFETCH(int, frame);
        QFETCH(int, templ);
        const std::size_t length = FingerWriteRequest::frameLengthFor(kx1, module);
        QCOMPARE(int(length), frame);
        // A longer template is cut to what the frame holds; nothing is written past it.
        const QByteArray f = q(FingerWriteRequest{1, cardInTextOrder("12AB34"), 2, Bytes(600, 0x5A), length}.build());
        QCOMPARE(f.size(), frame);
        QCOMPARE(f.left(8), hex("41 01 94 12AB3400 02"));
        QCOMPARE(f.mid(8, templ), QByteArray(templ, 0x5A));
        // The bytes between the template and the CRC are zero: none for the KX1 rows, two for the
        // 396-byte frame.
        QCOMPARE(f.mid(8 + templ, frame - 10 - templ), QByteArray(frame - 10 - templ, '\0'));
        QVERIFY(ByteCommandFrame::crcOk(view(f)));
        QCOMPARE(RequestLengthTable::byteFamily(view(f)), std::optional<std::size_t>(frame));
        const auto parsed = FingerWriteRequest::parse(view(f));
        QVERIFY(parsed);
        QCOMPARE(int(parsed->ordinal), 2);
        QCOMPARE(int(parsed->templ.size()), templ);

        // The ASCII frame: 384 bytes, or 480 for a "(KX1" version; a short template filled with 0.
        const QByteArray a = q(ascii::FingerWriteRequest{cardInTextOrder("12AB34"), Bytes(templ == 480 ? 480 : 384, 7)}.build());
        QCOMPARE(a.size(), templ == 480 ? 492 : 396);
        QCOMPARE(a.mid(6, 4), hex("12AB3400"));
        QCOMPARE(RequestLengthTable::asciiFamily(view(a)), std::optional<std::size_t>(a.size()));
        QCOMPARE(ascii::FingerWriteRequest::parse(view(a))->templ.size(), std::size_t(templ == 480 ? 480 : 384));
    }

    // Device 3 and non-zero slots are used so the table cannot rely on device 1 or on zero fields
    // to measure a frame.
    void lengths_data()
    {
        QTest::addColumn<QByteArray>("frame");
        const UserRecord r = UserRecordBlock::emptySlot();
        QTest::newRow("0x66") << q(memoryCountRequest(3));
        QTest::newRow("0x71") << q(userFormatRequest(3));
        QTest::newRow("0x91") << q(fingerEraseRequest(3));
        QTest::newRow("0x72") << q(UserReadRequest{3, 0x72, 7}.build());
        QTest::newRow("0x73") << q(UserReadRequest{3, 0x73, 7}.build());
        QTest::newRow("0x75") << q(UserWriteRequest{3, 0x75, 7, {r}}.build());
        QTest::newRow("0x76") << q(UserWriteRequest{3, 0x76, 20, {r}}.build());
        QTest::newRow("0x92") << q(CardRequest{3, 0x92, 0x11223344}.build());
        QTest::newRow("0x95") << q(CardRequest{3, 0x95, 0x11223344}.build());
        QTest::newRow("0x93") << q(FingerReadRequest{3, 0x11223344, 1}.build());
        QTest::newRow("ONE_WR") << q(ascii::OneWriteRequest{3, r}.build());
        QTest::newRow("USE_WR") << q(ascii::UserWritePage{3, {r}}.build());
    }
    void lengths()
    {
        QFETCH(QByteArray, frame);
        // Byte-family requests begin with 'A' (0x41). The ASCII names here start with other
        // letters, so the first byte chooses the table and the CRC check.
        const bool byte = frame.at(0) == 'A';
        const auto length = byte ? RequestLengthTable::byteFamily(view(frame)) : RequestLengthTable::asciiFamily(view(frame));
        QCOMPARE(length, std::optional<std::size_t>(frame.size()));
        QVERIFY(byte ? ByteCommandFrame::crcOk(view(frame)) : AsciiCommandFrame::crcOk(view(frame)));
    }

    // Each parser checks the command byte or name and the length. A frame of another request, or a
    // truncated one, gives an empty optional. parsePlainRequest gives back the device when the
    // command matches.
    void parsersRefuseOthers()
    {
        const QByteArray counts = q(memoryCountRequest(3));
        QCOMPARE(parsePlainRequest(view(counts), 0x66), std::optional<Byte>(3));
        QVERIFY(!parsePlainRequest(view(counts), 0x71));
        QVERIFY(!UserReadRequest::parse(view(counts)));
        // A 0x93 frame also carries a finger ordinal after the card, and a 0x92 frame lacks it, so
        // each parser refuses the other's frame.
        QVERIFY(!CardRequest::parse(view(q(FingerReadRequest{3, 1, 1}.build()))));
        QVERIFY(!FingerReadRequest::parse(view(q(CardRequest{3, 0x92, 1}.build()))));
        QVERIFY(!FingerWriteRequest::parse(view(q(FingerWriteRequest{1, 1, 1, {}, 394}.build()).left(393))));
        QVERIFY(ascii::isPlainRequest(view(q(ascii::userReadStart())), ascii::kUserReadStart));
        QVERIFY(!ascii::isPlainRequest(view(q(ascii::userReadStop())), ascii::kUserReadStart));
        QCOMPARE(ascii::parseCardRequest(view(q(ascii::cardRequest(ascii::kFingerDelete, 0x0012AB34))), ascii::kFingerDelete),
                 std::optional<std::uint32_t>(0x0012AB34));
        // The card is read only under the expected name: an FNG_DE frame is refused when FNG_RD is
        // asked for.
        QVERIFY(!ascii::parseCardRequest(view(q(ascii::cardRequest(ascii::kFingerDelete, 1))), ascii::kFingerRead));
        QVERIFY(!ascii::OneWriteRequest::parse(view(q(ascii::userCountRequest()))));
        QVERIFY(!ascii::UserWritePage::parse(view(q(ascii::OneWriteRequest{}.build()))));
    }
};

// No QApplication is created, so these tests use no event loop or widgets.
QTEST_APPLESS_MAIN(TstRegRequests)
#include "tst_regrequests.moc"
