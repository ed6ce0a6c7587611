#pragma once
// The present date and time as the program sees it. Everything that depends on "now" (log
// rotation, monthly tables, log stamps) asks here, so tests can put the program in any month.
#include <QDateTime>
#include <functional>

namespace core {

QDateTime now();
// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

} // namespace core
