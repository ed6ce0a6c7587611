/*
 * Keeps the program's one table of receive entries by owner name, its claims on terminal links
 * (oldest first), and a single pending job tied to one terminal and one window. claim and release
 * change the claims and then set gCurrentTask from the newest claim left. unregisterReceiver, run
 * from each LinkReceiver's destructor, drops that window's entries, releases the claims of those
 * owner names and clears its pending job. Claims by the main window's remote commands count for
 * ownerOf and claimant but not for jobHolds or anyClaim.
 */
#include "link/FrameRouter.h"

#include "core/Prompt.h"
#include "core/State.h"

namespace links {

bool isRemoteCommandOwner(const QString& owner)
{
    // The clock owner must match exactly, while the door owner matches as a prefix, so any name
    // beginning with kOwnerRemoteDoor counts as a remote command.
    return owner == kOwnerRemoteClock || owner.startsWith(kOwnerRemoteDoor);
}

// Unregistering on destruction means no entry, claim or pending job is left pointing at a window
// that no longer exists.
LinkReceiver::~LinkReceiver() { router().unregisterReceiver(this); }

void FrameRouter::registerReceiver(const QString& owner, LinkReceiver* receiver)
{
    // Dropping the same owner's earlier entry first keeps one entry per owner name; a null
    // receiver only removes it.
    receivers_.removeIf([&](const Entry& e) { return e.owner == owner; });
    if (receiver)
        receivers_.append({owner, receiver});
}

void FrameRouter::unregisterReceiver(LinkReceiver* receiver)
{
    // One receiver may be registered under several owner names, so every name is gathered and each
    // of its claims released.
    QStringList owners;
    for (const Entry& e : receivers_)
        if (e.receiver == receiver)
            owners.append(e.owner);
    receivers_.removeIf([&](const Entry& e) { return e.receiver == receiver; });
    for (const QString& owner : owners)
        release(owner);
    if (pendingWindow_ == receiver) {
        pendingWindow_ = nullptr;
        pendingTerm_.clear();
        core::G().gPendingJob.clear();
    }
}

LinkReceiver* FrameRouter::receiver(const QString& owner) const
{
    for (const Entry& e : receivers_)
        if (e.owner == owner)
            return e.receiver;
    return nullptr;
}

bool FrameRouter::claim(const QString& owner, const QString& termCode, bool takePushedEvents)
{
    // Codes are trimmed on every lookup, so " 01" and "01" name the same terminal.
    const QString code = termCode.trimmed();
    const QString holder = ownerOf(code);
    // The same owner may claim again: its old claim on that terminal is replaced, with the new
    // pushed-events choice, and moves to the end of the list.
    if (!holder.isEmpty() && holder != owner)
        return false;
    claims_.removeIf([&](const Claim& c) { return c.termCode == code; });
    claims_.append({code, owner, takePushedEvents});
    mirrorCurrentTask();
    return true;
}

void FrameRouter::release(const QString& owner)
{
    claims_.removeIf([&](const Claim& c) { return c.owner == owner; });
    mirrorCurrentTask();
}

QString FrameRouter::ownerOf(const QString& termCode) const
{
    const QString code = termCode.trimmed();
    for (const Claim& c : claims_)
        if (c.termCode == code)
            return c.owner;
    return {};
}

LinkReceiver* FrameRouter::claimant(const QString& termCode) const
{
    const QString owner = ownerOf(termCode);
    return owner.isEmpty() ? nullptr : receiver(owner);
}

bool FrameRouter::jobHolds(const QString& termCode) const
{
    const QString owner = ownerOf(termCode);
    return !owner.isEmpty() && !isRemoteCommandOwner(owner);
}

bool FrameRouter::takesPushedEvents(const QString& termCode) const
{
    const QString code = termCode.trimmed();
    for (const Claim& c : claims_)
        if (c.termCode == code)
            return c.pushedEvents;
    return false;
}

bool FrameRouter::anyClaim() const
{
    for (const Claim& c : claims_)
        if (!isRemoteCommandOwner(c.owner))
            return true;
    return false;
}

void FrameRouter::setPendingJob(const QString& termCode, const QString& job, LinkReceiver* window)
{
    pendingTerm_ = termCode.trimmed();
    pendingWindow_ = window;
    core::G().gPendingJob = job;
}

bool FrameRouter::takePendingJob(const QString& termCode, QString* job, LinkReceiver** window)
{
    // A job is due only when all three hold: a job is set, a terminal is set, and it is this
    // terminal.
    if (core::G().gPendingJob.isEmpty() || pendingTerm_.isEmpty() || pendingTerm_ != termCode.trimmed())
        return false;
    *job = core::G().gPendingJob;
    *window = pendingWindow_;
    // Clearing everything here is what makes the pending job run once.
    core::G().gPendingJob.clear();
    pendingTerm_.clear();
    pendingWindow_ = nullptr;
    return true;
}

void FrameRouter::reset()
{
    receivers_.clear();
    claims_.clear();
    pendingTerm_.clear();
    pendingWindow_ = nullptr;
}

void FrameRouter::mirrorCurrentTask()
{
    // Example: A claims, then B claims, then B releases, so the mirror goes from B back to A; with
    // no claims left it is "".
    core::G().gCurrentTask = claims_.isEmpty() ? QString() : claims_.last().owner;
}

FrameRouter& router()
{
    // Built on first use and kept for the life of the program.
    static FrameRouter r;
    return r;
}

bool refuseWhileClaimed()
{
    if (!router().anyClaim())
        return false;
    core::showCritical(kTerminalBusyText, kTerminalBusyTitle);
    return true;
}

} // namespace links
