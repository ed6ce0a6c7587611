/*
 * Turns a 단말기환경 row into the configuration block sent with "CFG_WR", and decodes a "CFG_RD" reply
 * into texts and option indexes for the notice window. Both directions use the same position
 * constants, which are frame positions; the block itself starts at kFrameOffset within a frame.
 * Number columns are parsed by numberByte, card, company and time columns are read as hex digit
 * pairs, and mode names are CP949 bytes cut without splitting a two-byte character. Decoding never
 * reads into the trailing CRC, so a field a short reply cannot hold is left without a value.
 */
#include "link/proto/AsciiConfigBlock.h"

#include "link/proto/AsciiCommands.h"
#include "link/proto/ColumnText.h"
#include "link/proto/Frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace proto {

// Only space characters are stripped; a tab stays, so "\t5" fails numberByte.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A decimal number (sign, digits, an optional fraction) made a whole number from 0 to 255:
// a fraction goes to the nearest whole number, an exact half to the even one. Nothing for
// anything else.
std::optional<Byte> numberByte(std::string_view text)
{
    text = trimBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    // At most one sign is taken: "+7" gives 7, while "--7" has no digit after its sign and gives
    // nothing.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    double value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, scale /= 10)
            value += (text[i] - '0') * scale;
    }
    // Refuses text with no digit (".", "-"), anything left over ("1e3", "5kg") and more than 12
    // digits counted on both sides of the point.
    if (digits == 0 || i != text.size() || digits > 12)
        return std::nullopt;
    // nearbyint follows the current rounding mode, by default to even: "12.5" gives 12, "13.5"
    // gives 14; "-0.4" rounds to -0, which passes the range check as 0, while "-1" gives nothing.
    const double whole = std::nearbyint(negative ? -value : value);
    if (whole < 0 || whole > 255)
        return std::nullopt;
    return static_cast<Byte>(whole);
}

namespace {

// A missing value or one numberByte refuses becomes 0, so a bad setting is sent as 0 and the block
// is still built.
Byte byteValue(const ColumnValue& value) { return value ? numberByte(*value).value_or(0) : 0; }

std::string_view pairAt(std::string_view text, std::size_t from)
{
    // Up to two characters from `from`; a start at or past the end gives an empty view and so a
    // zero byte.
    return from < text.size() ? text.substr(from, 2) : std::string_view{};
}

} // namespace

Byte hexPair(std::string_view text, std::size_t from)
{
    int value = 0;
    // Reads up to two hex digits and stops at the first character hexDigitValue refuses: "1A"
    // gives 26, "1G" 1, "G1" 0, and a lone "A" at the text's end 10.
    for (char c : pairAt(text, from)) {
        const int d = hexDigitValue(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return static_cast<Byte>(value);
}

namespace {

// Two characters read as a decimal number: "03" 3; not a number, or negative, 0.
Byte decimalPair(std::string_view text, std::size_t from) { return numberByte(pairAt(text, from)).value_or(0); }

bool isLeadByte(Byte b) { return b >= 0x81 && b <= 0xFE; }

// Bytes from .. from + length - 1 of CP949 text; a cut through a two-byte character drops that
// half and puts a blank in its place.
std::string ansiSlice(std::string_view bytes, std::size_t from, std::size_t length)
{
    // A start past the text gives an empty slice, so nothing is copied into that slot.
    if (from >= bytes.size())
        return {};
    const std::size_t to = std::min(bytes.size(), from + length);
    std::string out(bytes.substr(from, to - from));
    std::size_t pos = 0;
    // Walks whole characters from the start of the text, not from `from`, so a character cut by
    // either edge of the slice is found.
    while (pos < to) {
        // A lead byte at the very end of the text has no second byte and is walked as a single
        // byte.
        const bool pair = isLeadByte(static_cast<Byte>(bytes[pos])) && pos + 1 < bytes.size();
        if (pair) {
            // The character's lead byte lies just before the slice: its second byte opens the
            // slice and is blanked.
            if (pos < from && pos + 1 == from)
                out.front() = ' ';
            // The character's second byte lies past the slice: its lead byte ends the slice and is
            // blanked. "AB" followed by one two-byte character, sliced 3 bytes from 0, gives "AB
            // ".
            if (pos >= from && pos + 1 == to)
                out.back() = ' ';
        }
        pos += pair ? 2 : 1;
    }
    return out;
}

constexpr std::size_t kAdmin1 = 8, kAdmin2 = 12, kCompany = 16, kDevice = 18, kCurrentMode = 19;
constexpr std::size_t kModeNamesAt = 20, kModeTimesAt = 140;
constexpr std::size_t kCardRead = 7, kSchedule = 180, kSignal = 181, kReadType = 182, kReadTime = 183;
constexpr std::size_t kRelay1Mode = 184, kRelay1Time = 185, kRelay2Mode = 186, kRelay2Time = 187;
constexpr std::size_t kAlarm = 248, kKeypad = 249, kTxDelay = 250, kCheck = 251, kStorage = 252;

void putCard(AsciiConfigBlock& block, std::size_t pos, const ColumnValue& value)
{
    const std::string_view text = trimBlanks(value ? std::string_view(*value) : std::string_view{});
    // Eight hex digits make four bytes: "12345678" gives 0x12 0x34 0x56 0x78; a shorter text
    // leaves the remaining bytes 0, and no value gives four zeros.
    for (std::size_t i = 0; i < 4; ++i)
        block.at(pos + i) = hexPair(text, 2 * i);
}

Bytes framed(std::string_view name, const AsciiConfigBlock& block)
{
    return AsciiCommandFrame::build(name, block.bytes);
}

std::string decimalText(int value, int width)
{
    char buf[8];
    // Zero-padded to the width: 7 at width 3 is "007"; the values passed are single bytes, which
    // fit the buffer.
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

} // namespace

AsciiConfigBlock AsciiConfigBlock::build(const TerminalSettingsRow& row)
{
    AsciiConfigBlock block;
    // The first byte of the block carries the marker.
    block.at(kFrameOffset) = kMarker;

    putCard(block, kAdmin1, row.관리자1);
    putCard(block, kAdmin2, row.관리자2);

    // Padded on the left to at least four digits and then cut to the last four: "12" becomes
    // "0012" and gives the bytes 0x00 0x12; "123456" keeps "3456".
    std::string company = "0000";
    if (row.회사코드)
        company += trimBlanks(*row.회사코드);
    company = company.substr(company.size() - 4);
    block.at(kCompany) = hexPair(company, 0);
    block.at(kCompany + 1) = hexPair(company, 2);

    block.at(kDevice) = byteValue(row.기기번호);
    block.at(kCurrentMode) = byteValue(row.현설정모드);

    // Each mode slot takes its own kModeNameSize bytes of the one 메뉴이름 text; a slice shorter than
    // the slot leaves the rest of that slot unwritten.
    const std::string_view names = row.메뉴이름 ? std::string_view(*row.메뉴이름) : std::string_view{};
    for (std::size_t k = 0; k < kModes; ++k) {
        const std::string slice = ansiSlice(names, k * kModeNameSize, kModeNameSize);
        std::copy(slice.begin(), slice.end(), block.bytes.begin() + (kModeNamesAt - kFrameOffset) + k * kModeNameSize);
    }

    block.at(kSignal) = byteValue(row.출입신호);
    block.at(kReadType) = byteValue(row.카드읽기방식);
    block.at(kReadTime) = byteValue(row.카드읽기속도);
    block.at(kRelay1Mode) = byteValue(row.접점1방식);
    block.at(kRelay1Time) = byteValue(row.접점1시간);
    block.at(kRelay2Mode) = byteValue(row.접점2방식);
    block.at(kRelay2Time) = byteValue(row.접점2시간);
    block.at(kCardRead) = byteValue(row.카드읽기);
    block.at(kSchedule) = byteValue(row.메뉴사용);

    const std::string_view times = row.메뉴시각 ? std::string_view(*row.메뉴시각) : std::string_view{};
    // Times sit five characters apart, hours at characters 0-1 and minutes at 3-4 of each group,
    // read as hex so the bytes hold the digits as written: "08:3012:00" gives 0x08 0x30 and 0x12
    // 0x00.
    for (std::size_t e = 0; e < kModeTimes; ++e) {
        block.at(kModeTimesAt + 2 * e) = hexPair(times, 5 * e);
        block.at(kModeTimesAt + 2 * e + 1) = hexPair(times, 5 * e + 3);
    }

    block.at(kAlarm) = byteValue(row.방범키패드);
    block.at(kKeypad) = byteValue(row.키패드번호);
    block.at(kTxDelay) = byteValue(row.신호처리시간);

    // The trimmed reserve text padded with "0000" is read as two decimal pairs: "0101" gives check
    // 1 and storage 1; "1" becomes "10000" and gives 10 and 0; no value gives 0 and 0.
    std::string reserve(trimBlanks(row.예약1 ? std::string_view(*row.예약1) : std::string_view{}));
    reserve += "0000";
    block.at(kCheck) = decimalPair(reserve, 0);
    block.at(kStorage) = decimalPair(reserve, 2);
    return block;
}

std::optional<AsciiConfigBlock> AsciiConfigBlock::fromFrame(ByteView frame)
{
    // Only the length is checked; the name and CRC bytes are not looked at.
    if (frame.size() < kFrameSize)
        return std::nullopt;
    AsciiConfigBlock block;
    std::copy_n(frame.begin() + kFrameOffset, kSize, block.bytes.begin());
    return block;
}

Bytes AsciiConfigBlock::writeFrame() const { return framed(ascii::kConfigWrite, *this); }

Bytes AsciiConfigBlock::readReply() const { return framed(ascii::kConfigRead, *this); }

std::string relayModeText(Byte value)
{
    // Any value above 4 reads as the timer mode.
    switch (value) {
    case 0: return "0:미사용";
    case 1: return "1:등록카드";
    case 2: return "2:미등록카드";
    case 3: return "3:잔액만족";
    case 4: return "4:잔액부족";
    default: return "5:타이머";
    }
}

DecodedConfig decodeConfigReply(ByteView frame)
{
    // The last two bytes of the reply are its CRC; a field is read only when all its bytes lie
    // before them.
    const std::size_t end = frame.size() >= 2 ? frame.size() - 2 : 0;
    // Bytes first to first + count - 1 must all lie before the CRC: in a 100-byte reply, end is 98
    // and fields up to byte 97 are read.
    auto has = [&](std::size_t first, std::size_t count = 1) { return first + count <= end; };
    auto byte = [&](std::size_t pos) -> std::optional<int> {
        if (!has(pos))
            return std::nullopt;
        return frame[pos];
    };
    // An option group: the value selects its index where listed, any other value `otherwise`.
    auto choice = [&](std::size_t pos, int last, int otherwise) -> std::optional<int> {
        const auto v = byte(pos);
        if (!v)
            return std::nullopt;
        // For example, with last 1 and otherwise 2, values 0 and 1 stay and 2 or more all read as
        // 2.
        return *v <= last ? *v : otherwise;
    };
    // Index 1 only for the value 1.
    auto onlyOne = [&](std::size_t pos) -> std::optional<int> {
        const auto v = byte(pos);
        if (!v)
            return std::nullopt;
        return *v == 1 ? 1 : 0;
    };
    auto decimal = [&](std::size_t pos) -> std::optional<std::string> {
        const auto v = byte(pos);
        if (!v)
            return std::nullopt;
        return std::to_string(*v);
    };
    auto relay = [&](std::size_t pos) -> std::optional<std::string> {
        const auto v = byte(pos);
        if (!v)
            return std::nullopt;
        return relayModeText(static_cast<Byte>(*v));
    };

    DecodedConfig d;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t pos = i == 0 ? kAdmin1 : kAdmin2;
        if (has(pos, 4))
            d.txtMCard[i] = hexDump(frame.subspan(pos, 4));
    }
    // The two company bytes' hex text is read as a decimal number up to its first non-digit, which
    // undoes build's hex pairs of decimal digits; a hex letter cuts the number there.
    if (has(kCompany, 2)) {
        const std::string digits = hexDump(frame.subspan(kCompany, 2));
        long value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                break;
            value = value * 10 + (c - '0');
        }
        d.txtCompCode = value;
    }
    if (has(kDevice))
        d.txtDeviceID = decimalText(frame[kDevice], 3);
    if (has(kCurrentMode))
        d.txtCurrMode = decimalText(frame[kCurrentMode], 2);

    // A slot that does not fit wholly before the CRC is skipped and gets no text.
    for (std::size_t k = 0; k < AsciiConfigBlock::kModes; ++k) {
        const std::size_t first = kModeNamesAt + k * AsciiConfigBlock::kModeNameSize;
        if (!has(first, AsciiConfigBlock::kModeNameSize))
            continue;
        std::string name;
        for (std::size_t a = 0; a < AsciiConfigBlock::kModeNameSize;) {
            const Byte b = frame[first + a];
            if (b == 0)
                break; // the text ends at its first zero character
            if (b >= 0x80) {
                // A two-byte character; its second byte is taken even from the next field. A
                // lead byte whose second byte is missing or zero ends the text.
                const std::size_t second = first + a + 1;
                if (!has(second) || frame[second] == 0)
                    break;
                name.push_back(static_cast<char>(b));
                name.push_back(static_cast<char>(frame[second]));
                a += 2;
            } else {
                name.push_back(static_cast<char>(b));
                a += 1;
            }
        }
        d.txtMenu[k] = name;
    }

    // Signal and read type read as 0, or as 1 for any other value.
    d.optSig = choice(kSignal, 0, 1);
    d.optReadType = choice(kReadType, 0, 1);
    d.optReadTime = choice(kReadTime, 1, 2);
    d.cboR1Type = relay(kRelay1Mode);
    d.txtR1Time = decimal(kRelay1Time);
    d.cboR2Type = relay(kRelay2Mode);
    d.txtR2Time = decimal(kRelay2Time);
    d.OptCardRead = onlyOne(kCardRead);
    d.OptSch = onlyOne(kSchedule);
    for (std::size_t e = 0; e < AsciiConfigBlock::kModeTimes; ++e) {
        const std::size_t pos = kModeTimesAt + 2 * e;
        // Each hour and minute byte is turned into text by hex2 and the two are joined with a
        // colon, the reverse of build's hex pairs.
        if (has(pos, 2))
            d.DTPTime[e] = hex2(frame[pos]) + ":" + hex2(frame[pos + 1]);
    }
    d.OptAlarm = choice(kAlarm, 1, 2);
    d.txtPRXkpID = decimal(kKeypad);
    // The transmit delay is given as its raw byte value rather than as text.
    d.TDBNTxDelayTime = byte(kTxDelay);
    // Only the storage byte of the reserve pair is decoded; the check byte is not read.
    d.optNAND = onlyOne(kStorage);
    return d;
}

} // namespace proto
