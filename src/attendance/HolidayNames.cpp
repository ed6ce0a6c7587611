/*
 * Answers holiday names in one of two ways. For days in the range given to preload, it reads from
 * hashes; for any other day, it runs a one-row query on the query object kept for that kind of
 * holiday. covers() makes the choice for each day. A preload that fails leaves preloaded_ false,
 * so every later lookup goes to the tables.
 */
#include "attendance/HolidayNames.h"

#include "core/Logs.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"

namespace attendance {

namespace {

// The separator character keeps card and day apart, so that for example card "12" with day "3" and
// card "1" with day "23" give different keys.
QString personalKey(const QString& card, const QString& day) { return card + QLatin1Char('\x1f') + day; }

} // namespace

HolidayNames::HolidayNames(const QSqlDatabase& db, const QString& owner)
    : db_(db), owner_(owner), personal_(db), company_(db)
{
    personal_.setForwardOnly(true);
    company_.setForwardOnly(true);
}

QString HolidayNames::firstName(QSqlQuery& q, const char* procedure, const QString& sql, const QVariantList& values)
{
    QString error;
    // The dialect's one-row limit is appended so that only the first row, in the order the SQL
    // gives, is fetched.
    if (!core::db::exec(q, sql + core::db::Dialect::of(db_).limit(1), values, &error)) {
        core::WriteErrLog(owner_, QString::fromLatin1(procedure), core::kUnnumberedError, error);
        return QString();
    }
    const QString name = q.next() ? q.value(0).toString().trimmed() : QString();
    // finish() releases the result so that the same query object can run again on the next lookup.
    q.finish();
    return name;
}

bool HolidayNames::preload(const QString& first, const QString& last)
{
    // The state is reset before the reads. A failure partway through then leaves the partly filled
    // hashes unused.
    preloaded_ = false;
    personalNames_.clear();
    companyNames_.clear();
    QString error;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // The first row stored of a card's day counts, as for the lookup of one day; both databases
    // give rows of equal days in any order, so the counter decides.
    if (!core::db::exec(q,
                        QStringLiteral("SELECT 카드번호, 휴일일자, 휴일내역 FROM 개인휴일코드 WHERE 휴일일자 BETWEEN ? AND ? "
                                       "ORDER BY 휴일일자, ID"),
                        {first, last}, &error)) {
        core::WriteErrLog(owner_, QStringLiteral("GetPersonalHolidayName"), core::kUnnumberedError, error);
        return false;
    }
    while (q.next()) {
        const QString key = personalKey(q.value(0).toString(), q.value(1).toString());
        // Rows with a null card or a null day are skipped. Rows come ordered by ID within a day,
        // so the first row stored for a key wins.
        if (!q.value(0).isNull() && !q.value(1).isNull() && !personalNames_.contains(key))
            personalNames_.insert(key, q.value(2).toString().trimmed());
    }
    if (!core::db::exec(q,
                        QStringLiteral("SELECT 휴일일자, 휴일내역 FROM 전체휴일코드 WHERE 휴일일자 BETWEEN ? AND ? "
                                       "ORDER BY 휴일일자"),
                        {first, last}, &error)) {
        core::WriteErrLog(owner_, QStringLiteral("GetCompanyHolidayName"), core::kUnnumberedError, error);
        return false;
    }
    // The company's table is keyed by the day: no two rows of a day to choose between.
    while (q.next()) {
        const QString day = q.value(0).toString();
        // Only rows with a null day are skipped. If two rows share a day, the first one read is
        // kept.
        if (!q.value(0).isNull() && !companyNames_.contains(day))
            companyNames_.insert(day, q.value(1).toString().trimmed());
    }
    // The range is recorded only after both reads have succeeded.
    first_ = first;
    last_ = last;
    preloaded_ = true;
    return true;
}

QString HolidayNames::GetPersonalHolidayName(const QString& card, const QString& day)
{
    // A day inside the preloaded range that has no row gives empty text without a query.
    if (covers(day))
        return personalNames_.value(personalKey(card, day));
    return firstName(personal_, "GetPersonalHolidayName",
                     QStringLiteral("SELECT 휴일내역 FROM 개인휴일코드 WHERE 카드번호 = ? AND 휴일일자 = ? ORDER BY ID"),
                     {card, day});
}

QString HolidayNames::GetCompanyHolidayName(const QString& day)
{
    if (covers(day))
        return companyNames_.value(day);
    return firstName(company_, "GetCompanyHolidayName",
                     QStringLiteral("SELECT 휴일내역 FROM 전체휴일코드 WHERE 휴일일자 = ? ORDER BY 휴일일자"), {day});
}

} // namespace attendance
