/*
 * Reads and edits the DoorSchedule table of the main database connection, which holds open and
 * close times per terminal. DoorTermCombo builds "code : location" entries for the window's
 * terminal list, and codeOfEntry and entryOfCode map between an entry and its code.
 * DoorScheduleAdd checks the times, rejects a repeated terminal and open time, asks the user,
 * inserts the row, and fills the cells of the new grid row. A database failure is logged under
 * kDoorScheduleName and, for changes, reported to the user.
 */
#include "terminals/DoorScheduleEditor.h"

#include "core/Checks.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/db/Sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace terminals {

namespace {

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kDoorScheduleName, procedure, core::kUnnumberedError, text);
}

} // namespace

QStringList DoorScheduleEditor::DoorTermCombo()
{
    QStringList entries;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // On failure the list comes back empty, after the error is logged.
    if (!core::db::exec(q, QStringLiteral("SELECT 단말기코드, 설치장소 FROM 단말기정보 ORDER BY 단말기코드"))) {
        logFailure(QStringLiteral("DoorTermCombo"), q.lastError().text());
        return entries;
    }
    while (q.next())
        entries << q.value(0).toString().trimmed().leftJustified(5, QLatin1Char(' ')) + QStringLiteral(" : ")
                + q.value(1).toString().trimmed();
    return entries;
}

// This relies on the code filling the first five characters of the entry.
QString DoorScheduleEditor::codeOfEntry(const QString& entry) { return entry.left(5).trimmed(); }

int DoorScheduleEditor::entryOfCode(const QStringList& entries, const QString& code)
{
    for (int i = 0; i < entries.size(); ++i)
        if (codeOfEntry(entries[i]) == code.trimmed())
            return i;
    // -1 means no entry carries this code.
    return -1;
}

QList<QStringList> DoorScheduleEditor::DoorScheduleList()
{
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    // The LEFT JOIN keeps schedule rows whose terminal was removed; their location cell is then
    // empty.
    if (!core::db::exec(q, QStringLiteral("SELECT S.단말기코드, T.설치장소, S.OpenTime, S.CloseTime, S.Holiday FROM DoorSchedule S "
                                          "LEFT JOIN 단말기정보 T ON S.단말기코드 = T.단말기코드 "
                                          "ORDER BY S.단말기코드, S.OpenTime"))) {
        logFailure(QStringLiteral("DoorScheduleList"), q.lastError().text());
        return rows;
    }
    while (q.next())
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString(),
                     q.value(3).toString(), q.value(4).toString()});
    return rows;
}

DoorScheduleEditor::Outcome DoorScheduleEditor::DoorScheduleAdd(const QString& terminalEntry, const QString& openBox,
                                                                const QString& closeBox, bool holiday, QStringList* cells)
{
    const QString open = timeOrMidnight(openBox);
    const QString close = timeOrMidnight(closeBox);
    // A midnight time in either box is refused, as is an open time after the close time.
    if (open == kMidnightTime || close == kMidnightTime || open > close) {
        core::showCritical(kDoorTimesText, kDoorTimesTitle);
        return Outcome::BadTimes;
    }
    const QString code = codeOfEntry(terminalEntry);
    if (code.isEmpty()) {
        // No terminal to choose (the register was emptied while the window was open).
        const core::CheckRefusal r = core::checkRefusal(core::Check::TermAdd);
        core::showCritical(r.text, r.title);
        return Outcome::NoTerminal;
    }
    QSqlQuery q(core::mainConn());
    // Terminal code and open time identify a window; deleteWindow removes by the same pair.
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM DoorSchedule WHERE 단말기코드 = ? AND OpenTime = ?"),
                        {code, open})) {
        logFailure(QStringLiteral("DoorScheduleAdd"), q.lastError().text());
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    if (q.next() && q.value(0).toInt() > 0) {
        core::showCritical(kDoorRepeatText, kDoorRepeatTitle);
        return Outcome::Repeated;
    }
    // The count query is released before the confirmation dialog and the insert.
    q.finish();
    if (!core::askYesNo(kDoorAddQuestion, terminalEntry.trimmed()))
        return Outcome::Declined;
    QString error;
    if (!core::db::exec(core::mainConn(),
                        QStringLiteral("INSERT INTO DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) VALUES (?, ?, ?, ?)"),
                        {code, holiday ? 1 : 0, open, close}, &error)) {
        logFailure(QStringLiteral("DoorScheduleAdd"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    if (cells)
        *cells = {code, terminalEntry.mid(7).trimmed(), open, close, holiday ? QStringLiteral("1") : QStringLiteral("0")};
    return Outcome::Added;
}

DoorScheduleEditor::Outcome DoorScheduleEditor::deleteWindow(const QString& code, const QString& openTime,
                                                             const QString& terminalEntry)
{
    // The user is asked first; declining leaves the row in place.
    if (!core::askYesNo(kDoorDeleteQuestion, terminalEntry.trimmed()))
        return Outcome::Declined;
    QString error;
    if (!core::db::exec(core::mainConn(), QStringLiteral("DELETE FROM DoorSchedule WHERE 단말기코드 = ? AND OpenTime = ?"),
                        {code, openTime}, &error)) {
        logFailure(QStringLiteral("deleteWindow"), error);
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
        return Outcome::Failed;
    }
    return Outcome::Deleted;
}

} // namespace terminals
