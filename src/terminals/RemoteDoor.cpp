#include "terminals/RemoteDoor.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "link/LinkErrors.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/proto/DoorCommands.h"
#include "link/proto/Frames.h"

#include <QSqlError>
#include <QSqlQuery>

namespace terminals {

namespace {

const QString kRcv = QStringLiteral("Rcv");

constexpr int kSendStepMs = 300;
constexpr int kTimeOutMs = 2000;
constexpr int kCloseMs = 500;
// Seconds box: whole numbers 1 to 10, 3 when it holds none.
constexpr int kBoxMin = 1;
constexpr int kBoxMax = 10;
constexpr int kBoxDefault = 3;
// The link of the job's own: the reply waits in at most 301 bytes; a frame whose length no rule
// knows ends after three 50 ms ticks of quiet, as on the main window's links.
constexpr std::size_t kReceiveBytes = 301;
constexpr int kQuietMs = 150;

bool isAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool sharedPath(links::JobLink::Path path)
{
    return path == links::JobLink::Path::SharedLink || path == links::JobLink::Path::MainSerial;
}

} // namespace

// --- Modes ----------------------------------------------------------------------------------

int boxSeconds(const QString& text)
{
    const QString t = text.trimmed();
    if (!isAsciiDigits(t) || t.size() > 5)
        return kBoxDefault;
    return qBound(kBoxMin, t.toInt(), kBoxMax);
}

quint32 doorSeconds(const DoorSetting& door, bool byteFamily)
{
    switch (door.mode) {
    case DoorClosed: return 0;
    case DoorMaximum: return byteFamily ? proto::kDoorMaxSeconds : proto::kRmtMaxSeconds;
    case DoorForSeconds: break;
    }
    return quint32(boxSeconds(door.seconds));
}

DoorModes DoorModes::fromReserve3(const QString& stored)
{
    QString value = stored.trimmed();
    if (value.size() != kDefault.size())
        value = kDefault;
    DoorModes m;
    for (int i = 0; i < 2; ++i) {
        const QChar mode = value.at(i);
        m.door[i].mode = mode >= QLatin1Char('0') && mode <= QLatin1Char('2') ? DoorMode(mode.unicode() - '0')
                                                                              : DoorMode(kDefault.at(i).unicode() - '0');
        const QString seconds = value.mid(2 + 2 * i, 2);
        const QString fallback = kDefault.mid(2 + 2 * i, 2);
        m.door[i].seconds = QString::number(boxSeconds(isAsciiDigits(seconds) ? seconds : fallback));
    }
    return m;
}

QString DoorModes::reserve3() const
{
    QString out;
    for (const DoorSetting& d : door)
        out += QString::number(int(d.mode));
    for (const DoorSetting& d : door)
        out += QStringLiteral("%1").arg(boxSeconds(d.seconds), 2, 10, QLatin1Char('0'));
    return out;
}

// --- The job ----------------------------------------------------------------------------------

RemoteDoor::RemoteDoor(const QString& owner, QObject* parent) : QObject(parent), link_(owner, this)
{
    core::G().gSockStateText = links::sockStateTexts();
    tmrTimeChk.setInterval(kSendStepMs);
    tmrCommChk.setInterval(kTimeOutMs);
    tmrClose.setInterval(kCloseMs);
    for (QTimer* t : {&tmrTimeChk, &tmrCommChk, &tmrClose})
        t->setSingleShot(true);
    connect(&tmrTimeChk, &QTimer::timeout, this, &RemoteDoor::tmrTimeChk_Timer);
    connect(&tmrCommChk, &QTimer::timeout, this, &RemoteDoor::tmrCommChk_Timer);
    connect(&tmrClose, &QTimer::timeout, this, &RemoteDoor::tmrClose_Timer);
    connect(&link_, &links::JobLink::linkUp, this, &RemoteDoor::linkUp);
    connect(&link_, &links::JobLink::frameReceived, this, [this](const QByteArray& frame) {
        if (byteFamily())
            MainSockRcvProcDoor(frame);
        else
            DoorRcvProc(frame);
    });
}

RemoteDoor::~RemoteDoor() { end(); }

bool RemoteDoor::byteFamily() const { return core::GetField(termInfo_, 3).trimmed() == QLatin1String("3"); }

QString RemoteDoor::termCode() const { return core::GetField(termInfo_, 1).trimmed(); }

QList<QStringList> RemoteDoor::DoorTermList() const
{
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    if (!q.exec(QStringLiteral("Select 단말기코드, 설치장소 From 단말기정보 Order By 단말기코드"))) {
        core::WriteErrLog(kDoorWindowName, QStringLiteral("DoorTermList"), links::errorNumber(q.lastError()),
                          q.lastError().text());
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return rows;
}

DoorModes RemoteDoor::DoorModesView(const QString& code)
{
    // The job's own serial port closes, and its own socket while connected; a listening socket
    // keeps waiting for its terminal, and a claimed link stays with the job.
    using Path = links::JobLink::Path;
    const Path p = link_.path();
    if (p == Path::OwnSerial || ((p == Path::OwnClient || p == Path::OwnServer) && link_.isUp()))
        link_.close();

    bool ok = true;
    const QString stored = core::GetField(core::GetTermReserve3(code, &ok), 2);
    if (!ok)
        core::WriteErrLog(kDoorWindowName, QStringLiteral("DoorModesView"), core::kUnnumberedError, QStringLiteral("예약3: ") + code);
    return DoorModes::fromReserve3(stored);
}

void RemoteDoor::DoorJobStart(const QString& code, const DoorModes& modes)
{
    if (core::G().gOperatorGrade.isEmpty() || !core::requireRight(core::Need::Work))
        return;
    bool ok = true;
    const QString info = core::GetTermInfo(code, &ok);
    if (!ok)
        core::WriteErrLog(kDoorWindowName, QStringLiteral("DoorJobStart"), core::kUnnumberedError,
                          QStringLiteral("단말기정보: ") + code);
    if (info.isEmpty()) {
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        return;
    }

    // A run that was still going is over: a new one starts from nothing.
    tmrTimeChk.stop();
    tmrCommChk.stop();
    tmrClose.stop();
    running_ = false;
    sent_ = false;
    stepDone_ = false;
    termInfo_ = info;
    modes_ = modes;
    device_ = 0;

    const QString type = core::GetField(info, 4).trimmed();
    if (type == QLatin1String("0") || type == QLatin1String("1") || type == QLatin1String("2")) {
        links::JobLinkSettings s;
        s.family = byteFamily() ? links::LinkFamily::Byte : links::LinkFamily::Ascii;
        s.baud = byteFamily() ? 115200 : 38400;
        s.quietMs = kQuietMs;
        s.capacity = kReceiveBytes;
        // A link that cannot be set up ends with the time-out, as a silent terminal does.
        const links::JobLink::Opened opened = link_.open(info, s);
        if (opened == links::JobLink::Opened::Busy || opened == links::JobLink::Opened::DeviceNo) {
            path_ = links::JobLink::Path::None;
            if (opened == links::JobLink::Opened::Busy)
                core::showCritical(links::kTerminalBusyText, links::kTerminalBusyTitle);
            return; // a device number no frame carries: the link has told why
        }
        device_ = link_.device();
        path_ = link_.path();
        running_ = true;
        tmrTimeChk.start();
        tmrCommChk.start();
    } else {
        // No link this window knows: nothing is sent and nothing is reported.
        link_.close();
        path_ = links::JobLink::Path::None;
    }
    saveModes(code, modes);
}

void RemoteDoor::saveModes(const QString& code, const DoorModes& modes)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("Update 단말기환경 Set 예약3 = ? Where 단말기코드 = ?"));
    q.addBindValue(modes.reserve3());
    q.addBindValue(code);
    if (!q.exec())
        core::WriteErrLog(kDoorWindowName, QStringLiteral("DoorJobStart"), links::errorNumber(q.lastError()),
                          q.lastError().text());
}

// --- Sending --------------------------------------------------------------------------------

void RemoteDoor::DoorFrameSend()
{
    tmrTimeChk.stop();
    stepDone_ = true;
    // A link still connecting, or a socket still waiting for its terminal, sends when it is up.
    if (running_ && !sent_ && link_.isUp())
        sendRequest();
}

void RemoteDoor::linkUp()
{
    // Before the send step the step sends; after it, the connection does.
    if (running_ && !sent_ && stepDone_)
        sendRequest();
}

void RemoteDoor::sendRequest()
{
    const bool kx1 = byteFamily();
    const quint32 door1 = doorSeconds(modes_.door[0], kx1);
    const quint32 door2 = doorSeconds(modes_.door[1], kx1);
    const proto::Bytes frame = kx1 ? proto::BuildDoorFrame(device_, door1, door2)
                                   : proto::BuildRmtFrame(device_, quint16(door1), quint16(door2));
    sent_ = link_.send(links::toQt(frame));
}

// --- Replies --------------------------------------------------------------------------------

void RemoteDoor::MainSockRcvProcDoor(const QByteArray& frame)
{
    if (!running_ || !sent_ || !byteFamily() || !proto::IsDoorReplyOk(links::view(frame)))
        return;
    if (links::byteAt(frame, 1) != device_) {
        // The main window has logged it on its own links.
        if (!sharedPath(path_))
            core::WriteCommLog(kRcv, termCode(), QStringLiteral("Device Fail||") + links::frameLogDetail(frame));
        return;
    }
    succeed();
}

void RemoteDoor::DoorRcvProc(const QByteArray& frame)
{
    const proto::ByteView bytes = links::view(frame);
    if (!running_ || !sent_ || byteFamily() || !proto::IsRmtReplyOk(bytes))
        return;
    if (!proto::IsRmtReplyFrom(bytes, device_)) {
        const bool crcOk = proto::AsciiCommandFrame::crcOk(bytes);
        core::WriteCommLog(kRcv, termCode(), (crcOk ? QStringLiteral("Device Fail||") : QStringLiteral("CRC Fail||"))
                                                 + links::frameLogDetail(frame));
        return;
    }
    succeed();
}

void RemoteDoor::succeed()
{
    running_ = false;
    tmrCommChk.stop();
    tmrTimeChk.stop();
    // The claim ends with the reply; the links close at the close step.
    if (sharedPath(path_))
        link_.close();
    tmrClose.start();
}

// --- Ends -----------------------------------------------------------------------------------

void RemoteDoor::closeLinks()
{
    link_.close();
    if (path_ != links::JobLink::Path::MainSerial)
        return;
    // The main window's port that the job used closes, unless a job holds its terminal now.
    links::LinkSet* set = links::linkSet();
    const QString code = termCode();
    if (set && set->serial().isOpen() && set->serial().termCode() == code && links::router().ownerOf(code).isEmpty())
        set->serial().close();
}

void RemoteDoor::tmrClose_Timer()
{
    tmrClose.stop();
    closeLinks();
    path_ = links::JobLink::Path::None;
}

void RemoteDoor::tmrCommChk_Timer()
{
    tmrCommChk.stop();
    if (!running_)
        return;
    tmrTimeChk.stop();
    running_ = false;
    closeLinks();
    path_ = links::JobLink::Path::None;
    core::showInfo(kDoorFailedText, kDoorFailedTitle);
}

void RemoteDoor::end()
{
    tmrTimeChk.stop();
    tmrCommChk.stop();
    tmrClose.stop();
    running_ = false;
    link_.close();
    path_ = links::JobLink::Path::None;
}

} // namespace terminals
