// Server mode on a private PostgreSQL: the generated script prepares the main database, start-up
// in branch mode makes the monthly log tables, the logs route to them (and make a new month's
// tables on its first write), and the upgrade steps, settings, lookups and event path work in
// this dialect as on the local file, and so do the list printer and the joined user list of the
// register window of site "00516".
#include "core/Database.h"
#include "core/ExcelListExport.h"
#include "core/IniFile.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/State.h"
#include "core/attendance/RuleLookup.h"
#include "core/db/EventLog.h"
#include "core/db/Upgrader.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/PgServer.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "users/BoundUserList.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTest>

using namespace core;
using fixtures::rows;
using fixtures::run;
using fixtures::scalar;
using fixtures::TestHome;

namespace {

// kMain names the database that the generated script fills. kComm starts empty in every test; only
// start-up, the upgrader or the log writers give it its monthly tables.
const QString kMain = QStringLiteral("TimeGenDB");
const QString kComm = QStringLiteral("TimeAccDB");

// Returns the table names of the connection's current schema, sorted by name. A failed query
// yields an empty list, so a comparison fails instead of stopping the run. PostgreSQL folds
// unquoted names to lower case, which is why expected names are lower-cased before they are
// compared.
QStringList tables(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    QStringList out;
    if (q.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() ORDER BY 1"))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// Builds the four per-month log table names for a "yyyyMM" month, in the lower-case form the
// catalog reports. For example, "202603" gives errlog202603, loginout202603, 송신누적202603 and
// 수신누적202603; the Korean names have no case to fold.
QStringList monthTables(const QString& month)
{
    return {"errlog" + month, "loginout" + month, "송신누적" + month, "수신누적" + month};
}

} // namespace

// One PostgreSQL server serves the whole run: it starts once, stops once, and init drops and
// recreates both databases before each test, so no test sees tables or rows left by another.
class TstServer : public QObject {
    Q_OBJECT

    fixtures::PgServer server_;

    // Recreates the main database, runs the generated script into it, then recreates the comm
    // database with no tables. The && chain stops at the first failure, leaving that step's
    // message in *error, so no later step runs against a half-made database.
    bool freshDatabases(QString* error)
    {
        return server_.recreateDatabase(kMain, error)
            && server_.runScript(kMain, CHRONAL_BIN_DIR "/chronal3-main.sql", error)
            && server_.recreateDatabase(kComm, error);
    }

    // Install.INI for a branch in server mode and Config.INI pointing at the private server.
    void configure(const TestHome& home, const QString& site = QString())
    {
        home.install(site, "VORAN", "SQL", "Jisa");
        // The login is taken from the main database. The same user and password serve both
        // databases, since Config.INI holds one ConnID/ConnPW pair; its lines end in CRLF like the
        // Install.INI written by hand further down.
        const ServerLogin l = server_.login(kMain);
        home.write("Config.INI", QString("[DBConn]\r\nServerName=%1\r\nMainDB=%2\r\nCommDB=%3\r\nConnID=%4\r\nConnPW=%5\r\n")
                                     .arg(l.server, kMain, kComm, l.user, l.password)
                                     .toUtf8());
    }

    // Both connections open as the branch start-up leaves them, without running it.
    bool openBoth()
    {
        // The database kind is set by hand here, because start-up, which would read it from the
        // installation, is not run.
        G().gDBKind = "SQL";
        // If the main connection fails to open, the comm connection is never attempted and the
        // call returns false.
        return openServerDatabase(kMainConnection, server_.login(kMain))
            && openServerDatabase(kCommConnection, server_.login(kComm));
    }

private slots:
    void initTestCase()
    {
        QString error;
        // A failed check in initTestCase makes QtTest skip every test function, so no test runs
        // without a server.
        QVERIFY2(server_.start(&error), qPrintable(error));
    }
    void cleanupTestCase() { server_.stop(); }

    // Runs before every test function and before every data row of upgradesOnServer, so each one
    // begins on freshly created databases.
    void init()
    {
        QString error;
        QVERIFY2(freshDatabases(&error), qPrintable(error));
    }

    void scriptPreparesEveryTable()
    {
        TestHome home;
        QVERIFY(openBoth());
        QStringList expected;
        // The script must create exactly the tables db::mainTables() lists, no more and no fewer;
        // the names are lowered and sorted to match what tables() reports.
        for (const auto& t : db::mainTables())
            expected << t.name.toLower();
        expected.sort();
        QCOMPARE(tables(mainConn()), expected);
        // columnNames gives columns in table order, so these strings check the order of the
        // columns as well as the set.
        QCOMPARE(fixtures::columnNames(mainConn(), "사용자관리").join(','),
                 QString("카드번호,사용자명,부서코드,직책코드,전화번호,휴대전화,발급일자,성별,주민번호,email,주소,비고,퇴사일자,"
                         "퇴사구분,출입통제,자유출퇴근"));
        QCOMPARE(fixtures::columnNames(mainConn(), "환경자료").join(','),
                 QString("id,회사명,db저장경로,근태시간계산,자동수신,자동조건,자동일시,받기후삭제,지문입력기,backuppath,근태편성조건,"
                         "근태수정자료저장,조기출근설정,일자범위설정,upgradeflag"));
        // The script touches only the main database; the comm database gets its tables later, from
        // start-up or on a first write.
        QVERIFY(tables(commConn()).isEmpty());
    }

    void branchStartMakesMissingMonthlyTables()
    {
        TestHome home;
        configure(home);
        QVERIFY(openBoth());
        {
            // Prepares the comm database by hand: all four tables for 202511, a month outside
            // start-up's range, and only the send table for 202604, holding one row. This lets the
            // test show that start-up keeps existing tables and their rows while filling in the
            // rest.
            db::Upgrader comm(commConn(), "VORAN", true);
            QVERIFY(comm.CreateMonthTables("202511"));
            QVERIFY(comm.CreateSendLogTable("202604"));
            QSqlQuery q(commConn());
            QVERIFY(q.exec("INSERT INTO 송신누적202604 (단말기코드, 송신일자, 송신시각, 작업내용) VALUES ('A01', '2026-04-01', "
                           "'09:00:00', 'kept')"));
        }
        // Closing and resetting the global state makes start-up open everything from Config.INI
        // rather than reuse these connections.
        closeDatabases();
        resetState();

        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QVERIFY(mainConn().isOpen() && hasCommConn());
        QStringList expected = monthTables("202511");
        // With the clock at 2026-03-15, the expected tables are those of the current month and the
        // next three (202603 to 202606), alongside the untouched 202511 set.
        for (const QString& m : {"202603", "202604", "202605", "202606"})
            expected << monthTables(m);
        expected.sort();
        QCOMPARE(tables(commConn()), expected);
        // The row written before start-up is still there, so the existing 202604 send table was
        // left in place, not recreated.
        QCOMPARE(rows(commConn(), "SELECT 작업내용 FROM 송신누적202604"), QStringList{"kept"});
        // Start-up also loads settings from the script's single 환경자료 row: a company name, and a
        // time unit of 30. It also leaves one department, 001.
        QCOMPARE(G().gCompanyName, QString("Quorvex(주)"));
        QCOMPARE(G().gTimeUnit, 30);
        QCOMPARE(fixtures::rowCount(mainConn(), "환경자료"), 1);
        QCOMPARE(rows(mainConn(), "SELECT 부서코드, 부서명 FROM 부서코드"), QStringList{"001|사무직"});
        // In server mode no local "Data" directory is created in the home.
        QVERIFY(!home.exists("Data"));
    }

    // A first start with the server named only in Install.INI: Config.INI takes it (host and
    // port) and both databases open under the default role with the installation's password.
    void firstStartTakesTheInstallationsServer()
    {
        TestHome home;
        QString error;
        // The role the installation names by default gets the password that Install.INI gives as
        // ConfigConnPW.
        QVERIFY2(server_.createRole("sa", "saSecret1", &error), qPrintable(error));
        const QString server = QString("localhost:%1").arg(server_.port());
        // Install.INI names the server as "localhost:port". No Config.INI exists yet; start-up
        // must write one.
        home.write("Install.INI", QString("[Install]\r\nDBKind=SQL\r\nOfficeMode=Jisa\r\nServerName=%1\r\n\r\n"
                                          "[Defaults]\r\nConnPW=pvomr4837\r\nConfigConnPW=saSecret1\r\n")
                                      .arg(server)
                                      .toUtf8());
        QVERIFY(!home.exists("Config.INI"));
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QCOMPARE(IniFile(home.file("Config.INI")).read("DBConn", "ServerName"), server);
        QCOMPARE(G().gServerName, server);
        QVERIFY(mainConn().isOpen() && hasCommConn());
        QCOMPARE(mainConn().databaseName(), kMain);
        QCOMPARE(commConn().databaseName(), kComm);
        QCOMPARE(mainConn().userName(), QString("sa"));
        QCOMPARE(mainConn().port(), server_.port());
        QVERIFY(!home.read("Config.INI").contains("saSecret1")); // the default password stays out of it
    }

    void siteTablesFoundOnServer()
    {
        TestHome home;
        // Site "00544" is expected to enable the signal request. It also needs its DoorSchedule
        // table on the server, with exactly these columns.
        configure(home, "00544");
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QVERIFY(G().gSignalRequest);
        QCOMPARE(fixtures::columnNames(mainConn(), "DoorSchedule").join(','), QString("id,단말기코드,holiday,opentime,closetime"));
    }

    void logsRouteToMonthlyTables()
    {
        TestHome home;
        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
        QVERIFY(openBoth());
        // The dump is "B0 " repeated 449 times with the trailing space trimmed, 1346 characters in
        // all. The check below shows the whole text stored in 수신자료 without truncation.
        const QString dump = QString("B0 ").repeated(449).trimmed(); // the longest reply as a dump
        // The "Rcv" entry goes to the month's receive table. The "LAN" and "S_Menu" entries go to
        // its send table, and the quotes in their codes and text are stored exactly as given.
        WriteCommLog("Rcv", "A01", "CRC OK||" + dump);
        WriteCommLog("LAN", "A'1", "시간초과||Main");
        WriteCommLog("S_Menu", "A01", "it's 'quoted'");
        QCOMPARE(rows(commConn(), "SELECT 수신자료, 단말기코드, 발생일자, 발생시각 FROM 수신누적202603"),
                 QStringList{"CRC OK||" + dump + "|A01|2026-03-15|09:30:05"});
        QCOMPARE(rows(commConn(), "SELECT 단말기코드, 송신일자, 송신시각, 작업내용 FROM 송신누적202603 ORDER BY ID"),
                 QStringList({"A'1|2026-03-15|09:30:05|시간초과||Main", "A01|2026-03-15|09:30:05|it's 'quoted'"}));
        // With the tables available, nothing is written to the local text log.
        QVERIFY(!home.exists("Log/Log03.TXT"));

        // Two errors are written but one row is expected: the entry with number 0 is not stored.
        // The stored text puts the number in brackets, then two spaces; PcName is the host name
        // and PrgName is the test executable.
        WriteErrLog("frm'Event", "TimerRcvEnd_Timer", 3021, "it's gone");
        WriteErrLog("frmEvent", "Nothing", 0, "not pending");
        QCOMPARE(rows(commConn(), "SELECT EventDateTime, PcName, PrgName, FormName, FuncName, ErrMess FROM ErrLog202603"),
                 QStringList{QString("2026-03-15 09:30:05|%1|tst_server|frm'Event|TimerRcvEnd_Timer|[3021]  it's gone")
                                 .arg(QSysInfo::machineHostName())});

        // The trailing space of the operator code is trimmed, so the log-in row's MemoList reads
        // "admin/O'관리자" (code, slash, name). The log-in row fills PrgStart and leaves PrgEnd " ".
        G().gOperatorCode = "admin ";
        G().gOperatorName = "O'관리자";
        G().gLogOutFlag = 0;
        QVERIFY(WriteLogInOut());
        G().gOperatorCode.clear();
        G().gOperatorName.clear();
        // The log-out row is the mirror case: PrgStart is " ", PrgEnd carries the time, and
        // MemoList is "/" because code and name are empty. Gubun is 0 in both rows.
        G().gLogOutFlag = 1;
        QVERIFY(WriteLogInOut());
        QCOMPARE(rows(commConn(), "SELECT Gubun, PrgStart, PrgEnd, MemoList FROM LogInOut202603 ORDER BY ID"),
                 QStringList({"0|2026-03-15 09:30:05| |admin/O'관리자", "0| |2026-03-15 09:30:05|/"}));
    }

    // A program running into a month whose tables were never made makes them on its first write.
    void newMonthMadeOnFirstWrite()
    {
        TestHome home;
        configure(home);
        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        // Start-up in March makes tables up to 202606 only, so July has none yet.
        QVERIFY(!tables(commConn()).contains("수신누적202607"));

        // The clock jumps to the first second of July 2026, a month start-up never prepared.
        home.setNow(QDateTime(QDate(2026, 7, 1), QTime(0, 0, 1)));
        G().gOperatorCode = "admin";
        // This first write of the month creates all four 202607 tables, including the receive
        // table that the next call writes into.
        QVERIFY(WriteLogInOut());
        WriteCommLog("Rcv", "A01", "7월");
        for (const QString& t : monthTables("202607"))
            QVERIFY2(tables(commConn()).contains(t), qPrintable(t));
        QCOMPARE(rows(commConn(), "SELECT 수신자료 FROM 수신누적202607"), QStringList{"7월"});
        QCOMPARE(rows(commConn(), "SELECT MemoList FROM LogInOut202607"), QStringList{"admin/"});
    }

    // The upgrade steps on a template-stage database in this dialect.
    void upgradesOnServer_data()
    {
        // Each row names a table and the column list it must have after every upgrade step. The
        // test body runs once per row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("사용자관리") << "사용자관리"
                               << "카드번호,사용자명,부서코드,직책코드,전화번호,휴대전화,발급일자,성별,주민번호,email,주소,비고,"
                                  "퇴사일자,퇴사구분,출입통제,자유출퇴근";
        QTest::newRow("단말기환경")
            << "단말기환경"
            << "단말기코드,기기번호,회사코드,관리자1,관리자2,현설정모드,메뉴이름,메뉴시각,메뉴사용,출입신호,카드읽기방식,카드읽기속도,"
               "카드읽기,접점1방식,접점1시간,접점2방식,접점2시간,방범키패드,키패드번호,신호처리시간,예약1,예약3,회사명,메뉴조건,"
               "메뉴수동조작,카드사용자,접점1확장,접점2확장,준비중문구,메모리,시간,키패드,lan,화면,소리,지문,광고,last예약";
        QTest::newRow("환경자료") << "환경자료"
                              << "id,회사명,db저장경로,근태시간계산,자동수신,자동조건,자동일시,받기후삭제,지문입력기,backuppath,"
                                 "근태편성조건,근태수정자료저장,조기출근설정,일자범위설정,upgradeflag";
        const QString attendance = "id,단말기코드,카드번호,사용자명,출근일자,출근시각,출근중복,퇴근일자,퇴근시각,퇴근중복,지각시간,"
                                   "조퇴시간,야근시간,심야시간,결근휴무,조기출근,근무시간,편집확인,기본근무,초과근무,점심시간,"
                                   "출퇴근시간";
        // Both attendance tables must end up with the same column list.
        QTest::newRow("근태누적") << "근태누적" << attendance;
        QTest::newRow("근태누적수정") << "근태누적수정" << attendance;
        QTest::newRow("전체근무시간") << "전체근무시간"
                                << "id,근무형식,평일구분,근태시작,근태종료,출근시각,퇴근시각,야근1시작,야근2시작,야근1시간,야근2시간,"
                                   "출근중복,퇴근중복,조출시작,조출시간,점심시간,야근1시간_확장,야근2시간_확장";
        QTest::newRow("단말기검사") << "단말기검사" << "단말기코드,macno,findflag,ver,verdate,endeventno,endevent";
        QTest::newRow("LogData") << "LogData" << "id,작업일자,작업시간,작업내용,메모";
        QTest::newRow("식사누적") << "식사누적" << "id,발생일자,발생시각,단말기코드,카드번호,사용자명,식사구분,사용금액";
        QTest::newRow("개인휴일코드") << "개인휴일코드" << "id,카드번호,휴일일자,휴일내역";
    }
    void upgradesOnServer()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestHome home;
        QString error;
        // A separate "upgrades" database is built at the template stage, so the upgrade steps
        // start from the older schema rather than the script's full one.
        QVERIFY2(server_.recreateDatabase("upgrades", &error), qPrintable(error));
        QVERIFY(openServerDatabase(kMainConnection, server_.login("upgrades")));
        QVERIFY2(db::createSchema(mainConn(), db::Stage::Template, &error), qPrintable(error + mainConn().lastError().text()));
        // At the template stage the terminal IP column holds 15 characters; after the steps it
        // must hold 30.
        QCOMPARE(scalar("SELECT character_maximum_length FROM information_schema.columns WHERE table_name = '단말기정보' "
                        "AND column_name = '단말기ip'")
                     .toInt(),
                 15);
        // These rows are seeded so that the steps must carry existing data forward: new columns
        // are filled for old rows, and old values such as the IP survive.
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('A01', '본관', 3, 1, 1, '192.168.100.200', 3000, 1)"));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드) VALUES ('A01')"));
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산) VALUES ('x', ' ', 10)"));
        QVERIFY(run("INSERT INTO 전체근무시간 (근무형식, 평일구분, 야근1시간, 야근2시간) VALUES ('2교대', 0, 2, 10)"));
        QVERIFY(run("INSERT INTO 근태누적 (카드번호) VALUES ('0000ABCD')"));
        QVERIFY(run("INSERT INTO 식사누적 (사용자명, 사용금액) VALUES ('O''Neil', 3500)"));
        QVERIFY(run("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES ('0000ABCD', '2024-03-05', '연차')"));

        db::Upgrader up(mainConn(), "QELM", false);
        // The steps run in this list's order, each over the same Upgrader, whose error() gives the
        // message when a step returns false.
        const std::vector<std::function<bool()>> steps{
            [&] { return up.UpgradeTermInfoColumns(); }, [&] { return up.UpgradeEnvBackupPath(); },
            [&] { return up.UpgradeTermCfgColumns(); }, [&] { return up.UpgradeTermCfgLastReserve(); },
            [&] { return up.CreateAttendEditTable(); }, [&] { return up.UpgradeEnvEarlyStart(); },
            [&] { return up.CreateLogDataTable(); }, [&] { return up.UpgradeAttendColumns(); },
            [&] { return up.UpgradeWorkTimeColumns(); }, [&] { return up.UpgradeUserRetireColumns(); },
            [&] { return up.CreateCfgDataTable(); }, [&] { return up.CreateTermCheckTable(); },
            [&] { return up.CreateRetireeTable(); }, [&] { return up.CreateReportTempTable(); },
            [&] { return up.UpgradeMealCountId(); }, [&] { return up.UpgradePersonalHolidayId(); },
            [&] { return up.CreateIndexes(); }};
        for (int round = 0; round < 2; ++round) // the second round finds everything in place
            for (const auto& step : steps)
                QVERIFY2(step(), qPrintable(up.error()));

        QCOMPARE(fixtures::columnNames(mainConn(), table).join(','), columns);
        QCOMPARE(scalar("SELECT character_maximum_length FROM information_schema.columns WHERE table_name = '단말기정보' "
                        "AND column_name = '단말기ip'")
                     .toInt(),
                 30);
        QCOMPARE(scalar("SELECT 단말기IP FROM 단말기정보").toString(), QString("192.168.100.200"));
        // The new LAN and Last예약 columns of the existing terminal row are filled with runs of '0',
        // 48 and 232 characters long, after the company name.
        QCOMPARE(scalar("SELECT 회사명 || LAN || Last예약 FROM 단말기환경").toString(),
                 "Quorvex(주)" + QString(48, '0') + QString(232, '0'));
        // The four columns added to 환경자료 read " 210" when joined for the existing row.
        QCOMPARE(scalar("SELECT BackupPath || 근태편성조건 || 일자범위설정 || UpgradeFlag FROM 환경자료").toString(), QString(" 210"));
        // The hour counts 2 and 10 in 야근1시간 and 야근2시간 come out as the times 02:00:00 and 10:00:00
        // in the extended columns.
        QCOMPARE(rows(mainConn(), "SELECT 야근1시간_확장, 야근2시간_확장 FROM 전체근무시간 ORDER BY ID"),
                 QStringList{"02:00:00|10:00:00"}); // rules present: no default rule added
        // The two columns added to the existing attendance row read " 0" when joined.
        QCOMPARE(scalar("SELECT 출퇴근시간 || 편집확인 FROM 근태누적").toString(), QString(" 0"));
        // The check table gets a row for the terminal A01 inserted before the steps.
        QCOMPARE(rows(mainConn(), "SELECT 단말기코드 FROM 단말기검사"), QStringList{"A01"});
        // The new ID columns number the existing row 1, and the other values, including the quote
        // in O'Neil, are unchanged.
        QCOMPARE(rows(mainConn(), "SELECT ID, 사용자명, 사용금액 FROM 식사누적"), QStringList{"1|O'Neil|3500"});
        QCOMPARE(rows(mainConn(), "SELECT ID, 카드번호, 휴일내역 FROM 개인휴일코드"), QStringList{"1|0000ABCD|연차"});
    }

    // A server database whose 근태누적 repeats a card's work day gets a plain index in place of
    // the unique one, and the month's error table says so once; the step does not fail.
    void repeatedAttendancePairOnServer()
    {
        TestHome home;
        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        QVERIFY(openBoth());
        // The script's index is dropped first; otherwise the repeated pair below could not be
        // inserted.
        QVERIFY(run("DROP INDEX IX_근태누적_카드일자"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(run("INSERT INTO 근태누적 (카드번호, 출근일자) VALUES ('0000000A', '2024-03-05')"));
        db::Upgrader up(mainConn(), "VORAN", true);
        for (int round = 0; round < 2; ++round)
            QVERIFY2(up.CreateIndexes(), qPrintable(up.error()));
        // pg_indexes stores the name lower-cased. A definition starting "CREATE INDEX" rather than
        // "CREATE UNIQUE INDEX" means the plain index was built.
        QVERIFY(scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_근태누적_카드일자'").toString().startsWith(
            "CREATE INDEX"));
        // The log row is attributed to form "mDBCreate" and function "CreateIndexes".
        QCOMPARE(rows(commConn(), "SELECT FormName, FuncName FROM ErrLog202603"), QStringList{"mDBCreate|CreateIndexes"});
        const QStringList messages = rows(commConn(), "SELECT ErrMess FROM ErrLog202603");
        QVERIFY2(messages.value(0).contains("IX_근태누적_카드일자"), qPrintable(messages.value(0)));

        // Without a repeated pair the index is unique.
        QVERIFY(run("DROP INDEX IX_근태누적_카드일자"));
        QVERIFY(run("DELETE FROM 근태누적"));
        // With the rows gone the unique index builds. The error table still holds one row, because
        // the unique build logs nothing.
        QVERIFY(up.CreateIndexes());
        QVERIFY(scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_근태누적_카드일자'").toString().startsWith(
            "CREATE UNIQUE INDEX"));
        QCOMPARE(fixtures::rowCount(commConn(), "ErrLog202603"), 1);
    }

    // The work-rule lookups on the server's tables, with the attendance fixture.
    void workRulesOnServer()
    {
        TestHome home;
        QVERIFY(openBoth());
        fixtures::AttendanceData data;
        data.settings(10, 0);
        QVERIFY(data.users("0000000A 홍길동 001 1"));
        // Two templates for the same 근무형식 differ in 평일구분 (0 and 1), start time and 출근중복. The
        // roster covers 2024-03-01 to 2024-03-08 only.
        QVERIFY(data.templates(R"(
            근무형식 평일구분 근태시작 근태종료 출근시각 퇴근시각 출근중복
            야간     0       19:00:00 18:59:59 22:00:00 06:00:00 1
            야간     1       19:00:00 18:59:59 21:00:00 05:00:00 0
        )"));
        QVERIFY(data.roster("0000000A 2024-03-01 2024-03-08 야간"));
        QVERIFY(data.attendance("0000000A 2024-03-08 22:01:00 _"));
        attendance::RuleLookup lookup(mainConn(), 0);
        // 2024-03-09 lies one day past the roster. With the last argument true a rule is still
        // found: the 평일구분 1 row, 21:00:00 with 출근중복 0 and an empty problem. With false the problem
        // is "근무편성".
        const attendance::RuleBinding b = lookup.LoadWorkRule("0000000A", "2024-03-09", "2024-03-09", true);
        QVERIFY2(b.rule, qPrintable(lookup.error()));
        QCOMPARE(b.rule->shiftStart + b.problem + QString::number(b.checkInRepeat), QString("21:00:00 0"));
        QCOMPARE(lookup.LoadWorkRule("0000000A", "2024-03-09", "2024-03-09", false).problem, QString("근무편성"));
        // The default rule for that date is the 평일구분 0 template, starting at 22:00:00.
        QCOMPARE(lookup.LoadDefaultWorkRule("2024-03-09")->shiftStart, QString("22:00:00"));
        QVERIFY(lookup.IsFreeCommuter("0000000A"));
        QCOMPARE(lookup.GetStoredCheckIn("0000000A", "2024-03-08"), QString("22:01:00"));
        // Only a check-in was stored for 2024-03-08, so the check-out comes back empty.
        QCOMPARE(lookup.GetStoredCheckOut("0000000A", "2024-03-08"), QString());
        QVERIFY(lookup.error().isEmpty());
    }

    void settingsLookupsAndEventsOnServer()
    {
        TestHome home;
        G().gEditionName = "WEX";
        QVERIFY(openBoth());
        // Settings come from the script's 환경자료 row: the company name becomes the edition name
        // followed by "(주)", and the time unit is 10.
        QVERIFY(LoadSettings());
        QCOMPARE(G().gCompanyName, QString("WEX(주)"));
        QCOMPARE(G().gTimeUnit, 10);

        // Bound values carry a quote and trailing spaces into the rows, so the lookups below can
        // be checked against both.
        QVERIFY(run("INSERT INTO 단말기정보 VALUES (?, ?, 3, 1, 1, '10.0.0.1', 3000, 1)", {"O'K", "작가's 방  "}));
        QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000ABCD', ?)", {"O'Brien  "}));
        bool ok = false;
        // The terminal lookup joins every column with "||" and keeps the name's trailing spaces.
        // The user-name lookup trims "O'Brien  " to "O'Brien".
        QCOMPARE(GetTermInfo("O'K", &ok), QString("O'K||작가's 방  ||3||1||1||10.0.0.1||3000||1"));
        QVERIFY(ok);
        QCOMPARE(GetFirstTermInfo(&ok), QString("O'K||작가's 방  ||3||1||1||10.0.0.1||3000||1"));
        QCOMPARE(GetCardUserName("0000ABCD", &ok), QString("O'Brien"));
        QCOMPARE(GetDeptName("001", &ok), QString("사무직"));
        QCOMPARE(GetTermDeviceNo("O'K", &ok), QString("0"));
        QCOMPARE(GetFNGCount("0000ABCD", &ok), QString("0"));
        QVERIFY(ok);

        const db::SignalEvent e{"2026-03-15", "09:00:01", "O'K", "01", " ", "0000ABCD", "O'Brien"};
        QCOMPARE(db::insertSignalEvent(e), db::EventInsert::Inserted);
        db::SignalEvent other = e;
        other.termCode = "B02";
        // A copy that differs only in terminal code still counts as a duplicate, and the table
        // keeps one row.
        QCOMPARE(db::insertSignalEvent(other), db::EventInsert::Duplicate);
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 1);
        // The statements of many: the duplicate test and the insert in parts, the user lookup.
        QList<db::SignalEvent> many;
        // Builds 25 events one second apart, from 10:00:00 to 10:00:24, followed by the stored
        // event e: 26 in all.
        for (int i = 0; i < 25; ++i) {
            db::SignalEvent m = e;
            m.time = QTime(10, 0).addSecs(i).toString("HH:mm:ss");
            many.append(m);
        }
        many.append(e);
        QList<db::LoggedEvent> firsts;
        // One entry per event comes back in order. Before the insert, entry 0 has id 0 (nothing
        // stored yet), and entry 25 finds e's stored user name.
        QVERIFY(db::signalEventFirstRows(many, &firsts));
        QCOMPARE(firsts.size(), 26);
        QCOMPARE(firsts.at(0).id, 0);
        QCOMPARE(firsts.at(25).userName, QString("O'Brien"));
        QVERIFY(db::insertSignalEvents(many.mid(0, 25)));
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 26);
        QVERIFY(db::signalEventFirstRows(many, &firsts));
        // After the batch insert, entry 24 has a larger id than entry 25, because e was stored
        // first.
        QVERIFY(firsts.at(24).id > firsts.at(25).id);
        QHash<QString, QString> names;
        // Only cards that exist get a name; 0000FFFF is absent. Unlike GetCardUserName, the name
        // keeps its trailing spaces.
        QVERIFY(db::signalEventUserNames({"0000ABCD", "0000FFFF"}, &names));
        QCOMPARE(names, (QHash<QString, QString>{{"0000ABCD", "O'Brien  "}}));

        // The work log goes to the main database's LogData, with the quotes intact.
        WriteWorkLog(-1, "Login 'admin'", "메모");
        QCOMPARE(rows(mainConn(), "SELECT 작업내용, 메모 FROM LogData"), QStringList{"Login 'admin'|메모"});
    }

    // The list printer on the server's tables: codes become words through the lookups, and its
    // failures reach the month's ErrLog table.
    void listPrinterOnServer()
    {
        TestHome home;
        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        G().gEditionName = "QELM";
        QVERIFY(openBoth());
        // The IP has spaces on both sides and the type and link codes are numbers, so the export
        // has words and trimming to produce.
        QVERIFY(run("INSERT INTO 단말기정보 VALUES (?, ?, ?, ?, ?, ?, ?, ?)", {"A01", "정문", 3, 2, 1, " 10.0.0.1 ", 3000, 1}));
        QVERIFY(run("INSERT INTO 부서코드 VALUES (?, ?)", {"007", "총무부 "}));
        for (const QString& card : {"0000ABCD", "0000ABCE", "0000ABCF"})
            QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드) VALUES (?, ?, ?, ?)",
                        {card, "홍길동", "007", "099"}));
        // Reads the workbook the viewer opened last and returns the first `columns` cells of a
        // sheet row. If the file cannot be read the list is empty, so the comparison fails.
        const auto cells = [&](int row, int columns) {
            const auto book = xlsx::readXlsx(viewer.opened.last());
            QStringList out;
            for (int c = 1; book && c <= columns; ++c)
                out << book->sheet(1).value(row, c).toString();
            return out;
        };

        ExcelListExport({"SELECT * FROM 단말기정보 ORDER BY 단말기코드", {}}, 4,
                        "단말기관리||단말기코드||설 치 장 소||단말기종류||통신구분||비         고", "12||25||12||12||30",
                        "C@||L@||C@||C@", "세로", 97, 1, "0||1||2||3");
        // Row 2 holds the first record. The codes 3 and 2 become words, and the IP, trimmed, is
        // joined with its port in parentheses.
        QCOMPARE(cells(2, 5), (QStringList{"A01", "정문", "Q800", "Server", "10.0.0.1 (3000)"}));
        // The lookups run between the rows of the list: every row arrives all the same.
        ExcelListExport({"SELECT 카드번호, 사용자명, 부서코드, 직책코드 FROM 사용자관리 WHERE 카드번호 LIKE ? ORDER BY 카드번호",
                         {"0000%"}},
                        4, "사용자관리||카드번호||사용자명||부     서||직     책", "13||22||25||25", "C@||L@||L@||L@", "가로",
                        100, 0, "0||1||2||3");
        // The department code is followed by its trimmed name in brackets. Job code 099 has no
        // entry, so its brackets stay empty.
        QCOMPARE(cells(2, 4), (QStringList{"0000ABCD", "홍길동", "007 [총무부]", "099 []"}));
        QCOMPARE(cells(4, 4), (QStringList{"0000ABCF", "홍길동", "007 [총무부]", "099 []"}));
        QVERIFY(prompt.asked.isEmpty());
        QCOMPARE(fixtures::rowCount(commConn(), "ErrLog202603"), -1); // nothing failed, nothing logged

        // The query names a table that does not exist. The failure is logged with number -1 and
        // the table's name in the message.
        ExcelListExport({"SELECT * FROM 없는표", {}}, 1, "목록||코드", "10", "C@", "세로", 100, 0, "0");
        // With opening switched off, the next export's query succeeds but its file cannot be
        // opened. That logs a second row and shows a message to the user.
        viewer.opens = false;
        ExcelListExport({"SELECT * FROM 부서코드", {}}, 1, "목록||코드", "10", "C@", "세로", 100, 0, "0");
        QCOMPARE(rows(commConn(), "SELECT FormName, FuncName FROM ErrLog202603 ORDER BY ID"),
                 QStringList({"mFunc|ExcelListExport", "mFunc|ExcelListExport"}));
        const QStringList messages = rows(commConn(), "SELECT ErrMess FROM ErrLog202603 ORDER BY ID");
        QVERIFY2(messages.value(0).startsWith("[-1]  ") && messages.value(0).contains("없는표"), qPrintable(messages.value(0)));
        QVERIFY2(messages.value(1).startsWith("[-1]  no application opens "), qPrintable(messages.value(1)));
        QCOMPARE(prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
    }

    // The joined list of all users: names joined, a missing department empty, fingerprint counts,
    // the bound search (card prefix, name anywhere, "%" a letter).
    void boundUserListOnServer()
    {
        TestHome home;
        QVERIFY(openBoth());
        QVERIFY(run("INSERT INTO 부서코드 VALUES (?, ?)", {"001", "총무부"}));
        QVERIFY(run("INSERT INTO 직책코드 VALUES (?, ?)", {"002", "과장"}));
        // Department 999 has no entry, and the last name contains a literal "%". These cover the
        // empty department and the search below.
        const QList<QVariantList> users{{"00001234", "홍길동", "001", "002"}, {"00001299", "김길수", "999", "002"},
                                        {"00005678", "100%길", "001", "002"}};
        for (const QVariantList& u : users)
            QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드) VALUES (?, ?, ?, ?)", u));
        // Two fingerprints for 00001299 make its count 2; the other users have none.
        for (int n = 1; n <= 2; ++n)
            QVERIFY(run("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보, 등록일자) VALUES (?, ?, 'AB', '2026-01-01')",
                        {"00001299", n}));
        // Returns card, department, job and fingerprint count joined by '|', or "failed" if the
        // list cannot be built, so a comparison shows it.
        const auto listed = [](bool search, const QString& card, const QString& name) {
            users::BoundUserList list;
            QSqlQuery q;
            QStringList out;
            if (!list.User_UserListView(q, search, card, name))
                return QStringList{"failed"};
            while (q.next())
                out << q.value("카드번호").toString() + '|' + q.value("부서").toString() + '|' + q.value("직책").toString()
                           + '|' + q.value("지문").toString();
            return out;
        };
        QCOMPARE(listed(false, "", ""), (QStringList{"00001234|001-총무부|002-과장|0", "00001299||002-과장|2",
                                                    "00005678|001-총무부|002-과장|0"}));
        // The card must start with "000012" and the name must contain "길". 00005678 fails the card
        // test, although its name matches.
        QCOMPARE(listed(true, "000012", "길"), (QStringList{"00001234|001-총무부|002-과장|0", "00001299||002-과장|2"}));
        // "%" matches only the name that holds it, 100%길, not every user.
        QCOMPARE(listed(true, "", "%"), (QStringList{"00005678|001-총무부|002-과장|0"}));
    }
};

// QTEST_MAIN supplies main() to run the slots. Because the Q_OBJECT class lives in this .cpp, its
// moc output is included at the end.
QTEST_MAIN(TstServer)
#include "tst_server.moc"
