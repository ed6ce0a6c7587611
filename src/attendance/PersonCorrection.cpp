/*
 * Keeps one card's 근태누적 rows for a period and runs the queries, the save and the drop on them.
 * load takes the caption, the period and the card from the hand-over values. Save and drop act on
 * the current row: they ask the operator, write a work-log line, change the stored data and then
 * refresh. A refresh queries card_ again rather than the hand-over card and makes the same record
 * current again by its ID.
 */
#include "attendance/PersonCorrection.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"

namespace attendance {

namespace {

using Shows = ReviewColumn::Shows;

void logFailure(const QString& procedure, const QString& error)
{
    core::WriteErrLog(kPersonCorrectionWindow, procedure, core::kUnnumberedError, error);
}

void logWork(const AttendanceList& list, const QString& memo)
{
    // The work-log key is the current row's card and day joined by "-".
    core::WriteWorkLog(0, list.currentValue(Col::Card) + QLatin1Char('-') + list.currentValue(Col::Day), memo);
}

} // namespace

QList<ReviewColumn> PersonCorrection::columns()
{
    const auto& g = core::G();
    // The columns from the two shared lists fill indexes 0 to 20, and 처리내역 is added as column 21.
    // It shows 결근휴무 as text, 1500 twips wide.
    QList<ReviewColumn> c = correctionListHead() + correctionListTimes();
    c << ReviewColumn{QStringLiteral("처리내역"), QStringLiteral("결근휴무"), Shows::Text, false, 1500};
    // Column 15 is hidden when gEarlyArrival is 0, just as the window then leaves editor box 4 out
    // of its row.
    c[15].hidden = g.gEarlyArrival == 0;
    if (g.gSiteCode == QLatin1String("00544")) {
        c[13].caption = QStringLiteral("연장1");
        c[13].field = QStringLiteral("야근시간");
        c[14].caption = QStringLiteral("외출");
        c[14].field = QStringLiteral("심야시간");
        c[16].caption = QStringLiteral("지각");
        c[16].field = QStringLiteral("지각시간");
        c[17].caption = QStringLiteral("조퇴");
        c[17].field = QStringLiteral("조퇴시간");
    }
    return c;
}

QString PersonCorrection::caption(const QString& card, const QString& from, const QString& to)
{
    return QStringLiteral("개인별 근태내역 확인 및 수정     ") + core::GetCardUserName(card) + QStringLiteral(" [") + from
        + QStringLiteral(" ~ ") + to + QLatin1Char(']');
}

bool PersonCorrection::load()
{
    const auto& g = core::G();
    caption_ = caption(g.gResultCardNo, g.gResultFromDate, g.gResultToDate);
    setPeriod(g.gResultFromDate, g.gResultToDate);
    const bool ok = QueryCorrectionList();
    // QueryCorrectionList has just set the mark to the day column; the load clears it again.
    marked_ = -1; // the load's colours take the query's mark away
    return ok;
}

void PersonCorrection::setPeriod(const QString& from, const QString& to)
{
    from_ = from;
    to_ = to;
}

bool PersonCorrection::QueryCorrectionList()
{
    const bool ok = runQuery(core::G().gResultCardNo, QStringLiteral("QueryCorrectionList"));
    marked_ = kDayColumn;
    return ok;
}

bool PersonCorrection::RefreshCorrectionList()
{
    // The ID is taken before the query replaces the rows. When it is negative, no record is sought
    // and the first row stays current.
    const qint64 id = list_.id(list_.current());
    const bool ok = runQuery(card_, QStringLiteral("RefreshCorrectionList"));
    if (id >= 0)
        list_.findId(id);
    return ok;
}

bool PersonCorrection::runQuery(const QString& card, const QString& procedure)
{
    card_ = card;
    QString error;
    const bool ok = list_.query(QStringLiteral("Select ") + AttendanceList::selectList()
                                    + QStringLiteral(", ' ' As 부서명 From 근태누적 Where 출근일자 Between ? And ? And 카드번호 = ? "
                                                     "Order By 출근일자, 카드번호, ID"),
                                {from_, to_, card}, &error);
    // A failure is logged under the caller's procedure name. The department, sort and current-row
    // steps still run on whatever the list holds.
    if (!ok)
        logFailure(procedure, error);
    // One card: its department is looked up once.
    if (!list_.isEmpty())
        list_.setField(QStringLiteral("부서명"), GetCardDeptName(card));
    list_.sortBy(QStringLiteral("출근일자"));
    // The first row becomes current, or -1 when the list is empty, so the editor and the event
    // list always start at the top.
    list_.setCurrent(list_.isEmpty() ? -1 : 0);
    return ok;
}

// Only the exact value 1 keeps corrections.
bool PersonCorrection::keepsCorrections() { return core::G().gKeepCorrections == 1; }

bool PersonCorrection::showsDropButton() const
{
    return list_.current() >= 0 && attendance::showsDropButton(list_.currentValue(Col::EditMark));
}

bool PersonCorrection::dayEvents(QVector<DayEventRow>* rows) const
{
    if (list_.current() < 0)
        return false;
    // ListDayEvents' result is ignored here. When its query fails, the call still returns true,
    // with the rows empty.
    ListDayEvents(list_.currentValue(Col::Card), list_.currentValue(Col::Day), rows);
    return true;
}

bool PersonCorrection::save(const DayEditorValues& shown, const CorrectionInput& input)
{
    if (list_.current() < 0 || !askSaveCorrection(shown))
        return false;
    logWork(list_, QStringLiteral("근태수정 [저장]"));
    // The window's layout is passed so that each box is saved into the same column it was filled
    // from.
    if (!SaveCorrection(list_, input, layout(), keepsCorrections(), kPersonCorrectionWindow))
        return false;
    RefreshCorrectionList();
    return true;
}

bool PersonCorrection::dropKeptCorrection()
{
    if (list_.current() < 0 || !askDropCorrection())
        return false;
    logWork(list_, QStringLiteral("근태수정 [삭제]"));
    if (!DropKeptCorrection(list_.currentValue(Col::Card), list_.currentValue(Col::Day), true, kPersonCorrectionWindow))
        return false;
    RefreshCorrectionList();
    return true;
}

} // namespace attendance
