// The report queries on PostgreSQL: the population of each edition gives the same rows as on the
// local file, and the list reads its whole result while its look-ups run.
#include "ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/PgServer.h"
#include "reports/RoomExits.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;

// One server serves every test function: initTestCase starts it and cleanupTestCase stops it, and
// each test recreates TimeGenDB and reruns the main script, so no rows of one test reach the next.
class TstReportServer : public QObject {
    Q_OBJECT

    fixtures::PgServer server_;

private slots:
    void initTestCase()
    {
        QString error;
        // If the server does not start, the failure in initTestCase skips every test function, and
        // its error text is shown with it.
        QVERIFY2(server_.start(&error), qPrintable(error));
    }
    void cleanupTestCase() { server_.stop(); }

    // The places are looked up between the rows of the list: every row arrives all the same.
    void placesBetweenRows()
    {
        QString error;
        QVERIFY2(server_.recreateDatabase("TimeGenDB", &error), qPrintable(error));
        // The script runs against the freshly recreated database, so these two calls must keep
        // this order.
        QVERIFY2(server_.runScript("TimeGenDB", CHRONAL_BIN_DIR "/chronal3-main.sql", &error), qPrintable(error));
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        fixtures::AttendanceData data;
        // The kind is set before the connection opens, so the report runs on the server connection
        // opened on the next line.
        core::G().gDBKind = "SQL";
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login("TimeGenDB")));
        // Department, users and terminals go in before the attendance rows, whose 단말기코드 values T01
        // and T02 must find a 설치장소.
        QVERIFY(data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QVERIFY(data.users("0000000A 가나다 001\n0000000B 나다라 001"));
        QVERIFY(data.rows("단말기정보", "단말기코드 설치장소\nT01 정문\nT02 후문"));
        QVERIFY(data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 단말기코드
            0000000A 가나다   2024-03-04 08:55:00 18:00:00 T01
            0000000B 나다라   2024-03-04 08:55:00 18:00:00 T02
            0000000A 가나다   2024-03-05 08:55:00 18:00:00 T02
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(2, window));
        // No question was put to the operator; the workbook is the first file the viewer was asked
        // to open.
        QVERIFY(prompt.asked.isEmpty());
        const auto book = core::xlsx::readXlsx(viewer.opened.value(0));
        QVERIFY(book);
        QStringList places;
        // Row 1 holds the captions, so data begins at row 2; column 3 gives the name and column 5
        // the place, for example 가나다 with terminal T01 gives 가나다 정문.
        for (int row = 2; row <= book->sheet(1).lastRow(); ++row)
            places << book->sheet(1).value(row, 3).toString() + " " + book->sheet(1).value(row, 5).toString();
        // 가나다 appears twice with different places, T01 then T02, so the place is looked up for
        // each row and not once per user.
        QCOMPARE(places, (QStringList{"가나다 정문", "나다라 후문", "가나다 후문"}));
        core::closeDatabases();
    }

    // The room exit and entry list on the server: the table made on demand, every row written
    // in one transaction, texts longer than their columns cut, read back for the sheet.
    void roomExits()
    {
        QString error;
        QVERIFY2(server_.recreateDatabase("TimeGenDB", &error), qPrintable(error));
        QVERIFY2(server_.runScript("TimeGenDB", CHRONAL_BIN_DIR "/chronal3-main.sql", &error), qPrintable(error));
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        fixtures::AttendanceData data;
        core::G().gDBKind = "SQL";
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login("TimeGenDB")));
        QVERIFY(data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        // Both users have home floor 002003; B's EMail is longer and is expected cut to its first
        // 20 characters, and O'Neil carries a quote into the stored name.
        QVERIFY(data.users("카드번호 사용자명 부서코드 EMail\n0000000A O'Neil 001 002003\n0000000B 나다라 001 002003002003002003002003"));
        QVERIFY(data.rows("단말기정보", "단말기코드 설치장소\n002 '3층 퇴실'\n003 '3층 입실'\n004 '아주 긴 이름의 퇴실 위치 입니다 서른 글자를 넘는 이름'"));
        QVERIFY(data.events(R"(
            0000000A 2024-03-04 17:30:00 002 00
            0000000A 2024-03-05 08:00:00 003 00
            0000000B 2024-03-04 10:00:00 004 00
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kRoomExits, window));
        // Row 1 pairs A's exit at 17:30 on 03-04 with the entry at 08:00 on 03-05, giving 14:30:00
        // away; row 2 is B's exit at terminal 004 alone, its name cut to 30 characters and no time
        // away.
        QCOMPARE(rowsOf({"Select * From InOutList Order By ID", {}}, {"ID", "Floor", "UserName", "OutName", "TimeVal", "Bigo"}),
                 (QStringList{"1|002003|O'Neil|3층 퇴실|14:30:00|002/003",
                              "2|00200300200300200300|나다라|" + QString("아주 긴 이름의 퇴실 위치 입니다 서른 글자를 넘는 이름").left(30) + "||004"}));
        const auto book = core::xlsx::readXlsx(viewer.opened.value(0));
        QVERIFY(book);
        QCOMPARE(book->sheet(1).value(2, 7).toString(), QString("14:30:00"));
        // Row 1 is the caption, so two list rows end the sheet at row 3; column 7 holds the time
        // away.
        QCOMPARE(book->sheet(1).lastRow(), 3);
        core::closeDatabases();
    }

    void population_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("expected");
        // Under VORAN card C's span ends on 03-10 (10 days) and E covers all 31 days; under QELM C
        // covers the whole month and E starts on 03-05, 27 days.
        QTest::newRow("default") << "VORAN"
                                 << QStringList{"0000000A: 2024-03-01 .. 2024-03-31 (31)",
                                                "0000000C: 2024-03-01 .. 2024-03-10 (10)",
                                                "0000000E: 2024-03-01 .. 2024-03-31 (31)"};
        QTest::newRow("QELM") << "QELM"
                              << QStringList{"0000000A: 2024-03-01 .. 2024-03-31 (31)",
                                             "0000000C: 2024-03-01 .. 2024-03-31 (31)",
                                             "0000000E: 2024-03-05 .. 2024-03-31 (27)"};
    }

    void population()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, expected);
        QString error;
        QVERIFY2(server_.recreateDatabase("TimeGenDB", &error), qPrintable(error));
        QVERIFY2(server_.runScript("TimeGenDB", CHRONAL_BIN_DIR "/chronal3-main.sql", &error), qPrintable(error));
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        fixtures::AttendanceData data;
        core::G().gDBKind = "SQL";
        core::G().gEditionName = edition;
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login("TimeGenDB")));
        QVERIFY(populate(data));
        Choices window;
        RecordingWriters writers;
        // With recording writers the call comes back with its query, which rowsOf runs again;
        // spans condenses each card's 출근일자 into first .. last (count).
        const auto call = reports::RunSelectedReport(0, window, writers);
        QVERIFY(call);
        QCOMPARE(spans(rowsOf(call->query, {"카드번호", "출근일자"})), expected);
        // Closing here leaves no connection open when the next test recreates the database.
        core::closeDatabases();
    }
};

QTEST_MAIN(TstReportServer)
#include "tst_reportserver.moc"
