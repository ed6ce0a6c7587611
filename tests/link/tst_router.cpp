// Who receives the frames of the shared links: claims by owner name and terminal, receive
// entries, pending jobs.
#include "core/State.h"
#include "fixtures/TestHome.h"
#include "link/FrameRouter.h"

#include <QTest>

namespace {
struct Receiver : links::LinkReceiver {
    QList<QByteArray> frames;
    QStringList jobs;
    void MainSockRcvProc(const QByteArray& frame) override { frames.append(frame); }
    void runPendingJob(const QString& job) override { jobs.append(job); }
};
} // namespace

class TstRouter : public QObject {
    Q_OBJECT
private slots:
    // router() is one shared instance; resetting it before each test function clears claims,
    // receivers and pending jobs left by earlier tests.
    void init() { links::router().reset(); }

    void claimsAreByTerminal()
    {
        fixtures::TestHome home;
        auto& r = links::router();
        Receiver events, register_;
        r.registerReceiver("frmEvent", &events);
        r.registerReceiver("frm단말기정보", &register_);

        QVERIFY(r.claim("frmEvent", "A0001"));
        // A successful claim makes the claiming owner the current task in the global state.
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
        // Another window cannot take that terminal, but may work on another one.
        QVERIFY(!r.claim("frm단말기정보", "A0001 "));
        QVERIFY(r.claim("frm단말기정보", "A0002"));
        QCOMPARE(core::G().gCurrentTask, QString("frm단말기정보"));
        QCOMPARE(r.claimant("A0001"), &events);
        QCOMPARE(r.claimant("A0002"), &register_);
        QCOMPARE(r.claimant("A0003"), nullptr);

        // Releasing the latest claimant hands gCurrentTask back to the owner still holding a
        // terminal; after the last release it is empty.
        r.release("frm단말기정보");
        QCOMPARE(r.ownerOf("A0002"), QString());
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
        r.release("frmEvent");
        QCOMPARE(core::G().gCurrentTask, QString());
    }

    void remoteCommandClaimHasNoReceiver()
    {
        fixtures::TestHome home;
        auto& r = links::router();
        // A remote-command owner can claim a terminal without a registered receiver, so claimant
        // returns null for it and frames for that terminal have no window to go to.
        QVERIFY(r.claim(links::kOwnerRemoteDoor, "A0001"));
        QVERIFY(links::isRemoteCommandOwner(r.ownerOf("A0001")));
        QCOMPARE(r.claimant("A0001"), nullptr);
    }

    void aClosedWindowLetsGo()
    {
        fixtures::TestHome home;
        auto& r = links::router();
        {
            Receiver w;
            r.registerReceiver("frmEvent", &w);
            r.claim("frmEvent", "A0001");
            r.setPendingJob("A0001", "이벤트개수", &w);
        }
        QCOMPARE(r.ownerOf("A0001"), QString());
        QCOMPARE(core::G().gCurrentTask, QString());
        QCOMPARE(core::G().gPendingJob, QString());
        QString job;
        links::LinkReceiver* window = nullptr;
        QVERIFY(!r.takePendingJob("A0001", &job, &window));
    }

    // A pending job is keyed by terminal: taking it for another terminal fails, taking it for the
    // right one clears gPendingJob, and a second take finds nothing.
    void pendingJobRunsOnceForItsTerminal()
    {
        fixtures::TestHome home;
        auto& r = links::router();
        Receiver w;
        r.setPendingJob("A0002", "사용자포멧", &w);
        QCOMPARE(core::G().gPendingJob, QString("사용자포멧"));

        QString job;
        links::LinkReceiver* window = nullptr;
        QVERIFY(!r.takePendingJob("A0001", &job, &window));
        QVERIFY(r.takePendingJob("A0002", &job, &window));
        QCOMPARE(job, QString("사용자포멧"));
        QCOMPARE(window, &w);
        QCOMPARE(core::G().gPendingJob, QString());
        QVERIFY(!r.takePendingJob("A0002", &job, &window));
    }
};

QTEST_GUILESS_MAIN(TstRouter)
#include "tst_router.moc"
