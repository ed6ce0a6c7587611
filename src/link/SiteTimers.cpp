/*
 * Runs a 1-second timer for the site's own real-time work and passes each tick to the work the
 * link set installed, if any. setRunning reads gSiteCode on every call, so login and logout touch
 * only that site's timer.
 */
#include "link/SiteTimers.h"

#include "core/State.h"

namespace links {

SiteTimers::SiteTimers(QObject* parent) : QObject(parent)
{
    tmrSchedule.setInterval(1000);
    tmrOracle1Sec.setInterval(1000);
    connect(&tmrSchedule, &QTimer::timeout, this, &SiteTimers::tmrSchedule_Timer);
    connect(&tmrOracle1Sec, &QTimer::timeout, this, &SiteTimers::tmrOracle1Sec_Timer);
}

void SiteTimers::setRunning(bool running)
{
    const QString& site = core::G().gSiteCode;
    // A site other than "00543" or "00544" gets no timer, so setRunning does nothing there.
    QTimer* t = site == QLatin1String("00543") ? &tmrOracle1Sec
              : site == QLatin1String("00544") ? &tmrSchedule
                                                : nullptr;
    if (!t)
        return;
    if (running)
        t->start();
    else
        t->stop();
}

void SiteTimers::tmrSchedule_Timer()
{
    if (scheduleWork_)
        scheduleWork_();
}

void SiteTimers::tmrOracle1Sec_Timer()
{
    if (oracleWork_)
        oracleWork_();
}

} // namespace links
