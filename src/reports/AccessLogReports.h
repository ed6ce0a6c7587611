#pragma once
// The door-access report (frm보고서출입) and the program work-log report (frm보고서_Log) without
// widgets. The door-access report prints the events (신호누적) of the period, of a department and
// a person as the attendance report window chooses them, on the access-event sheet
// (RetireeSheets.h, title "출 입 현 황"). The work-log report prints the work-log rows (LogData)
// of the period through the Excel list printer.
#include "core/ReportWriters.h"
#include "reports/ReportQueries.h"

#include <QString>

#include <optional>

namespace reports {

inline const QString kAccessReportWindow = QStringLiteral("frm보고서출입");
inline const QString kWorkLogReportWindow = QStringLiteral("frm보고서_Log");

// The events of every user of the filter's period, department and person, by date and time.
core::ListQuery accessQuery(const ReportFilter& filter);

// The run button of the door-access report: the period boxes must hold dates (else the refusal is
// shown and nothing is called); returns the call handed to the sheet.
std::optional<core::ReportCall> RunAccessReport(const core::ReportWindowState& window);

// The work-log rows dated within the period, in the order they were written.
core::ListQuery workLogQuery(const QString& from, const QString& to);

// The run button of the work-log report: the period boxes must hold dates (else the refusal is
// shown); returns the path of the workbook shown, empty when none was.
QString RunWorkLogReport(const QString& from, const QString& to);

} // namespace reports
