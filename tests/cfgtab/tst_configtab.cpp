// The configuration tab in its window: the layout by family, the commands of SScmdConfig with
// their questions, rights and site step, and the exchanges with simulated terminals through the
// registration engine (read, send, store, clock).
#include "ConfigData.h"

#include "configuration/ConfigPanel.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "link/LinkSet.h"
#include "link/TermCfgRow.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/BcdClock.h"
#include "termsim/Terminal.h"
#include "users/RegisterEngineJobs.h"
#include "users/UserRegisterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace users;
using cfgtest::column;
using cfgtest::ConfigCase;
using core::PromptAnswer;
using linktest::ClientTerminal;
using linktest::SerialTerminal;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// A window with the program's own parts (the registration engine and this tab).
struct Window {
    explicit Window(const QString& name = kRegisterWindowName)
    {
        setRegisterJobsFactory({});
        setEnrolmentFactory({});
        core::G().gRegOpenMode.clear();
        w = std::make_unique<UserRegisterWindow>(name);
    }
    EngineJobs& jobs() const { return *static_cast<EngineJobs*>(w->jobs()); }
    ConfigTab& config() const { return jobs().config(); }
    RegEngine& engine() const { return jobs().engine(); }
    ConfigPanel& panel() const { return *w->configPanel(); }
    template <class T> T* find(const QString& name) const { return panel().findChild<T*>(name); }
    bool shown(const QString& name) const
    {
        QWidget* widget = panel().findChild<QWidget*>(name);
        return widget && widget->isVisibleTo(&panel());
    }
    void configTab() const { w->tabs()->setCurrentIndex(ConfigurationTab); }
    // The tab entered, its read given up at once (no terminal answers these cases).
    void enterIdle(fixtures::ScriptedPrompt& prompt) const
    {
        configTab();
        engine().endJob();
        prompt.clear();
    }
    // A release of the left button in the middle of button `index`.
    void press(int index, int x = 5, int button = 1) const
    {
        QPushButton* b = panel().command(index);
        emit panel().released(index, button, x, 5, b->width(), b->height());
    }
    std::unique_ptr<UserRegisterWindow> w;
};

QStringList texts(const fixtures::ScriptedPrompt& p)
{
    QStringList out;
    for (const auto& r : p.asked)
        out << r.title + QStringLiteral(": ") + r.text;
    return out;
}

// The configuration and clock reads a terminal got: the requests of the tab's jobs, the main
// window's polls aside.
int reads(const ClientTerminal& t)
{
    int n = 0;
    for (const QByteArray& f : t.received())
        n += f.size() == 5 && (quint8(f.at(2)) == 0x61 || quint8(f.at(2)) == 0x63);
    return n;
}

// KX1 terminals 00001, 00002, … (device numbers 1, 2, …) on the main window's persistent links,
// each with its settings row, and the window with its configuration tab entered on the first,
// whose read is over.
struct LinkedTab {
    explicit LinkedTab(std::initializer_list<ClientTerminal*> terms)
    {
        int i = 0;
        for (ClientTerminal* t : terms) {
            const QString code = QStringLiteral("0000%1").arg(++i);
            c.addTerminal(code, 3, 1, "127.0.0.1", t->port(), i);
            c.fillRow(code);
        }
        c.set->FindTermKX1_Socket();
        QTRY_COMPARE(core::G().gLinkVersion.size(), i);
        QTRY_VERIFY(!core::G().gLinkVersion.contains(QString()));
        win = std::make_unique<Window>();
        win->configTab();
        QTRY_COMPARE(reads(**terms.begin()), 2);
        QTRY_VERIFY(!win->engine().jobOpen());
    }
    ConfigCase c;
    std::unique_ptr<Window> win;
};

// The requests a terminal got, by name (ASCII) or command byte in hexadecimal (byte family).
QStringList kinds(const QList<QByteArray>& received)
{
    QStringList out;
    for (const QByteArray& f : received)
        out << (f.startsWith('A') && f.size() >= 5 ? QString::number(quint8(f.at(2)), 16) : QString::fromLatin1(f.left(6)));
    return out;
}

bool allGrey(const ConfigPanel& panel)
{
    for (int n : {36, 37, 11, 12, 31, 13, 14, 15, 17, 18, 78, 39, 19, 21, 25, 30, 40, 73, 74, 20})
        if (panel.labelColour(n) != cfg::kSame)
            return false;
    return panel.labelColour(cfg::kAdvertBox) == cfg::kAdvertSame;
}

} // namespace

class TstConfigTab : public QObject {
    Q_OBJECT
private slots:
    // --- Layout ----------------------------------------------------------------------------------
    void layoutFollowsTheFamily()
    {
        ConfigCase c;
        c.addTerminal("T0001", 3, 1, "127.0.0.1", linktest::freePort());
        c.addTerminal("T0002", 0, 1, "127.0.0.1", linktest::freePort());
        c.addTerminal("T0003", 4, 1, "127.0.0.1", linktest::freePort());
        Window win;
        win.configTab();
        const QStringList byteOnly{"txtServerIP", "txtServerPortTerm", "txtIP(2)", "chkDHCPTerm", "txt광고(1)",
                                   "chk광고Term", "cbo시간위치", "txt시간보정Term", "cbo주장치", "chk근태연동Term",
                                   "txtModeTime", "chkMenu(9)", "chkMenuTerm(0)", "txtBackLight", "chk아이콘한글Term"};
        const QStringList asciiOnly{"txtCurrMode", "txtCurrModeTerm", "optSig(0)", "optReadTypeTerm(1)", "optReadTime(2)",
                                    "OptCardRead(0)", "OptAlarmTerm(2)"};
        auto layoutIs = [&](bool byte) {
            for (const QString& n : byteOnly)
                QVERIFY2(win.shown(n) == byte, qPrintable(n));
            for (const QString& n : asciiOnly)
                QVERIFY2(win.shown(n) == !byte, qPrintable(n));
            for (const char* list : {"cboR1Type", "cboR2TypeTerm"})
                QCOMPARE(win.find<QComboBox>(list)->count(), byte ? 3 : 6);
            QCOMPARE(win.panel().label(31)->text(), QString(byte ? "시스템 볼륨" : "신호수신속도"));
            QCOMPARE(win.panel().label(14)->text(), QString(byte ? "Server IP" : "출입통제신호"));
            QCOMPARE(win.find<QRadioButton>("optNANDTerm(0)")->text(), QString(byte ? "누적" : "저장함"));
            QCOMPARE(win.find<QRadioButton>("optNAND(1)")->text(), QString(byte ? "자동정리" : "저장안함"));
            QCOMPARE(win.config().ModelText(), QString(byte ? "KX1" : ""));
            const auto* limits = qobject_cast<const QIntValidator*>(win.find<QLineEdit>("TDBNTxDelayTime")->validator());
            QCOMPARE(limits->top(), byte ? 100 : 9);
            QCOMPARE(win.panel().command(2)->isVisibleTo(&win.panel()), !byte); // "PG진입"
        };
        layoutIs(true);
        win.w->termCombo(1)->setCurrentIndex(1);
        layoutIs(false);
        win.w->termCombo(1)->setCurrentIndex(2); // a KDR-610 is laid out as a KX1
        for (const QString& n : byteOnly)
            QVERIFY2(win.shown(n), qPrintable(n));
        QCOMPARE(win.config().ModelText(), QString("KDR-610"));
        QCOMPARE(win.find<QComboBox>("cboR1Type")->count(), 3);
    }

    // --- Commands ----------------------------------------------------------------------------------
    // A looking operator is refused on every button before any question.
    void gradeTwoIsRefusedEverywhere()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Window win;
        win.enterIdle(c.prompt);
        core::G().gOperatorGrade = QStringLiteral("2");
        for (int i = 0; i < 5; ++i) {
            c.prompt.clear();
            win.press(i);
            QCOMPARE(texts(c.prompt), QStringList{"권한제한: 사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."});
        }
    }

    // Space or Enter on a focused button changes its look and runs nothing.
    void keysRunNoCommand()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Window win;
        win.enterIdle(c.prompt);
        QPushButton* b = win.panel().command(4);
        for (int key : {int(Qt::Key_Space), int(Qt::Key_Return)}) {
            QTest::keyPress(b, Qt::Key(key));
            QVERIFY(b->font().bold());
            QTest::keyRelease(b, Qt::Key(key));
        }
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void releaseMustBeLeftAndInside_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("runs");
        QTest::newRow("x = width") << -1 << 1 << true;
        QTest::newRow("x = 0") << 0 << 1 << true;
        QTest::newRow("x < 0") << -2 << 1 << false;
        QTest::newRow("x > width") << -3 << 1 << false;
        QTest::newRow("right button") << 3 << 2 << false;
    }
    void releaseMustBeLeftAndInside()
    {
        QFETCH(int, x);
        QFETCH(int, button);
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Window win;
        win.enterIdle(c.prompt);
        const int width = win.panel().command(4)->width();
        win.press(4, x == -1 ? width : x == -2 ? -1 : x == -3 ? width + 1 : x, button);
        QTEST(!c.prompt.asked.isEmpty(), "runs");
        if (!c.prompt.asked.isEmpty()) {
            // The title is the terminal code and the place, their blanks trimmed.
            QCOMPARE(c.prompt.lastTitle(), QString("T0001/본관"));
            QCOMPARE(c.prompt.lastText(), QString("변경된 단말기환경 정보를 저장하시겠습니까?"));
        }
    }

    // At site 00543 the send and the clock set clear the signal request and start the watch (not
    // in the register window of site 00516, which has no such step).
    void siteStepOnSendAndClockOnly_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("step");
        QTest::newRow("내보내기") << 0 << "frm사용자등록2" << true;
        QTest::newRow("불러오기") << 1 << "frm사용자등록2" << false;
        QTest::newRow("시간설정") << 3 << "frm사용자등록2" << true;
        QTest::newRow("저장") << 4 << "frm사용자등록2" << false;
        QTest::newRow("내보내기, frm사용자등록3") << 0 << "frm사용자등록3" << false;
        QTest::newRow("시간설정, frm사용자등록3") << 3 << "frm사용자등록3" << false;
    }
    void siteStepOnSendAndClockOnly()
    {
        QFETCH(int, index);
        QFETCH(QString, window);
        ConfigCase c("00543");
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Window win(window);
        win.enterIdle(c.prompt);
        core::G().gSignalRequest = true;
        c.prompt.answer(PromptAnswer::Yes);
        win.press(index);
        QTEST(!core::G().gSignalRequest, "step");
        QTEST(win.engine().tmr00543.isActive(), "step");
    }

    void sendDiscardsUnsavedEdits()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        c.fillRow("T0001");
        Window win;
        win.enterIdle(c.prompt);
        win.find<QLineEdit>("txtCompCode")->setText("77");
        c.prompt.answer(PromptAnswer::Yes);
        win.press(0);
        QCOMPARE(win.find<QLineEdit>("txtCompCode")->text(), QString("1"));
        QCOMPARE(win.engine().mJobName, QString("환경쓰기"));
        QVERIFY(win.engine().jobOpen());
        QCOMPARE(c.logLines("내보내기||단말기 환경설정").size(), 1);
    }

    // A send without a settings row, or a byte-family send before this terminal's block was
    // read, and a keep before any read, start nothing.
    void refusedCommands_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::newRow("send, no row") << 0 << false << 0 << links::kNoTerminalTitle + ": " + links::kNoTerminalText;
        QTest::newRow("send, KX1 not read") << 3 << true << 0 << cfgtext::kSendTitle + ": " + cfgtext::kNotRead;
        QTest::newRow("keep, not read") << 3 << true << 1 << "T0001/본관: " + cfgtext::kNotRead;
        QTest::newRow("keep, ASCII not read") << 0 << true << 1 << "T0001/본관: " + cfgtext::kNotRead;
    }
    void refusedCommands()
    {
        QFETCH(int, kind);
        QFETCH(bool, row);
        QFETCH(int, index);
        ConfigCase c;
        c.addTerminal("T0001", kind, 1, "127.0.0.1", linktest::freePort());
        c.fillRow("T0001");
        if (!row)
            c.exec("DELETE FROM 단말기환경");
        Window win;
        win.enterIdle(c.prompt);
        const QVariant before = column("T0001", "관리자2");
        c.prompt.answer(PromptAnswer::Yes);
        win.press(index);
        QFETCH(QString, message);
        QCOMPARE(texts(c.prompt).value(1), message);
        QCOMPARE(texts(c.prompt).size(), 2);
        QVERIFY(!win.engine().jobOpen());
        QCOMPARE(column("T0001", "관리자2"), before);
        QVERIFY(c.logLines("||단말기 환경설정").isEmpty());
    }

    // --- Exchanges ------------------------------------------------------------------------------------
    // The tab reads the block and the clock of a KX1, shows the block beside the stored row, and a
    // send puts the stored row's block into the terminal, which the re-read then shows the same.
    void byteFamilyReadSendAndReRead()
    {
        ConfigCase c;
        ClientTerminal t(1);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port());
        c.fillRow("T0001");
        t.sim.terminal().byteConfigBlock() = proto::Bytes(400, 0x00);
        t.sim.terminal().byteConfigBlock()[300] = 0x5A; // a byte the PC does not manage
        Window win;
        win.configTab();
        QTRY_COMPARE(t.received().size(), 2);
        QCOMPARE(t.received().at(0), hex("41 01 61 2B 65"));
        QCOMPARE(t.received().at(1), hex("41 01 63 69 45"));
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(win.find<QLineEdit>("txtDeviceIDTerm")->text(), QString("000"));
        QCOMPARE(win.panel().labelColour(11), cfg::kDifferent); // company code 1 against 0
        QCOMPARE(win.config().termCfgCode(), QString("T0001"));
        QVERIFY(win.w->clockText()->text().startsWith("20"));
        QVERIFY(win.config().tmrTermTimer.isActive());

        c.prompt.answer(PromptAnswer::Yes);
        win.press(0);
        QTRY_COMPARE(t.received().size(), 5);
        const QByteArray sent = t.received().at(2);
        QCOMPARE(sent.size(), 405);
        QCOMPARE(sent.left(3), hex("41 01 62"));
        const auto stored = cfg::readSettingsRow("T0001");
        proto::Bytes base(400, 0x00);
        base[300] = 0x5A;
        const auto expected = proto::ByteConfigBlock::build(cfg::byteSettingsRow(*stored), base);
        QCOMPARE(sent.mid(3, 400), QByteArray(reinterpret_cast<const char*>(expected.bytes.data()), 400));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(t.sim.terminal().byteConfigBlock().data()), 400), sent.mid(3, 400));
        QCOMPARE(t.received().at(3), hex("41 01 61 2B 65"));
        QTRY_VERIFY(!win.engine().jobOpen());
        QVERIFY(allGrey(win.panel()));
        QCOMPARE(c.logLines("Comm Config Write OK").size(), 1);
    }

    // A terminal that refuses the block: the failure is shown and nothing is read again.
    void byteFamilyRefusedWrite()
    {
        ConfigCase c;
        ClientTerminal t(1);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port());
        c.fillRow("T0001");
        t.sim.terminal().refuseConfigWrite = true;
        Window win;
        win.configTab();
        QTRY_COMPARE(t.received().size(), 2);
        QTRY_VERIFY(!win.engine().jobOpen());
        c.prompt.answer(PromptAnswer::Yes);
        win.press(0);
        QTRY_COMPARE(win.engine().display.ctTextMsg, QString(" 단말기 환경자료 설정실패"));
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(t.received().size(), 3);
        QCOMPARE(c.logLines("Comm Config Write Fail [0]").size(), 1);
    }

    // Three KX1 terminals on the main window's persistent links, the tab on the second (the
    // registration tab's terminal still the first). A send of the settings or of the clock that
    // gets a broken answer, or none, is shown as failed; the tab stays on the second terminal and
    // nothing more is asked of any terminal.
    void byteFamilyFailedWriteStaysOnItsTerminal_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("message");
        const QString settings(" 단말기 환경자료 설정실패");
        const QString clock(" 단말기 시간설정 실패");
        QTest::newRow("내보내기, an answer with a bad CRC") << 0 << false << hex("41 02 62") << settings;
        QTest::newRow("내보내기, no answer") << 0 << true << hex("41 02 62") << QString();
        QTest::newRow("시간설정, an answer with a bad CRC") << 3 << false << hex("41 02 64") << clock;
        QTest::newRow("시간설정, no answer") << 3 << true << hex("41 02 64") << QString();
    }
    void byteFamilyFailedWriteStaysOnItsTerminal()
    {
        QFETCH(int, index);
        QFETCH(bool, silent);
        QFETCH(QByteArray, head);
        QFETCH(QString, message);
        ClientTerminal t1(1), t2(2), t3(3);
        LinkedTab tab({&t1, &t2, &t3});
        if (QTest::currentTestFailed())
            return;
        ConfigCase& c = tab.c;
        const Window& win = *tab.win;
        win.w->termCombo(1)->setCurrentIndex(1);
        QTRY_COMPARE(reads(t2), 2);
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(win.config().termCfgCode(), QString("00002"));
        QCOMPARE(win.w->termCode(0), QString("00001"));

        termsim::Faults fault;
        fault.silent = silent;
        fault.corruptCrc = !silent;
        t2.sim.terminal().scriptFaults(fault);
        c.prompt.clear();
        c.prompt.answer(PromptAnswer::Yes);
        win.press(index);
        QTRY_COMPARE(t2.received().last().left(3), head);
        if (silent) {
            // Nothing comes: the connection watch ends the job with its box.
            QVERIFY(win.engine().tmrConnCheck.isActive());
            QCOMPARE(win.engine().tmrConnCheck.interval(), 5000);
            QTest::qWait(300);
            QVERIFY(win.engine().jobOpen());
            win.engine().tmrConnCheck_Timer();
            QCOMPARE(texts(c.prompt).last(),
                     QString("연결실패: 통신 연결에 실패하였습니다. 단말기정보 및 통신선로를 점검하시기 바랍니다."));
        } else {
            QTRY_COMPARE(win.engine().display.ctTextMsg, message);
            QCOMPARE(win.w->messageText()->text(), message);
            QCOMPARE(c.logLines("CRC Fail").size(), 1);
            QCOMPARE(c.prompt.asked.size(), 1); // the question alone
        }
        QVERIFY(!win.engine().jobOpen());
        QVERIFY(!win.w->findChild<QWidget*>("picConnCfg")->isVisibleTo(win.w.get()));
        // No terminal is asked anything more; the tab is still on the second.
        QTest::qWait(300);
        QCOMPARE(reads(t1), 2);
        QCOMPARE(reads(t2), 2);
        QCOMPARE(reads(t3), 0);
        QVERIFY(c.logLines("Comm Config Write OK").isEmpty());
        QVERIFY(c.logLines("Comm Time Write").isEmpty());
        QCOMPARE(win.w->termCombo(1)->currentIndex(), 1);
        QCOMPARE(win.w->termCode(1), QString("00002"));
        QCOMPARE(core::GetField(win.w->lastJob().termInfo, 1).trimmed(), QString("00002"));
        QCOMPARE(win.config().termCfgCode(), QString("00002"));
    }

    // A terminal that answers the link but leaves one request of the tab's job unanswered (or
    // answers it with a broken frame): the reply watch, the link's time-out, ends the job whole
    // with "통신실패" and the request's failure on the message line; the buttons work again.
    void anUnansweredRequestEndsTheJob_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("serial");
        QTest::addColumn<int>("index"); // the command; -1: the read of the tab itself
        QTest::addColumn<QString>("silent");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("message");
        const QString read("통신오류 읽기작업을 다시 수행하십시오.");
        const QString settings(" 단말기 환경자료 설정실패");
        const QString clock(" 단말기 시간설정 실패");
        QTest::newRow("TRM, the tab's read, CFG_RD") << 0 << false << -1 << "CFG_RD" << false << read;
        QTest::newRow("TRM, the tab's read, RTC_RD") << 0 << false << -1 << "RTC_RD" << false << read;
        QTest::newRow("TRM on RS-232, the tab's read, CFG_RD") << 0 << true << -1 << "CFG_RD" << false << read;
        QTest::newRow("TRM, 내보내기, CFG_WR") << 0 << false << 0 << "CFG_WR" << false << settings;
        QTest::newRow("TRM, 내보내기, CFG_WR answered broken") << 0 << false << 0 << "CFG_WR" << true << settings;
        QTest::newRow("TRM, 내보내기, the read after it") << 0 << false << 0 << "CFG_RD" << false << read;
        QTest::newRow("TRM, 시간설정, RTC_WR") << 0 << false << 3 << "RTC_WR" << false << clock;
        QTest::newRow("TRM, 시간설정, the clock read after it") << 0 << false << 3 << "RTC_RD" << false << read;
        QTest::newRow("KX1, the tab's read, the clock after the block") << 3 << false << -1 << "63" << false << read;
        QTest::newRow("KX1, 시간설정, the clock read after it") << 3 << false << 3 << "63" << false << read;
    }
    void anUnansweredRequestEndsTheJob()
    {
        QFETCH(int, kind);
        QFETCH(bool, serial);
        QFETCH(int, index);
        QFETCH(QString, silent);
        QFETCH(bool, broken);
        QFETCH(QString, message);
        const auto family = kind == 3 ? termsim::Family::Byte : termsim::Family::Ascii;
        ConfigCase c;
        ClientTerminal net(1, family);
        SerialTerminal pty;
        termsim::SimulatedTerminal* sim = &net.sim;
        if (serial) {
            QVERIFY(pty.start(3, 1, family));
            sim = pty.sim.get();
            c.addTerminal("T0001", kind, 0, " ", 0, 1, 3);
        } else {
            c.addTerminal("T0001", kind, 1, "127.0.0.1", net.port());
        }
        const auto received = [&] { return serial ? pty.received() : net.received(); };
        c.fillRow("T0001");
        termsim::Terminal& t = sim->terminal();
        const auto fault = [&] {
            if (!broken) {
                t.silentTo().insert(silent.toStdString());
                return;
            }
            termsim::Faults bad;
            bad.corruptCrc = true;
            t.scriptFaults({}); // NET_ON
            t.scriptFaults(bad);
        };
        Window win;
        int before = 0;
        if (index < 0) {
            fault();
            win.configTab();
        } else {
            win.configTab();
            QTRY_VERIFY_WITH_TIMEOUT(win.config().tmrTermTimer.isActive(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!win.engine().jobOpen(), 10000);
            before = int(kinds(received()).count(silent));
            fault();
            c.prompt.clear();
            c.prompt.answer(PromptAnswer::Yes);
            win.press(index);
        }
        QTRY_VERIFY_WITH_TIMEOUT(kinds(received()).count(silent) > before, 10000);
        QVERIFY(win.engine().tmrReplyChk.isActive());
        QCOMPARE(win.engine().tmrReplyChk.interval(), serial ? 3000 : 5000);
        // Nothing answers: the job waits, its bar shown, until the watch falls due.
        QTest::qWait(300);
        QVERIFY(win.engine().jobOpen());
        QVERIFY(win.engine().display.cfgBarShown);
        const int asked = int(c.prompt.asked.size());
        win.engine().tmrReplyChk.stop();
        win.engine().tmrReplyChk_Timer();
        QCOMPARE(c.prompt.asked.size(), asked + 1);
        QCOMPARE(texts(c.prompt).last(), QString("통신실패: 통신중 오류가 발생하였습니다. 다시 작업을 수행하십시오."));
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(win.engine().display.ctTextMsg, message);
        QCOMPARE(win.w->messageText()->text(), message);
        // Ended whole: no job, no timer of it, no bar; the tab takes a command again.
        QVERIFY(!win.engine().jobOpen());
        QCOMPARE(win.engine().mJobName, QString());
        QVERIFY(!win.engine().tmrConnCheck.isActive());
        QVERIFY(!win.engine().tmrReplyChk.isActive());
        QVERIFY(!win.engine().display.cfgBarShown);
        QVERIFY(!win.w->findChild<QWidget*>("picConnCfg")->isVisibleTo(win.w.get()));
        QCOMPARE(core::G().gCurrentTask, QString());
        const int sent = int(received().size());
        c.prompt.clear();
        win.press(4);
        QCOMPARE(texts(c.prompt).value(0), QString("T0001/본관: 변경된 단말기환경 정보를 저장하시겠습니까?"));
        QTest::qWait(100);
        QCOMPARE(received().size(), sent);
    }

    // A KX1 that breaks every answer: the tab's read is asked again three times, then given up with
    // the read's failure on the message line; the tab keeps its terminal and asks nothing more.
    void byteFamilyBrokenReadsAreAskedAgainThreeTimes()
    {
        ClientTerminal t1(1), t2(2);
        LinkedTab tab({&t1, &t2});
        if (QTest::currentTestFailed())
            return;
        const Window& win = *tab.win;
        t2.sim.terminal().faults().corruptCrc = true;
        tab.c.prompt.clear();
        win.w->termCombo(1)->setCurrentIndex(1);
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(reads(t2), 4); // the read, and three times again
        QCOMPARE(tab.c.logLines("CRC Fail").size(), 4);
        QCOMPARE(win.engine().display.ctTextMsg, QString("통신오류 읽기작업을 다시 수행하십시오."));
        QCOMPARE(win.w->messageText()->text(), QString("통신오류 읽기작업을 다시 수행하십시오."));
        QVERIFY(!win.engine().display.cfgBarShown);
        QVERIFY(!win.engine().tmrConnCheck.isActive());
        QVERIFY(!links::router().anyClaim());
        QTest::qWait(300);
        QCOMPARE(reads(t2), 4);
        QCOMPARE(reads(t1), 2);
        QCOMPARE(win.w->termCode(1), QString("00002"));
        // The operator's next read counts afresh: one broken answer is asked again.
        t2.sim.terminal().faults().corruptCrc = false;
        termsim::Faults bad;
        bad.corruptCrc = true;
        t2.sim.terminal().scriptFaults(bad);
        win.w->C1Tab_ReCall();
        QTRY_VERIFY(win.config().tmrTermTimer.isActive());
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(reads(t2), 7); // the read, the read again, the clock
    }

    // A broken answer to the tab's read asks the tab's own terminal again, the second; the first
    // (the registration tab's terminal) is not asked.
    void byteFamilyBrokenReadIsAskedOfItsTerminalAgain()
    {
        ClientTerminal t1(1), t2(2);
        LinkedTab tab({&t1, &t2});
        if (QTest::currentTestFailed())
            return;
        const Window& win = *tab.win;
        termsim::Faults bad;
        bad.corruptCrc = true;
        t2.sim.terminal().scriptFaults(bad);
        win.w->termCombo(1)->setCurrentIndex(1);
        QTRY_COMPARE(reads(t2), 3); // the read, the read again, the clock
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(tab.c.logLines("CRC Fail").size(), 1);
        QCOMPARE(win.config().termCfgCode(), QString("00002"));
        QVERIFY(win.config().tmrTermTimer.isActive());
        QCOMPARE(reads(t1), 2);
        QCOMPARE(win.w->termCode(1), QString("00002"));
        QCOMPARE(win.w->termCode(0), QString("00001"));
    }

    // "불러오기" makes the read-back values the stored row, block parts included.
    void byteFamilyKeepStoresWhatTheTerminalHolds()
    {
        ConfigCase c;
        ClientTerminal t(1);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port());
        c.fillRow("T0001");
        proto::ByteSettingsRow terminalRow;
        terminalRow.기기번호 = "1";
        terminalRow.회사코드 = "300";
        terminalRow.회사명 = "Sample'Co";
        terminalRow.LAN = "0A00A8C07C24";
        terminalRow.관리자1 = "CAFE0001";
        const auto block = proto::ByteConfigBlock::build(terminalRow).bytes;
        t.sim.terminal().byteConfigBlock() = proto::Bytes(block.begin(), block.end());
        Window win;
        win.configTab();
        QTRY_VERIFY(win.config().TermCfgBytes().has_value());
        QTRY_VERIFY(!win.engine().jobOpen());
        QCOMPARE(win.find<QLineEdit>("txtCompCodeTerm")->text(), QString("300"));
        c.prompt.answer(PromptAnswer::Yes);
        win.press(1);
        QCOMPARE(column("T0001", "회사코드").toInt(), 300);
        QCOMPARE(column("T0001", "관리자1").toString(), QString("CAFE0001"));
        QCOMPARE(column("T0001", "회사명").toString(), QString("Sample'Co") + QString(11, ' '));
        QVERIFY(column("T0001", "LAN").toString().startsWith("0A00A8C07C24"));
        QVERIFY(allGrey(win.panel()));
        QCOMPARE(c.logLines("불러오기||단말기 환경설정").size(), 1);
    }

    // An ASCII terminal on RS-232: the tab reads the block and the clock, and a send puts the
    // stored row's "CFG_WR" out.
    void asciiFamilyOnSerial()
    {
        ConfigCase c;
        SerialTerminal t;
        QVERIFY(t.start(3, 1, termsim::Family::Ascii));
        c.addTerminal("T0001", 0, 0, " ", 0, 1, 3);
        c.fillRow("T0001");
        Window win;
        win.configTab();
        QTRY_COMPARE_WITH_TIMEOUT(t.received().size(), 4, 10000);
        QStringList names;
        for (const QByteArray& f : t.received())
            names << QString::fromLatin1(f.left(6));
        QCOMPARE(names, QStringList({"NET_ON", "CFG_RD", "RTC_RD", "NET_XX"}));
        QTRY_VERIFY(!win.engine().jobOpen());

        c.prompt.answer(PromptAnswer::Yes);
        win.press(0);
        QTRY_COMPARE_WITH_TIMEOUT(t.received().size(), 8, 10000);
        const QByteArray write = t.received().at(5);
        QCOMPARE(write, QByteArray::fromStdString(proto::toText(
                            proto::AsciiConfigBlock::build(links::ReadTermCfgRow("T0001").row).writeFrame())));
        QCOMPARE(QString::fromLatin1(t.received().at(6).left(6)), QString("CFG_RD"));
        QTRY_VERIFY(!win.engine().jobOpen());
        QVERIFY(win.panel().labelColour(21) == cfg::kSame);
        QCOMPARE(win.panel().labelColour(13), cfg::kSame);
    }

    // "시간설정" writes the PC's clock, the terminal's clock follows and is read back.
    void clockSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("KX1") << 3 << hex("41 01 64 24 03 15 09 05 07 EF EA");
        QTest::newRow("TRM") << 0 << hex("52 54 43 5F 57 52 24 03 15 09 05 07 16 E1");
    }
    void clockSet()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, frame);
        ConfigCase c;
        ClientTerminal t(1, kind == 3 ? termsim::Family::Byte : termsim::Family::Ascii);
        c.addTerminal("T0001", kind, 1, "127.0.0.1", t.port());
        c.fillRow("T0001");
        const QDateTime at(QDate(2024, 3, 15), QTime(9, 5, 7));
        core::setClock([at] { return at; });
        t.sim.terminal().setClockSource([at] { return at; });
        Window win;
        win.configTab();
        QTRY_VERIFY(win.config().tmrTermTimer.isActive());
        QTRY_VERIFY(!win.engine().jobOpen());
        const int before = int(t.received().size());
        c.prompt.answer(PromptAnswer::Yes);
        win.press(3);
        QTRY_VERIFY(t.received().contains(frame));
        QTRY_VERIFY(!win.engine().jobOpen());
        QVERIFY(t.received().size() > before + 1);
        QCOMPARE(t.sim.terminal().now(), at);
        QVERIFY(win.w->clockText()->text().startsWith("2024-03-15 09:0"));
        core::setClock({});
    }

    // A device number that one byte cannot carry: the tab's job is refused with the reason, and
    // nothing is sent.
    void deviceNumberOutOfRangeSendsNothing()
    {
        ConfigCase c;
        ClientTerminal t(1);
        c.addTerminal("T0001", 3, 1, "127.0.0.1", t.port(), 300);
        Window win;
        win.configTab();
        QCOMPARE(c.prompt.lastTitle(), QString("작업불가"));
        QVERIFY(!win.engine().jobOpen());
        win.config().User_CommCfgRead();
        win.config().User_CommTimeRead();
        QTest::qWait(100);
        QCOMPARE(t.received().size(), 0);
    }

    // 기기번호 on the tab follows the frames' rule: a stored number beyond it is shown as it is, and
    // "저장" never stores a number outside 0-255; it says why, as the terminal register does.
    void deviceNumberBeyondTheFramesIsNotStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("typed"); // empty: the box as shown
        QTest::addColumn<bool>("saved");
        QTest::newRow("TRM, a stored 300 as it is") << 0 << 300 << "" << false;
        QTest::newRow("TRM, 256 typed") << 0 << 1 << "256" << false;
        QTest::newRow("TRM, -1 typed") << 0 << 1 << "-1" << false;
        QTest::newRow("KX1, 300 typed") << 3 << 1 << "300" << false;
        QTest::newRow("TRM, 255 typed") << 0 << 300 << "255" << true;
        QTest::newRow("KX1, 0 typed") << 3 << 1 << "0" << true;
    }
    void deviceNumberBeyondTheFramesIsNotStored()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        ConfigCase c;
        c.addTerminal("T0001", kind, 1, "127.0.0.1", linktest::freePort(), stored);
        c.fillRow("T0001");
        Window win;
        win.enterIdle(c.prompt);
        QLineEdit* box = win.find<QLineEdit>("txtDeviceID");
        QCOMPARE(box->text(), QString::number(stored));
        if (!typed.isEmpty())
            box->setText(typed);
        c.prompt.answer(PromptAnswer::Yes);
        win.press(4);
        if (saved) {
            QCOMPARE(texts(c.prompt).size(), 1); // the question alone
            QCOMPARE(column("T0001", "기기번호").toString(), typed);
        } else {
            QCOMPARE(texts(c.prompt).value(1), QString("입력 정보확인: 기기번호는 0부터 255까지만 사용할 수 있습니다."));
            QCOMPARE(c.prompt.asked.value(1).icon, core::PromptIcon::Critical);
            QCOMPARE(column("T0001", "기기번호").toInt(), stored);
            QCOMPARE(column("T0001", "관리자2").toString(), QString("12345678")); // nothing else stored either
        }
    }

    // The clock runs by one second a tick; a clock that is no date stops it with a message.
    void clockTickStopsOnABadClock()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", linktest::freePort());
        Window win;
        win.engine().display.ctTextRTC = "2024-02-28 23:59:59";
        win.config().startTermClock();
        win.config().tmrTermTimer_Timer();
        QCOMPARE(win.w->clockText()->text(), QString("2024-02-29 00:00:00"));
        win.engine().display.ctTextRTC = "2024-13-01 00:00:00";
        emit win.engine().changed();
        win.config().tmrTermTimer_Timer();
        QVERIFY(!win.config().tmrTermTimer.isActive());
        QCOMPARE(texts(c.prompt), QStringList{cfgtext::kBadClockTitle + ": " + cfgtext::kBadClock});
        QCOMPARE(win.w->clockText()->text(), QString("2024-13-01 00:00:00"));
    }
};

QTEST_MAIN(TstConfigTab)
#include "tst_configtab.moc"
