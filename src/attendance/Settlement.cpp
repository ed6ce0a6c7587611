/*
 * Computes the settlement grid of a period, one row per card, and gives its captions, column
 * widths and window width by the site code in the program-wide state. ComputePeriodTotals counts
 * the holidays first, then walks the attendance query. It gathers one UserTotals per run of rows
 * with the same card and turns each into cells through rowOf. Durations are summed as "HH:mm:ss"
 * text by AddDurationText through Tally. openCorrectionWindow passes a period and a card to the
 * correction window through the program-wide state.
 */
#include "attendance/Settlement.h"

#include "attendance/DailyAttendance.h"
#include "attendance/ReviewList.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/WindowRegistry.h"
#include "core/db/Sql.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace attendance {

namespace {

const QString kZeroTotal = QStringLiteral("00:00:00");

// Read from core::G() on each call, so a change of gSiteCode shows on the next call.
bool isSite00455() { return core::G().gSiteCode == QLatin1String("00455"); }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A count and its summed time.
struct Tally {
    int count = 0;
    QString total = kZeroTotal;

    void add(const QString& time)
    {
        ++count;
        total = Settlement::AddDurationText(total, time);
    }
    // The cell: empty without a count, else the count, " - " and the total's hours and minutes.
    QString cell() const
    {
        // chopped(3) drops ":ss", so a count of 3 with "01:45:00" gives "3 - 01:45".
        return count == 0 ? QString() : QString::number(count) + QStringLiteral(" - ") + total.chopped(3);
    }
};

struct UserTotals {
    QString card, name;
    int worked = 0;
    int absences = 0;
    Tally late, earlyLeave, overtime1, column8, special;
};

// The fields of the attendance query, in its order.
enum Field { Card, Name, Day, CheckIn, CheckOut, Late, EarlyLeave, Overtime1, Overtime2, Status };

// The fourth cell reads "scheduled/days - worked", for example "22/30 - 20". Absences are blank
// when zero.
QStringList rowOf(const UserTotals& u, int scheduled, int days, const QString& dept, bool site00455)
{
    QStringList cells{u.card,
                      u.name,
                      dept,
                      QString::number(scheduled) + QLatin1Char('/') + QString::number(days) + QStringLiteral(" - ")
                          + QString::number(u.worked),
                      u.absences == 0 ? QString() : QString::number(u.absences),
                      u.late.cell(),
                      u.earlyLeave.cell(),
                      u.overtime1.cell(),
                      u.column8.cell()};
    // Elsewhere the special work shows only its count and the row has ten cells. At "00455" it
    // shows its count and time and is followed by a sum column, making eleven cells.
    if (!site00455) {
        cells << (u.special.count == 0 ? QString() : QString::number(u.special.count));
        return cells;
    }
    cells << u.special.cell();
    Tally sum;
    sum.count = u.overtime1.count + u.column8.count + u.special.count;
    // The sum column adds the counts and times of overtime1, column8 and special, the times
    // through two additions.
    sum.total = Settlement::AddDurationText(Settlement::AddDurationText(u.overtime1.total, u.column8.total), u.special.total);
    cells << sum.cell();
    return cells;
}

} // namespace

QStringList Settlement::captions()
{
    const QString& site = core::G().gSiteCode;
    QStringList c{QStringLiteral("카드번호"), QStringLiteral("사용자명"), QStringLiteral("부  서"), QStringLiteral("근무일수"),
                  QStringLiteral("결근"),     QStringLiteral("지  각"),   QStringLiteral("조  퇴"), QStringLiteral("연장 1")};
    // "00455" gets eleven captions and every other site ten, matching the cells rowOf builds for
    // each.
    if (site == QLatin1String("00455"))
        return c << QStringLiteral("조기출근") << QStringLiteral("특근") << QStringLiteral("합계");
    if (site == QLatin1String("00390") || site == QLatin1String("00544"))
        return c << QStringLiteral("외  출") << QStringLiteral("특근");
    return c << QStringLiteral("연장 2") << QStringLiteral("특근");
}

QList<int> Settlement::columnWidths()
{
    QList<int> w{1300, 1400, 1300, 1500, 900, 1300, 1300, 1300, 1300, 1300};
    if (isSite00455())
        w << 1500; // the grid's default width
    return w;
}

int Settlement::windowWidthTwips() { return isSite00455() ? 14575 : 13275; }

QString Settlement::AddDurationText(const QString& total, const QString& value)
{
    // A part that does not read as a number counts as zero, through QString::toInt.
    const auto part = [](const QString& text, int n) { return core::GetColonField(text, n).trimmed().toInt(); };
    int h1 = part(value, 1), m1 = part(value, 2), s1 = part(value, 3);
    int h2 = part(total, 1), m2 = part(total, 2), s2 = part(total, 3);
    // Seconds of 60 or more wrap and carry one minute, and minutes then do the same into the
    // hours. For example, total "00:59:40" plus "00:00:30" gives seconds 10, minutes 60, which
    // wrap to 0 and carry an hour: "01:00:10". The hours are not bounded.
    if (s1 + s2 >= 60) {
        s1 = (s1 + s2) % 60;
        s2 = 0;
        ++m1;
    }
    if (m1 + m2 >= 60) {
        m1 = (m1 + m2) % 60;
        m2 = 0;
        ++h1;
    }
    return twoDigits(h1 + h2) + QLatin1Char(':') + twoDigits(m1 + m2) + QLatin1Char(':') + twoDigits(s1 + s2);
}

QString Settlement::specialWorkTime(const QString& checkIn, const QString& checkOut, int unit)
{
    // The minutes from check-in to check-out, rounded down to the unit, as duration text.
    return core::durationText(core::roundDownToUnit(core::minutesBetweenTimes(checkIn, checkOut), unit));
}

const QString& Settlement::totalsQuery()
{
    // Built once. Ordering by the present name from 사용자관리 and then by card keeps each card's rows
    // together.
    static const QString sql =
        QStringLiteral("Select A.카드번호, U.사용자명, A.출근일자, A.출근시각, A.퇴근시각, A.지각시간, A.조퇴시간, A.야근시간, "
                       "A.심야시간, A.결근휴무 From 사용자관리 As U Inner Join 근태누적 As A On U.카드번호 = A.카드번호 "
                       "Where A.출근일자 Between ? And ? And U.출입통제 = 0 And "
                       "(U.퇴사구분 = 0 Or (U.퇴사구분 = 1 And U.퇴사일자 >= A.출근일자)) "
                       "Order By U.사용자명, A.카드번호, A.출근일자, A.ID");
    return sql;
}

bool Settlement::ComputePeriodTotals(const QString& from, const QString& to, QList<QStringList>* rows)
{
    rows->clear();
    const QDate first = core::dateOf(from);
    const QDate last = core::dateOf(to);
    // An unreadable or reversed period returns true with no rows.
    if (!first.isValid() || !last.isValid() || last < first)
        return true; // no period, no rows
    // Both ends are counted: the first to the tenth of a month gives 10 days.
    const int days = int(first.daysTo(last)) + 1;
    const int unit = core::G().gTimeUnit;
    const bool site00455 = isSite00455();
    QString error;

    QSqlQuery holidays(core::mainConn());
    if (!core::db::exec(holidays, QStringLiteral("Select Count(*) From 전체휴일코드 Where 휴일일자 Between ? And ?"), {from, to},
                        &error)
        || !holidays.next()) {
        core::WriteErrLog(kSettlementWindow, QStringLiteral("ComputePeriodTotals"), core::kUnnumberedError, error);
        return false;
    }
    // The days of the period less its holidays: 30 days with 8 holidays give 22.
    const int scheduled = days - holidays.value(0).toInt();
    holidays.finish();

    // One user per card, shown with the present name of the user: two users of one name stay
    // two, and a user renamed since the rows were made stays one.
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!core::db::exec(q, totalsQuery(), {from, to}, &error)) {
        core::WriteErrLog(kSettlementWindow, QStringLiteral("ComputePeriodTotals"), core::kUnnumberedError, error);
        return false;
    }
    CardDeptNames deptOf;
    UserTotals user;
    bool any = false;
    // A user without a name is not listed: the days count for nobody.
    const auto emitUser = [&] {
        if (!user.name.isEmpty())
            rows->append(rowOf(user, scheduled, days, deptOf(user.card), site00455));
    };
    while (q.next()) {
        const QString card = q.value(Card).toString();
        // A new card emits the user gathered so far, except before the first row, and starts fresh
        // totals.
        if (!any || card != user.card) {
            if (any)
                emitUser();
            any = true;
            user = UserTotals();
            user.card = card;
            user.name = q.value(Name).toString();
        }
        // Only values that timeText turns into non-empty text are tallied.
        const auto tally = [&](int field, Tally& t) {
            const QString time = core::timeText(q.value(field).toString());
            if (!time.isEmpty())
                t.add(time);
        };
        tally(Late, user.late);
        tally(EarlyLeave, user.earlyLeave);
        tally(Overtime1, user.overtime1);
        tally(Overtime2, user.column8);

        const QVariant status = q.value(Status);
        // The four tallies above are already counted by this point, so a row with a Null status
        // still adds to late, early leave and both overtimes.
        if (status.isNull())
            continue; // a Null status counts in none of absences, special work and days worked
        const QString statusText = status.toString();
        const QString checkIn = q.value(CheckIn).toString();
        const QString checkOut = q.value(CheckOut).toString();
        const bool bothTimes = core::isTimeText(checkIn) && core::isTimeText(checkOut);
        const bool blank = statusText.trimmed().isEmpty();
        // The prefix is checked on the untrimmed text. An absence never counts as special work.
        // Another non-blank status with both times adds special work, and a blank status with both
        // times counts as a day worked.
        if (statusText.startsWith(QStringLiteral("결근")))
            ++user.absences;
        else if (!blank && bothTimes)
            user.special.add(specialWorkTime(checkIn, checkOut, unit));
        if (blank && bothTimes)
            ++user.worked;
    }
    // An error while stepping discards the rows gathered so far.
    if (q.lastError().type() != QSqlError::NoError) {
        core::WriteErrLog(kSettlementWindow, QStringLiteral("ComputePeriodTotals"), core::kUnnumberedError,
                          q.lastError().text());
        rows->clear();
        return false;
    }
    // The last user never meets a card change, so it is emitted here.
    if (any)
        emitUser();
    return true;
}

bool Settlement::openCorrectionWindow(const QString& from, const QString& to, const QString& card)
{
    // Nothing opens in the qelm edition or without a card. Otherwise the period and the card go
    // into the program-wide state before the window is asked for, and the result is whether
    // ShowChildForm gave one.
    if (qelmEdition() || card.isEmpty())
        return false;
    auto& g = core::G();
    g.gResultFromDate = from;
    g.gResultToDate = to;
    g.gResultCardNo = card;
    return core::ShowChildForm(QStringLiteral("frm근태수정_VORAN")) != nullptr;
}

} // namespace attendance
