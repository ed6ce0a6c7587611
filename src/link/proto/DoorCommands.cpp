/*
 * Builds the door requests of both frame families, and recognises and answers the ASCII ones from
 * the terminal's side. Byte-family requests go through DoorFrame, with a mode byte chosen from the
 * two times. ASCII requests and replies are put together as data after the "ONLINE" name and
 * framed by AsciiCommandFrame. The parsing functions read raw received bytes at fixed positions.
 */
#include "link/proto/DoorCommands.h"

#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/OnlineFrames.h"

#include <algorithm>
#include <string_view>

namespace proto {

namespace {

constexpr std::string_view kOnline = "ONLINE";
constexpr std::string_view kRmt = "RMT";
constexpr std::string_view kRmtOk = "RMTOK";
// After the six characters of "ONLINE" come the device byte at 6 and the sub-command at 7.
constexpr std::size_t kDeviceAt = 6;
constexpr std::size_t kSubCommandAt = 7;
constexpr std::size_t kRmtZeroBytes = 16;

// Returns false instead of reading past the end when there are too few bytes, so partial input can
// be tested safely against a position.
bool textAt(ByteView bytes, std::size_t at, std::string_view text)
{
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + at,
                                                          [](char c, Byte b) { return Byte(c) == b; });
}

void putBe16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<Byte>(v >> 8));
    out.push_back(static_cast<Byte>(v));
}

std::uint16_t be16(ByteView b, std::size_t at) { return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]); }

} // namespace

Byte doorModeByte(std::uint32_t door1Seconds, std::uint32_t door2Seconds)
{
    // For example, 86400 and 0 give 1, since only both doors at the maximum give 0.
    if (door1Seconds == 0 && door2Seconds == 0)
        return 2;
    if (door1Seconds == kDoorMaxSeconds && door2Seconds == kDoorMaxSeconds)
        return 0;
    return 1;
}

Bytes BuildDoorFrame(Byte device, std::uint32_t door1Seconds, std::uint32_t door2Seconds)
{
    return DoorFrame{device, door1Seconds, door2Seconds, doorModeByte(door1Seconds, door2Seconds)}.build();
}

Bytes BuildRmtFrame(Byte device, std::uint16_t door1Seconds, std::uint16_t door2Seconds)
{
    Bytes data{device};
    data.insert(data.end(), kRmt.begin(), kRmt.end());
    // Big-endian: 300 seconds becomes 0x01, 0x2C.
    putBe16(data, door1Seconds);
    putBe16(data, door2Seconds);
    data.insert(data.end(), kRmtZeroBytes, 0);
    return AsciiCommandFrame::build(kOnline, data);
}

bool IsDoorReplyOk(ByteView frame)
{
    return frame.size() == kDoorReplySize && frame[0] == ByteCommandFrame::kReply && frame[2] == cmd::kDoor
        && frame[3] == kCommandDone;
}

bool IsRmtReplyOk(ByteView received) { return received.size() == kRmtReplySize && textAt(received, kSubCommandAt, kRmtOk); }

bool IsRmtReplyFrom(ByteView received, Byte device)
{
    return IsRmtReplyOk(received) && received[kDeviceAt] == device && AsciiCommandFrame::crcOk(received);
}

std::optional<RmtRequest> parseRmtFrame(ByteView frame)
{
    if (frame.size() != kRmtRequestSize || !textAt(frame, 0, kOnline) || !textAt(frame, kSubCommandAt, kRmt))
        return std::nullopt;
    // The door times sit after "RMT" (bytes 7-9): door 1 at bytes 10-11 and door 2 at bytes 12-13.
    return RmtRequest{frame[kDeviceAt], be16(frame, 10), be16(frame, 12)};
}

std::optional<std::size_t> onlineRequestLength(ByteView received)
{
    if (!textAt(received, 0, kOnline))
        return std::nullopt;
    if (textAt(received, kSubCommandAt, kRmt))
        return kRmtRequestSize;
    if (textAt(received, kSubCommandAt, online::kPoll) || textAt(received, kSubCommandAt, online::kAck))
        return online::kShortSize;
    return std::nullopt;
}

Bytes rmtReply(Byte device)
{
    Bytes data{device};
    data.insert(data.end(), kRmtOk.begin(), kRmtOk.end());
    return AsciiCommandFrame::build(kOnline, data);
}

} // namespace proto
