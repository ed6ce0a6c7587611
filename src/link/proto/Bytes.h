#pragma once
// Byte strings of the terminal protocols and the hexadecimal forms they are shown and logged in.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace proto {

using Byte = std::uint8_t;
using Bytes = std::vector<Byte>;
using ByteView = std::span<const Byte>;

// The bytes of a text (ASCII, or CP949 already converted by the caller).
Bytes toBytes(std::string_view text);
// The bytes as characters, one character a byte.
std::string toText(ByteView bytes);

// A byte as two upper-case hexadecimal digits ("0A").
std::string hex2(Byte b);
// A byte in upper-case hexadecimal without leading zero ("A", "1A", "0").
std::string hexNoLead(Byte b);
// Every byte as two upper-case hexadecimal digits, in order, joined by `separator`
// ("420167..." with none, the form of the communication log).
std::string hexDump(ByteView bytes, std::string_view separator = {});

// Value of a hexadecimal digit of either case, or -1.
int hexDigitValue(char c);

} // namespace proto
