/*
 * Accepts any number of TCP clients, appends every byte they send to one shared buffer in arrival
 * order, and counts the connections accepted. Each write is sent to all clients still connected.
 * Received and sent frames go to the logger when one is set.
 */
#include "termsim/Concentrator.h"

#include <QTcpSocket>

namespace termsim {

Concentrator::Concentrator(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // The loop drains every pending connection, since one newConnection signal can stand for
        // several.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            ++accepted_;
            clients_.emplace_back(s);
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                const QByteArray bytes = s->readAll();
                received_ += bytes;
                if (logger_)
                    logger_(frameLine(QStringLiteral("concentrator"), "RX", bytes));
                emit dataReceived(bytes);
            });
        }
    });
}

bool Concentrator::listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

void Concentrator::send(const QByteArray& bytes)
{
    // A socket deleted after it disconnects leaves a null QPointer in the vector, which is skipped
    // here.
    for (const auto& c : clients_)
        if (c && c->state() == QAbstractSocket::ConnectedState) {
            c->write(bytes);
            if (logger_)
                logger_(frameLine(QStringLiteral("concentrator"), "TX", bytes));
        }
}

} // namespace termsim
