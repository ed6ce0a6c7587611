/*
 * Carries out the registration tab's traffic with a terminal through RegEngine. Single requests
 * are awaited by the engine's reply watch. One-user works build every frame up front as
 * hexadecimal text and hand the list to the send queue. Read-backs turn a terminal's user records
 * into VSFGTermCard rows and 등록상태 values. The queue state lives in the engine (mSendList,
 * mSendIndex, mRetryCount): tmrSndData_Timer sends the current entry and counts its sends, and
 * tmrSndDataChk_Timer schedules the next tick, while the index is moved on elsewhere. before_ maps
 * each user frame's entry index to the card's earlier state, so giveUp and jobEnded can restore
 * rows the terminal never acknowledged.
 */
#include "registration/RegTransfer.h"
#include "registration/RegisterNames.h"

#include "registration/RegEngine.h"
#include "registration/RegList.h"
#include "registration/RegUpdates.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/Text.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/RegRequests.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace users {

namespace {

const QString& kWindow = kRegisterWindowName;
const QString kSlotZero = QStringLiteral("등록순번이 0의 값을 가질수 없습니다. 삭제후 재등록하여 주시기 바랍니다.");
const QString kSlotZeroTitle = QStringLiteral("등록순번 오류");
// mRetryCount counts the sends of the current entry: counts 1, 2 and 3 send, and the tick that
// reaches 4 gives up.
constexpr int kSends = 3; // an entry goes out at most this often

QByteArray q(const proto::Bytes& b) { return links::toQt(b); }
std::string s(const QString& t) { return t.toStdString(); }

QString hexAt(const QByteArray& frame, int at, int n) { return links::hexDump(frame.mid(at, n)); }

// The user's name as a record carries it: the first ten characters, in the code page.
proto::Bytes recordName(const QString& card)
{
    // The cut to ten is made on characters, before the conversion to the code page, not on bytes.
    const QByteArray ansi = core::toAnsi(core::GetCardUserName(card.trimmed()).trimmed().left(10));
    return proto::Bytes(ansi.begin(), ansi.end());
}

proto::UserRecord oneRecord(const QString& card, proto::Byte status, bool named)
{
    // When named is false the name bytes stay empty, which is how the delete records are built.
    proto::UserRecordBlock r{status, proto::cardFilled(s(card)), named ? recordName(card) : proto::Bytes{}};
    return r.encode(proto::NameCut::BlankLast);
}

// The decoded text of a record: its name bytes (with the trail byte in byte 15 where one is).
QString recordUserName(const QByteArray& record)
{
    const proto::UserRecord r = proto::UserRecordBlock::read(links::view(record));
    const proto::Bytes name = proto::UserRecordBlock::nameOf(r);
    return core::fromAnsi(links::toQt(name));
}

QString slotText(int slot) { return core::FormatThousands(slot); }

// The end of an ASCII one-user work: the counts, the read-back and the link's close.
QStringList asciiClosing(proto::Byte device)
{
    // Every ASCII one-user work ends with these four frames: user count, finger count, read start
    // and the link close for this device.
    return {RegTransfer::entryText(q(proto::ascii::userCountRequest())),
            RegTransfer::entryText(q(proto::ascii::fingerCountRequest())),
            RegTransfer::entryText(q(proto::ascii::userReadStart())), RegTransfer::entryText(q(proto::ascii::netOff(device)))};
}

} // namespace

RegTransfer::RegTransfer(RegEngine& engine, RegTab& tab) : e_(engine), tab_(tab) {}

QString RegTransfer::entryText(const QByteArray& frame) { return links::hexDump(frame); }

// --- One-frame requests ----------------------------------------------------------------------

// The counts and the formats wait for their answers with the engine's reply watch.
void RegTransfer::User_CommUserCount()
{
    e_.sendAwaited(q(proto::ascii::userCountRequest()), QStringLiteral("User Count Click"), regtext::kReadAgain);
}

void RegTransfer::User_CommFNGCount()
{
    e_.sendAwaited(q(proto::ascii::fingerCountRequest()), QStringLiteral("FNG Count Click"), regtext::kReadAgain);
}

void RegTransfer::User_CommFNGFormat()
{
    // ASCII terminals get the text request; the byte family gets a frame addressed to mDeviceNo,
    // after the status message is set.
    if (!e_.byteFamily()) {
        e_.sendAwaited(q(proto::ascii::fingerFormatRequest()), QStringLiteral("FNG Format Click"), regtext::kFormatFailed);
        return;
    }
    e_.display.ctTextMsg = QStringLiteral(" 사용자지문 초기화 작업중...");
    e_.sendAwaited(q(proto::fingerEraseRequest(proto::Byte(e_.mDeviceNo))), QStringLiteral("FNG Format Click"), regtext::kFormatFailed);
}

void RegTransfer::User_CommUserFormat()
{
    if (!e_.byteFamily()) {
        e_.sendAwaited(q(proto::ascii::userFormatRequest()), QStringLiteral("User Format Click"), regtext::kFormatFailed);
        return;
    }
    e_.display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 작업중...");
    const QString type = core::GetField(e_.mTermInfo, 4).trimmed();
    // Field 4 of mTermInfo picks the mark in the log text: "0" gives ⓡ, "1" gives ⓒ, and anything
    // else, including an empty field, gives ⓢ.
    const QString mark = type == QLatin1String("0") ? QStringLiteral("ⓡ") : type == QLatin1String("1") ? QStringLiteral("ⓒ")
                                                                                                       : QStringLiteral("ⓢ");
    e_.sendAwaited(q(proto::userFormatRequest(proto::Byte(e_.mDeviceNo))), QStringLiteral("Card Format||") + mark + QStringLiteral(" Click"),
                   regtext::kFormatFailed);
}

void RegTransfer::User_CommMemoryCount()
{
    // A one-user work has been answered whole when its terminal is asked for its counts.
    before_.clear();
    e_.sendAwaited(q(proto::memoryCountRequest(proto::Byte(e_.mDeviceNo))), QStringLiteral("Memory Count Click"), regtext::kReadAgain);
}

// --- The send queue ----------------------------------------------------------------------------

void RegTransfer::startQueue(const QStringList& entries, int progressMax)
{
    // Every queue counter is reset before the first tick. mRetryCount 0 makes that tick step the
    // progress bar, and mOneCard and the finger counters start empty for entryDisplay.
    e_.mSendList = entries;
    e_.mSendIndex = 0;
    e_.mRetryCount = 0;
    e_.mOneCard.clear();
    e_.mFNGToSend = 0;
    e_.mFNGSent = 0;
    e_.progressReset(progressMax);
    // The check timer is stopped so that only startSendTick schedules the first send.
    e_.tmrSndDataChk.stop();
    e_.queueRestart();
    e_.startSendTick();
}

void RegTransfer::sendWatched(const QByteArray& frame, const QString& logText)
{
    // The request replaces whatever queue was running and becomes its only entry.
    before_.clear();
    e_.mSendList = QStringList{entryText(frame)};
    e_.mSendIndex = 0;
    // The frame goes out at once, so the count starts at 1; the later ticks then allow two resends
    // before giving up.
    e_.mRetryCount = 1;
    e_.tmrSndData.stop();
    e_.queueRestart();
    e_.sendFrame(frame, logText);
    e_.queueSent();
    // The check timer arms the next tick. If nothing has moved mSendIndex past 0 by then, that
    // tick sends the frame again; otherwise the index is out of range and the queue stops.
    e_.tmrSndDataChk.start();
}

bool RegTransfer::User_CommSendEntry(const QString& entry)
{
    // The entry's hexadecimal text is turned back into the frame bytes.
    return e_.sendFrame(QByteArray::fromHex(entry.toLatin1()), QStringLiteral("User Write Click"));
}

void RegTransfer::tmrSndData_Timer()
{
    e_.tmrSndData.stop();
    // An index past the end is reached when the last entry has been moved past, or when the list
    // is empty.
    if (e_.mSendIndex < 0 || e_.mSendIndex >= e_.mSendList.size()) {
        // No entry to send: the queue stops.
        e_.tmrSndDataChk.stop();
        return;
    }
    e_.queueSent();
    const QString entry = e_.mSendList.at(e_.mSendIndex);
    if (e_.mRetryCount == 0)
        e_.progressStep(); // once per entry, not per resend
    // The entry is shown and tracked before its send is counted, so this also happens on the tick
    // that gives up.
    entryDisplay(QByteArray::fromHex(entry.toLatin1()));
    ++e_.mRetryCount;
    if (e_.mRetryCount > kSends) {
        giveUp();
        return;
    }
    if (e_.mRetryCount > 1)
        e_.display.ctTextMsg = QLatin1Char(' ') + QString::number(e_.mRetryCount - 1) + QStringLiteral("회 무응답으로 재송신합니다.");
    User_CommSendEntry(entry);
    // The check timer's handler starts the next tick, which either resends this entry or sends the
    // one the reply side moved to.
    e_.tmrSndDataChk.start();
}

void RegTransfer::tmrSndDataChk_Timer()
{
    e_.tmrSndDataChk.stop();
    e_.startSendTick();
}

void RegTransfer::entryDisplay(const QByteArray& frame)
{
    const bool byte = e_.byteFamily();
    QString key;
    // For ASCII frames of at least six bytes the key skips byte 3. For example, a frame beginning
    // "USE_RD" gives "USERD", and "ONE_WR" gives "ONEWR".
    if (!byte && frame.size() >= 6)
        key = QString::fromLatin1(frame.left(3) + frame.mid(4, 2));
    // A user-list read starts afresh whenever its request goes out.
    if (key == QLatin1String("USERD"))
        prepareRead();
    // Card tracking is done only for works whose mOneWork starts with "ONE"; other frames return
    // after the read check.
    if (!e_.mOneWork.startsWith(QLatin1String("ONE")))
        return;
    QString fingerCard;
    if (byte) {
        // In a byte frame, byte 2 is the command. A finger write names its card in bytes 3 to 6,
        // and any other command byte calls showJobDone.
        if (links::byteAt(frame, 2) == proto::cmd::kFingerWrite)
            fingerCard = hexAt(frame, 3, 4);
        else
            e_.showJobDone();
    } else if (key == QLatin1String("ONEWR")) {
        // The card of a user frame, at bytes 9 to 12, becomes mOneCard directly. Its finger frames
        // that follow then do not restart the finger counters.
        e_.mOneCard = hexAt(frame, 9, 4);
    } else if (key == QLatin1String("FNGWR")) {
        fingerCard = hexAt(frame, 6, 4);
    } else if (key == QLatin1String("NETXX")) {
        e_.showJobDone();
    }
    // The first finger frame of a new card sets mFNGToSend to that card's template count from the
    // PC list and zeroes mFNGSent. Later frames for the same card leave both counters as they are.
    if (!fingerCard.isEmpty() && fingerCard != e_.mOneCard) {
        e_.mFNGToSend = reglist::User_FNGRowCount(fingerCard);
        e_.mFNGSent = 0;
        e_.mOneCard = fingerCard;
    }
}

void RegTransfer::giveUp()
{
    // The check timer is stopped first so that no further tick sends anything.
    e_.tmrSndDataChk.stop();
    e_.display.ctTextMsg = regtext::kGaveUp;
    e_.jobFailed();
    e_.display.connBarShown = false;
    e_.display.cfgBarShown = false;
    // Rows are restored before the grid is reloaded, so the reloaded grid shows the restored
    // states.
    restoreUnacknowledged();
    if (e_.mUserReadStream)
        e_.stopUserReadStream();
    if (e_.byteFamily())
        e_.endJob(); // the main window's link stays; the job and its claim end
    else
        e_.User_DisconnStart();
    tab_.reloadDataRows();
}

void RegTransfer::restoreUnacknowledged()
{
    const QString code = e_.regTermCode();
    // Only entries at or after mSendIndex are restored, because the index has already moved past
    // the acknowledged ones. For example, with before_ holding 0, 1 and 2 and mSendIndex at 1, the
    // cards of entries 1 and 2 get their old states back and entry 0 keeps SentOne.
    for (auto it = before_.cbegin(); it != before_.cend(); ++it)
        if (it.key() >= e_.mSendIndex)
            regdb::setRegState(code, it.value().first, it.value().second, QStringLiteral("tmrSndData_Timer"));
    before_.clear();
}

void RegTransfer::jobEnded()
{
    // With nothing to restore, the grid is not reloaded.
    if (before_.isEmpty())
        return;
    restoreUnacknowledged();
    tab_.reloadDataRows();
}

// --- One-user works ------------------------------------------------------------------------------

void RegTransfer::endRefused()
{
    e_.jobFailed();
    if (e_.byteFamily())
        e_.endJob();
    else
        e_.User_DisconnStart();
}

bool RegTransfer::oneUserAllowed(const QList<RegTab::Selected>& rows, bool fromTerminal)
{
    // The rights check comes before any slot is read.
    if (!core::requireRight(core::Need::Work)) {
        endRefused();
        return false;
    }
    const QString code = e_.regTermCode();
    for (const RegTab::Selected& r : rows) {
        bool ok = true;
        // A delete takes its slot from the grid's column text, and an add takes it from the PC
        // list. Text that is not a number, or a slot of 0 or below, refuses the whole work even
        // when the other rows are fine.
        const int slot = fromTerminal ? r.slot.trimmed().toInt(&ok) : reglist::User_RegSlotGet(code, r.card);
        if (!ok || slot <= 0) {
            endRefused();
            core::showCritical(kSlotZero, kSlotZeroTitle);
            return false;
        }
    }
    // The loop passes trivially for an empty selection, so this check is what refuses it, and it
    // does so without a message.
    if (rows.isEmpty()) {
        endRefused();
        return false;
    }
    return true;
}

void RegTransfer::markSent(const QList<RegTab::Selected>& rows, int firstUserEntry)
{
    const QString code = e_.regTermCode();
    before_.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const auto row = reglist::row(code, rows[i].card);
        // A card with no row in the PC list records 0 as its earlier state. The indices line up
        // with the entries because every builder puts one user frame per row first, and the
        // callers pass 0.
        before_.insert(firstUserEntry + i, {rows[i].card.trimmed(), row ? row->state : 0});
        regdb::setRegState(code, rows[i].card.trimmed(), reglist::SentOne, QStringLiteral("User_CommFNGWrite"));
    }
}

QList<RegTab::Selected> RegTransfer::startOneUserWork(bool deleting)
{
    const QList<RegTab::Selected> rows = deleting ? tab_.selectedTermRows() : tab_.selectedDataRows();
    if (!oneUserAllowed(rows, deleting))
        return {};
    before_.clear();
    if (!deleting) {
        e_.display.ctTextMsg = QStringLiteral(" 송신 자료를 정리중입니다.");
        markSent(rows, 0);
    }
    // mListRow and mListTopRow are stored counting from 1: grid row 0 is stored as 1.
    e_.mListRow = rows.first().row + 1;
    e_.mListTopRow = (deleting ? tab_.termTopRow() : tab_.dataTopRow()) + 1;
    return rows;
}

void RegTransfer::User_CommFNGWrite()
{
    const QList<RegTab::Selected> rows = startOneUserWork(false);
    if (rows.isEmpty())
        return;
    const QString code = e_.regTermCode();
    // Terminals whose version text contains "(KX1" take 480-byte templates; all others take
    // 384-byte templates.
    const bool long480 = e_.display.ctTextVersion.contains(QStringLiteral("(KX1"));
    QStringList entries;
    for (const RegTab::Selected& r : rows) {
        const int slot = reglist::User_RegSlotGet(code, r.card);
        // Frames carry slots counted from 0, so slot 1 is sent as 0.
        entries << entryText(q(proto::ascii::OneWriteRequest{std::uint16_t(slot - 1),
                                                            oneRecord(r.card, proto::ascii::OneWriteRequest::kAdd, true)}
                                   .build()));
    }
    // The order is all user records, then all finger deletes, then all templates, then the closing
    // frames. This keeps the user frames at entries 0 to rows − 1, matching before_.
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::ascii::cardRequest(proto::ascii::kFingerDelete, proto::cardInTextOrder(s(r.card)))));
    for (const RegTab::Selected& r : rows)
        for (const QString& t : reglist::fingerTemplates(r.card))
            entries << entryText(q(proto::ascii::FingerWriteRequest{proto::cardInTextOrder(s(r.card)),
                                                                   proto::bytesFromHexText(s(t), long480 ? 480 : 384)}
                                       .build()));
    entries << asciiClosing(proto::Byte(e_.mDeviceNo));
    startQueue(entries, int(entries.size()) - 1);
}

void RegTransfer::User_CommFNGWriteKX1()
{
    if (!e_.display.ctTextVersion.contains(QStringLiteral("(KX1"))) {
        // The 396-byte frame of such a terminal has no room for a "D" or "N" template.
        e_.endJob();
        core::showInfo(regtext::kUpgrade, regtext::kUpgradeTitle);
        return;
    }
    const QList<RegTab::Selected> rows = startOneUserWork(false);
    if (rows.isEmpty())
        return;
    const QString code = e_.regTermCode();
    // Setting mOneWork to "ONE" makes entryDisplay track each card and its finger counts while
    // this queue runs.
    e_.mOneWork = QStringLiteral("ONE");
    const proto::Byte device = proto::Byte(e_.mDeviceNo);
    const QString module = core::G().gFingerModule;
    // The frame length depends on the first character of gFingerModule, and on '\0' when that
    // setting is empty.
    const std::size_t length = proto::FingerWriteRequest::frameLengthFor(true, module.isEmpty() ? '\0' : module.at(0).toLatin1());
    QStringList entries;
    for (const RegTab::Selected& r : rows) {
        const int slot = reglist::User_RegSlotGet(code, r.card);
        entries << entryText(q(proto::UserWriteRequest{device, proto::cmd::kUserWriteOne, std::uint32_t(slot - 1),
                                                       {oneRecord(r.card, proto::kUserPresent, true)}}
                                   .build()));
    }
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::CardRequest{device, proto::cmd::kFingerDelete, proto::cardFilled(s(r.card))}.build()));
    for (const RegTab::Selected& r : rows) {
        // Each card's templates are numbered 1, 2, 3 and so on, restarting at 1 for the next card.
        proto::Byte ordinal = 0;
        for (const QString& t : reglist::fingerTemplates(r.card))
            entries << entryText(q(proto::FingerWriteRequest{device, proto::cardInTextOrder(s(r.card)), ++ordinal,
                                                             proto::bytesFromHexText(s(t), proto::FingerWriteRequest::templateLength(length)),
                                                             length}
                                       .build()));
    }
    startQueue(entries, int(entries.size()));
}

void RegTransfer::User_CommUserDelete()
{
    const QList<RegTab::Selected> rows = startOneUserWork(true);
    if (rows.isEmpty())
        return;
    QStringList entries;
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::ascii::OneWriteRequest{std::uint16_t(r.slot.trimmed().toInt() - 1),
                                                            oneRecord(r.card, proto::ascii::OneWriteRequest::kDelete, false)}
                                   .build()));
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::ascii::cardRequest(proto::ascii::kFingerDelete, proto::cardInTextOrder(s(r.card)))));
    entries << asciiClosing(proto::Byte(e_.mDeviceNo));
    startQueue(entries, int(entries.size()) - 1);
}

void RegTransfer::User_ONEUserDeleteKX1()
{
    const QList<RegTab::Selected> rows = startOneUserWork(true);
    if (rows.isEmpty())
        return;
    e_.mOneWork = QStringLiteral("ONE");
    const proto::Byte device = proto::Byte(e_.mDeviceNo);
    QStringList entries;
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::UserWriteRequest{device, proto::cmd::kUserWriteOne, std::uint32_t(r.slot.trimmed().toInt() - 1),
                                                       {oneRecord(r.card, proto::kUserEmpty, false)}}
                                   .build()));
    for (const RegTab::Selected& r : rows)
        entries << entryText(q(proto::CardRequest{device, proto::cmd::kFingerDelete, proto::cardFilled(s(r.card))}.build()));
    entries << entryText(q(proto::memoryCountRequest(device)));
    // The progress maximum counts one user frame and one finger delete for each row; the memory
    // count request is the last entry of the work.
    startQueue(entries, 2 * int(rows.size()));
}

// --- Reading a terminal's users --------------------------------------------------------------------

void RegTransfer::prepareRead()
{
    e_.startUserReadStream();
    // The bar's maximum is mTermUserCount / 12 + 1: 30 users give 3, and 0 users give 1.
    e_.progressReset(e_.mTermUserCount / 12 + 1);
    // The name has minute precision, so a second read within the same minute reuses the file, and
    // Truncate empties it.
    e_.mReadFile = QStringLiteral("U") + core::now().toString(QStringLiteral("MMddHHmm")) + QStringLiteral(".TXT");
    // Created empty, readable by its owner only: it holds the terminal's cards and names.
    QFile f(QDir(core::programFolder()).filePath(e_.mReadFile));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A failure here is only logged; the read request still goes out.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, owner) || !f.setPermissions(owner))
        core::WriteErrLog(kWindow, QStringLiteral("User_CommUserRead"), core::kUnnumberedError, f.errorString());
    e_.display.ctTextMsg = QStringLiteral(" 단말기내 카드정보를 읽어오는 중입니다...");
}

void RegTransfer::User_CommUserRead()
{
    prepareRead();
    sendWatched(q(proto::ascii::userReadStart()), QStringLiteral("User Read Click"));
}

void RegTransfer::User_CommUserStop()
{
    e_.tmrSndData.stop();
    e_.tmrSndDataChk.stop();
    e_.sendFrame(q(proto::ascii::userReadStop()), QStringLiteral("User Stop Click"));
    // tmrDisconn is started while the connection timers and bars are stopped and hidden.
    e_.tmrDisconn.start();
    e_.tmrConnCheck.stop();
    e_.tmrConnpgb.stop();
    e_.tmrConnCfgpgb.stop();
    e_.display.connBarShown = false;
    e_.display.cfgBarShown = false;
}

void RegTransfer::User_CommUserReadKX1(const QString& mode)
{
    // Mode "1" asks for one record; any other mode asks for a page.
    const proto::Byte command = mode == QLatin1String("1") ? proto::cmd::kUserReadOne : proto::cmd::kUserReadPage;
    // A negative read index is sent as 0.
    const proto::UserReadRequest request{proto::Byte(e_.mDeviceNo), command, std::uint32_t(qMax(0, e_.mUserReadIndex))};
    sendWatched(q(request.build()), QStringLiteral("User Read [") + slotText(e_.mUserReadIndex) + ']');
}

void RegTransfer::resetRows(const QString& termCode)
{
    regdb::run(QStringLiteral("UPDATE 사용자등록 SET 등록상태 = 0 WHERE 단말기코드 = ?"), {termCode}, QStringLiteral("User_UserDataProc"));
}

bool RegTransfer::lookUp(const QString& termCode, const QString& card, int slot)
{
    // A card missing from the PC list returns false without writing any state.
    const auto row = reglist::row(termCode, card);
    if (!row)
        return false;
    const bool matched = row->slot == slot;
    regdb::setRegState(termCode, card, matched ? reglist::Held : reglist::OtherSlot, QStringLiteral("User_UserDataProc"));
    return matched;
}

void RegTransfer::User_UserDataProc()
{
    const QString code = e_.regTermCode();
    // Every row of the terminal is reset to state 0 first, so cards the terminal does not hold
    // keep 0.
    resetRows(code);
    e_.display.busyPointer = true;
    e_.display.ctTextMsg = QStringLiteral(" 수신된 사용자카드를 분석중입니다.");
    tab_.clearTermRows();
    const QString path = QDir(core::programFolder()).filePath(e_.mReadFile);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        core::WriteErrLog(kWindow, QStringLiteral("User_UserDataProc"), core::kUnnumberedError, f.errorString());
    } else {
        int slot = 0;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            // Each line holds kUserPageRecords records of 44 hexadecimal characters, that is 22
            // bytes each, starting at character 21. slot grows for every position, empty ones
            // included, so it is the record's place in the whole read.
            for (int k = 0; k < int(proto::ascii::kUserPageRecords); ++k) {
                ++slot;
                const QByteArray record = QByteArray::fromHex(line.mid(21 + 44 * k, 44));
                // A record that is short or not marked kUserPresent is skipped, but it still uses
                // up its slot.
                if (record.size() < 22 || quint8(record.at(0)) != proto::kUserPresent)
                    continue;
                const QString card = hexAt(record, 1, 4);
                const bool matched = lookUp(code, card, slot);
                // A card with no matching row and slot is shown in blue.
                tab_.addTermRow(QString::number(slot), card, recordUserName(record).trimmed(), !matched);
            }
        }
        f.close();
        // The read-back file is removed once it has been analysed, and a failure to remove it is
        // only logged.
        if (!f.remove())
            core::WriteErrLog(kWindow, QStringLiteral("User_UserDataProc"), core::kUnnumberedError, f.errorString());
    }
    e_.display.ctTextMsg = QStringLiteral(" 수신된 사용자카드의 분석이 완료되었습니다.");
    e_.display.busyPointer = false;
}

void RegTransfer::User_UserDataProcKX1(const QString& recordsHex, const QString& mode, const QString& first)
{
    const QString code = e_.regTermCode();
    // first being "0" marks the first reply of a read, so the PC list is reset only once per read.
    if (first == QLatin1String("0"))
        resetRows(code);
    // The starting slot is the little-endian 32-bit index at byte 3 of the received frame, plus 1:
    // index 0 gives slot 1.
    int slot = int(proto::le32At(links::view(e_.mRcvBuf), 3)) + 1;
    const QByteArray records = QByteArray::fromHex(recordsHex.toLatin1());
    const int count = mode == QLatin1String("1") ? 1 : int(proto::UserPageReply::kPageRecords);
    QString decoded;
    for (int k = 0; k < count; ++k, ++slot) {
        // A record that is cut short at the end of the data is skipped, but slot still advances
        // for it.
        const QByteArray record = records.mid(22 * k, 22);
        if (record.size() == 22 && quint8(record.at(0)) == proto::kUserPresent) {
            const QString card = hexAt(record, 1, 4);
            const QString name = recordUserName(record);
            decoded = card + '/' + name;
            const bool matched = lookUp(code, card, slot);
            // On page reads, reserved slots are never shown blue, even when they do not match.
            const bool reservedSlot = count > 1 && reglist::reservedSlot(slot);
            tab_.addTermRow(QString::number(slot), card, name.trimmed(), !matched && !reservedSlot);
        }
        // The status line is updated for every position. An empty position repeats the last
        // decoded card and name.
        e_.display.ctTextMsg = QLatin1Char(' ') + slotText(slot) + QLatin1Char(' ') + decoded;
    }
    e_.display.busyPointer = false;
}

} // namespace users
