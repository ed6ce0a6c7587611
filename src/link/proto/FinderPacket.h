#pragma once
// The UDP datagrams of the LAN finder. The PC broadcasts a 30-byte request, a search (0xF0)
// that every terminal answers or a settings write (0xF1) for the terminal whose device number
// it names; a terminal answers a search with a reply of at least 38 bytes.
//
// Inside the packets an address a.b.c.d is stored last octet first (d, c, b, a), a port low
// byte first, and the request's CRC-16 over bytes 0-27 low byte first at 28-29.
#include "link/proto/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace proto {

namespace finder {
inline constexpr Byte kSearch = 0xF0;
inline constexpr Byte kSettingsWrite = 0xF1;
inline constexpr std::size_t kRequestSize = 30;
inline constexpr std::size_t kReplySize = 38;
inline constexpr Byte kClientMode = 0;
inline constexpr Byte kServerMode = 1;

// An address in dotted order (a, b, c, d for a.b.c.d).
using Address = std::array<Byte, 4>;

// A whole decimal number from 0 to max (blanks around it allowed); nothing otherwise.
std::optional<int> wholeNumber(std::string_view text, int max);

// Part n (1-4) of a dotted text is what lies after the (n-1)-th "." and before the next one
// (the rest of the text when no "." is left, so "10.1.2" gives 10.1.2.2). Nothing when a part is
// not a decimal number from 0 to 255.
std::optional<Address> parseAddress(std::string_view dotted);
// Only a text of exactly four parts, each a decimal number from 0 to 255 (blanks around a part
// allowed): what a request may carry.
std::optional<Address> parseFullAddress(std::string_view dotted);
std::string addressText(const Address& a);

// The tag of a datagram: the characters of bytes 0, 3 and 4 ("AVK", "BVK"); "" for a datagram
// shorter than five bytes.
std::string tag(ByteView datagram);

// What a received datagram is, by its tag (the characters of bytes 0, 3 and 4) and command.
enum class Datagram {
    OwnRequest,   // "AVK": a request, the sender's own broadcast coming back
    SearchAnswer, // "BVK" with 0xF0
    NotUsed,      // anything else, a datagram shorter than five bytes included
};
Datagram recognise(ByteView datagram);
} // namespace finder

// The request. Addresses are dotted texts.
struct FinderPacket {
    Byte command = finder::kSearch;
    Byte device = 0;
    std::string serverAddress;
    std::uint16_t serverPort = 0;
    bool dhcp = false;
    std::string localAddress;
    std::string subnet;
    std::string gateway;
    Byte mode = finder::kClientMode;

    // The 30 bytes, CRC included; nothing when an address is not four decimal parts 0-255.
    std::optional<std::array<Byte, finder::kRequestSize>> encode() const;
    // A request as a terminal receives it: 30 bytes or more, tag "AVK", a good CRC.
    static std::optional<FinderPacket> decode(ByteView datagram);
};

// A terminal's answer to a search. The system reads bytes 0-37 and nothing beyond.
struct FinderReply {
    Byte device = 0;
    std::array<Byte, 6> mac{};
    Byte versionMajor = 0;
    Byte versionMinor = 0;
    std::array<Byte, 3> date{}; // yy, MM, dd packed decimal
    char model = 'D';
    finder::Address serverAddress{};
    std::uint16_t serverPort = 0;
    Byte dhcp = 0;
    finder::Address localAddress{};
    finder::Address subnet{};
    finder::Address gateway{};
    Byte mode = finder::kClientMode;

    // A search answer ("BVK", 0xF0) of at least 38 bytes; nothing for anything else, a shorter
    // datagram included.
    static std::optional<FinderReply> decode(ByteView datagram);
    // The 38 bytes followed by a CRC-16 over them, low byte first: 40 bytes.
    Bytes encode() const;

    // The texts the finder shows and stores.
    std::string deviceText() const;  // three digits: "007"
    std::string macText() const;     // "00:1B:3C:0A:FF:02"
    std::string versionText() const; // "Ver 1.5", "Ver 1.10"
    std::string dateText() const;    // "2021-03-15"
    std::string serverAddressText() const { return finder::addressText(serverAddress); }
    std::string serverPortText() const { return std::to_string(serverPort); }
    std::string dhcpText() const { return dhcp == 0 ? "0" : "1"; }
    std::string localAddressText() const { return finder::addressText(localAddress); }
    std::string subnetText() const { return finder::addressText(subnet); }
    std::string gatewayText() const { return finder::addressText(gateway); }
    std::string modeText() const { return mode == finder::kServerMode ? "1" : "0"; }

    // The finder's list line: " 003   00:1B:3C:0A:FF:02   Ver 1.5 (KX1D)   2021-03-15".
    std::string listLine() const;
    // The nine fields of the found-terminal record, in record order (FinderRecord.h).
    std::array<std::string, 9> recordFields() const;
    // Those fields joined by "||".
    std::string recordText() const;

    // The fields of an answer whatever its length and tag; bytes beyond the datagram read as 0.
    static FinderReply readPadded(ByteView datagram);
};

} // namespace proto
