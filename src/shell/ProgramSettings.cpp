/*
 * Logic of the program settings window, with no widgets of its own. load turns the program-wide
 * values into option positions, and save turns the positions back into stored values. save writes
 * the 환경자료 table first, and only after that succeeds updates the program-wide values and calls
 * core::WriteTimeCfgIni. backup copies the local database into the saved backup folder under a
 * name that includes the time to the second. The remaining functions give the window captions,
 * choices and shortcuts.
 */
#include "shell/ProgramSettings.h"

#include "core/Clock.h"
#include "core/ConfigFiles.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Version.h"
#include "core/db/Sql.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

namespace {

// Maps any stored value to an option position: 0 stays 0 and every other value, including
// negatives, becomes 1.
int option(int value) { return value == 0 ? 0 : 1; }

const QString kSuprema = QStringLiteral("SUPREMA");

} // namespace

// Checks gEditionName against the two compact edition names.
bool ProgramSettings::compactEdition()
{
    const QString& e = core::G().gEditionName;
    return e == QLatin1String("QELM") || e == QLatin1String("Orlev_Comp");
}

QString ProgramSettings::thirdUnitCaption()
{
    return core::isMinuteUnitSite() ? QStringLiteral("1분단위") : QStringLiteral("60분단위");
}

QStringList ProgramSettings::rosterCaptions()
{
    return {QStringLiteral("근무편성자료만 참조"), QStringLiteral("근무편성자료->근무시간(1교대)자료"),
            QStringLiteral("무조건 근무시간(1교대)자료만 참조")};
}

// The known scanner values 0 to 2 always appear first in that order.
QList<ScannerChoice> ProgramSettings::scannerChoices(int stored)
{
    QList<ScannerChoice> out = {{0, QStringLiteral("사용안함")}, {1, kSuprema}, {2, QStringLiteral("DIGENT FD2000")}};
    // An unknown stored value, for example 7, is added as a fourth choice with value 7, so the
    // window can show it and a save writes 7 back.
    if (stored < 0 || stored > 2)
        out.append({stored, QStringLiteral("지문입력기 %1").arg(stored)});
    return out;
}

// Built once on first call; each entry pairs a menu label with the system name of the window it
// opens.
const QList<Shortcut>& ProgramSettings::shortcuts()
{
    static const QList<Shortcut> list = {
        {QStringLiteral("* 프로그램 관리자"), QStringLiteral("frm사용자코드")},
        {QStringLiteral("* 부서코드"), QStringLiteral("frm부서코드")},
        {QStringLiteral("* 직책코드"), QStringLiteral("frm직책코드")},
        {QStringLiteral("* 전체 휴일설정"), QStringLiteral("frm전체휴일코드")},
        {QStringLiteral("* 개인별 휴일설정"), QStringLiteral("frm개인휴일코드")},
        {QStringLiteral("* 근무시간 설정"), QStringLiteral("frm전체근무시간")},
        {QStringLiteral("* 근무형식코드"), QStringLiteral("frm근무형식")},
        {QStringLiteral("* 식수코드"), QStringLiteral("frm식사코드")},
    };
    return list;
}

// Reads the program-wide settings into SettingsValues; the only value it changes is gEarlyArrival,
// on compact editions.
SettingsValues ProgramSettings::load()
{
    auto& g = core::G();
    // Set before it is read below, so on those editions earlyArrival always shows option 1.
    if (compactEdition())
        g.gEarlyArrival = 1;
    SettingsValues v;
    v.companyName = g.gCompanyName;
    v.dbSavePath = g.gDBSavePath;
    v.backupPath = g.gBackupPath.trimmed();
    // 10 gives option 0, 30 gives option 1; any other unit, such as 60 or the 1 of minute sites,
    // gives option 2.
    v.timeUnitOption = g.gTimeUnit == 10 ? 0 : g.gTimeUnit == 30 ? 1 : 2;
    v.deleteAfterRead = g.gDeleteAfterRead == 1 ? 1 : 0;
    v.fingerScanner = g.gFingerScanner;
    v.rosterCondition = g.gRosterCondition;
    v.keepCorrections = option(g.gKeepCorrections);
    v.earlyArrival = option(g.gEarlyArrival);
    v.monthRange = option(g.gMonthRange);
    v.upgradeFlag = option(g.gUpgradeFlag);
    bool ok = false;
    // The banner time is text; a number is clamped to 1..60 and non-numeric text gives 10. For
    // example "90" shows 60, and an empty text shows 10.
    const int seconds = g.gBannerTime.trimmed().toInt(&ok);
    v.bannerSeconds = ok ? qBound(1, seconds, 60) : 10;
    return v;
}

// Trims the text and removes one trailing separator: "C:\Backup\" becomes "C:\Backup".
QString ProgramSettings::tidyBackupPath(const QString& text)
{
    QString t = text.trimmed();
    // The size check keeps a lone "\" or "/" as it is; only one separator is removed, so "D:\x\\"
    // becomes "D:\x\".
    if (t.size() > 1 && (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))))
        t.chop(1);
    return t;
}

// Company name, a middle part that names the server edition in server mode, the version code and
// 15 trailing spaces.
QString ProgramSettings::captionAfterSave()
{
    const QString middle = core::isServerMode() ? QStringLiteral("     근태/식수 관리시스템 for MS-SQL     Ver ")
                                                : QStringLiteral("     근태/식수 관리시스템     Ver ");
    return core::G().gCompanyName.trimmed() + middle + core::versionCode() + QString(15, QLatin1Char(' '));
}

// Returns false without writing when the right is missing, the question is declined or the update
// fails.
bool ProgramSettings::save(const SettingsValues& v)
{
    if (!core::requireRight(core::Need::Work))
        return false;
    if (!core::askYesNo(QStringLiteral("환경자료 정보를 변경 하시겠습니까?"), QStringLiteral("프로그램 환경")))
        return false;

    // Option position to stored minutes: 0 is 10, 1 is 30, 2 is 60; an out-of-range position is
    // clamped first, so 5 stores 60.
    static const int units[] = {10, 30, 60};
    const int storedUnit = units[qBound(0, v.timeUnitOption, 2)];
    const QString company = v.companyName.trimmed();
    const QString backupPath = v.backupPath.trimmed();

    QString error;
    // The update has no WHERE clause, so it sets every row of 환경자료. The bind order must match the
    // placeholders; dbSavePath and bannerSeconds are not written to the table.
    if (!core::db::exec(core::mainConn(),
                        QStringLiteral("Update 환경자료 Set 회사명 = ?, 근태시간계산 = ?, 지문입력기 = ?, 받기후삭제 = ?, "
                                       "근태편성조건 = ?, BackupPath = ?, 근태수정자료저장 = ?, 조기출근설정 = ?, "
                                       "일자범위설정 = ?, UpgradeFlag = ?"),
                        {company, storedUnit, v.fingerScanner, v.deleteAfterRead, v.rosterCondition, backupPath,
                         v.keepCorrections, v.earlyArrival, v.monthRange, v.upgradeFlag},
                        &error)) {
        core::WriteErrLog(QStringLiteral("frm환경자료"), QStringLiteral("SaveSettings"), 1, error);
        core::showCritical(QStringLiteral("환경자료를 저장하지 못했습니다. 확인후 다시 시도해 주십시오."),
                           QStringLiteral("프로그램 환경"));
        return false;
    }

    // The program-wide values change only after the database accepted the update, so a failed save
    // leaves both unchanged.
    auto& g = core::G();
    g.gCompanyName = company;
    // On minute-unit sites a stored 60 is used by the program as 1, while the table keeps 60; load
    // then shows option 2 again.
    g.gTimeUnit = (storedUnit == 60 && core::isMinuteUnitSite()) ? 1 : storedUnit;
    g.gFingerScanner = v.fingerScanner;
    g.gDeleteAfterRead = v.deleteAfterRead;
    g.gRosterCondition = v.rosterCondition;
    g.gBackupPath = backupPath;
    g.gKeepCorrections = v.keepCorrections;
    g.gEarlyArrival = v.earlyArrival;
    g.gMonthRange = v.monthRange;
    g.gUpgradeFlag = v.upgradeFlag;
    // The banner time is kept as text and clamped again, since the caller may pass any number.
    g.gBannerTime = QString::number(qBound(1, v.bannerSeconds, 60));
    // Called after all program-wide values are set.
    core::WriteTimeCfgIni();
    return true;
}

// Returns the path of the written file; every refusal or failure returns an empty text after its
// message.
QString ProgramSettings::backup()
{
    if (!core::requireRight(core::Need::Work))
        return QString();
    // In server mode no copy is made and only a message is shown.
    if (core::isServerMode()) {
        core::showInfo(QStringLiteral("서버 데이터베이스는 서버의 백업으로 보관됩니다. 이 PC에서는 복사하지 않습니다."),
                       QStringLiteral("Backup 작업"));
        return QString();
    }
    // The saved folder counts, not what the field holds now; it must be an existing folder
    // given in full.
    const QString folder = core::G().gBackupPath.trimmed();
    // QFileInfo on a relative path would resolve against the working directory, so relative
    // folders are rejected along with empty and missing ones.
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isAbsolute() || !info.isDir()) {
        core::showCritical(QStringLiteral("설정된 Backup 경로가 존재하지 않습니다. 확인하시기 바랍니다."),
                           QStringLiteral("경로오류"));
        return QString();
    }
    if (!core::askYesNo(QStringLiteral("Backup 작업을 수행하시겠습니까?"), QStringLiteral("Backup 작업")))
        return QString();

    // A consistent copy taken through the open connection: the program keeps working on the
    // same database, and a copy named to the second never replaces an earlier one.
    const QString target = QDir(folder).filePath(
        QStringLiteral("Gen") + core::now().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".MDB"));
    // done stays false when the target name already exists, which can happen with two backups in
    // the same second; that case reports the usual failure.
    bool done = false;
    if (!QFileInfo::exists(target)) {
        QString error;
        // VACUUM INTO writes the copy through the open main connection; success also requires the
        // file to exist afterwards.
        done = core::db::exec(core::mainConn(), QStringLiteral("VACUUM INTO ?"), {target}, &error)
            && QFileInfo::exists(target);
        if (!done)
            core::WriteErrLog(QStringLiteral("frm환경자료"), QStringLiteral("Backup"), 1, error);
    }
    if (!done) {
        core::showCritical(QStringLiteral("작업이 정상적으로 처리되지 않았습니다. 확인후 다시 시도해 주십시오."),
                           QStringLiteral("Backup 실패"));
        return QString();
    }
    core::showInfo(QStringLiteral("작업이 정상적으로 처리되었습니다. [%1]").arg(QDir::toNativeSeparators(target)),
                   QStringLiteral("Backup 성공"));
    // The returned path uses the separators given by QDir; only the message converts them to
    // native ones.
    return target;
}

} // namespace shell
