/*
 * Reads fingerprint templates back from a terminal one user at a time. A start method chooses the
 * rows. User_FNGReadNext takes over the user at mFNGReadIndex and arms tmrFNGRead, whose tick
 * sends the request, and every send arms the tmrFNGReadChk watch. The engine's reply handling
 * calls back into User_FNGDataSave or User_FNGDataSaveKX1 and then User_FNGReadNext, counting
 * mFNGReadIndex down to -1. Loop state is split between this object (active_, single_, lastIndex_,
 * asks_) and the engine's mFNGRead… fields, and a start must set both before its first request
 * goes out.
 */
#include "registration/RegFingerRead.h"

#include "link/ProtoBridge.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/RegRequests.h"
#include "registration/RegEngine.h"

namespace users {

namespace {

using links::toQt;

} // namespace

// Both timers are single-shot and rearmed explicitly. tmrFNGRead puts a 100 ms gap before a user's
// first request, and tmrFNGReadChk waits kWatchMs for an answer.
FingerRead::FingerRead(RegEngine& engine, RegCommandHost& grid, QObject* parent)
    : QObject(parent), engine_(engine), grid_(grid)
{
    // Being single-shot, a timer ticks again only when User_FNGReadNext, askAgain or watch
    // restarts it, so a stopped read stays silent.
    tmrFNGRead.setSingleShot(true);
    tmrFNGRead.setInterval(100);
    tmrFNGReadChk.setSingleShot(true);
    tmrFNGReadChk.setInterval(kWatchMs);
    connect(&tmrFNGRead, &QTimer::timeout, this, &FingerRead::tmrFNGRead_Timer);
    connect(&tmrFNGReadChk, &QTimer::timeout, this, &FingerRead::tmrFNGReadChk_Timer);
}

// Clearing active_ makes any tick already queued return at once in both timer slots, and it makes
// User_FNGReadNext ignore later calls.
void FingerRead::stop()
{
    active_ = false;
    tmrFNGRead.stop();
    tmrFNGReadChk.stop();
}

// Requests take their card from the grid's current row, not from mFNGReadIndex, so the row shown
// for a user is the one asked about.
QString FingerRead::card() const { return grid_.termCardRow(grid_.termCardCurrentRow()).card.trimmed(); }

// The user is saved for the terminal code before any request is sent, so storeCardTemplates later
// has a PC registration to attach to.
void FingerRead::takeOver(int row)
{
    // The user is registered on the PC; its templates stay until the terminal's answer is in.
    bulk::User_UserDataSaveOne(engine_.regTermCode(), grid_.termCardRow(row));
    grid_.setTermRowBlack(row);
}

void FingerRead::User_CommFNGRead() { startSelected(false); }
void FingerRead::User_FNGRead1KX1() { startSelected(true); }

// With fewer than two selected rows, the current row is read alone (single_, index 0) without
// tmrFNGRead's delay. With more, the grid row numbers are kept as text in mFNGReadCards and read
// from the last to the first; for example, rows {3,7,9} give mFNGReadIndex 2, so row 9 comes first
// and row 3 last.
void FingerRead::startSelected(bool byteFamily)
{
    const QList<int> rows = grid_.termCardSelection();
    active_ = true;
    lastIndex_ = -1;
    asks_ = 0;
    // An empty selection also lands here, and the current row is then read.
    if (rows.size() < 2) {
        single_ = true;
        if (byteFamily)
            engine_.mJobName = QStringLiteral("지문정보개별읽기_END");
        engine_.mFNGReadSingle = true;
        engine_.mFNGReadByFinger = true;
        engine_.mFNGReadIndex = 0;
        takeOver(grid_.termCardCurrentRow());
        if (byteFamily)
            User_CommFNGUIDCount();
        else
            User_FNGReadRequest();
        emit engine_.changed();
        return;
    }
    single_ = false;
    engine_.mFNGReadSingle = false;
    engine_.mFNGReadByFinger = false;
    // The progress bar gets one step per selected row; User_FNGReadNext takes each step.
    engine_.progressReset(int(rows.size()));
    engine_.mFNGReadCards.clear();
    for (int r : rows)
        engine_.mFNGReadCards << QString::number(r);
    engine_.mFNGReadIndex = int(rows.size()) - 1;
    engine_.mFNGReadScope = QStringLiteral("ONE");
    User_FNGReadNext(engine_.mFNGReadScope);
}

// Reads every row of the terminal list: the index runs from rows-1 down to 0 and maps to grid rows
// rows down to 1. With an empty list, no request goes out.
void FingerRead::User_FNGRead2()
{
    const int rows = grid_.termCardRows();
    active_ = true;
    single_ = false;
    lastIndex_ = -1;
    asks_ = 0;
    engine_.mFNGReadSingle = false;
    engine_.mFNGReadByFinger = false;
    engine_.progressReset(rows);
    engine_.mFNGReadIndex = rows - 1;
    engine_.mFNGReadScope = QStringLiteral("ALL");
    if (rows > 0)
        User_FNGReadNext(engine_.mFNGReadScope);
}

void FingerRead::User_FNGReadNext(const QString& scope)
{
    const int index = engine_.mFNGReadIndex;
    // An index below 0 means the loop is finished, so nothing more is taken over.
    if (!active_ || index < 0)
        return;
    if (index == lastIndex_) {
        // The same user again: its answer did not come whole.
        askAgain();
        return;
    }
    // lastIndex_ lets a second call for the same index count as a retry instead of a new user, and
    // asks_ starts at 0 for each new user.
    lastIndex_ = index;
    asks_ = 0;
    engine_.progressStep();
    const bool one = scope == QLatin1String("ONE");
    // In scope "ONE" the index picks a grid row number from mFNGReadCards. Otherwise the row is
    // index+1; for example, index 4 reads grid row 5.
    const int row = one ? engine_.mFNGReadCards.value(index).toInt() : index + 1;
    grid_.showTermRow(row);
    // Only the loop's last user (index 0) switches mJobName to the "_END" name that matches the
    // scope.
    if (index == 0)
        engine_.mJobName = one ? QStringLiteral("지문정보개별읽기_END") : QStringLiteral("지문정보전체읽기_END");
    takeOver(row);
    // The request itself goes out 100 ms later from tmrFNGRead_Timer.
    tmrFNGRead.start();
    emit engine_.changed();
}

// asks_ is raised before the comparison, so with kAsksAgain 3 the fourth call gives up: the first
// ask plus three repeats. A single read resends at once. The loop stops the watch and rearms
// tmrFNGRead, so the repeat follows 100 ms later.
void FingerRead::askAgain()
{
    if (++asks_ > kAsksAgain) {
        giveUp();
        return;
    }
    if (single_) {
        if (engine_.byteFamily())
            User_CommFNGUIDCount();
        else
            User_FNGReadRequest();
        return;
    }
    tmrFNGReadChk.stop();
    tmrFNGRead.start();
}

// storeCardTemplates is never reached for the pending user, so its stored templates stay as they
// were.
void FingerRead::giveUp()
{
    stop();
    engine_.display.ctTextMsg = regtext::kGaveUp;
    engine_.endJob();
    grid_.reloadLists();
    emit engine_.changed();
}

// The byte family starts a user with the count request 0x92, and the ASCII family asks for the
// templates directly.
void FingerRead::tmrFNGRead_Timer()
{
    tmrFNGRead.stop();
    if (!active_)
        return;
    if (engine_.byteFamily())
        User_CommFNGUIDCount();
    else
        User_FNGReadRequest();
}

// This runs kWatchMs after the last send unless a save has stopped the watch first.
void FingerRead::tmrFNGReadChk_Timer()
{
    tmrFNGReadChk.stop();
    if (!active_)
        return;
    if (engine_.mFNGReadIndex < 0) {
        stop(); // the job ended meanwhile
        return;
    }
    askAgain();
}

// QTimer::start on a running timer restarts its interval, so each send or partial answer gives the
// terminal a full kWatchMs again.
void FingerRead::watch()
{
    if (active_)
        tmrFNGReadChk.start();
}

void FingerRead::User_FNGReadRequest()
{
    // The card text is converted to the 32-bit value that both request layouts carry.
    const std::uint32_t c = proto::cardInTextOrder(card().toStdString());
    if (engine_.byteFamily()) {
        proto::FingerReadRequest req;
        req.device = proto::Byte(engine_.mDeviceNo);
        req.card = c;
        req.finger = proto::Byte(engine_.mCardFNGIndex);
        engine_.sendFrame(toQt(req.build()), QStringLiteral("FNG Read Click"));
    } else {
        // The ASCII reply fills mFNGTemplates finger by finger, so the 11 slots (index 0 plus
        // fingers 1 to 10) are emptied before FNG_RD goes out.
        engine_.User_BuffInitReg();
        engine_.mFNGTemplates = QStringList(11, QString());
        engine_.sendFrame(toQt(proto::ascii::cardRequest(proto::ascii::kFingerRead, c)), QStringLiteral("FNG Read Click"));
    }
    watch();
}

void FingerRead::User_CommFNGUIDCount()
{
    proto::CardRequest req;
    req.device = proto::Byte(engine_.mDeviceNo);
    req.command = proto::cmd::kFingerCount;
    req.card = proto::cardInTextOrder(card().toStdString());
    // This clears the same slots for the byte family, whose fingers then arrive one reply at a
    // time.
    engine_.mFNGTemplates = QStringList(11, QString());
    engine_.sendFrame(toQt(req.build()), QStringLiteral("FNG UID Count Click"));
    watch();
}

// Slots 1 to 10 (bounded by the list's size) go keyed by finger into one storeCardTemplates call,
// and empty slots are passed as empty text. The slots are then cleared, and the watch is stopped
// so the user is not asked again.
void FingerRead::User_FNGDataSave(const QString& cardText)
{
    QMap<int, QString> templates;
    for (int f = 1; f <= 10 && f < engine_.mFNGTemplates.size(); ++f)
        templates.insert(f, engine_.mFNGTemplates.at(f));
    bulk::storeCardTemplates(engine_.regTermCode(), cardText, templates);
    engine_.mFNGTemplates = QStringList(11, QString());
    tmrFNGReadChk.stop();
}

// A finger outside 1 to 10 is not stored but still ends the user once it reaches mCardFNGCount.
// For example, with a count of 3, fingers 1 and 2 only rearm the watch and finger 3 saves; with a
// count of 0, the first finger saves.
void FingerRead::User_FNGDataSaveKX1(const QString& cardText, const QString& hex, int finger)
{
    if (finger >= 1 && finger <= 10)
        engine_.mFNGTemplates[finger] = hex;
    if (finger >= engine_.mCardFNGCount)
        User_FNGDataSave(cardText);
    else
        watch();
}

} // namespace users
