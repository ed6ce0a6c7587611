#pragma once
// The per-person attendance workbook ("Excel근태개인별인쇄", report kinds 10 "개인별 근태현황 I"
// and 12 "개인별 근태현황 II"): one sheet per person (core/xlsx/PersonSheets.h) on the list-sheet
// frame, one row per work day with the day's weekday, check-in and check-out (tagged in kind
// 10), the worked time and the day's remark; kind 12 adds lateness, early leave, the two
// overtime blocks and, when the early-arrival setting (gEarlyArrival) is on, early arrival.
#include "core/ReportWriters.h"
#include "reports/ListRules.h"
#include "reports/RunSelectedReport.h"

#include <QList>
#include <QString>

namespace reports {

// A user name fit to be a sheet's key: every "/", "?", "*", "[" and "]" removed; every other
// character stays and the name is not shortened (the sheet's own naming makes the rest valid).
QString CleanSheetName(const QString& name);

// The captions ("title||caption 1||...") and nominal widths of the kind's sheets: kind 10 A to E;
// kind 12 A to I, or A to J with "조출시간" in E when gEarlyArrival is not 0 (its caption and
// width only when it is 1).
ListLayout perPersonLayout(int kind, int earlyArrival);

// The cells of one work day, from column A, with their alignments.
QList<ListCell> perPersonRow(int kind, int earlyArrival, const ListRecord& record);

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelPerPersonWorkbook(const core::ReportCall& call);

} // namespace reports
