/*
 * Builds site 00314's per-person sheets through writePersonForm. ExcelPerPerson00314 fills a
 * PersonForm whose begin, day and finish callbacks share, by reference, the current place and a
 * lateness total. begin looks up the place of the first record's terminal, writes the heading and
 * clears the total. day fills in the place once one is found, writes the row and adds its
 * lateness. finish writes the total, styles the block and sets the page.
 */
#include "reports/WorkbookPerPerson00314.h"

#include "core/TimeText.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/DurationTotal.h"
#include "reports/RecordFields.h"
#include "reports/SitePersonSheets.h"
#include "reports/TerminalPlaces.h"
#include "reports/WorkbookCells.h"

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태개인별인쇄_00314");
const QString kText = QStringLiteral("@");
const QString kTitles = QStringLiteral("||출근일자||요일||출근시각||퇴근시각||근무시간||지각시간||비    고");
const QString kWidths = QStringLiteral("15||8||15||15||10||10||24");
// The heading and the later place update both use this label, so a rewritten row 8 reads the same
// way.
const QString kPlaceLabel = QStringLiteral(" ○ 장    소 : ");
constexpr int kColumns = 7;
// The heading fills rows 3 to 8, the captions sit in row 10, and the days start in row 11.
constexpr int kCaptionRow = 10;
constexpr int kFirstDayRow = kCaptionRow + 1;

// "2024년 03월 출퇴근 현황" from the person's first day; empty when that is no date.
QString monthTitle(const Field& workDate)
{
    // An unreadable first day leaves the title cell A3 empty.
    const QDate day = core::dateOf(textOf(workDate));
    return day.isValid() ? day.toString(QStringLiteral("yyyy년 MM월 출퇴근 현황")) : QString();
}

// The person's heading: the title, the person block of rows 6 to 8, the captions of row 10.
void writeHeading(Sheet& sheet, const ListRecord& r, const QString& place)
{
    // A3:F5 is merged before the value goes into its top-left cell, and the style is set on the
    // whole merged range.
    Range title = sheet.range(QStringLiteral("A3:F5"));
    title.merge();
    sheet.cell(3, 1).setValue(monthTitle(r.workDate));
    title.setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center);
    title.setFontName(kReportFont).setFontSize(20).setBold(true);

    // The name and card number are trimmed, so padding in the stored values does not show.
    sheet.cell(6, 1)
        .setValue(QStringLiteral(" ○ 요    원 : ") + textOf(r.userName).trimmed() + QStringLiteral(" (")
                  + textOf(r.cardNo).trimmed() + QLatin1Char(')'))
        .setHorizontalAlignment(HAlign::Left);
    sheet.cell(7, 1)
        .setValue(QStringLiteral(" ○ 소    속 : ") + textOf(r.department).trimmed())
        .setHorizontalAlignment(HAlign::Left);
    // The place may still be empty here; the day callback fills it in later.
    sheet.cell(8, 1).setValue(kPlaceLabel + place).setHorizontalAlignment(HAlign::Left);
    Range block = sheet.range(QStringLiteral("A6:A8"));
    block.setRowHeight(20).setVerticalAlignment(VAlign::Center);
    block.setFontName(kReportFont).setFontSize(12).setBold(true);

    writeCaptionRow(sheet, kTitles, kWidths, kColumns, kCaptionRow);
}

void writeDay(Sheet& sheet, int row, const ListRecord& r)
{
    // A date with no weekday letter gives an empty B instead of "[]".
    const QString letter = weekdayLetter(textOf(r.workDate));
    sheet.cell(row, 1).setValue(textOf(r.workDate)).setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 2)
        .setValue(letter.isEmpty() ? QString() : QLatin1Char('[') + letter + QLatin1Char(']'))
        .setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 3).setValue(textOf(r.checkIn)).setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 4).setValue(textOf(r.checkOut)).setHorizontalAlignment(HAlign::Center);
    // The worked time is stored as text so that Excel keeps it as written.
    sheet.cell(row, 5)
        .setNumberFormat(kText)
        .setValue(dailyWorkedTime(r.workDate, r.checkIn, r.checkOut))
        .setHorizontalAlignment(HAlign::Center);
    // The cell shows the lateness through hourMinute, while the total adds the raw field.
    sheet.cell(row, 6).setValue(hourMinute(textOf(r.lateness))).setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 7).setValue(textOf(r.dayStatus)).setHorizontalAlignment(HAlign::Left);
}

// Closes a sheet whose last day row is `last`: the lateness total two rows under it, the data
// block (its font and alignment from the caption row down, so the captions stay bold), the page.
void finishSheet(Sheet& sheet, int last, const DurationTotal& lateness)
{
    // The total stands two rows under the last day, in D and F, which is why rowsBelow is 2.
    sheet.cell(last + 2, 4).setValue(QStringLiteral("지각시간 합계")).setHorizontalAlignment(HAlign::Center);
    sheet.cell(last + 2, 6).setValue(lateness.text()).setHorizontalAlignment(HAlign::Center);
    sheet.range(kCaptionRow, 1, last, kColumns).setVerticalAlignment(VAlign::Center).setFontName(kReportFont).setFontSize(10);
    setDataBlockStyle(sheet.range(kFirstDayRow, 1, last, kColumns));
    // The blank row and the total row get the same font as the data.
    sheet.range(last + 1, 1, last + 2, 6).setVerticalAlignment(VAlign::Center).setFontName(kReportFont).setFontSize(10);

    FrameSettings page;
    page.orientation = Orientation::Portrait;
    page.zoom = 90;
    setFramePage(sheet, page, {});
    sheet.select(QStringLiteral("A7"));
}

} // namespace

QString ExcelPerPerson00314(const core::ReportCall& call)
{
    TerminalPlaces places(kObject, kProcedure);
    QString place; // the place found so far for the current person
    DurationTotal lateness;
    PersonForm form;
    form.procedure = kProcedure;
    form.title = QStringLiteral("출퇴근 현황");
    form.firstDayRow = kFirstDayRow;
    form.rowsBelow = 2;
    form.begin = [&](Sheet& sheet, const ListRecord& first) {
        // The place is trimmed so that a place of only spaces counts as none and the day callback
        // keeps looking.
        place = places(first.terminal).trimmed();
        writeHeading(sheet, first, place);
        lateness = {};
    };
    form.day = [&](Sheet& sheet, int row, const ListRecord& r) {
        // The place line names the first place that the person's rows come from.
        if (place.isEmpty()) {
            place = places(r.terminal).trimmed();
            if (!place.isEmpty())
                sheet.cell(8, 1).setValue(kPlaceLabel + place);
        }
        writeDay(sheet, row, r);
        // The total is kept per person and reset in begin.
        lateness.add(r.lateness);
    };
    form.finish = [&](Sheet& sheet, int last) { finishSheet(sheet, last, lateness); };
    return writePersonForm(call, form);
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kPerPerson00314, [](const core::ReportCall& call) { ExcelPerPerson00314(call); })

} // namespace reports
