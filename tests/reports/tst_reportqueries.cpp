// The "엑셀" button's dispatch: which writer each kind and site calls, with which layout, and the
// rows its query gives on a fixture (the queries are run, not compared as text): the population
// of each edition, the department and person conditions, the event kinds, the month limit.
#include "ReportFixture.h"

#include "core/Cp949.h"
#include "core/State.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;
using reports::RunSelectedReport;

namespace {

// These are the two columns read from each query row in the population checks.
const QStringList kCardDate{QStringLiteral("카드번호"), QStringLiteral("출근일자")};

} // namespace

class TstReportQueries : public QObject {
    Q_OBJECT

private slots:
    void population_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("expected");
        // Each expected string gives a card, the first and last date it is listed on, and its row
        // count; 2024-03-01 .. 2024-03-31 is 31 days.
        const QString all = QStringLiteral("0000000A: 2024-03-01 .. 2024-03-31 (31)");
        // In the default edition the whole staff lists A, the retired C only up to 03-10 (10
        // rows), and E, but not the blocked B.
        QTest::newRow("default, everyone")
            << "VORAN" << "[전직원]"
            << QStringList{all, "0000000C: 2024-03-01 .. 2024-03-10 (10)", "0000000E: 2024-03-01 .. 2024-03-31 (31)"};
        // Choosing the blocked person by entry brings B back for the full month.
        QTest::newRow("default, blocked person alone")
            << "VORAN" << reports::employeeEntry("나다라", "0000000B")
            << QStringList{"0000000B: 2024-03-01 .. 2024-03-31 (31)"};
        // The retired person chosen alone still stops at 2024-03-10.
        QTest::newRow("default, retired person alone")
            << "VORAN" << reports::employeeEntry("다라마", "0000000C")
            << QStringList{"0000000C: 2024-03-01 .. 2024-03-10 (10)"};
        // QELM accepts the padded entry, keeps C to the end of the month, and starts E on
        // 2024-03-05, 27 days.
        QTest::newRow("QELM, everyone")
            << "QELM" << "  [전직원]  "
            << QStringList{all, "0000000C: 2024-03-01 .. 2024-03-31 (31)", "0000000E: 2024-03-05 .. 2024-03-31 (27)"};
        // Orlev_Comp also lists a blocked person chosen alone.
        QTest::newRow("Orlev_Comp, blocked person alone")
            << "Orlev_Comp" << reports::employeeEntry("나다라", "0000000B")
            << QStringList{"0000000B: 2024-03-01 .. 2024-03-31 (31)"};
        // A person outside every department gives no rows at all.
        QTest::newRow("person in no department")
            << "VORAN" << reports::employeeEntry("라마바", "0000000D") << QStringList{};
    }

    // Kinds 1 to 7 share the standard query; kind 1 stands for them.
    void population()
    {
        QFETCH(QString, edition);
        QFETCH(QString, employee);
        QFETCH(QStringList, expected);
        ReportHome h;
        QVERIFY(populate(h.data));
        // The edition is set on the global state after the fixture is filled and before the run
        // that reads it.
        core::G().gEditionName = edition;
        Choices window;
        window.employee = employee;
        RecordingWriters writers;
        const auto call = RunSelectedReport(1, window, writers);
        QVERIFY(call);
        QCOMPARE(writers.calls.size(), 1);
        QCOMPARE(spans(rowsOf(call->query, kCardDate)), expected);
    }

    void departmentCondition_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("cards");
        // Padding around [모든부서] still means all departments.
        QTest::newRow("all") << "  [모든부서] " << QStringList{"0000000A", "0000000F"};
        // An entry built from code 002 and a padded name selects only F, the one card in 002.
        QTest::newRow("one") << reports::departmentEntry("002", " 영업부 ") << QStringList{"0000000F"};
        // An empty entry lists both departments, like [모든부서].
        QTest::newRow("empty list") << "" << QStringList{"0000000A", "0000000F"};
    }

    void departmentCondition()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, cards);
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부"));
        QVERIFY(h.data.users("0000000A 가 001\n0000000F 바 002"));
        QVERIFY(h.data.attendance("0000000A 2024-03-04 08:55:00 18:00:00\n0000000F 2024-03-04 08:55:00 18:00:00"));
        Choices window;
        window.department = entry;
        RecordingWriters writers;
        const auto call = RunSelectedReport(0, window, writers);
        QVERIFY(call);
        QStringList listed = rowsOf(call->query, {"카드번호"});
        // The rows are sorted because their order is not what this test checks.
        listed.sort();
        QCOMPARE(listed, cards);
    }

    // Values are bound: a quote in an entry is a value like any other.
    void quoteInEntries()
    {
        ReportHome h;
        QVERIFY(populate(h.data));
        Choices window;
        window.department = "0' : x";
        window.employee = "x' Or '1'='1";
        RecordingWriters writers;
        const auto call = RunSelectedReport(0, window, writers);
        QVERIFY(call);
        // The quoted entries match nothing, so the rows are empty rather than the whole table.
        QCOMPARE(rowsOf(call->query, kCardDate), QStringList{});
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("widths");
        // Titles are joined by ||, with the sheet title first and then one per column; the widths
        // give one value per column, six here.
        const QString dailyTitles = "출 퇴 근 현 황||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간";
        const QString dailyWidths = "13||15||15||17||17||11";
        // Kind 0 at the default site, at 00541 and at 80003 shares the generic writer and layout.
        QTest::newRow("kind 0") << "" << 0 << "Excel근태" << 6 << dailyTitles << dailyWidths;
        QTest::newRow("kind 0, 00541") << "00541" << 0 << "Excel근태" << 6 << dailyTitles << dailyWidths;
        QTest::newRow("kind 0, 80003") << "80003" << 0 << "Excel근태" << 6 << dailyTitles << dailyWidths;
        // 00260 has its own writer and passes no layout: zero columns and empty texts.
        QTest::newRow("kind 0, 00260") << "00260" << 0 << "Excel근태_Key00260" << 0 << "" << "";
        // 00292 adds NO, 연장시간 and 비고, nine columns with nine widths.
        QTest::newRow("kind 0, 00292")
            << "00292" << 0 << "Excel근태_00292" << 9
            << "출 퇴 근 현 황||NO||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간||연장시간||비    고"
            << "8||14||15||15||14||14||14||14||22";
        // 00314 adds 설치장소, 지각시간 and 비고.
        QTest::newRow("kind 0, 00314")
            << "00314" << 0 << "Excel근태_00314" << 9
            << "출 퇴 근 현 황||출근일자||설치장소||부서명||사용자명||출근시각||퇴근시각||근무시간||지각시간||비    고"
            << "14||22||15||15||12||12||10||10||22";
        // Kind 1 at 00292 still goes to the generic writer.
        QTest::newRow("kind 1") << "00292" << 1 << "Excel근태" << 5
                                << "출 근 현 황||출근일자||부서명||사용자명||출근시각||사용장소" << "14||18||18||18||20";
        QTest::newRow("kind 2") << "" << 2 << "Excel근태" << 5
                                << "퇴 근 현 황||출근일자||부서명||사용자명||퇴근시각||사용장소" << "14||18||18||18||20";
        QTest::newRow("kind 3") << "" << 3 << "Excel근태" << 6
                                << "지 각 현 황||출근일자||부서명||사용자명||출근시각||지각시간||사용장소"
                                << "13||15||15||13||13||18";
        QTest::newRow("kind 4") << "" << 4 << "Excel근태" << 6
                                << "조 퇴 현 황||출근일자||부서명||사용자명||퇴근시각||조퇴시간||사용장소"
                                << "13||15||15||13||13||18";
        // Kind 5 has three columns: the date and the two names.
        QTest::newRow("kind 5") << "" << 5 << "Excel근태" << 3 << "결 근 현 황||출근일자||부서명||사용자명"
                                << "20||35||35";
        QTest::newRow("kind 6") << "" << 6 << "Excel근태" << 6
                                << "특 근 현 황||출근일자||부서명||사용자명||출근시각||퇴근시각||근무시간"
                                << "14||18||18||12||12||12";
        QTest::newRow("kind 7") << "" << 7 << "Excel근태" << 6
                                << "연 장 근 무 현 황||출근일자||부서명||사용자명||퇴근시각||연장1 시간||연장2 시간"
                                << "14||15||16||14||14||14";
        QTest::newRow("kind 8") << "" << 8 << "Excel근태" << 5
                                << "외 출 현 황||외출일자||부서명||사용자명||출입시간||사용장소" << "15||19||19||15||20";
        QTest::newRow("kind 9") << "" << 9 << "Excel근태" << 5
                                << "외출복귀 현황||외출복귀일자||부서명||사용자명||출입시간||사용장소"
                                << "15||19||19||15||20";
        // Kinds 10 and 11 go to their own print writers with no layout. 80004, 00314 and 9999A
        // pick site writers, and at 80004 the name ends in _100.
        QTest::newRow("kind 10") << "" << 10 << "Excel근태개인별인쇄" << 0 << "" << "";
        QTest::newRow("kind 10, 80004") << "80004" << 10 << "Excel근태개인별인쇄_100" << 0 << "" << "";
        QTest::newRow("kind 10, 00314") << "00314" << 10 << "Excel근태개인별인쇄_00314" << 0 << "" << "";
        QTest::newRow("kind 11") << "" << 11 << "Excel근태월별인쇄" << 0 << "" << "";
        QTest::newRow("kind 11, 9999A") << "9999A" << 11 << "Excel_9999A" << 0 << "" << "";
        // Kind 12 at 80004 goes to the kind-10 writer while the call still carries kind 12.
        QTest::newRow("kind 12, 80004") << "80004" << 12 << "Excel근태개인별인쇄" << 0 << "" << "";
        // Kind 13 at 00544 has its own writer and a column count of one.
        QTest::newRow("kind 13") << "00544" << 13 << "Excel_00544_2" << 1 << "" << "";
    }

    void dispatch()
    {
        QFETCH(QString, site);
        QFETCH(int, kind);
        QFETCH(QString, writer);
        QFETCH(int, columns);
        QFETCH(QString, titles);
        QFETCH(QString, widths);
        ReportHome h;
        // The site code is global state, set before the run.
        core::G().gSiteCode = site;
        Choices window;
        RecordingWriters writers;
        const auto call = RunSelectedReport(kind, window, writers);
        QVERIFY(call);
        QCOMPARE(writers.calls.size(), 1);
        const Call& made = writers.calls.first();
        QCOMPARE(made.writer, writer);
        // The recorded kind is the one asked for, even when writers are shared.
        QCOMPARE(int(made.call.kind), kind);
        QCOMPARE(made.call.columnCount, columns);
        QCOMPARE(made.call.titles, titles);
        QCOMPARE(made.call.widths, widths);
        // The writer receives the caller's window object itself, compared by address.
        QVERIFY(made.call.window == &window);
        // The query runs on the tables as they are.
        QVERIFY(!rowsOf(made.call.query, {}).value(0).contains("failed"));
    }

    // 00260 lists retired and blocked people alike, by name and then date.
    void site00260ListsEveryoneByName()
    {
        ReportHome h;
        QVERIFY(populate(h.data));
        core::G().gSiteCode = "00260";
        Choices window;
        // The period is one day only, so each person appears once and the order of the rows is
        // what is compared.
        window.from = window.to = "2024-03-20";
        RecordingWriters writers;
        const auto call = RunSelectedReport(0, window, writers);
        QVERIFY(call);
        // The retired C and the blocked B are listed alongside A and E.
        QCOMPARE(rowsOf(call->query, {"사용자명"}), (QStringList{"0000000A", "0000000B", "0000000C", "0000000E"}));
    }

    // 00541 lists a card once per registration on each day, ordered by registration number.
    void site00541ListsPerRegistration()
    {
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QVERIFY(h.data.users("0000000A 가 001\n0000000F 바 001"));
        // A is registered at two terminals, both with number 7; F is registered once, with 3.
        QVERIFY(h.data.rows("사용자등록", R"(
            단말기코드 카드번호 등록순번
            00001      0000000A 7
            00002      0000000A 7
            00001      0000000F 3
        )"));
        QVERIFY(h.data.attendance("0000000A 2024-03-04 08:55:00 18:00:00\n0000000F 2024-03-04 08:55:00 18:00:00"));
        core::G().gSiteCode = "00541";
        Choices window;
        RecordingWriters writers;
        const auto call = RunSelectedReport(0, window, writers);
        QVERIFY(call);
        // F with 3 comes first, and A appears once per registration.
        QCOMPARE(rowsOf(call->query, {"카드번호", "등록순번"}),
                 (QStringList{"0000000F|3", "0000000A|7", "0000000A|7"}));
    }

    // 80003 puts the day status first.
    void site80003OrdersByStatus()
    {
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QVERIFY(h.data.users("0000000A 가 001"));
        // _ marks an empty cell: on 03-04 A is absent, and on 03-05 A has punches.
        QVERIFY(h.data.attendance(R"(
            카드번호 출근일자   출근시각 퇴근시각 결근휴무
            0000000A 2024-03-04 _        _        결근
            0000000A 2024-03-05 08:55:00 18:00:00 _
        )"));
        core::G().gSiteCode = "80003";
        Choices window;
        RecordingWriters writers;
        const auto call = RunSelectedReport(0, window, writers);
        QVERIFY(call);
        // The empty status sorts before 결근, so 03-05 comes before the earlier 03-04.
        QCOMPARE(rowsOf(call->query, {"출근일자", "결근휴무"}), (QStringList{"2024-03-05|", "2024-03-04|결근"}));
    }

    void eventKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("listed");
        // Kind 8 lists signal code 03 and kind 9 lists code 04.
        QTest::newRow("going out") << 8 << "[모든부서]" << QStringList{"2024-03-04|10:00:00|03"};
        QTest::newRow("return") << 9 << "[모든부서]" << QStringList{"2024-03-04|11:00:00|04"};
        // Kind 13 lists code 00 in time order, 08:00 before 09:00 although stored the other way. A
        // is in 002 yet is listed with 001 chosen.
        QTest::newRow("room exits") << 13 << "001 : 총무부"
                                    << QStringList{"2024-03-04|08:00:00|00", "2024-03-04|09:00:00|00"};
    }

    // Kinds 8 and 9 take their signal code; kind 13 takes code "00" and ignores the department.
    void eventKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, department);
        QFETCH(QStringList, listed);
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부"));
        QVERIFY(h.data.users("0000000A 가 002"));
        // The columns are card, date, time, terminal and signal code; the April event is listed by
        // no kind.
        QVERIFY(h.data.events(R"(
            0000000A 2024-03-04 08:00:00 00001 00
            0000000A 2024-03-04 10:00:00 00001 03
            0000000A 2024-03-04 11:00:00 00001 04
            0000000A 2024-03-04 09:00:00 00001 00
            0000000A 2024-04-01 09:00:00 00001 03
        )"));
        // At 00544, kind 13 goes to its own writer, as in the dispatch rows.
        core::G().gSiteCode = "00544";
        Choices window;
        window.department = department;
        RecordingWriters writers;
        const auto call = RunSelectedReport(kind, window, writers);
        QVERIFY(call);
        QCOMPARE(rowsOf(call->query, {"발생일자", "발생시각", "신호코드"}), listed);
    }

    void monthLimit_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("accepted");
        // The last accepted day is the day before the same date a month later. From 31 January
        // that date is clamped to 29 February 2024, so 28 February is the last accepted day.
        QTest::newRow("end of February") << "2024-01-31" << "2024-02-28" << true;
        QTest::newRow("a day beyond") << "2024-01-31" << "2024-02-29" << false;
        // From 15 March the last accepted day is 14 April.
        QTest::newRow("mid-month") << "2024-03-15" << "2024-04-14" << true;
        QTest::newRow("mid-month, beyond") << "2024-03-15" << "2024-04-15" << false;
    }

    void monthLimit()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, accepted);
        ReportHome h;
        Choices window;
        window.from = from;
        window.to = to;
        RecordingWriters writers;
        // Only kind 11 is checked against the limit here.
        const auto call = RunSelectedReport(11, window, writers);
        QCOMPARE(bool(call), accepted);
        QCOMPARE(writers.calls.size(), accepted ? 1 : 0);
        if (accepted) {
            // An accepted period asks nothing of the user.
            QVERIFY(h.prompt.asked.isEmpty());
            return;
        }
        // A rejected one gives exactly one critical prompt and no writer call.
        QCOMPARE(h.prompt.asked.size(), 1);
        const core::PromptRequest& r = h.prompt.asked.first();
        QCOMPARE(r.text, QString("월별 근태현황 작업은 1개월 이내의 자료만 작업이 가능합니다.\r\n\r\n"
                                 "     작업범위를 변경후 다시 작업을 수행하시기 바랍니다.    "));
        QCOMPARE(r.title, QString("작업범위 오류"));
        QCOMPARE(r.icon, core::PromptIcon::Critical);
    }

    void periodWithoutDate()
    {
        ReportHome h;
        Choices window;
        // A blank start date rejects kind 0 with the same title as the month limit.
        window.from = " ";
        RecordingWriters writers;
        QVERIFY(!RunSelectedReport(0, window, writers));
        QVERIFY(writers.calls.isEmpty());
        QCOMPARE(h.prompt.lastTitle(), QString("작업범위 오류"));
    }

    void noKindSelected()
    {
        ReportHome h;
        Choices window;
        RecordingWriters writers;
        // -1 stands for no kind selected: nothing is run and nothing is asked.
        QVERIFY(!RunSelectedReport(-1, window, writers));
        QVERIFY(writers.calls.isEmpty() && h.prompt.asked.isEmpty());
    }

    // A writer that nobody has registered leaves a line in the work-log file.
    void unregisteredWriter()
    {
        ReportHome h;
        // The clock is fixed in March 2024, and the line is read from Log/Log03.TXT.
        h.home.setNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        Choices window;
        // No writer is registered in this set, yet the run still returns a call.
        core::ReportWriters empty;
        QVERIFY(RunSelectedReport(10, window, empty));
        // The file is read back and decoded with core::fromAnsi before the search.
        const QString log = core::fromAnsi(h.home.read("Log/Log03.TXT"));
        QVERIFY2(log.contains("frm보고서근태, Excel근태개인별인쇄 : 사용할 수 없는 출력입니다."), qPrintable(log));
    }

    // The lists as the window fills them; an empty table gives no entries at all.
    void lists()
    {
        ReportHome h;
        // With empty tables, not even [모든부서] or [전직원] is offered.
        QCOMPARE(reports::departmentEntries(), QStringList{});
        QCOMPARE(reports::employeeEntries(), QStringList{});
        // The quoted name ' 영업부 ' appears trimmed, and departments come out in code order, 001
        // before 002.
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n002 ' 영업부 '\n001 총무부"));
        QVERIFY(h.data.users("0000ABCD 홍길동 001\n0000ABCE 가나다라마바사아자차카타파 002"));
        QCOMPARE(reports::departmentEntries(), (QStringList{"[모든부서]", "001 : 총무부", "002 : 영업부"}));
        // 가나다… comes before 홍길동. 홍길동 is 6 bytes in CP949, so 14 blanks pad it to 20; the
        // 13-character name is cut to 10 characters, which is 20 bytes.
        QCOMPARE(reports::employeeEntries(),
                 (QStringList{"[전직원]", "가나다라마바사아자차 : 0000ABCE", "홍길동" + QString(14, ' ') + " : 0000ABCD"}));
    }

    void entries()
    {
        QCOMPARE(reports::employeeEntry("홍길동", "0000ABCD"), QString("홍길동") + QString(14, ' ') + " : 0000ABCD");
        // Surrounding blanks are trimmed before the padding.
        QCOMPARE(reports::employeeEntry("  홍길동 ", "0000ABCD"), QString("홍길동") + QString(14, ' ') + " : 0000ABCD");
        // 25 bytes cut at 20; a cut inside a two-byte character drops its half for a blank.
        QCOMPARE(reports::employeeEntry("가나다라마바사아자차카타파", "0000ABCD"), QString("가나다라마바사아자차 : 0000ABCD"));
        // A plus nine syllables is 19 bytes. 차 would reach 21, so a blank fills the 20th byte.
        QCOMPARE(reports::employeeEntry("A가나다라마바사아자차", "0000ABCD"), QString("A가나다라마바사아자  : 0000ABCD"));
        // The filter takes the department code before " : " and the card after it, whatever the
        // padded name holds.
        const auto f = reports::ReportFilter::of("2024-03-01", "2024-03-31", "001 : 총무부",
                                                 reports::employeeEntry("A가나다라마바사아자차", "0000ABCD"));
        QCOMPARE(f.department, QString("001"));
        QCOMPARE(f.card, QString("0000ABCD"));
    }
};

QTEST_GUILESS_MAIN(TstReportQueries)
#include "tst_reportqueries.moc"
