#include "attendance/DailyAttendance.h"

#include "attendance/AttendanceRows.h"
#include "attendance/HolidayNames.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/PublicHoliday.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/attendance/DayMeasures.h"
#include "core/attendance/RuleLookup.h"
#include "core/db/Dialect.h"
#include "core/db/Sql.h"
#include "core/lunar/Convlunar.h"

#include <QList>
#include <QSet>
#include <QSqlQuery>

#include <deque>
#include <optional>

namespace attendance {

using core::attendance::CheckInResult;
using core::attendance::CheckOutResult;
using core::attendance::MeasureSettings;
using core::attendance::Punch;
using core::attendance::RuleBinding;
using core::attendance::RuleLookup;
using core::attendance::ScheduledValues;
using core::attendance::WorkRule;

namespace {

const QString kOwner = QStringLiteral("frm근태관리");
const QString kBlank = QStringLiteral(" ");
const QString kZero = QStringLiteral("00:00:00");
const QString kCheckIn = QStringLiteral("출근");
const QString kCheckOut = QStringLiteral("퇴근");
const QString kFreeCommute = QStringLiteral("자유출퇴근");
const QString kDateError = QStringLiteral("일자오류");
const QString kProblemRemark = QStringLiteral(" 근무편성/근무시간점검");
const QString kAbsent = QStringLiteral("결근");
const QString kEarlySite = QStringLiteral("00455");
const QString kNoSchedule = QStringLiteral("00:00:0000:00:00");

const QString kNoDataText = QStringLiteral("근태작업에 필요한 자료가 존재하지 않습니다.");
const QString kNoDataTitle = QStringLiteral("자료확인");
const QString kFailedText = QStringLiteral("근태자료를 처리하지 못했습니다. 작업을 다시 수행하십시오.");
const QString kFailedTitle = QStringLiteral("근태계산");

// A punch of the event query.
struct Event {
    QString card, name, date, time, terminal, code;
    int use = 0; // 단말기용도 of its terminal
};

// "출근", "퇴근" or " " by the terminal's use and the signal code.
QString classOf(const Event& e)
{
    switch (e.use) {
    case 1: {
        const QString code = e.code.trimmed();
        if (code == QLatin1String("01"))
            return kCheckIn;
        if (code == QLatin1String("02"))
            return kCheckOut;
        return kBlank;
    }
    case 2: return kCheckIn;
    case 3: return kCheckOut;
    default: return kBlank;
    }
}

// What LoadWorkRule takes for a check-out (the second roster query).
bool isCheckOutEvent(const Event& e) { return e.use == 3 || (e.use == 1 && e.code.trimmed() == QLatin1String("02")); }

bool hasText(const QString& s) { return !s.trimmed().isEmpty(); }

qint64 minutesOf(const QString& duration)
{
    return core::isTimeText(duration) ? core::minutesBetweenTimes(kZero, duration) : 0;
}

// The measures of a punch that the storing step writes.
struct Measures {
    QString lateness = kBlank, earlyArrival = kBlank, siteEarlyArrival = kBlank;
    QString earlyLeave = kBlank, overtime1 = kBlank, overtime2 = kBlank;
};

// One run of the computation.
class Run {
public:
    Run(const QSqlDatabase& db, const ComputationRequest& request, const ComputationCallbacks& callbacks)
        : db_(db), request_(request), callbacks_(callbacks), settings_(MeasureSettings::current()),
          lookup_(db, core::G().gRosterCondition, kOwner), holidays_(db, kOwner), rows_(request.from, request.to)
    {
    }

    ComputationResult run();

private:
    bool readEvents();
    bool prepare();
    bool eventPass();
    void punch(const Event& e);
    void storePunch(const Event& e, const QString& eventClass, const core::attendance::PunchPlace& place,
                    Measures m, const ScheduledValues& scheduled);
    void freeCommute(const Event& e);
    void goingOutPass();
    void closeGoingOutGroup(const Event& last, const QString& out, const QString& back);
    bool FillAbsentDays();
    bool CompleteDailyTotals();
    bool ReapplyCorrections();
    void completeRow(AttendanceRow& row, bool autoIn, bool autoOut);

    bool isFreeCommuter(const QString& card);
    const ScheduledValues& scheduledOf(const RuleBinding& binding);
    QString holidayName(const QString& card, const QString& day);
    QString storedCheckIn(const QString& card, const QString& day);
    void addProblem(const QString& day, const QString& time, const Event& e, const QString& remark);
    bool cancelled() { return callbacks_.yieldAndCheckCancel && callbacks_.yieldAndCheckCancel(); }
    void progress(int bar, int value, int maximum)
    {
        if (callbacks_.progress)
            callbacks_.progress(bar, value, maximum);
    }
    bool fail(const QString& procedure, const QString& error);

    QSqlDatabase db_;
    ComputationRequest request_;
    ComputationCallbacks callbacks_;
    MeasureSettings settings_;
    RuleLookup lookup_;
    HolidayNames holidays_;
    AttendanceRows rows_;
    QVector<Event> events_;
    QHash<QString, bool> freeCommuters_;
    // The scheduled values of each template met so far (a period binds a handful).
    struct Scheduled {
        bool bound = false;
        QString lunch, shiftStart, shiftEnd;
        ScheduledValues values;
    };
    std::deque<Scheduled> scheduled_;
    QList<ProblemRow> problems_;
    int problemCount_ = 0;
    ComputationResult result_;
    bool failed_ = false;

    // The free-commute step's last check-in that made a row, of the current card.
    QString lastCard_, lastInDay_, lastInTime_;
};

bool Run::fail(const QString& procedure, const QString& error)
{
    core::WriteErrLog(kOwner, procedure, core::kUnnumberedError, error);
    result_.outcome = ComputationResult::Outcome::Failed;
    result_.error = error;
    failed_ = true;
    core::showCritical(kFailedText, kFailedTitle);
    return false;
}

// The punches of the period and the day after it (a check-out after midnight of the last day
// belongs to it), of terminals that take in or out punches, in card, date and time order. A
// date that is no date is not read.
bool Run::readEvents()
{
    const core::db::Dialect dialect = core::db::Dialect::of(db_);
    QString sql = QStringLiteral(
        "SELECT S.카드번호, S.사용자명, S.발생일자, S.발생시각, S.단말기코드, S.신호코드, T.단말기용도 "
        "FROM 신호누적 AS S, 단말기정보 AS T WHERE S.단말기코드 = T.단말기코드 "
        "AND S.단말기코드 IN (SELECT 단말기코드 FROM 단말기정보 WHERE 단말기용도 BETWEEN 1 AND 3) "
        "AND S.발생일자 BETWEEN ? AND ? ");
    QVariantList values{request_.from, core::dayAfter(request_.to)};
    if (dialect.kind() == core::db::Dialect::Kind::PostgreSQL) {
        sql += QStringLiteral("AND S.발생일자 ~ ? ");
        values << QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$");
    } else {
        sql += QStringLiteral("AND S.발생일자 GLOB ? ");
        values << QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    }
    // The server reads every signal code; the local file the in and out codes, and at site
    // "00544" the going-out and return codes as well.
    const auto& g = core::G();
    if (g.gDBKind != QLatin1String("SQL")) {
        if (g.gSiteCode == QLatin1String("00544")) {
            sql += QStringLiteral("AND (S.신호코드 BETWEEN ? AND ?) ");
            values << QStringLiteral("01") << QStringLiteral("04");
        } else {
            sql += QStringLiteral("AND (S.신호코드 = ? OR S.신호코드 = ?) ");
            values << QStringLiteral("01") << QStringLiteral("02");
        }
    }
    sql += QStringLiteral("ORDER BY S.카드번호, S.발생일자, S.발생시각, S.ID");

    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q, sql, values, &error))
        return fail(QStringLiteral("ComputeDailyAttendance"), error);
    // A period has few dates, terminals and codes, and a card's punches follow each other: each
    // of those texts is kept once and shared by the punches, which then hold little more than
    // their times (a month's punches stay small, and the passes compare shared texts).
    QHash<QString, bool> dates; // each date judged once
    QSet<QString> texts;
    const auto shared = [&texts](const QString& s) { return *texts.insert(s); };
    Event last;
    while (q.next()) {
        Event e;
        const QString date = q.value(2).toString();
        auto valid = dates.constFind(date);
        if (valid == dates.constEnd())
            valid = dates.insert(date, core::isDateText(date));
        if (!*valid)
            continue;
        e.date = valid.key();
        const QString card = q.value(0).toString();
        const QString name = q.value(1).toString();
        e.card = card == last.card ? last.card : card;
        e.name = name == last.name ? last.name : name;
        e.time = q.value(3).toString();
        e.terminal = shared(q.value(4).toString());
        e.code = shared(q.value(5).toString());
        e.use = q.value(6).toInt();
        events_.append(e);
        last = e;
    }
    return true;
}

// Reads once what the passes look up per punch and day: the roster and templates, the
// holidays and the stored rows of the days around the period.
bool Run::prepare()
{
    const QString& from = request_.from;
    const QString& to = request_.to;
    // A punch of the day after the period may move on by a day; one of the first day back by one.
    lookup_.preload(core::dayBefore(from), core::addDaysToDate(to, 2));
    holidays_.preload(core::dayBefore(from), core::dayAfter(to));
    QString error;
    if (!rows_.readNeighbourDays(db_, &error))
        return fail(QStringLiteral("ComputeDailyAttendance"), error);
    return true;
}

bool Run::isFreeCommuter(const QString& card)
{
    const auto it = freeCommuters_.constFind(card);
    if (it != freeCommuters_.constEnd())
        return *it;
    const bool free = lookup_.IsFreeCommuter(card);
    freeCommuters_.insert(card, free);
    return free;
}

const ScheduledValues& Run::scheduledOf(const RuleBinding& binding)
{
    // scheduledValues reads nothing of the binding but whether a template is bound without a
    // problem and that template's lunch, start and end.
    const bool bound = !binding.hasProblem() && binding.rule;
    const QString none;
    const QString& lunch = bound ? binding.rule->lunch : none;
    const QString& start = bound ? binding.rule->shiftStart : none;
    const QString& end = bound ? binding.rule->shiftEnd : none;
    for (const Scheduled& s : scheduled_)
        if (s.bound == bound && s.lunch == lunch && s.shiftStart == start && s.shiftEnd == end)
            return s.values;
    return scheduled_.emplace_back(Scheduled{bound, lunch, start, end, core::attendance::scheduledValues(binding)}).values;
}

// The personal holiday's name, else the company holiday's.
QString Run::holidayName(const QString& card, const QString& day)
{
    const QString personal = holidays_.GetPersonalHolidayName(card, day);
    return personal.isEmpty() ? holidays_.GetCompanyHolidayName(day) : personal;
}

QString Run::storedCheckIn(const QString& card, const QString& day)
{
    const AttendanceRow* row = rows_.find(card, day);
    return row ? core::timeText((*row)[Col::CheckIn]) : QString();
}

void Run::addProblem(const QString& day, const QString& time, const Event& e, const QString& remark)
{
    if (problems_.size() >= kMaxProblemRows)
        problems_.removeFirst();
    ++problemCount_;
    problems_.append({std::min(problemCount_, kMaxProblemRows), day, time, e.card, e.name, remark});
}

bool Run::eventPass()
{
    const int n = int(events_.size());
    progress(0, 0, n);
    for (int i = 0; i < n; ++i) {
        if (cancelled())
            return false;
        progress(0, i + 1, n);
        punch(events_.at(i));
    }
    return true;
}

// One punch: its rule, its class, its step and its row.
void Run::punch(const Event& e)
{
    if (e.card != lastCard_) {
        // The last check-in of a free commuter belongs to that card only.
        lastCard_ = e.card;
        lastInDay_.clear();
        lastInTime_.clear();
    }
    if (isFreeCommuter(e.card)) {
        freeCommute(e);
        return;
    }
    RuleBinding binding;
    if (core::isMomentText(e.date + kBlank + e.time))
        binding = lookup_.LoadWorkRule(e.card, e.date, e.date, isCheckOutEvent(e));
    else
        binding.problem = kDateError;
    if (binding.hasProblem()) {
        addProblem(e.date, e.time, e, kProblemRemark);
        return;
    }
    const ScheduledValues& scheduled = scheduledOf(binding);
    const QString eventClass = classOf(e);
    if (eventClass == kBlank)
        return; // neither a check-in nor a check-out: nothing stored, nothing listed
    const Punch p{e.card, e.date, e.time};
    const auto neighbour = lookup_.neighbourRule(e.card, e.date, isCheckOutEvent(e));
    Measures m;
    if (eventClass == kCheckIn) {
        const CheckInResult r = core::attendance::checkInStep(p, binding, true, neighbour, settings_);
        m.lateness = r.lateness;
        m.earlyArrival = r.earlyArrival;
        m.siteEarlyArrival = r.siteEarlyArrival;
        storePunch(e, eventClass, r, m, scheduled);
    } else {
        const auto stored = [this](const QString& card, const QString& day) { return storedCheckIn(card, day); };
        const CheckOutResult r = core::attendance::checkOutStep(p, binding, true, neighbour, stored, settings_);
        m.earlyLeave = r.earlyLeave;
        m.overtime1 = r.overtime1;
        m.overtime2 = r.overtime2;
        storePunch(e, eventClass, r, m, scheduled);
    }
}

// The storing step: the holiday of the work day, then the insert or update of the card's row
// of that day by the repeat rule, and the list row.
void Run::storePunch(const Event& e, const QString& eventClass, const core::attendance::PunchPlace& place, Measures m,
                     const ScheduledValues& scheduled)
{
    const QString& day = place.workDay;
    const QString& time = place.eventTime;
    if (!core::isDateText(day) || !core::isTimeText(time) || day > request_.to)
        return;
    QString problem = place.binding.problem;
    const QString holiday = holidayName(e.card, day);
    if (!holiday.isEmpty()) {
        problem = hasText(problem) ? problem + QLatin1Char('/') + holiday : holiday;
        m.lateness = m.earlyLeave = m.overtime1 = m.overtime2 = kBlank;
    }

    const bool in = eventClass == kCheckIn;
    const bool earlySite = settings_.siteCode == kEarlySite;
    // The punch's columns: its time and measures, the terminal and the status. At site "00455"
    // 심야시간 holds the check-in's early arrival and the check-out leaves it alone.
    const auto writePunch = [&](AttendanceRow& r) {
        r.set(Col::Terminal, e.terminal);
        if (in) {
            r.set(Col::CheckIn, time);
            r.set(Col::Late, m.lateness);
            r.set(earlySite ? Col::Overtime2 : Col::EarlyArrival, earlySite ? m.siteEarlyArrival : m.earlyArrival);
        } else {
            r.set(Col::CheckOut, time);
            r.set(Col::EarlyLeave, m.earlyLeave);
            r.set(Col::Overtime1, m.overtime1);
            if (!earlySite)
                r.set(Col::Overtime2, m.overtime2);
        }
        r.set(Col::Status, problem);
    };
    AttendanceRow* row = rows_.find(e.card, day);
    if (!row) {
        AttendanceRow& r = rows_.insert(e.card, e.name, day);
        writePunch(r);
        if (!earlySite) { // the scheduled values of the day come with the row
            r.set(Col::BaseWork, scheduled.baseWork);
            r.set(Col::Lunch, scheduled.lunch);
            r.set(Col::ScheduledInOut, scheduled.inOut);
        }
    } else {
        // Repeat rule 1: the later punch replaces the stored one; 0: only while none is stored.
        const int repeat = in ? place.binding.checkInRepeat : place.binding.checkOutRepeat;
        if (repeat == 1 || core::timeText((*row)[in ? Col::CheckIn : Col::CheckOut]).isEmpty())
            writePunch(*row);
    }

    // Most punches are listed with one of two remarks: made once, shared by their list rows.
    static const QString plainCheckIn = kCheckIn + kBlank;
    static const QString plainCheckOut = kCheckOut + kBlank;
    const bool hasProblem = hasText(problem);
    if (!hasProblem && e.date == day) {
        addProblem(day, time, e, in ? plainCheckIn : plainCheckOut);
        return;
    }
    const QString suffix = hasProblem ? QLatin1Char('/') + problem : kBlank;
    const QString remark = e.date == day
        ? eventClass + suffix
        : eventClass + (suffix + QStringLiteral(" (") + e.date + QLatin1Char(')')).trimmed();
    addProblem(day, time, e, remark);
}

// A free commuter's punch: no rule. The first check-in of a day makes the row; a check-out
// within two days of the last check-in that made a row writes the check-out of that row.
void Run::freeCommute(const Event& e)
{
    const QString eventClass = classOf(e);
    if (eventClass == kBlank || !core::isTimeText(e.time))
        return; // nothing it could store
    QString day = e.date;
    const QString time = core::timeText(e.time);
    if (eventClass == kCheckOut) {
        if (core::isDateText(lastInDay_) && core::isTimeText(lastInTime_)) {
            const qint64 m = core::minutesBetweenMoments(core::joinMoment(lastInDay_, lastInTime_),
                                                         core::joinMoment(day, time));
            if (m >= 0 && m < 2880) {
                day = lastInDay_;
            } else {
                lastInDay_.clear();
                lastInTime_.clear();
            }
        } else {
            return; // no check-in to close: not stored, not listed
        }
    }
    if (day > request_.to)
        return;
    AttendanceRow* row = rows_.find(e.card, day);
    if (!row) {
        if (eventClass == kCheckIn) {
            lastInDay_ = day;
            lastInTime_ = time;
            AttendanceRow& r = rows_.insert(e.card, e.name, day);
            r.set(Col::Terminal, e.terminal);
            r.set(Col::CheckIn, time);
            r.set(Col::Lunch, kZero);
        }
    } else if (eventClass == kCheckOut) {
        row->set(Col::Terminal, e.terminal);
        row->set(Col::CheckOut, time);
    }
    addProblem(day, time, e, eventClass + QLatin1Char('/') + kFreeCommute);
}

// Sites "00390" and "00544": the time between the first going-out punch ("03") and the last
// return ("04") of a card and calendar date goes into 심야시간 of that day's row.
void Run::goingOutPass()
{
    QString card, date, out, back;
    const Event* last = nullptr;
    for (const Event& e : std::as_const(events_)) {
        if (!last || e.card != card || e.date != date) {
            if (last)
                closeGoingOutGroup(*last, out, back);
            card = e.card;
            date = e.date;
            out.clear();
            back.clear();
        }
        const QString code = e.code.trimmed();
        if (code == QLatin1String("03") && !hasText(out))
            out = e.time;
        else if (code == QLatin1String("04"))
            back = e.time;
        last = &e;
    }
    if (last)
        closeGoingOutGroup(*last, out, back);
}

// A missing going-out or return takes the scheduled start or end of the group's rule. A group
// whose rule is missing when it needs one, or whose return lies before its going-out, leaves
// the row as it is.
void Run::closeGoingOutGroup(const Event& last, const QString& out, const QString& back)
{
    if (!hasText(last.card) || !core::isDateText(last.date) || (!hasText(out) && !hasText(back)))
        return;
    QString from = out, to = back;
    if (!hasText(from) || !hasText(to)) {
        const RuleBinding b = lookup_.LoadWorkRule(last.card, last.date, last.date, isCheckOutEvent(last));
        if (b.hasProblem() || !b.rule)
            return;
        if (!hasText(from))
            from = b.rule->shiftStart;
        if (!hasText(to))
            to = b.rule->shiftEnd;
    }
    if (!core::isTimeText(from) || !core::isTimeText(to))
        return;
    const qint64 m = core::minutesBetweenTimes(from, to);
    if (m < 0)
        return;
    if (AttendanceRow* row = rows_.find(last.card, last.date))
        row->set(Col::Overtime2, core::measureText(m, settings_.timeUnit));
}

// Every user gets a row for every day of the period: a holiday's name, one blank for a free
// commuter, else "결근".
bool Run::FillAbsentDays()
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT 카드번호, 사용자명 FROM 사용자관리 ORDER BY 카드번호"), {}, &error))
        return fail(QStringLiteral("FillAbsentDays"), error);
    QVector<QPair<QString, QString>> users;
    while (q.next())
        users.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    if (users.isEmpty())
        return true;
    const QDate first = core::dateOf(request_.from);
    const QDate last = core::dateOf(request_.to);
    const int days = first.isValid() && last.isValid() ? int(first.daysTo(last)) + 1 : 0;
    QStringList periodDays;
    for (int i = 0; i < days; ++i)
        periodDays << first.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
    const int maximum = int(users.size()) * std::max(days, 0);
    int value = 0;
    progress(1, 0, maximum);
    for (const auto& [card, name] : std::as_const(users)) {
        if (cancelled())
            return false;
        for (const QString& day : std::as_const(periodDays)) {
            progress(1, ++value, maximum);
            if (rows_.find(card, day))
                continue;
            QString status = holidays_.GetPersonalHolidayName(card, day);
            if (status.isEmpty())
                status = holidays_.GetCompanyHolidayName(day);
            if (status.isEmpty())
                status = isFreeCommuter(card) ? kBlank : kAbsent;
            rows_.insert(card, name, day).set(Col::Status, status);
        }
    }
    return true;
}

bool Run::CompleteDailyTotals()
{
    const bool ticked = DailyAttendance::ticksAutoBoxes();
    const bool autoIn = ticked || request_.autoCheckIn;
    const bool autoOut = ticked || request_.autoCheckOut;
    // Each row is completed from its own columns: the order of the rows changes nothing.
    const QVector<AttendanceRow*> rows = rows_.periodRows();
    result_.rows = int(rows.size());
    if (rows.isEmpty())
        return true;
    const int n = int(rows.size());
    progress(1, 0, n);
    for (int i = 0; i < n; ++i) {
        if (cancelled())
            return false;
        progress(1, i + 1, n);
        completeRow(*rows.at(i), autoIn, autoOut);
    }
    return true;
}

// A row's missing punch from its schedule (when asked for), at site "00515" an absence made a
// full day of the standard rule, then the work time and the extra time.
void Run::completeRow(AttendanceRow& row, bool autoIn, bool autoOut)
{
    static const core::Convlunar lunar;
    const QString& site = settings_.siteCode;
    const QString day = row[Col::Day];
    const bool skip = site == QLatin1String("00519")
        && (!holidays_.GetCompanyHolidayName(day).isEmpty() || core::IsHolidayDate(day, lunar));
    if (!skip) {
        const QString checkIn = core::timeText(row[Col::CheckIn]);
        const QString checkOut = core::timeText(row[Col::CheckOut]);
        // Without a rule the pass wrote "00:00:0000:00:00": nothing to complete from.
        const QString scheduled = row[Col::ScheduledInOut].trimmed() == kNoSchedule ? QString() : row[Col::ScheduledInOut];
        QString in, out;
        std::optional<QString> absenceLunch; // the lunch of the rule an absence is filled with
        if (!checkIn.isEmpty() && checkOut.isEmpty()) {
            const QString end = core::timeText(scheduled.right(8));
            if (autoOut && !end.isEmpty()) {
                row.set(Col::CheckOut, end);
                row.set(Col::EditMark, QStringLiteral("1"));
                in = checkIn;
                out = end;
            }
        } else if (checkIn.isEmpty() && !checkOut.isEmpty()) {
            const QString start = core::timeText(scheduled.left(8));
            if (autoIn && !start.isEmpty()) {
                row.set(Col::CheckIn, start);
                row.set(Col::EditMark, QStringLiteral("1"));
                in = start;
                out = checkOut;
            }
        } else if (!checkIn.isEmpty()) {
            in = checkIn;
            out = checkOut;
        } else if (site == QLatin1String("00515") && row[Col::Status].contains(kAbsent) && !isFreeCommuter(row[Col::Card])) {
            const std::optional<WorkRule> rule = lookup_.LoadDefaultWorkRule(day);
            const QString start = rule ? core::timeText(rule->shiftStart) : QString();
            const QString end = rule ? core::timeText(rule->shiftEnd) : QString();
            if (!start.isEmpty() && !end.isEmpty()) {
                const QString lunch = core::isTimeText(rule->lunch) ? core::timeText(rule->lunch) : kZero;
                in = start;
                out = end;
                row.set(Col::CheckIn, in);
                row.set(Col::CheckOut, out);
                row.set(Col::Lunch, lunch);
                row.set(Col::ScheduledInOut, in + out);
                row.set(Col::EditMark, QStringLiteral("1"));
                absenceLunch = lunch;
            }
        }
        if (!in.isEmpty()) {
            const qint64 m = in < out ? core::minutesBetweenTimes(in, out)
                                      : core::minutesBetweenMoments(core::joinMoment(day, in),
                                                                    core::joinMoment(core::dayAfter(day), out));
            // The lunch as the row held it, or, for a filled absence, the lunch just written.
            const qint64 work = core::roundDownToUnit(m, settings_.timeUnit)
                - minutesOf(absenceLunch ? *absenceLunch : row[Col::Lunch]);
            const QString workTime = work < 0 ? kZero : core::durationText(work);
            row.set(Col::WorkTime, workTime);
            if (absenceLunch) {
                row.set(Col::BaseWork, workTime);
                row.set(Col::Status, kBlank);
            }
        }
    }
    const QString extra = core::durationText(minutesOf(row[Col::EarlyArrival]) + minutesOf(row[Col::Overtime1])
                                             + minutesOf(row[Col::Overtime2]));
    row.set(Col::ExtraTime, extra == kZero ? kBlank : extra);
}

// The saved corrections of the period go back onto their rows, after the operator's Yes.
bool Run::ReapplyCorrections()
{
    if (!DailyAttendance::reappliesCorrections())
        return true;
    static const Col copied[] = {Col::Name,       Col::CheckIn,   Col::CheckInRepeat, Col::CheckOutDay,
                                 Col::CheckOut,   Col::CheckOutRepeat, Col::Late,     Col::EarlyLeave,
                                 Col::Overtime1,  Col::Overtime2, Col::Status,        Col::EarlyArrival,
                                 Col::WorkTime,   Col::BaseWork,  Col::ExtraTime,     Col::Lunch};
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QString error;
    if (!core::db::exec(q,
                        QStringLiteral("SELECT %1 FROM 근태누적수정 WHERE 출근일자 BETWEEN ? AND ? ORDER BY ID").arg(columnList()),
                        {request_.from, request_.to}, &error))
        return fail(QStringLiteral("ReapplyCorrections"), error);
    QVector<AttendanceRow> corrections;
    while (q.next()) {
        AttendanceRow c;
        for (int i = 0; i < kColumnCount; ++i)
            c.values[size_t(i)] = q.value(i).toString();
        corrections.append(c);
    }
    q.finish();
    if (corrections.isEmpty())
        return true;
    if (!core::askYesNo(request_.from + QStringLiteral(" ~ ") + request_.to
                            + QStringLiteral(" 범위내 수정작업이 처리된 자료가 존재합니다. Update 하시겠습니까?"),
                        QStringLiteral("근태수정자료 Update")))
        return true;
    for (const AttendanceRow& c : std::as_const(corrections)) {
        AttendanceRow* row = rows_.find(c[Col::Card], c[Col::Day]);
        if (!row || c[Col::Day] < request_.from || c[Col::Day] > request_.to)
            continue;
        for (const Col col : copied)
            row->set(col, col == Col::CheckOutDay && !core::isDateText(c[col]) ? kBlank : c[col]);
        row->set(Col::EditMark, QStringLiteral("2"));
    }
    return true;
}

ComputationResult Run::run()
{
    if (!readEvents())
        return result_;
    result_.events = int(events_.size());
    if (events_.isEmpty()) {
        core::showCritical(kNoDataText, kNoDataTitle);
        result_.outcome = ComputationResult::Outcome::NoEvents;
        return result_;
    }
    if (!prepare())
        return result_;

    const auto cancelledRun = [this] {
        result_.outcome = ComputationResult::Outcome::Cancelled;
        result_.problems = QVector<ProblemRow>(problems_.begin(), problems_.end());
        return result_;
    };
    if (!eventPass())
        return cancelledRun();
    const QString& site = settings_.siteCode;
    if (site == QLatin1String("00390") || site == QLatin1String("00544"))
        goingOutPass();
    if (!FillAbsentDays())
        return failed_ ? result_ : cancelledRun();
    if (!CompleteDailyTotals())
        return failed_ ? result_ : cancelledRun();
    if (!ReapplyCorrections())
        return result_;

    QString error;
    if (!rows_.write(db_, &error)) {
        fail(QStringLiteral("ComputeDailyAttendance"), error);
        return result_;
    }
    result_.outcome = ComputationResult::Outcome::Done;
    result_.problems = QVector<ProblemRow>(problems_.begin(), problems_.end());
    return result_;
}

} // namespace

bool qelmEdition()
{
    const QString& e = core::G().gEditionName;
    return e == QLatin1String("QELM") || e == QLatin1String("Orlev_Comp");
}

DailyAttendance::DailyAttendance() : DailyAttendance(core::mainConn()) {}

DailyAttendance::DailyAttendance(const QSqlDatabase& db) : db_(db) {}

bool DailyAttendance::reappliesCorrections() { return qelmEdition() || core::G().gKeepCorrections == 1; }

bool DailyAttendance::ticksAutoBoxes() { return core::G().gSiteCode == QLatin1String("00515"); }

ComputationResult DailyAttendance::run(const ComputationRequest& request, const ComputationCallbacks& callbacks)
{
    Run r(db_, request, callbacks);
    return r.run();
}

} // namespace attendance
