/*
 * Gives a terminal job one link to its terminal, whichever way it reaches it: the main window's
 * link or serial port, taken through a router claim, or a serial port, TCP client or TCP listener
 * of its own. open picks the path from the terminal record's type field and the link family, and
 * send, state and receivedCount dispatch on path_. On its own paths, bytes go through a
 * ReceiveBuffer with a length rule and a single-shot quiet timer, and come out as frameReceived or
 * badFrame; on claimed paths the router calls MainSockRcvProc, ReCall and linkFailed. close ends
 * any path and advances epoch_.
 */
#include "link/JobLink.h"

#include "core/Logs.h"
#include "core/Text.h"
#include "link/DeviceNumber.h"
#include "link/LinkSet.h"
#include "link/SocketState.h"
#include "link/proto/FrameAssembler.h"

#include <QPointer>

namespace links {

namespace {

// Every field is trimmed, so a type of " 1" reads as "1".
QString field(const QString& record, int n) { return core::GetField(record, n).trimmed(); }

} // namespace

JobLink::JobLink(const QString& owner, QObject* parent)
    : QObject(parent), owner_(owner), net_(0, this), serial_(this)
{
    // The quiet time is measured in one tick of the job's length; a coarse timer may end it early.
    net_.tmrRcvEndLAN.setTimerType(Qt::PreciseTimer);
    serial_.tmrRcvEnd.setTimerType(Qt::PreciseTimer);
    // Single-shot: arrive restarts the timer for each piece, so it fires only after a pause with
    // no bytes.
    net_.tmrRcvEndLAN.setSingleShot(true);
    serial_.tmrRcvEnd.setSingleShot(true);
    tmrConnCheck.setSingleShot(true);
    connect(&tmrConnCheck, &QTimer::timeout, this, &JobLink::tmrConnCheck_Timer);
    // Applies the default settings, so the rule and both quiet intervals are set before any open.
    useSettings(settings_);
}

JobLink::~JobLink() { close(); }

void JobLink::useSettings(const JobLinkSettings& settings)
{
    settings_ = settings;
    // A baud of zero or less falls back to the default.
    if (settings_.baud <= 0)
        settings_.baud = JobLinkSettings().baud;
    // Any rule set earlier by setLengthRule is replaced by the family's default.
    useRule({});
    net_.tmrRcvEndLAN.setInterval(quietMs());
    serial_.tmrRcvEnd.setInterval(quietMs());
}

void JobLink::useRule(proto::LengthRule rule)
{
    // An empty rule means the family's default: the byte reply rule for the Byte family, the ASCII
    // rule otherwise.
    if (!rule)
        rule = settings_.family == LinkFamily::Byte ? byteReplyRule() : proto::asciiReplyRule();
    // One tick of the quiet time ends a frame.
    net_.buffer().setRule(rule, 1, settings_.capacity);
    serial_.buffer().setRule(rule, 1, settings_.capacity);
}

void JobLink::setLengthRule(proto::LengthRule rule)
{
    // Bytes buffered under the old rule are dropped and logged, and the frame-end timer is
    // stopped, so no half frame is cut by the new rule.
    if (ReceiveBuffer* buffer = ownBuffer())
        logDropped(termCode_, buffer->clear());
    useRule(std::move(rule));
    if (QTimer* frameEnd = ownFrameEnd())
        frameEnd->stop();
}

void JobLink::setQuietTime(int computedMs)
{
    settings_.quietMs = computedMs;
    net_.tmrRcvEndLAN.setInterval(quietMs());
    serial_.tmrRcvEnd.setInterval(quietMs());
}

// --- Opening and closing ----------------------------------------------------------------

JobLink::Opened JobLink::open(const QString& termInfo, const JobLinkSettings& settings)
{
    // The previous path, claim and buffered bytes end before the new path is chosen.
    close();
    useSettings(settings);
    termCode_ = field(termInfo, 1);
    const QString type = field(termInfo, 4);
    // Type "0" is a serial port, "1" a TCP client and "2" a TCP listener; a blank code or any
    // other type gives NoLink.
    if (termCode_.isEmpty() || (type != QLatin1String("0") && type != QLatin1String("1") && type != QLatin1String("2")))
        return Opened::NoLink;
    const TermDevice device = termDevice(termCode_, owner_);
    // A terminal with no usable device number is refused before any link is touched.
    if (!device.byte) {
        refuseDevice(termCode_, device.stored, owner_);
        return Opened::DeviceNo;
    }
    device_ = *device.byte;

    // A byte-family terminal keeps one connection: the main window's, when it has one.
    if (settings_.family == LinkFamily::Byte && linkSet()) {
        if (type == QLatin1String("0"))
            return claim(true);
        if (linkSet()->linkIndexOf(termCode_) != kNoLink)
            return claim(false);
    }
    if (type == QLatin1String("0"))
        return openOwnSerial(field(termInfo, 5));

    // Field 7 is the port for both network types; field 6 is the host for a client and the peer
    // filter for a listener.
    const auto port = tcpPortNumber(field(termInfo, 7));
    if (!port)
        return Opened::Failed;
    if (type == QLatin1String("1")) {
        const QString host = field(termInfo, 6);
        if (host.isEmpty())
            return Opened::Failed;
        // Ok means only that the connection was started; linkUp follows once it is up.
        net_.connectTo(host, *port);
        path_ = Path::OwnClient;
        return Opened::Ok;
    }
    listenPort_ = *port;
    peerFilter_ = field(termInfo, 6);
    if (!net_.listen(listenPort_, peerFilter_))
        return Opened::Failed;
    path_ = Path::OwnServer;
    return Opened::Ok;
}

JobLink::Opened JobLink::openPort(const QString& port, const JobLinkSettings& settings)
{
    close();
    useSettings(settings);
    termCode_.clear();
    return openOwnSerial(port);
}

JobLink::Opened JobLink::openOwnSerial(const QString& port)
{
    if (!serial_.open(port, termCode_, settings_.baud))
        return Opened::Failed;
    path_ = Path::OwnSerial;
    return Opened::Ok;
}

JobLink::Opened JobLink::claim(bool serial)
{
    LinkSet* set = linkSet();
    // The main port held by another job gives Busy before any claim is made.
    if (serial && set->serialHeldByAnotherJob(termCode_))
        return Opened::Busy;
    if (!router().claim(owner_, termCode_, settings_.takePushedEvents))
        return Opened::Busy;
    router().registerReceiver(owner_, this);
    claimed_ = true;
    // close undoes the claim and registration just made when the main port cannot be opened.
    if (serial && !set->openSerial(termCode_)) {
        close();
        return Opened::Failed;
    }
    path_ = serial ? Path::MainSerial : Path::SharedLink;
    return Opened::Ok;
}

void JobLink::close()
{
    // Advancing the epoch tells an arrive or linkClosed already running that the link has changed
    // under it.
    ++epoch_;
    tmrConnCheck.stop();
    // Only a link that claimed releases the owner's claims and entry.
    if (claimed_) {
        claimed_ = false;
        router().release(owner_);
        router().unregisterReceiver(this);
    }
    // Runs before path_ is reset, so the buffer of the path being closed is emptied.
    if (ReceiveBuffer* buffer = ownBuffer())
        logDropped(termCode_, buffer->clear());
    net_.close();
    serial_.close();
    path_ = Path::None;
    listenPort_ = 0;
    peerFilter_.clear();
}

// --- State ------------------------------------------------------------------------------

int JobLink::linkIndex() const
{
    LinkSet* set = linkSet();
    // Only a shared link has an index in the main window's set.
    return path_ == Path::SharedLink && set ? set->linkIndexOf(termCode_) : kNoLink;
}

bool JobLink::isUp() const { return state() == kSockConnected; }

int JobLink::state() const
{
    LinkSet* set = linkSet();
    switch (path_) {
    case Path::None: return kSockClosed;
    case Path::SharedLink: return set ? set->linkState(set->linkIndexOf(termCode_)) : kSockClosed;
    case Path::MainSerial:
        // The main port counts as up only while it is open for this same terminal.
        return set && set->serial().isOpen() && set->serial().termCode() == termCode_ ? kSockConnected : kSockClosed;
    case Path::OwnSerial: return serial_.isOpen() ? kSockConnected : kSockClosed;
    case Path::OwnClient:
    case Path::OwnServer: return net_.state();
    }
    return kSockClosed;
}

int JobLink::receivedCount() const
{
    LinkSet* set = linkSet();
    switch (path_) {
    case Path::SharedLink: return set ? set->receivedCount(set->linkIndexOf(termCode_)) : 0;
    case Path::MainSerial: return set ? set->serial().buffer().count() : 0;
    case Path::OwnSerial: return serial_.buffer().count();
    case Path::OwnClient:
    case Path::OwnServer: return net_.buffer().count();
    case Path::None: break;
    }
    return 0;
}

ReceiveBuffer* JobLink::ownBuffer()
{
    if (path_ == Path::OwnSerial)
        return &serial_.buffer();
    if (path_ == Path::OwnClient || path_ == Path::OwnServer)
        return &net_.buffer();
    return nullptr;
}

QTimer* JobLink::ownFrameEnd()
{
    if (path_ == Path::OwnSerial)
        return &serial_.tmrRcvEnd;
    if (path_ == Path::OwnClient || path_ == Path::OwnServer)
        return &net_.tmrRcvEndLAN;
    return nullptr;
}

// --- Sending ----------------------------------------------------------------------------

bool JobLink::send(const QByteArray& frame)
{
    LinkSet* set = linkSet();
    switch (path_) {
    case Path::None: return false;
    case Path::SharedLink: return set && set->sendOnLink(set->linkIndexOf(termCode_), frame);
    case Path::MainSerial: return isUp() && set->sendSerial(frame);
    case Path::OwnSerial:
    case Path::OwnClient:
    case Path::OwnServer:
        if (!isUp())
            return false;
        // Leftover bytes are dropped before each send on its own paths, so the reply is not mixed
        // with them.
        clearReceived();
        return path_ == Path::OwnSerial ? serial_.write(frame) : net_.write(frame);
    }
    return false;
}

void JobLink::clearReceived()
{
    if (ReceiveBuffer* buffer = ownBuffer()) {
        logDropped(termCode_, buffer->clear());
        ownFrameEnd()->stop();
    }
}

// --- Receiving --------------------------------------------------------------------------

void JobLink::arrive(ReceiveBuffer& buffer, QTimer& frameEnd, const QByteArray& bytes)
{
    // One piece may complete several frames, or overflow the buffer.
    const ReceiveBuffer::Arrival arrival = buffer.append(bytes);
    // A frame of known length waits for its last byte, whatever pause comes first; only one
    // whose length is not known ends after the quiet time.
    if (buffer.endsByQuiet())
        frameEnd.start();
    else
        frameEnd.stop();
    // What the job does with a frame may end it; the rest of the piece then belongs to nobody.
    const quint64 epoch = epoch_;
    const QPointer<JobLink> self(this);
    if (arrival.overflow) {
        emit overflow();
        if (!self || epoch_ != epoch)
            return;
    }
    for (const QByteArray& frame : arrival.frames) {
        deliver(frame);
        if (!self || epoch_ != epoch)
            return;
    }
}

void JobLink::deliver(const QByteArray& frame)
{
    // Byte-family frames must pass the reply check; other families pass frames on unchecked.
    if (settings_.family == LinkFamily::Byte && checkByteReply(frame) != ByteReplyCheck::Ok)
        emit badFrame(frame);
    else
        emit frameReceived(frame);
}

void JobLink::tmrRcvEnd_Timer()
{
    ReceiveBuffer* buffer = ownBuffer();
    if (!buffer)
        return;
    QByteArray frame;
    // While quietTick returns false the timer keeps running; once it returns true the timer stops,
    // and an empty frame delivers nothing.
    if (!buffer->quietTick(&frame))
        return;
    ownFrameEnd()->stop();
    if (!frame.isEmpty())
        deliver(frame);
}

void JobLink::MainSockRcvProc(const QByteArray& frame) { emit frameReceived(frame); }

// The empty frame marks a check failure on the claimed link, since there is no frame of its own to
// report.
void JobLink::ReCall() { emit badFrame(QByteArray()); }

void JobLink::linkFailed()
{
    // Closing releases the claim before the job hears of the failure.
    close();
    emit failed();
}

void JobLink::linkData(int, const QByteArray& bytes) { arrive(net_.buffer(), net_.tmrRcvEndLAN, bytes); }

void JobLink::serialData(const QByteArray& bytes) { arrive(serial_.buffer(), serial_.tmrRcvEnd, bytes); }

// --- Link events ------------------------------------------------------------------------

void JobLink::linkConnected(int) { emit linkUp(); }

void JobLink::linkAccepted(int, const QString&) { emit linkUp(); }

void JobLink::linkRefused(int, const QString& peer)
{
    core::WriteCommLog(QStringLiteral("LAN"), termCode_, QStringLiteral("Conn||Refused : ") + peer);
    emit refused(peer);
}

void JobLink::linkClosed(int)
{
    // Bytes that came before the close are a frame of their own, whatever their length.
    const quint64 epoch = epoch_;
    const QPointer<JobLink> self(this);
    if (ReceiveBuffer* buffer = ownBuffer()) {
        // Whatever the rule, the bytes buffered before the close are delivered as one frame.
        const QByteArray frame = buffer->clear();
        ownFrameEnd()->stop();
        if (!frame.isEmpty())
            deliver(frame);
    }
    if (!self || epoch_ != epoch)
        return;
    // A listener listens again for the next peer; a client link stays closed.
    if (path_ == Path::OwnServer)
        net_.listen(listenPort_, peerFilter_);
    else
        net_.close();
    emit linkDown();
}

void JobLink::serialFailed()
{
    close();
    emit failed();
}

// --- Connection time-out ------------------------------------------------------------------

void JobLink::startTimeout(int ms)
{
    // The single-shot check fires once after ms unless close stops it first.
    tmrConnCheck.setInterval(ms);
    tmrConnCheck.start();
}

void JobLink::tmrConnCheck_Timer()
{
    // The link is already closed when timedOut is emitted.
    close();
    emit timedOut();
}

} // namespace links
