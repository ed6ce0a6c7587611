// "전체등록" of 3,000 users with 2 fingerprint templates each to a simulated terminal, through the
// registration engine, its send queue and its reply machines as the program runs them (the
// 10-ms queue tick, the deferred steps, the links' frame ends):
//   (a) a KX1 with module "D" on the main window's persistent TCP link (loopback): the format,
//       the erase, 150 pages 0x76, 6,000 templates 0x94 of 490 bytes, the counts and the
//       read-back of 150 pages;
//   (b) a TRM-2700F on a pseudo-terminal pair (socat), 신호처리시간 "0": NET_ON, the format, 250
//       pages USE_WR, the erase, 6,000 FNG_WR of 396 bytes, the counts, the USE_RDSTART stream,
//       NET_XX.
// Each case runs twice in one run: on a list of 300 users (the baseline) and on the list asked
// for. Per run it prints the entries and bytes sent, the elapsed time, the time the pacing allows,
// allowed ÷ elapsed (target at least 0.95), the CPU time per 1,000 entries (the program and the
// simulator share the process) and the check of the terminal's memory; per case, the CPU per
// 1,000 entries of the list asked for ÷ that of the baseline (target at most 1.2: the cost of an
// entry does not grow with the list).
//
// What the pacing allows, from the terminal's side of the link: a request may go once the
// answer to the one before has come (the terminal's turn, and the quiet time of a reply that no
// length completes); a queue entry also waits for the tick counted from the previous entry's
// send (the first entry of a queue, a whole tick after the queue starts); a deferred step adds
// its timer's interval (tmrConnChk, tmrKX1Memory, tmrDisconn). The rest is the program's: its
// handling, its timers coming late, and the way to and from the terminal (on the pair, socat's
// relay).
//
// Checked, per run: the job ended whole; the terminal holds every user in its slot, the record
// byte for byte as the list gives it (status, card, name), and each user's 2 templates byte for
// byte as stored, nothing more; every 지문송신 is 2. --fault breaks the terminal's memory as read
// back before the check (a byte of a template, a byte of a name). Without socat, case (b) is
// skipped.
//
//   bench_transfer [--users 3000] [--baseline-users 300] [--fault NAME]   (--help for more)
#include "BenchArgs.h"

#include "core/Cp949.h"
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
#include <optional>

namespace {

using users::RegEngine;

constexpr int kBaselineFloor = 20;

// The process's CPU time so far, in user mode and in the system.
struct Cpu {
    double user = 0, system = 0;
    static Cpu now()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6, double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6};
    }
    double total() const { return user + system; }
    Cpu operator-(const Cpu& o) const { return {user - o.user, system - o.system}; }
};

struct NoDashboard : links::DashboardHooks {
    void GroupSetting_Connect(const QString&, bool) override {}
    void startMsgEnd() override {}
    void showRemoteReply(const QString&, bool) override {}
};

// How the next request reached the terminal: sent by a step, or by the queue's send tick (the
// first entry of a queue, or one paced from the entry before).
enum class Sent { ByStep, QueueFirst, QueuePaced };

// The window's side of the job as the program has it: the registration list's transfers and the
// full registration's senders; the grids are plain lists.
struct Steps : users::RegSteps, users::RegTab {
    users::RegTransfer* t = nullptr;
    users::BulkSend* b = nullptr;
    RegEngine* e = nullptr;
    int termRows = 0;
    int entries = 0; // the send ticks that found an entry
    Sent next = Sent::ByStep;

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
    void tmrSndData_Timer() override
    {
        if (e->mSendIndex >= 0 && e->mSendIndex < e->mSendList.size()) {
            ++entries;
            next = e->mSendIndex == 0 && e->mRetryCount == 0 ? Sent::QueueFirst : Sent::QueuePaced;
        }
        t->tmrSndData_Timer();
    }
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

// User i (from 1): card 20000000 + i, in slot i - 1.
std::uint32_t cardNo(int i) { return std::uint32_t(0x20000000 + i); }
QString cardOf(int i) { return QStringLiteral("%1").arg(cardNo(i), 8, 16, QLatin1Char('0')).toUpper(); }
QString nameOf(int i) { return QStringLiteral("사용자%1").arg(i); }
proto::Bytes templateOf(int i, int finger, int bytes) { return proto::Bytes(std::size_t(bytes), proto::Byte(i * 2 + finger)); }

void makeList(int users, int templateBytes)
{
    core::db::Transaction tx(core::mainConn());
    QSqlQuery u(core::mainConn()), r(core::mainConn()), f(core::mainConn());
    u.prepare(QStringLiteral("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)"));
    r.prepare(QStringLiteral("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, ?, 0, 0)"));
    f.prepare(QStringLiteral("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, ?, '2026-01-01')"));
    for (int i = 1; i <= users; ++i) {
        u.addBindValue(cardOf(i));
        u.addBindValue(nameOf(i));
        u.exec();
        r.addBindValue(cardOf(i));
        r.addBindValue(i);
        r.exec();
        for (int n = 1; n <= 2; ++n) {
            const proto::Bytes t = templateOf(i, n, templateBytes);
            f.addBindValue(cardOf(i));
            f.addBindValue(n);
            f.addBindValue(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(t.data()), qsizetype(t.size())).toHex().toUpper()));
            f.exec();
        }
    }
    tx.commit();
}

struct Pacing {
    std::map<QString, std::pair<int, int>> ticks; // deferred step's timer → (fires, interval ms)
    int quietEnds = 0;
    int quietMs = 0;
    int tickMs = 0;
    qint64 answersUs = 0;     // the terminal's answers (its turns, the quiet times)
    qint64 queueWaitsUs = 0;  // what the tick adds to the answers
    int pacedEntries = 0;
    int tickBound = 0;        // paced entries that waited for the tick, not for the answer
    qint64 allowedUs() const
    {
        qint64 us = answersUs + queueWaitsUs;
        for (const auto& [name, t] : ticks)
            us += qint64(t.first) * t.second * 1000;
        return us;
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
    int users = 0;
    bool done = false;
    int entries = 0;
    qint64 bytes = 0;
    qint64 elapsedMs = 0;
    Cpu cpu;
    Pacing pacing;
    int frames = 0;
    bool holds = false;
    QString holdText;
    // Of the entries paced from the entry before: between the request and the reply's last byte
    // leaving the terminal, the terminal's turn; from there until the next entry reaches it, the
    // program's turn (the quiet time, the handling, what is left of the tick).
    qint64 pcTurnUs = 0, termTurnUs = 0;
    int turns = 0;

    double ratio() const { return elapsedMs ? double(pacing.allowedUs()) / 1000.0 / double(elapsedMs) : 0.0; }
    // Milliseconds per 1,000 entries.
    double perThousand(double seconds) const { return entries ? seconds * 1000.0 / (double(entries) / 1000.0) : 0.0; }
    double cpuPerThousand() const { return perThousand(cpu.total()); }
};

// Runs the job on the engine until it ends (or the limit passes), timing the requests and the
// replies where the terminal sees them.
void runJob(RegEngine& engine, Steps& steps, termsim::SimulatedTerminal& sim, Outcome& out, const proto::LengthRule& rule)
{
    for (auto [t, n] : {std::pair{&engine.tmrKX1Memory, "tmrKX1Memory"}, {&engine.tmrKX1CommFNGRead, "tmrKX1CommFNGRead"},
                        {&engine.tmrKX1FNGReadOne, "tmrKX1FNGReadOne"}, {&engine.tmrConnChk, "tmrConnChk"},
                        {&engine.tmrDisconn, "tmrDisconn"}})
        watch(out.pacing, *t, QString::fromLatin1(n));
    // Times in µs on the line's clock.
    struct Line {
        QElapsedTimer clock;
        qint64 request = -1;   // the current request reached the terminal
        qint64 lastReply = -1; // the last reply left it, while no request followed
        qint64 answer = 0;     // the current request's answer so far: its turn and quiet time
    };
    auto line = std::make_shared<Line>();
    line->clock.start();
    Pacing& p = out.pacing;
    QObject::connect(&sim, &termsim::SimulatedTerminal::requestReceived, [&out, &p, &steps, &engine, line](const QByteArray& f) {
        ++out.frames;
        out.bytes += f.size();
        const qint64 now = line->clock.nsecsElapsed() / 1000;
        if (steps.next == Sent::QueuePaced && line->request >= 0 && line->lastReply >= 0) {
            out.termTurnUs += line->lastReply - line->request;
            out.pcTurnUs += now - line->lastReply;
            ++out.turns;
        }
        if (line->request >= 0) {
            const qint64 tick = qint64(engine.sendTick()) * 1000;
            p.answersUs += line->answer;
            if (steps.next == Sent::QueueFirst) {
                p.queueWaitsUs += tick;
            } else if (steps.next == Sent::QueuePaced) {
                ++p.pacedEntries;
                if (tick > line->answer) {
                    ++p.tickBound;
                    p.queueWaitsUs += tick - line->answer;
                }
            }
        }
        steps.next = Sent::ByStep;
        line->lastReply = -1;
        line->request = now;
        line->answer = 0;
    });
    QObject::connect(&sim, &termsim::SimulatedTerminal::replySent, [&p, rule, line](const QByteArray& f) {
        const qint64 now = line->clock.nsecsElapsed() / 1000;
        line->lastReply = now;
        const auto n = rule(proto::ByteView(reinterpret_cast<const proto::Byte*>(f.constData()), std::size_t(f.size())));
        const bool quiet = !n || *n != std::size_t(f.size());
        if (quiet)
            ++p.quietEnds;
        if (line->request >= 0)
            line->answer = now - line->request + (quiet ? qint64(p.quietMs) * 1000 : 0);
    });
    const Cpu cpu0 = Cpu::now();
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
    out.cpu = Cpu::now() - cpu0;
    p.answersUs += line->answer; // the last answer ends the job
    out.entries = steps.entries;
    out.done = !engine.jobOpen() && !engine.display.ctTextMsg.contains(QStringLiteral("정상적으로 완료되지"));
}

// The terminal's memory as the check reads it: the user records by slot, each user's templates.
struct Memory {
    std::map<std::uint32_t, proto::UserRecord> users;
    std::map<std::uint32_t, std::vector<proto::Bytes>> templates; // by card
    std::size_t fingers = 0;
};

Memory readBack(const termsim::UserMemory& m, int users)
{
    Memory out;
    out.users = m.users();
    for (int i = 1; i <= users; ++i)
        out.templates[cardNo(i)] = m.templatesOf(cardNo(i));
    out.fingers = m.fingerCount();
    return out;
}

// The faults that --fault injects into the memory read back.
void breakMemory(const bench::Args& args, Memory& m, int users)
{
    const int middle = users / 2;
    if (args.fault("flip-template")) {
        auto& t = m.templates[cardNo(middle)];
        if (!t.empty() && !t.back().empty())
            t.back()[t.back().size() / 2] ^= 0x01;
    } else if (args.fault("flip-name")) {
        auto it = m.users.find(std::uint32_t(middle - 1));
        if (it != m.users.end())
            it->second[proto::UserRecordBlock::kNameAt] ^= 0x01;
    }
}

// Every user in its slot, its record byte for byte as the list gives it, its 2 templates byte for
// byte as stored; nothing more; every 지문송신 is 2.
void check(const Memory& m, int users, int templateBytes, Outcome& out)
{
    int records = 0, templates = 0;
    for (int i = 1; i <= users; ++i) {
        const std::uint32_t card = cardNo(i);
        const QByteArray name = core::toAnsi(nameOf(i).left(10));
        const proto::UserRecordBlock block{proto::kUserPresent, card, proto::Bytes(name.cbegin(), name.cend())};
        const auto it = m.users.find(std::uint32_t(i - 1));
        if (it != m.users.end() && it->second == block.encode())
            ++records;
        const auto t = m.templates.find(card);
        if (t != m.templates.end() && t->second == std::vector<proto::Bytes>{templateOf(i, 1, templateBytes), templateOf(i, 2, templateBytes)})
            ++templates;
    }
    const int sentTwo = fixtures::scalar(QStringLiteral("SELECT COUNT(*) FROM 사용자등록 WHERE 지문송신 = 2")).toInt();
    out.holds = records == users && templates == users && int(m.users.size()) == users
             && m.fingers == std::size_t(2 * users) && sentTwo == users;
    out.holdText = QStringLiteral("records whole in their slots %1/%2 (%3 slots held), templates whole %4/%2 (%5 held), "
                                  "지문송신 = 2 on %6/%2")
                       .arg(records)
                       .arg(users)
                       .arg(m.users.size())
                       .arg(templates)
                       .arg(m.fingers)
                       .arg(sentTwo);
}

void print(const char* title, const Outcome& o)
{
    const Pacing& p = o.pacing;
    std::printf("%s, %d users\n", title, o.users);
    std::printf("  job ended whole          %s\n", o.done ? "yes" : "NO");
    std::printf("  requests sent            %d (%lld bytes)\n", o.frames, static_cast<long long>(o.bytes));
    std::printf("  queue entries            %d\n", o.entries);
    std::printf("  elapsed                  %lld ms\n", static_cast<long long>(o.elapsedMs));
    std::printf("  pacing allows            %lld ms: answers %lld ms (quiet-time ends %d x %d ms), tick %d ms bounding %d of "
                "%d paced entries (+%lld ms)",
                static_cast<long long>(p.allowedUs() / 1000), static_cast<long long>(p.answersUs / 1000), p.quietEnds,
                p.quietMs, p.tickMs, p.tickBound, p.pacedEntries, static_cast<long long>(p.queueWaitsUs / 1000));
    for (const auto& [name, t] : p.ticks)
        if (t.first)
            std::printf(", %s %d x %d ms", qPrintable(name), t.first, t.second);
    std::printf("\n");
    if (o.turns)
        std::printf("  mean turn of an entry    terminal %.2f ms (request to reply), program %.2f ms (reply to next request)\n",
                    double(o.termTurnUs) / o.turns / 1000.0, double(o.pcTurnUs) / o.turns / 1000.0);
    std::printf("  allowed / elapsed        %.3f (target >= 0.95)\n", o.ratio());
    std::printf("  CPU per 1,000 entries    %.1f ms (user %.1f, system %.1f; program and simulator in one process)\n",
                o.cpuPerThousand(), o.perThousand(o.cpu.user), o.perThousand(o.cpu.system));
    std::printf("  terminal check           %s: %s\n", o.holds ? "ok" : "FAILED", qPrintable(o.holdText));
    std::fflush(stdout);
}

// Builds the engine with the window's transfers on it for the terminal T0001 and runs the
// registration job; `setUp` gives the engine what the case's terminal needs.
template <typename SetUp>
Outcome transfer(termsim::SimulatedTerminal& sim, int users, int quietMs, const proto::LengthRule& rule, SetUp setUp)
{
    Steps steps;
    RegEngine engine(QStringLiteral("frm사용자등록2등록환경"), steps);
    users::RegTransfer transfer(engine, steps);
    users::BulkSend send(engine, steps, transfer);
    steps.t = &transfer;
    steps.b = &send;
    steps.e = &engine;
    setUp(engine);
    engine.mJobName = QStringLiteral("사용자카드등록");
    engine.mTermInfo = core::GetTermInfo(QStringLiteral("T0001"));
    engine.mDeviceNo = 1;
    engine.mRcvEndTicks = 1;
    Outcome o;
    o.users = users;
    o.pacing.quietMs = quietMs;
    runJob(engine, steps, sim, o, rule);
    o.pacing.tickMs = engine.sendTick();
    return o;
}

// The program folder with its database and the list of `users` (templates of `templateBytes`);
// false, a failed check, when the database cannot be opened.
bool openList(fixtures::TestHome& home, bench::Checks& checks, const char* tag, int users, int templateBytes)
{
    home.install(QString());
    if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
        return checks(false, "%s: cannot open the database", tag);
    links::router().reset();
    makeList(users, templateBytes);
    return true;
}

// Checks the terminal's memory after a run (broken first when --fault asks) and prints the run.
void finish(const bench::Args& args, bench::Checks& checks, const char* title, termsim::SimulatedTerminal& sim,
            int templateBytes, bool faulty, Outcome& o)
{
    Memory m = readBack(sim.terminal().userMemory(), o.users);
    if (faulty)
        breakMemory(args, m, o.users);
    check(m, o.users, templateBytes, o);
    print(title, o);
    checks(o.done, "%.3s, %d users: the job did not end whole", title, o.users);
    checks(o.holds, "%.3s, %d users: %s", title, o.users, qPrintable(o.holdText));
}

// (a) KX1 "D" on its persistent TCP link.
std::optional<Outcome> runKx1(const bench::Args& args, bench::Checks& checks, NoDashboard& dash, int users, bool faulty)
{
    constexpr int kTemplate = 480;
    fixtures::TestHome home;
    if (!openList(home, checks, "(a)", users, kTemplate))
        return std::nullopt;
    links::setDashboardHooks(&dash);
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
    // Three 50-ms ticks end a frame on the shared links.
    Outcome o = transfer(sim, users, 150, proto::byteReplyRule([] { return 'D'; }), [](RegEngine& engine) {
        engine.display.ctTextVersion = QStringLiteral("Ver 1.5 (KX1D)     Date : 2021-3-15");
    });
    finish(args, checks, "(a) KX1 module D, persistent TCP link on the loopback", sim, kTemplate, faulty, o);
    set.reset();
    links::setDashboardHooks(nullptr);
    links::router().reset();
    return o;
}

// (b) TRM-2700F on a pseudo-terminal pair, 신호처리시간 "0". Nothing when socat is missing.
std::optional<Outcome> runTrm(const bench::Args& args, bench::Checks& checks, int users, bool faulty)
{
    constexpr int kTemplate = 384;
    fixtures::TestHome home;
    if (!openList(home, checks, "(b)", users, kTemplate))
        return std::nullopt;
    fixtures::PtyPair pty;
    if (!pty.start()) {
        std::printf("(b) skipped: socat could not make a pseudo-terminal pair\n");
        return std::nullopt;
    }
    termsim::Identity id;
    id.device = 1;
    id.family = termsim::Family::Ascii;
    termsim::SimulatedTerminal sim(id);
    if (!sim.openSerial(pty.b)) {
        checks(false, "(b): the simulator cannot open its end of the pair");
        return std::nullopt;
    }
    core::IniFile(core::installIniPath()).write(QStringLiteral("Serial"), QStringLiteral("COM5"), pty.a);
    fixtures::run(QStringLiteral("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, "
                                 "단말기PORT, 단말기용도) VALUES ('T0001', '본관', 2, 0, 5, ' ', 0, 1)"));
    fixtures::run(QStringLiteral("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES ('T0001', 1, '0')"));
    // (1 + 1) ticks of 2 ms, never below 20 ms.
    Outcome o = transfer(sim, users, 20, proto::asciiReplyRule(), [](RegEngine& engine) {
        engine.display.ctTextVersion = QStringLiteral("TRM-2700F V1.30 (F)     Date : 2021-03-15");
        engine.mFingerModel = true;
    });
    finish(args, checks, "(b) TRM-2700F on a pseudo-terminal pair, 신호처리시간 0", sim, kTemplate, faulty, o);
    return o;
}

void compare(const char* family, const std::optional<Outcome>& base, const std::optional<Outcome>& full)
{
    if (!base || !full || base->cpuPerThousand() <= 0)
        return;
    std::printf("%s: CPU per 1,000 entries %d users ÷ %d users  %.2f (%.1f ms ÷ %.1f ms; target <= 1.2)\n", family,
                full->users, base->users, full->cpuPerThousand() / base->cpuPerThousand(), full->cpuPerThousand(),
                base->cpuPerThousand());
    std::printf("%s: allowed / elapsed  %d users %.3f, %d users %.3f (target >= 0.95)\n", family, base->users, base->ratio(),
                full->users, full->ratio());
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "\"전체등록\" of every user with 2 fingerprint templates to a simulated terminal through the\n"
                           "registration engine: (a) a KX1 on its TCP link, (b) a TRM-2700F on a pseudo-terminal pair;\n"
                           "each on the baseline list and on the list asked for, in one run.",
                           {{"--users", 3000, "users in the list, at least 20", true},
                            {"--baseline-users", 300, "users in the baseline list (0: no baseline run)"}},
                           {{"flip-template", "a byte of one template in the terminal's memory"},
                            {"flip-name", "a byte of one user's name in the terminal's memory"}});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int users = std::max(kBaselineFloor, args.integer("--users"));
    const int baseline = args.integer("--baseline-users") > 0 ? std::max(kBaselineFloor, args.integer("--baseline-users")) : 0;
    bench::Checks checks("bench_transfer");
    NoDashboard dash;
    const bool faulty = !args.fault().empty();

    std::optional<Outcome> kx1Base, kx1, trmBase, trm;
    if (baseline)
        kx1Base = runKx1(args, checks, dash, baseline, false);
    kx1 = runKx1(args, checks, dash, users, faulty);
    if (baseline)
        trmBase = runTrm(args, checks, baseline, false);
    trm = runTrm(args, checks, users, faulty);
    compare("(a) KX1", kx1Base, kx1);
    compare("(b) TRM-2700F", trmBase, trm);
    return checks.exitStatus();
}
