// The reply machine of the ASCII family (User_DataProc): one reply in mRcvBuf, with a good CRC,
// handled by its group and operation; the job state chooses the next step.
#include "registration/RegEngine.h"
#include "registration/RegUpdates.h"

#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Text.h"
#include "link/ProtoBridge.h"
#include "link/proto/AsciiCommands.h"
#include "link/proto/AsciiRegReplies.h"
#include "link/proto/RegReplies.h"

namespace users {

namespace {

// This is the routine name handed to regdb calls and error logs from the reply handlers.
const QString kProc = QStringLiteral("User_DataProc");

// QByteArray::mid clips at the frame's end, so a short frame yields shorter text rather than an
// error.
QString text(const QByteArray& frame, int from, int n) { return QString::fromLatin1(frame.mid(from, n)); }

// Byte k of the frame as two hexadecimal digits.
QString d(const QByteArray& frame, int k) { return QString::fromStdString(proto::hex2(links::byteAt(frame, k))); }

} // namespace

// A fingerprint model: "(F" in the version text, or a KX1 (every KX1 carries a fingerprint module).
static bool isFingerModel(const QString& version)
{
    // Plain substring tests on the version text, so the marker may appear anywhere in it.
    return version.contains(QStringLiteral("(F")) || version.contains(QStringLiteral("(KX1"));
}

// The first three bytes choose the handler. A group not listed is dropped without a log line.
void RegEngine::User_DataProc()
{
    const QString group = text(mRcvBuf, 0, 3);
    if (group == QLatin1String("NET"))
        netReply();
    else if (group == QLatin1String("APP"))
        appReply();
    else if (group == QLatin1String("CFG"))
        cfgReply();
    else if (group == QLatin1String("RTC"))
        rtcReply();
    else if (group == QLatin1String("USE"))
        useReply();
    else if (group == QLatin1String("FNG"))
        fngReply();
    else if (group == QLatin1String("ONE"))
        oneReply();
}

// --- NET: connect and disconnect -------------------------------------------------------------

void RegEngine::netReply()
{
    // A reply that does not parse leaves op empty and falls through to the unknown-reply log at
    // the end.
    const auto net = proto::ascii::parseNetReply(links::view(mRcvBuf));
    const QString op = net ? QString::fromStdString(net->operation) : QString();
    if (op == QLatin1String("ONOK")) {
        mFNGReadScope.clear();
        tmrConnCheck.stop();
        // A reply from another device number ends the job before any job step runs.
        if (int(net->device) != mDeviceNo) {
            // Another terminal answered: no job for it; the link is closed again.
            display.ctTextMsg = regtext::kDeviceMismatch + QString::number(net->device);
            tmrConnpgb.stop();
            tmrConnCfgpgb.stop();
            giveUp();
            return;
        }
        log(QStringLiteral("User Connect OK"));
        display.ctTextMsg = QStringLiteral(" 연결정보 대기중...");
        // The model is judged from the version text already displayed, which an earlier APP reply
        // set.
        mFingerModel = isFingerModel(display.ctTextVersion);
        mWorkName.clear();
        // Most jobs clear mJobName before their first step. "사용자카드등록" keeps it because the
        // format-end branch of useReply tests it to go on writing users. "환경읽기" becomes "시간읽기" so
        // the configuration read ends with a clock read.
        const QString job = mJobName;
        if (job == QStringLiteral("버전확인")) {
            mJobName.clear();
            mRetryCount = 0;
            User_CommVerRead();
        } else if (job == QStringLiteral("사용자포멧")) {
            mJobName.clear();
            steps_.User_CommUserFormat();
        } else if (job == QStringLiteral("사용자카드등록")) {
            steps_.User_CommUserFormat();
        } else if (job == QStringLiteral("개별등록")) {
            mJobName.clear();
            mOneWork = QStringLiteral("ONEADD");
            mWorkName = QStringLiteral("개별개수확인");
            steps_.User_CommFNGWrite();
        } else if (job == QStringLiteral("개별삭제")) {
            mJobName.clear();
            mOneWork = QStringLiteral("ONEDEL");
            mWorkName = QStringLiteral("개별개수확인");
            steps_.User_CommUserDelete();
        } else if (job == QStringLiteral("지문정보개별읽기")) {
            mJobName.clear();
            steps_.User_CommFNGRead();
        } else if (job == QStringLiteral("지문정보전체읽기")) {
            mJobName.clear();
            steps_.User_FNGRead2();
        } else if (job == QStringLiteral("환경읽기")) {
            mJobName = QStringLiteral("시간읽기");
            steps_.User_CommCfgRead();
        } else if (job == QStringLiteral("환경쓰기")) {
            mJobName.clear();
            steps_.User_CommCfgWrite();
        } else if (job == QStringLiteral("시간쓰기")) {
            mJobName.clear();
            steps_.User_CommTimeWrite();
        } else if (job == QStringLiteral("PG진입")) {
            mJobName.clear();
            User_CommPGMode();
        }
        // Both progress timers stop after any ONOK from the right device, whether or not the job
        // name matched.
        tmrConnpgb.stop();
        tmrConnCfgpgb.stop();
        return;
    }
    // Disconnect confirmed: the list is reloaded and the earlier grid position is restored before
    // the job ends.
    if (op == QLatin1String("XXOK")) {
        mFNGReadScope.clear();
        log(QStringLiteral("User Disconnect OK"));
        showJobDone();
        steps_.User_RegListView();
        if (mListRow > 0) {
            steps_.setDataCardTopRow(mListTopRow);
            // This restores mListRow only while it does not exceed the row count; for example,
            // with 10 rows, row 10 is restored and row 11 is not.
            if (steps_.dataCardRows() + 1 > mListRow)
                steps_.setDataCardRow(mListRow);
        }
        const QString count = QStringLiteral("(카드개수 : ") + core::FormatThousands(steps_.termCardRows());
        // The fingerprint count joins the summary only for models recognised as fingerprint
        // models.
        if (isFingerModel(display.ctTextVersion))
            display.ctTextCount = count + QStringLiteral("   지문개수 : ") + core::FormatThousands(mTermFNGCount) + ')';
        else
            display.ctTextCount = count + ')';
        endJob();
        return;
    }
    log(QStringLiteral("User Connect 알수없는 응답내용"));
    // The answer to NET_PG: the terminal is in program mode, the job is done.
    if (pgSent_)
        endJob();
}

// --- APP: version ------------------------------------------------------------------------------

void RegEngine::appReply()
{
    // Any other operation or an unparsable version is ignored, so tmrVer keeps running.
    const auto version = proto::ascii::parseVersionReply(links::view(mRcvBuf));
    if (proto::ascii::replyOperation(links::view(mRcvBuf)) != "VR" || !version)
        return;
    tmrVer.stop();
    log(QStringLiteral("User Version Check"));
    const QString v = QString::fromLatin1(version->version.c_str()).trimmed();
    const QString date = QString::fromLatin1(version->date.c_str()).trimmed();
    display.ctTextVersion = v + QStringLiteral("     Date : ") + date;
    if (isFingerModel(v)) {
        mFingerModel = true;
        display.oneUserButtonsShown = true;
        // The first eight characters are compared as text, so "Ver 1.25" counts as older than "Ver
        // 1.30". KX1 models are exempt from this check.
        if (mOneWork.startsWith(QLatin1String("ONE")) && v.left(8) < QLatin1String("Ver 1.30")
            && !v.contains(QStringLiteral("(KX1"))) {
            // Too old for one-user work: the job ends here.
            giveUp();
            core::showInfo(regtext::kUpgrade, regtext::kUpgradeTitle);
            return;
        }
        // A fingerprint model counts fingerprints first. The CT branch of fngReply, seeing
        // "사용자카드읽기", then asks for the user count, whose reply starts the user read.
        steps_.clearTermCard();
        mJobName = QStringLiteral("사용자카드읽기");
        steps_.User_CommFNGCount();
        return;
    }
    mFingerModel = false;
    display.oneUserButtonsShown = false;
    steps_.clearTermCard();
    mJobName = QStringLiteral("사용자카드읽기");
    steps_.User_CommUserCount();
}

// --- CFG and RTC: configuration block and clock ---------------------------------------------------

void RegEngine::cfgReply()
{
    // WR re-reads the block so the written values are shown. After RD, the clock is read only when
    // ONOK set "시간읽기"; otherwise the link closes.
    const std::string op = proto::ascii::replyOperation(links::view(mRcvBuf));
    if (op == "WR") {
        replyCame();
        log(QStringLiteral("Comm Config Write OK"));
        display.ctTextMsg = QStringLiteral(" 단말기 환경자료 설정완료");
        steps_.User_CommCfgRead();
    } else if (op == "RD") {
        replyCame();
        log(QStringLiteral("Comm Config Read OK"));
        display.ctTextMsg = QStringLiteral("단말기 환경자료 읽기완료");
        steps_.User_SigCfgData();
        // The job name is cleared before the clock read, so a second RD in the same session
        // disconnects instead.
        if (mJobName == QStringLiteral("시간읽기")) {
            mJobName.clear();
            steps_.User_CommTimeRead();
        } else {
            User_DisconnStart();
        }
    } else {
        log(QStringLiteral("Comm Config 알수없는 응답내용"));
    }
}

void RegEngine::rtcReply()
{
    // A clock write is followed by a read, so the displayed time comes from the terminal, and that
    // read then closes the link.
    const std::string op = proto::ascii::replyOperation(links::view(mRcvBuf));
    if (op == "RD") {
        replyCame();
        log(QStringLiteral("Comm Time Read"));
        // An unparsable clock leaves the previous RTC text in place.
        if (const auto clock = proto::ascii::parseClockReply(links::view(mRcvBuf)))
            display.ctTextRTC = QString::fromStdString(clock->dateTimeText());
        steps_.startTermClock();
        display.ctTextMsg = QStringLiteral(" 단말기 시간읽기 완료");
        User_DisconnStart();
    } else if (op == "WR") {
        replyCame();
        log(QStringLiteral("Comm Time Write"));
        display.ctTextMsg = QStringLiteral(" 단말기 시간설정 완료");
        steps_.User_CommTimeRead();
    } else {
        log(QStringLiteral("Comm Clock 알수없는 응답내용"));
    }
}

// --- USE: users ----------------------------------------------------------------------------------

void RegEngine::useReply()
{
    const proto::ByteView f = links::view(mRcvBuf);
    const std::string op = proto::ascii::replyOperation(f);
    // The status letters sit at offset 6 for FM and RD replies but at offset 8 for WR.
    if (op == "FM") {
        const std::string status = proto::ascii::lettersAt(f, 6);
        if (status == "ST") {
            replyCame();
            log(QStringLiteral("User Format Start"));
            display.busyPointer = true;
            display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 작업중...");
        } else if (status == "EN") {
            replyCame();
            log(QStringLiteral("User Format END"));
            steps_.clearTermCard();
            display.ctTextMsg = QStringLiteral(" 사용자카드 초기화 완료");
            display.busyPointer = false;
            // After the user format, "사용자카드등록" goes on to write users, with the job renamed
            // "지문전체삭제". A fingerprint model erases fingerprints next, and a plain model with no
            // job recounts and reads users back.
            if (mJobName == QStringLiteral("사용자카드등록")) {
                mJobName = QStringLiteral("지문전체삭제");
                steps_.User_CommUserWrite();
            } else if (mFingerModel) {
                steps_.User_CommFNGFormat();
            } else if (mJobName.isEmpty()) {
                mJobName = QStringLiteral("사용자카드읽기");
                steps_.User_CommUserCount();
            }
        } else {
            log(QStringLiteral("User Format 알수없는 응답내용"));
        }
    } else if (op == "WR") {
        // OK moves the queue and stops the reply watch. Once the queue is empty, a plain model
        // reads users back, and a fingerprint model in "지문전체삭제" erases fingerprints under
        // "지문전체등록".
        const std::string status = proto::ascii::lettersAt(f, 8);
        if (status == "OK") {
            log(QStringLiteral("User Write OK"));
            // queueAdvance returns true while another page is sent.
            if (queueAdvance()) {
                display.ctTextMsg = QStringLiteral(" 사용자카드 등록중...");
            } else {
                display.ctTextMsg = QStringLiteral(" 사용자카드 등록완료");
                if (!mFingerModel) {
                    mJobName = QStringLiteral("사용자카드읽기");
                    steps_.User_CommUserCount();
                } else if (mJobName == QStringLiteral("지문전체삭제")) {
                    mJobName = QStringLiteral("지문전체등록");
                    steps_.User_CommFNGFormat();
                }
            }
            tmrSndDataChk.stop();
        } else if (status == "FA") {
            // Not moved: the queue's reply watch sends the page again.
            log(QStringLiteral("User Write Fail"));
            display.ctTextMsg = QStringLiteral(" 사용자카드 등록실패");
        } else {
            log(QStringLiteral("User Write 알수없는 응답내용"));
        }
    } else if (op == "RD") {
        const std::string status = proto::ascii::lettersAt(f, 6);
        // PG only updates the message; the read data is handled on EN.
        if (status == "PG") {
            log(QStringLiteral("User Read Page"));
            display.ctTextMsg = QStringLiteral(" 사용자 카드정보 읽기중...");
        } else if (status == "EN") {
            // An open read stream is closed before the end is reported.
            if (mUserReadStream)
                stopUserReadStream();
            log(QStringLiteral("User Read END"));
            display.ctTextMsg = QStringLiteral(" 사용자 카드정보 읽기 완료");
            // A queued read start is answered: the queue goes on (NET_XX follows); a read of its
            // own closes the link.
            if (readStartQueued(true)) {
                queueAdvance();
            } else {
                tmrSndDataChk.stop();
                User_DisconnStart();
            }
            // Processing the read users follows the queue step or disconnect start, not precedes
            // it.
            steps_.User_UserDataProc();
        } else {
            log(QStringLiteral("User Read 알수없는 응답내용"));
        }
    } else if (op == "CT") {
        replyCame();
        log(QStringLiteral("User Count OK"));
        // An unparsable count gives 0. The bar maximum is n / 12 + 1: for example, 30 gives 3 and
        // 0 gives 1, so the maximum is never zero.
        const int n = proto::ascii::countAt6(f).value_or(0);
        display.pgbSigMax = n / 12 + 1;
        display.pgbSigValue = 0;
        mTermUserCount = n;
        display.ctTextMsg = QStringLiteral(" 사용자카드 갯수 : ") + core::FormatThousands(n);
        // The user read runs once "사용자카드읽기" is cleared here. One-user work moves its queue, and
        // otherwise a fingerprint model goes on to count fingerprints.
        if (mJobName == QStringLiteral("사용자카드읽기")) {
            mJobName.clear();
            steps_.User_CommUserRead();
        } else if (mWorkName == QStringLiteral("개별개수확인")) {
            queueAdvance();
        } else if (mFingerModel) {
            steps_.User_CommFNGCount();
        }
    } else {
        log(QStringLiteral("User 알수없는 응답내용"));
    }
}

// --- FNG: fingerprints ----------------------------------------------------------------------------

void RegEngine::fngReply()
{
    const proto::ByteView f = links::view(mRcvBuf);
    const std::string op = proto::ascii::replyOperation(f);
    const QString code = regTermCode();
    if (op == "CT") {
        replyCame();
        log(QStringLiteral("FNG Count OK"));
        const int n = proto::ascii::countAt6(f).value_or(0);
        display.pgbSigMax = n / 12 + 1;
        display.pgbSigValue = 0;
        mTermFNGCount = n;
        // The count is appended to the trimmed current message, so the user count shown before
        // stays visible.
        display.ctTextMsg = QLatin1Char(' ') + display.ctTextMsg.trimmed() + QStringLiteral("   지문 갯수 : ")
                          + core::FormatThousands(n);
        // In "사용자카드읽기", fingerprints are counted before users, and the user count's reply then
        // starts the user read.
        if (mJobName == QStringLiteral("사용자카드읽기"))
            steps_.User_CommUserCount();
        else if (mWorkName == QStringLiteral("개별개수확인"))
            queueAdvance();
    } else if (op == "WR") {
        // The card text starts at offset 6 and the status letters at offset 10.
        const QString card = QString::fromStdString(proto::cardTextAt(f, 6));
        const QString name = userName(card);
        const std::string status = proto::ascii::lettersAt(f, 10);
        // The counts text is built before the increment, so FA and FU show the successes so far.
        const QString counts = QString::number(mFNGSent) + QStringLiteral(" / ") + QString::number(mFNGToSend);
        if (status == "OK") {
            log(QStringLiteral("FNG Write OK"));
            ++mFNGSent;
            display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록성공]  ") + QString::number(mFNGSent)
                              + QStringLiteral(" / ") + QString::number(mFNGToSend);
            // When the queue is done, the job recounts fingerprints and reads users back through
            // the counting chain.
            if (!queueAdvance()) {
                mJobName = QStringLiteral("사용자카드읽기");
                steps_.User_CommFNGCount();
            }
            tmrSndDataChk.stop();
            // 지문송신 for the card is raised only after a confirmed write.
            regdb::addFingerSent(code, card, kProc);
        } else if (status == "FA") {
            log(QStringLiteral("FNG Write Fail"));
            display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록실패]  ") + counts;
        } else if (status == "FU") {
            log(QStringLiteral("FNG Write FULL"));
            display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [지문등록초과]  ") + counts;
        } else {
            log(QStringLiteral("FNG Write 알수없는 응답내용"));
        }
    } else if (op == "FM") {
        const std::string status = proto::ascii::lettersAt(f, 6);
        if (status == "ST") {
            replyCame();
            log(QStringLiteral("FNG Format Start"));
            display.ctTextMsg = QStringLiteral(" 사용자지문 초기화 작업중...");
        } else if (status == "EN") {
            replyCame();
            // Every card's sent count for this terminal is cleared once the terminal confirms the
            // erase, before any next step.
            regdb::clearFingersSent(code, kProc);
            log(QStringLiteral("FNG Format END"));
            display.ctTextMsg = QStringLiteral(" 사용자지문 초기화 완료");
            if (mFingerModel) {
                // "지문전체등록" prepares sending the stored fingerprints, an empty job recounts and
                // reads back, and other jobs stop here.
                if (mJobName == QStringLiteral("지문전체등록")) {
                    mJobName.clear();
                    steps_.User_FNGSendPrepare(code);
                } else if (mJobName.isEmpty()) {
                    mJobName = QStringLiteral("사용자카드읽기");
                    steps_.User_CommFNGCount();
                }
            }
        } else if (status == "ER") {
            replyCame();
            log(QStringLiteral("FNG Format Error"));
            display.ctTextMsg = regtext::kFormatFailed;
            // Nothing follows a failed erase: the job ends, and keeps its failure.
            jobFailed();
            User_DisconnStart();
        } else {
            log(QStringLiteral("FNG Format 알수없는 응답내용"));
        }
        // The list is reloaded after every FM reply, including start, error and unknown statuses.
        steps_.User_RegListView();
    } else if (op == "DE") {
        const QString card = QString::fromStdString(proto::cardTextAt(f, 6));
        const std::string status = proto::ascii::lettersAt(f, 10);
        // Status letters are read at offset 10, after the card.
        if (status == "OK" || status == "FA") {
            const bool ok = status == "OK";
            log(ok ? QStringLiteral("FNG Delete OK") : QStringLiteral("FNG Delete Fail"));
            display.ctTextMsg = QLatin1Char(' ') + userName(card)
                              + (ok ? QStringLiteral(" [지문삭제성공]") : QStringLiteral(" [지문삭제실패]"));
            // A refused delete moves the queue all the same, but the terminal still holds what
            // was sent: 지문송신 stays, and the work does not end as done.
            if (!ok)
                jobFailed();
            // The queue moves before 지문송신 is reset, and the reset happens only on OK.
            queueAdvance();
            if (ok)
                regdb::setFingerSent(code, card, 0, kProc);
        } else {
            log(QStringLiteral("FNG Delete 알수없는 응답내용"));
        }
    } else if (op == "RD") {
        fingerReadReply();
    } else {
        log(QStringLiteral("FNG 알수없는 응답내용"));
    }
}

void RegEngine::fingerReadReply()
{
    const auto read = proto::ascii::parseFingerRead(links::view(mRcvBuf));
    if (!read) {
        log(QStringLiteral("FNG Read 알수없는 응답내용"));
        return;
    }
    const QString card = QString::fromStdString(read->card);
    const QString name = userName(card);
    // An empty template means the terminal holds none for the card. The blank slots are stored,
    // replacing the card's templates, and the read moves to the next card.
    if (read->templ.empty()) {
        display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral(" [정보없음]");
        steps_.User_FNGDataSave(card); // the terminal holds none for the card
        if (mFNGReadSingle)
            User_DisconnStart();
        fingerReadNextCard();
        return;
    }
    const int count = read->count;
    const int finger = read->finger;
    // In by-finger progress, finger 1 sets the bar's maximum to the count and each finger adds one
    // step; for example, a count of 3 gives steps at fingers 1, 2 and 3.
    if (mFNGReadByFinger) {
        if (finger == 1) {
            display.pgbSigMax = count;
            display.pgbSigValue = 0;
        }
        progressStep();
    }
    // The message shows frame bytes 11 and 10, in that order, as hex pairs.
    display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral("  [") + d(mRcvBuf, 11) + '/' + d(mRcvBuf, 10) + ']';
    // This relies on the 11 slots prepared when the request went out. A finger outside 0 to 10 is
    // logged and not stored.
    if (finger >= 0 && finger <= 10)
        mFNGTemplates[finger] = QString::fromStdString(proto::hexDump(read->templ));
    else
        core::WriteErrLog(QStringLiteral("frm사용자등록2"), kProc, core::kUnnumberedError,
                          QStringLiteral("지문번호 %1").arg(finger));
    // Only when the finger equals the count is the card complete; for example, with a count of 3,
    // finger 2 returns and finger 3 saves.
    if (count != finger)
        return; // the terminal sends the next finger
    // The card is saved first. A single read then refreshes the list and disconnects before the
    // index moves on.
    steps_.User_FNGDataSave(card);
    if (mFNGReadSingle) {
        steps_.User_RegListView();
        User_DisconnStart();
    }
    fingerReadNextCard();
}

void RegEngine::fingerReadNextCard()
{
    // The index is lowered before User_FNGReadNext runs, so it sees a new user rather than a
    // repeat of the last one.
    --mFNGReadIndex;
    if (mFNGReadIndex >= 0) {
        steps_.User_FNGReadNext(mFNGReadScope);
        return;
    }
    User_DisconnStart();
    steps_.User_FNGUserList();
    steps_.User_RegListView();
}

// --- ONE: one user ---------------------------------------------------------------------------------

void RegEngine::oneReply()
{
    // Only WR replies count here, with their status letters at offset 8.
    const proto::ByteView f = links::view(mRcvBuf);
    if (proto::ascii::replyOperation(f) != "WR")
        return;
    const std::string status = proto::ascii::lettersAt(f, 8);
    const QString name = userName(mOneCard);
    if (status == "OK") {
        log(QStringLiteral("User ONE Write OK"));
        const bool add = mOneWork == QLatin1String("ONEADD");
        display.ctTextMsg = QLatin1Char(' ') + name + (add ? QStringLiteral(" [카드등록성공]") : QStringLiteral(" [카드삭제성공]"));
        // A confirmed add marks the row Held (2), and a confirmed delete marks it Deleted (4).
        regdb::setRegState(regTermCode(), mOneCard, add ? 2 : 4, kProc);
        // The card is cleared before the queue moves. FA leaves both mOneCard and the queue as
        // they are.
        mOneCard.clear();
        queueAdvance();
    } else if (status == "FA") {
        log(QStringLiteral("User ONE Write Fail"));
        display.ctTextMsg = QLatin1Char(' ') + name + QStringLiteral("   [카드등록실패]");
    } else {
        log(QStringLiteral("User ONE Write 알수없는 응답내용"));
    }
}

} // namespace users
