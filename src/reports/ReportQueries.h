#pragma once
// The queries of the attendance report window, built from its blocks: the attendance base
// (근태누적 with the user's department), the period, department and person conditions, the
// population of the edition, the orders, and the same for the event log (신호누적). Every value
// (dates, department code, card) is bound; the texts of the blocks are fixed.
#include "core/ExcelListExport.h"
#include "core/ReportFilter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// The window's choices, its two lists and the query text are shared with the meal report
// window: they live in core (core/ReportFilter.h).
using core::departmentEntry;
using core::employeeEntry;
using core::kAllDepartments;
using core::kEveryone;
using core::QueryText;
using core::ReportFilter;

// The entries of the two lists as the window fills them (FillDepartmentCombo, FillEmployeeCombo),
// a failed read logged under the window that fills the list.
QStringList departmentEntries(const QString& object = QStringLiteral("frm보고서근태"));
QStringList employeeEntries(const QString& object = QStringLiteral("frm보고서근태"));
using core::personEntries;

namespace blocks {
// With a user column ("EMail", "전화번호"), that column of 사용자관리 as well.
QString attendanceBase(const QString& userColumn = QString());
void attendancePeriod(QueryText& q, const ReportFilter& f);
void department(QueryText& q, const ReportFilter& f);
void attendancePerson(QueryText& q, const ReportFilter& f);
// By edition: "QELM" and "Orlev_Comp" list a person from the day the card was issued; every
// other edition leaves out retired people after their leaving date and, for everyone, the people
// whose access is blocked.
void population(QueryText& q, const ReportFilter& f, const QString& edition);
QString standardOrder();
QString byPersonOrder();
QString eventBase();
void eventPeriod(QueryText& q, const ReportFilter& f);
void eventPerson(QueryText& q, const ReportFilter& f);
QString eventOrder();
// The punches of the exports: 신호누적 with the user's department and one user column ("EMail",
// "주민번호"), joined through 사용자관리 only, so a department without a row in 부서코드 is kept.
QString punchBase(const QString& userColumn);
// The period with every signal but the access events ("00"), or with the codes "00" to "04".
void punchPeriodWithoutAccess(QueryText& q, const ReportFilter& f);
void punchPeriodCodes00To04(QueryText& q, const ReportFilter& f);
// The period with the check-ins, check-outs and goings-out only ("01", "02", "03").
void punchPeriodInOut(QueryText& q, const ReportFilter& f);
void punchDepartment(QueryText& q, const ReportFilter& f);
} // namespace blocks

// Base, period, department and person conditions, then the population (where withPopulation)
// and the order.
core::ListQuery attendanceQuery(const QString& base, const ReportFilter& f, const QString& edition,
                                bool withPopulation, const QString& order);
// The standard query: attendance base, conditions, population, standard order.
core::ListQuery standardQuery(const ReportFilter& f, const QString& edition);

} // namespace reports
