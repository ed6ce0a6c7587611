/*
 * Runs a meal count for a period in three stages. First, readPunches and readCodes fill local
 * containers from the main connection. Next, the loop in ComputeMealCounts matches each punch
 * against its terminal's codes, building the list rows and reporting progress to the optional view
 * as it goes. Last, writeMeals replaces the period's stored meals inside one transaction. Each
 * Meal holds pointers into the punch vector and the code table, so both are locals of the same
 * call and neither is changed once matching starts.
 */
#include "meals/MealCounts.h"

#include "core/Checks.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/db/Sql.h"
#include "meals/Amounts.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace meals {

namespace {

// Both the punch query and the delete bind the period's ends in this text form, and the confirm
// question shows them the same way.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The punches of the meal terminals in the period, in card, date and time order. A punch is
// read once even where 단말기정보 lists its terminal twice.
const QString kPunchSql =
    QStringLiteral("Select 발생일자, 발생시각, 단말기코드, 카드번호, 사용자명 From 신호누적 "
                   "Where 단말기코드 In (Select 단말기코드 From 단말기정보 Where 단말기용도 = ?) "
                   "And 발생일자 Between ? And ? Order By 카드번호, 발생일자, 발생시각, ID");
// Ordering by ID puts each terminal's codes in its vector lowest ID first, because readCodes
// appends them in the order they are read.
const QString kCodeSql =
    QStringLiteral("Select 단말기코드, 식사구분, 시작시간, 종료시간, 금액 From 식사코드 Order By ID");
// Bound with the same two dates as the punch query, so a run replaces the stored meals of exactly
// the days it read.
const QString kDeleteSql = QStringLiteral("Delete From 식사누적 Where 발생일자 Between ? And ?");
const QString kInsertSql = QStringLiteral("Insert Into 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, "
                                          "식사구분, 사용금액) Values (?, ?, ?, ?, ?, ?, ?)");

// Every field is read with toString, so a null column becomes an empty string; time is later
// compared as text by Code::covers.
struct Punch {
    QString date;
    QString time;
    QString term;
    QString card;
    QString name;
};

// One meal code of a terminal. A time compares as text with both ends included, so a window
// whose start is later than its end matches nothing; a missing end matches nothing either.
struct Code {
    QString kind;
    QString start;
    QString end;
    bool bounded = false; // both ends stored
    QVariant price;

    // With start "11:00" and end "13:30", both "12:15" and "13:30" match; a window from "23:00" to
    // "01:00" matches no time, because no text is both at least the start and at most the end.
    bool covers(const QString& time) const { return bounded && start <= time && time <= end; }
};

// Each terminal's codes, the lowest ID first: the first code that covers a time wins.
using CodeTable = QHash<QString, QVector<Code>>;

// Points into the punches and codes of the running ComputeMealCounts, so a Meal is usable only
// while those locals live and stay unchanged.
struct Meal {
    const Punch* punch;
    const Code* code;
};

// Groups the codes by terminal in ID order. A code with either time null keeps bounded false, so
// it is stored but never matches. Returns false with the error text when the query fails.
bool readCodes(CodeTable* codes, QString* error)
{
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!core::db::exec(q, kCodeSql, {}, error))
        return false;
    while (q.next()) {
        const bool bounded = !q.value(2).isNull() && !q.value(3).isNull();
        (*codes)[q.value(0).toString()].append(
            {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), bounded, q.value(4)});
    }
    return true;
}

bool readPunches(const QString& start, const QString& end, QVector<Punch>* punches, QString* error)
{
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // The bound 0 selects the meal terminals by 단말기용도; start and end bound the period at both
    // ends.
    if (!core::db::exec(q, kPunchSql, {0, start, end}, error))
        return false;
    while (q.next())
        punches->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()});
    return true;
}

// The period's earlier meals go and its new ones come in one transaction.
bool writeMeals(const QString& start, const QString& end, const QVector<Meal>& meals, QString* error)
{
    // Each early return below leaves the transaction without commit; only the commit at the end
    // keeps the delete and the inserts.
    const QSqlDatabase db = core::mainConn();
    core::db::Transaction t(db);
    if (!t.started()) {
        *error = db.lastError().text();
        return false;
    }
    if (!core::db::exec(db, kDeleteSql, {start, end}, error))
        return false;
    // Prepared once and bound again for each meal, instead of sending the statement text per row.
    QSqlQuery insert(db);
    if (!insert.prepare(kInsertSql)) {
        *error = insert.lastError().text();
        return false;
    }
    // Binding follows the column list of kInsertSql: the punch's five fields first, then the
    // matched code's kind and price.
    for (const Meal& m : meals) {
        insert.bindValue(0, m.punch->date);
        insert.bindValue(1, m.punch->time);
        insert.bindValue(2, m.punch->term);
        insert.bindValue(3, m.punch->card);
        insert.bindValue(4, m.punch->name);
        insert.bindValue(5, m.code->kind);
        insert.bindValue(6, m.code->price);
        if (!insert.exec()) {
            *error = insert.lastError().text();
            return false;
        }
    }
    return t.commit(error);
}

// Shared by every failure of a run: it logs the error under this window's name, shows one message,
// and returns Failed so the caller can return its result directly.
MealCounter::Outcome failed(const QString& error)
{
    core::WriteErrLog(kMealCountWindow, QStringLiteral("ComputeMealCounts"), core::kUnnumberedError, error);
    core::showCritical(kComputeFailedText, kComputeTitle);
    return MealCounter::Outcome::Failed;
}

} // namespace

QString MealCounter::caption(const QString& edition)
{
    // Only the two edition names tested here get 식수계산; any other name, an empty one included, gets
    // 식수내역.
    return edition == QLatin1String("QELM") || edition == QLatin1String("Orlev_Comp") ? QStringLiteral("식수계산")
                                                                                      : QStringLiteral("식수내역");
}

bool MealCounter::presenceCheck()
{
    // Both checks must pass; && skips the user-card check when no terminal is registered.
    if (core::ChkTermAdd() && core::ChkUserCardAdd())
        return true;
    core::showCritical(kNoBaseDataText, kCheckTitle);
    return false;
}

QDate MealCounter::defaultStart(const QDate& today, bool monthRange)
{
    // addMonths clamps the day to the target month's length, so a 31st becomes the previous
    // month's last day when that month is shorter; without monthRange the period starts yesterday.
    return monthRange ? today.addMonths(-1) : today.addDays(-1);
}

QDate MealCounter::defaultEnd(const QDate& today) { return today.addDays(-1); }

QDate MealCounter::endAfterStartChange(const QDate& start, bool monthRange)
{
    // With monthRange, a start on the 1st ends on that month's last day, and a start on the 10th
    // ends on the 9th of the next month; without it the period is the single start day.
    return monthRange ? start.addMonths(1).addDays(-1) : start;
}

bool MealCounter::periodEntered(const QDate& start, const QDate& end)
{
    if (start.isValid() && end.isValid())
        return true;
    core::showCritical(kNoPeriodText, kCheckTitle);
    return false;
}

bool MealCounter::confirm(const QDate& start, const QDate& end)
{
    return core::askYesNo(start.toString(kDateFormat) + QLatin1Char('~') + end.toString(kDateFormat)
                              + QStringLiteral("일 식수자료를 생성하시겠습니까?"),
                          kComputeTitle);
}

QString MealCounter::progressLabel(int value, int maximum)
{
    // Int(value / maximum * 100 + 0.5), worked in whole numbers.
    const qint64 percent = maximum > 0 ? (qint64(value) * 200 + maximum) / (qint64(maximum) * 2) : 0;
    return QString::number(percent) + QStringLiteral(" %");
}

MealCounter::Outcome MealCounter::ComputeMealCounts(const QDate& startDate, const QDate& endDate, MealCountView* view)
{
    if (!periodEntered(startDate, endDate))
        return Outcome::Invalid;
    const QString start = startDate.toString(kDateFormat);
    const QString end = endDate.toString(kDateFormat);
    // Zeroed before any query, so every outcome except Counted reports no stored meals, while
    // rows_ keeps the last list until this run passes the empty check.
    meals_ = 0;

    QVector<Punch> punches;
    CodeTable codes;
    QString error;
    // The punches are read first, and a failed read skips the codes; either failure returns before
    // anything is deleted.
    if (!readPunches(start, end, &punches, &error) || !readCodes(&codes, &error))
        return failed(error);

    // With no punches, the period's stored meals are deleted by one statement and no view call is
    // made, so the bar and the list keep their earlier state.
    if (punches.isEmpty()) {
        if (!core::db::exec(core::mainConn(), kDeleteSql, {start, end}, &error))
            return failed(error);
        core::showCritical(kNoPunchText, kCheckTitle);
        return Outcome::NoPunch;
    }

    const int total = int(punches.size());
    if (view)
        view->startRun(total);
    rows_.clear();
    rows_.reserve(total);
    QVector<Meal> meals;
    meals.reserve(total);
    // Terminals without codes get this empty vector, so their punches stay unmatched.
    const QVector<Code> none;
    for (const Punch& p : punches) {
        // The 1-based number of this punch, taken from rows_, which grows by one per punch; it
        // drives both the progress bar and the list's first column.
        const int value = int(rows_.size()) + 1;
        if (view)
            view->showProgress(value, progressLabel(value, total));

        const auto found = codes.constFind(p.term);
        const QVector<Code>& own = found == codes.constEnd() ? none : *found;
        const Code* match = nullptr;
        // The first covering code in ID order wins; later overlapping codes of the same terminal
        // are never reached.
        for (const Code& c : own) {
            if (c.covers(p.time)) {
                match = &c;
                break;
            }
        }
        QString remark = kUnmatchedRemark;
        if (match) {
            // &p points into punches, which is not changed after the loop starts, so the pointer
            // stays valid through writeMeals.
            meals.append({&p, match});
            // The code's kind is trimmed before it is joined to the price text from formatAmount.
            remark = match->kind.trimmed() + QStringLiteral("   ") + formatAmount(match->price);
        }
        rows_.append({QString::number(value), p.date, p.time, p.card, p.name, remark});
    }
    if (view)
        view->showRows(rows_);

    // The rows reach the view before the write, so after a failed write the list stays shown while
    // the outcome is Failed and meals_ stays 0.
    if (!writeMeals(start, end, meals, &error))
        return failed(error);
    meals_ = int(meals.size());
    return Outcome::Counted;
}

} // namespace meals
