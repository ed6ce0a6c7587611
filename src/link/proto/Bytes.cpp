/*
 * Converts text to bytes and back, one character per byte, and formats bytes as upper-case
 * hexadecimal. Both hex forms index one 16-digit table with each half of a byte, and hexDigitValue
 * reads a digit back.
 */
#include "link/proto/Bytes.h"

namespace proto {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string toText(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string hex2(Byte b) { return {kDigits[b >> 4], kDigits[b & 0x0F]}; }

std::string hexNoLead(Byte b)
{
    // Values below 0x10 get one digit, so 0x0A gives "A".
    if (b < 0x10)
        return std::string(1, kDigits[b]);
    return hex2(b);
}

std::string hexDump(ByteView bytes, std::string_view separator)
{
    std::string out;
    out.reserve(bytes.size() * (2 + separator.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

// -1 marks any character outside 0-9, A-F and a-f.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace proto
