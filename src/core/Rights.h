#pragma once
// The operator's rights, one rule for the whole program. Every window asks here before an
// action and shows nothing else when the answer is no: the refusal message is shown here.
//
//   grade "0"  administrator: everything
//   grade "1"  user: every action but those kept for administrators
//   grade "2"  user who may look: every action but closing a window is refused
//   ""         nobody logged in: every action is refused
//
// Windows kept for administrators (operator accounts, terminal register, relay and door
// schedules) ask with Need::Admin.
#include <QString>

namespace core {

enum class Need {
    Work,  // an ordinary action: grades "0" and "1"
    Admin, // an administrator's action: grade "0" only
};

inline const QString kRightsTitle = QStringLiteral("권한제한");
inline const QString kRightsText = QStringLiteral("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.");

// True when the logged-in operator may do an action of that kind; shows nothing.
bool mayAct(Need need = Need::Work);
// True when the operator may act; otherwise shows the refusal titled "권한제한" and returns
// false. The refusal is the window's own text where it has one (the terminal register's
// "단말기관리 작업을 할 수 없습니다. …"), else kRightsText.
bool requireRight(Need need = Need::Work, const QString& refusalText = QString());

} // namespace core
