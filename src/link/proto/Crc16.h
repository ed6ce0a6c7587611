#pragma once
// CRC-16 of every terminal frame: polynomial 0x1021, most significant bit first, initial value
// 0, no reflection, no final exclusive-or (CRC-16/XMODEM). Frames carry it in their last two
// bytes: the ASCII command family high byte first, the byte command family and the finder
// packet low byte first.
#include "link/proto/Bytes.h"

#include <array>
#include <cstdint>

namespace proto {

using CrcTable = std::array<std::uint16_t, 256>;

// Entry n is the CRC of the single byte n. Written out as fixed values.
extern const CrcTable gCrcTable;

// The table is fixed at build time, so there is nothing left to fill; kept so that every
// caller that prepares the table before its first frame reads the same.
const CrcTable& Crc16TableInit();

// The CRC of a frame: element 0 the high byte, element 1 the low byte.
using CrcResult = std::array<Byte, 2>;

// CRC over every byte of `frame` but the last two, which are reserved for the CRC itself.
// A frame of two bytes or fewer gives 0x00, 0x00.
CrcResult Crc16Calc(ByteView frame);

// CRC over all of `data`.
std::uint16_t crc16(ByteView data);

enum class CrcOrder { HighFirst, LowFirst };

// Computes the CRC of `frame` (all but its last two bytes) and writes it into the last two
// bytes in the given order. Does nothing to a frame shorter than two bytes.
void putCrc(Bytes& frame, CrcOrder order);

// True when the last two bytes of `frame` hold the CRC of the bytes before them in the given
// order. A frame shorter than two bytes has no CRC and fails.
bool crcOk(ByteView frame, CrcOrder order);

} // namespace proto
