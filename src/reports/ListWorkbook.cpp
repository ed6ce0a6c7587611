/*
 * Writes a list report onto the list-sheet frame: the caption row first, then one sheet row for
 * each record the given rule lists, then the data block and the page set-up. The frame must start
 * before anything is written; a failed start returns an empty path.
 */
#include "reports/ListWorkbook.h"

#include "core/Text.h"
#include "core/xlsx/ListSheet.h"
#include "reports/RecordFields.h"

namespace reports {

QString writeListWorkbook(const core::ReportCall& call, const QString& object, const QString& procedure, int lastRow,
                          const RowRule& rowOf)
{
    using namespace core::xlsx;
    ListSheet frame(object, procedure);
    if (!frame.start())
        return QString();
    frame.setLastRow(lastRow);
    frame.open(call.query);

    Sheet& sheet = frame.sheet();
    const int columns = call.columnCount;
    writeCaptionRow(sheet, call.titles, call.widths, columns);

    const RecordFields fields(frame);
    int rows = 0;
    while (frame.next()) {
        const std::optional<ListRow> row = rowOf(fields.read(frame.query()));
        if (!row)
            continue;
        // Rows start at sheet row 2, below the captions. The first row with no room ends the list,
        // while records the rule skips use no row.
        if (!frame.roomFor(rows + 2))
            break;
        // Cells beyond the call's column count are dropped.
        for (int i = 0; i < row->count && i < columns; ++i) {
            const ListCell& cell = row->cells[size_t(i)];
            sheet.cell(rows + 2, i + 1).setValue(cell.text).setHorizontalAlignment(cell.align);
        }
        ++rows;
    }

    // Example: three rows listed fill sheet rows 2 to 4.
    setDataBlock(sheet, 2, rows + 1, columns);
    const QString title = core::GetField(call.titles, 1);
    const QString period = call.window ? periodHeader(call.window->fromDate(), call.window->toDate()) : QString();
    setListPage(sheet, title, period);
    return frame.show(title);
}

} // namespace reports
