/*
 * Builds the door-access and work-log reports from their period inputs. accessQuery adds the event
 * base, then the period, department and person conditions, then the ordering, and returns the
 * bound query. RunAccessReport wraps that query into a ReportCall with the layout of the retiree
 * event sheet and hands it to the access-event writer. The work-log report binds the period into a
 * fixed query and passes it, with its column layout, to the Excel list printer.
 */
#include "reports/AccessLogReports.h"

#include "core/ExcelListExport.h"
#include "reports/RetireeReport.h"
#include "reports/RetireeSheets.h"
#include "reports/RunSelectedReport.h"

namespace reports {

core::ListQuery accessQuery(const ReportFilter& filter)
{
    QueryText q;
    q.add(blocks::eventBase());
    blocks::eventPeriod(q, filter);
    blocks::department(q, filter);
    blocks::eventPerson(q, filter);
    // The Order By goes last, after every condition block has added its clauses.
    q.add(QStringLiteral(" Order By 신호누적.발생일자, 신호누적.발생시각, 신호누적.사용자명"));
    return q.query();
}

std::optional<core::ReportCall> RunAccessReport(const core::ReportWindowState& window)
{
    const QString from = window.fromDate();
    const QString to = window.toDate();
    if (!periodEntered(from, to))
        return std::nullopt;
    const ListLayout layout = retireeLayout(kRetireeEvents);
    core::ReportCall call;
    call.query = accessQuery(ReportFilter::of(from, to, window.departmentEntry(), window.employeeEntry()));
    call.columnCount = layout.columns;
    call.titles = layout.titles;
    call.widths = layout.widths;
    // The call keeps a pointer to the window, so it can be used only while the window exists.
    call.window = &window;
    ExcelAccessEvents(call, kAccessReportWindow);
    return call;
}

core::ListQuery workLogQuery(const QString& from, const QString& to)
{
    return {QStringLiteral("Select 작업일자, 작업시간, 작업내용, 메모 From LogData Where 작업일자 Between ? And ? "
                           "Order By 작업일자, 작업시간, ID"),
            {from, to}};
}

QString RunWorkLogReport(const QString& from, const QString& to)
{
    if (!periodEntered(from, to))
        return QString();
    return core::ExcelListExport(workLogQuery(from, to), 4, QStringLiteral("프로그램작업내역||작업일자||작업시간||작업내용||메모"),
                                 QStringLiteral("13||11||35||60"), QStringLiteral("C@||C@||L@||L@"), QStringLiteral("가로"),
                                 100, 0, QStringLiteral("0||1||2||3"));
}

} // namespace reports
