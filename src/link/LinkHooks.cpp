/*
 * Keeps the one installed dashboard and status-bar hook object in file-level pointers, which stay
 * null until set, and ends a remote command by releasing both remote-command owners in the router.
 */
#include "link/LinkHooks.h"

#include "link/FrameRouter.h"

namespace links {

namespace {
DashboardHooks* gDashboard = nullptr;
StatusBarHooks* gStatusBar = nullptr;
} // namespace

void setDashboardHooks(DashboardHooks* hooks) { gDashboard = hooks; }
DashboardHooks* dashboardHooks() { return gDashboard; }
void setStatusBarHooks(StatusBarHooks* hooks) { gStatusBar = hooks; }
StatusBarHooks* statusBarHooks() { return gStatusBar; }

void EndRemoteCommand()
{
    router().release(kOwnerRemoteClock);
    router().release(kOwnerRemoteDoor);
}

} // namespace links
