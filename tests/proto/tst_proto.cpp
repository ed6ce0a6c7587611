// Terminal frames of both families, CRC-16, packed clocks, expected reply lengths, frame
// assembly, the byte-family replies and the finder packet, checked against the byte vectors
// the terminals speak.
#include "proto/Hex.h"
#include "proto/Samples.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/BcdClock.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Crc16.h"
#include "link/proto/FinderPacket.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "link/proto/OnlineFrames.h"
#include "link/proto/PrivateFrames.h"
#include "link/proto/ReplyLength.h"

#include <QTest>

using namespace proto;
using testhex::bytes;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// Stands for an undecided length; int(std::size_t(-1)) in the comparisons below comes out as -1 to
// match it.
constexpr int kNone = -1;

QByteArray finderSearchFrom192_168_0_15()
{
    FinderPacket p;
    p.serverAddress = "192.168.0.15";
    p.serverPort = 1500;
    p.dhcp = false;
    p.localAddress = "192.168.0.15";
    p.subnet = "255.255.255.0";
    p.gateway = "192.168.0.1";
    p.mode = finder::kServerMode; // neither mode option selected
    return q(*p.encode());
}

QByteArray finderSettingsWriteForDevice3()
{
    FinderPacket p;
    p.command = finder::kSettingsWrite;
    p.device = 3;
    p.serverAddress = "192.168.0.15";
    p.serverPort = 10000;
    p.localAddress = "192.168.0.201";
    p.subnet = "255.255.255.0";
    p.gateway = "192.168.0.1";
    p.mode = finder::kServerMode;
    return q(*p.encode());
}

// A 29-byte event reply: record type 0x80, signal 0x01, 2025-12-31 23:59:07, card 0012AB34.
RealTimeEventFrame sampleEvent(Byte sequence)
{
    // Device 1 with flag 1 and a record for card 0x0012AB34; the sequence byte lands at byte 26 of
    // the frame.
    return RealTimeEventFrame{1, 1, samples::event(0x0012AB34), sequence};
}

// A reply of `size` bytes with this command byte, its bytes 3 and 7 as given, and a good CRC.
// An ASCII-family frame: these letters, `size` bytes in all with the CRC, the bytes after the
// letters counting up from 1.
QByteArray asciiFrame(const char* letters, int size)
{
    // All but the last two bytes are filled, leaving the CRC slot: for "CFG_RD" byte 6 gets 1,
    // byte 7 gets 2 and so on, the Byte cast wrapping the count to 0 at byte 261.
    Bytes f(std::size_t(size), 0);
    const std::string_view l(letters);
    for (std::size_t i = 0; i < f.size() - 2; ++i)
        f[i] = i < l.size() ? Byte(l[i]) : Byte(i - l.size() + 1);
    putCrc(f, CrcOrder::HighFirst);
    return q(f);
}

// size must be at least 3, since bytes 0 to 2 are written unconditionally; bytes 3 and 7 are set
// only when the frame reaches them, and the CRC goes low byte first as in the byte family.
QByteArray reply(Byte command, int size, Byte byte3 = 0, Byte byte7 = 0)
{
    Bytes f(std::size_t(size), 0);
    f[0] = 'B';
    f[1] = 1;
    f[2] = command;
    if (size > 3)
        f[3] = byte3;
    if (size > 7)
        f[7] = byte7;
    putCrc(f, CrcOrder::LowFirst);
    return q(f);
}

} // namespace

// Each group below pairs a _data slot of rows with the slot that runs once per row.
class TstProto : public QObject {
    Q_OBJECT
private slots:
    // The card check's ONLINE frames: what a reply is by its count and letters, the "DAT"
    // record with its CRC, and the texts shown of a record.
    void onlineFrames()
    {
        // The 35-byte DAT frame is six letters, device, three letters, a 22-byte record (type,
        // signal, six clock bytes, four card bytes, ten zeros) and the sequence byte before the
        // CRC.
        StoredEventRecord card;
        card.recordType = 0x81;
        card.signalCode = 0x09;
        card.clock = *BcdClock::read(view(hex("23 05 17 08 30 00")));
        card.card = 0x0A1B2C3D;
        const QByteArray dat = q(OnlineData{1, card, 5}.build());
        QCOMPARE(dat, hex("4F 4E 4C 49 4E 45 01 44 41 54 81 09 23 05 17 08 30 00 0A 1B 2C 3D"
                          "00 00 00 00 00 00 00 00 00 00 05 BD F0"));
        QCOMPARE(onlineReplyKind(view(dat)), OnlineReply::Data);
        const auto parsed = OnlineData::parse(view(dat));
        QVERIFY(parsed);
        QCOMPARE(parsed->sequence, Byte(5));
        QCOMPARE(QString::fromStdString(parsed->record.cardText()), QString("0A1B2C3D"));
        QVERIFY(isPresentedCard(parsed->record));
        QByteArray bad = dat;
        // Byte 34 is the last CRC byte: the kind still reads Data, since it comes from the count
        // and letters, but parse checks the CRC and refuses.
        bad[34] = char(bad[34] ^ 1);
        QCOMPARE(onlineReplyKind(view(bad)), OnlineReply::Data);
        QVERIFY(!OnlineData::parse(view(bad)));
        QVERIFY(!OnlineData::parse(view(dat.left(34))));
        // "EPY" is told by count and letters alone, its CRC untested; 13 bytes are no frame.
        QByteArray epy = q(onlineFrame(1, online::kEmpty));
        epy[11] = char(epy[11] ^ 1);
        QCOMPARE(onlineReplyKind(view(epy)), OnlineReply::Empty);
        QCOMPARE(onlineReplyKind(view(epy + '\0')), OnlineReply::None);
        // The RDT poll is a request, so as a reply it has no kind.
        QCOMPARE(onlineReplyKind(view(q(onlineFrame(1, online::kPoll)))), OnlineReply::None);
        // The event line of any other record, BCD digits as they stand.
        StoredEventRecord other = card;
        other.signalCode = 0x01;
        QVERIFY(!isPresentedCard(other));
        // The line is date, time, two spaces and the signal code as two hex digits.
        QCOMPARE(QString::fromStdString(eventLine(other)), QString("2023-05-17 08:30:00  01"));
        // Year byte 13 shows as 2013.
        other.clock = *BcdClock::read(view(hex("13 05 07 08 59 30")));
        other.signalCode = 0x0A;
        QCOMPARE(QString::fromStdString(eventLine(other)), QString("2013-05-07 08:59:30  0A"));
        // The terminal's side: "RDT" and "ACK" are 12 bytes once their letters are in.
        QCOMPARE(RequestLengthTable::asciiFamily(view(q(onlineFrame(1, online::kPoll)).left(10))), std::optional<std::size_t>(12));
        QCOMPARE(onlineRequestLetters(view(q(onlineFrame(1, online::kAck)))), std::optional<std::string>("ACK"));
        // EPY is a reply, so it yields no request letters.
        QVERIFY(!onlineRequestLetters(view(epy)));
        // Both acknowledgements read back with their command byte.
        QCOMPARE(SignalAck::parse(view(q(SignalAck::ofWord("NEXT", 0, 5).build())))->command, cmd::kSignalNext);
        // The NEXT acknowledgement is 6 bytes: 'A', device, command, sequence and two CRC bytes.
        QCOMPARE(RequestLengthTable::byteFamily(view(q(SignalAck::ofWord("NEXT", 0, 5).build()))), std::optional<std::size_t>(6));
    }

    // --- CRC-16 ----------------------------------------------------------------------------

    void crcOfCheckString()
    {
        // The two trailing 0xAA bytes fill the CRC slot and do not enter the sum; over the nine
        // digits the result is 0x31C3, high byte in crc[0].
        const QByteArray frame = QByteArray("123456789") + QByteArray(2, '\xAA');
        const CrcResult crc = Crc16Calc(view(frame));
        QCOMPARE(crc[0], Byte(0x31));
        QCOMPARE(crc[1], Byte(0xC3));
    }

    void crcTableIsTheXmodemTable()
    {
        const CrcTable& table = Crc16TableInit();
        // Entry 1 is the polynomial 0x1021 itself: the single set bit reaches the top only on the
        // eighth shift, which XORs the polynomial in once.
        QCOMPARE(table[1], std::uint16_t(0x1021));
        QCOMPARE(table[255], std::uint16_t(0x1EF0));
        // Every fixed entry against the bit-by-bit CRC of its byte.
        for (int n = 0; n < 256; ++n) {
            std::uint16_t c = std::uint16_t(n << 8);
            for (int bit = 0; bit < 8; ++bit)
                c = std::uint16_t((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
            QVERIFY2(table[std::size_t(n)] == c, qPrintable(QString("entry %1").arg(n)));
        }
    }

    void crcOfTinyFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        // With two bytes or fewer nothing lies before the CRC slot, so the result is zero.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << hex("41");
        QTest::newRow("two bytes") << hex("41 42");
    }
    void crcOfTinyFrames()
    {
        QFETCH(QByteArray, frame);
        const CrcResult crc = Crc16Calc(view(frame));
        QCOMPARE(crc[0], Byte(0));
        QCOMPARE(crc[1], Byte(0));
    }

    // --- Frames as they go on the wire --------------------------------------------------------

    void vectors_data()
    {
        // size is the expected frame length, offset where the expected bytes begin, and highFirst
        // the CRC order checked at the end.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("highFirst"); // the ASCII family's CRC order

        auto whole = [](const char* name, const Bytes& f, const char* h) {
            const QByteArray e = hex(h);
            // A frame is ASCII family when it does not start with 'A', or starts with 'A' but has
            // '_' at byte 3 as APP_VR does; ASCII frames carry their CRC high byte first.
            QTest::newRow(name) << q(f) << int(e.size()) << 0 << e << (f[0] != 'A' || f[3] == '_');
        };
        whole("poll device 1", pollRequest(1), "41 01 51 78 53");
        whole("version device 1", versionRequest(1), "41 01 67 ED 05");
        whole("signal request", signalRequest(), "41 00 87 F2 CB");
        whole("signal request device 1", signalRequest(1), "41 01 87 C3 F8");
        whole("NEXT device 1 seq 05", SignalAck::ofWord("NEXT", 1, 5).build(), "41 01 89 05 BD DE");
        whole("NEXT device 0 seq 05", SignalAck::ofWord("NEXT", 0, 5).build(), "41 00 89 05 8D E9");
        whole("ACK device 0 seq 09", SignalAck::ofWord("ACK", 0, 9).build(), "41 00 88 09 30 1B");
        whole("ACK device 0 seq 00", SignalAck::ofWord("ACK", 0, 0).build(), "41 00 88 00 19 8A");
        whole("ONLINE RDT device 1", onlineFrame(1, online::kPoll), "4F 4E 4C 49 4E 45 01 52 44 54 5C AD");
        whole("ONLINE EPY device 1", onlineFrame(1, online::kEmpty), "4F 4E 4C 49 4E 45 01 45 50 59 84 44");
        whole("ONLINE ACK device 1", onlineFrame(1, online::kAck), "4F 4E 4C 49 4E 45 01 41 43 4B 3C D7");
        whole("NET_ON device 1", ascii::netOn(1), "4E 45 54 5F 4F 4E 01 F4 EA");
        whole("NET_XX device 1", ascii::netOff(1), "4E 45 54 5F 58 58 01 9B CC");
        whole("NET_PG device 1", ascii::netProgram(1), "4E 45 54 5F 50 47 01 21 20");
        whole("CFG_RD", ascii::configRead(), "43 46 47 5F 52 44 55 CE");
        whole("APP_VR", ascii::versionRequest(), "41 50 50 5F 56 52 E3 E8");
        whole("RTC_RD", ascii::clockRead(), "52 54 43 5F 52 44 80 C2");
        // The clock goes as packed digits 24 05 09 13 07 45 between the letters and the CRC.
        whole("RTC_WR 2024-05-09 13:07:45", ascii::clockWrite(BcdClock::from({2024, 5, 9, 13, 7, 45})),
              "52 54 43 5F 57 52 24 05 09 13 07 45 05 B7");

        auto part = [](const char* name, const QByteArray& f, int size, int offset, const char* h) {
            // Every partial row is a byte-family frame, so its CRC is checked low byte first.
            QTest::newRow(name) << f << size << offset << hex(h) << false;
        };
        // 11 bytes: 'A', device, command, six clock bytes and the CRC; the vector leaves out the
        // CRC.
        part("clock set 2025-03-07 08:05:09", q(ClockSetFrame{1, BcdClock::from({2025, 3, 7, 8, 5, 9})}.build()), 11,
             0, "41 01 64 25 03 07 08 05 09");
        // Door times are four bytes each, low byte first, then eleven 0xFF bytes and the flag, 25
        // bytes with header and CRC.
        part("door DOOR", q(DoorFrame::both(2, 5, 1).build()), 25, 0,
             "41 02 65 05000000 05000000 FFFFFFFFFFFFFFFFFFFFFF 01");
        // 86400 is 0x015180, so each time reads 80 51 01 00 from offset 3.
        part("door DOORLONG", q(DoorFrame::both(2, 86400, 1).build()), 25, 3, "80 51 01 00 80 51 01 00");
        part("door DOORCLOSE", q(DoorFrame::both(2, 0, 0).build()), 25, 3,
             "00000000 00000000 FFFFFFFFFFFFFFFFFFFFFF 00");
        part("signal ack", q(SignalAck{7, 0x2A}.build()), 6, 0, "41 07 88 2A");
        // The 28 bytes before the CRC: header, two tag bytes, server address, port 1500, the DHCP
        // byte 00 at offset 11, local address, subnet, gateway, the mode byte 01 at offset 24 and
        // three zero bytes.
        part("finder search", finderSearchFrom192_168_0_15(), 30, 0,
             "41 00 F0 56 4B 0F 00 A8 C0 DC 05 00 0F 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00");
        part("finder settings write device 3", finderSettingsWriteForDevice3(), 30, 0,
             "41 03 F1 56 4B 0F 00 A8 C0 10 27 00 C9 00 A8 C0");
        // Byte 24 holds the mode; kServerMode encodes as 01.
        part("finder settings write mode", finderSettingsWriteForDevice3(), 30, 24, "01");
    }
    void vectors()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, size);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        QFETCH(bool, highFirst);
        // The size check catches extra bytes that the slice comparison would miss.
        QCOMPARE(frame.size(), size);
        QCOMPARE(frame.mid(offset, expected.size()), expected);
        // Whatever the vector covers, the frame ends with its family's CRC.
        QVERIFY(crcOk(view(frame), highFirst ? CrcOrder::HighFirst : CrcOrder::LowFirst));
    }

    void hexDumps()
    {
        // The communication log's form: upper-case digits without separators.
        const Bytes reply = VersionReply{1, 0x0A, 0x10, {0x21, 0x03, 0x15}, 'S'}.build();
        QCOMPARE(QString::fromStdString(hexDump(reply)).left(14), QString("420167000A1021"));
        QCOMPARE(QString::fromStdString(hexDump(reply, " ")).left(8), QString("42 01 67"));
        // hexNoLead drops a leading zero, so 0x0A is "A" while 0x1A keeps both digits; hex2 writes
        // 0x0A as "0A".
        QCOMPARE(QString::fromStdString(hexNoLead(0x0A) + "|" + hexNoLead(0x1A) + "|" + hex2(0x0A)), QString("A|1A|0A"));
    }

    void bcdClock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("valid");
        // The six bytes are packed year, month, day, hour, minute and second; the texts show the
        // digits as they stand, so 1A prints as "201A" while toCivil refuses it, as it refuses
        // month 13.
        QTest::newRow("end of 2025") << hex("25 12 31 23 59 07") << "2025-12-31" << "23:59:07" << true;
        QTest::newRow("not packed") << hex("1A 05 09 13 07 45") << "201A-05-09" << "13:07:45" << false;
        QTest::newRow("month 13") << hex("24 13 01 00 00 00") << "2024-13-01" << "00:00:00" << false;
    }
    void bcdClock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, valid);
        const BcdClock clock = *BcdClock::read(view(bytes));
        QCOMPARE(QString::fromStdString(clock.dateText()), date);
        QCOMPARE(QString::fromStdString(clock.timeText()), time);
        QCOMPARE(clock.toCivil().has_value(), valid);
        // A valid clock must pack back to the very bytes it was read from.
        if (valid)
            QCOMPARE(q(BcdClock::from(*clock.toCivil()).bytes), bytes);
    }

    // --- Expected reply lengths -----------------------------------------------------------------

    void replyLength_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("arrival");
        QTest::addColumn<int>("completion");

        // arrival is the length known from the bytes received so far, completion the one the frame
        // is judged by once it has ended; module is the finger module letter.
        QTest::newRow("poll") << reply(0x51, 9) << "S" << 9 << 9;
        QTest::newRow("version") << reply(0x67, 12) << "S" << 12 << 12;
        // Byte 3 of 0x87 says whether an event follows: 0 gives 6 bytes and 1 gives 29; before
        // byte 3 arrives no length is known at arrival, while completion assumes 6.
        QTest::newRow("0x87 nothing pending") << reply(0x87, 6, 0) << "S" << 6 << 6;
        QTest::newRow("0x87 event") << reply(0x87, 29, 1) << "S" << 29 << 29;
        QTest::newRow("0x87 flag not arrived") << hex("42 01 87") << "S" << kNone << 6;
        // Byte 7 of 0x93 picks the size: 0 means 11 bytes whatever the module, 1 a template whose
        // length depends on the module, D 490, S 394, N 410, and none for a letter not listed.
        QTest::newRow("0x93 empty, any module") << reply(0x93, 11, 0, 0) << "X" << 11 << 11;
        QTest::newRow("0x93 module D") << reply(0x93, 12, 0, 1) << "D" << 490 << 490;
        QTest::newRow("0x93 module S") << reply(0x93, 12, 0, 1) << "S" << 394 << 394;
        QTest::newRow("0x93 module N") << reply(0x93, 12, 0, 1) << "N" << 410 << 410;
        QTest::newRow("0x93 unknown module") << reply(0x93, 12, 0, 1) << "X" << kNone << kNone;
        // At arrival the error answer may be what came: no length, so that quiet time ends it.
        QTest::newRow("0x82 error answer") << reply(0x82, 10, 0, 3) << "S" << kNone << 10;
        QTest::newRow("0x83 error answer") << reply(0x83, 10, 0, 3) << "S" << kNone << 10;
        QTest::newRow("0x72 error answer") << reply(0x72, 10, 0, 3) << "S" << kNone << 10;
        // One byte past 10 rules out the error answer, so arrival expects a 449-byte page, while
        // completion of that 11-byte frame still gives 10.
        QTest::newRow("0x83 beyond the error answer") << reply(0x83, 11, 0, 3) << "S" << 449 << 10;
        // Before byte 7 arrives the page length is assumed.
        QTest::newRow("0x83 byte 7 not arrived") << hex("42 01 83 00 00") << "S" << 449 << 449;
        QTest::newRow("0x73 page") << reply(0x73, 10, 0, 2) << "S" << 449 << 449;
        // For 0x82 a 6-byte frame with byte 7 still zero expects a 31-byte one-record reply.
        QTest::newRow("0x82 short frame") << reply(0x82, 6) << "S" << 31 << 31;
        QTest::newRow("config read") << reply(0x61, 6) << "S" << 405 << 405;
        QTest::newRow("counts") << reply(0x66, 6) << "S" << 45 << 45;
        QTest::newRow("0x94") << reply(0x94, 6) << "S" << 11 << 11;
        // A command the table does not list gets 1000 bytes.
        QTest::newRow("unlisted 0x7A") << reply(0x7A, 6) << "S" << 1000 << 1000;
        // A request, starting with 'A', has no reply length at arrival; completion gives 9 bytes.
        QTest::newRow("not a reply") << hex("41 01 51 78 53") << "S" << kNone << 9;
        // Two bytes carry no command, so nothing is known.
        QTest::newRow("two bytes") << hex("42 01") << "S" << kNone << kNone;
    }
    void replyLength()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, module);
        QFETCH(int, arrival);
        QFETCH(int, completion);
        const char m = module.toLatin1().at(0);
        // value_or(std::size_t(-1)) cast to int gives -1, matching kNone for an empty result.
        QCOMPARE(int(ReplyLengthTable::arrival(view(frame), m).value_or(std::size_t(-1))), arrival);
        QCOMPARE(int(ReplyLengthTable::completion(view(frame), m).value_or(std::size_t(-1))), completion);
    }

    void completedFrame_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("ok");
        QByteArray badCrc = reply(0x67, 12);
        // Byte 11 is the last CRC byte of the 12-byte reply.
        badCrc[11] = char(badCrc[11] ^ 0x01);
        QTest::newRow("version reply") << reply(0x67, 12) << "S" << true;
        QTest::newRow("bad CRC") << badCrc << "S" << false;
        QTest::newRow("error answer to event read") << reply(0x82, 10, 0, 3) << "S" << true;
        // With byte 7 at 2 the 0x82 reply is expected at 31 bytes, so 12 bytes are incomplete.
        QTest::newRow("event read cut short") << reply(0x82, 12, 0, 2) << "S" << false;
        // With no length known for module 'X', the received length is taken as complete.
        QTest::newRow("0x93 unknown module, received length") << reply(0x93, 20, 0, 1) << "X" << true;
        // A reply longer than its expected 9 bytes is still accepted.
        QTest::newRow("longer than expected") << reply(0x51, 14) << "S" << true;
        QTest::newRow("four bytes") << hex("42 01 51 00") << "S" << false;
    }
    void completedFrame()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, module);
        QFETCH(bool, ok);
        QCOMPARE(ReplyLengthTable::completedFrameOk(view(frame), module.toLatin1().at(0)), ok);
    }

    // The ASCII reply table: the length of each reply as it grows byte by byte, and the length
    // the first byte that decides it gives (-1: by quiet time, never decided).
    void asciiReplyLength_data()
    {
        // Rows use asciiFrame's counting bytes where no builder is called, so only letters, size
        // and CRC matter.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("decidedAt");
        QTest::addColumn<int>("length");
        QTest::newRow("NET_ON reply") << q(ascii::netReply(ascii::kNetOn, 3)) << 6 << 11;
        QTest::newRow("NET_XX reply") << q(ascii::netReply(ascii::kNetOff, 3)) << 6 << 11;
        QTest::newRow("NET_PG reply") << q(ascii::netReply(ascii::kNetProgram, 3)) << 6 << 11;
        QTest::newRow("APP_VR") << q(ascii::versionReply("V1.05", "2021-03-15")) << 6 << 40;
        QTest::newRow("RTC_RD") << q(ascii::clockReply(BcdClock::from({2025, 3, 7, 8, 5, 9}))) << 6 << 14;
        QTest::newRow("CFG_RD") << asciiFrame("CFG_RD", 258) << 6 << 258;
        // The 08 after EVT_RD is what fixes the page length, so nothing is known before byte 7.
        QTest::newRow("EVT_RD page 0") << asciiFrame("EVT_RD\x08", 274) << 7 << 274;
        // RDPG and RDEN need both status letters, deciding at byte 8.
        QTest::newRow("EVT_RDPG") << asciiFrame("EVT_RDPG", 10) << 8 << 10;
        QTest::newRow("EVT_RDEN") << asciiFrame("EVT_RDEN", 10) << 8 << 10;
        QTest::newRow("EVT_CT reply") << asciiFrame("EVT_CT", 10) << 6 << 10;
        QTest::newRow("EVT_FMST") << asciiFrame("EVT_FMST", 10) << 6 << 10;
        QTest::newRow("EVT, other operation") << asciiFrame("EVT_XXOK", 10) << kNone << kNone;
        // ONLINE replies decide once the three letters after the device byte are in, at byte 10;
        // letters other than EPY and DAT leave the length undecided.
        QTest::newRow("ONLINE EPY") << asciiFrame("ONLINE\x05" "EPY", 12) << 10 << 12;
        QTest::newRow("ONLINE DAT") << asciiFrame("ONLINE\x05" "DAT", 35) << 10 << 35;
        QTest::newRow("ONLINE, other letters") << asciiFrame("ONLINE\x05" "RMX", 14) << kNone << kNone;
        // The CFG_WR OK reply has no row in the table.
        QTest::newRow("CFG_WR reply") << q(ascii::okReply(ascii::kConfigWrite)) << kNone << kNone;
        QTest::newRow("unknown group") << asciiFrame("XYZ_AB", 20) << kNone << kNone;
        // Group letters must be upper case.
        QTest::newRow("lower-case letters") << asciiFrame("app_vr", 40) << kNone << kNone;
        // A byte-family reply gets no length from the ASCII table.
        QTest::newRow("byte family") << reply(0x67, 12) << kNone << kNone;
    }
    void asciiReplyLength()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, decidedAt);
        QFETCH(int, length);
        // Every prefix is asked, so a length reported too early, too late, or changing after it
        // was decided fails the row.
        for (int n = 1; n <= frame.size(); ++n) {
            const auto got = AsciiReplyTable::arrival(view(frame.left(n)));
            const int expected = decidedAt != kNone && n >= decidedAt ? length : kNone;
            QCOMPARE(int(got.value_or(std::size_t(-1))), expected);
        }
    }

    void asciiReplyTableTakesLongestPatternAndFunctions()
    {
        // A row that reads its length from the reply's own bytes, beside a shorter fixed one.
        static constexpr AsciiReplyRow rows[] = {
            {"FNG", 99},
            {"FNG_RD", 0, [](ByteView r) -> std::optional<std::size_t> {
                 // The function answers only once byte 7 has come.
                 if (r.size() < 8)
                     return std::nullopt;
                 // Byte 7 of 0 gives 14 bytes, anything else 398.
                 return r[7] == 0 ? 14 : 398;
             }},
        };
        // Only the three-letter row matches FNG_CT, so its fixed 99 applies.
        QCOMPARE(AsciiReplyTable::arrival(view(QByteArray("FNG_CT..")), rows), std::optional<std::size_t>(99));
        // The longer FNG_RD row wins over FNG but returns nothing on seven bytes.
        QCOMPARE(AsciiReplyTable::arrival(view(QByteArray("FNG_RD\x01")), rows), std::nullopt);
        // The length argument keeps the NUL byte, where the plain char-pointer constructor would
        // stop.
        QCOMPARE(AsciiReplyTable::arrival(view(QByteArray("FNG_RD\x01\x00", 8)), rows), std::optional<std::size_t>(14));
        QCOMPARE(AsciiReplyTable::arrival(view(QByteArray("FNG_RD\x01\x02")), rows), std::optional<std::size_t>(398));
    }

    void asciiRepliesAssembleByTheTable()
    {
        // A version reply and a clock reply back to back in pieces of 3, then a reply of no
        // known length, which waits for the quiet tick.
        const QByteArray version = q(ascii::versionReply("V1.05", "2021-03-15"));
        const QByteArray clock = q(ascii::clockReply(BcdClock::from({2025, 3, 7, 8, 5, 9})));
        const QByteArray end = asciiFrame("XYZ_AB", 10);
        const QByteArray stream = version + clock + end;
        // The third argument of 1 lets a single tick end a frame of unknown length, where
        // assemblyByQuietTime below needs three with the default.
        FrameAssembler assembler(asciiReplyRule(), kReceiveCapacity, 1);
        QList<QByteArray> got;
        for (int at = 0; at < stream.size(); at += 3)
            for (const Bytes& f : assembler.push(view(stream.mid(at, 3))).frames)
                got << q(f);
        // Both known-length replies come out of push once their last piece arrives, however the
        // 3-byte pieces split them.
        QCOMPARE(got, QList<QByteArray>({version, clock}));
        // XYZ_AB has no table length, so only the tick releases it.
        QCOMPARE(q(*assembler.tick()), end);
    }

    // The communication log shows a frame's bytes, except where it carries fingerprint
    // templates, user records or administrator cards.
    void privateFramesAreSummed_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("detail");
        // Byte 393 is the last CRC byte of the 394-byte template, so the summary reports CRC Fail.
        QByteArray badTemplate = reply(0x93, 394, 0, 1);
        badTemplate[393] = char(badTemplate[393] ^ 1);
        QTest::newRow("version reply") << reply(0x67, 12) << QString::fromLatin1(reply(0x67, 12).toHex().toUpper());
        // Only the first 8 bytes of a page are given, and the log shows them in full hex.
        QTest::newRow("event page") << reply(0x83, 449).left(8) << QString::fromLatin1(reply(0x83, 449).left(8).toHex().toUpper());
        QTest::newRow("user page") << reply(0x73, 449) << "Cmd=73 Len=449 CRC OK";
        QTest::newRow("one user") << reply(0x72, 31) << "Cmd=72 Len=31 CRC OK";
        QTest::newRow("fingerprint template") << badTemplate << "Cmd=93 Len=394 CRC Fail";
        QTest::newRow("configuration block") << reply(0x61, 405) << "Cmd=61 Len=405 CRC OK";
        // 444 data bytes plus 'A', device, command and two CRC bytes make 449.
        QTest::newRow("user page request") << q(ByteCommandFrame::request(1, 0x76, Bytes(444, 0x31))) << "Cmd=76 Len=449 CRC OK";
        // 388 data bytes plus the same five make 393.
        QTest::newRow("fingerprint write") << q(ByteCommandFrame::request(1, 0x94, Bytes(388, 0x31))) << "Cmd=94 Len=393 CRC OK";
        // ASCII frames are summed with their six letters as the command.
        QTest::newRow("ASCII configuration") << asciiFrame("CFG_RD", 258) << "Cmd=CFG_RD Len=258 CRC OK";
        QTest::newRow("ASCII user page") << asciiFrame("USE_RD", 274) << "Cmd=USE_RD Len=274 CRC OK";
        QTest::newRow("ASCII fingerprint") << asciiFrame("FNG_RD", 398) << "Cmd=FNG_RD Len=398 CRC OK";
        QTest::newRow("ASCII one user") << asciiFrame("ONE_WR", 32) << "Cmd=ONE_WR Len=32 CRC OK";
        // A clock reply is not summed; the log shows all its bytes.
        QTest::newRow("ASCII clock") << asciiFrame("RTC_RD", 14) << QString::fromLatin1(asciiFrame("RTC_RD", 14).toHex().toUpper());
    }
    void privateFramesAreSummed()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, detail);
        QCOMPARE(QString::fromStdString(frameLogDetail(view(frame))), detail);
    }

    // --- Frame assembly -----------------------------------------------------------------------

    void assemblyByLength_data()
    {
        QTest::addColumn<int>("piece");
        // Piece sizes run from single bytes to 1000, which takes the whole stream in one push.
        for (int n : {1, 2, 5, 7, 13, 64, 1000})
            QTest::newRow(qPrintable(QString("pieces of %1").arg(n))) << n;
    }
    void assemblyByLength()
    {
        // A poll reply, a version reply, an event and an empty signal reply back to back.
        const QList<QByteArray> sent = {q(pollReply(1)), q(VersionReply{1, 1, 5, {0x21, 0x03, 0x15}, 'S'}.build()),
                                        q(sampleEvent(9).build()), q(RealTimeEventFrame{1, 0, {}, 0}.build())};
        // The four replies are 9, 12, 29 and 6 bytes long, so most piece sizes split some of them.
        const QByteArray stream = sent.join();
        QFETCH(int, piece);
        // byteReplyRule asks the given function for the finger module letter; here it is fixed at
        // 'S'.
        FrameAssembler assembler(byteReplyRule([] { return 'S'; }));
        QList<QByteArray> got;
        for (int at = 0; at < stream.size(); at += piece) {
            const auto arrival = assembler.push(view(stream.mid(at, piece)));
            // No piece may overflow the receive buffer.
            QVERIFY(!arrival.overflow);
            for (const Bytes& f : arrival.frames)
                got << q(f);
        }
        QCOMPARE(got, sent);
        // Nothing is left half-collected after the last reply.
        QVERIFY(!assembler.collecting());
    }

    void assemblyByQuietTime()
    {
        // No expected length ("B", device, 0x7A): the frame ends at the third quiet tick, and
        // every piece starts the count again.
        FrameAssembler assembler(byteReplyRule([] { return 'S'; }));
        const QByteArray frame = reply(0x7A, 8);
        // Three bytes give no frame, and two ticks are not yet enough.
        QVERIFY(assembler.push(view(frame.left(3))).frames.empty());
        QVERIFY(!assembler.tick());
        QVERIFY(!assembler.tick());
        // New bytes restart the quiet count, so two ticks again pass without a frame.
        QVERIFY(assembler.push(view(frame.mid(3))).frames.empty());
        QVERIFY(!assembler.tick());
        QVERIFY(!assembler.tick());
        const auto done = assembler.tick();
        QVERIFY(done);
        QCOMPARE(q(*done), frame);
        QVERIFY(!assembler.collecting());
        // Once released, the buffer is empty and further ticks give nothing.
        QVERIFY(!assembler.tick());
    }

    void assemblyOfErrorAnswerWaitsForQuiet()
    {
        FrameAssembler assembler(byteReplyRule([] { return 'S'; }));
        // All 10 bytes of the error answer arrive at once, but arrival gives no length for it, so
        // it waits three quiet ticks like any frame of unknown length.
        const QByteArray answer = reply(0x83, 10, 0, 3);
        QVERIFY(assembler.push(view(answer)).frames.empty());
        QVERIFY(!assembler.tick());
        QVERIFY(!assembler.tick());
        QCOMPARE(q(*assembler.tick()), answer);
    }

    // A frame whose length is known is not ended by quiet time, however long a pause inside it:
    // its second part completes it once.
    void aPauseInsideAFrameOfKnownLength_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("pauseAt");
        QTest::addColumn<QString>("rule");
        QTest::newRow("event page") << reply(0x83, 449, 0, 0x10) << 224 << "byte";
        QTest::newRow("event page, byte 7 is 3") << reply(0x83, 449, 0, 3) << 224 << "byte";
        QTest::newRow("template of module D") << reply(0x93, 490, 0, 1) << 245 << "byte";
        QTest::newRow("ASCII event page") << asciiFrame("EVT_RD\x08", 274) << 137 << "ascii";
        QTest::newRow("ASCII template of 480") << q(ascii::fingerReadReply(0x0012AB34, 1, 1, Bytes(480, 0x55))) << 247
                                               << "ascii";
        QTest::newRow("ASCII template of 384") << q(ascii::fingerReadReply(0x0012AB34, 1, 1, Bytes(384, 0x55))) << 200
                                               << "ascii";
        QTest::newRow("streamed user page") << q(ascii::userReadPage(Bytes(22, 0x81))) << 137 << "stream";
    }
    void aPauseInsideAFrameOfKnownLength()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, pauseAt);
        QFETCH(QString, rule);
        // Module 'D' makes the 0x93 template 490 bytes; the "stream" rule is the user-list stream
        // length function.
        LengthRule r = rule == "byte" ? byteReplyRule([] { return 'D'; })
                     : rule == "ascii" ? asciiReplyRule()
                                       : LengthRule(&ascii::userReadStreamLength);
        FrameAssembler assembler(r);
        QVERIFY(assembler.push(view(frame.left(pauseAt))).frames.empty());
        // Twenty ticks, well beyond the three that end an unknown frame, leave the partial frame
        // in place.
        for (int tick = 0; tick < 20; ++tick)
            QVERIFY(!assembler.tick());
        QCOMPARE(int(assembler.collected().size()), pauseAt);
        // Two bytes of a following poll reply ride along with the rest: one frame comes out, and
        // those two stay collected.
        const auto arrival = assembler.push(view(frame.mid(pauseAt) + reply(0x51, 9).left(2)));
        QCOMPARE(arrival.frames.size(), std::size_t(1));
        QCOMPARE(q(arrival.frames[0]), frame);
        // What followed starts the next frame; the next request's clear hands it back.
        QCOMPARE(q(assembler.clear()), reply(0x51, 9).left(2));
        QVERIFY(!assembler.collecting());
    }

    // While a user list streams, its end is no page: quiet time ends it.
    void theEndOfAUserListStreamEndsByQuietTime()
    {
        // One quiet tick ends a frame here.
        FrameAssembler assembler(&ascii::userReadStreamLength, kReceiveCapacity, 1);
        const QByteArray page = q(ascii::userReadPage(Bytes(22, 0x81)));
        const QByteArray end = q(ascii::userReadEnd());
        // The page has a length and comes out at once; the end frame behind it has none.
        const auto arrival = assembler.push(view(page + end));
        QCOMPARE(arrival.frames.size(), std::size_t(1));
        QCOMPARE(q(arrival.frames[0]), page);
        QCOMPARE(q(*assembler.tick()), end);
        // Bytes that may still become the end wait for quiet time too; anything else is a page.
        QVERIFY(!ascii::userReadStreamLength(view(QByteArray("USE_R"))));
        // Anything that cannot become the end is a 274-byte page, including bytes that are not
        // letters at all.
        QCOMPARE(ascii::userReadStreamLength(view(QByteArray("USE_RDPG"))), std::optional<std::size_t>(274));
        QCOMPARE(ascii::userReadStreamLength(view(QByteArray("\xFF\xFF"))), std::optional<std::size_t>(274));
    }

    void assemblyFollowsTheFingerModule()
    {
        // The lambda captures module by reference, so the assembler sees the letter as it is at
        // each push.
        char module = 'X';
        FrameAssembler assembler(byteReplyRule([&] { return module; }));
        const QByteArray templ = reply(0x93, 490, 0, 1);
        QVERIFY(assembler.push(view(templ)).frames.empty()); // unknown letter: by quiet time
        // flush releases the unknown-length frame without waiting for ticks.
        QCOMPARE(q(*assembler.flush()), templ);
        module = 'D';
        // With 'D' the template's 490-byte length is known, so it and the 9-byte poll reply both
        // come out of one push.
        const auto arrival = assembler.push(view(templ + reply(0x51, 9)));
        QCOMPARE(arrival.frames.size(), std::size_t(2));
        QCOMPARE(q(arrival.frames[0]), templ);
    }

    void assemblyOverflow()
    {
        FrameAssembler assembler(byteReplyRule([] { return 'S'; }));
        const QByteArray poll = reply(0x51, 9);
        // 600 bytes of an unlisted command exceed kReceiveCapacity.
        QByteArray junk = reply(0x7A, 600);
        const auto arrival = assembler.push(view(poll + junk));
        QCOMPARE(arrival.frames.size(), std::size_t(1)); // the poll reply before it is kept
        QVERIFY(arrival.overflow);
        // After the overflow the assembler holds nothing.
        QVERIFY(!assembler.collecting());
        // Exactly the capacity is still collected.
        QVERIFY(!assembler.push(view(junk.left(int(kReceiveCapacity)))).overflow);
        // Exactly kReceiveCapacity bytes fit; one more byte overflows.
        QVERIFY(assembler.push(view(junk.mid(int(kReceiveCapacity), 1))).overflow);
    }

    void requestAssembly_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<int>("frames");
        // Five byte-family requests: poll, acknowledgement, door frame, clock set and the
        // device-less signal request.
        QTest::newRow("byte family") << q(pollRequest(1)) + q(SignalAck{1, 4}.build()) + q(DoorFrame::both(1, 5, 1).build())
                                            + q(ClockSetFrame{1, {}}.build()) + q(signalRequest())
                                     << false << 5;
        // Five ASCII requests, among them the configuration block write.
        QTest::newRow("ascii family") << q(ascii::netOn(1)) + q(ascii::clockWrite({})) + q(ascii::configRead())
                                             + q(AsciiConfigBlock{}.writeFrame()) + q(ascii::netOff(1))
                                      << true << 5;
    }
    void requestAssembly()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, ascii);
        QFETCH(int, frames);
        // The capacity of 1024 is set for the assembler of either family.
        FrameAssembler assembler(ascii ? asciiRequestRule() : byteRequestRule(), 1024);
        int count = 0;
        // Counting frames over single-byte pushes shows the five requests coming out as five
        // frames.
        for (char c : stream)
            count += int(assembler.push(view(QByteArray(1, c))).frames.size());
        QCOMPARE(count, frames);
        QVERIFY(!assembler.collecting());
    }

    // --- Byte-family replies --------------------------------------------------------------------

    void versionReply_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("module");
        // The version text is major, a dot and minor in hex digits: 0x0A and 0x10 read "A.10",
        // 0x02 and 0x0A read "2.0A"; the three date bytes are packed digits after "20".
        QTest::newRow("1.05") << q(VersionReply{1, 0x01, 0x05, {0x21, 0x03, 0x15}, 'S'}.build()) << "1.05"
                              << "2021-03-15" << "S";
        QTest::newRow("2.0A") << q(VersionReply{1, 0x02, 0x0A, {0x21, 0x10, 0x01}, 'D'}.build()) << "2.0A"
                              << "2021-10-01" << "D";
        QTest::newRow("A.10") << q(VersionReply{1, 0x0A, 0x10, {0x24, 0x01, 0x02}, 'N'}.build()) << "A.10"
                              << "2024-01-02" << "N";
        // On the wire: byte 3 zero, bytes 4 and 5 the version, 6 to 8 the date, 9 the module
        // letter, then two bytes.
        QTest::newRow("from the wire") << hex("42 01 67 00 01 05 21 03 15 53 00 00") << "1.05" << "2021-03-15" << "S";
    }
    void versionReply()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, version);
        QFETCH(QString, date);
        QFETCH(QString, module);
        const auto r = VersionReply::parse(view(frame));
        QVERIFY(r);
        QCOMPARE(QString::fromStdString(r->linkVersionText()), version);
        QCOMPARE(QString::fromStdString(r->dateText()), date);
        QCOMPARE(QString(QChar(r->fingerModule)), module);
    }

    void versionReplyRefusesOtherShapes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        // A good 12-byte reply, changed one way per row.
        const QByteArray good = q(VersionReply{1, 1, 5, {}, 'S'}.build());
        QTest::newRow("11 bytes") << good.left(11);
        QTest::newRow("13 bytes") << good + hex("00");
        // The first byte 'A' marks a request, not a reply.
        QTest::newRow("request letter") << QByteArray(good).replace(0, 1, "A");
        QTest::newRow("other command") << reply(0x51, 12);
    }
    void versionReplyRefusesOtherShapes()
    {
        QFETCH(QByteArray, frame);
        QVERIFY(!VersionReply::parse(view(frame)));
    }

    void eventReply()
    {
        // Header and flag in bytes 0 to 3, the record from byte 4, the sequence at byte 26 and the
        // CRC in the last two.
        const QByteArray frame = q(sampleEvent(0x05).build());
        QCOMPARE(frame.size(), 29);
        QCOMPARE(frame.mid(0, 4), hex("42 01 87 01"));
        QCOMPARE(frame.mid(4, 12), hex("80 01 25 12 31 23 59 07 00 12 AB 34"));
        QCOMPARE(frame.at(26), char(0x05));
        QVERIFY(ByteCommandFrame::crcOk(view(frame)));

        const auto parsed = RealTimeEventFrame::parse(view(frame));
        QVERIFY(parsed && parsed->record);
        QCOMPARE(parsed->sequence, Byte(0x05));
        const StoredEventRecord& r = *parsed->record;
        QCOMPARE(QString::fromStdString(r.recordTypeText()), QString("80"));
        QCOMPARE(QString::fromStdString(r.signalCodeText()), QString("01"));
        QCOMPARE(QString::fromStdString(r.dateText()), QString("2025-12-31"));
        QCOMPARE(QString::fromStdString(r.timeText()), QString("23:59:07"));
        QCOMPARE(QString::fromStdString(r.cardText()), QString("0012AB34"));
    }

    void eventReplyShapes_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("hasRecord");
        // Flag 0 means a 6-byte reply with no record; flags 1 and 2 both carry one in 29 bytes.
        QTest::newRow("nothing pending") << reply(0x87, 6, 0) << true << false;
        QTest::newRow("event") << reply(0x87, 29, 1) << true << true;
        QTest::newRow("flag 2") << reply(0x87, 29, 2) << true << true;
        QTest::newRow("event cut short") << reply(0x87, 28, 1) << false << false;
        // A zero flag on a 29-byte frame is refused rather than read as an event.
        QTest::newRow("flag 0 but long") << reply(0x87, 29, 0) << false << false;
        QTest::newRow("four bytes") << hex("42 01 87 01") << false << false;
        QTest::newRow("other command") << reply(0x51, 29, 1) << false << false;
    }
    void eventReplyShapes()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, accepted);
        QFETCH(bool, hasRecord);
        const auto parsed = RealTimeEventFrame::parse(view(frame));
        QCOMPARE(parsed.has_value(), accepted);
        if (parsed)
            QCOMPARE(parsed->record.has_value(), hasRecord);
    }

    void requestsReadBack()
    {
        // Requests built here read back to the same fields.
        const auto ack = SignalAck::parse(view(q(SignalAck{3, 0x7F}.build())));
        QVERIFY(ack && ack->device == 3 && ack->sequence == 0x7F);
        const auto door = DoorFrame::parse(view(q(DoorFrame::both(4, 86400, 1).build())));
        QVERIFY(door && door->device == 4 && door->door1Seconds == 86400 && door->door2Seconds == 86400 && door->flag == 1);
        const BcdClock when = BcdClock::from({2025, 3, 7, 8, 5, 9});
        const auto clock = ClockSetFrame::parse(view(q(ClockSetFrame{2, when}.build())));
        QVERIFY(clock && clock->device == 2 && clock->clock == when);
        // The signal request is no acknowledgement.
        QVERIFY(!SignalAck::parse(view(q(signalRequest()))));
    }

    // --- ASCII-family replies -------------------------------------------------------------------

    void asciiReplyKind_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("kind");
        using K = ascii::ReplyKind;
        // framed splits the first six characters off as the command and sends the rest as data,
        // with a fresh CRC.
        auto framed = [](const QByteArray& body) { return q(AsciiCommandFrame::build(body.left(6).toStdString(), view(body.mid(6)))); };
        QTest::newRow("connect ok") << q(ascii::netReply("NET_ON", 1)) << int(K::ConnectOk);
        // Byte 3 is not compared, so NETxON is still a connect reply.
        QTest::newRow("byte 3 not tested") << framed("NETxON\x01OK") << int(K::ConnectOk);
        QTest::newRow("disconnect ok") << q(ascii::netReply("NET_XX", 1)) << int(K::DisconnectOk);
        QTest::newRow("net other") << q(ascii::netReply("NET_PG", 1)) << int(K::NetUnknown);
        QTest::newRow("net too short") << framed("NET_ON\x01") << int(K::TooShort);
        // Group letters are matched in upper case only.
        QTest::newRow("lower-case group") << framed("net_ON\x01OK") << int(K::OtherGroup);
        QTest::newRow("config written") << q(ascii::okReply("CFG_WR")) << int(K::ConfigWritten);
        QTest::newRow("config read") << q(AsciiConfigBlock{}.readReply()) << int(K::ConfigRead);
        QTest::newRow("config other") << framed("CFG_XY") << int(K::ConfigUnknown);
        QTest::newRow("version") << q(ascii::versionReply("V1.2", "2024-05-09")) << int(K::Version);
        // APP_VR with ten more bytes is too short for a version reply.
        QTest::newRow("version too short") << framed("APP_VR0123456789") << int(K::TooShort);
        QTest::newRow("app other") << framed("APP_XX") << int(K::AppOther);
        QTest::newRow("clock read") << q(ascii::clockReply({})) << int(K::ClockRead);
        // Two clock bytes are too few.
        QTest::newRow("clock read too short") << framed("RTC_RD\x24\x05") << int(K::TooShort);
        QTest::newRow("clock written") << q(ascii::okReply("RTC_WR")) << int(K::ClockWritten);
        QTest::newRow("clock other") << framed("RTC_XY") << int(K::ClockUnknown);
        // EVT replies have their own classifier, so here they count as another group.
        QTest::newRow("other group") << framed("EVT_RD") << int(K::OtherGroup);
        QTest::newRow("three bytes") << hex("4E 45 54") << int(K::TooShort);
    }
    void asciiReplyKind()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, kind);
        QCOMPARE(int(ascii::classifyReply(view(frame))), kind);
    }

    void asciiReplyFields()
    {
        // operation keeps the two letters after "NET_" and the reply letters, "ONOK".
        const auto net = ascii::parseNetReply(view(q(ascii::netReply("NET_ON", 7))));
        QVERIFY(net);
        QCOMPARE(QString::fromStdString(net->operation), QString("ONOK"));
        QCOMPARE(net->device, Byte(7));

        // Both texts come padded with spaces to 16 characters: the 13-character version gains
        // three, the 10-character date six.
        const auto version = ascii::parseVersionReply(view(q(ascii::versionReply("KX-2700 V1.05", "2024-05-09"))));
        QVERIFY(version);
        QCOMPARE(QString::fromStdString(version->version), QString("KX-2700 V1.05   "));
        QCOMPARE(QString::fromStdString(version->date), QString("2024-05-09      "));

        const QByteArray clockReply = q(AsciiCommandFrame::build("RTC_RD", view(hex("24 05 09 13 07 45"))));
        const auto clock = ascii::parseClockReply(view(clockReply));
        QVERIFY(clock);
        QCOMPARE(QString::fromStdString(clock->dateText() + " " + clock->timeText()), QString("2024-05-09 13:07:45"));
        // The clock reply is 14 bytes, six letters, six clock bytes and the CRC; 13 are refused.
        QVERIFY(!ascii::parseClockReply(view(clockReply.left(13))));
    }

    // --- Finder packet --------------------------------------------------------------------------

    void finderReplyTexts()
    {
        // Device 3, MAC 00:1B:3C:0A:FF:02, version 1.5, 2021-03-15, model D, server
        // 192.168.0.15:1500, DHCP 0, local 192.168.1.201, 255.255.255.0, gateway 192.168.1.1,
        // server mode; two bytes beyond the 38 that are not read.
        const QByteArray d = hex("42 03 F0 56 4B 00 1B 3C 0A FF 02 00 01 05 21 03 15 44"
                                 "0F 00 A8 C0 DC 05 00 C9 01 A8 C0 00 FF FF FF 01 01 A8 C0 01 99 99");
        // Bytes read: tag at 3 and 4, MAC at 5 to 10, version at 12 and 13, date at 14 to 16,
        // model at 17, server address at 18 to 21 and port at 22 and 23 low first, DHCP at 24,
        // local address, subnet and gateway at 25 to 36, mode at 37.
        QCOMPARE(finder::recognise(view(d)), finder::Datagram::SearchAnswer);
        const auto r = FinderReply::decode(view(d));
        QVERIFY(r);
        // The device number shows as three digits with leading zeros.
        QCOMPARE(QString::fromStdString(r->deviceText()), QString("003"));
        QCOMPARE(QString::fromStdString(r->macText()), QString("00:1B:3C:0A:FF:02"));
        QCOMPARE(QString::fromStdString(r->versionText()), QString("Ver 1.5"));
        QCOMPARE(QString::fromStdString(r->dateText()), QString("2021-03-15"));
        QCOMPARE(r->model, 'D');
        QCOMPARE(QString::fromStdString(r->serverAddressText()), QString("192.168.0.15"));
        QCOMPARE(QString::fromStdString(r->serverPortText()), QString("1500"));
        QCOMPARE(QString::fromStdString(r->dhcpText()), QString("0"));
        QCOMPARE(QString::fromStdString(r->localAddressText()), QString("192.168.1.201"));
        QCOMPARE(QString::fromStdString(r->subnetText()), QString("255.255.255.0"));
        QCOMPARE(QString::fromStdString(r->gatewayText()), QString("192.168.1.1"));
        QCOMPARE(QString::fromStdString(r->modeText()), QString("1"));
        // Read as decoded, written back byte for byte (the simulated terminal answers with it).
        QCOMPARE(q(r->encode()).left(38), d.left(38));
    }

    void finderReplyFieldForms_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("dhcp");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("texts");
        // Minor 5 shows as "5" and 0x10 as "10", hex digits without a leading zero.
        QTest::newRow("device 0") << 0 << 5 << 0 << 0 << "000|Ver 1.5|0|0";
        // A DHCP byte of 7 reads "1"; mode 1 reads "1", while the next row's mode 2 reads "0".
        QTest::newRow("device 255") << 255 << 0x10 << 7 << 1 << "255|Ver 1.10|1|1";
        QTest::newRow("mode 2 is client") << 7 << 0 << 1 << 2 << "007|Ver 1.0|1|0";
    }
    void finderReplyFieldForms()
    {
        QFETCH(int, device);
        QFETCH(int, minor);
        QFETCH(int, dhcp);
        QFETCH(int, mode);
        QFETCH(QString, texts);
        FinderReply r;
        r.device = Byte(device);
        r.versionMajor = 1;
        r.versionMinor = Byte(minor);
        r.dhcp = Byte(dhcp);
        r.mode = Byte(mode);
        // Each row goes through encode and decode before the texts are read.
        const auto back = FinderReply::decode(r.encode());
        QVERIFY(back);
        const std::string got = back->deviceText() + "|" + back->versionText() + "|" + back->dhcpText() + "|" + back->modeText();
        QCOMPARE(QString::fromStdString(got), texts);
    }

    void finderDatagrams_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("decodes");
        // A default reply, encoded, is the base each row alters.
        const QByteArray answer = q(FinderReply{}.encode());
        // Our own search broadcast is recognised as such and does not decode as a reply.
        QTest::newRow("own broadcast") << finderSearchFrom192_168_0_15() << int(finder::Datagram::OwnRequest) << false;
        QTest::newRow("search answer") << answer << int(finder::Datagram::SearchAnswer) << true;
        // 38 bytes are the fewest that decode; 37 are still recognised as an answer but refused.
        QTest::newRow("answer of 38 bytes") << answer.left(38) << int(finder::Datagram::SearchAnswer) << true;
        QTest::newRow("answer of 37 bytes") << answer.left(37) << int(finder::Datagram::SearchAnswer) << false;
        // Command 0xF1 at byte 2, the answer to a settings write, is not used.
        QTest::newRow("answer to a write") << QByteArray(answer).replace(2, 1, "\xF1") << int(finder::Datagram::NotUsed) << false;
        // Bytes 3 and 4 carry the tag; other values are not used.
        QTest::newRow("other tag") << QByteArray(answer).replace(3, 2, "XX") << int(finder::Datagram::NotUsed) << false;
        QTest::newRow("four bytes") << answer.left(4) << int(finder::Datagram::NotUsed) << false;
    }
    void finderDatagrams()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(int, kind);
        QFETCH(bool, decodes);
        QCOMPARE(int(finder::recognise(view(datagram))), kind);
        QCOMPARE(FinderReply::decode(view(datagram)).has_value(), decodes);
    }

    void finderAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("plain") << "192.168.0.15" << "192.168.0.15";
        // Blanks inside and around parts are dropped.
        QTest::newRow("blanks around parts") << " 10. 1.2 .3 " << "10.1.2.3";
        // With three parts the last is repeated: 10.1.2 gives 10.1.2.2.
        QTest::newRow("fewer parts repeat the last") << "10.1.2" << "10.1.2.2";
        QTest::newRow("part above 255") << "192.168.0.256" << "";
        QTest::newRow("not a number") << "192.168.x.1" << "";
        QTest::newRow("empty part") << "192..0.1" << "";
        QTest::newRow("empty") << "" << "";
    }
    void finderAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const auto a = finder::parseAddress(text.toStdString());
        // A refused address compares as the empty string.
        QCOMPARE(a ? QString::fromStdString(finder::addressText(*a)) : QString(), parsed);
    }

    void finderRequestReadBack()
    {
        const QByteArray write = finderSettingsWriteForDevice3();
        const auto p = FinderPacket::decode(view(write));
        QVERIFY(p);
        QCOMPARE(p->command, finder::kSettingsWrite);
        QCOMPARE(p->device, Byte(3));
        QCOMPARE(QString::fromStdString(p->localAddress), QString("192.168.0.201"));
        QCOMPARE(p->serverPort, std::uint16_t(10000));
        QByteArray corrupt = write;
        corrupt[12] = char(corrupt[12] ^ 0x01);
        // A one-bit change at byte 12 makes decode refuse the packet.
        QVERIFY(!FinderPacket::decode(view(corrupt)));
        FinderPacket bad = *p;
        QVERIFY(bad.encode());
        bad.serverAddress = "999.1.1.1";
        // An address with a part above 255 makes encode return nothing.
        QVERIFY(!bad.encode());
    }
};

// Runs with a QCoreApplication and no GUI, unlike the application-free main of the event test.
QTEST_GUILESS_MAIN(TstProto)
#include "tst_proto.moc"
