/*
 * Answers whether a weekday date is listed in 전체휴일코드, checking the calendar first so that weekends
 * and invalid texts need no query.
 */
#include "core/CompanyHoliday.h"

#include "core/Database.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace core {

bool IsCompanyHoliday(const QString& day, bool* ok)
{
    // ok starts true, so the early false for a weekend or a bad date still reports a good answer.
    if (ok)
        *ok = true;
    const QDate date = dateOf(day);
    if (!date.isValid() || date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday)
        return false;
    QSqlQuery q(mainConn());
    if (!db::exec(q, QStringLiteral("SELECT 휴일일자 FROM 전체휴일코드 WHERE 휴일일자 = ?"), {day})) {
        if (ok)
            *ok = false;
        return false;
    }
    return q.next();
}

} // namespace core
