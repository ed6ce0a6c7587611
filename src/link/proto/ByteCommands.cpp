/*
 * Builds and parses the byte-family frames. Each builder hands the device, command byte and data
 * to ByteCommandFrame::request or reply, which frame them. Each parser first checks the letter,
 * the command byte and the exact length, then reads fields at fixed positions. Card numbers travel
 * most significant byte first, while door times travel least significant byte first through
 * putLe32 and le32.
 */
#include "link/proto/ByteCommands.h"

#include "link/proto/Frames.h"

#include <algorithm>

namespace proto {

namespace {

// A request or reply of exactly `size` bytes with this letter and command byte.
bool shaped(ByteView frame, Byte letter, Byte command, std::size_t size)
{
    return frame.size() == size && ByteCommandFrame::is(frame, letter, command);
}

// Least significant byte first: 10 is appended as 0x0A 0x00 0x00 0x00.
void putLe32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<Byte>(v >> (8 * i)));
}

// The view must hold at least four bytes; the callers pass four-byte subspans.
std::uint32_t le32(ByteView b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

} // namespace

Bytes pollRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kPoll); }

Bytes pollReply(Byte device)
{
    // Four zero data bytes give the 9-byte reply: 3 header bytes, 4 data bytes, 2 CRC bytes.
    const std::array<Byte, 4> data{};
    return ByteCommandFrame::reply(device, cmd::kPoll, data);
}

Bytes versionRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kVersion); }

Bytes signalRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kSignalRequest); }

Bytes confirmReply(Byte device, Byte command, Byte status)
{
    const Byte data[] = {status};
    return ByteCommandFrame::reply(device, command, data);
}

// --- Version reply ---------------------------------------------------------------------------

Bytes VersionReply::build() const
{
    // The leading 0 is the byte at frame position 3 that parse skips; 7 data bytes give a 12-byte
    // frame.
    const Byte data[] = {0, major, minor, date[0], date[1], date[2], static_cast<Byte>(fingerModule)};
    return ByteCommandFrame::reply(device, cmd::kVersion, data);
}

std::optional<VersionReply> VersionReply::parse(ByteView frame)
{
    if (!shaped(frame, ByteCommandFrame::kReply, cmd::kVersion, kSize))
        return std::nullopt;
    // Major and minor sit at frame bytes 4-5, the date at 6-8 and the module letter at 9.
    return VersionReply{frame[1], frame[4], frame[5], {frame[6], frame[7], frame[8]}, static_cast<char>(frame[9])};
}

std::string VersionReply::linkVersionText() const { return hexNoLead(major) + "." + hex2(minor); }

std::string VersionReply::dateText() const
{
    return bcdDateText(date[0], date[1], date[2]);
}

// --- Stored event record ---------------------------------------------------------------------

std::array<Byte, StoredEventRecord::kSize> StoredEventRecord::encode() const
{
    std::array<Byte, kSize> out{};
    out[0] = recordType;
    out[1] = signalCode;
    std::copy(clock.bytes.begin(), clock.bytes.end(), out.begin() + 2);
    // The card goes most significant byte first: 0x12345678 is stored as 12 34 56 78 at bytes
    // 8-11.
    for (int i = 0; i < 4; ++i)
        out[8 + i] = static_cast<Byte>(card >> (24 - 8 * i));
    std::copy(text.begin(), text.end(), out.begin() + 12);
    return out;
}

std::optional<StoredEventRecord> StoredEventRecord::read(ByteView bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    StoredEventRecord r;
    r.recordType = bytes[0];
    r.signalCode = bytes[1];
    // read cannot come back empty here, because at least 22 bytes were checked above, so six
    // follow byte 2.
    r.clock = *BcdClock::read(bytes.subspan(2, BcdClock::kSize));
    r.card = std::uint32_t(bytes[8]) << 24 | std::uint32_t(bytes[9]) << 16 | std::uint32_t(bytes[10]) << 8 | bytes[11];
    std::copy_n(bytes.begin() + 12, r.text.size(), r.text.begin());
    return r;
}

std::string StoredEventRecord::cardText() const
{
    const Byte b[] = {static_cast<Byte>(card >> 24), static_cast<Byte>(card >> 16), static_cast<Byte>(card >> 8),
                      static_cast<Byte>(card)};
    // Four bytes, most significant first, give the 8-character text, e.g. "12345678".
    return hexDump(b);
}

// --- Signal reply and acknowledgement ---------------------------------------------------------

Bytes RealTimeEventFrame::build() const
{
    Bytes data{flag};
    // Flag 0 sends only the flag, which makes a 6-byte frame. Any other flag adds the 22-byte
    // record and the sequence, giving 3 + 24 + 2 = 29.
    if (flag != 0) {
        // A frame with no record sends an all-zero record, keeping the 29-byte length.
        const auto rec = record.value_or(StoredEventRecord{}).encode();
        data.insert(data.end(), rec.begin(), rec.end());
        data.push_back(sequence);
    }
    return ByteCommandFrame::reply(device, cmd::kSignalRequest, data);
}

std::optional<RealTimeEventFrame> RealTimeEventFrame::parse(ByteView frame)
{
    // The size check makes sure byte 3 exists before the flag is read.
    if (!ByteCommandFrame::is(frame, ByteCommandFrame::kReply, cmd::kSignalRequest) || frame.size() < 4)
        return std::nullopt;
    RealTimeEventFrame f;
    f.device = frame[1];
    f.flag = frame[3];
    if (f.flag == 0)
        return frame.size() == kEmptySize ? std::optional(f) : std::nullopt;
    if (frame.size() != kSize)
        return std::nullopt;
    // The frame has exactly 29 bytes here, so the 22 bytes from byte 4 are always present.
    f.record = StoredEventRecord::read(frame.subspan(4, StoredEventRecord::kSize));
    f.sequence = frame[kSequenceAt];
    return f;
}

Bytes SignalAck::build() const
{
    const Byte data[] = {sequence};
    return ByteCommandFrame::request(device, command, data);
}

SignalAck SignalAck::ofWord(std::string_view word, Byte device, Byte sequence)
{
    // Only the exact word "ACK" gives 0x88; "NEXT", "ack" and "" all give 0x89.
    return SignalAck{device, sequence, word == "ACK" ? cmd::kSignalAck : cmd::kSignalNext};
}

std::optional<SignalAck> SignalAck::parse(ByteView frame)
{
    // Both acknowledgement commands are tried, and the matching one is kept in the result.
    for (Byte command : {cmd::kSignalAck, cmd::kSignalNext})
        if (shaped(frame, ByteCommandFrame::kRequest, command, kSize))
            return SignalAck{frame[1], frame[3], command};
    return std::nullopt;
}

// --- Clock set and door ------------------------------------------------------------------------

Bytes ClockSetFrame::build() const { return ByteCommandFrame::request(device, cmd::kClockSet, clock.bytes); }

std::optional<ClockSetFrame> ClockSetFrame::parse(ByteView frame)
{
    if (!shaped(frame, ByteCommandFrame::kRequest, cmd::kClockSet, kSize))
        return std::nullopt;
    // The clock fills frame bytes 3-8; with the CRC that is 11 bytes.
    return ClockSetFrame{frame[1], *BcdClock::read(frame.subspan(3, BcdClock::kSize))};
}

Bytes DoorFrame::build() const
{
    Bytes data;
    // Two 4-byte times, eleven 0xFF bytes and the flag make 20 data bytes, and with the header and
    // CRC a 25-byte frame.
    data.reserve(20);
    putLe32(data, door1Seconds);
    putLe32(data, door2Seconds);
    data.insert(data.end(), 11, 0xFF);
    data.push_back(flag);
    return ByteCommandFrame::request(device, cmd::kDoor, data);
}

std::optional<DoorFrame> DoorFrame::parse(ByteView frame)
{
    if (!shaped(frame, ByteCommandFrame::kRequest, cmd::kDoor, kSize))
        return std::nullopt;
    // Door 1 time at bytes 3-6, door 2 at 7-10; the 0xFF filler at 11-21 is not checked, and the
    // flag is at 22.
    return DoorFrame{frame[1], le32(frame.subspan(3, 4)), le32(frame.subspan(7, 4)), frame[22]};
}

} // namespace proto
