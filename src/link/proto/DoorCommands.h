#pragma once
// The remote door command in both frame families: how long each of a terminal's two door relays
// is to stay open, in seconds (0 keeps a door closed).
//
// Byte family (KX1, kind 3): DoorFrame, "A", device, 0x65, door 1 and door 2 as 32-bit values
// (least significant byte first), eleven 0xFF bytes, the mode byte, CRC low byte first: 25
// bytes. Its reply is the 6-byte confirmation "B", device, 0x65, result (1 = done), CRC.
//
// ASCII family (every other kind, the KDR-610 included): the real-time frame "ONLINE", device,
// "RMT", door 1 and door 2 as 16-bit values (most significant byte first), sixteen zero bytes,
// CRC high byte first: 32 bytes. Its reply is "ONLINE", device, "RMTOK", CRC high byte first:
// 14 bytes.
//
// The longest time a door can be held open differs by family: 86400 seconds (a day) for the
// byte family, 64800 (18 hours) for the ASCII family. It is what "open for the maximum" sends;
// other values are sent as they are.
#include "link/proto/Bytes.h"

#include <cstdint>
#include <optional>

namespace proto {

inline constexpr std::uint32_t kDoorMaxSeconds = 86400;
inline constexpr std::uint16_t kRmtMaxSeconds = 64800;

inline constexpr std::size_t kDoorReplySize = 6;
inline constexpr std::size_t kRmtRequestSize = 32;
inline constexpr std::size_t kRmtReplySize = 14;

// The mode byte of a byte-family door request: 2 when both doors stay closed, 0 when both are
// held open for the maximum, 1 for anything else.
Byte doorModeByte(std::uint32_t door1Seconds, std::uint32_t door2Seconds);

// The 25-byte byte-family door request with its mode byte.
Bytes BuildDoorFrame(Byte device, std::uint32_t door1Seconds, std::uint32_t door2Seconds);
// The 32-byte "ONLINE" + device + "RMT" request.
Bytes BuildRmtFrame(Byte device, std::uint16_t door1Seconds, std::uint16_t door2Seconds);

// A completed byte-family frame is the door confirmation with result 1: exactly 6 bytes, "B",
// 0x65, byte 3 = 1. Device and CRC are not read here (the link checked the CRC).
bool IsDoorReplyOk(ByteView frame);
// The bytes received since the request are the "RMTOK" reply: exactly 14 bytes, "RMTOK" at bytes
// 7 to 11. Device and CRC are not read here.
bool IsRmtReplyOk(ByteView received);
// IsRmtReplyOk, a good CRC (high byte first) and the device byte of the terminal asked.
bool IsRmtReplyFrom(ByteView received, Byte device);

// The "RMT" request as a terminal reads it: exactly 32 bytes, "ONLINE" and "RMT" in place.
// The CRC is for the caller to check.
struct RmtRequest {
    Byte device = 0;
    std::uint16_t door1Seconds = 0;
    std::uint16_t door2Seconds = 0;
};
std::optional<RmtRequest> parseRmtFrame(ByteView frame);
// The length of an "ONLINE" request that a terminal takes, once bytes 7-9 are in: 32 for "RMT",
// 12 for the card check's "RDT" and "ACK"; nothing for any other (it ends by quiet time) or
// while those bytes have not arrived.
std::optional<std::size_t> onlineRequestLength(ByteView received);

// The terminal's "RMTOK" reply.
Bytes rmtReply(Byte device);

} // namespace proto
