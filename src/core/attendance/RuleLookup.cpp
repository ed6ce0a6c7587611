/*
 * Finds the work rule for a card's punch on a day and reads a few stored per-card values from the
 * database. LoadWorkRule picks a work type, either from the card's roster rows or the standard
 * type depending on rosterCondition_, and then takes that type's template through templateOf.
 * Every statement is prepared on first use and run through run(), which logs failures and leaves
 * the message in error_. After preload() succeeds, template lookups read only the rows held in
 * memory, and roster lookups read them for days inside the loaded range. The stored check-in and
 * check-out times and the free-commuter flag come from single-row queries.
 */
#include "core/attendance/RuleLookup.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/TimeText.h"
#include "core/db/Dialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace core::attendance {

namespace {

const QString kStandardWorkType = QStringLiteral("1교대");

bool isSaturday(const QString& day) { return dateOf(day).dayOfWeek() == Qt::Saturday; }

} // namespace

// One statement, prepared at its first use.
struct RuleLookup::Statement {
    QSqlQuery query;
    QString sql;
    bool prepared = false;
};

struct RuleLookup::Statements {
    // Only builds the queries and their SQL here; preparing waits for run(). Each SQL gets the
    // dialect's one-row limit appended, so a lookup reads just the first row in ID order.
    Statements(const QSqlDatabase& db, const db::Dialect& d)
    {
        const QString one = d.limit(1);
        auto make = [&](Statement& s, const QString& sql) {
            s.query = QSqlQuery(db);
            s.query.setForwardOnly(true);
            s.sql = sql + one;
        };
        make(roster, QStringLiteral("SELECT 근무형식 FROM 근무편성 WHERE 카드번호 = ? AND 근무시작일자 <= ? "
                                    "AND 근무종료일자 >= ? ORDER BY ID"));
        make(rule, QStringLiteral("SELECT %1 FROM 전체근무시간 WHERE 근무형식 = ? AND 평일구분 = ? ORDER BY ID").arg(kWorkRuleColumns));
        make(anyRule, QStringLiteral("SELECT %1 FROM 전체근무시간 ORDER BY ID").arg(kWorkRuleColumns));
        make(user, QStringLiteral("SELECT 자유출퇴근 FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"));
        make(checkIn, QStringLiteral("SELECT 출근시각 FROM 근태누적 WHERE 카드번호 = ? AND 출근일자 = ? ORDER BY ID"));
        make(checkOut, QStringLiteral("SELECT 퇴근시각 FROM 근태누적 WHERE 카드번호 = ? AND 출근일자 = ? ORDER BY ID"));
    }
    Statement roster, rule, anyRule, user, checkIn, checkOut;
};

// The rows that preload() read, in ID order.
struct RuleLookup::Preloaded {
    struct RosterRow {
        QString first, last, workType; // 근무시작일자, 근무종료일자, 근무형식
    };
    struct TemplateRow {
        WorkRule rule;
        // These flags are needed because workRuleOf reads a Null as an empty text or 0. Without
        // them, a Null 근무형식 or 평일구분 would match "" or 0 in memory, while the SQL equality never
        // matches a Null.
        bool typed = false;   // 근무형식 not Null
        bool kindSet = false; // 평일구분 not Null
        double kind = 0;
    };
    QString firstDay, lastDay;
    QHash<QString, QVector<RosterRow>> roster; // by 카드번호
    QVector<TemplateRow> templates;

    // Compares texts, not dates. This follows date order because firstDay and lastDay are stored
    // in dateText's form.
    bool covers(const QString& day) const { return firstDay <= day && day <= lastDay; }
};

RuleLookup::RuleLookup(const QSqlDatabase& db, int rosterCondition, const QString& owner)
    : db_(db), rosterCondition_(rosterCondition), owner_(owner), s_(std::make_unique<Statements>(db, db::Dialect::of(db)))
{
}

RuleLookup::RuleLookup() : RuleLookup(mainConn(), G().gRosterCondition) {}

RuleLookup::~RuleLookup() = default;

// Runs one statement with these values. A statement that cannot be prepared or run is logged
// and reads as no row.
bool RuleLookup::run(Statement& s, const char* procedure, const QVariantList& values)
{
    // Cleared on every run, so error_ reflects only the latest statement. LoadDefaultWorkRule
    // relies on this when it tests error_ after templateOf.
    error_.clear();
    QSqlQuery& q = s.query;
    // A failed prepare leaves prepared false, so the next call tries again. Values are bound by
    // position in the order of the SQL's placeholders.
    if (!s.prepared && !(s.prepared = q.prepare(s.sql))) {
        error_ = q.lastError().text();
        WriteErrLog(owner_, QString::fromLatin1(procedure), kUnnumberedError, error_);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec()) {
        error_ = q.lastError().text();
        WriteErrLog(owner_, QString::fromLatin1(procedure), kUnnumberedError, error_);
        return false;
    }
    return true;
}

// The first row of a template query, read whole and released.
std::optional<WorkRule> RuleLookup::firstRule(Statement& s)
{
    QSqlQuery& q = s.query;
    std::optional<WorkRule> out;
    if (q.next())
        out = workRuleOf(q);
    // finish() releases the result set so the same statement can be bound and run again on the
    // next lookup.
    q.finish();
    return out;
}

// The indexes follow the order of kWorkRuleColumns, which every template SELECT puts first, so the
// two must change together.
WorkRule workRuleOf(const QSqlQuery& q)
{
    WorkRule r;
    r.id = q.value(0).toInt();
    r.workType = q.value(1).toString();
    r.dayKind = q.value(2).toInt();
    r.windowStart = q.value(3).toString();
    r.windowEnd = q.value(4).toString();
    r.shiftStart = q.value(5).toString();
    r.shiftEnd = q.value(6).toString();
    r.overtime1Start = q.value(7).toString();
    r.overtime2Start = q.value(8).toString();
    r.overtime1Cap = q.value(9).toString();
    r.overtime2Cap = q.value(10).toString();
    r.checkInRepeat = q.value(11).toInt(); // Null reads 0
    r.checkOutRepeat = q.value(12).toInt();
    r.earlyStart = q.value(13).toString();
    r.earlyCap = q.value(14).toString();
    r.lunch = q.value(15).toString();
    return r;
}

// The template of a work type: on a Saturday the Saturday template when there is one, else
// (and on every other day) the weekday template.
std::optional<WorkRule> RuleLookup::templateOf(const QString& workType, bool saturday, const char* procedure)
{
    // On a Saturday, kind 1 is tried first and kind 0 is the fallback. For example, if a type has
    // only a kind-0 row, the kind-1 pass finds nothing and the kind-0 row is returned. On other
    // days only kind 0 is tried.
    for (const int kind : {1, 0}) {
        if (kind == 1 && !saturday)
            continue;
        if (preloaded_) {
            error_.clear();
            for (const auto& t : preloaded_->templates)
                if (t.typed && t.kindSet && t.kind == kind && t.rule.workType == workType)
                    return t.rule;
            continue;
        }
        // A failed statement ends the lookup with none and leaves error_ set; a run that returns
        // no row goes on to the next kind.
        if (!run(s_->rule, procedure, {workType, kind}))
            return std::nullopt;
        if (auto r = firstRule(s_->rule))
            return r;
    }
    return std::nullopt;
}

// 근무형식 of the card's first roster row (by ID) that starts on or before `day` and ends on or
// after `lastDayFrom`, as stored; none when there is no such row.
std::optional<QString> RuleLookup::rosterType(const QString& card, const QString& day, const QString& lastDayFrom,
                                              const char* procedure)
{
    // Outside the preloaded range, the lookup falls back to the database query even when rows are
    // preloaded.
    if (preloaded_ && preloaded_->covers(day)) { // lastDayFrom is the day or the day before
        error_.clear();
        for (const auto& r : preloaded_->roster.value(card))
            if (r.first <= day && r.last >= lastDayFrom)
                return r.workType;
        return std::nullopt;
    }
    if (!run(s_->roster, procedure, {card, day, lastDayFrom}))
        return std::nullopt;
    std::optional<QString> type;
    QSqlQuery& q = s_->roster.query;
    if (q.next())
        type = q.value(0).toString(); // as stored, untrimmed
    q.finish();
    return type;
}

// The repeat counts are copied from `before` so that a binding with a problem word keeps the
// previous counts. The Saturday test uses eventDate, not `day`, so a lookup for a neighbouring day
// still picks the template by the punch's own weekday.
RuleBinding RuleLookup::LoadWorkRule(const QString& card, const QString& day, const QString& eventDate, bool checkOut,
                                     const RuleBinding& before)
{
    static const char* const procedure = "LoadWorkRule";
    RuleBinding b;
    b.checkInRepeat = before.checkInRepeat;
    b.checkOutRepeat = before.checkOutRepeat;
    const bool saturday = isSaturday(eventDate);

    std::optional<WorkRule> rule;
    if (rosterCondition_ == 2) {
        rule = templateOf(kStandardWorkType, saturday, procedure);
    } else {
        std::optional<QString> workType = rosterType(card, day, day, procedure);
        // Only for a check-out: when no row covers the day, a row that ended on the previous day
        // is accepted as well.
        if (!workType && checkOut) {
            const QString previous = dayBefore(day);
            if (!previous.isEmpty())
                workType = rosterType(card, day, previous, procedure);
        }
        if (workType) {
            rule = templateOf(*workType, saturday, procedure);
        } else if (rosterCondition_ == 1) {
            rule = templateOf(kStandardWorkType, saturday, procedure);
        } else {
            b.problem = kNoRoster;
            return b;
        }
    }
    if (!rule) {
        b.problem = kNoTemplate;
        return b;
    }
    b.checkInRepeat = rule->checkInRepeat;
    b.checkOutRepeat = rule->checkOutRepeat;
    b.rule = std::move(rule);
    b.problem = kNoProblem;
    return b;
}

// The function captures `this`, so the lookup must outlive it. Card, event date and the check-out
// flag are fixed; moveWorkDay supplies only the new day and the current binding.
NeighbourRule RuleLookup::neighbourRule(const QString& card, const QString& eventDate, bool checkOut)
{
    return [this, card, eventDate, checkOut](const QString& day, const RuleBinding& current) {
        return LoadWorkRule(card, day, eventDate, checkOut, current);
    };
}

// The standard template comes first. Failing that, the first template row by ID is used, whatever
// its type or kind.
std::optional<WorkRule> RuleLookup::LoadDefaultWorkRule(const QString& day)
{
    static const char* const procedure = "LoadDefaultWorkRule";
    if (auto r = templateOf(kStandardWorkType, isSaturday(day), procedure))
        return r;
    if (preloaded_) {
        if (preloaded_->templates.isEmpty())
            return std::nullopt;
        return preloaded_->templates.first().rule;
    }
    // A non-empty error_ means templateOf's own statement failed, and in that case no further
    // query is attempted.
    if (!error_.isEmpty() || !run(s_->anyRule, procedure, {}))
        return std::nullopt;
    return firstRule(s_->anyRule);
}

bool RuleLookup::preload(const QString& firstDay, const QString& lastDay)
{
    static const char* const procedure = "preload";
    // Reset first, so a preload that fails partway leaves every lookup on the database.
    preloaded_.reset();
    const QString dayBeforeFirst = dayBefore(firstDay);
    // An empty dayBefore means firstDay is not a date, and the call fails without loading
    // anything.
    if (dayBeforeFirst.isEmpty() || !isDateText(lastDay))
        return false;
    auto p = std::make_unique<Preloaded>();
    p->firstDay = dateText(firstDay);
    p->lastDay = dateText(lastDay);

    // The rows a lookup of a day in the range can meet: started by its last day, ended no
    // earlier than the day before its first.
    Statement roster;
    roster.query = QSqlQuery(db_);
    roster.query.setForwardOnly(true);
    roster.sql = QStringLiteral("SELECT 카드번호, 근무시작일자, 근무종료일자, 근무형식 FROM 근무편성 "
                                "WHERE 근무시작일자 <= ? AND 근무종료일자 >= ? ORDER BY ID");
    // Selects the rows that start by the last day and end no earlier than the day before the
    // first. That covers the previous-day check that LoadWorkRule makes for check-outs.
    if (!run(roster, procedure, {p->lastDay, dayBeforeFirst}))
        return false;
    while (roster.query.next()) {
        const QSqlQuery& q = roster.query;
        if (q.value(0).isNull() || q.value(1).isNull() || q.value(2).isNull())
            continue; // a Null never matches a lookup
        p->roster[q.value(0).toString()].append({q.value(1).toString(), q.value(2).toString(),
                                                 q.value(3).isNull() ? QString() : q.value(3).toString()});
    }
    roster.query.finish();

    Statement templates;
    templates.query = QSqlQuery(db_);
    templates.query.setForwardOnly(true);
    templates.sql = QStringLiteral("SELECT %1 FROM 전체근무시간 ORDER BY ID").arg(kWorkRuleColumns);
    if (!run(templates, procedure, {}))
        return false;
    while (templates.query.next()) {
        const QSqlQuery& q = templates.query;
        Preloaded::TemplateRow t;
        t.rule = workRuleOf(q);
        t.typed = !q.value(1).isNull();
        t.kindSet = !q.value(2).isNull();
        // Read as a double here; templateOf compares it to 0 or 1 only when kindSet is true.
        t.kind = q.value(2).toDouble();
        p->templates.append(t);
    }
    templates.query.finish();
    preloaded_ = std::move(p);
    return true;
}

// Returns true only when the first row's 자유출퇴근 is not Null and reads 1. A failed query or a
// missing row both give false.
bool RuleLookup::IsFreeCommuter(const QString& card)
{
    if (!run(s_->user, "IsFreeCommuter", {card}))
        return false;
    QSqlQuery& q = s_->user.query;
    const bool free = q.next() && !q.value(0).isNull() && q.value(0).toInt() == 1;
    q.finish();
    return free;
}

// Returns the first row's time in timeText form. A failed query or a missing row gives an empty
// text, which checkOutStep treats as no stored check-in.
QString RuleLookup::storedTime(Statement& s, const char* procedure, const QString& card, const QString& workDay)
{
    if (!run(s, procedure, {card, workDay}))
        return QString();
    QSqlQuery& q = s.query;
    const QString t = q.next() ? timeText(q.value(0).toString()) : QString();
    q.finish();
    return t;
}

QString RuleLookup::GetStoredCheckIn(const QString& card, const QString& workDay)
{
    return storedTime(s_->checkIn, "GetStoredCheckIn", card, workDay);
}

QString RuleLookup::GetStoredCheckOut(const QString& card, const QString& workDay)
{
    return storedTime(s_->checkOut, "GetStoredCheckOut", card, workDay);
}

} // namespace core::attendance
