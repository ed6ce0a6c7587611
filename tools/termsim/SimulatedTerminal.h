#pragma once
// A simulated terminal on a link: the listening side of a TCP link (link type 1), the
// connecting side (link type 2), or a serial line. Requests are collected by their length (or
// by a short quiet time for commands the terminal does not know), answered by its Terminal, and
// the replies written with the faults the Terminal asks for: held back, split into pieces,
// paused inside, or the link dropped instead.
#include "termsim/Log.h"
#include "termsim/Terminal.h"

#include "link/proto/FrameAssembler.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>

class QIODevice;
class QTcpServer;
class QTcpSocket;

namespace termsim {

class SimulatedTerminal : public QObject {
    Q_OBJECT
public:
    explicit SimulatedTerminal(Identity identity = {}, QObject* parent = nullptr);
    ~SimulatedTerminal() override;

    Terminal& terminal() { return terminal_; }
    const Terminal& terminal() const { return terminal_; }

    // Link type 1: waits for the PC on address:port (port 0 takes a free one). A new connection
    // takes the place of the one before.
    bool listen(const QHostAddress& address, quint16 port);
    quint16 listenPort() const;
    QHostAddress listenAddress() const;
    // Link type 2: connects to the PC, and again `retryMs` after the link is lost or refused.
    void connectTo(const QString& host, quint16 port, int retryMs = 1000);
    // A serial line, 8N1: 115200 baud for the byte family, 38400 for the ASCII family.
    bool openSerial(const QString& path, QString* error = nullptr);
    // Closes the link and stops listening or reconnecting.
    void close();

    // A connection is up (or the serial line open).
    bool linked() const;
    // Closes the current connection now (a serial line stays open).
    void dropLink();

    // After a finder settings write: a listening terminal moves to the write's server port, on
    // its new local address when this machine has that address, else on the address it had.
    bool followNetworkSettings();

    void setLogger(Logger logger, const QString& label = {});

signals:
    void requestReceived(const QByteArray& frame);
    void replySent(const QByteArray& frame);
    void linkUp();
    void linkDown();

private:
    void attach(QIODevice* io);
    void detach();
    void onReadyRead();
    void handleRequest(const proto::Bytes& frame);
    void schedule(const Answer& answer);
    void writeDue();
    void log(const char* direction, const QByteArray& bytes);
    void note(const QString& text);

    struct Piece {
        QByteArray bytes;
        qint64 due = 0;
        QByteArray completes; // the whole reply, on its last piece
        bool dropAfter = false; // the last piece of a cut reply: the link drops after it
    };

    Terminal terminal_;
    proto::FrameAssembler requests_;
    QTcpServer* server_ = nullptr;
    QPointer<QIODevice> io_;
    QTimer quiet_;
    QTimer outboxTimer_;
    QTimer retry_;
    QElapsedTimer clock_;
    std::deque<Piece> outbox_;
    qint64 lastDue_ = 0;
    QString host_;
    quint16 port_ = 0;
    bool reconnect_ = false;
    Logger logger_;
    QString label_;
};

} // namespace termsim
