#pragma once
// The upload workbook of site 00314 ("Excel근태개인별인쇄_00314_2", called by the site export of
// the report window's "다운로드" button): one sheet "파일업로드" with a row per person (전화번호,
// captioned "학번") and work day: the month, the number, the date (a date value), the weekday,
// check-in and check-out (time values), the work time by the weekday rules, the time recognised
// inside the 09:00 to 18:00 day and the lateness; after each Friday row the total of the
// person's week. The query is ordered by 전화번호, then by date.
#include "core/ReportWriters.h"
#include "reports/ListRules.h"

#include <QString>

namespace reports {

// The two computed times of a row, "HH:mm" or empty.
struct UploadTimes {
    QString work;       // 근무시간 (G): Monday to Friday only
    QString recognised; // 인정시간 (H): every day that is no company holiday
};

// The times of a day from its stored 출근일자, 출근시각 and 퇴근시각; companyHoliday tells
// whether the day is in 전체휴일코드 (only a Monday-to-Friday day can be). A check-out earlier
// than the check-in (as text) lies on the next day.
//
// Work time: a company holiday counts 08:00; otherwise a check-in in the noon hour counts from
// 13:00, a check-out in the noon hour at 12:00 and one in the 18 o'clock hour at 18:00, nothing
// before 06:00 counts, one meal hour is taken off a day from the morning into the afternoon, two
// from the morning into the evening, one from the afternoon into the evening; at most 12:00.
// Recognised time: from 09:00 at the earliest to 18:00 at the latest of the check-in's own day
// (a check-out on a later day counts as 18:00 of the check-in's day), one hour less for a day
// from the morning into the afternoon. A span of zero or less is 00:00.
UploadTimes uploadTimes(const Field& workDate, const Field& checkIn, const Field& checkOut, bool companyHoliday);

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelUpload00314(const core::ReportCall& call);

} // namespace reports
