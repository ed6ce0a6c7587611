#pragma once
// One ICMP echo to an IPv4 address, as the LAN finder uses it to find a free address.
//
// The echo goes out on an unprivileged ICMP datagram socket, or, where the system does not
// allow those to this user (net.ipv4.ping_group_range), on a raw socket. A call waits at most
// 200 ms for the answer on the calling (user-interface) thread. The outcome is reported in the
// status codes of the Windows ICMP service, which the callers and their texts rely on.
#include <QString>
#include <QtGlobal>

namespace core {

// Status codes of an echo (the Windows ICMP service's numbers).
enum PingStatus : quint32 {
    IP_SUCCESS = 0,
    IP_DEST_NET_UNREACHABLE = 11002,
    IP_DEST_HOST_UNREACHABLE = 11003,
    IP_DEST_PROT_UNREACHABLE = 11004,
    IP_DEST_PORT_UNREACHABLE = 11005,
    IP_NO_RESOURCES = 11006,
    IP_PACKET_TOO_BIG = 11009,
    IP_REQ_TIMED_OUT = 11010,
    IP_BAD_ROUTE = 11012,
    IP_TTL_EXPIRED_TRANSIT = 11013,
    IP_TTL_EXPIRED_REASSEM = 11014,
    IP_PARAM_PROBLEM = 11015,
    IP_SOURCE_QUENCH = 11016,
    IP_BAD_DESTINATION = 11018,
    IP_GENERAL_FAILURE = 11050,
};

// The echo reply record. PingHost writes the fields that an answer gives and leaves the
// others as the caller put them.
struct PingReply {
    quint32 address = 0;        // the address that answered, first octet in the lowest byte
    quint32 status = 0;         // PingStatus
    quint32 roundTripTime = 0;  // milliseconds
    quint16 dataSize = 0;       // bytes of echoed data
    quint16 reserved = 0;
    quint32 dataPointer = 0;    // kept for the record's layout; no address to give here
    quint8 ttl = 0;
    quint8 tos = 0;
    quint8 flags = 0;
    quint8 optionsSize = 0;
    quint32 optionsData = 0;
    char data[250] = {};        // the echoed data
};

// Sends the echo "Echo This" to a dotted IPv4 address and waits up to 200 ms. Returns the
// round-trip time in milliseconds, or minus the reply's status when no echo came back.
// No host name is looked up; an address that IPToLong cannot read is a bad destination.
int PingHost(const QString& address, PingReply& reply);

// "<status>   [ <message> ]", e.g. "11010   [ ip req timed out ]".
QString GetPingStatusText(int status);

// The four parts of a dotted address (the low 8 bits of each) as one value, first octet in
// the lowest byte; 0 unless the text is four decimal numbers joined by dots.
qint32 IPToLong(const QString& address);

} // namespace core
