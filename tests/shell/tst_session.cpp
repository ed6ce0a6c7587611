// The operator's session without windows: login and its refusals, the last-login labels, the
// work-log rows, logout, exit, the first administrator, the accounts rules, the stored
// passwords, the rights rule and the prerequisite checks.
#include "Fakes.h"
#include "ShellDb.h"

#include "core/Checks.h"
#include "core/Database.h"
#include "core/Passwords.h"
#include "core/Rights.h"
#include "core/Startup.h"
#include "core/State.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "shell/Menus.h"
#include "shell/OperatorAccounts.h"
#include "shell/Session.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace shelltest;
using core::G;

namespace {
// Two fixed clock values, a day apart, for lastLoginShowsThePreviousOne; the second login must
// report the first one's time as "2024-03-04 08:30:00".
const QDateTime kFirst(QDate(2024, 3, 4), QTime(8, 30, 0));
const QDateTime kSecond(QDate(2024, 3, 5), QTime(9, 15, 20));
} // namespace

// Every slot builds its own fixtures::TestHome, and most then open the shell database and add
// operators with addOperator before making the Session or OperatorAccounts under test; a
// fixtures::ScriptedPrompt made before the call records each question so its text, title, icon and
// default answer can be compared.
class TstSession : public QObject {
    Q_OBJECT
private slots:
    // Each row is a code and password that must fail against the single account "admin"/"secret".
    // A trailing blank or another letter case in either field is refused, so the comparison is
    // exact, and the rows with quotes must be refused like any other wrong value.
    void loginRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "admin" << "wrong";
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("quote trick as password") << "admin" << "' Or ''='";
        QTest::newRow("quote trick as code") << "' Or ''='" << "' Or ''='";
        QTest::newRow("code with a trailing blank") << "admin " << "secret";
        QTest::newRow("code in other letter case") << "ADMIN" << "secret";
        QTest::newRow("password with a trailing blank") << "admin" << "secret ";
    }
    // Every refusal looks the same: one critical prompt with one text and title, no operator grade
    // or code set, no "Login" work-log row, no "loggedIn" call on the view and no call at all on
    // the links fake.
    void loginRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        // A grade-0 account, so the refusal can only come from the code or password.
        QVERIFY(addOperator("admin", "관리자", "secret", 0));
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        FakeLinks links;
        shell::Session session(&view);

        QVERIFY(!session.login(code, password));
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), QString("등록되지 않은 사용자입니다."));
        QCOMPARE(prompt.lastTitle(), QString("확인바람"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QVERIFY(G().gOperatorGrade.isEmpty());
        QVERIFY(G().gOperatorCode.isEmpty());
        QVERIFY(workLog("Login").isEmpty());
        QVERIFY(!view.calls.contains("loggedIn"));
        QVERIFY(links.calls.isEmpty());
    }

    // Login sets the global operator fields and gLogOutFlag to 0, tells the dashboard and the
    // view, opens the links and writes one work-log row; logout undoes each of these and writes a
    // matching row.
    void loginSetsOperatorAndWorkLog()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        // The name carries two trailing blanks; the work-log rows below show it trimmed.
        QVERIFY(addOperator("admin", "홍길동  ", "secret", 1));
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        FakeHome dash;
        FakeLinks links;
        shell::Session session(&view);
        // The dashboard fake is marked loggedIn by login and unmarked by logout; it also receives
        // the last-login details.
        session.setHomeView(&dash);

        QVERIFY(session.login("admin", "secret"));
        QVERIFY(prompt.asked.isEmpty());
        QCOMPARE(G().gOperatorGrade, QString("1"));
        QCOMPARE(G().gOperatorCode, QString("admin"));
        QCOMPARE(G().gLogOutFlag, 0);
        QVERIFY(dash.loggedIn);
        QVERIFY(view.calls.contains("loggedIn"));
        // Login makes exactly one call on the links fake.
        QCOMPARE(links.calls, QStringList{"open"});
        // A work-log entry reads as the log text, a bar, then grade / code / name; the filter
        // "Log" matches both the login and the logout rows below.
        QCOMPARE(workLog("Log"), QStringList{"Login (홍길동)|1 / admin / 홍길동"});
        // The settings were loaded for the session (a new database is seeded).
        QVERIFY(!G().gCompanyName.isEmpty());

        // Logging out from the toolbar clears the grade and name, sets gLogOutFlag to 1 and closes
        // the links.
        session.logout(shell::Session::Entry::Toolbar);
        QCOMPARE(workLog("Log"), (QStringList{"Login (홍길동)|1 / admin / 홍길동", "Logout (홍길동)|1 / admin / 홍길동"}));
        QVERIFY(G().gOperatorGrade.isEmpty());
        QVERIFY(G().gOperatorName.isEmpty());
        QCOMPARE(G().gLogOutFlag, 1);
        QVERIFY(!dash.loggedIn);
        QCOMPARE(links.calls, (QStringList{"open", "close"}));
        const int out = view.calls.indexOf("loggedOut");
        QVERIFY(out >= 0);
        // mid(out, 3) checks that the view gets loggedOut, then the log-out menus, then
        // closeChildren, with nothing in between.
        QCOMPARE(view.calls.mid(out, 3), (QStringList{"loggedOut", "menus:LogOut", "closeChildren"}));
    }

    // The dashboard shows the previous login of the whole program, not of the same operator: kim
    // logs in at kFirst, then lee at kSecond sees kim's name and kFirst. On a fresh database the
    // first login finds nothing.
    void lastLoginShowsThePreviousOne()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("kim", "김철수", "pw1", 0));
        QVERIFY(addOperator("lee", "이영희", "pw2", 1));
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        FakeHome dash;
        shell::Session session(&view);
        session.setHomeView(&dash);

        // setNow fixes the time the session stamps on the login row.
        home.setNow(kFirst);
        QVERIFY(session.login("kim", "pw1"));
        QVERIFY(!dash.last.found);
        session.logout(shell::Session::Entry::Home);

        home.setNow(kSecond);
        QVERIFY(session.login("lee", "pw2"));
        QVERIFY(dash.last.found);
        QCOMPARE(dash.last.name, QString("(김철수) 최종 접속시간"));
        QCOMPARE(dash.last.dateTime, QString("2024-03-04 08:30:00"));
    }

    // Rows: site code, whether logout comes from the dashboard (Entry::Home), and the exact calls
    // expected on the links fake. The two listed sites switch timers on at login, but "timersOff"
    // appears only on a dashboard logout, just before "close"; another site never touches the
    // timers.
    void siteTimersStopOnlyOnTheDashboardsLogout_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("00544 toolbar") << "00544" << false << QStringList{"timersOn", "open", "close"};
        QTest::newRow("00544 dashboard") << "00544" << true << QStringList{"timersOn", "open", "timersOff", "close"};
        QTest::newRow("00543 dashboard") << "00543" << true << QStringList{"timersOn", "open", "timersOff", "close"};
        QTest::newRow("other site dashboard") << "00100" << true << QStringList{"open", "close"};
    }
    void siteTimersStopOnlyOnTheDashboardsLogout()
    {
        QFETCH(QString, site);
        QFETCH(bool, home);
        QFETCH(QStringList, calls);
        fixtures::TestHome folder;
        QVERIFY(openShellDb(folder));
        QVERIFY(addOperator("a", "A", "p", 0));
        // Set before login, since "timersOn" already comes before "open" at login.
        G().gSiteCode = site;
        FakeView view;
        FakeLinks links;
        shell::Session session(&view);
        QVERIFY(session.login("a", "p"));
        session.logout(home ? shell::Session::Entry::Home : shell::Session::Entry::Toolbar);
        QCOMPARE(links.calls, calls);
    }

    // From the dashboard, requestLogin stops the port first; from the toolbar it does not. Both
    // then set the caption, switch to the log-out menus, close the child windows and open the
    // login dialog, in that order.
    void requestLoginLocal()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a", "A", "p", 0));
        G().gCompanyName = "한국상사";
        FakeView view;
        shell::Session session(&view);
        session.requestLogin(shell::Session::Entry::Home);
        QCOMPARE(view.calls, (QStringList{"stopPort", "caption", "menus:LogOut", "closeChildren", "dialog"}));
        // Only the start is compared, since the version text follows "Ver ".
        QVERIFY(view.caption.startsWith("한국상사     근태/식수 관리시스템     Ver "));

        view.calls.clear();
        session.requestLogin(shell::Session::Entry::Toolbar);
        QCOMPARE(view.calls, (QStringList{"caption", "menus:LogOut", "closeChildren", "dialog"}));
    }

    // With no account stored, requestLogin first asks the view for a first administrator; only
    // when one is stored does the login dialog follow.
    void firstAdministratorBeforeTheFirstLogin()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        shell::Session session(&view);

        // Declined: no dialog follows.
        session.requestLogin(shell::Session::Entry::Toolbar);
        // The fake has no firstAdmin callback yet, which counts as declined, so no dialog is
        // opened.
        QVERIFY(view.calls.contains("firstAdmin"));
        QVERIFY(!view.calls.contains("dialog"));

        // Stored: the login dialog follows, and the new administrator logs in.
        view.calls.clear();
        // The callback stores the account through createFirstAdministrator, which takes the
        // password twice; the account gets grade 0, as checked below.
        view.firstAdmin = [] { return shell::OperatorAccounts::createFirstAdministrator("boss", "대표", "pa55", "pa55"); };
        bool loggedIn = false;
        // The dialog callback logs in while requestLogin is still running, so loggedIn is already
        // set when it returns.
        view.dialog = [&] { loggedIn = session.login("boss", "pa55"); };
        session.requestLogin(shell::Session::Entry::Toolbar);
        QCOMPARE(view.calls.mid(view.calls.indexOf("firstAdmin"), 2), (QStringList{"firstAdmin", "dialog"}));
        QVERIFY(loggedIn);
        QCOMPARE(G().gOperatorGrade, QString("0"));
        // The stored password is a hash, not the typed "pa55".
        QVERIFY(core::isPasswordHash(storedPassword("boss")));

        // With an account present nobody is asked again.
        session.logout(shell::Session::Entry::Toolbar);
        view.calls.clear();
        // The callback is cleared so a dialog opened here would not log in again.
        view.dialog = {};
        session.requestLogin(shell::Session::Entry::Toolbar);
        QVERIFY(!view.calls.contains("firstAdmin"));
    }

    // Rows: code, name, password, repeated password and the expected message. A code of a single
    // blank counts as missing, so the input is trimmed before the check; an empty password is
    // reported before any mismatch is looked at.
    void firstAdministratorInput_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << " " << "대표" << "pw" << "pw"
                                 << "자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.";
        QTest::newRow("no name") << "boss" << "" << "pw" << "pw"
                                 << "자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.";
        QTest::newRow("no password") << "boss" << "대표" << "" << "" << "비밀번호를 입력하십시오.";
        QTest::newRow("passwords differ") << "boss" << "대표" << "pw1" << "pw2"
                                          << "비밀번호가 일치하지 않습니다. 다시 입력하십시오.";
    }
    void firstAdministratorInput()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        fixtures::ScriptedPrompt prompt;
        // Each failing row returns false, shows its own message under one shared title and stores
        // no account.
        QVERIFY(!shell::OperatorAccounts::createFirstAdministrator(code, name, password, repeated));
        QCOMPARE(prompt.lastText(), message);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
        QCOMPARE(shell::OperatorAccounts::accountCount(), 0);
    }

    // On exit, work-log rows more than six calendar months before today are deleted while the
    // boundary day is kept. With today 2024-08-31 the boundary is 2024-02-29, so 2024-02-28 goes
    // and 2024-02-29 and 2024-03-01 stay. Exit also clears the operator, stops the links, closes
    // all windows and the database, and writes one exit row.
    void exitKeepsSixMonthsOfWorkLog()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        home.setNow(QDateTime(QDate(2024, 8, 31), QTime(17, 0)));
        QSqlQuery q(core::mainConn());
        // Six calendar months before 2024-08-31 is 2024-02-29.
        for (const char* day : {"2024-02-28", "2024-02-29", "2024-03-01"}) {
            // The rows carry the text 'old' so they can be told apart from the rows written by
            // login and exit.
            q.prepare("INSERT INTO LogData (작업일자, 작업시간, 작업내용, 메모) VALUES (?, '10:00:00', 'old', ' ')");
            q.addBindValue(QString::fromLatin1(day));
            QVERIFY(q.exec());
        }
        QVERIFY(addOperator("a", "A", "p", 0));
        FakeView view;
        FakeLinks links;
        shell::Session session(&view);
        QVERIFY(session.login("a", "p"));
        session.exitProgram();

        QVERIFY(G().gOperatorGrade.isEmpty());
        // "stop" must be the last call on the links fake and "closeAll" the last call on the view.
        QCOMPARE(links.calls.last(), QString("stop"));
        QCOMPARE(view.calls.last(), QString("closeAll"));
        QVERIFY(!core::mainConn().isOpen());
        // The connection was released: reopen the file itself to look.
        QVERIFY(core::openLocalDatabase(home.file("Data/GenDB.MDB")));
        QSqlQuery r(core::mainConn());
        QVERIFY(r.exec("SELECT 작업일자 FROM LogData WHERE 작업내용 = 'old' ORDER BY 작업일자"));
        QStringList kept;
        while (r.next())
            kept << r.value(0).toString();
        QCOMPARE(kept, (QStringList{"2024-02-29", "2024-03-01"}));
        // The exit row is found in the reopened file, so it was written before the database was
        // closed.
        QCOMPARE(workLog("프로그램 종료").size(), 1);
    }

    // --- Accounts ---------------------------------------------------------------------------

    void accountsNeedAnAdministrator_data()
    {
        // Rows: the operator grade and whether account changes are allowed. Only grade 0 passes;
        // an empty grade, with nobody logged in, is refused like the user grades.
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("administrator") << "0" << true;
        QTest::newRow("user 1") << "1" << false;
        QTest::newRow("user 2") << "2" << false;
        QTest::newRow("nobody") << "" << false;
    }
    void accountsNeedAnAdministrator()
    {
        QFETCH(QString, grade);
        QFETCH(bool, allowed);
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        G().gOperatorGrade = grade;
        // mayChange reads the global grade and, when it refuses, shows the rights message under
        // its title; when it allows, nothing is asked.
        QCOMPARE(shell::OperatorAccounts::mayChange(), allowed);
        if (!allowed) {
            QCOMPARE(prompt.lastText(), QString("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
            QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        } else {
            QVERIFY(prompt.asked.isEmpty());
        }
    }

    // Rows: the grade and whether work and administration are allowed. Work is refused only for
    // grade 2 and an empty grade, so a stored 7 may work; administration needs grade 0.
    void rightsRule_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("work");
        QTest::addColumn<bool>("admin");
        QTest::newRow("0") << "0" << true << true;
        QTest::newRow("1") << "1" << true << false;
        QTest::newRow("2") << "2" << false << false;
        QTest::newRow("stored 7") << "7" << true << false;
        QTest::newRow("nobody") << "" << false << false;
    }
    void rightsRule()
    {
        QFETCH(QString, grade);
        QFETCH(bool, work);
        QFETCH(bool, admin);
        fixtures::TestHome home;
        G().gOperatorGrade = grade;
        QCOMPARE(core::mayAct(core::Need::Work), work);
        QCOMPARE(core::mayAct(core::Need::Admin), admin);
    }

    // A change that would leave no grade-0 account is refused before any confirmation, both for
    // deleting and for demoting. Once a second administrator exists either one may go, and then
    // the one left is protected again.
    void lastAdministratorIsKept()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "첫째", "p", 0));
        QVERIFY(addOperator("u1", "사용자", "p", 1));
        fixtures::ScriptedPrompt prompt;
        shell::OperatorAccounts accounts;

        QCOMPARE(accounts.deleteOperator("a1", "첫째"), shell::OperatorAccounts::Outcome::Refused);
        QCOMPARE(prompt.lastText(), QString("반드시 하나 이상의 관리자 등급의 자료가 존재하여야 합니다."));
        QCOMPARE(prompt.lastTitle(), QString("삭제불가"));

        prompt.clear();
        // Demoting a1 to grade 1 is refused; the single recorded prompt is the refusal, so the
        // confirmation was never asked.
        QCOMPARE(accounts.SaveOperatorRow("a1", "첫째", "", 1), shell::OperatorAccounts::Outcome::Refused);
        QCOMPARE(prompt.lastText(), QString("반드시 하나 이상의 관리자 등급의 자료가 존재하여야 합니다."));
        QCOMPARE(prompt.asked.size(), 1); // refused before the question

        // A second administrator: either may go, then the remaining one may not.
        prompt.answer(core::PromptAnswer::Yes);
        // prompt.answer scripts Yes for the next question, so promoting u1 to grade 0 goes
        // through.
        QCOMPARE(accounts.SaveOperatorRow("u1", "사용자", "", 0), shell::OperatorAccounts::Outcome::Updated);
        QVERIFY(accounts.HasSecondAdministrator());
        prompt.answer(core::PromptAnswer::Yes);
        QCOMPARE(accounts.SaveOperatorRow("a1", "첫째", "", 2), shell::OperatorAccounts::Outcome::Updated);
        prompt.answer(core::PromptAnswer::Yes);
        // The confirmation is asked with the account's name as its title.
        QCOMPARE(accounts.deleteOperator("a1", "첫째"), shell::OperatorAccounts::Outcome::Deleted);
        QCOMPARE(prompt.asked.last().text, QString("사용자코드 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.asked.last().title, QString("첫째"));
        // u1 is now the only administrator, so its deletion is refused and one account is left.
        QCOMPARE(accounts.deleteOperator("u1", "사용자"), shell::OperatorAccounts::Outcome::Refused);
        QCOMPARE(shell::OperatorAccounts::accountCount(), 1);
    }

    // SaveOperatorRow trims the code and name, asks before writing, inserts or updates depending
    // on whether the code is already stored, and keeps passwords only as hashes; a password field
    // of blanks keeps the stored hash.
    void saveAsksAndStoresHashes()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "관리", "p", 0));
        fixtures::ScriptedPrompt prompt;
        shell::OperatorAccounts accounts;

        // A refused question writes nothing.
        QCOMPARE(accounts.SaveOperatorRow(" new1 ", " 신입 ", "first", 1), shell::OperatorAccounts::Outcome::Declined);
        // The title is the trimmed name and the question defaults to No; without a scripted Yes
        // nothing is written, so the count stays 1.
        QCOMPARE(prompt.lastText(), QString("사용자코드 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("신입"));
        QCOMPARE(prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        QCOMPARE(shell::OperatorAccounts::accountCount(), 1);

        prompt.answer(core::PromptAnswer::Yes);
        shell::OperatorRow saved;
        // The optional last argument receives the saved row, whose code is the trimmed "new1".
        QCOMPARE(accounts.SaveOperatorRow(" new1 ", " 신입 ", "first", 1, &saved), shell::OperatorAccounts::Outcome::Inserted);
        QCOMPARE(saved.code, QString("new1"));
        const QString hash = storedPassword("new1");
        QVERIFY(core::isPasswordHash(hash));
        // The hash holds no trace of the clear text, yet verifyPassword still matches it.
        QVERIFY(!hash.contains("first"));
        QVERIFY(core::verifyPassword(hash, "first"));

        // An empty password field keeps the stored password.
        prompt.answer(core::PromptAnswer::Yes);
        // "  " is empty once trimmed, so the hash from the insert is kept; the code now exists, so
        // the question uses the update wording.
        QCOMPARE(accounts.SaveOperatorRow("new1", "신입사원", "  ", 1), shell::OperatorAccounts::Outcome::Updated);
        QCOMPARE(prompt.lastText(), QString("사용자코드 정보를 변경 하시겠습니까?"));
        QCOMPARE(storedPassword("new1"), hash);

        prompt.answer(core::PromptAnswer::Yes);
        QCOMPARE(accounts.SaveOperatorRow("new1", "신입사원", "second", 1), shell::OperatorAccounts::Outcome::Updated);
        QVERIFY(core::verifyPassword(storedPassword("new1"), "second"));
        QVERIFY(!core::verifyPassword(storedPassword("new1"), "first"));

        // Code or name missing.
        prompt.clear();
        // A blank code is Invalid; prompt.clear dropped the earlier records, so lastTitle belongs
        // to this call.
        QCOMPARE(accounts.SaveOperatorRow(" ", "이름", "x", 1), shell::OperatorAccounts::Outcome::Invalid);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
    }

    // ExportList writes the accounts to a spreadsheet file, hands it to the viewer
    // (RecordingViewer records the path) and returns the path. Row 2 holds the first account,
    // column 3 shows the grade as its caption, four columns in all, and the raw file must contain
    // neither clear passwords nor an argon2 hash prefix.
    void accountsListHoldsNoPassword()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "관리자", "Secret#1", 0));
        QVERIFY(addOperator("u2", "사용자", "Secret#2", 2));
        fixtures::RecordingViewer viewer;
        const QString path = shell::OperatorAccounts::ExportList();
        QVERIFY(!path.isEmpty());
        QCOMPARE(viewer.opened, QStringList{path});
        const auto book = core::xlsx::readXlsx(path);
        QVERIFY(book);
        const auto& sheet = book->sheet(1);
        QCOMPARE(sheet.value(2, 1).toString(), QString("a1"));
        // Row 3 is u2, whose grade 2 appears as its caption text.
        QCOMPARE(sheet.value(3, 3).toString(), QString("사용자2"));
        QCOMPARE(sheet.lastColumn(), 4);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("Secret"));
        QVERIFY(!bytes.contains("$argon2"));
    }

    // A grade outside 0 to 2 is shown with the grade-2 caption, and saving the row with the listed
    // grade stores 2, as read back below.
    void unknownGradeShowsAsLookingUser()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(addOperator("a1", "관리", "p", 0));
        QVERIFY(addOperator("x7", "칠등급", "p", 7));
        shell::OperatorAccounts accounts;
        const QList<shell::OperatorRow> rows = accounts.ListOperatorRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].code, QString("x7"));
        QCOMPARE(shell::gradeCaption(rows[1].grade), QString("사용자2"));

        fixtures::ScriptedPrompt prompt;
        prompt.answer(core::PromptAnswer::Yes);
        QCOMPARE(accounts.SaveOperatorRow("x7", "칠등급", "", rows[1].grade), shell::OperatorAccounts::Outcome::Updated);
        QCOMPARE(accounts.ListOperatorRows()[1].grade, 2);
    }

    // hashStoredPasswords replaces each clear-text password with a hash and returns how many it
    // changed: 'old' is counted, 'new' (already hashed by addOperator) keeps its hash, and a
    // second run changes none. 'plain ' with its trailing blank verifies as "plain", so the value
    // is trimmed before hashing.
    void clearPasswordsAreReplacedByHashes()
    {
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        QVERIFY(QSqlQuery(core::mainConn())
                    .exec("INSERT INTO 사용자코드 (사용자코드, 사용자명, 비밀번호, 사용자등급) VALUES ('old', '예전', 'plain ', 0)"));
        QVERIFY(addOperator("new", "새", "p", 1));
        const QString newHash = storedPassword("new");

        QCOMPARE(core::hashStoredPasswords(core::mainConn()), 1);
        QVERIFY(core::isPasswordHash(storedPassword("old")));
        QVERIFY(core::verifyPassword(storedPassword("old"), "plain"));
        QCOMPARE(storedPassword("new"), newHash);
        QCOMPARE(core::hashStoredPasswords(core::mainConn()), 0);

        // At start-up too, in the program's own database.
        QVERIFY(QSqlQuery(core::mainConn()).exec("UPDATE 사용자코드 SET 비밀번호 = 'again' WHERE 사용자코드 = 'old'"));
        // After the databases are closed and the template installed, Startup::run opens the
        // database again and hashes the clear 'again' written just above.
        core::closeDatabases();
        fixtures::installTemplate(home);
        core::Startup startup;
        QCOMPARE(startup.run(), core::Startup::Outcome::Ready);
        QVERIFY(core::verifyPassword(storedPassword("old"), "again"));
        QVERIFY(core::isPasswordHash(storedPassword("old")));

        // The login then works with the password the operator always typed.
        FakeView view;
        shell::Session session(&view);
        // The operator still types the clear password; the login checks it against the hash.
        QVERIFY(session.login("old", "again"));
    }

    // --- Prerequisite checks ------------------------------------------------------------------

    void prerequisites_data()
    {
        // Rows: the base tables that get one row, the grade, the menu trigger, and the expected
        // message and title; an empty text means every check passes.
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Message texts shared by several rows.
        const QString term = "등록된 단말기 자료가 없습니다. 등록후 사용하십시오.";
        const QString code = "부서코드 및 직책코드에 등록된 자료가 없습니다. 등록후 사용하십시오.";
        const QString time = "근무시간설정 작업에 등록된 자료가 없습니다. 등록후 사용하십시오.";
        const QString user = "등록된 사용자카드 자료가 없습니다. 등록후 사용하십시오.";
        const QString out = "등록된 퇴직자 자료가 없습니다. 등록후 사용하십시오.";
        const QString rights = "사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.";
        const QStringList all = {"단말기정보", "부서코드", "직책코드", "전체근무시간", "사용자관리", "퇴직자관리"};
        // With every table empty, the work-time check is reported first, before the terminal and
        // user-card checks.
        QTest::newRow("computation, empty: work time first") << QStringList{} << "0" << "근태계산" << time << "근무시간설정";
        QTest::newRow("computation, time only") << QStringList{"전체근무시간"} << "0" << "mnu근태관리" << term << "단말기정보 등록";
        QTest::newRow("computation, no users") << QStringList{"전체근무시간", "단말기정보"} << "0" << "QELM_Menu_D_03" << user
                                               << "사용자카드 등록";
        QTest::newRow("users window, no terminal") << QStringList{} << "0" << "mnu사용자관리1" << term << "단말기정보 등록";
        // Departments and positions are needed together; either one missing gives the same code
        // message.
        QTest::newRow("users window, departments without positions")
            << QStringList{"단말기정보", "부서코드"} << "0" << "mnu사용자관리1" << code << "코드정보 확인";
        QTest::newRow("report, positions without departments")
            << QStringList{"단말기정보", "직책코드", "사용자관리"} << "0" << "근태인쇄" << code << "코드정보 확인";
        QTest::newRow("meal report, no users")
            << QStringList{"단말기정보", "부서코드", "직책코드"} << "0" << "mnu식수현황" << user << "사용자카드 등록";
        // all.mid(0, 5) fills every table except the retiree one.
        QTest::newRow("retirees, none") << all.mid(0, 5) << "0" << "QELM_Menu_E_05" << out << "퇴직자 자료 등록";
        QTest::newRow("roster, no work time") << QStringList{"단말기정보"} << "0" << "mnu근무설정" << time << "근무시간설정";
        // For grade 2 the terminal check comes before the rights check; the rights message appears
        // only once a terminal exists.
        QTest::newRow("events, grade 2 without terminal") << QStringList{} << "2" << "자료받기" << term << "단말기정보 등록";
        QTest::newRow("events, grade 2 with terminal") << QStringList{"단말기정보"} << "2" << "mnu자료받기2" << rights << "권한제한";
        QTest::newRow("events, grade 1") << QStringList{"단말기정보"} << "1" << "QELM_Menu_D_01" << "" << "";
        QTest::newRow("door control") << QStringList{} << "1" << "도어제어" << term << "단말기정보 등록";
        QTest::newRow("terminal settings, no terminal") << QStringList{} << "0" << "mnu단말기환경" << term << "단말기정보 등록";
        // Terminal settings check only for a terminal, so grade 2 passes.
        QTest::newRow("terminal settings") << QStringList{"단말기정보"} << "2" << "mnu단말기환경" << "" << "";
        QTest::newRow("card import, no codes") << QStringList{"단말기정보"} << "0" << "mnuUserCardImport" << code << "코드정보 확인";
        QTest::newRow("everything there") << all << "2" << "근태계산" << "" << "";
        QTest::newRow("settlement, no check") << QStringList{} << "0" << "mnu근태정산" << "" << "";
    }
    // runChecks returns true only when no prompt was shown; a failure shows exactly one critical
    // prompt, so the checks stop at the first one that fails.
    void prerequisites()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, grade);
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        QFETCH(QString, title);
        fixtures::TestHome home;
        QVERIFY(openShellDb(home));
        for (const QString& t : filled)
            QVERIFY(addBaseRow(t));
        G().gOperatorGrade = grade;
        fixtures::ScriptedPrompt prompt;
        // Triggers are menu item names, captions or menu ids; each row's trigger must map to a
        // MenuAction, whose checks are run.
        const shell::MenuAction* action = shell::actionFor(trigger);
        QVERIFY(action);
        QCOMPARE(core::runChecks(action->checks), text.isEmpty());
        if (text.isEmpty()) {
            QVERIFY(prompt.asked.isEmpty());
        } else {
            QCOMPARE(prompt.asked.size(), 1);
            QCOMPARE(prompt.lastText(), text);
            QCOMPARE(prompt.lastTitle(), title);
            QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        }
    }
};

// No real window is made here, since the views and links are fakes, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(TstSession)
#include "tst_session.moc"
