/*
 * Builds the SQL of the attendance and event reports from fixed text blocks appended to a
 * QueryText. Dates, department and card are passed as bound values, either by QueryText's helpers
 * or by the blocks themselves. attendanceQuery joins the blocks in a fixed order, and
 * standardQuery is that order with the standard sort. The two list fillers only pass the window's
 * name on to core.
 */
#include "reports/ReportQueries.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Text.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace reports {

QStringList departmentEntries(const QString& object) { return core::departmentEntries(object); }

QStringList employeeEntries(const QString& object) { return core::employeeEntries(object); }

namespace blocks {

QString attendanceBase(const QString& userColumn)
{
    // With userColumn "EMail" the select also takes 사용자관리.EMail; with an empty column nothing is
    // added before From.
    return QStringLiteral("Select 근태누적.*, 부서코드.부서코드, 부서코드.부서명")
         + (userColumn.isEmpty() ? QString() : QStringLiteral(", 사용자관리.") + userColumn)
         + QStringLiteral(" From (부서코드 Inner Join 사용자관리 On 부서코드.부서코드 = 사용자관리.부서코드) Inner Join 근태누적 On "
                          "사용자관리.카드번호 = 근태누적.카드번호");
}

void attendancePeriod(QueryText& q, const ReportFilter& f) { q.period(QStringLiteral("근태누적.출근일자"), f); }

void department(QueryText& q, const ReportFilter& f) { q.department(QStringLiteral("부서코드.부서코드"), f); }

void attendancePerson(QueryText& q, const ReportFilter& f) { q.person(QStringLiteral("근태누적.카드번호"), f); }

void population(QueryText& q, const ReportFilter& f, const QString& edition)
{
    const QString blocked = QStringLiteral(" And 사용자관리.출입통제 = 0 ");
    // These two editions list a person only from the card's issue date and skip the retirement
    // condition; the blocked-access condition still applies only when f.everyone() holds.
    if (edition == QStringLiteral("QELM") || edition == QStringLiteral("Orlev_Comp")) {
        q.add(QStringLiteral(" And 사용자관리.발급일자 <= 근태누적.출근일자 "));
        if (f.everyone())
            q.add(blocked);
        return;
    }
    if (f.everyone())
        q.add(blocked);
    // A retired person stays listed for the days up to and including the leaving date.
    q.add(QStringLiteral(" And (사용자관리.퇴사구분 = 0 Or (사용자관리.퇴사구분 = 1 And 사용자관리.퇴사일자 >= "
                         "근태누적.출근일자)) "));
}

QString standardOrder() { return QStringLiteral(" Order By 근태누적.출근일자, 부서코드.부서코드, 근태누적.사용자명"); }

QString byPersonOrder() { return QStringLiteral(" Order By 근태누적.사용자명, 근태누적.출근일자"); }

QString eventBase()
{
    return QStringLiteral("Select 신호누적.*, 부서코드.부서코드, 부서코드.부서명 From (부서코드 Inner Join 사용자관리 On "
                          "부서코드.부서코드 = 사용자관리.부서코드) Inner Join 신호누적 On 사용자관리.카드번호 = 신호누적.카드번호");
}

void eventPeriod(QueryText& q, const ReportFilter& f) { q.period(QStringLiteral("신호누적.발생일자"), f); }

void eventPerson(QueryText& q, const ReportFilter& f) { q.person(QStringLiteral("신호누적.카드번호"), f); }

QString eventOrder() { return QStringLiteral(" Order By 신호누적.발생일자, 부서코드.부서코드, 신호누적.사용자명"); }

QString punchBase(const QString& userColumn)
{
    return QStringLiteral("Select 신호누적.*, 사용자관리.부서코드, 사용자관리.") + userColumn
         + QStringLiteral(" From 신호누적 Inner Join 사용자관리 On 신호누적.카드번호 = 사용자관리.카드번호");
}

void punchPeriodWithoutAccess(QueryText& q, const ReportFilter& f)
{
    // The punch period blocks open the Where clause themselves, so they must follow punchBase
    // directly and come before punchDepartment; f.from and f.to bind the two marks in that order.
    q.add(QStringLiteral(" Where 신호누적.신호코드 <> '00' And 신호누적.발생일자 Between ? And ?"), {f.from, f.to});
}

void punchPeriodCodes00To04(QueryText& q, const ReportFilter& f)
{
    q.add(QStringLiteral(" Where 신호누적.신호코드 Between '00' And '04' And 신호누적.발생일자 Between ? And ?"), {f.from, f.to});
}

void punchPeriodInOut(QueryText& q, const ReportFilter& f)
{
    q.add(QStringLiteral(" Where 신호누적.신호코드 In ('01', '02', '03') And 신호누적.발생일자 Between ? And ?"), {f.from, f.to});
}

void punchDepartment(QueryText& q, const ReportFilter& f) { q.department(QStringLiteral("사용자관리.부서코드"), f); }

} // namespace blocks

core::ListQuery attendanceQuery(const QString& base, const ReportFilter& f, const QString& edition,
                                bool withPopulation, const QString& order)
{
    QueryText q;
    q.add(base);
    blocks::attendancePeriod(q, f);
    blocks::department(q, f);
    blocks::attendancePerson(q, f);
    if (withPopulation)
        blocks::population(q, f, edition);
    // The order is added last, after every condition, since Order By must end the statement.
    q.add(order);
    return q.query();
}

core::ListQuery standardQuery(const ReportFilter& f, const QString& edition)
{
    return attendanceQuery(blocks::attendanceBase(), f, edition, true, blocks::standardOrder());
}

} // namespace reports
