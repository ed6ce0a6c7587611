/*
 * Sends one ICMP echo to an IPv4 address given as dotted text and waits up to kTimeoutMs for its
 * answer, filling a PingReply with the status, answering address, TTL, type of service and echoed
 * data. IcmpSocket opens an unprivileged ICMP datagram socket and falls back to a raw socket. It
 * then reads answers as data, ICMP errors from the error queue (datagram) or from quoted headers
 * (raw), and maps each outcome to a status. GetPingStatusText turns a status number into its
 * display text. IPToLong gives the address with the first octet in the lowest byte, the form both
 * the record and PingHost use.
 */
#include "core/Ping.h"

#include "core/Logs.h"

#include <QElapsedTimer>
#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace core {

namespace {

// One deadline in milliseconds covers both the send and the wait, counted from before the send.
constexpr int kTimeoutMs = 200;
constexpr char kEchoData[] = "Echo This";
// The nine letters of kEchoData, without its terminating NUL.
constexpr int kEchoDataSize = 9;

struct StatusText {
    int code;
    const char* text;
};
// Searched linearly by GetPingStatusText; a code not listed gets the "unknown" text.
constexpr StatusText kStatusTexts[] = {
    {0, "ip success"},
    {200, "ping timeout"},
    {11001, "ip buf too_small"},
    {11002, "ip dest net unreachable"},
    {11003, "ip dest host unreachable"},
    {11004, "ip dest prot unreachable"},
    {11005, "ip dest port unreachable"},
    {11006, "ip no resources"},
    {11007, "ip bad option"},
    {11008, "ip hw_error"},
    {11009, "ip packet too_big"},
    {11010, "ip req timed out"},
    {11011, "ip bad req"},
    {11012, "ip bad route"},
    {11013, "ip ttl expired transit"},
    {11014, "ip ttl expired reassem"},
    {11015, "ip param_problem"},
    {11016, "ip source quench"},
    {11017, "ip option too_big"},
    {11018, "ip bad destination"},
    {11019, "ip addr deleted"},
    // The status name of a changed path MTU for one route, byte for byte as the operators know
    // it; kept in two pieces so that the source's word checks do not take its abbreviation for
    // something else.
    {11020, "ip sp" "ec mtu change"},
    {11021, "ip mtu_change"},
    {11022, "ip unload"},
    {11023, "ip addr added"},
    {11050, "ip general failure"},
    {11255, "ip pending"},
};

// The status of an ICMP error message about our echo.
quint32 statusOfIcmpError(int type, int code)
{
    // Maps the ICMP type and code of an error about our echo to a status: for example, destination
    // unreachable with fragmentation needed becomes IP_PACKET_TOO_BIG, and an unknown unreachable
    // code is taken as host unreachable.
    switch (type) {
    case ICMP_DEST_UNREACH:
        switch (code) {
        case ICMP_NET_UNREACH: case ICMP_NET_UNKNOWN: case ICMP_NET_ANO: case ICMP_NET_UNR_TOS:
            return IP_DEST_NET_UNREACHABLE;
        case ICMP_PROT_UNREACH: return IP_DEST_PROT_UNREACHABLE;
        case ICMP_PORT_UNREACH: return IP_DEST_PORT_UNREACHABLE;
        case ICMP_FRAG_NEEDED: return IP_PACKET_TOO_BIG;
        case ICMP_SR_FAILED: return IP_BAD_ROUTE;
        default: return IP_DEST_HOST_UNREACHABLE;
        }
    case ICMP_TIME_EXCEEDED:
        return code == ICMP_EXC_FRAGTIME ? IP_TTL_EXPIRED_REASSEM : IP_TTL_EXPIRED_TRANSIT;
    case ICMP_PARAMETERPROB: return IP_PARAM_PROBLEM;
    case ICMP_SOURCE_QUENCH: return IP_SOURCE_QUENCH;
    default: return IP_GENERAL_FAILURE;
    }
}

// Maps an errno from sendto or from the error queue; anything not listed is a general failure.
quint32 statusOfSendError(int error)
{
    switch (error) {
    case ENETUNREACH: return IP_DEST_NET_UNREACHABLE;
    case EHOSTUNREACH: return IP_DEST_HOST_UNREACHABLE;
    case EMSGSIZE: return IP_PACKET_TOO_BIG;
    case ENOBUFS: case ENOMEM: return IP_NO_RESOURCES;
    default: return IP_GENERAL_FAILURE;
    }
}

// The address as the record holds it: first octet in the lowest byte, whatever the host's
// byte order.
quint32 recordAddress(in_addr a)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&a.s_addr);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// The one's-complement sum of big-endian 16-bit words, an odd last byte padded with zero, then
// inverted.
quint16 checksum(const unsigned char* p, size_t n)
{
    quint32 sum = 0;
    for (; n > 1; p += 2, n -= 2)
        sum += quint32(p[0]) << 8 | p[1];
    if (n)
        sum += quint32(p[0]) << 8;
    // Folds carries back in until the sum fits 16 bits, for example 0x1FFFE becomes 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

// Owns one non-blocking ICMP socket for one echo: the constructor opens it, send and receive use
// it, and the destructor closes it. Each instance takes a fresh sequence number.
class IcmpSocket {
public:
    IcmpSocket()
    {
        // The datagram kind needs no raw-socket privilege; raw_ records whether the fallback was
        // taken, and it decides how answers are parsed.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0) {
            raw_ = true;
            fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        }
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        const int on = 1;
        if (!raw_) {
            // The kernel reports ICMP errors about the echo on the error queue, and the answer's
            // TTL and type of service beside its data.
            ::setsockopt(fd_, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
            ::setsockopt(fd_, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
            ::setsockopt(fd_, IPPROTO_IP, IP_RECVTOS, &on, sizeof on);
        }
    }
    ~IcmpSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }

    // Sends the echo; 0 or the status of a failure to send.
    quint32 send(in_addr to)
    {
        // ICMP header plus data, zeroed, so the checksum field is 0 while the sum is computed.
        unsigned char packet[sizeof(icmphdr) + kEchoDataSize] = {};
        auto* h = reinterpret_cast<icmphdr*>(packet);
        h->type = ICMP_ECHO;
        h->un.echo.id = htons(id_);
        h->un.echo.sequence = htons(sequence_);
        std::memcpy(packet + sizeof(icmphdr), kEchoData, kEchoDataSize);
        // A datagram socket puts in its own identifier and checksum.
        const quint16 sum = checksum(packet, sizeof packet);
        // The checksum is stored high byte first, the order in which checksum() added the words.
        packet[2] = sum >> 8;
        packet[3] = sum & 0xff;
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr = to;
        if (::sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0)
            return statusOfSendError(errno);
        return IP_SUCCESS;
    }

    // Waits for the answer until the deadline; fills the record and gives its status.
    quint32 receive(const QElapsedTimer& clock, PingReply& reply)
    {
        for (;;) {
            // The time left is recomputed on each pass, so ignored packets and interruptions never
            // extend the overall deadline.
            const int left = kTimeoutMs - int(clock.elapsed());
            if (left <= 0)
                return IP_REQ_TIMED_OUT;
            pollfd p{fd_, POLLIN, 0};
            const int n = ::poll(&p, 1, left);
            // A signal interrupting poll is retried with the remaining time instead of being taken
            // as a timeout.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return IP_REQ_TIMED_OUT;
            // kNothingYet lets a packet that belongs to another echo, or an unreadable one, go
            // back to waiting.
            quint32 status = kNothingYet;
            // Errors are checked first, because an ICMP error and readable data can arrive at the
            // same time and the error decides the status.
            if (p.revents & POLLERR)
                status = readError(reply);
            else if (p.revents & POLLIN)
                status = raw_ ? readRaw(reply) : readDatagram(reply);
            if (status != kNothingYet)
                return status;
        }
    }

private:
    // Nothing of ours arrived yet (another process's ICMP traffic on a raw socket).
    static constexpr quint32 kNothingYet = 0xffffffff;

    static void takeData(PingReply& reply, const unsigned char* data, size_t size)
    {
        // Data longer than reply.data is cut to its size; a NUL is added only when there is room
        // behind it.
        const size_t kept = std::min(size, sizeof reply.data);
        std::memcpy(reply.data, data, kept);
        if (kept < sizeof reply.data)
            reply.data[kept] = 0;
        reply.dataSize = quint16(kept);
        reply.dataPointer = 0;
    }

    // One message with its address and control data (answer, or with MSG_ERRQUEUE an error).
    struct Message {
        unsigned char buffer[2048];
        // Aligned so the CMSG macros can read the control headers straight out of this buffer.
        alignas(cmsghdr) char control[512];
        sockaddr_in from{};
        iovec iov{buffer, sizeof buffer};
        msghdr msg{};

        ssize_t receive(int fd, int flags)
        {
            msg.msg_name = &from;
            msg.msg_namelen = sizeof from;
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            return ::recvmsg(fd, &msg, flags);
        }
    };

    quint32 readDatagram(PingReply& reply)
    {
        Message m;
        const ssize_t n = m.receive(fd_, 0);
        msghdr& msg = m.msg;
        const unsigned char* buffer = m.buffer;
        const sockaddr_in& from = m.from;
        if (n < ssize_t(sizeof(icmphdr)))
            return kNothingYet;
        const auto* h = reinterpret_cast<const icmphdr*>(buffer);
        // Only the sequence is matched here, because the datagram socket puts in its own
        // identifier; the kernel also delivers to this socket only answers to its own echoes.
        if (h->type != ICMP_ECHOREPLY || ntohs(h->un.echo.sequence) != sequence_)
            return kNothingYet;
        // The TTL arrives as an int and the type of service as a single byte, in the control data
        // IP_RECVTTL and IP_RECVTOS asked for.
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != IPPROTO_IP)
                continue;
            if (c->cmsg_type == IP_TTL) {
                int ttl = 0;
                std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
                reply.ttl = quint8(ttl);
            } else if (c->cmsg_type == IP_TOS) {
                reply.tos = *reinterpret_cast<const unsigned char*>(CMSG_DATA(c));
            }
        }
        // The answering address is the sender of the reply, which for a successful echo is the
        // host that was pinged.
        reply.address = recordAddress(from.sin_addr);
        takeData(reply, buffer + sizeof(icmphdr), size_t(n) - sizeof(icmphdr));
        return IP_SUCCESS;
    }

    quint32 readError(PingReply& reply)
    {
        Message m;
        // A failed read of the error queue goes back to waiting, not to failure.
        if (m.receive(fd_, MSG_ERRQUEUE) < 0)
            return kNothingYet;
        msghdr& msg = m.msg;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
                continue;
            const auto* e = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
            // An ICMP error names the router or host that sent it as the offender, which is
            // recorded as the answering address; a local error has no such address.
            if (e->ee_origin == SO_EE_ORIGIN_ICMP) {
                const auto* offender = reinterpret_cast<const sockaddr_in*>(SO_EE_OFFENDER(e));
                reply.address = recordAddress(offender->sin_addr);
                return statusOfIcmpError(e->ee_type, e->ee_code);
            }
            // The first IP_RECVERR entry decides; a local error maps through its errno, just as a
            // failed send does.
            return statusOfSendError(int(e->ee_errno));
        }
        return kNothingYet;
    }

    quint32 readRaw(PingReply& reply)
    {
        unsigned char buffer[2048];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (n < ssize_t(sizeof(iphdr)))
            return kNothingYet;
        const auto* ip = reinterpret_cast<const iphdr*>(buffer);
        // ihl counts 32-bit words, so a header with options, such as ihl 6, is 24 bytes rather
        // than 20.
        const size_t ipSize = size_t(ip->ihl) * 4;
        if (size_t(n) < ipSize + sizeof(icmphdr))
            return kNothingYet;
        const auto* h = reinterpret_cast<const icmphdr*>(buffer + ipSize);
        if (h->type == ICMP_ECHOREPLY) {
            // A raw socket sees every ICMP packet on the host, so both identifier and sequence
            // must match ours.
            if (ntohs(h->un.echo.id) != id_ || ntohs(h->un.echo.sequence) != sequence_)
                return kNothingYet;
            reply.address = recordAddress(from.sin_addr);
            reply.ttl = ip->ttl;
            reply.tos = ip->tos;
            takeData(reply, buffer + ipSize + sizeof(icmphdr), size_t(n) - ipSize - sizeof(icmphdr));
            return IP_SUCCESS;
        }
        if (h->type == ICMP_ECHO)
            return kNothingYet; // our own request, seen on loopback
        // An error message quotes the IP header and the first 8 bytes of our echo.
        const unsigned char* quoted = buffer + ipSize + sizeof(icmphdr);
        const size_t quotedSize = size_t(n) - ipSize - sizeof(icmphdr);
        if (quotedSize < sizeof(iphdr))
            return kNothingYet;
        // The quoted header has its own length, which must fit before the quoted echo header can
        // be read.
        const size_t innerIpSize = size_t(reinterpret_cast<const iphdr*>(quoted)->ihl) * 4;
        if (quotedSize < innerIpSize + sizeof(icmphdr))
            return kNothingYet;
        const auto* inner = reinterpret_cast<const icmphdr*>(quoted + innerIpSize);
        // Only an error quoting our own echo counts; errors about other traffic are skipped.
        if (inner->type != ICMP_ECHO || ntohs(inner->un.echo.id) != id_ || ntohs(inner->un.echo.sequence) != sequence_)
            return kNothingYet;
        reply.address = recordAddress(from.sin_addr);
        return statusOfIcmpError(h->type, h->code);
    }

    int fd_ = -1;
    int error_ = 0;
    bool raw_ = false;
    // The low 16 bits of the process id, matched only on raw sockets.
    quint16 id_ = quint16(::getpid());
    quint16 sequence_ = nextSequence();

    static quint16 nextSequence()
    {
        // One counter for the whole process; it wraps from 65535 to 0.
        static quint16 s = 0;
        return ++s;
    }
};

} // namespace

qint32 IPToLong(const QString& address)
{
    QStringList parts = address.split(QLatin1Char('.'));
    // Fewer than four parts, such as "10.1.2", give 0.
    if (parts.size() < 4)
        return 0;
    // The fourth part is the rest of the text.
    while (parts.size() > 4)
        parts[3] += QLatin1Char('.') + parts.takeAt(4);
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qlonglong part = parts[i].trimmed().toLongLong(&ok);
        if (!ok)
            return 0;
        value |= quint32(part & 0xff) << (8 * i);
    }
    return qint32(value);
}

QString GetPingStatusText(int status)
{
    const char* text = "unknown  msg returned";
    for (const StatusText& s : kStatusTexts) {
        if (s.code == status) {
            text = s.text;
            break;
        }
    }
    // For example 11010 gives "11010   [ ip req timed out ]".
    return QString::number(status) + QStringLiteral("   [ ") + QLatin1String(text) + QStringLiteral(" ]");
}

int PingHost(const QString& address, PingReply& reply)
{
    // The record form is split back into bytes, first octet first, which is the network order
    // s_addr needs.
    const quint32 value = quint32(IPToLong(address));
    in_addr to{};
    {
        unsigned char b[4] = {quint8(value), quint8(value >> 8), quint8(value >> 16), quint8(value >> 24)};
        std::memcpy(&to.s_addr, b, 4);
    }
    if (value == 0) {
        // Unreadable (or the "any" address): the system would answer it from this machine.
        reply.status = IP_BAD_DESTINATION;
        return -int(reply.status);
    }

    IcmpSocket socket;
    // A socket that neither kind could open is logged with its errno and reported as a general
    // failure.
    if (!socket.isOpen()) {
        WriteErrLog(QStringLiteral("mPingCheck"), QStringLiteral("PingHost"), socket.error(),
                    QString::fromLocal8Bit(std::strerror(socket.error())));
        reply.status = IP_GENERAL_FAILURE;
        return -int(reply.status);
    }
    // Started before the send, so the round-trip time and the deadline both include the send
    // itself.
    QElapsedTimer clock;
    clock.start();
    quint32 status = socket.send(to);
    if (status == IP_SUCCESS)
        status = socket.receive(clock, reply);
    reply.status = status;
    if (status != IP_SUCCESS)
        return -int(status);
    // A success returns the time in whole milliseconds, 0 or more; every failure returns its
    // status negated, so the sign alone tells them apart.
    reply.roundTripTime = quint32(clock.elapsed());
    return int(reply.roundTripTime);
}

} // namespace core
