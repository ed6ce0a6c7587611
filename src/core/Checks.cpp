#include "core/Checks.h"

#include "core/Database.h"
#include "core/Prompt.h"
#include "core/Rights.h"
#include "core/db/Dialect.h"

#include <QSqlQuery>

namespace core {

namespace {

// True when the table holds at least one row. A query that fails (the database unreachable,
// the table missing) counts as no row: the caller then refuses as for an empty table.
bool hasRow(const QString& table)
{
    const QSqlDatabase db = mainConn();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The table name is one of the constants below, never input.
    return q.exec(QStringLiteral("SELECT 1 FROM ") + table + db::Dialect::of(db).limit(1)) && q.next();
}

} // namespace

bool ChkTermAdd() { return hasRow(QStringLiteral("단말기정보")); }

bool ChkCodeBuJik() { return hasRow(QStringLiteral("부서코드")) && hasRow(QStringLiteral("직책코드")); }

bool ChkTimeAdd() { return hasRow(QStringLiteral("전체근무시간")); }

bool ChkUserCardAdd() { return hasRow(QStringLiteral("사용자관리")); }

bool ChkUserCard_Out() { return hasRow(QStringLiteral("퇴직자관리")); }

bool checkHolds(Check check)
{
    switch (check) {
    case Check::TermAdd: return ChkTermAdd();
    case Check::CodeBuJik: return ChkCodeBuJik();
    case Check::TimeAdd: return ChkTimeAdd();
    case Check::UserCardAdd: return ChkUserCardAdd();
    case Check::UserCardOut: return ChkUserCard_Out();
    case Check::NotGrade2: return mayAct(Need::Work);
    }
    return false;
}

CheckRefusal checkRefusal(Check check)
{
    switch (check) {
    case Check::TermAdd:
        return {QStringLiteral("등록된 단말기 자료가 없습니다. 등록후 사용하십시오."), QStringLiteral("단말기정보 등록")};
    case Check::CodeBuJik:
        return {QStringLiteral("부서코드 및 직책코드에 등록된 자료가 없습니다. 등록후 사용하십시오."),
                QStringLiteral("코드정보 확인")};
    case Check::TimeAdd:
        return {QStringLiteral("근무시간설정 작업에 등록된 자료가 없습니다. 등록후 사용하십시오."),
                QStringLiteral("근무시간설정")};
    case Check::UserCardAdd:
        return {QStringLiteral("등록된 사용자카드 자료가 없습니다. 등록후 사용하십시오."), QStringLiteral("사용자카드 등록")};
    case Check::UserCardOut:
        return {QStringLiteral("등록된 퇴직자 자료가 없습니다. 등록후 사용하십시오."), QStringLiteral("퇴직자 자료 등록")};
    case Check::NotGrade2:
        return {kRightsText, kRightsTitle};
    }
    return {};
}

bool runChecks(const QList<Check>& checks)
{
    for (Check c : checks) {
        if (!checkHolds(c)) {
            const CheckRefusal r = checkRefusal(c);
            showCritical(r.text, r.title);
            return false;
        }
    }
    return true;
}

} // namespace core
