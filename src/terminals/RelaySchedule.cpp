/*
 * Reads and writes the relay door times of 단말기일정 on the main connection. The list joins each
 * terminal to its schedule row and turns the four stored times into two "open - close" cells,
 * which timesOfRow splits back. SaveRelaySchedule checks that exactly one schedule row exists,
 * asks the operator, updates that row with bound values and hands back the list row as it now
 * reads. Every database failure is written to the error log under the window's name.
 */
#include "terminals/RelaySchedule.h"

#include "core/Database.h"
#include "core/Logs.h"
#include "core/Prompt.h"
#include "core/db/Sql.h"
#include "terminals/ScheduleTimes.h"

#include <QSqlError>
#include <QSqlQuery>

namespace terminals {

namespace {

void logFailure(const QString& procedure, const QString& text)
{
    core::WriteErrLog(kRelayScheduleName, procedure, core::kUnnumberedError, text);
}

} // namespace

QString RelaySchedule::doorCell(const QString& open, const QString& close) { return open + QStringLiteral(" - ") + close; }

QList<QStringList> RelaySchedule::ListRelaySchedules()
{
    QList<QStringList> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!core::db::exec(q, QStringLiteral("SELECT T.단말기코드 AS T단말기코드, T.설치장소, S.RY1Open, S.RY1Close, S.RY2Open, "
                                          "S.RY2Close FROM 단말기정보 T, 단말기일정 S WHERE T.단말기코드 = S.단말기코드 "
                                          "ORDER BY T.단말기코드"))) {
        logFailure(QStringLiteral("ListRelaySchedules"), q.lastError().text());
        return rows;
    }
    while (q.next()) {
        QString t[4];
        for (int i = 0; i < 4; ++i)
            t[i] = timeOrMidnight(q.value(2 + i).toString());
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), doorCell(t[0], t[1]),
                     doorCell(t[2], t[3])});
    }
    return rows;
}

RelayTimes RelaySchedule::timesOfRow(const QStringList& cells)
{
    const QString door1 = cells.value(RelayColDoor1);
    const QString door2 = cells.value(RelayColDoor2);
    // Relies on cells joined by doorCell from 8-character times: "08:00:00 - 18:00:00" gives
    // 08:00:00 as open and 18:00:00 as close.
    return {{door1.left(8), door1.right(8), door2.left(8), door2.right(8)}};
}

RelaySchedule::Outcome RelaySchedule::SaveRelaySchedule(const QStringList& row, const RelayTimes& times, QStringList* cells)
{
    // A row with fewer than four cells counts as no current row, and returns before any query
    // runs.
    if (row.size() < RelayListColumns)
        return Outcome::NoRow;
    const QString code = row[RelayColCode];
    QSqlQuery q(core::mainConn());
    if (!core::db::exec(q, QStringLiteral("SELECT COUNT(*) FROM 단말기일정 WHERE 단말기코드 = ?"), {code})) {
        logFailure(QStringLiteral("SaveRelaySchedule"), q.lastError().text());
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    // Zero or several schedule rows for the code end quietly here, before the operator is asked
    // anything.
    if (!q.next() || q.value(0).toInt() != 1)
        return Outcome::NotOne;
    // Frees the count's result before the question and the UPDATE use the same connection.
    q.finish();
    if (!core::askYesNo(kRelaySaveQuestion, row[RelayColPlace]))
        return Outcome::Declined;
    QString t[4];
    for (int i = 0; i < 4; ++i)
        t[i] = timeOrMidnight(times.t[i]);
    QString error;
    if (!core::db::exec(core::mainConn(),
                        QStringLiteral("UPDATE 단말기일정 SET RY1Open = ?, RY1Close = ?, RY2Open = ?, RY2Close = ? "
                                       "WHERE 단말기코드 = ?"),
                        {t[0], t[1], t[2], t[3], code}, &error)) {
        logFailure(QStringLiteral("SaveRelaySchedule"), error);
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    // The returned cells are built from the normalised times in t, so they match what was stored
    // rather than the raw box text.
    if (cells) {
        *cells = row;
        (*cells)[RelayColDoor1] = doorCell(t[0], t[1]);
        (*cells)[RelayColDoor2] = doorCell(t[2], t[3]);
    }
    return Outcome::Saved;
}

} // namespace terminals
