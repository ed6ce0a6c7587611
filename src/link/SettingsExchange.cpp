/*
 * Runs one settings job (config read or write, program mode, clock read or set) on the terminal
 * named by gCommTermCode, over a JobLink with ASCII commands. Form_Load reads the terminal record,
 * tmrCommChk opens the link 200 ms later, and tmrConnChk sends the connect command until a reply
 * comes or five tries pass. The connect reply runs the job named by gCommJob. Received frames pass
 * the checks in TimerRcvEnd_Timer, then CommRcvProc dispatches them by reply kind. A config read
 * leads to the version request; the version reply or a config write then starts repeated
 * disconnects, and the disconnect reply closes the window.
 */
#include "link/SettingsExchange.h"

#include "core/Clock.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/WindowRegistry.h"
#include "link/LinkErrors.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/SocketState.h"
#include "link/TermCfgRow.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/Frames.h"

#include <QPointer>
#include <QWidget>

namespace links {

namespace {

const QString kSend = QStringLiteral("Send");
const QString kRcv = QStringLiteral("Rcv");
// Error-log entries about received frames name this function, whichever step raised them.
const QString kFrameEnd = QStringLiteral("TimerRcvEnd_Timer");
const QString kSigCfgData = QStringLiteral("User_SigCfgData");

// The serial quiet time the exchange was designed with: three ticks of 2 ms (raised to the job
// link's floor).
constexpr int kQuietTicks = 3;
constexpr int kQuietTickMs = 2;
// A frame of 300 bytes is taken; the 301st byte without a frame is an overflow.
constexpr std::size_t kReceiveBytes = 300;

// The fields of termInfo_ used here are: 1, the terminal code; 2, shown in brackets after it; 3,
// which picks the baud rate; 4, the link type, where "2" is a link that waits for the terminal to
// connect.
QString field(const QString& record, int n) { return core::GetField(record, n).trimmed(); }

// An unknown or empty job gives an empty title, and Form_Load then leaves the title line as it
// was.
QString titleOf(const QString& job)
{
    if (job == QLatin1String("CfgRead"))
        return QStringLiteral("단말기 환경자료 읽기");
    if (job == QLatin1String("CfgWrite"))
        return QStringLiteral("단말기 환경자료 쓰기");
    if (job == QLatin1String("TimeRead"))
        return QStringLiteral("단말기 시간정보 읽기");
    if (job == QLatin1String("PGMode"))
        return QStringLiteral("단말기 Program Mode");
    if (job == QLatin1String("TimeSet"))
        return QStringLiteral("단말기 시간정보 변경");
    return QString();
}

// Prints a BCD clock byte as two upper-case hex digits, so the digits read as the decimal value:
// 0x09 prints "09" and 0x12 prints "12".
QString hex2(quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

proto::CivilTime civilNow()
{
    const QDateTime t = core::now();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

// The notice window's controls that a reply too short leaves without a value, in the order the
// decoder fills them.
QStringList missingFields(const proto::DecodedConfig& d)
{
    QStringList out;
    const auto check = [&](bool present, const QString& name) {
        if (!present)
            out.append(name);
    };
    check(d.txtMCard[0].has_value(), QStringLiteral("txtMCard(0)"));
    check(d.txtMCard[1].has_value(), QStringLiteral("txtMCard(1)"));
    check(d.txtCompCode.has_value(), QStringLiteral("txtCompCode"));
    check(d.txtDeviceID.has_value(), QStringLiteral("txtDeviceID"));
    check(d.txtCurrMode.has_value(), QStringLiteral("txtCurrMode"));
    // Array controls are named with their index, for example txtMenu(3), so each missing element
    // gets its own log entry.
    for (std::size_t k = 0; k < d.txtMenu.size(); ++k)
        check(d.txtMenu[k].has_value(), QStringLiteral("txtMenu(%1)").arg(k));
    check(d.optSig.has_value(), QStringLiteral("optSig"));
    check(d.optReadType.has_value(), QStringLiteral("optReadType"));
    check(d.optReadTime.has_value(), QStringLiteral("optReadTime"));
    check(d.cboR1Type.has_value(), QStringLiteral("cboR1Type"));
    check(d.txtR1Time.has_value(), QStringLiteral("txtR1Time"));
    check(d.cboR2Type.has_value(), QStringLiteral("cboR2Type"));
    check(d.txtR2Time.has_value(), QStringLiteral("txtR2Time"));
    check(d.OptCardRead.has_value(), QStringLiteral("OptCardRead"));
    check(d.OptSch.has_value(), QStringLiteral("OptSch"));
    for (std::size_t e = 0; e < d.DTPTime.size(); ++e)
        check(d.DTPTime[e].has_value(), QStringLiteral("DTPTime(%1)").arg(e));
    check(d.OptAlarm.has_value(), QStringLiteral("OptAlarm"));
    check(d.txtPRXkpID.has_value(), QStringLiteral("txtPRXkpID"));
    check(d.TDBNTxDelayTime.has_value(), QStringLiteral("TDBNTxDelayTime"));
    check(d.optNAND.has_value(), QStringLiteral("optNAND"));
    return out;
}

} // namespace

// tmrCommChk is a single 200 ms delay before the open, tmrConnChk repeats the connect attempts,
// tmrVersion is a single 300 ms delay before the version request, and tmrDisconnChk repeats the
// disconnect every 300 ms. Frames, link-up, overflow and failure from the link go to the handlers
// below.
SettingsExchange::SettingsExchange(SettingsExchangeView& view, const QString& owner, QObject* parent)
    : QObject(parent), view_(view), link_(owner)
{
    tmrCommChk.setInterval(200);
    tmrCommChk.setSingleShot(true);
    tmrConnChk.setInterval(100);
    tmrVersion.setInterval(300);
    tmrVersion.setSingleShot(true);
    tmrDisconnChk.setInterval(300);
    connect(&tmrCommChk, &QTimer::timeout, this, &SettingsExchange::tmrCommChk_Timer);
    connect(&tmrConnChk, &QTimer::timeout, this, &SettingsExchange::tmrConnChk_Timer);
    connect(&tmrVersion, &QTimer::timeout, this, &SettingsExchange::tmrVersion_Timer);
    connect(&tmrDisconnChk, &QTimer::timeout, this, &SettingsExchange::tmrDisconnChk_Timer);
    connect(&link_, &JobLink::frameReceived, this, &SettingsExchange::TimerRcvEnd_Timer);
    connect(&link_, &JobLink::linkUp, this, &SettingsExchange::onLinkUp);
    connect(&link_, &JobLink::overflow, this, &SettingsExchange::onOverflow);
    connect(&link_, &JobLink::failed, this, &SettingsExchange::onFailed);
}

// Destruction runs Form_Unload as well, so the link closes and the globals clear in any case;
// unloaded_ makes a second call do nothing.
SettingsExchange::~SettingsExchange() { Form_Unload(); }

QString SettingsExchange::termCode() const { return field(termInfo_, 1); }

QString SettingsExchange::linkType() const { return field(termInfo_, 4); }

// --- The window's life --------------------------------------------------------------------

void SettingsExchange::Form_Load()
{
    auto& g = core::G();
    g.gSockStateText = sockStateTexts();
    bool ok = true;
    // A failed lookup is logged and loading goes on with whatever the lookup returned.
    termInfo_ = core::GetTermInfo(g.gCommTermCode, &ok);
    if (!ok)
        core::WriteErrLog(kCommWindow, QStringLiteral("Form_Load"), kLinkFailure,
                          QStringLiteral("단말기정보: ") + g.gCommTermCode);
    // This number is compared later with the device byte of the connect reply.
    deviceNo_ = core::GetTermDeviceNo(g.gCommTermCode, &ok).toLongLong();
    if (!ok)
        core::WriteErrLog(kCommWindow, QStringLiteral("Form_Load"), kLinkFailure,
                          QStringLiteral("기기번호: ") + g.gCommTermCode);

    view_.setLine(SettingsExchangeView::Terminal,
                  field(termInfo_, 1) + QStringLiteral(" [") + field(termInfo_, 2) + QLatin1Char(']'));
    const QString title = titleOf(g.gCommJob);
    if (!title.isEmpty())
        view_.setLine(SettingsExchangeView::Title, title);
    // The link is opened on the first timeout of tmrCommChk, 200 ms later, not during the load.
    tmrCommChk.start();
}

void SettingsExchange::Form_Unload()
{
    // Unload can be reached from the window and from the destructor. The flag also tells
    // CommRcvProc that the exchange ended while it was decoding a config reply.
    if (unloaded_)
        return;
    unloaded_ = true;
    tmrCommChk.stop();
    tmrConnChk.stop();
    tmrVersion.stop();
    tmrDisconnChk.stop();
    link_.close();
    auto& g = core::G();
    // Clearing both globals ends the job for any code that reads them later.
    g.gCommJob.clear();
    g.gCommTermCode.clear();
}

void SettingsExchange::SScmdButton_Click()
{
    // The first click starts the repeated disconnect. A second click while it is still running
    // closes the window without waiting for the reply.
    if (tmrDisconnChk.isActive())
        view_.closeWindow();
    else
        tmrDisconnChk.start();
}

// --- Ticks --------------------------------------------------------------------------------

void SettingsExchange::tmrCommChk_Timer()
{
    tmrCommChk.stop();
    // The count restarts at each open, so each open gets five connect attempts.
    attempts_ = 0;
    JobLinkSettings s;
    s.family = LinkFamily::Ascii;
    // A value of 3 in field 3 selects 115200 baud; any other value, an empty one included, selects
    // 38400.
    s.baud = field(termInfo_, 3).toInt() == 3 ? 115200 : 38400;
    s.quietMs = JobLink::quietTime(kQuietTicks * kQuietTickMs);
    s.capacity = kReceiveBytes;
    const JobLink::Opened opened = link_.open(termInfo_, s);
    if (opened == JobLink::Opened::NoLink) {
        core::showCritical(kNoTerminalText, kNoTerminalTitle);
        view_.closeWindow();
        return;
    }
    if (opened == JobLink::Opened::DeviceNo) {
        // The "NET_" commands carry the device number in one byte: the link has told why
        // nothing goes out, and the status line says where to change it.
        view_.setLine(SettingsExchangeView::Status, kCommDeviceNoText);
        return;
    }
    // A listening link starts its attempts when the terminal connects. A serial port or a
    // client that could not be set up still runs them: they find no link and end in the
    // failure text.
    if (linkType() != QLatin1String("2")) {
        // The first attempt comes 100 ms after the open; tmrConnChk_Timer then stretches the
        // interval.
        tmrConnChk.setInterval(100);
        tmrConnChk.start();
    }
}

void SettingsExchange::onLinkUp()
{
    // For a listening link, this is where the attempts start, once the terminal has connected.
    if (linkType() == QLatin1String("2")) {
        tmrConnChk.setInterval(100);
        tmrConnChk.start();
    }
}

void SettingsExchange::tmrConnChk_Timer()
{
    // Attempts go out at about 100, 500, 900, 1300 and 1700 ms. The sixth tick, near 2100 ms,
    // stops the timer and shows the failure text unless a connect reply has stopped it first.
    tmrConnChk.setInterval(400);
    ++attempts_;
    if (attempts_ <= 5) {
        CommConnect();
        return;
    }
    tmrConnChk.stop();
    view_.setLine(SettingsExchangeView::Status, kCommConnectFailedText);
}

void SettingsExchange::tmrVersion_Timer()
{
    tmrVersion.stop();
    CommVersionChk();
}

// The timer keeps repeating, so the disconnect command goes out every 300 ms until the timer is
// stopped.
void SettingsExchange::tmrDisconnChk_Timer() { CommDisconnect(); }

// --- Commands -----------------------------------------------------------------------------

bool SettingsExchange::sendCommand(const QByteArray& frame, const QString& logText)
{
    // send() forgets the collected bytes first (CommBuffInit) and writes only on a link that is up.
    if (!link_.send(frame))
        return false;
    // Only a frame that was actually written is logged, so a failed send leaves no "Send" entry.
    core::WriteCommLog(kSend, termCode(), logText);
    return true;
}

void SettingsExchange::CommConnect()
{
    // Only the connect, disconnect and program-mode commands carry the link's device number; the
    // other commands are built without it.
    sendCommand(toQt(proto::ascii::netOn(link_.device())), QStringLiteral("Comm Connect Click"));
}

void SettingsExchange::CommDisconnect()
{
    sendCommand(toQt(proto::ascii::netOff(link_.device())), QStringLiteral("Comm Disconnect Click"));
}

void SettingsExchange::CommPGMode()
{
    sendCommand(toQt(proto::ascii::netProgram(link_.device())), QStringLiteral("Comm PGMode Click"));
}

void SettingsExchange::CommCfgRead() { sendCommand(toQt(proto::ascii::configRead()), QStringLiteral("Comm CfgRead Click")); }

void SettingsExchange::CommVersionChk()
{
    sendCommand(toQt(proto::ascii::versionRequest()), QStringLiteral("Comm VersionChk Click"));
}

void SettingsExchange::CommTimeRead() { sendCommand(toQt(proto::ascii::clockRead()), QStringLiteral("Comm TimeRead Click")); }

void SettingsExchange::CommTimeSet()
{
    // The terminal is set to the PC clock as read at the moment the command is built, in BCD.
    sendCommand(toQt(proto::ascii::clockWrite(proto::BcdClock::from(civilNow()))), QStringLiteral("Comm TimeSet Click"));
}

void SettingsExchange::CommCfgWrite()
{
    // A failed read is logged under the receive function's name. Any result other than exactly one
    // row sends nothing, and no status text is shown.
    const TermCfgRowRead r = ReadTermCfgRow(core::G().gCommTermCode);
    if (r.result == TermCfgRowRead::Result::Failed) {
        core::WriteErrLog(kCommWindow, kFrameEnd, r.errorNumber, r.error);
        return;
    }
    if (r.result != TermCfgRowRead::Result::One)
        return;
    sendCommand(toQt(proto::AsciiConfigBlock::build(r.row).writeFrame()), QStringLiteral("Comm CfgWrite Click"));
}

void SettingsExchange::CommBuffInit() { link_.clearReceived(); }

// --- Receiving ----------------------------------------------------------------------------

void SettingsExchange::dropShortReply(const QByteArray& frame, const QString& why)
{
    // Only the first 16 bytes go into the log as hex, together with the full length.
    core::WriteErrLog(kCommWindow, kFrameEnd, kLinkFailure,
                      QStringLiteral("%1 (%2 bytes): %3").arg(why).arg(frame.size()).arg(hexDump(frame.left(16))));
}

void SettingsExchange::TimerRcvEnd_Timer(const QByteArray& frame)
{
    if (frame.isEmpty())
        return;
    // A frame whose first byte is 0 is taken as "no signal", not as a reply.
    if (byteAt(frame, 0) == 0) {
        view_.setLine(SettingsExchangeView::Status, kCommNoSignalText);
        return;
    }
    // Two bytes or fewer cannot hold a CRC, so the frame is logged and dropped before the CRC
    // check; for example, a 2-byte frame never reaches crcOk.
    if (frame.size() <= 2) {
        dropShortReply(frame, QStringLiteral("frame too short for its CRC"));
        return;
    }
    // A CRC mismatch only changes the status line; the frame is neither logged nor processed.
    if (!proto::AsciiCommandFrame::crcOk(view(frame))) {
        view_.setLine(SettingsExchangeView::Status, kCommCrcErrorText);
        return;
    }
    CommRcvProc(frame);
}

void SettingsExchange::logRcv(const QString& text) { core::WriteCommLog(kRcv, termCode(), text); }

void SettingsExchange::startDisconnect()
{
    // A timer that is already running is left alone, so a repeated trigger does not push the next
    // disconnect back by 300 ms.
    if (!tmrDisconnChk.isActive())
        tmrDisconnChk.start();
}

void SettingsExchange::runJob()
{
    // A job name that is not listed, the empty one included, sends nothing after the connect, and
    // the link stays connected.
    const QString& job = core::G().gCommJob;
    if (job == QLatin1String("CfgRead"))
        CommCfgRead();
    else if (job == QLatin1String("CfgWrite"))
        CommCfgWrite();
    else if (job == QLatin1String("PGMode"))
        CommPGMode();
    else if (job == QLatin1String("TimeRead"))
        CommTimeRead();
    else if (job == QLatin1String("TimeSet"))
        CommTimeSet();
}

void SettingsExchange::CommRcvProc(const QByteArray& frame)
{
    using proto::ascii::ReplyKind;
    const proto::ByteView bytes = view(frame);
    switch (proto::ascii::classifyReply(bytes)) {
    case ReplyKind::TooShort:
        dropShortReply(frame, QStringLiteral("reply shorter than the bytes it is read by"));
        return;
    case ReplyKind::ConnectOk: {
        logRcv(QStringLiteral("Comm Connect OK"));
        tmrConnChk.stop();
        // Byte 6 of the connect reply is the device number the terminal reports.
        const quint8 device = byteAt(frame, 6);
        if (device == deviceNo_) {
            view_.setLine(SettingsExchangeView::Status, kCommConnectedText);
        } else {
            view_.setLine(SettingsExchangeView::Terminal, view_.line(SettingsExchangeView::Status).trimmed()
                                                              + QStringLiteral("     기기번호 = ") + QString::number(device));
            view_.setLine(SettingsExchangeView::Status, kCommDeviceNoText);
        }
        // The job runs even when the device numbers differ; the mismatch is only shown.
        runJob();
        return;
    }
    case ReplyKind::DisconnectOk:
        logRcv(QStringLiteral("Comm Disconnect OK"));
        view_.setLine(SettingsExchangeView::Status, kCommDisconnectedText);
        // The disconnect reply is the normal end of every job, and it closes the window.
        view_.closeWindow();
        return;
    case ReplyKind::NetUnknown: logRcv(QStringLiteral("Comm Connect 알수없는 응답내용")); return;
    case ReplyKind::ConfigWritten:
        logRcv(QStringLiteral("Comm Config Write OK"));
        view_.setLine(SettingsExchangeView::Status, kCommCfgWrittenText);
        startDisconnect();
        return;
    case ReplyKind::ConfigRead: {
        logRcv(QStringLiteral("Comm Config Read OK"));
        view_.setLine(SettingsExchangeView::Status, kCommCfgReadText);
        // User_SigCfgData may create and show another window. The pointer and flag check keep the
        // 300 ms version request from starting on an object that was deleted or unloaded during
        // that call.
        const QPointer<SettingsExchange> self(this);
        User_SigCfgData(frame);
        if (self && !unloaded_)
            tmrVersion.start();
        return;
    }
    case ReplyKind::ConfigUnknown: logRcv(QStringLiteral("Comm Config 알수없는 응답내용")); return;
    case ReplyKind::Version: {
        logRcv(QStringLiteral("Comm Version Check"));
        const auto v = proto::ascii::parseVersionReply(bytes);
        // The version and date are read as Latin-1 and trimmed. The line is shown only in a notice
        // window that is already open, because none is created here.
        const QString text = QStringLiteral("버전:") + QString::fromLatin1(v->version).trimmed()
                           + QStringLiteral("   Date:") + QString::fromLatin1(v->date).trimmed();
        if (ConfigNoticeView* notice = noticeWindow(false))
            notice->setVersionLine(text);
        // The version reply ends a config read, so the disconnect starts here.
        startDisconnect();
        return;
    }
    case ReplyKind::AppOther: return;
    case ReplyKind::ClockRead:
        logRcv(QStringLiteral("Comm Time Read"));
        // Bytes 6 to 11 are year, month, day, hour, minute and second in BCD, printed digit for
        // digit; for example 0x12 at byte 9 shows as hour 12.
        view_.setLine(SettingsExchangeView::Status,
                      QStringLiteral("현재 단말기 시각   [20") + hex2(byteAt(frame, 6)) + QLatin1Char('-') + hex2(byteAt(frame, 7))
                          + QLatin1Char('-') + hex2(byteAt(frame, 8)) + QStringLiteral("   ") + hex2(byteAt(frame, 9))
                          + QLatin1Char(':') + hex2(byteAt(frame, 10)) + QLatin1Char(':') + hex2(byteAt(frame, 11))
                          + QLatin1Char(']'));
        return;
    case ReplyKind::ClockWritten:
        logRcv(QStringLiteral("Comm Time Write"));
        // Unlike a config write, a clock write does not start the disconnect; the button or the
        // window does that.
        view_.setLine(SettingsExchangeView::Status, kCommTimeSetText);
        return;
    case ReplyKind::ClockUnknown: logRcv(QStringLiteral("Comm Clock 알수없는 응답내용")); return;
    case ReplyKind::OtherGroup: return;
    }
}

ConfigNoticeView* SettingsExchange::noticeWindow(bool create) const
{
    // An already loaded window is reused. The cast yields nullptr when the window is missing or
    // does not implement ConfigNoticeView.
    QWidget* w = core::loadedWindow(kCfgNoticeWindow);
    if (!w && create)
        w = core::createWindow(kCfgNoticeWindow);
    return dynamic_cast<ConfigNoticeView*>(w);
}

void SettingsExchange::User_SigCfgData(const QByteArray& frame)
{
    // A reply that is too short is still shown: each missing control is logged separately and the
    // decoded values are displayed.
    const proto::DecodedConfig config = proto::decodeConfigReply(view(frame));
    for (const QString& name : missingFields(config))
        core::WriteErrLog(kCommWindow, kSigCfgData, kLinkFailure,
                          QStringLiteral("reply of %1 bytes ends before %2").arg(frame.size()).arg(name));
    ConfigNoticeView* notice = noticeWindow(true);
    // Without a notice window, nothing is displayed, but the caller still goes on to the version
    // request.
    if (!notice)
        return;
    notice->showConfig(field(termInfo_, 1) + QStringLiteral(" [") + field(termInfo_, 2) + QLatin1Char(']'), config);
    core::ShowChildForm(kCfgNoticeWindow);
}

// --- Link events --------------------------------------------------------------------------

void SettingsExchange::onOverflow() { view_.setLine(SettingsExchangeView::Status, kCommOverflowText); }

void SettingsExchange::onFailed()
{
    // Any failure the link reports ends the job: a message box is shown and the window closes.
    core::showInfo(kSerialErrorText, kCommErrorTitle);
    view_.closeWindow();
}

} // namespace links
