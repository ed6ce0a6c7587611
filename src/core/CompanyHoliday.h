#pragma once
// Whether a working day is a company holiday: a day from Monday to Friday entered in the
// company-wide holiday table 전체휴일코드 (key 휴일일자, "yyyy-MM-dd"). A company holiday that
// falls on a Saturday or a Sunday is none (the weekend already is a day off; the public-holiday
// test, PublicHoliday.h, tells weekends apart). Beside the public-holiday test, which never
// reads the table.
#include <QString>

namespace core {

// The day as "yyyy-MM-dd", bound to the query as it stands (the table holds that form). A text
// that is no date is no company holiday. When the table cannot be read the result is false and
// *ok false, so that the caller can log the failure and go on.
bool IsCompanyHoliday(const QString& day, bool* ok = nullptr);

} // namespace core
