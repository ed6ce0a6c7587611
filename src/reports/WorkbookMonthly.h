#pragma once
// The monthly day-by-person matrix ("Excel근태월별인쇄", report kind 11 "월별 근태현황"): one
// sheet, one column per day of the window's period (captions "M/d", B onwards, past Z as AA,
// AB, ...), two merged rows per person with the check-in times "HH:mm" in the upper row and the
// check-out times in the lower, on the list-sheet frame; landscape at 70 %.
#include "core/ReportWriters.h"

#include <QString>

namespace reports {

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelMonthlyMatrix(const core::ReportCall& call);

} // namespace reports
