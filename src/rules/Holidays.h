#pragma once
// The company-wide holidays (전체휴일코드: one row per date with its name) and the personal
// holidays (개인휴일코드: one row per card and date) as their editor windows keep them: the list
// (all rows, or those that begin with what the fields hold), the save after its question, the
// delete of the current row (company holidays also of several selected rows at once), the
// generation of recurring company holidays and the lists as workbooks.
#include "core/ExcelListExport.h"
#include "rules/CodeTables.h"

#include <array>

namespace rules {

// Captions of the generation's week and weekday boxes (index 0: the first week, Sunday).
const QStringList& weekCaptions();
const QStringList& weekdayCaptions();

// The name that a generated holiday gets: the week's caption, a blank, the weekday's caption
// and "요일" ("둘째주 토요일"). week 1 .. 5, weekday 1 (Sunday) .. 7 (Saturday).
QString recurringHolidayName(int week, int weekday);

class CompanyHolidays {
public:
    CompanyHolidays();

    // filtered false: every row in date order. filtered true: the rows of the date box's date
    // (when it holds one) whose name begins with the trimmed name field (when not empty).
    // Grid cells: date, name.
    bool list(bool filtered, const QString& dateBox, const QString& nameField, QList<QStringList>* rows);
    const core::ListQuery& listQuery() const { return listQuery_; }

    // Saves the name (trimmed, not empty) under the date of the date box, after the question
    // titled "date/name".
    SavedRow save(const QString& dateBox, const QString& nameField);
    // The current row (its cells), after the question titled with its date.
    Outcome remove(const QStringList& currentRow);
    // Two or more selected rows, after one question, in one transaction.
    Outcome removeRows(const QList<QStringList>& rows);

    // Inserts, for every day from `from` to `to` (both included) whose weekday (0 Sunday .. 6)
    // and seven-day week of the month (0: days 1-7 .. 4: days 29-31) are both ticked, a row
    // named by recurringHolidayName, unless the date already has a row (which keeps its name).
    // Without two dates, or with the first after the last, nothing is inserted. Returns the
    // number of rows inserted, -1 when a statement failed (box shown, nothing inserted).
    int GenerateRecurringHolidays(const QString& from, const QString& to, const std::array<bool, 7>& weekdays,
                                  const std::array<bool, 5>& weeks);

    QString exportList() const;

private:
    Statements db_;
    core::ListQuery listQuery_;
};

// The first cell of a personal holiday's grid row: the card and the user's name. A listed row
// reads "card  [name to 20 bytes]", a saved one "card[name]"; both begin with the card.
QString listedCardCell(const QString& card, const QString& userName);
QString savedCardCell(const QString& card, const QString& userName);

struct SavedRows {
    Outcome outcome = Outcome::Nothing;
    QList<QStringList> appended; // new rows, in date order
    QStringList changed;         // the changed row's cells (Updated)
};

class PersonalHolidays {
public:
    PersonalHolidays();

    // filtered false: every row by date and card. filtered true: the rows whose card begins
    // with the trimmed card field (when not empty) of the date box's date (when it holds one).
    // Grid cells: "card  [name]", date, name.
    bool list(bool filtered, const QString& cardField, const QString& dateBox, QList<QStringList>* rows);
    const core::ListQuery& listQuery() const { return listQuery_; }

    // Saves the name (trimmed, not empty) for the card (exactly 8 characters, trimmed) on the
    // date box's date. At site "00314" a new first day registers every day up to the end box's
    // date (one question titled "card/first ~ last"); a day of the range that already has a
    // row for the card keeps it.
    SavedRows save(const QString& cardField, const QString& dateBox, const QString& endBox, const QString& nameField);
    // The current row (its cells), after the question titled "card/date" of that row.
    Outcome remove(const QStringList& currentRow);
    QString exportList() const;

private:
    Statements db_;
    core::ListQuery listQuery_;
};

} // namespace rules
