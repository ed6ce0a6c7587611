// frmFinder against simulated terminals on a loopback port: where it speaks, the requests it
// sends, the list and boxes it fills, its buttons by edition, a port it cannot bind, and the
// registration of found terminals with a scripted address probe, down to the rebuilt link of a
// terminal that moved to its new address.
#include "finder/FinderNet.h"
#include "proto/Hex.h"

#include "core/IniFile.h"
#include "core/Install.h"
#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "link/LinkFixture.h"
#include "terminals/FinderRegistration.h"
#include "terminals/FinderWindow.h"
#include "terminals/LanFinder.h"
#include "terminals/TermDefaultRows.h"
#include "terminals/TerminalRegister.h"
#include "terminals/TerminalRegisterWindow.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace terminals;
using findertest::Terminals;
using testhex::hex;
using testhex::q;

namespace {

// Converts the std::string tables and boxes of LanFinder to QString for comparison.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Counts rebuilds of the terminal tree. GroupSetting is the dashboard hook the registration calls
// afterwards. lampOn comes from DashboardRecorder.
struct TreeRecorder : linktest::DashboardRecorder {
    // Number of GroupSetting calls so far.
    int rebuilt = 0;
    void GroupSetting() override { ++rebuilt; }
};

// A program folder whose finder speaks on a free port to the simulated terminals, with the PC
// at `own`, and an address probe that finds in use exactly the addresses of `used`.
struct FinderCase : linktest::LinkCase {
    explicit FinderCase(const QString& own = QStringLiteral("192.168.1.15"), const QString& edition = QStringLiteral("VORAN"))
        : port(findertest::freeUdpPort()), net(port)
    {
        core::G().gEditionName = edition;
        core::IniFile ini(core::installIniPath());
        ini.write(QStringLiteral("Finder"), QStringLiteral("Port"), QString::number(port));
        ini.write(QStringLiteral("Finder"), QStringLiteral("Broadcast"), QStringLiteral("127.0.0.2"));
        ini.write(QStringLiteral("Finder"), QStringLiteral("LocalAddress"), own);
        // Routes the tree hooks to the recorder, so tests can count rebuilds and see lamps.
        links::setDashboardHooks(&tree);
        // The scripted probe records each address it is asked and succeeds only for addresses in
        // used. On failure it returns the negated timeout status.
        setPingFunction([this](const QString& address, core::PingReply& reply) {
            pinged << address;
            reply.status = used.contains(address) ? core::IP_SUCCESS : core::IP_REQ_TIMED_OUT;
            return used.contains(address) ? 1 : -int(reply.status);
        });
    }
    // Clears the probe so later tests never call into this destroyed case.
    ~FinderCase() { setPingFunction({}); }

    // A finder that has heard every terminal answer its first search.
    std::unique_ptr<LanFinder> searched()
    {
        // QVERIFY and QTRY_COMPARE return from the enclosing function on failure, so they sit in
        // lambdas and searched() can still return the finder.
        auto f = std::make_unique<LanFinder>();
        [&] { QVERIFY(f->load()); }();
        // AnsweredCount counts every answer, listed or not, so the wait covers terminals of any
        // model.
        const int answers = int(net.sims.size());
        [&] { QTRY_COMPARE(f->AnsweredCount, answers); }();
        return f;
    }
    // The settings a terminal took from the finder: "address:port", "" when none came.
    QString written(std::size_t i) const
    {
        // add starts each terminal in client mode, so only server mode shows that the finder wrote
        // its settings.
        const termsim::NetworkSettings& n = net.sims[i]->terminal().network();
        if (n.mode != proto::finder::kServerMode)
            return {};
        return QString::fromStdString(proto::finder::addressText(n.localAddress)) + ':' + QString::number(n.serverPort);
    }
    // Trimmed text of the first value the query returns.
    static QString value(const QString& sql, const QVariantList& values = {})
    {
        return fixtures::scalar(sql, values).toString().trimmed();
    }

    // Free UDP port the finder and the terminals share.
    quint16 port;
    Terminals net;
    TreeRecorder tree;
    // Addresses the probe reports as in use.
    QStringList used;
    // Every address the probe was asked, in order.
    QStringList pinged;
};

} // namespace

class TstLanFinder : public QObject {
    Q_OBJECT
private slots:
    // Without ini values the finder uses port 23, the limited broadcast and the PC's first
    // non-loopback address. Written values override them. A port of 70000, above 65535, and a
    // three-part broadcast fall back to the defaults.
    void whereTheFinderSpeaks()
    {
        fixtures::TestHome home;
        const FinderConfig plain = finderConfig();
        QCOMPARE(plain.port, quint16(23));
        QCOMPARE(plain.broadcast, QHostAddress(QHostAddress::Broadcast));
        QCOMPARE(plain.ownAddress, firstOwnAddress());
        // The default own address is never a loopback address.
        QVERIFY(!QHostAddress(firstOwnAddress()).isLoopback());

        core::IniFile ini(core::installIniPath());
        ini.write("Finder", "Port", "40023");
        ini.write("Finder", "Broadcast", "192.168.0.255");
        ini.write("Finder", "LocalAddress", "192.168.0.15");
        const FinderConfig set = finderConfig();
        QCOMPARE(set.port, quint16(40023));
        QCOMPARE(set.broadcast, QHostAddress("192.168.0.255"));
        QCOMPARE(set.ownAddress, QString("192.168.0.15"));

        ini.write("Finder", "Port", "70000");
        ini.write("Finder", "Broadcast", "10.0.5");
        QCOMPARE(finderConfig().port, quint16(23));
        QCOMPARE(finderConfig().broadcast, QHostAddress(QHostAddress::Broadcast));
    }

    // The whole datagrams are compared byte for byte: the search sent on load, then the settings
    // write sent by cmdAllSave.
    void requestsOfTheFinder()
    {
        FinderCase c("192.168.0.15");
        c.net.add(3, 'D', "192.168.0.77", "192.168.0.1");
        // Before the answer arrives the boxes hold the PC's defaults.
        LanFinder f;
        QVERIFY(f.load());
        // Before any answer the boxes derive from the PC's address: server is the PC itself, port
        // 1500, gateway .1 of the PC's network, and mode -1.
        QCOMPARE(qs(f.boxes().serverAddress), QString("192.168.0.15"));
        QCOMPARE(qs(f.boxes().serverPort), QString("1500"));
        QCOMPARE(qs(f.boxes().gateway), QString("192.168.0.1"));
        QCOMPARE(f.boxes().mode, -1);
        // Spins the event loop until the terminals' logger has recorded the one request.
        QTRY_COMPARE(c.net.requests.size(), 1);
        QCOMPARE(c.net.requests[0],
                 hex("41 00 F0 56 4B 0F 00 A8 C0 DC 05 00 0F 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00 49 0D"));

        // The answer must be listed before cmdAllSave has a terminal to register.
        QTRY_COMPARE(f.FoundCount, 1);
        f.cmdAllSave();
        QTRY_COMPARE(c.net.of(proto::finder::kSettingsWrite).size(), 1);
        QCOMPARE(c.net.of(proto::finder::kSettingsWrite)[0],
                 hex("41 03 F1 56 4B 0F 00 A8 C0 10 27 00 C9 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00 60 54"));
    }

    void noTerminalsLeaveThePcDefaults()
    {
        FinderCase c("10.1.2.3");
        LanFinder f;
        QVERIFY(f.load());
        QTRY_COMPARE(c.net.requests.size(), 1);
        // Leaves time for any late answer before asserting that none came.
        findertest::settle();
        QVERIFY(f.lines().isEmpty());
        QCOMPARE(f.selectedLine(), -1);
        QCOMPARE(qs(f.boxes().serverAddress), QString("10.1.2.3"));
        QCOMPARE(qs(f.boxes().localAddress), QString("10.1.2.3"));
        QCOMPARE(qs(f.boxes().serverPort), QString("1500"));
        QCOMPARE(qs(f.boxes().subnet), QString("255.255.255.0"));
        QCOMPARE(qs(f.boxes().gateway), QString("10.1.2.1"));
        QCOMPARE(f.boxes().dhcp, false);
    }

    // Only model D is listed. The S terminal, device 4, is counted in AnsweredCount and
    // AnsweredDeviceNos but appears in neither lines nor FoundEntries. The last listed line is
    // selected, so the boxes show device 5.
    void listsTheRegistrableModelAndCountsEveryAnswer()
    {
        FinderCase c;
        c.net.add(3, 'D', "192.168.1.203");
        c.net.add(4, 'S', "192.168.1.204");
        c.net.add(5, 'D', "192.168.1.205", "192.168.1.254");
        auto f = c.searched();
        QCOMPARE(f->lines(), (QStringList{" 003   00:1B:3C:0A:FF:03   Ver 1.5 (KX1D)   2021-03-15",
                                          " 005   00:1B:3C:0A:FF:05   Ver 1.5 (KX1D)   2021-03-15"}));
        QCOMPARE(f->FoundCount, 2);
        // FoundEntries keeps the nine "||" fields: device, MAC, server address, port, DHCP, local
        // address, subnet, gateway and mode.
        QCOMPARE(QString::fromStdString(f->FoundEntries[1]),
                 QString("005||00:1B:3C:0A:FF:05||192.168.1.2||1500||0||192.168.1.205||255.255.255.0||192.168.1.254||0"));
        QCOMPARE(f->AnsweredCount, 3);
        QCOMPARE(QString::fromStdString(f->AnsweredDeviceNos[1]), QString("004"));
        QCOMPARE(f->selectedLine(), 1);
        QCOMPARE(qs(f->boxes().id), QString("005"));
        QCOMPARE(f->boxes().mode, 0);
        QCOMPARE(qs(f->boxes().serverAddress), QString("192.168.1.2"));
        QCOMPARE(qs(f->boxes().localAddress), QString("192.168.1.205"));
        QCOMPARE(qs(f->boxes().gateway), QString("192.168.1.254"));

        // The finder's own request coming back adds nothing.
        findertest::sendToFinder(c.port, c.net.requests[0]);
        // Gives the echoed request time to be read before checking it changed nothing.
        findertest::settle();
        QCOMPARE(f->lines().size(), 2);
        QCOMPARE(f->AnsweredCount, 3);

        // An answer too short to list still counts for the duplicate test.
        findertest::sendToFinder(c.port, q(proto::FinderReply{}.encode()).left(20).replace(1, 1, "\x08"));
        // The 20-byte answer with 0x08 in its second byte counts as device 008 among the answers,
        // but it is too short to become a line.
        QTRY_COMPARE(f->AnsweredCount, 4);
        QCOMPARE(QString::fromStdString(f->AnsweredDeviceNos[3]), QString("008"));
        QCOMPARE(f->lines().size(), 2);

        // Choosing the first line shows its terminal.
        f->selectLine(0);
        // Selecting a line refills the boxes from that terminal's record.
        QCOMPARE(qs(f->boxes().localAddress), QString("192.168.1.203"));
        QCOMPARE(qs(f->boxes().gateway), QString("192.168.1.1"));

        // A second search starts from empty tables and sends what the boxes show now.
        f->search();
        // search() empties both tables immediately, before any answer returns.
        QVERIFY(f->lines().isEmpty());
        QCOMPARE(f->AnsweredCount, 0);
        QTRY_COMPARE(f->AnsweredCount, 3);
        QCOMPARE(f->lines().size(), 2);
        // The second request carries the boxes' current values, which came from the first line
        // selected above rather than the PC defaults.
        QCOMPARE(c.net.requests.last().mid(12, 4), hex("CB 01 A8 C0"));
    }

    void answersBeyondTheTablesAreIgnored()
    {
        FinderCase c;
        LanFinder f;
        QVERIFY(f.load());
        for (int i = 0; i < 103; ++i) {
            proto::FinderReply r;
            r.device = proto::Byte(i);
            f.Winsock_DataArrival(q(r.encode()));
        }
        QCOMPARE(f.FoundCount, 101);
        QCOMPARE(f.AnsweredCount, 101);
        QCOMPARE(f.lines().size(), 101);
        QCOMPARE(int(f.FoundEntries.size()), 101);
        QCOMPARE(QString::fromStdString(f.FoundEntries[100]).left(3), QString("100"));
        QCOMPARE(f.selectedLine(), 100);
    }

    // An empty own address makes the search fail before sending. load prompts with the host error,
    // sendFailed is emitted once, and the terminals receive nothing.
    void aSearchThatCannotLeaveClosesTheWindow()
    {
        FinderCase c;
        // A PC without an address of its own.
        LanFinder f({c.port, findertest::terminalsAddress(), QString()});
        QSignalSpy failed(&f, &LanFinder::sendFailed);
        f.load();
        QCOMPARE(c.prompt.lastText(), kHostErrorText);
        QCOMPARE(c.prompt.lastTitle(), kHostErrorTitle);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Information);
        QCOMPARE(failed.size(), 1);
        findertest::settle();
        QVERIFY(c.net.requests.isEmpty());

        // The window closes itself on its timer.
        QPointer<FinderWindow> w = qobject_cast<FinderWindow*>(core::ShowChildForm(kFinderName));
        QVERIFY(w);
        // tmrEnd starts only on sendFailed. When it fires the window deletes itself, which the
        // QPointer shows as null.
        QVERIFY(!w->tmrEnd.isActive());
        emit w->finder().sendFailed();
        QVERIFY(w->tmrEnd.isActive());
        QTRY_VERIFY(w.isNull());
    }

    // Only VORAN shows Search, the other editions show One Save instead, and All Save shows in
    // every edition.
    void theWindowShowsItsButtonsByEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("search");
        QTest::newRow("VORAN") << "VORAN" << true;
        QTest::newRow("QELM") << "QELM" << false;
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << false;
    }
    void theWindowShowsItsButtonsByEdition()
    {
        QFETCH(QString, edition);
        QFETCH(bool, search);
        FinderCase c("192.168.1.15", edition);
        c.net.add(7);
        // The finder opens as a window of its own and searches as it opens, so its list fills with
        // the one terminal and selects it.
        QCOMPARE(core::windowKind(kFinderName), core::WindowKind::OwnWindow);
        auto* w = qobject_cast<FinderWindow*>(core::ShowChildForm(kFinderName));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString(" VORAN KX1   자동등록 작업"));
        QCOMPARE(w->searchButton()->isVisible(), search);
        QCOMPARE(w->oneSaveButton()->isVisible(), !search);
        QVERIFY(w->allSaveButton()->isVisible());
        QTRY_COMPARE(w->list()->count(), 1);
        QCOMPARE(w->list()->currentRow(), 0);
        QCOMPARE(w->box("txtID")->text(), QString("007"));
        QCOMPARE(w->box("txtLocalIP")->text(), QString("192.168.1.77"));
        // The Local IP box is read-only, so the address comes only from the chosen terminal.
        QVERIFY(w->box("txtLocalIP")->isReadOnly());
        QCOMPARE(w->modeOptions()->checkedId(), 0);
        delete w;
    }

    // DontShareAddress makes the finder's bind fail. load returns false with the port message
    // naming the port. A later search prompts again instead of sending, and the holder receives no
    // datagram.
    void aPortItCannotBindIsToldAndNothingSearched()
    {
        FinderCase c;
        c.net.add(3);
        QUdpSocket holder;
        // Another program holds the finder's port for itself alone.
        const quint16 taken = findertest::freeUdpPort();
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, taken, QAbstractSocket::DontShareAddress));
        core::IniFile(core::installIniPath()).write("Finder", "Port", QString::number(taken));
        LanFinder f;
        QVERIFY(!f.load());
        QCOMPARE(c.prompt.lastText(), kFinderPortText.arg(taken));
        QCOMPARE(c.prompt.lastTitle(), kFinderPortTitle);
        f.search();
        QCOMPARE(c.prompt.asked.size(), 2);
        findertest::settle();
        // pendingDatagramSize is -1 when nothing arrived.
        QVERIFY(holder.pendingDatagramSize() < 0);
        QVERIFY(f.lines().isEmpty());
    }

    // --- Registration ------------------------------------------------------------------------------

    void duplicateDeviceNumbersChangeNothing_data()
    {
        QTest::addColumn<char>("secondModel");
        QTest::newRow("two listed") << 'D';
        QTest::newRow("one of another model") << 'S';
    }
    // Two answers with device 5, even when one is a model that is not listed, make cmdAllSave
    // refuse with the duplicate message before anything changes. The running link keeps its state,
    // the tree is not rebuilt, and nothing is written, probed or registered.
    void duplicateDeviceNumbersChangeNothing()
    {
        QFETCH(char, secondModel);
        FinderCase c;
        linktest::ClientTerminal linked(9);
        c.addTerminal("009", 3, 1, "127.0.0.1", linked.port(), 9);
        // Starts the link to the registered 009 so the test can show the refusal leaves it alone.
        c.set->FindTermKX1_Socket();
        QTRY_VERIFY(c.tree.lampOn("009"));
        c.net.add(5, 'D');
        c.net.add(5, secondModel);
        auto f = c.searched();
        f->cmdAllSave();
        QCOMPARE(c.prompt.lastText(), kDeviceDupText);
        QCOMPARE(c.prompt.lastTitle(), kDeviceDupTitle);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(c.set->linkState(0), 7);
        QCOMPARE(c.tree.rebuilt, 0);
        findertest::settle();
        QVERIFY(c.net.of(proto::finder::kSettingsWrite).isEmpty());
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기정보"), 1);
        QVERIFY(c.pinged.isEmpty());
    }

    // The listed terminals are 3, 4 and 5 in answer order, while 6 is model S. The probe walks up
    // from .201 on the Local IP network and skips used addresses. Since .201 is used, 003 gets
    // .202, 004 gets .203 and 005 gets .204, with ports 10000, 10001 and 10002 in order. That
    // makes four pings.
    void registersEveryListedTerminalOnFreeAddresses()
    {
        FinderCase c("10.0.0.15");
        c.net.add(3, 'D', "192.168.1.77");
        c.net.add(4, 'D', "192.168.1.78");
        c.net.add(6, 'S', "192.168.1.79");
        c.net.add(5, 'D', "192.168.1.80");
        // 004 stands in the register already, with its place and settings row.
        c.exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
               "VALUES ('004', '후문', 0, 2, 3, '10.9.9.9', 4000, 0)");
        c.exec("INSERT INTO 단말기환경 (단말기코드, 회사명, 기기번호) VALUES ('004', '우리회사', 9)");
        c.used << "192.168.1.201";
        auto f = c.searched();
        QCOMPARE(f->FoundCount, 3);
        f->cmdAllSave();

        // The probe looks at the network of the Local IP box (the last listed terminal's).
        QCOMPARE(c.pinged, (QStringList{"192.168.1.201", "192.168.1.202", "192.168.1.203", "192.168.1.204"}));
        QCOMPARE(f->probeLines.size(), 4);
        QVERIFY(f->probeLines[0].contains("ip success"));
        QVERIFY(f->probeLines[0].endsWith("201"));
        // Settings arrive asynchronously, so the test waits for the last terminal. sims[2], the S
        // model, receives nothing.
        QTRY_COMPARE(c.written(3), QString("192.168.1.204:10002"));
        QCOMPARE(c.written(0), QString("192.168.1.202:10000"));
        QCOMPARE(c.written(1), QString("192.168.1.203:10001"));
        QCOMPARE(c.written(2), QString());
        // The server address written to each terminal is the PC's own from FinderCase.
        QCOMPARE(QString::fromStdString(proto::finder::addressText(c.net.sims[0]->terminal().network().serverAddress)),
                 QString("10.0.0.15"));

        const auto row = [](const QString& code) {
            return FinderCase::value("SELECT 설치장소 || '|' || 단말기종류 || '|' || 통신구분 || '|' || 포트번호 || '|' || "
                                     "단말기IP || '|' || 단말기PORT || '|' || 단말기용도 FROM 단말기정보 WHERE 단말기코드 = ?",
                                     {code});
        };
        // A new row takes its device code as place. The existing 004 keeps its place but gets the
        // new address, port and the same kind columns as the others.
        QCOMPARE(row("003"), QString("003|3|1|0|192.168.1.202|10000|1"));
        QCOMPARE(row("004"), QString("후문|3|1|0|192.168.1.203|10001|1"));
        QCOMPARE(row("005"), QString("005|3|1|0|192.168.1.204|10002|1"));
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기정보"), 3);

        // A new settings row: the finder's company, networked, short menu names, its device.
        QCOMPARE(FinderCase::value("SELECT 회사명 FROM 단말기환경 WHERE 단말기코드 = '003'"), QString("(주)QELM"));
        QCOMPARE(FinderCase::value("SELECT 신호처리시간 || '|' || 기기번호 FROM 단말기환경 WHERE 단말기코드 = '003'"),
                 QString("2|3"));
        QCOMPARE(fixtures::scalar("SELECT 메뉴이름 FROM 단말기환경 WHERE 단말기코드 = '003'").toString(), shortMenuNames());
        // Last예약 of a new settings row stays empty.
        QCOMPARE(FinderCase::value("SELECT Last예약 FROM 단말기환경 WHERE 단말기코드 = '005'"), QString());
        // The existing one keeps its settings but for the device number.
        QCOMPARE(FinderCase::value("SELECT 회사명 || '|' || 기기번호 FROM 단말기환경 WHERE 단말기코드 = '004'"),
                 QString("우리회사|4"));
        // Each of these two tables holds one row per registered terminal, three in all.
        for (const QString table : {"단말기일정", "단말기검사"})
            QCOMPARE(linktest::LinkCase::count(qPrintable(QString("SELECT COUNT(*) FROM %1").arg(table))), 3);

        // Afterwards the tree and the links are built from the register.
        QCOMPARE(c.tree.rebuilt, 1);
        // The links are built from the register, one per registered terminal.
        QCOMPARE(c.set->linkCount(), 3);
        QCOMPARE(core::G().gLanTermFound, QString("OK"));
        // txtDeviceID ends with the last terminal registered.
        QCOMPARE(f->txtDeviceID, QString("005"));
    }

    // One Save registers only the selected line, device 4. It makes a single probe, a single
    // settings write and one register row. The first free address is .201 and the first port is
    // 10000.
    void oneSaveRegistersOnlyTheChosenTerminal()
    {
        FinderCase c("192.168.7.15", "QELM");
        c.net.add(3, 'D', "192.168.7.77");
        c.net.add(4, 'D', "192.168.7.78");
        c.net.add(5, 'D', "192.168.7.79");
        auto f = c.searched();
        f->selectLine(1);
        f->cmdOneSave();
        QTRY_COMPARE(c.written(1), QString("192.168.7.201:10000"));
        QCOMPARE(c.pinged, QStringList{"192.168.7.201"});
        findertest::settle();
        QCOMPARE(c.net.of(proto::finder::kSettingsWrite).size(), 1);
        QCOMPARE(c.written(0), QString());
        QCOMPARE(c.written(2), QString());
        QCOMPARE(FinderCase::value("SELECT 단말기코드 || '|' || 단말기IP FROM 단말기정보"), QString("004|192.168.7.201"));
    }

    // No terminal answered, so no line is selected. One Save prompts and changes neither tree nor
    // register.
    void oneSaveWithoutAChosenLine()
    {
        FinderCase c("192.168.7.15", "QELM");
        auto f = c.searched();
        f->cmdOneSave();
        QCOMPARE(c.prompt.lastText(), kNoLineText);
        QCOMPARE(c.prompt.lastTitle(), kChooseTitle);
        QCOMPARE(c.tree.rebuilt, 0);
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기정보"), 0);
    }

    // With nothing listed, All Save still rebuilds the tree and links from the register and
    // refreshes the open register window. It does so without prompting, probing or writing to any
    // terminal.
    void allSaveWithNothingListedRefreshesTreeLinksAndRegister()
    {
        FinderCase c;
        auto* reg = qobject_cast<TerminalRegisterWindow*>(core::ShowChildForm(kRegisterName));
        QVERIFY(reg);
        QCOMPARE(reg->list()->rowCount(), 0);
        linktest::ClientTerminal linked(9);
        // Another program wrote the register meanwhile.
        c.addTerminal("009", 3, 1, "127.0.0.1", linked.port(), 9);
        auto* w = qobject_cast<FinderWindow*>(core::ShowChildForm(kFinderName));
        QVERIFY(w);
        QTRY_COMPARE(c.net.requests.size(), 1);
        w->allSaveButton()->click();
        QVERIFY(c.prompt.asked.isEmpty());
        QCOMPARE(c.tree.rebuilt, 1);
        QCOMPARE(c.set->linkCount(), 1);
        QTRY_COMPARE(reg->list()->rowCount(), 1);
        QTRY_VERIFY(c.tree.lampOn("009"));
        findertest::settle();
        QVERIFY(c.net.of(proto::finder::kSettingsWrite).isEmpty());
        QVERIFY(c.pinged.isEmpty());
        delete w;
        delete reg;
    }

    // A link claimed by another receiver makes All Save refuse with the busy message before the
    // tree, the terminals or the register change.
    void refusedWhileATerminalJobHoldsALink()
    {
        FinderCase c;
        c.net.add(3);
        auto f = c.searched();
        linktest::ReceiverRecorder job;
        links::router().registerReceiver("frmEvent", &job);
        QVERIFY(links::router().claim("frmEvent", "009"));
        f->cmdAllSave();
        QCOMPARE(c.prompt.lastText(), links::kTerminalBusyText);
        QCOMPARE(c.prompt.lastTitle(), links::kTerminalBusyTitle);
        QCOMPARE(c.tree.rebuilt, 0);
        findertest::settle();
        QVERIFY(c.net.of(proto::finder::kSettingsWrite).isEmpty());
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기정보"), 0);
    }

    // Every candidate from .201 to .254 except .210 is in use. The first terminal gets .210 after
    // 10 pings. The search for the second runs through the remaining 44 up to .254, 54 pings in
    // all. The registration then stops with a message naming 192.168.1, and the first terminal
    // stays written and registered.
    void noFreeAddressStopsTheRegistration()
    {
        FinderCase c;
        c.net.add(3, 'D', "192.168.1.77");
        c.net.add(4, 'D', "192.168.1.78");
        for (int n = 201; n <= 254; ++n)
            if (n != 210)
                c.used << QString("192.168.1.%1").arg(n);
        auto f = c.searched();
        f->cmdAllSave();
        QCOMPARE(c.prompt.lastText(), kNoFreeAddressText.arg("192.168.1"));
        QCOMPARE(c.prompt.lastTitle(), kNoFreeAddressTitle);
        QCOMPARE(c.pinged.last(), QString("192.168.1.254"));
        QCOMPARE(c.pinged.size(), 54);
        QTRY_COMPARE(c.written(0), QString("192.168.1.210:10000"));
        findertest::settle();
        QCOMPARE(c.written(1), QString());
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기정보"), 1);
        QCOMPARE(c.tree.rebuilt, 1);
    }

    // With operator grade "1" both save buttons are refused with one prompt each, and no terminal
    // is probed or written.
    void onlyAdministratorsRegister()
    {
        FinderCase c("192.168.1.15", "QELM");
        c.net.add(3);
        auto f = c.searched();
        core::G().gOperatorGrade = "1";
        f->cmdAllSave();
        QCOMPARE(c.prompt.lastText(), kToolbarRefusedText);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        f->cmdOneSave();
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.lastText(), kToolbarRefusedText);
        findertest::settle();
        QVERIFY(c.net.of(proto::finder::kSettingsWrite).isEmpty());
        QVERIFY(c.pinged.isEmpty());
    }

    void theRegisteredTerminalIsLinkedAtItsNewAddress()
    {
        FinderCase c("127.0.0.1");
        termsim::SimulatedTerminal& sim = c.net.add(3, 'D', "127.0.0.9", "127.0.0.1");
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        QSignalSpy moved(&c.net.responder, &termsim::FinderResponder::settingsWritten);
        auto f = c.searched();
        f->cmdAllSave();
        QTRY_COMPARE(moved.size(), 1);
        QCOMPARE(sim.listenAddress(), QHostAddress("127.0.0.201"));
        QCOMPARE(sim.listenPort(), quint16(10000));
        // The link may have tried before the terminal moved: it is started again, as its
        // silence would.
        if (c.set->linkState(0) != 7)
            c.set->restartLink(0);
        QTRY_VERIFY(c.tree.lampOn("003"));
    }
};

// QTEST_MAIN creates a full application, since the finder and register windows need widgets.
QTEST_MAIN(TstLanFinder)
#include "tst_lanfinder.moc"
