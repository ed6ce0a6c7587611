/*
 * Supports the attendance computation window: it decides the window's layout from the edition and
 * site flags, and refuses to start unless both terminal and user rows exist. It then proposes a
 * default period, guards against recomputing before the closing date, and asks for confirmation.
 * When the run ends, it stores the period in the shared global state and opens the window that
 * shows or corrects the results. Database errors are logged under the window's name and treated as
 * missing data.
 */
#include "attendance/AttendanceComputation.h"

#include "attendance/DailyAttendance.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/PeriodWindow.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/WindowRegistry.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QWidget>

namespace attendance {

namespace {

// With the yyyy-MM-dd format, comparing the texts as strings orders them the same way as the dates
// they hold.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Whether a table has a row.
bool hasRow(const QString& sql)
{
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, sql + core::db::Dialect::of(core::mainConn()).limit(1), {}, &error)) {
        core::WriteErrLog(QStringLiteral("frm근태관리"), QStringLiteral("Form_Load"), core::kUnnumberedError, error);
        return false;
    }
    return q.next();
}

} // namespace

void EventLoopHandOver::operator()()
{
    // Processes events at most once every 15 ms. The first call always processes them, because the
    // timer is not yet valid.
    if (last_.isValid() && last_.elapsed() < 15)
        return;
    QCoreApplication::processEvents();
    last_.start();
}

ComputationLayout AttendanceComputation::layout()
{
    const auto& g = core::G();
    ComputationLayout l;
    // The QELM edition gets the short caption, shows the automatic boxes and hides the follow-up
    // choice. Any of the three site flags then forces the boxes to be shown, ticked and compact in
    // either edition.
    const bool qelm = qelmEdition();
    l.caption = qelm ? QStringLiteral("근태계산") : QStringLiteral("근태계산   (근태 계산중 다른 작업을 하지 마십시오.)");
    l.showFollowUpChoice = !qelm;
    l.showAutoBoxes = qelm;
    if (g.gSaeolUpload || g.gSaeolSiDo || g.gNeisSite) {
        l.showAutoBoxes = true;
        l.autoBoxesTicked = true;
        l.compactAutoBoxes = true;
        l.autoInCaption = QStringLiteral("출근 자동");
        l.autoOutCaption = QStringLiteral("퇴근 자동");
    }
    return l;
}

bool AttendanceComputation::checkData()
{
    // Both the terminal table and the user table need at least one row; otherwise the user is told
    // and the computation must not start.
    if (hasRow(QStringLiteral("SELECT 단말기코드 FROM 단말기정보 ORDER BY 단말기코드"))
        && hasRow(QStringLiteral("SELECT 카드번호 FROM 사용자관리 ORDER BY 카드번호")))
        return true;
    core::showCritical(QStringLiteral("단말기정보 또는 사용자등록자료가 없습니다. 등록된 자료를 확인하십시오."),
                       QStringLiteral("자료확인"));
    return false;
}

Period AttendanceComputation::defaultPeriod(const QDate& today)
{
    const QDate yesterday = today.addDays(-1);
    // The end of the period is always yesterday. With a month range the start is one month before
    // today, otherwise yesterday, and site 00292 always starts yesterday. For example, on the 15th
    // with a month range, the period runs from the 15th of the previous month to the 14th.
    QDate from = core::G().gMonthRange != 0 ? today.addMonths(-1) : yesterday;
    if (core::G().gSiteCode == QLatin1String("00292"))
        from = yesterday;
    return {from.toString(kDateFormat), yesterday.toString(kDateFormat)};
}

QString AttendanceComputation::endAfterStartEdited(const QString& start)
{
    const QDate d = core::dateOf(start);
    if (!d.isValid())
        return QString();
    // With a month range the end is one month after the start, less a day; a start on 10 January
    // gives 9 February. An unreadable start gives an empty text.
    return (core::G().gMonthRange != 0 ? d.addMonths(1).addDays(-1) : d).toString(kDateFormat);
}

QString AttendanceComputation::GetClosingDate(const QString& start)
{
    // Outside the QELM edition there is no closing date. A closing date counts only when it falls
    // on or after the start date; an error, a missing row or an empty value yields an empty text.
    if (!qelmEdition())
        return QString();
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q,
                        QStringLiteral("SELECT 마감일자 FROM CfgData ORDER BY ID")
                            + core::db::Dialect::of(core::mainConn()).limit(1),
                        {}, &error)) {
        core::WriteErrLog(QStringLiteral("frm근태관리"), QStringLiteral("GetClosingDate"), core::kUnnumberedError, error);
        return QString();
    }
    if (!q.next())
        return QString();
    const QString closing = core::dateText(q.value(0).toString());
    return !closing.isEmpty() && closing >= start ? closing : QString();
}

bool AttendanceComputation::confirmStart(const QString& from, const QString& to)
{
    // The work log is written before any question is asked, so it records the attempt even when
    // the user declines. When a closing date applies, agreeing to the forced recomputation starts
    // the run without the general question.
    if (!core::requireRight())
        return false;
    core::WriteWorkLog(0, from + QStringLiteral("~") + to + QStringLiteral("일 근태자료"), QStringLiteral("근태계산"));
    const QString closing = GetClosingDate(from);
    if (!closing.isEmpty()) {
        core::showCritical(QStringLiteral("근태 마감일자 이전 일자에 대해서 근태정산작업을 수행 할 수 없습니다.\r\n\r\n"
                                          "작업일자를 변경후 다시 작업을 수행하십시오."),
                           QStringLiteral("최종 마감일자 : ") + closing);
        if (!core::askYesNo(QStringLiteral("마감일자 이전의 근태자료를 강제로 재정산 작업을 수행하시겠습니까?"),
                            QStringLiteral("근태자료 재작업")))
            return false;
        core::WriteWorkLog(1, QStringLiteral("마감자료 재정산"), QString());
        return true;
    }
    return core::askYesNo(from + QStringLiteral("~") + to + QStringLiteral("일 근태자료를 생성하시겠습니까?"),
                          QStringLiteral("근태자료 생성"));
}

QString AttendanceComputation::percentText(int value, int maximum)
{
    // The percentage is rounded to the nearest whole number; 2 of 3 gives 66.67 + 0.5, truncated
    // to 67. A maximum of 0 or less gives 0 %.
    const int percent = maximum > 0 ? int(double(value) / maximum * 100 + 0.5) : 0;
    return QString::number(percent) + QStringLiteral(" %");
}

QWidget* AttendanceComputation::finish(const Period& period, bool resultList)
{
    auto& g = core::G();
    // The result period is stored in the globals before any form opens, because the result form
    // reads it while loading.
    g.gResultFromDate = period.from;
    g.gResultToDate = period.to;
    g.gResultCardNo.clear();

    if (!qelmEdition() && resultList)
        return core::ShowChildForm(QStringLiteral("frm근태결과")); // it reads the hand-over when it loads
    QWidget* w = core::ShowChildForm(qelmEdition() ? QStringLiteral("frm근태수정_QELM") : QStringLiteral("frm근태정산"));
    // Only a window that supports periods gets the period and starts its query at once; any other
    // window is returned as it opened.
    if (auto* p = dynamic_cast<core::PeriodWindow*>(w)) {
        p->setPeriod(period.from, period.to);
        p->startQuery();
    }
    return w;
}

} // namespace attendance
