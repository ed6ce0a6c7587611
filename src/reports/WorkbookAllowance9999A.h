#pragma once
// The monthly allowance sheet of site 9999A ("Excel_9999A", report kind 11 at that site): one
// sheet with a column per date of the window's period (captions the day of the month, from C)
// and four rows per person (심야, 연장, 휴일, 계): each day's night work and overtime in hours
// counted by half hours, the person's subtotals, the totals after the deduction in hours
// (EMail) and the allowances at the hourly rate (비고): night work twice the rate, overtime
// one and a half times, less the deduction. Under the last person the allowance totals of all
// persons; the columns of company holidays (전체휴일코드) shaded. Landscape at 75 %.
#include "core/ReportWriters.h"
#include "reports/ListRules.h"

#include <QString>

#include <optional>

namespace reports {

// A number read from the beginning of a text as the sheet reads a rate or a deduction: blanks
// are ignored, a sign and a decimal part are taken, and digits grouped by thousands separators
// ("10,000") read as one number; reading stops at the first character that cannot continue it.
// Nothing when the text begins with no number.
std::optional<double> leadingNumber(const QString& text);
// The same as a whole number, halves to the even one; 0 when the text begins with no number.
// Kept within ±10^12, which no rate or deduction reaches.
qint64 wholeNumberOf(const QString& text);

// A duration counted by half hours, in tenths of an hour: hours × 10, and 5 more when the
// minutes are 30 or more; nothing when the value is no time.
std::optional<qint64> halfHourTenths(const Field& value);
// Tenths of an hour as the sheet shows them: "1.5", "0.0", "-2.0".
QString tenthsText(qint64 tenths);

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelAllowance9999A(const core::ReportCall& call);

} // namespace reports
