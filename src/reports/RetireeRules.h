#pragma once
// The row rules of the retiree sheets and the door-access sheet, as pure functions of the record:
// the attendance sheet ("Excel_근태": check-in and check-out with their marks, the worked time or
// the day's absence or holiday text) and the access-event sheet ("Excel_누적": the event's time,
// its signal code with a status label, the terminal's place). Stored values are read as the list
// rules read them (ListRules.h): "is a time" is core's time-text rule.
#include "reports/ListRules.h"

#include <QString>

#include <functional>
#include <optional>

namespace reports {

// The attendance sheet: columns 출근일자 (only on the first line of a date), 사용자명, 출근시각 and
// 퇴근시각 with their marks, 근무시간. Report kind 0 lists every record; any other kind lists none.
// ctx.lastDate is the date last written in column A.
std::optional<ListRow> retireeAttendanceRow(int kind, const ListRecord& record, RowContext& ctx);

// The status label of a signal code: " [원격__Open]", " [Exit_Btn_1]" and " [Exit_Btn_2]" for the
// trimmed codes "40", "41" and "51"; for a code N, " [" + the 10 bytes of the terminal's menu
// names (메뉴이름, CP949) that begin at byte N × 10 + 1 + "]" (fewer, or none, where the names
// end first); " [" + 10 blanks + "]" when the terminal has no menu names, or when the code is no
// decimal number. menuNames is asked only for a code without a fixed label.
QString signalStatusLabel(const QString& code, const std::function<QString()>& menuNames);

// The access-event sheet: columns 발생일자 (only on the first line of a date), 사용자명, 발생시각,
// the trimmed 신호코드 followed by its status label, and the terminal's place (ctx.place).
// menuNames gives a terminal's 메뉴이름 ("" without a settings row).
ListRow accessEventRow(const ListRecord& record, RowContext& ctx,
                       const std::function<QString(const Field& terminal)>& menuNames);

} // namespace reports
