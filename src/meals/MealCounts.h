#pragma once
// The meal count of a period: every punch of a meal terminal (단말기용도 0) in 신호누적 is matched
// by its time of day against that terminal's meal codes; a match is one meal of 식사누적 with
// the kind and price of the code, a punch without a match is only listed.
//
// A run computes first and writes after: the punches are read and matched (the list rows and
// the progress come meanwhile), then the period's earlier meals are deleted and the new ones
// inserted in one short transaction, with nothing between that could wait for the operator.
// A failure anywhere leaves the period's earlier meals as they were.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace meals {

inline const QString kMealCountWindow = QStringLiteral("frm식수관리");
inline const QString kMealResultsWindow = QStringLiteral("frm식수결과");
inline const QString kCheckTitle = QStringLiteral("자료확인");
inline const QString kNoBaseDataText =
    QStringLiteral("단말기정보 또는 사용자등록자료가 없습니다. 등록된 자료를 확인하십시오.");
inline const QString kNoPunchText = QStringLiteral("식수작업에 필요한 자료가 존재하지 않습니다.");
inline const QString kComputeTitle = QStringLiteral("식수자료 생성");
inline const QString kComputeFailedText =
    QStringLiteral("식수자료를 생성하는 중 오류가 발생되었습니다. 이 기간의 식수자료는 작업 전 그대로입니다.");
inline const QString kNoPeriodText = QStringLiteral("시작일자와 종료일자를 입력하십시오.");
inline const QString kUnmatchedRemark = QStringLiteral(" 식사코드 미등록");

// One row of the run's list: 순번, 일자, 시간, 카드번호, 사용자명, 비고.
struct MealCountRow {
    QString number;
    QString date;
    QString time;
    QString card;
    QString name;
    QString remark; // the meal kind, three blanks and its price; or " 식사코드 미등록"
};

// What a window shows of a run; every call is optional.
class MealCountView {
public:
    virtual ~MealCountView() = default;
    // Punches were found: the bar's maximum is punches and its value 0, the label "0 %", the
    // list cut back to its header row.
    virtual void startRun(int punches) { (void)punches; }
    // One punch processed: the bar's value and the label's text.
    virtual void showProgress(int value, const QString& label)
    {
        (void)value;
        (void)label;
    }
    // Every punch processed: the list's rows (the last one becomes current). Comes before the
    // meals are written.
    virtual void showRows(const QVector<MealCountRow>& rows) { (void)rows; }
};

class MealCounter {
public:
    enum class Outcome {
        Counted, // the period holds its new meals; the results view comes next
        NoPunch, // no punch of a meal terminal: the period's meals deleted, the message shown
        Failed,  // nothing changed; the failure logged and the message shown
        Invalid, // a date of the period is missing: nothing done, the message shown
    };

    // "식수내역"; "식수계산" in the QELM and Orlev editions.
    static QString caption(const QString& edition);
    // The window may stay open: a terminal and a user are registered. Otherwise shows why.
    static bool presenceCheck();
    // The period a window opens with: start one month back with gMonthRange set, else
    // yesterday; end yesterday.
    static QDate defaultStart(const QDate& today, bool monthRange);
    static QDate defaultEnd(const QDate& today);
    // The end date after the start date was changed and left.
    static QDate endAfterStartChange(const QDate& start, bool monthRange);
    // Both dates of the period are entered; otherwise shows what is missing.
    static bool periodEntered(const QDate& start, const QDate& end);
    // The question before a run; true for Yes.
    static bool confirm(const QDate& start, const QDate& end);
    // "33 %" for value 1 of 3.
    static QString progressLabel(int value, int maximum);

    // The run over the period (dates as the boxes hold them).
    Outcome ComputeMealCounts(const QDate& start, const QDate& end, MealCountView* view = nullptr);

    // The list of the last run that found punches, one row per punch in card, date and time
    // order.
    const QVector<MealCountRow>& rows() const { return rows_; }
    // Meals the last run stored.
    int mealCount() const { return meals_; }

private:
    QVector<MealCountRow> rows_;
    int meals_ = 0;
};

} // namespace meals
