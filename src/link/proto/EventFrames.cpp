/*
 * Builds and parses the event-log commands of both frame families. The byte family uses
 * ByteCommandFrame for the count and erase requests, the erase confirmation, read requests for one
 * record or a page, read replies carrying a 32-bit record number and encoded record slots, and the
 * error reply marked by kMark. The ascii namespace does the same for the "EVT"-named ASCII
 * commands, sorts incoming replies by operation and status, and carries pages under a 16-bit page
 * word. Both families fill their pages through slots, which pads with the empty slot.
 */
#include "link/proto/EventFrames.h"

#include "link/proto/Frames.h"

#include <algorithm>

namespace proto {

namespace {

// Least significant byte first: 0x01020304 becomes 04 03 02 01.
void putLe32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<Byte>(v >> (8 * i)));
}

std::uint32_t le32(ByteView b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

bool isRead(Byte command) { return command == cmd::kEventReadOne || command == cmd::kEventReadPage; }

// The record bytes of `count` slots, the given records first and empty slots after them.
Bytes slots(const std::vector<StoredEventRecord>& records, std::size_t count)
{
    Bytes out;
    out.reserve(count * StoredEventRecord::kSize);
    const StoredEventRecord empty = emptyEventSlot();
    // Records past `count` are dropped and missing ones become empty slots: three records in a
    // page give three encoded records, then empty slots.
    for (std::size_t i = 0; i < count; ++i) {
        const auto r = (i < records.size() ? records[i] : empty).encode();
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

} // namespace

Bytes eventCountRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kCounts); }

Bytes eventEraseRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kEventErase); }

StoredEventRecord emptyEventSlot()
{
    StoredEventRecord r;
    const auto ff = Bytes(StoredEventRecord::kSize, 0xFF);
    // The empty slot is the record read back from kSize bytes of 0xFF, so its encoding comes from
    // StoredEventRecord.
    return *StoredEventRecord::read(ff);
}

// --- Erase ----------------------------------------------------------------------------------

Bytes EventEraseReply::build() const { return confirmReply(device, cmd::kEventErase, status); }

std::optional<EventEraseReply> EventEraseReply::parse(ByteView frame)
{
    if (frame.size() != kSize || !ByteCommandFrame::is(frame, ByteCommandFrame::kReply, cmd::kEventErase))
        return std::nullopt;
    // The device is byte 1 and the status is byte 3, after the header and the command.
    return EventEraseReply{frame[1], frame[3]};
}

// --- Reads ----------------------------------------------------------------------------------

Bytes EventReadRequest::build() const
{
    Bytes data;
    putLe32(data, first);
    return ByteCommandFrame::request(device, command, data);
}

std::optional<EventReadRequest> EventReadRequest::parse(ByteView frame)
{
    if (frame.size() != kSize || frame[0] != ByteCommandFrame::kRequest || !isRead(frame[2]))
        return std::nullopt;
    // Either read command is accepted. The first record number is bytes 3-6, least significant
    // first.
    return EventReadRequest{frame[1], frame[2], le32(frame.subspan(3, 4))};
}

EventReadReply EventReadReply::page(Byte device, std::uint32_t first, const std::vector<StoredEventRecord>& records)
{
    return EventReadReply{device, cmd::kEventReadPage, first, slots(records, kPageRecords)};
}

EventReadReply EventReadReply::one(Byte device, std::uint32_t number, const StoredEventRecord& record)
{
    return EventReadReply{device, cmd::kEventReadOne, number, slots({record}, 1)};
}

Bytes EventReadReply::build() const
{
    Bytes data;
    data.reserve(4 + records.size());
    putLe32(data, first);
    data.insert(data.end(), records.begin(), records.end());
    return ByteCommandFrame::reply(device, command, data);
}

std::optional<EventReadReply> EventReadReply::parse(ByteView frame)
{
    if (frame.size() < ByteCommandFrame::kShortest || frame[0] != ByteCommandFrame::kReply)
        return std::nullopt;
    const Byte command = frame[2];
    // The size must match that command's own reply size; a command that is neither read command is
    // rejected by the isRead test.
    if ((command == cmd::kEventReadPage && frame.size() != kPageSize)
        || (command == cmd::kEventReadOne && frame.size() != kOneSize) || !isRead(command))
        return std::nullopt;
    // recordsOf gives the slot count for the command, so the copy holds that many encoded records
    // starting at kRecordsAt.
    const std::size_t n = recordsOf(command) * StoredEventRecord::kSize;
    const auto recs = frame.subspan(kRecordsAt, n);
    return EventReadReply{frame[1], command, le32(frame.subspan(kFirstAt, 4)), Bytes(recs.begin(), recs.end())};
}

Bytes EventReadError::build() const
{
    Bytes data;
    putLe32(data, number);
    data.push_back(kMark);
    return ByteCommandFrame::reply(device, command, data);
}

std::optional<EventReadError> EventReadError::parse(ByteView frame)
{
    // The mark follows the four number bytes, at byte 7.
    if (frame.size() != kSize || frame[0] != ByteCommandFrame::kReply || !isRead(frame[2]) || frame[7] != kMark)
        return std::nullopt;
    return EventReadError{frame[1], frame[2], le32(frame.subspan(3, 4))};
}

// --- ASCII family -----------------------------------------------------------------------------

namespace ascii {

namespace {
constexpr std::size_t kCrcSize = 2;
constexpr std::size_t kOperationAt = 6;
} // namespace

std::optional<std::size_t> eventRequestLength(std::string_view name)
{
    // Count and format carry no data, and read carries a two-byte page word; any other name gives
    // nothing.
    if (name == kEventCount || name == kEventFormat)
        return AsciiCommandFrame::kNameLength + kCrcSize;
    if (name == kEventRead)
        return AsciiCommandFrame::kNameLength + 2 + kCrcSize;
    return std::nullopt;
}

Bytes eventCount() { return AsciiCommandFrame::build(kEventCount); }

Bytes eventFormat() { return AsciiCommandFrame::build(kEventFormat); }

Bytes eventRead(std::uint32_t pageIndex)
{
    // The page index travels as pageWord's 16-bit value, high byte first; parseEventRead reads the
    // word back and subtracts kPageWordBase.
    const std::uint16_t word = pageWord(pageIndex);
    const Byte data[] = {Byte(word >> 8), Byte(word)};
    return AsciiCommandFrame::build(kEventRead, data);
}

std::optional<int> parseEventRead(ByteView request)
{
    if (request.size() != *eventRequestLength(kEventRead) || AsciiCommandFrame::name(request) != kEventRead)
        return std::nullopt;
    // The arithmetic is done in int, so a word below kPageWordBase gives a negative index instead
    // of wrapping.
    return (int(request[6]) << 8 | int(request[7])) - int(kPageWordBase);
}

Bytes eventCountReply(std::uint16_t count)
{
    const Byte data[] = {Byte(count >> 8), Byte(count)};
    return AsciiCommandFrame::build(kEventCount, data);
}

Bytes eventStatusReply(std::string_view name, std::string_view status)
{
    Bytes data = toBytes(status.substr(0, 2));
    // The status is exactly two characters: longer text is cut, and "S" becomes "S ".
    data.resize(2, ' ');
    return AsciiCommandFrame::build(name, data);
}

std::optional<std::uint16_t> parseEventCountReply(ByteView frame)
{
    // Only the length is checked, not the name. The count is bytes 6-7, high byte first.
    if (frame.size() < kEventShortReplySize)
        return std::nullopt;
    return std::uint16_t(frame[6] << 8 | frame[7]);
}

EventReplyKind classifyEventReply(ByteView frame)
{
    // "EVT" occupies bytes 0-2 and byte 3 is not read. The operation is bytes 4-5 and the status
    // is bytes 6-7, and the status is not checked for a count reply.
    if (frame.size() < AsciiCommandFrame::kNameLength || toText(frame.first(3)) != "EVT")
        return EventReplyKind::NotEvent;
    if (frame.size() < kEventShortReplySize)
        return EventReplyKind::TooShort;
    const std::string op = toText(frame.subspan(4, 2));
    const std::string status = toText(frame.subspan(kOperationAt, 2));
    if (op == "CT")
        return EventReplyKind::Count;
    if (op == "FM") {
        if (status == "ST")
            return EventReplyKind::FormatStarted;
        if (status == "EN")
            return EventReplyKind::FormatEnded;
        return EventReplyKind::FormatUnknown;
    }
    if (op == "RD") {
        if (status == "PG")
            return EventReplyKind::Reading;
        if (status == "EN")
            return EventReplyKind::ReadEnded;
        return EventReplyKind::ReadUnknown;
    }
    return EventReplyKind::EventUnknown;
}

EventPageReply EventPageReply::of(std::uint32_t index, const std::vector<StoredEventRecord>& records)
{
    return EventPageReply{pageWord(index), slots(records, kRecords)};
}

Bytes EventPageReply::build() const
{
    Bytes data{Byte(word >> 8), Byte(word)};
    data.insert(data.end(), records.begin(), records.end());
    // resize pads missing record bytes with 0xFF and drops any bytes past kRecords slots, so the
    // data always has one length.
    data.resize(2 + kRecords * StoredEventRecord::kSize, 0xFF);
    return AsciiCommandFrame::build(kEventRead, data);
}

std::optional<EventPageReply> EventPageReply::parse(ByteView frame)
{
    // Length and name are checked. The page word is taken as sent, without subtracting
    // kPageWordBase.
    if (frame.size() != kSize || AsciiCommandFrame::name(frame) != kEventRead)
        return std::nullopt;
    const auto recs = frame.subspan(kRecordsAt, kRecords * StoredEventRecord::kSize);
    return EventPageReply{std::uint16_t(frame[6] << 8 | frame[7]), Bytes(recs.begin(), recs.end())};
}

} // namespace ascii

} // namespace proto
