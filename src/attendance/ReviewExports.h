#pragma once
// The review windows' Excel buttons: each takes a snapshot of what its window lists (rows in
// their present order, captions, the period boxes as they stand), builds the workbook from it
// (ReviewWorkbooks.h) and hands it to the operator. The window is disabled from the snapshot to
// the hand-over, so nothing can query, sort or close it meanwhile; a workbook that cannot be
// written or opened is reported and leaves the window as it was.
#include "attendance/ReviewList.h"
#include "attendance/ReviewWorkbooks.h"

namespace attendance {

class DayCorrectionWindow;
class PersonCorrectionWindow;
class ResultListWindow;
class SettlementWindow;

// The list's rows as they stand, every column of 근태누적 by Col.
QVector<AttendanceRow> snapshotRows(const AttendanceList& list);
// The caption of the column that shows a field ("" when none does).
QString captionOf(const QList<ReviewColumn>& columns, const QString& field);

void ExportResultListWorkbook(ResultListWindow& window);
void ExportCorrectionList(PersonCorrectionWindow& window);
void ExportDayCorrectionWorkbook(DayCorrectionWindow& window);
void ExportSettlementWorkbook(SettlementWindow& window);

} // namespace attendance
