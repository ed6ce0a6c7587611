/*
 * Reads the ASCII-family registration replies at fixed byte positions and builds the same replies
 * for the simulated terminal. It also tells the length of the requests that terminal collects.
 * Readers return "" or nothing when a frame is too short to hold the field asked for. Where a
 * frame can have two or three lengths, the length functions decide by whether the CRC holds at the
 * shorter length, so the assembler must ask again at each new byte. Builders put only the data
 * after the name; AsciiCommandFrame::build adds the name and the CRC.
 */
#include "link/proto/AsciiRegReplies.h"

#include "link/proto/Crc16.h"
#include "link/proto/Frames.h"
#include "link/proto/RegReplies.h"

#include <algorithm>

namespace proto::ascii {

namespace {

constexpr std::size_t kCrcSize = 2;
// 398 is 6 name bytes, 4 card bytes, count, finger, a 384-byte template and 2 CRC bytes; the long
// form adds the 96 bytes by which a 480-byte template is longer.
constexpr std::size_t kFingerReadShort = 398; // template of 384 bytes
constexpr std::size_t kFingerReadLong = 494;  // template of 480 bytes
constexpr std::size_t kFingerWriteShort = 396;
constexpr std::size_t kFingerWriteLong = 492;

Bytes letters(std::string_view text) { return Bytes(text.begin(), text.end()); }

bool startsWith(ByteView frame, std::string_view text)
{
    return frame.size() >= text.size() && std::equal(text.begin(), text.end(), frame.begin());
}

// The length of a frame that has one of two lengths, told by whether the CRC of the shorter
// holds once the shorter length has arrived. Before that the longer is given: the frame is not
// complete at either, and a pause inside it does not end it (the assembler asks again at every
// byte, and so decides at the shorter length).
std::size_t shortOrLong(ByteView received, std::size_t shorter, std::size_t longer)
{
    if (received.size() < shorter)
        return longer;
    // With 398 bytes in, a CRC that holds over them gives 398; otherwise the frame keeps running
    // to 494.
    return crcOk(received.first(shorter), CrcOrder::HighFirst) ? shorter : longer;
}

} // namespace

// The group is the first three bytes as text, so "USE_CT..." gives "USE".
std::string replyGroup(ByteView frame) { return frame.size() < 3 ? std::string() : toText(frame.first(3)); }

std::string replyOperation(ByteView frame) { return lettersAt(frame, 4); }

std::string lettersAt(ByteView frame, std::size_t at)
{
    if (frame.size() < at + 2)
        return {};
    return toText(frame.subspan(at, 2));
}

std::optional<std::uint16_t> countAt6(ByteView frame)
{
    if (frame.size() < 8)
        return std::nullopt;
    // High byte first: 0x01 0x2C at bytes 6-7 gives 300.
    return std::uint16_t(frame[6] << 8 | frame[7]);
}

std::optional<FingerRead> parseFingerRead(ByteView frame)
{
    if (!startsWith(frame, kFingerRead))
        return std::nullopt;
    // The 14-byte form carries only the card: count and finger are 0 and the template is empty.
    if (frame.size() == kFingerReadEmptySize)
        return FingerRead{cardTextAt(frame, 6), 0, 0, {}};
    if (frame.size() != kFingerReadShort && frame.size() != kFingerReadLong)
        return std::nullopt;
    // The template is everything from byte 12 up to the CRC: 398 - 12 - 2 = 384 bytes, or 480 for
    // 494.
    return FingerRead{cardTextAt(frame, 6), frame[10], frame[11], frame.subspan(12, frame.size() - 12 - kCrcSize)};
}

std::optional<std::size_t> fingerReadLength(ByteView received)
{
    if (received.size() < kFingerReadEmptySize)
        return std::nullopt;
    // The 14-byte form is tested first, so a frame whose first 14 bytes carry a good CRC is taken
    // as the short form.
    if (crcOk(received.first(kFingerReadEmptySize), CrcOrder::HighFirst))
        return kFingerReadEmptySize;
    return shortOrLong(received, kFingerReadShort, kFingerReadLong);
}

std::optional<std::size_t> userReadStreamLength(ByteView received)
{
    // Only the bytes that have arrived are compared, so "USE_R" already counts as a possible end
    // marker and gives nothing; a page is told apart at byte 6 ('P' against 'E').
    const std::size_t n = std::min(received.size(), kUserReadEnd.size());
    if (std::equal(kUserReadEnd.begin(), kUserReadEnd.begin() + std::ptrdiff_t(n), received.begin()))
        return std::nullopt;
    return kUserPageSize;
}

// --- Replies ---------------------------------------------------------------------------------

Bytes statusReply(std::string_view name, std::string_view status)
{
    // The status is cut to at most two letters, so a longer word still gives a 10-byte reply.
    return AsciiCommandFrame::build(name, letters(status.substr(0, 2)));
}

Bytes countReply(std::string_view name, std::uint16_t count)
{
    // The count goes high byte first: 300 becomes 0x01 0x2C.
    const Byte data[] = {Byte(count >> 8), Byte(count)};
    return AsciiCommandFrame::build(name, data);
}

namespace {

Bytes wordAndStatus(std::string_view name, std::uint16_t word, std::string_view status)
{
    // The word goes high byte first, followed by at most two status letters at frame bytes 8-9.
    Bytes data = {Byte(word >> 8), Byte(word)};
    const Bytes s = letters(status.substr(0, 2));
    data.insert(data.end(), s.begin(), s.end());
    return AsciiCommandFrame::build(name, data);
}

} // namespace

Bytes userWriteReply(std::uint16_t pageWord, std::string_view status)
{
    return wordAndStatus(kUserWrite, pageWord, status);
}

Bytes oneWriteReply(std::uint16_t slot, std::string_view status) { return wordAndStatus(kOneWrite, slot, status); }

Bytes cardStatusReply(std::string_view name, std::uint32_t card, std::string_view status)
{
    // Four bytes are reserved for the card, which putCard writes; the status follows at data bytes
    // 4-5.
    Bytes data(4);
    putCard(data, 0, card);
    const Bytes s = letters(status.substr(0, 2));
    data.insert(data.end(), s.begin(), s.end());
    return AsciiCommandFrame::build(name, data);
}

Bytes fingerReadReply(std::uint32_t card, Byte count, Byte finger, ByteView templ)
{
    // With no template the data stay six bytes (the card and two zeros), which gives the 14-byte
    // frame; a 384-byte template gives 6 + 6 + 384 + 2 = 398.
    Bytes data(6, 0);
    putCard(data, 0, card);
    if (!templ.empty()) {
        data[4] = count;
        data[5] = finger;
        data.insert(data.end(), templ.begin(), templ.end());
    }
    return AsciiCommandFrame::build(kFingerRead, data);
}

Bytes userReadPage(ByteView records)
{
    Bytes data = letters("PG");
    // "PG" plus twelve 22-byte records makes 266 data bytes and a 274-byte frame; unfilled record
    // places stay 0xFF and records past 264 bytes are dropped.
    data.resize(2 + kUserPageRecords * kUserRecordSize, 0xFF);
    std::copy_n(records.begin(), std::min(records.size(), kUserPageRecords * kUserRecordSize), data.begin() + 2);
    return AsciiCommandFrame::build(kUserRead, data);
}

Bytes userReadEnd() { return AsciiCommandFrame::build(kUserRead, letters("EN")); }

// --- Requests --------------------------------------------------------------------------------

std::optional<std::size_t> registrationRequestLength(ByteView received)
{
    // The name is taken from the bytes received so far, and each branch below compares against it.
    const std::string name = AsciiCommandFrame::name(received);
    if (name == kUserCount || name == kFingerCount || name == kUserFormat || name == kFingerFormat)
        return AsciiCommandFrame::kNameLength + kCrcSize;
    if (name == kFingerDelete || name == kFingerRead)
        return AsciiCommandFrame::kNameLength + 4 + kCrcSize;
    if (name == kOneWrite)
        return 32;
    if (name == kUserWrite)
        return kUserPageSize;
    if (name == kFingerWrite)
        return shortOrLong(received, kFingerWriteShort, kFingerWriteLong);
    if (name == kUserRead) {
        // "USE_RDSTART" and "USE_RDSTOP" differ at byte 8.
        if (received.size() < 9)
            return std::nullopt;
        if (startsWith(received, kUserReadStart.substr(0, 9)))
            return kUserReadStart.size() + kCrcSize;
        if (startsWith(received, kUserReadStop.substr(0, 9)))
            return kUserReadStop.size() + kCrcSize;
    }
    // This covers unknown names, and also "USE_RD" bytes that match neither the start nor the stop
    // request.
    return std::nullopt;
}

} // namespace proto::ascii
