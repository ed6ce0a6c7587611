/*
 * Copies the first row of 환경자료, by ID, into the program-wide state, and seeds that row inside one
 * transaction when the table is empty. LoadSettings then checks that eleven columns exist and
 * reads each value. It stops at the first required value that is Null, before anything in G()
 * changes, and lets isMinuteUnitSite decide whether the stored time unit becomes 1.
 */
#include "core/Settings.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace core {

namespace {

// Sets *error only when the caller passed a pointer, so every path can end with return fail(...).
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool twoValueEdition(const QString& edition)
{
    return edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp");
}

// Inserts a code row unless that code is there already.
bool seedCode(const QSqlDatabase& db, const QString& table, const QString& nameColumn, const QString& code,
              const QString& name, QString* error)
{
    QSqlQuery q(db);
    if (!db::exec(q, QStringLiteral("SELECT %1 FROM %1 WHERE %1 = ?").arg(table), {code}, error))
        return false;
    // An existing code leaves the table as it is, so seeding twice adds no duplicate row.
    if (q.next())
        return true;
    return db::exec(db, QStringLiteral("INSERT INTO %1 (%1, %2) VALUES (?, ?)").arg(table, nameColumn), {code, name},
                    error);
}

// The first department, position and work type ('1교대', the one the computation falls back on)
// and the settings row of the edition, in one transaction.
bool seed(const QSqlDatabase& db, QString* error)
{
    const QString edition = G().gEditionName;
    QString company = QStringLiteral("Quorvex(주)");
    int unit = 30;
    if (edition == QLatin1String("QELM")) {
        company = QStringLiteral("QELM");
        unit = 10;
    } else if (edition == QLatin1String("WEX")) {
        company = QStringLiteral("WEX(주)");
        unit = 10;
    }
    db::Transaction t(db);
    // The && chain stops at the first failing insert, so commit is reached only when all four
    // statements succeeded.
    return seedCode(db, QStringLiteral("부서코드"), QStringLiteral("부서명"), QStringLiteral("001"),
                    QStringLiteral("사무직"), error)
        && seedCode(db, QStringLiteral("직책코드"), QStringLiteral("직책명"), QStringLiteral("001"),
                    QStringLiteral("사원"), error)
        && seedCode(db, QStringLiteral("근무형식"), QStringLiteral("비고"), QStringLiteral("1교대"), QStringLiteral(" "),
                    error)
        && db::exec(db,
                    QStringLiteral("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산, 자동수신, 자동조건, 자동일시, "
                                   "받기후삭제, 지문입력기) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {company, QStringLiteral(" "), unit, 0, 0, 0, 0, 0}, error)
        && t.commit(error);
}

// Sites that compute minute by minute unless their unit is 10 or 30.
} // namespace

bool isMinuteUnitSite()
{
    const auto& g = G();
    // The site list is built once, but the three group flags are read on every call, so the answer
    // follows deriveSiteGroups.
    static const QStringList sites = {"00314", "00517", "00528", "00530"};
    return sites.contains(g.gSiteCode) || g.gSaeolUpload || g.gSaeolSiDo || g.gNeisSite;
}

bool LoadSettings(QString* error)
{
    const QSqlDatabase db = mainConn();
    const QString select = QStringLiteral("SELECT * FROM 환경자료 ORDER BY ID");
    QSqlQuery q(db);
    if (!db::exec(q, select, {}, error))
        return false;
    if (!q.next()) {
        if (!seed(db, error))
            return false;
        // The seeded row is read back through the same query, so the values below come from the
        // database either way.
        if (!db::exec(q, select, {}, error))
            return false;
        if (!q.next())
            return fail(error, QStringLiteral("환경자료를 읽을 수 없습니다."));
    }

    QString missing;
    // Remembers only the first Null column, so the error names one column even when several are
    // empty.
    auto value = [&](const char* column) {
        const QVariant v = q.value(QString::fromUtf8(column));
        if (v.isNull() && missing.isEmpty())
            missing = QString::fromUtf8(column);
        return v;
    };
    const QSqlRecord rec = q.record();
    // A missing column fails with its name before any value is read; BackupPath and 근태편성조건 skip
    // the Null test, having fallbacks.
    for (const char* column : {"회사명", "DB저장경로", "근태시간계산", "받기후삭제", "지문입력기", "BackupPath", "근태편성조건",
                               "근태수정자료저장", "조기출근설정", "일자범위설정", "UpgradeFlag"})
        if (rec.indexOf(QString::fromUtf8(column)) < 0)
            return fail(error, QStringLiteral("환경자료에 %1 항목이 없습니다.").arg(QString::fromUtf8(column)));

    auto& g = G();
    const QString company = value("회사명").toString();
    const QString savePath = value("DB저장경로").toString();
    // Each integer passes through qint16, so a stored 70000 becomes 4464.
    const int timeUnit = static_cast<qint16>(value("근태시간계산").toInt());
    const int deleteAfterRead = static_cast<qint16>(value("받기후삭제").toInt());
    const int scanner = static_cast<qint16>(value("지문입력기").toInt());
    const QVariant backup = q.value(QStringLiteral("BackupPath"));
    const QVariant roster = q.value(QStringLiteral("근태편성조건"));
    const int keep = static_cast<qint16>(value("근태수정자료저장").toInt());
    const int early = static_cast<qint16>(value("조기출근설정").toInt());
    const int range = static_cast<qint16>(value("일자범위설정").toInt());
    const int upgrade = static_cast<qint16>(value("UpgradeFlag").toInt());
    // Nothing in G() has been written yet, so a failed load leaves the earlier settings in place.
    if (!missing.isEmpty())
        return fail(error, QStringLiteral("환경자료의 %1 값이 비어 있습니다.").arg(missing));

    g.gCompanyName = company;
    g.gDBSavePath = savePath;
    g.gTimeUnit = timeUnit;
    g.gDeleteAfterRead = deleteAfterRead;
    g.gFingerScanner = scanner;
    g.gBackupPath = backup.isNull() ? QStringLiteral(" ") : backup.toString();
    // Example: a Null roster under QELM gives 1, under VORAN gives 0.
    g.gRosterCondition = roster.isNull() ? (twoValueEdition(g.gEditionName) ? 1 : 0) : static_cast<qint16>(roster.toInt());
    g.gKeepCorrections = keep;
    g.gEarlyArrival = early;
    g.gMonthRange = range;
    g.gUpgradeFlag = upgrade;

    // Example: unit 5 at site 00314 becomes 1, while 10 or 30 stay; at other sites any unit is
    // kept.
    if (isMinuteUnitSite() && g.gTimeUnit != 10 && g.gTimeUnit != 30)
        g.gTimeUnit = 1;
    return true;
}

} // namespace core
