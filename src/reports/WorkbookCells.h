#pragma once
// Cell texts that the attendance workbooks share: a work day with its weekday, a time of day
// without its seconds.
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

} // namespace reports
