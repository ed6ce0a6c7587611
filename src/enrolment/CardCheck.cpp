#include "enrolment/CardCheck.h"

#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Text.h"
#include "link/LinkSet.h"
#include "link/ProtoBridge.h"
#include "link/proto/Frames.h"
#include "link/proto/OnlineFrames.h"

namespace users {

namespace {

using links::toQt;
using links::view;

constexpr int kRecordAt = 4; // of a RealTimeEventFrame

} // namespace

CardCheck::CardCheck(const QString& owner, QObject* parent) : QObject(parent), link_(owner)
{
    tmrTimeChk.setInterval(300);
    tmrTimeChk.setSingleShot(true);
    tmrCommChk.setInterval(1000);
    connect(&tmrTimeChk, &QTimer::timeout, this, &CardCheck::tmrTimeChk_Timer);
    connect(&tmrCommChk, &QTimer::timeout, this, &CardCheck::tmrCommChk_Timer);
    connect(&link_, &links::JobLink::frameReceived, this, &CardCheck::frameArrived);
    // A poll waits for the connect of the job's own socket.
    connect(&link_, &links::JobLink::linkUp, this, [this] {
        if (running_)
            tmrTimeChk.start();
    });
}

CardCheck::~CardCheck() { stop(); }

bool CardCheck::kx1() const { return core::GetField(CardTermInfo, 3).trimmed() == QLatin1String("3"); }

// The link opened only for a stored device number that one byte carries.
quint8 CardCheck::device() const { return link_.device(); }

bool CardCheck::chkCardRead_Click(bool ticked)
{
    if (!ticked) {
        stop();
        return false;
    }
    // The check takes the terminal's pending events: an operator who may only look may not.
    if (!core::requireRight(core::Need::Work))
        return false;
    stop();
    CardTermInfo = core::GetFirstTermInfo();
    if (core::GetField(CardTermInfo, 1).trimmed().isEmpty()) {
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        return false;
    }
    CardDeviceNo = core::GetTermDeviceNo(core::GetField(CardTermInfo, 1).trimmed()).trimmed().toInt();
    PollWaitTicks = 0;
    LastCardNo.clear();
    CardCount = 0;
    lastSeq_.reset();

    links::JobLinkSettings s;
    s.family = kx1() ? links::LinkFamily::Byte : links::LinkFamily::Ascii;
    s.baud = 38400;
    s.quietMs = 100;
    s.takePushedEvents = true;
    const links::JobLink::Opened opened = link_.open(CardTermInfo, s);
    if (opened == links::JobLink::Opened::Busy) {
        core::showCritical(links::kTerminalBusyText, links::kTerminalBusyTitle);
        return false;
    }
    if (opened == links::JobLink::Opened::DeviceNo)
        return false; // the link has told why
    running_ = true;
    // No link type of the three: the list shows, nothing is polled. A link that could not be
    // set up: the timers run, but no poll reaches the terminal.
    if (opened != links::JobLink::Opened::NoLink) {
        tmrTimeChk.start();
        tmrCommChk.start();
    }
    return true;
}

void CardCheck::stop()
{
    running_ = false;
    tmrTimeChk.stop();
    tmrCommChk.stop();
    link_.close();
    LastCardNo.clear();
}

void CardCheck::tmrTimeChk_Timer()
{
    tmrTimeChk.stop();
    PollWaitTicks = 0;
    if (!running_)
        return;
    // Not sent while the link is down; the watchdog or the connect polls again.
    link_.send(kx1() ? toQt(proto::signalRequest(device())) : toQt(proto::onlineFrame(device(), proto::online::kPoll)));
}

void CardCheck::tmrCommChk_Timer()
{
    if (!running_)
        return;
    if (++PollWaitTicks > 1)
        tmrTimeChk.start();
}

void CardCheck::frameArrived(const QByteArray& frame)
{
    if (!running_)
        return;
    if (kx1())
        MainSockRcvProcCard(frame);
    else
        asciiReply(frame);
}

void CardCheck::asciiReply(const QByteArray& frame)
{
    switch (proto::onlineReplyKind(view(frame))) {
    case proto::OnlineReply::Empty: tmrTimeChk.start(); return;
    case proto::OnlineReply::None: return;
    case proto::OnlineReply::Data: break;
    }
    const auto data = proto::OnlineData::parse(view(frame));
    if (!data)
        return; // a wrong CRC: neither shown nor acknowledged; the watchdog polls again
    const bool serial = link_.path() == links::JobLink::Path::OwnSerial;
    if (!(serial && lastSeq_ == data->sequence))
        showRecord(frame.mid(proto::online::kRecordAt, int(proto::StoredEventRecord::kSize)));
    if (serial)
        lastSeq_ = data->sequence;
    link_.send(toQt(proto::onlineFrame(device(), proto::online::kAck)));
    tmrTimeChk.start();
}

void CardCheck::MainSockRcvProcCard(const QByteArray& frame)
{
    if (frame.size() != int(proto::RealTimeEventFrame::kSize) || frame[0] != 'B'
        || quint8(frame[2]) != proto::cmd::kSignalRequest) {
        tmrTimeChk.start();
        return;
    }
    if (frame[3] == 0) {
        link_.clearReceived();
        tmrTimeChk.start();
        return;
    }
    if (!proto::ByteCommandFrame::crcOk(view(frame)))
        return;
    showRecord(frame.mid(kRecordAt, int(proto::StoredEventRecord::kSize)));
    const quint8 sequence = quint8(frame[int(proto::RealTimeEventFrame::kSequenceAt)]);
    link_.send(toQt(proto::SignalAck::ofWord("NEXT", device(), sequence).build()));
    tmrTimeChk.start();
}

void CardCheck::showRecord(const QByteArray& bytes)
{
    const auto record = proto::StoredEventRecord::read(view(bytes));
    if (!record)
        return;
    if (!proto::isPresentedCard(*record)) {
        emit eventShown(QString::fromStdString(proto::eventLine(*record)));
        return;
    }
    const QString card = QString::fromStdString(record->cardText());
    if (card == LastCardNo)
        return;
    ++CardCount;
    LastCardNo = card;
    emit cardListed(CardCount, card);
}

} // namespace users
