/*
 * Write helpers for the 사용자등록 table. Each update is prepared with positional bindings taken in the
 * order of its ? marks. A failure from either prepare or exec is written to the error log under
 * the register window with the caller's procedure name. The caller of the first overload gets true
 * or false, while the second overload runs on the main connection and drops that result.
 */
#include "registration/RegUpdates.h"
#include "registration/RegisterNames.h"

#include "core/Database.h"
#include "core/Logs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace users::regdb {

namespace {

const QString& kWindow = kRegisterWindowName;

} // namespace

bool run(QSqlQuery& q, const QString& sql, const QVariantList& values, const QString& procedure)
{
    // A failed prepare skips binding and execution, and goes straight to the log.
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        core::WriteErrLog(kWindow, procedure, core::kUnnumberedError, q.lastError().text());
    return ok;
}

void run(const QString& sql, const QVariantList& values, const QString& procedure)
{
    QSqlQuery q(core::mainConn());
    run(q, sql, values, procedure);
}

void addFingerSent(const QString& termCode, const QString& card, const QString& procedure)
{
    // The count is raised in place by the database, one per call, for the given terminal and card.
    run(QStringLiteral("UPDATE 사용자등록 SET 지문송신 = 지문송신 + 1 WHERE 단말기코드 = ? AND 카드번호 = ?"),
        {termCode, card}, procedure);
}

void setFingerSent(const QString& termCode, const QString& card, int n, const QString& procedure)
{
    run(QStringLiteral("UPDATE 사용자등록 SET 지문송신 = ? WHERE 단말기코드 = ? AND 카드번호 = ?"), {n, termCode, card},
        procedure);
}

void clearFingersSent(const QString& termCode, const QString& procedure)
{
    run(QStringLiteral("UPDATE 사용자등록 SET 지문송신 = 0 WHERE 단말기코드 = ?"), {termCode}, procedure);
}

void setRegState(const QString& termCode, const QString& card, int state, const QString& procedure)
{
    run(QStringLiteral("UPDATE 사용자등록 SET 등록상태 = ? WHERE 단말기코드 = ? AND 카드번호 = ?"), {state, termCode, card},
        procedure);
}

} // namespace users::regdb
