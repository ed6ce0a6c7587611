/*
 * Builds and parses the PC's registration requests in two frame families. Byte-family frames carry
 * the request letter, device and command and get a low-byte-first CRC, while ASCII frames begin
 * with a command name and get a high-byte-first CRC. Users pass through UserRecordBlock::encode
 * into 22-byte records, which putRecords lays into frames and recordsOf reads back. Each parse
 * mirrors its build: it checks the name or command and the exact length, then reads the offsets
 * build wrote, and it never checks the CRC.
 */
#include "link/proto/RegRequests.h"

#include "link/proto/AsciiRegReplies.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Crc16.h"
#include "link/proto/Frames.h"

#include <algorithm>
#include <string>

namespace proto {

namespace {

std::string_view trimmed(std::string_view s)
{
    // Only blanks and tabs are stripped, from both ends; newlines and other characters stay.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads the first eight characters as four pairs, the first pair the high byte. A short text is
// padded with blanks, which hexPairValue skips, so "123" gives the pairs "12", "3 ", "  ", "  "
// and the value 0x12030000.
std::uint32_t cardOfText(std::string_view eight)
{
    std::uint32_t card = 0;
    for (std::size_t i = 0; i < 8; i += 2) {
        const char a = i < eight.size() ? eight[i] : ' ';
        const char b = i + 1 < eight.size() ? eight[i + 1] : ' ';
        card = card << 8 | hexPairValue(a, b);
    }
    return card;
}

Bytes sealedByte(Bytes frame)
{
    // Byte-family frames take their CRC low byte first; sealedAscii below uses the opposite order.
    putCrc(frame, CrcOrder::LowFirst);
    return frame;
}

Bytes sealedAscii(Bytes frame)
{
    putCrc(frame, CrcOrder::HighFirst);
    return frame;
}

// A byte-family request of `size` bytes of 0xFF with its header.
Bytes blankRequest(Byte device, Byte command, std::size_t size)
{
    // The 0xFF fill leaves every byte that a builder does not set, such as places without a
    // record, at 0xFF.
    Bytes f(size, 0xFF);
    f[0] = ByteCommandFrame::kRequest;
    f[1] = device;
    f[2] = command;
    return f;
}

bool isRequest(ByteView frame, Byte command, std::size_t size)
{
    // The length must match exactly, so a frame one byte longer or shorter is rejected.
    return frame.size() == size && ByteCommandFrame::is(frame, ByteCommandFrame::kRequest, command);
}

bool named(ByteView frame, std::string_view name, std::size_t size)
{
    // The size test runs first, so first() only runs on a frame of the expected size.
    return frame.size() == size && toText(frame.first(name.size())) == name;
}

void putRecords(Bytes& frame, std::size_t at, const std::vector<UserRecord>& records, std::size_t places)
{
    // Records beyond `places` are dropped, and places without a record keep the frame's bytes.
    // Three records in a twenty-place page fill at, at+22 and at+44.
    for (std::size_t k = 0; k < std::min(records.size(), places); ++k)
        std::copy(records[k].begin(), records[k].end(), frame.begin() + std::ptrdiff_t(at + k * kUserRecordSize));
}

std::vector<UserRecord> recordsOf(ByteView frame, std::size_t at, std::size_t places)
{
    std::vector<UserRecord> out;
    // Always yields `places` records; the callers' length checks keep each subspan inside the
    // frame.
    for (std::size_t k = 0; k < places; ++k)
        out.push_back(UserRecordBlock::read(frame.subspan(at + k * kUserRecordSize, kUserRecordSize)));
    return out;
}

} // namespace

// --- Card numbers and hexadecimal texts ------------------------------------------------------

Byte hexPairValue(char first, char second)
{
    int value = 0;
    // Examples: ('A', ' ') gives 10, (' ', '7') gives 7, ('5', 'G') gives 5, and ('G', '5') gives
    // 0 because reading stops at the G.
    for (char c : {first, second}) {
        if (c == ' ')
            continue;
        const int d = hexDigitValue(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return Byte(value);
}

Bytes bytesFromHexText(std::string_view text, std::size_t length)
{
    const std::string_view t = trimmed(text);
    Bytes out(length, 0);
    // "1A2" with length 3 gives 1A 02 00: the lone '2' pairs with a blank, and the third byte
    // keeps its 0.
    for (std::size_t k = 0; k < length && 2 * k < t.size(); ++k)
        out[k] = hexPairValue(t[2 * k], 2 * k + 1 < t.size() ? t[2 * k + 1] : ' ');
    return out;
}

std::uint32_t cardFilled(std::string_view text)
{
    // The zeros make the text at least eight characters long. "1234" becomes "000000001234", whose
    // last eight give 0x00001234, and a longer text keeps only its last eight characters.
    const std::string padded = "00000000" + std::string(trimmed(text));
    return cardOfText(std::string_view(padded).substr(padded.size() - 8));
}

// Unlike cardFilled, a short text is padded on the right, and a long one keeps its first eight
// characters.
std::uint32_t cardInTextOrder(std::string_view text) { return cardOfText(trimmed(text)); }

// --- The user record --------------------------------------------------------------------------

UserRecord UserRecordBlock::encode(NameCut cut) const
{
    // Layout: byte 0 status, bytes 1-4 the card high byte first (0x00001234 gives 00 00 12 34),
    // bytes 5-14 the name padded with blanks, byte 15 the filler, and 0xFF after it.
    UserRecord r;
    r.fill(0xFF);
    r[0] = status;
    for (std::size_t i = 0; i < 4; ++i)
        r[1 + i] = Byte(card >> (8 * (3 - i)));
    std::fill(r.begin() + kNameAt, r.begin() + kFillerAt, Byte(' '));
    std::size_t p = 0; // name bytes written
    for (std::size_t i = 0; i < name.size() && p < kNameLength;) {
        const Byte b = name[i];
        // A byte below 0x80 is a whole character and takes one place.
        if (b < 0x80) {
            r[kNameAt + p++] = b;
            ++i;
            continue;
        }
        // A double-byte character: lead and trail.
        const Byte trail = i + 1 < name.size() ? name[i + 1] : Byte(' ');
        // A double-byte character fits only while two places remain. When its lead would land in
        // the tenth place, TrailInFiller puts the trail into byte 15, and BlankLast writes neither
        // byte and leaves the blank. For example, nine letters followed by one such character put
        // its lead at record byte 14 and its trail at byte 15.
        if (p + 1 < kNameLength) {
            r[kNameAt + p] = b;
            r[kNameAt + p + 1] = trail;
        } else if (cut == NameCut::TrailInFiller) {
            r[kNameAt + p] = b;
            r[kFillerAt] = trail;
        }
        // Both counters advance by two even when nothing was written, which ends the loop once p
        // passes the ten places.
        p += 2;
        i += 2;
    }
    return r;
}

UserRecord UserRecordBlock::emptySlot()
{
    // The empty name leaves ten blanks, and the filler and tail stay 0xFF.
    UserRecord r = UserRecordBlock{kUserEmpty, 0xFFFFFFFFu, {}}.encode();
    return r;
}

UserRecord UserRecordBlock::reserved()
{
    // Card 0 with a fixed eight-byte name, so the last two name places stay blank.
    return UserRecordBlock{kUserPresent, 0, {0xC3, 0xE2, 0xB5, 0xBF, 0xBF, 0xE4, 0xBF, 0xF8}}.encode();
}

Bytes UserRecordBlock::nameOf(const UserRecord& record)
{
    Bytes name(record.begin() + kNameAt, record.begin() + kFillerAt);
    // Whether a double-byte character begins at the tenth byte: walk the bytes before it.
    std::size_t i = 0;
    // Single bytes step one place and lead bytes step two, so the walk stops at 9 or 10. Ending at
    // 9 on a lead byte means a character was cut there, so its trail is taken from byte 15, for
    // example nine letters and a lead give eleven bytes.
    while (i < kNameLength - 1)
        i += name[i] >= 0x80 ? 2 : 1;
    if (i == kNameLength - 1 && name[i] >= 0x80)
        name.push_back(record[kFillerAt]);
    return name;
}

UserRecord UserRecordBlock::read(ByteView bytes)
{
    UserRecord r;
    r.fill(0xFF);
    // A shorter input leaves a 0xFF tail, and from a longer one only the first 22 bytes are
    // copied.
    std::copy_n(bytes.begin(), std::min(bytes.size(), r.size()), r.begin());
    return r;
}

// --- Byte family ------------------------------------------------------------------------------

Bytes memoryCountRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kCounts); }
Bytes userFormatRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kUserFormat); }
Bytes fingerEraseRequest(Byte device) { return ByteCommandFrame::request(device, cmd::kFingerErase); }

std::optional<Byte> parsePlainRequest(ByteView frame, Byte command)
{
    if (!isRequest(frame, command, ByteCommandFrame::kShortest))
        return std::nullopt;
    return frame[1];
}

Bytes UserReadRequest::build() const
{
    Bytes f = blankRequest(device, command, kSize);
    putLe32(f, 3, first);
    return sealedByte(std::move(f));
}

std::optional<UserReadRequest> UserReadRequest::parse(ByteView frame)
{
    // Either read command is accepted and kept, so build reproduces the same frame.
    if (!isRequest(frame, cmd::kUserReadOne, kSize) && !isRequest(frame, cmd::kUserReadPage, kSize))
        return std::nullopt;
    return UserReadRequest{frame[1], frame[2], le32At(frame, 3)};
}

Bytes UserWriteRequest::build() const
{
    // Only kUserWriteOne gets one place and 31 bytes; any other command value gets the 20-place,
    // 449-byte page.
    const std::size_t places = recordCount(command);
    Bytes f = blankRequest(device, command, command == cmd::kUserWriteOne ? kOneSize : kPageSize);
    putLe32(f, 3, first);
    putRecords(f, kRecordsAt, records, places);
    return sealedByte(std::move(f));
}

std::optional<UserWriteRequest> UserWriteRequest::parse(ByteView frame)
{
    Byte command = 0;
    // The command and the length must agree, so a 0x75 frame of page length is rejected.
    if (isRequest(frame, cmd::kUserWriteOne, kOneSize))
        command = cmd::kUserWriteOne;
    else if (isRequest(frame, cmd::kUserWritePage, kPageSize))
        command = cmd::kUserWritePage;
    else
        return std::nullopt;
    return UserWriteRequest{frame[1], command, le32At(frame, 3), recordsOf(frame, kRecordsAt, recordCount(command))};
}

Bytes CardRequest::build() const
{
    Bytes f = blankRequest(device, command, kSize);
    putCard(f, 3, card);
    return sealedByte(std::move(f));
}

std::optional<CardRequest> CardRequest::parse(ByteView frame)
{
    if (!isRequest(frame, cmd::kFingerCount, kSize) && !isRequest(frame, cmd::kFingerDelete, kSize))
        return std::nullopt;
    return CardRequest{frame[1], frame[2], cardAt(frame, 3)};
}

Bytes FingerReadRequest::build() const
{
    Bytes f = blankRequest(device, cmd::kFingerRead, kSize);
    putCard(f, 3, card);
    // Byte 7 holds the finger number after the four card bytes.
    f[7] = finger;
    return sealedByte(std::move(f));
}

std::optional<FingerReadRequest> FingerReadRequest::parse(ByteView frame)
{
    if (!isRequest(frame, cmd::kFingerRead, kSize))
        return std::nullopt;
    return FingerReadRequest{frame[1], cardAt(frame, 3), frame[7]};
}

std::size_t FingerWriteRequest::frameLengthFor(bool kx1Version, char fingerModule)
{
    // Without KX1 the length is 396 whatever the module. Otherwise it is 8 header bytes, the
    // template and 2 CRC bytes, so a 384-byte template gives 394.
    if (!kx1Version)
        return 396;
    return kTemplateAt + fingerTemplateSize(fingerModule) + 2;
}

std::size_t FingerWriteRequest::templateLength(std::size_t frameLength)
{
    switch (frameLength) {
    case 394:
    // A 396-byte frame holds the same 384 template bytes as a 394-byte one; its two extra bytes
    // stay 0.
    case 396: return 384;
    case 410: return 400;
    case 490: return 480;
    default: return 0;
    }
}

Bytes FingerWriteRequest::build() const
{
    // An unknown frameLength falls back to 394. The fill here is 0, not 0xFF, so a short template
    // is padded with zeros.
    const std::size_t length = templateLength(frameLength) ? frameLength : 394;
    Bytes f(length, 0);
    f[0] = ByteCommandFrame::kRequest;
    f[1] = device;
    f[2] = cmd::kFingerWrite;
    putCard(f, 3, card);
    f[7] = ordinal;
    std::copy_n(templ.begin(), std::min(templ.size(), templateLength(length)), f.begin() + kTemplateAt);
    return sealedByte(std::move(f));
}

std::optional<FingerWriteRequest> FingerWriteRequest::parse(ByteView frame)
{
    const std::size_t n = templateLength(frame.size());
    // An unknown size fails at templateLength before the command is checked.
    if (n == 0 || !isRequest(frame, cmd::kFingerWrite, frame.size()))
        return std::nullopt;
    const ByteView t = frame.subspan(kTemplateAt, n);
    return FingerWriteRequest{frame[1], cardAt(frame, 3), frame[7], Bytes(t.begin(), t.end()), frame.size()};
}

// --- ASCII family -----------------------------------------------------------------------------

namespace ascii {

Bytes userCountRequest() { return AsciiCommandFrame::build(kUserCount); }
Bytes userFormatRequest() { return AsciiCommandFrame::build(kUserFormat); }
Bytes fingerCountRequest() { return AsciiCommandFrame::build(kFingerCount); }
Bytes fingerFormatRequest() { return AsciiCommandFrame::build(kFingerFormat); }
// The request sends as data the part of kUserReadStart after its first six characters;
// userReadStop does the same with its own text.
Bytes userReadStart() { return AsciiCommandFrame::build(kUserRead, toBytes(kUserReadStart.substr(6))); }
Bytes userReadStop() { return AsciiCommandFrame::build(kUserRead, toBytes(kUserReadStop.substr(6))); }

// The command's name plus the two CRC bytes, with no data.
bool isPlainRequest(ByteView frame, std::string_view command) { return named(frame, command, command.size() + 2); }

Bytes UserWritePage::build() const
{
    Bytes f(kSize, 0xFF);
    std::copy(kUserWrite.begin(), kUserWrite.end(), f.begin());
    // The page word goes high byte first at bytes 6-7, and the records follow from byte 8.
    f[6] = Byte(pageWord() >> 8);
    f[7] = Byte(pageWord());
    putRecords(f, kRecordsAt, records, kUserPageRecords);
    return sealedAscii(std::move(f));
}

std::optional<UserWritePage> UserWritePage::parse(ByteView frame)
{
    if (!named(frame, kUserWrite, kSize))
        return std::nullopt;
    const std::uint16_t word = std::uint16_t(frame[6] << 8 | frame[7]);
    // Undoes pageWord: word 0x0103 gives page index 3.
    return UserWritePage{std::uint16_t(word - 0x100), recordsOf(frame, kRecordsAt, kUserPageRecords)};
}

Bytes OneWriteRequest::build() const
{
    Bytes f(kSize, 0xFF);
    std::copy(kOneWrite.begin(), kOneWrite.end(), f.begin());
    // The slot is 16 bits, high byte first at bytes 6-7.
    f[6] = Byte(slot >> 8);
    f[7] = Byte(slot);
    std::copy(record.begin(), record.end(), f.begin() + 8);
    return sealedAscii(std::move(f));
}

std::optional<OneWriteRequest> OneWriteRequest::parse(ByteView frame)
{
    if (!named(frame, kOneWrite, kSize))
        return std::nullopt;
    // The subspan from byte 8 also holds the CRC, but read copies only the first 22 bytes.
    return OneWriteRequest{std::uint16_t(frame[6] << 8 | frame[7]), UserRecordBlock::read(frame.subspan(8))};
}

Bytes cardRequest(std::string_view command, std::uint32_t card)
{
    Bytes data(4);
    putCard(data, 0, card);
    return AsciiCommandFrame::build(command, data);
}

std::optional<std::uint32_t> parseCardRequest(ByteView frame, std::string_view command)
{
    // The frame must be the name, four card bytes and the CRC.
    if (!named(frame, command, AsciiCommandFrame::kNameLength + 4 + 2))
        return std::nullopt;
    return cardAt(frame, 6);
}

Bytes FingerWriteRequest::build() const
{
    // Only a 480-byte template is kept whole; any other length is cut or zero-filled to 384.
    const std::size_t n = templ.size() == 480 ? 480 : 384;
    Bytes data(4 + n, 0);
    putCard(data, 0, card);
    std::copy_n(templ.begin(), std::min(templ.size(), n), data.begin() + 4);
    return AsciiCommandFrame::build(kFingerWrite, data);
}

std::optional<FingerWriteRequest> FingerWriteRequest::parse(ByteView frame)
{
    // 396 is 10 + 384 + 2 and 492 is 10 + 480 + 2.
    if (!named(frame, kFingerWrite, 396) && !named(frame, kFingerWrite, 492))
        return std::nullopt;
    // The template is whatever lies between the ten header bytes and the two CRC bytes.
    const ByteView t = frame.subspan(kTemplateAt, frame.size() - kTemplateAt - 2);
    return FingerWriteRequest{cardAt(frame, 6), Bytes(t.begin(), t.end())};
}

} // namespace ascii

} // namespace proto
