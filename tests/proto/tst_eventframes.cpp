// The stored-event commands of both families and their replies, against the byte vectors the
// terminals speak.
#include "proto/Hex.h"
#include "proto/Samples.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/EventFrames.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/ReplyLength.h"

#include <QTest>

using namespace proto;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// Stands for a length the reply table leaves undecided, so the int column can hold it beside real
// lengths.
constexpr int kNone = -1;

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// An ASCII frame of these letters (six for the command, the rest data) and data bytes, with its
// CRC, high byte first.
QByteArray asciiFrame(const char* letters, const QByteArray& data = {})
{
    // Letters past the sixth move into the data, so asciiFrame("EVT_FMST") builds command "EVT_FM"
    // with data "ST"; build is given only the first six letters as the command.
    const QByteArray all = QByteArray(letters).mid(6) + data;
    return q(AsciiCommandFrame::build(std::string_view(letters, 6), view(all)));
}

} // namespace

// Data-driven Qt tests: each slot ending in _data adds named rows, and the slot of the same name
// runs once per row, reading its columns with QFETCH.
class TstEventFrames : public QObject {
    Q_OBJECT

private slots:
    void builtFrames_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("count request") << q(eventCountRequest(1)) << hex("41 01 66 CC 15");
        QTest::newRow("erase request") << q(eventEraseRequest(1)) << hex("41 01 81 05 98");
        // Page 980 is 0x03D4, so the page field reads D4 03 00 00, low byte first, before the two
        // CRC bytes.
        QTest::newRow("read page 980") << q(EventReadRequest{1, cmd::kEventReadPage, 980}.build())
                                       << hex("41 01 83 D4 03 00 00 8D D7");
        // The count 1000 is 0x03E8 and sits as E8 03 00 00 after four zero bytes; 32 zero bytes
        // and the CRC follow, 45 bytes in all.
        QTest::newRow("count reply 1000") << q(MemoryCountReply{1, 0, 1000, 0}.build())
                                          << hex("42 01 66 00 00 00 00 E8 03 00 00") + zeros(32) + hex("A9 AB");
        QTest::newRow("erase finished") << q(EventEraseReply{1, EventEraseReply::kFinished}.build())
                                        << hex("42 01 81 01 4C 8C");
        // The EVT_CT request is six letters and two CRC bytes, 8 bytes with no data.
        QTest::newRow("EVT_CT") << q(ascii::eventCount()) << hex("45 56 54 5F 43 54 7E 7D");
        // The ASCII family writes numbers high byte first: 25 is 0x19, so the reply's data is 00
        // 19.
        QTest::newRow("EVT_CT reply 25") << q(ascii::eventCountReply(25)) << asciiFrame("EVT_CT", hex("00 19"));
        // eventRead(n) puts 08 and then the page number after the letters; pages 0 and 1 differ
        // only in that byte and the CRC.
        QTest::newRow("EVT_RD page 0") << q(ascii::eventRead(0)) << hex("45 56 54 5F 52 44 08 00 23 B5");
        QTest::newRow("EVT_RD page 1") << q(ascii::eventRead(1)) << hex("45 56 54 5F 52 44 08 01 33 94");
        // Page 255 checks the top value of the single page byte against the helper rather than a
        // fixed vector.
        QTest::newRow("EVT_RD page 255") << q(ascii::eventRead(255)) << asciiFrame("EVT_RD", hex("08 FF"));
        QTest::newRow("EVT_FM") << q(ascii::eventFormat()) << asciiFrame("EVT_FM");
        // The status letters travel as data after the six command letters, so the status reply is
        // the same frame as the letters EVT_FMST with a CRC.
        QTest::newRow("EVT_FMST") << q(ascii::eventStatusReply(ascii::kEventFormat, "ST")) << asciiFrame("EVT_FMST");
        QTest::newRow("NET_ON device 1") << q(ascii::netOn(1)) << hex("4E 45 54 5F 4F 4E 01 F4 EA");
    }
    void builtFrames()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Comparing the spaced hex text rather than raw bytes makes a failing row print readable
        // vectors.
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    void countReplyTail()
    {
        // The count reply of 25 events ends in 00 19 and the CRC 07 74.
        QVERIFY(q(ascii::eventCountReply(25)).endsWith(hex("00 19 07 74")));
        // The NET reply ends with the device byte 01, two reply letters and its CRC.
        QVERIFY(q(ascii::netReply(ascii::kNetOn, 1)).endsWith(hex("01 4F 4B 67 3C")));
    }

    // Each row names the one parser that must accept the frame, or "none"; the other three must
    // refuse it, and number is the field the accepting parser reads.
    void byteRepliesParse_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("number");
        const QByteArray count = hex("42 01 66 00 00 00 00 E8 03 00 00") + zeros(32) + hex("A9 AB");
        QTest::newRow("count") << count << "count" << qint64(1000);
        // One byte short of the 45-byte count reply, so the count parser must refuse it.
        QTest::newRow("count cut short") << count.left(44) << "none" << qint64(-1);
        // Status 0 is the started erase and 1 the finished one, as the next row's vector shows.
        QTest::newRow("erase started") << q(EventEraseReply{1, 0}.build()) << "erase" << qint64(0);
        QTest::newRow("erase finished") << hex("42 01 81 01 4C 8C") << "erase" << qint64(1);
        const auto page = EventReadReply::page(1, 40, {samples::event(0x0A1B2C3D)});
        QTest::newRow("page") << q(page.build()) << "read" << qint64(40);
        QTest::newRow("one record") << q(EventReadReply::one(1, 7, samples::event(1)).build()) << "read" << qint64(7);
        QTest::newRow("read error") << q(EventReadError{1, cmd::kEventReadPage, 1000}.build()) << "error" << qint64(1000);
        // A page whose byte 7 happens to be 3 is a page: only the 10-byte answer is the error.
        QByteArray page3 = q(page.build());
        // Byte 7 set to 3 is how the 10-byte error answer marks itself; the CRC is rewritten low
        // byte first so that only the length tells this page from an error answer.
        page3[7] = 3;
        Bytes b = testhex::bytes(page3);
        putCrc(b, CrcOrder::LowFirst);
        QTest::newRow("page with byte 7 = 3") << q(b) << "read" << qint64(40);
        // 29 page bytes and two zero bytes make 31, the length of a one-record reply, yet under
        // the page command 0x83 and with zeros where the CRC belongs no parser takes it.
        QTest::newRow("page of 31 bytes with 0x83") << q(page.build()).left(29) + hex("00 00") << "none" << qint64(-1);
    }
    void byteRepliesParse()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, what);
        QFETCH(qint64, number);
        // Every parser sees every frame, which is how a row shows that exactly one, or none,
        // accepts it.
        const auto c = MemoryCountReply::parse(view(frame));
        const auto e = EventEraseReply::parse(view(frame));
        const auto r = EventReadReply::parse(view(frame));
        const auto x = EventReadError::parse(view(frame));
        QCOMPARE(c.has_value(), what == "count");
        QCOMPARE(e.has_value(), what == "erase");
        QCOMPARE(r.has_value(), what == "read");
        QCOMPARE(x.has_value(), what == "error");
        if (c)
            QCOMPARE(qint64(c->events), number);
        if (e)
            QCOMPARE(qint64(e->status), number);
        if (r)
            QCOMPARE(qint64(r->first), number);
        if (x)
            QCOMPARE(qint64(x->number), number);
    }

    void pageCarriesRecordsInOrder()
    {
        // Records are 22 bytes each: the second starts at offset 22, and offset 44 is the first
        // byte after the two.
        const auto rec = samples::event(0x0A1B2C3D, 0x01, {2023, 5, 17, 8, 30, 0});
        const auto page = EventReadReply::page(1, 0, {rec, rec});
        const auto parsed = EventReadReply::parse(page.build());
        QVERIFY(parsed);
        // 440 bytes are 20 slots of 22; with the 449-byte page frame that leaves 9 bytes of header
        // and CRC.
        QCOMPARE(parsed->records.size(), std::size_t(440));
        QCOMPARE(*StoredEventRecord::read(ByteView(parsed->records).subspan(22)), rec);
        // Slots after the events hold 0xFF bytes.
        QCOMPARE(int(parsed->records[44]), 0xFF);
        QCOMPARE(int(parsed->records.back()), 0xFF);
    }

    void asciiPage()
    {
        // A 274-byte ASCII page is six letters, the page word 08 and its index, twelve 22-byte
        // records (264 bytes) and two CRC bytes.
        const auto rec = samples::event(0x0A1B2C3D, 0x01, {2023, 5, 17, 8, 30, 0});
        const Bytes frame = ascii::EventPageReply::of(2, {rec}).build();
        QCOMPARE(frame.size(), ascii::EventPageReply::kSize);
        QVERIFY(AsciiCommandFrame::crcOk(frame));
        // As text: the page word at digits 13-16, the first record from digit 17.
        const std::string text = hexDump(frame);
        // hexDump writes two digits per byte, so 274 bytes become 548 characters and character
        // offset 12 is byte 6.
        QCOMPARE(text.size(), std::size_t(548));
        QCOMPARE(QString::fromStdString(text.substr(12, 4)), QStringLiteral("0802"));
        QCOMPARE(QString::fromStdString(text.substr(16, 44)),
                 QString::fromStdString(hexDump(rec.encode())));
        const auto parsed = ascii::EventPageReply::parse(frame);
        QVERIFY(parsed);
        QCOMPARE(parsed->pageIndex(), 2);
        QCOMPARE(parsed->records.size(), std::size_t(12 * 22));
        // One byte short of 274 is refused.
        QVERIFY(!ascii::EventPageReply::parse(ByteView(frame).first(273)));
        // Request and reply builders read back to the values they were given.
        QCOMPARE(ascii::parseEventRead(ascii::eventRead(255)), std::optional<int>(255));
        QCOMPARE(ascii::parseEventCountReply(ascii::eventCountReply(0x1234)), std::optional<std::uint16_t>(0x1234));
    }

    void classify_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        using K = ascii::EventReplyKind;
        // length is what the reply table gives for the frame exactly as shown; a TooShort kind can
        // still come with a known length, since the table decides from the letters alone.
        QTest::newRow("count") << q(ascii::eventCountReply(25)) << int(K::Count) << 10;
        QTest::newRow("format started") << asciiFrame("EVT_FMST") << int(K::FormatStarted) << 10;
        QTest::newRow("format ended") << asciiFrame("EVT_FMEN") << int(K::FormatEnded) << 10;
        QTest::newRow("format other") << asciiFrame("EVT_FMXX") << int(K::FormatUnknown) << 10;
        QTest::newRow("reading") << asciiFrame("EVT_RDPG") << int(K::Reading) << 10;
        QTest::newRow("read end") << asciiFrame("EVT_RDEN") << int(K::ReadEnded) << 10;
        // A real page is ReadUnknown: after EVT_RD come the page word's bytes, not one of the
        // status letter pairs.
        QTest::newRow("page") << q(ascii::EventPageReply::of(0, {}).build()) << int(K::ReadUnknown) << 274;
        // An unknown EVT operation has a kind but no length, so such a reply waits for quiet time.
        QTest::newRow("other operation") << asciiFrame("EVT_XXOK") << int(K::EventUnknown) << kNone;
        QTest::newRow("NET reply") << q(ascii::netReply(ascii::kNetOn, 1)) << int(K::NotEvent) << 11;
        QTest::newRow("short EVT") << QByteArray("EVT_CT\x01") << int(K::TooShort) << 10;
        // Seven bytes are too few to classify, yet the 08 after EVT_RD already fixes the length at
        // 274.
        QTest::newRow("EVT_RD page word") << QByteArray("EVT_RD\x08") << int(K::TooShort) << 274;
    }
    void classify()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, kind);
        QFETCH(int, length);
        QCOMPARE(int(ascii::classifyEventReply(view(frame))), kind);
        // Frame completion by the reply table.
        const auto n = AsciiReplyTable::arrival(view(frame));
        // An empty result is mapped to kNone so that both outcomes compare as plain ints.
        QCOMPARE(n ? int(*n) : kNone, length);
    }

    void requestLengths_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("length");
        // Byte-family requests are 'A', device, command and two CRC bytes; reads add four bytes of
        // page or record number, giving 9.
        QTest::newRow("0x66") << q(eventCountRequest(1)) << 5;
        QTest::newRow("0x81") << q(eventEraseRequest(1)) << 5;
        QTest::newRow("0x83") << q(EventReadRequest{1, cmd::kEventReadPage, 0}.build()) << 9;
        QTest::newRow("0x82") << q(EventReadRequest{1, cmd::kEventReadOne, 0}.build()) << 9;
        QTest::newRow("EVT_CT") << q(ascii::eventCount()) << 8;
        QTest::newRow("EVT_FM") << q(ascii::eventFormat()) << 8;
        QTest::newRow("EVT_RD") << q(ascii::eventRead(3)) << 10;
    }
    void requestLengths()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, length);
        QCOMPARE(request.size(), length);
        // Every byte-family row here starts with 'A' and every ASCII row with 'E', so the first
        // byte picks the rule.
        const auto rule = request.startsWith('A') ? byteRequestRule() : asciiRequestRule();
        // A terminal completes the request by its length, also when it arrives byte by byte.
        FrameAssembler a(rule);
        // Fed one byte at a time, the assembler must hold the bytes until the full length has come
        // and then hand out the whole request once.
        std::vector<Bytes> frames;
        for (char c : request) {
            const Byte b = Byte(c);
            for (auto& f : a.push(ByteView(&b, 1)).frames)
                frames.push_back(f);
        }
        QCOMPARE(int(frames.size()), 1);
        QCOMPARE(q(frames.front()), request);
    }

    void replyTableLengths_data()
    {
        // Each reply, built by its own class, must match its size, the length the table completes
        // it with for module 'S', and pass the completed-frame check.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("length");
        QTest::newRow("count") << q(MemoryCountReply{1, 0, 5, 0}.build()) << 45;
        QTest::newRow("erase") << hex("42 01 81 01 4C 8C") << 6;
        QTest::newRow("page") << q(EventReadReply::page(1, 0, {}).build()) << 449;
        QTest::newRow("one") << q(EventReadReply::one(1, 0, samples::event(1)).build()) << 31;
        QTest::newRow("error") << q(EventReadError{1, cmd::kEventReadPage, 0}.build()) << 10;
    }
    void replyTableLengths()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, length);
        QCOMPARE(frame.size(), length);
        // value_or(0) turns an undecided length into 0, which no row expects.
        QCOMPARE(int(ReplyLengthTable::completion(view(frame), 'S').value_or(0)), length);
        QVERIFY(ReplyLengthTable::completedFrameOk(view(frame), 'S'));
    }
};

// No application object is created; these checks need no event loop.
QTEST_APPLESS_MAIN(TstEventFrames)
#include "tst_eventframes.moc"
