#pragma once
// What both LAN finders (the finder window of the main program and the standalone termfinder)
// do with the finder's texts, compiled from these sources into each: the parts of a dotted
// address, the fields of a found-terminal record, the record and list line read from a search
// answer as far as its bytes go, and which settings boxes a chosen list line fills.
//
// A found-terminal record is nine texts joined by "||": device number (three digits), MAC
// address, server address, server port, DHCP flag ("0"/"1"), terminal address, subnet mask,
// gateway, mode ("0" client, "1" server). A list line is
// " 003   00:1B:3C:0A:FF:02   Ver 1.5 (KX1D)   2021-03-15": characters 2 to 4 are the device.
#include "link/proto/Bytes.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace proto::finder {

// Entries of a finder's found tables; answers beyond them are not stored.
inline constexpr int kFoundSize = 101;

// Part n (counted from 1) of a dotted text: the text up to and including the first "." is
// dropped n-1 times, then what stands before the next "." is the part (all that is left when no
// "." follows). A text with fewer than n parts gives its last part; n of 1 or less the first.
std::string GetIPOctet(std::string_view dotted, int n);

// Field n (counted from 1) of a text whose fields are joined by separator ("||" when empty):
// what lies after the (n-1)-th separator and before the next one. "" when the text has fewer
// than n fields.
std::string GetRecordField(std::string_view text, int n, std::string_view separator = {});

// Record fields joined by "||".
std::string joinRecord(std::span<const std::string> fields);

// A search answer read field by field: a field exists only when all of its bytes arrived.
struct ReplyRecord {
    std::string line;                // the list line; "" when the answer ends before its model letter
    std::vector<std::string> fields; // record fields 1 to 9 that arrived, in order
    std::string text() const;        // the fields joined by "||"
};
ReplyRecord readReplyRecord(ByteView answer);

// The boxes of a finder window that a chosen list line fills; an empty optional leaves its box
// as it is.
struct RecordFill {
    std::optional<std::string> id;            // txtID
    std::optional<bool> serverMode;           // optMODE: false "Client Mode", true "Server Mode"
    std::optional<std::string> serverAddress; // txtIP
    std::optional<std::string> serverPort;    // txtPort
    std::optional<bool> dhcp;                 // chkDHCP
    std::optional<std::string> localAddress;  // txtLocalIP
    std::optional<std::string> subnet;        // txtLocalSubnet
    std::optional<std::string> gateway;       // txtLocalGateway
    bool any() const;
};

// The settings boxes of a finder window, as texts (the option and the check box as states).
struct FinderFields {
    std::string id = "0";                      // txtID
    int mode = -1;                             // optMODE: -1 neither, 0 "Client Mode", 1 "Server Mode"
    std::string serverAddress;                 // txtIP
    std::string serverPort = "1500";           // txtPort
    bool dhcp = false;                         // chkDHCP
    std::string localAddress;                  // txtLocalIP
    std::string subnet = "255.255.255.0";      // txtLocalSubnet
    std::string gateway;                       // txtLocalGateway
};
// The start contents: the PC's own address as server and local address, port 1500, subnet
// 255.255.255.0, the first three parts of the address followed by ".1" as gateway.
FinderFields startFields(std::string_view ownAddress);
// A chosen line's values over the boxes; what it does not give stays as it was.
void applyFill(FinderFields& fields, const RecordFill& fill);

// The boxes that feed a request, in the order they are checked.
enum class Field { None, ID, IP, Port, LocalIP, Subnet, Gateway };
// A request of 30 bytes built from the boxes, or the first box from which none can be built: a
// device number that is not a whole number 0-255 (settings write only; a search carries 0), a
// port that is not one 0-65535, an address that is not four decimal parts 0-255. Mode 0 when
// "Client Mode" is chosen, else 1.
struct Request {
    std::array<Byte, 30> bytes{};
    Field bad = Field::None;
    bool ok() const { return bad == Field::None; }
};
Request buildRequest(const FinderFields& fields, Byte command);

// The selection of a list line: every entry whose device number (field 1) equals characters 2
// to 4 of the line fills the boxes, a later entry over an earlier one; an empty entry never
// matches, and an empty field of a record leaves its box to what came before.
RecordFill ShowFinderRecord(std::string_view line, std::span<const std::string> entries);

} // namespace proto::finder
