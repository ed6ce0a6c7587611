#pragma once
// One shared TCP link of the main window to a networked KX1 terminal: the socket (sockMain(i)),
// the poll timer (tmrMain(i), 1000 ms), the frame-end timer (tmrRcvEndLAN(i), 50 ms) and the
// receive buffer. Link type 1: the PC connects to the terminal; link type 2: the PC listens on
// the terminal's port and the terminal connects.
//
// This class only moves bytes and reports socket events; what they mean is decided by the
// owner (LinkSet), which gets every event with the link's index.
#include "link/ReceiveBuffer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace links {

class NetLinkEvents {
public:
    virtual ~NetLinkEvents() = default;
    virtual void linkConnected(int index) = 0;                 // a client link reached its terminal
    virtual void linkAccepted(int index, const QString& peer) = 0; // a terminal connected to a listening link
    virtual void linkRefused(int index, const QString& peer) = 0;  // a peer that is not the terminal
    virtual void linkClosed(int index) = 0;                    // the terminal closed the link
    virtual void linkData(int index, const QByteArray& bytes) = 0;
    virtual void pollTick(int index) = 0;                      // tmrMain
    virtual void frameEndTick(int index) = 0;                  // tmrRcvEndLAN
};

class NetLink : public QObject {
    Q_OBJECT
public:
    NetLink(int index, NetLinkEvents* events, QObject* parent = nullptr);
    ~NetLink() override;

    int index() const { return index_; }
    // Counts the closes: bytes read before a close belong to an earlier connection.
    quint64 epoch() const { return epoch_; }

    // Starts listening on the port (link type 2). peerFilter: the only address a terminal may
    // connect from; "" accepts any. False when the port cannot be listened on; inUse then tells
    // whether another socket holds it.
    bool listen(quint16 port, const QString& peerFilter, bool* inUse = nullptr);
    // Starts connecting to the terminal (link type 1); the connect is not awaited.
    void connectTo(const QString& host, quint16 port);
    // Closes the socket in whatever state it is in, without reporting a close.
    void close();
    // 0 closed, 2 listening, 6 connecting, 7 connected, 9 error (SocketState.h).
    int state() const;
    QString peerAddress() const;

    // Writes the frame when the link is connected; false when it is not.
    bool write(const QByteArray& frame);

    ReceiveBuffer& buffer() { return buffer_; }
    const ReceiveBuffer& buffer() const { return buffer_; }

    QTimer tmrMain;
    QTimer tmrRcvEndLAN;

private:
    void adopt(QTcpSocket* socket);
    void onNewConnection();

    int index_;
    NetLinkEvents* events_;
    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    QString peerFilter_;
    quint64 epoch_ = 0;
    bool failed_ = false;
    ReceiveBuffer buffer_;
};

} // namespace links
