/*
 * Writes two site-specific check-in and check-out lists into a workbook on a ListSheet frame. Each
 * writer starts the frame, caps its rows at lastRow, opens the call's query and writes the caption
 * row. It then reads the records through RecordFields one at a time and stops at the first row
 * that roomFor refuses. Both writers rely on the query being ordered by day, because a day is
 * written only on the first row whose day differs from the one before. After the loop,
 * setDataBlock frames the written rows, the shared landscape set-up is applied with each writer's
 * own headers, and the workbook is shown under its title.
 */
#include "reports/SiteLists.h"

#include "core/Text.h"
#include "core/TimeText.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/ListRules.h"
#include "reports/RecordFields.h"
#include "reports/TerminalPlaces.h"
#include "reports/WorkbookCells.h"

#include <QDate>

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kBlank = QStringLiteral(" ");
// The spreadsheet's text number format, set before a value so that texts such as "08:30" or
// "01:30" stay as written instead of being turned into times.
const QString kText = QStringLiteral("@");

// Not Null, and reads as a time of day or a date.
bool isTime(const Field& f) { return f && (core::isTimeText(*f) || core::isDateText(*f)); }

// The page set-up both lists share: the shared footers, the first column on every page, centred
// across the page, landscape.
FrameSettings landscapeList()
{
    FrameSettings page;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    page.centerHorizontally = true;
    page.orientation = Orientation::Landscape;
    return page;
}

} // namespace

QString beyondNineHours(const QString& worked)
{
    // The comparison is on text, so it holds only for zero-padded "HH:mm". "08:59", "09:00" and a
    // blank all give " ", while "09:01" gives "00:01".
    if (!(worked > QStringLiteral("09:00")))
        return kBlank;
    // Hours less nine, padded to two digits, followed by the last three characters: "10:30" gives
    // "01" and ":30", so "01:30".
    return QStringLiteral("%1").arg(worked.left(2).toInt() - 9, 2, 10, QLatin1Char('0')) + worked.right(3);
}

QString ExcelList00292(const core::ReportCall& call, int lastRow)
{
    ListSheet frame(kObject, core::writers::kList00292);
    if (!frame.start())
        return QString();
    frame.setLastRow(lastRow);
    frame.open(call.query);

    Sheet& sheet = frame.sheet();
    const int columns = call.columnCount;
    writeCaptionRow(sheet, call.titles, call.widths, columns);

    const RecordFields fields(frame);
    QString lastDay;
    int number = 0;
    int rows = 0;
    while (frame.next()) {
        // Captions fill row 1, so the records start in row 2.
        const int at = rows + 2;
        // Once a row would pass the sheet's last row, the loop ends and no later record is
        // written.
        if (!frame.roomFor(at))
            break;
        const ListRecord r = fields.read(frame.query());
        // Only a punched record fills the punch and worked columns; a record with neither punch
        // readable shows its day status instead.
        const bool punched = isTime(r.checkIn) || isTime(r.checkOut);
        const QString day = textOf(r.workDate);
        // A new day restarts the running number and writes the day in column 2 on this row only;
        // the following rows of that day leave the cell empty.
        if (day != lastDay) {
            number = 0;
            Range b = sheet.cell(at, 2);
            if (punched) {
                b.setNumberFormat(kText).setValue(day);
            } else {
                // Without a number format the spreadsheet takes the day for a date.
                const QDate date = core::dateOf(day);
                b.setValue(date.isValid() ? QVariant(date) : QVariant(day));
            }
            lastDay = day;
        }
        // Pre-increment, so the first row of each day gets 1.
        sheet.cell(at, 1).setValue(++number);
        sheet.cell(at, 3).setValue(textOf(r.department));
        sheet.cell(at, 4).setValue(textOf(r.userName));
        if (punched) {
            sheet.cell(at, 5).setValue(textOf(r.checkIn));
            sheet.cell(at, 6).setValue(textOf(r.checkOut));
            const QString worked = dailyWorkedTime(r.workDate, r.checkIn, r.checkOut);
            sheet.cell(at, 7).setNumberFormat(kText).setValue(worked);
            const QString beyond = beyondNineHours(worked);
            Range h = sheet.cell(at, 8);
            // The text format is set only for a real excess; a blank keeps the cell's own format.
            if (beyond != kBlank)
                h.setNumberFormat(kText);
            h.setValue(beyond);
        } else {
            // Columns 5 to 7 get a blank and the status goes to column 9, with a trimmed "결근"
            // replaced by "휴무".
            sheet.range(at, 5, at, 7).setValue(kBlank);
            const QString status = textOf(r.dayStatus);
            sheet.cell(at, 9).setValue(status.trimmed() == QStringLiteral("결근") ? QStringLiteral("휴무") : status);
        }
        sheet.range(at, 1, at, 8).setHorizontalAlignment(HAlign::Center);
        sheet.cell(at, 9).setHorizontalAlignment(HAlign::Left);
        ++rows;
    }

    setDataBlock(sheet, 2, rows + 1, columns);
    const QString title = core::GetField(call.titles, 1);
    FrameSettings page = landscapeList();
    page.centerHeader = page.rightHeader = true;
    const ReportPeriod period = reportPeriod(call);
    setFramePage(sheet, page, {title, QString(), period.from, period.to});
    return frame.show(title);
}

QString ExcelList00314(const core::ReportCall& call, int lastRow)
{
    // Here the title takes row 1, the captions row 3 and the records start in row 4.
    ListSheet frame(kObject, core::writers::kList00314);
    if (!frame.start())
        return QString();
    frame.setLastRow(lastRow);
    frame.open(call.query);

    Sheet& sheet = frame.sheet();
    // The title: the month of the period's first day.
    const QDate from = reportPeriod(call).first;
    // Built from the first day's year and two-digit month, so March gives "03월". An invalid first
    // day leaves both date parts empty.
    const QString title = from.toString(QStringLiteral("yyyy")) + QStringLiteral("년 ") + from.toString(QStringLiteral("MM"))
                        + QStringLiteral("월 출퇴근 현황");
    // A1:C1 is merged first, so the title written to A1 spans the first three columns.
    Range titleCells = sheet.range(QStringLiteral("A1:C1"));
    titleCells.merge();
    sheet.cell(1, 1).setValue(title).setRowHeight(30);
    sheet.cell(1, 1)
        .setHorizontalAlignment(HAlign::Center)
        .setVerticalAlignment(VAlign::Center)
        .setFontName(kReportFont)
        .setFontSize(20)
        .setBold(true);

    const int columns = call.columnCount;
    writeCaptionRow(sheet, call.titles, call.widths, columns, 3);

    const RecordFields fields(frame);
    // Caches each terminal's place for the whole pass, so each code is looked up at most once.
    TerminalPlaces places(kObject, core::writers::kList00314);
    QString lastDay;
    QString lastTerminal;
    int rows = 0;
    while (frame.next()) {
        const int at = rows + 4;
        if (!frame.roomFor(at))
            break;
        const ListRecord r = fields.read(frame.query());
        const QString day = textOf(r.workDate);
        if (day != lastDay) {
            sheet.cell(at, 1).setNumberFormat(kText).setValue(day);
            lastDay = day;
        }
        const QString terminal = textOf(r.terminal);
        // A place is written only where a non-blank terminal differs from the last non-blank one.
        // A blank terminal leaves the cell empty and does not reset the comparison, so terminals
        // A, blank, A write the place once.
        if (!terminal.trimmed().isEmpty() && terminal != lastTerminal) {
            sheet.cell(at, 2).setValue(places(r.terminal));
            lastTerminal = terminal;
        }
        sheet.cell(at, 3).setValue(textOf(r.department));
        sheet.cell(at, 4).setValue(textOf(r.userName));
        sheet.cell(at, 5).setValue(textOf(r.checkIn));
        sheet.cell(at, 6).setValue(textOf(r.checkOut));
        sheet.cell(at, 7).setNumberFormat(kText).setValue(dailyWorkedTime(r.workDate, r.checkIn, r.checkOut));
        // The lateness is trimmed to "HH:mm" and stored as text; a value that is not a time is
        // written unchanged.
        sheet.cell(at, 8).setNumberFormat(kText).setValue(hourMinute(textOf(r.lateness)));
        sheet.cell(at, 9).setValue(textOf(r.dayStatus));
        sheet.cell(at, 1).setHorizontalAlignment(HAlign::Center);
        sheet.range(at, 2, at, 4).setHorizontalAlignment(HAlign::Left);
        sheet.range(at, 5, at, 8).setHorizontalAlignment(HAlign::Center);
        sheet.cell(at, 9).setHorizontalAlignment(HAlign::Left);
        ++rows;
    }

    // Frames rows 4 to rows + 3, the written records.
    setDataBlock(sheet, 4, rows + 3, columns);
    FrameSettings page = landscapeList();
    // Repeats the caption row at the top of every printed page; no header texts are passed.
    page.printTitleRows = QStringLiteral("$3:$3");
    setFramePage(sheet, page, {});
    sheet.select(QStringLiteral("A3"));
    return frame.show(title);
}

// The registered writers discard the returned path and run with the default last row.
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kList00292, [](const core::ReportCall& call) { ExcelList00292(call); })
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kList00314, [](const core::ReportCall& call) { ExcelList00314(call); })

} // namespace reports
