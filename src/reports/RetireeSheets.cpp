/*
 * Writes the two retiree sheets through writeListWorkbook, calling the row rule once per record
 * with a RowContext that lives for the whole sheet. The access-event sheet finds places through
 * TerminalPlaces. It keeps each terminal code's menu names in a hash for the life of the sheet,
 * filled from 단말기환경 by GetTermMenuNames.
 */
#include "reports/RetireeSheets.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/db/Sql.h"
#include "reports/ListWorkbook.h"
#include "reports/RetireeRules.h"

#include <QHash>
#include <QSqlQuery>

namespace reports {

QString ExcelRetireeAttendance(const core::ReportCall& call, int lastRow)
{
    // Shared by every record, so the date in column A can be left out while it repeats.
    RowContext ctx;
    const int kind = call.kind;
    return writeListWorkbook(call, kRetireeReportWindow, QStringLiteral("Excel_근태"), lastRow,
                             [&](const ListRecord& record) { return retireeAttendanceRow(kind, record, ctx); });
}

QString ExcelAccessEvents(const core::ReportCall& call, const QString& object, int lastRow)
{
    const QString procedure = QStringLiteral("Excel_누적");
    TerminalPlaces places(object, procedure);
    RowContext ctx;
    ctx.place = [&places](const Field& terminal) { return places(terminal); };
    // The settings rows do not change while a sheet is written either.
    QHash<QString, QString> menus;
    const auto menuNames = [&](const Field& terminal) {
        const QString code = terminal.value_or(QString());
        auto it = menus.constFind(code);
        if (it == menus.constEnd())
            it = menus.insert(code, GetTermMenuNames(code, object));
        return it.value();
    };
    return writeListWorkbook(call, object, procedure, lastRow,
                             [&](const ListRecord& record) { return std::optional<ListRow>(accessEventRow(record, ctx, menuNames)); });
}

QString GetTermMenuNames(const QString& termCode, const QString& object)
{
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("Select 메뉴이름 From 단말기환경 Where 단말기코드 = ? Order By 단말기코드"), {termCode},
                        &error)) {
        core::WriteErrLog(object, QStringLiteral("GetTermMenuNames"), core::kUnnumberedError, error);
        return QString();
    }
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace reports
