// The replies of the registration dialogue, both families: byte vectors of what a terminal
// builds, what the parsers read back and refuse, the lengths by which a link completes them,
// the request lengths a terminal collects by, and what the communication log shows of them.
#include "proto/Hex.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "link/proto/PrivateFrames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/ReplyLength.h"

#include <QTest>

using namespace proto;
using testhex::bytes;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// The frame with its CRC sealed in the family's order.
QByteArray sealed(const char* text, CrcOrder order)
{
    Bytes b = bytes(hex(text));
    // Adds two bytes of room at the end for the CRC that putCrc writes, so the hex text is given
    // without it.
    b.resize(b.size() + 2);
    putCrc(b, order);
    return q(b);
}

// Fills n bytes counting up from seed, so templ(3) is 01 02 03. A parsed template can then be
// compared byte for byte with what was built, and a shifted copy would not match.
Bytes templ(std::size_t n, Byte seed = 1)
{
    Bytes t(n);
    for (std::size_t i = 0; i < n; ++i)
        t[i] = Byte(seed + i);
    return t;
}

} // namespace

// Each slot ending in _data fills rows that QtTest feeds, one at a time, to the slot of the same
// name without the suffix.
class TstRegProto : public QObject {
    Q_OBJECT
private slots:
    // --- Byte family -------------------------------------------------------------------------

    void byteVectors_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected"); // without the CRC
        // Counts go out as little-endian 32-bit words: 45 becomes 2D000000, 7 becomes 07000000 and
        // 0x0102 becomes 02010000. Four zero bytes sit between the second and third count, and 24
        // zero bytes follow. The reply opens with 42, then the first constructor argument, then
        // the command 0x66.
        QTest::newRow("counts") << q(MemoryCountReply{1, 45, 7, 0x0102}.build())
                                << hex("42 01 66 2D000000 07000000") + QByteArray(4, '\0') + hex("02010000")
                                       + QByteArray(24, '\0');
        // 20 is 0x14, so the record number reads 14000000, and the status byte 03 follows it.
        QTest::newRow("read error") << q(UserReadError{1, 0x73, 20}.build()) << hex("42 01 73 14000000 03");
        // 300 is 0x12C, written low byte first as 2C010000.
        QTest::newRow("write ack") << q(UserWriteAck{2, 0x76, 300}.build()) << hex("42 02 76 2C010000 01");
        // The card number goes out high byte first as 0012AB34, unlike the little-endian counts
        // above.
        QTest::newRow("finger count") << q(FingerCountReply{1, 0x0012AB34, 3}.build()) << hex("42 01 92 0012AB34 03");
        // With no template, the reply ends in the finger byte and a single 00.
        QTest::newRow("no template") << q(FingerTemplateReply{1, 0x0012AB34, 4, {}}.build()) << hex("42 01 93 0012AB34 04 00");
        QTest::newRow("template written") << q(FingerWriteReply{1, 0x0012AB34, 2, 1}.build()) << hex("42 01 94 0012AB34 02 01");
        QTest::newRow("delete confirmed") << q(FingerDeleteAck{1, 0x0012AB34}.build()) << hex("42 01 95 0012AB34 01");
        // The BCD clock bytes come back in the reply exactly as read.
        QTest::newRow("clock") << q(ClockReadReply{1, *BcdClock::read(bytes(hex("240109070503")))}.build())
                               << hex("42 01 63 240109070503");
    }
    void byteVectors()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // The last two bytes are the CRC: they are cut off for the comparison and checked on their
        // own by the byte family's crcOk.
        QCOMPARE(built.left(built.size() - 2), expected);
        QVERIFY(ByteCommandFrame::crcOk(view(built)));
    }

    void userPages()
    {
        // Two records of 0x81, while a page has room for twenty.
        Bytes records(2 * kUserRecordSize, 0x81);
        const QByteArray page = q(UserPageReply{1, 0x73, 40, records}.build());
        // 449 = 7 header bytes + 20 records of 22 bytes + 2 CRC bytes, even though only two
        // records were given.
        QCOMPARE(page.size(), 449);
        // The first record number, 40, sits at offset 3 as little-endian 28000000.
        QCOMPARE(page.mid(3, 4), hex("28000000"));
        // Places after the records given are empty slots.
        QCOMPARE(page.mid(7 + 2 * 22, 22), hex("80 FFFFFFFF 20202020202020202020 FFFFFFFFFFFFFF"));
        const auto parsed = UserPageReply::parse(view(page));
        QVERIFY(parsed);
        QCOMPARE(parsed->first, 40u);
        QCOMPARE(parsed->records.size(), std::size_t(440));
        QCOMPARE(parsed->records[0], Byte(0x81));

        // Under command 0x72 the reply carries a single record: 31 = 7 + 22 + 2, so only one of
        // the two records given fits.
        const QByteArray one = q(UserPageReply{1, 0x72, 7, records}.build());
        QCOMPARE(one.size(), 31);
        QCOMPARE(UserPageReply::parse(view(one))->records.size(), std::size_t(22));
        // The error answer is no page, and a page no error answer.
        QVERIFY(!UserPageReply::parse(view(q(UserReadError{1, 0x73, 40}.build()))));
        QVERIFY(!UserReadError::parse(view(page)));
        // The error reply's number comes back as first, here 9 under command 0x72.
        QCOMPARE(UserReadError::parse(view(q(UserReadError{1, 0x72, 9}.build())))->first, 9u);
        // A short page is refused.
        QVERIFY(!UserPageReply::parse(view(page.left(448))));
    }

    void templatesBySize_data()
    {
        QTest::addColumn<char>("module");
        QTest::addColumn<int>("size");
        // The template is the frame less 10 bytes: 384 for S, 400 for N and 480 for D. The ten
        // bytes are 42, the first argument, 0x93, four card bytes, the finger byte and two CRC
        // bytes. The row with no module takes S's size.
        QTest::newRow("S") << 'S' << 394;
        QTest::newRow("N") << 'N' << 410;
        QTest::newRow("D") << 'D' << 490;
        QTest::newRow("none") << '\0' << 394;
    }
    void templatesBySize()
    {
        QFETCH(char, module);
        QFETCH(int, size);
        // The template is built at exactly the module's size, so the frame length depends on the
        // module alone.
        const Bytes t = templ(fingerTemplateSize(module));
        const QByteArray frame = q(FingerTemplateReply{1, 0x0012AB34, 2, t}.build());
        QCOMPARE(frame.size(), size);
        QCOMPARE(int(FingerTemplateReply::sizeFor(module)), size);
        const auto parsed = FingerTemplateReply::parse(view(frame), module);
        QVERIFY(parsed);
        QCOMPARE(parsed->card, 0x0012AB34u);
        QCOMPARE(parsed->finger, Byte(2));
        // Below, the frame is parsed under a letter with another size: N for D, and D for every
        // other row. The no-module row is completed as 'S', which shares its 394 bytes.
        QVERIFY(parsed->templ == t);
        // Under another module the length does not fit.
        QVERIFY(!FingerTemplateReply::parse(view(frame), module == 'D' ? 'N' : 'D'));
        // The link completes it by the same module letter.
        QCOMPARE(ReplyLengthTable::arrival(view(frame), module == '\0' ? 'S' : module), std::optional<std::size_t>(size));
    }

    void statusReplies()
    {
        // Each status command gets a confirm reply carrying 0x1F. parseStatusReply returns that
        // status only when the command byte matches, so command + 1 yields nothing.
        for (Byte command : {Byte(0x71), Byte(0x62), Byte(0x64), Byte(0x91)}) {
            const QByteArray f = q(confirmReply(1, command, 0x1F));
            QCOMPARE(parseStatusReply(view(f), command), std::optional<Byte>(0x1F));
            QVERIFY(!parseStatusReply(view(f), Byte(command + 1)));
        }
        // cardTextAt renders the four bytes at the offset as upper-case hex text. With only three
        // bytes left it gives an empty string, and le32At likewise gives 0.
        QCOMPARE(cardTextAt(view(hex("42 01 95 0012AB34")), 3), std::string("0012AB34"));
        QCOMPARE(cardTextAt(view(hex("42 01 95 0012AB")), 3), std::string());
        QCOMPARE(le32At(view(hex("42 01 73 2C0100")), 3), 0u);
    }

    // --- ASCII family ------------------------------------------------------------------------

    void asciiVectors_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected"); // without the CRC
        // Status replies append two letters to the six-letter name. Counts go out as 16-bit words,
        // high byte first: 1234 is 04D2 and 256 is 0100, the reverse of the byte family's order.
        QTest::newRow("format started") << q(ascii::statusReply("USE_FM", "ST")) << QByteArray("USE_FMST");
        QTest::newRow("user count") << q(ascii::countReply("USE_CT", 1234)) << QByteArray("USE_CT") + hex("04D2");
        QTest::newRow("fingerprint count") << q(ascii::countReply("FNG_CT", 256)) << QByteArray("FNG_CT") + hex("0100");
        // The page number 0x0102 goes high byte first, followed by the two status letters.
        QTest::newRow("page written") << q(ascii::userWriteReply(0x0102, "OK")) << QByteArray("USE_WR") + hex("0102") + "OK";
        QTest::newRow("one user") << q(ascii::oneWriteReply(7, "FA")) << QByteArray("ONE_WR") + hex("0007") + "FA";
        QTest::newRow("template written") << q(ascii::cardStatusReply("FNG_WR", 0x0012AB34, "FU"))
                                          << QByteArray("FNG_WR") + hex("0012AB34") + "FU";
        // With no template, the card is followed by two zero bytes.
        QTest::newRow("no template") << q(ascii::fingerReadReply(0x0012AB34, 0, 0, {}))
                                     << QByteArray("FNG_RD") + hex("0012AB34 0000");
        // The end of a read carries nothing after its eight letters.
        QTest::newRow("end of a read") << q(ascii::userReadEnd()) << QByteArray("USE_RDEN");
    }
    void asciiVectors()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // The ASCII family's own crcOk checks the last two bytes.
        QCOMPARE(built.left(built.size() - 2), expected);
        QVERIFY(AsciiCommandFrame::crcOk(view(built)));
    }

    void fingerReads_data()
    {
        QTest::addColumn<int>("templateSize");
        QTest::addColumn<int>("length");
        // The length is the template size plus 14: six name letters, four card bytes, two count
        // bytes and two CRC bytes.
        QTest::newRow("none") << 0 << 14;
        QTest::newRow("384") << 384 << 398;
        QTest::newRow("480") << 480 << 494;
    }
    void fingerReads()
    {
        QFETCH(int, templateSize);
        QFETCH(int, length);
        const Bytes t = templ(std::size_t(templateSize), 7);
        const QByteArray frame = q(ascii::fingerReadReply(0x0012AB34, 3, 2, t));
        QCOMPARE(frame.size(), length);
        const auto read = ascii::parseFingerRead(view(frame));
        QVERIFY(read);
        QCOMPARE(read->card, std::string("0012AB34"));
        QCOMPARE(int(read->templ.size()), templateSize);
        // The count 3 passed in comes back only with a template; the "none" row reads count 0.
        QCOMPARE(read->count, Byte(templateSize ? 3 : 0));
        // A frame one byte short is refused.
        QVERIFY(!ascii::parseFingerRead(view(frame.left(length - 1))));
        // The kit's table completes it from its own bytes, in any pieces; what follows is the next.
        FrameAssembler a(asciiReplyRule(), kReceiveCapacity, 1000);
        // The second frame is the 14-byte empty reply for the next card.
        const QByteArray two = frame + q(ascii::fingerReadReply(0x0012AB35, 0, 0, {}));
        std::vector<Bytes> out;
        // The five-byte pieces straddle the boundary. In the 384 row, 398 + 14 = 412 bytes, and
        // the piece from offset 395 holds the first frame's last three bytes and the next frame's
        // first two.
        for (qsizetype i = 0; i < two.size(); i += 5)
            for (Bytes& f : a.push(view(two.mid(i, 5))).frames)
                out.push_back(std::move(f));
        QCOMPARE(out.size(), std::size_t(2));
        QCOMPARE(q(out[0]), frame);
        QCOMPARE(out[1].size(), std::size_t(14));
        // Nothing is left half collected after the second frame.
        QVERIFY(!a.collecting());
    }

    void userReadPagesAndTheirEnd()
    {
        // Five records, while a page holds twelve (264 / 22).
        Bytes records(5 * kUserRecordSize, 0x81);
        const QByteArray page = q(ascii::userReadPage(records));
        // 274 = the 8 letters "USE_RDPG" + 264 record bytes + 2 CRC bytes.
        QCOMPARE(page.size(), 274);
        QCOMPARE(page.left(8), QByteArray("USE_RDPG"));
        // The room after the five records is filled with 0xFF.
        QCOMPARE(page.mid(8 + 5 * 22, 264 - 5 * 22), QByteArray(264 - 5 * 22, char(0xFF)));
        // The full length is known from the page's opening letters alone.
        QCOMPARE(AsciiReplyTable::arrival(view(page)), std::optional<std::size_t>(274));
        // The end, and the letters still to come, are left to quiet time.
        QVERIFY(!AsciiReplyTable::arrival(view(q(ascii::userReadEnd()))));
        QVERIFY(!AsciiReplyTable::arrival(view(QByteArray("USE_RD"))));
        // countAt6 reads the 16-bit count at offset 6, high byte first.
        QCOMPARE(ascii::countAt6(view(q(ascii::countReply("USE_CT", 0x04D2)))), std::optional<std::uint16_t>(1234));
        // The explicit length 10 keeps the 0x00 inside the literal, so the letters at offset 8 are
        // "OK".
        QCOMPARE(ascii::lettersAt(view(QByteArray("USE_WR\x01\x00OK", 10)), 8), std::string("OK"));
        // This literal stops at seven bytes, so nothing sits at offset 8 and the result is empty.
        QCOMPARE(ascii::lettersAt(view(QByteArray("USE_WR\x01")), 8), std::string());
    }

    // --- Requests as a terminal collects them ---------------------------------------------------

    void requestLengths_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("length");
        // A byte request is its data plus five bytes: 0x66 without data is 5, and 0x73 with four
        // bytes is 9. For 0x94, card, finger and t template bytes give t + 10.
        const auto byteReq = [](int command, const QByteArray& data = {}) {
            return q(ByteCommandFrame::request(1, Byte(command), bytes(data)));
        };
        QTest::newRow("0x66") << byteReq(0x66) << 5;
        QTest::newRow("0x73") << byteReq(0x73, hex("14000000")) << 9;
        QTest::newRow("0x93") << byteReq(0x93, hex("0012AB34 01")) << 10;
        QTest::newRow("0x76") << byteReq(0x76, QByteArray(444, '\x81')) << 449;
        QTest::newRow("0x75") << byteReq(0x75, QByteArray(26, '\x81')) << 31;
        QTest::newRow("0x62") << byteReq(0x62, QByteArray(400, ' ')) << 405;
        // Row names carry the full length, for example "0x94 394" for t = 384.
        for (int t : {384, 386, 400, 480})
            QTest::newRow(qPrintable(QString("0x94 %1").arg(t + 10)))
                << byteReq(0x94, hex("0012AB34 01") + QByteArray(t, '\x55')) << t + 10;
        // An ASCII request is six name letters, the data and two CRC bytes, so "START" gives 13
        // and "STOP" gives 12.
        const auto asc = [](const char* name, const QByteArray& data = {}) {
            return q(AsciiCommandFrame::build(name, bytes(data)));
        };
        QTest::newRow("USE_CT") << asc("USE_CT") << 8;
        QTest::newRow("FNG_FM") << asc("FNG_FM") << 8;
        QTest::newRow("FNG_RD") << asc("FNG_RD", hex("0012AB34")) << 12;
        QTest::newRow("USE_RDSTART") << asc("USE_RD", "START") << 13;
        QTest::newRow("USE_RDSTOP") << asc("USE_RD", "STOP") << 12;
        QTest::newRow("ONE_WR") << asc("ONE_WR", QByteArray(24, '\x81')) << 32;
        QTest::newRow("USE_WR") << asc("USE_WR", QByteArray(266, '\x81')) << 274;
        QTest::newRow("FNG_WR 396") << asc("FNG_WR", QByteArray(388, '\x11')) << 396;
        QTest::newRow("FNG_WR 492") << asc("FNG_WR", QByteArray(484, '\x11')) << 492;
    }
    void requestLengths()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, length);
        QCOMPARE(request.size(), length);
        // Byte-family requests open with 'A', so the first byte picks the rule.
        const bool byteFamily = request.at(0) == 'A';
        LengthRule rule = byteFamily ? byteRequestRule() : asciiRequestRule();
        FrameAssembler a(rule, 1024, 1000);
        // The request sent twice back to back must come out as two frames, the first equal to the
        // request. The rule therefore has to stop at the exact length and not swallow the next
        // frame.
        const auto arrival = a.push(view(request + request));
        QCOMPARE(arrival.frames.size(), std::size_t(2));
        QCOMPARE(q(arrival.frames[0]), request);
    }

    // --- The communication log ---------------------------------------------------------------

    void privateRepliesAreSummed_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("detail");
        // A page starting at record 0, filled with all twenty records.
        const QByteArray page = q(UserPageReply{1, 0x73, 0, Bytes(440, 0x81)}.build());
        // Long private replies are summed as command, length and CRC state instead of being shown
        // byte by byte.
        QTest::newRow("0x73 page") << page << "Cmd=73 Len=449 CRC OK";
        QTest::newRow("0x93 template") << q(FingerTemplateReply{1, 1, 1, templ(384)}.build()) << "Cmd=93 Len=394 CRC OK";
        QTest::newRow("FNG_RD") << q(ascii::fingerReadReply(1, 1, 1, templ(384))) << "Cmd=FNG_RD Len=398 CRC OK";
        // The ASCII page is named by its six-letter command USE_RD, and a single record still
        // makes the full 274-byte page.
        QTest::newRow("USE_RDPG") << q(ascii::userReadPage(Bytes(22, 0x81))) << "Cmd=USE_RD Len=274 CRC OK";
        // A short byte-family reply, sealed low byte first, is logged as the hex dump of the whole
        // frame.
        QTest::newRow("counts are shown") << sealed("42 01 92 0012AB34 03", CrcOrder::LowFirst)
                                          << QString::fromStdString(hexDump(bytes(sealed("42 01 92 0012AB34 03",
                                                                                            CrcOrder::LowFirst))));
    }
    void privateRepliesAreSummed()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, detail);
        // The log line for the frame must match the expected text exactly.
        QCOMPARE(QString::fromStdString(frameLogDetail(view(frame))), detail);
    }
};

// QTEST_MAIN supplies main, which runs each test slot above.
QTEST_MAIN(TstRegProto)
#include "tst_regproto.moc"
