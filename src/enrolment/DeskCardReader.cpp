/*
 * Drives the desk reader's byte-family job link. start() opens the port when it is down and starts
 * the one-second request timer, and each timeout sends a signal request. Each completed frame
 * pauses the timer, is parsed and acknowledged, and then restarts it. The receive buffer is
 * cleared after every frame, bad frame, failed send and link failure, so each reply is read from
 * an empty buffer.
 */
#include "enrolment/DeskCardReader.h"

#include "core/Prompt.h"
#include "core/State.h"
#include "link/ProtoBridge.h"
#include "link/proto/ByteCommands.h"

namespace users {

namespace {

constexpr quint8 kReaderDevice = 0;

} // namespace

DeskCardReader::DeskCardReader(const QString& owner, QObject* parent) : QObject(parent), link_(owner)
{
    tmrSigRead.setInterval(1000);
    connect(&tmrSigRead, &QTimer::timeout, this, &DeskCardReader::tmrSigRead_Timer);
    connect(&link_, &links::JobLink::frameReceived, this, &DeskCardReader::frameArrived);
    connect(&link_, &links::JobLink::badFrame, this, &DeskCardReader::badFrame);
    // A link failure shows the error box and clears the buffer, but does not stop the request
    // timer.
    connect(&link_, &links::JobLink::failed, this, [this] {
        core::showInfo(kCardReadErrorText, kCardReadErrorTitle);
        User_BuffInitCard();
    });
}

void DeskCardReader::start()
{
    User_BuffInitCard();
    // An open link is reused, so pressing the new button again only clears the buffer and restarts
    // the timer.
    if (!link_.isUp()) {
        links::JobLinkSettings s;
        s.family = links::LinkFamily::Byte;
        s.baud = 115200;
        s.quietMs = 150;
        if (link_.openPort(core::G().gCardReadPort, s) != links::JobLink::Opened::Ok)
            core::showInfo(kCardReadErrorText, kCardReadErrorTitle);
    }
    tmrSigRead.start();
}

void DeskCardReader::stop()
{
    tmrSigRead.stop();
    link_.close();
}

void DeskCardReader::User_BuffInitCard() { link_.clearReceived(); }

void DeskCardReader::User_CardSigRequest()
{
    // send() forgets what was collected; a closed port only forgets.
    if (!link_.send(links::toQt(proto::signalRequest(kReaderDevice))))
        User_BuffInitCard();
}

void DeskCardReader::User_CardSigAck(const QString& word, quint8 sequence)
{
    link_.send(links::toQt(proto::SignalAck::ofWord(word.toStdString(), kReaderDevice, sequence).build()));
}

void DeskCardReader::frameArrived(const QByteArray& frame)
{
    // The timer is held while the reply is handled, so the next request comes a full second after
    // this reply.
    tmrSigRead.stop();
    const auto reply = proto::RealTimeEventFrame::parse(links::view(frame));
    // A parsed record with flag 1 is a presented card and gets NEXT, and any other parsed record
    // gets ACK. A frame that does not parse or holds no record gets no acknowledgement.
    if (reply && reply->record && reply->flag == 1) {
        emit cardRead(QString::fromStdString(reply->record->cardText()));
        User_CardSigAck(QStringLiteral("NEXT"), reply->sequence);
    } else if (reply && reply->record) {
        User_CardSigAck(QStringLiteral("ACK"), reply->sequence);
    }
    tmrSigRead.start();
    User_BuffInitCard();
}

void DeskCardReader::badFrame(const QByteArray& frame)
{
    // A lone byte, or bytes starting with 0, are no reply; anything longer failed its CRC.
    if (frame.size() > 1 && frame[0] != 0)
        User_CardSigAck(QStringLiteral("ACK"), 0);
    User_BuffInitCard();
}

} // namespace users
