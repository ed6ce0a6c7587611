#pragma once
// What the link layer asks of the windows above it. The link layer lives below the shell, so it
// calls up only through these interfaces; the home dashboard and the main window implement them
// and install themselves. With nothing installed the calls go nowhere.
#include <QString>

namespace links {

// Implemented by the home dashboard (frmZMain).
class DashboardHooks {
public:
    virtual ~DashboardHooks() = default;
    // The connection lamp of every tree row of this terminal code: on or off.
    virtual void GroupSetting_Connect(const QString& termCode, bool connected) = 0;
    // A remote door or clock command went out: start tmrMsgEnd (stop, then start). Its tick,
    // one second later, hides the confirmation panel and calls links::EndRemoteCommand().
    virtual void startMsgEnd() = 0;
    // The terminal answered a remote command: show the confirmation panel C1LabelMsg with this
    // text and restart tmrMsgEnd. accepted is false when the terminal refused the command.
    virtual void showRemoteReply(const QString& text, bool accepted) = 0;
    // The terminal register changed (a terminal saved, deleted or registered): build the
    // terminal tree again from it.
    virtual void GroupSetting() {}
};

// Implemented by the main window: its status-bar panels (1 = concentrator notice, 5 = clock).
class StatusBarHooks {
public:
    virtual ~StatusBarHooks() = default;
    virtual void setStatusPanelText(int panel, const QString& text) = 0;
};

void setDashboardHooks(DashboardHooks* hooks);
DashboardHooks* dashboardHooks();
void setStatusBarHooks(StatusBarHooks* hooks);
StatusBarHooks* statusBarHooks();

// Called by the tick of the dashboard's tmrMsgEnd: the remote command's hold on its terminal's
// link ends and gCurrentTask is emptied of it.
void EndRemoteCommand();

} // namespace links
