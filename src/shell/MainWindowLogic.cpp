/*
 * Turns the edition name and the program-wide values from core::G() into the main window's texts
 * and sizes, with a default branch for any edition not named. The only database work is
 * deleteOldWorkLog, which runs one prepared delete on the main connection and logs a failure
 * through WriteErrLog.
 */
#include "shell/MainWindowLogic.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/Version.h"

#include <QSqlError>
#include <QSqlQuery>

namespace shell {

namespace {
const QString kTitle = QStringLiteral("     근태/식수 관리시스템");
} // namespace

QString captionFor(const QString& dbKind, const QString& officeMode, const QString& companyName)
{
    const QString version = QStringLiteral("Ver ") + core::versionCode();
    const QString company = companyName.trimmed();
    // Only "SQL" adds the MS-SQL tag. Every office mode except "Jisa" also gets the bracketed
    // head-office suffix. Example: "SQL", "Bonsa", company "  ABC " gives "ABC", the title, "
    // for MS-SQL [본사용]     ", then "Ver " and the version code.
    if (dbKind != QLatin1String("SQL"))
        return company + kTitle + QStringLiteral("     ") + version;
    if (officeMode == QLatin1String("Jisa"))
        return company + kTitle + QStringLiteral("   for MS-SQL     ") + version;
    return company + kTitle + QStringLiteral("   for MS-SQL [본사용]     ") + version;
}

QString currentCaption()
{
    const auto& g = core::G();
    return captionFor(g.gDBKind, g.gOfficeMode, g.gCompanyName);
}

// With an empty company name the caption starts with the title's own leading spaces. "Bonsa" only
// has to differ from "Jisa" to get the head-office suffix.
QString headOfficeLoggedOutCaption() { return captionFor(QStringLiteral("SQL"), QStringLiteral("Bonsa"), QString()); }

QSize editionSizeTwips(const QString& edition)
{
    // Every edition shares this width; only the height differs, and an edition not listed gets the
    // tallest one.
    constexpr int width = 15445;
    if (edition == QLatin1String("VORAN") || edition == QLatin1String("WEX"))
        return {width, 10240};
    if (edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp"))
        return {width, 10300};
    return {width, 11275};
}

QSize editionSizePixels(const QString& edition)
{
    const QSize t = editionSizeTwips(edition);
    // Each dimension is converted on its own by the shared ui helper.
    return {twipsToPixels(t.width()), twipsToPixels(t.height())};
}

QString exitQuestion(const QString& edition)
{
    if (edition == QLatin1String("QELM"))
        return QStringLiteral("VelmoraQELM 프로그램을 종료하시겠습니까?");
    if (edition == QLatin1String("Orlev_Comp"))
        return QStringLiteral("Velmora 프로그램을 종료하시겠습니까?");
    if (edition == QLatin1String("WEX"))
        return QStringLiteral("VelmoraWEX 프로그램을 종료하시겠습니까?");
    return QStringLiteral("Chronal3 프로그램을 종료하시겠습니까?");
}

QString editionNotice(const QString& edition)
{
    if (edition == QLatin1String("QELM"))
        return QStringLiteral("VelmoraQELM 지문인식 근태관리");
    if (edition == QLatin1String("WEX"))
        return QStringLiteral("VelmoraWEX 출입/근태관리");
    return QStringLiteral("Chronal3 근태/식수 관리시스템");
}

QString statusClockText(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// QDate::addMonths keeps the day of the month where it can and falls back to the last day of a
// shorter month.
QDate workLogCutoff(const QDate& today) { return today.addMonths(-6); }

bool deleteOldWorkLog()
{
    QSqlDatabase db = core::mainConn();
    // A closed connection counts as success, so the exit goes on.
    if (!db.isOpen())
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM LogData WHERE 작업일자 < ?"));
    // The cut-off is bound as "yyyy-MM-dd" text. Rows strictly before it are deleted; rows of the
    // cut-off day itself stay.
    q.addBindValue(workLogCutoff(core::now().date()).toString(QStringLiteral("yyyy-MM-dd")));
    if (q.exec())
        return true;
    core::WriteErrLog(QStringLiteral("MDIMain"), QStringLiteral("Form_QueryUnload"), -1, q.lastError().text());
    return false;
}

} // namespace shell
