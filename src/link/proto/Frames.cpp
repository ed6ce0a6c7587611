/*
 * Builds and inspects the envelopes of both frame families: a name or header, then the data, then
 * two zero bytes that putCrc fills with the CRC in the family's byte order.
 */
#include "link/proto/Frames.h"

namespace proto {

namespace {

Bytes byteFrame(Byte letter, Byte device, Byte command, ByteView data)
{
    Bytes frame;
    frame.reserve(ByteCommandFrame::kShortest + data.size());
    frame.push_back(letter);
    frame.push_back(device);
    frame.push_back(command);
    frame.insert(frame.end(), data.begin(), data.end());
    // The two CRC bytes are made room for before putCrc is called on the whole frame.
    frame.resize(frame.size() + 2);
    putCrc(frame, CrcOrder::LowFirst);
    return frame;
}

} // namespace

Bytes AsciiCommandFrame::build(std::string_view name, ByteView data)
{
    Bytes frame(name.begin(), name.end());
    // Pads a shorter name with blanks and cuts a longer one to six letters: "NET_ON" stays as it
    // is, "ACK" becomes "ACK   ".
    frame.resize(kNameLength, ' ');
    frame.insert(frame.end(), data.begin(), data.end());
    frame.resize(frame.size() + 2);
    putCrc(frame, CrcOrder::HighFirst);
    return frame;
}

std::string AsciiCommandFrame::name(ByteView frame)
{
    if (frame.size() < kNameLength)
        return {};
    return toText(frame.first(kNameLength));
}

Bytes ByteCommandFrame::request(Byte device, Byte command, ByteView data)
{
    return byteFrame(kRequest, device, command, data);
}

Bytes ByteCommandFrame::reply(Byte device, Byte command, ByteView data)
{
    return byteFrame(kReply, device, command, data);
}

bool ByteCommandFrame::is(ByteView frame, Byte letter, Byte command)
{
    return frame.size() >= kShortest && frame[0] == letter && frame[2] == command;
}

ByteView ByteCommandFrame::data(ByteView frame)
{
    if (frame.size() < kShortest)
        return {};
    // For a 7-byte frame this is bytes 3 and 4, leaving out the 3-byte header and the 2 CRC bytes.
    return frame.subspan(kHeaderLength, frame.size() - kShortest);
}

} // namespace proto
