#pragma once
// The PC's end of a link to a simulated terminal in tests: sends requests and collects the
// replies through the protocol library's frame assembly, counting the pieces they came in.
#include "proto/Hex.h"

#include "link/proto/FrameAssembler.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <optional>

class PcSide : public QObject {
public:
    // `rule` empty: replies end by quiet time (three ticks of `tickMs`, 20 ms unless told); a
    // reply whose length the rule knows ends at that length, or when the link ends.
    PcSide(QIODevice* io, proto::LengthRule rule, int tickMs = 20) : io_(io), assembler_(std::move(rule))
    {
        connect(io, &QIODevice::readyRead, this, [this] {
            const QByteArray data = io_->readAll();
            if (data.isEmpty())
                return;
            ++pieces_;
            for (const proto::Bytes& f : assembler_.push(testhex::view(data)).frames)
                frames_ << testhex::q(f);
        });
        // The link's end ends the reply being collected, whatever its length.
        connect(io, &QIODevice::readChannelFinished, this, [this] {
            if (const auto f = assembler_.flush())
                frames_ << testhex::q(*f);
        });
        tick_.setInterval(tickMs);
        connect(&tick_, &QTimer::timeout, this, [this] {
            if (const auto f = assembler_.tick())
                frames_ << testhex::q(*f);
        });
        tick_.start();
    }

    void send(const proto::Bytes& frame)
    {
        io_->write(testhex::q(frame));
    }

    // The next complete reply, waiting at most `timeoutMs`.
    std::optional<QByteArray> next(int timeoutMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (frames_.isEmpty() && t.elapsed() < timeoutMs)
            QTest::qWait(5);
        if (frames_.isEmpty())
            return std::nullopt;
        return frames_.takeFirst();
    }

    // Sends and waits for the reply.
    std::optional<QByteArray> exchange(const proto::Bytes& request, int timeoutMs = 5000)
    {
        send(request);
        return next(timeoutMs);
    }

    // True when nothing at all arrives for `ms`.
    bool silentFor(int ms)
    {
        const int before = pieces_;
        QTest::qWait(ms);
        return pieces_ == before && frames_.isEmpty();
    }

    // Reads that brought data.
    int pieces() const { return pieces_; }

private:
    QPointer<QIODevice> io_;
    proto::FrameAssembler assembler_;
    QTimer tick_;
    QList<QByteArray> frames_;
    int pieces_ = 0;
};
