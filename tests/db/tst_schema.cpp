// Schema creation and upgrade on the local file: what a first start leaves, what a second start
// does (nothing), each step's edge cases, and the settings load with its seeds and site rule.
#include "core/Database.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/State.h"
#include "core/db/Schema.h"
#include "core/db/Upgrader.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace core;
using fixtures::TestHome;
using fixtures::run;
using fixtures::scalar;

namespace {

// Each call builds a new Startup and runs it, so a test that calls this twice with
// closeDatabases() in between runs a second start against the same file. An outcome other than
// Ready writes the Startup's error to the log, so a failing QCOMPARE shows the cause.
Startup::Outcome start()
{
    Startup s;
    const auto outcome = s.run();
    if (outcome != Startup::Outcome::Ready)
        qWarning() << s.error();
    return outcome;
}

// A scratch SQLite database with one table as an older release left it.
bool openScratch(const TestHome& home, const QStringList& ddl)
{
    // The home's scratch.db becomes the local database instead of the template. The statements run
    // in the given order, so a CREATE INDEX must follow its table. The first failing statement
    // returns false and leaves the earlier ones applied.
    if (!core::openLocalDatabase(home.file("scratch.db")))
        return false;
    for (const QString& sql : ddl)
        if (!run(sql))
            return false;
    return true;
}

// Reads the type text exactly as the column was declared, for example "CHAR(15)". The tests use it
// to see whether a widening step rewrote a column's declaration.
QString declaredType(const QString& table, const QString& column)
{
    return scalar("SELECT type FROM pragma_table_info(?) WHERE name = ?", {table, column}).toString();
}

} // namespace

// Each slot builds its own TestHome, so no database file carries over between tests. The fields
// set through G() are written directly by some tests before LoadSettings and are never reset here.
// Slots ending in _data supply the rows for the slot of the same name.
class TstSchema : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a table and its columns in stored order after a first start on the installed
    // template. An empty list expects no columns, so the last three tables must be absent when no
    // site or on-demand step asks for them.
    void firstStartColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("사용자관리") << "사용자관리"
                               << "카드번호,사용자명,부서코드,직책코드,전화번호,휴대전화,발급일자,성별,주민번호,EMail,주소,비고,"
                                  "퇴사일자,퇴사구분,출입통제,자유출퇴근";
        QTest::newRow("단말기정보") << "단말기정보" << "단말기코드,설치장소,단말기종류,통신구분,포트번호,단말기IP,단말기PORT,단말기용도";
        QTest::newRow("단말기환경")
            << "단말기환경"
            << "단말기코드,기기번호,회사코드,관리자1,관리자2,현설정모드,메뉴이름,메뉴시각,메뉴사용,출입신호,카드읽기방식,카드읽기속도,"
               "카드읽기,접점1방식,접점1시간,접점2방식,접점2시간,방범키패드,키패드번호,신호처리시간,예약1,예약3,회사명,메뉴조건,"
               "메뉴수동조작,카드사용자,접점1확장,접점2확장,준비중문구,메모리,시간,키패드,LAN,화면,소리,지문,광고,Last예약";
        QTest::newRow("환경자료") << "환경자료"
                              << "ID,회사명,DB저장경로,근태시간계산,자동수신,자동조건,자동일시,받기후삭제,지문입력기,BackupPath,"
                                 "근태편성조건,근태수정자료저장,조기출근설정,일자범위설정,UpgradeFlag";
        // The attendance table and its edit copy must keep identical column lists, so both rows
        // share this one string.
        const QString attendance = "ID,단말기코드,카드번호,사용자명,출근일자,출근시각,출근중복,퇴근일자,퇴근시각,퇴근중복,지각시간,"
                                   "조퇴시간,야근시간,심야시간,결근휴무,조기출근,근무시간,편집확인,기본근무,초과근무,점심시간,"
                                   "출퇴근시간";
        QTest::newRow("근태누적") << "근태누적" << attendance;
        QTest::newRow("근태누적수정") << "근태누적수정" << attendance;
        QTest::newRow("전체근무시간") << "전체근무시간"
                                << "ID,근무형식,평일구분,근태시작,근태종료,출근시각,퇴근시각,야근1시작,야근2시작,야근1시간,야근2시간,"
                                   "출근중복,퇴근중복,조출시작,조출시간,점심시간,야근1시간_확장,야근2시간_확장";
        QTest::newRow("단말기검사") << "단말기검사" << "단말기코드,MACNO,FindFlag,Ver,VerDate,EndEventNO,EndEvent";
        QTest::newRow("퇴직자관리") << "퇴직자관리"
                               << "카드번호,사용자명,부서코드,직책코드,전화번호,휴대전화,발급일자,성별,주민번호,EMail,주소,비고,"
                                  "퇴사일자,퇴사구분,출입통제,자유출퇴근,퇴사사유";
        QTest::newRow("LogData") << "LogData" << "ID,작업일자,작업시간,작업내용,메모";
        QTest::newRow("CfgData") << "CfgData" << "ID,마감일자";
        QTest::newRow("보고서Temp") << "보고서Temp" << "카드번호,작업일자,작업시간,작업구분,작업비고";
        QTest::newRow("신호누적") << "신호누적" << "ID,발생일자,발생시각,단말기코드,신호코드,신호내역,카드번호,사용자명";
        QTest::newRow("식사누적") << "식사누적" << "ID,발생일자,발생시각,단말기코드,카드번호,사용자명,식사구분,사용금액";
        QTest::newRow("부서코드") << "부서코드" << "부서코드,부서명";
        QTest::newRow("직책코드") << "직책코드" << "직책코드,직책명";
        QTest::newRow("근무형식") << "근무형식" << "근무형식,비고";
        QTest::newRow("전체휴일코드") << "전체휴일코드" << "휴일일자,휴일내역";
        QTest::newRow("개인휴일코드") << "개인휴일코드" << "ID,카드번호,휴일일자,휴일내역";
        QTest::newRow("OracleData not at this site") << "OracleData" << "";
        QTest::newRow("DoorSchedule not at this site") << "DoorSchedule" << "";
        QTest::newRow("InOutList on demand only") << "InOutList" << "";
    }
    // The columns are compared as one joined string, so any added column that lands out of order
    // fails here as well as a missing one.
    void firstStartColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestHome home;
        fixtures::installTemplate(home);
        QCOMPARE(start(), Startup::Outcome::Ready);
        QCOMPARE(fixtures::columnNames(mainConn(), table).join(','), columns);
    }

    // Rows of an older database get the fill values of every column added to them.
    void firstStartFillsOldRows()
    {
        TestHome home;
        // The Template stage opens the database before any upgrade, so these inserts see the old
        // layout. 단말기정보 still has its eight original columns, which is why the VALUES lists fill
        // every position.
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        // Confirms the old width first, so the later check proves that start-up widened the
        // column.
        QCOMPARE(declaredType("단말기정보", "단말기IP"), QString("CHAR(15)"));
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('A01', '본관', 3, 1, 1, '192.168.100.200', 3000, 1)"));
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('B02', '별관', 3, 2, 1, '10.0.0.2', 3001, 2)"));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('A01', 7)"));
        // Only the pre-upgrade columns are given. The start must then keep this row as the
        // settings row rather than seed one, and fill the columns it adds.
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산, 자동수신, 자동조건, 자동일시, 받기후삭제, 지문입력기) "
                    "VALUES ('옛회사', ' ', 60, 0, 0, 0, 1, 2)"));
        QVERIFY(run("INSERT INTO 근태누적 (카드번호, 출근일자) VALUES ('0000ABCD', '2026-03-02')"));
        QVERIFY(run("INSERT INTO 전체근무시간 (근무형식, 평일구분, 야근1시간, 야근2시간) VALUES ('2교대', 0, 2, 10)"));
        QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000ABCD', '홍길동')"));
        // Closing makes start() reopen the file the way a real launch would.
        closeDatabases();

        QCOMPARE(start(), Startup::Outcome::Ready);
        // The widening keeps both the stored address text and the two rows.
        QCOMPARE(declaredType("단말기정보", "단말기IP"), QString("CHAR(30)"));
        QCOMPARE(scalar("SELECT 단말기IP FROM 단말기정보 WHERE 단말기코드 = 'A01'").toString(), QString("192.168.100.200"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM 단말기정보").toInt(), 2);

        // Each of the following tables holds one row, so one next() reaches the filled values.
        QSqlQuery q(mainConn());
        QVERIFY(q.exec("SELECT * FROM 단말기환경"));
        QVERIFY(q.next());
        QCOMPARE(q.value("기기번호").toInt(), 7);
        // The remaining checks give the fill value of each column the terminal-settings step adds
        // to an existing row. Most are zero strings of fixed lengths, and these lengths must match
        // what the devices expect.
        QCOMPARE(q.value("회사명").toString(), QString("Quorvex(주)"));
        QCOMPARE(q.value("메뉴조건").toString(), QString(100, '0'));
        QCOMPARE(q.value("메뉴수동조작").toInt(), 0);
        QCOMPARE(q.value("카드사용자").toString(), QString("000000"));
        QCOMPARE(q.value("접점1확장").toString(), QString("0000"));
        QCOMPARE(q.value("접점2확장").toString(), QString("0000"));
        QCOMPARE(q.value("준비중문구").toString(), QString("<준비중>"));
        QCOMPARE(q.value("메모리").toString(), QString("00640000"));
        QCOMPARE(q.value("시간").toString(), QString("1E000000"));
        QCOMPARE(q.value("키패드").toString(), QString("0000"));
        QCOMPARE(q.value("LAN").toString(), QString(48, '0'));
        QCOMPARE(q.value("화면").toString(), QString(16, '0'));
        QCOMPARE(q.value("소리").toString(), QString("00000000"));
        QCOMPARE(q.value("지문").toString(), QString("00000000"));
        QCOMPARE(q.value("광고").toString(), QString(16, '0'));
        QCOMPARE(q.value("Last예약").toString(), QString(232, '0'));

        QVERIFY(q.exec("SELECT * FROM 환경자료"));
        QVERIFY(q.next());
        // The 환경자료 columns added on upgrade get these fills: a single space for the path and small
        // integers for the flags.
        QCOMPARE(q.value("BackupPath").toString(), QString(" "));
        QCOMPARE(q.value("근태편성조건").toInt(), 1);
        QCOMPARE(q.value("근태수정자료저장").toInt(), 0);
        QCOMPARE(q.value("조기출근설정").toInt(), 0);
        QCOMPARE(q.value("일자범위설정").toInt(), 1);
        QCOMPARE(q.value("UpgradeFlag").toInt(), 0);
        QVERIFY(!q.next()); // the existing row is kept: no seed
        // Settings load from the kept row, so the company, time unit and two device flags come
        // from the old values and not from an edition seed.
        QCOMPARE(G().gCompanyName, QString("옛회사"));
        QCOMPARE(G().gTimeUnit, 60);
        QCOMPARE(G().gDeleteAfterRead, 1);
        QCOMPARE(G().gFingerScanner, 2);

        QVERIFY(q.exec("SELECT * FROM 근태누적"));
        QVERIFY(q.next());
        // Every added text column of 근태누적 is filled with a single space, and the edit-confirmation
        // flag with 0.
        for (const char* c : {"조기출근", "근무시간", "기본근무", "초과근무", "점심시간", "출퇴근시간"})
            QCOMPARE(q.value(QString::fromUtf8(c)).toString(), QString(" "));
        QCOMPARE(q.value("편집확인").toInt(), 0);

        QVERIFY(q.exec("SELECT * FROM 전체근무시간"));
        QVERIFY(q.next());
        // The extended overtime columns are derived from the old integer hour columns: 2 becomes
        // "02:00:00" and 10 becomes "10:00:00".
        QCOMPARE(q.value("야근1시간_확장").toString(), QString("02:00:00"));
        QCOMPARE(q.value("야근2시간_확장").toString(), QString("10:00:00"));
        for (const char* c : {"조출시작", "조출시간", "점심시간"})
            QCOMPARE(q.value(QString::fromUtf8(c)).toString(), QString(" "));
        QVERIFY(!q.next()); // VORAN: no default rule added

        QVERIFY(q.exec("SELECT * FROM 사용자관리"));
        QVERIFY(q.next());
        QCOMPARE(q.value("퇴사일자").toString(), QString(" "));
        for (const char* c : {"퇴사구분", "출입통제", "자유출퇴근"})
            QCOMPARE(q.value(QString::fromUtf8(c)).toInt(), 0);

        // 단말기검사 gets one row for each code in 단말기정보. B02 has no 단말기환경 row but is still listed.
        QVERIFY(q.exec("SELECT 단말기코드 FROM 단말기검사 ORDER BY 단말기코드"));
        QStringList checked;
        while (q.next())
            checked << q.value(0).toString();
        QCOMPARE(checked, QStringList({"A01", "B02"}));
    }

    void secondStartRunsNoDdl()
    {
        TestHome home;
        fixtures::installTemplate(home);
        // The empty first argument leaves no site code. The second picks an edition whose seeds
        // include a default work rule, as the editionSeeds rows show.
        home.install("", "QELM");
        QCOMPARE(start(), Startup::Outcome::Ready);
        // The version is compared after each later start, so an unchanged value shows that the
        // second start changed no schema.
        const int version = fixtures::schemaVersion(mainConn());
        const int rules = fixtures::rowCount(mainConn(), "전체근무시간");
        // The first start seeded exactly one rule for this edition.
        QCOMPARE(rules, 1);
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        QCOMPARE(fixtures::schemaVersion(mainConn()), version);
        QCOMPARE(fixtures::rowCount(mainConn(), "전체근무시간"), 1);
        QCOMPARE(fixtures::rowCount(mainConn(), "환경자료"), 1);
        // The seeds of 환경자료 and 부서코드 are not inserted again when rows already exist.
        QCOMPARE(fixtures::rowCount(mainConn(), "부서코드"), 1);

        // The edition's default rule comes back only when the rules have been emptied.
        QVERIFY(run("DELETE FROM 전체근무시간"));
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        // Re-seeding the emptied rules only adds data, so the schema version still matches.
        QCOMPARE(fixtures::schemaVersion(mainConn()), version);
        QCOMPARE(fixtures::rowCount(mainConn(), "전체근무시간"), 1);
    }

    // 식사누적 of an older database gets its counter: the rows numbered as they were stored,
    // every value kept, and a new row numbered on from the last.
    void mealCountIdNumbersOldRows()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        // The old 식사누적 starts at 발생일자, so it has no ID column yet.
        QCOMPARE(fixtures::columnNames(mainConn(), "식사누적").value(0), QString("발생일자"));
        const QString insert = "INSERT INTO 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)";
        // The rows are inserted out of date order and one value contains a single quote. This
        // checks that the step copies values intact and numbers rows by storage order.
        QVERIFY(run(insert, {"2024-01-03", "12:00:00", "M01", "0000ABCD", "O'Neil", "중식", 3500}));
        QVERIFY(run(insert, {"2024-01-01", "08:00:00", "M01", "0000ABCE", "홍길동", "조식", 2500}));
        QVERIFY(run(insert, {"2024-01-02", "18:00:00", "M02", "0000ABCD", "O'Neil", "석식", 4000}));
        closeDatabases();

        QCOMPARE(start(), Startup::Outcome::Ready);
        QSqlQuery q(mainConn());
        QVERIFY(q.exec("SELECT ID, 발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액 FROM 식사누적 ORDER BY ID"));
        QStringList stored;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i)
                cells << q.value(i).toString();
            stored << cells.join('|');
        }
        // The IDs follow the order in which the rows were stored, not their dates. The first row
        // inserted has the latest day and still gets 1.
        QCOMPARE(stored, QStringList({"1|2024-01-03|12:00:00|M01|0000ABCD|O'Neil|중식|3500",
                                      "2|2024-01-01|08:00:00|M01|0000ABCE|홍길동|조식|2500",
                                      "3|2024-01-02|18:00:00|M02|0000ABCD|O'Neil|석식|4000"}));
        // Deleting the highest ID and inserting again gives 4 rather than 3, so the new counter
        // keeps counting past removed rows.
        QVERIFY(run("DELETE FROM 식사누적 WHERE ID = 3"));
        QVERIFY(run(insert, {"2024-01-04", "12:10:00", "M01", "0000ABCE", "홍길동", "중식", 3500}));
        QCOMPARE(scalar("SELECT MAX(ID) FROM 식사누적").toInt(), 4); // a counter never reused
    }

    // An existing database without the event index gets it at start-up.
    void eventIndexAddedToOldDatabase()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        // Dropping the index turns the template into a database from before the index existed.
        QVERIFY(run("DROP INDEX IX_신호누적_중복"));
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        QSqlQuery q(mainConn());
        // The WHERE clause is the one the index serves. Column 3 of SQLite's EXPLAIN QUERY PLAN
        // output is the detail text, and all rows are joined so the index name can be found in any
        // step.
        QVERIFY(q.exec("EXPLAIN QUERY PLAN SELECT ID FROM 신호누적 WHERE 발생일자 = '2026-01-01' AND 발생시각 = '09:00:00' "
                       "AND 신호코드 = '01' AND 카드번호 = '0000ABCD'"));
        QString plan;
        while (q.next())
            plan += q.value(3).toString();
        QVERIFY2(plan.contains("INDEX IX_신호누적_중복"), qPrintable(plan));
    }

    // An older database gets the indexes of the attendance lookups at start-up, and a second
    // start runs no DDL. Where 근태누적 already repeats a card's work day, the unique index on the
    // pair is made plain and start-up goes on.
    void attendanceIndexesAddedToOldDatabase_data()
    {
        // The repeated row stores the same card and work day twice, so a unique index on that pair
        // cannot be built.
        QTest::addColumn<bool>("repeated");
        QTest::newRow("pairs unique") << false;
        QTest::newRow("a repeated pair") << true;
    }
    void attendanceIndexesAddedToOldDatabase()
    {
        QFETCH(bool, repeated);
        // These six are dropped below. The 근태누적수정 index is checked later without being dropped.
        const QStringList names{"IX_근태누적_카드일자", "IX_근태누적_출근일자", "IX_근무편성_카드", "IX_전체근무시간_형식",
                                "IX_개인휴일코드_카드일자", "IX_전체휴일코드_일자"};
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        for (const QString& name : names)
            QVERIFY(run("DROP INDEX " + name));
        const QString insert = "INSERT INTO 근태누적 (카드번호, 출근일자) VALUES ('0000000A', '2024-03-05')";
        QVERIFY(run(insert));
        // The same statement runs a second time, which makes a duplicate card/day pair.
        if (repeated)
            QVERIFY(run(insert));
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        // Every dropped index must exist once after start, along with the edit-table index.
        for (const QString& name : names + QStringList{"IX_근태누적수정_카드일자"})
            QVERIFY2(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).toInt() == 1,
                     qPrintable(name));
        const QString unique = scalar("SELECT sql FROM sqlite_master WHERE name = 'IX_근태누적_카드일자'").toString();
        // The card/day index is unique only when the stored rows allow it. With a repeated pair it
        // is made as a plain index and start-up still returns Ready.
        QCOMPARE(unique.startsWith("CREATE UNIQUE INDEX"), !repeated);
        QCOMPARE(fixtures::rowCount(mainConn(), "근태누적"), repeated ? 2 : 1);
        QSqlQuery q(mainConn());
        // A third copy of the pair can be stored only under the plain index. Under the unique
        // index the insert fails, which is the result compared here.
        QCOMPARE(q.exec(insert), repeated);

        // A second start must not try again to make the index unique, even with the extra
        // duplicate. The unchanged schema version shows that.
        const int version = fixtures::schemaVersion(mainConn());
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        QCOMPARE(fixtures::schemaVersion(mainConn()), version);

        // The lookups of a card's day use the index.
        q = QSqlQuery(mainConn());
        QVERIFY(q.exec("EXPLAIN QUERY PLAN SELECT 출근시각 FROM 근태누적 WHERE 카드번호 = '0000000A' AND 출근일자 = '2024-03-05'"));
        QString plan;
        while (q.next())
            plan += q.value(3).toString();
        QVERIFY2(plan.contains("IX_근태누적_카드일자"), qPrintable(plan));
    }

    // A database from before the card indexes gets them at the next start, and a transfer's
    // per-card lookups use them.
    void cardIndexesAddedToOldDatabase()
    {
        // These names are checked in the same order as the lookups below, which pair with them by
        // index.
        const QStringList names{"IX_사용자관리_카드번호", "IX_사용자등록_단말기카드", "IX_지문정보_카드번호"};
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        for (const QString& name : names)
            QVERIFY(run("DROP INDEX " + name));
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        for (const QString& name : names)
            QVERIFY2(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {name}).toInt() == 1,
                     qPrintable(name));
        const QStringList lookups{"SELECT 사용자명 FROM 사용자관리 WHERE 카드번호 = '0000000A'",
                                  "SELECT 등록순번 FROM 사용자등록 WHERE 단말기코드 = 'A0001' AND 카드번호 = '0000000A'",
                                  "SELECT COUNT(*) FROM 지문정보 WHERE 카드번호 = '0000000A'"};
        // Lookup i must name index i in its plan, so the two lists must keep matching orders.
        for (int i = 0; i < lookups.size(); ++i) {
            QSqlQuery q(mainConn());
            QVERIFY(q.exec("EXPLAIN QUERY PLAN " + lookups.at(i)));
            QString plan;
            while (q.next())
                plan += q.value(3).toString();
            QVERIFY2(plan.contains(names.at(i)), qPrintable(plan));
        }
    }

    void siteTables_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("00543") << "00543" << "OracleData" << "ID,CardNO,EventDate,EventTime,EventMode";
        QTest::newRow("00544") << "00544" << "DoorSchedule" << "ID,단말기코드,Holiday,OpenTime,CloseTime";
    }
    void siteTables()
    {
        QFETCH(QString, site);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestHome home;
        fixtures::installTemplate(home);
        // Only the site code is given, with no edition. The site alone decides whether its extra
        // table is created.
        home.install(site);
        QCOMPARE(start(), Startup::Outcome::Ready);
        QCOMPARE(fixtures::columnNames(mainConn(), table).join(','), columns);
        // Only the code is inserted, so OpenTime and CloseTime take their column defaults of
        // "00:00:00" each. They are checked joined together.
        if (table == "DoorSchedule") {
            QVERIFY(run("INSERT INTO DoorSchedule (단말기코드) VALUES ('A01')"));
            QCOMPARE(scalar("SELECT OpenTime || CloseTime FROM DoorSchedule").toString(), QString("00:00:0000:00:00"));
        }
    }

    void termInfoWidenedOnlyFrom15_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("after");
        QTest::newRow("15 widened") << 15 << "CHAR(30)";
        QTest::newRow("20 kept") << 20 << "VARCHAR(20)";
        QTest::newRow("30 kept") << 30 << "VARCHAR(30)";
    }
    void termInfoWidenedOnlyFrom15()
    {
        QFETCH(int, width);
        QFETCH(QString, after);
        TestHome home;
        // A width of 15 is declared as CHAR(15), as the template does. The other widths use
        // VARCHAR, which the step must leave alone.
        const QString type = width == 15 ? "CHAR(15)" : QString("VARCHAR(%1)").arg(width);
        // The scratch table also has an index and a row, so the test can see what a rebuild keeps.
        QVERIFY(openScratch(home, {QString("CREATE TABLE 단말기정보 (단말기코드 VARCHAR(5), 설치장소 VARCHAR(50), 단말기IP %1, "
                                           "단말기PORT INTEGER)")
                                       .arg(type),
                                   "CREATE INDEX IX_x ON 단말기정보 (단말기코드)",
                                   "INSERT INTO 단말기정보 VALUES ('A01', '정문', '10.1.1.1', 3000)"}));
        // The step is called on its own, without a full start, against the scratch connection.
        db::Upgrader up(mainConn(), "VORAN", false);
        QVERIFY2(up.UpgradeTermInfoColumns(), qPrintable(up.error()));
        // Only a CHAR(15) column becomes CHAR(30). VARCHAR(20) and VARCHAR(30) keep their
        // declarations.
        QCOMPARE(declaredType("단말기정보", "단말기IP"), after);
        QCOMPARE(scalar("SELECT 설치장소 || 단말기IP || 단말기PORT FROM 단말기정보").toString(), QString("정문10.1.1.13000"));
        // SQLite cannot change a column's type in place. A widening that rebuilds the table must
        // therefore bring back the table's index, and this checks it is present.
        QCOMPARE(scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'IX_x'").toInt(), 1);
    }

    void rosterConditionByEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("value");
        QTest::newRow("VORAN") << "VORAN" << 1;
        QTest::newRow("WEX") << "WEX" << 1;
        QTest::newRow("QELM") << "QELM" << 2;
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << 2;
    }
    void rosterConditionByEdition()
    {
        QFETCH(QString, edition);
        QFETCH(int, value);
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        // This row exists before the step, so it takes the step's fill value. The row inserted
        // after the step takes the column default.
        QVERIFY(run("INSERT INTO 환경자료 (회사명) VALUES ('x')"));
        db::Upgrader up(mainConn(), edition, false);
        QVERIFY2(up.UpgradeEnvBackupPath(), qPrintable(up.error()));
        QVERIFY(run("INSERT INTO 환경자료 (회사명) VALUES ('y')"));
        // In each row of the data the fill and the default are equal: 1 for the first two editions
        // and 2 for the other two.
        QCOMPARE(scalar("SELECT 근태편성조건 FROM 환경자료 WHERE 회사명 = 'x'").toInt(), value); // fill
        QCOMPARE(scalar("SELECT 근태편성조건 FROM 환경자료 WHERE 회사명 = 'y'").toInt(), value); // default
    }

    void envDateColumns_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("earlyThere");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        // The values are the added columns joined from the third on. Case one keeps the stored 1
        // and adds 1 and 0 ("110"). Case two fills the early-start column with 0 ("010"). Case
        // three adds only the date range and the flag ("10").
        QTest::newRow("early start present, date range missing")
            << "UpgradeEnvEarlyStart" << true << "ID,회사명,조기출근설정,일자범위설정,UpgradeFlag" << "110";
        QTest::newRow("all three missing") << "UpgradeEnvEarlyStart" << false
                                           << "ID,회사명,조기출근설정,일자범위설정,UpgradeFlag" << "010";
        QTest::newRow("date range alone") << "UpgradeEnvDateRange" << false << "ID,회사명,일자범위설정,UpgradeFlag" << "10";
    }
    void envDateColumns()
    {
        QFETCH(QString, step);
        QFETCH(bool, earlyThere);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        TestHome home;
        QVERIFY(openScratch(home, {QString("CREATE TABLE 환경자료 (ID INTEGER PRIMARY KEY, 회사명 VARCHAR(50)%1)")
                                       .arg(earlyThere ? ", 조기출근설정 SMALLINT" : ""),
                                   "INSERT INTO 환경자료 (회사명) VALUES ('x')"}));
        // Sets the existing early-start value to 1, so the step is seen to keep it rather than
        // refill it.
        if (earlyThere)
            QVERIFY(run("UPDATE 환경자료 SET 조기출근설정 = 1"));
        db::Upgrader up(mainConn(), "VORAN", false);
        QVERIFY2(step == "UpgradeEnvEarlyStart" ? up.UpgradeEnvEarlyStart() : up.UpgradeEnvDateRange(),
                 qPrintable(up.error()));
        const QStringList cols = fixtures::columnNames(mainConn(), "환경자료");
        QCOMPARE(cols.join(','), columns);
        // mid(2) skips ID and 회사명, leaving just the columns the step created or kept.
        QCOMPARE(scalar("SELECT " + cols.mid(2).join(" || ") + " FROM 환경자료").toString(), values);
    }

    // The marker is on 근태누적, but a 근태누적수정 left behind by an older release is repaired too.
    void attendanceUpgradeRepairsBothTables()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        db::Upgrader up(mainConn(), "VORAN", false);
        // 근태누적 already has the first of the added columns, so the step must add only the ones
        // still missing.
        QVERIFY(run("ALTER TABLE 근태누적 ADD COLUMN 조기출근 CHAR(8) DEFAULT ' ' NOT NULL"));
        // The edit table is made at this point and has no added columns yet, as an older release
        // left it.
        QVERIFY(up.CreateAttendEditTable());
        // Gives the edit table a row that must receive the fill values.
        QVERIFY(run("INSERT INTO 근태누적수정 (카드번호) VALUES ('0000ABCD')"));
        QVERIFY2(up.UpgradeAttendColumns(), qPrintable(up.error()));
        const QStringList added{"조기출근", "근무시간", "편집확인", "기본근무", "초과근무", "점심시간", "출퇴근시간"};
        for (const QString& table : {QString("근태누적"), QString("근태누적수정")})
            QCOMPARE(fixtures::columnNames(mainConn(), table).mid(15), added);
        // The added columns are filled with a space for 출퇴근시간 and 0 for 편집확인, joined as " 0".
        QCOMPARE(scalar("SELECT 출퇴근시간 || 편집확인 FROM 근태누적수정").toString(), QString(" 0"));
    }

    // A step that fails part-way leaves the database as it was, so the next start tries again.
    void failedStepLeavesNothing()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드) VALUES ('A01')"));
        // The trigger aborts every UPDATE on 단말기환경, so the step fails when it fills the existing
        // row after adding columns.
        QVERIFY(run("CREATE TRIGGER refuse BEFORE UPDATE ON 단말기환경 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        db::Upgrader up(mainConn(), "VORAN", false);
        QVERIFY(!up.UpgradeTermCfgColumns());
        // The error text carries SQLite's message from the trigger.
        QVERIFY(up.error().contains("refused"));
        // 22 is the count before the step. The columns it added before the failure are gone too.
        QCOMPARE(fixtures::columnNames(mainConn(), "단말기환경").size(), 22);

        QVERIFY(run("DROP TRIGGER refuse"));
        // The same Upgrader runs the step again after the failure. It succeeds and adds fifteen
        // columns, ending at 광고. Last예약, the 38th column after a first start, is not added by this
        // step.
        QVERIFY2(up.UpgradeTermCfgColumns(), qPrintable(up.error()));
        QCOMPARE(fixtures::columnNames(mainConn(), "단말기환경").size(), 37);
        // The row that blocked the first try now holds the fill value.
        QCOMPARE(scalar("SELECT 회사명 FROM 단말기환경").toString(), QString("Quorvex(주)"));
    }

    void inOutListMadeOnce()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        db::Upgrader up(mainConn(), "VORAN", false);
        QVERIFY(up.CreateInOutListTable());
        QCOMPARE(fixtures::columnNames(mainConn(), "InOutList").join(','),
                 QString("ID,Floor,UserName,EventDate,OutName,OutTime,InName,InTime,TimeVal,Bigo"));
        QVERIFY(run("INSERT INTO InOutList (ID, UserName) VALUES (1, '김')"));
        const int version = fixtures::schemaVersion(mainConn());
        // A second call on an existing table still returns true. It changes no schema and keeps
        // the row, so the table is not dropped and rebuilt.
        QVERIFY(up.CreateInOutListTable());
        QCOMPARE(fixtures::schemaVersion(mainConn()), version);
        QCOMPARE(fixtures::rowCount(mainConn(), "InOutList"), 1);
    }

    void monthlyTableNames_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("name");
        // Only six ASCII digits with a month from 01 to 12 give a name, and an empty result means
        // rejected. Full-width digits count as decimal digits in Unicode but are still refused.
        QTest::newRow("valid") << "202603" << "송신누적202603";
        QTest::newRow("December") << "202612" << "송신누적202612";
        QTest::newRow("month 13") << "202613" << "";
        QTest::newRow("month 00") << "202600" << "";
        QTest::newRow("five digits") << "20263" << "";
        QTest::newRow("seven digits") << "2026031" << "";
        QTest::newRow("dashed") << "2026-3" << "";
        QTest::newRow("statement") << "1;DROP" << "";
        QTest::newRow("full-width digits") << "２０２６０３" << "";
    }
    void monthlyTableNames()
    {
        QFETCH(QString, month);
        QFETCH(QString, name);
        // The Send kind puts the 송신누적 prefix before the month.
        QCOMPARE(db::monthlyTableName(db::MonthlyLog::Send, month), name);
    }

    void monthlyTablesCoverFourMonths_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("months");
        // The four months start at the day's own month. A day in month 10 gives 10, 11 and 12,
        // then month 01 of the next year.
        QTest::newRow("15 March") << QDate(2026, 3, 15) << QStringList{"202603", "202604", "202605", "202606"};
        QTest::newRow("31 October") << QDate(2026, 10, 31) << QStringList{"202610", "202611", "202612", "202701"};
    }
    void monthlyTablesCoverFourMonths()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, months);
        TestHome home;
        // A table from a month outside the range is present, and it must be kept.
        QVERIFY(openScratch(home, {"CREATE TABLE 송신누적202511 (ID INTEGER)"}));
        db::Upgrader up(mainConn(), "VORAN", true);
        // The second month's send table is made in advance and given a row. The full range must
        // then leave it and its row in place.
        QVERIFY(up.CreateMonthTables(months.at(1)));
        QVERIFY(run(QString("INSERT INTO 송신누적%1 (단말기코드) VALUES ('A01')").arg(months.at(1))));
        QVERIFY2(up.CreateMonthlyTables(day), qPrintable(up.error()));
        QStringList expected{"송신누적202511"};
        // Each month gets four tables, one for each prefix, so sixteen are expected plus the older
        // one.
        for (const QString& m : months)
            expected << "송신누적" + m << "수신누적" + m << "ErrLog" + m << "LogInOut" + m;
        QSqlQuery q(mainConn());
        // SQLite adds sqlite_sequence when a table uses AUTOINCREMENT, so it is left out of the
        // comparison.
        QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"));
        QStringList tables;
        while (q.next())
            tables << q.value(0).toString();
        // sqlite_master lists tables in no order this test relies on, so both lists are sorted
        // before comparing.
        tables.sort();
        expected.sort();
        QCOMPARE(tables, expected);
        QCOMPARE(fixtures::rowCount(mainConn(), "송신누적" + months.at(1)), 1);
    }

    // --- Settings --------------------------------------------------------------------------

    void editionSeeds_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("roster");
        QTest::addColumn<int>("rules");
        // In these rows an edition gets one default work rule exactly when its roster condition is
        // 2.
        QTest::newRow("VORAN") << "VORAN" << "Quorvex(주)" << 30 << 1 << 0;
        QTest::newRow("QELM") << "QELM" << "QELM" << 10 << 2 << 1;
        QTest::newRow("WEX") << "WEX" << "WEX(주)" << 10 << 1 << 0;
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << "Quorvex(주)" << 30 << 2 << 1;
    }
    void editionSeeds()
    {
        QFETCH(QString, edition);
        QFETCH(QString, company);
        QFETCH(int, unit);
        QFETCH(int, roster);
        QFETCH(int, rules);
        TestHome home;
        fixtures::installTemplate(home);
        // An empty site code with the chosen edition. A first start then seeds the settings row,
        // one department, one position and any rules.
        home.install("", edition);
        QCOMPARE(start(), Startup::Outcome::Ready);
        QCOMPARE(G().gCompanyName, company);
        QCOMPARE(G().gTimeUnit, unit);
        // These are the values every edition seeds into a new settings row.
        QCOMPARE(G().gDeleteAfterRead, 0);
        QCOMPARE(G().gFingerScanner, 0);
        QCOMPARE(G().gRosterCondition, roster);
        QCOMPARE(G().gBackupPath, QString(" "));
        QCOMPARE(G().gMonthRange, 1);
        QCOMPARE(G().gKeepCorrections, 0);
        QCOMPARE(G().gUpgradeFlag, 0);
        QCOMPARE(fixtures::rowCount(mainConn(), "환경자료"), 1);
        QCOMPARE(scalar("SELECT 부서코드 || '/' || 부서명 FROM 부서코드").toString(), QString("001/사무직"));
        QCOMPARE(scalar("SELECT 직책코드 || '/' || 직책명 FROM 직책코드").toString(), QString("001/사원"));
        QCOMPARE(fixtures::rowCount(mainConn(), "전체근무시간"), rules);
        // The seeded rule's ten columns are compared as one joined string, so a change to any of
        // them fails.
        if (rules)
            QCOMPARE(scalar("SELECT 근무형식 || 평일구분 || 근태시작 || 근태종료 || 출근시각 || 퇴근시각 || 출근중복 || 퇴근중복 "
                            "|| 야근1시간_확장 || 점심시간 FROM 전체근무시간")
                         .toString(),
                     QString("1교대006:00:0005:59:5909:00:0018:00:000100:00:0000:00:00"));
    }

    void seedsKeepExistingCodes()
    {
        TestHome home;
        // The Current stage opens the database already upgraded, so LoadSettings runs alone,
        // without a start.
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        // The department code matches the seed's code but has a different name. The seed must not
        // overwrite it or add a second row.
        QVERIFY(run("INSERT INTO 부서코드 VALUES ('001', '영업부')"));
        QVERIFY(LoadSettings());
        QCOMPARE(fixtures::rowCount(mainConn(), "부서코드"), 1);
        QCOMPARE(scalar("SELECT 부서명 FROM 부서코드").toString(), QString("영업부"));
        // The position table was empty, so it still gets its single seed.
        QCOMPARE(fixtures::rowCount(mainConn(), "직책코드"), 1);
    }

    void timeUnitSiteRule_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("unit");
        // A stored 60 loads as 1 at the listed sites and whenever a group flag is set. Any other
        // stored value, and 60 at an unlisted site, passes through.
        QTest::newRow("00314 60") << "00314" << "" << 60 << 1;
        QTest::newRow("00314 10") << "00314" << "" << 10 << 10;
        QTest::newRow("00314 30") << "00314" << "" << 30 << 30;
        QTest::newRow("00517 60") << "00517" << "" << 60 << 1;
        QTest::newRow("00528 60") << "00528" << "" << 60 << 1;
        QTest::newRow("00530 60") << "00530" << "" << 60 << 1;
        QTest::newRow("other site 60") << "00315" << "" << 60 << 60;
        QTest::newRow("NEIS 60") << "00523" << "neis" << 60 << 1;
        QTest::newRow("NEIS 30") << "00523" << "neis" << 30 << 30;
        QTest::newRow("Saeol upload 60") << "00518" << "saeol" << 60 << 1;
        QTest::newRow("Saeol SiDo 60") << "00529" << "sido" << 60 << 1;
    }
    void timeUnitSiteRule()
    {
        QFETCH(QString, site);
        QFETCH(QString, group);
        QFETCH(int, stored);
        QFETCH(int, unit);
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산) VALUES ('x', ' ', ?)", {stored}));
        // The site and group flags are set directly because LoadSettings reads them. Each group
        // name sets at most one flag.
        G().gSiteCode = site;
        G().gNeisSite = group == "neis";
        G().gSaeolUpload = group == "saeol";
        G().gSaeolSiDo = group == "sido";
        QVERIFY(LoadSettings());
        QCOMPARE(G().gTimeUnit, unit);
        // The rule changes only the loaded unit. The stored column keeps its value.
        QCOMPARE(scalar("SELECT 근태시간계산 FROM 환경자료").toInt(), stored);
    }

    // At start-up the group flags are not derived yet when the settings load.
    void neisSiteKeepsStoredUnitAtStartUp()
    {
        TestHome home;
        fixtures::installTemplate(home);
        home.install("00523");
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산) VALUES ('x', ' ', 60)"));
        closeDatabases();
        QCOMPARE(start(), Startup::Outcome::Ready);
        // The site's group flag is set by the end of start-up, but the unit still shows the stored
        // 60. The settings loaded before the flag was derived.
        QVERIFY(G().gNeisSite);
        QCOMPARE(G().gTimeUnit, 60);
        QVERIFY(LoadSettings()); // as the login reloads
        // A later reload sees the flag and applies the rule, so 60 becomes 1.
        QCOMPARE(G().gTimeUnit, 1);
    }

    void settingsNulls_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<int>("roster");
        // With the path and roster columns Null, loading still succeeds. The path becomes a single
        // space, and the roster becomes 0 for the first edition and 1 for the other two. A Null
        // company or time unit makes loading fail instead.
        QTest::newRow("VORAN both Null") << "VORAN" << "" << true << " " << 0;
        QTest::newRow("QELM both Null") << "QELM" << "" << true << " " << 1;
        QTest::newRow("Orlev_Comp both Null") << "Orlev_Comp" << "" << true << " " << 1;
        QTest::newRow("company Null") << "VORAN" << "회사명" << false << "" << 0;
        QTest::newRow("unit Null") << "VORAN" << "근태시간계산" << false << "" << 0;
    }
    void settingsNulls()
    {
        QFETCH(QString, edition);
        QFETCH(QString, column);
        QFETCH(bool, loads);
        QFETCH(QString, backup);
        QFETCH(int, roster);
        TestHome home;
        // A database whose added columns allow Null, as an older release may have left them.
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Template));
        // These columns are added without NOT NULL, and the first two have no default. The insert
        // below therefore leaves BackupPath and 근태편성조건 Null.
        for (const char* c : {"BackupPath CHAR(100)", "근태편성조건 SMALLINT", "근태수정자료저장 SMALLINT DEFAULT 0",
                              "조기출근설정 SMALLINT DEFAULT 0", "일자범위설정 SMALLINT DEFAULT 1", "UpgradeFlag SMALLINT DEFAULT 0"})
            QVERIFY(run(QString("ALTER TABLE 환경자료 ADD COLUMN ") + QString::fromUtf8(c)));
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산, 받기후삭제, 지문입력기) VALUES ('x', ' ', 10, 0, 0)"));
        if (!column.isEmpty())
            QVERIFY(run(QString("UPDATE 환경자료 SET %1 = NULL").arg(column)));
        // The edition is set directly because LoadSettings chooses the Null roster value by it.
        G().gEditionName = edition;
        QString error;
        QCOMPARE(LoadSettings(&error), loads);
        if (!loads) {
            // A failed load names the Null column in its error.
            QVERIFY(error.contains(column));
            return;
        }
        QCOMPARE(G().gBackupPath, backup);
        QCOMPARE(G().gRosterCondition, roster);

        // Once real values are stored, they replace the Null fallbacks on the next load.
        QVERIFY(run("UPDATE 환경자료 SET 근태편성조건 = 2, BackupPath = '/srv/backup'"));
        QVERIFY(LoadSettings());
        QCOMPARE(G().gRosterCondition, 2);
        QCOMPARE(G().gBackupPath, QString("/srv/backup"));
    }

    void settingsTakeTheFirstRow()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        // Two settings rows exist. The values come from the one inserted first, and the second is
        // ignored.
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산) VALUES ('첫째', ' ', 10)"));
        QVERIFY(run("INSERT INTO 환경자료 (회사명, DB저장경로, 근태시간계산) VALUES ('둘째', ' ', 30)"));
        QVERIFY(LoadSettings());
        QCOMPARE(G().gCompanyName, QString("첫째"));
        QCOMPARE(G().gTimeUnit, 10);
    }
};

QTEST_MAIN(TstSchema)
#include "tst_schema.moc"
