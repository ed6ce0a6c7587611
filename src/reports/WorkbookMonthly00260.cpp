/*
 * Builds site 00260's monthly per-person form through writePersonForm. ExcelMonthly00260 fills a
 * PersonForm whose begin, day and finish callbacks share one Summary and the report period by
 * reference. begin writes the heading and clears the Summary. day classifies the record with
 * day00260, writes its row and adds it to the Summary. finish closes the sheet with the data
 * block, the summary block and the page setup. GetPositionName reads the heading's position from
 * the main database.
 */
#include "reports/WorkbookMonthly00260.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Text.h"
#include "core/TimeText.h"
#include "core/db/Sql.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/DurationTotal.h"
#include "reports/RecordFields.h"
#include "reports/SitePersonSheets.h"
#include "reports/WorkbookCells.h"

#include <QSqlQuery>

#include <array>

namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태_Key00260");
// Excel's text number format, set on the time and total cells so that values such as "08:30" stay
// text rather than being read as clock times.
const QString kText = QStringLiteral("@");
// The filler written where a tag or the lateness sum has nothing to show.
const QString kTwoBlanks = QStringLiteral("  ");
// The day status that gives the [결근] tag and is counted in Summary::absences.
const QString kAbsent = QStringLiteral("결근");
// Nine captions for columns A to I, after an empty leading field.
const QString kTitles = QStringLiteral("||일    자||출근상태||출근시간||지각/조퇴||퇴근상태||퇴근시간||잔  업||심  야||비    고");
const QString kWidths = QStringLiteral("16||10||10||10||10||10||10||10||10");
constexpr int kColumns = 9;
// The captions sit in row 9, under the heading of rows 1 to 6, and the days start in row 10.
constexpr int kCaptionRow = 9;
constexpr int kFirstDayRow = kCaptionRow + 1;
// The summary block's rows when the days leave room for it above.
constexpr int kSummaryRow = 42;

// Reads as a date or a time; a blank or a Null does not.
bool isTime(const Field& f) { return f && (core::isTimeText(*f) || core::isDateText(*f)); }
// Null, empty and all-space fields all count as blank.
bool isBlank(const Field& f) { return textOf(f).trimmed().isEmpty(); }

// Hours, minutes and seconds of a lateness or early leave: all 0 when it is blank or no time.
std::array<int, 3> timeParts(const Field& f)
{
    // A field that is neither blank nor a date or time also gives zeros, so *f is non-null from
    // here on.
    if (isBlank(f) || !isTime(f))
        return {0, 0, 0};
    const QString t = f->trimmed();
    // Each colon field becomes an int through toInt, which gives 0 for a field that is not a
    // number.
    return {core::GetColonField(t, 1).trimmed().toInt(), core::GetColonField(t, 2).trimmed().toInt(),
            core::GetColonField(t, 3).trimmed().toInt()};
}

// Pads to at least two digits: 5 gives "05", while 100 stays "100".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Thin lines around and between every cell of the block.
void setGrid(Range block)
{
    for (Borders b : {Borders::Right, Borders::Bottom, Borders::EdgeTop, Borders::EdgeBottom, Borders::EdgeLeft,
                      Borders::EdgeRight})
        block.setBorder(b, Line::Thin);
}

// Rows 1 to 9 of a person's sheet.
void writeHeading(Sheet& sheet, const ListRecord& r, const QString& from, const QString& to)
{
    Range title = sheet.cell(1, 1);
    title.setValue(QStringLiteral("출.퇴근 현황 보고서 [월별]")).setRowHeight(25).setVerticalAlignment(VAlign::Center);
    title.setFontName(kReportFont).setFontSize(12).setBold(true);

    // Five sign-off captions go in row 2, columns E to I. Below each caption, rows 3 to 5 are
    // merged into one box.
    const QStringList approvals{QStringLiteral("담  당"), QStringLiteral("대  리"), QStringLiteral("부  장"),
                                QStringLiteral("이  사"), QStringLiteral("사  장")};
    for (int i = 0; i < approvals.size(); ++i) {
        sheet.cell(2, 5 + i).setValue(approvals[i]);
        sheet.range(3, 5 + i, 5, 5 + i).merge();
    }

    // A failed position read is logged, and the heading is still written with the name that was
    // returned.
    bool ok = true;
    const QString position = GetPositionName(textOf(r.cardNo), &ok);
    if (!ok)
        core::WriteErrLog(kObject, kProcedure, core::kUnnumberedError,
                          QStringLiteral("GetPositionName(%1) failed").arg(textOf(r.cardNo)));
    // Label and value pairs for rows 3 to 6, with labels in A and values in B. The print date is
    // today's date, not one taken from the window.
    const QString labels[][2] = {
        {QStringLiteral("조회일자 :"), from + QStringLiteral(" ~ ") + to},
        {QStringLiteral("출력일자 :"), core::now().date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("부    서 :"), textOf(r.department)},
        {QStringLiteral("직    책 :"), position},
    };
    for (int i = 0; i < 4; ++i) {
        sheet.cell(3 + i, 1).setValue(labels[i][0]);
        sheet.cell(3 + i, 2).setValue(labels[i][1]);
    }
    // The name shares row 6 with the position, in D and E, which is why E6 is set back to left
    // alignment below.
    sheet.cell(6, 4).setValue(QStringLiteral("성  명 :"));
    sheet.cell(6, 5).setValue(textOf(r.userName));

    // All of A2:I6 is centred first, then B3:B6 and E6 are turned back to left; the later calls
    // override the earlier ones, so the order matters.
    Range info = sheet.range(QStringLiteral("A2:I6"));
    info.setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center);
    info.setFontName(kReportFont).setFontSize(10);
    sheet.range(QStringLiteral("B3:B6")).setHorizontalAlignment(HAlign::Left);
    sheet.range(QStringLiteral("E6")).setHorizontalAlignment(HAlign::Left);
    // The grid covers the approval captions and their merged boxes, E2 to I5.
    setGrid(sheet.range(QStringLiteral("E2:I5")));

    writeCaptionRow(sheet, kTitles, kWidths, kColumns, kCaptionRow);
}

// What a person's days add up to.
struct Summary {
    int holidayWork = 0; // 특근일수
    int absences = 0;    // 결근일수
    // Fed with each day's lateness sum, 야근시간 and 심야시간, and written as text in the summary block.
    DurationTotal lateEarly, overtime, nightWork;
};

void writeDay(Sheet& sheet, int row, const ListRecord& r, const Day00260& day)
{
    const auto put = [&](int column, const QString& value, bool text, HAlign align = HAlign::Center) {
        Range cell = sheet.cell(row, column);
        if (text)
            cell.setNumberFormat(kText);
        cell.setValue(value).setHorizontalAlignment(align);
    };
    put(1, dateWithWeekday(textOf(r.workDate)), false);
    put(2, day.checkInTag, false);
    put(3, textOf(r.checkIn).left(5), true);
    put(4, day.lateEarly.left(5), true);
    put(5, day.checkOutTag, false);
    put(6, textOf(r.checkOut).left(5), true);
    put(7, textOf(r.overtime).left(5), true);
    put(8, textOf(r.nightWork).left(5), true);
    put(9, QStringLiteral(" "), false, HAlign::Left);
}

// Closes a sheet whose last day row is `last`: the data block, the summary block, the page.
void finishSheet(Sheet& sheet, int last, const Summary& sum)
{
    // The data block spans row 10 to `last`; the summary is placed relative to it.
    setDataBlock(sheet, kFirstDayRow, last, kColumns);
    // Days beyond row 41 push the summary down, so that it never covers a day.
    const int s = last < kSummaryRow ? kSummaryRow : last + 2;
    // With last 40 the block starts at row 42; with last 45 it starts at row 47 and runs to row
    // 52.
    sheet.cell(s, 4).setValue(QStringLiteral("특근일수"));
    sheet.cell(s, 5).setValue(sum.holidayWork);
    sheet.cell(s + 1, 4).setValue(QStringLiteral("결근일수"));
    sheet.cell(s + 1, 5).setValue(sum.absences);
    Range remarks = sheet.range(s + 2, 4, s + 5, 4);
    remarks.merge();
    sheet.cell(s + 2, 4).setValue(QStringLiteral("비    고"));
    sheet.range(s + 2, 5, s + 5, 9).merge();
    sheet.cell(s, 6).setValue(QStringLiteral("지각/조퇴"));
    // The totals are written as text so that a value like "12:30" is not read as a clock time.
    sheet.cell(s, 7).setNumberFormat(kText).setValue(sum.lateEarly.text());
    sheet.cell(s, 8).setValue(QStringLiteral("잔  업"));
    sheet.cell(s, 9).setNumberFormat(kText).setValue(sum.overtime.text());
    sheet.cell(s + 1, 8).setValue(QStringLiteral("심  야"));
    sheet.cell(s + 1, 9).setNumberFormat(kText).setValue(sum.nightWork.text());
    Range block = sheet.range(s, 4, s + 5, 9);
    block.setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center);
    block.setFontName(kReportFont).setFontSize(10);
    setGrid(block);

    // Portrait at 89 % with the right footer on; no header or footer texts are passed.
    FrameSettings page;
    page.rightFooter = true;
    page.orientation = Orientation::Portrait;
    page.zoom = 89;
    setFramePage(sheet, page, {});
}

} // namespace

// Only the first result row is used. A failed query, or a user whose code is Null, sets *ok false.
// No matching user returns "" with *ok left true. Otherwise GetDutyName, given the same ok, turns
// the code into the name.
QString GetPositionName(const QString& cardNo, bool* ok)
{
    if (ok)
        *ok = true;
    QSqlQuery q(core::mainConn());
    if (!core::db::exec(q, QStringLiteral("SELECT 직책코드 FROM 사용자관리 WHERE 카드번호 = ? ORDER BY 카드번호"), {cardNo})) {
        if (ok)
            *ok = false;
        return QString();
    }
    if (!q.next())
        return QString();
    const QVariant code = q.value(0);
    if (code.isNull()) {
        if (ok)
            *ok = false;
        return QString();
    }
    return core::GetDutyName(code.toString(), ok);
}

// With no status, lateness gives [지각] and otherwise a check-in time gives [출근]. Status 결근 gives
// [결근]. Any other status gives [특근] with a check-in time and [공휴일] without one. The check-out tag
// ignores the status and looks at early leave first, then at the check-out time.
Day00260 day00260(const ListRecord& r)
{
    Day00260 day;
    const QString status = textOf(r.dayStatus).trimmed();
    if (status.isEmpty())
        day.checkInTag = !isBlank(r.lateness) ? QStringLiteral("[지각]")
                         : isTime(r.checkIn)  ? QStringLiteral("[출근]")
                                              : kTwoBlanks;
    else if (status == kAbsent)
        day.checkInTag = QStringLiteral("[결근]");
    else
        day.checkInTag = isTime(r.checkIn) ? QStringLiteral("[특근]") : QStringLiteral("[공휴일]");

    day.checkOutTag = !isBlank(r.earlyLeave) ? QStringLiteral("[조퇴]")
                      : isTime(r.checkOut)   ? QStringLiteral("[정상퇴근]")
                                             : kTwoBlanks;

    // Lateness plus early leave, seconds carried into the minutes and minutes into the hours.
    std::array<int, 3> late = timeParts(r.lateness);
    std::array<int, 3> early = timeParts(r.earlyLeave);
    // Example: lateness 00:10:40 plus early leave 00:05:30 gives 70 seconds. late becomes
    // 00:11:10, early's seconds are cleared, and the sum reads 00:16:10.
    if (late[2] + early[2] >= 60) {
        late[2] = late[2] + early[2] - 60;
        early[2] = 0;
        ++late[1];
    }
    // The minute carry works the same way. Each carry is applied once, which is enough while every
    // input part is below 60.
    if (late[1] + early[1] >= 60) {
        late[1] = late[1] + early[1] - 60;
        early[1] = 0;
        ++late[0];
    }
    const QString sum = twoDigits(late[0] + early[0]) + QLatin1Char(':') + twoDigits(late[1] + early[1]) + QLatin1Char(':')
                      + twoDigits(late[2] + early[2]);
    // A day with neither lateness nor early leave shows two blanks instead of 00:00:00.
    day.lateEarly = sum == QLatin1String("00:00:00") ? kTwoBlanks : sum;
    return day;
}

QString ExcelMonthly00260(const core::ReportCall& call)
{
    // The period fills the 조회일자 line in the heading of every sheet.
    const ReportPeriod period = reportPeriod(call);
    Summary sum; // the current person's
    PersonForm form;
    form.procedure = kProcedure;
    form.title = QStringLiteral("출.퇴근 현황 보고서");
    form.firstDayRow = kFirstDayRow;
    // When the summary follows the days, it ends at last + 2 + 5, which is seven rows under the
    // last day.
    form.rowsBelow = 7; // the summary block may stand two rows under the last day
    form.begin = [&](Sheet& sheet, const ListRecord& first) {
        writeHeading(sheet, first, period.from, period.to);
        // Every sheet shares `sum`, so clearing it here keeps one person's counts out of the next
        // person's summary.
        sum = {};
    };
    form.day = [&](Sheet& sheet, int row, const ListRecord& r) {
        const Day00260 day = day00260(r);
        writeDay(sheet, row, r, day);
        const QString status = textOf(r.dayStatus).trimmed();
        // Holiday work is any day that has a status and a check-in time; absences are the days
        // whose status is 결근.
        if (!status.isEmpty() && isTime(r.checkIn))
            ++sum.holidayWork;
        if (status == kAbsent)
            ++sum.absences;
        // The full sum is added, seconds included, although column D shows only its first five
        // characters.
        sum.lateEarly.add(day.lateEarly);
        sum.overtime.add(r.overtime);
        sum.nightWork.add(r.nightWork);
    };
    form.finish = [&](Sheet& sheet, int last) { finishSheet(sheet, last, sum); };
    return writePersonForm(call, form);
}

// Registers the writer under kMonthly00260; the returned path is dropped.
CHRONAL_REGISTER_REPORT_WRITER(core::writers::kMonthly00260, [](const core::ReportCall& call) { ExcelMonthly00260(call); })

} // namespace reports
