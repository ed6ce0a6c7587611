#pragma once
// The ASCII-family replies of the registration dialogue: the groups "USE" (users), "FNG"
// (fingerprints) and "ONE" (one user), as the PC reads them and as a terminal builds them.
// Bytes 0-5 name the reply (group, "_", operation), the data follow from byte 6, the CRC-16 ends
// it, high byte first.
//
//   "USE_FM", "FNG_FM"   a format: "ST" started, "EN" finished ("ER" failed) at bytes 6-7
//   "USE_WR"             a user page stored: the page word at 6-7, "OK" or "FA" at 8-9
//   "USE_RDPG"           one page of a user-list read, 274 bytes: twelve 22-byte records from 8
//   "USE_RDEN"           the end of a user-list read
//   "USE_CT", "FNG_CT"   a count at bytes 6-7, high byte first
//   "FNG_WR", "FNG_DE"   a card at 6-9, "OK", "FA" (or "FU", memory full) at 10-11
//   "FNG_RD"             a card at 6-9 and, when it has fingerprints, the finger count (10), this
//                        finger's number (11) and its template from 12: 398 bytes for a template
//                        of 384, 494 for one of 480; 14 bytes when the card has none
//   "ONE_WR"             the slot at 6-7, "OK" or "FA" at 8-9
//
// The requests a terminal collects (for the simulated terminal) are counted here too.
#include "link/proto/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace proto::ascii {

inline constexpr std::string_view kUserFormat = "USE_FM";
inline constexpr std::string_view kUserWrite = "USE_WR";
inline constexpr std::string_view kUserRead = "USE_RD";
inline constexpr std::string_view kUserCount = "USE_CT";
inline constexpr std::string_view kFingerCount = "FNG_CT";
inline constexpr std::string_view kFingerWrite = "FNG_WR";
inline constexpr std::string_view kFingerFormat = "FNG_FM";
inline constexpr std::string_view kFingerDelete = "FNG_DE";
inline constexpr std::string_view kFingerRead = "FNG_RD";
inline constexpr std::string_view kOneWrite = "ONE_WR";
inline constexpr std::string_view kUserReadStart = "USE_RDSTART";
inline constexpr std::string_view kUserReadStop = "USE_RDSTOP";
inline constexpr std::string_view kUserReadEnd = "USE_RDEN";

inline constexpr std::size_t kUserPageSize = 274;
inline constexpr std::size_t kUserPageRecords = 12;
inline constexpr std::size_t kUserPageRecordsAt = 8;
inline constexpr std::size_t kFingerReadEmptySize = 14;

// The group (bytes 0-2) and the operation (bytes 4-5); "" when the frame is shorter.
std::string replyGroup(ByteView frame);
std::string replyOperation(ByteView frame);
// Two letters at `at` ("" when the frame does not reach them).
std::string lettersAt(ByteView frame, std::size_t at);
// The 16-bit number at bytes 6-7, high byte first.
std::optional<std::uint16_t> countAt6(ByteView frame);

// A fingerprint read reply.
struct FingerRead {
    std::string card;    // eight hexadecimal digits
    Byte count = 0;      // fingers of the card (0: the 14-byte form, no template)
    Byte finger = 0;     // this finger's number
    ByteView templ;      // into the frame; empty for the 14-byte form
};
// A 14-, 398- or 494-byte "FNG_RD" reply.
std::optional<FingerRead> parseFingerRead(ByteView frame);
// The length of a "FNG_RD" reply from its first bytes: 14 when the CRC at 12-13 holds; otherwise
// 398 when the CRC at 396-397 holds, else 494 (494 while fewer than 398 bytes are in). Nothing
// before 14 bytes.
std::optional<std::size_t> fingerReadLength(ByteView received);

// The length of a frame while a user-list read streams its pages back to back: every 274 bytes
// are one page, whatever they hold, however long a pause inside it; the read's end ("USE_RDEN")
// is no page: nothing (silence ends it), also while the bytes in may still be its start.
std::optional<std::size_t> userReadStreamLength(ByteView received);

// --- Replies as a terminal builds them -------------------------------------------------------
// `name` and a two-letter status ("USE_FM" "ST"): 10 bytes.
Bytes statusReply(std::string_view name, std::string_view status);
// `name` and a count, high byte first: 10 bytes.
Bytes countReply(std::string_view name, std::uint16_t count);
// "USE_WR", the page word, the status: 12 bytes.
Bytes userWriteReply(std::uint16_t pageWord, std::string_view status);
// "ONE_WR", the slot, the status: 12 bytes.
Bytes oneWriteReply(std::uint16_t slot, std::string_view status);
// `name` ("FNG_WR", "FNG_DE"), the card, the status: 14 bytes.
Bytes cardStatusReply(std::string_view name, std::uint32_t card, std::string_view status);
// "FNG_RD" with one template, or the 14-byte form when `templ` is empty.
Bytes fingerReadReply(std::uint32_t card, Byte count, Byte finger, ByteView templ);
// "USE_RDPG" and up to twelve records (places after them 0xFF): 274 bytes.
Bytes userReadPage(ByteView records);
// "USE_RDEN": 10 bytes.
Bytes userReadEnd();

// --- Requests as a terminal collects them ----------------------------------------------------
// The length of a registration request from its first bytes ("USE_CT" 8, "USE_RDSTART" 13,
// "FNG_WR" 396 or 492 by its CRC, ...); nothing for other requests or while the bytes that tell
// it have not arrived.
std::optional<std::size_t> registrationRequestLength(ByteView received);

} // namespace proto::ascii
