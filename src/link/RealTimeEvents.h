#pragma once
// Events that terminals push at the two sites with real-time signalling ("00543", "00544").
//
// Every five seconds of silence a shared link asks its terminal for the next pending event
// (signal request 0x87); the terminal answers that nothing is pending or with one event record
// and a sequence byte. The main window stores the event in 신호누적 (SigAccInsert) when the
// card is registered on that terminal and in the user table, queues check-ins and check-outs for
// the groupware link at site "00543", shows it in the live event list when Config.INI asks for
// it, and acknowledges it (0x88 with the sequence byte).
//
// The acknowledgement releases the event in the terminal, so it goes out only when the event is
// safe: stored, already stored (a repeated sequence byte or an equal row), or deliberately not
// stored (a card that is not registered). When storing fails the event stays unacknowledged and
// the terminal sends it again.
#include <QByteArray>
#include <QString>

namespace links {

inline const QString kLiveEventListWindow = QStringLiteral("frmOracleSignalDisplay");

// The live event list window (frmOracleSignalDisplay) implements this beside QWidget.
class LiveEventList {
public:
    virtual ~LiveEventList() = default;
    // One row: "yyyy-MM-dd HH:mm:ss", the user name and the signal code.
    virtual void Oracle_CommDisplay(const QString& dateTime, const QString& userName, const QString& signalCode) = 0;
};

// Shows the live event list (opens it or brings it to the front) when the switch reads
// "TRUE" in any letter case; returns it, or nullptr.
LiveEventList* showLiveEventList(const QString& displaySwitch);

enum class StoreResult { Inserted, Duplicate, Failed };

// Inserts one 신호누적 row unless a row with the same date, time, signal code and card exists.
StoreResult SigAccInsert(const QString& date, const QString& time, const QString& termCode, const QString& signalCode,
                         const QString& signalText, const QString& cardNo, const QString& userName);

// The user name of a card that is registered on the terminal (사용자등록) and in 사용자관리; the
// card number itself when it is not. *ok is false when a lookup failed.
QString GetRealTimeUserName(const QString& termCode, const QString& cardNo, bool* ok = nullptr);

// Takes the event of a 29-byte signal reply on link i (its CRC already checked). Returns true
// when the event may be acknowledged, false when a failure leaves it to be sent again.
//
// A repeat is an event whose sequence byte (non-zero) and record (date, time, signal code,
// card) are both those of the event taken last on the link: it is only acknowledged. An event
// that comes with the last sequence byte but another record is new (a terminal that restarted
// its count, or another terminal that took over the address) and is taken like any other.
//
// Its stores wait at most a short time for a database locked by another program, so that the
// links, timers and windows never stand still behind them; a store that cannot get the lock
// counts as failed, and the terminal sends the event again at the next request.
bool DecodeRealTimeEvent(int i, const QByteArray& frame);

// A new connection on link i (connect or accept): its terminal may count its sequence bytes
// from anywhere, so nothing is a repeat of what came before.
void forgetLastEvent(int i);

// The sites whose links ask for events instead of polling.
bool isRealTimeSite();

} // namespace links
