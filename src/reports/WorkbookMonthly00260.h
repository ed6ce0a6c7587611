#pragma once
// The monthly per-person form of site 00260 ("Excel근태_Key00260", report kind 0 at that site):
// one sheet per person (core/xlsx/PersonSheets.h, three default sheets) laid out as a printed
// form: the title, the period, the print date, the department, the position and the name, five
// approval boxes, captions in row 9, a day row from row 10 on (the date with its weekday, the
// check-in tag and time, lateness plus early leave, the check-out tag and time, 잔업 from
// 야근시간, 심야 from 심야시간) and a summary block with the days of holiday work and absence
// and the three totals "h:m". The summary stands at rows 42 to 47, or, for a person of more than
// 32 days, two rows under the last day. The company name in the right footer; portrait at 89 %.
#include "core/ReportWriters.h"
#include "reports/ListRules.h"

#include <QString>

namespace reports {

// The position name (직책명) of a card's user: "" when no user holds the card or no position has
// the user's code. Every value bound; a failed read gives "" with *ok false.
QString GetPositionName(const QString& cardNo, bool* ok = nullptr);

// The cells of a day row that carry its rules: the check-in tag (B), lateness plus early leave
// (D: "HH:mm", or two blanks) and the check-out tag (E).
struct Day00260 {
    QString checkInTag;
    QString lateEarly; // the whole "HH:mm:ss" sum, or two blanks when it is 00:00:00
    QString checkOutTag;
};
Day00260 day00260(const ListRecord& record);

// Writes and shows the workbook; returns its path, empty when none was shown.
QString ExcelMonthly00260(const core::ReportCall& call);

} // namespace reports
