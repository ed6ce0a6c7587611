/*
 * A period report window that sizes itself and sets a default period from today's date and the
 * site flags. On run, it writes the work-log report for that period and keeps the returned
 * workbook path.
 */
#include "reports/WorkLogReportWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "reports/AccessLogReports.h"
#include "ui/Widgets.h"

namespace reports {

WorkLogReportWindow::WorkLogReportWindow(QWidget* parent)
    : PeriodReportWindow(kWorkLogReportWindow, QStringLiteral("프로그램 작업내역 출력"), SiteFlags::current(), parent)
{
    resize(ui::twipsToPixels(5400), ui::twipsToPixels(1800));
    addPeriodRow();
    finishLayout();
    setPeriod(defaultPeriod(core::now().date(), SiteFlags::current()));
}

void WorkLogReportWindow::run() { lastWorkbook_ = RunWorkLogReport(fromDate(), toDate()); }

} // namespace reports

CHRONAL_REGISTER_WINDOW(reports::WorkLogReportWindow, "frm보고서_Log")
