#include "reports/AttendanceList.h"

#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/Text.h"
#include "core/xlsx/ListSheet.h"
#include "reports/ListRules.h"

#include <QHash>

namespace reports {

namespace {

const QString kObject = QStringLiteral("frm보고서근태");
const QString kProcedure = QStringLiteral("Excel근태");

// The record's fields by their column names, found once per query.
class RecordFields {
public:
    explicit RecordFields(const core::xlsx::ListSheet& frame)
    {
        const auto at = [&](const char* name) { return frame.column(QString::fromUtf8(name)); };
        workDate_ = at("출근일자");
        checkIn_ = at("출근시각");
        checkOut_ = at("퇴근시각");
        lateness_ = at("지각시간");
        earlyLeave_ = at("조퇴시간");
        overtime_ = at("야근시간");
        nightWork_ = at("심야시간");
        dayStatus_ = at("결근휴무");
        terminal_ = at("단말기코드");
        department_ = at("부서명");
        userName_ = at("사용자명");
        eventDate_ = at("발생일자");
        eventTime_ = at("발생시각");
    }

    ListRecord read(const QSqlQuery& q) const
    {
        const auto field = [&](int i) -> Field {
            if (i < 0)
                return std::nullopt;
            const QVariant v = q.value(i);
            if (v.isNull())
                return std::nullopt;
            return v.toString();
        };
        return {field(workDate_), field(checkIn_), field(checkOut_), field(lateness_), field(earlyLeave_),
                field(overtime_), field(nightWork_), field(dayStatus_), field(terminal_), field(department_),
                field(userName_), field(eventDate_), field(eventTime_)};
    }

private:
    int workDate_, checkIn_, checkOut_, lateness_, earlyLeave_, overtime_, nightWork_, dayStatus_, terminal_,
        department_, userName_, eventDate_, eventTime_;
};

// The place of each terminal, looked up once per list: the terminal register does not change
// while a list is written.
class Places {
public:
    QString operator()(const Field& terminal)
    {
        if (!terminal)
            return QString();
        const auto it = places_.constFind(*terminal);
        if (it != places_.constEnd())
            return it.value();
        bool ok = true;
        const QString place = core::GetField(core::GetTermInfo(*terminal, &ok), 2);
        if (!ok)
            core::WriteErrLog(kObject, kProcedure, core::kUnnumberedError,
                              QStringLiteral("GetTermInfo(%1) failed").arg(*terminal));
        places_.insert(*terminal, place);
        return place;
    }

private:
    QHash<QString, QString> places_;
};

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
    Places places;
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
