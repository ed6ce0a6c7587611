/*
 * Reads and writes the 사용자코드 table on the main connection with prepared statements. Its functions
 * show their messages and questions themselves and report through Outcome or bool. Saving and
 * deleting first look up the stored grade of the code, then apply the rule that the last grade-0
 * account keeps its grade and cannot be deleted, then ask, and only then run the statement.
 * Passwords are written only as core::hashPassword results. Statement failures are logged by run
 * under "frm사용자코드" with the procedure's name.
 */
#include "shell/OperatorAccounts.h"

#include "core/Database.h"
#include "core/ExcelListExport.h"
#include "core/Logs.h"
#include "core/Passwords.h"
#include "core/Prompt.h"
#include "core/Rights.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace shell {

namespace {

const QString kPasswordMissingText = QStringLiteral("비밀번호를 입력하십시오.");
const QString kPasswordMismatchText = QStringLiteral("비밀번호가 일치하지 않습니다. 다시 입력하십시오.");

const QString kListSql = QStringLiteral("SELECT 사용자코드, 사용자명, 사용자등급 FROM 사용자코드 ORDER BY 사용자코드");

int adminCount()
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM 사용자코드 WHERE 사용자등급 = ?"));
    q.addBindValue(0);
    // A failed count gives 0, so HasSecondAdministrator is false and any change away from grade 0
    // is refused.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool run(QSqlQuery& q, const QString& procedure)
{
    if (q.exec())
        return true;
    core::WriteErrLog(QStringLiteral("frm사용자코드"), procedure, -1, q.lastError().text());
    return false;
}

bool insertAccount(const QString& code, const QString& name, const QString& password, int grade)
{
    // An empty hash stops the insert before any statement is prepared.
    const QString hash = core::hashPassword(password);
    if (hash.isEmpty())
        return false;
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("INSERT INTO 사용자코드 (사용자코드, 사용자명, 비밀번호, 사용자등급) VALUES (?, ?, ?, ?)"));
    q.addBindValue(code);
    q.addBindValue(name);
    q.addBindValue(hash);
    q.addBindValue(grade);
    return run(q, QStringLiteral("SaveOperatorRow"));
}

} // namespace

QString gradeCaption(int grade)
{
    switch (grade) {
    case 0: return QStringLiteral("관리자");
    case 1: return QStringLiteral("사용자1");
    default: return QStringLiteral("사용자2");
    }
}

// Example: option 5 or -1 gives 2, and 1 stays 1.
int normalisedGrade(int grade) { return grade == 0 || grade == 1 ? grade : 2; }

QList<OperatorRow> OperatorAccounts::ListOperatorRows() const
{
    QList<OperatorRow> rows;
    QSqlQuery q(core::mainConn());
    q.setForwardOnly(true);
    if (!q.exec(kListSql)) {
        core::WriteErrLog(QStringLiteral("frm사용자코드"), QStringLiteral("ListOperatorRows"), -1, q.lastError().text());
        return rows;
    }
    while (q.next()) {
        bool ok = false;
        // A grade that is not a number lists as 2, the look-only grade.
        const int grade = q.value(2).toInt(&ok);
        rows.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), ok ? grade : 2});
    }
    return rows;
}

QString OperatorAccounts::ExportList()
{
    // Reuses kListSql, so the workbook has the list's columns and order. The layout strings are
    // passed to the exporter as they stand.
    return core::ExcelListExport({kListSql, {}}, 3, QStringLiteral("사용자코드관리||사용자코드||사용자성명||사용자등급||비         고"),
                                 QStringLiteral("15||25||15||33"), QStringLiteral("C@||L@||C@"), QStringLiteral("세로"), 100,
                                 1, QStringLiteral("0||1||2"));
}

bool OperatorAccounts::mayChange() { return core::requireRight(core::Need::Admin); }

int OperatorAccounts::storedGrade(const QString& code, int* rows) const
{
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("SELECT 사용자등급 FROM 사용자코드 WHERE 사용자코드 = ?"));
    q.addBindValue(code);
    int count = 0;
    int grade = -1;
    // Counts every matching row but takes the grade from the first. A failed query leaves the
    // count at 0, which the save treats like a new code.
    if (q.exec()) {
        while (q.next()) {
            if (count == 0)
                grade = q.value(0).toInt();
            ++count;
        }
    }
    if (rows)
        *rows = count;
    return grade;
}

bool OperatorAccounts::HasSecondAdministrator() const { return adminCount() > 1; }

int OperatorAccounts::accountCount()
{
    QSqlQuery q(core::mainConn());
    // Returns -1 when the count cannot be read, kept apart from 0.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM 사용자코드")) && q.next() ? q.value(0).toInt() : -1;
}

OperatorAccounts::Outcome OperatorAccounts::SaveOperatorRow(const QString& codeField, const QString& nameField,
                                                            const QString& passwordField, int option,
                                                            OperatorRow* saved)
{
    const QString code = codeField.trimmed();
    const QString name = nameField.trimmed();
    const QString password = passwordField.trimmed();
    // The password is trimmed too, so a password of only spaces counts as empty and keeps the
    // stored one.
    if (code.isEmpty() || name.isEmpty()) {
        core::showCritical(kInputText, kInputTitle);
        return Outcome::Invalid;
    }
    // Example: option 3 is saved as grade 2.
    const int grade = normalisedGrade(option);

    int rows = 0;
    const int before = storedGrade(code, &rows);
    if (rows == 0) {
        if (!core::askYesNo(QStringLiteral("사용자코드 정보를 신규로 등록하시겠습니까?"), name))
            return Outcome::Declined;
        if (!insertAccount(code, name, password, grade)) {
            core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
            return Outcome::Failed;
        }
        if (saved)
            *saved = {code, name, grade};
        return Outcome::Inserted;
    }
    // A code stored more than once is neither inserted nor updated, and no message is shown.
    if (rows > 1)
        return Outcome::Declined;

    // An administrator may change to another grade only while a second one remains.
    if (before == 0 && grade != 0 && !HasSecondAdministrator()) {
        core::showCritical(kLastAdminText, kLastAdminSaveTitle);
        return Outcome::Refused;
    }
    if (!core::askYesNo(QStringLiteral("사용자코드 정보를 변경 하시겠습니까?"), name))
        return Outcome::Declined;

    QSqlQuery q(core::mainConn());
    // Leaving the password column out of the update keeps the stored hash.
    if (password.isEmpty()) {
        q.prepare(QStringLiteral("UPDATE 사용자코드 SET 사용자명 = ?, 사용자등급 = ? WHERE 사용자코드 = ?"));
        q.addBindValue(name);
        q.addBindValue(grade);
        q.addBindValue(code);
    } else {
        const QString hash = core::hashPassword(password);
        q.prepare(QStringLiteral("UPDATE 사용자코드 SET 사용자명 = ?, 비밀번호 = ?, 사용자등급 = ? WHERE 사용자코드 = ?"));
        q.addBindValue(name);
        q.addBindValue(hash);
        q.addBindValue(grade);
        q.addBindValue(code);
        // With an empty hash the function returns Failed before the prepared update runs.
        if (hash.isEmpty()) {
            core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
            return Outcome::Failed;
        }
    }
    if (!run(q, QStringLiteral("SaveOperatorRow"))) {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return Outcome::Failed;
    }
    if (saved)
        *saved = {code, name, grade};
    return Outcome::Updated;
}

OperatorAccounts::Outcome OperatorAccounts::deleteOperator(const QString& code, const QString& nameField)
{
    if (storedGrade(code, nullptr) == 0 && !HasSecondAdministrator()) {
        core::showCritical(kLastAdminText, kLastAdminDeleteTitle);
        return Outcome::Refused;
    }
    if (!core::askYesNo(QStringLiteral("사용자코드 정보를 삭제 하시겠습니까?"), nameField.trimmed()))
        return Outcome::Declined;
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("DELETE FROM 사용자코드 WHERE 사용자코드 = ?"));
    q.addBindValue(code);
    if (!run(q, QStringLiteral("DeleteOperatorRow"))) {
        core::showCritical(core::kDeleteFailedText, core::kDeleteFailedTitle);
        return Outcome::Failed;
    }
    return Outcome::Deleted;
}

bool OperatorAccounts::createFirstAdministrator(const QString& codeField, const QString& nameField,
                                                const QString& password, const QString& repeated)
{
    const QString code = codeField.trimmed();
    const QString name = nameField.trimmed();
    if (code.isEmpty() || name.isEmpty()) {
        core::showCritical(kInputText, kInputTitle);
        return false;
    }
    if (password.trimmed().isEmpty()) {
        core::showCritical(kPasswordMissingText, kInputTitle);
        return false;
    }
    // The untrimmed texts are compared, so trailing spaces must match too; the stored hash is made
    // from the trimmed text.
    if (password != repeated) {
        core::showCritical(kPasswordMismatchText, kInputTitle);
        return false;
    }
    // Only an installation without any account gets its first administrator this way.
    if (accountCount() != 0)
        return false;
    // Grade 0 makes the account an administrator.
    if (!insertAccount(code, name, password.trimmed(), 0)) {
        core::showCritical(core::kSaveFailedText, core::kSaveFailedTitle);
        return false;
    }
    return true;
}

} // namespace shell
