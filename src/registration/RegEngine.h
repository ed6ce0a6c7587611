#pragma once
// The registration engine of the user registration window frm사용자등록2: one terminal job at a
// time for the terminal of the registration tab (tab 1) or the configuration tab (tab 2). It
// opens the job's link, collects and checks the replies, runs the two reply machines
// (User_DataProc for the ASCII family, kinds 0-2; User_DataProcKX1 for the byte family, kinds 3
// and 4) and ends every job whole. Logic without widgets: what the window shows is in `display`
// (changed() tells the window to draw it again); the steps the replies start are the window's
// (RegSteps).
//
// The link is a links::JobLink under the window's registration owner name:
//   - byte family: the main window's persistent link of the terminal (a claim) or its serial
//     port; a terminal without a persistent link (a KDR-610, or a KX1 not in the link set) gets a
//     TCP client or a listening socket of the job's own, completed by ReplyLengthTable. The job
//     starts at once, or when the job's own link comes up; no NET_ON is ever sent to it.
//   - ASCII family: the job's own serial port (38400) or socket; NET_ON after the link is up, the
//     job after the terminal's "ONOK" (its device number compared), NET_XX at the end.
// Replies are completed by the reply tables (the kit's ASCII table with the registration rows),
// else after the quiet time: (mRcvEndTicks + 1) ticks of 2 ms (mRcvEndTicks 1 or above 10) or
// 100 ms (2 to 10), never below 20 ms. While a user-list read streams, the link cuts every 274
// bytes as a page, and each page is appended to the read-back file.
//
// A job ends whole (endJob): "XXOK", the last reply of a byte-family chain, every give-up, the
// connection time-out ("연결실패") and "작업불가" clear mJobName, mWorkName, mOneWork,
// mFNGReadScope and the streaming, stop the job's timers, close the own link and release the
// claim; frames that come after it reach nobody.
//
// No request waits for ever. The connection watch (tmrConnCheck) waits for a terminal's first
// answer; the version tries, the send queue, the read-back and the fingerprint reads keep their
// own watches; every other request (a configuration or clock request, a count, a format) is sent
// with sendAwaited, whose reply watch (tmrReplyChk, the link's time-out) ends the job with
// "통신실패" when its reply does not come, the request's own failure on the message line. A
// configuration read that the main window finds broken is asked again three times at most after
// the operator's job started.
//
// Ticks are plain methods (tmrConnChk_Timer, tmrConnCheck_Timer, …): tests call them instead of
// waiting. Everything runs on the user-interface thread.
#include "link/JobLink.h"
#include "registration/RegSteps.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace users {

// What the window shows of a job.
struct RegDisplay {
    QString ctTextMsg;      // the job's message line
    QString ctTextVersion;  // version and date of the terminal
    QString ctTextCount;    // "(카드개수 : …)"
    QString ctTextRTC;      // the terminal's clock
    QString ctTextLabel8;   // "CRC Error" of a frame from the main window's link
    int pgbSigMax = 10;
    int pgbSigValue = 0;
    QString C1Per = QStringLiteral("0 %");
    bool connBarShown = false;    // picConn and picConnBox (tab 1)
    bool cfgBarShown = false;     // picConnCfg and picConnCfgBox (tab 2)
    double barFraction = 0;       // width of the shown bar, 0 .. 1 of its box
    bool oneUserButtonsShown = false; // SScmdRmt 3 "개별등록" and 7 "개별삭제"
    bool busyPointer = false;     // the hourglass
};

class RegEngine : public QObject {
    Q_OBJECT
public:
    // owner: the window's registration owner name (one per window instance).
    RegEngine(const QString& owner, RegSteps& steps, QObject* parent = nullptr);
    ~RegEngine() override;

    // --- Job state (the window's variables, by their names) ------------------------------------
    QString mJobName;
    QString mWorkName;
    QString mTermInfo;        // GetTermInfo record of the job terminal
    int mDeviceNo = 0;
    int mLinkIndex = 999;     // the main window's link of the terminal, else 999
    int mRcvEndTicks = 3;     // 신호처리시간 + 1, or 2 for the fingerprint reads
    QByteArray mRcvBuf;       // the reply being handled
    int mRcvCount = 0;
    bool mUserReadStream = false;
    int mPageCount = 0;
    QString mReadFile;        // the read-back file (a path, or a name in the program folder)
    int mRetryCount = 0;
    bool mFingerModel = false;
    int mConnStep = 0;
    int mConnSteps = 0;
    QStringList mSendList;
    int mSendIndex = 0;
    int mTermUserCount = 0;
    int mTermFNGCount = 0;
    QString mOneCard;
    QString mOneWork;
    int mFNGToSend = 0;
    int mFNGSent = 0;
    int mListRow = 0;
    int mListTopRow = 0;
    bool mOneDeleteHold = false;
    int mOneDeleteTicks = 0;
    QStringList mFNGReadCards;
    int mFNGReadIndex = -1;
    QString mFNGReadScope;
    int mFNGReadTotal = 0;
    bool mFNGReadByFinger = false;
    bool mFNGReadSingle = false;
    int mFNGReadTicks = 0;
    QStringList mFNGTemplates; // 0 .. 10 by finger number
    int mCardFNGCount = 0;
    int mCardFNGIndex = 0;
    int mUserReadIndex = 0;
    int mWriteSlot = 0;
    // A fingerprint-erase reply with status 0: 0 goes on as status 1 does; n > 0 counts it as a
    // failed erase asked again, the n-th in a row ending the job (the window's policy sets it).
    int mEraseFailuresAllowed = 0;

    RegDisplay display;

    // --- The job link ------------------------------------------------------------------------
    // Opens the link of mTermInfo's terminal and starts the job mJobName (mDeviceNo and
    // mRcvEndTicks set by the caller).
    void User_CommOpen();
    // The byte-family one-user add of the registration tab ("KX1개별등록작업"): the terminal's
    // link for a work without a job name; false when it cannot be had. The caller then queues
    // its frames.
    bool openWorkLink(const QString& workName);
    void User_CommConnect();  // NET_ON
    void User_DisconnStart(); // NET_XX 300 ms later (ASCII); ends a byte-family job at once
    // Ends the job whole (see above). Also the tab switch to tab 0 and the window's end.
    void endJob();
    // The job was refused or has failed: what the message line shows now is what it shows when
    // the job ends (the latest failure of the job); the completion text never replaces it.
    void jobFailed();
    // The end of a job's chain: " 통신작업이 완료되었습니다.", or the failure that the job met.
    void showJobDone();
    // Tab 1 entered: the counters of the registration tab start afresh.
    void resetRegistrationJob();
    // A job is under way: its link is open (or connecting, or listening).
    bool jobOpen() const { return link_.path() != links::JobLink::Path::None; }
    bool byteFamily() const;
    QString termCode() const;
    // The terminal code of the registration tab (cboTerm 0), the job's when none is chosen.
    QString regTermCode() const;
    links::JobLink& link() { return link_; }

    // Sends a frame of the job (request already built) on the job's link, after emptying the
    // receive buffer; logs "Send", the terminal code and logText when it went out. False, and
    // nothing logged, when the link is not up.
    bool sendFrame(const QByteArray& frame, const QString& logText);
    // The same for a request that no other watch waits on: when no good reply comes within the
    // link's time-out (tmrReplyChk), the job ends with "통신실패" and failText, when given, on the
    // message line. While the connection watch waits for the terminal's first answer, that watch
    // reports a silence (failText on the line too). While a job is open the watch runs whether or
    // not the frame went out: a request that found no link is as unanswered.
    bool sendAwaited(const QByteArray& frame, const QString& logText, const QString& failText = {});

    // --- Version, program mode, progress -----------------------------------------------------
    void User_CommVerRead();
    void User_CommPGMode();
    // Site "00543": tab 2 or a configuration command starts its watchdog.
    void start00543Timer();

    // --- Receive path ---------------------------------------------------------------------------
    void User_BuffInitReg();
    // The frame end of the job's own ASCII link (TimerRcvEnd): one completed frame.
    void frameEnd(const QByteArray& frame);
    // A frame of the byte family (the main window's link hands it over, or the job's own link).
    void MainSockRcvProcRegCfg(const QByteArray& frame);
    // Page streaming of a user-list read: on (before "USE_RDSTART" goes out) and off.
    void startUserReadStream();
    void stopUserReadStream();
    // Appends a line (CP949, CR LF) to mReadFile; false when it cannot be written.
    bool User_ReadFileAppend(const QString& line);

    // --- Reply machines -------------------------------------------------------------------------
    void User_DataProc();    // mRcvBuf: an ASCII-family reply with a good CRC
    void User_DataProcKX1(); // mRcvBuf: a byte-family reply with a good CRC
    // The send queue moves on after an accepted reply: true when an entry is left (its send
    // tick is started); the reply watch stops either way.
    bool queueAdvance();
    // The send queue's pace. An entry leaves at a tick of tmrSndData after the one that sent the
    // entry before it, and only once the answer to that one has been handled: the ticks are
    // counted from the previous send, not from the handling of its answer. They keep to their
    // interval as a repeating timer's do (a tick that came late does not push the next one back);
    // an answer handled after the next tick was due sends its successor at once (at the next
    // turn of the event loop, after the handler under way), and the ticks count on from there.
    // A queue's first entry leaves a whole tick after the queue starts. The tick is 10 ms, 300 ms
    // for the ASCII family on a network link (NET_ON sets it).
    void setSendTick(int ms);
    int sendTick() const { return sendTickMs_; }
    // Starts tmrSndData for the next tick of the queue.
    void startSendTick();
    // The queue sends (or sends again) an entry now.
    void queueSent();
    // A queue starts afresh: its first entry leaves a whole tick after the start.
    void queueRestart();
    // The clock the pace is counted on, in microseconds of a steady clock; tests put their own,
    // an empty function puts the steady clock back.
    void setPaceClock(std::function<qint64()> clock);
    // The entry the queue waits on is a user-list read start ("USE_RDSTART"); `more`: one follows it.
    bool readStartQueued(bool more = false) const;
    // The progress bar one step on (not past its maximum), with its per cent.
    void progressStep();
    // The progress bar back to 0 of `maximum`, with "0 %".
    void progressReset(int maximum);
    // The tab's connection bar shows and grows (tab 1: with the tab lock), from mConnSteps.
    void progressStart();

    // --- Ticks ------------------------------------------------------------------------------
    void tmrConnChk_Timer();
    void tmrConnCheck_Timer();
    void tmrReplyChk_Timer();
    void tmrDisconn_Timer();
    void tmrClosing_Timer();
    void tmrVer_Timer();
    void tmrConnpgb_Timer();
    void tmrConnCfgpgb_Timer();
    void tmr00543_Timer();
    void tmrKX1Memory_Timer();
    void tmrKX1CommFNGRead_Timer();
    void tmrKX1FNGReadOne_Timer();

    // The window's timers of the engine (intervals as the job sets them).
    QTimer tmrConnChk, tmrConnCheck, tmrDisconn, tmrVer, tmrConnpgb, tmrConnCfgpgb, tmr00543;
    // The reply watch of a request sent with sendAwaited.
    QTimer tmrReplyChk;
    QTimer tmrKX1Memory, tmrKX1CommFNGRead, tmrKX1FNGReadOne;
    QTimer tmrSndData, tmrSndDataChk; // the send queue's (its ticks are the window's steps)
    // After NET_XX or NET_PG: the job ends when the terminal's answer does not come.
    QTimer tmrClosing;

signals:
    // The display changed.
    void changed();

private:
    class Change;
    void jobStart();
    void hideBars();
    void stopLinkTimers();
    void giveUp();
    void receiveFailure();
    void linkUp();
    void streamedPage(const QByteArray& page);
    // Runs a reply machine; a failure inside it ends the job with the message (receiveFailure).
    bool runReplyMachine(void (RegEngine::*machine)(), const QString& procedure);
    void logBadFrame(const QByteArray& frame) const;

    bool fingerReadUnderWay() const;
    // The reply that an awaited request waits for came (its reply branch calls this first).
    void replyCame();
    // The main window found a frame of the configuration tab's job broken: its read is asked again,
    // three times at most after the operator started the job.
    void askConfigAgain();
    bool deviceMatches(const QByteArray& frame);
    void log(const QString& text) const;
    QString userName(const QString& card) const;
    int connectTimeoutMs() const;
    bool serialLink() const;
    bool asciiLinkUp() const;

    // The ASCII reply groups.
    void netReply();
    void appReply();
    void cfgReply();
    void rtcReply();
    void useReply();
    void fngReply();
    void oneReply();
    void fingerReadReply();
    void fingerReadNextCard();
    // The byte-family branches.
    void versionBranch();
    void countsBranch();
    void userFormatBranch();
    void userPageBranch(bool twenty);
    void userWriteBranch(bool twenty);
    void fingerEraseBranch();
    void fingerEraseFailed();
    void fingerCountBranch();
    void fingerTemplateBranch();
    void fingerWriteBranch();
    void fingerDeleteBranch();
    void readBackEnd();
    void cardDone(const QString& card);

    RegSteps& steps_;
    links::JobLink link_;
    QString owner_;
    quint64 epoch_ = 0;        // counts the ends of jobs
    bool startedJob_ = false;  // the job of this opening has started
    bool pgSent_ = false;      // NET_PG went out: its answer ends the job
    std::optional<QString> failText_; // the message line of the job's latest failure
    QString awaitedFail_;      // the failure of the awaited request, for the message line
    int askedAgain_ = 0;       // configuration reads asked again since the operator's job
    bool askingAgain_ = false; // the tab switch runs again for a broken frame
    int readErrors_ = 0;       // record-number errors of the current user read in a row
    int eraseFailures_ = 0;    // failed fingerprint erases of the job in a row
    int changeDepth_ = 0;
    int sendTickMs_ = 10;
    // On the pace clock (µs): when the tick that sent the queue's last entry was due, and when the
    // tick started is due.
    std::optional<qint64> lastTick_;
    std::optional<qint64> tickDue_;
    std::function<qint64()> paceClock_;
};

// The messages of the engine.
namespace regtext {
inline const QString kPreparing = QStringLiteral(" 단말기와 연결을 준비중입니다. 잠시만 기다려 주시십시오.");
inline const QString kConnectFailed =
    QStringLiteral("통신 연결에 실패하였습니다. 단말기정보 및 통신선로를 점검하시기 바랍니다.");
inline const QString kConnectFailedTitle = QStringLiteral("연결실패");
inline const QString kCommError =
    QStringLiteral("통신상 오류가 발생되어 작업을 종료합니다. 다시 연결하여 작업을 수행하십시요.");
inline const QString kCommErrorTitle = QStringLiteral("오류발생");
inline const QString kOverflow = QStringLiteral(" 최대 수신 버퍼수를 초과하여 작업이 중단됩니다.");
inline const QString kNoSignal = QStringLiteral(" 신호가 존재하지 않습니다.");
inline const QString kCrcError = QStringLiteral(" CRC Error");
// A configuration or clock write that the terminal refused, or answered with a broken frame.
inline const QString kCfgWriteFailed = QStringLiteral(" 단말기 환경자료 설정실패");
inline const QString kClockWriteFailed = QStringLiteral(" 단말기 시간설정 실패");
inline const QString kWatchdog = QStringLiteral("통신중 오류가 발생하였습니다. 다시 작업을 수행하십시오.");
inline const QString kWatchdogTitle = QStringLiteral("통신실패");
inline const QString kDeviceMismatch = QStringLiteral(" 기기번호를 정확히 설정하시기 바랍니다. 기기번호 = ");
inline const QString kUpgrade = QStringLiteral("개인별 등록 및 확인작업을 수행한다면 단말기 Upgrade를 수행하십시오.");
inline const QString kUpgradeTitle = QStringLiteral("작업불가");
inline const QString kReadAgain = QStringLiteral("통신오류 읽기작업을 다시 수행하십시오.");
// A user or fingerprint format that failed or was left unanswered.
inline const QString kFormatFailed = QStringLiteral(" 사용자카드 초기화 실패");
inline const QString kJobDone = QStringLiteral(" 통신작업이 완료되었습니다.");
// A queue or a read that the terminal left unanswered.
inline const QString kGaveUp = QStringLiteral(" 저장 작업이 정상적으로 완료되지 못했습니다.");
} // namespace regtext

} // namespace users
