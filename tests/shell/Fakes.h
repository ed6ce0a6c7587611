/*
 * Records what a session asks of its windows and of the shared link layer, so a test can compare
 * the calls afterwards. FakeView adds one tag to calls for each call it receives. For the
 * first-administrator question and the login dialog it also runs a callback, if the test has set
 * one. FakeHome keeps only the last login it was shown and whether it is logged in. FakeLinks
 * registers itself as the shared links for as long as it lives, and it reports every link as
 * disconnected.
 */
#pragma once
// Stand-ins for the windows and the link layer that the session talks to, recording what they
// are asked.
#include "link/SharedLinks.h"
#include "shell/Session.h"

#include <QStringList>
#include <functional>

namespace shelltest {

class FakeView : public shell::SessionView {
public:
    void setCaption(const QString& caption) override
    {
        this->caption = caption;
        calls << QStringLiteral("caption");
    }
    void User_MenuSetting(const QString& state) override { calls << QStringLiteral("menus:") + state; }
    void showLoggedIn() override { calls << QStringLiteral("loggedIn"); }
    void showLoggedOut() override { calls << QStringLiteral("loggedOut"); }
    void stopHoldingPort() override { calls << QStringLiteral("stopPort"); }
    void closeChildWindows(bool includingHome) override
    {
        calls << (includingHome ? QStringLiteral("closeAll") : QStringLiteral("closeChildren"));
    }
    bool askFirstAdministrator() override
    {
        calls << QStringLiteral("firstAdmin");
        // With no callback set, the first-administrator question answers false.
        return firstAdmin ? firstAdmin() : false;
    }
    void runLoginDialog() override
    {
        calls << QStringLiteral("dialog");
        // The callback runs inside the dialog call, so a test can read the session's state at the
        // moment the dialog would be on screen, as branchListInNameOrder does.
        if (dialog)
            dialog();
    }

    QString caption;
    QStringList calls;
    std::function<bool()> firstAdmin;
    std::function<void()> dialog;
};

class FakeHome : public shell::HomeView {
public:
    void showLoggedIn(const shell::LastLogin& last) override
    {
        this->last = last;
        loggedIn = true;
    }
    void showLoggedOut() override { loggedIn = false; }

    shell::LastLogin last;
    bool loggedIn = false;
};

class FakeLinks : public links::SharedLinks {
public:
    FakeLinks() { links::setSharedLinks(this); }
    // Clearing the registration in the destructor stops later code from reaching this object once
    // it is destroyed.
    ~FakeLinks() override { links::setSharedLinks(nullptr); }
    void openAll() override { calls << QStringLiteral("open"); }
    void closeAll() override { calls << QStringLiteral("close"); }
    void stopAll() override { calls << QStringLiteral("stop"); }
    // Every link reports disconnected, whatever name is asked for.
    bool isConnected(const QString&) const override { return false; }
    // A single call records one tag, timersOn or timersOff, so a test can check both the order and
    // the direction.
    void setSiteTimersRunning(bool running) override { calls << (running ? QStringLiteral("timersOn") : QStringLiteral("timersOff")); }
    void startConcentrator() override { calls << QStringLiteral("concentrator"); }

    QStringList calls;
};

} // namespace shelltest
