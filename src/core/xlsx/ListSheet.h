#pragma once
// The frame of every list workbook that a report window writes from one query (the attendance
// list, the meal lists, the retiree sheets): a start that refuses when no workbook can be
// written, the hourglass, the query read record by record, the caption row, the data block, the
// page set-up and the hand-over to the operator. A report fills the cells between; the
// spreadsheet's look of those steps is in ReportStyles.h.
//
//   ListSheet frame(object, procedure);
//   if (!frame.start()) return;              // the operator has been told; run no query
//   frame.open(query);
//   writeCaptionRow(frame.sheet(), titles, widths, columns);
//   int rows = 0;
//   while (frame.next()) { ... if (!frame.roomFor(rows + 2)) break; ... write row rows + 2 ... }
//   setDataBlock(frame.sheet(), rows + 1, columns);
//   setListPage(frame.sheet(), GetField(titles, 1), &period);
//   frame.show(title);
#include "core/ExcelListExport.h"
#include "core/xlsx/Workbook.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>

#include <memory>

namespace core::xlsx {

// The hourglass while a workbook or an export is built, when there is a screen to show it on.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool set_ = false;
};

// Lets pending window events run while a list is built record by record, so that the window,
// the program's timers and its socket events keep going: at the first record, then whenever
// kEventInterval has passed since they last ran. Letting them run at every record would cost a
// long list a third of its time without any event more being served.
class WindowEvents {
public:
    static constexpr qint64 kEventInterval = 20; // ms
    void letRun();

private:
    QElapsedTimer since_;
};

// Runs a list query on the main connection with its bound values. Where the store lets other
// statements run while a result is read (Dialect::forwardOnlyBesideOthers) the result is read a
// record at a time, so lookups and whatever the program's timers run meanwhile go on beside it;
// elsewhere the result comes whole. False (logged under object and procedure) when the query
// cannot be run; the query then reads as no records.
bool openListQuery(QSqlQuery& q, const ListQuery& query, const QString& object, const QString& procedure);

class ListSheet {
public:
    // object and procedure name the report in the error log; sheets: the new workbook's sheets.
    ListSheet(const QString& object, const QString& procedure, int sheets = 1);
    ~ListSheet();
    ListSheet(const ListSheet&) = delete;
    ListSheet& operator=(const ListSheet&) = delete;

    // False when no workbook can be written (the Excel folder cannot be made): the operator has
    // been shown "엑셀을 실행할 수 없습니다." and the report ends without running its query.
    // True: the hourglass shows until the frame goes.
    bool start();

    // Runs the list query; false when it cannot be run (logged), and next() then ends at once.
    bool open(const ListQuery& query);
    // Lets pending window events run (WindowEvents), then moves to the next record; false at the
    // end of the records (a read failure ends them too, logged).
    bool next();
    // The current record.
    const QSqlQuery& query() const { return query_; }
    // The result itself, for a report that steps through it on its own.
    QSqlQuery& records() { return query_; }
    // The position of a named column of the result, -1 when it has none (letter case ignored).
    int column(const QString& name) const;

    Workbook& book() { return book_; }
    Sheet& sheet() { return book_.activeSheet(); }

    // Whether the sheet has a row of that number. The first row asked beyond the sheet's last is
    // logged and the operator is told that the list stops there; a report stops writing then.
    bool roomFor(int row);
    // The last row a list may fill: the sheet's own unless a test sets a lower one.
    void setLastRow(int row) { lastRow_ = row; }

    // Writes the workbook into the Excel folder and opens it for the operator (ShowWorkbook.h);
    // the path written, empty when none was.
    QString show(const QString& name);

private:
    QString object_;
    QString procedure_;
    Workbook book_;
    QSqlQuery query_;
    bool opened_ = false;
    WindowEvents events_;
    int lastRow_ = kMaxRows;
    bool truncated_ = false;
    std::unique_ptr<WaitCursor> hourglass_;
};

// The caption row of a list: captions are fields 2 .. columns + 1 of titles (field 1 is the
// title), in columns A ..; each column's width is its field of widths times 0.8 (a field that is
// no number leaves the column at its width); the row is 20 points high and styled as a caption
// row. At most 26 columns (A to Z). A list that gives its widths as they stand passes factor 1.
void writeCaptionRow(Sheet& sheet, const QString& titles, const QString& widths, int columns, int row = 1,
                     double factor = 0.8);

// The data-block style on "A" + firstRow + ":" + last column + lastRow, taken as the spreadsheet
// takes such an address: with no data rows (lastRow = firstRow - 1) it covers the caption row and
// the first row under it.
void setDataBlock(Sheet& sheet, int firstRow, int lastRow, int columns, Line inner = Line::Hair);

// The report period in the page header: "작업범위 : from ~ to" in 8-point 굴림체 under a line break.
QString periodHeader(const QString& from, const QString& to);
// The department in the page header: "부서명 : " and the name, likewise.
QString departmentHeader(const QString& department);

// The page set-up of a list: the title in the centre header, the period (when given) in the
// right header, page numbers, print time and the company name in the footers, the caption row
// and the first column repeated on every page, centred across the page; A1 selected. (A writer
// with settings of its own states them as FrameSettings, FrameSettings.h.)
void setListPage(Sheet& sheet, const QString& title, const QString& rightHeader = QString());

} // namespace core::xlsx
