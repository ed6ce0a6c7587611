// The user registration window frm사용자등록2 bound to its logic: opening modes and the tab
// switch with the jobs it asks of the tabs' parts, the terminal combos, the claims it releases,
// captions, the card box, the list's sorts, the editor's fills, the buttons and closing.
#include "UserData.h"

#include "core/Lookups.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "fixtures/GridChecks.h"
#include "fixtures/TabWalk.h"
#include "registration/RegCommands.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "users/RegisterEngineJobs.h"
#include "users/RegisterPolicy.h"
#include "users/UserRegisterWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

using namespace users;
using core::PromptAnswer;
using usertest::UsersCase;

namespace {

// A register with codes, three terminals and a few users.
struct WindowCase : UsersCase {
    explicit WindowCase(const QString& site = QString(), const QString& edition = QStringLiteral("VORAN"))
        : UsersCase(site, edition)
    {
        // Two departments and one duty give the code combos their items, so a code outside these
        // tables, such as the "999" of editorFills, shows as the code with a bare "-".
        addDept("001", "총무부");
        addDept("002", "영업부");
        addDuty("001", "사원");
        addTerminal("T0001", "본관");
        // T0002 takes extra arguments that registrationTabEntry reads back from the started job as
        // device number 2, a frame-end interval of 100 ms and 4 frame-end ticks.
        addTerminal("T0002", "별관", 1, "10.0.0.6", 5006, 3, 2, "3");
        // T0003 is added last, so an opening mode whose terminal code matches no row falls to it,
        // as the "unknown code" row of openingModes expects.
        addTerminal("T0003", "식당", 0);
    }
    // Reads column c of every row, top to bottom, as shown text; a grid with no rows gives an
    // empty list, which the search and sort checks compare whole.
    QStringList column(const ui::ListGrid* grid, int c) const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, c);
        return out;
    }
    // Leaves a box as the operator would: the text typed, then the focus gone.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        // setText sends no key events, so the window's per-key handlers stay out of it and only
        // the focus-out handling runs on the final text.
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        // The event is delivered directly instead of moving real focus, so the box need not be
        // shown or active for the window's leave handling to run.
        QCoreApplication::sendEvent(box, &out);
    }
};

// Reads the enabled flag of one page of the window's tab widget; used where a tab switch must be
// refused.
bool tabEnabled(const UserRegisterWindow& w, int tab) { return w.tabs()->isTabEnabled(tab); }

} // namespace

// Each slot builds its own WindowCase, so the register, the recorded part calls and the prompt
// answers start fresh for every test.
class TstUserWindow : public QObject {
    Q_OBJECT
private slots:
    // --- Opening ---------------------------------------------------------------------------------

    void openingModes_data()
    {
        // The mode is written to gRegOpenMode before the window is built, because the window reads
        // it only while it is constructed.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("tab");
        // One character per tab, 0 to 2, with "1" meaning that tab can be chosen; "110" leaves tab
        // 2 disabled.
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("term0");
        QTest::addColumn<QString>("term1");
        QTest::addColumn<QString>("caption");
        // Only the CommOpen calls recorded by the test parts are compared, so the job's name and
        // terminal code name the work started on opening.
        QTest::addColumn<QStringList>("jobs");
        // Mode "2" plus a terminal code opens tab 1 with both combos on that terminal and starts
        // the version-check job for it.
        QTest::newRow("2") << "2T0002" << 1 << "110" << "T0002" << "T0002" << "카드사용자 및 사용자등록 작업"
                           << QStringList{"CommOpen 버전확인 T0002"};
        // Mode "3" opens tab 2 alone; combo 0 keeps the first terminal while combo 1 takes the
        // named one, and the settings-read job starts.
        QTest::newRow("3") << "3T0002" << 2 << "001" << "T0001" << "T0002" << "단말기 환경설정 작업"
                           << QStringList{"CommOpen 환경읽기 T0002"};
        // "A" opens tab 0 with tab 2 disabled and starts no job.
        QTest::newRow("A") << "A" << 0 << "110" << "T0001" << "T0001" << "카드사용자 및 사용자등록 작업" << QStringList{};
        // Modes "0", "1" and an empty mode all open tab 0 with every tab enabled, both combos on
        // the first terminal and no job.
        QTest::newRow("0") << "0" << 0 << "111" << "T0001" << "T0001" << "카드사용자 및 단말기 환경설정" << QStringList{};
        QTest::newRow("1") << "1" << 0 << "111" << "T0001" << "T0001" << "카드사용자 및 단말기 환경설정" << QStringList{};
        QTest::newRow("empty") << "" << 0 << "111" << "T0001" << "T0001" << "카드사용자 및 단말기 환경설정" << QStringList{};
        // A code matching no terminal still opens tab 1, with both combos and the job on the last
        // terminal, T0003.
        QTest::newRow("unknown code: the last terminal") << "2ZZZZZ" << 1 << "110" << "T0003" << "T0003"
                                                         << "카드사용자 및 사용자등록 작업" << QStringList{"CommOpen 버전확인 T0003"};
    }
    // Each data row is one fresh register and one fresh window, so the rows cannot leak calls or
    // claims into each other.
    void openingModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, enabled);
        WindowCase c;
        core::G().gRegOpenMode = mode;
        UserRegisterWindow w;
        QTEST(w.tabs()->currentIndex(), "tab");
        // enabled[t] is one character of the three-character string; t runs over the three tabs
        // the data describes.
        for (int t = 0; t < 3; ++t)
            QCOMPARE(tabEnabled(w, t), enabled[t] == QLatin1Char('1'));
        QTEST(w.termCode(0), "term0");
        QTEST(w.termCode(1), "term1");
        QTEST(w.windowTitle(), "caption");
        QStringList jobs;
        for (const QString& call : c.parts.calls)
            if (call.startsWith("CommOpen"))
                jobs << call;
        QTEST(jobs, "jobs");
        // The object name does not depend on the mode; it is the name ShowChildForm looks the
        // window up by.
        QCOMPARE(w.objectName(), kRegisterWindowName);
    }

    // Opening on tab 1 must reload the tab for the terminal before its job starts, and tab 2 stays
    // unreachable.
    void registrationTabEntry()
    {
        WindowCase c;
        core::G().gRegOpenMode = "2T0002";
        UserRegisterWindow w;
        // The tab's reload, then the version check for the terminal, the frame end by 신호처리시간 "3".
        QCOMPARE(c.parts.calls.mid(c.parts.calls.indexOf("reset")),
                 QStringList({"reset", "RegListView T0002", "stopTermClock", "CommOpen 버전확인 T0002"}));
        // last() is the most recently started job, the version check started by the tab entry.
        const JobStart& job = c.parts.jobs.last();
        QCOMPARE(job.deviceNo, 2);
        QCOMPARE(job.frameEndIntervalMs, 100);
        QCOMPARE(job.frameEndTicks, 4);
        QCOMPARE(job.termInfo, core::GetTermInfo("T0002"));
        // The version label shows its checking text until the job reports back.
        QCOMPARE(w.versionText()->text(), QString("Version Checking..."));
        // Tab 2 cannot be chosen.
        w.tabs()->setCurrentIndex(2);
        QVERIFY(!tabEnabled(w, 2));
    }

    // ShowChildForm creates the window on the first call and, while it exists, returns the same
    // widget on later calls without applying the new opening mode.
    void anOpenWindowIsOnlyRaised()
    {
        WindowCase c;
        core::G().gRegOpenMode = "A";
        QWidget* first = core::ShowChildForm(kRegisterWindowName);
        QVERIFY(first);
        auto* w = qobject_cast<UserRegisterWindow*>(first);
        QVERIFY(w);
        // Calls from the first opening are dropped so the second call can be shown to add none.
        c.parts.calls.clear();
        core::G().gRegOpenMode = "2T0002";
        // Mode "2T0002" would open tab 1 and start a job, yet the raised window stays on tab 0
        // with tab 2 disabled and nothing is called.
        QCOMPARE(core::ShowChildForm(kRegisterWindowName), first);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QVERIFY(!tabEnabled(*w, 2));
        QVERIFY(c.parts.calls.isEmpty());
        // ShowChildForm's window is not parented to this scope, so the test deletes it itself.
        delete first;
    }

    void termCombosFollowTheOperator()
    {
        WindowCase c;
        UserRegisterWindow w;
        // One combo item per terminal of the case; the first is T0001, whose address text comes
        // from addTerminal's defaults.
        QCOMPARE(w.termCombo(0)->count(), 3);
        QVERIFY(w.termCombo(0)->itemText(0).startsWith("T0001 본관"));
        QVERIFY(w.termCombo(0)->itemText(0).endsWith(" TCP/IP [10.0.0.5 / 5005]"));

        // The tab switch happens before the clear, so only the calls caused by the combo change
        // are compared.
        w.tabs()->setCurrentIndex(1);
        c.parts.calls.clear();
        // Another terminal on tab 1: the tab is loaded again for it, cboTerm 1 is not asked.
        w.termCombo(0)->setCurrentIndex(2);
        QVERIFY(c.parts.calls.contains("RegListView T0003"));
        QCOMPARE(c.parts.calls.filter("CommOpen"), QStringList{"CommOpen 버전확인 T0003"});
        // Combo 1 belongs to tab 2 and is not synced while tab 1 is current.
        QCOMPARE(w.termCode(1), QString("T0001"));
        // Tab 2 then shows the terminal chosen on tab 1 before its view is loaded; one job.
        c.parts.calls.clear();
        // Entering tab 2 copies combo 0's terminal into combo 1 first, so the configuration view
        // and its settings-read job both use T0003, once each.
        w.tabs()->setCurrentIndex(2);
        QCOMPARE(w.termCode(1), QString("T0003"));
        QCOMPARE(c.parts.calls.filter("CfgView"), QStringList{"CfgView T0003"});
        QCOMPARE(c.parts.calls.filter("CommOpen"), QStringList{"CommOpen 환경읽기 T0003"});
        // The clock label shows its checking text while the settings-read job is pending.
        QCOMPARE(w.clockText()->text(), QString("Date/Time Checking..."));
        // The combos' hint.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(w.termCombo(1), &in);
        QCOMPARE(w.jobText()->text(), QString(" 단말기를 선택합니다."));
    }

    // Leaving tab 1 must end the tab's job and release only the claims made under this window's
    // owner names.
    void tabSwitchReleasesOnlyThisWindowsClaims()
    {
        WindowCase c;
        // The window is on the heap so it can be deleted while the second window is still alive.
        auto* w = new UserRegisterWindow;
        w->tabs()->setCurrentIndex(1);
        // claim returns true when the terminal was free; T0002 is taken under another owner name
        // so the release can be shown to skip it.
        QVERIFY(links::router().claim(w->jobOwner(), "T0001"));
        QVERIFY(links::router().claim("frmEvent", "T0002"));
        c.parts.calls.clear();
        w->tabs()->setCurrentIndex(0);
        // The job is ended before anything else the tab switch does.
        QCOMPARE(c.parts.calls.first(), QString("endJob"));
        QCOMPARE(links::router().ownerOf("T0001"), QString());
        QCOMPARE(links::router().ownerOf("T0002"), QString("frmEvent"));
        // After the release, the current task reads the owner that still holds a claim.
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));

        // A second window of the class claims under a name of its own; the end of the first
        // releases only its own.
        UserRegisterWindow other;
        // Two windows of the class must not share an owner name, or ending one would free the
        // other's terminal.
        QVERIFY(other.jobOwner() != w->jobOwner());
        QVERIFY(links::router().claim(other.jobOwner(), "T0003"));
        // The card-check owner is a second name of the same window, and its claim is released with
        // the job owner's when the window goes.
        QVERIFY(links::router().claim(w->cardCheckOwner(), "T0001"));
        // The destructor releases T0001, claimed under the card-check name, but leaves T0003 of
        // the other window and T0002 of frmEvent claimed.
        delete w;
        QCOMPARE(links::router().ownerOf("T0001"), QString());
        QCOMPARE(links::router().ownerOf("T0003"), other.jobOwner());
        QCOMPARE(links::router().ownerOf("T0002"), QString("frmEvent"));
    }

    // Runs the tab's job on the program's real engine against a local TCP server standing in for a
    // terminal.
    void theTabsJobsRunOnTheRegistrationEngine()
    {
        WindowCase c;
        // An empty factory makes the window build its own EngineJobs instead of the recording test
        // parts.
        users::setRegisterJobsFactory({}); // the program's own parts
        QTcpServer terminal;
        // Port 0 lets the system choose a free port, which is then written into the terminal row
        // T0009.
        QVERIFY(terminal.listen(QHostAddress::LocalHost, 0));
        c.addTerminal("T0009", "시험", 1, "127.0.0.1", terminal.serverPort(), 0, 1, "0");
        core::G().gRegOpenMode = "2T0009";
        UserRegisterWindow w;
        // dynamic_cast fails when the window still uses the test parts, so this check confirms the
        // factory reset took effect.
        auto* jobs = dynamic_cast<EngineJobs*>(w.jobs());
        QVERIFY(jobs);
        RegEngine& engine = jobs->engine();
        QCOMPARE(engine.mJobName, QString("버전확인"));
        QCOMPARE(engine.mTermInfo, core::GetTermInfo("T0009"));
        // The device number and receive-end ticks come from the arguments given to addTerminal for
        // T0009.
        QCOMPARE(engine.mDeviceNo, 1);
        QCOMPARE(engine.mRcvEndTicks, 1);
        QVERIFY(engine.jobOpen());
        QCOMPARE(w.messageText()->text(), regtext::kPreparing);
        // The connecting bar is shown while the job prepares; the tab lock below reads its
        // visibility.
        QVERIFY(!w.connectingBar()->isHidden());
        // The job's own socket reaches the terminal, and NET_ON goes out at the connect tick.
        QVERIFY(terminal.waitForNewConnection(5000));
        QTcpSocket* peer = terminal.nextPendingConnection();
        // QTRY_VERIFY polls with the event loop running, so the engine's socket can finish
        // connecting.
        QTRY_VERIFY(engine.link().isUp());
        // The connect-check timer slot is called directly, so the test need not wait for the timer
        // interval.
        engine.tmrConnChk_Timer();
        // NET_ON is sent when the connect-check tick runs; the test waits for at least 9 bytes
        // before checking the start of the data.
        QTRY_VERIFY(peer->bytesAvailable() >= 9);
        QVERIFY(peer->readAll().startsWith("NET_ON"));
        // While the bar shows the tabs are locked; once the job has ended tab 0 can be chosen,
        // and entering it ends whatever job is left.
        w.tmrTabVisible_Timer();
        w.tabs()->setCurrentIndex(0);
        QCOMPARE(w.tabs()->currentIndex(), 1);
        // endJob hides the bar; the next tick sees it hidden and unlocks the tabs.
        engine.endJob();
        QVERIFY(w.connectingBar()->isHidden());
        w.tmrTabVisible_Timer();
        w.tabs()->setCurrentIndex(0);
        QCOMPARE(w.tabs()->currentIndex(), 0);
        // Entering tab 0 ends the job that was still open and clears its job name.
        QVERIFY(!engine.jobOpen());
        QVERIFY(engine.mJobName.isEmpty());
    }

    // SScmdRmt: a left release over a button runs its command, the right button and keys do
    // nothing; the pointer over a button shows its hint.
    void registrationButtons()
    {
        WindowCase c;
        UserRegisterWindow w;
        // The window is shown so mouse events reach the button array.
        w.show();
        QVERIFY(w.regButtons());
        QCOMPARE(w.regButtons()->indexes(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        ui::CommandButton* b = w.regButtons()->button(8);
        c.parts.calls.clear();
        // Right clicks and key presses on a command button record nothing; only a left release
        // runs the command.
        QTest::mouseClick(b, Qt::RightButton);
        QTest::keyClick(b, Qt::Key_Space);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(c.parts.calls, QStringList());
        QTest::mouseClick(b, Qt::LeftButton);
        // A left release on button 8 runs the command as "SScmdRmt 8".
        QCOMPARE(c.parts.calls, QStringList{"SScmdRmt 8"});
        // Enter sets the button's hint in the job label and Leave clears it again.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w.regButtons()->button(2), &enter);
        QCOMPARE(w.jobText()->text(), regcmd::hint(2));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w.regButtons()->button(2), &leave);
        QCOMPARE(w.jobText()->text(), QString());
    }

    // The program's own commands: grade "2" is refused by the command, and while the tab's
    // connection shows no button acts.
    void registrationCommandsOnTheEngine()
    {
        // Runs command 8 through the program's own command code, with the grade and the connecting
        // bar checked before the command asks anything.
        WindowCase c;
        users::setRegisterJobsFactory({});
        UserRegisterWindow w;
        w.show();
        // Grade "2" is refused inside the command, which shows the 권한제한 prompt.
        core::G().gOperatorGrade = "2";
        QTest::mouseClick(w.regButtons()->button(8), Qt::LeftButton);
        QCOMPARE(c.prompt.lastTitle(), QString("권한제한"));
        core::G().gOperatorGrade = "0";
        c.prompt.clear();
        // While the connecting bar is visible a button release does nothing and asks nothing.
        w.connectingBar()->show();
        QTest::mouseClick(w.regButtons()->button(8), Qt::LeftButton);
        QVERIFY(c.prompt.asked.isEmpty());
        w.connectingBar()->hide();
        // The answer is queued before the click; the No keeps the 카드삭제 question from going on.
        c.prompt.answer(PromptAnswer::No);
        QTest::mouseClick(w.regButtons()->button(8), Qt::LeftButton);
        QCOMPARE(c.prompt.lastTitle(), QString("카드삭제"));
    }

    void site00543ConfigurationTab()
    {
        // Site 00543 opened on tab 2: building the window clears gSignalRequest and starts the
        // site's own timer part.
        WindowCase c("00543");
        core::G().gSignalRequest = true;
        core::G().gRegOpenMode = "3T0001";
        UserRegisterWindow w;
        QVERIFY(!core::G().gSignalRequest);
        QVERIFY(c.parts.calls.contains("tmr00543"));
    }

    // The lock holds only while the connecting bar is visible, and the tick that finds it hidden
    // also stops the timer.
    void tabLock()
    {
        WindowCase c;
        UserRegisterWindow w;
        w.tabs()->setCurrentIndex(1);
        w.connectingBar()->show();
        // startTabLock starts the timer; the tick is called directly so the test does not wait 500
        // ms.
        w.startTabLock();
        w.tmrTabVisible_Timer();
        QVERIFY(w.tabsLocked());
        QCOMPARE(w.tmrTabVisible.interval(), 500);
        w.tabs()->setCurrentIndex(0);
        // A locked tab widget refuses the switch and stays on tab 1.
        QCOMPARE(w.tabs()->currentIndex(), 1);
        w.connectingBar()->hide();
        w.tmrTabVisible_Timer();
        QVERIFY(!w.tabsLocked());
        QVERIFY(!w.tmrTabVisible.isActive());
        w.tabs()->setCurrentIndex(0);
        QCOMPARE(w.tabs()->currentIndex(), 0);
    }

    // --- Captions ----------------------------------------------------------------------------------

    void captions()
    {
        {
            // Each block has its own case and window, so each site's captions are checked against
            // a fresh register.
            WindowCase c("00263");
            UserRegisterWindow w;
            // Site 00263 shows label 8 with its length, limits field 5 to 9 characters and shows
            // the retirement box.
            QCOMPARE(w.label(8)->text(), QString("사원번호(9)"));
            QVERIFY(!w.label(8)->isHidden());
            QCOMPARE(w.field(5)->maxLength(), 9);
            QVERIFY(!w.retireBox()->isHidden());
        }
        {
            // Site 00543 with edition WEX hides label 8 and the retirement box, but label 8 keeps
            // its plain caption.
            WindowCase c("00543", "WEX");
            UserRegisterWindow w;
            QCOMPARE(w.label(8)->text(), QString("사원번호"));
            QVERIFY(w.label(8)->isHidden());
            QVERIFY(w.retireBox()->isHidden());
        }
        {
            // The QELM edition renames tab 0 and uses the same caption for label 6 and list column
            // 6, and shows the door box.
            WindowCase c(QString(), "QELM");
            UserRegisterWindow w;
            QCOMPARE(w.tabs()->tabText(0), QString("전체 사용자"));
            QCOMPARE(w.label(6)->text(), QString("입사일자"));
            QCOMPARE(w.list()->gridModel()->headerData(6, Qt::Horizontal).toString(), QString("입사일자"));
            QVERIFY(!w.doorBox()->isHidden());
        }
        {
            // Site 00314 renames label 2, hides the gender panel and puts field 1 right after
            // field 0 in the focus chain.
            WindowCase c("00314");
            UserRegisterWindow w;
            QCOMPARE(w.label(2)->text(), QString("학    번"));
            QVERIFY(w.genderPanel()->isHidden());
            QCOMPARE(w.field(0)->nextInFocusChain(), w.field(1));
        }
    }

    void fingerButtons_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("scanner");
        QTest::addColumn<QString>("shown"); // buttons 7, 8, 9
        // scanner is written to gFingerScanner; "shown" has one character per button 7, 8 and 9.
        QTest::newRow("no scanner") << "" << 0 << "000";
        QTest::newRow("Suprema") << "" << 1 << "110";
        QTest::newRow("Digent at 00516") << "00516" << 2 << "111";
        // At site 00516 without a scanner only button 9 shows, while scanner 2 there shows all
        // three.
        QTest::newRow("00516 without scanner") << "00516" << 0 << "001";
    }
    void fingerButtons()
    {
        QFETCH(QString, site);
        QFETCH(int, scanner);
        QFETCH(QString, shown);
        WindowCase c(site);
        // The scanner setting is written before the window is built, since the buttons' visibility
        // is decided while building.
        core::G().gFingerScanner = scanner;
        UserRegisterWindow w;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(!w.buttons()->button(7 + i)->isHidden(), shown[i] == QLatin1Char('1'));
    }

    // --- List, search and editor ---------------------------------------------------------------

    // The list shows a real user's card, phones and issue date and every caption whole at the
    // grid's font: the plain list, the QELM edition's, and the bound list of site 00516.
    void listShowsItsValues_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("edition");
        QTest::newRow("VORAN") << "" << "VORAN";
        QTest::newRow("QELM") << "" << "QELM";
        QTest::newRow("00516") << "00516" << "VORAN";
    }
    void listShowsItsValues()
    {
        QFETCH(QString, site);
        QFETCH(QString, edition);
        WindowCase c(site, edition);
        // One user is added; the UPDATE then sets the issue date and mobile phone on every row,
        // which is that one user.
        c.addUser("1A2B0C3D", "한가람", "001", "001", "02-2345-6789");
        c.exec("UPDATE 사용자관리 SET 발급일자 = '2026-12-28', 휴대전화 = '010-2345-6789'");
        // Site 00516 is opened under its own window name, which gives the bound list the data row
        // names.
        UserRegisterWindow w(site == "00516" ? kSiteRegisterWindowName : kRegisterWindowName);
        QCOMPARE(w.list()->rowCount(), 1);
        // cutTexts lists the cells and captions that do not fit their width; the message shows
        // them joined when the check fails.
        QVERIFY2(fixtures::cutTexts(w.list()).isEmpty(), qPrintable(fixtures::cutTexts(w.list()).join("; ")));
    }

    // Tab goes through the editor's fields as they stand on the screen, row by row; the student
    // number layout of site 00314 keeps the order it names for its seven fields.
    void editorTabOrder_data()
    {
        // Each order names the widgets in the order successive Tab presses must reach them; the
        // 00314 row moves fields 4, 3 and the first combo ahead.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("VORAN") << "" << QStringList{"txtField(0)", "txtField(1)", "cboField(0)", "cboField(1)",
                                                     "txtField(2)", "txtField(3)", "TDBDate", "txtField(4)",
                                                     "txtField(5)", "chkOut", "txtField(6)", "chkDoor",
                                                     "chkAutoTime", "txtField(7)"};
        QTest::newRow("00314") << "00314" << QStringList{"txtField(0)", "txtField(1)", "txtField(4)", "txtField(3)",
                                                          "cboField(0)", "txtField(2)", "TDBDate", "cboField(1)",
                                                          "txtField(5)", "chkOut", "txtField(6)", "chkDoor",
                                                          "chkAutoTime", "txtField(7)"};
    }
    void editorTabOrder()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, order);
        // One user is added so the editor is filled when the walk starts.
        WindowCase c(site);
        c.addUser("00001234", "홍길동");
        UserRegisterWindow w;
        // The window must be shown and active for Tab presses to move real focus.
        QVERIFY(fixtures::showActive(&w));
        // tabWalk presses Tab and records each widget reached, to be compared with the expected
        // names.
        const QStringList reached = fixtures::tabWalk(&w, order);
        w.hide(); // the focus leaves the editor while the window is whole
        QCOMPARE(reached, order);
    }

    void searchByTheBoxes()
    {
        WindowCase c;
        c.addUser("00001234", "홍길동");
        c.addUser("12340000", "김철수");
        c.addUser("00005678", "김영희");
        UserRegisterWindow w;
        // All three users are listed and the first row is current, so the editor shows its card.
        QCOMPARE(w.list()->rowCount(), 3);
        QCOMPARE(w.list()->currentRow(), 0);
        QCOMPARE(w.field(0)->text(), QString("00001234"));
        // With "1234" typed and the focus gone, the card box is expected to read "00001234".
        WindowCase::typeInto(w.field(0), "1234");
        QCOMPARE(w.field(0)->text(), QString("00001234"));
        WindowCase::typeInto(w.field(1), " ");
        QCOMPARE(w.field(1)->text(), QString(" "));
        // Button 1 searches with the editor's boxes: the card box "00001234" and a blank name
        // leave one row.
        w.buttons()->release(1);
        QCOMPARE(c.column(w.list(), 0), QStringList{"00001234"});
        WindowCase::typeInto(w.field(0), " ");
        // A blank card and the name "김" find both users with that name, listed here by card
        // number.
        WindowCase::typeInto(w.field(1), "김");
        w.buttons()->release(1);
        QCOMPARE(c.column(w.list(), 0), QStringList({"00005678", "12340000"}));
        // Nobody found: the editor is cleared, the loaded card stays.
        WindowCase::typeInto(w.field(0), "FF");
        w.buttons()->release(1);
        QCOMPARE(w.list()->rowCount(), 0);
        QCOMPARE(w.field(0)->text(), QString(" "));
        QCOMPARE(w.loadedCardNo(), QString("00005678"));
        // Button 6 lists every user again.
        w.buttons()->release(6);
        QCOMPARE(w.list()->rowCount(), 3);
        // Leaving an empty phone box leaves a blank.
        WindowCase::typeInto(w.field(2), "");
        QCOMPARE(w.field(2)->text(), QString(" "));
    }

    void listSorts()
    {
        WindowCase c;
        // Two users have phones; the other two have a blank phone.
        c.addUser("00000001", "가", "001", "001", "333");
        c.addUser("00000002", "나", "001", "001", "111");
        c.addUser("00000003", "다", "001", "001", " ");
        c.addUser("00000004", "라", "001", "001", " ");
        UserRegisterWindow w;
        // Ascending gives 111 then 333 with the blank phones after them, keeping their card order.
        w.list()->sortByHeader(ColPhone, Qt::AscendingOrder);
        QCOMPARE(c.column(w.list(), ColCard), QStringList({"00000002", "00000001", "00000003", "00000004"}));
        // Descending still puts the blank phones last, and the cells show them as empty text.
        w.list()->sortByHeader(ColPhone, Qt::DescendingOrder);
        QCOMPARE(c.column(w.list(), ColPhone), QStringList({"333", "111", "", ""}));
    }

    void seekListHeaders()
    {
        WindowCase c;
        // User 1 is retired, with a retirement date; the others use addUser's defaults.
        c.addUser("00000001", "가가가", "001", "001", " ", 1, "2021-01-01");
        c.addUser("00000002", "다다다");
        c.addUser("00000003", "나나나");
        UserRegisterWindow w;
        w.tabs()->setCurrentIndex(1);
        ui::ListGrid* seek = w.seekGrid();
        // The retired user is listed last with the "[퇴사] " prefix, after the others in card order.
        QCOMPARE(c.column(seek, SeekShownName), QStringList({"다다다", "나나나", "[퇴사] 가가가"}));
        QCOMPARE(seek->currentRow(), 0);
        // A click on the shown-name header sorts by name but still keeps the retired user last.
        w.seekHeaderClicked(SeekShownName);
        QCOMPARE(c.column(seek, SeekShownName), QStringList({"나나나", "다다다", "[퇴사] 가가가"}));
        // A click on the count header leaves the order as it was.
        w.seekHeaderClicked(SeekCount);
        QCOMPARE(c.column(seek, SeekShownName), QStringList({"나나나", "다다다", "[퇴사] 가가가"}));
        // Sorting by card keeps the retired user last too, so card 00000001 ends the column.
        w.seekHeaderClicked(SeekCard);
        QCOMPARE(c.column(seek, SeekCard), QStringList({"00000002", "00000003", "00000001"}));

        // The double-click puts users on the terminal's list; grade 2 is refused.
        w.seekDoubleClicked();
        QVERIFY(c.parts.calls.contains("RegDataAdd 1"));
        c.parts.calls.clear();
        // Grade 2 is refused with the rights title and no RegDataAdd call.
        core::G().gOperatorGrade = "2";
        w.seekDoubleClicked();
        QVERIFY(!c.parts.calls.contains("RegDataAdd 1"));
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
    }

    void editorFills()
    {
        WindowCase c;
        // Fixes "now" to 2024-03-15 so the dates the editor fills for today can be compared.
        c.home.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // Three users: a retired one with a photo, a serving one whose department code 999 is
        // missing and whose date text is "abc", and another retired one.
        c.addUser("00000001", "퇴사자", "002", "001", " ", 1, "2021-03-31");
        c.addUser("00000002", "재직자", "999", "001", " ", 0, "abc");
        c.addUser("00000003", "다른퇴사자", "001", "001", " ", 1, "2019-05-05");
        c.writePicture("사진/퇴사자.JPG", "JPG");
        // NoPicture.JPG is the image shown for a user without a photo file of their own.
        c.writePicture("사진/NoPicture.JPG", "JPG");
        UserRegisterWindow w;
        // The first row is loaded on opening: retirement ticked, date box enabled and filled,
        // department combo on 002.
        QVERIFY(w.retireBox()->isChecked());
        QVERIFY(w.retireDateBox()->isEnabled());
        QCOMPARE(w.retireDateBox()->value(), QString("2021-03-31"));
        QCOMPARE(w.codeCombo(0)->currentText(), QString("002-영업부"));
        QVERIFY(!w.photo()->pixmap().isNull());
        QCOMPARE(w.loadedCardNo(), QString("00000001"));

        w.list()->setCurrentRow(1);
        QVERIFY(!w.retireBox()->isChecked());
        QVERIFY(!w.retireDateBox()->isEnabled());
        // A user who is not retired gets a disabled date box holding 2000-01-01.
        QCOMPARE(w.retireDateBox()->value(), QString("2000-01-01"));
        // A code that its table lacks shows as the code and "-" in list and combo.
        QCOMPARE(w.list()->cell(1, ColDept), QString("999-"));
        QCOMPARE(w.codeCombo(0)->currentText(), QString("999-"));
        QVERIFY(!w.photo()->pixmap().isNull()); // NoPicture.JPG

        // Ticking reads the retirement of the editor's card, not of the list's row.
        w.list()->setCurrentRow(0);
        // Button 0 clears the editor and sets the issue date to today's date.
        w.buttons()->release(0);
        QCOMPARE(w.field(0)->text(), QString(" "));
        QCOMPARE(w.issueDateBox()->value(), QString("2024-03-15"));
        w.field(0)->setText("00000003");
        // The card typed into the editor, not the list's current row, decides what the retirement
        // date box gets when ticked: 00000003 gives its own 2019-05-05.
        w.retireBox()->click();
        QVERIFY(w.retireDateBox()->isEnabled());
        QCOMPARE(w.retireDateBox()->value(), QString("2019-05-05"));
        // Unticking disables the box and puts 2000-01-01 back.
        w.retireBox()->click();
        QVERIFY(!w.retireDateBox()->isEnabled());
        QCOMPARE(w.retireDateBox()->value(), QString("2000-01-01"));
        w.field(0)->setText("00000002");
        // Card 00000002 has no retirement date to read, so ticking fills today's date, 2024-03-15.
        w.retireBox()->click();
        QCOMPARE(w.retireDateBox()->value(), QString("2024-03-15"));
    }

    void capturedCardFillsTheEditor()
    {
        WindowCase c;
        c.addUser("00000001", "첫째");
        c.addUser("0A1B2C3D", "카드주인", "002", "001", " ", 1, "2022-02-02");
        UserRegisterWindow w;
        // Each card-grid row is a number and a card; FFFF0000 belongs to no user.
        w.cardGrid()->setRows({{"1", "FFFF0000"}, {"2", "0A1B2C3D"}});
        w.cardGrid()->setCurrentRow(0);
        // An unknown captured card fills only the card box, with a blank name, and the loaded card
        // is unchanged.
        w.cardGridDoubleClicked();
        QCOMPARE(w.field(0)->text(), QString("FFFF0000"));
        QCOMPARE(w.field(1)->text(), QString(" "));
        QCOMPARE(w.loadedCardNo(), QString("00000001"));
        w.cardGrid()->setCurrentRow(1);
        // A known card fills the editor with its user's name, department and retirement, but the
        // loaded card still stays 00000001.
        w.cardGridDoubleClicked();
        QCOMPARE(w.field(1)->text(), QString("카드주인"));
        QCOMPARE(w.codeCombo(0)->currentText(), QString("002-영업부"));
        QVERIFY(w.retireBox()->isChecked());
        QCOMPARE(w.loadedCardNo(), QString("00000001"));
    }

    // --- Buttons --------------------------------------------------------------------------------------

    void gradeTwoMayOnlyClose()
    {
        WindowCase c;
        c.addUser("00000001", "첫째");
        core::G().gOperatorGrade = "2";
        // The scanner setting makes the finger buttons exist, so they are among the buttons
        // checked.
        core::G().gFingerScanner = 1;
        UserRegisterWindow w;
        w.show();
        // Button 5 is left out of the list; every listed button must answer with exactly one
        // rights prompt.
        for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
            c.prompt.clear();
            w.buttons()->release(i);
            QCOMPARE(c.prompt.asked.size(), 1);
            QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
            QCOMPARE(c.prompt.lastText(), core::kRightsText);
        }
        // None of the refused buttons changed the user table, which still holds its one user.
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 1);
        c.prompt.clear();
        // Close is allowed at grade 2: it asks nothing and hides the window.
        w.buttons()->release(ui::ListEditorWindow::Close);
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!w.isVisible());
    }

    void saveIntoTheList()
    {
        WindowCase c;
        c.addUser("00000001", "첫째");
        c.addUser("00000002", "둘째");
        UserRegisterWindow w;
        // After "신규" the loaded card reaches the update of its row.
        w.buttons()->release(0);
        w.field(0)->setText("00000001");
        w.field(1)->setText("첫째바뀜");
        // An empty phone is stored as a single space.
        w.field(2)->setText("");
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(2);
        QCOMPARE(c.prompt.lastText(), kUpdateQuestion);
        QCOMPARE(w.list()->rowCount(), 2);
        QCOMPARE(w.list()->cell(0, ColName), QString("첫째바뀜"));
        QCOMPARE(w.field(1)->text(), QString("첫째바뀜"));
        QCOMPARE(c.value("SELECT 전화번호 FROM 사용자관리 WHERE 카드번호 = '00000001'").toString(), QString(" "));

        // A new user is the new last row, current.
        w.buttons()->release(0);
        w.field(0)->setText("0000000F");
        w.field(1)->setText("새사람");
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(2);
        QCOMPARE(w.list()->rowCount(), 3);
        QCOMPARE(w.list()->currentRow(), 2);
        QCOMPARE(w.list()->cell(2, ColCard), QString("0000000F"));
        QCOMPARE(w.loadedCardNo(), QString("0000000F"));

        // No: the edits go, the editor shows the current row again.
        w.field(1)->setText("안바뀜");
        // Answering No drops the edit and refills the editor from the current row.
        c.prompt.answer(PromptAnswer::No);
        w.buttons()->release(2);
        QCOMPARE(w.field(1)->text(), QString("새사람"));

        // A refused save keeps what was typed.
        w.field(1)->setText("둘째");
        // A name already used by another user is refused with kDupNameTitle; the typed text stays
        // and the list row is unchanged.
        w.buttons()->release(2);
        QCOMPARE(c.prompt.lastTitle(), kDupNameTitle);
        QCOMPARE(w.field(1)->text(), QString("둘째"));
        QCOMPARE(w.list()->cell(2, ColName), QString("새사람"));
    }

    // An impossible issue date typed into the editor stays as typed with its message, the focus
    // stays in the box, and neither a changed user nor a new one is saved with a blank date.
    void impossibleIssueDateIsNotSaved_data()
    {
        QTest::addColumn<bool>("newUser");
        QTest::newRow("changed user") << false;
        QTest::newRow("new user") << true;
    }
    void impossibleIssueDateIsNotSaved()
    {
        QFETCH(bool, newUser);
        WindowCase c;
        c.addUser("00000001", "첫째");
        // The table is snapshotted first so the final check shows that nothing was written.
        const QStringList before = fixtures::rows(core::mainConn(), "SELECT * FROM 사용자관리 ORDER BY 카드번호");
        UserRegisterWindow w;
        w.show();
        // The window must be exposed for focus and typed keys to reach the date box.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (newUser) {
            w.buttons()->release(0);
            w.field(0)->setText("0000000F");
            w.field(1)->setText("새사람");
        }
        // The name is changed so the save would have something to write.
        w.field(1)->setText(w.field(1)->text() + "바뀜");
        ui::DateBox* box = w.issueDateBox();
        box->setFocus();
        box->selectAll();
        // The digits are typed into the date box as a day that does not exist, and Tab leaves it.
        QTest::keyClicks(box, "20260230");
        QTest::keyClick(box, Qt::Key_Tab);
        // The check's prompt is awaited with QTRY, since it may come after the Tab has been
        // handled.
        QTRY_COMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), QString("입력 정보확인"));
        QVERIFY(c.prompt.lastText().contains("2026-02-30"));
        QCOMPARE(box->text(), QString("2026-02-30"));
        QTRY_COMPARE(w.focusWidget(), box);

        // A Yes is queued in case the save asks its own question.
        c.prompt.answer(PromptAnswer::Yes); // were the save to ask, it would be answered
        QTest::mouseClick(w.buttons()->button(2), Qt::LeftButton);
        // The short wait lets any queued work of the click run before the checks.
        QTest::qWait(20);
        // The second prompt is the date check again, not a save question, and the table matches
        // the snapshot.
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.lastTitle(), QString("입력 정보확인"));
        QVERIFY(c.prompt.lastText().contains("2026-02-30"));
        QCOMPARE(box->text(), QString("2026-02-30"));
        QCOMPARE(w.focusWidget(), box);
        QCOMPARE(fixtures::rows(core::mainConn(), "SELECT * FROM 사용자관리 ORDER BY 카드번호"), before);
        QCOMPARE(w.list()->rowCount(), 1);
    }

    void aFailedSaveLeavesListAndEditor()
    {
        WindowCase c;
        c.addUser("00000001", "첫째");
        // The SQLite trigger aborts every UPDATE of the user table, so the save fails in the
        // database.
        c.exec("CREATE TRIGGER no_update BEFORE UPDATE ON 사용자관리 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        UserRegisterWindow w;
        w.field(1)->setText("바뀐이름");
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(2);
        // A failed save shows the save-failed title, keeps the typed name in the editor and leaves
        // the list row as it was.
        QCOMPARE(c.prompt.lastTitle(), core::kSaveFailedTitle);
        QCOMPARE(w.field(1)->text(), QString("바뀐이름"));
        QCOMPARE(w.list()->cell(0, ColName), QString("첫째"));
    }

    void deleteFromTheList()
    {
        WindowCase c;
        for (const QString& card : {QString("0000000A"), QString("0000000B"), QString("0000000C"), QString("0000000D"),
                                    QString("0000000E")}) {
            // Each user also gets card rows in other tables and a picture file, which the delete
            // must remove with the user.
            c.addUser(card, "사용자" + card.right(1));
            c.addCardRows(card);
            c.writePicture("Image/" + card + "-02.BMP");
        }
        UserRegisterWindow w;
        // One: the current row's user, named in the question even after "신규" cleared the editor.
        w.list()->setCurrentRow(1);
        // 신규 clears the editor, yet the delete acts on the list's current row and names that user
        // in its question.
        w.buttons()->release(0);
        c.prompt.clear();
        // Two answers are queued in order: Ok for the first prompt and Yes for the second, the
        // question titled with the user's name.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(4);
        QCOMPARE(c.prompt.asked[1].title, QString("사용자B"));
        QCOMPARE(c.column(w.list(), ColCard), QStringList({"0000000A", "0000000C", "0000000D", "0000000E"}));
        // After the delete the same row index stays current, now holding the next card, and the
        // editor shows it.
        QCOMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.field(0)->text(), QString("0000000C"));
        QCOMPARE(c.rowsOf("개인휴일코드", "0000000B"), 0);
        QVERIFY(!c.home.exists("Image/0000000B-02.BMP"));

        // Three selected rows, the last of the list among them.
        w.list()->selectionModel()->clearSelection();
        // Rows 0, 2 and 3 are now cards A, D and E; E is the list's last row.
        for (int r : {0, 2, 3})
            w.list()->selectionModel()->select(w.list()->model()->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        c.prompt.clear();
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(4);
        // A selection of several rows asks one question with the count in its text and title.
        QCOMPARE(c.prompt.asked[1].text, QString("3건의 사용자 정보를 삭제 하시겠습니까?"));
        QCOMPARE(c.prompt.asked[1].title, QString("삭제자료 : 3건"));
        QCOMPARE(c.column(w.list(), ColCard), QStringList{"0000000C"});
        QCOMPARE(w.list()->currentRow(), 0);
        QCOMPARE(w.field(0)->text(), QString("0000000C"));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 1);
        // One row is left in 근무편성 after four of the five cards were deleted.
        QCOMPARE(c.count("SELECT COUNT(*) FROM 근무편성"), 1);

        // The last user: the editor is cleared.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(4);
        QCOMPARE(w.list()->rowCount(), 0);
        QCOMPARE(w.field(0)->text(), QString(" "));
        // With no row the delete does nothing.
        c.prompt.clear();
        // With no rows, the delete asks nothing.
        w.buttons()->release(4);
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void fingerprintButtons()
    {
        WindowCase c;
        c.addUser("0000000A", "여덟개");
        c.addUser("0000000B", "일곱개");
        // Card A gets eight fingers and card B seven.
        c.addFingers("0000000A", {1, 2, 3, 4, 5, 6, 7, 8});
        c.addFingers("0000000B", {1, 2, 3, 4, 5, 6, 7});
        core::G().gFingerScanner = 1;
        UserRegisterWindow w;
        // The name cell carries the finger count after padding: ten spaces and " 8" for eight
        // fingers.
        QCOMPARE(w.list()->cell(0, ColName), QString("여덟개") + QString(10, ' ') + " 8");
        // With eight fingers already, the enrol button refuses with kFingerLimitTitle and starts
        // no template extraction.
        w.buttons()->release(7);
        QCOMPARE(c.prompt.lastTitle(), kFingerLimitTitle);
        QVERIFY(!c.parts.calls.contains("ExtractTemplate"));
        w.list()->setCurrentRow(1);
        w.buttons()->release(7);
        QVERIFY(c.parts.calls.contains("ExtractTemplate"));
        // With scanner 2 the enrol records slot 7 for card B.
        core::G().gFingerScanner = 2;
        w.buttons()->release(7);
        QCOMPARE(c.parts.digentSlots, QList<int>{7});

        // The fingerprint delete acts on the current row's card and reads its cell again.
        core::G().gFingerScanner = 1;
        // The editor's card is changed to A after 신규, but the delete acts on the current row, card
        // B.
        w.buttons()->release(0);
        w.field(0)->setText("0000000A");
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(8);
        QCOMPARE(c.rowsOf("지문정보", "0000000B"), 0);
        QCOMPARE(c.rowsOf("지문정보", "0000000A"), 8);
        // After the delete the cell is read again: B's name with twelve spaces and no count.
        QCOMPARE(w.list()->cell(1, ColName), QString("일곱개") + QString(12, ' '));

        // The move: a wrong card, then Cancel, then a card.
        c.prompt.answerText("1234");
        w.buttons()->release(9);
        QCOMPARE(c.prompt.lastTitle(), kMoveErrorTitle);
        c.prompt.clear();
        w.buttons()->release(9);
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(c.parts.moved.isEmpty());
        // A well-formed card answer records the move to that card.
        c.prompt.answerText("0012AB34");
        w.buttons()->release(9);
        QCOMPARE(c.parts.moved, QStringList{"0012AB34"});
    }

    void newButtonAtSite00516()
    {
        WindowCase c("00516");
        UserRegisterWindow w;
        // At site 00516, 신규 starts the desk reader and leaving the card box with text stops it.
        w.buttons()->release(0);
        QVERIFY(c.parts.calls.contains("startDeskReader"));
        WindowCase::typeInto(w.field(0), "12");
        QVERIFY(c.parts.calls.contains("stopDeskReader"));
    }

    void excelButton()
    {
        WindowCase c;
        c.addUser("00000001", "김철수");
        c.addUser("00000002", "이영희");
        UserRegisterWindow w;
        // A blank card and the name "이" give the search the list query that the export uses.
        WindowCase::typeInto(w.field(0), " ");
        WindowCase::typeInto(w.field(1), "이");
        w.buttons()->release(1);
        // Button 3 opens the viewer once and exports with the list's query, whose one bound value
        // is the name followed by "%".
        w.buttons()->release(3);
        QCOMPARE(c.viewer.opened.size(), 1);
        QCOMPARE(w.master().listQuery().values, QVariantList{"이%"});
    }

    void closingReadsTheSettingsAgain()
    {
        WindowCase c;
        // LoadSettings reads the settings row the new database holds; the UPDATE then sets the
        // scanner value that closing must read again.
        QVERIFY(core::LoadSettings()); // the settings row of a new database
        c.exec("UPDATE 환경자료 SET 지문입력기 = 2");
        UserRegisterWindow w;
        // gFingerScanner is overwritten after the window is built, so only closing can bring back
        // the stored 2.
        core::G().gFingerScanner = 0; // as a probe that found no device leaves it
        w.show();
        // close() returns true once the window accepts closing; closing reloads the settings and
        // records the "release" call.
        QVERIFY(w.close());
        QCOMPARE(core::G().gFingerScanner, 2);
        QVERIFY(c.parts.calls.contains("release"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstUserWindow)
#include "tst_userwindow.moc"
