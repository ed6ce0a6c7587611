// "전체등록" of 3,000 users with 2 fingerprint templates each to a simulated terminal, through the
// registration engine, its send queue and its reply machines as the program runs them (the
// 10-ms queue tick, the deferred steps, the links' frame ends):
//   (a) a KX1 with module "D" on the main window's persistent TCP link (loopback): the format,
//       the erase, 150 pages 0x76, 6,000 templates 0x94 of 490 bytes, the counts and the
//       read-back of 150 pages;
//   (b) a TRM-2700F on a pseudo-terminal pair (socat), 신호처리시간 "0": NET_ON, the format, 250
//       pages USE_WR, the erase, 6,000 FNG_WR of 396 bytes, the counts, the USE_RDSTART stream,
//       NET_XX.
// Per case it prints the entries and bytes sent, the elapsed time, the time the pacing allows
// (the timer ticks the run took, each at its interval, and the quiet time of every reply that
// ended by quiet time; a reply completed by its length adds none), allowed ÷ elapsed, the CPU time
// per 1,000 entries (the program and the simulator share the process), and the check that the
// terminal holds the 3,000 users in their slots with 2 templates each and every 지문송신 is 2.
//
// Checked, per case: the job ended whole, and the terminal's memory and the register hold what
// was sent (above). Without socat, case (b) is skipped.
//
//   bench_transfer [--users 3000]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Install.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/db/Sql.h"
#include "fixtures/PtyPair.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "link/FrameRouter.h"
#include "link/LinkHooks.h"
#include "link/LinkSet.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/RegReplies.h"
#include "registration/RegBulkSend.h"
#include "registration/RegEngine.h"
#include "registration/RegTransfer.h"
#include "termsim/SimulatedTerminal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using users::RegEngine;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct NoDashboard : links::DashboardHooks {
    void GroupSetting_Connect(const QString&, bool) override {}
    void startMsgEnd() override {}
    void showRemoteReply(const QString&, bool) override {}
};

// The window's side of the job as the program has it: the registration list's transfers and the
// full registration's senders; the grids are plain lists.
struct Steps : users::RegSteps, users::RegTab {
    users::RegTransfer* t = nullptr;
    users::BulkSend* b = nullptr;
    int termRows = 0;

    void User_CommUserCount() override { t->User_CommUserCount(); }
    void User_CommFNGCount() override { t->User_CommFNGCount(); }
    void User_CommFNGFormat() override { t->User_CommFNGFormat(); }
    void User_CommUserFormat() override { t->User_CommUserFormat(); }
    void User_CommMemoryCount() override { t->User_CommMemoryCount(); }
    void User_CommUserRead() override { t->User_CommUserRead(); }
    void User_CommUserStop() override { t->User_CommUserStop(); }
    void User_CommUserReadKX1(const QString& mode) override { t->User_CommUserReadKX1(mode); }
    void User_UserDataProc() override { t->User_UserDataProc(); }
    void User_UserDataProcKX1(const QString& hex, const QString& size, const QString& first) override
    {
        t->User_UserDataProcKX1(hex, size, first);
    }
    void tmrSndData_Timer() override { t->tmrSndData_Timer(); }
    void tmrSndDataChk_Timer() override { t->tmrSndDataChk_Timer(); }
    void jobEnded() override
    {
        b->jobEnded();
        t->jobEnded();
    }
    void User_CommUserWriteKX1() override { b->User_CommUserWriteKX1(); }
    void User_CommUserWrite() override { b->User_CommUserWrite(); }
    void User_FNGSendPrepare(const QString& code) override { b->User_FNGSendPrepare(code); }
    QString cboTermCode(int) const override { return QStringLiteral("T0001"); }
    void clearTermCard() override { termRows = 0; }
    int termCardRows() const override { return termRows; }

    QList<Selected> selectedDataRows() const override { return {}; }
    QList<Selected> selectedTermRows() const override { return {}; }
    int dataTopRow() const override { return 0; }
    int termTopRow() const override { return 0; }
    void clearTermRows() override { termRows = 0; }
    void addTermRow(const QString&, const QString&, const QString&, bool) override { ++termRows; }
    void reloadDataRows() override {}
};

QString cardOf(int i) { return QStringLiteral("%1").arg(0x20000000 + i, 8, 16, QLatin1Char('0')).toUpper(); }

void makeList(int users, int templateBytes)
{
    core::db::Transaction tx(core::mainConn());
    QSqlQuery u(core::mainConn()), r(core::mainConn()), f(core::mainConn());
    u.prepare(QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)"));
    r.prepare(QStringLiteral("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, ?, 0, 0)"));
    f.prepare(QStringLiteral("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, ?, '2026-01-01')"));
    for (int i = 1; i <= users; ++i) {
        u.addBindValue(cardOf(i));
        u.addBindValue(QStringLiteral("사용자%1").arg(i));
        u.exec();
        r.addBindValue(cardOf(i));
        r.addBindValue(i);
        r.exec();
        for (int n = 1; n <= 2; ++n) {
            f.addBindValue(cardOf(i));
            f.addBindValue(n);
            f.addBindValue(QString(QByteArray(templateBytes, char(i * 2 + n)).toHex().toUpper()));
            f.exec();
        }
    }
    tx.commit();
}

struct Pacing {
    std::map<QString, std::pair<int, int>> ticks; // timer → (fires, interval ms)
    int quietEnds = 0;
    int quietMs = 0;
    qint64 allowedMs() const
    {
        qint64 ms = qint64(quietEnds) * quietMs;
        for (const auto& [name, t] : ticks)
            ms += qint64(t.first) * t.second;
        return ms;
    }
};

void watch(Pacing& p, QTimer& timer, const QString& name)
{
    p.ticks[name] = {0, timer.interval()};
    QObject::connect(&timer, &QTimer::timeout, [&p, name, &timer] {
        auto& t = p.ticks[name];
        ++t.first;
        t.second = timer.interval();
    });
}

struct Outcome {
    bool done = false;
    int entries = 0;
    qint64 bytes = 0;
    qint64 elapsedMs = 0;
    double cpu = 0;
    Pacing pacing;
    int frames = 0;
    bool holds = false;
    QString holdText;
    // Between a reply's last byte leaving the terminal and the next request reaching it: the
    // program's turn (its tick included); between a request and its reply: the terminal's turn.
    qint64 pcTurnUs = 0, termTurnUs = 0;
    int turns = 0;
};

// Runs the job on the engine until it ends (or the limit passes).
void runJob(RegEngine& engine, termsim::SimulatedTerminal& sim, Outcome& out, bool ascii, const proto::LengthRule& rule)
{
    for (auto [t, n] : {std::pair{&engine.tmrSndData, "tmrSndData"}, {&engine.tmrKX1Memory, "tmrKX1Memory"},
                        {&engine.tmrKX1CommFNGRead, "tmrKX1CommFNGRead"}, {&engine.tmrKX1FNGReadOne, "tmrKX1FNGReadOne"},
                        {&engine.tmrConnChk, "tmrConnChk"}, {&engine.tmrDisconn, "tmrDisconn"}})
        watch(out.pacing, *t, QString::fromLatin1(n));
    auto turnClock = std::make_shared<QElapsedTimer>();
    auto lastReply = std::make_shared<qint64>(-1);
    auto lastRequest = std::make_shared<qint64>(-1);
    turnClock->start();
    QObject::connect(&sim, &termsim::SimulatedTerminal::requestReceived, [&out, turnClock, lastReply, lastRequest](const QByteArray& f) {
        ++out.frames;
        out.bytes += f.size();
        const qint64 now = turnClock->nsecsElapsed() / 1000;
        if (*lastReply >= 0) {
            out.pcTurnUs += now - *lastReply;
            ++out.turns;
        }
        *lastReply = -1;
        *lastRequest = now;
    });
    QObject::connect(&sim, &termsim::SimulatedTerminal::replySent, [&out, rule, turnClock, lastReply, lastRequest](const QByteArray& f) {
        const qint64 now = turnClock->nsecsElapsed() / 1000;
        if (*lastRequest >= 0)
            out.termTurnUs += now - *lastRequest;
        *lastRequest = -1;
        *lastReply = now;
        const auto n = rule(proto::ByteView(reinterpret_cast<const proto::Byte*>(f.constData()), std::size_t(f.size())));
        if (!n || *n != std::size_t(f.size()))
            ++out.pacing.quietEnds;
    });
    (void)ascii;
    const double cpu0 = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    engine.User_CommOpen();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!engine.jobOpen() || clock.elapsed() > 15 * 60 * 1000)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    out.elapsedMs = clock.elapsed();
    out.cpu = cpuSeconds() - cpu0;
    out.done = !engine.jobOpen() && !engine.display.ctTextMsg.contains(QStringLiteral("정상적으로 완료되지"));
}

void check(termsim::UserMemory& m, int users, Outcome& out)
{
    int inSlot = 0, twoEach = 0;
    for (int i = 1; i <= users; ++i) {
        const auto it = m.users().find(std::uint32_t(i - 1));
        if (it != m.users().end() && proto::cardTextAt(proto::ByteView(it->second.data(), it->second.size()), 1)
                                         == cardOf(i).toStdString())
            ++inSlot;
        if (m.templatesOf(std::uint32_t(0x20000000 + i)).size() == 2)
            ++twoEach;
    }
    const int sentTwo = fixtures::scalar(QStringLiteral("SELECT COUNT(*) FROM 사용자등록 WHERE 지문송신 = 2")).toInt();
    out.holds = inSlot == users && twoEach == users && int(m.userCount()) == users && sentTwo == users;
    out.holdText = QStringLiteral("users in their slots %1/%2, with 2 templates %3/%2, 지문송신 = 2 on %4/%2")
                       .arg(inSlot)
                       .arg(users)
                       .arg(twoEach)
                       .arg(sentTwo);
}

void print(const char* title, const Outcome& o, int users)
{
    const qint64 allowed = o.pacing.allowedMs();
    std::printf("%s\n", title);
    std::printf("  job ended whole          %s\n", o.done ? "yes" : "NO");
    std::printf("  requests sent            %d (%lld bytes)\n", o.frames, static_cast<long long>(o.bytes));
    std::printf("  queue entries            %d\n", o.entries);
    std::printf("  elapsed                  %lld ms\n", static_cast<long long>(o.elapsedMs));
    std::printf("  pacing allows            %lld ms:", static_cast<long long>(allowed));
    for (const auto& [name, t] : o.pacing.ticks)
        if (t.first)
            std::printf(" %s %d x %d ms,", qPrintable(name), t.first, t.second);
    std::printf(" quiet-time ends %d x %d ms\n", o.pacing.quietEnds, o.pacing.quietMs);
    if (o.turns)
        std::printf("  mean turn                program %.2f ms (reply to next request), terminal %.2f ms\n",
                    double(o.pcTurnUs) / o.turns / 1000.0, double(o.termTurnUs) / o.turns / 1000.0);
    std::printf("  allowed / elapsed        %.3f (target >= 0.9)\n", o.elapsedMs ? double(allowed) / double(o.elapsedMs) : 0.0);
    std::printf("  CPU per 1,000 entries    %.1f ms (program and simulator in one process)\n",
                o.entries ? o.cpu * 1000.0 / (double(o.entries) / 1000.0) : 0.0);
    std::printf("  terminal check           %s: %s\n", o.holds ? "ok" : "FAILED", qPrintable(o.holdText));
    (void)users;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "\"전체등록\" of every user with 2 fingerprint templates to a simulated terminal through the\n"
                           "registration engine: (a) a KX1 on its TCP link, (b) a TRM-2700F on a pseudo-terminal pair.",
                           {{"--users", 3000, "users in the list, at least 20", true}});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int users = std::max(20, args.integer("--users"));
    bench::Checks checks("bench_transfer");
    NoDashboard dash;

    // (a) KX1 "D" on its persistent TCP link.
    {
        fixtures::TestHome home;
        home.install(QString());
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            return checks.cannotRun("(a): cannot open the database");
        links::router().reset();
        links::setDashboardHooks(&dash);
        makeList(users, 480);
        termsim::Identity id;
        id.device = 1;
        id.family = termsim::Family::Byte;
        id.fingerModule = 'D';
        termsim::SimulatedTerminal sim(id);
        sim.listen(QHostAddress::LocalHost, 0);
        fixtures::run(QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, "
                                     "단말기PORT, 단말기용도) VALUES ('T0001', '본관', 3, 1, 0, '127.0.0.1', ?, 1)"),
                      {sim.listenPort()});
        fixtures::run(QStringLiteral("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES ('T0001', 1, '0')"));
        auto set = std::make_unique<links::LinkSet>();
        set->FindTermKX1_Socket();
        QElapsedTimer wait;
        wait.start();
        while (core::G().gLinkVersion.value(0).isEmpty() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        core::G().gFingerModule = QStringLiteral("D");
        Steps steps;
        RegEngine engine(QStringLiteral("frm사용자등록2등록환경"), steps);
        users::RegTransfer transfer(engine, steps);
        users::BulkSend send(engine, steps, transfer);
        steps.t = &transfer;
        steps.b = &send;
        engine.display.ctTextVersion = QStringLiteral("Ver 1.5 (KX1D)     Date : 2021-3-15");
        engine.mJobName = QStringLiteral("사용자카드등록");
        engine.mTermInfo = core::GetTermInfo(QStringLiteral("T0001"));
        engine.mDeviceNo = 1;
        engine.mRcvEndTicks = 1;
        Outcome o;
        o.pacing.quietMs = 150; // three 50-ms ticks on the shared links
        int entries = 0;
        QObject::connect(&engine.tmrSndData, &QTimer::timeout, [&entries] { ++entries; });
        runJob(engine, sim, o, false, proto::byteReplyRule([] { return 'D'; }));
        o.entries = entries;
        check(sim.terminal().userMemory(), users, o);
        print("(a) KX1 module D, persistent TCP link on the loopback", o, users);
        checks(o.done, "(a): the job did not end whole");
        checks(o.holds, "(a): %s", qPrintable(o.holdText));
        set.reset();
        links::setDashboardHooks(nullptr);
        links::router().reset();
    }

    // (b) TRM-2700F on a pseudo-terminal pair, 신호처리시간 "0".
    {
        fixtures::TestHome home;
        home.install(QString());
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            return checks.cannotRun("(b): cannot open the database");
        links::router().reset();
        makeList(users, 384);
        fixtures::PtyPair pty;
        if (!pty.start()) {
            std::printf("(b) skipped: socat could not make a pseudo-terminal pair\n");
            return checks.exitStatus();
        }
        termsim::Identity id;
        id.device = 1;
        id.family = termsim::Family::Ascii;
        termsim::SimulatedTerminal sim(id);
        if (!sim.openSerial(pty.b))
            return checks.cannotRun("(b): the simulator cannot open its end of the pair");
        core::IniFile(core::installIniPath()).write(QStringLiteral("Serial"), QStringLiteral("COM5"), pty.a);
        fixtures::run(QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, "
                                     "단말기PORT, 단말기용도) VALUES ('T0001', '본관', 2, 0, 5, ' ', 0, 1)"));
        fixtures::run(QStringLiteral("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES ('T0001', 1, '0')"));
        Steps steps;
        RegEngine engine(QStringLiteral("frm사용자등록2등록환경"), steps);
        users::RegTransfer transfer(engine, steps);
        users::BulkSend send(engine, steps, transfer);
        steps.t = &transfer;
        steps.b = &send;
        engine.display.ctTextVersion = QStringLiteral("TRM-2700F V1.30 (F)     Date : 2021-03-15");
        engine.mFingerModel = true;
        engine.mJobName = QStringLiteral("사용자카드등록");
        engine.mTermInfo = core::GetTermInfo(QStringLiteral("T0001"));
        engine.mDeviceNo = 1;
        engine.mRcvEndTicks = 1;
        Outcome o;
        o.pacing.quietMs = 20; // (1 + 1) ticks of 2 ms, never below 20 ms
        int entries = 0;
        QObject::connect(&engine.tmrSndData, &QTimer::timeout, [&entries] { ++entries; });
        runJob(engine, sim, o, true, proto::asciiReplyRule());
        o.entries = entries;
        check(sim.terminal().userMemory(), users, o);
        print("(b) TRM-2700F on a pseudo-terminal pair, 신호처리시간 0", o, users);
        checks(o.done, "(b): the job did not end whole");
        checks(o.holds, "(b): %s", qPrintable(o.holdText));
    }
    return checks.exitStatus();
}
