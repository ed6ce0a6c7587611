/*
 * Turns a 단말기환경 row into the 400-byte byte-family configuration block, and turns a block back into
 * the values the configuration tab shows. build starts from a copy of a base block, and the Writer
 * helpers overwrite only the fields whose column holds a usable value, so a Null or unparsable
 * column leaves the base bytes in place. fromFrame cuts a block out of a 405-byte frame, and
 * writeFrame and readReply wrap a block in a command frame. decodeByteConfig reads back the same
 * offsets that build writes.
 */
#include "link/proto/ByteConfigBlock.h"

#include "link/proto/ByteCommands.h"
#include "link/proto/ColumnText.h"
#include "link/proto/Frames.h"

#include <algorithm>
#include <cstdio>

namespace proto {

namespace {

// Offsets into the block. Mode k starts at kModesAt + k * kModeStride, so the ten 16-byte mode
// records fill 32..191 and kSchedule follows at 192.
constexpr std::size_t kDevice = 0, kCompany = 1, kCompanyName = 4, kAdmin1 = 24, kAdmin2 = 28;
constexpr std::size_t kModesAt = 32, kModeStride = 16, kModeNameBytes = 8, kNameField = 10;
constexpr std::size_t kSchedule = 192, kModeTime = 194, kCardReadMethod = 196, kCardUser = 197;
constexpr std::size_t kRelay1 = 200, kRelay2 = 204, kReadyText = 208, kMemory = 224, kClock = 228;
constexpr std::size_t kController = 232, kKeypadNo = 233, kKeypadFlags = 234, kServer = 236;
constexpr std::size_t kDhcp = 244, kAddresses = 248, kScreen = 260, kVolume = 268, kFinger = 272;
constexpr std::size_t kAdverts = 276;

bool isLead(Byte b) { return b >= 0x80; }

struct Writer {
    ByteConfigBlock& block;

    void byte(std::size_t at, const ColumnValue& v)
    {
        if (!v)
            return;
        if (const auto b = numberByte(*v))
            block.bytes[at] = *b;
    }
    // Hex pairs first .. first + count - 1 (counted from 0) of the column at offset `at`.
    void pairs(std::size_t at, const ColumnValue& v, std::size_t first, std::size_t count)
    {
        if (!v)
            return;
        // Byte j comes from the characters at 2 * (first + j); for example, first 12 and count 12
        // read characters 24..47. A pair past the end of the text reads as 0, so a short column
        // writes zeros over the base instead of keeping it.
        for (std::size_t j = 0; j < count; ++j)
            block.bytes[at + j] = hexPair(*v, 2 * (first + j));
    }
    // A text field: the CP949 bytes followed by blanks, its first `width` bytes.
    void text(std::size_t at, const ColumnValue& v, std::size_t width)
    {
        if (!v)
            return;
        // Appending `width` blanks pads a short text; a longer one is cut at `width` bytes, so a
        // 25-byte name in a 20-byte field keeps bytes 0..19.
        std::string s(*v);
        s.append(width, ' ');
        std::copy_n(s.begin(), width, block.bytes.begin() + at);
    }
};

// The 24-bit company code; nothing for a value that is not a whole number in 0..0xFFFFFF.
std::optional<long> companyCode(std::string_view text)
{
    text = trimBlanks(text);
    // Eight digits at most keep the value below 100,000,000, so the loop cannot overflow before
    // the range check. Signs and fractions fail, unlike in numberByte.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 0xFFFFFF)
        return std::nullopt;
    return value;
}

std::string dotted(const ByteConfigBlock& b, std::size_t at)
{
    char buf[20];
    // The octets are stored last first, so bytes 1, 0, 168, 192 at at..at+3 print as 192.168.0.1.
    // The buffer holds the longest form, 15 characters.
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", b.bytes[at + 3], b.bytes[at + 2], b.bytes[at + 1], b.bytes[at]);
    return buf;
}

} // namespace

ByteConfigBlock ByteConfigBlock::build(const ByteSettingsRow& row, ByteView base)
{
    ByteConfigBlock block;
    std::copy_n(base.begin(), std::min(base.size(), kSize), block.bytes.begin());
    Writer w{block};

    w.byte(kDevice, row.기기번호);
    if (row.회사코드) {
        if (const auto code = companyCode(*row.회사코드)) {
            block.bytes[kCompany] = Byte(*code >> 16);
            block.bytes[kCompany + 1] = Byte(*code >> 8);
            block.bytes[kCompany + 2] = Byte(*code);
        }
    }
    w.text(kCompanyName, row.회사명, 20);
    for (const auto& [at, column] : {std::pair{kAdmin1, &row.관리자1}, std::pair{kAdmin2, &row.관리자2}}) {
        if (*column)
            w.pairs(at, std::string(trimBlanks(**column)), 0, 4);
    }

    for (std::size_t k = 0; k < kModes; ++k) {
        const std::size_t at = kModesAt + k * kModeStride;
        if (row.메뉴이름) {
            // The first 8 bytes of the name's 10-byte field; a two-byte character that starts on
            // the eighth byte puts its second half on the next field (which the time overwrites).
            const std::string_view names = *row.메뉴이름;
            const std::size_t from = k * kNameField;
            // avail is how much of this mode's 10-byte field the column holds, clipped to 10, and
            // 0 past the end. A 25-byte column gives mode 2 (from 20) five bytes.
            const std::size_t avail = from < names.size() ? std::min(kNameField, names.size() - from) : 0;
            for (std::size_t p = 0; p < std::min(avail, kModeNameBytes);) {
                const Byte b = Byte(names[from + p]);
                block.bytes[at + p] = b;
                if (isLead(b) && p + 1 < avail) {
                    block.bytes[at + p + 1] = Byte(names[from + p + 1]);
                    p += 2;
                } else {
                    ++p;
                }
            }
        }
        if (row.메뉴시각) {
            const std::string_view times = *row.메뉴시각;
            for (std::size_t e = 0; e < 2; ++e) {
                // Each mode takes two 5-character entries of the column, start then end. For mode
                // 1, entry 0 reads the hour from characters 10-11 and the minute from 13-14,
                // stored as the hex value of the digits ("08" and "30" give 0x08, 0x30).
                const std::size_t entry = (2 * k + e) * 5;
                block.bytes[at + 8 + 2 * e] = hexPair(times, entry);
                block.bytes[at + 9 + 2 * e] = hexPair(times, entry + 3);
            }
        }
        if (row.메뉴조건)
            w.pairs(at + 12, row.메뉴조건, 5 * k, 4);
    }

    w.byte(kSchedule, row.메뉴사용);
    w.byte(kModeTime, row.메뉴수동조작);
    w.byte(kCardReadMethod, row.카드읽기방식);
    w.pairs(kCardUser, row.카드사용자, 0, 3);
    w.byte(kRelay1, row.접점1방식);
    w.byte(kRelay1 + 1, row.접점1시간);
    w.pairs(kRelay1 + 2, row.접점1확장, 0, 1);
    w.byte(kRelay2, row.접점2방식);
    w.byte(kRelay2 + 1, row.접점2시간);
    w.pairs(kRelay2 + 2, row.접점2확장, 0, 1);
    w.text(kReadyText, row.준비중문구, 16);
    w.pairs(kMemory, row.메모리, 0, 2);
    w.pairs(kClock, row.시간, 0, 3);
    w.byte(kController, row.방범키패드);
    w.byte(kKeypadNo, row.키패드번호);
    w.pairs(kKeypadFlags, row.키패드, 0, 2);
    // One LAN column feeds three fields: pairs 0-5 give the server address and port, pair 8 gives
    // DHCP, and pairs 12-23 give the three addresses. Pairs 6, 7 and 9-11 are not read.
    w.pairs(kServer, row.LAN, 0, 6);
    w.pairs(kDhcp, row.LAN, 8, 1);
    w.pairs(kAddresses, row.LAN, 12, 12);
    w.pairs(kScreen, row.화면, 0, 4);
    w.pairs(kVolume, row.소리, 0, 1);
    w.pairs(kFinger, row.지문, 0, 1);
    w.pairs(kAdverts, row.광고, 0, 4);
    return block;
}

std::optional<ByteConfigBlock> ByteConfigBlock::fromFrame(ByteView frame)
{
    // Only the length is checked here, not the header byte, the command or the CRC, so a write
    // request of the same length is accepted too.
    if (frame.size() != kFrameSize)
        return std::nullopt;
    ByteConfigBlock block;
    std::copy_n(frame.begin() + kFrameOffset, kSize, block.bytes.begin());
    return block;
}

Bytes ByteConfigBlock::writeFrame(Byte device) const
{
    return ByteCommandFrame::request(device, cmd::kConfigWrite, bytes);
}

Bytes ByteConfigBlock::readReply(Byte device) const { return ByteCommandFrame::reply(device, cmd::kConfigRead, bytes); }

DecodedByteConfig decodeByteConfig(const ByteConfigBlock& block)
{
    const auto& b = block.bytes;
    DecodedByteConfig d;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03u", b[kDevice]);
    d.txtDeviceID = buf;
    d.txtCompCode = (long(b[kCompany]) << 16) | (long(b[kCompany + 1]) << 8) | long(b[kCompany + 2]);
    d.txtMCard[0] = hexDump(ByteView(b).subspan(kAdmin1, 4));
    d.txtMCard[1] = hexDump(ByteView(b).subspan(kAdmin2, 4));
    for (std::size_t k = 0; k < ByteConfigBlock::kModes; ++k) {
        const std::size_t at = kModesAt + k * kModeStride;
        std::string name;
        for (std::size_t p = 0; p < kModeNameBytes && b[at + p] != 0;) {
            name.push_back(char(b[at + p]));
            if (isLead(b[at + p])) {
                // A lead byte followed by a zero byte has no second half, so it is dropped and the
                // name ends there.
                if (b[at + p + 1] == 0) {
                    name.pop_back();
                    break;
                }
                name.push_back(char(b[at + p + 1]));
                p += 2;
            } else {
                ++p;
            }
        }
        d.txtMenu[k] = name;
        for (std::size_t e = 0; e < 2; ++e)
            d.DTPTime[2 * k + e] = hex2(b[at + 8 + 2 * e]) + ":" + hex2(b[at + 9 + 2 * e]);
    }
    // Mode switches are bits: byte 262 holds modes 0-7 from bit 0, and bits 0 and 1 of byte 263
    // hold modes 8 and 9.
    for (std::size_t k = 0; k < 8; ++k)
        d.chkMenu[k] = (b[kScreen + 2] >> k) & 1;
    d.chkMenu[8] = b[kScreen + 3] & 1;
    d.chkMenu[9] = (b[kScreen + 3] >> 1) & 1;
    d.OptSch = b[kSchedule] == 1 ? 1 : 0;
    d.txtModeTime = b[kModeTime];
    d.cboR1Type = b[kRelay1];
    d.txtR1Time = b[kRelay1 + 1];
    d.cboR2Type = b[kRelay2];
    d.txtR2Time = b[kRelay2 + 1];
    d.cbo주장치 = b[kController];
    d.txtPRXkpID = b[kKeypadNo];
    d.chk근태연동 = b[kKeypadFlags] != 0;
    d.chk경계그림 = b[kKeypadFlags + 1] != 0;
    d.TDBNTxDelayTime = b[kVolume];
    d.optNAND = b[kMemory] == 1 ? 1 : 0;
    d.cbo시간위치 = b[kClock + 2];
    // The byte is stored with 30 added, so a byte of 27 means -3.
    d.txt시간보정 = int(b[kClock]) - 30;
    d.txtServerIP = dotted(block, kServer);
    // The port is low byte first: 0x90, 0x1F give 0x1F90, which is 8080.
    d.txtServerPort = b[kServer + 4] | (b[kServer + 5] << 8);
    d.chkDHCP = b[kDhcp] != 0;
    for (std::size_t i = 0; i < 3; ++i)
        d.txtIP[i] = dotted(block, kAddresses + 4 * i);
    d.txtBackLight = b[kScreen];
    d.chk아이콘한글 = b[kScreen + 1] != 0;
    for (std::size_t i = 0; i < 3; ++i)
        d.txt광고[i] = b[kAdverts + i];
    d.chk광고 = b[kAdverts + 3] != 0;
    return d;
}

} // namespace proto
