#pragma once
// The room exit and entry list of site 00544 (report kind 13, "입출입 시간 현황",
// `Excel_00544_2`). The site's terminals either let a person out of a room (exit) or in (entry);
// every person has a home floor, whose exit and entry terminals are the first and last three
// characters of the person's `EMail`. The access events of the period become a list with one
// row per exit, closed by the entries that follow it, and one row per entry that no open exit
// takes; a return to the home floor after leaving it records the time away.
//
// Two passes: the pairing pass computes the list in memory from the event query and then
// replaces the content of the scratch table InOutList in one short transaction (nothing yields
// while it is open); the sheet pass reads InOutList back in ID order onto the list-sheet frame.
#include "core/ReportWriters.h"
#include "core/xlsx/Workbook.h"

#include <QList>
#include <QString>

#include <functional>

namespace reports {

// One access event of the query, as stored.
struct AccessEvent {
    QString userName; // 사용자명
    QString card;     // 카드번호
    QString terminal; // 단말기코드
    QString date;     // 발생일자
    QString time;     // 발생시각
};

// One row of InOutList.
struct InOutRow {
    int id = 0;
    QString floor, userName, eventDate, outName, outTime, inName, inTime, timeVal, bigo;
    bool operator==(const InOutRow&) const = default;
};

// What the pairing pass looks up.
struct PairingLookups {
    std::function<QString(const QString& card)> homeFloor;     // the trimmed EMail of the card
    std::function<QString(const QString& terminal)> place;     // 설치장소 of a stored code
};

// Entry terminals are "001", "003", "005", "007" and "009", compared exactly; every other code is
// an exit terminal.
bool isEntryTerminal(const QString& code);

// The time away from leaving the home floor (exit day and time) to returning (return day and
// time): "HH:mm:ss" with the hours as they count (a return the next day may give 14:30:00,
// three days later 72:00:00); empty when a day or time cannot be read or the return lies before.
QString timeAway(const QString& exitDate, const QString& exitTime, const QString& returnDate, const QString& returnTime);

// The pairing pass over the events in the query's order (by name, day, time).
QList<InOutRow> pairRoomExits(const QList<AccessEvent>& events, const PairingLookups& lookups);

// The trimmed EMail of the first user with that card, empty when there is none. ok false when the
// read failed (logged), which also gives an empty text.
QString GetEmailField(const QString& card, bool* ok = nullptr);

// Replaces the content of InOutList with the rows in one transaction (made first when the table is
// missing); texts longer than their columns are cut. False when nothing could be written (logged;
// the table is then as it was).
bool writeInOutList(const QList<InOutRow>& rows);

// The whole report: pairing pass, then the sheet. Returns the path of the workbook shown, empty
// when none was. lastRow: the last sheet row the list may fill (tests set less).
QString ExcelRoomExits00544(const core::ReportCall& call, int lastRow = core::xlsx::kMaxRows);

} // namespace reports
