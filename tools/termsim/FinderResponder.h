#pragma once
// The LAN finder's side of the simulated terminals: a UDP socket that answers every search
// request with one reply per terminal, and hands a settings write to the terminal whose device
// number it names. Replies go to the address and port the request came from.
#include "termsim/Log.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUdpSocket>

#include <vector>

namespace termsim {

class SimulatedTerminal;

class FinderResponder : public QObject {
    Q_OBJECT
public:
    explicit FinderResponder(QObject* parent = nullptr);

    // Binds the port, shared with other sockets of this machine (the finder's own included).
    bool bind(const QHostAddress& address, quint16 port);
    quint16 port() const { return socket_.localPort(); }

    // Answers for this terminal from now on.
    void add(SimulatedTerminal* terminal);

    void setLogger(Logger logger) { logger_ = std::move(logger); }

signals:
    // A settings write was taken by the terminal of this device number.
    void settingsWritten(int device);

private:
    void onReadyRead();

    QUdpSocket socket_;
    std::vector<QPointer<SimulatedTerminal>> terminals_;
    Logger logger_;
};

} // namespace termsim
