#pragma once
// The read-all of the registration tab (SScmdRmt 5) stores the users read back from a terminal.
// In the register window whose policy asks for it (RegisterPolicy::deleteAllBeforeReadAll, the
// window of site "00516") the operator is first asked whether to empty every user table, so that
// the read rebuilds the register from the terminal. Both questions are answered before anything
// is written; then the delete-all runs first in the store's own transaction
// (bulk::User_UserDataSave), so a failure of either takes both back and is reported, and the
// register is never left emptied without the terminal's users. Picture and photo files stay.
#include <QString>

namespace users {

inline const QString kDeleteAllTitle = QStringLiteral("삭제확인");
inline const QString kDeleteAllQuestion = QStringLiteral("전체 사용자 현황내 등록된 자료를 모두 삭제하시겠습니까?.\r\n\r\n"
                                                          "(근무편성, PC 사용자 현황, 지문정보, 개인휴일코드  포함)");

// The delete-all question: critical icon, Yes and No, No the default. True for Yes.
bool askDeleteAll();

// Empties 사용자관리, 근무편성, 사용자등록 (every terminal's rows), 지문정보 and 개인휴일코드 on the
// main connection, inside the caller's transaction. False (logged) at the first failure.
bool deleteAllUserRows();

} // namespace users
