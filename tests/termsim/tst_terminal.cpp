// The simulated terminal's answers, without a link: one request in, the replies out.
#include "proto/Hex.h"
#include "proto/Samples.h"

#include "termsim/Terminal.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/OnlineFrames.h"

#include <QTest>

using namespace termsim;
using namespace proto;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

// Tests Terminal::answer without a link: each test builds a Terminal, feeds it request frames made
// with the protocol library, and compares the replies or the state the terminal keeps. pinned
// fixes the clock source to kPinned, so replies that carry the time are repeatable. reply turns an
// Answer into its first reply, or into an empty array that the tests read as no answer. A queued
// event goes out again on every signal or poll until an acknowledgement with its sequence removes
// it. Scripted fault sets are used one per later answer that has a reply, in the order they were
// scripted.
const QDateTime kPinned(QDate(2024, 5, 9), QTime(13, 7, 45));

// Every clock read of the returned terminal gives kPinned, unless a clock-set frame replaces it.
Terminal pinned(Identity id = {})
{
    Terminal t(id);
    t.setClockSource([] { return kPinned; });
    return t;
}

// The one reply to `request`, or an empty array when none.
QByteArray reply(Terminal& t, const Bytes& request)
{
    const Answer a = t.answer(request);
    return a.replies.empty() ? QByteArray() : q(a.replies.front());
}

// Device 4 is the number that onlinePolls and asciiFamily address. Their frames for other devices
// test the path where nothing is answered.
Identity asciiIdentity()
{
    Identity id;
    id.family = Family::Ascii;
    id.device = 4;
    return id;
}

} // namespace

class TstTerminal : public QObject {
    Q_OBJECT
private slots:
    // The card check's ONLINE poll: "EPY" with nothing pending, else the event as "DAT" with its
    // sequence byte until "ACK" takes it; another device's "RDT" is not answered.
    void onlinePolls()
    {
        Terminal t = pinned(asciiIdentity());
        QCOMPARE(reply(t, onlineFrame(4, online::kPoll)), q(onlineFrame(4, online::kEmpty)));
        t.queueEvent(samples::event(0x11), 0x07);
        // The second argument to queueEvent is the sequence byte that the DAT reply carries.
        const auto dat = OnlineData::parse(view(reply(t, onlineFrame(4, online::kPoll))));
        QVERIFY(dat);
        QCOMPARE(dat->sequence, Byte(0x07));
        QCOMPARE(dat->record.card, 0x11u);
        // Device 5 is neither this terminal's number nor 0, so no answer comes. The poll to device
        // 0 after it is answered with the same pending event.
        QVERIFY(reply(t, onlineFrame(5, online::kPoll)).isEmpty());
        QCOMPARE(OnlineData::parse(view(reply(t, onlineFrame(0, online::kPoll))))->sequence, Byte(0x07));
        // The ACK gets no reply but takes the pending event off, so the next poll is empty again.
        QVERIFY(t.answer(onlineFrame(4, online::kAck)).replies.empty());
        QCOMPARE(t.acknowledgedEvents(), std::size_t(1));
        QCOMPARE(reply(t, onlineFrame(4, online::kPoll)), q(onlineFrame(4, online::kEmpty)));
    }

    // The desk card reader is device 0 and takes 0x89 as its acknowledgement.
    void deskReaderAcknowledgedWithNext()
    {
        Identity id;
        id.device = 0;
        Terminal t = pinned(id);
        t.queueEvent(samples::event(0x12AB34), 0x05);
        // signalRequest names no device, and the frame comes back from device 0, the terminal's
        // own number.
        const auto f = RealTimeEventFrame::parse(view(reply(t, signalRequest())));
        QVERIFY(f && f->record);
        QCOMPARE(f->device, Byte(0));
        // The acknowledgement is built from the word and the event's sequence 0x05. Only after it
        // is nothing pending.
        t.answer(SignalAck::ofWord("NEXT", 0, 0x05).build());
        QCOMPARE(t.pendingEvents(), std::size_t(0));
    }

    void byteFamilyAnswers_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply"); // empty: no answer
        Identity id;
        id.device = 3;
        // The expected version reply is built from the values that a default Identity with device
        // 3 reports.
        const QByteArray version = q(VersionReply{3, 1, 5, {0x21, 0x03, 0x15}, 'S'}.build());
        QByteArray badCrc = q(versionRequest(3));
        // Flipping the low bit of byte 4 spoils the request's check value, and a frame like that
        // gets no answer.
        badCrc[4] = char(badCrc[4] ^ 1);
        QTest::newRow("poll") << q(pollRequest(3)) << q(pollReply(3));
        QTest::newRow("version") << q(versionRequest(3)) << version;
        // A request to device 0 is answered by any terminal, with the reply naming device 3.
        QTest::newRow("device 0 addresses everyone") << q(versionRequest(0)) << version;
        QTest::newRow("another device") << q(versionRequest(2)) << QByteArray();
        QTest::newRow("bad CRC") << badCrc << QByteArray();
        QTest::newRow("unknown command") << q(ByteCommandFrame::request(3, 0x7A)) << QByteArray();
        QTest::newRow("a reply is no request") << q(pollReply(3)) << QByteArray();
        // With nothing queued, the signal request is still answered: device 3's real-time frame
        // with zero fields and no record.
        QTest::newRow("nothing pending") << q(signalRequest()) << q(RealTimeEventFrame{3, 0, {}, 0}.build());
        QTest::newRow("door") << q(DoorFrame::both(3, 5, 1).build()) << q(confirmReply(3, cmd::kDoor));
        QTest::newRow("clock set") << q(ClockSetFrame{3, BcdClock::from({2025, 3, 7, 8, 5, 9})}.build())
                                   << q(confirmReply(3, cmd::kClockSet));
    }
    void byteFamilyAnswers()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        Identity id;
        id.device = 3;
        Terminal t = pinned(id);
        // The leading :: is needed because the fetched QByteArray named reply hides the helper in
        // this scope.
        QCOMPARE(::reply(t, testhex::bytes(request)), reply);
    }

    void clockAndDoorAreKept()
    {
        Terminal t = pinned();
        t.answer(ClockSetFrame{1, BcdClock::from({2025, 3, 7, 8, 5, 9})}.build());
        // The set time replaces the pinned source, and now() reports it from here on.
        QCOMPARE(t.now(), QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9)));
        // A clock that is no date leaves the terminal's clock alone but is still confirmed.
        QCOMPARE(reply(t, ClockSetFrame{1, BcdClock::read(view(hex("25 13 07 08 05 09"))).value()}.build()),
                 q(confirmReply(1, cmd::kClockSet)));
        QCOMPARE(t.now(), QDateTime(QDate(2025, 3, 7), QTime(8, 5, 9)));

        // 86400 seconds reaches lastDoor unchanged, and so does the flag value 1.
        t.answer(DoorFrame::both(1, 86400, 1).build());
        QVERIFY(t.lastDoor());
        QCOMPARE(t.lastDoor()->door1Seconds, 86400u);
        QCOMPARE(t.lastDoor()->flag, Byte(1));
    }

    void eventsUntilAcknowledged()
    {
        Terminal t = pinned();
        t.queueEvent(samples::event(0x11), 0x40);
        // Queued without a sequence, the second event gets the terminal's own next sequence, which
        // is checked below to be 1.
        t.queueEvent(samples::event(0x22));
        auto signal = [&] { return RealTimeEventFrame::parse(view(reply(t, signalRequest()))); };

        auto first = signal();
        QVERIFY(first && first->record);
        QCOMPARE(first->sequence, Byte(0x40));
        QCOMPARE(first->record->card, 0x11u);
        // Not acknowledged: the same event goes out again.
        QCOMPARE(signal()->sequence, Byte(0x40));
        // resentEvents counts each repeat of an event that was not acknowledged.
        QCOMPARE(t.resentEvents(), std::size_t(1));
        // An acknowledgement of another sequence is stale and changes nothing.
        QVERIFY(t.answer(SignalAck{1, 0x41}.build()).replies.empty());
        QCOMPARE(signal()->record->card, 0x11u);
        // Only an acknowledgement with the event's own sequence, 0x40, moves the queue on to the
        // second event.
        t.answer(SignalAck{1, 0x40}.build());
        const auto second = signal();
        QCOMPARE(second->record->card, 0x22u);
        QCOMPARE(second->sequence, Byte(1));
        t.answer(SignalAck{1, 1}.build());
        QCOMPARE(t.acknowledgedEvents(), std::size_t(2));
        QCOMPARE(t.pendingEvents(), std::size_t(0));
        QVERIFY(!signal()->record);
    }

    // Sequences start at 1, so entry i carries i+1 up to 255, and the 256th entry wraps to 1 and
    // skips 0. seen.mid(253) checks this as 254, 255, 1.
    void sequenceBytesWrapPastZero()
    {
        Terminal t;
        for (int i = 0; i < 256; ++i)
            t.queueEvent(samples::event(std::uint32_t(i)));
        QList<int> seen;
        for (int i = 0; i < 256; ++i) {
            const auto f = RealTimeEventFrame::parse(view(reply(t, signalRequest())));
            seen << f->sequence;
            t.answer(SignalAck{1, f->sequence}.build());
        }
        QCOMPARE(seen.mid(253), QList<int>({254, 255, 1}));
        QVERIFY(!seen.contains(0));
    }

    void faults()
    {
        Terminal t = pinned();
        Faults wrong;
        wrong.deviceOverride = 9;
        t.scriptFaults(wrong);
        Faults silent;
        silent.silent = true;
        t.scriptFaults(silent);
        // An acknowledgement has no reply and leaves the scripted faults for the next answer.
        t.answer(SignalAck{1, 1}.build());
        // The first scripted set answers this poll as device 9, and its CRC still checks out, so
        // the CRC covers the overridden device byte.
        const QByteArray first = reply(t, pollRequest(1));
        QCOMPARE(first.at(1), char(9));
        QVERIFY(ByteCommandFrame::crcOk(view(first)));
        // The second set silences this poll. The third poll finds no scripted sets left and is
        // answered normally.
        QVERIFY(reply(t, pollRequest(1)).isEmpty());
        QCOMPARE(reply(t, pollRequest(1)), q(pollReply(1)));

        // faults() is the standing set, not a scripted one, so corruptCrc spoils every reply from
        // here on, such as this 12-byte version reply.
        t.faults().corruptCrc = true;
        const QByteArray bad = reply(t, versionRequest(1));
        QCOMPARE(bad.size(), 12);
        QVERIFY(!ByteCommandFrame::crcOk(view(bad)));

        Faults drop;
        drop.dropConnection = true;
        t.scriptFaults(drop);
        t.queueEvent(samples::event(1));
        // With a drop scripted, the signal request returns no reply, and the queued event is not
        // counted as resent.
        const Answer dropped = t.answer(signalRequest());
        QVERIFY(dropped.faults.dropConnection && dropped.replies.empty());
        QCOMPARE(t.resentEvents(), std::size_t(0)); // the dropped request took nothing
    }

    void asciiFamily()
    {
        Terminal t = pinned(asciiIdentity());
        // The NET_ON answer is 11 bytes: the first nine are compared below, and crcOk accepts the
        // check value of the whole frame.
        const QByteArray on = reply(t, ascii::netOn(4));
        QCOMPARE(on.size(), 11);
        QCOMPARE(on.left(9), QByteArray("NET_ON\x04OK"));
        QVERIFY(AsciiCommandFrame::crcOk(view(on)));
        QVERIFY(!t.programMode());
        // netProgram puts the terminal in program mode, even though its reply is classified as
        // NetUnknown.
        QCOMPARE(ascii::classifyReply(view(reply(t, ascii::netProgram(4)))), ascii::ReplyKind::NetUnknown);
        QVERIFY(t.programMode());
        QCOMPARE(ascii::classifyReply(view(reply(t, ascii::netOff(4)))), ascii::ReplyKind::DisconnectOk);

        const auto version = ascii::parseVersionReply(view(reply(t, ascii::versionRequest())));
        QVERIFY(version);
        QCOMPARE(QString::fromStdString(version->version).trimmed(), QString("TRM-2700 V1.05"));

        QCOMPARE(*ascii::parseClockReply(view(reply(t, ascii::clockRead()))), BcdClock::from({2024, 5, 9, 13, 7, 45}));
        QCOMPARE(ascii::classifyReply(view(reply(t, ascii::clockWrite(BcdClock::from({2026, 1, 2, 3, 4, 5}))))),
                 ascii::ReplyKind::ClockWritten);
        QCOMPARE(*ascii::parseClockReply(view(reply(t, ascii::clockRead()))), BcdClock::from({2026, 1, 2, 3, 4, 5}));

        TerminalSettingsRow row;
        row.기기번호 = "12";
        row.회사코드 = "1234";
        // Writing the config block sets the device number from its contents. After it the terminal
        // answers as device 12, and a config read returns the same block.
        const AsciiConfigBlock block = AsciiConfigBlock::build(row);
        QCOMPARE(ascii::classifyReply(view(reply(t, block.writeFrame()))), ascii::ReplyKind::ConfigWritten);
        QCOMPARE(q(t.configBlock().bytes), q(block.bytes));
        QCOMPARE(t.device(), Byte(12));
        QCOMPARE(reply(t, ascii::configRead()), q(block.readReply()));
        QCOMPARE(ascii::parseNetReply(view(reply(t, ascii::netOn(12))))->device, Byte(12));

        QByteArray bad = q(ascii::configRead());
        // Flipping a bit of byte 7 of the config read spoils the frame, so it goes unanswered.
        bad[7] = char(bad[7] ^ 1);
        QVERIFY(reply(t, testhex::bytes(bad)).isEmpty());
    }

    void finderSettingsWrite()
    {
        Identity id;
        id.device = 7;
        Terminal t(id);
        FinderPacket write;
        write.command = finder::kSettingsWrite;
        write.device = 8;
        write.serverAddress = "10.0.0.5";
        write.serverPort = 10000;
        write.localAddress = "10.0.0.201";
        write.subnet = "255.255.0.0";
        write.gateway = "10.0.0.1";
        write.mode = finder::kServerMode;
        QVERIFY(!t.takeSettingsWrite(write)); // names another terminal
        write.device = 7;
        QVERIFY(t.takeSettingsWrite(write));
        // finderReply then reports the written settings: the device as three-digit text and the
        // mode as text.
        const FinderReply r = t.finderReply();
        QCOMPARE(QString::fromStdString(r.deviceText()), QString("007"));
        QCOMPARE(QString::fromStdString(r.localAddressText()), QString("10.0.0.201"));
        QCOMPARE(QString::fromStdString(r.serverAddressText() + ":" + r.serverPortText()), QString("10.0.0.5:10000"));
        QCOMPARE(QString::fromStdString(r.subnetText()), QString("255.255.0.0"));
        QCOMPARE(QString::fromStdString(r.modeText()), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TstTerminal)
#include "tst_terminal.moc"
