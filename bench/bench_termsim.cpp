// Many simulated terminals in one process: N terminals with E queued events each, every one
// drained over its own loopback TCP link (signal request, event, acknowledgement, ...). Prints
// the cost of one event with 200 terminals as a ratio to the cost with one terminal, measured in
// the same run.
//
// Checked: every queued event drained, at each number of terminals.
//
//   bench_termsim [--terminals 200] [--events 500]   (--help for more)
#include "BenchArgs.h"

#include "termsim/SimulatedTerminal.h"

#include "link/proto/ByteCommands.h"
#include "link/proto/FrameAssembler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace termsim;

namespace {

// The PC's end of one link: asks for events until the terminal has none left.
class Drain : public QObject {
public:
    Drain(quint16 port, int* open) : open_(open), assembler_(proto::byteReplyRule([] { return 'S'; }))
    {
        connect(&socket_, &QTcpSocket::connected, this, [this] { ask(); });
        connect(&socket_, &QTcpSocket::readyRead, this, [this] {
            const QByteArray data = socket_.readAll();
            for (const proto::Bytes& f : assembler_.push(viewOf(data)).frames) {
                const auto reply = proto::RealTimeEventFrame::parse(f);
                if (!reply || !reply->record) {
                    --*open_;
                    return;
                }
                ++events;
                socket_.write(toQByteArray(proto::SignalAck{1, reply->sequence}.build()));
                ask();
            }
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    int events = 0;

private:
    void ask() { socket_.write(toQByteArray(proto::signalRequest())); }

    int* open_;
    QTcpSocket socket_;
    proto::FrameAssembler assembler_;
};

// Nanoseconds per event with `terminals` terminals of `perTerminal` events each, and the events
// drained.
double run(int terminals, int perTerminal, int* drained)
{
    std::vector<std::unique_ptr<SimulatedTerminal>> sims;
    std::vector<std::unique_ptr<Drain>> drains;
    for (int t = 0; t < terminals; ++t) {
        auto sim = std::make_unique<SimulatedTerminal>();
        for (int e = 0; e < perTerminal; ++e) {
            proto::StoredEventRecord r;
            r.recordType = 0x80;
            r.signalCode = 0x01;
            r.card = std::uint32_t(t * 100000 + e);
            sim->terminal().queueEvent(r);
        }
        if (!sim->listen(QHostAddress::LocalHost, 0)) {
            *drained = 0;
            return 0;
        }
        sims.push_back(std::move(sim));
    }
    int open = terminals;
    QElapsedTimer clock;
    clock.start();
    for (const auto& sim : sims)
        drains.push_back(std::make_unique<Drain>(sim->listenPort(), &open));
    while (open > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 ns = clock.nsecsElapsed();
    int events = 0;
    for (const auto& d : drains)
        events += d->events;
    *drained = events;
    return double(ns) / std::max(1, events);
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Args args(argc, argv,
                           "Many simulated terminals in one process, each drained of its queued events over its own\n"
                           "loopback link: the cost of an event with many terminals against one terminal.",
                           {{"--terminals", 200, "terminals of the large run, at least 1"},
                            {"--events", 500, "events queued in each terminal, at least 1"}});
    QCoreApplication app(argc, argv);
    bench::Checks check("bench_termsim");
    const int terminals = std::max(1, args.integer("--terminals"));
    const int perTerminal = std::max(1, args.integer("--events"));
    int drainedOne = 0, drainedMany = 0;
    const double one = run(1, perTerminal, &drainedOne);
    const double many = run(terminals, perTerminal, &drainedMany);
    std::printf("terminals  events  cost of one event (ratio to one terminal)\n");
    std::printf("%9d  %6d  1.00\n", 1, perTerminal);
    std::printf("%9d  %6d  %.2f\n", terminals, terminals * perTerminal, many / one);
    check(drainedOne == perTerminal, "one terminal: %d of %d events drained", drainedOne, perTerminal);
    check(drainedMany == terminals * perTerminal, "%d terminals: %d of %d events drained", terminals, drainedMany,
          terminals * perTerminal);
    return check.exitStatus();
}
