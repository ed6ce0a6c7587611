#include "reports/WorkbookMonthly.h"

#include "core/TimeText.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/RecordFields.h"
#include "reports/WorkbookCells.h"

#include <QDate>


namespace reports {

namespace {

using namespace core::xlsx;

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태월별인쇄");
const QString kTitle = QStringLiteral("월별근태현황");
const QString kText = QStringLiteral("@");

// A cell of the matrix: text format, its value, its alignment.
void put(Sheet& sheet, int row, int column, const QString& text, HAlign align)
{
    sheet.cell(row, column).setNumberFormat(kText).setValue(text).setHorizontalAlignment(align);
}

} // namespace

QString ExcelMonthlyMatrix(const core::ReportCall& call)
{
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();
    frame.open(call.query);
    Sheet& sheet = frame.sheet();

    // The period's days; a to-date before the from-date leaves only the name column.
    const ReportPeriod period = reportPeriod(call);
    const QDate first = period.first;
    const int days = period.days;
    const int columns = days + 1;

    // Captions, text formatted, widths 12 and 5 times 0.8.
    sheet.cell(1, 1).setNumberFormat(kText).setValue(QStringLiteral("사용자명")).setColumnWidth(12 * 0.8);
    for (int c = 1; c <= days; ++c) {
        const QDate day = first.addDays(c - 1);
        sheet.cell(1, c + 1).setNumberFormat(kText).setValue(day.toString(QStringLiteral("M/d"))).setColumnWidth(5 * 0.8);
    }
    sheet.cell(1, 1).setRowHeight(20);
    setCaptionRowStyle(sheet.range(1, 1, 1, columns));

    const RecordFields fields(frame);
    bool person = false; // whether a person's block is open
    QString name;        // its name as stored
    int offset = 0;      // its upper row less 2
    while (frame.next()) {
        const ListRecord record = fields.read(frame.query());
        const QString rowName = textOf(record.userName);
        // Names are compared as stored, trailing blanks included.
        if (!person || rowName != name) {
            if (person)
                offset += 2;
            if (!frame.roomFor(offset + 3))
                break;
            person = true;
            name = rowName;
            Range cells = sheet.range(offset + 2, 1, offset + 3, 1);
            cells.merge();
            cells.setValue(rowName.trimmed()).setHorizontalAlignment(HAlign::Left);
        }
        // A work day outside the period has no column.
        const QDate day = core::dateOf(textOf(record.workDate));
        const qint64 column = day.isValid() && first.isValid() ? first.daysTo(day) + 2 : 0;
        if (column < 2 || column > columns)
            continue;
        put(sheet, offset + 2, int(column), hourMinute(textOf(record.checkIn)), HAlign::Center);
        put(sheet, offset + 3, int(column), hourMinute(textOf(record.checkOut)), HAlign::Center);
    }

    // The framed block: the persons' rows, or rows 2 and 3 when there are none.
    setDataBlockStyle(sheet.range(2, 1, offset + 3, columns));

    FrameSettings page;
    page.centerHeader = page.rightHeader = true;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    page.orientation = Orientation::Landscape;
    page.zoom = 70;
    page.margins.top = page.margins.bottom = 60;
    setFramePage(sheet, page, {kTitle, QString(), period.from, period.to});
    return frame.show(QStringLiteral("월별 근태현황"));
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kMonthly, [](const core::ReportCall& call) { ExcelMonthlyMatrix(call); })

} // namespace reports
