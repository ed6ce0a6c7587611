/*
 * Reads the department box entries and a period's 근태누적 rows into an AttendanceList, re-sorts that
 * list by a grid column, saves the current row's correction and reads the list again, and reads
 * and advances the closing date in CfgData. The query and the sort both set the marked column and
 * the subtotal mark, which the window reads back to draw the header. Failed reads and writes are
 * logged under the window's name. closeThrough shows its own messages, while the other methods
 * only return false or an empty result.
 */
#include "attendance/DayCorrection.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/TimeText.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace attendance {

namespace {

using Shows = ReviewColumn::Shows;

// Every failure here is logged as an unnumbered error of the correction window, under the
// procedure name the caller passes.
void logFailure(const QString& procedure, const QString& error)
{
    core::WriteErrLog(kDayCorrectionWindow, procedure, core::kUnnumberedError, error);
}

} // namespace

QList<ReviewColumn> DayCorrection::columns()
{
    // SortByHeader's column indexes, 3, 4 and kDayColumn 6, count in this order: the head columns,
    // then 근무, then the time columns.
    QList<ReviewColumn> c = correctionListHead();
    c << ReviewColumn{QStringLiteral("근무"), QStringLiteral("결근휴무"), Shows::Text, false, 1500};
    return c + correctionListTimes();
}

QStringList DayCorrection::departmentEntries()
{
    QSqlQuery q(core::mainConn());
    QString error;
    // A failed read gives the box no entries at all, the same as an empty 부서코드 table.
    if (!core::db::exec(q, QStringLiteral("Select 부서코드, 부서명 From 부서코드 Order By 부서코드"), {}, &error)) {
        logFailure(QStringLiteral("Form_Load"), error);
        return {};
    }
    QStringList entries;
    while (q.next())
        entries << q.value(0).toString() + QStringLiteral(" : ") + q.value(1).toString().trimmed();
    // The all-departments entry is added only when at least one department exists, so an empty
    // table leaves the box empty.
    if (!entries.isEmpty())
        entries.prepend(kAllDepartments);
    return entries;
}

void DayCorrection::load()
{
    list_.clear();
    marked_ = kDayColumn;
    subtotalMark_.clear();
}

bool DayCorrection::QueryDayList(const QString& from, const QString& to, const QString& department)
{
    QString sql = QStringLiteral("Select ") + AttendanceList::selectList(QStringLiteral("A."))
        + QStringLiteral(", B.부서명 From (부서코드 As B Inner Join 사용자관리 As U On B.부서코드 = U.부서코드) "
                         "Inner Join 근태누적 As A On U.카드번호 = A.카드번호 Where A.출근일자 Between ? And ?");
    QVariantList values{from, to};
    // The comparison is on the trimmed text, so an all-departments entry with spaces around it
    // still selects every department.
    if (department.trimmed() != kAllDepartments) {
        // Departments are told apart by their code (the entry's first three characters): two
        // departments of one name stay apart.
        sql += QStringLiteral(" And U.부서코드 = ?");
        values << department.left(3);
    }
    sql += QStringLiteral(" Order By A.출근일자, A.카드번호, A.ID");
    QString error;
    // The list is sorted and the marks are reset even when the query failed, so the window always
    // shows a consistent state.
    const bool ok = list_.query(sql, values, &error);
    if (!ok)
        logFailure(QStringLiteral("QueryDayList"), error);
    list_.sortBy(QStringLiteral("출근일자"));
    marked_ = kDayColumn;
    subtotalMark_.clear();
    return ok;
}

void DayCorrection::SortByHeader(int column)
{
    const QList<ReviewColumn> all = columns();
    if (column < 0 || column >= all.size())
        return;
    // Columns 3 and 4 set the subtotal mark and any other valid column clears it. An out-of-range
    // index returns early and leaves the list and both marks unchanged.
    subtotalMark_ = column == 3 || column == 4 ? kSubtotalByPerson : QString();
    marked_ = column;
    list_.sortBy(all.at(column).field);
}

bool DayCorrection::save(const DayEditorValues& shown, const CorrectionInput& input)
{
    // With no current row, or when the operator declines the question, nothing is saved and false
    // is returned.
    if (list_.current() < 0 || !askSaveCorrection(shown))
        return false;
    if (!SaveCorrection(list_, input, BoxLayout::Default, true, kDayCorrectionWindow))
        return false;
    QString error;
    // A failed re-read is only logged. The save itself has already succeeded, so true is still
    // returned.
    if (!list_.requery(&error))
        logFailure(QStringLiteral("SaveCorrection"), error);
    return true;
}

QString DayCorrection::CheckClosingDate(const QString& date, bool* empty, bool* ok)
{
    *empty = true;
    if (ok)
        *ok = false;
    QSqlQuery q(core::mainConn());
    QString error;
    // Only the first CfgData row in ID order is read. The row limit comes from the connection's
    // SQL dialect.
    if (!core::db::exec(q,
                        QStringLiteral("Select 마감일자 From CfgData Order By ID")
                            + core::db::Dialect::of(core::mainConn()).limit(1),
                        {}, &error)) {
        logFailure(QStringLiteral("CheckClosingDate"), error);
        return QString();
    }
    if (ok)
        *ok = true;
    if (!q.next())
        return QString();
    *empty = false;
    const QString stored = q.value(0).toString();
    // This is a plain text comparison, so it follows date order only when both values use the same
    // fixed-width year-month-day form. An equal date returns the stored value, which means closing
    // on the same day is refused.
    return stored < date ? QString() : stored;
}

bool DayCorrection::closeThrough(const QString& endDate)
{
    if (!core::isDateText(endDate)) {
        core::showCritical(QStringLiteral("작업범위의 종료일자를 입력하십시오."), QStringLiteral("마감일자 오류"));
        return false;
    }
    const QString d = core::dateText(endDate);
    bool empty = true;
    bool ok = false;
    const QString stored = CheckClosingDate(d, &empty, &ok);
    if (!ok) {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return false;
    }
    // A stored value that is not a date text refuses the close without showing any message.
    if (!stored.isEmpty()) {
        if (core::isDateText(stored))
            core::showCritical(QStringLiteral("기존 마감일자(") + stored + QStringLiteral(") 이전으로 마감작업을 할 수 없습니다."),
                               QStringLiteral("마감일자 오류"));
        return false;
    }
    if (!core::askYesNo(QStringLiteral("마감일자 설정시 이전 일자에 대한 근태정산 작업을 수행 할 수 없습니다.\r\n\r\n"
                                       "마감일자를 설정하시겠습니까?"),
                        QStringLiteral("마감일자 : ") + d))
        return false;
    const QSqlDatabase db = core::mainConn();
    QString error;
    bool done = false;
    {
        // The count, the insert into an empty table and the update all run in one transaction. The
        // update sets 마감일자 on every CfgData row. count.finish() releases the read before the
        // writes run on the same connection.
        core::db::Transaction t(db);
        QSqlQuery count(db);
        done = t.started() && core::db::exec(count, QStringLiteral("Select Count(*) From CfgData"), {}, &error)
            && count.next();
        const bool none = done && count.value(0).toInt() == 0;
        count.finish();
        done = done && (!none || core::db::exec(db, QStringLiteral("Insert Into CfgData (마감일자) Values (?)"), {d}, &error))
            && core::db::exec(db, QStringLiteral("Update CfgData Set 마감일자 = ?"), {d}, &error) && t.commit(&error);
    }
    // Any failed step, including a transaction that never started, ends up here. The transaction
    // goes out of scope without a commit, and the error is logged and shown.
    if (!done) {
        logFailure(QStringLiteral("CheckClosingDate"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
    }
    return done;
}

} // namespace attendance
