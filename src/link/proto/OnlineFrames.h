#pragma once
// The real-time frames of the card check and the desk card reader.
//
// ASCII family, "ONLINE", device, three letters, data, CRC-16 high byte first:
//   "RDT" (PC -> terminal, 12 bytes)  asks for the next pending event
//   "ACK" (PC -> terminal, 12 bytes)  acknowledges the "DAT" just taken
//   "EPY" (terminal -> PC, 12 bytes)  nothing pending; recognised without a CRC test
//   "DAT" (terminal -> PC, 35 bytes)  one StoredEventRecord at 10-31, its sequence byte at 32;
//                                     taken only with a good CRC
// Byte family: the signal request 0x87 with a device byte, and its two acknowledgements, 0x88
// ("ACK") and 0x89 ("NEXT"), built by SignalAck (ByteCommands.h).
#include "link/proto/ByteCommands.h"

#include <optional>
#include <string>
#include <string_view>

namespace proto {

namespace online {
inline constexpr std::string_view kPoll = "RDT";
inline constexpr std::string_view kAck = "ACK";
inline constexpr std::string_view kEmpty = "EPY";
inline constexpr std::string_view kData = "DAT";
inline constexpr std::size_t kShortSize = 12;
inline constexpr std::size_t kDataSize = 35;
inline constexpr std::size_t kLettersAt = 7;
inline constexpr std::size_t kRecordAt = 10;
inline constexpr std::size_t kSequenceAt = 32;
} // namespace online

// "ONLINE", device, the three letters, CRC-16 (high byte first): "RDT", "ACK", "EPY".
Bytes onlineFrame(Byte device, std::string_view letters);

// What the bytes collected so far are, by their count and letters.
enum class OnlineReply { None, Empty, Data };
// "EPY": exactly 12 bytes with "EPY" at 7-9 (its CRC is not tested). "DAT": exactly 35 bytes with
// "DAT" at 7-9 (the CRC is for OnlineData::parse). Anything else is no frame yet.
OnlineReply onlineReplyKind(ByteView received);

// A "DAT" frame: one event with its sequence byte.
struct OnlineData {
    Byte device = 0;
    StoredEventRecord record;
    Byte sequence = 0;

    Bytes build() const;
    // Only a 35-byte "DAT" frame with a good CRC.
    static std::optional<OnlineData> parse(ByteView frame);
};

// The request an "ONLINE" frame carries when a terminal reads it: "RDT" or "ACK" (12 bytes,
// letters in place, good CRC), else nothing.
std::optional<std::string> onlineRequestLetters(ByteView frame);

// The event line of a record that is no presented card: "20yy-MM-dd HH:mm:ss", two blanks, the
// signal code as two hexadecimal digits.
std::string eventLine(const StoredEventRecord& record);
// A presented card: record type 0x81 with signal code 0x09 ("8109").
bool isPresentedCard(const StoredEventRecord& record);

} // namespace proto
