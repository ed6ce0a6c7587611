// Event collection against simulated terminals on the loopback, the terminals running in a thread
// of their own:
//
//   1. a KX1 on a shared link of the main window with 20,000 stored events, the terminal
//      answering a page after --page-ms (default 5): pages per second of the event collection
//      job against a bare client that sends the same requests and only counts the replies
//      (target >= 0.9);
//   2. a TRM-2700 on TCP with 1,200 events the same way, the bare client pausing 100 ms between
//      pages as the job does (target >= 0.9);
//   3. a resumed read after 50 new events: records transferred minus the new ones (target <= 39:
//      the resume page and the partial last page);
//   4. the link dropped in the middle of every 50th page: events held, stored, lost and stored
//      twice (lost and twice must be 0);
//   5. storage, pages back to back (--page-ms 0): events stored per second against one
//      transaction of prepared inserts of the same rows through the duplicate test, the best of
//      three runs on either side (target >= 0.5).
//
// Checked: every read ended; the resumed read stored the 50 new events; the dropped link lost
// no event and stored none twice; the storage read stored every event. The pages per second,
// the records transferred on resuming and the storage rate are figures with targets, printed.
//
//   bench_collect [--page-ms 5] [--events 20000] [--ascii-events 1200]   (--help for more)
#include "BenchArgs.h"

#include "core/Database.h"
#include "core/State.h"
#include "core/db/Create.h"
#include "core/db/EventLog.h"
#include "core/db/Sql.h"
#include "events/EventJob.h"
#include "events/ResumePoint.h"
#include "fixtures/ScriptedPrompt.h"
#include "link/LinkSet.h"
#include "link/proto/EventFrames.h"
#include "link/proto/FrameAssembler.h"
#include "link/proto/ReplyLength.h"
#include "termsim/SimulatedTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(20);
    QEventLoop loop;
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int queryInt(const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(core::mainConn());
    return core::db::exec(q, sql, values) && q.next() ? q.value(0).toInt() : -1;
}

// The simulated terminals, made and run in the simulator thread. Each holds its own events,
// one a minute from its own day, so that no two terminals hold the same event.
class Terminals : public QObject {
public:
    quint16 add(termsim::Family family, int events, int pageMs, int day)
    {
        quint16 port = 0;
        QMetaObject::invokeMethod(
            this,
            [&] {
                termsim::Identity id;
                id.family = family;
                auto sim = std::make_unique<termsim::SimulatedTerminal>(id);
                sim->listen(QHostAddress::LocalHost, 0);
                sim->terminal().eventMemory().setPageMs(pageMs);
                sim->terminal().eventMemory().fill(std::size_t(events), start(day));
                port = sim->listenPort();
                sims_.push_back(std::move(sim));
            },
            Qt::BlockingQueuedConnection);
        return port;
    }
    // Runs f on terminal i in the simulator thread.
    void on(int i, const std::function<void(termsim::Terminal&)>& f)
    {
        QMetaObject::invokeMethod(this, [&] { f(sims_[std::size_t(i)]->terminal()); }, Qt::BlockingQueuedConnection);
    }
    void stop()
    {
        QMetaObject::invokeMethod(this, [&] { sims_.clear(); }, Qt::BlockingQueuedConnection);
    }
    static QDateTime start(int day) { return QDateTime(QDate(2024, 1, 1).addDays(day * 100), QTime(0, 0)); }

private:
    std::vector<std::unique_ptr<termsim::SimulatedTerminal>> sims_;
};

// The event collection window without widgets.
struct Window : events::EventView {
    QString status;
    void setStatus(const QString& text) override { status = text; }
    void setProgress(int, int, const QString&) override {}
    void setConnBar(int, int) override {}
    void hideConnBar() override {}
    void setBusy(bool) override {}
    void closeWindow() override {}
    bool ended() const
    {
        return status == events::kReadDoneText || status == events::kGiveUpText || status == events::kNoEventsText
            || status == events::kUnsavedText;
    }
};

void addTerminal(const QString& code, int kind, quint16 port)
{
    core::db::exec(core::mainConn(),
                   "INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
                   "VALUES (?, '벤치', ?, 1, 0, '127.0.0.1', ?, 1)",
                   {code, kind, port});
    core::db::exec(core::mainConn(), "INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간) VALUES (?, 1, 0)", {code});
}

// One read of the terminal by the event collection job, after a connect; seconds, or -1 when it
// did not end.
double jobRead(events::EventJob& job, Window& w, const QString& code)
{
    core::G().gEventTermCode = code;
    job.Load();
    job.cmdConnect();
    // Connected, and the count that follows has come back.
    if (!runUntil([&] { return job.st.ConnectOK && w.status.endsWith(QStringLiteral("자료가 존재합니다.")); }, 10000))
        return -1;
    w.status.clear();
    QElapsedTimer t;
    t.start();
    job.cmdRead();
    if (!runUntil([&] { return w.ended(); }, 600000))
        return -1;
    return t.elapsed() / 1000.0;
}

// The bare client: the count, then every page in turn, counting the replies; pauseMs between a
// reply and the next request. Seconds, or -1.
double bareRead(quint16 port, bool ascii, int pauseMs, int* pages)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return -1;
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    proto::FrameAssembler a(ascii ? proto::LengthRule([](proto::ByteView b) { return proto::AsciiReplyTable::arrival(b); })
                                  : proto::byteReplyRule([] { return 'S'; }));
    int replies = 0;
    QObject::connect(&s, &QTcpSocket::readyRead, &s, [&] {
        const QByteArray d = s.readAll();
        replies += int(a.push({reinterpret_cast<const proto::Byte*>(d.constData()), std::size_t(d.size())}).frames.size());
    });
    const auto send = [&](const proto::Bytes& f) { s.write(reinterpret_cast<const char*>(f.data()), qint64(f.size())); };
    const auto exchange = [&](const proto::Bytes& f) {
        const int before = replies;
        send(f);
        return runUntil([&] { return replies > before; }, 10000);
    };
    QElapsedTimer t;
    t.start();
    if (!exchange(ascii ? proto::ascii::eventCount() : proto::eventCountRequest(1)))
        return -1;
    const int perPage = ascii ? 12 : 20;
    for (int p = 0; p < *pages; ++p) {
        if (pauseMs > 0) {
            QEventLoop pause;
            QTimer::singleShot(pauseMs, &pause, &QEventLoop::quit);
            pause.exec();
        }
        if (!exchange(ascii ? proto::ascii::eventRead(quint32(p)) : proto::EventReadRequest{1, proto::cmd::kEventReadPage, quint32(p * perPage)}.build()))
            return -1;
    }
    return t.elapsed() / 1000.0;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Events per second of prepared inserts through the duplicate test, `perTransaction` rows a
// transaction; the rows are deleted again afterwards.
double insertRate(const std::vector<core::db::SignalEvent>& rows, std::size_t perTransaction)
{
    QElapsedTimer t;
    t.start();
    core::db::EventLog log(core::mainConn());
    for (std::size_t at = 0; at < rows.size(); at += perTransaction) {
        core::db::Transaction tx(core::mainConn());
        for (std::size_t i = at; i < std::min(rows.size(), at + perTransaction); ++i)
            log.insert(rows[i]);
        tx.commit();
    }
    const double rate = rows.size() / std::max(0.001, t.nsecsElapsed() / 1e9);
    core::db::exec(core::mainConn(), "DELETE FROM 신호누적 WHERE 단말기코드 = ?", {rows.front().termCode});
    core::checkpointLocalDatabase();
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "Event collection against simulated terminals on the loopback: a KX1 on a shared link and a\n"
                           "TRM-2700 on TCP against a bare client, a resumed read, a link dropped every 50 pages, and\n"
                           "the storage rate with pages back to back.",
                           {{"--page-ms", 5, "the terminals' delay before each page, in milliseconds"},
                            {"--events", 20000, "events stored in each KX1, at least 100"},
                            {"--ascii-events", 1200, "events stored in each TRM-2700, at least 12"}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_collect");
    const int pageMs = args.integer("--page-ms");
    const int events = std::max(100, args.integer("--events"));

    QTemporaryDir home;
    qputenv("CHRONAL3_HOME", home.path().toUtf8());
    auto& g = core::G();
    g.gOperatorGrade = "0";
    QDir().mkpath(home.filePath("Data"));
    if (!core::openLocalDatabase(home.filePath("Data/GenDB.MDB"))
        || !core::db::createSchema(core::mainConn(), core::db::Stage::Current))
        return check.cannotRun("cannot create the database");
    fixtures::ScriptedPrompt prompt; // every question takes its default answer (resume: Yes)

    QThread simThread;
    Terminals sims;
    sims.moveToThread(&simThread);
    simThread.start();

    // Terminals: 0 KX1 for the job, 1 the same for the bare client, 2 KX1 for the drops,
    // 3 KX1 answering back to back for the storage figure.
    const int dropEvents = std::min(events, 5000);
    const int asciiEvents = std::max(12, args.integer("--ascii-events"));
    addTerminal("K0001", 3, sims.add(termsim::Family::Byte, events, pageMs, 0));
    const quint16 barePort = sims.add(termsim::Family::Byte, events, pageMs, 0);
    addTerminal("K0002", 3, sims.add(termsim::Family::Byte, dropEvents, pageMs, 1));
    addTerminal("K0003", 3, sims.add(termsim::Family::Byte, events, 0, 2));
    sims.on(2, [](termsim::Terminal& t) { t.eventMemory().cutPageEvery(50, 200); });
    // 4 a TRM-2700 for the job, 5 the same for the bare client.
    addTerminal("A0001", 0, sims.add(termsim::Family::Ascii, asciiEvents, pageMs, 3));
    const quint16 bareAsciiPort = sims.add(termsim::Family::Ascii, asciiEvents, pageMs, 3);

    links::LinkSet set;
    set.FindTermKX1_Socket();
    if (!runUntil([&] {
            for (int i = 0; i < 3; ++i)
                if (g.gLinkVersion.value(i).isEmpty())
                    return false;
            return true;
        }, 20000))
        return check.cannotRun("the terminals did not answer");

    Window window;
    events::EventJob job(&window);
    int met = 0;
    int figures = 0;

    // Pages per second of the job against the bare client on the same pages; the job's read
    // must have stored every event of its terminal.
    const auto compare = [&](const char* what, int pages, double bare, double ours, const char* terminal, int held) {
        const int stored = queryInt(QStringLiteral("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = ?"), {QString::fromLatin1(terminal)});
        if (bare > 0 && ours > 0) {
            const double ratio = bare / ours;
            std::printf("%s, page after %d ms: job %.2f pages/s, bare client %.2f pages/s, ratio %.3f (target >= 0.9) %s; "
                        "%d of %d events stored\n",
                        what, pageMs, pages / ours, pages / bare, ratio, verdict(ratio >= 0.9), stored, held);
            met += ratio >= 0.9;
        } else {
            std::printf("%s: the read did not end (%s)\n", what, qPrintable(window.status));
        }
        ++figures;
        check(bare > 0, "%s: the bare client's read did not end", what);
        check(ours > 0, "%s: the job's read did not end", what);
        check(stored == held, "%s: %d of %d events stored", what, stored, held);
    };

    // 1. KX1 on a shared link.
    int pages = (events + 19) / 20;
    const double bare = bareRead(barePort, false, 0, &pages);
    compare(qPrintable(QStringLiteral("KX1 on a shared link, %1 events").arg(events)), pages, bare,
            jobRead(job, window, "K0001"), "K0001", events);

    // 2. TRM-2700 on TCP: the job and the bare client pause 100 ms between a page and the next
    // request.
    int asciiPages = (asciiEvents + 11) / 12;
    const double bareAscii = bareRead(bareAsciiPort, true, 100, &asciiPages);
    compare(qPrintable(QStringLiteral("TRM-2700 on TCP, %1 events").arg(asciiEvents)), asciiPages, bareAscii,
            jobRead(job, window, "A0001"), "A0001", asciiEvents);

    // 3. A resumed read after 50 new events.
    std::size_t sentBefore = 0;
    sims.on(0, [&](termsim::Terminal& t) {
        sentBefore = t.eventMemory().pagesSent();
        QDateTime after = Terminals::start(0).addSecs(qint64(events) * 60);
        for (int i = 0; i < 50; ++i) {
            proto::StoredEventRecord r;
            r.recordType = 0x81;
            r.signalCode = 0x02;
            const QDateTime at = after.addSecs(i * 60);
            r.clock = proto::BcdClock::from({at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                             at.time().minute(), at.time().second()});
            r.card = 0x20000000u + quint32(i);
            t.eventMemory().store(r);
        }
    });
    const int before = queryInt("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = 'K0001'");
    const double resumed = jobRead(job, window, "K0001");
    std::size_t sentAfter = 0;
    sims.on(0, [&](termsim::Terminal& t) { sentAfter = t.eventMemory().pagesSent(); });
    const long long transferred = (long long)(sentAfter - sentBefore) * 20;
    const int added = queryInt("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = 'K0001'") - before;
    if (resumed > 0) {
        std::printf("resumed read after 50 new events: %lld records transferred, %d stored, transferred - new = %lld "
                    "(target <= 39) %s\n",
                    transferred, added, transferred - 50, verdict(transferred - 50 <= 39 && added == 50));
        met += transferred - 50 <= 39;
    } else {
        std::printf("resumed read: did not end (%s)\n", qPrintable(window.status));
    }
    ++figures;
    check(resumed > 0 && added == 50, "resumed read: %d of the 50 new events stored%s", added,
          resumed > 0 ? "" : ", the read did not end");

    // 4. The link dropped in the middle of every 50th page.
    const double dropped = jobRead(job, window, "K0002");
    const int stored = queryInt("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = 'K0002'");
    const int distinct = queryInt("SELECT COUNT(*) FROM (SELECT DISTINCT 발생일자, 발생시각, 신호코드, 카드번호 FROM 신호누적 "
                                  "WHERE 단말기코드 = 'K0002')");
    const int lost = dropEvents - distinct;
    const int twice = stored - distinct;
    std::printf("link dropped every 50 pages: %d events held, %d stored, %d lost, %d stored twice (must be 0, 0) %s%s\n",
                dropEvents, stored, lost, twice, verdict(lost == 0 && twice == 0 && dropped > 0),
                dropped > 0 ? "" : " (the read did not end)");
    check(dropped > 0 && lost == 0 && twice == 0, "link dropped every 50 pages: %d lost, %d stored twice%s", lost, twice,
          dropped > 0 ? "" : ", the read did not end");

    // 5. Storage: one transaction of prepared inserts through the duplicate test, then the job
    // reading the same events back to back into a log without them.
    std::vector<core::db::SignalEvent> rows;
    {
        termsim::EventMemory m;
        m.fill(std::size_t(events), Terminals::start(2));
        for (const auto& r : m.records())
            rows.push_back({QString::fromStdString(r.dateText()), QString::fromStdString(r.timeText()), "K0003",
                            QString::fromStdString(r.signalCodeText()), " ", QString::fromStdString(r.cardText()),
                            events::kUnknownUser});
    }
    // The best of three runs on either side: a short run is the most exposed to the machine's
    // other work.
    double plainRate = 0;
    for (int run = 0; run < 3; ++run)
        plainRate = std::max(plainRate, insertRate(rows, rows.size()));
    // The same rows in one transaction a page: what the commits alone cost on this machine.
    const double pagedRate = insertRate(rows, 20);
    double storeSeconds = -1;
    for (int run = 0; run < 3; ++run) {
        // Each read starts from a log without these events and from the terminal's first page.
        core::db::exec(core::mainConn(), "DELETE FROM 신호누적 WHERE 단말기코드 = 'K0003'");
        events::ResetEventResumePoint("K0003");
        core::checkpointLocalDatabase();
        const double seconds = jobRead(job, window, "K0003");
        if (seconds < 0) {
            storeSeconds = -1;
            break;
        }
        storeSeconds = storeSeconds < 0 ? seconds : std::min(storeSeconds, seconds);
    }
    const int storedFast = queryInt("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = 'K0003'");
    if (storeSeconds > 0) {
        const double rate = storedFast / storeSeconds;
        std::printf("storage, pages back to back: %.0f events/s stored (%d), one-transaction prepared insert %.0f/s, ratio "
                    "%.3f (target >= 0.5) %s\n",
                    rate, storedFast, plainRate, rate / plainRate, verdict(rate / plainRate >= 0.5));
        std::printf("  (the same inserts in one transaction a page, no link: %.0f/s, ratio of the job to it %.3f)\n",
                    pagedRate, rate / pagedRate);
        met += rate / plainRate >= 0.5;
    } else {
        std::printf("storage: the read did not end (%s)\n", qPrintable(window.status));
    }
    ++figures;
    check(storeSeconds > 0 && storedFast == events, "storage: %d of %d events stored%s", storedFast, events,
          storeSeconds > 0 ? "" : ", a read did not end");

    job.Unload();
    set.closeAll();
    app.processEvents();
    sims.stop();
    simThread.quit();
    simThread.wait();
    core::closeDatabases();
    std::printf("%d of %d figures met their targets\n", met, figures);
    return check.exitStatus();
}
