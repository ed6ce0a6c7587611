#pragma once
// Dates, times and decimal codes in frames travel as packed decimal digits: each pair of
// decimal digits is one byte whose two hexadecimal digits are those decimal digits (12 travels
// as 0x12). A clock is six such bytes: year (last two digits), month, day, hour, minute,
// second. Readers show a byte as its two hexadecimal digits, so a byte that is not packed
// decimal (0x1A) shows as "1A" and is not refused.
#include "link/proto/Bytes.h"

#include <array>
#include <optional>
#include <string>

namespace proto {

struct CivilTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const CivilTime&) const = default;
};

// The last two decimal digits of `value` as one packed byte (0 for a negative value).
Byte bcdByte(int value);
// The value of a packed byte, or nothing when either half is not a decimal digit.
std::optional<int> bcdValue(Byte b);

// "20yy-MM-dd" from three packed bytes, each shown as its two hexadecimal digits.
std::string bcdDateText(Byte yy, Byte mm, Byte dd);

struct BcdClock {
    static constexpr std::size_t kSize = 6;
    std::array<Byte, kSize> bytes{};

    static BcdClock from(const CivilTime& t);
    // The six bytes at the start of `six`; nothing when fewer than six are there.
    static std::optional<BcdClock> read(ByteView six);

    // "20yy-MM-dd" and "HH:mm:ss" from the hexadecimal digits of the bytes.
    std::string dateText() const;
    std::string timeText() const;
    // Both, one blank between: "20yy-MM-dd HH:mm:ss".
    std::string dateTimeText() const { return dateText() + ' ' + timeText(); }
    // The clock as a calendar time, or nothing when a byte is not packed decimal or a field
    // lies outside its range (month 1-12, day 1-31, hour 0-23, minute and second 0-59).
    std::optional<CivilTime> toCivil() const;

    bool operator==(const BcdClock&) const = default;
};

} // namespace proto
