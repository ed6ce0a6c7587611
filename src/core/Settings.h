#pragma once
// The program settings: the first row of 환경자료 copied into the program-wide settings
// (gCompanyName ... gUpgradeFlag of core/State.h). On a database whose 환경자료 is empty the
// row is seeded first, by edition, with a first department, position and work type, so that a new
// installation works at once.
#include <QString>

namespace core {

// Needs an open main connection. Reads gEditionName, gSiteCode and the site-group flags as
// they stand. Returns false with *error set when the row cannot be read or seeded (a missing
// table or column, a Null where a value is required): the caller decides what follows.
bool LoadSettings(QString* error = nullptr);

// Sites whose attendance is computed minute by minute when the stored unit is neither 10 nor 30:
// four named sites and the Saeol and NEIS site groups (as the flags stand when asked).
bool isMinuteUnitSite();

} // namespace core
