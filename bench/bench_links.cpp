// Real-time ingest at scale: the program's link set against simulated KX1 terminals on the
// loopback, site 00544 (events asked for by the signal request), each terminal holding queued
// events. Every link asks for the next event five poll seconds after its last data, so the poll
// cycle is the only limit; the figure that counts is the events stored against the events that
// cycle allows in the time the run took.
//
// Time is compressed: the poll timers of the links tick every --tick-ms milliseconds instead of
// every second (50 ms by default, 20 times faster); everything else runs as the program runs it.
// The simulated terminals live in a thread of their own, so the CPU time printed is that of the
// program's thread alone.
//
// Printed per number of terminals (200 and 1,000 unless --terminals names one): events stored
// per second, that rate against a plain prepared insert into the event table measured in the
// same run, the program's CPU time per 1,000 events, stored / allowed by the cycle (target
// >= 0.95), and the headroom: the events per second sustained against what the real five-second
// cycle of that many terminals needs (one event per terminal every five seconds). Where the
// compressed cycle itself was the limit, the headroom is at least the figure shown; beside it,
// the events per second that the program thread's CPU time would allow.
//
// Checked: no event lost (acknowledged to a terminal but not stored) or stored twice, and every
// queued event either acknowledged or still in its terminal's memory.
//
//   bench_links [--terminals N] [--events N] [--tick-ms 50]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/db/Create.h"
#include "core/db/Sql.h"
#include "link/LinkSet.h"
#include "link/proto/ByteCommands.h"
#include "termsim/SimulatedTerminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QString cardOf(int terminal) { return QStringLiteral("%1").arg(0x10000000 + terminal, 8, 16, QLatin1Char('0')).toUpper(); }
QString codeOf(int terminal) { return QStringLiteral("A%1").arg(terminal + 1, 4, 10, QLatin1Char('0')); }

// The simulated terminals, made and run in the simulator thread.
class Terminals : public QObject {
    Q_OBJECT
public:
    Terminals(int count, int events) : count_(count), events_(events) {}

public slots:
    void start()
    {
        const QDateTime base(QDate(2025, 3, 7), QTime(0, 0));
        for (int i = 0; i < count_; ++i) {
            auto sim = std::make_unique<termsim::SimulatedTerminal>();
            sim->listen(QHostAddress::LocalHost, 0);
            for (int k = 0; k < events_; ++k) {
                proto::StoredEventRecord r;
                r.signalCode = 0x01;
                const QDateTime t = base.addSecs(k);
                r.clock = proto::BcdClock::from({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                                 t.time().minute(), t.time().second()});
                r.card = 0x10000000u + quint32(i);
                sim->terminal().queueEvent(r);
            }
            ports_.append(sim->listenPort());
            sims_.push_back(std::move(sim));
        }
    }
    void stop() { sims_.clear(); }

public:
    QList<quint16> ports() const { return ports_; }
    // Acknowledged events, and events still waiting in the terminals.
    std::size_t acknowledged() const
    {
        std::size_t n = 0;
        for (const auto& s : sims_)
            n += s->terminal().acknowledgedEvents();
        return n;
    }
    std::size_t pending() const
    {
        std::size_t n = 0;
        for (const auto& s : sims_)
            n += s->terminal().pendingEvents();
        return n;
    }

private:
    int count_;
    int events_;
    QList<quint16> ports_;
    std::vector<std::unique_ptr<termsim::SimulatedTerminal>> sims_;
};

int queryInt(const QString& sql)
{
    QSqlQuery q(core::mainConn());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Events per second of a plain prepared insert, one commit each, into a table shaped like the
// event table.
double plainInsertRate(int count)
{
    core::db::exec(core::mainConn(), QStringLiteral("CREATE TABLE PlainInsert AS SELECT * FROM 신호누적 WHERE 0"));
    QSqlQuery q(core::mainConn());
    q.prepare(QStringLiteral("INSERT INTO PlainInsert (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n) {
        const QDateTime t = base.addSecs(n);
        const QVariantList v{t.toString("yyyy-MM-dd"), t.toString("HH:mm:ss"), "A0001", "01", " ", cardOf(n % 200), "사용자"};
        for (int j = 0; j < v.size(); ++j)
            q.bindValue(j, v.at(j));
        q.exec();
    }
    return count * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// One run against `terminals` simulated terminals holding `events` events each.
void runTerminals(QCoreApplication& app, int terminals, int events, int tickMs, bench::Checks& check)
{
    QTemporaryDir home;
    qputenv("CHRONAL3_HOME", home.path().toUtf8());
    auto& g = core::G();
    g.gSiteCode = "00544";
    g.gSignalRequest = true;
    g.gOperatorGrade = "0";
    QDir().mkpath(home.filePath("Data"));
    if (!core::openLocalDatabase(home.filePath("Data/GenDB.MDB"))
        || !core::db::createSchema(core::mainConn(), core::db::Stage::Current)) {
        check(false, "%d terminals: cannot create the database", terminals);
        return;
    }
    const double plain = plainInsertRate(5000);

    QThread simThread;
    Terminals sims(terminals, events);
    sims.moveToThread(&simThread);
    simThread.start();
    QMetaObject::invokeMethod(&sims, &Terminals::start, Qt::BlockingQueuedConnection);
    const QList<quint16> ports = sims.ports();
    const auto stopSims = [&] {
        QMetaObject::invokeMethod(&sims, &Terminals::stop, Qt::BlockingQueuedConnection);
        simThread.quit();
        simThread.wait();
    };

    {
        core::db::Transaction t(core::mainConn());
        for (int i = 0; i < terminals; ++i) {
            core::db::exec(core::mainConn(),
                           "INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
                           "VALUES (?, ' ', 3, 1, 0, '127.0.0.1', ?, 1)",
                           {codeOf(i), ports.at(i)});
            core::db::exec(core::mainConn(), "INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES (?, 1)", {codeOf(i)});
            core::db::exec(core::mainConn(), "INSERT INTO 사용자등록 (단말기코드, 카드번호) VALUES (?, ?)", {codeOf(i), cardOf(i)});
            core::db::exec(core::mainConn(), "INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)",
                           {cardOf(i), QStringLiteral("사용자%1").arg(i)});
        }
        t.commit();
    }

    auto set = std::make_unique<links::LinkSet>();
    set->setPollInterval(tickMs);
    set->FindTermKX1_Socket();
    // Every link up and its version known before the clock starts.
    QElapsedTimer wait;
    wait.start();
    auto allUp = [&] {
        for (int i = 0; i < terminals; ++i)
            if (g.gLinkVersion.value(i).isEmpty())
                return false;
        return true;
    };
    while (!allUp() && wait.elapsed() < 30000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!check(allUp(), "%d terminals: not every terminal answered", terminals)) {
        set.reset();
        stopSims();
        core::closeDatabases();
        return;
    }

    const int total = terminals * events;
    const double cpu0 = threadCpuSeconds();
    QElapsedTimer run;
    run.start();
    // Cycles the poll allows: one event per link every five poll seconds. Ends when every
    // event is stored, or when twice the time the cycle needs has gone.
    const qint64 limitMs = qint64(events) * 5 * tickMs * 2 + 10000;
    // The table only grows, so its highest ID counts the rows without a scan.
    int stored = 0;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        stored = queryInt("SELECT MAX(ID) FROM 신호누적");
        if (stored >= total || run.elapsed() >= limitMs)
            loop.quit();
    });
    poll.start();
    loop.exec();
    const double seconds = run.elapsed() / 1000.0;
    const double cpu = threadCpuSeconds() - cpu0;
    set->closeAll();
    app.processEvents();

    stored = queryInt("SELECT COUNT(*) FROM 신호누적");
    const int distinct = queryInt("SELECT COUNT(*) FROM (SELECT DISTINCT 발생일자, 발생시각, 신호코드, 카드번호 FROM 신호누적)");
    std::size_t acknowledged = 0;
    std::size_t pending = 0;
    QMetaObject::invokeMethod(&sims, [&] {
        acknowledged = sims.acknowledged();
        pending = sims.pending();
    }, Qt::BlockingQueuedConnection);
    set.reset();
    stopSims();

    // Every acknowledged event is one the terminal has let go: it must be in the table.
    const long long lost = std::max<long long>(0, (long long)acknowledged - distinct);
    const long long twice = stored - distinct;
    const double rate = stored / seconds;
    const double allowed = double(terminals) * std::floor(seconds * 1000.0 / tickMs / 5.0);
    const double figure = allowed > 0 ? stored / allowed : 0;
    // The real cycle: one event per terminal every five seconds.
    const double needed = terminals / 5.0;

    std::printf("terminals %d, events queued %d, poll second %d ms (time compressed %.0fx)\n", terminals, total, tickMs,
                1000.0 / tickMs);
    std::printf("  stored %d of %d in %.1f s; acknowledged %zu, still in the terminals %zu\n", stored, total, seconds,
                acknowledged, pending);
    std::printf("  events stored per second: %.0f (plain prepared insert %.0f/s, ratio %.3f)\n", rate, plain, rate / plain);
    std::printf("  events lost: %lld, stored twice: %lld (must be 0)\n", lost, twice);
    std::printf("  program CPU per 1,000 events: %.3f s\n", stored > 0 ? cpu * 1000.0 / stored : 0.0);
    std::printf("  stored / allowed by the poll cycle: %.3f (target >= 0.95)\n", figure);
    std::printf("  headroom: %.1f (%.0f events/s sustained / %.0f events/s that %d terminals need on the real 5-s cycle)%s\n",
                rate / needed, rate, needed, terminals,
                figure >= 0.95 ? "; the compressed cycle was the limit, so at least this" : "");
    if (cpu > 0)
        std::printf("  by the program thread's CPU time: %.0f events/s, %.1f x the need\n", stored / cpu, stored / cpu / needed);
    check(lost == 0 && twice == 0, "%d terminals: %lld events lost, %lld stored twice", terminals, lost, twice);
    check(acknowledged + pending == std::size_t(total), "%d terminals: %zu acknowledged and %zu pending of %d queued", terminals,
          acknowledged, pending, total);
    core::closeDatabases();
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "Real-time ingest: the program's link set against simulated KX1 terminals on the loopback,\n"
                           "the poll second compressed; 200 and then 1,000 terminals unless --terminals names one.",
                           {{"--terminals", 0, "terminals of the one run; 0 runs 200 and then 1,000"},
                            {"--events", 0, "events queued in each terminal; 0 spreads 100,000, at most 500 each"},
                            {"--tick-ms", 50, "the compressed poll second in milliseconds, at least 1"}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_links");
    const int tickMs = std::max(1, args.integer("--tick-ms"));
    const QList<int> sizes = args.integer("--terminals") > 0 ? QList<int>{args.integer("--terminals")} : QList<int>{200, 1000};
    for (const int terminals : sizes) {
        const int events = args.integer("--events") > 0 ? args.integer("--events") : std::clamp(100000 / terminals, 1, 500);
        runTerminals(app, terminals, events, tickMs, check);
    }
    return check.exitStatus();
}

#include "bench_links.moc"
