#pragma once
// Expected total lengths of frames, CRC included, by which a link tells that a frame has fully
// arrived. A frame without an expected length ends only when the link has been quiet.
#include "link/proto/Bytes.h"

#include <optional>
#include <span>
#include <string_view>

namespace proto {

// A link collects at most this many bytes for one frame.
inline constexpr std::size_t kReceiveCapacity = 500;
// The length the reply table gives a command byte it does not list: more than a receive buffer
// holds, so such a reply ends only by quiet time.
inline constexpr std::size_t kUnlistedReplyLength = 1000;
// The error answer of a terminal to a user or event read: 10 bytes with byte 7 = 3.
inline constexpr std::size_t kErrorAnswerLength = 10;
inline constexpr Byte kErrorAnswerMark = 3;

// Byte-family replies ("B", device, command byte, ...), by their command byte (byte 2).
// `fingerModule` is the fingerprint-module letter that a terminal last reported ("S", "D",
// "N"); it sizes the fingerprint read reply 0x93.
struct ReplyLengthTable {
    // At the arrival of data: nothing when byte 0 is not "B", when fewer than three bytes are
    // there, when a byte the rule reads (3 for 0x87, 7 for 0x93) has not arrived yet, or for a
    // 0x93 reply under a module letter other than S, D and N. The 10-byte error answer is not
    // known here; it ends by quiet time: a user or event read whose byte 7 is 3 has no length
    // while no more than 10 bytes are in.
    static std::optional<std::size_t> arrival(ByteView received, char fingerModule);

    // At the completion step of a networked link, once the frame has ended: by byte 2 whatever
    // byte 0 holds, and 10 for the user and event reads (0x72, 0x73, 0x82, 0x83) whose byte 7
    // is 3. A byte the frame does not reach reads as 0. Nothing for a frame shorter than three
    // bytes and for 0x93 under an unknown module letter.
    static std::optional<std::size_t> completion(ByteView frame, char fingerModule);

    // The CRC check of a completed byte-family reply: the frame must be as long as its
    // completion length and carry a good CRC (low byte first). A frame shorter than five bytes
    // fails; a frame without a completion length, or longer than it, is checked over the bytes
    // received, so that nothing is read outside the frame.
    static bool completedFrameOk(ByteView frame, char fingerModule);
};

// ASCII-family replies (group, "_", operation, data, CRC high byte first), by their first bytes.
// One row per kind of reply: its pattern is compared with the reply's first bytes ('?' takes any
// byte, every other letter must match exactly), and the longest pattern that the reply matches
// gives the reply's total length, CRC included. A row without a length (and a reply that no row
// matches) ends by quiet time. Nothing is decided before the group and the operation are in;
// while a longer pattern may still match, the bytes that tell it are awaited: an "EVT_RD" page is
// told from "EVT_RDPG" and "EVT_RDEN" (10 bytes) by bytes 6-7, an "ONLINE" reply by bytes 7-9.
//
// The commands of each job add their replies as rows of the table in ReplyLength.cpp; a reply
// whose length must be read from its own bytes names a function in place of a fixed length.
struct AsciiReplyRow {
    // The total length of a reply that matches the pattern, from the bytes received so far;
    // nothing while the bytes it reads have not arrived, or when the reply ends by quiet time.
    using LengthOf = std::optional<std::size_t> (*)(ByteView received);

    std::string_view pattern;
    std::size_t length = 0; // 0: by quiet time (or by lengthOf)
    LengthOf lengthOf = nullptr;
};

struct AsciiReplyTable {
    // The group, the underscore and the operation.
    static constexpr std::size_t kKindLength = 6;

    static std::span<const AsciiReplyRow> rows();
    // The expected length at the arrival of data, or nothing (not known yet, or quiet time).
    static std::optional<std::size_t> arrival(ByteView received);
    // The same over another set of rows.
    static std::optional<std::size_t> arrival(ByteView received, std::span<const AsciiReplyRow> rows);
};

// Requests as a terminal receives them, for the simulated terminal: the lengths of the
// commands it knows; every other request ends by quiet time.
struct RequestLengthTable {
    // "A", device, command byte: poll 0x51, version 0x67 and signal request 0x87 are 5 bytes,
    // the acknowledgement 0x88 6, clock set 0x64 11, door 0x65 25, the event erase 0x81 5 and
    // the event reads 0x82 and 0x83 9; the registration requests (configuration, clock, counts,
    // formats, user reads and writes, fingerprint counts, reads, writes and deletes) by their own
    // lengths.
    static std::optional<std::size_t> byteFamily(ByteView received);
    // By the six letters: "NET_ON", "NET_XX", "NET_PG" 9; "CFG_RD", "APP_VR", "RTC_RD",
    // "EVT_CT", "EVT_FM" 8; "EVT_RD" 10; "RTC_WR" 14; "CFG_WR" 258; the registration requests
    // (ascii::registrationRequestLength).
    static std::optional<std::size_t> asciiFamily(ByteView received);
};

} // namespace proto
