// The shell's windows, offscreen: the main window's caption, menus and toolbar by edition and
// site, what the menu items open, its size and exit question; the login dialog; the accounts
// window; the about window and the version notes.
#include "Fakes.h"
#include "ShellDb.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/ScriptedPrompt.h"
#include "shell/About.h"
#include "shell/InfoWindows.h"
#include "shell/LoginDialog.h"
#include "shell/MDIMain.h"
#include "shell/OperatorAccountsWindow.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <pwd.h>
#include <unistd.h>

using namespace shelltest;
using core::G;

namespace {

// Stands in for windows of other parts of the program, registered under their names.
class ProbeWindow : public QWidget {
public:
    // Each construction records the open mode and the event terminal code as they are at that
    // moment, joined by a slash, so a test can see what the opener had set before the window was
    // made.
    ProbeWindow() { made << G().gRegOpenMode + QLatin1Char('/') + G().gEventTermCode; }
    // The list is an inline static, so every name registered for the probe shares one list. init
    // clears it before each case.
    static inline QStringList made;
};

// Only visible actions count, so the menus an edition hides drop out, and the texts keep menu-bar
// order.
QStringList visibleTopMenus(shell::MDIMain& main)
{
    QStringList out;
    for (QAction* a : main.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// Separators come out as a dash, so a comparison also checks where the groups break.
QStringList visibleItems(shell::MDIMain& main, const QString& menu)
{
    QStringList out;
    for (QAction* a : main.item(menu)->menu()->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

QStringList shownButtons(shell::MDIMain& main)
{
    QStringList out;
    for (QAction* a : main.toolbar()->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// A keyboard whose lock states the case sets.
struct ScriptedLockKeys : shell::LockKeySource {
    // An empty optional stands for lock states that cannot be read.
    std::optional<shell::LockStates> read() override { return states; }
    std::optional<shell::LockStates> states;
};

QString workLogFile(const fixtures::TestHome& home)
{
    // The work-log file is named after the current month of the program clock. It is read from the
    // test home and converted from the ANSI code page.
    return core::fromAnsi(home.read("Log/Log" + core::now().toString("MM") + ".TXT"));
}

} // namespace

// Each registration puts the probe under a window name the program opens, so menu actions build
// probes and not the real windows.
CHRONAL_REGISTER_WINDOW(ProbeWindow, "frmEvent")
CHRONAL_REGISTER_WINDOW(ProbeWindow, "frm사용자등록2")
CHRONAL_REGISTER_WINDOW(ProbeWindow, "frm사용자등록3")
CHRONAL_REGISTER_WINDOW(ProbeWindow, "frmOracleSignalDisplay")

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { ProbeWindow::made.clear(); }

    void caption_data()
    {
        QTest::addColumn<QString>("dbKind");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("caption");
        QTest::newRow("local file") << "MDB" << "Jisa" << "한국상사     근태/식수 관리시스템     Ver 3.18";
        // Only upper-case SQL selects the server caption. Lower case falls back to the local one,
        // and head-office mode adds nothing unless the kind is SQL.
        QTest::newRow("lower-case sql is the local file") << "sql" << "Bonsa" << "한국상사     근태/식수 관리시스템     Ver 3.18";
        QTest::newRow("server, branch") << "SQL" << "Jisa" << "한국상사     근태/식수 관리시스템   for MS-SQL     Ver 3.18";
        QTest::newRow("server, head office")
            << "SQL" << "Bonsa" << "한국상사     근태/식수 관리시스템   for MS-SQL [본사용]     Ver 3.18";
    }
    void caption()
    {
        QFETCH(QString, dbKind);
        QFETCH(QString, office);
        QFETCH(QString, caption);
        fixtures::TestHome home;
        G().gDBKind = dbKind;
        G().gOfficeMode = office;
        // The padded company name always appears trimmed in the caption.
        G().gCompanyName = " 한국상사 ";
        shell::MDIMain main;
        QCOMPARE(main.windowTitle(), caption);
    }

    void editionMenus_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QSize>("size");
        const QStringList standard = {"기본코드관리", "일정관리", "사용자관리", "근태/식수", "보고서", "보조업무"};
        QTest::newRow("VORAN") << "VORAN" << standard << QStringList{} << QSize(1030, 683);
        QTest::newRow("QELM") << "QELM" << QStringList{"지문인식기", "일정관리", "사용자관리", "근태/식수", "보고서"}
                              << QStringList{} << QSize(1030, 687);
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << QStringList{"지문인식기", "일정관리", "사용자관리", "근태/식수", "보고서"}
                                    << QStringList{} << QSize(1030, 687);
        QTest::newRow("WEX") << "WEX" << QStringList{"기본코드관리", "사용자관리", "보고서", "보조업무"} << QStringList{}
                             << QSize(1030, 683);
        // An unknown edition keeps the standard menus and is the only row that shows the toolbar.
        // It is also the only row with a taller frame.
        QTest::newRow("unknown edition") << "ACME" << standard
                                         << QStringList{"로그인", "-", "자료받기", "근태계산", "-", "근태인쇄", "-", "도어제어"}
                                         << QSize(1030, 752);
    }
    void editionMenus()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, buttons);
        QFETCH(QSize, size);
        fixtures::TestHome home;
        G().gEditionName = edition;
        shell::MDIMain main;
        main.show();
        QCOMPARE(visibleTopMenus(main), menus);
        // This is checked after show, because isVisible is false for the widgets of a window that
        // has never been shown.
        QCOMPARE(main.toolbar()->isVisible(), !buttons.isEmpty());
        if (!buttons.isEmpty())
            QCOMPARE(shownButtons(main), buttons);
        QCOMPARE(main.frameGeometry().size(), size);
        // Logged out: every top menu shown and the working buttons are disabled, button 1 is not.
        for (QAction* a : main.menuBar()->actions())
            QVERIFY2(!a->isVisible() || !a->isEnabled(), qPrintable(a->text()));
        // Among visible buttons, only Toolbar(1) and the separators are enabled while logged out.
        for (QAction* a : main.toolbar()->actions())
            if (a->isVisible())
                QCOMPARE(a->isEnabled(), a->objectName() == QLatin1String("Toolbar(1)") || a->isSeparator());
    }

    void wexItems()
    {
        fixtures::TestHome home;
        G().gEditionName = "WEX";
        shell::MDIMain main;
        // The WEX menus drop several items. The lists keep separators, so the grouping is checked
        // as well as the texts.
        QCOMPARE(visibleItems(main, "mnu코드"),
                 (QStringList{"사용자코드", "단말기정보", "-", "부서코드", "직책코드", "-", "근무형식코드", "-", "작업종료"}));
        QCOMPARE(visibleItems(main, "mnu보고서"), (QStringList{"출입내역 인쇄", "-", "프로그램 작업내역"}));
        QCOMPARE(visibleItems(main, "mnu보조업무"), (QStringList{"프로그램환경설정", "단말기환경관리", "-", "프로그램정보"}));
    }

    void importItemBySite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("shown");
        // Five site codes show both the import item and its separator line. 00544, and an empty
        // code, hide both.
        for (const char* s : {"00267", "00322", "00370", "00457", "00516"})
            QTest::newRow(s) << QString(s) << true;
        QTest::newRow("00544") << "00544" << false;
        QTest::newRow("no site") << "" << false;
    }
    void importItemBySite()
    {
        QFETCH(QString, site);
        QFETCH(bool, shown);
        fixtures::TestHome home;
        G().gSiteCode = site;
        shell::MDIMain main;
        QCOMPARE(main.item("mnuUserCardImport")->isVisible(), shown);
        QCOMPARE(main.item("LineA3")->isVisible(), shown);
    }

    void loginAndLogoutSwitchTheMenus()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a", "관리", "p", 2));
        G().gEditionName = "ACME";
        shell::MDIMain main;
        // Grade 2 is enough to enable every visible top menu and the working buttons listed.
        QVERIFY(main.session().login("a", "p"));
        for (QAction* a : main.menuBar()->actions())
            QVERIFY2(!a->isVisible() || a->isEnabled(), qPrintable(a->text()));
        for (const char* name : {"Toolbar(8)", "Toolbar(9)", "Toolbar(12)", "Toolbar(16)"})
            QVERIFY2(main.item(QString::fromUtf8(name))->isEnabled(), name);
        QCOMPARE(main.item("Toolbar(1)")->text(), QString("로그아웃"));
        // For this edition, button 3 and the 근태수정 item stay hidden even after login.
        QVERIFY(!main.item("Toolbar(3)")->isVisible());
        QVERIFY(!main.item("mnu근태수정")->isVisible());

        // The toolbar's button 1 now logs out.
        main.toolbarClicked(1);
        // Logout clears the grade, turns button 1 back into the login button and disables the
        // menus and buttons again.
        QVERIFY(G().gOperatorGrade.isEmpty());
        QCOMPARE(main.item("Toolbar(1)")->text(), QString("로그인"));
        QVERIFY(!main.item("mnu코드")->isEnabled());
        QVERIFY(!main.item("Toolbar(16)")->isEnabled());
    }

    void itemsOpenWindowsByName()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        // One row in each of these three tables lets the windows pass their prerequisite checks.
        QVERIFY(addBaseRow("단말기정보"));
        QVERIFY(addBaseRow("부서코드"));
        QVERIFY(addBaseRow("직책코드"));
        G().gSiteCode = "00516";
        G().gOperatorGrade = "1";
        G().gEventTermCode = "T0001"; // preset by the dashboard's pop-up menu earlier
        fixtures::ScriptedPrompt prompt;
        shell::MDIMain main;

        main.runAction("mnu자료받기2");
        QVERIFY(core::IsFormLoaded("frmEvent"));
        // The code is cleared before the window is built, as the probe's first record shows: "/",
        // with nothing after the slash.
        QCOMPARE(G().gEventTermCode, QString());
        main.runAction("mnu사용자관리1");
        QVERIFY(core::IsFormLoaded("frm사용자등록3"));
        // On site 00516, the 사용자관리1 item opens frm사용자등록3 and not frm사용자등록2.
        QVERIFY(!core::IsFormLoaded("frm사용자등록2"));
        main.runAction("QELM_Menu_C_01");
        QVERIFY(core::IsFormLoaded("frm사용자등록2"));
        // The open mode set for each window is recorded in order: empty for frmEvent, 0 for
        // mnu사용자관리1 and A for QELM_Menu_C_01.
        QCOMPARE(ProbeWindow::made, (QStringList{"/", "0/", "A/"}));

        // Chosen again: brought to the front, not made twice.
        main.runAction("mnu자료받기2");
        QCOMPARE(ProbeWindow::made.size(), 3);

        // A window that is not part of the program opens nothing and says so in the work log.
        main.runAction("mnu근태정산");
        QVERIFY(!core::IsFormLoaded("frm근태정산"));
        QVERIFY(workLogFile(home).contains("frm근태정산"));
        // The missing window produces no prompt, only the work-log line.
        QVERIFY(prompt.asked.isEmpty());

        // Logging out closes them; the home dashboard stays.
        main.session().logout(shell::Session::Entry::Toolbar);
        // QTRY waits for closes that happen later through the event loop. When there is no home
        // dashboard, no window should remain.
        QTRY_COMPARE(core::loadedWindows(), main.home() ? QList<QWidget*>{main.home()} : QList<QWidget*>{});
    }

    void liveListAfterTheDialog_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("real");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("opens");
        // On 00543 the gOraCommDisplay flag decides and gRealCommDisplay is ignored. On 00544
        // gRealCommDisplay decides. Matching ignores case, so True, true and TRUE all count. On
        // 00544, nothing opens without a logged-in operator.
        QTest::newRow("00543 wanted") << "00543" << "True" << "" << true << true;
        QTest::newRow("00543 not wanted") << "00543" << "FALSE" << "TRUE" << true << false;
        QTest::newRow("00544 wanted") << "00544" << "" << "true" << true << true;
        QTest::newRow("00544, nobody logged in") << "00544" << "" << "TRUE" << false << false;
    }
    void liveListAfterTheDialog()
    {
        QFETCH(QString, site);
        QFETCH(QString, oracle);
        QFETCH(QString, real);
        QFETCH(bool, loggedIn);
        QFETCH(bool, opens);
        fixtures::TestHome home;
        G().gSiteCode = site;
        G().gOraCommDisplay = oracle;
        G().gRealCommDisplay = real;
        shell::MDIMain main;
        main.session().loginDialogClosed();
        // Closing the dialog only starts the timer. The grade is set afterwards, so the tick sees
        // each row's login state.
        QVERIFY(main.session().liveListTimer().isActive());
        G().gOperatorGrade = loggedIn ? "1" : "";
        main.session().onLiveListTimer();
        QCOMPARE(core::IsFormLoaded("frmOracleSignalDisplay"), opens);
        // The timer acts once: after the tick it is stopped, whether or not a window opened.
        QVERIFY(!main.session().liveListTimer().isActive());
    }

    // The status bar's "CAPS" and "NUM" panels follow the keyboard's lock states, lit while a
    // lock is on and dimmed while it is off or cannot be read; "INS" follows the insert state,
    // which each press of the Insert key in a window of the program switches.
    void lockPanelsFollowTheKeyboard()
    {
        fixtures::TestHome home;
        shell::MDIMain main;
        auto* keyboard = new ScriptedLockKeys;
        // The main window takes ownership through the unique_ptr. The raw pointer stays usable
        // because main outlives every use of it in this case.
        main.setLockKeySource(std::unique_ptr<shell::LockKeySource>(keyboard));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.statusPanelText(2), QString("CAPS"));
        QCOMPARE(main.statusPanelText(3), QString("NUM"));
        QCOMPARE(main.statusPanelText(4), QString("INS"));
        const auto lit = [&main] {
            // Three digits, in the order CAPS, NUM, INS, with 1 meaning lit.
            return QString("%1%2%3").arg(main.statusPanelLit(2)).arg(main.statusPanelLit(3)).arg(main.statusPanelLit(4));
        };
        QCOMPARE(lit(), QString("000")); // nothing known yet, insert off

        // LockStates holds caps first and then num, as 100 for {true, false} shows.
        keyboard->states = shell::LockStates{true, false};
        main.showLockStates(); // the status bar's own tick
        QCOMPARE(lit(), QString("100"));
        // A lock key pressed in the program shows the new state at once, without waiting for
        // the tick.
        keyboard->states = shell::LockStates{true, true};
        QTest::keyClick(main.windowHandle(), Qt::Key_NumLock);
        QCOMPARE(lit(), QString("110"));
        keyboard->states = shell::LockStates{false, true};
        QTest::keyClick(main.windowHandle(), Qt::Key_CapsLock);
        QCOMPARE(lit(), QString("010"));

        // Insert switches the insert state, once a press, in any window of the program.
        QTest::keyClick(main.windowHandle(), Qt::Key_Insert);
        QCOMPARE(lit(), QString("011"));
        // A key other than Insert leaves the insert state as it was.
        QTest::keyClick(main.windowHandle(), Qt::Key_A);
        QCOMPARE(lit(), QString("011"));
        QTest::keyClick(main.windowHandle(), Qt::Key_Insert);
        QCOMPARE(lit(), QString("010"));

        // States that cannot be read (no X server) dim both lock panels.
        keyboard->states.reset();
        main.showLockStates();
        QCOMPARE(lit(), QString("000"));
    }

    void neverMaximised()
    {
        fixtures::TestHome home;
        shell::MDIMain main;
        main.show();
        // A maximise request is undone, and QTRY waits for that to take effect. The frame returns
        // to its fixed size, while minimising still works.
        main.showMaximized();
        QTRY_VERIFY(!main.isMaximized());
        QCOMPARE(main.frameGeometry().size(), QSize(1030, 683));
        main.showMinimized();
        QVERIFY(main.isMinimized());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("question");
        QTest::newRow("QELM") << "QELM" << "VelmoraQELM 프로그램을 종료하시겠습니까?";
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << "Velmora 프로그램을 종료하시겠습니까?";
        QTest::newRow("WEX") << "WEX" << "VelmoraWEX 프로그램을 종료하시겠습니까?";
        QTest::newRow("VORAN") << "VORAN" << "Chronal3 프로그램을 종료하시겠습니까?";
        QTest::newRow("unknown") << "ACME" << "Chronal3 프로그램을 종료하시겠습니까?";
    }
    void exitQuestion()
    {
        QFETCH(QString, edition);
        QFETCH(QString, question);
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        G().gEditionName = edition;
        // A logged-in operator and an open database let the test see what a confirmed exit clears.
        G().gOperatorGrade = "0";
        G().gOperatorName = "관리";
        // The fake registers itself as the shared links, so the exit's stop call lands in its
        // list.
        FakeLinks links;
        fixtures::ScriptedPrompt prompt;
        shell::MDIMain main;
        main.show();

        QVERIFY(!main.close()); // No is the default answer
        QCOMPARE(prompt.lastText(), question);
        QCOMPARE(prompt.lastTitle(), QString("프로그램 종료"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Question);
        QCOMPARE(prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        QVERIFY(main.isVisible());
        QCOMPARE(G().gOperatorGrade, QString("0"));
        // A refused exit stops no link and keeps the login.
        QVERIFY(!links.calls.contains("stop"));

        // With Yes queued, close is accepted. The grade is cleared, the links are stopped and the
        // main connection is closed.
        prompt.answer(core::PromptAnswer::Yes);
        QVERIFY(main.close());
        QVERIFY(G().gOperatorGrade.isEmpty());
        QVERIFY(links.calls.contains("stop"));
        QVERIFY(!core::mainConn().isOpen());
    }

    // --- Login dialog ------------------------------------------------------------------------

    void loginDialogLogo_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("logo");
        QTest::newRow("QELM") << "QELM" << "Image_QELM";
        QTest::newRow("WEX") << "WEX" << "Image_WEX";
        QTest::newRow("VORAN") << "VORAN" << "Image_VORAN";
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << "Image_VORAN";
        QTest::newRow("unknown") << "ACME" << "Image_VORAN";
    }
    void loginDialogLogo()
    {
        QFETCH(QString, edition);
        QFETCH(QString, logo);
        fixtures::TestHome home;
        G().gEditionName = edition;
        // The grade is set beforehand to show that building the dialog clears it.
        G().gOperatorGrade = "1";
        FakeView view;
        shell::Session session(&view);
        shell::LoginDialog dialog(&session);
        QStringList shown;
        for (const char* name : {"Image_QELM", "Image_WEX", "Image_VORAN"})
            if (!dialog.label(QString::fromLatin1(name))->isHidden())
                shown << QString::fromLatin1(name);
        // Exactly one logo is shown. Orlev_Comp and unknown editions use the VORAN logo.
        QCOMPARE(shown, QStringList{logo});
        QVERIFY(G().gOperatorGrade.isEmpty());
        QCOMPARE(dialog.label("Label1")->text(), QString("Chronal Suite  V 3.18"));
        QVERIFY(dialog.label("lblLoad")->isHidden());
        QVERIFY(dialog.branchList()->isHidden());
        QCOMPARE(dialog.windowTitle(), QString("사용자확인"));
    }

    void loginDialogKeys()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("admin", "관리", "secret", 0));
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        shell::Session session(&view);
        shell::LoginDialog dialog(&session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.codeField()->setFocus();
        // QTRY is used because focus changes reach the widget through the event loop.
        QTRY_VERIFY(dialog.codeField()->hasFocus());

        QTest::keyClicks(dialog.codeField(), "admin");
        // Return in the code field moves to the password field, and Enter there moves to the
        // button. Neither tries the login.
        QTest::keyClick(dialog.codeField(), Qt::Key_Return);
        QTRY_VERIFY(dialog.passwordField()->hasFocus());
        QTest::keyClicks(dialog.passwordField(), "nope");
        QTest::keyClick(dialog.passwordField(), Qt::Key_Enter);
        QTRY_VERIFY(dialog.loginButton()->hasFocus());
        QVERIFY(prompt.asked.isEmpty()); // Enter in the fields only moves on

        // Escape does not close the dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());

        // Pressing Return on the button tries the wrong password. The message is the
        // unregistered-user text, both fields keep their text, and the code is selected again for
        // retyping.
        QTest::keyClick(dialog.loginButton(), Qt::Key_Return);
        QCOMPARE(prompt.lastText(), QString("등록되지 않은 사용자입니다."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.codeField()->text(), QString("admin"));
        QCOMPARE(dialog.passwordField()->text(), QString("nope"));
        QTRY_VERIFY(dialog.codeField()->hasFocus());
        QTRY_COMPARE(dialog.codeField()->selectedText(), QString("admin"));
        // The release of the Enter that closed the message box (the box acts on the press) was
        // not pressed here: the focus stays in the code field.
        QTest::keyRelease(dialog.codeField(), Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(dialog.codeField()->hasFocus());

        dialog.passwordField()->setText("secret");
        dialog.loginButton()->setFocus();
        QTRY_VERIFY(dialog.loginButton()->hasFocus());
        QTest::keyRelease(dialog.loginButton(), Qt::Key_Space); // likewise: no login
        QVERIFY(G().gOperatorCode.isEmpty());
        // A full press and release logs in. The dialog is accepted, hides its fields and shows the
        // loading label, and the operator code is set.
        QTest::keyClick(dialog.loginButton(), Qt::Key_Space);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.label("lblLoad")->isHidden());
        QVERIFY(dialog.codeField()->isHidden());
        QCOMPARE(G().gOperatorCode, QString("admin"));
    }

    // A fixed border: neither minimise nor maximise, and no resizing.
    void loginDialogFrame()
    {
        fixtures::TestHome home;
        FakeView view;
        shell::Session session(&view);
        shell::LoginDialog dialog(&session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are what prevent resizing.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // --- Accounts window -----------------------------------------------------------------------

    void accountsRefuseUsers_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::newRow("user 1") << "1";
        QTest::newRow("user 2") << "2";
    }
    void accountsRefuseUsers()
    {
        QFETCH(QString, grade);
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "관리", "p", 0));
        G().gOperatorGrade = grade;
        fixtures::ScriptedPrompt prompt;
        shell::OperatorAccountsWindow window;
        window.show();
        // For grades 1 and 2, buttons 0, 2, 3 and 4 each give exactly one permission message, and
        // the account count stays at one.
        for (int b : {0, 2, 3, 4}) {
            prompt.clear();
            QTest::mouseClick(window.button(b), Qt::LeftButton);
            QCOMPARE(prompt.asked.size(), 1);
            QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        }
        QCOMPARE(shell::OperatorAccounts::accountCount(), 1);
        prompt.clear();
        // Button 5 closes the window without any message, whatever the grade.
        QTest::mouseClick(window.button(5), Qt::LeftButton);
        QVERIFY(prompt.asked.isEmpty());
        QVERIFY(!window.isVisible());
    }

    void accountsWindowList()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("b2", "둘째", "p", 1));
        QVERIFY(addOperator("a1", "첫째", "p", 0));
        // Inserted out of order, the rows come back sorted by code, with a1 first and c3 last.
        QVERIFY(addOperator("c3", "셋째", "p", 7));
        G().gOperatorGrade = "0";
        fixtures::ScriptedPrompt prompt;
        shell::OperatorAccountsWindow window;
        QCOMPARE(window.objectName(), QString("frm사용자코드"));
        QTableWidget* list = window.list();
        QCOMPARE(list->columnCount(), 3); // no password column
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->item(0, 0)->text(), QString("a1"));
        // Grade 7 shows as 사용자2, and selecting that row checks option 2.
        QCOMPARE(list->item(2, 2)->text(), QString("사용자2"));
        QCOMPARE(window.field(0)->text(), QString("a1"));
        // The password field is not filled from the selected row.
        QVERIFY(window.field(2)->text().isEmpty());
        QVERIFY(window.gradeOption(0)->isChecked());

        list->setCurrentCell(2, 0);
        QCOMPARE(window.field(1)->text(), QString("셋째"));
        QVERIFY(window.gradeOption(2)->isChecked());

        // New: one blank in each field and "사용자2"; saving adds the row at the end.
        window.runButton(0);
        QCOMPARE(window.field(0)->text(), QString(" "));
        QVERIFY(window.gradeOption(2)->isChecked());
        window.field(0)->setText("0new");
        window.field(1)->setText("신규");
        window.field(2)->setText("pw");
        // Yes is queued before saving, so the save's confirmation is answered.
        prompt.answer(core::PromptAnswer::Yes);
        window.runButton(2);
        QCOMPARE(list->rowCount(), 4);
        // 0new would sort before a1, yet the save appends it at the end and makes it current
        // without re-sorting.
        QCOMPARE(list->item(3, 0)->text(), QString("0new"));
        QCOMPARE(list->currentRow(), 3);
        // Saving clears the password field.
        QVERIFY(window.field(2)->text().isEmpty());

        // The only administrator cannot be deleted.
        list->setCurrentCell(0, 0);
        prompt.clear();
        window.runButton(4);
        // a1 is the only grade-0 account, so its deletion is refused and no row is removed.
        QCOMPARE(prompt.lastTitle(), QString("삭제불가"));
        QCOMPARE(list->rowCount(), 4);

        // Deleting the last row moves the current row up.
        list->setCurrentCell(3, 0);
        prompt.answer(core::PromptAnswer::Yes);
        window.runButton(4);
        QCOMPARE(list->rowCount(), 3);
        // After the last of four rows is deleted, row 2 becomes current and the fields show c3.
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(window.field(0)->text(), QString("c3"));
    }

    // Inside the main window the accounts window has its own size, the whole list in view, and
    // the password field shows "*" for what is typed.
    void accountsWindowInTheMainWindow()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "관리", "p", 0));
        G().gOperatorGrade = "0";
        fixtures::ScriptedPrompt prompt;
        shell::MDIMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* window = qobject_cast<shell::OperatorAccountsWindow*>(core::ShowChildForm("frm사용자코드"));
        QVERIFY(window);
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->size(), QSize(735, 477)); // 11025 x 7155 twips, caption and frame included
        // The frame lies wholly inside the MDI area's viewport.
        QVERIFY(main.mdiArea()->viewport()->rect().contains(frame->geometry()));
        QTableWidget* list = window->list();
        // The viewport must be at least as wide as all the columns together, so no horizontal
        // scroll bar appears. QTRY waits for the layout to settle.
        QTRY_VERIFY(list->viewport()->width() >= list->horizontalHeader()->length());
        QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());

        window->field(2)->setText("pw12");
        // Each typed character is masked, so four characters show as four stars.
        QCOMPARE(window->field(2)->displayText(), QString("****"));
    }

    // --- About and version notes -----------------------------------------------------------------

    void aboutTitle_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("title");
        QTest::newRow("QELM") << "QELM" << "VelmoraQELM 근태/식수 관리시스템        Version 3.18";
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << "Velmora 근태/식수 관리시스템        Version 3.18";
        QTest::newRow("WEX") << "WEX" << "VelmoraWEX 근태/식수 관리시스템        Version 3.18";
        QTest::newRow("unknown") << "ACME" << "Chronal3 근태/식수 관리시스템        Version 3.18";
    }
    void aboutTitle()
    {
        QFETCH(QString, edition);
        QFETCH(QString, title);
        fixtures::TestHome home;
        G().gEditionName = edition;
        shell::AboutWindow about;
        QCOMPARE(about.windowTitle(), QString("프로그램 정보"));
        QCOMPARE(about.label(0)->text(), title);
        // Label 2 holds the machine line: host and user joined by a slash with blanks around it.
        QVERIFY(about.label(2)->text().contains(" / "));
        QCOMPARE(about.label(3)->text(), QString("프로그램 문의 :"));
    }

    // Without USER and LOGNAME the user comes from the system's account of the program.
    void aboutUserFromTheAccount()
    {
        // Both variables are saved and restored around the call, so later cases keep the process
        // environment. isNull tells an unset variable apart from an empty one.
        const QByteArray user = qgetenv("USER");
        const QByteArray logname = qgetenv("LOGNAME");
        qunsetenv("USER");
        qunsetenv("LOGNAME");
        const QString line = shell::aboutMachineLine();
        if (!user.isNull())
            qputenv("USER", user);
        if (!logname.isNull())
            qputenv("LOGNAME", logname);
        // The expected name is the password-database entry for the effective user id.
        const passwd* account = ::getpwuid(::geteuid());
        QVERIFY(account);
        QCOMPARE(line, QSysInfo::machineHostName() + " / " + QString::fromLocal8Bit(account->pw_name));
    }

    void versionNotesRemoveTheMarker_data()
    {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("button") << true << false;
        QTest::newRow("close box") << true << true;
        // The marker goes away whether the window is closed by the button or by the close box.
        // Closing also works when there was no marker at all.
        QTest::newRow("no marker") << false << true;
    }
    void versionNotesRemoveTheMarker()
    {
        QFETCH(bool, marker);
        QFETCH(bool, closeBox);
        fixtures::TestHome home;
        if (marker)
            home.write("Upgrade.TXT", "3.021");
        shell::VersionNotesWindow notes;
        // The notes list has 18 fixed lines and opens with the first one current.
        QCOMPARE(notes.list()->count(), 18);
        QCOMPARE(notes.list()->item(0)->text(), QString(" Ver 3.021 2018-01-24"));
        QCOMPARE(notes.list()->item(14)->text(), QString("             - 사용자명에 특수문자(/ ? * [ ]) 존재시 제외하도록 처리"));
        QCOMPARE(notes.list()->item(17)->text(), QString("           기존 MDB 사용시 전체근무시간 메뉴 선택시 발생되는 오류 수정"));
        QCOMPARE(notes.list()->currentRow(), 0);
        notes.show();
        // Showing the window leaves the marker in place. Only closing removes it.
        QVERIFY(home.exists("Upgrade.TXT") == marker);
        if (closeBox)
            notes.close();
        else
            QTest::mouseClick(notes.closeButton(), Qt::LeftButton);
        QVERIFY(!notes.isVisible());
        QVERIFY(!home.exists("Upgrade.TXT"));
    }

    void commandButtonsIgnoreKeys()
    {
        fixtures::TestHome home;
        shell::VersionNotesWindow notes;
        notes.show();
        QVERIFY(QTest::qWaitForWindowActive(&notes));
        notes.closeButton()->setFocus();
        // Space and Return on the focused close button do nothing. Only a mouse click closes the
        // window, as versionNotesRemoveTheMarker uses.
        QTest::keyClick(notes.closeButton(), Qt::Key_Space);
        QTest::keyClick(notes.closeButton(), Qt::Key_Return);
        QVERIFY(notes.isVisible());
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
