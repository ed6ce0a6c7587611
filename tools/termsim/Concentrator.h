#pragma once
// Stands in for the real-time concentrator: a TCP listener that keeps what its clients send
// (the main window's keep-alive "ConnectTest") and can send them data of its own.
#include "termsim/Log.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <vector>

class QTcpSocket;

namespace termsim {

class Concentrator : public QObject {
    Q_OBJECT
public:
    explicit Concentrator(QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }

    // Everything received so far, from every client, in order.
    QByteArray received() const { return received_; }
    int connectionsAccepted() const { return accepted_; }
    // Writes to every connected client.
    void send(const QByteArray& bytes);

    void setLogger(Logger logger) { logger_ = std::move(logger); }

signals:
    void dataReceived(const QByteArray& bytes);

private:
    QTcpServer server_;
    std::vector<QPointer<QTcpSocket>> clients_;
    QByteArray received_;
    int accepted_ = 0;
    Logger logger_;
};

} // namespace termsim
