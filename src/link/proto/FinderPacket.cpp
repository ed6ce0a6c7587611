/*
 * Builds and reads the LAN finder's UDP datagrams: the 30-byte request the PC broadcasts and a
 * terminal's search answer, plus the texts the finder shows for an answer. Dotted texts are
 * checked through parseFullAddress and wholeNumber before encode writes any byte, so a bad address
 * yields nothing rather than a half-filled packet. A received datagram is first sorted by
 * recognise on its tag. FinderPacket::decode also checks the CRC, while FinderReply takes all its
 * fields from readPadded. The local put/read helpers keep address and port byte orders exact
 * inverses of each other.
 */
#include "link/proto/FinderPacket.h"

#include "link/proto/BcdClock.h"
#include "link/proto/Crc16.h"
#include "link/proto/FinderRecord.h"

#include <algorithm>

namespace proto {

namespace finder {

namespace {

// Reuses wholeNumber's trimming and digit rules with a ceiling of 255, so the cast to Byte cannot
// wrap.
std::optional<Byte> octet(std::string_view text)
{
    const auto v = wholeNumber(text, 255);
    if (!v)
        return std::nullopt;
    return static_cast<Byte>(*v);
}

} // namespace

std::optional<int> wholeNumber(std::string_view text, int max)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Capping at five digits keeps v at most 99999, so the sum below cannot overflow an int. A
    // sign, a dot, a tab or an inner blank fails the digit test. Example: " 1500 " trims to "1500"
    // and gives 1500 for max 65535.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max)
        return std::nullopt;
    return v;
}

std::optional<Address> parseAddress(std::string_view dotted)
{
    Address out{};
    // GetIPOctet repeats the last part when the dots run out, so only parseFullAddress's dot count
    // rules out texts with too few parts.
    for (int n = 1; n <= 4; ++n) {
        const auto part = octet(GetIPOctet(dotted, n));
        if (!part)
            return std::nullopt;
        out[std::size_t(n - 1)] = *part;
    }
    return out;
}

std::optional<Address> parseFullAddress(std::string_view dotted)
{
    // Three dots means exactly four parts. "10.1.2" is refused here although parseAddress accepts
    // it, and "1.2.3.4.5" is refused although its first four parts would read.
    if (std::count(dotted.begin(), dotted.end(), '.') != 3)
        return std::nullopt;
    return parseAddress(dotted);
}

std::string addressText(const Address& a)
{
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

std::string tag(ByteView d)
{
    if (d.size() < 5)
        return {};
    return {char(d[0]), char(d[3]), char(d[4])};
}

Datagram recognise(ByteView d)
{
    const std::string t = tag(d);
    if (t == "AVK")
        return Datagram::OwnRequest;
    // A non-empty tag proves the datagram has at least five bytes, so d[2] is in range here.
    if (t == "BVK" && d[2] == kSearch)
        return Datagram::SearchAnswer;
    return Datagram::NotUsed;
}

} // namespace finder

namespace {

// Address fields hold the last octet first.
void putAddress(Byte* at, const finder::Address& a)
{
    for (std::size_t i = 0; i < 4; ++i)
        at[i] = a[3 - i];
}

finder::Address readAddress(const Byte* at) { return {at[3], at[2], at[1], at[0]}; }

void putPort(Byte* at, std::uint16_t port)
{
    // Example: 1500 (0x05DC) is written DC 05; readPort rebuilds it as 0x05*256 + 0xDC.
    at[0] = static_cast<Byte>(port & 0xFF);
    at[1] = static_cast<Byte>(port >> 8);
}

std::uint16_t readPort(const Byte* at) { return static_cast<std::uint16_t>(at[1] * 256 + at[0]); }

} // namespace

std::optional<std::array<Byte, finder::kRequestSize>> FinderPacket::encode() const
{
    const auto server = finder::parseFullAddress(serverAddress);
    const auto local = finder::parseFullAddress(localAddress);
    const auto mask = finder::parseFullAddress(subnet);
    const auto gw = finder::parseFullAddress(gateway);
    if (!server || !local || !mask || !gw)
        return std::nullopt;
    Bytes p(finder::kRequestSize, 0);
    p[0] = 'A';
    p[1] = device;
    p[2] = command;
    p[3] = 'V';
    p[4] = 'K';
    putAddress(&p[5], *server);
    putPort(&p[9], serverPort);
    p[11] = dhcp ? 1 : 0;
    putAddress(&p[12], *local);
    putAddress(&p[16], *mask);
    putAddress(&p[20], *gw);
    // Bytes 25-27 stay zero.
    p[24] = mode;
    // The CRC is put only after every field is in place, because it covers bytes 0-27.
    putCrc(p, CrcOrder::LowFirst);
    std::array<Byte, finder::kRequestSize> out{};
    std::copy(p.begin(), p.end(), out.begin());
    return out;
}

std::optional<FinderPacket> FinderPacket::decode(ByteView d)
{
    // Only the first 30 bytes are checked and read, so a longer datagram's tail is ignored.
    if (d.size() < finder::kRequestSize || finder::recognise(d) != finder::Datagram::OwnRequest
        || !crcOk(d.first(finder::kRequestSize), CrcOrder::LowFirst))
        return std::nullopt;
    FinderPacket p;
    p.device = d[1];
    p.command = d[2];
    // Each address is turned back into dotted text, undoing the reversed storage.
    p.serverAddress = finder::addressText(readAddress(&d[5]));
    p.serverPort = readPort(&d[9]);
    p.dhcp = d[11] != 0;
    p.localAddress = finder::addressText(readAddress(&d[12]));
    p.subnet = finder::addressText(readAddress(&d[16]));
    p.gateway = finder::addressText(readAddress(&d[20]));
    p.mode = d[24];
    return p;
}

std::optional<FinderReply> FinderReply::decode(ByteView d)
{
    // An answer is accepted on length, tag and command alone; no CRC is checked.
    if (d.size() < finder::kReplySize || finder::recognise(d) != finder::Datagram::SearchAnswer)
        return std::nullopt;
    return readPadded(d);
}

FinderReply FinderReply::readPadded(ByteView datagram)
{
    std::array<Byte, finder::kReplySize> b{};
    // At most 38 bytes are copied into a zeroed buffer. Every fixed index below therefore stays in
    // range, and missing bytes of a short datagram read as 0.
    std::copy_n(datagram.begin(), std::min(datagram.size(), b.size()), b.begin());
    const Byte* d = b.data();
    FinderReply r;
    r.device = d[1];
    // The MAC takes bytes 5-10; byte 11 is not read.
    std::copy_n(&d[5], 6, r.mac.begin());
    r.versionMajor = d[12];
    r.versionMinor = d[13];
    std::copy_n(&d[14], 3, r.date.begin());
    r.model = static_cast<char>(d[17]);
    r.serverAddress = readAddress(&d[18]);
    r.serverPort = readPort(&d[22]);
    r.dhcp = d[24];
    r.localAddress = readAddress(&d[25]);
    r.subnet = readAddress(&d[29]);
    r.gateway = readAddress(&d[33]);
    r.mode = d[37];
    return r;
}

Bytes FinderReply::encode() const
{
    // Holds the 38 answer bytes plus two for the CRC; byte 11 stays zero.
    Bytes p(finder::kReplySize + 2, 0);
    p[0] = 'B';
    p[1] = device;
    p[2] = finder::kSearch;
    p[3] = 'V';
    p[4] = 'K';
    std::copy(mac.begin(), mac.end(), &p[5]);
    p[12] = versionMajor;
    p[13] = versionMinor;
    std::copy(date.begin(), date.end(), &p[14]);
    p[17] = static_cast<Byte>(model);
    putAddress(&p[18], serverAddress);
    putPort(&p[22], serverPort);
    p[24] = dhcp;
    putAddress(&p[25], localAddress);
    putAddress(&p[29], subnet);
    putAddress(&p[33], gateway);
    p[37] = mode;
    putCrc(p, CrcOrder::LowFirst);
    return p;
}

std::string FinderReply::deviceText() const
{
    std::string s = std::to_string(device);
    // device is a Byte, so its text has at most three digits and the padding width never goes
    // negative; 7 gives "007".
    return std::string(3 - s.size(), '0') + s;
}

std::string FinderReply::macText() const
{
    std::string out;
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0)
            out += ':';
        out += hex2(mac[i]);
    }
    return out;
}

std::string FinderReply::versionText() const
{
    return "Ver " + hexNoLead(versionMajor) + "." + hexNoLead(versionMinor);
}

std::string FinderReply::dateText() const
{
    return bcdDateText(date[0], date[1], date[2]);
}

std::string FinderReply::listLine() const
{
    // The model letter completes the model name after "KX1": 'D' gives "(KX1D)".
    return " " + deviceText() + "   " + macText() + "   " + versionText() + " (KX1" + std::string(1, model) + ")   "
        + dateText();
}

std::array<std::string, 9> FinderReply::recordFields() const
{
    // This order must match the record layout, because readReplyRecord keeps a prefix of this
    // array chosen by byte counts.
    return {deviceText(),       macText(),    serverAddressText(), serverPortText(), dhcpText(),
            localAddressText(), subnetText(), gatewayText(),       modeText()};
}

std::string FinderReply::recordText() const
{
    const auto fields = recordFields();
    return finder::joinRecord(fields);
}

} // namespace proto
