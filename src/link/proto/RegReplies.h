#pragma once
// The byte-family replies of the registration dialogue (user memory, user lists, fingerprint
// templates, the terminal's configuration and clock), as the PC reads them and as a terminal
// builds them.
//
//   0x66 counts            45 bytes: users stored (LE32 at 3), events (LE32 at 7), fingerprints
//                          stored (LE32 at 15)
//   0x71, 0x62, 0x64, 0x91 6 bytes: one status byte at 3 (confirmReply builds them)
//   0x72, 0x73 user pages  31 / 449 bytes: the number of the first record (LE32 at 3), one or
//                          twenty 22-byte user records from 7; a number past the terminal's
//                          records is answered by the 10-byte error (byte 7 = 3)
//   0x75, 0x76 writes      10 bytes: the number of the first record written (LE32 at 3)
//   0x92 finger count      10 bytes: card (3-6), fingerprints of the card (7)
//   0x93 template          card (3-6), finger (7), the template from 8 (384, 400 or 480 bytes by
//                          the module letter S, N, D); 11 bytes when the card has no such finger
//   0x94 template written  11 bytes: card (3-6), fingerprints now stored (7), result (8: 1 written,
//                          0 refused, 2 memory full)
//   0x95 delete confirmed  10 bytes: card (3-6)
//   0x63 clock             11 bytes: BcdClock at 3-8
//
// LE32 is an unsigned 32-bit number, least significant byte first. A card travels as four
// bytes, the most significant first, and is shown as their eight upper-case hexadecimal digits.
// Parsers take a frame whose CRC the caller has checked; they test letter, command and length
// and never read past the frame.
#include "link/proto/BcdClock.h"
#include "link/proto/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace proto {

namespace cmd {
inline constexpr Byte kFingerCount = 0x92;
inline constexpr Byte kFingerWrite = 0x94;
inline constexpr Byte kFingerDelete = 0x95;
} // namespace cmd

// The length of one fingerprint template by the module letter: "D" 480, "N" 400, any other 384.
std::size_t fingerTemplateSize(char fingerModule);

// LE32 at `at`; 0 when the frame does not reach its last byte.
std::uint32_t le32At(ByteView frame, std::size_t at);
void putLe32(Bytes& frame, std::size_t at, std::uint32_t value);
// The eight hexadecimal digits of the card at `at`; "" when the frame does not reach its end.
std::string cardTextAt(ByteView frame, std::size_t at);
// The card number of eight hexadecimal digits as four bytes, most significant first.
std::uint32_t cardAt(ByteView frame, std::size_t at);
void putCard(Bytes& frame, std::size_t at, std::uint32_t card);

// The status byte of a 6-byte reply of this command ("B", device, command, status, CRC).
std::optional<Byte> parseStatusReply(ByteView frame, Byte command);

struct MemoryCountReply {
    static constexpr std::size_t kSize = 45;
    Byte device = 0;
    std::uint32_t users = 0;
    std::uint32_t events = 0;
    std::uint32_t fingers = 0;

    Bytes build() const;
    static std::optional<MemoryCountReply> parse(ByteView frame);
};

// One user as a terminal stores it: status (0x81 a user, 0x80 an empty slot), card, name of ten
// bytes (CP949, blanks after it), seven filler bytes 0xFF.
inline constexpr std::size_t kUserRecordSize = 22;
inline constexpr Byte kUserPresent = 0x81;
inline constexpr Byte kUserEmpty = 0x80;

struct UserPageReply {
    static constexpr std::size_t kOneSize = 31;
    static constexpr std::size_t kPageSize = 449;
    static constexpr std::size_t kPageRecords = 20;
    static constexpr std::size_t kRecordsAt = 7;
    Byte device = 0;
    Byte command = 0x73; // 0x72 one record, 0x73 twenty
    std::uint32_t first = 0;
    // The records as they travel: 22 or 440 bytes (a shorter run is filled with empty records).
    Bytes records;

    static std::size_t recordCount(Byte command) { return command == 0x72 ? 1 : kPageRecords; }
    Bytes build() const;
    // A 31-byte 0x72 or 449-byte 0x73 frame.
    static std::optional<UserPageReply> parse(ByteView frame);
};

// The error answer to a user read whose record number lies past the terminal's records.
struct UserReadError {
    static constexpr std::size_t kSize = 10;
    static constexpr Byte kMark = 3;
    Byte device = 0;
    Byte command = 0x73;
    std::uint32_t first = 0;

    Bytes build() const;
    // A 10-byte 0x72 or 0x73 frame with byte 7 = 3.
    static std::optional<UserReadError> parse(ByteView frame);
};

struct UserWriteAck {
    static constexpr std::size_t kSize = 10;
    Byte device = 0;
    Byte command = 0x76; // 0x75 one record, 0x76 twenty
    std::uint32_t first = 0;

    Bytes build() const;
    static std::optional<UserWriteAck> parse(ByteView frame);
};

struct FingerCountReply {
    static constexpr std::size_t kSize = 10;
    Byte device = 0;
    std::uint32_t card = 0;
    Byte count = 0;

    Bytes build() const;
    static std::optional<FingerCountReply> parse(ByteView frame);
};

struct FingerTemplateReply {
    static constexpr std::size_t kEmptySize = 11;
    static constexpr std::size_t kTemplateAt = 8;
    Byte device = 0;
    std::uint32_t card = 0;
    Byte finger = 0;
    Bytes templ; // empty: the card has no such finger (the 11-byte form)

    // The frame's total length for a template of this module letter.
    static std::size_t sizeFor(char fingerModule) { return kTemplateAt + fingerTemplateSize(fingerModule) + 2; }
    Bytes build() const;
    // The 11-byte form, or a frame of the length the module letter gives.
    static std::optional<FingerTemplateReply> parse(ByteView frame, char fingerModule);
};

struct FingerWriteReply {
    static constexpr std::size_t kSize = 11;
    static constexpr Byte kWritten = 1;
    static constexpr Byte kRefused = 0;
    static constexpr Byte kFull = 2;
    Byte device = 0;
    std::uint32_t card = 0;
    Byte stored = 0;
    Byte result = kWritten;

    Bytes build() const;
    static std::optional<FingerWriteReply> parse(ByteView frame);
};

struct FingerDeleteAck {
    static constexpr std::size_t kSize = 10;
    Byte device = 0;
    std::uint32_t card = 0;

    Bytes build() const;
    static std::optional<FingerDeleteAck> parse(ByteView frame);
};

struct ClockReadReply {
    static constexpr std::size_t kSize = 11;
    Byte device = 0;
    BcdClock clock;

    Bytes build() const;
    static std::optional<ClockReadReply> parse(ByteView frame);
};

} // namespace proto
