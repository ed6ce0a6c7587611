/*
 * Runs the registration tab's job link. User_CommOpen opens the JobLink for the terminal described
 * by mTermInfo, arms the connection watchdog and the progress bar, and jobStart routes mJobName to
 * a step of RegSteps. Received frames go to User_DataProcKX1 for the byte family, or through CRC
 * checks to User_DataProc for ASCII; during a user read stream, 274-byte pages are appended to a
 * file instead. A send queue paces mSendList with a precise single-shot timer. endJob stops every
 * timer, clears the job's state, closes the link and advances epoch_, and each handler holds a
 * Change so the window hears changed() once per outermost event.
 */
#include "registration/RegEngine.h"
#include "registration/RegisterNames.h"

#include "core/Install.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/State.h"
#include "core/Cp949.h"
#include "core/Text.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/RegRequests.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/Frames.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <chrono>
#include <exception>

namespace users {

namespace {

const QString& kWindow = kRegisterWindowName;
const QString kSend = QStringLiteral("Send");
const QString kRcv = QStringLiteral("Rcv");

constexpr int kSerialTimeoutMs = 3000;
constexpr int kNetTimeoutMs = 5000;
constexpr int kBarTickMs = 100;
constexpr int kFirstVersionTickMs = 200;
constexpr int kVersionTickMs = 500;
constexpr int kDisconnectDelayMs = 300;
// Each page of a streamed user read is exactly this many bytes; frameEnd treats a frame of this
// size during a stream as a page.
constexpr int kStreamPageSize = 274;
// A configuration read whose answers the main window finds broken is asked again this often.
constexpr int kConfigAsksAgain = 3;

// Fields of mTermInfo are read trimmed: field 1 is the terminal code, 3 the kind ("3" or "4" for
// the byte family), and 4 the link type ("0" serial, "1", "2").
QString field(const QString& record, int n) { return core::GetField(record, n).trimmed(); }

QByteArray q(const proto::Bytes& b) { return links::toQt(b); }

} // namespace

// Tells the window once, when the outermost handler of an event has finished.
class RegEngine::Change {
public:
    // Nested handlers only raise the depth; the counter lives on the engine and is shared by every
    // Change alive.
    explicit Change(RegEngine* e) : e_(e) { ++e_->changeDepth_; }
    ~Change()
    {
        if (e_ && --e_->changeDepth_ == 0)
            emit e_->changed();
    }

private:
    // A QPointer, so if a handler destroys the engine, the destructor finds null and emits
    // nothing.
    QPointer<RegEngine> e_;
};

RegEngine::RegEngine(const QString& owner, RegSteps& steps, QObject* parent)
    : QObject(parent), steps_(steps), link_(owner), owner_(owner)
{
    mFNGTemplates = QStringList(11, QString());
    // The receive buffer starts as 501 zero bytes, the same state User_BuffInitReg restores.
    mRcvBuf = QByteArray(501, '\0');
    // Every timer is off until a step of the job starts it.
    struct T {
        QTimer* timer;
        int ms;
        bool single;
        void (RegEngine::*tick)();
    };
    // Intervals are in milliseconds. tmrVer and the two bar timers repeat; every other timer fires
    // once and is restarted by its step.
    const T timers[] = {
        {&tmrConnChk, 300, true, &RegEngine::tmrConnChk_Timer},
        {&tmrConnCheck, kNetTimeoutMs, true, &RegEngine::tmrConnCheck_Timer},
        {&tmrReplyChk, kNetTimeoutMs, true, &RegEngine::tmrReplyChk_Timer},
        {&tmrDisconn, kDisconnectDelayMs, true, &RegEngine::tmrDisconn_Timer},
        {&tmrClosing, kNetTimeoutMs, true, &RegEngine::tmrClosing_Timer},
        {&tmrVer, kFirstVersionTickMs, false, &RegEngine::tmrVer_Timer},
        {&tmrConnpgb, kBarTickMs, false, &RegEngine::tmrConnpgb_Timer},
        {&tmrConnCfgpgb, kBarTickMs, false, &RegEngine::tmrConnCfgpgb_Timer},
        {&tmr00543, 3000, true, &RegEngine::tmr00543_Timer},
        {&tmrKX1Memory, 50, true, &RegEngine::tmrKX1Memory_Timer},
        {&tmrKX1CommFNGRead, 20, true, &RegEngine::tmrKX1CommFNGRead_Timer},
        {&tmrKX1FNGReadOne, 100, true, &RegEngine::tmrKX1FNGReadOne_Timer},
    };
    for (const T& t : timers) {
        t.timer->setInterval(t.ms);
        t.timer->setSingleShot(t.single);
        connect(t.timer, &QTimer::timeout, this, t.tick);
    }
    // setSendTick keeps sendTickMs_ in step with the timer's interval, and startSendTick computes
    // each start from it.
    setSendTick(10);
    tmrSndData.setSingleShot(true);
    // The queue's pace is this tick: a coarse timer may fire a millisecond late on every entry
    // of a transfer of thousands.
    tmrSndData.setTimerType(Qt::PreciseTimer);
    // An empty function selects the steady-clock default in setPaceClock; a test can pass its own
    // clock.
    setPaceClock({});
    tmrSndDataChk.setInterval(3000);
    tmrSndDataChk.setSingleShot(true);
    connect(&tmrSndData, &QTimer::timeout, this, [this] {
        Change c(this);
        steps_.tmrSndData_Timer();
    });
    connect(&tmrSndDataChk, &QTimer::timeout, this, [this] {
        Change c(this);
        steps_.tmrSndDataChk_Timer();
    });

    // Byte-family frames go straight to the byte reply path. ASCII frames go through frameEnd,
    // which also handles stream pages and empty frames.
    connect(&link_, &links::JobLink::frameReceived, this, [this](const QByteArray& frame) {
        if (byteFamily())
            MainSockRcvProcRegCfg(frame);
        else
            frameEnd(frame);
    });
    connect(&link_, &links::JobLink::badFrame, this, [this](const QByteArray& frame) {
        Change c(this);
        if (frame.isEmpty()) {
            // The main window found a frame of the claimed link bad: the configuration tab asks
            // again.
            askConfigAgain();
            return;
        }
        logBadFrame(frame);
        display.ctTextLabel8 = QStringLiteral("CRC Error");
    });
    connect(&link_, &links::JobLink::linkUp, this, [this] { linkUp(); });
    connect(&link_, &links::JobLink::linkDown, this, [this] {
        // A terminal that closes the link after NET_XX has ended the job.
        if (tmrClosing.isActive()) {
            Change c(this);
            endJob();
        }
    });
    // An overflow during a fingerprint read skips to the next card instead of ending the job.
    connect(&link_, &links::JobLink::overflow, this, [this] {
        Change c(this);
        display.ctTextMsg = regtext::kOverflow;
        if (fingerReadUnderWay())
            steps_.User_FNGReadNext(mFNGReadScope);
    });
    connect(&link_, &links::JobLink::failed, this, [this] { receiveFailure(); });
}

RegEngine::~RegEngine() { link_.close(); }

// --- Helpers ---------------------------------------------------------------------------------

bool RegEngine::byteFamily() const
{
    // Kinds "3" and "4" are the byte family; any other kind, including an empty field, is ASCII.
    const QString kind = field(mTermInfo, 3);
    return kind == QLatin1String("3") || kind == QLatin1String("4");
}

QString RegEngine::termCode() const { return field(mTermInfo, 1); }

QString RegEngine::regTermCode() const
{
    // The tab's own terminal selection wins; an empty one falls back to the terminal code in
    // mTermInfo.
    const QString code = steps_.cboTermCode(0).trimmed();
    return code.isEmpty() ? termCode() : code;
}

bool RegEngine::serialLink() const { return field(mTermInfo, 4) == QLatin1String("0"); }

// 3000 ms on a serial link (type "0"), 5000 ms on any other.
int RegEngine::connectTimeoutMs() const { return serialLink() ? kSerialTimeoutMs : kNetTimeoutMs; }

bool RegEngine::asciiLinkUp() const { return !byteFamily() && link_.isUp(); }

void RegEngine::log(const QString& text) const { core::WriteCommLog(kRcv, termCode(), text); }

QString RegEngine::userName(const QString& card) const { return core::GetCardUserName(card).trimmed(); }

// Both must hold: an index of 0 or more and a non-blank scope. endJob and giveUp reset them to -1
// and empty.
bool RegEngine::fingerReadUnderWay() const { return mFNGReadIndex >= 0 && !mFNGReadScope.trimmed().isEmpty(); }

bool RegEngine::sendFrame(const QByteArray& frame, const QString& logText)
{
    // A link that is down, or one that refuses the frame, returns false and writes no log line.
    if (!link_.isUp() || !link_.send(frame))
        return false;
    core::WriteCommLog(kSend, termCode(), logText);
    return true;
}

bool RegEngine::sendAwaited(const QByteArray& frame, const QString& logText, const QString& failText)
{
    const bool sent = sendFrame(frame, logText);
    // Outside an open job the frame goes out unwatched. While tmrConnCheck still runs it covers
    // the reply as well, so tmrReplyChk is not started, but awaitedFail_ is set for whichever
    // timer fires.
    if (!jobOpen())
        return sent;
    awaitedFail_ = failText;
    if (!tmrConnCheck.isActive())
        tmrReplyChk.start(connectTimeoutMs());
    return sent;
}

void RegEngine::replyCame()
{
    tmrReplyChk.stop();
    awaitedFail_.clear();
}

void RegEngine::askConfigAgain()
{
    // Only while the current tab is index 2; on any other tab a broken answer is ignored.
    if (steps_.currentTab() != 2)
        return;
    // With kConfigAsksAgain at 3, askedAgain_ goes 1, 2, 3 asking again each time, and the fourth
    // broken answer ends the read.
    if (++askedAgain_ > kConfigAsksAgain) {
        // Every answer comes broken: the read is given up, and the message line says so.
        endJob();
        display.ctTextMsg = regtext::kReadAgain;
        return;
    }
    // The flag is held only around C1Tab_ReCall, so a User_CommOpen reached from the recall keeps
    // the count instead of zeroing it.
    askingAgain_ = true;
    steps_.C1Tab_ReCall();
    askingAgain_ = false;
}

// --- The job link ----------------------------------------------------------------------------

void RegEngine::User_CommOpen()
{
    Change c(this);
    // Whatever the window held for an earlier job is let go first.
    link_.close();
    tmrClosing.stop();
    pgSent_ = false;
    readErrors_ = 0;
    eraseFailures_ = 0;
    startedJob_ = false;
    failText_.reset();
    tmrReplyChk.stop();
    awaitedFail_.clear();
    // A read asked again for a broken frame counts on; a job the operator starts counts afresh.
    if (!askingAgain_)
        askedAgain_ = 0;

    // Only link types "0", "1" and "2" open a job; any other ends it at once.
    const QString type = field(mTermInfo, 4);
    if (type != QLatin1String("0") && type != QLatin1String("1") && type != QLatin1String("2")) {
        endJob();
        return;
    }
    links::JobLinkSettings s;
    s.family = byteFamily() ? links::LinkFamily::Byte : links::LinkFamily::Ascii;
    s.baud = byteFamily() ? 115200 : 38400;
    // TimerRcvEnd ticks 2 ms for mRcvEndTicks 1 or above 10, 100 ms for 2 to 10; a frame ends
    // after mRcvEndTicks + 1 quiet ticks.
    const int tick = mRcvEndTicks >= 2 && mRcvEndTicks <= 10 ? 100 : 2;
    // For example, mRcvEndTicks 2 gives a 100 ms tick and a 300 ms quiet time; 11 gives 2 ms and
    // 24 ms; 0 gives 2 ms and 2 ms.
    s.quietMs = (mRcvEndTicks + 1) * tick;
    const links::JobLink::Opened opened = link_.open(mTermInfo, s);
    if (opened == links::JobLink::Opened::Busy) {
        endJob();
        core::showCritical(links::kTerminalBusyText, links::kTerminalBusyTitle);
        return;
    }
    // No link, or a device number that no frame carries (the link has said why): no job.
    if (opened == links::JobLink::Opened::NoLink || opened == links::JobLink::Opened::DeviceNo) {
        endJob();
        return;
    }
    mLinkIndex = link_.linkIndex();
    const bool serial = type == QLatin1String("0");
    mConnStep = 0;
    // The bar takes 30 ticks of 100 ms (3 s) on serial and 50 (5 s) otherwise, which matches
    // connectTimeoutMs.
    mConnSteps = serial ? 30 : 50;
    progressStart();

    // epoch_ is captured before the start steps. If jobStart or a synchronous step ends the job
    // (endJob increments epoch_), no watchdog or message is set for a job that is gone.
    const quint64 epoch = epoch_;
    if (byteFamily()) {
        if (link_.isUp())
            jobStart();
        // An own link of the byte family starts the job when it comes up (linkUp).
    } else if (serial) {
        // Serial ASCII sends NET_ON after 100 ms; a type "1" link, or one already up, sends it
        // after 300 ms.
        tmrConnChk.start(100);
    } else if (type == QLatin1String("1") || link_.isUp()) {
        tmrConnChk.start(300);
    }
    // A server waits for its terminal: the accept arms tmrConnChk.
    if (epoch != epoch_)
        return;
    tmrConnCheck.start(connectTimeoutMs());
    display.ctTextMsg = regtext::kPreparing;
}

bool RegEngine::openWorkLink(const QString& workName)
{
    Change c(this);
    // An open job reuses its link. Otherwise a byte-family link is opened just for this work, and
    // startedJob_ is set so that linkUp does not also run jobStart.
    if (!jobOpen()) {
        links::JobLinkSettings s;
        s.family = links::LinkFamily::Byte;
        s.baud = 115200;
        if (link_.open(mTermInfo, s) != links::JobLink::Opened::Ok) {
            link_.close();
            return false;
        }
        mLinkIndex = link_.linkIndex();
        startedJob_ = true;
    }
    mWorkName = workName;
    return true;
}

void RegEngine::linkUp()
{
    Change c(this);
    if (byteFamily()) {
        // startedJob_ prevents a second jobStart when User_CommOpen already started the job on a
        // link that was up.
        if (!startedJob_)
            jobStart();
        return;
    }
    // A listening link accepted its terminal: NET_ON follows.
    tmrConnChk.start(300);
}

void RegEngine::jobStart()
{
    startedJob_ = true;
    // Format and full registration both begin with the format step; an unknown job name starts
    // nothing here.
    if (mJobName == QStringLiteral("사용자포멧") || mJobName == QStringLiteral("사용자카드등록"))
        steps_.User_CommUserFormat();
    else if (mJobName == QStringLiteral("시간쓰기"))
        steps_.User_CommTimeWrite();
    else if (mJobName == QStringLiteral("환경쓰기"))
        steps_.User_SendCfgDataKX1();
    else if (mJobName == QStringLiteral("환경읽기"))
        steps_.User_CommCfgRead();
    else if (mJobName == QStringLiteral("지문정보개별읽기"))
        steps_.User_FNGRead1KX1();
    else if (mJobName == QStringLiteral("지문정보전체읽기"))
        steps_.User_FNGRead2();
    else if (mJobName == QStringLiteral("개별삭제")) {
        mWorkName = QStringLiteral("KX1개별삭제작업");
        steps_.User_ONEUserDeleteKX1();
    } else if (mJobName == QStringLiteral("버전확인")) {
        // The version check starts its retry count afresh and sends the first request after 200
        // ms.
        mRetryCount = 0;
        tmrVer.start(kFirstVersionTickMs);
    }
}

void RegEngine::progressStart()
{
    // The bar advances one step per tick; with 30 steps, each tick adds 1/30.
    display.barFraction = mConnSteps > 0 ? 1.0 / mConnSteps : 0;
    // Tab 1 uses the connection bar and locks the tab; every other tab uses the configuration bar.
    if (steps_.currentTab() == 1) {
        steps_.startTabLock();
        display.connBarShown = true;
        tmrConnpgb.start(kBarTickMs);
    } else {
        display.cfgBarShown = true;
        tmrConnCfgpgb.start(kBarTickMs);
    }
}

void RegEngine::hideBars()
{
    display.connBarShown = false;
    display.cfgBarShown = false;
}

void RegEngine::stopLinkTimers()
{
    tmrConnCheck.stop();
    tmrConnpgb.stop();
    tmrConnCfgpgb.stop();
}

void RegEngine::User_CommConnect()
{
    Change c(this);
    if (byteFamily())
        return; // a byte-family terminal knows no NET_ON
    const QByteArray frame = q(proto::ascii::netOn(proto::Byte(mDeviceNo)));
    User_BuffInitReg();
    const QString type = field(mTermInfo, 4);
    if (type == QLatin1String("0")) {
        // Sending pace is 10 ms on serial and 300 ms on sockets.
        setSendTick(10);
    } else if (type == QLatin1String("1") || type == QLatin1String("2")) {
        setSendTick(300);
        if (!link_.isUp()) {
            // Not connected yet: the next tick tries again.
            if (jobOpen())
                tmrConnChk.start(300);
            return;
        }
    } else {
        return;
    }
    sendFrame(frame, QStringLiteral("User Connect Click"));
}

void RegEngine::User_DisconnStart()
{
    Change c(this);
    if (byteFamily()) {
        // The byte family's link has no closing dialogue.
        endJob();
        return;
    }
    tmrDisconn.start(kDisconnectDelayMs);
}

void RegEngine::tmrDisconn_Timer()
{
    Change c(this);
    tmrDisconn.stop();
    if (byteFamily()) {
        endJob();
        return;
    }
    const QByteArray frame = q(proto::ascii::netOff(proto::Byte(mDeviceNo)));
    User_BuffInitReg();
    // If NET_XX cannot be sent, the job ends at once. Otherwise tmrClosing waits for the terminal
    // to drop the link (linkDown) or for its own time-out.
    if (sendFrame(frame, QStringLiteral("User Disconnect Click")))
        tmrClosing.start(connectTimeoutMs());
    else
        endJob();
}

void RegEngine::tmrClosing_Timer()
{
    Change c(this);
    // NET_PG that no answer confirmed has failed; a silent NET_XX ends a job whose work is done.
    const bool programMode = pgSent_;
    endJob();
    if (programMode)
        core::showCritical(regtext::kWatchdog, regtext::kWatchdogTitle);
}

void RegEngine::endJob()
{
    Change c(this);
    // The steps are told first, while mJobName, the send list and the send index still describe
    // the ending job.
    steps_.jobEnded();
    // A new epoch tells User_CommOpen, which captured the old one, that its job has ended.
    ++epoch_;
    for (QTimer* t : {&tmrConnChk, &tmrConnCheck, &tmrReplyChk, &tmrDisconn, &tmrClosing, &tmrVer, &tmrConnpgb,
                      &tmrConnCfgpgb, &tmr00543, &tmrKX1Memory, &tmrKX1CommFNGRead, &tmrKX1FNGReadOne, &tmrSndData,
                      &tmrSndDataChk})
        t->stop();
    awaitedFail_.clear();
    mJobName.clear();
    mWorkName.clear();
    mOneWork.clear();
    mFNGReadScope.clear();
    mFNGReadIndex = -1;
    mUserReadStream = false;
    pgSent_ = false;
    startedJob_ = false;
    readErrors_ = 0;
    eraseFailures_ = 0;
    failText_.reset();
    link_.close();
    mLinkIndex = links::kNoLink;
    hideBars();
    display.busyPointer = false;
}

void RegEngine::resetRegistrationJob()
{
    Change c(this);
    // Only the registration tab's per-job fields are cleared here; the link and the timers are
    // left as they are.
    if (mUserReadStream)
        stopUserReadStream();
    mOneDeleteHold = false;
    mFingerModel = false;
    mOneCard.clear();
    mFNGToSend = 0;
    mFNGSent = 0;
    mListRow = 0;
    mListTopRow = 0;
}

// Keeps the message line as it stands at the failure. showJobDone shows it in place of the done
// text until User_CommOpen or endJob resets it.
void RegEngine::jobFailed() { failText_ = display.ctTextMsg; }

void RegEngine::showJobDone()
{
    display.ctTextMsg = failText_ ? *failText_ : regtext::kJobDone;
}

// Unlike endJob, the link stays open so User_DisconnStart can still send NET_XX on the ASCII
// family, and the failure text stays for showJobDone.
void RegEngine::giveUp()
{
    jobFailed();
    mJobName.clear();
    mWorkName.clear();
    mOneWork.clear();
    mFNGReadScope.clear();
    mFNGReadIndex = -1;
    if (mUserReadStream)
        stopUserReadStream();
    User_DisconnStart();
}

void RegEngine::receiveFailure()
{
    Change c(this);
    // Only an ASCII socket link moves on to the next card; serial and byte-family links end the
    // job with a message.
    if (fingerReadUnderWay() && !serialLink() && !byteFamily()) {
        // A socket's failure during a fingerprint read goes on with the next card.
        steps_.User_FNGReadNext(mFNGReadScope);
        return;
    }
    endJob();
    core::showInfo(regtext::kCommError, regtext::kCommErrorTitle);
}

// --- Time-outs and watchdogs --------------------------------------------------------------------

void RegEngine::tmrConnChk_Timer()
{
    Change c(this);
    tmrConnChk.stop();
    User_CommConnect();
}

void RegEngine::tmrConnCheck_Timer()
{
    Change c(this);
    // Copied first because endJob clears awaitedFail_.
    const QString failed = awaitedFail_;
    display.barFraction = 1;
    endJob();
    if (!failed.isEmpty())
        display.ctTextMsg = failed;
    core::showCritical(regtext::kConnectFailed, regtext::kConnectFailedTitle);
}

void RegEngine::tmrReplyChk_Timer()
{
    Change c(this);
    // The terminal answered the link but not this request: the job ends, and what failed is said.
    const QString failed = awaitedFail_;
    endJob();
    if (!failed.isEmpty())
        display.ctTextMsg = failed;
    core::showCritical(regtext::kWatchdog, regtext::kWatchdogTitle);
}

void RegEngine::tmr00543_Timer()
{
    Change c(this);
    endJob();
    core::showCritical(regtext::kWatchdog, regtext::kWatchdogTitle);
}

void RegEngine::start00543Timer()
{
    core::G().gSignalRequest = false;
    tmr00543.start();
}

// --- Version, program mode, progress -------------------------------------------------------------

void RegEngine::User_CommVerRead()
{
    Change c(this);
    int interval = kVersionTickMs;
    if (byteFamily()) {
        sendFrame(q(proto::versionRequest(proto::Byte(mDeviceNo))), QStringLiteral("User VersionChk Click"));
    } else {
        User_BuffInitReg();
        sendFrame(q(proto::ascii::versionRequest()), QStringLiteral("User VersionChk Click"));
        // 신호처리시간 of one digit 1 to 9 stretches the wait: that many half seconds.
        const QString sig = core::GetTermSigTime(regTermCode()).trimmed();
        // For example, a setting of "4" waits 2000 ms; "0", "12" or a blank setting keep 500 ms.
        if (sig.size() == 1 && sig >= QLatin1String("1") && sig <= QLatin1String("9"))
            interval = sig.toInt() * kVersionTickMs;
    }
    tmrVer.start(interval);
}

void RegEngine::tmrVer_Timer()
{
    Change c(this);
    ++mRetryCount;
    // Each tick sends one request, so three version requests go out; the fourth tick, if tmrVer is
    // still running, gives up.
    if (mRetryCount > 3) {
        tmrVer.stop();
        if (byteFamily() && tmrConnCheck.isActive()) {
            // The terminal has answered nothing since the job started: the connection watch
            // reports it when it falls due, and ends the job.
            mJobName.clear();
            return;
        }
        giveUp();
        return;
    }
    mFingerModel = false;
    User_CommVerRead();
}

void RegEngine::User_CommPGMode()
{
    Change c(this);
    User_BuffInitReg();
    if (sendFrame(q(proto::ascii::netProgram(proto::Byte(mDeviceNo))), QStringLiteral("Comm PGMode Click"))) {
        // pgSent_ lets tmrClosing_Timer tell an unanswered NET_PG, which shows an error box, from
        // a quiet close after NET_XX.
        pgSent_ = true;
        tmrClosing.start(connectTimeoutMs());
    }
}

void RegEngine::tmrConnpgb_Timer()
{
    Change c(this);
    ++mConnStep;
    // With 50 steps, tick 25 gives 0.5; from tick 50 on, the bar stays at 1.0.
    display.barFraction = mConnStep < mConnSteps ? double(mConnStep) / mConnSteps : 1.0;
}

void RegEngine::tmrConnCfgpgb_Timer() { tmrConnpgb_Timer(); }

void RegEngine::progressStep()
{
    // The value never passes the maximum, and a maximum of 0 skips the division. The percentage
    // rounds half up: 1 of 3 gives 33 %, 2 of 3 gives 67 %.
    if (display.pgbSigMax > display.pgbSigValue) {
        ++display.pgbSigValue;
        display.C1Per = QString::number(int(double(display.pgbSigValue) / display.pgbSigMax * 100 + 0.5))
                      + QStringLiteral(" %");
    }
}

void RegEngine::progressReset(int maximum)
{
    display.pgbSigMax = maximum;
    display.pgbSigValue = 0;
    display.C1Per = QStringLiteral("0 %");
}

bool RegEngine::readStartQueued(bool more) const
{
    // The read-start frame's hex dump is built once and compared with the queue entry at
    // mSendIndex.
    static const QString start = links::hexDump(q(proto::ascii::userReadStart()));
    return mSendIndex >= 0 && mSendIndex < mSendList.size() && mSendList.at(mSendIndex) == start
        && (!more || mSendIndex + 1 < mSendList.size());
}

bool RegEngine::queueAdvance()
{
    // Each entry gets fresh retries. The next tick starts only while entries remain, and the
    // tmrSndDataChk watch is stopped either way.
    mRetryCount = 0;
    ++mSendIndex;
    const bool more = mSendIndex < mSendList.size();
    if (more)
        startSendTick();
    tmrSndDataChk.stop();
    return more;
}

void RegEngine::setSendTick(int ms)
{
    sendTickMs_ = ms;
    tmrSndData.setInterval(ms);
}

void RegEngine::startSendTick()
{
    const qint64 now = paceClock_();
    const qint64 tick = qint64(sendTickMs_) * 1000;
    // Times are in microseconds. With a 10 ms tick and the last tick at 1000000, now 1004000 gives
    // due 1010000 and a 6 ms timer. A late now of 1015000 gives due = now and a 0 ms timer; with
    // no last tick, due is now plus one tick.
    const qint64 due = lastTick_ ? qMax(now, *lastTick_ + tick) : now + tick;
    tickDue_ = due;
    // Rounded up: the tick never comes before it is due.
    tmrSndData.start(int((due - now + 999) / 1000));
}

void RegEngine::queueSent()
{
    // A tick counts from when it was due, as a repeating timer's does: a late one does not push
    // the next one back.
    const qint64 now = paceClock_();
    // A late send counts from its due time; a send at or before its due time counts from now.
    lastTick_ = tickDue_ ? qMin(*tickDue_, now) : now;
    tickDue_.reset();
}

void RegEngine::queueRestart()
{
    // With both forgotten, the next tick waits a full interval from now.
    lastTick_.reset();
    tickDue_.reset();
}

void RegEngine::setPaceClock(std::function<qint64()> clock)
{
    if (!clock)
        clock = [] {
            // Microseconds, to match the factor of 1000 in startSendTick.
            return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    paceClock_ = std::move(clock);
}

// --- Deferred steps --------------------------------------------------------------------------

void RegEngine::tmrKX1Memory_Timer()
{
    Change c(this);
    tmrKX1Memory.stop();
    steps_.User_CommMemoryCount();
}

void RegEngine::tmrKX1CommFNGRead_Timer()
{
    Change c(this);
    tmrKX1CommFNGRead.stop();
    steps_.User_FNGReadRequest();
}

void RegEngine::tmrKX1FNGReadOne_Timer()
{
    Change c(this);
    tmrKX1FNGReadOne.stop();
    steps_.User_FNGReadNext(mFNGReadScope);
}

// --- Receive path ----------------------------------------------------------------------------

void RegEngine::User_BuffInitReg()
{
    mRcvBuf = QByteArray(501, '\0');
    mRcvCount = 0;
    mPageCount = 0;
}

void RegEngine::startUserReadStream()
{
    mUserReadStream = true;
    mPageCount = 0;
    // The pages come back to back: every 274 bytes are one, whatever they hold; the end is not.
    link_.setLengthRule(&proto::ascii::userReadStreamLength);
}

void RegEngine::stopUserReadStream()
{
    mUserReadStream = false;
    link_.setLengthRule({});
}

bool RegEngine::User_ReadFileAppend(const QString& line)
{
    // Each line is appended to mReadFile in the program folder, encoded by core::toAnsi and ended
    // with CRLF; a short write counts as a failure.
    const QString path = QDir(core::programFolder()).filePath(mReadFile);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = core::toAnsi(line) + "\r\n";
    return f.write(bytes) == bytes.size();
}

void RegEngine::streamedPage(const QByteArray& page)
{
    // A running stream answers its read start: the watch waits on from this page, and the start
    // is never sent again into the stream.
    if (readStartQueued() && tmrSndDataChk.isActive())
        tmrSndDataChk.start();
    ++mPageCount;
    progressStep();
    // Page numbers are padded to four digits: page 7 becomes "0007", while page 12345 stays
    // "12345".
    const QString number = QStringLiteral("%1").arg(mPageCount, 4, 10, QLatin1Char('0'));
    const QString line = number + QLatin1Char('[') + links::hexDump(page) + QLatin1Char(']');
    // A good page is appended, and a failed write ends the read through receiveFailure. A bad page
    // is still written with the mark, then the read stops through User_CommUserStop and the
    // failure text is kept.
    if (proto::AsciiCommandFrame::crcOk(links::view(page))) {
        if (!User_ReadFileAppend(line)) {
            core::WriteErrLog(kWindow, QStringLiteral("User_ReadFileAppend"), core::kUnnumberedError, mReadFile);
            receiveFailure();
        }
        return;
    }
    if (!User_ReadFileAppend(line + QStringLiteral("   CRC Error")))
        core::WriteErrLog(kWindow, QStringLiteral("User_ReadFileAppend"), core::kUnnumberedError, mReadFile);
    display.ctTextMsg = QLatin1Char(' ') + number + QStringLiteral("   CRC Error가 발생되어 신호수신 작업을 종료합니다.");
    jobFailed();
    steps_.User_CommUserStop();
}

void RegEngine::frameEnd(const QByteArray& frame)
{
    Change c(this);
    // During a stream only frames of exactly 274 bytes are pages; a frame of any other size ends
    // the stream and is handled as an ordinary frame.
    if (mUserReadStream && frame.size() == kStreamPageSize) {
        streamedPage(frame);
        return;
    }
    // A pause ends the stream: what came since the last page is a frame of its own.
    if (mUserReadStream)
        stopUserReadStream();
    // An empty frame moves a fingerprint read on to its next card and is otherwise ignored.
    if (frame.isEmpty()) {
        if (fingerReadUnderWay())
            steps_.User_FNGReadNext(mFNGReadScope);
        return;
    }
    // A frame whose first byte is zero counts as no signal: the buffer is reset and nothing is
    // processed.
    if (frame.at(0) == '\0') {
        User_BuffInitReg();
        display.ctTextMsg = regtext::kNoSignal;
        return;
    }
    mRcvBuf = frame;
    mRcvCount = int(frame.size());
    if (!proto::AsciiCommandFrame::crcOk(links::view(frame))) {
        logBadFrame(frame);
        display.ctTextMsg = regtext::kCrcError;
        User_BuffInitReg();
        if (fingerReadUnderWay())
            steps_.User_FNGReadNext(mFNGReadScope);
        return;
    }
    // The buffer is reset only when the machine returned normally; after an exception,
    // receiveFailure has already run.
    if (runReplyMachine(&RegEngine::User_DataProc, QStringLiteral("TimerRcvEnd_Timer")))
        User_BuffInitReg();
}

// Any std::exception from a reply machine is logged under the procedure's name and turned into
// receiveFailure, so it never leaves the event handler.
bool RegEngine::runReplyMachine(void (RegEngine::*machine)(), const QString& procedure)
{
    try {
        (this->*machine)();
        return true;
    } catch (const std::exception& e) {
        core::WriteErrLog(kWindow, procedure, core::kUnnumberedError, QString::fromUtf8(e.what()));
        receiveFailure();
        return false;
    }
}

void RegEngine::logBadFrame(const QByteArray& frame) const
{
    core::WriteCommLog(kRcv, termCode(), QStringLiteral("CRC Fail||") + links::frameLogDetail(frame));
}

bool RegEngine::deviceMatches(const QByteArray& frame)
{
    // Byte 1 of a byte-family frame carries the device number.
    if (int(links::byteAt(frame, 1)) == mDeviceNo)
        return true;
    // The main window's links log a stranger's frame themselves.
    const auto path = link_.path();
    // On the shared link and the main serial link the main window logs strangers, so only the
    // job's own link logs them here.
    if (path != links::JobLink::Path::SharedLink && path != links::JobLink::Path::MainSerial)
        core::WriteCommLog(kRcv, termCode(), QStringLiteral("Device Fail||") + links::frameLogDetail(frame));
    return false;
}

void RegEngine::MainSockRcvProcRegCfg(const QByteArray& frame)
{
    Change c(this);
    mRcvBuf = frame;
    // Frames shorter than kShortest are rejected before the CRC check reads them.
    if (frame.size() < qsizetype(proto::ByteCommandFrame::kShortest)
        || !proto::ByteCommandFrame::crcOk(links::view(frame))) {
        display.ctTextLabel8 = QStringLiteral("CRC Error");
        return;
    }
    if (!deviceMatches(frame))
        return;
    runReplyMachine(&RegEngine::User_DataProcKX1, QStringLiteral("User_DataProcKX1"));
}

} // namespace users
