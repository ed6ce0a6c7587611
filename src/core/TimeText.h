#pragma once
// Times of day, dates and moments as the attendance tables hold them, and the minute arithmetic
// that every attendance figure is made of. Every reader of the rule tables and the attendance
// record goes through here, so that all of them take a time the same way.
//
//   time    "HH:mm:ss", or "HH:mm" read as "HH:mm:00"; two-digit fields, hours 00-23, minutes
//           and seconds 00-59; blanks around it are ignored (fixed-width columns come back
//           padded). A single blank, an empty text, a Null and every other form are no time.
//   date    "yyyy-MM-dd" of a day that exists (blanks around it ignored in the same way).
//   moment  a date, one blank and a time: "yyyy-MM-dd HH:mm:ss".
//
// What this file returns is always the full form ("HH:mm:ss", "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss"): in that form the text order is the order in time, so callers compare
// the texts directly.
//
// Durations are written the way the attendance record stores them: the time of day that lies
// that many minutes after 00:00:00 (95 minutes is "01:35:00"; 24 hours or more keep only the
// time of day, and a negative count wraps back from midnight).
#include <QDate>
#include <QString>

namespace core {

bool isTimeText(const QString& text);
bool isDateText(const QString& text);
bool isMomentText(const QString& text);

// The full form of a time, date or moment, or an empty text when the text is none.
QString timeText(const QString& text);
QString dateText(const QString& text);
QString momentText(const QString& text);

// A date text as a date (invalid when the text is no date).
QDate dateOf(const QString& text);
// Seconds from 00:00:00 to a time (0 to 86,399), or -1 when the text is no time.
int secondsOfDay(const QString& text);

// Whole minutes from one time (or moment) to another: the seconds of both are dropped first,
// so 08:59:59 -> 09:00:00 is 1 and 09:00:00 -> 09:00:59 is 0. Moments count across dates. The
// result is negative when `to` lies before `from`. Texts that are no time (moment) count as 0.
qint64 minutesBetweenTimes(const QString& from, const QString& to);
qint64 minutesBetweenMoments(const QString& from, const QString& to);

// R(m, u): m rounded down to a whole multiple of the unit u, toward minus infinity
// (floor(m / u) * u). A unit below 1 counts as 1.
qint64 roundDownToUnit(qint64 minutes, int unit);

// The duration text of m minutes: the time of day m minutes after 00:00:00, wrapping both ways.
QString durationText(qint64 minutes);
// durationText(roundDownToUnit(m, u)): a measure as the attendance record stores it.
QString measureText(qint64 minutes, int unit);

// The cap rule of the overtime blocks: a cap applies by its hours and minutes ("HH:mm") and only
// when that is after "00:00"; a value whose "HH:mm" is at or after it becomes the cap's "HH:mm"
// followed by ":00". A cap that is no time ("" or " ") never applies; the value comes back as
// it was given.
QString capDuration(const QString& value, const QString& cap);

// The time of day `minutes` after (before, when negative) a time, "HH:mm:ss", wrapping at
// midnight; an empty text when the time is none.
QString addMinutesToTime(const QString& time, qint64 minutes);

// The date `days` calendar days after (before) a date, "yyyy-MM-dd"; an empty text when the
// text is no date.
QString addDaysToDate(const QString& date, int days);
inline QString dayBefore(const QString& date) { return addDaysToDate(date, -1); }
inline QString dayAfter(const QString& date) { return addDaysToDate(date, 1); }

// A date and a time joined into a moment, or an empty text when either is none.
QString joinMoment(const QString& date, const QString& time);

} // namespace core
