#pragma once
// Cell texts that the attendance workbooks share: a work day with its weekday, a time of day
// without its seconds; and the report period as the workbooks read it.
#include "core/ReportWriters.h"

#include <QDate>
#include <QString>

namespace reports {

// The weekday of a "yyyy-MM-dd" day as one letter of "일월화수목금토" (Sunday "일" to Saturday
// "토"); empty when the text is no date.
QString weekdayLetter(const QString& date);

// The day as it is given, two blanks and its weekday in brackets ("2024-01-01  [월]"); empty
// when the text is no date.
QString dateWithWeekday(const QString& date);

// A time of day shown "HH:mm" (08:05:30 gives 08:05); a value that is no time (empty, a blank)
// comes back as it is.
QString hourMinute(const QString& value);

// The window's period when the writer runs: the two boxes as they read ("yyyy-MM-dd"), the
// from-date as a date and the number of days from it to the to-date (0 when the to-date lies
// before it or either box holds no date, and without a window).
struct ReportPeriod {
    QString from, to;
    QDate first;
    int days = 0;
};
ReportPeriod reportPeriod(const core::ReportCall& call);

} // namespace reports
