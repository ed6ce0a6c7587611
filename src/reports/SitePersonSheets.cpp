#include "reports/SitePersonSheets.h"

#include "core/xlsx/ListSheet.h"
#include "core/xlsx/PersonSheets.h"
#include "reports/RecordFields.h"

namespace reports {

namespace {
const QString kObject = QStringLiteral("frm보고서근태");
// A new workbook's sheets, which the first persons take.
constexpr int kDefaultSheets = 3;
} // namespace

QString writePersonForm(const core::ReportCall& call, const PersonForm& form)
{
    using namespace core::xlsx;
    ListSheet frame(kObject, form.procedure, kDefaultSheets);
    if (!frame.start())
        return QString();
    frame.open(call.query);

    PersonSheets persons(frame.book());
    int next = form.firstDayRow; // the current person's next day row
    const auto finish = [&] {
        if (persons.current())
            form.finish(*persons.current(), next - 1);
    };
    const RecordFields fields(frame);
    while (frame.next()) {
        const ListRecord record = fields.read(frame.query());
        const QString name = textOf(record.userName);
        if (persons.isNewPerson(name)) {
            finish();
            form.begin(persons.begin(name), record);
            next = form.firstDayRow;
        }
        // The day and the closing under it must fit on the sheet.
        if (!frame.roomFor(next + form.rowsBelow))
            continue;
        form.day(*persons.current(), next, record);
        ++next;
    }
    finish();
    return frame.show(form.title);
}

} // namespace reports
