#pragma once
// The card check of the user registration window (chkCardRead, "카드정보"): while the box is
// ticked the first terminal of the register by code is polled for real-time events; a presented
// card (record 81 09) becomes a new row of the card list, any other record the status text.
//
// The terminal keeps one connection: a KX1 (kind "3") with a link of the main window is reached
// through a claim on that link that takes its pushed events, so its 0x87 replies come here
// instead of being stored and acknowledged by the main window; a KX1 on RS-232 through a claim on
// the main window's serial port; every other case through a job link of its own (byte family by
// ReplyLengthTable; other kinds at 38400 on serial, "ONLINE" "EPY" 12 and "DAT" 35 bytes). A link
// another window holds refuses the tick with "단말기 작업중". Unticking releases the claim and
// closes only the job link.
//
// The poll (tmrTimeChk, 300 ms, one shot) sends the 0x87 signal request or "ONLINE" "RDT" with
// the card-check terminal's device number; each handled reply starts it again; the watchdog
// (tmrCommChk, 1 s) starts it when two ticks passed without one, on every link type. A KX1 record
// is acknowledged with 0x89, an ASCII "DAT" with "ACK". On the serial port a "DAT" repeating the
// sequence byte of the one before (since the tick) is acknowledged but not shown again.
//
// Ticks are plain methods; tests call them.
#include "link/JobLink.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace users {

class CardCheck : public QObject {
    Q_OBJECT
public:
    explicit CardCheck(const QString& owner, QObject* parent = nullptr);
    ~CardCheck() override;

    // The box's click with its new state: true when the check now runs (the box stays ticked).
    // A tick is refused for an operator who may not work ("권한제한"), without a registered
    // terminal ("단말기정보확인") and while another window holds the terminal's link ("단말기
    // 작업중"); the box is then unticked.
    bool chkCardRead_Click(bool ticked);
    bool running() const { return running_; }

    // The byte-family frames of the card-check terminal (29-byte RealTimeEventFrame or the
    // 6-byte nothing-pending reply).
    void MainSockRcvProcCard(const QByteArray& frame);

    void tmrTimeChk_Timer();
    void tmrCommChk_Timer();
    QTimer tmrTimeChk;
    QTimer tmrCommChk;

    links::JobLink& link() { return link_; }
    QString CardTermInfo;
    int CardDeviceNo = 0;
    int CardCount = 0;
    QString LastCardNo;
    int PollWaitTicks = 0;

signals:
    // A new row of the card list (its number from 1, the card of 8 hexadecimal digits).
    void cardListed(int count, const QString& card);
    // The status line of a record that is no presented card.
    void eventShown(const QString& line);

private:
    void stop();
    bool kx1() const;
    void frameArrived(const QByteArray& frame);
    void asciiReply(const QByteArray& frame);
    void showRecord(const QByteArray& record);
    quint8 device() const;

    links::JobLink link_;
    bool running_ = false;
    std::optional<quint8> lastSeq_; // of the last "DAT" taken on the serial port since the tick
};

} // namespace users
