/*
 * Prepares and inspects the local database for the shell tests, always through core::mainConn().
 * openShellDb has to run first. It opens the current-stage database and empties the base tables,
 * so the other helpers start from known rows. addOperator and addBaseRow insert rows, and
 * storedPassword and workLog read them back.
 */
#include "ShellDb.h"

#include "core/Database.h"
#include "core/Passwords.h"

#include <QSqlQuery>
#include <QVariant>

namespace shelltest {

bool openShellDb(const fixtures::TestHome& home)
{
    // It stops at the first DELETE that fails, and tables later in the list keep their rows.
    if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
        return false;
    QSqlQuery q(core::mainConn());
    for (const char* table : {"사용자코드", "단말기정보", "부서코드", "직책코드", "전체근무시간", "사용자관리",
                              "퇴직자관리", "LogData"})
        if (!q.exec(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table)))
            return false;
    return true;
}

bool addOperator(const QString& code, const QString& name, const QString& password, int grade)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("INSERT INTO 사용자코드 (사용자코드, 사용자명, 비밀번호, 사용자등급) VALUES (?, ?, ?, ?)"));
    q.addBindValue(code);
    q.addBindValue(name);
    // Only the hash is stored, so storedPassword returns the hash and not the typed text.
    q.addBindValue(core::hashPassword(password));
    q.addBindValue(grade);
    return q.exec();
}

bool addBaseRow(const QString& table)
{
    // The counter lives for the whole test process and is shared by every table. The first call
    // writes 001 and the second 002, and past 999 the key grows to four digits. It is incremented
    // before the table is checked, so a call with an unknown table still uses up a number.
    static int n = 0;
    const QString key = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
    QString sql;
    if (table == QStringLiteral("단말기정보"))
        sql = QStringLiteral("INSERT INTO 단말기정보 (단말기코드) VALUES (?)");
    else if (table == QStringLiteral("부서코드"))
        sql = QStringLiteral("INSERT INTO 부서코드 (부서코드) VALUES (?)");
    else if (table == QStringLiteral("직책코드"))
        sql = QStringLiteral("INSERT INTO 직책코드 (직책코드) VALUES (?)");
    else if (table == QStringLiteral("전체근무시간"))
        sql = QStringLiteral("INSERT INTO 전체근무시간 (근무형식) VALUES (?)");
    else if (table == QStringLiteral("사용자관리") || table == QStringLiteral("퇴직자관리"))
        sql = QStringLiteral("INSERT INTO %1 (카드번호) VALUES (?)").arg(table);
    else
        return false;
    QSqlQuery q(core::mainConn());
    q.prepare(sql);
    q.addBindValue(key);
    return q.exec();
}

QString storedPassword(const QString& code)
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("SELECT 비밀번호 FROM 사용자코드 WHERE 사용자코드 = ?"));
    q.addBindValue(code);
    // A failed query and a code with no row both give a null string.
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QStringList workLog(const QString& prefix)
{
    QStringList out;
    QSqlQuery q(core::mainConn());
    if (!q.exec(QStringLiteral("SELECT 작업내용, 메모 FROM LogData ORDER BY ID")))
        return out;
    while (q.next()) {
        const QString text = q.value(0).toString().trimmed();
        // Both the text and the memo are trimmed before matching and joining, and rows keep their
        // ID order.
        if (text.startsWith(prefix))
            out << text + QLatin1Char('|') + q.value(1).toString().trimmed();
    }
    return out;
}

} // namespace shelltest
