#pragma once
// The settings exchange with one terminal of the ASCII command family (TRM-2700 kinds 0, 1, 2):
// the logic of the window frmComm. The opener sets gCommJob ("CfgRead", "CfgWrite", "PGMode",
// "TimeRead", "TimeSet") and gCommTermCode and shows the window; the exchange opens a link of
// its own to that terminal (JobLink: its serial port at 38400 baud, 115200 for kind 3, a TCP
// client, or a listening socket that accepts only the terminal's address), connects with
// "NET_ON", runs the job, disconnects with "NET_XX" and closes the window.
//
//   open      Form_Load; 200 ms later tmrCommChk opens the link
//   connect   tmrConnChk: "NET_ON" after 100 ms and four more 400 ms apart (a listening link
//             starts when the terminal connects); the sixth tick shows the failure
//   job       started by the "NET_ON" reply; a configuration read fills the notice window
//             frmCfg확인 and asks for the version 300 ms later (tmrVersion)
//   end       tmrDisconnChk sends "NET_XX" every 300 ms until its reply closes the window;
//             the close button starts it, a second press closes at once
//
// Frames are completed by the job link on both kinds of link (the ASCII reply table, quiet
// time at least 20 ms); bytes after a frame start the next one. A frame then passes the checks
// of the frame end (first byte 0, CRC high byte first) and the reply handler CommRcvProc. A reply
// shorter than what its branch reads is dropped and written to the error log ("frmComm",
// "TimerRcvEnd_Timer").
//
// Ticks are plain methods; tests call them directly (stopping the timer first).
#include "link/JobLink.h"
#include "link/proto/AsciiConfigBlock.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace links {

inline const QString kCommWindow = QStringLiteral("frmComm");
inline const QString kCfgNoticeWindow = QStringLiteral("frmCfg확인");

// The status texts of the exchange.
inline const QString kCommConnectingText = QStringLiteral("-단말기 접속중 입니다. 잠시만 기다려 주십시요.");
inline const QString kCommConnectFailedText = QStringLiteral("단말기 연결작업이 정상적으로 이루어지지 않았습니다.");
inline const QString kCommConnectedText = QStringLiteral("정상적으로 연결됨");
inline const QString kCommDeviceNoText = QStringLiteral("단말기환경 작업을 이용하여 기기번호를 변경하여 주십시요.");
inline const QString kCommDisconnectedText = QStringLiteral("연결이 끊김");
inline const QString kCommCfgWrittenText = QStringLiteral("환경자료 설정완료");
inline const QString kCommCfgReadText = QStringLiteral("환경자료 읽기완료");
inline const QString kCommTimeSetText = QStringLiteral("단말기 시간설정 완료");
inline const QString kCommNoSignalText = QStringLiteral("신호가 존재하지 않습니다.");
inline const QString kCommCrcErrorText = QStringLiteral("CRC Error");
inline const QString kCommOverflowText = QStringLiteral("최대 수신 버퍼수를 초과하여 작업이 중단됩니다.");
inline const QString kCommErrorTitle = QStringLiteral("오류발생");

// The window's three lines (ctTextMess) and its end; the window implements it.
class SettingsExchangeView {
public:
    enum Line { Title = 0, Terminal = 1, Status = 2 };
    virtual ~SettingsExchangeView() = default;
    virtual void setLine(Line line, const QString& text) = 0;
    virtual QString line(Line line) const = 0;
    // Closes the window (its unload ends the exchange).
    virtual void closeWindow() = 0;
};

// The notice window frmCfg확인 implements this beside QWidget.
class ConfigNoticeView {
public:
    virtual ~ConfigNoticeView() = default;
    // The terminal line and the settings of a "CFG_RD" reply; a field without a value (the
    // reply ended before its bytes) keeps what the window showed.
    virtual void showConfig(const QString& terminalLine, const proto::DecodedConfig& config) = 0;
    // "버전:" … "   Date:" …
    virtual void setVersionLine(const QString& text) = 0;
};

class SettingsExchange : public QObject {
    Q_OBJECT
public:
    // owner: the window's owner name for its job link.
    SettingsExchange(SettingsExchangeView& view, const QString& owner, QObject* parent = nullptr);
    ~SettingsExchange() override;

    // --- The window's life ---------------------------------------------------------------
    // Reads the terminal of gCommTermCode, fills gSockStateText and the lines, starts tmrCommChk.
    void Form_Load();
    // gCommJob and gCommTermCode emptied, timers stopped, the link closed. Runs once.
    void Form_Unload();
    // The close button: the disconnect sequence, or, while it runs, the end.
    void SScmdButton_Click();

    // --- Ticks -----------------------------------------------------------------------------
    void tmrCommChk_Timer();
    void tmrConnChk_Timer();
    void tmrVersion_Timer();
    void tmrDisconnChk_Timer();

    // --- Commands (each sent only while the link is up, then logged) ----------------------
    void CommConnect();
    void CommDisconnect();
    void CommPGMode();
    void CommCfgRead();
    void CommVersionChk();
    void CommTimeRead();
    void CommTimeSet();
    // "CFG_WR" with the block of the terminal's 단말기환경 row (exactly one row, else nothing).
    void CommCfgWrite();
    // The reply starts afresh: the collected bytes are forgotten.
    void CommBuffInit();

    // --- Receiving -------------------------------------------------------------------------
    // A frame the link completed: the checks of the frame end, then CommRcvProc.
    void TimerRcvEnd_Timer(const QByteArray& frame);
    // A frame whose CRC is right.
    void CommRcvProc(const QByteArray& frame);
    // A "CFG_RD" reply into the notice window, which is shown.
    void User_SigCfgData(const QByteArray& frame);

    JobLink& link() { return link_; }
    const QString& termInfo() const { return termInfo_; }
    // 기기번호 of the terminal, as stored (it may lie outside the byte a frame carries).
    qint64 deviceNo() const { return deviceNo_; }
    int connectAttempts() const { return attempts_; }

    QTimer tmrCommChk;
    QTimer tmrConnChk;
    QTimer tmrVersion;
    QTimer tmrDisconnChk;

private:
    QString termCode() const;
    QString linkType() const;
    // Sends a frame and logs its text; false (nothing logged) when the link is down.
    bool sendCommand(const QByteArray& frame, const QString& logText);
    void logRcv(const QString& text);
    void runJob();
    void startDisconnect();
    void dropShortReply(const QByteArray& frame, const QString& why);
    void onLinkUp();
    void onOverflow();
    void onFailed();
    ConfigNoticeView* noticeWindow(bool create) const;

    SettingsExchangeView& view_;
    JobLink link_;
    QString termInfo_;
    qint64 deviceNo_ = 0;
    int attempts_ = 0;
    bool unloaded_ = false;
};

} // namespace links
