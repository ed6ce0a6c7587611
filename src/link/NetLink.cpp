#include "link/NetLink.h"

#include "link/SocketState.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace links {

namespace {
// An address as the logs show it: dotted IPv4 where the address is one (also when mapped).
QString addressText(const QHostAddress& a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}
} // namespace

NetLink::NetLink(int index, NetLinkEvents* events, QObject* parent)
    : QObject(parent), index_(index), events_(events)
{
    tmrMain.setInterval(1000);
    tmrRcvEndLAN.setInterval(50);
    connect(&tmrMain, &QTimer::timeout, this, [this] { events_->pollTick(index_); });
    connect(&tmrRcvEndLAN, &QTimer::timeout, this, [this] { events_->frameEndTick(index_); });
}

NetLink::~NetLink() { close(); }

bool NetLink::listen(quint16 port, const QString& peerFilter, bool* inUse)
{
    close();
    peerFilter_ = peerFilter;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &NetLink::onNewConnection);
    if (server_->listen(QHostAddress::Any, port))
        return true;
    if (inUse)
        *inUse = server_->serverError() == QAbstractSocket::AddressInUseError;
    failed_ = true;
    delete server_;
    server_ = nullptr;
    return false;
}

void NetLink::connectTo(const QString& host, quint16 port)
{
    close();
    auto* s = new QTcpSocket(this);
    adopt(s);
    connect(s, &QTcpSocket::connected, this, [this] {
        failed_ = false;
        events_->linkConnected(index_);
    });
    s->connectToHost(host, port);
}

void NetLink::adopt(QTcpSocket* socket)
{
    socket_ = socket;
    failed_ = false;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // The read takes every byte waiting, one byte included.
        const QByteArray bytes = socket->readAll();
        if (!bytes.isEmpty())
            events_->linkData(index_, bytes);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError && socket->state() != QAbstractSocket::ConnectedState)
            failed_ = true;
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] { events_->linkClosed(index_); });
}

void NetLink::onNewConnection()
{
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* s = server_->nextPendingConnection();
        const QHostAddress peer = s->peerAddress();
        const QString peerText = addressText(peer);
        // A registered address that is not an address matches no peer.
        if (!peerFilter_.isEmpty() && !QHostAddress(peerFilter_).isEqual(peer, QHostAddress::TolerantConversion)) {
            s->abort();
            s->deleteLater();
            events_->linkRefused(index_, peerText);
            continue;
        }
        // The terminal is in: the link stops listening and works on the accepted socket.
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
        s->setParent(this);
        adopt(s);
        events_->linkAccepted(index_, peerText);
        return;
    }
}

void NetLink::close()
{
    ++epoch_;
    tmrMain.stop();
    tmrRcvEndLAN.stop();
    if (server_) {
        server_->disconnect(this);
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    if (socket_) {
        QTcpSocket* s = socket_;
        socket_ = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    failed_ = false;
    buffer_.clear();
}

int NetLink::state() const
{
    if (server_ && server_->isListening())
        return kSockListening;
    if (!socket_)
        return failed_ ? kSockError : kSockClosed;
    return socketStateNo(socket_, failed_);
}

QString NetLink::peerAddress() const
{
    return socket_ ? addressText(socket_->peerAddress()) : QString();
}

bool NetLink::write(const QByteArray& frame)
{
    if (state() != kSockConnected)
        return false;
    // Out at once, not when the event loop next runs: the handler that sent it may go on
    // working (storing a page) while the terminal prepares its answer.
    const bool written = socket_->write(frame) == frame.size();
    socket_->flush();
    return written;
}

} // namespace links
