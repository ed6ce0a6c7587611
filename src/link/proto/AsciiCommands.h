#pragma once
// The ASCII command family's connection, configuration, version and clock commands, and the
// replies a terminal gives them. A reply begins with a three-letter group, an underscore and
// a two-letter operation and ends with the CRC-16, high byte first.
//
// The parsers take a frame whose CRC the link has already checked; a frame too short for the
// fields a parser reads is refused, never read past its end.
#include "link/proto/BcdClock.h"
#include "link/proto/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace proto::ascii {

inline constexpr std::string_view kNetOn = "NET_ON";     // connect
inline constexpr std::string_view kNetOff = "NET_XX";    // disconnect
inline constexpr std::string_view kNetProgram = "NET_PG"; // program mode
inline constexpr std::string_view kConfigRead = "CFG_RD";
inline constexpr std::string_view kConfigWrite = "CFG_WR";
inline constexpr std::string_view kVersion = "APP_VR";
inline constexpr std::string_view kClockRead = "RTC_RD";
inline constexpr std::string_view kClockWrite = "RTC_WR";

// Total length of the request named `name`, CRC included; nothing for other names.
std::optional<std::size_t> requestLength(std::string_view name);

// The three "NET_" commands carry the device number at byte 6: 9 bytes.
Bytes netOn(Byte device);
Bytes netOff(Byte device);
Bytes netProgram(Byte device);
// 8 bytes each, no data.
Bytes configRead();
Bytes versionRequest();
Bytes clockRead();
// "RTC_WR", the clock to set as BcdClock, CRC: 14 bytes.
Bytes clockWrite(const BcdClock& clock);

// What a reply is, by its group (bytes 0-2) and operation; letters compared exactly.
enum class ReplyKind {
    TooShort,       // shorter than the fields its group is read by
    ConnectOk,      // "NET" with "ONOK" at bytes 4, 5, 7, 8
    DisconnectOk,   // "NET" with "XXOK"
    NetUnknown,     // any other "NET" operation
    ConfigWritten,  // "CFG" "WR"
    ConfigRead,     // "CFG" "RD": the block follows at bytes 6-255
    ConfigUnknown,
    Version,        // "APP" "VR"
    AppOther,       // any other "APP" operation: nothing to do
    ClockRead,      // "RTC" "RD"
    ClockWritten,   // "RTC" "WR"
    ClockUnknown,
    OtherGroup,     // any other group: nothing to do
};
ReplyKind classifyReply(ByteView frame);

// Reply to "NET_ON" / "NET_XX": the operation read from bytes 4, 5, 7, 8 and the device number
// of the answering terminal at byte 6. Needs 11 bytes.
struct NetReply {
    std::string operation; // "ONOK", "XXOK", ...
    Byte device = 0;
};
std::optional<NetReply> parseNetReply(ByteView frame);

// Reply to "APP_VR": 16 characters of version at bytes 6-21 and 16 of date at 22-37, as sent
// (the caller trims). Needs 40 bytes.
struct VersionText {
    std::string version;
    std::string date;
};
std::optional<VersionText> parseVersionReply(ByteView frame);

// Reply to "RTC_RD": the terminal's clock at bytes 6-11. Needs 14 bytes.
std::optional<BcdClock> parseClockReply(ByteView frame);

// Replies as a terminal builds them.
// `name` (six letters), the device number, "OK", CRC: the answer to the "NET_" commands.
Bytes netReply(std::string_view name, Byte device);
// `name`, "OK", CRC: the answer to the writes ("CFG_WR", "RTC_WR").
Bytes okReply(std::string_view name);
// "APP_VR", version and date each cut or padded with blanks to 16 characters, CRC.
Bytes versionReply(std::string_view version, std::string_view date);
// "RTC_RD", the clock, CRC.
Bytes clockReply(const BcdClock& clock);

} // namespace proto::ascii
