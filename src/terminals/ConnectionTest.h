#pragma once
// The connection test of the terminal register ("연결Test"): it reaches the terminal of the
// list's current row and reports its firmware version and date.
//
//   - kinds 0-2 (ASCII family): "NET_ON", its reply; "APP_VR", the version and date; "NET_XX",
//     its reply ends the test; always over a link of the test's own (serial port at 38400 baud,
//     TCP client, or a listening socket that takes only the registered peer);
//   - kinds 3 and 4 (byte family): one version request. A terminal with a persistent link of
//     the main window is tested on that link, claimed under the window's owner name; a serial
//     one on the main window's serial port (LinkSet::openSerial/sendSerial, under the claim);
//     any other over a link of the test's own.
//
// The link is a links::JobLink; every end of a test (the reply, the time-out, the window
// closing) ends its claim and closes what the test opened, and nothing of another window's.
// The timers are plain methods that tests call (tmrConnChk_Timer, tmrVerChk_Timer, and the job
// link's tmrConnCheck_Timer and tmrRcvEnd_Timer).
#include "link/JobLink.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace terminals {

inline const QString kTestOkTitle = QStringLiteral("통신연결 Test");
inline const QString kTestFailedText = QStringLiteral("통신 연결에 실패하였습니다. 단말기 및 등록정보를 점검하시기 바랍니다.");
inline const QString kTestFailedTitle = QStringLiteral("연결실패");
inline const QString kConnectingText = QStringLiteral("연결중... 잠시만 기다려 주십시오.");
inline const QString kPortFailedTitle = QStringLiteral("오류발생");

class ConnectionTest : public QObject {
    Q_OBJECT
public:
    // owner: the owner name under which the window claims links (one per window instance).
    explicit ConnectionTest(const QString& owner, QObject* parent = nullptr);
    ~ConnectionTest() override;

    // The frame end of the own links from the terminal's 신호처리시간: "0", or a text that sorts
    // before "1" or after "9", gives 2 ms; any other its whole value times 50 ms ("10" gives
    // 500). The job link ends a frame after three such ticks, and never before 20 ms.
    static int TimerRcvEndInterval(const QString& sigTime);
    // "Ver 1.05 (KX1S)" and "2021-03-15" from a byte-family version reply (12 bytes, "B", 0x67).
    static bool versionTexts(const QByteArray& frame, QString* version, QString* date);
    // The message of a completed test.
    static QString resultText(const QString& version, const QString& date);

    // The "연결Test" button for the terminal of this code (empty: the list has no terminal, and
    // nothing happens). Grade "2" is refused.
    void start(const QString& termCode);
    // The end of the test because the window closes: its own claim and links only.
    void end();

    // --- The commands ------------------------------------------------------------------
    void UserConnectSend();    // "NET_ON"
    void UserVersionSend();    // "APP_VR", or the byte-family version request (kinds 3, 4)
    void UserDisconnectSend(); // "NET_XX"; also when the list's row changes during a test

    // --- The replies ----------------------------------------------------------------------
    // A byte-family frame whose CRC the link checked: the version reply ends the test.
    void MainSockRcvProc(const QByteArray& frame);
    void TestVersionProc(const QByteArray& frame);
    // An ASCII-family frame, CRC still to check.
    void TestRcvProc(const QByteArray& frame);

    // --- Ticks -------------------------------------------------------------------------------
    void tmrConnChk_Timer(); // sends "NET_ON"
    void tmrVerChk_Timer();  // sends the version request
    QTimer tmrConnChk;
    QTimer tmrVerChk;

    // --- State --------------------------------------------------------------------------------
    links::JobLink& link() { return link_; }
    // The main window's link index that serves the test, or 999 (a link of the test's own).
    int TestLinkIndex() const;
    QString termInfo() const { return termInfo_; }
    QString versionText() const { return version_; }
    QString dateText() const { return date_; }
    // The notice "연결중... 잠시만 기다려 주십시오." is shown.
    bool running() const { return running_; }

signals:
    // Show or hide the notice panel C1ConnTest.
    void noticeChanged(bool shown);
    // The window closes: the terminal's record names no link the test knows, or the serial port
    // failed during the test (the message has been shown).
    void closeRequested();

private:
    bool byteFamily() const;
    bool ownLink() const;
    QString termCode() const;
    void sendAscii(const QByteArray& frame, const QString& logText);
    void setRunning(bool running);
    // The link is up: the first command of the test goes out.
    void linkUp();
    // The test ends: claim released, own link closed, notice hidden; the result when a version
    // came back.
    void finish(bool showResult);
    void timedOut();
    void portFailed();

    links::JobLink link_;
    links::JobLink::Path path_ = links::JobLink::Path::None; // the path of the test now running
    QString termInfo_;
    QString version_;
    QString date_;
    bool versionCame_ = false;
    bool running_ = false;
};

} // namespace terminals
