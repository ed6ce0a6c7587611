#pragma once
// A work rule: one time template (a row of 전체근무시간) as the attendance computation reads it,
// and what binding a rule for a card and day gives (the template, the problem word, the repeat
// rules).
#include <QString>

#include <optional>

class QSqlQuery;

namespace core::attendance {

// A row of 전체근무시간. The time columns are kept as stored; readers take them through
// core/TimeText.h, where a text that is no time is no time (a blank of an upgraded row, a typo):
// such a column is "not set".
struct WorkRule {
    int id = 0;
    QString workType;        // 근무형식
    int dayKind = 0;         // 평일구분: 0 weekday, 1 Saturday
    QString windowStart;     // 근태시작: opening of the attendance window
    QString windowEnd;       // 근태종료: its closing (on the next day when not after the opening)
    QString shiftStart;      // 출근시각: scheduled start of work
    QString shiftEnd;        // 퇴근시각: scheduled end of work
    QString overtime1Start;  // 야근1시작: "00:00:00" = no overtime block 1
    QString overtime2Start;  // 야근2시작: "00:00:00" = no overtime block 2
    QString overtime1Cap;    // 야근1시간_확장: "00:00:00" or no time = no cap
    QString overtime2Cap;    // 야근2시간_확장
    int checkInRepeat = 0;   // 출근중복: 0 the first check-in of a day counts, 1 the last (Null reads 0)
    int checkOutRepeat = 0;  // 퇴근중복: the same for check-outs
    QString earlyStart;      // 조출시작: a check-in before it earns early arrival
    QString earlyCap;        // 조출시간: cap of early arrival, "00:00:00" = no cap
    QString lunch;           // 점심시간: deducted from the scheduled span (no time = none)
};

// The columns of 전체근무시간 that workRuleOf reads, in its order.
inline const QString kWorkRuleColumns = QStringLiteral(
    "ID, 근무형식, 평일구분, 근태시작, 근태종료, 출근시각, 퇴근시각, 야근1시작, 야근2시작, 야근1시간_확장, "
    "야근2시간_확장, 출근중복, 퇴근중복, 조출시작, 조출시간, 점심시간");
// The template on the current row of a query that selects kWorkRuleColumns.
WorkRule workRuleOf(const QSqlQuery& q);

// The problem words of a binding.
inline const QString kNoProblem = QStringLiteral(" ");
inline const QString kNoRoster = QStringLiteral("근무편성");
inline const QString kNoTemplate = QStringLiteral("근무시간");

// What binding the work rule of a card and day gives.
struct RuleBinding {
    std::optional<WorkRule> rule;  // the bound template; none when the problem is not blank
    QString problem = kNoProblem;  // " ", "근무편성" or "근무시간"
    int checkInRepeat = 0;         // the bound template's, else as they were before the binding
    int checkOutRepeat = 0;

    bool hasProblem() const { return !problem.trimmed().isEmpty(); }
};

} // namespace core::attendance
