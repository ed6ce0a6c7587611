#pragma once
// The LAN finder's network in a test: a free UDP port, and simulated terminals answering on
// 127.0.0.2 at that port (the finder sends there instead of broadcasting), which record every
// request that reaches them.
#include "termsim/FinderResponder.h"
#include "termsim/SimulatedTerminal.h"

#include "link/proto/FinderPacket.h"

#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace findertest {

inline QHostAddress terminalsAddress() { return QHostAddress(QStringLiteral("127.0.0.2")); }

// A UDP port that nothing uses right now.
inline quint16 freeUdpPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::AnyIPv4, 0);
    return s.localPort();
}

inline proto::finder::Address address(const QString& dotted)
{
    return *proto::finder::parseAddress(dotted.toStdString());
}

struct Terminals {
    explicit Terminals(quint16 port)
    {
        responder.setLogger([this](const QString& line) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.value(1) == QLatin1String("RX"))
                requests.append(QByteArray::fromHex(parts.mid(2).join(QString()).toLatin1()));
        });
        bound = responder.bind(terminalsAddress(), port);
    }

    // A terminal answering the finder with this device number, model letter and network.
    termsim::SimulatedTerminal& add(int device, char model = 'D', const QString& local = QStringLiteral("192.168.1.77"),
                                    const QString& gateway = QStringLiteral("192.168.1.1"))
    {
        termsim::Identity id;
        id.device = proto::Byte(device);
        id.model = model;
        id.mac = {0x00, 0x1B, 0x3C, 0x0A, 0xFF, proto::Byte(device)};
        sims.push_back(std::make_unique<termsim::SimulatedTerminal>(id));
        termsim::NetworkSettings n;
        n.serverAddress = address(QStringLiteral("192.168.1.2"));
        n.serverPort = 1500;
        n.localAddress = address(local);
        n.subnet = address(QStringLiteral("255.255.255.0"));
        n.gateway = address(gateway);
        n.mode = proto::finder::kClientMode;
        sims.back()->terminal().setNetwork(n);
        responder.add(sims.back().get());
        return *sims.back();
    }

    // The requests of one command that arrived so far.
    QList<QByteArray> of(proto::Byte command) const
    {
        QList<QByteArray> out;
        for (const QByteArray& r : requests)
            if (r.size() > 2 && proto::Byte(r[2]) == command)
                out.append(r);
        return out;
    }

    bool bound = false;
    QList<QByteArray> requests;
    termsim::FinderResponder responder;
    std::vector<std::unique_ptr<termsim::SimulatedTerminal>> sims;
};

// Sends a datagram to the finder's port on this machine (as a terminal or the finder's own
// broadcast coming back would arrive).
inline void sendToFinder(quint16 port, const QByteArray& datagram)
{
    QUdpSocket s;
    s.writeDatagram(datagram, QHostAddress::LocalHost, port);
}

// Lets the event loop run until nothing more arrives for a moment.
inline void settle() { QTest::qWait(150); }

} // namespace findertest
