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
// While a job holds a terminal's link the main window neither polls nor rebuilds it, and
// whatever would rebuild the links (saving, deleting or registering terminals) refuses while any
// job holds a claim (anyClaim, refuseWhileClaimed). Every end of a job releases its claim; a
// window releases only the claims of its own owner name, and two windows of one class have
// owner names of their own. A claim may ask for the link's pushed events (signal replies 0x87),
// which the main window otherwise stores and acknowledges itself.
//
// gCurrentTask mirrors the owner of the latest claim that is still held, for readers that ask
// which window works the links.
#include <QByteArray>
#include <QList>
#include <QString>

namespace links {

// The refusal of a job or a rebuild while another job holds the link.
inline const QString kTerminalBusyText =
    QStringLiteral("단말기 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오.");
inline const QString kTerminalBusyTitle = QStringLiteral("단말기 작업중");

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
    // The claimed link failed and was closed (the main window's serial port): the job is over.
    virtual void linkFailed() {}
};

class FrameRouter {
public:
    // Registers the receive entry of an owner name; a later registration of the same name
    // replaces the earlier one.
    void registerReceiver(const QString& owner, LinkReceiver* receiver);
    void unregisterReceiver(LinkReceiver* receiver);
    LinkReceiver* receiver(const QString& owner) const;

    // The owner takes the link of this terminal; with takePushedEvents the link's pushed events
    // come to the owner too. False, and nothing changes, when another owner holds it.
    bool claim(const QString& owner, const QString& termCode, bool takePushedEvents = false);
    // Ends every claim of this owner.
    void release(const QString& owner);
    // The owner holding this terminal's link, or "".
    QString ownerOf(const QString& termCode) const;
    // The receiver of the window holding this terminal's link, or nullptr (no claim, a remote
    // command's claim, or an owner without a registered entry).
    LinkReceiver* claimant(const QString& termCode) const;
    // A job (not a remote command of the main window) holds this terminal's link.
    bool jobHolds(const QString& termCode) const;
    // The holder of this terminal's link takes its pushed events.
    bool takesPushedEvents(const QString& termCode) const;
    // Any job holds a claim on any link.
    bool anyClaim() const;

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
        bool pushedEvents = false;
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

// Before anything that would tear the shared links down and build them again: while any job
// holds a claim, shows "단말기 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오." titled
// "단말기 작업중" and returns true (the action must not go on).
bool refuseWhileClaimed();

} // namespace links
