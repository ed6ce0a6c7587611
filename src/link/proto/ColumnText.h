#pragma once
// How the configuration blocks read the text of a 단말기환경 column (both families' blocks are
// built from the same row texts).
#include "link/proto/Bytes.h"

#include <optional>
#include <string_view>

namespace proto {

// The text without leading and trailing blanks.
std::string_view trimBlanks(std::string_view s);
// A decimal number (sign, digits, an optional fraction) made a whole number from 0 to 255: a
// fraction goes to the nearest whole number. Nothing for anything else.
std::optional<Byte> numberByte(std::string_view text);
// The two characters at `from` read as a hexadecimal number up to the first character that is
// not a hexadecimal digit: "FF" 0xFF, "12" 0x12, "1G" 0x01; "", "G1" and a pair past the end 0.
Byte hexPair(std::string_view text, std::size_t from);

} // namespace proto
