#pragma once
// Whether a calendar day is a day off by the national calendar: a Saturday or Sunday, lunar new
// year with the days before and after it, Buddha's birthday, Chuseok with the days before and
// after it, or one of the fixed solar holidays (01-01, 03-01, 05-05, 06-06, 08-15, 10-03, 10-09,
// 12-25). No substitute days; company-wide holidays of the 전체휴일코드 table play no part.
//
// The lunar holidays are those of the day's own year, converted with the lunar calendar. For a
// year outside the calendar's table only the weekend and the fixed dates count; a text that is
// no date is no holiday.
#include <QString>

namespace core {

class Convlunar;

bool IsHolidayDate(const QString& day, const Convlunar& lunar);
// With a calendar of its own.
bool IsHolidayDate(const QString& day);

// The attendance workbooks' name for the same test (with the report window's calendar, or one of
// its own).
inline bool IsPublicHoliday(const QString& day, const Convlunar& lunar) { return IsHolidayDate(day, lunar); }
inline bool IsPublicHoliday(const QString& day) { return IsHolidayDate(day); }

} // namespace core
