/*
 * Looks up single values and records in the main database, each by one parameterised query run
 * through lookup on mainConn(). Each public function passes its SQL, bound values, its no-row
 * result and a builder that turns the first row into text. The builders share one success flag
 * with lookup: field and number clear it on a Null, so the caller gets the no-row result with *ok
 * false. Only the first row counts, so a code that occurs twice gives the row its ORDER BY puts
 * first.
 */
#include "core/Lookups.h"

#include "core/Database.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace core {

namespace {

// Runs the query and, on its first row, builds the result; Null in a used column fails.
QString lookup(const QString& sql, const QVariantList& values, const QString& noRow,
               const std::function<QString(const QSqlQuery&, bool*)>& build, bool* ok)
{
    // A query that db::exec reports as failed leaves good false and skips the row step, so the
    // result stays noRow.
    QSqlQuery q(mainConn());
    bool good = db::exec(q, sql, values);
    QString result = noRow;
    // No matching row is not a failure: good stays true and the caller gets noRow, "" or "0"
    // depending on the lookup.
    if (good && q.next()) {
        // The builder can clear good; the built text is then dropped, so a partly Null row never
        // leaks half a record.
        const QString built = build(q, &good);
        if (good)
            result = built;
    }
    // ok may be null; the result alone then cannot tell a missing row from a failed query.
    if (ok)
        *ok = good;
    return result;
}

// The column's value as text; a Null marks the lookup failed.
QString field(const QSqlQuery& q, const QString& column, bool* good)
{
    const QVariant v = q.value(column);
    if (v.isNull())
        *good = false;
    return v.toString();
}

// Gives a column as decimal text; a Null clears good and still yields "0", and a text that is not
// a number also reads as 0.
QString number(const QSqlQuery& q, const QString& column, bool* good)
{
    const QVariant v = q.value(column);
    if (v.isNull())
        *good = false;
    return QString::number(v.toLongLong());
}

// Builds the eight columns in the order of kTermColumns, left to right, each joined by "||". A
// Null in any one, for example 포트번호, clears good, and GetTermInfo then returns "" rather than a
// record with an empty slot.
QString termRecord(const QSqlQuery& q, bool* good)
{
    return QStringList{field(q, QStringLiteral("단말기코드"), good), field(q, QStringLiteral("설치장소"), good),
                       number(q, QStringLiteral("단말기종류"), good), number(q, QStringLiteral("통신구분"), good),
                       number(q, QStringLiteral("포트번호"), good), field(q, QStringLiteral("단말기IP"), good),
                       number(q, QStringLiteral("단말기PORT"), good), number(q, QStringLiteral("단말기용도"), good)}
        .join(QStringLiteral("||"));
}

// Shared by both terminal queries, so their rows always hold the columns termRecord reads by name.
const QString kTermColumns = QStringLiteral("단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도");

} // namespace

QString GetTermInfo(const QString& termCode, bool* ok)
{
    return lookup(QStringLiteral("SELECT %1 FROM 단말기정보 WHERE 단말기코드 = ? ORDER BY 단말기코드").arg(kTermColumns),
                  {termCode}, QString(), termRecord, ok);
}

QString GetFirstTermInfo(bool* ok)
{
    // The first terminal needs a one-row limit, whose SQL differs by database, so the clause comes
    // from the connection's dialect.
    const db::Dialect d = db::Dialect::of(mainConn());
    return lookup(QStringLiteral("SELECT %1 FROM 단말기정보 ORDER BY 단말기코드").arg(kTermColumns) + d.limit(1), {},
                  QString(), termRecord, ok);
}

QString GetTermReserve3(const QString& termCode, bool* ok)
{
    return lookup(QStringLiteral("SELECT 단말기코드, 예약3 FROM 단말기환경 WHERE 단말기코드 = ? ORDER BY 단말기코드"), {termCode},
                  QString(),
                  [](const QSqlQuery& q, bool* good) {
                      // Both parts come back as stored (not trimmed), so spaces padding 예약3 stay
                      // in the text.
                      return field(q, QStringLiteral("단말기코드"), good) + QStringLiteral("||")
                          + field(q, QStringLiteral("예약3"), good);
                  },
                  ok);
}

QString GetTermDeviceNo(const QString& termCode, bool* ok)
{
    // A missing row gives "0" here, the same text as a stored 기기번호 of 0, so only *ok tells a
    // failure apart.
    return lookup(QStringLiteral("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = ? ORDER BY 단말기코드"), {termCode},
                  QStringLiteral("0"),
                  [](const QSqlQuery& q, bool* good) { return number(q, QStringLiteral("기기번호"), good); }, ok);
}

QString GetTermSigTime(const QString& termCode, bool* ok)
{
    return lookup(QStringLiteral("SELECT 신호처리시간 FROM 단말기환경 WHERE 단말기코드 = ? ORDER BY 단말기코드"), {termCode},
                  QStringLiteral("0"),
                  [](const QSqlQuery& q, bool* good) { return number(q, QStringLiteral("신호처리시간"), good); }, ok);
}

QString GetCardUserName(const QString& cardNo, bool* ok)
{
    // The name is trimmed; a padded 사용자명 such as "Kim  " comes back as "Kim".
    return lookup(QStringLiteral("SELECT 사용자명 FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"), {cardNo}, QString(),
                  [](const QSqlQuery& q, bool* good) { return field(q, QStringLiteral("사용자명"), good).trimmed(); },
                  ok);
}

QString GetDeptName(const QString& deptCode, bool* ok)
{
    return lookup(QStringLiteral("SELECT 부서명 FROM 부서코드 WHERE 부서코드 = ? ORDER BY 부서코드"), {deptCode}, QString(),
                  [](const QSqlQuery& q, bool* good) { return field(q, QStringLiteral("부서명"), good).trimmed(); }, ok);
}

QString GetDutyName(const QString& dutyCode, bool* ok)
{
    return lookup(QStringLiteral("SELECT 직책명 FROM 직책코드 WHERE 직책코드 = ? ORDER BY 직책코드"), {dutyCode}, QString(),
                  [](const QSqlQuery& q, bool* good) { return field(q, QStringLiteral("직책명"), good).trimmed(); }, ok);
}

QString GetHolidayName(const QString& day, bool* ok)
{
    return lookup(QStringLiteral("SELECT 휴일내역 FROM 전체휴일코드 WHERE 휴일일자 = ? ORDER BY 휴일일자"), {day}, QString(),
                  [](const QSqlQuery& q, bool* good) { return field(q, QStringLiteral("휴일내역"), good).trimmed(); }, ok);
}

QString GetFNGCount(const QString& cardNo, bool* ok)
{
    // COUNT(*) always returns one row, so "0" here means no fingerprints; the default "0" only
    // shows up when the query fails. The column has no name, so it is read by index and can never
    // be Null.
    return lookup(QStringLiteral("SELECT COUNT(*) FROM 지문정보 WHERE 카드번호 = ?"), {cardNo}, QStringLiteral("0"),
                  [](const QSqlQuery& q, bool*) { return QString::number(q.value(0).toLongLong()); }, ok);
}

QString GetFNGSendCount(const QString& termCode, const QString& cardNo, bool* ok)
{
    // Both codes are bound in that order, matching the two placeholders; the row is the card's
    // registration on that terminal.
    return lookup(QStringLiteral("SELECT 지문송신 FROM 사용자등록 WHERE 단말기코드 = ? AND 카드번호 = ? ORDER BY 카드번호"),
                  {termCode, cardNo}, QStringLiteral("0"),
                  [](const QSqlQuery& q, bool* good) { return number(q, QStringLiteral("지문송신"), good); }, ok);
}

} // namespace core
