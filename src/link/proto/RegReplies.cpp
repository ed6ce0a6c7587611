/*
 * Builds and parses the fixed-layout byte-family replies of the registration dialogue. Every
 * builder starts from blankReply, a zero-filled reply of the final length. It writes its fields at
 * their offsets, then reseals the frame with seal(), because the CRC computed in blankReply
 * covered only the zeros. Every parser first checks the letter "B", the command and the exact
 * length with isReply, so the fixed offsets it reads afterwards lie inside the frame.
 */
#include "link/proto/RegReplies.h"

#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"

#include <algorithm>

namespace proto {

namespace {

constexpr std::size_t kCrcSize = 2;

bool isReply(ByteView frame, Byte command, std::size_t size)
{
    // The length is compared exactly, not as a minimum, so a 10-byte 0x73 error frame is never
    // taken for a 449-byte page.
    return frame.size() == size && ByteCommandFrame::is(frame, ByteCommandFrame::kReply, command);
}

// A reply frame of `size` bytes: "B", device, command, zero data, CRC.
Bytes blankReply(Byte device, Byte command, std::size_t size)
{
    // The data length is the total less the letter, device, command and two CRC bytes: a total of
    // 45 gives 40 zero data bytes.
    Bytes data(size - ByteCommandFrame::kShortest, 0);
    return ByteCommandFrame::reply(device, command, data);
}

void seal(Bytes& frame) { putCrc(frame, CrcOrder::LowFirst); }

} // namespace

std::size_t fingerTemplateSize(char fingerModule)
{
    switch (fingerModule) {
    case 'D': return 480;
    case 'N': return 400;
    // Any other letter, '\0' included, gives 384.
    default: return 384;
    }
}

std::uint32_t le32At(ByteView frame, std::size_t at)
{
    if (frame.size() < at + 4)
        return 0;
    // Example: the bytes 10 27 00 00 at `at` give 0x2710 = 10000.
    return std::uint32_t(frame[at]) | std::uint32_t(frame[at + 1]) << 8 | std::uint32_t(frame[at + 2]) << 16
         | std::uint32_t(frame[at + 3]) << 24;
}

void putLe32(Bytes& frame, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        frame[at + i] = Byte(value >> (8 * i));
}

std::string cardTextAt(ByteView frame, std::size_t at)
{
    if (frame.size() < at + 4)
        return {};
    return hexDump(frame.subspan(at, 4));
}

std::uint32_t cardAt(ByteView frame, std::size_t at)
{
    if (frame.size() < at + 4)
        return 0;
    // Most significant byte first, the reverse of le32At: the bytes 12 34 AB CD give 0x1234ABCD.
    return std::uint32_t(frame[at]) << 24 | std::uint32_t(frame[at + 1]) << 16 | std::uint32_t(frame[at + 2]) << 8
         | std::uint32_t(frame[at + 3]);
}

void putCard(Bytes& frame, std::size_t at, std::uint32_t card)
{
    for (std::size_t i = 0; i < 4; ++i)
        frame[at + i] = Byte(card >> (8 * (3 - i)));
}

std::optional<Byte> parseStatusReply(ByteView frame, Byte command)
{
    // Only a 6-byte frame is taken, so the status at 3 is its single data byte.
    if (!isReply(frame, command, 6))
        return std::nullopt;
    return frame[3];
}

// --- Counts --------------------------------------------------------------------------------

Bytes MemoryCountReply::build() const
{
    // Bytes 11-14 and 19-42 stay zero.
    Bytes f = blankReply(device, cmd::kCounts, kSize);
    putLe32(f, 3, users);
    putLe32(f, 7, events);
    putLe32(f, 15, fingers);
    seal(f);
    return f;
}

std::optional<MemoryCountReply> MemoryCountReply::parse(ByteView frame)
{
    if (!isReply(frame, cmd::kCounts, kSize))
        return std::nullopt;
    return MemoryCountReply{frame[1], le32At(frame, 3), le32At(frame, 7), le32At(frame, 15)};
}

// --- User pages ----------------------------------------------------------------------------

Bytes UserPageReply::build() const
{
    // For 0x73 the records take 20 × 22 = 440 bytes, so the frame is 7 + 440 + 2 = 449 bytes; for
    // 0x72 it is 7 + 22 + 2 = 31.
    const std::size_t n = recordCount(command) * kUserRecordSize;
    Bytes f = blankReply(device, command, kRecordsAt + n + kCrcSize);
    putLe32(f, 3, first);
    // Places after the records given hold empty records.
    for (std::size_t r = 0; r < recordCount(command); ++r) {
        // Each empty record has status 0x80, 0xFF in the card bytes 1-4, blanks for the name at
        // 5-14 and 0xFF filler at 15-21.
        Bytes empty(kUserRecordSize, 0xFF);
        empty[0] = kUserEmpty;
        std::fill(empty.begin() + 5, empty.begin() + 15, Byte(' '));
        std::copy(empty.begin(), empty.end(), f.begin() + std::ptrdiff_t(kRecordsAt + r * kUserRecordSize));
    }
    // The records given overwrite the empty ones from the front, and anything past n bytes is cut:
    // a 30-byte run for 0x72 keeps only its first 22 bytes.
    std::copy_n(records.begin(), std::min(records.size(), n), f.begin() + kRecordsAt);
    seal(f);
    return f;
}

std::optional<UserPageReply> UserPageReply::parse(ByteView frame)
{
    Byte command = 0;
    if (isReply(frame, 0x72, kOneSize))
        command = 0x72;
    else if (isReply(frame, 0x73, kPageSize))
        command = 0x73;
    else
        return std::nullopt;
    // isReply has fixed the length, so this span of 22 or 440 bytes from 7 ends exactly before the
    // CRC.
    const ByteView recs = frame.subspan(kRecordsAt, recordCount(command) * kUserRecordSize);
    return UserPageReply{frame[1], command, le32At(frame, 3), Bytes(recs.begin(), recs.end())};
}

Bytes UserReadError::build() const
{
    Bytes f = blankReply(device, command, kSize);
    putLe32(f, 3, first);
    f[7] = kMark;
    seal(f);
    return f;
}

std::optional<UserReadError> UserReadError::parse(ByteView frame)
{
    // frame[7] is read only after isReply has proved the frame is 10 bytes; the mark tells this
    // error apart from other 10-byte replies of the same command.
    if (!(isReply(frame, 0x72, kSize) || isReply(frame, 0x73, kSize)) || frame[7] != kMark)
        return std::nullopt;
    return UserReadError{frame[1], frame[2], le32At(frame, 3)};
}

Bytes UserWriteAck::build() const
{
    Bytes f = blankReply(device, command, kSize);
    putLe32(f, 3, first);
    f[7] = 1;
    seal(f);
    return f;
}

std::optional<UserWriteAck> UserWriteAck::parse(ByteView frame)
{
    if (!(isReply(frame, 0x75, kSize) || isReply(frame, 0x76, kSize)))
        return std::nullopt;
    return UserWriteAck{frame[1], frame[2], le32At(frame, 3)};
}

// --- Fingerprints --------------------------------------------------------------------------

Bytes FingerCountReply::build() const
{
    Bytes f = blankReply(device, cmd::kFingerCount, kSize);
    putCard(f, 3, card);
    f[7] = count;
    seal(f);
    return f;
}

std::optional<FingerCountReply> FingerCountReply::parse(ByteView frame)
{
    if (!isReply(frame, cmd::kFingerCount, kSize))
        return std::nullopt;
    return FingerCountReply{frame[1], cardAt(frame, 3), frame[7]};
}

Bytes FingerTemplateReply::build() const
{
    // An empty template gives the 11-byte form, with byte 8 left zero. Otherwise the length is 8 +
    // template + 2, for example 8 + 384 + 2 = 394.
    const std::size_t size = templ.empty() ? kEmptySize : kTemplateAt + templ.size() + kCrcSize;
    Bytes f = blankReply(device, cmd::kFingerRead, size);
    putCard(f, 3, card);
    f[7] = finger;
    std::copy(templ.begin(), templ.end(), f.begin() + kTemplateAt);
    seal(f);
    return f;
}

std::optional<FingerTemplateReply> FingerTemplateReply::parse(ByteView frame, char fingerModule)
{
    // The 11-byte form is tried first, because its length does not depend on the module letter.
    if (isReply(frame, cmd::kFingerRead, kEmptySize))
        return FingerTemplateReply{frame[1], cardAt(frame, 3), frame[7], {}};
    // A template frame of another module's length is refused: with the letter 'N', only a 410-byte
    // frame is taken.
    if (!isReply(frame, cmd::kFingerRead, sizeFor(fingerModule)))
        return std::nullopt;
    const ByteView t = frame.subspan(kTemplateAt, fingerTemplateSize(fingerModule));
    return FingerTemplateReply{frame[1], cardAt(frame, 3), frame[7], Bytes(t.begin(), t.end())};
}

Bytes FingerWriteReply::build() const
{
    Bytes f = blankReply(device, cmd::kFingerWrite, kSize);
    putCard(f, 3, card);
    f[7] = stored;
    f[8] = result;
    seal(f);
    return f;
}

std::optional<FingerWriteReply> FingerWriteReply::parse(ByteView frame)
{
    if (!isReply(frame, cmd::kFingerWrite, kSize))
        return std::nullopt;
    return FingerWriteReply{frame[1], cardAt(frame, 3), frame[7], frame[8]};
}

Bytes FingerDeleteAck::build() const
{
    Bytes f = blankReply(device, cmd::kFingerDelete, kSize);
    putCard(f, 3, card);
    f[7] = 1;
    seal(f);
    return f;
}

std::optional<FingerDeleteAck> FingerDeleteAck::parse(ByteView frame)
{
    if (!isReply(frame, cmd::kFingerDelete, kSize))
        return std::nullopt;
    return FingerDeleteAck{frame[1], cardAt(frame, 3)};
}

// --- Clock ---------------------------------------------------------------------------------

Bytes ClockReadReply::build() const { return ByteCommandFrame::reply(device, cmd::kClockRead, clock.bytes); }

std::optional<ClockReadReply> ClockReadReply::parse(ByteView frame)
{
    if (!isReply(frame, cmd::kClockRead, kSize))
        return std::nullopt;
    // isReply guarantees 11 bytes, so bytes 3-8 hold a whole BcdClock span.
    return ClockReadReply{frame[1], *BcdClock::read(frame.subspan(3, BcdClock::kSize))};
}

} // namespace proto
