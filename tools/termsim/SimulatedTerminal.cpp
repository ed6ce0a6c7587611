/*
 * Runs one simulated terminal over a TCP listener, an outgoing TCP connection or a serial port,
 * with one attached device at a time. Incoming bytes are split into request frames by a length
 * rule for the terminal's family, and a frame left incomplete is flushed after a quiet time. Each
 * frame goes to Terminal::answer. Its replies are broken into timed pieces in an outbox, and
 * writeDue sends each piece as it falls due, applying delays, gaps, pauses and cuts. Losing or
 * dropping a link clears all pending state and, for outgoing connections, starts the retry timer.
 */
#include "termsim/SimulatedTerminal.h"

#include <QNetworkInterface>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace termsim {

namespace {

// A request the terminal does not know ends after this much silence.
constexpr int kRequestQuietMs = 50;
// The longest request a terminal collects.
constexpr std::size_t kRequestCapacity = 1024;

proto::LengthRule requestRule(Family family)
{
    return family == Family::Byte ? proto::byteRequestRule() : proto::asciiRequestRule();
}

} // namespace

SimulatedTerminal::SimulatedTerminal(Identity identity, QObject* parent)
    : QObject(parent),
      terminal_(std::move(identity)),
      requests_(requestRule(terminal_.family()), kRequestCapacity)
{
    // setLogger can replace this default label.
    label_ = QStringLiteral("device %1").arg(terminal_.device());
    // clock_ is the time base for every due time in the outbox.
    clock_.start();
    quiet_.setSingleShot(true);
    quiet_.setInterval(kRequestQuietMs);
    connect(&quiet_, &QTimer::timeout, this, [this] {
        if (const auto frame = requests_.flush())
            handleRequest(*frame);
    });
    outboxTimer_.setSingleShot(true);
    connect(&outboxTimer_, &QTimer::timeout, this, &SimulatedTerminal::writeDue);
    retry_.setSingleShot(true);
    // A retry reconnects to the last host and port with the same interval.
    connect(&retry_, &QTimer::timeout, this, [this] { connectTo(host_, port_, retry_.interval()); });
}

SimulatedTerminal::~SimulatedTerminal() { close(); }

void SimulatedTerminal::setLogger(Logger logger, const QString& label)
{
    logger_ = std::move(logger);
    if (!label.isEmpty())
        label_ = label;
}

void SimulatedTerminal::log(const char* direction, const QByteArray& bytes)
{
    if (logger_)
        logger_(frameLine(label_, direction, bytes));
}

void SimulatedTerminal::note(const QString& text)
{
    if (logger_)
        logger_(label_ + ' ' + text);
}

bool SimulatedTerminal::listen(const QHostAddress& address, quint16 port)
{
    // Listening turns reconnection off, so an accepted link that drops is not redialed.
    reconnect_ = false;
    if (!server_) {
        server_ = new QTcpServer(this);
        // The server and its handler are created once; a later listen reuses them, as
        // followNetworkSettings does after close.
        connect(server_, &QTcpServer::newConnection, this, [this] {
            // Each accepted socket replaces the link before it, because attach detaches first.
            while (QTcpSocket* s = server_->nextPendingConnection()) {
                note(QStringLiteral("accepted %1:%2").arg(s->peerAddress().toString()).arg(s->peerPort()));
                attach(s);
            }
        });
    }
    if (!server_->listen(address, port))
        return false;
    note(QStringLiteral("listening on %1:%2").arg(server_->serverAddress().toString()).arg(server_->serverPort()));
    return true;
}

quint16 SimulatedTerminal::listenPort() const { return server_ ? server_->serverPort() : 0; }

QHostAddress SimulatedTerminal::listenAddress() const { return server_ ? server_->serverAddress() : QHostAddress(); }

void SimulatedTerminal::connectTo(const QString& host, quint16 port, int retryMs)
{
    host_ = host;
    port_ = port;
    reconnect_ = true;
    retry_.setInterval(retryMs);
    // Each attempt makes a new socket. A socket that fails to connect is deleted in the error
    // handler.
    auto* s = new QTcpSocket(this);
    connect(s, &QTcpSocket::connected, this, [this, s] {
        note(QStringLiteral("connected to %1:%2").arg(host_).arg(port_));
        attach(s);
    });
    connect(s, &QAbstractSocket::errorOccurred, this, [this, s] {
        // After a link is up, the disconnected handler deals with its end and restarts the retry.
        // A failure before connecting starts one retry unless one is already pending.
        if (io_ == s)
            return; // a link that was up ends through disconnected
        s->deleteLater();
        if (reconnect_ && !retry_.isActive())
            retry_.start();
    });
    s->connectToHost(host, port);
}

bool SimulatedTerminal::openSerial(const QString& path, QString* error)
{
    reconnect_ = false;
    auto* port = new QSerialPort(path, this);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port->errorString();
        delete port;
        return false;
    }
    // Byte-family terminals run at 115200 baud and ASCII ones at 38400, both 8N1 without flow
    // control.
    port->setBaudRate(terminal_.family() == Family::Byte ? 115200 : 38400);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    note(QStringLiteral("open %1").arg(path));
    attach(port);
    return true;
}

void SimulatedTerminal::close()
{
    reconnect_ = false;
    retry_.stop();
    if (server_)
        server_->close();
    detach();
}

bool SimulatedTerminal::linked() const
{
    // A TCP link counts as linked only while connected; a serial port counts while it is open.
    if (!io_)
        return false;
    if (auto* s = qobject_cast<QTcpSocket*>(io_.data()))
        return s->state() == QAbstractSocket::ConnectedState;
    return io_->isOpen();
}

void SimulatedTerminal::attach(QIODevice* io)
{
    // Detaching first discards the old link's queued pieces and partial request, so none of them
    // reach the new peer.
    detach();
    io_ = io;
    if (auto* s = qobject_cast<QTcpSocket*>(io)) {
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (io_ != s)
                return;
            note(QStringLiteral("link closed by the peer"));
            detach();
            emit linkDown();
            if (reconnect_)
                retry_.start();
        });
    }
    connect(io, &QIODevice::readyRead, this, &SimulatedTerminal::onReadyRead);
    emit linkUp();
    // Bytes that arrived before readyRead was connected raise no signal, so they are read now.
    if (io->bytesAvailable() > 0)
        onReadyRead();
}

void SimulatedTerminal::detach()
{
    quiet_.stop();
    outboxTimer_.stop();
    outbox_.clear();
    // lastDue_ resets so the next reply is not held behind pieces that were thrown away.
    lastDue_ = 0;
    requests_.clear();
    if (!io_)
        return;
    QIODevice* io = io_.data();
    io_ = nullptr;
    // Disconnecting first keeps the closing device's signals away from this object. abort drops a
    // TCP link at once and discards unsent data.
    io->disconnect(this);
    if (auto* s = qobject_cast<QTcpSocket*>(io))
        s->abort();
    else
        io->close();
    io->deleteLater();
}

void SimulatedTerminal::dropLink()
{
    // Only TCP links can be dropped; with a serial port this does nothing.
    if (!qobject_cast<QTcpSocket*>(io_.data()))
        return;
    note(QStringLiteral("link dropped"));
    detach();
    emit linkDown();
    if (reconnect_)
        retry_.start();
}

void SimulatedTerminal::onReadyRead()
{
    if (!io_)
        return;
    const QByteArray data = io_->readAll();
    const auto arrival = requests_.push(viewOf(data));
    // A request longer than kRequestCapacity bytes is discarded and only noted.
    if (arrival.overflow)
        note(QStringLiteral("request too long, discarded"));
    for (const proto::Bytes& frame : arrival.frames) {
        handleRequest(frame);
        // handleRequest can drop the link. io_ is then null, and the remaining frames go
        // unanswered.
        if (!io_)
            return; // the link was dropped
    }
    // While a partial frame is buffered, the quiet timer restarts at each arrival. After 50 ms
    // with no bytes, the frame is flushed to handleRequest.
    if (requests_.collecting())
        quiet_.start();
    else
        quiet_.stop();
}

void SimulatedTerminal::handleRequest(const proto::Bytes& frame)
{
    const QByteArray bytes = toQByteArray(frame);
    log("RX", bytes);
    emit requestReceived(bytes);
    const Answer answer = terminal_.answer(frame);
    // A drop fault closes the link without sending any reply.
    if (answer.faults.dropConnection) {
        dropLink();
        return;
    }
    schedule(answer);
}

void SimulatedTerminal::schedule(const Answer& answer)
{
    if (answer.replies.empty())
        return;
    const Faults& f = answer.faults;
    const qint64 now = clock_.elapsed();
    // Replies never overtake earlier ones. With now 1000, delay 5 and lastDue_ 1200, the first
    // piece is due at 1200.
    qint64 due = std::max(now + f.delayMs, lastDue_);
    std::vector<QByteArray> writes;
    for (const proto::Bytes& r : answer.replies) {
        // oneWrite joins all replies into a single write, so replyGapMs does not apply between
        // them.
        if (f.oneWrite && !writes.empty())
            writes.back() += toQByteArray(r);
        else
            writes.push_back(toQByteArray(r));
    }
    bool first = true;
    for (const QByteArray& whole : writes) {
        if (!first)
            due += answer.replyGapMs;
        first = false;
        // A cut reply: its first bytes leave, then the link drops.
        const bool cut = f.cutAfterBytes > 0 && f.cutAfterBytes < std::size_t(whole.size());
        const QByteArray sent = cut ? whole.left(qsizetype(f.cutAfterBytes)) : whole;
        const qsizetype size = f.pieceSize > 0 ? qsizetype(f.pieceSize) : sent.size();
        // A pause inside the reply, as a resent segment makes one: the piece ends there.
        const qsizetype pauseAt = qsizetype(f.pauseAfterBytes);
        // The pause position counts from the start of each write. With 10 bytes, pieceSize 4 and
        // pauseAfterBytes 6, the pieces are 0-4, 4-6 and 6-10. The first is followed by pieceGapMs
        // and the second by pauseMs.
        for (qsizetype at = 0; at < sent.size();) {
            qsizetype end = std::min(at + size, sent.size());
            if (pauseAt > at && pauseAt < end)
                end = pauseAt;
            const bool last = end >= sent.size();
            // Only the last piece of an uncut reply carries the whole reply, so the reply is
            // logged and replySent emitted once it has fully left. The last piece of a cut reply
            // carries the drop instead.
            outbox_.push_back({sent.mid(at, end - at), due, last && !cut ? whole : QByteArray(), last && cut});
            if (!last)
                due += end == pauseAt ? f.pauseMs : f.pieceGapMs;
            at = end;
        }
        // Replies after a cut one are never queued.
        if (cut)
            break;
    }
    // The due time of the last piece becomes the earliest start for the next answer.
    lastDue_ = due;
    writeDue();
}

void SimulatedTerminal::writeDue()
{
    const qint64 now = clock_.elapsed();
    while (!outbox_.empty() && outbox_.front().due <= now) {
        const Piece p = std::move(outbox_.front());
        outbox_.pop_front();
        // Pieces that fall due with no link are discarded.
        if (!io_)
            continue;
        io_->write(p.bytes);
        if (!p.completes.isEmpty()) {
            log("TX", p.completes);
            emit replySent(p.completes);
        }
        if (p.dropAfter) {
            log("TX (cut)", p.bytes);
            // Flushing hands the cut bytes to the socket before dropLink aborts it, which would
            // otherwise discard them.
            if (auto* s = qobject_cast<QTcpSocket*>(io_.data()))
                s->flush();
            dropLink();
            return;
        }
    }
    if (!outbox_.empty())
        outboxTimer_.start(int(std::max<qint64>(0, outbox_.front().due - now)));
}

bool SimulatedTerminal::followNetworkSettings()
{
    // Only a listening terminal follows new network settings.
    if (!server_ || !server_->isListening())
        return false;
    const NetworkSettings& n = terminal_.network();
    const QHostAddress wanted(QString::fromStdString(proto::finder::addressText(n.localAddress)));
    const QHostAddress oldAddress = server_->serverAddress();
    const quint16 oldPort = server_->serverPort();
    QHostAddress bindTo = oldAddress;
    // The new address is used only if it is loopback or belongs to this machine. Otherwise the old
    // address is kept with the new port.
    if (wanted.isLoopback() || QNetworkInterface::allAddresses().contains(wanted))
        bindTo = wanted;
    server_->close();
    if (listen(bindTo, n.serverPort))
        return true;
    // If the new bind fails, listening is tried again on the old address and port, and false is
    // returned either way.
    listen(oldAddress, oldPort);
    return false;
}

} // namespace termsim
