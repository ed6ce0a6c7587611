#pragma once
// The queries of the attendance report window, built from its blocks: the attendance base
// (근태누적 with the user's department), the period, department and person conditions, the
// population of the edition, the orders, and the same for the event log (신호누적). Every value
// (dates, department code, card) is bound; the texts of the blocks are fixed.
#include "core/ExcelListExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

// What the window's choices filter on.
struct ReportFilter {
    QString from;        // "yyyy-MM-dd"
    QString to;
    QString department;  // the department code, empty for every department
    QString card;        // the card number, empty for everyone ("[전직원]")

    bool everyone() const { return card.isEmpty(); }

    // From the window's entries: the department code is the first three characters of its entry,
    // the card the last eight of the employee entry; "[모든부서]" and "[전직원]" (blanks around
    // them ignored) and an empty list add no condition.
    static ReportFilter of(const QString& from, const QString& to, const QString& departmentEntry,
                           const QString& employeeEntry);
};

// The list entries of the window's two lists.
inline const QString kAllDepartments = QStringLiteral("[모든부서]");
inline const QString kEveryone = QStringLiteral("[전직원]");
// "001 : 총무부": the code, " : ", the name without blanks around it.
QString departmentEntry(const QString& code, const QString& name);
// The name without blanks around it, cut or padded to 20 bytes of CP949 (MidAnsi), " : ", the card.
QString employeeEntry(const QString& name, const QString& card);

// The entries of the two lists as the window fills them (FillDepartmentCombo, FillEmployeeCombo):
// "[모든부서]" then one entry per department by code; "[전직원]" then one entry per user by name.
// A table without rows gives no entries at all; a failed read is logged (under the window that
// fills the list) and gives none either.
QStringList departmentEntries(const QString& object = QStringLiteral("frm보고서근태"));
QStringList employeeEntries(const QString& object = QStringLiteral("frm보고서근태"));
// The employee entries of a query whose first two columns are the card and the name, in its
// order; a failed read is logged under object and procedure and gives none.
QStringList personEntries(const QString& sql, const QString& object, const QString& procedure);

// A query being built: SQL text with "?" placeholders and their values, in order.
class QueryText {
public:
    QueryText& add(const QString& text, const QVariantList& values = {});
    // " Where <column> Between ? And ?" with the period.
    void period(const QString& column, const ReportFilter& f);
    // " And <column> = ?" with the card, when one person is chosen.
    void person(const QString& column, const ReportFilter& f);
    core::ListQuery query() const { return {text_, values_}; }

private:
    QString text_;
    QVariantList values_;
};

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
void punchDepartment(QueryText& q, const ReportFilter& f);
} // namespace blocks

// Base, period, department and person conditions, then the population (where withPopulation)
// and the order.
core::ListQuery attendanceQuery(const QString& base, const ReportFilter& f, const QString& edition,
                                bool withPopulation, const QString& order);
// The standard query: attendance base, conditions, population, standard order.
core::ListQuery standardQuery(const ReportFilter& f, const QString& edition);

} // namespace reports
