#include "link/proto/FinderPacket.h"

#include "link/proto/BcdClock.h"
#include "link/proto/Crc16.h"

#include <algorithm>

namespace proto {

namespace finder {

namespace {

constexpr Byte kTagV = 'V';
constexpr Byte kTagK = 'K';

std::optional<Byte> octet(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255)
        return std::nullopt;
    return static_cast<Byte>(value);
}

} // namespace

std::optional<Address> parseAddress(std::string_view dotted)
{
    Address out{};
    std::string_view rest = dotted;
    for (std::size_t n = 0; n < 4; ++n) {
        if (n > 0) {
            const auto dot = rest.find('.');
            if (dot != std::string_view::npos)
                rest.remove_prefix(dot + 1);
        }
        const auto part = octet(rest.substr(0, rest.find('.')));
        if (!part)
            return std::nullopt;
        out[n] = *part;
    }
    return out;
}

std::string addressText(const Address& a)
{
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

Datagram recognise(ByteView d)
{
    if (d.size() < 5 || d[3] != kTagV || d[4] != kTagK)
        return Datagram::NotUsed;
    if (d[0] == 'A')
        return Datagram::OwnRequest;
    if (d[0] == 'B' && d[2] == kSearch)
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
    at[0] = static_cast<Byte>(port & 0xFF);
    at[1] = static_cast<Byte>(port >> 8);
}

std::uint16_t readPort(const Byte* at) { return static_cast<std::uint16_t>(at[1] * 256 + at[0]); }

} // namespace

std::optional<std::array<Byte, finder::kRequestSize>> FinderPacket::encode() const
{
    const auto server = finder::parseAddress(serverAddress);
    const auto local = finder::parseAddress(localAddress);
    const auto mask = finder::parseAddress(subnet);
    const auto gw = finder::parseAddress(gateway);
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
    p[24] = mode;
    putCrc(p, CrcOrder::LowFirst);
    std::array<Byte, finder::kRequestSize> out{};
    std::copy(p.begin(), p.end(), out.begin());
    return out;
}

std::optional<FinderPacket> FinderPacket::decode(ByteView d)
{
    if (d.size() < finder::kRequestSize || finder::recognise(d) != finder::Datagram::OwnRequest
        || !crcOk(d.first(finder::kRequestSize), CrcOrder::LowFirst))
        return std::nullopt;
    FinderPacket p;
    p.device = d[1];
    p.command = d[2];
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
    if (d.size() < finder::kReplySize || finder::recognise(d) != finder::Datagram::SearchAnswer)
        return std::nullopt;
    FinderReply r;
    r.device = d[1];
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

} // namespace proto
