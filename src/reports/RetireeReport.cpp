/*
 * Turns the retiree report window's state into a report call. retireeQuery joins 근태누적 or 신호누적 to
 * 퇴직자관리 on the card and keeps only the rows inside both the chosen period and the retiree's
 * employment span. retireeLayout gives the matching captions and widths. RunRetireeReport checks
 * the period and the chosen entry, fills a ReportCall from the query and the layout, passes it to
 * the attendance or access-event sheet and returns it.
 */
#include "reports/RetireeReport.h"

#include "core/Checks.h"
#include "core/Prompt.h"
#include "reports/ReportQueries.h"
#include "reports/RetireeSheets.h"

namespace reports {

QStringList retireeEntries()
{
    return personEntries(QStringLiteral("Select 카드번호, 사용자명 From 퇴직자관리 Order By 사용자명"), kRetireeReportWindow,
                         QStringLiteral("FillRetireeCombo"));
}

SiteFlags retireeFlags(int monthRange)
{
    SiteFlags flags;
    flags.monthRange = monthRange;
    return flags;
}

core::ListQuery retireeQuery(RetireeChoice choice, const QString& from, const QString& to, const QString& card)
{
    // The rows of the table within the period, of the card, within the employment span.
    const QString table = choice == kRetireeAttendance ? QStringLiteral("근태누적") : QStringLiteral("신호누적");
    // The date column that both the period and the span test: 출근일자 for attendance and 발생일자 for
    // events, so the attendance choice compares 근태누적.출근일자.
    const QString day = table + (choice == kRetireeAttendance ? QStringLiteral(".출근일자") : QStringLiteral(".발생일자"));
    ReportFilter f;
    f.from = from;
    f.to = to;
    QueryText q;
    q.add(QStringLiteral("Select %1.*, 퇴직자관리.발급일자, 퇴직자관리.퇴사일자 From %1 Inner Join 퇴직자관리 On "
                         "%1.카드번호 = 퇴직자관리.카드번호")
              .arg(table));
    q.period(day, f);
    q.add(QStringLiteral(" And %1.카드번호 = ?").arg(table), {card});
    // Column is compared with column, so nothing is bound here. With both span lines a row counts
    // only from the issue date through the leaving date, both inclusive, even where the period
    // reaches beyond them.
    q.add(QStringLiteral(" And 퇴직자관리.발급일자 <= %1 ").arg(day));
    q.add(QStringLiteral(" And 퇴직자관리.퇴사일자 >= %1 ").arg(day));
    if (choice == kRetireeAttendance)
        q.add(QStringLiteral(" Order By 근태누적.출근일자"));
    else
        q.add(QStringLiteral(" Order By 신호누적.발생일자, 신호누적.발생시각"));
    return q.query();
}

ListLayout retireeLayout(RetireeChoice choice)
{
    if (choice == kRetireeAttendance)
        return {QStringLiteral("출 퇴 근 현 황||출근일자||사용자명||출근시각||퇴근시각||근무시간"), QStringLiteral("13||15||17||17||20"), 5};
    return {QStringLiteral("출 입 현 황||발생일자||사용자명||발생시각||상    태||사용장소"), QStringLiteral("13||15||13||22||22"), 5};
}

std::optional<core::ReportCall> RunRetireeReport(RetireeChoice choice, const core::ReportWindowState& window)
{
    const QString from = window.fromDate();
    const QString to = window.toDate();
    if (!periodEntered(from, to))
        return std::nullopt;
    const QString entry = window.employeeEntry();
    if (entry.trimmed().isEmpty()) {
        const core::CheckRefusal refusal = core::checkRefusal(core::Check::UserCardOut);
        core::showCritical(refusal.text, refusal.title);
        return std::nullopt;
    }
    const ListLayout layout = retireeLayout(choice);
    core::ReportCall call;
    // Kind 0 is the only kind for which retireeAttendanceRow yields rows.
    call.kind = 0;
    // The entry ends with the 8-character card, as the retiree list builds it: "name : 12345678"
    // gives 12345678.
    call.query = retireeQuery(choice, from, to, entry.right(8));
    call.columnCount = layout.columns;
    call.titles = layout.titles;
    call.widths = layout.widths;
    call.window = &window;
    if (choice == kRetireeAttendance)
        ExcelRetireeAttendance(call);
    else
        ExcelAccessEvents(call);
    return call;
}

} // namespace reports
