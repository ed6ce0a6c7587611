#pragma once
// The work-rule lookups that the attendance computation, the daily totals, the rule editors and
// the reports share: the roster row and time template that apply to a card on a day, the
// standard template of '1교대', whether a card commutes freely, and the check-in or check-out
// already stored for a card's work day.
//
// Every statement is prepared once per lookup object and binds its values (the roster's
// 근무형식 too: it is whatever an operator typed). Between overlapping roster rows, and between
// templates of one work type and day kind, the row with the lowest ID applies.
//
// A statement that fails is written to the error log (with the owner's name) and answers as
// "nothing found": no template, false, an empty text.
#include "core/attendance/WorkRule.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace core::attendance {

// The binding of the neighbouring day's rule when a punch moves to the day before or after:
// given that day and the binding as it stands, the new binding.
using NeighbourRule = std::function<RuleBinding(const QString& day, const RuleBinding& current)>;

class RuleLookup {
public:
    // rosterCondition (gRosterCondition): 2 every card works '1교대'; 1 the roster decides and
    // '1교대' serves a card without a roster row for the day; any other value a roster row is
    // required. owner names the window or module in error-log lines.
    RuleLookup(const QSqlDatabase& db, int rosterCondition, const QString& owner = QStringLiteral("frm근태관리"));
    // On the main connection with the program's roster condition.
    RuleLookup();
    ~RuleLookup();
    RuleLookup(const RuleLookup&) = delete;
    RuleLookup& operator=(const RuleLookup&) = delete;

    // The work rule of `card` on `day`. The day kind (Saturday or not) is that of `eventDate`,
    // the punch's own date, also when the punch has moved to a neighbouring day. A check-out
    // without a roster row for the day also finds a row that ended the day before (a night
    // shift's check-out on the morning after the roster's last day). When no template is bound
    // the repeat rules stay those of `before`.
    RuleBinding LoadWorkRule(const QString& card, const QString& day, const QString& eventDate, bool checkOut,
                             const RuleBinding& before = {});
    // LoadWorkRule for the neighbouring days of one punch.
    NeighbourRule neighbourRule(const QString& card, const QString& eventDate, bool checkOut);

    // The template of '1교대' for the day kind of `day` (Saturday's, else the weekday's), or
    // the first template of any work type when '1교대' has none; none when there is no template.
    std::optional<WorkRule> LoadDefaultWorkRule(const QString& day);

    // True when the card's user row has 자유출퇴근 1 (0, another value, Null or no user: false).
    bool IsFreeCommuter(const QString& card);

    // The stored 출근시각 (퇴근시각) of the card's attendance row of the work day as "HH:mm:ss",
    // or an empty text when there is no row or the stored value is no time.
    QString GetStoredCheckIn(const QString& card, const QString& workDay);
    QString GetStoredCheckOut(const QString& card, const QString& workDay);

    // Reads once the roster rows that can apply to the days from firstDay to lastDay (with the
    // day before firstDay, where a check-out's second roster query looks) and every template.
    // From then on LoadWorkRule and LoadDefaultWorkRule answer from those rows what the
    // statements would answer, for days in that range; other days still run the statements. A
    // computation over a period binds the rules of every card and day: this keeps it from
    // asking the database per punch. False (and the statements stay in use) when the rows
    // could not be read.
    bool preload(const QString& firstDay, const QString& lastDay);

    // Why the last lookup failed; empty after one that worked.
    const QString& error() const { return error_; }

private:
    struct Statement;
    struct Statements;
    struct Preloaded;

    bool run(Statement& s, const char* procedure, const QVariantList& values);
    std::optional<WorkRule> firstRule(Statement& s);
    std::optional<WorkRule> templateOf(const QString& workType, bool saturday, const char* procedure);
    std::optional<QString> rosterType(const QString& card, const QString& day, const QString& lastDayFrom,
                                      const char* procedure);
    QString storedTime(Statement& s, const char* procedure, const QString& card, const QString& workDay);

    QSqlDatabase db_;
    int rosterCondition_;
    QString owner_;
    QString error_;
    std::unique_ptr<Statements> s_;
    std::unique_ptr<Preloaded> preloaded_;
};

} // namespace core::attendance
