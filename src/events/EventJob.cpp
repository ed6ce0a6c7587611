/*
 * Runs the event-read window's dialogue with one terminal: opening the job link, asking for the
 * event count, reading events, storing them and erasing the terminal. Terminals of kind 3 or 4
 * speak the byte family, whose CRC-checked replies are routed by command byte, read 20 records a
 * page and are guarded by recall timers and a resume point kept per terminal; the others speak the
 * ASCII family, which connects with NET_ON and then pulls 12-record pages from tmrPageCall.
 * Byte-family pages are held in heldRecords_ and written in batches by storeHeldPages, which most
 * entry points call first so that no held page outlives a change of terminal, link or window. Load
 * resets the shared state st, which every handler and timer reads and updates.
 */
#include "events/EventJob.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/db/Sql.h"
#include "events/ResumePoint.h"
#include "link/LinkSet.h"
#include "link/SocketState.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/EventFrames.h"
#include "link/proto/RegReplies.h"
#include "link/proto/Frames.h"

#include <QSqlQuery>

#include <cmath>
#include <utility>

namespace events {

namespace {

const QString kSend = QStringLiteral("Send");
const QString kRcv = QStringLiteral("Rcv");
const QString kAction = QStringLiteral("자료받기");
// Set in st.JobName, this tells the count reply handlers to go on into a read; they clear it, so
// later counts only display.
const QString kReadJob = QStringLiteral("신호읽기");

// A page of the byte family holds twenty records, one of the ASCII family twelve.
constexpr qint64 kBytePage = 20;
constexpr qint64 kAsciiPage = 12;
// Above this many records read, the operator is advised to erase the terminal.
constexpr qint64 kManyRecords = 10000;
// The ASCII family's longest reply outside a page.
constexpr qsizetype kMaxShortReply = 300;

// Wraps the array's bytes without copying them; the view is valid only while the array lives
// unchanged.
proto::ByteView view(const QByteArray& a)
{
    return {reinterpret_cast<const proto::Byte*>(a.constData()), std::size_t(a.size())};
}

QByteArray qt(const proto::Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

QString hexOf(const QByteArray& a) { return QString::fromLatin1(a.toHex().toUpper()); }

// "###,##0"
QString grouped(qint64 n)
{
    // Commas go in from the right every three digits: 1234567 gets one at 4, then at 1, giving
    // 1,234,567; the sign is put back in front.
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString countText(qint64 n)
{
    return QStringLiteral("선택된 단말기내 ") + grouped(n) + QStringLiteral("개의 자료가 존재합니다.");
}

// Int(x) of whole numbers: the next whole number downwards.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

// --- Construction ----------------------------------------------------------------------------

EventJob::EventJob(EventView* view, QObject* parent) : QObject(parent), view_(view), link_(kEventOwner, this)
{
    // Every timer set up here fires once per start and is restarted by the code that needs it
    // again.
    const auto oneShot = [this](QTimer& t, int ms, void (EventJob::*tick)()) {
        t.setSingleShot(true);
        t.setInterval(ms);
        connect(&t, &QTimer::timeout, this, tick);
    };
    oneShot(tmrConnChk, 100, &EventJob::tmrConnChk_Timer);
    oneShot(tmrFrmEnd, 300, &EventJob::tmrFrmEnd_Timer);
    oneShot(tmrPageCall, 100, &EventJob::tmrPageCall_Timer);
    oneShot(tmrKX1NotComm, 3000, &EventJob::tmrKX1NotComm_Timer);
    oneShot(tmrFormat, 500, &EventJob::tmrFormat_Timer);
    // These two repeat until stopped: one draws the connection bar, the other counts seconds
    // without an accepted ASCII page.
    tmrConnpgb.setInterval(100);
    connect(&tmrConnpgb, &QTimer::timeout, this, &EventJob::tmrConnpgb_Timer);
    tmrPageFail.setInterval(1000);
    connect(&tmrPageFail, &QTimer::timeout, this, &EventJob::tmrPageFail_Timer);
    connect(&link_, &links::JobLink::frameReceived, this, &EventJob::frameReceived);
    // Only the byte family asks again after a damaged frame; the ASCII family relies on its page
    // timers.
    connect(&link_, &links::JobLink::badFrame, this, [this] {
        if (byteFamily())
            EventReCall();
    });
    connect(&link_, &links::JobLink::linkUp, this, &EventJob::linkUp);
    connect(&link_, &links::JobLink::timedOut, this, &EventJob::connectFailed);
    connect(&link_, &links::JobLink::failed, this, &EventJob::linkFailed);
}

EventJob::~EventJob()
{
    // Held pages are written before the link closes, so records already received are not lost with
    // the window.
    storeHeldPages();
    link_.close();
}

// --- Opening ----------------------------------------------------------------------------------

QList<TermRow> EventJob::User_TermListView()
{
    QList<TermRow> rows;
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT 단말기코드, 설치장소, 통신구분 FROM 단말기정보 ORDER BY 단말기코드"), {},
                        &error)) {
        // A failed query leaves the list empty, which Load treats as no registered terminal.
        core::WriteErrLog(kEventOwner, QStringLiteral("User_TermListView"), core::kUnnumberedError, error);
        return rows;
    }
    while (q.next()) {
        const QString type = q.value(2).toString().trimmed();
        // Link kind 0 is shown as serial, 1 as TCP/IP and any other value as server.
        const QString link = type == QLatin1String("0")   ? QStringLiteral("RS-232C")
                           : type == QLatin1String("1") ? QStringLiteral("TCP/IP")
                                                        : QStringLiteral("Server");
        // The first column numbers the rows from 1 in code order.
        rows.append({QString::number(rows.size() + 1), q.value(0).toString(), q.value(1).toString(), link});
    }
    return rows;
}

QString EventJob::clickHeading(const TermRow& row)
{
    return row.code.trimmed() + QLatin1Char('-') + row.place.trimmed() + QStringLiteral("   자료받기");
}

EventJob::Opening EventJob::Load()
{
    const auto& g = core::G();
    Opening o;
    const QString preset = g.gEventTermCode.trimmed();
    // Each opening starts from fresh state; a preset terminal code from the globals is what turns
    // on AutoRead.
    st = EventJobState{};
    st.AutoRead = !preset.isEmpty();
    o.strip = st.AutoRead && (g.gEditionName == QLatin1String("QELM") || g.gEditionName == QLatin1String("Orlev_Comp"));
    o.status = o.strip ? kReadingText : kSelectTerminalText;
    o.caption = g.gDeleteAfterRead == 1 ? QStringLiteral("자료받기   [자료받기후 자동 Format]") : QStringLiteral("자료받기");
    // With the fresh state ProgressMax is 0, so the bar shows 0 %.
    showProgress();

    rows_ = User_TermListView();
    o.rows = rows_;
    if (rows_.isEmpty()) {
        o.heading = QStringLiteral("자료받기");
        if (st.AutoRead) {
            // A preset terminal that is not registered: nothing is read or erased.
            st.AutoRead = false;
            core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
            o.refused = true;
        }
        return o;
    }
    o.currentRow = 0;
    bool found = false;
    // The loop does not break, so if two rows share the preset code the last one is selected.
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].code.trimmed() == preset) {
            o.currentRow = i;
            found = true;
        }
    }
    if (st.AutoRead && !found) {
        st.AutoRead = false;
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        o.refused = true;
        return o;
    }
    const TermRow& row = rows_[o.currentRow];
    selected_ = row.code;
    // An automatic read names the terminal in the caption; a manual one puts it in the heading.
    if (st.AutoRead)
        o.caption = QStringLiteral("자료받기   [") + row.code.trimmed() + QStringLiteral(" - ") + row.place.trimmed()
                  + QLatin1Char(']');
    else
        o.heading = row.code.trimmed() + QLatin1Char('-') + row.place.trimmed() + QStringLiteral("    자료받기");
    return o;
}

void EventJob::automaticStart()
{
    if (!st.AutoRead)
        return;
    const QString info = core::GetTermInfo(selected_);
    // Only terminals of kind 3 start reading by themselves; the rest need the connect and read
    // buttons.
    if (core::GetField(info, 3).trimmed() != QLatin1String("3"))
        return; // other kinds wait for the buttons
    st.JobName = kReadJob;
    st.RecallCount = 0;
    st.Unsaved = 0;
    st.ResumeAsking = false;
    // EventReadIng is set only when the link opening went ahead, so a refused start leaves the
    // recall timers idle.
    if (startConnect(false))
        st.EventReadIng = true;
}

void EventJob::rowChanged(const QString& termCode)
{
    storeHeldPages();
    // Nothing is released when no terminal was opened yet; an ASCII terminal with a live link gets
    // NET_XXOK, whose reply lets the link go.
    if (!st.TermInfo.isEmpty() && !byteFamily()) {
        // The dialogue of an ASCII terminal ends with its NET_XXOK; a link that is not up has
        // nothing to end.
        if (link_.isUp())
            CommNetOff();
        else
            letGo();
    } else if (!st.TermInfo.isEmpty()) {
        // The byte family has no disconnect exchange, so its link is dropped at once.
        st.ConnectOK = false;
        letGo();
    }
    selected_ = termCode;
}

// --- Links --------------------------------------------------------------------------------------

QString EventJob::field(int n) const { return core::GetField(st.TermInfo, n); }

QString EventJob::jobCode() const { return field(1).trimmed(); }

bool EventJob::byteFamily() const
{
    const QString kind = field(3).trimmed();
    return kind == QLatin1String("3") || kind == QLatin1String("4");
}

bool EventJob::serialLink() const { return field(4).trimmed() == QLatin1String("0"); }

int EventJob::quietMsOf(const QString& sigTime)
{
    const QString t = sigTime.trimmed();
    // The comparison is of text, so any value from "1" to "9" in text order gets 100 ms ticks: "3"
    // gives 100 × 5 = 500 ms, while "" gives 2 × 2 = 4, raised to the floor of 20 ms.
    const int tick = t >= QLatin1String("1") && t <= QLatin1String("9") ? 100 : 2;
    const int ticks = t.toInt() + 2;
    return std::max(20, tick * std::max(2, ticks));
}

void EventJob::letGo()
{
    tmrConnChk.stop();
    link_.close();
}

bool EventJob::startConnect(bool logIt)
{
    storeHeldPages();
    // Terminal details are read again on every connect, so edits made since the window opened take
    // effect.
    st.TermInfo = core::GetTermInfo(selected_);
    st.DeviceNo = core::GetTermDeviceNo(selected_).trimmed().toInt();
    const QString code = jobCode();
    if (logIt)
        core::WriteCommLog(kAction, code, QStringLiteral("연결"));

    const QString type = field(4).trimmed();
    const bool serial = type == QLatin1String("0");
    // Only link kinds 0, 1 and 2 are usable; anything else, or an unknown terminal, closes the
    // window.
    if (st.TermInfo.isEmpty() || (!serial && type != QLatin1String("1") && type != QLatin1String("2"))) {
        letGo();
        core::showCritical(links::kNoTerminalText, links::kNoTerminalTitle);
        view_->closeWindow();
        return false;
    }

    links::JobLinkSettings settings;
    settings.family = byteFamily() ? links::LinkFamily::Byte : links::LinkFamily::Ascii;
    settings.baud = 38400;
    settings.quietMs = quietMsOf(core::GetTermSigTime(code));
    const links::JobLink::Opened opened = link_.open(st.TermInfo, settings);
    if (opened == links::JobLink::Opened::Busy) {
        core::showCritical(links::kTerminalBusyText, links::kTerminalBusyTitle);
        return false;
    }
    if (opened == links::JobLink::Opened::DeviceNo)
        return false; // a device number no frame carries: the link has told why
    // A link that could not be opened is told by the connection time-out.
    ownSerial_ = link_.path() == links::JobLink::Path::OwnSerial;
    st.LinkIndex = link_.linkIndex();

    st.ConnBarTicks = 0;
    // The bar ticks every 100 ms, so 30 or 50 steps fill it in 3 or 5 seconds, matching the
    // time-out started below.
    st.ConnBarSteps = serial ? 30 : 50;
    view_->setConnBar(0, st.ConnBarSteps);
    tmrConnpgb.start();

    // The byte family sends its count at once; ASCII kinds 0 and 1 send NET_ON after 100 ms, and
    // kind 2 after 300 ms if already connected, otherwise from linkUp.
    if (byteFamily()) {
        User_CommEvtCnt(); // an own socket not up yet: the count goes out when it connects
    } else if (type != QLatin1String("2")) {
        tmrConnChk.start(100);
    } else if (link_.isUp()) {
        tmrConnChk.start(300);
    } // a listening socket: NET_ON follows the terminal's connection
    link_.startTimeout(serial ? 3000 : 5000);
    return true;
}

bool EventJob::sendJobFrame(const QByteArray& frame) { return link_.send(frame); }

void EventJob::linkUp()
{
    // A byte-family count sent before the socket was up goes out again here; an ASCII listening
    // link starts its NET_ON.
    if (byteFamily())
        User_CommEvtCnt();
    else if (field(4).trimmed() == QLatin1String("2"))
        tmrConnChk.start(100);
}

void EventJob::frameReceived(const QByteArray& frame)
{
    if (byteFamily())
        MainSockRcvProcEvent(frame);
    else
        AsciiFrame(frame);
}

void EventJob::linkFailed()
{
    storeHeldPages();
    st.ConnectOK = false;
    st.PageMode = false;
    // The main window tells of a failure of its own serial port itself.
    if (!ownSerial_)
        return;
    core::showInfo(links::kSerialErrorText, QStringLiteral("오류발생"));
    view_->closeWindow();
}

void EventJob::log(const QString& kind, const QString& text) const { core::WriteCommLog(kind, jobCode(), text); }

void EventJob::setStatus(const QString& text) { view_->setStatus(text); }

void EventJob::showProgress()
{
    // Rounds half up: 1 of 3 shows 33 %, 2 of 3 shows 67 %; a zero maximum shows 0 %.
    const int percent = st.ProgressMax > 0 ? int(std::floor(double(st.ProgressValue) / st.ProgressMax * 100 + 0.5)) : 0;
    view_->setProgress(st.ProgressMax, st.ProgressValue, QString::number(percent) + QStringLiteral(" %"));
}

void EventJob::progressStep()
{
    // The value never passes the maximum, however many replies arrive.
    if (st.ProgressMax > st.ProgressValue) {
        ++st.ProgressValue;
        showProgress();
    }
}

void EventJob::startReadProgress(qint64 perPage)
{
    // One step per page plus one, by whole division: 45 events in pages of 20 give 3 steps.
    st.ProgressMax = int(st.EvtCount / perPage + 1);
    st.ProgressValue = 0;
    showProgress();
}

// --- Buttons ------------------------------------------------------------------------------------

void EventJob::cmdConnect()
{
    if (!core::requireRight(core::Need::Work))
        return;
    startConnect(true);
}

void EventJob::cmdRead()
{
    storeHeldPages();
    // A read started by the button never waits on an earlier resume question.
    st.ResumeAsking = false;
    if (!core::requireRight(core::Need::Work))
        return;
    if (!st.ConnectOK) {
        core::showCritical(kNotConnectedText, kNotConnectedTitle);
        return;
    }
    core::WriteCommLog(kAction, jobCode(), QStringLiteral("읽기"));
    // The byte family resets page and progress here; the ASCII family does so when its count
    // arrives.
    if (byteFamily()) {
        st.PageIndex = 0;
        startReadProgress(kBytePage);
    }
    st.JobName = kReadJob;
    st.RecallCount = 0;
    st.Unsaved = 0;
    User_CommEvtCnt();
    // The read itself starts when the count reply sees kReadJob in st.JobName.
    st.EventReadIng = true;
}

void EventJob::cmdCount()
{
    storeHeldPages();
    if (!core::requireRight(core::Need::Work))
        return;
    if (!st.ConnectOK) {
        core::showCritical(kNotConnectedText, kNotConnectedTitle);
        return;
    }
    core::WriteCommLog(kAction, jobCode(), QStringLiteral("확인"));
    User_CommEvtCnt();
}

void EventJob::cmdErase()
{
    storeHeldPages();
    if (!core::requireRight(core::Need::Work))
        return;
    if (!st.ConnectOK) {
        core::showCritical(kNotConnectedText, kNotConnectedTitle);
        return;
    }
    if (!core::askYesNoCritical(kEraseQuestion, kEraseTitle))
        return;
    core::WriteCommLog(kAction, jobCode(), QStringLiteral("삭제"));
    User_CommEvtFormat();
}

void EventJob::cmdClose()
{
    CommNetOff();
    // The window closes 300 ms later, leaving time for NET_XXOK to go out.
    tmrFrmEnd.start();
}

void EventJob::Unload()
{
    storeHeldPages();
    for (QTimer* t : {&tmrConnChk, &tmrConnpgb, &tmrFrmEnd, &tmrPageCall, &tmrPageFail, &tmrKX1NotComm, &tmrFormat})
        t->stop();
    letGo();
}

// --- Requests -------------------------------------------------------------------------------------

void EventJob::User_CommEvtCnt()
{
    if (byteFamily()) {
        if (sendJobFrame(qt(proto::eventCountRequest(link_.device()))))
            log(kSend, QStringLiteral("Memory Count Click"));
    } else if (sendJobFrame(qt(proto::ascii::eventCount()))) {
        log(kSend, QStringLiteral("Event Count Click"));
    }
}

void EventJob::User_CommEvtFormat()
{
    if (byteFamily()) {
        if (!sendJobFrame(qt(proto::eventEraseRequest(link_.device()))))
            return;
        const QString type = field(4).trimmed();
        // The log marks the erase with a sign for serial, TCP/IP or server links.
        const QString mark = type == QLatin1String("0") ? QStringLiteral("ⓡ")
                           : type == QLatin1String("1") ? QStringLiteral("ⓒ")
                                                        : QStringLiteral("ⓢ");
        log(kSend, QStringLiteral("Event Format||") + mark + QStringLiteral(" Click"));
    } else if (sendJobFrame(qt(proto::ascii::eventFormat()))) {
        log(kSend, QStringLiteral("Event Format Click"));
    }
}

void EventJob::User_CommEvtRead(const QString& size)
{
    // "1" asks for one record, anything else for a page, both starting at st.PageIndex.
    const proto::Byte command = size == QLatin1String("1") ? proto::cmd::kEventReadOne : proto::cmd::kEventReadPage;
    const proto::EventReadRequest request{link_.device(), command, quint32(st.PageIndex)};
    if (sendJobFrame(qt(request.build()))) {
        QString text = QStringLiteral("Event Read [") + grouped(st.PageIndex) + QLatin1Char(']');
        if (!serialLink())
            text += QStringLiteral("   Recall - ") + QString::number(st.RecallCount);
        log(kSend, text);
    }
    // The time-out runs from the latest request, also from one whose link is down, so that the
    // read gives up instead of waiting for ever.
    tmrKX1NotComm.start();
}

void EventJob::CommNetOn()
{
    if (!byteFamily() && sendJobFrame(qt(proto::ascii::netOn(link_.device()))))
        log(kSend, QStringLiteral("Event Connect Click"));
}

void EventJob::CommNetOff()
{
    if (!st.TermInfo.isEmpty() && !byteFamily() && sendJobFrame(qt(proto::ascii::netOff(link_.device()))))
        log(kSend, QStringLiteral("Event Disconnect Click"));
}

// --- Byte-family replies -------------------------------------------------------------------------------

void EventJob::MainSockRcvProcEvent(const QByteArray& frame)
{
    // A frame with a bad CRC only shows on the status line; it is neither routed nor asked for
    // again here.
    if (!proto::ByteCommandFrame::crcOk(view(frame))) {
        setStatus(QStringLiteral("CRC Error"));
        return;
    }
    EventRcvProcKX1(frame);
}

void EventJob::EventRcvProcKX1(const QByteArray& frame)
{
    const quint8 command = quint8(frame.at(2));
    switch (command) {
    case proto::cmd::kCounts: countReply(frame); return;
    case proto::cmd::kEventErase: eraseReply(frame); return;
    case proto::cmd::kEventReadPage: pageReply(frame); return;
    case proto::cmd::kEventReadOne: oneRecordReply(frame); return;
    case proto::cmd::kPoll: return;
    default: break;
    }
    // An unknown reply is logged as its first byte followed by its command in hexadecimal.
    const QString key = QChar::fromLatin1(frame.at(0)) + QString::number(command, 16).toUpper();
    log(kRcv, QStringLiteral("Event 알수없는 응답내용 [") + key + QLatin1Char(']'));
}

void EventJob::countReply(const QByteArray& frame)
{
    const auto reply = proto::MemoryCountReply::parse(view(frame));
    if (!reply)
        return;
    // A count reply means the link works: held pages are written, the connection time-out stops
    // and the bar hides.
    storeHeldPages();
    st.ConnectOK = true;
    link_.stopTimeout();
    view_->hideConnBar();
    log(kRcv, QStringLiteral("Memory Count OK"));
    st.EvtCount = reply->events;
    st.PageIndex = 0;
    st.PageFailCount = 0;
    st.PageRcvCount = 0;
    setStatus(countText(st.EvtCount));
    // An automatic read sets its progress here because no read button was pressed.
    if (st.AutoRead)
        startReadProgress(kBytePage);
    if (st.JobName != kReadJob)
        return;
    st.JobName.clear();
    if (st.EvtCount < 1) {
        setStatus(kNoEventsText);
        return;
    }
    // A read restarts at the stored point, and the first page received is checked against the
    // stored frame there.
    const ResumePoint resume = ReadEventResumePoint(jobCode(), st.EvtCount);
    st.ResumeIndex = resume.index;
    st.ResumeFrame = resume.frame;
    st.PageIndex = st.ResumeIndex;
    User_CommEvtRead(QStringLiteral("20"));
}

void EventJob::eraseReply(const QByteArray& frame)
{
    const auto reply = proto::EventEraseReply::parse(view(frame));
    if (!reply)
        return;
    if (reply->finished()) {
        log(kRcv, QStringLiteral("Event Format||END"));
        setStatus(QStringLiteral("신호정보 초기화 완료"));
        view_->setBusy(false);
        // After a finished erase the terminal holds no old events, so the next read starts at 0.
        ResetEventResumePoint(jobCode());
    } else {
        log(kRcv, QStringLiteral("Event_Format||Start"));
        view_->setBusy(true);
        setStatus(QStringLiteral("신호정보 초기화 작업중..."));
    }
}

void EventJob::keepOutcome(const BatchOutcome& outcome)
{
    // Failed records add up over the whole read; Unsaved is reset only when a new read starts.
    st.Unsaved += outcome.failed;
    if (outcome.status)
        setStatus(*outcome.status);
}

BatchOutcome EventJob::storeHeldPages(const EventStore::InTransaction& alsoWrite)
{
    // With nothing held, alsoWrite is not called, so no resume point is saved.
    if (heldRecords_.isEmpty())
        return {};
    // The buffers are emptied before writing, so each held page is offered to the store once only.
    const BatchOutcome outcome =
        store_.User_EventDataProcKX1(heldCode_, std::exchange(heldRecords_, QString()), QStringLiteral("20"), alsoWrite,
                                     std::exchange(heldHeadings_, QStringList()));
    keepOutcome(outcome);
    return outcome;
}

void EventJob::pageReply(const QByteArray& frame)
{
    if (const auto error = proto::EventReadError::parse(view(frame))) {
        log(kRcv, QStringLiteral("Lo.Num Error 1 [") + grouped(error->number) + QLatin1Char(']'));
        setStatus(QStringLiteral("통신오류 읽기작업을 다시 수행하십시오."));
        return;
    }
    const auto reply = proto::EventReadReply::parse(view(frame));
    // A page that arrives while the resume question is on screen is asked for again later.
    if (!reply || st.ResumeAsking)
        return;
    const QString frameHex = hexOf(frame);
    // Only the first page of a resumed read is checked: different bytes mean the terminal's memory
    // changed, and the read restarts at 0.
    if (st.PageIndex > 0 && st.PageIndex == st.ResumeIndex) {
        if (frameHex != st.ResumeFrame) {
            log(kRcv, QStringLiteral("이어받기 비교 실패"));
            st.PageIndex = 0;
            st.ResumeIndex = 0;
            st.ResumeFrame.clear();
            st.ResumeAsking = false;
            User_CommEvtRead(QStringLiteral("20"));
            return;
        }
        // While the question is open, pageReply and the recall timer ignore pages, and the
        // terminal is asked again later.
        st.ResumeAsking = true;
        const core::PromptAnswer a = core::prompt().ask({core::PromptIcon::Question, core::PromptButtons::YesNo,
                                                         kResumeQuestion, kResumeTitle, core::PromptAnswer::Yes});
        st.ResumeAsking = false;
        // Declining reads the whole memory again from 0 with a fresh progress bar.
        if (a != core::PromptAnswer::Yes) {
            log(kRcv, QStringLiteral("이어받기 No"));
            st.PageIndex = 0;
            st.ResumeIndex = 0;
            st.ResumeFrame.clear();
            startReadProgress(kBytePage);
            User_CommEvtRead(QStringLiteral("20"));
            return;
        }
        log(kRcv, QStringLiteral("이어받기 Yes"));
    }

    // The next page is asked for before this one is stored, so that the terminal reads its
    // memory while the program writes; still one request is outstanding at a time.
    const qint64 pageAt = st.PageIndex;
    // The next index follows from the reply's own first record, e.g. first 40 gives 60, not from
    // the index that was asked for.
    st.PageIndex = qint64(reply->first) + kBytePage;
    st.PageFailCount = 0;
    // A received page ends both recall series, so their limits count failures in a row.
    st.RecallCount = 0;
    const bool more = st.PageIndex < st.EvtCount;
    if (more)
        User_CommEvtRead(QStringLiteral("20"));

    if (st.ProgressMax > st.ProgressValue) {
        // Progress jumps to pageAt / 20 + 2, capped at the maximum: the page at 40 gives 4.
        st.ProgressValue = int(std::min<qint64>(pageAt / kBytePage + 2, st.ProgressMax));
        showProgress();
    }
    const QString code = jobCode();
    // A batch holds records of one terminal only, so pages of another are written first.
    if (heldCode_ != code)
        storeHeldPages();
    heldCode_ = code;
    // 880 hex digits are 440 bytes, the 20 records of 22 bytes each that a page carries.
    heldRecords_ += QStringView(frameHex).mid(int(proto::EventReadReply::kRecordsAt) * 2, 880);
    heldHeadings_.append(QStringLiteral("Event Read 20 [") + grouped(pageAt) + QLatin1Char(']'));

    // The pages are stored together with the resume point, in one transaction, and the point is
    // saved only while every record of the read is in the log: a resumed read never skips an
    // event that could not be stored. One transaction for several pages spares a commit a page
    // when they come back to back.
    const qint64 last = floorDiv(st.EvtCount - kBytePage, kBytePage) * kBytePage;
    // Besides the final full page, every fifth page (at 100, 200, ...) is due while a full page
    // still follows it; 1,000 events are due at 100 through 900 and at 980.
    const bool due = pageAt == last || (pageAt < st.EvtCount - kBytePage && pageAt > 0 && pageAt % 100 == 0);
    // Pages that are neither due nor last stay held and are written with a later page.
    if (!due && more)
        return;
    bool saved = false;
    const auto saveResumePoint = [&](const BatchOutcome& outcome) {
        // The point is saved only if no record of this read has failed and the whole batch was
        // kept.
        if (due && st.Unsaved == 0 && outcome.allKept())
            saved = SaveEventResumePoint(code, pageAt, frameHex);
    };
    const BatchOutcome outcome = storeHeldPages(saveResumePoint);
    if (saved && outcome.allKept())
        core::WriteWorkLog(0, QStringLiteral("End Event NO T : ") + QString::number(pageAt), frameHex);
    // The last page, full or not, is written even when no resume point is due.
    if (!more)
        readComplete(true);
}

void EventJob::oneRecordReply(const QByteArray& frame)
{
    if (const auto error = proto::EventReadError::parse(view(frame))) {
        log(kRcv, QStringLiteral("Event Lo.Num Error 1 [") + grouped(error->number) + QLatin1Char(']'));
        setStatus(QStringLiteral("통신오류 읽기작업을 다시 수행하십시오."));
        return;
    }
    const auto reply = proto::EventReadReply::parse(view(frame));
    if (!reply || st.ResumeAsking)
        return;
    // A single record is stored at once after any held pages, and no resume point is kept for it.
    storeHeldPages();
    log(kRcv, QStringLiteral("Event Read 1 [") + grouped(st.PageIndex) + QLatin1Char(']'));
    progressStep();
    // The next record follows the reply's first record, so a repeated reply cannot skip one.
    st.PageIndex = qint64(reply->first) + 1;
    st.PageFailCount = 0;
    const bool more = st.PageIndex < st.EvtCount;
    if (more)
        User_CommEvtRead(QStringLiteral("1"));
    keepOutcome(store_.User_EventDataProcKX1(jobCode(), hexOf(frame.mid(int(proto::EventReadReply::kRecordsAt), 22)),
                                             QStringLiteral("1")));
    if (!more)
        readComplete(false);
}

void EventJob::readComplete(bool afterPage)
{
    tmrPageFail.stop();
    tmrKX1NotComm.stop();
    setStatus(kReadDoneText);
    // With erase-after-read, the erase follows 500 ms later only if every record was stored.
    if (core::G().gDeleteAfterRead == 1) {
        // The terminal keeps its events unless every one of them is in the log.
        if (st.Unsaved > 0)
            setStatus(kUnsavedText);
        else
            tmrFormat.start();
        return;
    }
    // Only a page read by the byte family beyond 10,000 records shows the erase advice; the
    // wording depends on the edition.
    if (afterPage && byteFamily() && st.PageIndex > kManyRecords) {
        const QString& edition = core::G().gEditionName;
        const bool finger = edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp");
        core::showInfo((finger ? QStringLiteral("지문인식기에") : QStringLiteral("단말기에"))
                           + QStringLiteral(" 저장된 출.퇴근 정보가 많이 존재합니다. 삭제작업을 수행하여 주십시오."),
                       QStringLiteral("자료삭제 확인"));
    }
}

// --- ASCII-family frames -------------------------------------------------------------------------------

void EventJob::AsciiFrame(const QByteArray& frame)
{
    if (frame.isEmpty())
        return;
    const bool good = proto::AsciiCommandFrame::crcOk(view(frame));
    // During the page loop every frame, good or not, re-arms tmrPageCall, so the next request goes
    // 100 ms after any reply.
    if (st.PageMode) {
        const QString hex = hexOf(frame);
        // A page-sized frame advances the count and bar even with a bad CRC; only a good page with
        // the expected index is accepted, so a bad or stale one makes the same page be asked for
        // again.
        if (frame.size() >= qsizetype(proto::ascii::EventPageReply::kSize)) {
            ++st.PageRcvCount;
            progressStep();
            if (good) {
                const auto page = proto::ascii::EventPageReply::parse(view(frame));
                if (page && page->pageIndex() == st.PageIndex)
                    acceptPage(hex);
            } else {
                textCopy_.append(EventTextCopy::errorLine(st.PageRcvCount, hex, st.PageIndex));
            }
        } else if (good) {
            AsciiRcvProc(frame);
        } else {
            textCopy_.append(EventTextCopy::errorLine(st.PageRcvCount, hex, st.PageIndex));
        }
        if (st.PageMode)
            tmrPageCall.start();
        return;
    }
    // Outside the page loop, a serial frame starting with byte 0 means the terminal has no
    // signals.
    if (serialLink() && frame.at(0) == 0) {
        setStatus(QStringLiteral("신호가 존재하지 않습니다."));
        return;
    }
    // Longer replies outside the page loop are dropped.
    if (frame.size() > kMaxShortReply) {
        setStatus(QStringLiteral("최대 수신 버퍼수를 초과하여 작업이 중단됩니다."));
        return;
    }
    if (good)
        AsciiRcvProc(frame);
    else
        setStatus(QStringLiteral("CRC Error"));
}

void EventJob::AsciiRcvProc(const QByteArray& frame)
{
    const proto::ByteView f = view(frame);
    const QString group = QString::fromLatin1(frame.left(3));
    if (group == QLatin1String("NET")) {
        const auto net = proto::ascii::parseNetReply(f);
        const QString op = net ? QString::fromStdString(net->operation) : QString();
        if (op == QLatin1String("ONOK")) {
            log(kRcv, QStringLiteral("Event Connect OK"));
            // A device number differing from the terminal's only warns; the link still counts as
            // connected.
            setStatus(net->device == st.DeviceNo
                          ? QStringLiteral("정상적으로 연결됨")
                          : QStringLiteral("기기번호를 정확히 설정하시기 바랍니다. 기기번호 = ") + QString::number(net->device));
            st.ConnectOK = true;
            link_.stopTimeout();
            view_->hideConnBar();
            User_CommEvtCnt();
        } else if (op == QLatin1String("XXOK")) {
            log(kRcv, QStringLiteral("Event Disconnect OK"));
            setStatus(QStringLiteral("연결이 끊김"));
            st.PageMode = false;
            st.ConnectOK = false;
            letGo();
        } else {
            log(kRcv, QStringLiteral("Event Connect 알수없는 응답내용"));
        }
        return;
    }
    if (group == QLatin1String("RTC")) {
        // The operation follows the group name and one separator, at bytes 4 and 5.
        const QString op = QString::fromLatin1(frame.mid(4, 2));
        if (op == QLatin1String("RD") && proto::ascii::parseClockReply(f)) {
            log(kRcv, QStringLiteral("Event Time Read"));
            const auto c = *proto::ascii::parseClockReply(f);
            // Each clock byte shows as two hex digits, and the year is prefixed with 20.
            const auto d = [&](int i) { return QString::fromStdString(proto::hex2(c.bytes[std::size_t(i)])); };
            setStatus(QStringLiteral("현재 단말기 시각   [20") + d(0) + QLatin1Char('-') + d(1) + QLatin1Char('-') + d(2)
                      + QStringLiteral("   ") + d(3) + QLatin1Char(':') + d(4) + QLatin1Char(':') + d(5) + QLatin1Char(']'));
        } else if (op == QLatin1String("WR")) {
            log(kRcv, QStringLiteral("Event Time Write"));
            setStatus(QStringLiteral("단말기 시간설정 완료"));
        } else {
            log(kRcv, QStringLiteral("Event Clock 알수없는 응답내용"));
        }
        return;
    }
    using K = proto::ascii::EventReplyKind;
    switch (proto::ascii::classifyEventReply(f)) {
    case K::NotEvent: return;
    case K::Count:
        log(kRcv, QStringLiteral("Event Count OK"));
        asciiCountReply(frame);
        return;
    case K::FormatStarted:
        log(kRcv, QStringLiteral("Event Format Start"));
        view_->setBusy(true);
        setStatus(QStringLiteral("신호정보 초기화 작업중..."));
        return;
    case K::FormatEnded:
        log(kRcv, QStringLiteral("Event Format END"));
        setStatus(QStringLiteral("신호정보 초기화 완료"));
        view_->setBusy(false);
        return;
    case K::FormatUnknown: log(kRcv, QStringLiteral("Event Format 알수없는 응답내용")); return;
    case K::Reading:
        log(kRcv, QStringLiteral("Event Read"));
        setStatus(kReadingText);
        return;
    case K::ReadEnded:
        log(kRcv, QStringLiteral("Event Read END"));
        setStatus(QStringLiteral("신호정보 읽기 완료"));
        return;
    case K::ReadUnknown: log(kRcv, QStringLiteral("Event Read 알수없는 응답내용")); return;
    case K::TooShort:
    case K::EventUnknown: log(kRcv, QStringLiteral("Event 알수없는 응답내용")); return;
    }
}

void EventJob::asciiCountReply(const QByteArray& frame)
{
    const auto count = proto::ascii::parseEventCountReply(view(frame));
    if (!count)
        return;
    // One step per 12-record page plus one: 30 events give 3 steps.
    st.ProgressMax = int(*count / kAsciiPage + 1);
    st.ProgressValue = 0;
    showProgress();
    setStatus(countText(*count));
    if (st.JobName != kReadJob)
        return;
    st.JobName.clear();
    st.PageRcvCount = 0;
    // The read goes on without its text copy if the file cannot be written; the error is only
    // logged.
    if (!textCopy_.start())
        core::WriteErrLog(kEventOwner, QStringLiteral("AppendEventText"), core::kUnnumberedError,
                          QStringLiteral("파일을 쓸 수 없습니다: ") + textCopy_.fileName());
    setStatus(QStringLiteral("단말기내 근태/식수 자료를 분석중입니다..."));
    st.EvtCount = *count;
    st.PageIndex = 0;
    st.PageFailCount = 0;
    // The first page request follows in 100 ms, and the failure count starts ticking each second.
    tmrPageCall.start();
    tmrPageFail.start();
}

void EventJob::acceptPage(const QString& pageHex)
{
    textCopy_.append(EventTextCopy::goodLine(st.PageRcvCount, pageHex));
    keepOutcome(store_.User_EventDataProc(jobCode(), pageHex));
    // The page index moves on only here, after a good page with the expected index.
    ++st.PageIndex;
    st.PageFailCount = 0;
}

// --- Timer ticks ----------------------------------------------------------------------------------

void EventJob::tmrConnChk_Timer()
{
    tmrConnChk.stop();
    // NET_ON goes out; its ONOK reply marks the connection and asks for the count.
    CommNetOn();
}

void EventJob::tmrConnpgb_Timer()
{
    ++st.ConnBarTicks;
    view_->setConnBar(st.ConnBarTicks, st.ConnBarSteps);
    if (st.ConnBarTicks >= st.ConnBarSteps)
        tmrConnpgb.stop(); // full: nothing more to draw
}

void EventJob::connectFailed()
{
    // The job link has let its link go before it reported.
    tmrConnChk.stop();
    tmrConnpgb.stop();
    // The bar is drawn full before hiding; the link was already let go.
    view_->setConnBar(st.ConnBarSteps, st.ConnBarSteps);
    st.ConnectOK = false;
    st.EventReadIng = false;
    if (st.AutoRead)
        setStatus(kConnectFailedText);
    core::showCritical(kConnectFailedText, kConnectFailedTitle);
    view_->hideConnBar();
}

void EventJob::tmrFrmEnd_Timer()
{
    tmrFrmEnd.stop();
    view_->closeWindow();
}

void EventJob::tmrPageCall_Timer()
{
    tmrPageCall.stop();
    // The loop goes on while pages remain by real division: 25 events give 2.08, so pages 0, 1 and
    // 2 are read.
    if (double(st.EvtCount) / kAsciiPage > double(st.PageIndex)) {
        st.PageMode = true;
        if (sendJobFrame(qt(proto::ascii::eventRead(quint32(st.PageIndex)))))
            log(kSend, QStringLiteral("Event Read (") + QString::number(proto::ascii::pageWord(quint32(st.PageIndex)), 16).toUpper()
                           + QLatin1Char(')'));
        return;
    }
    // The ASCII read ends without the erase advice, which readComplete gives only after
    // byte-family pages.
    st.PageMode = false;
    readComplete(false);
}

void EventJob::tmrPageFail_Timer()
{
    // Each accepted page resets the count; more than 10 seconds in a row without one shows the
    // failure, but the page loop keeps going.
    if (++st.PageFailCount > 10) {
        setStatus(kPageFailText);
        tmrPageFail.stop();
    }
}

// Fires 3 seconds after the latest byte-family request; up to five requests are repeated before
// giving up.
void EventJob::tmrKX1NotComm_Timer()
{
    tmrKX1NotComm.stop();
    storeHeldPages();
    // Nothing is asked once no read is running or every record has arrived.
    if (!st.EventReadIng || st.PageIndex >= st.EvtCount)
        return;
    if (++st.RecallCount > 5) {
        tmrPageFail.stop();
        setStatus(kGiveUpText);
        return;
    }
    // A recall during the resume question would bring a page that is then ignored.
    if (!st.ResumeAsking)
        User_CommEvtRead(QStringLiteral("20"));
}

// Called for damaged byte-family frames; up to ten requests are repeated before giving up.
void EventJob::EventReCall()
{
    tmrKX1NotComm.stop();
    storeHeldPages();
    const QString task = core::G().gCurrentTask;
    core::WriteWorkLog(0, QStringLiteral("Event Imsi"),
                       task + QStringLiteral("   EventReadIng : ") + (st.EventReadIng ? QStringLiteral("True") : QStringLiteral("False")));
    if (!st.EventReadIng)
        return;
    core::WriteWorkLog(0, QStringLiteral("Event Imsi"),
                       task + QStringLiteral("   ") + QString::number(st.EvtCount) + QStringLiteral("   ") + QString::number(st.PageIndex));
    core::WriteWorkLog(0, QStringLiteral("Event Imsi"), task + QStringLiteral("   ") + QString::number(st.RecallCount));
    if (st.PageIndex >= st.EvtCount)
        return;
    if (++st.RecallCount > 10) {
        tmrPageFail.stop();
        setStatus(kGiveUpText);
        return;
    }
    User_CommEvtRead(QStringLiteral("20"));
}

void EventJob::tmrFormat_Timer()
{
    tmrFormat.stop();
    // The erase goes out only if the link is still connected after the 500 ms delay.
    if (st.ConnectOK) {
        setStatus(QStringLiteral("신호정보 자료를 초기화합니다."));
        User_CommEvtFormat();
    } else {
        core::showCritical(kNotConnectedText, kNotConnectedTitle);
    }
}

} // namespace events
