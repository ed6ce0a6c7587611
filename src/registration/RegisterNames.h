#pragma once
// The system names of the user registration window, which the registration engine, its
// transfers and stores and the configuration tab write into the logs as the module of a line:
// frm사용자등록2, and frm사용자등록3, the same window as site "00516" opens it (its read-all
// store logs under that name).
#include <QString>

namespace users {

inline const QString kRegisterWindowName = QStringLiteral("frm사용자등록2");
inline const QString kSiteRegisterWindowName = QStringLiteral("frm사용자등록3");

} // namespace users
