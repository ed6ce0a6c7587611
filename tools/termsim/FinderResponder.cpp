/*
 * Answers LAN-finder UDP datagrams for a list of simulated terminals. Each datagram is logged and
 * decoded; undecodable ones are skipped. A search makes every live terminal send its own finder
 * reply to the sender. Any other command is offered to each terminal in turn. A terminal that
 * takes it as a settings write then rebinds its listener.
 */
#include "termsim/FinderResponder.h"

#include "termsim/SimulatedTerminal.h"

#include "link/proto/FinderPacket.h"

#include <QNetworkDatagram>

namespace termsim {

FinderResponder::FinderResponder(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QUdpSocket::readyRead, this, &FinderResponder::onReadyRead);
}

bool FinderResponder::bind(const QHostAddress& address, quint16 port)
{
    // ShareAddress with ReuseAddressHint lets another socket on this machine bind the same port.
    return socket_.bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

void FinderResponder::add(SimulatedTerminal* terminal) { terminals_.emplace_back(terminal); }

void FinderResponder::onReadyRead()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        const QByteArray data = d.data();
        if (logger_)
            logger_(frameLine(QStringLiteral("finder"), "RX", data));
        const auto request = proto::FinderPacket::decode(viewOf(data));
        if (!request)
            continue;
        for (const auto& t : terminals_) {
            if (!t)
                continue;
            if (request->command == proto::finder::kSearch) {
                const QByteArray reply = toQByteArray(t->terminal().finderReply().encode());
                socket_.writeDatagram(reply, d.senderAddress(), quint16(d.senderPort()));
                if (logger_)
                    logger_(frameLine(QStringLiteral("finder"), "TX", reply));
            } else if (t->terminal().takeSettingsWrite(*request)) {
                t->followNetworkSettings();
                emit settingsWritten(t->terminal().device());
            }
        }
    }
}

} // namespace termsim
