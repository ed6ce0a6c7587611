/*
 * Builds and recognises the "ONLINE" frames. The name is followed by a device byte at 6 and three
 * letters at 7-9, and a frame's kind is decided by its exact length together with those letters.
 * onlineReplyKind is the shared test, and OnlineData::parse adds the CRC check to it;
 * onlineRequestLetters reads the same frames from the terminal side.
 */
#include "link/proto/OnlineFrames.h"

#include "link/proto/Frames.h"

#include <algorithm>

namespace proto {

namespace {

constexpr std::string_view kOnline = "ONLINE";

bool lettersAre(ByteView bytes, std::string_view letters)
{
    // Fails for a frame too short to hold the letters, so no byte past the end is compared.
    return bytes.size() >= online::kLettersAt + letters.size()
        && std::equal(letters.begin(), letters.end(), bytes.begin() + online::kLettersAt,
                      [](char c, Byte b) { return Byte(c) == b; });
}

bool startsOnline(ByteView bytes)
{
    return bytes.size() >= kOnline.size()
        && std::equal(kOnline.begin(), kOnline.end(), bytes.begin(), [](char c, Byte b) { return Byte(c) == b; });
}

} // namespace

Bytes onlineFrame(Byte device, std::string_view letters)
{
    Bytes data{device};
    data.insert(data.end(), letters.begin(), letters.end());
    return AsciiCommandFrame::build(kOnline, data);
}

OnlineReply onlineReplyKind(ByteView received)
{
    if (!startsOnline(received))
        return OnlineReply::None;
    // The length must match exactly: a 12-byte collection with "DAT" at 7-9 is no frame yet,
    // because the rest of a 35-byte frame may still follow.
    if (received.size() == online::kShortSize && lettersAre(received, online::kEmpty))
        return OnlineReply::Empty;
    if (received.size() == online::kDataSize && lettersAre(received, online::kData))
        return OnlineReply::Data;
    return OnlineReply::None;
}

Bytes OnlineData::build() const
{
    Bytes data{device};
    data.insert(data.end(), online::kData.begin(), online::kData.end());
    // The record goes in after the device byte and the letters, so its encoded bytes land at 10-31
    // and the sequence byte at 32; with the CRC that makes 35 bytes.
    const auto r = record.encode();
    data.insert(data.end(), r.begin(), r.end());
    data.push_back(sequence);
    return AsciiCommandFrame::build(kOnline, data);
}

std::optional<OnlineData> OnlineData::parse(ByteView frame)
{
    if (onlineReplyKind(frame) != OnlineReply::Data || !AsciiCommandFrame::crcOk(frame))
        return std::nullopt;
    OnlineData d;
    d.device = frame[6];
    d.record = *StoredEventRecord::read(frame.subspan(online::kRecordAt));
    d.sequence = frame[online::kSequenceAt];
    return d;
}

std::optional<std::string> onlineRequestLetters(ByteView frame)
{
    if (!startsOnline(frame) || frame.size() != online::kShortSize || !AsciiCommandFrame::crcOk(frame))
        return std::nullopt;
    for (std::string_view letters : {online::kPoll, online::kAck})
        if (lettersAre(frame, letters))
            return std::string(letters);
    return std::nullopt;
}

std::string eventLine(const StoredEventRecord& record)
{
    return record.clock.dateTimeText() + "  " + record.signalCodeText();
}

bool isPresentedCard(const StoredEventRecord& record) { return record.recordType == 0x81 && record.signalCode == 0x09; }

} // namespace proto
