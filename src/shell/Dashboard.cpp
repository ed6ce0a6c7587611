/*
 * Makes the dashboard's decisions that need no widgets. The banner rotation steps through ten
 * numbered file names, starting from a counter kept between ticks. The banner interval is clamped
 * from the program-wide settings, and the work log is read in ID order. Edition and program-name
 * tests decide whether the version notes and the update step run at load. prepareUpdateClient only
 * writes the client's control file and a log line.
 */
#include "shell/Dashboard.h"

#include "core/ConfigFiles.h"
#include "core/Database.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/State.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSqlQuery>
#include <QVariant>

namespace shell {

namespace {

bool readsAsPicture(const QString& path)
{
    QImageReader reader(path);
    // A file counts as a picture only when it decodes; a damaged or unreadable file fails.
    return !reader.read().isNull();
}

bool existsExactly(const QString& name)
{
    // Letter case counts, as the name is given.
    return QDir(core::programFolder()).entryList(QDir::Files).contains(name, Qt::CaseSensitive);
}

bool voranChronal(const QString& executableName)
{
    return core::G().gEditionName == QLatin1String("VORAN") && executableName == QLatin1String("Chronal3");
}

} // namespace

// An empty test falls back to decoding the file as an image.
BannerRotation::BannerRotation(PictureTest test) : test_(test ? std::move(test) : PictureTest(readsAsPicture)) {}

QString BannerRotation::suffix(int i)
{
    // Example: i = 10 gives d = 0 and suffix "1", and i = 13 gives "03", so counters past ten wrap
    // onto the same ten names.
    const int d = i % 10;
    return d == 0 ? QStringLiteral("1") : QStringLiteral("0") + QString::number(d);
}

QString BannerRotation::tick()
{
    auto fail = [this](int number, const QString& description) {
        core::WriteWorkLog(0, QStringLiteral("frmZMain"),
                           QStringLiteral("Error , tmrBanner_Timer ,  , %1 ,  %2").arg(number).arg(description));
        counter_ = 1;
        return QString();
    };
    // The counter is a 16-bit number in the stored design; past it the rotation restarts.
    if (counter_ + 9 > 32767)
        return fail(6, QStringLiteral("Overflow"));
    const QDir folder(core::programFolder());
    // Ten candidates from the counter, GIF before JPG; the first existing file wins and the
    // counter moves just past it. Example: with counter 3 and only _Banner05.GIF present, the file
    // is returned and the counter becomes 6.
    for (int i = counter_; i <= counter_ + 9; ++i) {
        for (const char* ext : {".GIF", ".JPG"}) {
            const QString name = QStringLiteral("_Banner") + suffix(i) + QLatin1String(ext);
            if (!folder.exists(name))
                continue;
            const QString path = folder.filePath(name);
            // A file that is present but does not decode stops the scan, logs error 481 and resets
            // the counter to 1.
            if (!test_(path))
                return fail(481, QStringLiteral("Invalid picture: ") + name);
            counter_ = i + 1;
            return path;
        }
    }
    // When none of the ten files exists, the result is empty and the counter is left unchanged.
    return QString();
}

int normaliseBannerTime()
{
    auto& g = core::G();
    bool ok = false;
    const int seconds = g.gBannerTime.trimmed().toInt(&ok);
    // Example: "0", "61" and "abc" all reset the setting to "10" and give 10000 ms, while " 5 "
    // gives 5000.
    if (!ok || seconds < 1 || seconds > 60) {
        g.gBannerTime = QStringLiteral("10");
        return 10000;
    }
    return seconds * 1000;
}

QList<WorkLogRow> storedWorkLog()
{
    QList<WorkLogRow> rows;
    QSqlQuery q(core::mainConn());
    // A failed query yields an empty list rather than an error.
    if (!q.exec(QStringLiteral("Select 작업일자, 작업시간, 작업내용 From LogData Order By ID")))
        return rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

bool compactDashboard()
{
    const QString& e = core::G().gEditionName;
    return e == QLatin1String("QELM") || e == QLatin1String("Orlev_Comp");
}

bool versionNotesDue(const QString& executableName)
{
    return voranChronal(executableName) && QFileInfo::exists(core::programPath(QStringLiteral("Upgrade.TXT")));
}

bool updateClientDue(const QString& executableName)
{
    return voranChronal(executableName) && core::G().gUpgradeFlag == 1;
}

bool prepareUpdateClient()
{
    const QString client = QStringLiteral("VoranUpdateClient.exe");
    if (!existsExactly(client))
        return false;
    core::WriteUpdateClientIni();
    core::WriteWorkLog(0, QStringLiteral("frmZMain"), client + QStringLiteral(" : 제어파일만 작성 (실행하지 않음)"));
    return true;
}

} // namespace shell
