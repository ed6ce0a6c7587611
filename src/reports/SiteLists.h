#pragma once
// The check-in and check-out lists (report kind 0) of two sites, in their own forms, on the
// list-sheet frame (core/xlsx/ListSheet.h):
//
//   Excel근태_00292  a running number per day, the day on its first row, department, name, the
//                   two punches, the worked time "HH:mm" and the time beyond nine hours; a day
//                   without a punch shows its status ("결근" as "휴무"). Landscape.
//   Excel근태_00314  a month title over A1:C1, the captions in row 3, the day on its first row,
//                   the terminal's place where the terminal changes, the punches, the worked
//                   time, the lateness "HH:mm" and the day status. No page header; landscape.
//
// Both read the query's rows in its order (by day) and write every row up to the sheet's last.
#include "core/ReportWriters.h"
#include "core/xlsx/Workbook.h"

#include <QString>

namespace reports {

// The time beyond nine hours of a worked time "HH:mm": hours less nine, two digits, and the
// minutes, where the worked time is later than "09:00" (compared as text); otherwise " ".
QString beyondNineHours(const QString& worked);

// Each returns the path of the workbook shown, empty when none was. lastRow: the last sheet row
// the list may fill (tests set less).
QString ExcelList00292(const core::ReportCall& call, int lastRow = core::xlsx::kMaxRows);
QString ExcelList00314(const core::ReportCall& call, int lastRow = core::xlsx::kMaxRows);

} // namespace reports
