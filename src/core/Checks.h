#pragma once
// Prerequisite checks: before a window that needs base data opens, its caller checks that the
// data exist and refuses with a message naming what to register first. The checks themselves
// show nothing; runChecks() shows the refusal of the first one that fails.
#include <QList>
#include <QString>

namespace core {

enum class Check {
    TermAdd,     // 단말기정보 has a row
    CodeBuJik,   // 부서코드 and 직책코드 both have rows
    TimeAdd,     // 전체근무시간 has a row
    UserCardAdd, // 사용자관리 has a row
    UserCardOut, // 퇴직자관리 has a row
    NotGrade2,   // the operator is not of grade "2" (may work)
};

bool ChkTermAdd();
bool ChkCodeBuJik();
bool ChkTimeAdd();
bool ChkUserCardAdd();
bool ChkUserCard_Out();

// True when the check holds; shows nothing.
bool checkHolds(Check check);

struct CheckRefusal {
    QString text;
    QString title;
};
// The message that refuses an action when the check fails.
CheckRefusal checkRefusal(Check check);

// Runs the checks in order; the first that fails shows its refusal (critical icon, OK) and
// the result is false.
bool runChecks(const QList<Check>& checks);

} // namespace core
