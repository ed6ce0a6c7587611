/*
 * Turns the report kind chosen in the window into a Plan, the writer's name plus the ReportCall it
 * gets, and hands that call to the writer table. RunSelectedReport checks the kind and the period
 * and applies the one-month limit of kind 11. It then builds the ReportFilter and asks planOf for
 * the plan; for kind 0, dailyList picks the plan by site. kListLayouts is indexed directly by
 * kind, so its rows must stay in ReportKind order 0 to 9.
 */
#include "reports/RunSelectedReport.h"

#include "core/Prompt.h"
#include "core/State.h"
#include "reports/ReportQueries.h"

#include <QDate>

namespace reports {

namespace {

using namespace core::writers;

// Dates are parsed only in this format. Because "yyyy-MM-dd" sorts as text in date order,
// RunSelectedReport can compare period ends as plain strings.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The layouts of the list kinds, in kind order.
const ListLayout kListLayouts[] = {
    {QStringLiteral("출 퇴 근 현 황||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간"), QStringLiteral("13||15||15||17||17||11"), 6},
    {QStringLiteral("출 근 현 황||출근일자||부서명||사용자명||출근시각||사용장소"), QStringLiteral("14||18||18||18||20"), 5},
    {QStringLiteral("퇴 근 현 황||출근일자||부서명||사용자명||퇴근시각||사용장소"), QStringLiteral("14||18||18||18||20"), 5},
    {QStringLiteral("지 각 현 황||출근일자||부서명||사용자명||출근시각||지각시간||사용장소"), QStringLiteral("13||15||15||13||13||18"), 6},
    {QStringLiteral("조 퇴 현 황||출근일자||부서명||사용자명||퇴근시각||조퇴시간||사용장소"), QStringLiteral("13||15||15||13||13||18"), 6},
    {QStringLiteral("결 근 현 황||출근일자||부서명||사용자명"), QStringLiteral("20||35||35"), 3},
    {QStringLiteral("특 근 현 황||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간"), QStringLiteral("14||18||18||12||12||12"), 6},
    {QStringLiteral("연 장 근 무 현 황||출근일자||부서명||사용자명||퇴근시각||연장1 시간||연장2 시간"), QStringLiteral("14||15||16||14||14||14"), 6},
    {QStringLiteral("외 출 현 황||외출일자||부서명||사용자명||출입시간||사용장소"), QStringLiteral("15||19||19||15||20"), 5},
    {QStringLiteral("외출복귀 현황||외출복귀일자||부서명||사용자명||출입시간||사용장소"), QStringLiteral("15||19||19||15||20"), 5},
};

// The count of captions after the title, the count of widths and columns always agree: 9 here,
// like the 6 of the kind 0 row.
const ListLayout kLayout00292{QStringLiteral("출 퇴 근 현 황||NO||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간||연장시간||비    고"),
                            QStringLiteral("8||14||15||15||14||14||14||14||22"), 9};
const ListLayout kLayout00314{QStringLiteral("출 퇴 근 현 황||출근일자||설치장소||부서명||사용자명||출근시각||퇴근시각||근무시간||지각시간||비    고"),
                                  QStringLiteral("14||22||15||15||12||12||10||10||22"), 9};

// The writer to call and what it gets.
struct Plan {
    QString writer;
    core::ReportCall call;
};

// With the default layout, columnCount is 0 and titles and widths are empty. The writers that draw
// their own sheets get it this way.
Plan plan(const QString& writer, qint16 kind, const core::ListQuery& query, const ListLayout& layout = {})
{
    // The call starts value-initialized. RunSelectedReport sets the window pointer later, after
    // planning.
    Plan p{writer, {}};
    p.call.kind = kind;
    p.call.query = query;
    p.call.columnCount = layout.columns;
    p.call.titles = layout.titles;
    p.call.widths = layout.widths;
    return p;
}

// A site without its own branch falls through to the general list writer, with the standard query
// and the kind 0 layout.
Plan dailyList(const ReportFilter& f, const QString& site, const QString& edition)
{
    using namespace blocks;
    if (site == QStringLiteral("00260"))
        return plan(kMonthly00260, kDailyList, attendanceQuery(attendanceBase(), f, edition, false, byPersonOrder()));
    if (site == QStringLiteral("00292"))
        return plan(kList00292, kDailyList, standardQuery(f, edition), kLayout00292);
    if (site == QStringLiteral("00314"))
        return plan(kList00314, kDailyList, standardQuery(f, edition), kLayout00314);
    if (site == QStringLiteral("00541")) {
        // Joins 사용자등록 only so that the rows can be ordered by its 등록순번 before the day.
        const QString base = QStringLiteral("Select 근태누적.*, 부서코드.부서코드, 부서코드.부서명, 사용자등록.등록순번")
                           + QStringLiteral(" From ((부서코드 Inner Join 사용자관리 On 부서코드.부서코드 = 사용자관리.부서코드) "
                                            "Inner Join 근태누적 On 사용자관리.카드번호 = 근태누적.카드번호)")
                           + QStringLiteral(" Inner Join 사용자등록 On 사용자등록.카드번호 = 근태누적.카드번호");
        return plan(kList, kDailyList,
                    attendanceQuery(base, f, edition, false, QStringLiteral(" Order By 사용자등록.등록순번, 근태누적.출근일자")),
                    kListLayouts[kDailyList]);
    }
    if (site == QStringLiteral("80003"))
        return plan(kList, kDailyList,
                    attendanceQuery(attendanceBase(), f, edition, true,
                                    QStringLiteral(" Order By 근태누적.결근휴무, 근태누적.출근일자, 부서코드.부서코드, 근태누적.사용자명")),
                    kListLayouts[kDailyList]);
    return plan(kList, kDailyList, standardQuery(f, edition), kListLayouts[kDailyList]);
}

// Used for kinds 8 and 9, with signal codes "03" and "04". The blocks are added in this order so
// that the signal condition joins the others and the Order By comes last.
core::ListQuery eventList(const ReportFilter& f, const QString& signalCode)
{
    QueryText q;
    q.add(blocks::eventBase());
    blocks::eventPeriod(q, f);
    blocks::department(q, f);
    blocks::eventPerson(q, f);
    q.add(QStringLiteral(" And 신호누적.신호코드 = '%1'").arg(signalCode));
    q.add(blocks::eventOrder());
    return q.query();
}

// Filters 신호누적 directly, with no department block. It keeps signal "00" in name, day and time
// order, the order in which the pairing pass expects its events.
core::ListQuery roomExits(const ReportFilter& f)
{
    QueryText q;
    q.add(QStringLiteral("Select * ") + QStringLiteral("From 신호누적"));
    q.period(QStringLiteral("발생일자"), f);
    q.person(QStringLiteral("카드번호"), f);
    q.add(QStringLiteral(" And 신호코드 = '00'"));
    q.add(QStringLiteral(" Order By 사용자명, 발생일자, 발생시각"));
    return q.query();
}

Plan planOf(int kind, const ReportFilter& f, const QString& site, const QString& edition)
{
    using namespace blocks;
    // Built for every kind before the switch, even for the kinds that never use it.
    const core::ListQuery byPerson = attendanceQuery(attendanceBase(), f, edition, true, byPersonOrder());
    switch (kind) {
    case kDailyList:
        return dailyList(f, site, edition);
    case kGoingOutList:
        return plan(kList, qint16(kind), eventList(f, QStringLiteral("03")), kListLayouts[kind]);
    case kReturnList:
        return plan(kList, qint16(kind), eventList(f, QStringLiteral("04")), kListLayouts[kind]);
    case kPerPersonI:
        if (site == QStringLiteral("80004"))
            return plan(kPerPerson80004, kPerPersonI, byPerson);
        if (site == QStringLiteral("00314"))
            return plan(kPerPerson00314, kPerPersonI, byPerson);
        return plan(kPerPerson, kPerPersonI, byPerson);
    case kMonthlyMatrix:
        if (site == QStringLiteral("9999A")) {
            const QString base = QStringLiteral("Select 근태누적.*, 부서코드.부서코드, 부서코드.부서명, 사용자관리.EMail, 사용자관리.주소, "
                                                "사용자관리.비고 From (부서코드 Inner Join 사용자관리 On 부서코드.부서코드 = "
                                                "사용자관리.부서코드) Inner Join 근태누적 On 사용자관리.카드번호 = 근태누적.카드번호");
            return plan(kAllowance9999A, kMonthlyMatrix, attendanceQuery(base, f, edition, false, byPersonOrder()));
        }
        return plan(kMonthly, kMonthlyMatrix, byPerson);
    case kPerPersonII:
        return plan(kPerPerson, kPerPersonII, byPerson);
    case kRoomExits: {
        Plan p = plan(kRoomExits00544, kRoomExits, roomExits(f));
        // No layout is passed here, so only the column count is set; titles and widths stay empty.
        p.call.columnCount = 1;
        return p;
    }
    // Kinds outside 0 to 13 are refused before planOf, so kind always indexes within kListLayouts
    // here.
    default: // kinds 1 to 7
        return plan(kList, qint16(kind), standardQuery(f, edition), kListLayouts[kind]);
    }
}

bool isDate(const QString& text) { return QDate::fromString(text, kDateFormat).isValid(); }

} // namespace

ListLayout listLayout(int kind)
{
    // Kinds 10 to 13, and any out-of-range value, get an empty layout instead of reading past the
    // array.
    if (kind < kDailyList || kind > kReturnList)
        return {};
    return kListLayouts[kind];
}

QString oneMonthEnd(const QString& from)
{
    const QDate start = QDate::fromString(from, kDateFormat);
    if (!start.isValid())
        return QString();
    // addMonths clamps to the last valid day. A start on January 31 goes to the last day of
    // February, then back one day. A start on the 15th ends on the 14th of the next month.
    return start.addMonths(1).addDays(-1).toString(kDateFormat);
}

bool periodEntered(const QString& from, const QString& to)
{
    if (isDate(from) && isDate(to))
        return true;
    // The refusal is shown here, so callers only need to stop when this gives false.
    core::showCritical(kNoPeriodText, kMonthLimitTitle);
    return false;
}

QString monthLimitText()
{
    return QStringLiteral("월별 근태현황 작업은 1개월 이내의 자료만 작업이 가능합니다.") + QStringLiteral("\r\n\r\n")
         + QStringLiteral("     작업범위를 변경후 다시 작업을 수행하시기 바랍니다.    ");
}

std::optional<core::ReportCall> RunSelectedReport(int kind, const core::ReportWindowState& window,
                                                  const core::ReportWriters& writers)
{
    // A negative kind means no option button is selected. Nothing is shown for it.
    if (kind < 0 || kind >= kReportKinds)
        return std::nullopt;
    const QString from = window.fromDate();
    const QString to = window.toDate();
    if (!periodEntered(from, to))
        return std::nullopt;
    // periodEntered has already passed, so oneMonthEnd is never empty here. A to date before from
    // is not refused.
    if (kind == kMonthlyMatrix && to > oneMonthEnd(from)) {
        core::showCritical(monthLimitText(), kMonthLimitTitle);
        return std::nullopt;
    }
    const ReportFilter filter = ReportFilter::of(from, to, window.departmentEntry(), window.employeeEntry());
    // Site and edition are read from the global state on each run, so a change in setup applies to
    // the next click.
    Plan p = planOf(kind, filter, core::G().gSiteCode, core::G().gEditionName);
    // Points at the caller's window, which the returned call keeps too.
    p.call.window = &window;
    writers.call(p.writer, p.call);
    // The call is returned after the writer has run, so the window can keep the kind and query it
    // used.
    return p.call;
}

} // namespace reports
