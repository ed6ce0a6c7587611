/*
 * Writes the attendance list workbook by giving the shared list writer a row rule built on
 * listRow, a terminal-place look-up and the site code.
 */
#include "reports/AttendanceList.h"

#include "core/State.h"
#include "reports/ListWorkbook.h"

namespace reports {

namespace {

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태");

} // namespace

QString ExcelAttendanceList(const core::ReportCall& call, int lastRow)
{
    TerminalPlaces places(kObject, kProcedure);
    RowContext ctx;
    ctx.site = core::G().gSiteCode;
    ctx.place = [&places](const Field& terminal) { return places(terminal); };
    // ctx is captured by reference and lives across all records, so lastDate carries from one row
    // to the next. The check boxes are read again for each record when a window is given.
    return writeListWorkbook(call, kObject, kProcedure, lastRow, [&](const ListRecord& record) {
        // The check boxes as the window holds them at this record.
        if (call.window) {
            ctx.dateOnEveryRow = call.window->dateOnEveryRow();
            ctx.skipWithoutTimes = call.window->skipWithoutTimes();
        }
        return listRow(call.kind, record, ctx);
    });
}

// The registered writer discards the returned path.
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kList, [](const core::ReportCall& call) { ExcelAttendanceList(call); })

} // namespace reports
