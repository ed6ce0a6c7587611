#pragma once
// Requests and replies of the byte command family that the main window's links send and read:
// poll, version request, signal request with its event reply and acknowledgement, clock set,
// door, and the 22-byte event record that a terminal keeps in its memory.
//
// The parsers take a frame whose CRC the link has already checked; they check the frame's
// letter, command byte and length, and never read beyond the frame.
#include "link/proto/BcdClock.h"
#include "link/proto/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace proto {

// Command bytes (byte 2) of the byte family.
namespace cmd {
inline constexpr Byte kPoll = 0x51;
inline constexpr Byte kConfigRead = 0x61;
inline constexpr Byte kConfigWrite = 0x62;
inline constexpr Byte kClockRead = 0x63;
inline constexpr Byte kClockSet = 0x64;
inline constexpr Byte kDoor = 0x65;
inline constexpr Byte kCounts = 0x66;
inline constexpr Byte kVersion = 0x67;
inline constexpr Byte kUserFormat = 0x71;
inline constexpr Byte kUserReadOne = 0x72;
inline constexpr Byte kUserReadPage = 0x73;
inline constexpr Byte kUserWriteOne = 0x75;
inline constexpr Byte kUserWritePage = 0x76;
inline constexpr Byte kEventErase = 0x81;
inline constexpr Byte kEventReadOne = 0x82;
inline constexpr Byte kEventReadPage = 0x83;
inline constexpr Byte kSignalRequest = 0x87;
inline constexpr Byte kSignalAck = 0x88;
inline constexpr Byte kSignalNext = 0x89; // the card check's and the desk reader's acknowledgement
inline constexpr Byte kFingerErase = 0x91;
inline constexpr Byte kFingerRead = 0x93;
} // namespace cmd

// "A", device, 0x51, CRC: keeps a quiet link busy. The 9-byte reply carries nothing used.
Bytes pollRequest(Byte device);
Bytes pollReply(Byte device);

// "A", device, 0x67, CRC.
Bytes versionRequest(Byte device);

// "A", device, 0x87, CRC: asks a terminal for its next pending event. The main window's links
// and the desk card reader send it with device 0; the card check names its terminal.
Bytes signalRequest(Byte device = 0);

// Status byte of a confirming answer: 1 when the terminal carried the command out; any other
// value is a refusal.
inline constexpr Byte kCommandDone = 1;

// The 6-byte answer to commands that only confirm (clock set 0x64, door 0x65): "B", device,
// the command byte, a status byte, CRC.
Bytes confirmReply(Byte device, Byte command, Byte status = kCommandDone);

// The 12-byte reply to the version request: "B", device, 0x67, a byte not read, major and
// minor version, the firmware date (yy, MM, dd packed decimal), the fingerprint-module letter,
// CRC.
struct VersionReply {
    static constexpr std::size_t kSize = 12;
    Byte device = 0;
    Byte major = 0;
    Byte minor = 0;
    std::array<Byte, 3> date{};
    char fingerModule = 0;

    Bytes build() const;
    // Only a frame of exactly 12 bytes with "B" and 0x67.
    static std::optional<VersionReply> parse(ByteView frame);

    // The version a link keeps: major in hexadecimal without leading zero, ".", minor as two
    // hexadecimal digits (0x01 0x05 gives "1.05", 0x0A 0x10 gives "A.10").
    std::string linkVersionText() const;
    // "20yy-MM-dd" from the date bytes.
    std::string dateText() const;
};

// One event as a terminal stores it, 22 bytes: record type, signal code, the event's date and
// time (BcdClock), the card number (most significant byte first), ten bytes of text.
struct StoredEventRecord {
    static constexpr std::size_t kSize = 22;
    Byte recordType = 0;
    Byte signalCode = 0;
    BcdClock clock;
    std::uint32_t card = 0;
    std::array<Byte, 10> text{};

    std::array<Byte, kSize> encode() const;
    // The first 22 bytes of `bytes`; nothing when fewer are there.
    static std::optional<StoredEventRecord> read(ByteView bytes);

    // Texts as the event log stores them: two upper-case hexadecimal digits a byte.
    std::string recordTypeText() const { return hex2(recordType); } // compared with "80"
    std::string signalCodeText() const { return hex2(signalCode); } // "01"
    std::string dateText() const { return clock.dateText(); }       // "yyyy-MM-dd"
    std::string timeText() const { return clock.timeText(); }       // "HH:mm:ss"
    std::string cardText() const;                                   // 8 characters

    bool operator==(const StoredEventRecord&) const = default;
};

// The reply to the signal request: 6 bytes with flag 0 when nothing is pending, or 29 bytes:
// "B", device, 0x87, flag (not 0), one StoredEventRecord at 4-25, the sequence byte at 26, CRC.
struct RealTimeEventFrame {
    static constexpr std::size_t kSize = 29;
    static constexpr std::size_t kEmptySize = 6;
    static constexpr std::size_t kSequenceAt = 26;
    Byte device = 0;
    Byte flag = 0;
    std::optional<StoredEventRecord> record; // present when flag is not 0
    Byte sequence = 0;

    Bytes build() const;
    // A 6-byte frame with flag 0, or a 29-byte frame with a flag other than 0; nothing for
    // any other frame (a reply cut short by quiet time is refused, not read past its end).
    static std::optional<RealTimeEventFrame> parse(ByteView frame);
};

// "A", device, 0x88 ("ACK") or 0x89 ("NEXT"), the sequence byte of the acknowledged event, CRC.
struct SignalAck {
    static constexpr std::size_t kSize = 6;
    Byte device = 0;
    Byte sequence = 0;
    Byte command = cmd::kSignalAck;

    // The acknowledgement named by its word: "ACK" gives 0x88, any other word 0x89.
    static SignalAck ofWord(std::string_view word, Byte device, Byte sequence);

    Bytes build() const;
    static std::optional<SignalAck> parse(ByteView frame);
};

// "A", device, 0x64, BcdClock of the time to set, CRC: 11 bytes.
struct ClockSetFrame {
    static constexpr std::size_t kSize = 11;
    Byte device = 0;
    BcdClock clock;

    Bytes build() const;
    static std::optional<ClockSetFrame> parse(ByteView frame);
};

// "A", device, 0x65, door 1 and door 2 open time in seconds (32-bit, least significant byte
// first), eleven 0xFF bytes, the flag (the mode byte, DoorCommands.h), CRC: 25 bytes.
struct DoorFrame {
    static constexpr std::size_t kSize = 25;
    Byte device = 0;
    std::uint32_t door1Seconds = 0;
    std::uint32_t door2Seconds = 0;
    Byte flag = 0;

    // Door 2 takes the time of door 1.
    static DoorFrame both(Byte device, std::uint32_t seconds, Byte flag) { return {device, seconds, seconds, flag}; }
    Bytes build() const;
    static std::optional<DoorFrame> parse(ByteView frame);
};

} // namespace proto
