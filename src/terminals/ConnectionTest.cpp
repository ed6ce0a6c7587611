/*
 * Runs one connection test per start call over a links::JobLink. start picks a link or reuses one
 * and arms a time-out. The link's path then decides whether the first command goes out at once,
 * after a 100 ms single-shot timer, or when the link's linkUp signal arrives. ASCII-family
 * terminals go through NET_ON, its reply, the version request, its reply, and then NET_XX, whose
 * reply ends the test. Byte-family terminals send one version request, and its reply ends the
 * test. running_ makes late replies and late link-ups do nothing, and version_, date_ and
 * versionCame_ carry the answer from the reply to finish.
 */
#include "terminals/ConnectionTest.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Text.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"
#include "terminals/TerminalRegister.h"

namespace terminals {

namespace {

// Direction tags written into the communication log beside the terminal code.
const QString kRcv = QStringLiteral("Rcv");
const QString kSend = QStringLiteral("Send");

// The leading whole number of a text ("12x" gives 12), 0 when there is none.
int leadingNumber(const QString& text)
{
    // Digits are added one at a time, so "12x" stops at 'x' with 12. Once n passes 100000 no more
    // digits are read, which keeps long digit runs from overflowing int.
    int n = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || n > 100000)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace

ConnectionTest::ConnectionTest(const QString& owner, QObject* parent) : QObject(parent), link_(owner, this)
{
    // Both timers fire once, 100 ms after start(). Each first command is therefore sent from the
    // event loop rather than inside the call that armed it.
    for (QTimer* t : {&tmrConnChk, &tmrVerChk}) {
        t->setSingleShot(true);
        t->setInterval(100);
    }
    connect(&tmrConnChk, &QTimer::timeout, this, &ConnectionTest::tmrConnChk_Timer);
    connect(&tmrVerChk, &QTimer::timeout, this, &ConnectionTest::tmrVerChk_Timer);
    connect(&link_, &links::JobLink::linkUp, this, &ConnectionTest::linkUp);
    connect(&link_, &links::JobLink::timedOut, this, &ConnectionTest::timedOut);
    connect(&link_, &links::JobLink::failed, this, &ConnectionTest::portFailed);
    // The family is read from termInfo_ when each frame arrives, so replies follow the terminal
    // chosen by the latest start().
    connect(&link_, &links::JobLink::frameReceived, this, [this](const QByteArray& frame) {
        if (byteFamily())
            MainSockRcvProc(frame);
        else
            TestRcvProc(frame);
    });
}

// Going through end() closes the link and stops the timers even when the window is destroyed
// mid-test.
ConnectionTest::~ConnectionTest() { end(); }

int ConnectionTest::TimerRcvEndInterval(const QString& sigTime)
{
    // Compared as texts, as the settings row has always been read: "10" lies between "1" and "9".
    if (sigTime == QLatin1String("0") || sigTime < QLatin1String("1") || sigTime > QLatin1String("9"))
        return 2;
    // Only texts from "1" up to "9" in text order get here. "5" gives 250 and "10" gives 500;
    // "12x" stops at the 'x' and gives 600.
    return leadingNumber(sigTime) * 50;
}

bool ConnectionTest::versionTexts(const QByteArray& frame, QString* version, QString* date)
{
    // The parse fails on any frame that is not a version reply, and the caller then keeps waiting.
    const auto reply = proto::VersionReply::parse(links::view(frame));
    if (!reply)
        return false;
    *version = QStringLiteral("Ver ") + QString::fromStdString(reply->linkVersionText()) + QStringLiteral(" (KX1")
             + QLatin1Char(reply->fingerModule) + QLatin1Char(')');
    *date = QString::fromStdString(reply->dateText());
    return true;
}

QString ConnectionTest::resultText(const QString& version, const QString& date)
{
    // Both parts are trimmed, so padding inside the reply does not shift the layout of the
    // message.
    return QStringLiteral("통신연결 Test 작업이 정상적으로 확인되었습니다.\r\n\r\n       ") + version.trimmed()
         + QStringLiteral("   Date : ") + date.trimmed();
}

// --- State ------------------------------------------------------------------------------------

bool ConnectionTest::byteFamily() const
{
    // Field 3 of the terminal record holds the family; "3" or "4" means the byte commands.
    const QString kind = core::GetField(termInfo_, 3).trimmed();
    return kind == QLatin1String("3") || kind == QLatin1String("4");
}

bool ConnectionTest::ownLink() const
{
    const auto p = link_.path();
    return p == links::JobLink::Path::OwnSerial || p == links::JobLink::Path::OwnClient
        || p == links::JobLink::Path::OwnServer;
}

QString ConnectionTest::termCode() const { return core::GetField(termInfo_, 1).trimmed(); }

int ConnectionTest::TestLinkIndex() const { return link_.linkIndex(); }

void ConnectionTest::setRunning(bool running)
{
    // The signal is emitted only on a real change, so end() can run again after finish or a
    // time-out without hiding the notice twice.
    if (running_ == running)
        return;
    running_ = running;
    emit noticeChanged(running);
}

// --- Set-up and end -----------------------------------------------------------------------------

void ConnectionTest::start(const QString& code)
{
    // An empty code (the list has no terminal) or a missing work right leaves any running test as
    // it is.
    if (code.trimmed().isEmpty() || !core::requireRight(core::Need::Work))
        return;
    tmrConnChk.stop();
    tmrVerChk.stop();
    // The answers of an earlier test are cleared before a new one, because the ASCII version reply
    // appends to them.
    version_.clear();
    date_.clear();
    versionCame_ = false;

    bool ok = true;
    const QString info = core::GetTermInfo(code, &ok);
    if (!ok)
        core::WriteErrLog(kRegisterName, QStringLiteral("SScmdRmt"), core::kUnnumberedError,
                          QStringLiteral("단말기정보: ") + code);
    const QString type = core::GetField(info, 4).trimmed();
    // Field 4 must be "0", "1" or "2". Anything else stops the test, forgets the terminal and asks
    // the window to close.
    if (type != QLatin1String("0") && type != QLatin1String("1") && type != QLatin1String("2")) {
        end();
        termInfo_.clear();
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        emit closeRequested();
        return;
    }
    // An own link of the same terminal that is still up is used as it is.
    const bool reuse = ownLink() && link_.isUp() && termInfo_ == info;
    termInfo_ = info;
    // The quiet time is three frame ends. A signal time of "5" gives 3 × 250 = 750 ms.
    const int quietMs = 3 * TimerRcvEndInterval(core::GetTermSigTime(code).trimmed());

    if (reuse) {
        link_.setQuietTime(quietMs);
    } else {
        links::JobLinkSettings s;
        s.family = byteFamily() ? links::LinkFamily::Byte : links::LinkFamily::Ascii;
        s.baud = 38400;
        s.quietMs = quietMs;
        // At most 400 bytes wait for one reply; the 401st empties the buffer.
        s.capacity = 400;
        // Busy, DeviceNo and NoLink leave the notice hidden and no time-out armed.
        switch (link_.open(info, s)) {
        case links::JobLink::Opened::Busy:
            core::showCritical(links::kTerminalBusyText, links::kTerminalBusyTitle);
            return;
        case links::JobLink::Opened::DeviceNo:
            return; // the link has told why
        case links::JobLink::Opened::NoLink:
            core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
            emit closeRequested();
            return;
        case links::JobLink::Opened::Failed:
        case links::JobLink::Opened::Ok:
            // A link that did not come up ends with the time-out, as a silent one does.
            break;
        }
    }
    path_ = link_.path();
    setRunning(true);
    // Field 4 "0" gets 3 s to finish, and "1" or "2" gets 5 s.
    link_.startTimeout(type == QLatin1String("0") ? 3000 : 5000);
    switch (link_.path()) {
    case links::JobLink::Path::SharedLink:
    case links::JobLink::Path::MainSerial:
        // A shared or main-window serial path is already up, so only the version request is sent.
        tmrVerChk.start();
        break;
    case links::JobLink::Path::OwnSerial:
        linkUp();
        break;
    case links::JobLink::Path::OwnClient:
        // The first command follows the connect; a socket still connected sends at once.
        if (link_.isUp())
            linkUp();
        break;
    case links::JobLink::Path::OwnServer:
        // The first command follows the terminal's connection.
        if (link_.isUp())
            linkUp();
        break;
    case links::JobLink::Path::None:
        break;
    }
}

void ConnectionTest::linkUp()
{
    // A link that comes up after the test ended or timed out sends nothing.
    if (!running_)
        return;
    if (byteFamily())
        tmrVerChk.start();
    else
        tmrConnChk.start();
}

void ConnectionTest::end()
{
    tmrConnChk.stop();
    tmrVerChk.stop();
    // Closing comes before setRunning(false), so the notice hides only after the link is released.
    link_.close();
    setRunning(false);
}

void ConnectionTest::finish(bool showResult)
{
    end();
    // With showResult false the test still ends, but no message appears.
    if (showResult)
        core::showInfo(resultText(version_, date_), kTestOkTitle);
}

void ConnectionTest::timedOut()
{
    tmrConnChk.stop();
    tmrVerChk.stop();
    setRunning(false);
    // The time-out path shows the failure message but, unlike finish, calls neither end() nor
    // link_.close().
    core::showCritical(kTestFailedText, kTestFailedTitle);
}

void ConnectionTest::portFailed()
{
    tmrConnChk.stop();
    tmrVerChk.stop();
    setRunning(false);
    // The main window reports a failure of its own port itself.
    if (path_ != links::JobLink::Path::OwnSerial)
        return;
    core::showInfo(links::kSerialErrorText, kPortFailedTitle);
    emit closeRequested();
}

// --- Commands ------------------------------------------------------------------------------------

void ConnectionTest::tmrConnChk_Timer()
{
    // The timer is single-shot, so stopping it here only guards a direct call from tests.
    tmrConnChk.stop();
    UserConnectSend();
}

void ConnectionTest::tmrVerChk_Timer()
{
    tmrVerChk.stop();
    UserVersionSend();
}

void ConnectionTest::sendAscii(const QByteArray& frame, const QString& logText)
{
    // The ASCII commands go out only on a link of the test's own.
    if (termInfo_.isEmpty() || byteFamily() || !ownLink())
        return;
    // Only a frame the link accepted is logged as sent.
    if (link_.send(frame))
        core::WriteCommLog(kSend, termCode(), logText);
}

void ConnectionTest::UserConnectSend() { sendAscii(links::toQt(proto::ascii::netOn(link_.device())), QStringLiteral("User Connect Click")); }

void ConnectionTest::UserDisconnectSend()
{
    sendAscii(links::toQt(proto::ascii::netOff(link_.device())), QStringLiteral("User Disconnect Click"));
}

void ConnectionTest::UserVersionSend()
{
    if (termInfo_.isEmpty())
        return;
    if (!byteFamily()) {
        // The ASCII version request goes through sendAscii and so needs the test's own link. The
        // byte request below is sent on whatever path the link has, shared ones included.
        sendAscii(links::toQt(proto::ascii::versionRequest()), QStringLiteral("User VersionChk Click"));
        return;
    }
    if (link_.send(links::toQt(proto::versionRequest(link_.device()))))
        core::WriteCommLog(kSend, termCode(), QStringLiteral("User VersionChk Click"));
}

// --- Replies --------------------------------------------------------------------------------------

void ConnectionTest::MainSockRcvProc(const QByteArray& frame)
{
    // A byte frame with a bad CRC is dropped silently, and the time-out still runs.
    if (!proto::ByteCommandFrame::crcOk(links::view(frame)))
        return;
    TestVersionProc(frame);
}

void ConnectionTest::TestVersionProc(const QByteArray& frame)
{
    QString version;
    QString date;
    // After the test has ended, a version reply shows nothing and leaves the stored answers
    // untouched.
    if (!running_ || !versionTexts(frame, &version, &date))
        return;
    core::WriteCommLog(kRcv, termCode(), QStringLiteral("User Version Check"));
    version_ = version;
    date_ = date;
    versionCame_ = true;
    // The time-out is stopped before finish, so it cannot report a failure after the result.
    link_.stopTimeout();
    finish(true);
}

void ConnectionTest::TestRcvProc(const QByteArray& frame)
{
    const proto::ByteView bytes = links::view(frame);
    // Frames under two bytes, or with a bad CRC, are ignored before classification.
    if (frame.size() < 2 || !proto::AsciiCommandFrame::crcOk(bytes))
        return;
    using Kind = proto::ascii::ReplyKind;
    switch (proto::ascii::classifyReply(bytes)) {
    case Kind::TooShort:
        core::WriteErrLog(kRegisterName, QStringLiteral("TimerRcvEnd_Timer"), core::kUnnumberedError,
                          QStringLiteral("짧은 응답: ") + links::hexDump(frame));
        return;
    case Kind::ConnectOk:
        core::WriteCommLog(kRcv, termCode(), QStringLiteral("FNG Connect OK"));
        // Stopping the time-out here means the rest of the exchange has no time limit.
        link_.stopTimeout();
        UserVersionSend();
        return;
    case Kind::DisconnectOk:
        core::WriteCommLog(kRcv, termCode(), QStringLiteral("FNG Disconnect OK"));
        link_.stopTimeout();
        // The result is shown only if a version reply arrived before the disconnect. A disconnect
        // reply alone just ends the test.
        finish(versionCame_);
        return;
    case Kind::NetUnknown:
        core::WriteCommLog(kRcv, termCode(), QStringLiteral("FNG Connect 알수없는 응답내용"));
        return;
    case Kind::Version:
        if (const auto v = proto::ascii::parseVersionReply(bytes)) {
            core::WriteCommLog(kRcv, termCode(), QStringLiteral("User Version Check"));
            version_ += QString::fromLatin1(v->version.data(), qsizetype(v->version.size()));
            date_ += QString::fromLatin1(v->date.data(), qsizetype(v->date.size()));
            versionCame_ = true;
            // The disconnect reply, not this one, is what ends the test and shows the result.
            UserDisconnectSend();
        }
        return;
    default:
        return;
    }
}

} // namespace terminals
