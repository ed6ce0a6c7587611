#pragma once
// The daily attendance computation (ComputeDailyAttendance) without its window: from the punches
// of a period to one attendance row per card and work day, then the absent days, the daily
// totals and the saved corrections, and the rows of the window's problem list.
//
// The computation works in memory and writes at its end, in one short transaction: the period's
// old rows are deleted, the new ones inserted, and the rows it changed of the day before and
// the day after the period are updated. Nothing is written until then, so a cancelled or failed
// run leaves the table as it was; and no transaction is open while the window gets control
// (the terminal links store punches on the same connection meanwhile).
//
// Its rows are those of the pass that looks each punch's row up in the table and inserts or
// updates it, in card, date and time order, then completes the rows one by one; the rules come
// from core/attendance (RuleLookup, the check-in and check-out steps, the scheduled values).
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <functional>

namespace attendance {

// The editions "QELM" and "Orlev_Comp": a closing date, the correction window as the follow-up,
// the saved corrections always put back.
bool qelmEdition();

// A row of the window's problem list.
struct ProblemRow {
    int number = 0;  // 순번
    QString day;     // 일  자
    QString time;    // 시  간
    QString card;    // 카드번호
    QString name;    // 사용자명
    QString remark;  // 비    고
};

// The list keeps at most this many rows; the oldest goes for each new one.
inline constexpr int kMaxProblemRows = 32767;

struct ComputationRequest {
    QString from, to;          // the period, "yyyy-MM-dd"
    bool autoCheckIn = false;  // "출근 자동설정": a missing check-in from the schedule
    bool autoCheckOut = false; // "퇴근 자동설정": a missing check-out from the schedule
};

// What the window gives the computation.
struct ComputationCallbacks {
    // Bar 0 follows the punches, bar 1 the absence fill and the daily totals.
    std::function<void(int bar, int value, int maximum)> progress;
    // Hands control to the window (it repaints, the operator may press "종료") and tells whether
    // a cancel has been asked for since.
    std::function<bool()> yieldAndCheckCancel;
};

struct ComputationResult {
    enum class Outcome {
        Done,      // rows written
        NoEvents,  // the period has no punch: the message was shown, nothing changed
        Cancelled, // the operator cancelled: nothing changed
        Failed,    // a read or the write failed: the message was shown, nothing changed
    };
    Outcome outcome = Outcome::Failed;
    QVector<ProblemRow> problems; // the list's rows, oldest first, numbered as the list shows them
    int events = 0;               // punches read
    int rows = 0;                 // rows of the period written
    QString error;
};

class DailyAttendance {
public:
    // On the main connection with the program's settings.
    DailyAttendance();
    explicit DailyAttendance(const QSqlDatabase& db);

    ComputationResult run(const ComputationRequest& request, const ComputationCallbacks& callbacks = {});

    // Whether the saved corrections are put back after a computation: always in the editions
    // "QELM" and "Orlev_Comp", elsewhere when gKeepCorrections is 1.
    static bool reappliesCorrections();
    // Site "00515" completes every missing punch: the window's two automatic boxes stay ticked.
    static bool ticksAutoBoxes();

private:
    QSqlDatabase db_;
};

} // namespace attendance
