/*
 * Converts integers to and from packed-decimal bytes, and turns the six-byte clock into text or
 * calendar time. The text functions show each byte as its hexadecimal digits without checking it.
 * Only toCivil checks that each byte is packed decimal and each field lies in range.
 */
#include "link/proto/BcdClock.h"

#include <algorithm>

namespace proto {

Byte bcdByte(int value)
{
    if (value < 0)
        return 0;
    // Only the last two digits are kept: 2024 becomes 24, which packs as 0x24.
    value %= 100;
    return static_cast<Byte>(((value / 10) << 4) | (value % 10));
}

std::optional<int> bcdValue(Byte b)
{
    const int high = b >> 4;
    const int low = b & 0x0F;
    // 0x1A has a low half of 10, so it gives nothing; 0x59 gives 59.
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

BcdClock BcdClock::from(const CivilTime& t)
{
    return BcdClock{{bcdByte(t.year), bcdByte(t.month), bcdByte(t.day), bcdByte(t.hour), bcdByte(t.minute),
                     bcdByte(t.second)}};
}

std::optional<BcdClock> BcdClock::read(ByteView six)
{
    // Bytes past the sixth are ignored.
    if (six.size() < kSize)
        return std::nullopt;
    BcdClock clock;
    std::copy_n(six.begin(), kSize, clock.bytes.begin());
    return clock;
}

std::string bcdDateText(Byte yy, Byte mm, Byte dd) { return "20" + hex2(yy) + "-" + hex2(mm) + "-" + hex2(dd); }

std::string BcdClock::dateText() const { return bcdDateText(bytes[0], bytes[1], bytes[2]); }

std::string BcdClock::timeText() const
{
    return hex2(bytes[3]) + ":" + hex2(bytes[4]) + ":" + hex2(bytes[5]);
}

std::optional<CivilTime> BcdClock::toCivil() const
{
    std::array<int, kSize> v{};
    for (std::size_t i = 0; i < kSize; ++i) {
        const auto value = bcdValue(bytes[i]);
        if (!value)
            return std::nullopt;
        v[i] = *value;
    }
    // The day is checked only against 1-31, not against its month, so day 31 of month 2 passes.
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 || v[5] > 59)
        return std::nullopt;
    // The year is 2000 plus the two digits, so 0x99 gives 2099.
    return CivilTime{2000 + v[0], v[1], v[2], v[3], v[4], v[5]};
}

} // namespace proto
