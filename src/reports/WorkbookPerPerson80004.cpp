/*
 * Builds site 80004's per-person sheets through writePersonForm, reusing the per-person workbook's
 * kind 10 row cells. begin writes the name title, the department and the period, and clears the
 * overtime total. day writes the row and adds the day's 야근시간. finish writes the total, the print
 * time and the company name, then sets the page. The three callbacks share the total and the
 * period by reference.
 */
#include "reports/WorkbookPerPerson80004.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/DurationTotal.h"
#include "reports/RecordFields.h"
#include "reports/RunSelectedReport.h"
#include "reports/SitePersonSheets.h"
#include "reports/WorkbookCells.h"
#include "reports/WorkbookPerPerson.h"

namespace reports {

namespace {

using namespace core::xlsx;

const QString kProcedure = QStringLiteral("Excel근태개인별인쇄_100");
const QString kText = QStringLiteral("@");
const QString kTitles = QStringLiteral("||출근일자||출근시각||퇴근시각||근무시간||초과근무||비    고");
const QString kWidths = QStringLiteral("18||18||18||10||10||16");
constexpr int kColumns = 6;
// The heading fills rows 3 to 6, the captions sit in row 7, and the days start in row 8.
constexpr int kCaptionRow = 7;
constexpr int kFirstDayRow = kCaptionRow + 1;

// The person's heading: the title over A3:F5, the department and the period in row 6, the
// captions in row 7.
void writeHeading(Sheet& sheet, const ListRecord& r, const QString& from, const QString& to)
{
    Range title = sheet.range(QStringLiteral("A3:F5"));
    title.merge();
    // The title is the trimmed user name, so each sheet names its person rather than a month.
    sheet.cell(3, 1).setValue(textOf(r.userName).trimmed() + QStringLiteral(" 월별근태현황"));
    title.setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center);
    title.setFontName(kReportFont).setFontSize(20).setBold(true);

    sheet.range(QStringLiteral("A6"))
        .setValue(QStringLiteral("부서명 : ") + textOf(r.department).trimmed())
        .setHorizontalAlignment(HAlign::Left);
    // F6 is right-aligned so the period ends at the block's right edge, while the department
    // starts at A6.
    sheet.range(QStringLiteral("F6"))
        .setValue(QStringLiteral("작업범위 : ") + from + QStringLiteral(" ~ ") + to)
        .setHorizontalAlignment(HAlign::Right);
    sheet.range(QStringLiteral("A6:F6")).setVerticalAlignment(VAlign::Center).setFontName(kReportFont).setFontSize(8);

    writeCaptionRow(sheet, kTitles, kWidths, kColumns, kCaptionRow);
}

// The day row: A to D as the per-person workbook's kind 10 writes them (the date with its
// weekday, the tagged times, the worked time), E the day's 야근시간, F the day status.
void writeDay(Sheet& sheet, int row, const ListRecord& r)
{
    // Kind 10 with no early-arrival column gives five cells: date, tagged check-in, tagged
    // check-out, worked time and remark. Only the first four are used; F takes dayStatus directly.
    const QList<ListCell> cells = perPersonRow(kPerPersonI, 0, r);
    for (int c = 0; c < 3; ++c)
        sheet.cell(row, c + 1).setValue(cells[c].text).setHorizontalAlignment(HAlign::Center);
    // The worked time and the overtime are written as text, so a value like "09:30" is not read as
    // a clock time.
    sheet.cell(row, 4).setNumberFormat(kText).setValue(cells[3].text).setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 5).setNumberFormat(kText).setValue(hourMinute(textOf(r.overtime))).setHorizontalAlignment(HAlign::Center);
    sheet.cell(row, 6).setValue(textOf(r.dayStatus)).setHorizontalAlignment(HAlign::Left);
}

// Closes a sheet whose last day row is `last`: the data block, the total, the print line, the page.
void finishSheet(Sheet& sheet, int last, const DurationTotal& overtime)
{
    setDataBlock(sheet, kFirstDayRow, last, kColumns);
    // The total goes right under the last day and the print line one row lower, which fills the
    // two rows of rowsBelow.
    sheet.cell(last + 1, 4).setValue(QStringLiteral("합  계")).setHorizontalAlignment(HAlign::Center);
    sheet.cell(last + 1, 5).setValue(overtime.text()).setHorizontalAlignment(HAlign::Center);
    sheet.cell(last + 2, 1)
        .setValue(QStringLiteral("작업일시 : ") + core::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .setHorizontalAlignment(HAlign::Left);
    // The company name goes in F of the print line, right-aligned.
    sheet.cell(last + 2, 6).setValue(core::G().gCompanyName.trimmed()).setHorizontalAlignment(HAlign::Right);
    sheet.range(last + 1, 1, last + 2, kColumns).setVerticalAlignment(VAlign::Center).setFontName(kReportFont).setFontSize(10);

    FrameSettings page;
    page.orientation = Orientation::Portrait;
    page.zoom = 97;
    setFramePage(sheet, page, {});
    sheet.select(QStringLiteral("A7"));
}

} // namespace

QString ExcelPerPerson80004(const core::ReportCall& call)
{
    const ReportPeriod period = reportPeriod(call);
    DurationTotal overtime; // the current person's 야근시간
    PersonForm form;
    form.procedure = kProcedure;
    form.title = QStringLiteral("개인별 근태현황");
    form.firstDayRow = kFirstDayRow;
    form.rowsBelow = 2;
    form.begin = [&](Sheet& sheet, const ListRecord& first) {
        writeHeading(sheet, first, period.from, period.to);
        // Every sheet shares the one total, so it is reset for each person.
        overtime = {};
    };
    form.day = [&](Sheet& sheet, int row, const ListRecord& r) {
        writeDay(sheet, row, r);
        overtime.add(r.overtime);
    };
    form.finish = [&](Sheet& sheet, int last) { finishSheet(sheet, last, overtime); };
    return writePersonForm(call, form);
}

// Registers the writer under kPerPerson80004; the returned path is dropped.
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kPerPerson80004, [](const core::ReportCall& call) { ExcelPerPerson80004(call); })

} // namespace reports
