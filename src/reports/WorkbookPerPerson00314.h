#pragma once
// The per-person monthly sheet of site 00314 ("Excel근태개인별인쇄_00314", report kind 10 at that
// site): one sheet per person (core/xlsx/PersonSheets.h, three default sheets) with the month of
// the person's first day as the title in merged cells A3:F5, the person, the department and the
// place of work in rows 6 to 8, captions in row 10, a day row from row 11 on (date, weekday,
// check-in and check-out as stored, the worked time, the lateness, the day status) and the
// lateness total "h:m" two rows under the last day. The place is that of the first of the
// person's rows whose terminal has one. No page header or footer; portrait at 90 %, A7 selected.
#include "core/ReportWriters.h"

#include <QString>

namespace reports {

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelPerPerson00314(const core::ReportCall& call);

} // namespace reports
