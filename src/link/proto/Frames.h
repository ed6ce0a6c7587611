#pragma once
// The envelopes of the two terminal frame families.
//
// ASCII command family (terminal kinds 0, 1, 2): six ASCII letters naming the command, the
// command's data (a device number first in the commands that address a device), then the
// CRC-16 over all bytes before it, high byte first.
//
// Byte command family (kinds 3, 4): "A" (request) or "B" (reply), the device number, the
// command byte, the data, then the CRC-16, low byte first. The shortest request is 5 bytes.
#include "link/proto/Bytes.h"
#include "link/proto/Crc16.h"

#include <optional>
#include <string>
#include <string_view>

namespace proto {

// A terminal's device number (기기번호) travels in one byte in both families: byte 1 of a
// byte-family frame, and the byte after the name in the ASCII commands that address a device
// ("NET_ON", "NET_XX", "NET_PG", "ONLINE"). A larger number would go out cut to its low byte and
// address another terminal, so none is ever sent.
inline constexpr long long kDeviceNoMin = 0;
inline constexpr long long kDeviceNoMax = 255;
// The byte that carries the device number, or nothing when the number does not fit it whole.
inline std::optional<Byte> deviceByte(long long deviceNo)
{
    if (deviceNo < kDeviceNoMin || deviceNo > kDeviceNoMax)
        return std::nullopt;
    return static_cast<Byte>(deviceNo);
}

struct AsciiCommandFrame {
    static constexpr std::size_t kNameLength = 6;

    // name (six letters), data, CRC high, CRC low.
    static Bytes build(std::string_view name, ByteView data = {});
    static bool crcOk(ByteView frame) { return proto::crcOk(frame, CrcOrder::HighFirst); }
    // The six letters at bytes 0-5, or empty when the frame is shorter.
    static std::string name(ByteView frame);
};

struct ByteCommandFrame {
    static constexpr Byte kRequest = 0x41; // "A"
    static constexpr Byte kReply = 0x42;   // "B"
    static constexpr std::size_t kHeaderLength = 3;
    static constexpr std::size_t kShortest = 5;

    static Bytes request(Byte device, Byte command, ByteView data = {});
    static Bytes reply(Byte device, Byte command, ByteView data = {});
    static bool crcOk(ByteView frame) { return proto::crcOk(frame, CrcOrder::LowFirst); }
    // True when the frame is at least `kShortest` bytes and starts with `letter`, any device,
    // and `command`.
    static bool is(ByteView frame, Byte letter, Byte command);
    // The bytes between the header and the CRC (empty for a frame shorter than 5 bytes).
    static ByteView data(ByteView frame);
};

} // namespace proto
