// The reply machine of the byte family (User_DataProcKX1): one reply in mRcvBuf, with a good CRC
// and this terminal's device number, handled by its command byte; the job state chooses the next
// step. The last reply of a chain ends the job.
#include "registration/RegEngine.h"
#include "registration/RegUpdates.h"

#include "core/Logs.h"
#include "core/State.h"
#include "core/Text.h"
#include "link/ProtoBridge.h"
#include "link/proto/ByteCommands.h"
#include "link/proto/RegReplies.h"

#include <limits>

namespace users {

namespace {

// Process name that the regdb calls and the error log receive, so their records name this reply
// handler.
const QString kProc = QStringLiteral("User_DataProcKX1");

// Byte k without a leading zero, and as two digits, upper-case hexadecimal.
QString h(const QByteArray& f, int k) { return QString::fromStdString(proto::hexNoLead(links::byteAt(f, k))); }
// For byte 0x0A, h gives "A" and d gives "0A"; d is used for the finger number shown beside a
// user's name.
QString d(const QByteArray& f, int k) { return QString::fromStdString(proto::hex2(links::byteAt(f, k))); }

// The little-endian 32-bit count is clamped to int, so 0x80000000 becomes 2147483647 rather than a
// negative value; the index and count comparisons below then stay in order.
int count32(proto::ByteView f, std::size_t at)
{
    const std::uint32_t n = proto::le32At(f, at);
    return n > std::uint32_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(n);
}

// An empty result means the frame is shorter than from + n. fingerTemplateBranch relies on this to
// catch a short template reply.
QString hexOf(proto::ByteView f, std::size_t from, std::size_t n)
{
    if (f.size() < from + n)
        return {};
    return QString::fromStdString(proto::hexDump(f.subspan(from, n)));
}

} // namespace

// The command byte is at index 2, and the reply's data starts at index 3. Branches differ in
// whether they call replyCame, and any unlisted command is ignored.
void RegEngine::User_DataProcKX1()
{
    switch (links::byteAt(mRcvBuf, 2)) {
    // The configuration block fills the tab's fields. Then the clock is asked for, so the
    // configuration read job ends only at the 0x63 reply.
    case 0x61: // configuration block
        replyCame();
        stopLinkTimers();
        steps_.User_SigCfgDataKX1();
        steps_.User_CommTimeRead();
        break;
    case 0x62: // configuration written
        replyCame();
        // Byte 3 is the status, and only 1 counts as written. The configuration is then read back,
        // which brings 0x61 and then 0x63, where the job ends.
        if (links::byteAt(mRcvBuf, 3) == 1) {
            log(QStringLiteral("Comm Config Write OK"));
            display.ctTextMsg = QStringLiteral(" 단말기 환경자료 설정완료");
            steps_.User_CommCfgRead();
        } else {
            log(QStringLiteral("Comm Config Write Fail [") + h(mRcvBuf, 3) + ']');
            display.ctTextMsg = regtext::kCfgWriteFailed;
            endJob();
        }
        break;
    case 0x63: // clock: the configuration job ends
        replyCame();
        log(QStringLiteral("Comm Time Read"));
        // If the clock reply does not parse, ctTextRTC keeps its old text, but the clock still
        // starts and the job still ends.
        if (const auto clock = proto::ClockReadReply::parse(links::view(mRcvBuf)))
            display.ctTextRTC = QString::fromStdString(clock->clock.dateTimeText());
        steps_.startTermClock();
        display.ctTextMsg = QStringLiteral(" 단말기 시간읽기 완료");
        endJob();
        break;
    case 0x64: // clock set
        replyCame();
        if (links::byteAt(mRcvBuf, 3) == 1) {
            log(QStringLiteral("Comm Time Write"));
            display.ctTextMsg = QStringLiteral(" 단말기 시간설정 완료");
            stopLinkTimers();
            // After a successful set the clock is read back, so the job ends at 0x63 with the new
            // time shown.
            steps_.User_CommTimeRead();
        } else {
            log(QStringLiteral("Comm Time Write Fail [") + h(mRcvBuf, 3) + ']');
            display.ctTextMsg = regtext::kClockWriteFailed;
            endJob();
        }
        break;
    case 0x66: countsBranch(); break;
    case 0x67: versionBranch(); break;
    case 0x71: userFormatBranch(); break;
    case 0x72: userPageBranch(false); break;
    case 0x73: userPageBranch(true); break;
    case 0x75: userWriteBranch(false); break;
    case 0x76: userWriteBranch(true); break;
    case 0x91: fingerEraseBranch(); break;
    case 0x92: fingerCountBranch(); break;
    case 0x93: fingerTemplateBranch(); break;
    case 0x94: fingerWriteBranch(); break;
    case 0x95: fingerDeleteBranch(); break;
    default: break; // event commands and the rest are not this window's
    }
}

// --- Version and counts ----------------------------------------------------------------------

void RegEngine::versionBranch()
{
    display.ctTextMsg = QStringLiteral(" 단말기 버전정보 확인");
    tmrVer.stop();
    log(QStringLiteral("User Version Check"));
    // Byte 9 is taken as a character naming the finger module. It is kept in gFingerModule because
    // fingerTemplateBranch chooses the template size from it.
    const QChar module = QChar(links::byteAt(mRcvBuf, 9));
    // Bytes 4 and 5 of 0x01 and 0x0A give "Ver 1.A".
    const QString version = QStringLiteral("Ver ") + h(mRcvBuf, 4) + '.' + h(mRcvBuf, 5) + QStringLiteral(" (KX1") + module + ')';
    const QString date = QStringLiteral("20") + h(mRcvBuf, 6) + '-' + h(mRcvBuf, 7) + '-' + h(mRcvBuf, 8);
    core::G().gFingerModule = QString(module);
    display.ctTextVersion = version.trimmed() + QStringLiteral("     Date : ") + date.trimmed();
    mFingerModel = true;
    display.oneUserButtonsShown = true;
    steps_.clearTermCard();
    stopLinkTimers();
    // tmrKX1Memory leads to the memory count request, 0x66, whose reply starts the read-back in
    // countsBranch.
    tmrKX1Memory.start();
}

void RegEngine::countsBranch()
{
    replyCame();
    const proto::ByteView f = links::view(mRcvBuf);
    log(QStringLiteral("Memory Count OK"));
    // The user count is at offset 3 and the fingerprint count at offset 15.
    mTermUserCount = count32(f, 3);
    mTermFNGCount = count32(f, 15);
    // The count is one progress step per 20-record page, plus one. With 45 users the maximum is 3,
    // for the pages at 0, 20 and 40. With 0 users it is still 1.
    display.pgbSigMax = mTermUserCount / 20 + 1;
    display.pgbSigValue = 0;
    mUserReadIndex = 0;
    readErrors_ = 0;
    display.ctTextMsg = QStringLiteral(" 사용자카드 갯수 : ") + core::FormatThousands(mTermUserCount)
                      + QStringLiteral("   지문 갯수 : ") + core::FormatThousands(mTermFNGCount);
    steps_.clearTermCard();
    // An individual delete finishes here: the work name, retries and the send-check tick are
    // cleared before the read-back.
    if (mWorkName == QStringLiteral("KX1개별삭제작업")) {
        mWorkName.clear();
        mRetryCount = 0;
        tmrSndDataChk.stop();
    }
    // A page request is sent even when the user count is 0. Its reply then ends the read at once.
    steps_.User_CommUserReadKX1(QStringLiteral("20"));
}

// --- Users -----------------------------------------------------------------------------------

void RegEngine::userFormatBranch()
{
    replyCame();
    if (links::byteAt(mRcvBuf, 3) == 1) {
        log(QStringLiteral("Card Format||END"));
        steps_.clearTermCard();
        display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 완료");
        display.busyPointer = false;
        steps_.User_CommFNGFormat();
        return;
    }
    log(QStringLiteral("User Format||Start"));
    display.busyPointer = true;
    display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 작업중...");
    stopLinkTimers();
}

void RegEngine::userPageBranch(bool twenty)
{
    const proto::ByteView f = links::view(mRcvBuf);
    // "0" is passed only for the reply to the first request of a read, and "1" for every later
    // reply.
    const QString first = mUserReadIndex == 0 ? QStringLiteral("0") : QStringLiteral("1");
    if (!twenty) {
        // A one-record reply of any other size is dropped; nothing is asked for again.
        if (f.size() != proto::UserPageReply::kOneSize)
            return;
        log(QStringLiteral("User Read 1 [") + core::FormatThousands(mUserReadIndex) + ']');
        const QString hex = hexOf(f, 7, proto::kUserRecordSize);
        progressStep();
        steps_.User_UserDataProcKX1(hex, QStringLiteral("1"), first);
        // The next index comes from the record index the terminal reports at offset 3, not from a
        // local counter.
        mUserReadIndex = count32(f, 3) + 1;
        if (mUserReadIndex < mTermUserCount) {
            steps_.User_CommUserReadKX1(QStringLiteral("1"));
        } else {
            display.ctTextMsg = QStringLiteral(" 사용자 카드정보 읽기 완료 (1)");
            endJob();
        }
        return;
    }
    if (const auto error = proto::UserReadError::parse(f)) {
        log(QStringLiteral("User1 Lo.Num Error 1 [") + core::FormatThousands(count32(f, 3)) + ']');
        display.ctTextMsg = regtext::kReadAgain;
        // The same page is asked for again, three times at most.
        if (++readErrors_ > 3) {
            endJob();
            return;
        }
    } else if (f.size() == proto::UserPageReply::kPageSize) {
        readErrors_ = 0;
        log(QStringLiteral("User Read 20 [") + core::FormatThousands(mUserReadIndex) + ']');
        const QString hex = hexOf(f, 7, proto::UserPageReply::kPageRecords * proto::kUserRecordSize);
        progressStep();
        steps_.User_UserDataProcKX1(hex, QStringLiteral("20"), first);
        // The sum is formed in qint64 because count32 may already be INT_MAX. A page reported at
        // 40 gives a next index of 60.
        const qint64 next = qint64(count32(f, 3)) + 20;
        mUserReadIndex = int(qMin<qint64>(next, std::numeric_limits<int>::max()));
    } else {
        return;
    }
    // With 45 users, the page at 40 sets the index to 60, which is at least 45, so the read-back
    // ends.
    if (mUserReadIndex < mTermUserCount)
        steps_.User_CommUserReadKX1(QStringLiteral("20"));
    else
        readBackEnd();
}

void RegEngine::readBackEnd()
{
    display.ctTextMsg = QStringLiteral(" 사용자 카드정보 읽기 완료 (20)");
    // The card count shown is the number of grid rows actually filled, not mTermUserCount. The
    // fingerprint count comes from the 0x66 reply.
    display.ctTextCount = QStringLiteral("(카드개수 : ") + core::FormatThousands(steps_.termCardRows())
                        + QStringLiteral("   지문개수 : ") + core::FormatThousands(mTermFNGCount) + ')';
    showJobDone();
    steps_.User_RegListView();
    endJob();
}

void RegEngine::userWriteBranch(bool twenty)
{
    const proto::ByteView f = links::view(mRcvBuf);
    const int size = twenty ? 20 : 1;
    log(QStringLiteral("User Write %1 [").arg(size) + core::FormatThousands(mUserReadIndex) + ']');
    // The write acknowledgement moves the index to the reported position plus the page size,
    // clamped like the read path.
    mUserReadIndex = int(qMin<qint64>(qint64(count32(f, 3)) + size, std::numeric_limits<int>::max()));
    display.ctTextMsg = QStringLiteral(" 사용자 카드정보 쓰기 완료 (%1)   [").arg(size) + core::FormatThousands(mUserReadIndex)
                      + (twenty ? QStringLiteral("]") : QStringLiteral("]\""));
    // In the registration job, each acknowledgement stops the send-check tick. When the queue is
    // exhausted, a 20-record write goes on to the fingerprint send, and a single-record write goes
    // to the memory count.
    if (mJobName == QStringLiteral("사용자카드등록")) {
        if (!queueAdvance()) {
            mJobName.clear();
            if (twenty)
                steps_.User_FNGSendPrepare(regTermCode());
            else
                tmrKX1Memory.start();
        }
        tmrSndDataChk.stop();
        return;
    }
    // Outside registration, a 20-record acknowledgement changes only the index and the message.
    if (twenty)
        return;
    const bool deleting = mWorkName == QStringLiteral("KX1개별삭제작업");
    // In the individual delete or register work, the queue advances and the "in progress" message
    // is set only while items remain.
    if (deleting || mWorkName == QStringLiteral("KX1개별등록작업")) {
        stopLinkTimers();
        if (queueAdvance())
            display.ctTextMsg = deleting ? QStringLiteral(" 사용자카드 삭제중...") : QStringLiteral(" 사용자카드 등록중...");
    }
}

// --- Fingerprints ----------------------------------------------------------------------------

void RegEngine::fingerEraseBranch()
{
    replyCame();
    const quint8 state = links::byteAt(mRcvBuf, 3);
    // A status other than 0 or 1 means the erase is still running, so the engine waits for the
    // next 0x91 reply.
    if (state != 0 && state != 1) {
        log(QStringLiteral("FNG Format Start"));
        display.ctTextMsg = QStringLiteral(" 사용자지문 초기화 작업중...");
        return;
    }
    // Status 0 is a failure only when failures are allowed. With mEraseFailuresAllowed at 0 it is
    // treated as done and logged with "[Count 0]".
    if (state == 0 && mEraseFailuresAllowed > 0) {
        fingerEraseFailed();
        return;
    }
    eraseFailures_ = 0;
    log(state == 1 ? QStringLiteral("User FNG END") : QStringLiteral("User FNG END [Count 0]"));
    // Once the erase is done, the terminal's fingerprint "sent" records are cleared. The
    // registration job then writes users, and the format job goes to the memory count.
    regdb::clearFingersSent(regTermCode(), kProc);
    display.ctTextMsg = QStringLiteral(" 사용자지문 초기화 완료");
    display.busyPointer = false;
    if (mJobName == QStringLiteral("사용자카드등록")) {
        steps_.User_CommUserWriteKX1();
    } else if (mJobName == QStringLiteral("사용자포멧")) {
        mJobName.clear();
        tmrKX1Memory.start();
    }
}

// A window whose erase with status 0 failed: logged as sent and as received, and asked again;
// the last failure allowed in a row ends the job, with the fingerprints sent left as they were.
void RegEngine::fingerEraseFailed()
{
    core::WriteCommLog(QStringLiteral("Send"), termCode(), QStringLiteral("FNG Format Fail"));
    log(QStringLiteral("FNG Format Fail"));
    // eraseFailures_ is reset only on success. With 3 allowed, failures 1 and 2 send the erase
    // again, and the third ends the job.
    if (++eraseFailures_ >= mEraseFailuresAllowed) {
        endJob();
        display.ctTextMsg = regtext::kFormatFailed;
        return;
    }
    steps_.clearTermCard();
    // The retry repeats the steps that follow a successful 0x71 reply, which is why it shows the
    // card-format message.
    display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 완료");
    display.busyPointer = false;
    steps_.User_CommFNGFormat();
}

void RegEngine::fingerCountBranch()
{
    stopLinkTimers();
    // Byte 7 is the card's fingerprint count, and the card text is at offset 3.
    const quint8 n = links::byteAt(mRcvBuf, 7);
    // A count of 0 saves what is held for the card and moves straight to the next card.
    if (n == 0) {
        const QString card = QString::fromStdString(proto::cardTextAt(links::view(mRcvBuf), 3));
        steps_.User_FNGDataSave(card); // the terminal holds none for the card
        cardDone(card);
        return;
    }
    mCardFNGCount = n;
    mCardFNGIndex = 1;
    display.pgbSigMax = n;
    display.pgbSigValue = 0;
    // Finger reads start at index 1, and the timer sends one 0x93 request per finger.
    tmrKX1CommFNGRead.start();
}

void RegEngine::fingerTemplateBranch()
{
    const proto::ByteView f = links::view(mRcvBuf);
    progressStep();
    const QString card = QString::fromStdString(proto::cardTextAt(f, 3));
    // A reply of the empty size carries no template, so the card is finished with what was
    // gathered.
    if (f.size() == proto::FingerTemplateReply::kEmptySize) {
        steps_.User_FNGDataSave(card); // what the card's answer brought so far
        cardDone(card);
        return;
    }
    // Without a version reply the module is '\0'. The template size is chosen from that.
    const char module = core::G().gFingerModule.isEmpty() ? '\0' : core::G().gFingerModule.at(0).toLatin1();
    const std::size_t size = proto::fingerTemplateSize(module);
    const QString hex = hexOf(f, proto::FingerTemplateReply::kTemplateAt, size);
    // A reply too short for the template is only logged. No next request is sent from here.
    if (hex.isEmpty()) {
        core::WriteErrLog(QStringLiteral("frm사용자등록2"), kProc, core::kUnnumberedError,
                          QStringLiteral("지문정보 길이 %1").arg(f.size()));
        return;
    }
    const quint8 finger = links::byteAt(mRcvBuf, 7);
    display.ctTextMsg = QLatin1Char(' ') + userName(card) + QStringLiteral("  [") + d(mRcvBuf, 7) + ']';
    steps_.User_FNGDataSaveKX1(card, hex, mCardFNGIndex);
    // Byte 7 is this reply's finger number. With a count of 3, replies 1 and 2 ask for the next
    // finger, and reply 3 finishes the card.
    if (finger < mCardFNGCount) {
        ++mCardFNGIndex;
        tmrKX1CommFNGRead.start();
    } else {
        cardDone(card);
    }
}

void RegEngine::cardDone(const QString& card)
{
    // In the read jobs, mFNGReadIndex counts the remaining cards down. At 0 or above the next card
    // is read, and below 0 the lists are refreshed and the job ends.
    if (mJobName == QStringLiteral("지문정보개별읽기") || mJobName == QStringLiteral("지문정보전체읽기")) {
        display.ctTextMsg = QLatin1Char(' ') + userName(card) + QStringLiteral(" [정보없음]");
        --mFNGReadIndex;
        if (mFNGReadIndex >= 0) {
            tmrKX1FNGReadOne.start();
            return;
        }
        steps_.User_FNGUserList();
        steps_.User_RegListView();
        endJob();
        return;
    }
    // A job name ending in "_END" stops after this card, with the completion shown.
    if (mJobName == QStringLiteral("지문정보개별읽기_END") || mJobName == QStringLiteral("지문정보전체읽기_END")) {
        mJobName.clear();
        showJobDone();
        steps_.User_FNGUserList();
        steps_.User_RegListView();
        endJob();
    }
}

void RegEngine::fingerWriteBranch()
{
    const auto reply = proto::FingerWriteReply::parse(links::view(mRcvBuf));
    // A reply that does not parse is ignored.
    if (!reply)
        return;
    const QString card = QString::fromStdString(proto::cardTextAt(links::view(mRcvBuf), 3));
    const QString name = userName(card);
    switch (reply->result) {
    case proto::FingerWriteReply::kWritten:
        log(QStringLiteral("FNG Write OK"));
        ++mFNGSent;
        display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록성공]  ") + QString::number(mFNGSent);
        // Only a successful write advances the queue or, when the queue is exhausted, starts the
        // memory count. It also records the reply's stored value for the card. A refused, full or
        // unknown reply sends nothing further from here.
        if (!queueAdvance())
            tmrKX1Memory.start();
        regdb::setFingerSent(regTermCode(), card, reply->stored, kProc);
        break;
    case proto::FingerWriteReply::kRefused:
        log(QStringLiteral("FNG Write Fail"));
        display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록실패]  ") + QString::number(mFNGSent);
        break;
    case proto::FingerWriteReply::kFull:
        log(QStringLiteral("FNG Write FULL"));
        display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록초과]  ") + QString::number(mFNGSent);
        break;
    default: log(QStringLiteral("FNG Write 알수없는 응답내용")); break;
    }
}

void RegEngine::fingerDeleteBranch()
{
    // Delete replies count only during individual delete or register work.
    if (mWorkName != QStringLiteral("KX1개별삭제작업") && mWorkName != QStringLiteral("KX1개별등록작업"))
        return;
    // The terminal holds no fingerprint of the card any more.
    regdb::setFingerSent(regTermCode(), QString::fromStdString(proto::cardTextAt(links::view(mRcvBuf), 3)), 0, kProc);
    // The queue advances; when it is exhausted, the memory count follows and re-reads the
    // terminal's counts.
    if (queueAdvance())
        display.ctTextMsg = QStringLiteral(" 사용자지문 삭제중...");
    else
        tmrKX1Memory.start();
}

} // namespace users
