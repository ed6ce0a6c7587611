// The remote door frames of both families, the replies that count, their completion on a link,
// and the simulated terminal's side of the "RMT" command.
#include "proto/Hex.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/DoorCommands.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/Frames.h"
#include "termsim/Terminal.h"

#include <QTest>

using namespace proto;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// Eleven 0xFF bytes that follow the two 4-byte door fields and come before the three closing
// bytes. With the 11 leading bytes and the 3 closing ones, every byte-family request is 25 bytes
// long.
const QByteArray kFill = QByteArray(11, char(0xFF));
// Sixteen zero bytes between the two door fields and the two closing bytes of the RMT request. The
// 14 leading bytes, these 16 and the 2 closing bytes make the 32 bytes that parseRmtFrame
// requires.
const QByteArray kZeros = QByteArray(16, '\0');

// Builds a simulated terminal of the ASCII family that answers as the given device; every other
// identity field keeps its default.
termsim::Terminal asciiTerminal(Byte device)
{
    termsim::Identity id;
    id.family = termsim::Family::Ascii;
    id.device = device;
    return termsim::Terminal(id);
}

} // namespace

class TstDoorFrames : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the seconds for both doors with the whole expected frame. The row names give
    // the flag the builder picks: 0 when both doors are at 86400, 2 when both are 0, and 1 for any
    // mix of the two, as well as for plain seconds.
    void byteFamilyRequest_data()
    {
        QTest::addColumn<int>("door1");
        QTest::addColumn<int>("door2");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("both 3 s") << 3 << 3 << hex("41 01 65 03 00 00 00 03 00 00 00") + kFill + hex("01 E3 16");
        QTest::newRow("both at the maximum: mode 0")
            << 86400 << 86400 << hex("41 01 65 80 51 01 00 80 51 01 00") + kFill + hex("00 C9 BC");
        QTest::newRow("both closed: mode 2") << 0 << 0 << hex("41 01 65 00 00 00 00 00 00 00 00") + kFill + hex("02 18 90");
        QTest::newRow("maximum and closed: mode 1")
            << 86400 << 0 << hex("41 01 65 80 51 01 00 00 00 00 00") + kFill + hex("01 87 15");
        QTest::newRow("closed and 5 s: mode 1") << 0 << 5 << hex("41 01 65 00 00 00 00 05 00 00 00") + kFill + hex("01 8D 88");
    }
    void byteFamilyRequest()
    {
        QFETCH(int, door1);
        QFETCH(int, door2);
        QFETCH(QByteArray, frame);
        const Bytes built = BuildDoorFrame(1, std::uint32_t(door1), std::uint32_t(door2));
        QCOMPARE(q(built), frame);
        // The terminal reads back what was asked.
        const auto parsed = DoorFrame::parse(built);
        QVERIFY(parsed);
        QCOMPARE(int(parsed->door1Seconds), door1);
        QCOMPARE(int(parsed->door2Seconds), door2);
        // The flag read back must be the byte at index 22. That is the first of the three closing
        // bytes, after the 11 leading bytes and the 11-byte fill.
        QCOMPARE(parsed->flag, Byte(frame.at(22)));
    }

    void rmtRequest_data()
    {
        QTest::addColumn<int>("door1");
        QTest::addColumn<int>("door2");
        QTest::addColumn<QByteArray>("frame");
        // The RMT door fields are 16-bit, so the ASCII family's longest opening is 64800 seconds
        // rather than the 86400 of the byte family.
        QTest::newRow("both 3 s") << 3 << 3 << hex("4F 4E 4C 49 4E 45 01 52 4D 54 00 03 00 03") + kZeros + hex("39 5B");
        QTest::newRow("maximum and 10 s") << 64800 << 10
                                          << hex("4F 4E 4C 49 4E 45 01 52 4D 54 FD 20 00 0A") + kZeros + hex("88 B6");
    }
    void rmtRequest()
    {
        QFETCH(int, door1);
        QFETCH(int, door2);
        QFETCH(QByteArray, frame);
        const Bytes built = BuildRmtFrame(1, std::uint16_t(door1), std::uint16_t(door2));
        QCOMPARE(q(built), frame);
        const auto parsed = parseRmtFrame(built);
        QVERIFY(parsed);
        QCOMPARE(int(parsed->device), 1);
        QCOMPARE(int(parsed->door1Seconds), door1);
        QCOMPARE(int(parsed->door2Seconds), door2);
        // One byte short or over is no request.
        QVERIFY(!parseRmtFrame(view(frame.left(31))));
        QVERIFY(!parseRmtFrame(view(frame + '\0')));
    }

    void doorReply_data()
    {
        // A door reply counts only at exactly six bytes, for the door command, as a reply rather
        // than a request, and with a status of 1. A status of 0 or a clock-set reply are both
        // refused.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("ok");
        QTest::newRow("done") << hex("42 01 65 01 3A 50") << true;
        QTest::newRow("refused") << hex("42 01 65 00 1B 40") << false;
        QTest::newRow("7 bytes") << hex("42 01 65 01 3A 50 00") << false;
        QTest::newRow("5 bytes") << hex("42 01 65 01 3A") << false;
        QTest::newRow("another command") << q(ByteCommandFrame::reply(1, cmd::kClockSet, std::array<Byte, 1>{1})) << false;
        QTest::newRow("a request") << hex("41 01 65 01 00 00") << false;
        // Device and CRC are the link's to check.
        QTest::newRow("another device") << hex("42 07 65 01 00 00") << true;
    }
    void doorReply()
    {
        QFETCH(QByteArray, frame);
        QTEST(IsDoorReplyOk(view(frame)), "ok");
    }

    void rmtReply_data()
    {
        // Each bad case is made from one good 14-byte reply. The last byte, index 13, is inverted
        // to spoil the check bytes, and index 11 is overwritten so the status reads "RMTOX".
        const QByteArray good = q(proto::rmtReply(1));
        QByteArray badCrc = good;
        badCrc[13] = char(badCrc.at(13) ^ 0xFF);
        QByteArray notOk = good;
        notOk[11] = 'X';
        // IsRmtReplyOk looks at length and the OK text only. IsRmtReplyFrom also wants the device
        // asked for and matching check bytes, which is why the inverted byte and device 2 pass the
        // first check but fail the second.
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("fromDevice1");
        QTest::newRow("RMTOK") << good << true << true;
        QTest::newRow("13 bytes") << good.left(13) << false << false;
        QTest::newRow("15 bytes") << good + 'x' << false << false;
        QTest::newRow("RMTOX") << notOk << false << false;
        // Success by the reply's own rule, but not from the terminal asked.
        QTest::newRow("device 2") << q(proto::rmtReply(2)) << true << false;
        QTest::newRow("last byte flipped") << badCrc << true << false;
    }
    void rmtReply()
    {
        QFETCH(QByteArray, received);
        QTEST(IsRmtReplyOk(view(received)), "ok");
        QTEST(IsRmtReplyFrom(view(received), 1), "fromDevice1");
    }

    void repliesCompleteOnTheLink()
    {
        // The ASCII family's job link completes "RMTOK" at 14 bytes, one byte at a time, and
        // what follows starts the next frame.
        FrameAssembler replies(asciiReplyRule());
        const QByteArray reply = q(proto::rmtReply(3));
        // Nineteen bytes go in, the 14-byte reply and then its first 5 bytes again. Exactly one
        // frame comes out, at the fourteenth byte, and the 5 trailing bytes stay collected.
        const QByteArray stream = reply + reply.left(5);
        int frames = 0;
        for (char c : stream) {
            const auto a = replies.push(view(QByteArray(1, c)));
            for (const Bytes& f : a.frames) {
                QCOMPARE(q(f), reply);
                ++frames;
            }
        }
        QCOMPARE(frames, 1);
        QCOMPARE(int(replies.collected().size()), 5);

        // The terminal takes the 32-byte request in pieces.
        FrameAssembler requests(asciiRequestRule());
        const QByteArray request = q(BuildRmtFrame(3, 5, 6));
        // Nine bytes of the 32-byte request make no frame. The remaining 23 together with a netOn
        // frame complete the request and then a second frame in the same push.
        QVERIFY(requests.push(view(request.left(9))).frames.empty());
        const auto a = requests.push(view(request.mid(9) + q(ascii::netOn(3))));
        QCOMPARE(a.frames.size(), std::size_t(2));
        QCOMPARE(q(a.frames[0]), request);
    }

    void theSimulatedTerminalTakesTheDoors()
    {
        termsim::Terminal t = asciiTerminal(4);
        const termsim::Answer a = t.answer(BuildRmtFrame(4, 64800, 10));
        QCOMPARE(a.replies.size(), std::size_t(1));
        // "ONLINE", the device, "RMTOK", its CRC high byte first.
        const QByteArray reply = q(a.replies.front());
        QCOMPARE(reply.left(12), hex("4F 4E 4C 49 4E 45 04 52 4D 54 4F 4B"));
        QVERIFY(IsRmtReplyFrom(a.replies.front(), 4));
        QVERIFY(t.lastRmt());
        QCOMPARE(int(t.lastRmt()->door1Seconds), 64800);
        QCOMPARE(int(t.lastRmt()->door2Seconds), 10);

        // Device 0 names every terminal; another device, or a bad CRC, is not answered.
        QCOMPARE(t.answer(BuildRmtFrame(0, 3, 3)).replies.size(), std::size_t(1));
        QCOMPARE(int(t.lastRmt()->door1Seconds), 3);
        // Device 5 and a frame with an inverted last byte both get no reply. lastRmt still holds
        // the 3 s of the device-0 broadcast, so neither frame was taken.
        QVERIFY(t.answer(BuildRmtFrame(5, 7, 7)).replies.empty());
        Bytes bad = BuildRmtFrame(4, 7, 7);
        bad.back() ^= 1;
        QVERIFY(t.answer(bad).replies.empty());
        QCOMPARE(int(t.lastRmt()->door1Seconds), 3);

        // A reply fault names another device.
        termsim::Faults f;
        // The override changes only the device written into the reply. The request addressed to
        // device 4 is still accepted and answered.
        f.deviceOverride = Byte(2);
        t.scriptFaults(f);
        const termsim::Answer other = t.answer(BuildRmtFrame(4, 3, 3));
        QCOMPARE(q(other.replies.front()), q(proto::rmtReply(2)));
    }
};

QTEST_MAIN(TstDoorFrames)
#include "tst_doorframes.moc"
