/*
 * Builds the ASCII command family's requests and the replies a terminal gives, and classifies and
 * parses replies by fixed byte positions. Every frame is made by AsciiCommandFrame::build from a
 * six-letter name and its data bytes, and the sizes here count its two CRC bytes. classifyReply
 * picks the branch for a reply; each parser checks its own minimum length again, so it can be
 * called on any frame without reading past its end.
 */
#include "link/proto/AsciiCommands.h"

#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/EventFrames.h"
#include "link/proto/Frames.h"

namespace proto::ascii {

namespace {

constexpr std::size_t kCrcSize = 2;
// Name 6, device 1, "OK" 2, CRC 2.
constexpr std::size_t kNetReplySize = 11;
// Name 6, version 16, date 16, CRC 2.
constexpr std::size_t kVersionReplySize = 40;
// Name 6, clock at bytes 6-11, CRC 2.
constexpr std::size_t kClockReplySize = 14;
constexpr std::size_t kFieldSize = 16;

Bytes withDevice(std::string_view name, Byte device)
{
    const Byte data[] = {device};
    return AsciiCommandFrame::build(name, data);
}

// Cuts the text to the width, then fills it with blanks: "1.0" at width 16 gives "1.0" and 13
// blanks.
std::string padded(std::string_view text, std::size_t width)
{
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

} // namespace

std::optional<std::size_t> requestLength(std::string_view name)
{
    // Name, device byte and CRC: 6 + 1 + 2 = 9 bytes.
    if (name == kNetOn || name == kNetOff || name == kNetProgram)
        return AsciiCommandFrame::kNameLength + 1 + kCrcSize;
    if (name == kConfigRead || name == kVersion || name == kClockRead)
        return AsciiCommandFrame::kNameLength + kCrcSize;
    if (name == kClockWrite)
        return AsciiCommandFrame::kNameLength + BcdClock::kSize + kCrcSize;
    if (name == kConfigWrite)
        return AsciiConfigBlock::kFrameSize;
    // Names not handled here are looked up among the event commands' lengths.
    return eventRequestLength(name);
}

Bytes netOn(Byte device) { return withDevice(kNetOn, device); }
Bytes netOff(Byte device) { return withDevice(kNetOff, device); }
Bytes netProgram(Byte device) { return withDevice(kNetProgram, device); }
Bytes configRead() { return AsciiCommandFrame::build(kConfigRead); }
Bytes versionRequest() { return AsciiCommandFrame::build(kVersion); }
Bytes clockRead() { return AsciiCommandFrame::build(kClockRead); }
Bytes clockWrite(const BcdClock& clock) { return AsciiCommandFrame::build(kClockWrite, clock.bytes); }

ReplyKind classifyReply(ByteView frame)
{
    // Fewer than 8 bytes cannot hold a name and its CRC.
    if (frame.size() < AsciiCommandFrame::kNameLength + kCrcSize)
        return ReplyKind::TooShort;
    const std::string group = toText(frame.first(3));
    // Byte 3, the underscore, is not checked.
    const std::string op = toText(frame.subspan(4, 2));
    if (group == "NET") {
        const auto net = parseNetReply(frame);
        if (!net)
            return ReplyKind::TooShort;
        if (net->operation == "ONOK")
            return ReplyKind::ConnectOk;
        if (net->operation == "XXOK")
            return ReplyKind::DisconnectOk;
        return ReplyKind::NetUnknown;
    }
    if (group == "CFG") {
        // "CFG" replies get no length check here; decodeConfigReply reads only the fields a short
        // reply holds.
        if (op == "WR")
            return ReplyKind::ConfigWritten;
        if (op == "RD")
            return ReplyKind::ConfigRead;
        return ReplyKind::ConfigUnknown;
    }
    if (group == "APP") {
        if (op != "VR")
            return ReplyKind::AppOther;
        return frame.size() < kVersionReplySize ? ReplyKind::TooShort : ReplyKind::Version;
    }
    if (group == "RTC") {
        if (op == "RD")
            return frame.size() < kClockReplySize ? ReplyKind::TooShort : ReplyKind::ClockRead;
        if (op == "WR")
            return ReplyKind::ClockWritten;
        return ReplyKind::ClockUnknown;
    }
    return ReplyKind::OtherGroup;
}

std::optional<NetReply> parseNetReply(ByteView frame)
{
    if (frame.size() < kNetReplySize)
        return std::nullopt;
    // The device byte at 6 is skipped, so "NET_ON", a device byte and "OK" read as "ONOK".
    const char op[] = {char(frame[4]), char(frame[5]), char(frame[7]), char(frame[8])};
    return NetReply{std::string(op, 4), frame[6]};
}

std::optional<VersionText> parseVersionReply(ByteView frame)
{
    if (frame.size() < kVersionReplySize)
        return std::nullopt;
    // Bytes 6-21 and 22-37; the two bytes after them are the CRC.
    return VersionText{toText(frame.subspan(6, kFieldSize)), toText(frame.subspan(22, kFieldSize))};
}

std::optional<BcdClock> parseClockReply(ByteView frame)
{
    if (frame.size() < kClockReplySize)
        return std::nullopt;
    return BcdClock::read(frame.subspan(6, BcdClock::kSize));
}

Bytes netReply(std::string_view name, Byte device)
{
    // 6 + 3 + 2 = 11 bytes, exactly what parseNetReply needs.
    const Byte data[] = {device, 'O', 'K'};
    return AsciiCommandFrame::build(name, data);
}

Bytes okReply(std::string_view name)
{
    const Byte data[] = {'O', 'K'};
    return AsciiCommandFrame::build(name, data);
}

Bytes versionReply(std::string_view version, std::string_view date)
{
    return AsciiCommandFrame::build(kVersion, toBytes(padded(version, kFieldSize) + padded(date, kFieldSize)));
}

Bytes clockReply(const BcdClock& clock) { return AsciiCommandFrame::build(kClockRead, clock.bytes); }

} // namespace proto::ascii
