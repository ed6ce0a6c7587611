#pragma once
// The commands by which the PC reads a terminal's stored events and erases its event memory,
// with the replies a terminal gives them, in both frame families.
//
// Byte family (KX1, KDR-610): the count request 0x66 (its 45-byte reply is MemoryCountReply of
// RegReplies.h, the stored-event count at bytes 7-10), the erase 0x81 (6-byte reply: status 1 erase finished, any other value erase
// started), and the reads 0x82 (one record, 31-byte reply) and 0x83 (twenty records, 449-byte
// reply) from a record number counted from 0; a read past the records is answered by the
// 10-byte error (byte 7 = 3). Numbers of four bytes travel least significant byte first.
//
// ASCII family (TRM-2700 kinds): "EVT_CT" (reply: the count, high byte first), "EVT_FM"
// ("EVT_FMST", then "EVT_FMEN" once the memory is empty), "EVT_RD" with a page word (page index
// + 0x800, high byte first) answered by the 274-byte EventPageReply of twelve records, or by
// the short replies "EVT_RDPG" / "EVT_RDEN".
//
// Parsers take a frame whose CRC the caller has checked; they check letter, command and length
// and never read past the frame.
#include "link/proto/ByteCommands.h"
#include "link/proto/Bytes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace proto {

// --- Byte family -----------------------------------------------------------------------------

// "A", device, 0x66, CRC: the counts, stored events among them.
Bytes eventCountRequest(Byte device);
// "A", device, 0x81, CRC.
Bytes eventEraseRequest(Byte device);

// The reply to 0x81: "B", device, 0x81, status, CRC: 6 bytes. A terminal answers an erase
// twice: "started" at once, "finished" once its memory is empty.
struct EventEraseReply {
    static constexpr std::size_t kSize = 6;
    static constexpr Byte kStarted = 0;
    static constexpr Byte kFinished = 1;
    Byte device = 0;
    Byte status = kStarted;

    bool finished() const { return status == kFinished; }
    Bytes build() const;
    static std::optional<EventEraseReply> parse(ByteView frame);
};

// "A", device, 0x83 (twenty records) or 0x82 (one record), the number of the first record
// wanted, CRC: 9 bytes.
struct EventReadRequest {
    static constexpr std::size_t kSize = 9;
    Byte device = 0;
    Byte command = cmd::kEventReadPage;
    std::uint32_t first = 0;

    Bytes build() const;
    // A 9-byte request with "A" and 0x82 or 0x83.
    static std::optional<EventReadRequest> parse(ByteView frame);
};

// The answer to a read: "B", device, 0x83 or 0x82, the number of its first record, the records
// (twenty or one, 22 bytes each), CRC: 449 or 31 bytes.
struct EventReadReply {
    static constexpr std::size_t kPageRecords = 20;
    static constexpr std::size_t kPageSize = 449;
    static constexpr std::size_t kOneSize = 31;
    static constexpr std::size_t kFirstAt = 3;
    static constexpr std::size_t kRecordsAt = 7;
    Byte device = 0;
    Byte command = cmd::kEventReadPage;
    std::uint32_t first = 0;
    Bytes records; // the record bytes as carried: 440 for 0x83, 22 for 0x82

    // The records of a page; slots the terminal has no event for hold 0xFF bytes.
    static EventReadReply page(Byte device, std::uint32_t first, const std::vector<StoredEventRecord>& records);
    static EventReadReply one(Byte device, std::uint32_t number, const StoredEventRecord& record);
    Bytes build() const;
    // Exactly 449 bytes with 0x83 or 31 bytes with 0x82, "B".
    static std::optional<EventReadReply> parse(ByteView frame);
    // The number of records a reply of this command carries.
    static std::size_t recordsOf(Byte command) { return command == cmd::kEventReadOne ? 1 : kPageRecords; }
};

// The terminal's error answer to a read (also to a user read): "B", device, the command, the
// record number asked for, 3, CRC: 10 bytes.
struct EventReadError {
    static constexpr std::size_t kSize = 10;
    static constexpr Byte kMark = 3;
    Byte device = 0;
    Byte command = cmd::kEventReadPage;
    std::uint32_t number = 0;

    Bytes build() const;
    // Exactly 10 bytes, "B", 0x82 or 0x83, byte 7 = 3.
    static std::optional<EventReadError> parse(ByteView frame);
};

// The empty slot of a record page.
StoredEventRecord emptyEventSlot();

// --- ASCII family ----------------------------------------------------------------------------

namespace ascii {

inline constexpr std::string_view kEventCount = "EVT_CT";
inline constexpr std::string_view kEventFormat = "EVT_FM";
inline constexpr std::string_view kEventRead = "EVT_RD";

// Total length of an event request by its six letters: "EVT_CT" and "EVT_FM" 8, "EVT_RD" 10.
std::optional<std::size_t> eventRequestLength(std::string_view name);

// The page word of a page index: index + 0x800.
inline constexpr std::uint16_t kPageWordBase = 0x800;
inline constexpr std::uint16_t pageWord(std::uint32_t pageIndex) { return std::uint16_t(pageIndex + kPageWordBase); }

// "EVT_CT", CRC; "EVT_FM", CRC: 8 bytes each.
Bytes eventCount();
Bytes eventFormat();
// "EVT_RD", page word high and low, CRC: 10 bytes.
Bytes eventRead(std::uint32_t pageIndex);
// The page index a 10-byte "EVT_RD" request asks for (its word − 0x800, negative below the
// base); nothing for another frame.
std::optional<int> parseEventRead(ByteView request);

// Short replies, 10 bytes each: "EVT_CT" with the count (high byte first), and the status
// replies: "EVT_FM" with "ST" or "EN", "EVT_RD" with "PG" or "EN".
Bytes eventCountReply(std::uint16_t count);
Bytes eventStatusReply(std::string_view name, std::string_view status);
inline constexpr std::size_t kEventShortReplySize = 10;

// The count of an "EVT_CT" reply (bytes 6-7, high byte first); nothing when shorter than 10.
std::optional<std::uint16_t> parseEventCountReply(ByteView frame);

// What an "EVT" reply is, by bytes 0-2, 4-5 and 6-7.
enum class EventReplyKind {
    NotEvent,       // another group ("NET", "RTC", ...), or shorter than six letters
    TooShort,       // an "EVT" reply shorter than the bytes it is read by
    Count,          // "EVT" + "CT"
    FormatStarted,  // "EVT" + "FM" + "ST"
    FormatEnded,    // "EVT" + "FM" + "EN"
    FormatUnknown,  // "EVT" + "FM", other letters
    Reading,        // "EVT" + "RD" + "PG"
    ReadEnded,      // "EVT" + "RD" + "EN"
    ReadUnknown,    // "EVT" + "RD", other letters (a record page among them)
    EventUnknown,   // "EVT", any other operation
};
EventReplyKind classifyEventReply(ByteView frame);

// The answer to "EVT_RD": "EVT_RD", the page word, twelve records, CRC high byte first: 274
// bytes. As hexadecimal text the page word is digits 13-16 and the records begin at digit 17.
struct EventPageReply {
    static constexpr std::size_t kSize = 274;
    static constexpr std::size_t kRecords = 12;
    static constexpr std::size_t kRecordsAt = 8;
    std::uint16_t word = kPageWordBase;
    Bytes records; // 264 bytes

    // Page `index` of these records (fewer than twelve are padded with empty slots).
    static EventPageReply of(std::uint32_t index, const std::vector<StoredEventRecord>& records);
    // The page index the word names: word − 0x800, negative below the base.
    int pageIndex() const { return int(word) - int(kPageWordBase); }
    Bytes build() const;
    // Exactly 274 bytes with "EVT_RD".
    static std::optional<EventPageReply> parse(ByteView frame);
};

} // namespace ascii

} // namespace proto
