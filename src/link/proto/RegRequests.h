#pragma once
// The PC's requests of the registration dialogue, both families, as the PC builds them and as a
// terminal reads them: the 22-byte user record, the user-list pages, the one-user frames, the
// fingerprint writes, deletes, counts and reads, the counts, formats and erases, and the user-list
// reads.
//
//   byte family   0x66 counts, 0x71 user format, 0x91 fingerprint erase (5 bytes); 0x72 / 0x73 user
//                 read of one / twenty records from a record number (9); 0x75 one user (31) and
//                 0x76 a page of twenty (449); 0x92 a card's fingerprint count and 0x95 a card's
//                 fingerprints deleted (9); 0x93 one template of a card (10); 0x94 one template
//                 written (394, 410 or 490 by the module letter, 396 for a terminal without "(KX1")
//   ASCII family  "USE_CT", "USE_FM", "FNG_CT", "FNG_FM" (8 bytes); "USE_RDSTART" (13),
//                 "USE_RDSTOP" (12); "USE_WR" a page of twelve (274); "ONE_WR" one user (32);
//                 "FNG_DE", "FNG_RD" a card (12); "FNG_WR" one template (396 or 492)
//
// Names travel in the Korean code page: the caller converts the text (the first ten characters of
// the name) and passes its bytes. Parsers test letter or name, command and length, never read past
// the frame, and leave the CRC to the caller.
#include "link/proto/ByteCommands.h"
#include "link/proto/Bytes.h"
#include "link/proto/RegReplies.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace proto {

using UserRecord = std::array<Byte, kUserRecordSize>;

// --- Card numbers and hexadecimal texts ------------------------------------------------------

// A pair of characters read as a hexadecimal number: blanks are skipped, reading stops at the
// first other character that is no hexadecimal digit; no digit reads as 0.
Byte hexPairValue(char first, char second);
// `length` bytes from a stored hexadecimal text (a template): the text trimmed, each pair one
// byte; pairs beyond its end read as 0, characters beyond 2 × length are ignored.
Bytes bytesFromHexText(std::string_view text, std::size_t length);
// The card of the user record and of the one-user frames: the text trimmed, "0"s put before it,
// its last eight characters as four pairs ("1234" gives 00 00 12 34).
std::uint32_t cardFilled(std::string_view text);
// The card of the fingerprint frames and reads: the trimmed text's pairs in text order, a pair
// beyond its end reads as 0 ("12AB34" gives 12 AB 34 00).
std::uint32_t cardInTextOrder(std::string_view text);

// --- The user record --------------------------------------------------------------------------

// Where a double-byte character whose lead byte would be the tenth name byte goes: its trail
// byte into record byte 15 (the pages), or the tenth byte becomes a blank (the one-user frames).
enum class NameCut { TrailInFiller, BlankLast };

struct UserRecordBlock {
    static constexpr std::size_t kNameAt = 5;
    static constexpr std::size_t kNameLength = 10;
    static constexpr std::size_t kFillerAt = 15;

    Byte status = kUserPresent;
    std::uint32_t card = 0;
    Bytes name; // code-page bytes of the name; blanks fill the ten bytes

    UserRecord encode(NameCut cut = NameCut::TrailInFiller) const;
    // The empty slot of a byte-family page: 0x80, FF FF FF FF, ten blanks, seven 0xFF.
    static UserRecord emptySlot();
    // The reserved record of the list sender in the edition "WEX" (slots 31 and 32): a user of
    // card 00000000 named "출동요원".
    static UserRecord reserved();
    // The name bytes as a reader takes them: the ten name bytes, and byte 15 after them when a
    // double-byte character begins at the tenth.
    static Bytes nameOf(const UserRecord& record);
    static UserRecord read(ByteView bytes); // the first 22 bytes (0xFF where fewer are there)
};

// --- Byte family ------------------------------------------------------------------------------

// "A", device, command, CRC: 0x66 counts, 0x71 user format, 0x91 fingerprint erase.
Bytes memoryCountRequest(Byte device);
Bytes userFormatRequest(Byte device);
Bytes fingerEraseRequest(Byte device);
// The device of a 5-byte request of this command; nothing for any other frame.
std::optional<Byte> parsePlainRequest(ByteView frame, Byte command);

// 0x72 (one record) or 0x73 (twenty) from record number `first`: 9 bytes.
struct UserReadRequest {
    static constexpr std::size_t kSize = 9;
    Byte device = 0;
    Byte command = cmd::kUserReadPage;
    std::uint32_t first = 0;

    Bytes build() const;
    static std::optional<UserReadRequest> parse(ByteView frame);
};

// 0x75 one record in slot number `first` (31 bytes) or 0x76 twenty records from `first`, the page
// index × 20 (449 bytes). Places after the records given are 22 bytes of 0xFF.
struct UserWriteRequest {
    static constexpr std::size_t kOneSize = 31;
    static constexpr std::size_t kPageSize = 449;
    static constexpr std::size_t kRecordsAt = 7;
    Byte device = 0;
    Byte command = cmd::kUserWritePage;
    std::uint32_t first = 0;
    std::vector<UserRecord> records;

    static std::size_t recordCount(Byte command) { return command == cmd::kUserWriteOne ? 1 : 20; }
    Bytes build() const;
    static std::optional<UserWriteRequest> parse(ByteView frame);
};

// 0x92 a card's fingerprint count, 0x95 a card's fingerprints deleted: 9 bytes.
struct CardRequest {
    static constexpr std::size_t kSize = 9;
    Byte device = 0;
    Byte command = cmd::kFingerDelete;
    std::uint32_t card = 0;

    Bytes build() const;
    static std::optional<CardRequest> parse(ByteView frame);
};

// 0x93 one template of a card: 10 bytes.
struct FingerReadRequest {
    static constexpr std::size_t kSize = 10;
    Byte device = 0;
    std::uint32_t card = 0;
    Byte finger = 0;

    Bytes build() const;
    static std::optional<FingerReadRequest> parse(ByteView frame);
};

// 0x94 one template: card, finger ordinal (1 for the card's first template), the template. The
// frame is 394, 410 or 490 bytes for a KX1 by its module letter (templates of 384, 400, 480), and
// 396 for a terminal whose version lacks "(KX1": it has room for 384 template bytes, and bytes 392
// and 393 are 0.
struct FingerWriteRequest {
    static constexpr std::size_t kTemplateAt = 8;
    Byte device = 0;
    std::uint32_t card = 0;
    Byte ordinal = 1;
    Bytes templ;                  // cut or filled with 0 to the frame's template length
    std::size_t frameLength = 394;

    static std::size_t frameLengthFor(bool kx1Version, char fingerModule);
    // The template bytes a frame of this length holds; 0 for a length no frame has.
    static std::size_t templateLength(std::size_t frameLength);
    Bytes build() const;
    static std::optional<FingerWriteRequest> parse(ByteView frame);
};

namespace ascii {

// "USE_CT", "USE_FM", "FNG_CT", "FNG_FM": 8 bytes; "USE_RDSTART" 13; "USE_RDSTOP" 12.
Bytes userCountRequest();
Bytes userFormatRequest();
Bytes fingerCountRequest();
Bytes fingerFormatRequest();
Bytes userReadStart();
Bytes userReadStop();
// True when the frame is exactly this command without data ("USE_CT", "USE_RDSTART", ...).
bool isPlainRequest(ByteView frame, std::string_view command);

// "USE_WR": the page word 0x100 + page index (high byte first), up to twelve records, 0xFF after
// them: 274 bytes.
struct UserWritePage {
    static constexpr std::size_t kSize = 274;
    static constexpr std::size_t kRecordsAt = 8;
    std::uint16_t pageIndex = 0;
    std::vector<UserRecord> records;

    std::uint16_t pageWord() const { return std::uint16_t(0x100 + pageIndex); }
    Bytes build() const;
    static std::optional<UserWritePage> parse(ByteView frame);
};

// "ONE_WR": the slot number (its low 16 bits, high byte first), the record with its flag in byte
// 0 (0x81 add, 0x00 delete): 32 bytes.
struct OneWriteRequest {
    static constexpr std::size_t kSize = 32;
    static constexpr Byte kAdd = 0x81;
    static constexpr Byte kDelete = 0x00;
    std::uint16_t slot = 0;
    UserRecord record{};

    Bytes build() const;
    static std::optional<OneWriteRequest> parse(ByteView frame);
};

// "FNG_DE" and "FNG_RD": the card: 12 bytes.
Bytes cardRequest(std::string_view command, std::uint32_t card);
std::optional<std::uint32_t> parseCardRequest(ByteView frame, std::string_view command);

// "FNG_WR": card and template, 384 bytes (396 in all) or 480 (492); no finger number.
struct FingerWriteRequest {
    static constexpr std::size_t kTemplateAt = 10;
    std::uint32_t card = 0;
    Bytes templ; // 384 or 480 bytes; another length is cut or filled with 0 to 384

    Bytes build() const;
    static std::optional<FingerWriteRequest> parse(ByteView frame);
};

} // namespace ascii

} // namespace proto
