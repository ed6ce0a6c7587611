#pragma once
// What the report windows (attendance and meals) filter on and how they build their queries:
// the period, the department list ("[모든부서]" or "001 : 총무부") and the employee list
// ("[전직원]" or the name in 20 bytes, " : " and the card), the two lists' entries as the windows
// fill them, and a query text whose every value is bound.
#include "core/ExcelListExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {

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

// The list entries of the windows' two lists.
inline const QString kAllDepartments = QStringLiteral("[모든부서]");
inline const QString kEveryone = QStringLiteral("[전직원]");
// "001 : 총무부": the code, " : ", the name without blanks around it.
QString departmentEntry(const QString& code, const QString& name);
// The name without blanks around it, cut or padded to 20 bytes of CP949 (MidAnsi), " : ", the card.
QString employeeEntry(const QString& name, const QString& card);

// The entries of the two lists as a window fills them (FillDepartmentCombo, FillEmployeeCombo):
// "[모든부서]" then one entry per department by code; "[전직원]" then one entry per user by name.
// A table without rows gives no entries at all; a failed read is logged under the window's
// name (object) and gives none either.
QStringList departmentEntries(const QString& object);
QStringList employeeEntries(const QString& object);
// The employee entries of a query whose first two columns are the card and the name, in its
// order; a failed read is logged under object and procedure and gives none.
QStringList personEntries(const QString& sql, const QString& object, const QString& procedure);

// A query being built: SQL text with "?" placeholders and their values, in order.
class QueryText {
public:
    QueryText& add(const QString& text, const QVariantList& values = {});
    // " Where <column> Between ? And ?" with the period.
    void period(const QString& column, const ReportFilter& f);
    // " And <column> = ?" with the department code, when one department is chosen.
    void department(const QString& column, const ReportFilter& f);
    // " And <column> = ?" with the card, when one person is chosen.
    void person(const QString& column, const ReportFilter& f);
    ListQuery query() const { return {text_, values_}; }

private:
    QString text_;
    QVariantList values_;
};

} // namespace core
