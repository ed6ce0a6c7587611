/*
 * Builds the per-person workbook for kinds 10 and 12 on a ListSheet frame. ExcelPerPersonWorkbook
 * reads the query's records in order and asks PersonSheets for a new sheet whenever the cleaned
 * user name marks a new person. Each record becomes one row, with captions from perPersonLayout
 * and cells from perPersonRow, so the two must agree on column order. The finish lambda closes the
 * previous person's sheet before the next one begins, and once more after the loop.
 */
#include "reports/WorkbookPerPerson.h"

#include "core/State.h"
#include "core/Text.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/PersonSheets.h"
#include "reports/RecordFields.h"
#include "reports/WorkbookCells.h"

namespace reports {

namespace {

using core::xlsx::HAlign;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태개인별인쇄");
// A new workbook's sheets, which the first persons take.
constexpr int kDefaultSheets = 3;

// Null and all-space fields count as blank.
bool isBlank(const Field& f) { return !f || f->trimmed().isEmpty(); }

// Kind 10's check-in and check-out: the time followed by its tag, a blank time without one.
QString tagged(const Field& time, const Field& measure, const QString& otherTag)
{
    // A blank time is passed through as stored and gets no tag.
    if (isBlank(time))
        return textOf(time);
    // Example: check-in "08:55" with no lateness gives "08:55  [정상]"; with a lateness it gives
    // "08:55  [지각]".
    return *time + (isBlank(measure) ? QStringLiteral("  [정상]") : otherTag);
}

} // namespace

QString CleanSheetName(const QString& name)
{
    QString clean = name;
    for (const QChar c : {u'/', u'?', u'*', u'[', u']'})
        clean.remove(c);
    return clean;
}

ListLayout perPersonLayout(int kind, int earlyArrival)
{
    // Any kind other than 12 gets the five-column kind 10 layout.
    if (kind != kPerPersonII)
        return {QStringLiteral("개인별 근태현황 I||출근일자||출근시각||퇴근시각||근무시간||비    고"),
                QStringLiteral("20||18||18||12||20"), 5};
    QString titles = QStringLiteral("개인별 근태현황 II||출근일자||출근시각||퇴근시각||근무시간||");
    QString widths = QStringLiteral("20||12||12||12||");
    // Nine columns: date, check-in, check-out, worked time, lateness, early leave, the two
    // overtime blocks and the remark. The early-arrival column makes ten.
    int columns = 9;
    if (earlyArrival != 0) {
        // The column moves the rest to the right; it is captioned only when the setting is 1.
        titles += earlyArrival == 1 ? QStringLiteral("조출시간||") : QStringLiteral("||");
        // With a setting other than 1, the width field is left empty along with the caption.
        widths += earlyArrival == 1 ? QStringLiteral("12||") : QStringLiteral("||");
        ++columns;
    }
    titles += QStringLiteral("지각시간||조퇴시간||연장 1||연장 2||비    고");
    widths += QStringLiteral("12||12||12||12||20");
    return {titles, widths, columns};
}

QList<ListCell> perPersonRow(int kind, int earlyArrival, const ListRecord& r)
{
    const auto centred = [](const QString& text) { return ListCell{text, HAlign::Center}; };
    QList<ListCell> cells{centred(dateWithWeekday(textOf(r.workDate)))};
    // The cell order must follow perPersonLayout's captions: five cells for kind 10, nine or ten
    // for kind 12, with the remark always last.
    if (kind != kPerPersonII) {
        cells << centred(tagged(r.checkIn, r.lateness, QStringLiteral("  [지각]")))
              << centred(tagged(r.checkOut, r.earlyLeave, QStringLiteral("  [조퇴]")))
              << centred(dailyWorkedTime(r.workDate, r.checkIn, r.checkOut));
    } else {
        cells << centred(textOf(r.checkIn)) << centred(textOf(r.checkOut))
              << centred(dailyWorkedTime(r.workDate, r.checkIn, r.checkOut));
        if (earlyArrival != 0)
            cells << centred(earlyArrival == 1 ? textOf(r.earlyArrival) : QString());
        cells << centred(textOf(r.lateness)) << centred(textOf(r.earlyLeave)) << centred(textOf(r.overtime))
              << centred(textOf(r.nightWork));
    }
    cells << ListCell{textOf(r.dayStatus), HAlign::Left};
    return cells;
}

QString ExcelPerPersonWorkbook(const core::ReportCall& call)
{
    using namespace core::xlsx;
    ListSheet frame(kObject, kProcedure, kDefaultSheets);
    if (!frame.start())
        return QString();
    frame.open(call.query);

    // Any kind other than 12 is written as kind 10.
    const int kind = call.kind == kPerPersonII ? kPerPersonII : kPerPersonI;
    const int earlyArrival = core::G().gEarlyArrival;
    const ListLayout layout = perPersonLayout(kind, earlyArrival);

    FrameSettings page;
    page.centerHeader = page.leftHeader = page.rightHeader = true;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    page.titleSize = 18;
    page.orientation = kind == kPerPersonII ? Orientation::Landscape : Orientation::Portrait;
    // Only kind 12 with a captioned early-arrival column gets 95 %; all other cases keep the
    // frame's zoom.
    if (kind == kPerPersonII && earlyArrival == 1)
        page.zoom = 95;
    FrameTexts texts;
    // Without a window, the period texts stay empty.
    if (call.window) {
        texts.from = call.window->fromDate();
        texts.to = call.window->toDate();
    }

    PersonSheets persons(frame.book());
    int rows = 0; // the current person's rows
    // A person's sheet is finished when the next person begins and after the last row.
    const auto finish = [&] {
        Sheet* sheet = persons.current();
        if (!sheet)
            return;
        // Rows start at 2, under the caption row, so three written rows make the block rows 2 to
        // 4.
        setDataBlock(*sheet, 2, rows + 1, layout.columns);
        // The header names the person as the rows do, whatever name the sheet could take.
        texts.title = persons.key() + QStringLiteral(" 월별근태현황");
        setFramePage(*sheet, page, texts);
    };

    const RecordFields fields(frame);
    while (frame.next()) {
        const ListRecord record = fields.read(frame.query());
        const QString key = CleanSheetName(textOf(record.userName));
        if (persons.isNewPerson(key)) {
            // finish runs before texts.department is overwritten, so the sheet being closed keeps
            // its own department in its header.
            finish();
            Sheet& sheet = persons.begin(key);
            writeCaptionRow(sheet, layout.titles, layout.widths, layout.columns);
            texts.department = textOf(record.department);
            rows = 0;
        }
        // A record the frame has no room for is skipped, and rows keeps its value.
        if (!frame.roomFor(rows + 2))
            continue;
        const QList<ListCell> cells = perPersonRow(kind, earlyArrival, record);
        Sheet& sheet = *persons.current();
        for (int c = 0; c < cells.size(); ++c)
            sheet.cell(rows + 2, c + 1).setValue(cells[c].text).setHorizontalAlignment(cells[c].align);
        ++rows;
    }
    finish();
    // The workbook is shown under field 1 of the layout's caption string.
    return frame.show(core::GetField(layout.titles, 1));
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kPerPerson, [](const core::ReportCall& call) { ExcelPerPersonWorkbook(call); })

} // namespace reports
