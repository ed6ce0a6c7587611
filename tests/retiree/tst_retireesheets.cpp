// The retiree history report, the door-access report and the work-log report on a database,
// their workbooks read back: the retirees' list, the employment span, the attendance sheet and
// the access-event sheet cell by cell, the filters of the door-access report and the work-log
// rows of a month.
#include "reports/ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/ReportStyles.h"
#include "reports/AccessLogReports.h"
#include "reports/RetireeReport.h"
#include "reports/RetireeSheets.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;

namespace {

// The cells of rows 1 .. the last, A to `columns`, each row joined by "|".
QStringList sheetRows(const Sheet& s, int columns)
{
    // Starting at row 1 keeps the caption row as the first entry of the list, which every
    // comparison below expects before the data rows.
    QStringList out;
    for (int r = 1; r <= s.lastRow(); ++r)
        out << rowText(s, r, columns);
    return out;
}

// Checks only the first widths.size() columns, each within 1/7 of a unit: a width of 10.4 passes
// for any sheet width strictly between about 10.26 and 10.54; a failure names the column and its
// actual width.
void compareWidths(const Sheet& s, const QList<double>& widths)
{
    for (int c = 1; c <= widths.size(); ++c)
        QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7, qPrintable(QStringLiteral("column %1: %2").arg(c).arg(s.columnWidth(c))));
}

// The retiree window's choices: a retiree entry and a period.
Choices retireeWindow(const QString& entry, const QString& from, const QString& to)
{
    // Only the entry and the period are set; every other choice keeps its default.
    Choices w;
    w.employee = entry;
    w.from = from;
    w.to = to;
    return w;
}

// 홍길동 (issued 2023-01-01, retired 2023-06-30) and 김철수, each with a punch and an event on
// every day from 2022-12-30 to 2023-07-02.
bool twoRetirees(fixtures::AttendanceData& data)
{
    // Each fixture text is a header line of column names and then one line per row, separated by
    // blanks.
    QString days = QStringLiteral("카드번호 사용자명 출근일자 출근시각 퇴근시각\n");
    QString events = QStringLiteral("카드번호 사용자명 발생일자 발생시각 단말기코드 신호코드\n");
    // From 2022-12-30 to 2023-07-02 inclusive, two days before 홍길동's issue date and two after his
    // leaving date, so only the report's span filter can drop those rows.
    for (QDate d(2022, 12, 30); d <= QDate(2023, 7, 2); d = d.addDays(1)) {
        // 김철수 gets a row on the same days, so a listed 김철수 row would show the card filter failing.
        for (const char* person : {"0000ABCD 홍길동", "0000EEEE 김철수"}) {
            days += QStringLiteral("%1 %2 09:00:00 18:00:00\n").arg(QString::fromUtf8(person), d.toString("yyyy-MM-dd"));
            events += QStringLiteral("%1 %2 09:00:00 T01 00\n").arg(QString::fromUtf8(person), d.toString("yyyy-MM-dd"));
        }
    }
    // The && chain stops at the first write that fails and returns false, which each caller checks
    // with QVERIFY.
    return data.rows("퇴직자관리", R"(
               카드번호 사용자명 발급일자   퇴사일자
               0000ABCD 홍길동   2023-01-01 2023-06-30
               0000EEEE 김철수   2022-01-01 2023-12-31
           )")
        && data.attendance(days) && data.events(events);
}

} // namespace

// Each slot builds its own ReportHome and fills the tables it needs, then reads the written
// workbook back through written(h).
class TstRetireeSheets : public QObject {
    Q_OBJECT

private slots:
    // One entry per retiree by name; a name of 25 bytes is cut at 20 and its card still chosen.
    void retireeList()
    {
        ReportHome h;
        // The second name is 12 syllables and an A, 25 bytes in CP949; its entry keeps 20 bytes,
        // 가나다라마바사아자차.
        QVERIFY(h.data.rows("퇴직자관리", R"(
            카드번호 사용자명                 발급일자   퇴사일자
            0000ABCD 홍길동                   2024-01-01 2024-03-10
            0000EEEE 가나다라마바사아자차카타A 2024-01-01 2024-03-10
        )"));
        // The attendance row of 0000EEEE carries the name 가나다, not the retiree's name, so a listed
        // row shows the card chose it.
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000ABCD 홍길동   2024-03-04 08:55:00 18:00:00
            0000EEEE 가나다   2024-03-05 08:55:00 18:00:00
        )"));
        const QStringList entries = reports::retireeEntries();
        // 홍길동 is 6 bytes, padded with 14 blanks to the 20 bytes every entry's name takes.
        QCOMPARE(entries, (QStringList{"가나다라마바사아자차 : 0000EEEE", "홍길동" + QString(14, ' ') + " : 0000ABCD"}));

        // The first entry holds the cut name, but its last 8 characters are still 0000EEEE, so
        // that card is queried.
        const Choices w = retireeWindow(entries.first(), "2024-03-01", "2024-03-31");
        QVERIFY(reports::RunRetireeReport(reports::kRetireeAttendance, w));
        // Only columns A and B are compared; the row shows the attendance table's name 가나다.
        QCOMPARE(sheetRows(written(h).sheet(1), 2), (QStringList{"출근일자|사용자명", "2024-03-05|가나다"}));
    }

    // Only rows within the period and the employment span are listed, of the chosen card.
    void employmentSpan_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("listed"); // first .. last date, count
        // Each case runs for both kinds: choice 0 the attendance sheet, choice 1 the access-event
        // sheet.
        for (int choice : {0, 1}) {
            const QByteArray kind = choice == 0 ? "attendance, " : "events, ";
            // 홍길동 left on 2023-06-30, so a period to 2023-07-31 stops there: June 1 to 30 gives 30
            // dated rows, although the fixture has rows to 2023-07-02.
            QTest::newRow(kind + "across the leaving date") << choice << "2023-06-01" << "2023-07-31" << "2023-06-01 .. 2023-06-30 (30)";
            // Issued on 2023-01-01, so of December 1 to January 3 only January 1, 2 and 3 are
            // listed.
            QTest::newRow(kind + "across the issue date") << choice << "2022-12-01" << "2023-01-03" << "2023-01-01 .. 2023-01-03 (3)";
            QTest::newRow(kind + "after the leaving date") << choice << "2023-07-01" << "2023-07-31" << "";
            QTest::newRow(kind + "before the issue date") << choice << "2022-12-01" << "2022-12-31" << "";
            // A period whose start is after its end lists nothing, yet the run still succeeds and
            // writes a workbook.
            QTest::newRow(kind + "reversed") << choice << "2023-06-30" << "2023-06-01" << "";
        }
    }

    void employmentSpan()
    {
        QFETCH(int, choice);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, listed);
        ReportHome h;
        QVERIFY(twoRetirees(h.data));
        const Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), from, to);
        const auto call = reports::RunRetireeReport(reports::RetireeChoice(choice), w);
        QVERIFY(call);
        // No message is asked even when no row falls in the span.
        QVERIFY(h.prompt.asked.isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        QStringList dates;
        // Row 1 is the caption; rows with an empty column B are left out, and every named row must
        // be 홍길동.
        for (int r = 2; r <= s.lastRow(); ++r) {
            if (!s.value(r, 2).toString().isEmpty()) {
                QCOMPARE(s.value(r, 2).toString(), QString("홍길동"));
                dates << s.value(r, 1).toString();
            }
        }
        // For the leaving-date case this gives "2023-06-01 .. 2023-06-30 (30)"; no dated rows give
        // an empty string.
        const QString seen = dates.isEmpty() ? QString() : QStringLiteral("%1 .. %2 (%3)").arg(dates.first(), dates.last()).arg(dates.size());
        QCOMPARE(seen, listed);
        // Every value is bound; the card is the entry's last 8 characters.
        QVERIFY(!call->query.sql.contains("0000ABCD"));
        // The card reaches the query only as a bound value, never in the SQL text.
        QVERIFY(call->query.values.contains("0000ABCD"));
    }

    void attendanceSheet()
    {
        ReportHome h;
        // The company name carries blanks on both sides; the footer below expects it trimmed to
        // "3M 코리아".
        core::G().gCompanyName = " 3M 코리아 ";
        QVERIFY(h.data.rows("퇴직자관리", "카드번호 사용자명 발급일자 퇴사일자\n0000ABCD 홍길동 2024-01-01 2024-03-10"));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 조퇴시간 결근휴무
            0000ABCD 홍길동   2024-03-01 _        _        _        _        삼일절
            0000ABCD 홍길동   2024-03-04 08:55:00 18:10:00 _        _        _
            0000ABCD 홍길동   2024-03-05 09:10:00 17:00:00 00:10:00 01:00:00 _
            0000ABCD 홍길동   2024-03-06 22:00:00 06:30:00 _        _        _
            0000ABCD 홍길동   2024-03-07 09:00:00 _        _        _        _
            0000ABCD 홍길동   2024-03-11 09:00:00 18:00:00 _        _        _
        )"));
        const Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), "2024-03-01", "2024-03-31");
        QVERIFY(reports::RunRetireeReport(reports::kRetireeAttendance, w));
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // The 2024-03-11 row is not listed because it lies after the leaving date 2024-03-10; the
        // holiday row shows blank punches and its status in column E, and the check-in-only day
        // has no work time.
        QCOMPARE(sheetRows(s, 5), (QStringList{"출근일자|사용자명|출근시각|퇴근시각|근무시간",
                                               "2024-03-01|홍길동| | |삼일절",
                                               "2024-03-04|홍길동|08:55:00  [정상]|18:10:00  [정상]|09:15",
                                               "2024-03-05|홍길동|09:10:00  [지각]|17:00:00  [조퇴]|07:50",
                                               "2024-03-06|홍길동|22:00:00  [정상]|06:30:00  [정상]|08:30",
                                               "2024-03-07|홍길동|09:00:00  [정상]| |"}));
        compareWidths(s, {10.4, 12, 13.6, 13.6, 16});
        // Row 3 is the first timed data row: the name is left-aligned, the times and the work time
        // centred.
        QCOMPARE(s.style(3, 2).horizontal, HAlign::Left);
        QCOMPARE(s.style(3, 3).horizontal, HAlign::Center);
        QCOMPARE(s.style(3, 5).horizontal, HAlign::Center);
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(s.rowHeight(1), 20.0);
        const PageSetup& p = s.pageSetup();
        // The Excel header codes give the font, the size 20 and bold before the title.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B출 퇴 근 현 황"));
        // Size 8, then a line break and the chosen period.
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        // The company name that begins with a digit stays apart from the font size.
        QCOMPARE(p.rightFooter, companyFooter("3M 코리아"));
        QVERIFY(p.rightFooter.endsWith("3M 코리아"));
        QVERIFY(!p.rightFooter.contains("&103M"));
        // Row 1 and column A repeat as print titles on each page.
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
    }

    // Report kind 1: the caption row only, whatever the query gives; the data block then lies on
    // the caption row and the row under it.
    void otherKind()
    {
        // The call is built by hand instead of through RunRetireeReport, so that kind can be set
        // to 1.
        ReportHome h;
        QVERIFY(h.data.rows("퇴직자관리", "카드번호 사용자명 발급일자 퇴사일자\n0000ABCD 홍길동 2024-01-01 2024-03-10"));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000ABCD 홍길동 2024-03-04 08:55:00 18:10:00"));
        const Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), "2024-03-01", "2024-03-31");
        // The layout supplies the column count, captions and widths that the run would otherwise
        // fill in.
        const reports::ListLayout layout = reports::retireeLayout(reports::kRetireeAttendance);
        core::ReportCall call;
        call.kind = 1;
        call.query = reports::retireeQuery(reports::kRetireeAttendance, w.from, w.to, "0000ABCD");
        call.columnCount = layout.columns;
        call.titles = layout.titles;
        call.widths = layout.widths;
        // The call keeps a pointer to w, so w must outlive the export call.
        call.window = &w;
        QVERIFY(!reports::ExcelRetireeAttendance(call).isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // Five empty cells joined by "|" give "||||": the second row exists but holds no data.
        QCOMPARE(sheetRows(s, 5), (QStringList{"출근일자|사용자명|출근시각|퇴근시각|근무시간", "||||"}));
        // The empty second row still carries the data block's 굴림체 font.
        QCOMPARE(s.style(2, 1).fontName, QString("굴림체"));
    }

    // A failed query, or a sheet too short for the list, still ends with a workbook.
    void sheetEnds()
    {
        ReportHome h;
        QVERIFY(twoRetirees(h.data));
        const Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), "2023-06-01", "2023-06-30");
        core::ReportCall call;
        call.query = reports::retireeQuery(reports::kRetireeEvents, w.from, w.to, "0000ABCD");
        call.columnCount = 5;
        call.window = &w;
        // A sheet limit of 11 rows leaves the caption plus 10 of June's 30 rows, and the prompt
        // says so.
        QVERIFY(!reports::ExcelAccessEvents(call, reports::kRetireeReportWindow, 11).isEmpty());
        QCOMPARE(written(h).sheet(1).lastRow(), 11);
        QCOMPARE(h.prompt.lastText(), QString("출력할 자료가 시트의 마지막 행을 넘습니다. 10건까지만 출력합니다."));

        // A table that does not exist makes the query fail; the export must still return a
        // workbook path.
        call.query = {"Select * From 없는표", {}};
        QVERIFY(!reports::ExcelRetireeAttendance(call).isEmpty());
        QCOMPARE(written(h).sheet(1).value(2, 1), QVariant());
    }

    void accessSheet()
    {
        ReportHome h;
        QVERIFY(h.data.rows("퇴직자관리", "카드번호 사용자명 발급일자 퇴사일자\n0000ABCD 홍길동 2024-01-01 2024-03-10"));
        // T01 and T02 have places; T09, used by the last event, has none, so its place cell stays
        // empty.
        QVERIFY(h.data.rows("단말기정보", "단말기코드 설치장소\nT01 정문\nT02 후문"));
        // The quotes keep the trailing blanks: three names of 10 bytes each.
        QVERIFY(h.data.rows("단말기환경", "단말기코드 메뉴이름\nT01 '출근      퇴근      외출      '"));
        // The 08:50 event is entered after 08:55 but listed before it, so the sheet comes out in
        // time order within a date.
        QVERIFY(h.data.events(R"(
            카드번호 사용자명 발생일자   발생시각 단말기코드 신호코드
            0000ABCD 홍길동   2024-03-04 08:55:00 T01        01
            0000ABCD 홍길동   2024-03-04 08:50:00 T01        03
            0000ABCD 홍길동   2024-03-04 12:00:00 T01        40
            0000ABCD 홍길동   2024-03-05 09:00:00 T01        41
            0000ABCD 홍길동   2024-03-05 10:00:00 T02        51
            0000ABCD 홍길동   2024-03-05 11:00:00 T02        05
            0000ABCD 홍길동   2024-03-06 09:00:00 T09        00
        )"));
        QCOMPARE(reports::GetTermMenuNames("T01"), QString("출근      퇴근      외출      "));
        // T02 has no menu row, so its lookup gives an empty string and code 05 shows ten blanks.
        QCOMPARE(reports::GetTermMenuNames("T02"), QString());
        const Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), "2024-03-01", "2024-03-31");
        QVERIFY(reports::RunRetireeReport(reports::kRetireeEvents, w));
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // Code 03 lies beyond the three names and shows "[]"; 40, 41 and 51 show their fixed
        // labels whatever the terminal.
        QCOMPARE(sheetRows(s, 5), (QStringList{"발생일자|사용자명|발생시각|상    태|사용장소",
                                               "2024-03-04|홍길동|08:50:00|03 []|정문",
                                               "|홍길동|08:55:00|01 [퇴근      ]|정문",
                                               "|홍길동|12:00:00|40 [원격__Open]|정문",
                                               "2024-03-05|홍길동|09:00:00|41 [Exit_Btn_1]|정문",
                                               "|홍길동|10:00:00|51 [Exit_Btn_2]|후문",
                                               "|홍길동|11:00:00|05 [          ]|후문",
                                               "2024-03-06|홍길동|09:00:00|00 [          ]|"}));
        compareWidths(s, {10.4, 12, 10.4, 17.6, 17.6});
        QCOMPARE(s.style(2, 4).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, 5).horizontal, HAlign::Left);
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B출 입 현 황"));
    }

    // A period box without a date is refused; nothing is written.
    void periodRefused()
    {
        ReportHome h;
        QVERIFY(twoRetirees(h.data));
        // A blank start box is refused with the no-period message before anything is queried.
        Choices w = retireeWindow(reports::employeeEntry("홍길동", "0000ABCD"), " ", "2023-06-30");
        QVERIFY(!reports::RunRetireeReport(reports::kRetireeAttendance, w));
        QCOMPARE(h.prompt.lastText(), reports::kNoPeriodText);
        w.from = "2023-06-01";
        // With a period but no entry, the no-retiree message is shown instead.
        w.employee.clear();
        QVERIFY(!reports::RunRetireeReport(reports::kRetireeAttendance, w));
        QCOMPARE(h.prompt.lastText(), QString("등록된 퇴직자 자료가 없습니다. 등록후 사용하십시오."));
        // The door-access report is refused too when its end box is empty.
        QVERIFY(!reports::RunAccessReport(retireeWindow("", "2023-06-01", "")));
        // Month 13 is no date, so the work-log run returns an empty path.
        QVERIFY(reports::RunWorkLogReport("2023-06-01", "2023-13-01").isEmpty());
        // One prompt for each of the four refusals, and no workbook reaches the viewer.
        QCOMPARE(h.prompt.asked.size(), 4);
        QVERIFY(h.viewer.opened.isEmpty());
    }

    // The door-access report: every user's events, narrowed as the report window narrows them.
    void accessReport_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QStringList>("rows"); // A|B|C|D
        // Rows run by date, then time, across users: 08:10, 08:50 and 09:30 on March 4; the event
        // of 2024-04-01 falls outside the period the right header shows.
        QTest::newRow("everyone") << "[모든부서]" << "[전직원]"
                                  << QStringList{"2024-03-04|나다라|08:10:00|01 [퇴근      ]", "|가나다|08:50:00|00 [출근      ]",
                                                 "|다라마|09:30:00|40 [원격__Open]", "2024-03-05|가나다|07:00:00|02 [외출      ]"};
        // Department 002 has only 다라마, so a single row remains.
        QTest::newRow("department") << "002 : 영업부" << "[전직원]" << QStringList{"2024-03-04|다라마|09:30:00|40 [원격__Open]"};
        QTest::newRow("person") << "[모든부서]" << reports::employeeEntry("가나다", "0000000A")
                                << QStringList{"2024-03-04|가나다|08:50:00|00 [출근      ]", "2024-03-05|가나다|07:00:00|02 [외출      ]"};
    }

    void accessReport()
    {
        QFETCH(QString, department);
        QFETCH(QString, employee);
        QFETCH(QStringList, rows);
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부"));
        QVERIFY(h.data.users("카드번호 사용자명 부서코드\n0000000A 가나다 001\n0000000B 나다라 001\n0000000C 다라마 002"));
        QVERIFY(h.data.rows("단말기정보", "단말기코드 설치장소\nT01 정문"));
        QVERIFY(h.data.rows("단말기환경", "단말기코드 메뉴이름\nT01 '출근      퇴근      외출      '"));
        // Events here have no header line: card, date, time, terminal and code; names come from
        // the users table by card.
        QVERIFY(h.data.events(R"(
            0000000A 2024-03-04 08:50:00 T01 00
            0000000B 2024-03-04 08:10:00 T01 01
            0000000C 2024-03-04 09:30:00 T01 40
            0000000A 2024-03-05 07:00:00 T01 02
            0000000A 2024-04-01 07:00:00 T01 02
        )"));
        Choices w;
        w.department = department;
        w.employee = employee;
        const auto call = reports::RunAccessReport(w);
        QVERIFY(call);
        QVERIFY(h.prompt.asked.isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // Four columns are compared; column E, the place, is checked on its own below.
        QStringList seen = sheetRows(s, 4);
        QCOMPARE(seen.takeFirst(), QString("발생일자|사용자명|발생시각|상    태"));
        QCOMPARE(seen, rows);
        QCOMPARE(s.value(2, 5).toString(), QString("정문"));
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B출 입 현 황"));
        QCOMPARE(s.pageSetup().rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
    }

    // The work-log report of March lists exactly the rows dated in March, as they were written.
    void workLog()
    {
        ReportHome h;
        // The rows on 2024-02-29 23:59:59 and 2024-04-01 00:00:00 sit just outside March and must
        // not be listed.
        QVERIFY(h.data.rows("LogData", R"(
            작업일자   작업시간 작업내용       메모
            2024-02-29 23:59:59 '2월 말'        _
            2024-03-01 00:00:00 '프로그램 시작' _
            2024-03-15 10:00:00 Login          관리자
            2024-03-31 23:59:59 '프로그램 종료' ''
            2024-04-01 00:00:00 '4월'           _
        )"));
        const QString path = reports::RunWorkLogReport("2024-03-01", "2024-03-31");
        QVERIFY(!path.isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // The "_" memo of March 1 reads back as one blank, while the '' memo of March 31 reads
        // back empty.
        QCOMPARE(sheetRows(s, 4), (QStringList{"작업일자|작업시간|작업내용|메모", "2024-03-01|00:00:00|프로그램 시작| ",
                                               "2024-03-15|10:00:00|Login|관리자", "2024-03-31|23:59:59|프로그램 종료|"}));
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B프로그램작업내역"));
        // Only the work-log sheet is checked for landscape orientation.
        QCOMPARE(s.pageSetup().orientation, Orientation::Landscape);
    }
};

// QTEST_MAIN, unlike QTEST_APPLESS_MAIN, builds an application object for the run.
QTEST_MAIN(TstRetireeSheets)
#include "tst_retireesheets.moc"
