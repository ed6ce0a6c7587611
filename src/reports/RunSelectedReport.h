#pragma once
// The "엑셀" button of the attendance report window: the selected report kind, the period, the
// department and the person become the kind's query, which goes with the kind's list layout to
// the writer that the kind and the site choose (core/ReportWriters.h).
#include "core/ReportWriters.h"

#include <QString>

#include <optional>

namespace reports {

// Report kinds, the index of the window's option buttons.
enum ReportKind : qint16 {
    kDailyList = 0,     // 출.퇴근현황
    kCheckInList = 1,   // 출근현황
    kCheckOutList = 2,  // 퇴근현황
    kLateList = 3,      // 지각현황
    kEarlyLeaveList = 4,// 조퇴현황
    kAbsenceList = 5,   // 결근현황
    kDayOffWorkList = 6,// 특근현황
    kOvertimeList = 7,  // 연장근무현황
    kGoingOutList = 8,  // 외출현황
    kReturnList = 9,    // 외출복귀현황
    kPerPersonI = 10,   // 개인별 근태현황 I
    kMonthlyMatrix = 11,// 월별 근태현황
    kPerPersonII = 12,  // 개인별 근태현황 II
    kRoomExits = 13,    // 입출입 시간 현황 (site 00544)
};
constexpr int kReportKinds = 14;

// The list layout of a kind of the list report: the title and captions, the widths, the count.
struct ListLayout {
    QString titles;
    QString widths;
    int columns = 0;
};
// Kinds 0 to 9; any other kind gives an empty layout.
ListLayout listLayout(int kind);

// The last day of a one-month period from a start date: the date one calendar month later (the
// month's last day where that day does not exist) less one day, as "yyyy-MM-dd"; empty when from
// is no date.
QString oneMonthEnd(const QString& from);

inline const QString kMonthLimitTitle = QStringLiteral("작업범위 오류");
// The refusal of a monthly report longer than a month.
QString monthLimitText();
// The refusal of a period box without a date.
inline const QString kNoPeriodText = QStringLiteral("작업범위를 확인하십시오. 일자를 입력후 다시 작업을 수행하시기 바랍니다.");
// True when both period boxes hold a date ("yyyy-MM-dd"); otherwise shows that refusal (titled
// kMonthLimitTitle) and gives false. The other report windows refuse alike.
bool periodEntered(const QString& from, const QString& to);

// Builds the query of the kind from the window and calls the kind's writer through the table.
// Returns the call handed to the writer (the kind and query the window keeps), or nothing when no
// writer was called: no kind selected (kind < 0), a period box without a date, or the month limit
// of kind 11 (each refusal shown).
std::optional<core::ReportCall> RunSelectedReport(int kind, const core::ReportWindowState& window,
                                                  const core::ReportWriters& writers = core::reportWriters());

} // namespace reports
