/*
 * Reads the 근태누적 rows for the period and optional card handed over in global state, sorts them by
 * a header column, drops the kept correction of the current row, and opens the per-person
 * correction window on that row's card. load must run first. It fixes from_ and to_, resets the
 * marked column and fills list_. The sort and the row actions then work on that list and its
 * current row, which the window sets from the grid before each call.
 */
#include "attendance/ResultList.h"

#include "attendance/CorrectionSave.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/WindowRegistry.h"

namespace attendance {

namespace {

using Shows = ReviewColumn::Shows;

const QString kMarker = QStringLiteral("[수정]");

} // namespace

QList<ReviewColumn> ResultList::columns()
{
    // Only the caption of column 13 depends on the site. Its field stays 심야시간, so a sort or an
    // export by that column reads the same field at every site.
    const QString& site = core::G().gSiteCode;
    QString column13 = QStringLiteral("연장2");
    if (site == QLatin1String("00390"))
        column13 = QStringLiteral("외  출");
    else if (site == QLatin1String("00455"))
        column13 = QStringLiteral("조기출근");
    return {
        {QStringLiteral("ID"), QStringLiteral("ID"), Shows::Text, true, 600},
        {QStringLiteral("단말기코드"), QStringLiteral("단말기코드"), Shows::Text, false, 1000},
        {QStringLiteral("카드번호"), QStringLiteral("카드번호"), Shows::Text, false, 1000},
        {QStringLiteral("사용자명"), QStringLiteral("사용자명"), Shows::Text, false, 1300},
        {QStringLiteral("일  자"), QStringLiteral("출근일자"), Shows::Text, false, 1100},
        {QStringLiteral("출  근"), QStringLiteral("출근시각"), Shows::Text, false, 900},
        {QStringLiteral("출근중복"), QStringLiteral("출근중복"), Shows::Text, false, 900},
        {QStringLiteral("퇴근일자"), QStringLiteral("퇴근일자"), Shows::Text, false, 1100},
        {QStringLiteral("퇴  근"), QStringLiteral("퇴근시각"), Shows::Text, false, 900},
        {QStringLiteral("퇴근중복"), QStringLiteral("퇴근중복"), Shows::Text, false, 900},
        {QStringLiteral("지  각"), QStringLiteral("지각시간"), Shows::Text, false, 900},
        {QStringLiteral("조  퇴"), QStringLiteral("조퇴시간"), Shows::Text, false, 900},
        {QStringLiteral("연장1"), QStringLiteral("야근시간"), Shows::Text, false, 900},
        {column13, QStringLiteral("심야시간"), Shows::Text, false, 900},
        {QStringLiteral("처리내역"), QStringLiteral("결근휴무"), Shows::Text, false, 1800},
    };
}

QString ResultList::caption(const QString& from, const QString& to)
{
    return QStringLiteral("근태처리결과   ") + from + QStringLiteral(" ~ ") + to;
}

// The status is trimmed first, so leading blanks before "[수정]" still count. The first six bytes
// are cut with MidAnsi, which is 1-based.
bool ResultList::isMarked(const QString& status) { return core::MidAnsi(status.trimmed(), 1, 6) == kMarker; }

// from_ and to_ are taken from the globals before the query runs, so the caption and any later
// hand-over use this period even when the query fails.
bool ResultList::load()
{
    const auto& g = core::G();
    from_ = g.gResultFromDate;
    to_ = g.gResultToDate;
    marked_ = -1;
    QString sql = QStringLiteral("Select ") + AttendanceList::selectList() + QStringLiteral(" From 근태누적 Where ");
    QVariantList values;
    // The card filter goes in only when a card was handed over. The bound values then run card,
    // from, to, which matches the order of the placeholders. Without a card only the two dates are
    // bound.
    if (!g.gResultCardNo.isEmpty()) {
        sql += QStringLiteral("카드번호 = ? And ");
        values << g.gResultCardNo;
    }
    sql += QStringLiteral("출근일자 Between ? And ? Order By 사용자명, 출근일자, ID");
    values << from_ << to_;
    QString error;
    // On failure the list is left empty, because AttendanceList::query clears it first. The error
    // is logged under this window with Form_Load.
    if (!list_.query(sql, values, &error)) {
        core::WriteErrLog(kResultListWindow, QStringLiteral("Form_Load"), core::kUnnumberedError, error);
        return false;
    }
    return true;
}

int ResultList::sortByColumn(int column)
{
    const QList<ReviewColumn> all = columns();
    // An index outside the fifteen columns, or a click on an empty list, leaves the marked column
    // unchanged and returns it as it was.
    if (column < 0 || column >= all.size() || list_.isEmpty())
        return marked_;
    marked_ = column;
    // The column index picks the field through columns(). For example, column 4 ("일  자") sorts by
    // 출근일자.
    list_.sortBy(all.at(column).field);
    return marked_;
}

bool ResultList::showsDropButton() const { return list_.current() >= 0 && isMarked(list_.currentValue(Col::Status)); }

bool ResultList::dropKeptCorrection()
{
    if (list_.current() < 0 || !askDropCorrection())
        return false;
    // The card and day are both read from the current row. Nothing is dropped unless a row is
    // current and the question was accepted.
    return DropKeptCorrection(list_.currentValue(Col::Card), list_.currentValue(Col::Day), false, kResultListWindow);
}

bool ResultList::openCorrectionWindow()
{
    if (list_.current() < 0)
        return false;
    auto& g = core::G();
    // The period this list was loaded with is written back, not whatever the globals hold now,
    // together with the card of the current row.
    g.gResultFromDate = from_;
    g.gResultToDate = to_;
    g.gResultCardNo = list_.currentValue(Col::Card);
    // True only when a window came back for that name.
    return core::ShowChildForm(QStringLiteral("frm근태수정_VORAN")) != nullptr;
}

} // namespace attendance
