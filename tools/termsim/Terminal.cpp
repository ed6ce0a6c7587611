/*
 * Answers one complete request frame at a time for a simulated terminal of either command family.
 * answer() first filters the frame (length, CRC, device number, and acknowledgements, which take
 * the event in flight). It then lets the silent commands, the scripted answers, UserMemory and
 * EventMemory claim the request, in that order, before answerByte() or answerAscii() builds the
 * terminal's own reply. Pending events pass through nextEventOut() and takeEventInFlight(): the
 * front event stays in flight, and goes out again on each poll, until an acknowledgement takes it.
 * The clock is an offset in seconds over a clock source, so setting it never touches that source.
 */
#include "termsim/Terminal.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/OnlineFrames.h"
#include "link/proto/RegReplies.h"

#include <algorithm>

namespace termsim {

using namespace proto;

namespace {

// The constructor, setDevice() and setConfigBlock() all keep this byte of block_ equal to
// identity_.device.
constexpr std::size_t kDeviceAt = 18; // frame position of the device number in the block

// Goes through the civil fields, so any fraction of a second is dropped.
BcdClock bcdOf(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return BcdClock::from({d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()});
}

// Gives nullopt when the BCD fields do not decode or name no real moment, such as day 30 of month
// 2. Callers then leave the clock as it was but still confirm the write.
std::optional<QDateTime> timeOf(const BcdClock& clock)
{
    const auto c = clock.toCivil();
    if (!c)
        return std::nullopt;
    const QDateTime t(QDate(c->year, c->month, c->day), QTime(c->hour, c->minute, c->second));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The commands a terminal of each family answers.
bool answers(Family family, ByteView request)
{
    // An ASCII request counts as known when its name has a request length, it parses as an RMT
    // frame, or it is the online poll. "ACK" is absent because answer() takes it earlier. The byte
    // family goes by the command byte alone, which answer() has already length-checked.
    if (family == Family::Ascii)
        return ascii::requestLength(AsciiCommandFrame::name(request)).has_value() || parseRmtFrame(request).has_value()
            || onlineRequestLetters(request) == std::string(online::kPoll);
    switch (request[2]) {
    case cmd::kPoll:
    case cmd::kVersion:
    case cmd::kSignalRequest:
    case cmd::kClockSet:
    case cmd::kDoor:
    case cmd::kConfigRead:
    case cmd::kConfigWrite:
    case cmd::kClockRead: return true;
    default: return false;
    }
}

} // namespace

Terminal::Terminal(Identity identity) : identity_(std::move(identity))
{
    // An ASCII terminal whose version names a KX1 module keeps templates of 480 bytes.
    if (identity_.asciiVersion.find("(KX1") != std::string::npos)
        users_.setAsciiTemplateSize(480);
    // Writing the device number into the block makes a configuration read report the terminal's
    // own number.
    block_.at(AsciiConfigBlock::kFrameOffset) = AsciiConfigBlock::kMarker;
    block_.at(kDeviceAt) = identity_.device;
}

// The block's copy moves with it, so a later read of the block agrees.
void Terminal::setDevice(Byte device)
{
    identity_.device = device;
    block_.at(kDeviceAt) = device;
}

void Terminal::setConfigBlock(const AsciiConfigBlock& block)
{
    block_ = block;
    // The device number follows the block, so a "CFG_WR" can renumber the terminal. Requests that
    // still name the old number are then ignored.
    identity_.device = block_.at(kDeviceAt);
}

// Each scripted fault set is used up by exactly one answered request, and the standing faults come
// back when none is left. answer() calls this only after a request is known to be answerable, so
// ignored requests never use up a script.
Faults Terminal::nextFaults()
{
    if (scripted_.empty())
        return faults_;
    Faults f = scripted_.front();
    scripted_.pop_front();
    return f;
}

Answer Terminal::answer(ByteView request)
{
    Answer out;
    // The byte family needs at least the shortest frame, the request marker and a good CRC.
    // Anything else is dropped without faults.
    if (identity_.family == Family::Byte) {
        if (request.size() < ByteCommandFrame::kShortest || request[0] != ByteCommandFrame::kRequest
            || !ByteCommandFrame::crcOk(request))
            return out;
        // Device 0 reaches every terminal; any other number must match this one.
        if (request[1] != 0 && request[1] != identity_.device)
            return out;
        // The sequence must match the front event and that event must be in flight. Otherwise the
        // acknowledgement is dropped and the event goes out again on the next signal request.
        if (const auto ack = SignalAck::parse(request)) {
            // Taken without a reply (0x88 or 0x89); an acknowledgement of anything but the event
            // in flight is stale.
            if (eventInFlight_ && !events_.empty() && events_.front().sequence == ack->sequence)
                takeEventInFlight();
            return out;
        }
    } else if (request.size() < AsciiCommandFrame::kNameLength + 2 || !AsciiCommandFrame::crcOk(request)) {
        return out;
    } else if (onlineRequestLetters(request) == std::string(online::kAck)) {
        // "ONLINE" + device + "ACK": the event in flight is taken; nothing answers.
        if (request[6] == 0 || request[6] == identity_.device)
            takeEventInFlight();
        return out;
    }
    // This key has the same form silentTo() is filled with: the ASCII name, or the byte-family
    // command byte as two hex digits.
    const std::string command = identity_.family == Family::Byte ? hex2(request[2]) : AsciiCommandFrame::name(request);
    // Checked before scripted answers and faults, so a silenced command uses up neither.
    if (silentTo_.count(command) > 0)
        return out;
    // A scripted answer takes any request that passed the filters, known or not, and carries its
    // own faults in place of nextFaults().
    if (!scriptedAnswers_.empty()) {
        out = std::move(scriptedAnswers_.front());
        scriptedAnswers_.pop_front();
        return out;
    }
    const bool byteFamily = identity_.family == Family::Byte;
    const bool users = byteFamily ? UserMemory::answersByte(request) : UserMemory::answersAscii(request);
    // UserMemory is asked first; EventMemory gets the request only when UserMemory does not claim
    // it.
    const bool stored = !users && (byteFamily ? EventMemory::answersByte(request) : EventMemory::answersAscii(request));
    if (!users && !stored && !answers(identity_.family, request))
        return out;

    out.faults = nextFaults();
    // The answer has no replies but keeps its faults, so the link can see dropConnection and close
    // instead.
    if (out.faults.silent || out.faults.dropConnection)
        return out;
    // For example, with device 1 and an override of 7, every reply below names device 7.
    const Byte replyDevice = out.faults.deviceOverride.value_or(identity_.device);
    if (users) {
        // The counts reply tells the stored events as well.
        users_.setEventCount(std::uint32_t(eventMemory_.count()));
        auto a = byteFamily ? users_.answerByte(request, replyDevice, identity_.fingerModule, out.faults.refuse)
                            : users_.answerAscii(request, out.faults.refuse);
        if (!a)
            return out;
        out.replies = std::move(a->replies);
        out.replyGapMs = a->gapMs;
    } else if (stored) {
        auto ev = byteFamily ? eventMemory_.answerByte(request, replyDevice) : eventMemory_.answerAscii(request);
        if (!ev)
            return out;
        out.replies = std::move(ev->replies);
        out.replyGapMs = ev->gapMs;
        // The larger delay wins: standing faults of 0 ms and a memory delay of 200 ms give 200 ms.
        out.faults.delayMs = std::max(out.faults.delayMs, ev->delayMs);
        // The memory's cut replaces the faults' cut only when it is set.
        if (ev->cutAfter > 0)
            out.faults.cutAfterBytes = ev->cutAfter;
    } else {
        auto reply = byteFamily ? answerByte(request, replyDevice) : answerAscii(request, replyDevice);
        if (!reply)
            return out;
        out.replies.push_back(std::move(*reply));
    }
    // Every reply of the answer gets its last byte flipped by the same mask.
    if (out.faults.corruptCrc)
        for (Bytes& r : out.replies)
            r.back() ^= 0x5A;
    return out;
}

// Dispatches on the command byte; nullopt means the request goes unanswered.
std::optional<Bytes> Terminal::answerByte(ByteView request, Byte replyDevice)
{
    switch (request[2]) {
    case cmd::kPoll: return pollReply(replyDevice);
    case cmd::kVersion: {
        const VersionReply v{replyDevice, identity_.versionMajor, identity_.versionMinor, identity_.versionDate,
                             identity_.fingerModule};
        return v.build();
    }
    case cmd::kSignalRequest: return signalReply(replyDevice);
    case cmd::kClockSet: {
        const auto set = ClockSetFrame::parse(request);
        if (!set)
            return std::nullopt;
        // A clock that does not decode is still confirmed; only a valid one moves the offset.
        if (const auto when = timeOf(set->clock))
            setClock(*when);
        return confirmReply(replyDevice, cmd::kClockSet);
    }
    case cmd::kDoor: {
        const auto door = DoorFrame::parse(request);
        if (!door)
            return std::nullopt;
        lastDoor_ = door;
        return confirmReply(replyDevice, cmd::kDoor);
    }
    case cmd::kConfigRead:
        // Reads and clock reads must carry no data: exactly the shortest frame.
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        return ByteCommandFrame::reply(replyDevice, cmd::kConfigRead, byteBlock_);
    case cmd::kConfigWrite:
        // 405 bytes less 3 in front and 2 at the end leaves the 400-byte block that the assign
        // below copies.
        if (request.size() != 405)
            return std::nullopt;
        // A refused write confirms with status 0 and leaves byteBlock_ unchanged.
        if (refuseConfigWrite)
            return confirmReply(replyDevice, cmd::kConfigWrite, 0);
        byteBlock_.assign(request.begin() + 3, request.end() - 2);
        return confirmReply(replyDevice, cmd::kConfigWrite);
    case cmd::kClockRead:
        if (request.size() != ByteCommandFrame::kShortest)
            return std::nullopt;
        return ClockReadReply{replyDevice, bcdOf(now())}.build();
    default: return std::nullopt;
    }
}

void Terminal::takeEventInFlight()
{
    // Does nothing unless an event has been sent; each event taken counts once in acknowledged_.
    if (!eventInFlight_ || events_.empty())
        return;
    events_.pop_front();
    eventInFlight_ = false;
    ++acknowledged_;
}

const PendingEvent* Terminal::nextEventOut()
{
    if (events_.empty())
        return nullptr;
    // The event at the front goes out until it is acknowledged.
    if (eventInFlight_)
        ++resent_;
    eventInFlight_ = true;
    return &events_.front();
}

Bytes Terminal::signalReply(Byte replyDevice)
{
    const PendingEvent* e = nextEventOut();
    // With nothing pending, the reply carries count 0, no record and sequence 0.
    if (!e)
        return RealTimeEventFrame{replyDevice, 0, std::nullopt, 0}.build();
    return RealTimeEventFrame{replyDevice, 1, e->record, e->sequence}.build();
}

std::optional<Bytes> Terminal::answerAscii(ByteView request, Byte replyDevice)
{
    const std::string name = AsciiCommandFrame::name(request);
    // Connect and disconnect both leave program mode; only "NET_PRG"-style program requests enter
    // it.
    if (name == ascii::kNetOn || name == ascii::kNetOff) {
        programMode_ = false;
        return ascii::netReply(name, replyDevice);
    }
    if (name == ascii::kNetProgram) {
        programMode_ = true;
        return ascii::netReply(name, replyDevice);
    }
    if (name == ascii::kConfigRead)
        return block_.readReply();
    if (name == ascii::kConfigWrite) {
        const auto block = AsciiConfigBlock::fromFrame(request);
        if (!block)
            return std::nullopt;
        setConfigBlock(*block);
        return ascii::okReply(name);
    }
    if (name == ascii::kVersion)
        return ascii::versionReply(identity_.asciiVersion, identity_.asciiDate);
    if (name == ascii::kClockRead)
        return ascii::clockReply(bcdOf(now()));
    if (name == ascii::kClockWrite) {
        const auto clock = BcdClock::read(request.subspan(AsciiCommandFrame::kNameLength));
        // The length is checked after the read, so only a frame of exactly the command's request
        // length is taken.
        if (!clock || request.size() != *ascii::requestLength(name))
            return std::nullopt;
        if (const auto when = timeOf(*clock))
            setClock(*when);
        return ascii::okReply(name);
    }
    if (onlineRequestLetters(request) == std::string(online::kPoll)) {
        // "ONLINE" + device + "RDT": the next pending event as "DAT", or "EPY".
        if (request[6] != 0 && request[6] != identity_.device)
            return std::nullopt;
        const PendingEvent* e = nextEventOut();
        if (!e)
            return onlineFrame(replyDevice, online::kEmpty);
        return OnlineData{replyDevice, e->record, e->sequence}.build();
    }
    if (const auto rmt = parseRmtFrame(request)) {
        // Taken when it names this terminal (device 0 names every terminal).
        if (rmt->device != 0 && rmt->device != identity_.device)
            return std::nullopt;
        lastRmt_ = rmt;
        return rmtReply(replyDevice);
    }
    return std::nullopt;
}

void Terminal::scriptAnswer(std::vector<Bytes> replies, const Faults& faults)
{
    scriptedAnswers_.push_back({std::move(replies), faults});
}

void Terminal::queueEvent(const StoredEventRecord& record, std::optional<Byte> sequence)
{
    // An explicit sequence leaves the counter alone. The automatic one runs 1 to 255 and then
    // wraps to 1, never giving 0.
    Byte seq = nextSequence_;
    if (sequence)
        seq = *sequence;
    else
        nextSequence_ = nextSequence_ == 255 ? 1 : Byte(nextSequence_ + 1);
    events_.push_back({record, seq});
}

QDateTime Terminal::now() const
{
    // The source's current time plus the offset that setClock() kept.
    const QDateTime base = clockSource_ ? clockSource_() : QDateTime::currentDateTime();
    return base.addSecs(clockOffset_);
}

void Terminal::setClock(const QDateTime& when)
{
    const QDateTime base = clockSource_ ? clockSource_() : QDateTime::currentDateTime();
    // If the source reads 12:00:00 and the write asks for 12:05:00, the offset becomes 300. now()
    // then always runs 300 seconds ahead of the source.
    clockOffset_ = base.secsTo(when);
}

FinderReply Terminal::finderReply() const
{
    // Built from the identity and the current network settings; the finder's reply is never
    // stored.
    FinderReply r;
    r.device = identity_.device;
    r.mac = identity_.mac;
    r.versionMajor = identity_.versionMajor;
    r.versionMinor = identity_.versionMinor;
    r.date = identity_.versionDate;
    r.model = identity_.model;
    r.serverAddress = network_.serverAddress;
    r.serverPort = network_.serverPort;
    r.dhcp = network_.dhcp;
    r.localAddress = network_.localAddress;
    r.subnet = network_.subnet;
    r.gateway = network_.gateway;
    r.mode = network_.mode;
    return r;
}

bool Terminal::takeSettingsWrite(const FinderPacket& write)
{
    // The write must be a settings write naming this exact device number. Unlike requests, device
    // 0 does not match every terminal here.
    if (write.command != finder::kSettingsWrite || write.device != identity_.device)
        return false;
    const auto server = finder::parseAddress(write.serverAddress);
    const auto local = finder::parseAddress(write.localAddress);
    const auto mask = finder::parseAddress(write.subnet);
    const auto gateway = finder::parseAddress(write.gateway);
    // All four addresses must parse, or network_ is left untouched.
    if (!server || !local || !mask || !gateway)
        return false;
    network_ = {*server, write.serverPort, Byte(write.dhcp ? 1 : 0), *local, *mask, *gateway, write.mode};
    return true;
}

} // namespace termsim
