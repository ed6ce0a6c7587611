/*
 * Decides from a frame's first bytes whether it belongs to a private command, and formats its log
 * line. A frame with "A" or "B" first is judged by the command byte at 2; any other frame is
 * judged by its first three letters.
 */
#include "link/proto/PrivateFrames.h"

#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"

#include <algorithm>
#include <array>

namespace proto {

namespace {

constexpr std::array<Byte, 8> kPrivateCommands = {
    cmd::kConfigRead, cmd::kConfigWrite, cmd::kUserReadOne, cmd::kUserReadPage,
    cmd::kUserWriteOne, cmd::kUserWritePage, cmd::kFingerRead, 0x94, // 0x94: fingerprint write
};

constexpr std::array<std::string_view, 4> kPrivateGroups = {"CFG", "USE", "FNG", "ONE"};

bool byteFamily(ByteView frame)
{
    return frame.size() >= ByteCommandFrame::kHeaderLength
        && (frame[0] == ByteCommandFrame::kRequest || frame[0] == ByteCommandFrame::kReply);
}

} // namespace

bool carriesPrivateData(ByteView frame)
{
    if (byteFamily(frame))
        return std::find(kPrivateCommands.begin(), kPrivateCommands.end(), frame[2]) != kPrivateCommands.end();
    // The byte-family test failed; an ASCII frame shorter than three bytes has no group to
    // compare.
    if (frame.size() < 3)
        return false;
    const std::string group = toText(frame.first(3));
    return std::find(kPrivateGroups.begin(), kPrivateGroups.end(), group) != kPrivateGroups.end();
}

std::string privateFrameSummary(ByteView frame)
{
    const bool bytes = byteFamily(frame);
    std::string command;
    if (bytes)
        command = hex2(frame[2]);
    else
        command = toText(frame.first(std::min(frame.size(), AsciiCommandFrame::kNameLength)));
    // Only letters, digits and the underscore of a name are shown.
    for (char& c : command)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            c = '?';
    // The same family test picks the CRC order: low byte first for "A" or "B" frames, high byte
    // first for any other.
    const bool ok = bytes ? ByteCommandFrame::crcOk(frame) : AsciiCommandFrame::crcOk(frame);
    return "Cmd=" + command + " Len=" + std::to_string(frame.size()) + (ok ? " CRC OK" : " CRC Fail");
}

std::string frameLogDetail(ByteView frame)
{
    // A private frame is never passed to hexDump.
    return carriesPrivateData(frame) ? privateFrameSummary(frame) : hexDump(frame);
}

} // namespace proto
