// Server mode against a private PostgreSQL server: the head office's branch list, logging in to
// a branch's databases, a branch that cannot be opened, and the login log.
#include "Fakes.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Passwords.h"
#include "core/State.h"
#include "core/Text.h"
#include "fixtures/PgServer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "shell/Session.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace shelltest;
using core::G;

namespace {

// The schema script comes from the build's binary directory. initTestCase runs it only on hq,
// hqempty, busanmain and seoulmain, so the comm catalogs are created empty.
const QString kScript = QStringLiteral(CHRONAL_BIN_DIR "/chronal3-main.sql");

// What the connection of that name is connected to, or "" when it is not usable.
QString databaseOf(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // A connection that is not open makes exec fail, which yields an empty string, so callers
    // compare against a catalog name without checking isOpen first.
    return q.exec("SELECT current_database()") && q.next() ? q.value(0).toString() : QString();
}

// One case of the program in head-office mode.
struct Case {
    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    FakeView view;
    // Members are built in declaration order, so the home and the prompt exist before the session,
    // and the session receives the view's address after the view is built. Destruction runs in
    // reverse, so the session goes first.
    shell::Session session{&view};
};

} // namespace

class TstHeadOffice : public QObject {
    Q_OBJECT

    fixtures::PgServer server_;

    // Runs one statement on the named catalog of the private server through a temporary connection
    // called setup, and reports whether it succeeded. The inner block ends every QSqlDatabase and
    // QSqlQuery handle before removeDatabase. Qt needs this to drop the connection without a
    // warning that it is still in use.
    bool run(const QString& database, const QString& sql, const QVariantList& values = {})
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "setup");
            const core::ServerLogin l = server_.login(database);
            db.setHostName("127.0.0.1");
            db.setPort(server_.port());
            db.setDatabaseName(database);
            db.setUserName(l.user);
            db.setPassword(l.password);
            if (db.open()) {
                QSqlQuery q(db);
                if (values.isEmpty()) { // DDL cannot be prepared
                    ok = q.exec(sql);
                } else {
                    q.prepare(sql);
                    for (const QVariant& v : values)
                        q.addBindValue(v);
                    ok = q.exec();
                }
                // A failed statement logs the driver's error text. A failed open logs nothing and
                // just returns false.
                if (!ok)
                    qWarning() << q.lastError().text();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("setup");
        return ok;
    }

    // The program's values for the head office whose own catalog is `hq`.
    void headOffice(const QString& hq)
    {
        // Only writes the globals as the head office would hold them: server kind, head-office
        // mode, and the login the private server issues for that catalog. Opening a connection is
        // left to later calls such as LoadBranchList and login.
        auto& g = G();
        g.gDBKind = "SQL";
        g.gOfficeMode = "Bonsa";
        const core::ServerLogin l = server_.login(hq);
        g.gServerName = l.server;
        g.gMainDB = hq;
        g.gConnID = l.user;
        g.gConnPW = l.password;
    }

    // The head office's values and its branch list read.
    bool headOfficeWithBranches()
    {
        headOffice("hq");
        // hq is the catalog that initTestCase filled with four branch rows.
        return shell::Session::LoadBranchList() == shell::BranchListStatus::Loaded;
    }

    int branchIndex(const QString& name)
    {
        // Field 1 is compared after trimming, because the entries hold padded fields (see
        // branchListInNameOrder). The result is -1 when no entry has that name.
        const QStringList& list = G().gBranchList;
        for (int i = 0; i < list.size(); ++i)
            if (core::GetField(list[i], 1).trimmed() == name)
                return i;
        return -1;
    }

private slots:
    void initTestCase()
    {
        QString error;
        // Every case needs the server, so a failure here stops the run and shows the server's
        // message.
        QVERIFY2(server_.start(&error), qPrintable(error));
        for (const char* db : {"hq", "hqempty", "busanmain", "busancomm", "seoulmain", "seoulcomm"})
            QVERIFY2(server_.recreateDatabase(db, &error), qPrintable(error));
        for (const char* db : {"hq", "hqempty", "busanmain", "seoulmain"})
            QVERIFY2(server_.runScript(db, kScript, &error), qPrintable(error));
        // Four branches are registered: two whose catalogs exist, one whose catalogs were never
        // created, and one whose main-catalog text is not a catalog name.
        const QString insert = "INSERT INTO VORANComp (CompName, CompMainDB, CompAccDB) VALUES (?, ?, ?)";
        QVERIFY(run("hq", insert, {"서울지사", "seoulmain", "seoulcomm"}));
        QVERIFY(run("hq", insert, {"부산지사", "busanmain", "busancomm"}));
        QVERIFY(run("hq", insert, {"대구지사", "daegumain", "daegucomm"}));   // no such databases
        QVERIFY(run("hq", insert, {"가짜지사", "x; drop", "busancomm"}));      // not a catalog name
        // Only busanmain gets an account (kim, password pw, grade 0) and a company row. seoulmain
        // is left without accounts for the first-administrator case.
        QVERIFY(run("busanmain", "INSERT INTO 사용자코드 (사용자코드, 사용자명, 비밀번호, 사용자등급) VALUES (?, ?, ?, ?)",
                    {"kim", "김부산", core::hashPassword("pw"), 0}));
        QVERIFY(run("busanmain", "INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산, 자동수신, 자동조건, 자동일시, "
                                 "받기후삭제, 지문입력기) VALUES ('부산상사', ' ', 30, 0, 0, 0, 0, 0)"));
    }
    void cleanupTestCase() { server_.stop(); }

    void branchListInNameOrder()
    {
        fixtures::TestHome home;
        headOffice("hq");
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        shell::Session session(&view);
        QStringList offered;
        // The choices are captured while the dialog would be showing, after the session has loaded
        // the branch list.
        view.dialog = [&] { offered = shell::Session::branchChoices(); };
        session.requestLogin(shell::Session::Entry::Toolbar);
        QVERIFY(view.calls.contains("dialog"));
        // All four rows come back, including the two whose catalogs cannot be opened.
        QCOMPARE(offered.size(), 4);
        QStringList names;
        for (const QString& choice : offered) {
            // Each choice is padded to an ANSI length of 30, so trimming recovers the plain name.
            QCOMPARE(core::ansiLength(choice), 30);
            names << choice.trimmed();
        }
        // The order is by name, not by insertion: 서울지사 was inserted first but comes last.
        QCOMPARE(names, (QStringList{"가짜지사", "대구지사", "부산지사", "서울지사"}));
        const QString entry = G().gBranchList[branchIndex("부산지사")];
        // The stored entry has fixed widths. Field 1 is 50 wide. Field 2 is the main catalog
        // padded to 20, which is busanmain's 9 characters plus 11 blanks. Field 3 is also 20 wide.
        QCOMPARE(core::ansiLength(core::GetField(entry, 1)), 50);
        QCOMPARE(core::GetField(entry, 2), QString("busanmain           "));
        QCOMPARE(core::ansiLength(core::GetField(entry, 3)), 20);
        // The caption is left to the branch's login.
        QVERIFY(!view.calls.contains("caption"));
    }

    void branchListRefusals_data()
    {
        QTest::addColumn<QString>("hq");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // hqempty has the schema but no branch rows. nosuchhq names a catalog that was never
        // created.
        QTest::newRow("empty") << "hqempty" << "등록된 지사명 자료가 존재하지 않습니다. 등록후 사용하십시오." << "등록자료 오류";
        QTest::newRow("unreachable") << "nosuchhq" << "지사명 자료를 검사중 오류가 발생되었습니다." << "작업오류";
    }
    void branchListRefusals()
    {
        QFETCH(QString, hq);
        QFETCH(QString, text);
        QFETCH(QString, title);
        fixtures::TestHome home;
        headOffice(hq);
        fixtures::ScriptedPrompt prompt;
        FakeView view;
        shell::Session session(&view);
        session.requestLogin(shell::Session::Entry::Home);
        QCOMPARE(prompt.lastText(), text);
        QCOMPARE(prompt.lastTitle(), title);
        // Ended before the menus, the windows and the dialog.
        QCOMPARE(view.calls, QStringList{"stopPort"});
        // A refused load leaves no partial list behind for a later login to use.
        QVERIFY(G().gBranchList.isEmpty());
    }

    void brokenBranchKeepsTheEarlierConnections()
    {
        // The session is built before headOfficeWithBranches sets the globals, so the case depends
        // on login reading them afterwards.
        Case c;
        QVERIFY(headOfficeWithBranches());
        auto& [home, prompt, view, session] = c;

        // A wrong password: the branch's connections stay for the next try.
        QVERIFY(!session.login("kim", "wrong", branchIndex("부산지사")));
        QCOMPARE(prompt.lastTitle(), QString("확인바람"));
        // Even the failed login has already moved the main connection to busanmain and put the
        // branch's company name into the caption.
        QCOMPARE(databaseOf(core::mainConn()), QString("busanmain"));
        QVERIFY(view.caption.startsWith("부산상사     근태/식수 관리시스템   for MS-SQL [본사용]     Ver "));

        // Both broken branches fail the same way. The connections from the wrong-password attempt
        // stay in place, and no operator grade is set.
        for (const char* broken : {"대구지사", "가짜지사"}) {
            prompt.clear();
            QVERIFY(!session.login("kim", "pw", branchIndex(QString::fromUtf8(broken))));
            QCOMPARE(prompt.lastText(), QString("오류가 발생되었습니다. 해당지사의 Database 자료가 존재하는지 확인하십시오."));
            QCOMPARE(prompt.lastTitle(), QString("오류발생"));
            QCOMPARE(databaseOf(core::mainConn()), QString("busanmain"));
            QCOMPARE(databaseOf(core::commConn()), QString("busancomm"));
            QVERIFY(G().gOperatorGrade.isEmpty());
        }

        prompt.clear();
        // Because those connections are still usable, the right password then succeeds without any
        // message.
        QVERIFY(session.login("kim", "pw", branchIndex("부산지사")));
        QCOMPARE(G().gOperatorName, QString("김부산"));
        QVERIFY(prompt.asked.isEmpty());
    }

    void branchLoginLogs()
    {
        Case c;
        auto& [home, prompt, view, session] = c;
        // The clock is fixed so that the login row's time and the monthly table names can be
        // predicted.
        home.setNow(QDateTime(QDate(2025, 11, 20), QTime(9, 0)));
        QVERIFY(headOfficeWithBranches());
        QVERIFY(session.login("kim", "pw", branchIndex("부산지사")));

        // The monthly tables of this month and the next three exist in the branch's comm database.
        for (const char* month : {"202511", "202512", "202601", "202602"}) {
            QSqlQuery q(core::commConn());
            // A missing monthly table makes the count fail, and the month is reported as the
            // failure message.
            QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM LogInOut%1").arg(QString::fromLatin1(month))), month);
        }
        // Moving the clock before logout gives the logout row a time of its own.
        home.setNow(QDateTime(QDate(2025, 11, 20), QTime(18, 0)));
        session.logout(shell::Session::Entry::Toolbar);

        // The logout row names who logged out; the head office's connections are released.
        QVERIFY(!core::mainConn().isOpen());
        // With the branch released, the caption loses the company name but keeps its leading
        // blanks and the head-office marker.
        QCOMPARE(view.caption, QString("     근태/식수 관리시스템   for MS-SQL [본사용]     Ver 3.18"));
        // A separate connection reads busancomm, because by now the session's own connections are
        // closed.
        QSqlDatabase comm = QSqlDatabase::addDatabase("QPSQL", "check");
        const core::ServerLogin l = server_.login("busancomm");
        comm.setHostName("127.0.0.1");
        comm.setPort(server_.port());
        comm.setDatabaseName("busancomm");
        comm.setUserName(l.user);
        comm.setPassword(l.password);
        QVERIFY(comm.open());
        QSqlQuery q(comm);
        QVERIFY(q.exec("SELECT PrgStart, PrgEnd, MemoList FROM LogInOut202511 ORDER BY ID"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString().trimmed() + "|" + q.value(1).toString().trimmed() + "|" + q.value(2).toString();
        // Login writes a row with only the start time, and logout writes a second row with only
        // the end time. Both carry code/name in the memo.
        QCOMPARE(rows, (QStringList{"2025-11-20 09:00:00||kim/김부산", "|2025-11-20 18:00:00|kim/김부산"}));
        comm.close();
        // The handle is reset before removeDatabase, so no copy of the connection is still alive
        // when it is removed.
        comm = QSqlDatabase();
        QSqlDatabase::removeDatabase("check");

        // The exit after the head-office logout works on no database.
        session.exitProgram();
        QVERIFY(!core::mainConn().isOpen());
    }

    void branchWithoutAccountsAsksForItsAdministrator()
    {
        Case c;
        QVERIFY(headOfficeWithBranches());
        auto& [home, prompt, view, session] = c;
        // An empty code and password on a branch with no accounts lead to the first-administrator
        // question. The fake answers false, so the login fails, yet the main connection stays on
        // seoulmain and no message is shown.
        QVERIFY(!session.login("", "", branchIndex("서울지사")));
        QVERIFY(view.calls.contains("firstAdmin"));
        QCOMPARE(databaseOf(core::mainConn()), QString("seoulmain"));
        QVERIFY(prompt.asked.isEmpty());
    }

    // A branch prepared by an older script gets the counter of its personal holidays when it is
    // opened: the rows numbered as they were stored, none lost.
    void olderBranchGetsThePersonalHolidayCounter()
    {
        // Qt Test runs slots in declaration order, so this rebuild of seoulmain's table comes
        // after every other case that opens the Seoul branch. The new table has no ID column, and
        // its two rows keep insertion order.
        QVERIFY(run("seoulmain", "DROP TABLE 개인휴일코드"));
        QVERIFY(run("seoulmain", "CREATE TABLE 개인휴일코드 (카드번호 VARCHAR(8), 휴일일자 VARCHAR(10), 휴일내역 VARCHAR(50))"));
        for (const char* name : {"출장", "병가"})
            QVERIFY(run("seoulmain", "INSERT INTO 개인휴일코드 VALUES ('0000000A', '2024-03-11', ?)", {QString::fromUtf8(name)}));
        Case c;
        QVERIFY(headOfficeWithBranches());
        // It is opening the branch that is expected to add the counter. The login itself fails
        // because the fake view declines to create an administrator.
        QVERIFY(!c.session.login("", "", branchIndex("서울지사"))); // no account yet: the first administrator
        QCOMPARE(databaseOf(core::mainConn()), QString("seoulmain"));
        QSqlQuery q(core::mainConn());
        QVERIFY(q.exec("SELECT ID, 휴일내역 FROM 개인휴일코드 ORDER BY ID"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + "|" + q.value(1).toString();
        // The IDs follow the stored order, so the first inserted row gets 1 and no row is dropped.
        QCOMPARE(rows, (QStringList{"1|출장", "2|병가"}));
    }
};

QTEST_MAIN(TstHeadOffice)
#include "tst_headoffice.moc"
