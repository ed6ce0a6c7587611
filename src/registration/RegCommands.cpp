/*
 * Carries out the registration tab's nine commands against a RegCommandHost. mouseUp gates a
 * release (left button, no connection shown, inside the button, the work right) and resets the
 * progress before run dispatches on the index. Each command checks that its list is not empty,
 * asks its question and writes its communication-log line. It then either starts a job on the host
 * with a job name and a receive-end tick count, or does local database work through the bulk
 * functions. The version helpers read markers in the terminal's version text to choose fingerprint
 * jobs or the one-user refusal.
 */
#include "registration/RegCommands.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Text.h"
#include "registration/ReadAllStore.h"
#include "registration/RegEngine.h"

#include <algorithm>

namespace users {

namespace regcmd {

QString hint(int index)
{
    static const QString hints[] = {
        QStringLiteral(" 전체 사용자 현황의 자료를 PC 사용자 현황으로 저장합니다."),
        QStringLiteral(" 선택된 하나 이상의 전체 사용자 현황 자료를 PC 사용자 현황으로 저장합니다."),
        QStringLiteral(" 단말기의 사용자정보를 Format후 PC 사용자 현황의 자료를 단말기로 모두 송신합니다."),
        QStringLiteral(" 선택된 하나 이상의 PC 사용자 현황 자료를 단말기로 송신합니다."),
        QStringLiteral(" 선택된 하나 이상의 단말기 사용자 현황 자료를 불러옵니다."),
        QStringLiteral(" 단말기 사용자 현황의 모든 자료를 불러옵니다."),
        QStringLiteral(" 선택된 하나 이상의 PC 사용자 현황 자료를 삭제합니다. (단말기 별도 삭제 필요)"),
        QStringLiteral(" 선택된 하나 이상의 단말기 사용자 현황 자료를 단말기에서 삭제합니다."),
        QStringLiteral(" 선택된 단말기의 사용자정보를 Format 합니다."),
    };
    // Indices 0 to 8 match the nine hints; any other index, negative ones included, gives an empty
    // string.
    return index >= 0 && index <= 8 ? hints[index] : QString();
}

bool fingerModel(const QString& version) { return version.contains(QLatin1String("(F")); }
bool kx1Model(const QString& version) { return version.contains(QLatin1String("(KX1")); }

bool versionRefused(const QString& version)
{
    // Plain string order on the first eight trimmed characters: "Ver 1.25" is below "Ver 1.30" and
    // refused, while "Ver 1.30" and "Ver 2.00" pass.
    return fingerModel(version) && !kx1Model(version) && version.trimmed().left(8) < QLatin1String("Ver 1.30");
}

} // namespace regcmd

namespace {

void errorBox(const QString& title, const QString& text) { core::showCritical(text, title); }

// A question: question icon (warning: error icon), Yes and No, No preselected.
bool ask(const QString& title, const QString& text, bool warning = false)
{
    return warning ? core::askYesNoCritical(text, title) : core::askYesNo(text, title);
}

QString titleOf(const TermUser& u) { return u.card + QStringLiteral(" [") + u.name + QLatin1Char(']'); }

const QString kNoTermRowsTitle = QStringLiteral("작업 오류");
const QString kNoTermRows = QStringLiteral("단말기 사용자 현황내 등록된 자료가 없습니다.");

} // namespace

// The terminal's 신호처리시간 setting plus one; a blank or non-numeric setting gives 0 from toInt, so
// the result is 1.
int RegCommands::frameEndTicks() const { return core::GetTermSigTime(host_.termCode()).trimmed().toInt() + 1; }

void RegCommands::log(const QString& text) const { core::WriteCommLog(QStringLiteral("사용자"), host_.termCode(), text); }

bool RegCommands::noTermRows() const
{
    if (host_.termCardRows() > 0)
        return false;
    errorBox(kNoTermRowsTitle, kNoTermRows);
    return true;
}

bool RegCommands::noDataRows() const
{
    if (host_.dataCardRows() > 0)
        return false;
    errorBox(QStringLiteral("사용자카드 오류"),
             QStringLiteral("PC 사용자 현황내 등록된 자료가 없습니다. 사용자카드를 선택후 작업을 하십시오."));
    return true;
}

bool RegCommands::versionRefused(const QString& version) const
{
    if (!regcmd::versionRefused(version))
        return false;
    core::showInfo(regtext::kUpgrade, regtext::kUpgradeTitle);
    host_.User_DisconnStart();
    return true;
}

bool RegCommands::mouseUp(int index, bool leftButton, bool inside)
{
    if (!leftButton || host_.connectionShown() || !inside)
        return false;
    if (!core::requireRight(core::Need::Work))
        return false;
    host_.resetProgress();
    run(index);
    return true;
}

void RegCommands::run(int index)
{
    const QString version = host_.versionText();
    // Either marker counts, so a KX1 version also goes through the fingerprint read jobs.
    const bool fingerJob = regcmd::fingerModel(version) || regcmd::kx1Model(version);
    switch (index) {
    case 0:
    case 1:
        host_.User_RegDataAdd(index);
        return;
    case 2:
        if (noDataRows())
            return;
        // The full registration starts from write slot 0. Its job name "사용자카드등록" makes jobStart
        // run the format step first.
        host_.setWriteSlot(0);
        // This box only warns; the question after it decides.
        errorBox(QStringLiteral("사용자등록 작업"), QStringLiteral("단말기내 사용자카드를 모두 삭제후 다시 등록합니다."));
        if (!ask(QStringLiteral("사용자등록 작업"), QStringLiteral("작업을 수행하시겠습니까?")))
            return;
        log(QStringLiteral("전체등록||카드 등록작업"));
        host_.startJob(QStringLiteral("사용자카드등록"), frameEndTicks());
        return;
    case 3: {
        if (noDataRows())
            return;
        if (!ask(titleOf(host_.dataCardCurrent()),
                 QStringLiteral("선택된 PC 사용자 현황의 사용자카드정보를 단말기로 등록합니다.")))
            return;
        log(QStringLiteral("개별등록||카드 등록작업"));
        // The check comes after the question and the log line, so a refused version still leaves
        // its log entry. The host then disconnects.
        if (versionRefused(version))
            return;
        const QString kind = host_.termKind();
        // Kinds "3" and "4" are the byte family (the same field RegEngine::byteFamily reads). They
        // queue the one-user send at once instead of opening a job.
        if (kind == QLatin1String("3") || kind == QLatin1String("4"))
            host_.oneSendKX1();
        else
            host_.startJob(QStringLiteral("개별등록"), frameEndTicks());
        return;
    }
    case 4:
        if (noTermRows()
            || !ask(QStringLiteral("사용자정보 불러오기"),
                    QStringLiteral("개별 사용자정보를 읽어들입니다. 작업을 수행하시겠습니까?")))
            return;
        log(QStringLiteral("개별읽기||카드 읽기작업"));
        // A fingerprint model is read over the link for the selected user. Without one, the listed
        // rows are taken over locally.
        if (fingerJob)
            host_.startJob(QStringLiteral("지문정보개별읽기"), 2);
        else
            localTakeOver();
        return;
    case 5:
        if (noTermRows()
            || !ask(QStringLiteral("사용자정보 불러오기"),
                    QStringLiteral("전체 ") + core::FormatThousands(host_.termCardRows())
                        + QStringLiteral("건의 사용자정보가 존재합니다. 작업을 수행하시겠습니까?")))
            return;
        {
            // Both questions are answered before anything is written.
            const bool deleteAll = host_.deleteAllBeforeReadAll() && askDeleteAll();
            log(QStringLiteral("전체읽기||카드 읽기작업"));
            // When nothing was kept, the command stops here, so no fingerprint read follows a
            // failed take-over.
            if (!takeOverAll(deleteAll))
                return;
        }
        // Once the users are in the PC, a fingerprint model reads every template from the terminal
        // with 2 receive-end ticks; otherwise only the lists are reloaded.
        if (fingerJob)
            host_.startJob(QStringLiteral("지문정보전체읽기"), 2);
        else
            host_.reloadLists();
        return;
    case 6:
        // Unlike noDataRows, this box reuses the terminal list's title.
        if (host_.dataCardRows() == 0) {
            errorBox(kNoTermRowsTitle, QStringLiteral("PC 사용자 현황내 등록된 자료가 없습니다."));
            return;
        }
        host_.User_RegDataDelete();
        return;
    case 7: {
        if (noTermRows())
            return;
        const int current = host_.termCardCurrentRow();
        if (!ask(titleOf(host_.termCardRow(current)),
                 QStringLiteral("선택된 단말기 사용자 현황의 사용자카드정보를 단말기에서 삭제합니다."), true))
            return;
        log(QStringLiteral("개별삭제||카드 단말기 삭제작업"));
        if (versionRefused(version))
            return;
        host_.startJob(QStringLiteral("개별삭제"), frameEndTicks());
        return;
    }
    case 8:
        if (!ask(QStringLiteral("카드삭제"), QStringLiteral("단말기에 등록된 사용자카드를 모두 삭제하시겠습니까?"), true))
            return;
        log(QStringLiteral("전체삭제||단맑기 Format 작업"));
        host_.startJob(QStringLiteral("사용자포멧"), frameEndTicks());
        return;
    default:
        return;
    }
}

void RegCommands::localTakeOver()
{
    QList<int> rows = host_.termCardSelection();
    // Fewer than two selected rows means the current row alone is taken over.
    if (rows.size() < 2)
        rows = {host_.termCardCurrentRow()};
    const QString code = host_.termCode();
    // The selection is walked backwards, so the last selected row is taken over first; rows
    // outside 1 .. termCardRows() are skipped.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < 1 || *it > host_.termCardRows())
            continue;
        // The result is not checked: a refused row is logged by User_UserDataSaveOne, and its text
        // still turns black.
        bulk::User_UserDataSaveOne(code, host_.termCardRow(*it));
        host_.setTermRowBlack(*it);
    }
    host_.reloadLists();
}

bool RegCommands::takeOverAll(bool deleteAll)
{
    QList<TermUser> users;
    const int rows = host_.termCardRows();
    users.reserve(rows);
    // The list's rows are numbered from 1, so row r lands at users[r-1].
    for (int r = 1; r <= rows; ++r)
        users << host_.termCardRow(r);
    host_.setBusy(true);
    host_.setMessage(regtext::kTakeOverBusy);
    // deleteAllUserRows runs inside the same transaction only when the operator agreed to it.
    const int taken = bulk::User_UserDataSave(host_.termCode(), users, deleteAll ? std::function<bool()>(deleteAllUserRows)
                                                                                  : std::function<bool()>());
    host_.setBusy(false);
    // -1 means the whole transaction was dropped. Any count of 0 or more is success, even when
    // single users were refused inside their savepoints.
    if (taken < 0) {
        host_.setMessage(QString());
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return false;
    }
    host_.setMessage(regtext::kTakeOverDone);
    for (int r = 1; r <= rows; ++r)
        host_.setTermRowBlack(r);
    return true;
}

} // namespace users
