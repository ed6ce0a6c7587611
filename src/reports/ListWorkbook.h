#pragma once
// One list workbook from a report query, on the list-sheet frame (core/xlsx/ListSheet.h): the
// caption row of the call's layout, one row per record that the row rule lists, the data block
// and the page set-up with the window's period as the window holds it when the header is
// written. Every listed record is written up to the sheet's last row. The attendance list and the
// retiree and access sheets differ only in their row rule.
#include "core/ReportWriters.h"
#include "reports/ListRules.h"
#include "reports/TerminalPlaces.h"

#include <QString>

#include <functional>
#include <optional>

namespace reports {

// The row of a record, or nothing when the list leaves it out.
using RowRule = std::function<std::optional<ListRow>(const ListRecord& record)>;

// object and procedure name the report in the error log. Returns the path of the workbook shown,
// empty when none was. lastRow: the last sheet row the list may fill.
QString writeListWorkbook(const core::ReportCall& call, const QString& object, const QString& procedure, int lastRow,
                          const RowRule& rowOf);

} // namespace reports
