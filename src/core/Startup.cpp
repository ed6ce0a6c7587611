#include "core/Startup.h"

#include "core/Clock.h"
#include "core/ConfigFiles.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Passwords.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/State.h"
#include "core/db/Upgrader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <ctime>

namespace core {

namespace {

const QStringList kSaeolUploadSites = {"00518", "00519", "00520", "00521", "00522", "00531", "00532", "00533"};
const QStringList kNeisSites = {"00523", "00524", "00525", "00526", "00527", "00534", "00535", "00536",
                                "00537", "00538", "00539", "00540", "00542", "00545", "00546"};

bool ensureFolder(const QString& relative)
{
    return QDir().mkpath(programPath(relative));
}

QString templatePath()
{
    const QString inFolder = programPath(QStringLiteral("_GenDB.MDB"));
    if (QFile::exists(inFolder))
        return inFolder;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("_GenDB.MDB"));
}

void readConfigAndRewrite()
{
    G().gIniComplete = true;
    ReadConfigIni();
    if (!G().gIniComplete)
        WriteConfigIni();
}

} // namespace

Startup::Startup() = default;
Startup::~Startup() = default;

bool Startup::fail(const QString& message)
{
    error_ = message;
    return false;
}

void Startup::setConstants()
{
    auto& g = G();
    g.gTermExtOptions = QStringLiteral("0");
    g.gErrTrap = true;
    g.gUiStyle = QStringLiteral("NEW");
    g.gBackColor = QColor(233, 233, 233);
}

bool Startup::rotateWorkLog()
{
    if (!ensureFolder(QStringLiteral("Log")))
        return fail(QStringLiteral("폴더를 만들 수 없습니다: %1").arg(programPath("Log")));
    const QString next = now().date().addMonths(1).toString(QStringLiteral("MM"));
    const QString file = programPath(QStringLiteral("Log/Log%1.TXT").arg(next));
    if (QFile::exists(file) && !QFile::remove(file))
        return fail(QStringLiteral("파일을 지울 수 없습니다: %1").arg(file));
    return true;
}

void Startup::setDefaults()
{
    auto& g = G();
    g.gOperatorGrade.clear();
    g.gOperatorCode.clear();
    g.gOperatorName.clear();
    g.gLogOutFlag = 0;
    g.gServerName = installValue(QStringLiteral("ServerName"), QStringLiteral("localhost"));
    g.gMainDB = QStringLiteral("TimeGenDB");
    g.gCommDB = QStringLiteral("TimeAccDB");
    g.gConnID = QStringLiteral("sa");
    g.gConnPW = defaultSecret(QStringLiteral("ConnPW"));
}

void Startup::deriveSiteGroups()
{
    auto& g = G();
    g.gSaeolUpload = false;
    g.gSaeolSiDo = false;
    g.gNeisSite = false;
    const QString& site = g.gSiteCode;
    if (site == QLatin1String("00451"))
        ReadFilePathIni();
    else if (kSaeolUploadSites.contains(site))
        g.gSaeolUpload = true;
    else if (kNeisSites.contains(site))
        g.gNeisSite = true;
    else if (site == QLatin1String("00529"))
        g.gSaeolSiDo = true;
}

bool Startup::applySiteTail(QString* error)
{
    auto& g = G();
    g.gAcceptStatus80 = g.gSiteCode == QLatin1String("00319");
    const bool oracle = g.gSiteCode == QLatin1String("00543");
    if (oracle || g.gSiteCode == QLatin1String("00544")) {
        g.gSignalRequest = true;
        // The site's queue or schedule table; a head office has no database open before the login.
        if (mainConn().isOpen()) {
            db::Upgrader up(mainConn(), g.gEditionName, isServerMode());
            if (!(oracle ? up.CreateOracleDataTable() : up.CreateDoorScheduleTable())) {
                if (error)
                    *error = up.error();
                return false;
            }
        }
        readConfigAndRewrite();
    } else {
        g.gSignalRequest = false;
    }
    return true;
}

bool Startup::runSteps(const std::vector<std::function<bool()>>& steps, const db::Upgrader& up)
{
    for (const auto& step : steps)
        if (!step())
            return fail(QStringLiteral("데이터베이스를 갱신할 수 없습니다: %1").arg(up.error()));
    return true;
}

bool Startup::loadSettings()
{
    QString err;
    if (!LoadSettings(&err))
        return fail(QStringLiteral("환경자료를 읽을 수 없습니다: %1").arg(err));
    return true;
}

bool Startup::openLocal()
{
    if (!ensureFolder(QStringLiteral("Data")))
        return fail(QStringLiteral("폴더를 만들 수 없습니다: %1").arg(programPath("Data")));
    const QString file = programPath(QStringLiteral("Data/GenDB.MDB"));
    if (!QFile::exists(file)) {
        const QString tpl = templatePath();
        if (!QFile::exists(tpl))
            return fail(QStringLiteral("데이터베이스 원본 파일이 없습니다: %1").arg(tpl));
        if (!QFile::copy(tpl, file))
            return fail(QStringLiteral("데이터베이스 파일을 만들 수 없습니다: %1").arg(file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    }
    // The file is checked before anything is written to it: opening it for work may already
    // write (the journal mode, the upgrades), and a damaged file written on only gets worse.
    QString err;
    switch (checkLocalDatabase(file, &err)) {
    case FileCheck::Sound:
        break;
    case FileCheck::Damaged:
        return fail(QStringLiteral("데이터베이스 파일이 손상되어 프로그램을 시작할 수 없습니다.\r\n\r\n%1\r\n\r\n"
                                   "손상되기 전에 백업한 파일로 바꾼 후 다시 시작하시기 바랍니다.")
                        .arg(QDir::toNativeSeparators(file)));
    case FileCheck::Unreadable:
        return fail(QStringLiteral("데이터베이스를 열 수 없습니다: %1\r\n\r\n%2").arg(QDir::toNativeSeparators(file), err));
    }
    if (!openLocalDatabase(file, &err))
        return fail(QStringLiteral("데이터베이스를 열 수 없습니다: %1").arg(err));

    db::Upgrader up(mainConn(), G().gEditionName, false);
    // The steps that the settings row depends on, then the settings (the site groups are not
    // derived yet, so only the named sites' time-unit rule applies), then the rest.
    if (!runSteps({[&] { return up.UpgradeTermInfoColumns(); }, [&] { return up.UpgradeEnvBackupPath(); },
                   [&] { return up.UpgradeTermCfgColumns(); }, [&] { return up.UpgradeTermCfgLastReserve(); },
                   [&] { return up.CreateAttendEditTable(); }, [&] { return up.UpgradeEnvEarlyStart(); }},
                  up))
        return false;
    if (!loadSettings())
        return false;
    deriveSiteGroups();
    return runSteps({[&] { return up.CreateLogDataTable(); }, [&] { return up.UpgradeAttendColumns(); },
                     [&] { return up.UpgradeWorkTimeColumns(); }, [&] { return up.UpgradeUserRetireColumns(); },
                     [&] { return up.CreateCfgDataTable(); }, [&] { return up.CreateTermCheckTable(); },
                     [&] { return up.CreateRetireeTable(); }, [&] { return up.CreateReportTempTable(); },
                     [&] { return up.UpgradeMealCountId(); }, [&] { return up.UpgradePersonalHolidayId(); },
                     [&] { return up.CreateIndexes(); }},
                    up);
}

bool Startup::openServerBranch()
{
    const auto& g = G();
    QString err;
    if (!openServerDatabase(kMainConnection, {g.gServerName, g.gMainDB, g.gConnID, g.gConnPW}, &err))
        return fail(QStringLiteral("데이터베이스를 열 수 없습니다: %1").arg(err));
    if (!openServerDatabase(kCommConnection, {g.gServerName, g.gCommDB, g.gConnID, g.gConnPW}, &err))
        return fail(QStringLiteral("데이터베이스를 열 수 없습니다: %1").arg(err));

    // The monthly log tables of this month and the next three; the main database holds the full
    // schema already, so its upgrade steps change nothing here (the counter of the personal
    // holidays and the indexes excepted, which a database prepared by an older script may lack).
    db::Upgrader comm(commConn(), g.gEditionName, true);
    db::Upgrader up(mainConn(), g.gEditionName, true);
    if (!runSteps({[&] { return comm.CreateMonthlyTables(now().date()); }}, comm))
        return false;
    if (!runSteps({[&] { return up.UpgradeTermInfoColumns(); }, [&] { return up.UpgradeEnvBackupPath(); },
                   [&] { return up.UpgradeTermCfgColumns(); }, [&] { return up.UpgradePersonalHolidayId(); },
                   [&] { return up.CreateIndexes(); }},
                  up))
        return false;
    return loadSettings();
}

bool Startup::openDatabase()
{
    const auto& g = G();
    if (!isServerMode())
        return openLocal();
    if (g.gOfficeMode == QLatin1String("Jisa"))
        return openServerBranch();
    return true; // head office: the login opens the branch's databases
}

Startup::Outcome Startup::run()
{
    // 1. Constants and the installation values.
    setConstants();
    loadInstallation();

    // 2. Second instance: the running one comes to the front, this one ends touching nothing.
    //    A folder where no lock can be made is not another copy: the program cannot keep its
    //    files there, and says so.
    instance_ = std::make_unique<SingleInstance>(programFolder());
    switch (instance_->acquire()) {
    case SingleInstance::Claim::Held:
        break;
    case SingleInstance::Claim::HeldElsewhere:
        instance_->requestRaise();
        instance_.reset();
        return Outcome::SecondInstance;
    case SingleInstance::Claim::CannotLock:
        instance_.reset();
        fail(QStringLiteral("프로그램 폴더에 파일을 만들 수 없어 프로그램을 시작할 수 없습니다.\r\n\r\n%1\r\n\r\n"
                            "폴더가 있는지, 쓰기 권한이 있는지 확인하시기 바랍니다.")
                 .arg(QDir::toNativeSeparators(programFolder())));
        return Outcome::Failed;
    }

    // 3. Work-log rotation.
    if (!rotateWorkLog())
        return Outcome::Failed;

    // 4. Defaults; in server mode the connection values come from Config.INI.
    setDefaults();
    if (isServerMode())
        readConfigAndRewrite();

    // 5. Pseudo-random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // 6. Database.
    if (!openDatabase())
        return Outcome::Failed;
    hashStoredPasswords(mainConn()); // passwords an older database keeps in the clear

    // 7. TimeCfg.INI.
    ReadTimeCfgIni();

    // 8. Image folder.
    if (!ensureFolder(QStringLiteral("Image"))) {
        fail(QStringLiteral("폴더를 만들 수 없습니다: %1").arg(programPath("Image")));
        return Outcome::Failed;
    }

    // 9, 10. gAcceptStatus80 and the site tail.
    QString err;
    if (!applySiteTail(&err)) {
        fail(QStringLiteral("데이터베이스를 갱신할 수 없습니다: %1").arg(err));
        return Outcome::Failed;
    }
    return Outcome::Ready;
}

int Startup::start()
{
    switch (run()) {
    case Outcome::SecondInstance:
        return 0;
    case Outcome::Failed:
        showCritical(error_, QStringLiteral("Chronal3"));
        return 1;
    case Outcome::Ready:
        break;
    }
    return kGoOn;
}

} // namespace core
