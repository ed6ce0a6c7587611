#pragma once
// The settlement window's logic (frm근태정산): the list's layout by site, the period it opens
// with, the period totals per user (ComputePeriodTotals) and the hand-over that opens the
// per-person correction window on a user's card.
//
// The totals read the period's 근태누적 rows of the users in 사용자관리 who are not left out by
// 출입통제 (a retired user's days up to the leaving date), one user per card, ordered by the
// user's present name and the card; each row of the list is one user: days scheduled against
// calendar days and days worked, absences, and the count and summed time of lateness, early
// leave, overtime 1, column 8 (심야시간: overtime 2, going out at "00390" and "00544", early
// arrival at "00455") and special work (work on a day with a holiday name). Nothing is written.
#include <QList>
#include <QString>
#include <QStringList>

namespace attendance {

inline const QString kSettlementWindow = QStringLiteral("frm근태정산");

class Settlement {
public:
    // The list's captions at the present site: ten columns, eleven at "00455" (with "합계").
    static QStringList captions();
    // The widths in twips (column 10 keeps the grid's default width).
    static QList<int> columnWidths();
    // Whether a column's data cells are left-aligned (사용자명, 부서), else centred.
    static bool leftAligned(int column) { return column == 1 || column == 2; }
    // The window's width in twips (14575 at "00455", else 13275).
    static int windowWidthTwips();

    // AddDurationText: the sum of two duration texts "h:mm:ss" (hours of any length): seconds
    // and minutes carried, hours never wrapped ("23:50:00" + "00:20:00" is "24:10:00").
    static QString AddDurationText(const QString& total, const QString& value);
    // The special work of a day from its check-in to its check-out (times of day): the whole
    // minutes between them floored to the unit, as the time of day that many minutes after
    // midnight (22:00:00 to 06:05:00 with unit 30 is "08:00:00").
    static QString specialWorkTime(const QString& checkIn, const QString& checkOut, int unit);

    // The statement of the rows the totals read (the period's first and last day bound).
    static const QString& totalsQuery();
    // ComputePeriodTotals: the list's rows for the period, one per user (the cells of each row
    // in column order). False (logged) when the rows cannot be read; *rows is then empty.
    static bool ComputePeriodTotals(const QString& from, const QString& to, QList<QStringList>* rows);

    // The double-click: nothing in the editions "QELM" and "Orlev_Comp" or without a card; else
    // the period and the card handed over and the per-person correction window opened (or
    // raised).
    static bool openCorrectionWindow(const QString& from, const QString& to, const QString& card);
};

} // namespace attendance
