#pragma once
// Who receives the frames of the shared links.
//
// A window that runs a terminal job registers its receive entry under its owner name
// ("frmEvent", "frm사용자등록2등록환경", ...) and claims the link of its job's terminal by that
// name before it sends. Completed frames of that link with a good CRC then go to its entry, and
// only those: frames of every other link stay with the main window (version, real-time events,
// remote command replies). When the job ends the window releases its claim. A claim names a
// terminal, so a job never borrows another terminal's link, and several jobs on different
// terminals do not take each other's frames.
//
// gCurrentTask mirrors the owner of the latest claim that is still held, for readers that ask
// which window works the links.
#include <QByteArray>
#include <QList>
#include <QString>

namespace links {

// Owner names of the main window's own remote commands (dashboard confirmation branch).
inline const QString kOwnerRemoteClock = QStringLiteral("frmZMain_RTC");
inline const QString kOwnerRemoteDoor = QStringLiteral("frmZMain_Door");
bool isRemoteCommandOwner(const QString& owner);

// The receive side of a window that runs terminal jobs on the shared links.
class LinkReceiver {
public:
    virtual ~LinkReceiver(); // withdraws its registration, claims and pending job
    // A completed frame with a good CRC on the link this window has claimed (its
    // MainSockRcvProc… entry). The frame is exactly the received bytes, CRC included.
    virtual void MainSockRcvProc(const QByteArray& frame) = 0;
    // A frame of the claimed link failed its check: ask again (EventReCall, C1Tab_ReCall).
    virtual void ReCall() {}
    // The link of the claimed terminal has connected and this window's pending job is due.
    virtual void runPendingJob(const QString& job) { (void)job; }
};

class FrameRouter {
public:
    // Registers the receive entry of an owner name; a later registration of the same name
    // replaces the earlier one.
    void registerReceiver(const QString& owner, LinkReceiver* receiver);
    void unregisterReceiver(LinkReceiver* receiver);
    LinkReceiver* receiver(const QString& owner) const;

    // The owner takes the link of this terminal. False, and nothing changes, when another
    // owner holds it.
    bool claim(const QString& owner, const QString& termCode);
    // Ends every claim of this owner.
    void release(const QString& owner);
    // The owner holding this terminal's link, or "".
    QString ownerOf(const QString& termCode) const;
    // The receiver of the window holding this terminal's link, or nullptr (no claim, a remote
    // command's claim, or an owner without a registered entry).
    LinkReceiver* claimant(const QString& termCode) const;

    // A job to start on the window once this terminal's link connects (gPendingJob). It runs
    // once, on that terminal's connect only.
    void setPendingJob(const QString& termCode, const QString& job, LinkReceiver* window);
    // Takes the pending job of this terminal (clearing gPendingJob); false when none is due.
    bool takePendingJob(const QString& termCode, QString* job, LinkReceiver** window);

    void reset();

private:
    struct Claim {
        QString termCode;
        QString owner;
    };
    struct Entry {
        QString owner;
        LinkReceiver* receiver;
    };
    void mirrorCurrentTask();

    QList<Entry> receivers_;
    QList<Claim> claims_; // oldest first
    QString pendingTerm_;
    LinkReceiver* pendingWindow_ = nullptr;
};

// The program's one router.
FrameRouter& router();

} // namespace links
