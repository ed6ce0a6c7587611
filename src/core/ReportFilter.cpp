/*
 * Builds a report filter from the windows' list entries, makes those entries from the department
 * and user tables, and puts together query text with bound values. entries runs a query and
 * formats each row with the function it is given; withFirst puts the "all" entry in front only
 * when rows came back. QueryText appends text and values together, so the placeholders and their
 * values stay in the same order.
 */
#include "core/ReportFilter.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Text.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace core {

ReportFilter ReportFilter::of(const QString& from, const QString& to, const QString& departmentEntry,
                              const QString& employeeEntry)
{
    ReportFilter f;
    f.from = from;
    f.to = to;
    const QString dept = departmentEntry.trimmed();
    // The trimmed entry decides whether a department is chosen, but the code is cut from the entry
    // as given: "001 : 총무부" gives "001".
    if (!dept.isEmpty() && dept != kAllDepartments)
        f.department = departmentEntry.left(3);
    const QString person = employeeEntry.trimmed();
    // The last eight characters: an entry ending " : 12345678" gives "12345678".
    if (!person.isEmpty() && person != kEveryone)
        f.card = employeeEntry.right(8);
    return f;
}

QString departmentEntry(const QString& code, const QString& name)
{
    return code + QStringLiteral(" : ") + name.trimmed();
}

QString employeeEntry(const QString& name, const QString& card)
{
    // The name is padded with 20 blanks and cut to 20 CP949 bytes from the first, so a
    // three-syllable Korean name (6 bytes) gets 14 blanks.
    return MidAnsi(name.trimmed() + QString(20, QLatin1Char(' ')), 1, 20) + QStringLiteral(" : ") + card;
}

namespace {

// One entry per row of the query (its first two columns); none when it fails (logged under
// object and procedure).
QStringList entries(const QString& object, const QString& procedure, const QString& sql,
                    QString (*entry)(const QString&, const QString&))
{
    QSqlQuery q(mainConn());
    QString error;
    // The query runs with no bound values; a failure is logged and gives an empty list, which
    // withFirst leaves empty.
    if (!db::exec(q, sql, {}, &error)) {
        WriteErrLog(object, procedure, kUnnumberedError, error);
        return {};
    }
    QStringList out;
    while (q.next())
        out << entry(q.value(0).toString(), q.value(1).toString());
    return out;
}

// The first entry, then the entries of the query; none when the query gives none.
QStringList withFirst(const QString& first, QStringList entries)
{
    // Without rows the list stays empty, so a window never shows only the "all" entry.
    if (!entries.isEmpty())
        entries.prepend(first);
    return entries;
}

} // namespace

QStringList departmentEntries(const QString& object)
{
    return withFirst(kAllDepartments, entries(object, QStringLiteral("FillDepartmentCombo"),
                                              QStringLiteral("Select 부서코드, 부서명 From 부서코드 Order By 부서코드"),
                                              departmentEntry));
}

QStringList employeeEntries(const QString& object)
{
    return withFirst(kEveryone, personEntries(QStringLiteral("Select 카드번호, 사용자명 From 사용자관리 Order By 사용자명"),
                                              object, QStringLiteral("FillEmployeeCombo")));
}

QStringList personEntries(const QString& sql, const QString& object, const QString& procedure)
{
    // The queries give the card, then the name, and employeeEntry takes them the other way round,
    // so the lambda swaps them.
    const auto entry = [](const QString& card, const QString& name) { return employeeEntry(name, card); };
    return entries(object, procedure, sql, entry);
}

QueryText& QueryText::add(const QString& text, const QVariantList& values)
{
    text_ += text;
    values_ += values;
    return *this;
}

void QueryText::period(const QString& column, const ReportFilter& f)
{
    // This opens the Where clause, so it comes before department and person, which append And
    // conditions.
    add(QStringLiteral(" Where %1 Between ? And ?").arg(column), {f.from, f.to});
}

void QueryText::department(const QString& column, const ReportFilter& f)
{
    if (!f.department.isEmpty())
        add(QStringLiteral(" And %1 = ?").arg(column), {f.department});
}

void QueryText::person(const QString& column, const ReportFilter& f)
{
    // everyone() is true when the card is empty, so no condition is added for "[전직원]".
    if (!f.everyone())
        add(QStringLiteral(" And %1 = ?").arg(column), {f.card});
}

} // namespace core
