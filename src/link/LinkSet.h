#pragma once
// The main window's shared links to the byte-family terminals, and everything the main window
// does on them itself.
//
//   - one TCP link per networked KX1 terminal (kind 3, link type 1 or 2), built at login by
//     FindTermKX1_Socket in 단말기코드 order and torn down at logout; link i is the i-th such
//     terminal, its program-wide state is element i of gLinkDeviceNo, gLinkTermInfo,
//     gLinkTicks, gLinkVersion and gLinkLastSeq;
//   - the serial port commMain, opened for one serial terminal at a time;
//   - the poll timer of each link (tmrMain_Timer: poll or signal request every 5 seconds of
//     silence, rebuild after 40; neither while a job holds the link), the frame-end step (tmrRcvEndLAN_Timer, tmrRcvEnd_Timer):
//     CRC check, communication log, routing (FrameRouter.h);
//   - the main window's own frames: version replies, real-time events (RealTimeEvents.h),
//     replies to the remote door and clock commands (Remote_Start);
//   - the concentrator link with the status-bar clock (Concentrator.h) and the site timers with
//     their work: the door schedule (DoorSchedule.h) and the groupware push (GroupwarePush.h).
//
// Every handler is a plain public method: tests call the ticks directly instead of waiting.
// Everything runs on the user-interface thread.
#include "link/Concentrator.h"
#include "link/DoorSchedule.h"
#include "link/FrameRouter.h"
#include "link/GroupwarePush.h"
#include "link/NetLink.h"
#include "link/SerialLink.h"
#include "link/SharedLinks.h"
#include "link/SiteTimers.h"

#include <QObject>
#include <QVector>
#include <vector>

namespace links {

inline const QString kDuplicatePortText =
    QStringLiteral("KX1 단말기 등록정보내 중복된 포트번호가 존재합니다. 확인 후 수정하십시오.");
inline const QString kDuplicatePortTitle = QStringLiteral("단말기정보 확인");
inline const QString kNoTerminalText =
    QStringLiteral("작업을 수행 할 수 없습니다. 단말기정보를 확인후 다시 작업을 수행하십시오.");
inline const QString kNoTerminalTitle = QStringLiteral("단말기정보확인");
inline const QString kRemoteDoneText = QStringLiteral("작업이 정상처리되었습니다.");
inline const QString kRemoteRefusedText = QStringLiteral("단말기가 명령을 거부하였습니다.");
inline const QString kSerialErrorText =
    QStringLiteral("통신상 오류가 발생되어 작업을 종료합니다. 다시 연결하여 작업을 수행하십시요.");
inline const QString kSerialErrorTitle = QStringLiteral("오류발생 [MDIForm]");

// The index of a terminal without a shared link.
constexpr int kNoLink = 999;

class LinkSet : public QObject, public SharedLinks, private NetLinkEvents, private SerialLinkEvents {
    Q_OBJECT
public:
    explicit LinkSet(QObject* parent = nullptr);
    ~LinkSet() override;

    // --- Building and closing the links ---------------------------------------------------
    // Builds one link per networked KX1 terminal of the register and starts each: a server
    // link listens on 단말기PORT, a client link connects to 단말기IP:단말기PORT.
    void FindTermKX1_Socket();
    // Every link's timers off and socket closed; lampsOff switches each terminal's lamp off;
    // removeElements removes the links above the first (the links are then gone).
    void closeLinks(bool removeElements, bool lampsOff);

    // --- SharedLinks (the shell's view) -----------------------------------------------------
    void openAll() override { FindTermKX1_Socket(); }
    void closeAll() override { closeLinks(true, true); }
    void stopAll() override { closeLinks(false, false); }
    bool isConnected(const QString& termCode) const override;
    void setSiteTimersRunning(bool running) override;
    void startConcentrator() override { concentrator_.start(); }

    // --- Receive buffers ---------------------------------------------------------------
    // Receive state for the link indexes 0 .. n, all empty.
    void User_BuffSetLAN(int n);
    // Forgets the bytes collected on link i; the next arrival starts a new frame. Bytes of a
    // frame that had not completed are logged ("Frame Drop").
    void User_BuffInitLAN(int i);
    // Forgets the bytes collected on the serial port, the same way.
    void User_BuffInit232();

    // --- Timers (the ticks tests call directly) ----------------------------------------
    void tmrMain_Timer(int i);
    void tmrRcvEndLAN_Timer(int i);
    void tmrRcvEnd_Timer();

    // --- The main window's requests ------------------------------------------------------
    void SendPoll(int i);
    void SendVersionRequest(int i);
    void SendSignalRequest(int i);
    void SendSignalAck(int i, quint8 sequence);
    void SendMainClockSet(int i);
    // A remote door ("DOOR", "DOORLONG", "DOORCLOSE") or clock ("RTC") command to a terminal.
    void Remote_Start(const QString& command, const QString& termCode);

    // --- What terminal jobs use of the links ---------------------------------------------
    int linkCount() const { return static_cast<int>(links_.size()); }
    // The link index of a terminal, or kNoLink.
    int linkIndexOf(const QString& termCode) const;
    // Socket state of link i (SocketState.h numbers).
    int linkState(int i) const;
    // Bytes collected on link i for the frame now arriving.
    int receivedCount(int i) const;
    // Clears link i's receive buffer and sends the frame when the link is connected.
    bool sendOnLink(int i, const QByteArray& frame);
    // Closes link i and starts it again from its terminal record (listen or connect).
    void restartLink(int i);
    // The serial port, opened for the serial terminal of this code on its own port; false
    // when it cannot be opened. A port open for another terminal is closed first.
    bool openSerial(const QString& termCode);
    // The port is open for another terminal whose link a job holds: it must not be taken.
    bool serialHeldByAnotherJob(const QString& termCode) const;
    bool sendSerial(const QByteArray& frame);
    SerialLink& serial() { return serial_; }

    // The poll timers' second, in milliseconds (1000). A benchmark compresses time with it.
    void setPollInterval(int ms);

    Concentrator& concentrator() { return concentrator_; }
    SiteTimers& siteTimers() { return siteTimers_; }
    DoorSchedule& doorSchedule() { return schedule_; }
    GroupwarePush& groupware() { return groupware_; }

private:
    // NetLinkEvents
    void linkConnected(int index) override;
    void linkAccepted(int index, const QString& peer) override;
    void linkRefused(int index, const QString& peer) override;
    void linkClosed(int index) override;
    void linkData(int index, const QByteArray& bytes) override;
    void pollTick(int index) override { tmrMain_Timer(index); }
    void frameEndTick(int index) override { tmrRcvEndLAN_Timer(index); }
    // SerialLinkEvents
    void serialData(const QByteArray& bytes) override;
    void serialFailed() override;
    void serialFrameEndTick() override { tmrRcvEnd_Timer(); }

    struct LinkExtra {
        bool lampOn = false;
        bool versionAsked = false;   // the main window's version request awaits its reply
        bool portWarned = false;     // the duplicate-port message was shown for this link
    };

    bool validLink(int i) const;
    // A link of a networked terminal (link type 1 or 2) that is connected.
    bool networkedAndConnected(int i) const;
    // The device byte of link i's frames.
    quint8 linkDevice(int i) const;
    QString termCode(int i) const;
    // Starts link i from its terminal record; whenBuilding: the first start at a build.
    void startLink(int i, bool whenBuilding);
    void afterConnect(int i, const QString& logText);
    void setLamp(int i, bool on);
    // One completed frame of link i (or of the serial port for serialTerm).
    void completeNetFrame(int i, const QByteArray& frame);
    void completeSerialFrame(const QByteArray& frame);
    void versionBranch(int i, const QByteArray& frame);
    void signalBranch(int i, const QByteArray& frame, bool deviceOk);
    void remoteReplyBranch(const QByteArray& frame);
    void resetLinkState(int n);
    void rearmSignalRequest();

    std::vector<NetLink*> links_; // children of this object
    std::vector<LinkExtra> extra_;
    int pollInterval_ = 1000;
    SerialLink serial_;
    Concentrator concentrator_;
    SiteTimers siteTimers_;
    DoorSchedule schedule_{*this};
    GroupwarePush groupware_;
};

// The main window's link set, for the windows that run terminal jobs (nullptr before the main
// window made it).
LinkSet* linkSet();

} // namespace links
