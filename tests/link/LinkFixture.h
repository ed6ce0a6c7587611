#pragma once
// A program folder with a database, the main window's link set and recorders for what the link
// layer shows above it, for one test case of the shared links.
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Install.h"
#include "core/Logs.h"
#include "core/State.h"
#include "fixtures/PtyPair.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "link/FrameRouter.h"
#include "link/LinkHooks.h"
#include "link/LinkSet.h"
#include "link/proto/Crc16.h"
#include "termsim/SimulatedTerminal.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <memory>

namespace linktest {

// The home dashboard's side: lamps, the message timer and the confirmation panel.
struct DashboardRecorder : links::DashboardHooks {
    QList<QPair<QString, bool>> lamps;
    int msgEndStarts = 0;
    QStringList replies;
    QList<bool> accepted;

    void GroupSetting_Connect(const QString& code, bool on) override { lamps.append({code, on}); }
    void startMsgEnd() override { ++msgEndStarts; }
    void showRemoteReply(const QString& text, bool ok) override
    {
        replies.append(text);
        accepted.append(ok);
    }
    // The lamp of a terminal as the last call left it.
    bool lampOn(const QString& code) const
    {
        for (auto it = lamps.crbegin(); it != lamps.crend(); ++it)
            if (it->first == code)
                return it->second;
        return false;
    }
};

// A job window's receive entry.
struct ReceiverRecorder : links::LinkReceiver {
    QList<QByteArray> frames;
    int recalls = 0;
    QStringList jobs;
    std::function<void(const QString&)> onJob;

    void MainSockRcvProc(const QByteArray& frame) override { frames.append(frame); }
    void ReCall() override { ++recalls; }
    void runPendingJob(const QString& job) override
    {
        jobs.append(job);
        if (onJob)
            onJob(job);
    }
};

class LinkCase {
public:
    explicit LinkCase(const QString& site = QString())
    {
        home.install(site);
        core::G().gSiteCode = site;
        core::G().gSignalRequest = site == QLatin1String("00543") || site == QLatin1String("00544");
        core::G().gOperatorGrade = QStringLiteral("0");
        QVERIFY(fixtures::openLocalDatabase(home, core::db::Stage::Current));
        links::router().reset();
        links::setDashboardHooks(&dash);
        set = std::make_unique<links::LinkSet>();
    }
    ~LinkCase()
    {
        set.reset();
        links::setDashboardHooks(nullptr);
        links::router().reset();
    }

    // A 단말기정보 row and its 단말기환경 row with the device number.
    void addTerminal(const QString& code, int kind, int type, const QVariant& ip, const QVariant& port, int device = 1,
                     int serialPort = 0)
    {
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, 1)",
             {code, QStringLiteral("본관"), kind, type, serialPort, ip, port});
        exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES (?, ?)", {code, device});
    }
    // A card registered on a terminal and in the user table.
    void registerCard(const QString& term, const QString& card, const QString& name)
    {
        exec("INSERT INTO 사용자등록 (단말기코드, 카드번호) VALUES (?, ?)", {term, card});
        exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)", {card, name});
    }
    static void exec(const char* sql, const QVariantList& values = {})
    {
        QSqlQuery q(core::mainConn());
        QVERIFY2(q.prepare(QString::fromUtf8(sql)), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    static int count(const char* sql)
    {
        QSqlQuery q(core::mainConn());
        return q.exec(QString::fromUtf8(sql)) && q.next() ? q.value(0).toInt() : -1;
    }

    // Lines of this month's work-log text file (where the local-file mode keeps the
    // communication log) that hold a log text. A text "heading||detail" is written as the work
    // text ".. / heading" and the memo "detail".
    QStringList logLines(const QString& text) const
    {
        const QString name = QStringLiteral("Log/Log") + core::now().toString(QStringLiteral("MM")) + QStringLiteral(".TXT");
        const int sep = text.indexOf(QStringLiteral("||"));
        const QString heading = sep < 0 ? text : text.left(sep);
        const QString detail = sep < 0 ? QString() : text.mid(sep + 2);
        QStringList out;
        for (const QByteArray& line : home.read(name).split('\n')) {
            const QString l = core::fromAnsi(line).trimmed();
            if (l.contains(heading) && (sep < 0 || l.contains(QStringLiteral(", ") + detail)))
                out.append(l);
        }
        return out;
    }

    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    DashboardRecorder dash;
    std::unique_ptr<links::LinkSet> set;
};

// A simulated terminal that waits for the PC (link type 1) on a free loopback port (a KX1
// unless another family is given).
struct ClientTerminal {
    explicit ClientTerminal(int device = 1, termsim::Family family = termsim::Family::Byte)
        : sim(identity(device, family)), requests(&sim, &termsim::SimulatedTerminal::requestReceived)
    {
        sim.listen(QHostAddress::LocalHost, 0);
    }
    static termsim::Identity identity(int device, termsim::Family family)
    {
        termsim::Identity id;
        id.device = proto::Byte(device);
        id.family = family;
        return id;
    }
    quint16 port() const { return sim.listenPort(); }
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    termsim::SimulatedTerminal sim;
    QSignalSpy requests;
};

// A terminal on RS-232: a pseudo-terminal pair whose one end the program knows as COM<n> and
// whose other end the simulated terminal holds (a KX1 unless another identity is given).
struct SerialTerminal {
    bool start(int com, int device = 1, termsim::Family family = termsim::Family::Byte)
    {
        termsim::Identity id;
        id.device = proto::Byte(device);
        id.family = family;
        sim = std::make_unique<termsim::SimulatedTerminal>(id);
        requests = std::make_unique<QSignalSpy>(sim.get(), &termsim::SimulatedTerminal::requestReceived);
        if (!pty.start() || !sim->openSerial(pty.b))
            return false;
        core::IniFile(core::installIniPath()).write("Serial", QStringLiteral("COM%1").arg(com), pty.a);
        return true;
    }
    QList<QByteArray> received() const
    {
        QList<QByteArray> out;
        for (const auto& args : *requests)
            out.append(args.at(0).toByteArray());
        return out;
    }
    fixtures::PtyPair pty;
    std::unique_ptr<termsim::SimulatedTerminal> sim;
    std::unique_ptr<QSignalSpy> requests;
};

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A byte-family frame with its CRC (low byte first) after these bytes.
inline QByteArray withCrc(QByteArray bytes)
{
    bytes.append(2, '\0');
    proto::Bytes b(bytes.begin(), bytes.end());
    proto::putCrc(b, proto::CrcOrder::LowFirst);
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A TCP port of the loopback that nothing listens on right now.
inline quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace linktest
