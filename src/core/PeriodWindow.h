#pragma once
// A window that works on a period and can be handed one by another window: the attendance
// computation opens its follow-up window by name and gives it the period it has just computed.
// The follow-up window implements this beside its QWidget; the opener finds it with
// dynamic_cast on the window that ShowChildForm returned, so neither includes the other.
#include <QString>

namespace core {

class PeriodWindow {
public:
    virtual ~PeriodWindow() = default;
    // The first and the last day ("yyyy-MM-dd") into the window's period boxes.
    virtual void setPeriod(const QString& from, const QString& to) = 0;
    // Starts the window's query of the period in its boxes once, from the event loop (a one-shot
    // timer), so that the opener returns first.
    virtual void startQuery() = 0;
};

} // namespace core
