#pragma once
// The roster (근무편성: ID, 카드번호, 근무시작일자, 근무종료일자, 근무형식) as the roster editor keeps
// it: the list (all rows, or those of a card prefix), registering one card, every user of a
// department or the users marked in the user list, changing the work type of a card's range,
// deleting rows by ID and the list as a workbook.
//
// Two rows are the same roster entry when card, start and end are equal; the work type does not
// count. A registration never inserts a second such row: one card's existing range gets the new
// work type after a question, and a department's or marked user that has the range already is
// passed over, work type and all. Several rows of one card may overlap; the lowest ID applies.
#include "core/ExcelListExport.h"
#include "rules/EditorSupport.h"

namespace rules {

// The first cell of a roster row: the card, " (", the user's name padded and cut to 20 bytes,
// ")"; a card without a user name is followed by 23 blanks.
QString rosterCardCell(const QString& card, const QString& userName);
// The same with " (name to 20 bytes)" also for a card without a user (the cell of a change).
QString rosterChangedCardCell(const QString& card, const QString& userName);

// What a save asks of the roster list.
struct RosterSave {
    Outcome outcome = Outcome::Nothing;
    enum class ListChange {
        None,          // the list stays as it is
        ReplaceCurrent, // the current row takes cells
        Relist,        // the list is read again (all rows); then `card`, `start`, `end` select
                       // the row to make current, or the last row when card is empty
    } change = ListChange::None;
    QStringList cells;
    QString card, start, end;
    int users = 0;    // registration: users asked for
    int inserted = 0; // registration: rows inserted
};

class Roster {
public:
    Roster();

    // The work types (as stored) and the department entries ("code-name") of the two lists.
    bool loadWorkTypes();
    const QStringList& workTypes() const { return workTypes_; }
    bool loadDepartments(QStringList* entries);

    // filtered false: every row by card and start; true: the rows whose card begins with the
    // trimmed card box (every row when it is empty). Grid cells: card cell, start, end, work
    // type, ID.
    bool list(bool filtered, const QString& cardBox, QList<QStringList>* rows);
    const core::ListQuery& listQuery() const { return listQuery_; }

    // The range check of the save and of a date box left: with both dates set and the start
    // after the end, the box "일자범위 오류" and false.
    static bool checkRange(const QString& startBox, const QString& endBox);

    // The save without marked users. Per user: one card (exactly 8 characters, trimmed); a new
    // range is inserted, an existing one (exactly one row) gets the work type. Per department:
    // every user of departmentUsers (the cards of the chosen department's users, as stored)
    // without the range, after one question titled with departmentEntry; then the count box.
    // The work type must be one of workTypes().
    RosterSave SaveRoster(bool departmentMode, const QString& cardBox, const QString& departmentEntry,
                          const QStringList& departmentUsers, const QString& startBox, const QString& endBox,
                          const QString& workType);
    // The save with users marked: every marked card without the range, after one question
    // titled with the card box; then the count box.
    RosterSave RegisterRosterForSelection(const QStringList& cards, const QString& cardBox, const QString& startBox,
                                          const QString& endBox, const QString& workType);

    // One row (its cells): by its ID, after the question titled "card(start-end)" of that row.
    Outcome remove(const QStringList& currentRow);
    // Two or more selected rows, after one question, in one transaction.
    Outcome removeRows(const QList<QStringList>& rows);

    QString exportList() const;

private:
    // What both saves check first: the range (its own box), then both dates, the card where one
    // is needed and a listed work type (the invalid-input box).
    bool inputAccepted(const QString& startBox, const QString& endBox, const QString& workType, bool cardAccepted) const;
    // Inserts the range for every card that lacks it, in one transaction, and shows the count
    // box; Failed (box shown, nothing inserted) when a statement failed.
    RosterSave registerCards(const QStringList& cards, const QString& start, const QString& end,
                             const QString& workType, const QString& procedure);

    Statements db_;
    QStringList workTypes_;
    core::ListQuery listQuery_;
};

} // namespace rules
