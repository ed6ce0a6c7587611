#pragma once
// The per-person sheet of site 80004 ("Excel근태개인별인쇄_100", report kind 10 at that site):
// one sheet per person (core/xlsx/PersonSheets.h, three default sheets) with the title in
// merged cells A3:F5, the department and the period in row 6, captions in row 7, a day row from
// row 8 on (the date with its weekday, check-in and check-out with their tags, the worked time,
// the day's 야근시간 under the caption "초과근무", the day status), then the 야근 total "h:m"
// and a line with the print time and the company name. No page header or footer; portrait at
// 97 %.
#include "core/ReportWriters.h"

#include <QString>

namespace reports {

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelPerPerson80004(const core::ReportCall& call);

} // namespace reports
