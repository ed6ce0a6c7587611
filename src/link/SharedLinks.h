#pragma once
// The persistent terminal links of the main window, as the shell sees them. The link layer
// implements this and installs itself with setSharedLinks(); until one is installed every call
// below does nothing, so the shell's login, logout and exit work without terminals.
#include <QString>

namespace links {

class SharedLinks {
public:
    virtual ~SharedLinks() = default;

    // After a login: one link per networked KX1 terminal of the register, polled and rebuilt
    // when silent.
    virtual void openAll() = 0;
    // Logout: every link's timers off and socket closed, its lamp off, the links above the
    // first removed.
    virtual void closeAll() = 0;
    // Program exit: every link's timers off and socket closed; nothing else.
    virtual void stopAll() = 0;
    // True while the terminal of this code answers on its link (its lamp is on).
    virtual bool isConnected(const QString& termCode) const = 0;
    // The site timers that run while an operator is logged in: the door schedule (site
    // "00544") and the groupware pass (site "00543").
    virtual void setSiteTimersRunning(bool running) = 0;
    // The main window has loaded: connect the real-time concentrator where one is registered.
    virtual void startConcentrator() = 0;
};

namespace detail {
inline SharedLinks*& installedLinks()
{
    static SharedLinks* links = nullptr;
    return links;
}
} // namespace detail

// Installs the link layer (not owned); nullptr removes it.
inline void setSharedLinks(SharedLinks* links) { detail::installedLinks() = links; }
inline SharedLinks* sharedLinks() { return detail::installedLinks(); }

inline void openSharedLinks()
{
    if (auto* l = sharedLinks())
        l->openAll();
}
inline void closeSharedLinks()
{
    if (auto* l = sharedLinks())
        l->closeAll();
}
inline void stopSharedLinks()
{
    if (auto* l = sharedLinks())
        l->stopAll();
}
inline bool isTerminalConnected(const QString& termCode)
{
    auto* l = sharedLinks();
    return l && l->isConnected(termCode);
}
inline void setSiteTimersRunning(bool running)
{
    if (auto* l = sharedLinks())
        l->setSiteTimersRunning(running);
}
inline void startConcentrator()
{
    if (auto* l = sharedLinks())
        l->startConcentrator();
}

} // namespace links
