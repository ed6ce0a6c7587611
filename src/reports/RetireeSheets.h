#pragma once
// The two sheets of the retiree history report, on the list-sheet frame (core/xlsx/ListSheet.h):
// the attendance sheet ("Excel_근태": one line per work day of 근태누적) and the access-event sheet
// ("Excel_누적": one line per event of 신호누적, which the door-access report prints as well). The
// call carries the query with its bound values, the caption and width texts and the window, whose
// period the page header shows as the window holds it when the header is written. Every record
// is written up to the sheet's last row; the row rules are in RetireeRules.h.
#include "core/ReportWriters.h"
#include "core/xlsx/Workbook.h"

#include <QString>

namespace reports {

// The retiree history report window's name, under which its sheets log their failures.
inline const QString kRetireeReportWindow = QStringLiteral("frm보고서_퇴직자");

// Excel_근태. Returns the path of the workbook shown, empty when none was. lastRow: the last sheet
// row the list may fill (the sheet's own; tests set less).
QString ExcelRetireeAttendance(const core::ReportCall& call, int lastRow = core::xlsx::kMaxRows);

// Excel_누적; object names the window in the error log (the retiree report or the door-access
// report). The menu names and the place of each terminal are looked up once per sheet.
QString ExcelAccessEvents(const core::ReportCall& call, const QString& object = kRetireeReportWindow,
                          int lastRow = core::xlsx::kMaxRows);

// The 메뉴이름 of a terminal's settings row (단말기환경), as stored (not trimmed); "" when the
// terminal has none. A failed query is logged under object and gives "" too.
QString GetTermMenuNames(const QString& termCode, const QString& object = kRetireeReportWindow);

} // namespace reports
