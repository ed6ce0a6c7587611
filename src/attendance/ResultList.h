#pragma once
// The result list's logic (frm근태결과): the 근태누적 rows of the handed-over period (and card),
// by user name and day, read once when the window opens and never again while it is open; a
// sort by any column, ascending, that keeps the current row; the drop of a row's kept
// correction where its status is marked "[수정]"; and the hand-over that opens the per-person
// correction window on a row's card.
#include "attendance/ReviewList.h"

#include <QList>
#include <QString>

namespace attendance {

inline const QString kResultListWindow = QStringLiteral("frm근태결과");

class ResultList {
public:
    // The grid's fifteen columns at the present site (column 13 "연장2", "외  출" at "00390",
    // "조기출근" at "00455").
    static QList<ReviewColumn> columns();
    // "근태처리결과   2024-03-01 ~ 2024-03-31"
    static QString caption(const QString& from, const QString& to);
    // Whether a status text marks a row whose kept correction may be dropped here: trimmed, its
    // first six CP949 bytes are "[수정]".
    static bool isMarked(const QString& status);

    // Reads the rows of the hand-over values (gResultFromDate, gResultToDate, gResultCardNo).
    bool load();
    const QString& from() const { return from_; }
    const QString& to() const { return to_; }
    AttendanceList& list() { return list_; }
    const AttendanceList& list() const { return list_; }

    // A click on the header of a column: sorted ascending by its field, the same row current.
    // Returns the column now marked as the sort column (-1 until the first click; an empty list
    // takes no click).
    int sortByColumn(int column);
    int markedColumn() const { return marked_; }

    // Whether button 2 ("삭제") shows on the current row.
    bool showsDropButton() const;
    // Button 2: the question, then the kept correction of the current row's card and day goes
    // (근태누적 keeps its values). False when nothing was dropped (no row, No, a failure).
    bool dropKeptCorrection();
    // The double-click: the period and the row's card handed over, the per-person correction
    // window opened (or raised). Nothing on an empty list.
    bool openCorrectionWindow();

private:
    AttendanceList list_;
    QString from_, to_;
    int marked_ = -1;
};

} // namespace attendance
