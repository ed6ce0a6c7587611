#pragma once
// The desk card reader of site "00516": a byte-family reader (device 0) on the serial port
// gCardReadPort at 115200. While the operator enters a new user, a signal request goes out once a
// second (tmrSigRead); a presented card (flag 1) is written into the editor's card box and
// acknowledged with 0x89 ("NEXT"), any other record with 0x88 ("ACK"), a reply with a wrong CRC
// with 0x88 and sequence byte 0. Replies are completed by ReplyLengthTable, else after 150 ms of
// quiet (three 50-ms ticks), on a job link of the reader's own.
//
// The new button starts it; leaving the card box closes the port. A failing port shows "통신상
// 오류가 발생되어 작업을 종료합니다. 다시 연결하여 작업을 수행하십시요." titled "오류발생 [Card NO Read]".
#include "link/JobLink.h"

#include <QObject>
#include <QTimer>

namespace users {

inline const QString kCardReadErrorText =
    QStringLiteral("통신상 오류가 발생되어 작업을 종료합니다. 다시 연결하여 작업을 수행하십시요.");
inline const QString kCardReadErrorTitle = QStringLiteral("오류발생 [Card NO Read]");

class DeskCardReader : public QObject {
    Q_OBJECT
public:
    explicit DeskCardReader(const QString& owner, QObject* parent = nullptr);

    // The new button: the port opened when closed, the requests started.
    void start();
    // Leaving the card box: the port closed and the requests stopped.
    void stop();
    bool isOpen() const { return link_.isUp(); }

    void User_BuffInitCard();
    void User_CardSigRequest();
    // "ACK" gives 0x88, any other word 0x89.
    void User_CardSigAck(const QString& word, quint8 sequence);

    void tmrSigRead_Timer() { User_CardSigRequest(); }
    QTimer tmrSigRead;
    links::JobLink& link() { return link_; }

signals:
    // The card number of a presented card (8 hexadecimal digits), for the editor's card box.
    void cardRead(const QString& card);

private:
    void frameArrived(const QByteArray& frame);
    void badFrame(const QByteArray& frame);

    links::JobLink link_;
};

} // namespace users
