/*
 * Runs the main window's persistent links to terminals: one NetLink per networked terminal of kind
 * 3 in the register, plus one shared serial port. FindTermKX1_Socket builds the links and sizes
 * the per-link arrays in core::G() to match them. startLink connects or listens on each link, and
 * tmrMain_Timer polls it and restarts it after a silence. Bytes arriving go into each link's
 * ReceiveBuffer. completeNetFrame and completeSerialFrame check the frames the buffer completes,
 * then route them to the version, real-time event or remote-reply branch, or to the job window
 * that holds the terminal's claim in the router. Remote_Start claims a terminal for a door or
 * clock command and sends that command. Any index must pass validLink before it touches the
 * arrays, because a build resizes them.
 */
#include "link/LinkErrors.h"
#include "link/LinkSet.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "link/DeviceNumber.h"
#include "link/FrameRouter.h"
#include "link/LinkHooks.h"
#include "link/ProtoBridge.h"
#include "link/RealTimeEvents.h"
#include "link/SocketState.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "link/proto/ReplyLength.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

namespace links {

namespace {

// The live instance. The constructor sets it, the destructor clears it only while it still points
// here, and linkSet() returns it.
LinkSet* gLinks = nullptr;

const QString kWindow = QStringLiteral("MDIMain");
const QString kSetUpModule = QStringLiteral("mDBControl");
const QString kSetUpProcedure = QStringLiteral("FindTermKX1_Socket");
const QString kRcv = QStringLiteral("Rcv");
const QString kSend = QStringLiteral("Send");
const QString kLan = QStringLiteral("LAN");

// Splits core::now() into the protocol's civil fields. Both the main window's clock set and the
// remote clock command use it.
proto::CivilTime civilNow()
{
    const QDateTime t = core::now();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

} // namespace

LinkSet* linkSet() { return gLinks; }

LinkSet::LinkSet(QObject* parent)
    : QObject(parent), serial_(this, this), concentrator_(this), siteTimers_(this)
{
    // Element 0 exists from the start; the build adds the others.
    links_.push_back(new NetLink(0, this, this));
    extra_.resize(1);
    // The global per-link arrays start with one slot each, matching links_ and extra_, so
    // validLink accepts index 0.
    resetLinkState(1);
    // The site timers run the schedule work and the groupware work through these callbacks;
    // setSiteTimersRunning turns them on or off.
    siteTimers_.setScheduleWork([this] { schedule_.tmrSchedule_Timer(); });
    siteTimers_.setOracleWork([this] { groupware_.tmrOracle1Sec_Timer(); });
    gLinks = this;
}

// Closes every link and the serial port. It then clears the linkSet and shared-links slots only
// where they still point here, so another instance that registered later stays registered.
LinkSet::~LinkSet()
{
    for (NetLink* l : links_)
        l->close();
    serial_.close();
    if (gLinks == this)
        gLinks = nullptr;
    if (sharedLinks() == this)
        setSharedLinks(nullptr);
}

// --- Building and closing ----------------------------------------------------------------

void LinkSet::resetLinkState(int n)
{
    // Replaces each global per-link array with n zero or empty entries. Device numbers, records,
    // tick counts, versions and last sequences of an earlier build are all discarded.
    auto& g = core::G();
    g.gLinkDeviceNo = QVector<int>(n, 0);
    g.gLinkTermInfo = QStringList(QList<QString>(n));
    g.gLinkTicks = QVector<int>(n, 0);
    g.gLinkVersion = QStringList(QList<QString>(n));
    g.gLinkLastSeq = QVector<int>(n, 0);
}

void LinkSet::FindTermKX1_Socket()
{
    // A rebuild after a build that found terminals first closes the links and trims them to
    // element 0, leaving the lamps as they are.
    if (core::G().gLanTermFound == QLatin1String("OK"))
        closeLinks(true, false);

    QSqlQuery q(core::mainConn());
    QStringList codes;
    // Kind 3 terminals with link type 1 or 2, in code order; codes[i] becomes link i. When the
    // query fails, the list stays empty and the code goes on as if no terminal were found.
    if (q.exec(QStringLiteral("Select 단말기코드 From 단말기정보 Where 단말기종류 = 3 And 통신구분 Between 1 And 2 "
                              "Order By 단말기코드"))) {
        while (q.next())
            codes.append(q.value(0).toString());
    } else {
        core::WriteErrLog(kSetUpModule, kSetUpProcedure, errorNumber(q.lastError()), q.lastError().text());
    }
    q.finish();

    const int n = static_cast<int>(codes.size());
    auto& g = core::G();
    // No networked terminal: the found flag is emptied, buffer 0 is cleared and the arrays are cut
    // to one slot. Element 0 stays in links_.
    if (n == 0) {
        g.gLanTermFound.clear();
        User_BuffSetLAN(0);
        resetLinkState(1);
        return;
    }
    g.gLanTermFound = QStringLiteral("OK");
    // Links are only ever added here. After the trim only element 0 is left, so for n = 3 this
    // adds elements 1 and 2, each at the current poll interval.
    for (int i = linkCount(); i < n; ++i) {
        links_.push_back(new NetLink(i, this, this));
        links_.back()->tmrMain.setInterval(pollInterval_);
    }
    // The extra state is reset to n default entries, so nothing of the previous build's lamp,
    // version or port-warning flags survives.
    extra_.assign(static_cast<std::size_t>(n), LinkExtra{});
    User_BuffSetLAN(n - 1);
    resetLinkState(n);

    for (int i = 0; i < n; ++i) {
        bool ok = true;
        // A failed lookup is logged, but the link is still started with whatever the lookup
        // returned.
        g.gLinkTermInfo[i] = core::GetTermInfo(codes[i], &ok);
        if (!ok)
            core::WriteErrLog(kSetUpModule, kSetUpProcedure, kLinkFailure, QStringLiteral("단말기정보: ") + codes[i]);
        g.gLinkTicks[i] = 0;
        g.gLinkLastSeq[i] = 0;
        startLink(i, true);
    }
}

// Field 4 equal to "2" listens on the port in field 7 and accepts only the address in field 6; any
// other type connects to field 6 on that port. Errors are logged under the build's module and
// procedure while building, else under the window's tmrMain_Timer.
void LinkSet::startLink(int i, bool whenBuilding)
{
    NetLink* link = links_[i];
    const QString& info = core::G().gLinkTermInfo[i];
    const auto fail = [&](int number, const QString& text) {
        core::WriteErrLog(whenBuilding ? kSetUpModule : kWindow,
                          whenBuilding ? kSetUpProcedure : QStringLiteral("tmrMain_Timer"), number, text);
    };
    // A device number that no frame carries whole: no link, so that nothing ever goes out with
    // its low byte (another terminal's number).
    const TermDevice device = termDevice(termCode(i), whenBuilding ? kSetUpModule : kWindow);
    if (!device.byte) {
        fail(kLinkFailure, deviceNoRefusedText(termCode(i), device.stored));
        core::WriteCommLog(kLan, termCode(i), QStringLiteral("Conn||기기번호 오류 : ") + device.stored);
        link->close();
        return;
    }
    // Only a checked device byte is stored here; linkDevice relies on this for every frame it
    // builds.
    core::G().gLinkDeviceNo[i] = *device.byte;
    const QString portText = core::GetField(info, 7);
    const auto port = tcpPortNumber(portText);
    if (!port) {
        // No link rather than one on a port nobody registered; its poll timer stays off.
        fail(kLinkFailure, QStringLiteral("단말기PORT '%1' (%2)").arg(portText, termCode(i)));
        // An unparsable port leaves this link closed until the next build or restart; nothing else
        // retries it.
        core::WriteCommLog(kLan, termCode(i), QStringLiteral("Conn||단말기PORT 오류 : ") + portText);
        link->close();
        return;
    }
    if (core::GetField(info, 4).trimmed() == QLatin1String("2")) {
        bool inUse = false;
        // inUse reports the port taken by someone else. A successful listen clears the warning
        // flag, so the next conflict is shown again.
        if (link->listen(*port, core::GetField(info, 6).trimmed(), &inUse)) {
            extra_[i].portWarned = false;
        } else if (inUse && !extra_[i].portWarned) {
            // Shown once until the port can be listened on again; later attempts are logged.
            extra_[i].portWarned = true;
            core::showCritical(kDuplicatePortText, kDuplicatePortTitle);
        } else {
            fail(inUse ? kPortInUse : kLinkFailure, QStringLiteral("listen %1 (%2)").arg(*port).arg(termCode(i)));
        }
    } else {
        link->connectTo(core::GetField(info, 6).trimmed(), *port);
    }
    // The poll timer runs whether the connect or listen succeeded or not. Its tick count then
    // restarts the link after 40 silent ticks.
    link->tmrMain.start();
}

// Drops and logs link i's collected bytes, closes the link and starts it again from its stored
// record. versionAsked is cleared, so only a new version request sends a version reply to
// versionBranch.
void LinkSet::restartLink(int i)
{
    if (!validLink(i))
        return;
    User_BuffInitLAN(i);
    links_[i]->close();
    extra_[i].versionAsked = false;
    startLink(i, false);
}

// Does nothing unless a build found terminals. It closes every link. With removeElements it also
// hands every element but 0 to deleteLater and cuts the arrays to one slot.
void LinkSet::closeLinks(bool removeElements, bool lampsOff)
{
    auto& g = core::G();
    if (g.gLanTermFound != QLatin1String("OK"))
        return;
    for (int i = 0; i < linkCount(); ++i) {
        links_[i]->close();
        extra_[i].versionAsked = false;
        // The size check keeps setLamp's record lookup inside the global array when it is shorter
        // than links_.
        if (lampsOff && i < g.gLinkTermInfo.size())
            setLamp(i, false);
    }
    if (!removeElements)
        return;
    for (std::size_t i = 1; i < links_.size(); ++i)
        links_[i]->deleteLater();
    links_.resize(1);
    extra_.assign(1, LinkExtra{});
    g.gLanTermFound.clear();
    // After this, linkIndexOf returns kNoLink for every code until the next build finds terminals.
    resetLinkState(1);
}

// --- State ------------------------------------------------------------------------------

bool LinkSet::validLink(int i) const
{
    // The index must lie inside links_, extra_ and every global array, because the builds resize
    // these separately.
    const auto& g = core::G();
    return i >= 0 && i < linkCount() && i < g.gLinkTicks.size() && i < g.gLinkTermInfo.size()
        && i < g.gLinkDeviceNo.size() && i < g.gLinkVersion.size() && i < g.gLinkLastSeq.size()
        && static_cast<std::size_t>(i) < extra_.size();
}

// Field 1 of the stored record, trimmed. An index out of range gives an empty code, because
// QStringList::value returns an empty string.
QString LinkSet::termCode(int i) const { return core::GetField(core::G().gLinkTermInfo.value(i), 1).trimmed(); }

// kNoLink when no build found terminals, else the first index whose trimmed code matches.
int LinkSet::linkIndexOf(const QString& code) const
{
    if (core::G().gLanTermFound != QLatin1String("OK"))
        return kNoLink;
    const QString wanted = code.trimmed();
    for (int i = 0; i < linkCount(); ++i)
        if (validLink(i) && termCode(i) == wanted)
            return i;
    return kNoLink;
}

int LinkSet::linkState(int i) const { return validLink(i) ? links_[i]->state() : kSockClosed; }

int LinkSet::receivedCount(int i) const { return validLink(i) ? links_[i]->buffer().count() : 0; }

// Connected needs the lamp on, which only a good version reply sets, and a connected socket.
bool LinkSet::isConnected(const QString& code) const
{
    const int i = linkIndexOf(code);
    return i != kNoLink && extra_[i].lampOn && links_[i]->state() == kSockConnected;
}

void LinkSet::setSiteTimersRunning(bool running) { siteTimers_.setRunning(running); }

// Stored so that links added by later builds get the same interval when they are created.
void LinkSet::setPollInterval(int ms)
{
    pollInterval_ = ms;
    for (NetLink* l : links_)
        l->tmrMain.setInterval(ms);
}

// Callers must pass an index inside extra_; there is no bounds check here.
void LinkSet::setLamp(int i, bool on)
{
    extra_[i].lampOn = on;
    if (DashboardHooks* d = dashboardHooks())
        d->GroupSetting_Connect(termCode(i), on);
}

// Clears the buffers of links 0 through n without logging what they dropped; n = 2 clears three
// buffers.
void LinkSet::User_BuffSetLAN(int n)
{
    for (int i = 0; i <= n && i < linkCount(); ++i)
        links_[i]->buffer().clear();
}

// Clears one link's buffer and passes the dropped bytes to logDropped.
void LinkSet::User_BuffInitLAN(int i)
{
    if (i >= 0 && i < linkCount())
        logDropped(termCode(i), links_[i]->buffer().clear());
}

void LinkSet::User_BuffInit232() { logDropped(serial_.termCode(), serial_.buffer().clear()); }

// Every send starts the reply afresh: the bytes collected so far are dropped before writing, so a
// reply is never joined to the tail of an earlier one.
bool LinkSet::sendOnLink(int i, const QByteArray& frame)
{
    if (!validLink(i))
        return false;
    User_BuffInitLAN(i);
    return links_[i]->write(frame);
}

// --- Socket events ----------------------------------------------------------------------

void LinkSet::afterConnect(int i, const QString& logText)
{
    // Shared by connect and accept. The silence count and the last event are reset and the poll
    // timer restarted before the version request goes out.
    core::G().gLinkTicks[i] = 0;
    forgetLastEvent(i);
    links_[i]->tmrMain.start();
    core::G().gLinkVersion[i].clear();
    // The version request goes out first; its reply comes back to the main window even while
    // a job window holds the link.
    SendVersionRequest(i);
    core::WriteCommLog(kLan, termCode(i), logText + links_[i]->peerAddress());
}

void LinkSet::linkConnected(int i)
{
    if (!validLink(i))
        return;
    afterConnect(i, QStringLiteral("Conn||Connect : "));
    // The job that a window left waiting for this terminal's link runs now, once.
    QString job;
    LinkReceiver* window = nullptr;
    if (router().takePendingJob(termCode(i), &job, &window) && window)
        window->runPendingJob(job);
}

void LinkSet::linkAccepted(int i, const QString&)
{
    if (validLink(i))
        afterConnect(i, QStringLiteral("Conn||Request : "));
}

void LinkSet::linkRefused(int i, const QString& peer)
{
    if (validLink(i))
        core::WriteCommLog(kLan, termCode(i), QStringLiteral("Conn||Refused : ") + peer);
}

void LinkSet::linkClosed(int i)
{
    if (!validLink(i))
        return;
    core::G().gLinkTicks[i] = 0;
    // The terminal's close restarts the link at once, so a listening link listens again, and the
    // lamp goes off until a new version reply turns it on.
    restartLink(i);
    setLamp(i, false);
}

void LinkSet::linkData(int i, const QByteArray& bytes)
{
    if (!validLink(i))
        return;
    NetLink* link = links_[i];
    // Any byte from the terminal resets the silence count that tmrMain_Timer uses.
    core::G().gLinkTicks[i] = 0;
    // The buffer returns every frame these bytes completed. Bytes that hold one whole reply and
    // the start of another yield one frame and keep the rest.
    const ReceiveBuffer::Arrival arrival = link->buffer().append(bytes);
    if (arrival.overflow)
        core::WriteCommLog(kRcv, termCode(i), QStringLiteral("Signal||버퍼초과"));
    // Only a frame of unknown length waits for the quiet ticks; one of known length waits for
    // its last byte, whatever pause comes first.
    if (link->buffer().endsByQuiet())
        link->tmrRcvEndLAN.start();
    else
        link->tmrRcvEndLAN.stop();
    // Captured before the loop, so that a change made while handling a frame shows up as a
    // different epoch.
    const quint64 epoch = link->epoch();
    const QPointer<NetLink> guard(link);
    for (const QByteArray& frame : arrival.frames) {
        // A frame's handling may close or rebuild the links; what is left belongs to no link.
        if (!guard || !validLink(i) || links_[i] != link || link->epoch() != epoch)
            return;
        completeNetFrame(i, frame);
    }
}

void LinkSet::tmrRcvEndLAN_Timer(int i)
{
    if (!validLink(i))
        return;
    NetLink* link = links_[i];
    QByteArray frame;
    // When quietTick reports no frame end, the timer keeps running only while the buffer still
    // ends by quiet. When it reports one, any bytes it returned are completed as a frame.
    if (!link->buffer().quietTick(&frame)) {
        if (!link->buffer().endsByQuiet())
            link->tmrRcvEndLAN.stop();
        return;
    }
    link->tmrRcvEndLAN.stop();
    if (!frame.isEmpty())
        completeNetFrame(i, frame);
}

// --- Frames of the networked links --------------------------------------------------------

void LinkSet::completeNetFrame(int i, const QByteArray& frame)
{
    const QString code = termCode(i);
    const QString detail = frameLogDetail(frame);
    LinkReceiver* holder = router().claimant(code);
    switch (checkByteReply(frame)) {
    case ByteReplyCheck::NotAReply:
        core::WriteCommLog(kRcv, code, QStringLiteral("Frame Drop||") + detail);
        if (holder)
            holder->ReCall();
        return;
    case ByteReplyCheck::CrcFail:
        core::WriteCommLog(kRcv, code, QStringLiteral("CRC Fail||") + detail);
        if (holder)
            holder->ReCall();
        return;
    case ByteReplyCheck::Ok: break;
    }
    // Compared with the byte that startLink checked. deviceOk decides whether signalBranch may
    // store the event.
    const bool deviceOk = int(byteAt(frame, 1)) == core::G().gLinkDeviceNo[i];
    if (!deviceOk)
        core::WriteCommLog(kRcv, code, QStringLiteral("Device Fail||") + detail);

    const quint8 command = byteAt(frame, 2);
    if (command == proto::cmd::kPoll)
        return;
    if (command == proto::cmd::kSignalRequest && !(holder && router().takesPushedEvents(code))) {
        signalBranch(i, frame, deviceOk);
        return;
    }
    core::WriteCommLog(kRcv, code, QStringLiteral("CRC OK||") + detail);
    // A parsable version reply goes to the main window while versionAsked is set, even if a job
    // holds the link.
    if (command == proto::cmd::kVersion && extra_[i].versionAsked && proto::VersionReply::parse(view(frame))) {
        versionBranch(i, frame);
        return;
    }
    const QString owner = router().ownerOf(code);
    // With no owner the frame goes to versionBranch, which ignores anything that does not parse as
    // a version reply.
    if (owner.isEmpty())
        versionBranch(i, frame);
    else if (isRemoteCommandOwner(owner))
        remoteReplyBranch(frame);
    else if (holder)
        holder->MainSockRcvProc(frame);
}

// A good version reply marks the link checked: the version text is stored and the lamp turned on.
// Site code 00544 also gets the terminal's clock set.
void LinkSet::versionBranch(int i, const QByteArray& frame)
{
    const auto reply = proto::VersionReply::parse(view(frame));
    if (!reply)
        return;
    extra_[i].versionAsked = false;
    core::WriteCommLog(kRcv, termCode(i), QStringLiteral("Main Version Check OK"));
    core::G().gLinkVersion[i] = QString::fromStdString(reply->linkVersionText());
    setLamp(i, true);
    if (core::G().gSiteCode == QLatin1String("00544"))
        SendMainClockSet(i);
}

// Flag 0 is logged as no data. Another event is decoded, and acknowledged with its sequence only
// when the device matched and decoding succeeded. A reply that does not parse is ignored. In every
// case the signal request is re-armed.
void LinkSet::signalBranch(int i, const QByteArray& frame, bool deviceOk)
{
    const auto reply = proto::RealTimeEventFrame::parse(view(frame));
    if (reply && reply->flag == 0) {
        core::WriteCommLog(kRcv, termCode(i), QStringLiteral("Signal||자료없음 [cmdSR]"));
    } else if (reply) {
        core::WriteCommLog(kRcv, termCode(i), QStringLiteral("Signal||") + hexDump(frame));
        // An event from another device than the link's is not stored, and not acknowledged:
        // it stays in the terminal until the register is put right.
        if (deviceOk && DecodeRealTimeEvent(i, frame))
            SendSignalAck(i, reply->sequence);
    }
    rearmSignalRequest();
}

// Accepts only a reply of the empty event size to a clock set or door command. Byte 3 equal to
// kCommandDone means the terminal accepted it.
void LinkSet::remoteReplyBranch(const QByteArray& frame)
{
    const quint8 command = byteAt(frame, 2);
    if (frame.size() != qsizetype(proto::RealTimeEventFrame::kEmptySize) || byteAt(frame, 0) != proto::ByteCommandFrame::kReply
        || (command != proto::cmd::kClockSet && command != proto::cmd::kDoor))
        return;
    const bool accepted = byteAt(frame, 3) == proto::kCommandDone;
    if (DashboardHooks* d = dashboardHooks())
        d->showRemoteReply(accepted ? kRemoteDoneText : kRemoteRefusedText, accepted);
}

// On a real-time site this arms the next poll slot to send a signal request instead of a poll.
void LinkSet::rearmSignalRequest() { core::G().gSignalRequest = isRealTimeSite(); }

// --- Poll timer and the main window's requests --------------------------------------------

void LinkSet::tmrMain_Timer(int i)
{
    if (!validLink(i))
        return;
    auto& g = core::G();
    // The job that holds the link talks to the terminal: no poll, and its silence is not the
    // terminal's. The count starts afresh when the job lets go.
    if (router().jobHolds(termCode(i))) {
        g.gLinkTicks[i] = 0;
        return;
    }
    const int t = ++g.gLinkTicks[i];
    if (t >= 5 && t <= 35 && t % 5 == 0) {
        if (g.gSignalRequest) {
            g.gSignalRequest = false;
            SendSignalRequest(i);
        } else {
            SendPoll(i);
        }
        rearmSignalRequest();
    } else if (t >= 40 && t <= 60) {
        g.gLinkTicks[i] = 0;
        restartLink(i);
        core::WriteCommLog(kLan, termCode(i), QStringLiteral("시간초과||Main"));
        setLamp(i, false);
    }
}

// Until the version is known, the poll slot asks for the version instead. A link that is not
// connected only has its buffer cleared.
void LinkSet::SendPoll(int i)
{
    if (!validLink(i))
        return;
    User_BuffInitLAN(i);
    if (links_[i]->state() != kSockConnected)
        return;
    if (core::G().gLinkVersion[i].trimmed().isEmpty()) {
        SendVersionRequest(i);
        return;
    }
    links_[i]->write(toQt(proto::pollRequest(linkDevice(i))));
}

// Only link types 1 and 2 count, so version and clock requests never go out on a link of another
// type.
bool LinkSet::networkedAndConnected(int i) const
{
    if (!validLink(i))
        return false;
    const QString type = core::GetField(core::G().gLinkTermInfo[i], 4).trimmed();
    return (type == QLatin1String("1") || type == QLatin1String("2")) && links_[i]->state() == kSockConnected;
}

// A link is only up for a device number that fits its byte (startLink).
quint8 LinkSet::linkDevice(int i) const { return static_cast<quint8>(core::G().gLinkDeviceNo[i]); }

// versionAsked is set only when the write succeeds, so a version reply reaches versionBranch only
// after a request that really went out.
void LinkSet::SendVersionRequest(int i)
{
    if (!networkedAndConnected(i))
        return;
    User_BuffInitLAN(i);
    if (links_[i]->write(toQt(proto::versionRequest(linkDevice(i))))) {
        extra_[i].versionAsked = true;
        core::WriteCommLog(kSend, termCode(i), QStringLiteral("Main Version Check"));
    }
}

// Unlike the version and clock requests, this one is tried even on a link that is not connected;
// the log line is written only when the write succeeds.
void LinkSet::SendSignalRequest(int i)
{
    if (!validLink(i))
        return;
    User_BuffInitLAN(i);
    if (links_[i]->write(toQt(proto::signalRequest())))
        core::WriteCommLog(kSend, termCode(i), QStringLiteral("신호요청 [cmdSR]"));
}

// The sequence echoed is the one parsed from the event reply. The write's result is not checked
// and nothing is logged.
void LinkSet::SendSignalAck(int i, quint8 sequence)
{
    if (!validLink(i))
        return;
    User_BuffInitLAN(i);
    links_[i]->write(toQt(proto::SignalAck{linkDevice(i), sequence}.build()));
}

void LinkSet::SendMainClockSet(int i)
{
    if (!networkedAndConnected(i))
        return;
    const proto::ClockSetFrame frame{linkDevice(i), proto::BcdClock::from(civilNow())};
    User_BuffInitLAN(i);
    if (links_[i]->write(toQt(frame.build())))
        core::WriteCommLog(kSend, termCode(i), QStringLiteral("Main RTC Set"));
}

// --- The serial port ------------------------------------------------------------------

bool LinkSet::openSerial(const QString& code)
{
    bool ok = true;
    const QString info = core::GetTermInfo(code, &ok);
    if (!ok || info.isEmpty())
        return false;
    const QString port = core::GetField(info, 5).trimmed();
    if (serial_.isOpen() && serial_.portName() == port) {
        serial_.serve(code); // the terminal's own port is the one open
        return true;
    }
    if (!serial_.open(port, code)) {
        core::WriteErrLog(kWindow, QStringLiteral("commMain"), kLinkFailure, QStringLiteral("COM%1 (%2)").arg(port, code.trimmed()));
        return false;
    }
    return true;
}

// True only when the open port serves a different terminal whose job holds it; a port serving
// another terminal with no job counts as free.
bool LinkSet::serialHeldByAnotherJob(const QString& code) const
{
    const QString serving = serial_.termCode();
    return serial_.isOpen() && !serving.isEmpty() && serving != code.trimmed() && router().jobHolds(serving);
}

bool LinkSet::sendSerial(const QByteArray& frame)
{
    User_BuffInit232();
    return serial_.write(frame);
}

// Same completion as a network link, without the epoch guard and without a silence count.
void LinkSet::serialData(const QByteArray& bytes)
{
    const ReceiveBuffer::Arrival arrival = serial_.buffer().append(bytes);
    if (serial_.buffer().endsByQuiet())
        serial_.tmrRcvEnd.start();
    else
        serial_.tmrRcvEnd.stop();
    for (const QByteArray& frame : arrival.frames)
        completeSerialFrame(frame);
}

// The port is closed before the holder hears of the failure, so anything the holder does next
// finds it closed. Then the operator is told and the buffer cleared.
void LinkSet::serialFailed()
{
    const QString code = serial_.termCode();
    serial_.close();
    if (LinkReceiver* holder = router().claimant(code))
        holder->linkFailed();
    core::showInfo(kSerialErrorText, kSerialErrorTitle);
    User_BuffInit232();
}

void LinkSet::tmrRcvEnd_Timer()
{
    QByteArray frame;
    if (!serial_.buffer().quietTick(&frame)) {
        if (!serial_.buffer().endsByQuiet())
            serial_.tmrRcvEnd.stop();
        return;
    }
    serial_.tmrRcvEnd.stop();
    if (!frame.isEmpty())
        completeSerialFrame(frame);
}

// Looser than completeNetFrame: a bad CRC is dropped silently and no holder is asked again, and
// the device is compared with the register's current number and only logged. There is no version
// or signal branch.
void LinkSet::completeSerialFrame(const QByteArray& frame)
{
    const QString code = serial_.termCode();
    if (byteAt(frame, 0) != proto::ByteCommandFrame::kReply || frame.size() < qsizetype(proto::ByteCommandFrame::kShortest)) {
        core::WriteCommLog(kRcv, code, QStringLiteral("Frame Drop||") + frameLogDetail(frame));
        return;
    }
    if (!proto::ByteCommandFrame::crcOk(view(frame)))
        return;
    if (int(byteAt(frame, 1)) != core::GetTermDeviceNo(code).trimmed().toInt())
        core::WriteCommLog(kRcv, code, QStringLiteral("Device Fail||") + frameLogDetail(frame));
    const QString owner = router().ownerOf(code);
    if (isRemoteCommandOwner(owner))
        remoteReplyBranch(frame);
    else if (LinkReceiver* holder = router().claimant(code))
        holder->MainSockRcvProc(frame);
}

// --- Remote door and clock commands --------------------------------------------------------

void LinkSet::Remote_Start(const QString& command, const QString& code)
{
    if (!core::requireRight(core::Need::Work))
        return;
    bool ok = true;
    const QString info = core::GetTermInfo(code, &ok);
    if (!ok) {
        core::WriteErrLog(kWindow, QStringLiteral("Remote_Start"), kLinkFailure, QStringLiteral("단말기정보: ") + code);
        return;
    }
    if (info.isEmpty()) {
        core::showCritical(kNoTerminalText, kNoTerminalTitle);
        return;
    }
    const QString kind = core::GetField(info, 3).trimmed();
    const QString type = core::GetField(info, 4).trimmed();
    if (kind != QLatin1String("3"))
        return;
    const bool serial = type == QLatin1String("0");
    if (!serial && type != QLatin1String("1") && type != QLatin1String("2"))
        return;
    const int link = serial ? kNoLink : linkIndexOf(code);
    if (!serial && link == kNoLink)
        return;

    // A terminal job of a window keeps its link (and the serial port) to itself.
    if (router().jobHolds(code) || (serial && serialHeldByAnotherJob(code))) {
        core::showCritical(kTerminalBusyText, kTerminalBusyTitle);
        return;
    }
    const TermDevice device = termDevice(code, kWindow);
    if (!device.byte) {
        refuseDevice(code, device.stored, kWindow);
        return;
    }
    // A serial terminal whose port is not already serving it is opened first; on failure nothing
    // is claimed or sent.
    if (serial && !(serial_.isOpen() && serial_.termCode() == code.trimmed()) && !openSerial(code))
        return;

    const bool door = command == QLatin1String("DOOR") || command == QLatin1String("DOORLONG")
                   || command == QLatin1String("DOORCLOSE");
    QByteArray frame;
    if (door) {
        const quint32 seconds = command == QLatin1String("DOOR") ? 5 : command == QLatin1String("DOORLONG") ? 86400 : 0;
        frame = toQt(proto::DoorFrame::both(*device.byte, seconds, command == QLatin1String("DOORCLOSE") ? 0 : 1).build());
    } else {
        frame = toQt(proto::ClockSetFrame{*device.byte, proto::BcdClock::from(civilNow())}.build());
    }
    // Any earlier owner of the terminal, which is not a job because of the check above, is
    // released first, so the terminal has one owner.
    const QString previous = router().ownerOf(code);
    if (!previous.isEmpty())
        router().release(previous);
    router().claim(door ? kOwnerRemoteDoor : kOwnerRemoteClock, code);
    // The dashboard's tmrMsgEnd tick later calls EndRemoteCommand, which releases this claim.
    if (DashboardHooks* d = dashboardHooks())
        d->startMsgEnd();
    if (serial)
        sendSerial(frame);
    else
        sendOnLink(link, frame);
}

} // namespace links
