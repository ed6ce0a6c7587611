#include "link/proto/ReplyLength.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/DoorCommands.h"
#include "link/proto/EventFrames.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"

#include <algorithm>
#include <string_view>

namespace proto {

namespace {

enum class Step { Arrival, Completion };

// Table lengths that do not depend on the reply's content; 0 for the commands that need a rule.
std::size_t fixedLength(Byte command)
{
    switch (command) {
    case cmd::kPoll: return 9;
    case cmd::kConfigRead: return 405;
    case cmd::kConfigWrite: return 6;
    case cmd::kClockRead: return 11;
    case cmd::kClockSet: return 6;
    case cmd::kDoor: return 6;
    case cmd::kCounts: return 45;
    case cmd::kVersion: return 12;
    case 0x68: return 6;
    case cmd::kUserFormat: return 6;
    case cmd::kUserReadOne: return 31;
    case cmd::kUserReadPage: return 449;
    case cmd::kUserWriteOne: return 10;
    case cmd::kUserWritePage: return 10;
    case cmd::kEventErase: return 6;
    case cmd::kEventReadOne: return 31;
    case cmd::kEventReadPage: return 449;
    case cmd::kFingerErase: return 6;
    case 0x92: return 10;
    case 0x94: return 11;
    case 0x95: return 10;
    case cmd::kSignalRequest:
    case cmd::kFingerRead: return 0;
    default: return kUnlistedReplyLength;
    }
}

std::optional<std::size_t> fingerReadLength(char fingerModule)
{
    switch (fingerModule) {
    case 'S': return 394;
    case 'D': return 490;
    case 'N': return 410;
    default: return std::nullopt;
    }
}

std::optional<std::size_t> lookUp(ByteView frame, char fingerModule, Step step)
{
    if (frame.size() < 3)
        return std::nullopt;
    // At arrival a byte that is not there yet leaves the length open; at completion the frame
    // has ended and a byte it does not reach reads as 0.
    auto byteAt = [&](std::size_t i) -> std::optional<Byte> {
        if (i < frame.size())
            return frame[i];
        if (step == Step::Completion)
            return Byte{0};
        return std::nullopt;
    };
    const Byte command = frame[2];
    switch (command) {
    case cmd::kSignalRequest: {
        const auto flag = byteAt(3);
        if (!flag)
            return std::nullopt;
        return *flag != 0 ? RealTimeEventFrame::kSize : RealTimeEventFrame::kEmptySize;
    }
    case cmd::kFingerRead: {
        const auto mark = byteAt(7);
        if (!mark)
            return std::nullopt;
        if (*mark == 0)
            return 11;
        return fingerReadLength(fingerModule);
    }
    case cmd::kUserReadOne:
    case cmd::kUserReadPage:
    case cmd::kEventReadOne:
    case cmd::kEventReadPage:
        if (byteAt(7) == kErrorAnswerMark) {
            if (step == Step::Completion)
                return kErrorAnswerLength;
            // At arrival the error answer cannot be told from the first bytes of a record: while
            // the bytes in may be the whole error answer, the length is not known, and silence
            // ends them.
            if (frame.size() <= kErrorAnswerLength)
                return std::nullopt;
        }
        return fixedLength(command);
    default:
        return fixedLength(command);
    }
}

} // namespace

std::optional<std::size_t> ReplyLengthTable::arrival(ByteView received, char fingerModule)
{
    if (received.empty() || received[0] != ByteCommandFrame::kReply)
        return std::nullopt;
    return lookUp(received, fingerModule, Step::Arrival);
}

std::optional<std::size_t> ReplyLengthTable::completion(ByteView frame, char fingerModule)
{
    return lookUp(frame, fingerModule, Step::Completion);
}

bool ReplyLengthTable::completedFrameOk(ByteView frame, char fingerModule)
{
    if (frame.size() < ByteCommandFrame::kShortest)
        return false;
    const auto length = completion(frame, fingerModule);
    if (length && frame.size() < *length)
        return false;
    return ByteCommandFrame::crcOk(frame);
}

namespace {

// The reply kinds of the ASCII family whose lengths the jobs know.
constexpr AsciiReplyRow kAsciiReplies[] = {
    // "NET_ON", "NET_XX", "NET_PG": the name, the answering device number, "OK".
    {"NET", 11},
    // Version and date, 16 characters each.
    {"APP_VR", 40},
    // The terminal's clock as BcdClock.
    {"RTC_RD", 14},
    // The 250-byte configuration block.
    {"CFG_RD", 258},
    // The stored-event count (bytes 6-7), and the erase's start and end ("ST", "EN").
    {"EVT_CT", 10},
    {"EVT_FM", 10},
    // An event page: its page word at bytes 6-7, twelve 22-byte records. The read's progress
    // and end replies carry letters there.
    {"EVT_RD", 274},
    {"EVT_RDPG", 10},
    {"EVT_RDEN", 10},
    // Real-time frames: the device number at byte 6, the sub-command at bytes 7-9.
    // The remote door's "RMTOK".
    {"ONLINE?RMT", 14},
    {"ONLINE?EPY", 12},
    {"ONLINE?DAT", 35},
    // Registration: a fingerprint read (14 bytes without a template, 398 or 494 with one, told
    // from its CRC) and a page of a user-list read (twelve 22-byte records).
    {"FNG_RD", 0, &ascii::fingerReadLength},
    {"USE_RDPG", 274},
};

bool matchesSoFar(std::string_view pattern, ByteView received)
{
    const std::size_t n = std::min(pattern.size(), received.size());
    for (std::size_t i = 0; i < n; ++i)
        if (pattern[i] != '?' && Byte(pattern[i]) != received[i])
            return false;
    return true;
}

} // namespace

std::span<const AsciiReplyRow> AsciiReplyTable::rows() { return kAsciiReplies; }

std::optional<std::size_t> AsciiReplyTable::arrival(ByteView received) { return arrival(received, rows()); }

std::optional<std::size_t> AsciiReplyTable::arrival(ByteView received, std::span<const AsciiReplyRow> rows)
{
    if (received.size() < kKindLength)
        return std::nullopt;
    const AsciiReplyRow* best = nullptr;
    for (const AsciiReplyRow& row : rows) {
        if (!matchesSoFar(row.pattern, received))
            continue;
        // A longer pattern that the bytes still to come may match: wait for them.
        if (row.pattern.size() > received.size())
            return std::nullopt;
        if (!best || row.pattern.size() > best->pattern.size())
            best = &row;
    }
    if (!best)
        return std::nullopt;
    if (best->lengthOf)
        return best->lengthOf(received);
    if (best->length == 0)
        return std::nullopt;
    return best->length;
}

namespace {

// The registration requests of the byte family: reads of the configuration, the clock and the
// counts, the formats and erases, user reads and writes, fingerprint counts, reads, writes and
// deletes. A template write is 394, 410 or 490 bytes by the module (396 from an older program),
// told from its CRC.
std::optional<std::size_t> registrationRequestLength(ByteView received)
{
    switch (received[2]) {
    case cmd::kConfigRead:
    case cmd::kClockRead:
    case cmd::kCounts:
    case cmd::kUserFormat:
    case cmd::kFingerErase: return ByteCommandFrame::kShortest;
    case cmd::kConfigWrite: return 405;
    case cmd::kUserReadOne:
    case cmd::kUserReadPage:
    case cmd::kFingerCount:
    case cmd::kFingerDelete: return 9;
    case cmd::kFingerRead: return 10;
    case cmd::kUserWriteOne: return 31;
    case cmd::kUserWritePage: return 449;
    case cmd::kFingerWrite:
        // The terminal's assembler asks after every byte: a shorter length's CRC is tried when
        // the frame has just reached it (its first bytes do not change later) and, for a frame
        // handed over whole, once the longest length is in.
        for (std::size_t n : {394u, 396u, 410u}) {
            if (received.size() < n)
                return std::nullopt;
            if ((received.size() == n || received.size() >= 490) && crcOk(received.first(n), CrcOrder::LowFirst))
                return n;
        }
        return 490;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<std::size_t> RequestLengthTable::byteFamily(ByteView received)
{
    if (received.size() < 3 || received[0] != ByteCommandFrame::kRequest)
        return std::nullopt;
    switch (received[2]) {
    case cmd::kPoll:
    case cmd::kVersion:
    case cmd::kSignalRequest:
    case cmd::kCounts:
    case cmd::kEventErase: return ByteCommandFrame::kShortest;
    case cmd::kEventReadOne:
    case cmd::kEventReadPage: return EventReadRequest::kSize;
    case cmd::kSignalAck:
    case cmd::kSignalNext: return SignalAck::kSize;
    case cmd::kClockSet: return ClockSetFrame::kSize;
    case cmd::kDoor: return DoorFrame::kSize;
    default: return registrationRequestLength(received);
    }
}

std::optional<std::size_t> RequestLengthTable::asciiFamily(ByteView received)
{
    const std::string name = AsciiCommandFrame::name(received);
    if (name.empty())
        return std::nullopt;
    // The remote door's "ONLINE" + device + "RMT": 32; the card check's "RDT" and "ACK": 12.
    if (const auto length = onlineRequestLength(received))
        return length;
    if (const auto length = ascii::requestLength(name))
        return length;
    return ascii::registrationRequestLength(received);
}

} // namespace proto
