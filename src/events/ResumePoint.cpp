/*
 * Keeps the per-terminal resume point in 단말기검사 over the main connection, and writes each database
 * failure to the error log under frmEvent; a reset is a save of 0 and a blank.
 */
#include "events/ResumePoint.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/db/Sql.h"

#include <QSqlQuery>

namespace events {

namespace {
const QString kWindow = QStringLiteral("frmEvent");
}

ResumePoint ReadEventResumePoint(const QString& termCode, qint64 evtCount, bool* ok)
{
    if (ok)
        *ok = true;
    QSqlQuery q(core::mainConn());
    QString error;
    if (!core::db::exec(q, QStringLiteral("SELECT EndEventNO, EndEvent FROM 단말기검사 WHERE 단말기코드 = ? ORDER BY 단말기코드"),
                        {termCode}, &error)) {
        core::WriteErrLog(kWindow, QStringLiteral("ReadEventResumePoint"), core::kUnnumberedError, error);
        if (ok)
            *ok = false;
        return {};
    }
    // A terminal without a row has no resume point, and *ok stays true.
    if (!q.next())
        return {};
    const qint64 saved = q.value(0).toLongLong();
    // The saved point is used only while the terminal holds more records than it: with 120 saved,
    // evtCount 200 resumes at 120, while evtCount 120 or less starts over.
    if (evtCount > saved)
        return {saved, q.value(1).toString()};
    return {};
}

bool SaveEventResumePoint(const QString& termCode, qint64 index, const QString& frame)
{
    const QSqlDatabase db = core::mainConn();
    QSqlQuery q(db);
    QString error;
    bool good = core::db::exec(q, QStringLiteral("UPDATE 단말기검사 SET EndEventNO = ?, EndEvent = ? WHERE 단말기코드 = ?"),
                               {index, frame, termCode}, &error);
    // An update that changed no row means the terminal has none yet, so one is inserted; a failed
    // update skips the insert.
    if (good && q.numRowsAffected() == 0)
        good = core::db::exec(db, QStringLiteral("INSERT INTO 단말기검사 (단말기코드, EndEventNO, EndEvent) VALUES (?, ?, ?)"),
                              {termCode, index, frame}, &error);
    if (!good)
        core::WriteErrLog(kWindow, QStringLiteral("EventRcvProcKX1"), core::kUnnumberedError, error);
    return good;
}

bool ResetEventResumePoint(const QString& termCode) { return SaveEventResumePoint(termCode, 0, QStringLiteral(" ")); }

} // namespace events
