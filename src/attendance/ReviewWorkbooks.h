#pragma once
// The workbooks of the review windows, each built from a snapshot of what the window lists (its
// rows in their current order, its captions, its period boxes as they stand) into a workbook
// model; the window hands the model to core::xlsx::showWorkbook. Nothing here reads the
// database or the program-wide settings: the window passes them in, so a query, a sort or a
// close of the window while the workbook is written cannot touch the rows being written.
//
//   result list      A..I (A..J at "00455"), portrait, print scale 88 (82)
//   correction list  A..L (A..M with early arrival), a totals row "합 계", landscape, 95
//   per-day list     A..P, with "Total" a subtotal row "합 계" and a new page per person, 93
//   settlement       the grid's cells A..J (A..K at "00455"), portrait 82 (landscape 100)
//
// Every data cell is text: it gets the format "@" before its value, so times and dates stay as
// the list shows them.
#include "attendance/AttendanceRows.h"
#include "core/xlsx/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace attendance {

// A running total of hours and minutes: the hours, "||" and the minutes, each at least two
// digits ("08||45"); a sum starts at kNoTimeTotal. The hours have no upper bound.
inline const QString kNoTimeTotal = QStringLiteral("00||00");

// AddTimeTotal: the total with the hours and minutes of a time of day added (seconds dropped,
// 60 minutes carried into an hour). A text that is no time (a blank, an empty text, a date)
// leaves the total as it is. 08||45 and 07:30 give 16||15.
QString AddTimeTotal(const QString& total, const QString& time);
// The total as a cell shows it: "16:15", "123:40".
QString timeTotalText(const QString& total);

// Where a workbook is going: the values of the program that it prints.
struct BookContext {
    QString site;    // gSiteCode
    QString company; // gCompanyName as loaded (the footer trims it)
};

// The result list (frm근태결과).
struct ResultListBook {
    BookContext context;
    // The grid's captions of 사용자명, 출근일자, 출근시각, 퇴근시각, 지각시간, 조퇴시간, 야근시간,
    // 심야시간 and 결근휴무, in that order (as the grid shows them now).
    QStringList captions;
    QVector<AttendanceRow> rows; // in the list's order
    QString from, to;            // the handed-over period
    int timeUnit = 1;            // gTimeUnit, for the special work at "00455"
};
core::xlsx::Workbook resultListBook(const ResultListBook& in);
// The special work of a day at "00455" as column I shows it: when the status is not blank and
// both times read as a date or a time, the minutes from check-in to check-out rounded down to
// the unit, "HH:mm" (a span over midnight comes out as its length); otherwise " ".
QString specialWorkCell(const AttendanceRow& row, int timeUnit);

// The per-person correction list (frm근태수정_VORAN).
struct CorrectionListBook {
    BookContext context;
    QVector<AttendanceRow> rows;
    bool earlyArrivalShown = false; // the day editor shows its early-arrival box
    QString from, to;               // the period boxes as they stand, "yyyy-MM-dd"
};
core::xlsx::Workbook correctionListBook(const CorrectionListBook& in);

// The per-day correction list (frm근태수정_QELM).
struct DayCorrectionBook {
    BookContext context;
    QVector<AttendanceRow> rows;
    QStringList departments; // 부서명 of each row, in step with rows
    QString subtotalMark;    // "Total": a subtotal row and a new page after each person's days
    QString from, to;        // the period boxes as they stand
};
core::xlsx::Workbook dayCorrectionBook(const DayCorrectionBook& in);

// The settlement grid (frm근태정산): its caption row and its rows as the cells show them.
struct SettlementBook {
    BookContext context;
    QStringList captions;
    QList<QStringList> rows;
};
core::xlsx::Workbook settlementBook(const SettlementBook& in);

} // namespace attendance
