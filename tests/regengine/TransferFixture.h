#pragma once
// The registration engine with the registration tab's transfers (RegTransfer) on a tab of plain
// lists: the steps the transfers hold run for real, the others are recorded. A simulated terminal
// of either family is made with the identity the case needs.
#include "RegFixture.h"

#include "registration/RegList.h"
#include "registration/RegTransfer.h"

#include "termsim/SimulatedTerminal.h"

#include <QSignalSpy>

namespace regtest {

struct TabSteps : RecordingSteps, users::RegTab {
    users::RegTransfer* t = nullptr;
    users::RegEngine* e = nullptr;
    QList<QStringList> data, term; // VSFGDataCard and VSFGTermCard
    QList<int> dataSel, termSel;
    // 등록상태 by card when the read-back analysis started.
    QMap<QString, int> statesBeforeAnalysis;
    QStringList readBackLines;
    int queueMax = -1; // the progress maximum a one-user builder set

    // The transfers' steps.
    void User_CommUserCount() override { rec("User_CommUserCount"), t->User_CommUserCount(); }
    void User_CommFNGCount() override { rec("User_CommFNGCount"), t->User_CommFNGCount(); }
    void User_CommFNGFormat() override { rec("User_CommFNGFormat"), t->User_CommFNGFormat(); }
    void User_CommUserFormat() override { rec("User_CommUserFormat"), t->User_CommUserFormat(); }
    void User_CommMemoryCount() override { rec("User_CommMemoryCount"), t->User_CommMemoryCount(); }
    void User_CommUserRead() override { rec("User_CommUserRead"), t->User_CommUserRead(); }
    void User_CommUserStop() override { rec("User_CommUserStop"), t->User_CommUserStop(); }
    void User_CommUserReadKX1(const QString& mode) override { rec("User_CommUserReadKX1", mode), t->User_CommUserReadKX1(mode); }
    void User_UserDataProc() override
    {
        rec("User_UserDataProc");
        for (const users::reglist::Row& r : users::reglist::rows(termCode0))
            statesBeforeAnalysis[r.card] = r.state;
        QFile f(QDir(core::programFolder()).filePath(e->mReadFile));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.trimmed().isEmpty())
                    readBackLines << QString::fromLatin1(l.trimmed());
        t->User_UserDataProc();
    }
    void User_UserDataProcKX1(const QString& hex, const QString& size, const QString& first) override
    {
        rec("User_UserDataProcKX1", size + ' ' + first);
        t->User_UserDataProcKX1(hex, size, first);
    }
    void User_CommFNGWrite() override { rec("User_CommFNGWrite"), t->User_CommFNGWrite(), queueMax = e->display.pgbSigMax; }
    void User_CommUserDelete() override { rec("User_CommUserDelete"), t->User_CommUserDelete(), queueMax = e->display.pgbSigMax; }
    void User_ONEUserDeleteKX1() override
    {
        rec("User_ONEUserDeleteKX1"), t->User_ONEUserDeleteKX1(), queueMax = e->display.pgbSigMax;
    }
    void tmrSndData_Timer() override { t->tmrSndData_Timer(); }
    void tmrSndDataChk_Timer() override { t->tmrSndDataChk_Timer(); }
    void jobEnded() override { t->jobEnded(); }
    void User_RegListView() override
    {
        rec("User_RegListView");
        data.clear();
        for (const users::reglist::Row& r : users::reglist::rows(termCode0))
            data << users::reglist::gridRow(r);
    }
    void clearTermCard() override { rec("clearTermCard"), term.clear(); }
    int termCardRows() const override { return int(term.size()); }
    int dataCardRows() const override { return int(data.size()); }

    // The tab.
    static QList<Selected> selectedOf(const QList<QStringList>& rows, const QList<int>& sel)
    {
        QList<Selected> out;
        for (int r : sel)
            out << Selected{r, rows.value(r).value(0), rows.value(r).value(1)};
        return out;
    }
    QList<Selected> selectedDataRows() const override { return selectedOf(data, dataSel); }
    QList<Selected> selectedTermRows() const override { return selectedOf(term, termSel); }
    int dataTopRow() const override { return 0; }
    int termTopRow() const override { return 0; }
    void clearTermRows() override { term.clear(); }
    void addTermRow(const QString& slot, const QString& card, const QString& name, bool blue) override
    {
        term << QStringList{slot, card, name, blue ? users::reglist::kBlue : QString()};
    }
    void reloadDataRows() override { User_RegListView(); }
};

// A simulated terminal on a free loopback port, with the module letter and version of the case.
struct Terminal {
    explicit Terminal(termsim::Family family, char module = 'S', const std::string& asciiVersion = "TRM-2700 V1.05")
        : sim(identity(family, module, asciiVersion)), requests(&sim, &termsim::SimulatedTerminal::requestReceived)
    {
        sim.listen(QHostAddress::LocalHost, 0);
    }
    static termsim::Identity identity(termsim::Family family, char module, const std::string& asciiVersion)
    {
        termsim::Identity id;
        id.device = 1;
        id.family = family;
        id.fingerModule = module;
        id.asciiVersion = asciiVersion;
        return id;
    }
    quint16 port() const { return sim.listenPort(); }
    // Moves the terminal onto a pseudo-terminal pair whose other end the program knows as COM<com>.
    bool onPty(int com)
    {
        sim.close();
        if (!pty.start() || !sim.openSerial(pty.b))
            return false;
        core::IniFile(core::installIniPath()).write("Serial", QStringLiteral("COM%1").arg(com), pty.a);
        return true;
    }
    termsim::UserMemory& memory() { return sim.terminal().userMemory(); }
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    // The names (ASCII) or the command bytes (byte family) of the requests, in order.
    QStringList kinds() const
    {
        QStringList out;
        for (const QByteArray& r : received())
            out << (r.startsWith('A') ? QString::number(quint8(r.at(2)), 16) : QString::fromLatin1(r.left(6)));
        return out;
    }
    fixtures::PtyPair pty;
    termsim::SimulatedTerminal sim;
    QSignalSpy requests;
};

struct TransferCase : linktest::LinkCase {
    explicit TransferCase(const QString& site = {})
        : LinkCase(site), engine("frm사용자등록2등록환경", steps), transfer(engine, steps)
    {
        steps.t = &transfer;
        steps.e = &engine;
        steps.termCode0 = "T0001";
    }
    void open(const QString& job, const QString& code = "T0001") { openJob(engine, job, code); }
    // A card on the PC list of T0001 with its user, state and fingerprints sent, and its stored
    // templates (hexadecimal texts of `templates` fingers).
    void listCard(const QString& card, const QString& name, int slot, int state = 0, int sent = 0, int templates = 0)
    {
        exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, ?, ?, ?)",
             {card, slot, state, sent});
        if (!name.isEmpty())
            exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)", {card, name});
        for (int f = 1; f <= templates; ++f)
            exec("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, ?, '2026-01-01')",
                 {card, f, QString(QByteArray(480, char(f)).toHex().toUpper())});
    }
    // The engine's job terminal without a link (for frames fed by hand).
    void term(int kind, int device = 1)
    {
        engine.mTermInfo = QStringLiteral("T0001||본관||%1||1||0||127.0.0.1||1||1").arg(kind);
        engine.mDeviceNo = device;
    }
    std::optional<users::reglist::Row> pcRow(const QString& card) const { return users::reglist::row("T0001", card); }

    TabSteps steps;
    users::RegEngine engine;
    users::RegTransfer transfer;
};

} // namespace regtest
