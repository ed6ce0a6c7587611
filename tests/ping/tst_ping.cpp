// ICMP ping: the loopback answer, the status texts and the address conversion. Only loopback
// addresses are pinged.
#include "core/Ping.h"

#include "fixtures/TestHome.h"

#include <QTest>

#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace core;

namespace {
// True when this machine lets the test user open some ICMP socket at all.
bool icmpAllowed()
{
    // Datagram ICMP sockets are tried before raw ones; the first that opens is closed at once,
    // because only whether the kernel grants one matters here.
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}
} // namespace

class TstPing : public QObject {
    Q_OBJECT
private slots:
    void loopbackAnswers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint32>("answered");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << quint32(0x0100007F);
        QTest::newRow("127.1.2.3") << "127.1.2.3" << quint32(0x0302017F);
    }
    void loopbackAnswers()
    {
        QFETCH(QString, address);
        QFETCH(quint32, answered);
        // Without any ICMP socket the ping cannot run at all, so the case is skipped rather than
        // failed.
        if (!icmpAllowed())
            QSKIP("this machine allows the test user no ICMP socket (ping_group_range, CAP_NET_RAW)");
        fixtures::TestHome home;
        PingReply reply;
        // A sentinel that the last comparisons check, to prove that PingHost leaves this field as
        // it was.
        reply.reserved = 0x5a5a; // the echo does not write it
        // PingHost returns the round-trip time on success and the negated status on failure, which
        // is why the failure message passes -result to GetPingStatusText.
        const int result = PingHost(address, reply);
        QVERIFY2(result >= 0, qPrintable(GetPingStatusText(-result)));
        QCOMPARE(reply.status, quint32(IP_SUCCESS));
        QCOMPARE(int(reply.roundTripTime), result);
        QCOMPARE(reply.address, answered);
        // Nine is the length of "Echo This", the payload the echo brings back.
        QCOMPARE(reply.dataSize, quint16(9));
        QCOMPARE(QByteArray(reply.data), QByteArray("Echo This"));
        QVERIFY(reply.ttl > 0);
        QCOMPARE(reply.reserved, quint16(0x5a5a));
        QVERIFY(GetPingStatusText(int(reply.status)).contains("ip success"));
    }

    void unreadableAddressIsBadDestination_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("two dots") << "127.0.1";
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0.0.0.0";
        QTest::newRow("not a number") << "127.0.0.x";
    }
    void unreadableAddressIsBadDestination()
    {
        QFETCH(QString, address);
        // 0.0.0.0 would be answered by this machine; such a text must never read as success.
        PingReply reply;
        // Each unreadable text gives the same status twice: negated as the return value and as it
        // is in reply.status.
        QCOMPARE(PingHost(address, reply), -int(IP_BAD_DESTINATION));
        QCOMPARE(reply.status, quint32(IP_BAD_DESTINATION));
    }

    void statusText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // Each text is the code, three blanks and the bracketed name; -1 and 11024, which match no
        // known code, both fall back to the unknown message.
        QTest::newRow("success") << 0 << "0   [ ip success ]";
        QTest::newRow("timed out") << 11010 << "11010   [ ip req timed out ]";
        QTest::newRow("ping timeout") << 200 << "200   [ ping timeout ]";
        QTest::newRow("host unreachable") << 11003 << "11003   [ ip dest host unreachable ]";
        QTest::newRow("bad destination") << 11018 << "11018   [ ip bad destination ]";
        QTest::newRow("general failure") << 11050 << "11050   [ ip general failure ]";
        QTest::newRow("pending") << 11255 << "11255   [ ip pending ]";
        QTest::newRow("negative") << -1 << "-1   [ unknown  msg returned ]";
        QTest::newRow("gap in the codes") << 11024 << "11024   [ unknown  msg returned ]";
    }
    void statusText()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(GetPingStatusText(status), text);
    }

    void ipToLong_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint32>("value");
        // The first octet lands in the lowest byte: 192 is 0xC0, 168 is 0xA8, then 0x01, and 32 is
        // 0x20 at the top, giving 0x2001A8C0.
        QTest::newRow("first octet lowest") << "192.168.1.32" << quint32(0x2001A8C0);
        QTest::newRow("loopback") << "127.0.0.1" << quint32(0x0100007F);
        // An octet of 256 wraps to 0 in its own byte instead of carrying into the next one.
        QTest::newRow("256 counts as 0") << "192.168.256.1" << quint32(0x0100A8C0);
        // With 255 in the top byte the signed result is negative, which is why the test casts it
        // to quint32 before comparing.
        QTest::newRow("high octets make it negative") << "1.2.3.255" << quint32(0xFF030201);
        // Anything other than four dot-separated numbers yields 0.
        QTest::newRow("two dots") << "192.168.1" << quint32(0);
        QTest::newRow("empty") << "" << quint32(0);
        QTest::newRow("four dots") << "1.2.3.4.5" << quint32(0);
        QTest::newRow("not a number") << "a.b.c.d" << quint32(0);
    }
    void ipToLong()
    {
        QFETCH(QString, address);
        QFETCH(quint32, value);
        QCOMPARE(quint32(IPToLong(address)), value);
    }
};

QTEST_GUILESS_MAIN(TstPing)
#include "tst_ping.moc"
