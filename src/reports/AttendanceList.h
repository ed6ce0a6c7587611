#pragma once
// The attendance list workbook ("Excel근태", report kinds 0 to 9): the caption row of the kind's
// layout, one row per record that the kind's row rule lists (ListRules.h), the data block and the
// page set-up with the window's period, on the list-sheet frame (core/xlsx/ListSheet.h). Every
// record is written up to the sheet's last row; the check boxes are read again for every record
// and the period when the page header is written, as the window holds them then.
#include "core/ReportWriters.h"
#include "core/xlsx/Workbook.h"

#include <QString>

namespace reports {

// Returns the path of the workbook shown, empty when none was. lastRow: the last sheet row the
// list may fill (the sheet's own; tests set less).
QString ExcelAttendanceList(const core::ReportCall& call, int lastRow = core::xlsx::kMaxRows);

} // namespace reports
