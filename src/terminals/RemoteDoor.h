#pragma once
// The remote door job of frmDoor출입문 ("도어제어"): it opens or closes the two doors of one
// terminal from the PC and reports only a failure.
//
//   - a KX1 (kind 3) gets the byte-family door request (DoorCommands.h). On a persistent link of
//     the main window the job claims that link under the window's owner name and the reply comes
//     back through the router; on RS-232 it claims the main window's port (115200 baud); a KX1
//     without a persistent link (registered after login) gets a socket of the job's own, which
//     connects (link type 1) or listens for the terminal (link type 2). Another terminal's link
//     is never touched;
//   - every other kind (the KDR-610 included) gets the "RMT" request over a link of the job's
//     own: the serial port at 38400 baud, a TCP client, or a socket that listens for the
//     terminal's registered address.
//
// A run: the request leaves at the 300 ms step (tmrTimeChk) when the link is up, otherwise as
// soon as it comes up; the reply must come within 2 s of the run (tmrCommChk), or the job fails
// with a message; after a good reply the links close 500 ms later (tmrClose). A reply counts only
// from the terminal asked: its device number must be the request's, and an "RMTOK" must carry a
// good CRC. The modes chosen are saved per terminal in 단말기환경.예약3 at each run.
//
// The job's link is a links::JobLink; every end (reply, time-out, the window closing) releases
// the window's own claim and nothing of another window's. The timers are plain methods that
// tests call.
#include "link/JobLink.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace terminals {

inline const QString kDoorWindowName = QStringLiteral("frmDoor출입문");
inline const QString kDoorFailedText = QStringLiteral("출입문제어 원격작업이 정상적으로 완료되지 못하였습니다.");
inline const QString kDoorFailedTitle = QStringLiteral("원격작업 오류");

// A door's mode, as its option buttons are indexed and 예약3 stores it.
enum DoorMode { DoorClosed = 0, DoorMaximum = 1, DoorForSeconds = 2 };

struct DoorSetting {
    DoorMode mode = DoorForSeconds;
    // The seconds box as typed (1 to 10; it may be empty).
    QString seconds = QStringLiteral("3");
    bool operator==(const DoorSetting&) const = default;
};

// The modes of both doors, as the window shows them and 예약3 keeps them: the mode codes of door
// 1 and door 2, then the seconds of door 1 and door 2 as two digits each ("220303": both doors
// for 3 seconds).
struct DoorModes {
    static inline const QString kDefault = QStringLiteral("220303");

    DoorSetting door[2];

    // A stored value: when its trimmed length is not 6 it reads as "220303"; a mode character
    // other than 0-2, or seconds that are not two digits, take that field of "220303". Seconds
    // are brought into the box's range 1 to 10.
    static DoorModes fromReserve3(const QString& stored);
    // The value to store: each empty (or unreadable) seconds box as "03".
    QString reserve3() const;
    bool operator==(const DoorModes&) const = default;
};

// The seconds of a seconds box: its number, 3 when it holds none.
int boxSeconds(const QString& text);
// The seconds a door is sent: 0 closed, the family's maximum (86400 for the byte family, 64800
// for the ASCII family), or its box.
quint32 doorSeconds(const DoorSetting& door, bool byteFamily);

class RemoteDoor : public QObject {
    Q_OBJECT
public:
    // owner: the owner name under which the window claims links (core::instanceOwnerName). The
    // window's opening: the socket-state names go into gSockStateText.
    explicit RemoteDoor(const QString& owner, QObject* parent = nullptr);
    ~RemoteDoor() override;

    // The terminal list: code and place of every terminal, trimmed, in code order.
    QList<QStringList> DoorTermList() const;
    // The saved modes of a terminal (예약3). Selecting a row also closes the job's own serial
    // port, and its own socket while connected.
    DoorModes DoorModesView(const QString& termCode);

    // The run button for the terminal of this code with the modes on the window. Nobody logged
    // in: nothing; grade "2": refused.
    void DoorJobStart(const QString& termCode, const DoorModes& modes);
    // The send step (tmrTimeChk): the request goes out when the link is up.
    void DoorFrameSend();
    // A byte-family frame of the job's link whose CRC was checked (on a shared link: handed over
    // by the main window through the router).
    void MainSockRcvProcDoor(const QByteArray& frame);
    // An ASCII-family frame of the job's own link.
    void DoorRcvProc(const QByteArray& frame);
    // The window closes: its claim released, its own links closed; the main window's port keeps
    // its state.
    void end();

    // --- Ticks ---------------------------------------------------------------------------
    void tmrTimeChk_Timer() { DoorFrameSend(); }
    void tmrCommChk_Timer(); // the time-out
    void tmrClose_Timer();   // the links close after a good reply
    QTimer tmrTimeChk;
    QTimer tmrCommChk;
    QTimer tmrClose;

    // --- State --------------------------------------------------------------------------------
    links::JobLink& link() { return link_; }
    // The main window's link index that carries the job, or 999.
    int DoorLinkIndex() const { return link_.linkIndex(); }
    QString termInfo() const { return termInfo_; }
    int deviceNo() const { return device_; }
    // A run waits for its reply.
    bool running() const { return running_; }
    // The request of the run has gone out.
    bool sent() const { return sent_; }

private:
    bool byteFamily() const;
    QString termCode() const;
    void linkUp();
    void sendRequest();
    void succeed();
    // The job's links close: its own link and claim, and the main window's port that a KX1 job
    // opened (unless another job holds it now).
    void closeLinks();
    void saveModes(const QString& termCode, const DoorModes& modes);

    links::JobLink link_;
    links::JobLink::Path path_ = links::JobLink::Path::None; // the path of the last run
    QString termInfo_;
    quint8 device_ = 0;
    DoorModes modes_;
    bool running_ = false;
    bool sent_ = false;
    bool stepDone_ = false; // the send step of the run has come
};

} // namespace terminals
