/*
 * Sets up the door-access report window on the shared period-report base and runs the access
 * report on request, keeping the returned call for lastReport.
 */
#include "reports/AccessReportWindow.h"

#include "core/Clock.h"
#include "core/WindowRegistry.h"
#include "reports/AccessLogReports.h"
#include "ui/Widgets.h"

namespace reports {

AccessReportWindow::AccessReportWindow(QWidget* parent)
    : PeriodReportWindow(kAccessReportWindow, QStringLiteral("출입정보 출력"), SiteFlags::current(), parent)
{
    resize(ui::twipsToPixels(5400), ui::twipsToPixels(3000));
    addPeriodRow();
    addListRows();
    finishLayout();
    // The default period is set after the layout is finished and follows today's date and the site
    // flags.
    setPeriod(defaultPeriod(core::now().date(), SiteFlags::current()));
}

void AccessReportWindow::run() { lastReport_ = RunAccessReport(*this); }

} // namespace reports

CHRONAL_REGISTER_WINDOW(reports::AccessReportWindow, "frm보고서출입")
