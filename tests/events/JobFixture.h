#pragma once
// An event collection job against simulated terminals: a KX1 on a shared link of the main
// window (loopback), the job's recording window, and what the terminal received.
#include "EventFixture.h"
#include "proto/Hex.h"

#include "link/proto/EventFrames.h"
#include "termsim/SimulatedTerminal.h"

#include <QSignalSpy>

namespace eventtest {

// A byte-family terminal waiting for the PC on a loopback port (link type 1), holding `events`
// stored events; its page replies leave at once.
struct ByteTerminal {
    explicit ByteTerminal(std::size_t events = 0, int device = 1)
        : sim(identity(device)), requests(&sim, &termsim::SimulatedTerminal::requestReceived)
    {
        sim.listen(QHostAddress::LocalHost, 0);
        memory().setPageMs(0);
        memory().setEraseMs(10);
        memory().fill(events, QDateTime(QDate(2023, 5, 1), QTime(8, 0)));
    }
    static termsim::Identity identity(int device)
    {
        termsim::Identity id;
        id.device = proto::Byte(device);
        return id;
    }
    termsim::EventMemory& memory() { return sim.terminal().eventMemory(); }
    quint16 port() const { return sim.listenPort(); }
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    // Requests of this command byte.
    QList<QByteArray> received(proto::Byte command) const
    {
        QList<QByteArray> out;
        for (const QByteArray& r : received())
            if (r.size() > 2 && quint8(r.at(2)) == command)
                out.append(r);
        return out;
    }
    // The record numbers of the page reads asked for, in order.
    QList<qint64> pagesAsked() const
    {
        QList<qint64> out;
        for (const QByteArray& r : received(proto::cmd::kEventReadPage))
            if (const auto p = proto::EventReadRequest::parse(testhex::view(r)))
                out.append(p->first);
        return out;
    }
    termsim::SimulatedTerminal sim;
    QSignalSpy requests;
};

struct JobCase : linktest::LinkCase {
    explicit JobCase(const QString& site = QString()) : LinkCase(site) {}

    // Terminal `code` of kind 3 on a shared client link to t; true once the link is up and the
    // terminal has answered the main window's version request.
    bool sharedKx1(const QString& code, ByteTerminal& t, const QString& place = QStringLiteral("본관"))
    {
        addTerminal(code, 3, 1, "127.0.0.1", t.port(), t.sim.terminal().device());
        exec("UPDATE 단말기정보 SET 설치장소 = ? WHERE 단말기코드 = ?", {place, code});
        set->FindTermKX1_Socket();
        const int i = set->linkIndexOf(code);
        return waitFor([&] { return !core::G().gLinkVersion.value(i).isEmpty(); }, 5000);
    }

    // The window opened with the grid's first row (or the preset terminal) selected.
    events::EventJob& open()
    {
        job = std::make_unique<events::EventJob>(&view);
        opening = job->Load();
        return *job;
    }

    bool connect()
    {
        job->cmdConnect();
        return waitFor([&] { return job->st.ConnectOK; });
    }

    // T0001 on a shared link to t, the window open and connected.
    bool connectedKx1(ByteTerminal& t)
    {
        if (!sharedKx1(QStringLiteral("T0001"), t))
            return false;
        open();
        return connect();
    }

    // Ends when the read has come to an end (done, nothing to read, given up, not erased).
    bool finished(int ms = 20000)
    {
        return waitFor(
            [&] {
                const QString s = view.status();
                return s == events::kReadDoneText || s == events::kNoEventsText || s == events::kGiveUpText
                    || s == events::kUnsavedText;
            },
            ms);
    }

    bool read()
    {
        view.statuses.clear();
        job->cmdRead();
        return finished();
    }

    // The record numbers of the resume pages saved ("End Event NO T : n" lines of the work log).
    QList<qint64> resumePagesSaved() const
    {
        QList<qint64> out;
        for (const QString& l : logLines(QStringLiteral("End Event NO T : ")))
            out.append(l.section(QStringLiteral("End Event NO T : "), 1).section(',', 0, 0).toLongLong());
        return out;
    }

    // The terminal's row of 단말기검사 as "EndEventNO|EndEvent".
    static QString resumeRow(const QString& code)
    {
        return rows(QStringLiteral("SELECT EndEventNO, EndEvent FROM 단말기검사 WHERE 단말기코드 = ?"), {code}).value(0);
    }

    RecordingView view;
    std::unique_ptr<events::EventJob> job;
    events::EventJob::Opening opening;
};

} // namespace eventtest
