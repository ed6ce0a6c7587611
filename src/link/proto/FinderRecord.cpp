/*
 * Does the text side of the finder: splitting dotted addresses and "||" records, turning a
 * possibly truncated search answer into a list line and record fields, and moving values between
 * the settings boxes and a request. An answer flows through readReplyRecord into stored records. A
 * chosen list line goes through ShowFinderRecord to a RecordFill, and applyFill copies that onto
 * FinderFields. buildRequest then checks those fields in a fixed order and encodes them through
 * FinderPacket.
 */
#include "link/proto/FinderRecord.h"

#include "link/proto/FinderPacket.h"
#include "link/proto/Frames.h"

#include <array>

namespace proto::finder {

namespace {

// The byte after the last byte of each record field in a search answer: field 1 is byte 1,
// field 2 bytes 5-10, field 3 bytes 18-21, 4 bytes 22-23, 5 byte 24, 6 bytes 25-28,
// 7 bytes 29-32, 8 bytes 33-36, 9 byte 37.
constexpr std::array<std::size_t, 9> kFieldEnds{2, 11, 22, 24, 25, 29, 33, 37, 38};
// The list line needs every byte up to the model letter (byte 17).
constexpr std::size_t kLineEnd = 18;

} // namespace

// When no dot is left, nothing is dropped, so later rounds keep the last part. Example: "10.1.2"
// with n 4 drops "10." and "1.", then returns "2".
std::string GetIPOctet(std::string_view dotted, int n)
{
    std::string_view rest = dotted;
    for (int i = 1; i < n; ++i) {
        const auto dot = rest.find('.');
        if (dot != std::string_view::npos)
            rest.remove_prefix(dot + 1);
    }
    return std::string(rest.substr(0, rest.find('.')));
}

std::string GetRecordField(std::string_view text, int n, std::string_view separator)
{
    const std::string_view sep = separator.empty() ? std::string_view("||") : separator;
    std::string_view rest = text;
    for (int i = 1; i < n; ++i) {
        const auto at = rest.find(sep);
        if (at == std::string_view::npos)
            return {};
        rest.remove_prefix(at + sep.size());
    }
    return std::string(rest.substr(0, rest.find(sep)));
}

std::string joinRecord(std::span<const std::string> fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += "||";
        out += fields[i];
    }
    return out;
}

std::string ReplyRecord::text() const { return joinRecord(fields); }

ReplyRecord readReplyRecord(ByteView answer)
{
    const FinderReply r = FinderReply::readPadded(answer);
    ReplyRecord out;
    // The list line reads bytes up to 17, so it stays empty for an answer shorter than 18 bytes,
    // even though readPadded fills zeros there.
    if (answer.size() >= kLineEnd)
        out.line = r.listLine();
    const auto all = r.recordFields();
    // The field ends rise, so the loop stops at the first field not fully present and the kept
    // fields are always a prefix. Example: a 30-byte answer keeps fields 1-6, because field 7 ends
    // at 33.
    for (std::size_t i = 0; i < all.size() && answer.size() >= kFieldEnds[i]; ++i)
        out.fields.push_back(all[i]);
    return out;
}

FinderFields startFields(std::string_view own)
{
    FinderFields f;
    f.serverAddress = std::string(own);
    f.localAddress = std::string(own);
    f.gateway = GetIPOctet(own, 1) + "." + GetIPOctet(own, 2) + "." + GetIPOctet(own, 3) + ".1";
    return f;
}

void applyFill(FinderFields& f, const RecordFill& fill)
{
    const auto take = [](std::string& box, const std::optional<std::string>& value) {
        if (value)
            box = *value;
    };
    take(f.id, fill.id);
    // The chosen option becomes box state 1 for server and 0 for client.
    if (fill.serverMode)
        f.mode = *fill.serverMode ? 1 : 0;
    take(f.serverAddress, fill.serverAddress);
    take(f.serverPort, fill.serverPort);
    if (fill.dhcp)
        f.dhcp = *fill.dhcp;
    take(f.localAddress, fill.localAddress);
    take(f.subnet, fill.subnet);
    take(f.gateway, fill.gateway);
}

Request buildRequest(const FinderFields& f, Byte command)
{
    Request r;
    // A bad box is recorded only while none is recorded yet, so bad names the first failing box in
    // check order.
    const auto check = [&](bool good, Field box) {
        if (r.ok() && !good)
            r.bad = box;
    };
    FinderPacket p;
    p.command = command;
    if (command == kSettingsWrite) {
        // A search skips this check and carries device 0.
        const auto device = wholeNumber(f.id, int(kDeviceNoMax));
        check(device.has_value(), Field::ID);
        p.device = Byte(device.value_or(0));
    }
    check(parseFullAddress(f.serverAddress).has_value(), Field::IP);
    const auto port = wholeNumber(f.serverPort, 65535);
    check(port.has_value(), Field::Port);
    check(parseFullAddress(f.localAddress).has_value(), Field::LocalIP);
    check(parseFullAddress(f.subnet).has_value(), Field::Subnet);
    check(parseFullAddress(f.gateway).has_value(), Field::Gateway);
    // Nothing is encoded when any box failed; bytes stay all zero.
    if (!r.ok())
        return r;
    p.serverAddress = f.serverAddress;
    p.serverPort = std::uint16_t(*port);
    p.dhcp = f.dhcp;
    p.localAddress = f.localAddress;
    p.subnet = f.subnet;
    p.gateway = f.gateway;
    // Mode -1 (neither option chosen) is sent as server mode.
    p.mode = f.mode == 0 ? kClientMode : kServerMode;
    // encode re-parses the same four addresses, which all passed above, so its result is present
    // here.
    r.bytes = *p.encode();
    return r;
}

bool RecordFill::any() const
{
    return id || serverMode || serverAddress || serverPort || dhcp || localAddress || subnet || gateway;
}

RecordFill ShowFinderRecord(std::string_view line, std::span<const std::string> entries)
{
    // Takes characters 2-4 of the line. The min keeps substr in range for an empty line, which
    // then gives an empty device.
    const std::string device(line.substr(std::min<std::size_t>(1, line.size()), 3));
    RecordFill fill;
    const auto text = [](const std::string& entry, int n, std::optional<std::string>& box) {
        std::string f = GetRecordField(entry, n);
        if (!f.empty())
            box = std::move(f);
    };
    const auto flag = [](const std::string& entry, int n, std::optional<bool>& box) {
        const std::string f = GetRecordField(entry, n);
        // Any non-empty value other than "0" counts as set.
        if (!f.empty())
            box = f != "0";
    };
    for (const std::string& entry : entries) {
        // Each matching entry is applied in turn, so a later entry's non-empty fields override an
        // earlier one's. Field 2 (the MAC) fills no box.
        if (entry.empty() || GetRecordField(entry, 1) != device)
            continue;
        text(entry, 1, fill.id);
        flag(entry, 9, fill.serverMode);
        text(entry, 3, fill.serverAddress);
        text(entry, 4, fill.serverPort);
        flag(entry, 5, fill.dhcp);
        text(entry, 6, fill.localAddress);
        text(entry, 7, fill.subnet);
        text(entry, 8, fill.gateway);
    }
    return fill;
}

} // namespace proto::finder
