#include "reports/AttendanceList.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/xlsx/ListSheet.h"
#include "reports/ListRules.h"
#include "reports/RecordFields.h"

namespace reports {

namespace {

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태");

} // namespace

QString ExcelAttendanceList(const core::ReportCall& call, int lastRow)
{
    using namespace core::xlsx;
    ListSheet frame(kObject, kProcedure);
    if (!frame.start())
        return QString();
    frame.setLastRow(lastRow);
    frame.open(call.query);

    Sheet& sheet = frame.sheet();
    const int columns = call.columnCount;
    writeCaptionRow(sheet, call.titles, call.widths, columns);

    const RecordFields fields(frame);
    TerminalPlaces places(kObject, kProcedure);
    RowContext ctx;
    ctx.site = core::G().gSiteCode;
    ctx.place = [&places](const Field& terminal) { return places(terminal); };
    int rows = 0;
    while (frame.next()) {
        if (call.window) {
            ctx.dateOnEveryRow = call.window->dateOnEveryRow();
            ctx.skipWithoutTimes = call.window->skipWithoutTimes();
        }
        const std::optional<ListRow> row = listRow(call.kind, fields.read(frame.query()), ctx);
        if (!row)
            continue;
        if (!frame.roomFor(rows + 2))
            break;
        for (int i = 0; i < row->count && i < columns; ++i) {
            const ListCell& cell = row->cells[size_t(i)];
            sheet.cell(rows + 2, i + 1).setValue(cell.text).setHorizontalAlignment(cell.align);
        }
        ++rows;
    }

    setDataBlock(sheet, 2, rows + 1, columns);
    const QString title = core::GetField(call.titles, 1);
    const QString period = call.window ? periodHeader(call.window->fromDate(), call.window->toDate()) : QString();
    setListPage(sheet, title, period);
    return frame.show(title);
}

CHRONAL_REGISTER_REPORT_WRITER(core::writers::kList, [](const core::ReportCall& call) { ExcelAttendanceList(call); })

} // namespace reports
