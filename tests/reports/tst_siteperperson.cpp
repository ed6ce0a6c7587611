// The per-person workbooks of single sites read back: site 80004 (the 야근 total, the worked
// time, the title, period and print lines), site 00314 (the person block with its place rule,
// the month title, the lateness total) and site 00260 (the day tags, lateness plus early leave,
// the counts and totals of the summary block, its place under a long month, the position).
#include "ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/RunSelectedReport.h"
#include "reports/WorkbookMonthly00260.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {

// Department 001 is quoted so 'R&D 센터' stays one value, position 01 is stored with spaces around
// 과장, P2 holds position 09 that 직책코드 lacks, and 'P3  ' keeps trailing spaces in its name.
bool staff(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 'R&D 센터'\n002 영업부")
        && data.rows("직책코드", "직책코드 직책명\n01 ' 과장 '")
        && data.users(R"(
            카드번호 사용자명 부서코드 직책코드
            0000ABCD 홍길동   001      01
            0000000B P2       002      09
            0000000C 'P3  '   001      01
        )");
}

// Reads a cell given as an A1 reference as text; for a range only its top-left cell counts.
QString at(const Sheet& s, const QString& cell)
{
    const CellRange r = parseRange(cell);
    return s.value(r.row1, r.col1).toString();
}

// Runs a report kind at a site over the window's period and reads the workbook back.
Workbook run(ReportHome& h, const QString& site, int kind, const QString& from = "2024-03-01",
             const QString& to = "2024-03-31")
{
    // The site goes into the global state before runReport, replacing whatever site the previous
    // test left there.
    core::G().gSiteCode = site;
    return runReport(h, kind, from, to);
}

// Days of 홍길동 from one column of values: "출근일자 value" lines under a header naming the column.
QString daysOf(const QString& column, const QStringList& values)
{
    // Day i lands on 2024-03-(i+4), padded to two digits with '0': values[0] on 03-04, values[2]
    // on 03-06.
    QString rows = "카드번호 사용자명 출근일자 " + column + "\n";
    for (int i = 0; i < values.size(); ++i)
        rows += QStringLiteral("0000ABCD 홍길동 2024-03-%1 %2\n").arg(i + 4, 2, 10, QChar('0')).arg(values[i]);
    return rows;
}

// The rows of a table of the sites' person workbooks; with everyKind also kinds 10 and 12 of
// any other site.
void personWorkbooks(bool everyKind)
{
    // Rows with an empty site run with the site code cleared.
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("kind");
    if (everyKind) {
        QTest::newRow("kind 10") << "" << int(reports::kPerPersonI);
        QTest::newRow("kind 12") << "" << int(reports::kPerPersonII);
    }
    QTest::newRow("80004") << "80004" << int(reports::kPerPersonI);
    QTest::newRow("00314") << "00314" << int(reports::kPerPersonI);
    // Site 00260's person workbook comes from the daily list kind, not a per-person kind.
    QTest::newRow("00260") << "00260" << int(reports::kDailyList);
}

// Only an exact match counts; a merge that merely contains or overlaps the range does not.
bool hasMerge(const Sheet& s, const QString& range)
{
    const CellRange want = parseRange(range);
    for (const CellRange& m : s.merges())
        if (m == want)
            return true;
    return false;
}

} // namespace

// Each test fills the fixture's tables, runs one report through run() and reads the workbook back.
class TstSitePerPerson : public QObject {
    Q_OBJECT

private slots:
    // --- Every person sheet -------------------------------------------------------------------

    // A person named with 20 Hangul syllables (the most 사용자명 holds) gets the caption row and
    // column repeated on every printed page of their sheet, in every workbook that sets them.
    void longNamePrintTitles_data() { personWorkbooks(true); }
    // The sheet is looked up by the whole name, so the check also shows the name reaches the sheet
    // name unshortened.
    void longNamePrintTitles()
    {
        QFETCH(QString, site);
        QFETCH(int, kind);
        const QString name = "가나다라마바사아자차카타파하거너더러머버";
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QVERIFY(h.data.users("카드번호 사용자명 부서코드\n0000ABCD " + name + " 001"));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000ABCD " + name + " 2024-03-04 08:55:00 18:00:00"));
        Workbook book = run(h, site, kind);
        // A null pointer means no sheet carries the name, which fails here.
        const Sheet* sheet = book.sheet(name);
        QVERIFY(sheet);
        const PageSetup& p = sheet->pageSetup();
        // Row 1 and column A as print titles.
        QCOMPARE(QList<int>({p.titleRow1, p.titleRow2, p.titleColumn1, p.titleColumn2}), QList<int>({1, 1, 1, 1}));
    }

    // --- Site 80004 ---------------------------------------------------------------------------

    // The totals "h:m" under a person's days, minutes carried, seconds ignored, no padding:
    // site 80004 sums 야근시간 into E of the row under the last day, site 00314 지각시간 into F
    // two rows under it.
    void totals_data()
    {
        // Values are 야근시간 at 80004 or 지각시간 at 00314, one per day from 03-04; "_" leaves the value
        // empty.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("total");
        // 01:40 plus 02:30 is 3 hours 70 minutes, carried to 4:10.
        QTest::newRow("80004, carried into an hour") << "80004" << QStringList{"01:40:00", "02:30:00"} << "4:10";
        QTest::newRow("80004, none") << "80004" << QStringList{"_", "_"} << "0:0";
        // 12:04 plus 00:01 is 12:05, the seconds of both dropped and "not-a-time" adding nothing;
        // the minutes are written without a leading zero.
        QTest::newRow("80004, seconds ignored, no padding")
            << "80004" << QStringList{"12:04:59", "00:01:30", "not-a-time"} << "12:5";
        // 25 plus 50 minutes is 75, carried to 1:15.
        QTest::newRow("00314, carried") << "00314" << QStringList{"00:25:00", "00:50:00"} << "1:15";
        QTest::newRow("00314, never late") << "00314" << QStringList{"_", "_", "_"} << "0:0";
    }
    void totals()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, values);
        QFETCH(QString, total);
        const bool s80004 = site == "80004";
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(daysOf(s80004 ? "야근시간" : "지각시간", values)));
        const Workbook book = run(h, site, reports::kPerPersonI);
        const Sheet& s = book.activeSheet();
        // Day rows start at row 8 at 80004 and at row 11 at 00314, so the last day is 7 or 10 plus
        // the count: two values at 80004 end on row 9 with the total on row 10.
        const int last = (s80004 ? 7 : 10) + int(values.size());
        if (s80004)
            QCOMPARE(rowText(s, last + 1, 6), "|||합  계|" + total + "|");
        else
            QCOMPARE(rowText(s, last + 2, 7), "|||지각시간 합계||" + total + "|");
        // The day's value "HH:mm" (a blank stays blank).
        QCOMPARE(s.value(last - int(values.size()) + 1, s80004 ? 5 : 6).toString(),
                 values[0] == "_" ? QString(" ") : values[0].left(5));
    }

    // A day row: the date with its weekday, the tagged times, the worked time across midnight,
    // the day's 야근시간 under "초과근무" (not the stored 초과근무), the status.
    void dayRow80004_data()
    {
        // Each row holds a header line and a value line; the test prepends the card and name
        // columns.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("cells");
        const QString head = "출근일자 출근시각 퇴근시각 지각시간 조퇴시간 야근시간 초과근무 결근휴무\n";
        // 2024-01-02 is a Tuesday; 08:00 to 17:30 is 09:30 worked, and the 초과근무 cell shows 01:30
        // from 야근시간, not the stored 09:09.
        QTest::newRow("on time") << head + "2024-01-02 08:00:00 17:30:00 _ _ 01:30:00 09:09:00 _"
                                 << "2024-01-02  [화]|08:00:00  [정상]|17:30:00  [정상]|09:30|01:30| ";
        // 22:00 to 06:00 next morning is 08:00; the stored lateness tags the check-in [지각].
        QTest::newRow("across midnight") << head + "2024-01-03 22:00:00 06:00:00 00:10:00 _ _ _ _"
                                         << "2024-01-03  [수]|22:00:00  [지각]|06:00:00  [정상]|08:00| | ";
        // 08:00 to 07:59:59 the next day is 23:59:59, cut to 23:59; the early leave tags the
        // check-out [조퇴].
        QTest::newRow("one second short of a day") << head + "2024-01-04 08:00:00 07:59:59 _ 00:01:00 _ _ _"
                                                   << "2024-01-04  [목]|08:00:00  [정상]|07:59:59  [조퇴]|23:59| | ";
        // Without a check-out, C is a space, the worked time empty, the overtime a space, and 결근
        // stands in the remarks.
        QTest::newRow("no check-out") << head + "2024-01-05 08:00:00 _ _ _ _ _ 결근"
                                      << "2024-01-05  [금]|08:00:00  [정상]| || |결근";
    }
    void dayRow80004()
    {
        QFETCH(QString, row);
        QFETCH(QString, cells);
        ReportHome h;
        QVERIFY(staff(h.data));
        const QStringList lines = row.split('\n');
        QVERIFY(h.data.attendance("카드번호 사용자명 " + lines[0] + "\n0000ABCD 홍길동 " + lines[1]));
        // The January period holds the single day, which lands in row 8.
        const Workbook book = run(h, "80004", reports::kPerPersonI, "2024-01-01", "2024-01-31");
        const Sheet& s = book.activeSheet();
        QCOMPARE(rowText(s, 8, 6), cells);
        // Worked time and overtime cells are text.
        QCOMPARE(s.style(8, 4).numberFormat, QString("@"));
        QCOMPARE(s.style(8, 5).numberFormat, QString("@"));
        QCOMPARE(s.style(8, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(8, 6).horizontal, HAlign::Left);
    }

    // One person of one day: title, department and period, captions, the day in row 8, the total
    // in row 9 and the print line in row 10; no header or footer texts; portrait at 97 %.
    void sheet80004()
    {
        // The fixed clock gives the print line its timestamp; the company name's outer spaces are
        // trimmed in F10.
        ReportHome h;
        h.home.setNow(QDateTime(QDate(2024, 2, 1), QTime(9, 30, 5)));
        core::G().gCompanyName = "  예시 주식회사 ";
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000000C 'P3  ' 2024-01-02 09:00:00 18:00:00"));
        const Workbook book = run(h, "80004", reports::kPerPersonI, "2024-01-01", "2024-01-31");
        // Three sheets in all, with the person's sheet active.
        QCOMPARE(book.sheetCount(), 3);
        const Sheet& s = book.activeSheet();
        // The sheet name keeps 'P3  ' with its trailing spaces, while the title in A3 uses the
        // name without them.
        QCOMPARE(s.name(), QString("P3  "));
        QVERIFY(hasMerge(s, "A3:F5"));
        QCOMPARE(at(s, "A3"), QString("P3 월별근태현황"));
        QCOMPARE(s.style(3, 1).fontSize, 20.0);
        QVERIFY(s.style(3, 1).bold);
        QCOMPARE(s.style(3, 1).horizontal, HAlign::Center);
        // Department 001's quoted name appears intact.
        QCOMPARE(at(s, "A6"), QString("부서명 : R&D 센터"));
        QCOMPARE(at(s, "F6"), QString("작업범위 : 2024-01-01 ~ 2024-01-31"));
        QCOMPARE(s.style(6, 6).horizontal, HAlign::Right);
        QCOMPARE(s.style(6, 1).fontSize, 8.0);
        QCOMPARE(rowText(s, 7, 6), QString("출근일자|출근시각|퇴근시각|근무시간|초과근무|비    고"));
        QCOMPARE(s.rowHeight(7), 20.0);
        const double widths[] = {14.4, 14.4, 14.4, 8, 8, 12.8};
        for (int c = 1; c <= 6; ++c)
            QVERIFY(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7);
        QCOMPARE(s.value(8, 1).toString(), QString("2024-01-02  [화]"));
        // No 야근시간 in the fixture, so the total is 0:0.
        QCOMPARE(rowText(s, 9, 6), QString("|||합  계|0:0|"));
        // Print line: timestamp in A, company name trimmed in F.
        QCOMPARE(rowText(s, 10, 6), QString("작업일시 : 2024-02-01 09:30:05|||||예시 주식회사"));
        QCOMPARE(s.lastRow(), 10);
        QCOMPARE(s.style(10, 6).horizontal, HAlign::Right);
        QCOMPARE(s.style(10, 1).fontSize, 10.0);
        // The data block frames the day rows only.
        QCOMPARE(borderSides(s, "F8"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "F9"), QString("0 0 0 0"));

        const PageSetup& p = s.pageSetup();
        // No header or footer texts: title, period and print line live in cells instead.
        for (const QString& text : {p.leftHeader, p.centerHeader, p.rightHeader, p.leftFooter, p.centerFooter, p.rightFooter})
            QVERIFY(text.isEmpty());
        QCOMPARE(p.orientation, Orientation::Portrait);
        QCOMPARE(p.scale, 97);
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
        // The selection rests on A7, the caption row.
        QCOMPARE(s.selection(), QString("A7"));
    }

    // Each person's rows and total on the person's own sheet.
    void persons80004()
    {
        // P2 has two days and 홍길동 one, each listed on their own sheet.
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   야근시간
            0000000B P2       2024-03-04 01:00:00
            0000ABCD 홍길동   2024-03-04 02:00:00
            0000000B P2       2024-03-05 00:30:00
        )"));
        Workbook book = run(h, "80004", reports::kPerPersonI);
        QCOMPARE(book.sheetCount(), 3);
        Sheet* p2 = book.sheet(QString("P2"));
        Sheet* hong = book.sheet(QString("홍길동"));
        QVERIFY(p2 && hong);
        // P2's days fill rows 8 and 9, so the total of 01:00 and 00:30 is on row 10 as 1:30.
        QCOMPARE(p2->value(10, 5).toString(), QString("1:30"));
        QCOMPARE(at(*p2, "A6"), QString("부서명 : 영업부"));
        // 홍길동's single day puts the total 2:0 on row 9 and the print line on row 10.
        QCOMPARE(hong->value(9, 5).toString(), QString("2:0"));
        QCOMPARE(hong->lastRow(), 10);
    }

    // Two names that come out as one sheet name: each person's rows and title on the sheet made
    // for that person.
    void refusedNames80004()
    {
        // '/' and ':' may not appear in spreadsheet sheet names, so both names become AB and the
        // second sheet takes " (2)".
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QVERIFY(h.data.users("0000000E A/B 001\n0000000F A:B 001"));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   야근시간
            0000000E A/B      2024-03-04 01:00:00
            0000000F A:B      2024-03-05 02:00:00
            0000000F A:B      2024-03-06 02:00:00
        )"));
        const Workbook book = run(h, "80004", reports::kPerPersonI);
        const Sheet& first = book.sheet(3);
        // A/B's sheet is third and A:B's second in the workbook.
        const Sheet& second = book.sheet(2);
        QCOMPARE(first.name(), QString("AB"));
        QCOMPARE(second.name(), QString("AB (2)"));
        // The title keeps the name with its '/'.
        QCOMPARE(at(first, "A3"), QString("A/B 월별근태현황"));
        QCOMPARE(first.value(9, 5).toString(), QString("1:0"));
        QCOMPARE(at(second, "A3"), QString("A:B 월별근태현황"));
        // A:B's two days of 02:00 total 4:0 on row 10.
        QCOMPARE(second.value(10, 5).toString(), QString("4:0"));
    }

    // --- Site 00314, per person ---------------------------------------------------------------

    // The person block, the month of the person's first day, the captions, one day in row 11 and
    // the total in row 13, the page.
    void sheet00314()
    {
        // The period starts in February but the only day is 2024-03-03, a Sunday, so the title
        // shows March.
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 결근휴무
            0000ABCD 홍길동   2024-03-03 08:10:00 17:00:00 00:12:00 휴일
        )"));
        const Workbook book = run(h, "00314", reports::kPerPersonI, "2024-02-15", "2024-03-14");
        const Sheet& s = book.activeSheet();
        QCOMPARE(s.name(), QString("홍길동"));
        QVERIFY(hasMerge(s, "A3:F5"));
        QCOMPARE(at(s, "A3"), QString("2024년 03월 출퇴근 현황"));
        // The person block: name with card in brackets, department on row 7, place on row 8.
        QCOMPARE(at(s, "A6"), QString(" ○ 요    원 : 홍길동 (0000ABCD)"));
        QCOMPARE(at(s, "A7"), QString(" ○ 소    속 : R&D 센터"));
        // No terminal on the day, so the place stays empty after the colon.
        QCOMPARE(at(s, "A8"), QString(" ○ 장    소 : "));
        QCOMPARE(s.style(6, 1).fontSize, 12.0);
        QVERIFY(s.style(8, 1).bold);
        QCOMPARE(s.rowHeight(7), 20.0);
        QCOMPARE(rowText(s, 10, 7), QString("출근일자|요일|출근시각|퇴근시각|근무시간|지각시간|비    고"));
        QVERIFY(s.style(10, 1).bold);
        // 08:10 to 17:00 is 08:50; the weekday [일] has its own column here.
        QCOMPARE(rowText(s, 11, 7), QString("2024-03-03|[일]|08:10:00|17:00:00|08:50|00:12|휴일"));
        QCOMPARE(s.style(11, 5).numberFormat, QString("@"));
        QCOMPARE(s.style(11, 7).horizontal, HAlign::Left);
        // Row 12 stays empty between the day and the total.
        QCOMPARE(rowText(s, 12, 7), QString("||||||"));
        // The day's 00:12:00 lateness totals 0:12 in F.
        QCOMPARE(rowText(s, 13, 7), QString("|||지각시간 합계||0:12|"));
        QCOMPARE(s.lastRow(), 13);
        // The frame ends with the last day row; the empty row 12 has none.
        QCOMPARE(borderSides(s, "G11"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "G12"), QString("0 0 0 0"));
        const double widths[] = {12, 6.4, 12, 12, 8, 8, 19.2};
        for (int c = 1; c <= 7; ++c)
            QVERIFY(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7);

        const PageSetup& p = s.pageSetup();
        for (const QString& text : {p.leftHeader, p.centerHeader, p.rightHeader, p.leftFooter, p.centerFooter, p.rightFooter})
            QVERIFY(text.isEmpty());
        QCOMPARE(p.orientation, Orientation::Portrait);
        // Portrait at 90 %, with no header or footer texts.
        QCOMPARE(p.scale, 90);
        QCOMPARE(s.selection(), QString("A7"));
    }

    // The place line names the first registered place among the person's rows and keeps it.
    void place00314()
    {
        // Registered places: T0001 stored as ' 본관 ' and T0002 as 별관.
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.terminals("단말기코드 설치장소 단말기용도\nT0001 ' 본관 ' 1\nT0002 별관 1"));
        // 홍길동's first day uses T0009, which is not registered and is passed over; T0001 on the
        // next day sets 본관 and T0002 later does not replace it; P2 only has T0002.
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   단말기코드
            0000ABCD 홍길동   2024-03-04 T0009
            0000ABCD 홍길동   2024-03-05 T0001
            0000ABCD 홍길동   2024-03-06 T0002
            0000000B P2       2024-03-04 T0002
        )"));
        Workbook book = run(h, "00314", reports::kPerPersonI);
        // The place is written trimmed.
        QCOMPARE(at(*book.sheet(QString("홍길동")), "A8"), QString(" ○ 장    소 : 본관"));
        QCOMPARE(at(*book.sheet(QString("P2")), "A8"), QString(" ○ 장    소 : 별관"));
    }

    // --- Site 00260 ---------------------------------------------------------------------------

    // The tags of B and E and lateness plus early leave (D), from the stored values.
    void dayTags00260_data()
    {
        // Day status, check-in, check-out, lateness and early leave as stored; a single space
        // stands for an empty value.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("early");
        QTest::addColumn<QString>("tags"); // B|D (five characters)|E
        // A check-in without lateness is [출근], a check-out without early leave [정상퇴근], and D is
        // two spaces.
        QTest::newRow("at work") << " " << "08:55:00" << "18:02:00" << " " << " " << "[출근]|  |[정상퇴근]";
        // Without punch or status every part is two spaces.
        QTest::newRow("no check-in") << " " << " " << " " << " " << " " << "  |  |  ";
        // Lateness tags [지각] even without a check-in time.
        QTest::newRow("late") << " " << " " << "18:00:00" << "00:05:00" << " " << "[지각]|00:05|[정상퇴근]";
        // The 결근 status wins over the check-in; 00:50 plus 00:20 gives 01:10 in D.
        QTest::newRow("absent") << "결근" << "08:55:00" << " " << "00:50:00" << "00:20:00" << "[결근]|01:10|[조퇴]";
        // A holiday name with a check-in is [특근]; only the early leave counts in D.
        QTest::newRow("holiday worked") << "신정" << "09:00:00" << "13:00:00" << " " << "00:30:00" << "[특근]|00:30|[조퇴]";
        // A status with surrounding spaces and no punch is [공휴일].
        QTest::newRow("holiday") << " 신정 " << " " << " " << " " << " " << "[공휴일]|  |  ";
        // 10:30 plus 05:40 is 16:10, 970 seconds, written as 00:16 with the seconds dropped.
        QTest::newRow("seconds carried") << " " << "09:10:30" << "17:54:20" << "00:10:30" << "00:05:40"
                                         << "[지각]|00:16|[조퇴]";
        // 1:40 plus 0:30 carries to 02:10.
        QTest::newRow("minutes carried") << " " << "09:40:00" << "17:30:00" << "01:40:00" << "00:30:00"
                                         << "[지각]|02:10|[조퇴]";
    }
    void dayTags00260()
    {
        QFETCH(QString, status);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, late);
        QFETCH(QString, early);
        QFETCH(QString, tags);
        reports::ListRecord r;
        r.dayStatus = status;
        r.checkIn = in;
        r.checkOut = out;
        r.lateness = late;
        r.earlyLeave = early;
        // day00260 works on a single record, with no workbook written.
        const reports::Day00260 day = reports::day00260(r);
        // D is cut to five characters before comparison.
        QCOMPARE(day.checkInTag + "|" + day.lateEarly.left(5) + "|" + day.checkOutTag, tags);
    }

    // Counts and totals of the summary block at rows 42 to 47.
    void summary00260()
    {
        // Days start in row 10 under the captions of row 9.
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 조퇴시간 야근시간 심야시간 결근휴무
            0000ABCD 홍길동   2024-03-04 09:50:00 17:40:00 00:50:00 00:20:00 01:40:00 _        _
            0000ABCD 홍길동   2024-03-05 09:10:30 17:54:20 00:10:30 00:05:40 02:30:00 _        _
            0000ABCD 홍길동   2024-03-06 09:00:00 _        _        _        _        _        결근
            0000ABCD 홍길동   2024-03-07 _        _        _        _        _        _        결근
            0000ABCD 홍길동   2024-03-09 _        _        _        _        _        _        휴일
        )"));
        const Workbook book = run(h, "00260", reports::kDailyList);
        const Sheet& s = book.activeSheet();
        // Late by 50 minutes and leaving 20 early gives 01:10; 잔업 holds 야근시간 01:40.
        QCOMPARE(rowText(s, 10, 9), QString("2024-03-04  [월]|[지각]|09:50|01:10|[조퇴]|17:40|01:40| | "));
        // The second day's 10:30 and 05:40 give 00:16.
        QCOMPARE(rowText(s, 11, 9).section('|', 3, 3), QString("00:16"));
        // 결근 with a check-in shows [결근] and its time; D and the check-out tag are two spaces.
        QCOMPARE(rowText(s, 12, 9), QString("2024-03-06  [수]|[결근]|09:00|  |  | | | | "));
        // The 휴일 day without punches is [공휴일].
        QCOMPARE(rowText(s, 14, 9).section('|', 0, 1), QString("2024-03-09  [토]|[공휴일]"));
        for (int c : {3, 4, 6, 7, 8})
            QCOMPARE(s.style(10, c).numberFormat, QString("@"));
        QCOMPARE(s.style(10, 9).horizontal, HAlign::Left);

        // 지각/조퇴 sums 50, 20, 10:30 and 05:40, 86 minutes 10 seconds, as 1:26; 잔업 sums 01:40 and
        // 02:30 to 4:10.
        QCOMPARE(rowText(s, 42, 9), QString("|||특근일수|1|지각/조퇴|1:26|잔  업|4:10"));
        // 결근일수 counts the two 결근 days; 심야 is 0:0 with no 심야시간 in the fixture.
        QCOMPARE(rowText(s, 43, 9), QString("|||결근일수|2|||심  야|0:0"));
        // Counts go in as numbers, not text.
        QCOMPARE(s.value(42, 5).typeId(), QMetaType::Double);
        QCOMPARE(at(s, "D44"), QString("비    고"));
        // The 비고 caption and its field span rows 44 to 47.
        QVERIFY(hasMerge(s, "D44:D47"));
        QVERIFY(hasMerge(s, "E44:I47"));
        QCOMPARE(s.style(42, 7).numberFormat, QString("@"));
        QCOMPARE(borderSides(s, "D42"), QString("1 1 1 1"));
        QCOMPARE(borderSides(s, "I47"), QString("0 1 0 1"));
        QCOMPARE(s.lastRow(), 47);
    }

    // The summary stands at rows 42 to 47 while the days leave room; under a longer month it
    // starts two rows below the last day, and no day is covered.
    void summaryPlace00260_data()
    {
        // Day rows start at row 10, so the last day is on row 9 plus days: 32 days end on row 41
        // and the summary keeps row 42; 33 days end on 42, pushing it to 44; 40 days end on 49, so
        // 51.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("summary");
        QTest::newRow("28 days") << 28 << 42;
        QTest::newRow("32 days") << 32 << 42;
        QTest::newRow("33 days") << 33 << 44;
        QTest::newRow("40 days") << 40 << 51;
    }
    void summaryPlace00260()
    {
        QFETCH(int, days);
        QFETCH(int, summary);
        ReportHome h;
        QVERIFY(staff(h.data));
        QString rows = "카드번호 사용자명 출근일자 출근시각\n";
        // Consecutive days from 2024-03-01; the period up to 04-30 holds all 40.
        for (int d = 0; d < days; ++d)
            rows += "0000ABCD 홍길동 " + QDate(2024, 3, 1).addDays(d).toString("yyyy-MM-dd") + " 09:00:00\n";
        QVERIFY(h.data.attendance(rows));
        const Workbook book = run(h, "00260", reports::kDailyList, "2024-03-01", "2024-04-30");
        const Sheet& s = book.activeSheet();
        const int last = 9 + days;
        // dayOfWeek gives 7 for Sunday, and % 7 maps it to index 0, '일'.
        QCOMPARE(s.value(last, 1).toString(), QDate(2024, 3, 1).addDays(days - 1).toString("yyyy-MM-dd") + "  [" +
                 QString("일월화수목금토").at(QDate(2024, 3, 1).addDays(days - 1).dayOfWeek() % 7) + "]");
        // D of a day with no lateness or early leave is two spaces.
        QCOMPARE(s.value(last, 4).toString(), QString("  "));
        QCOMPARE(borderSides(s, last, 9), QString("7 1 0 1"));
        QCOMPARE(s.value(summary, 4).toString(), QString("특근일수"));
        // Rows between the last day and the summary stay empty.
        for (int row = last + 1; row < summary; ++row)
            QCOMPARE(rowText(s, row, 9), QString("||||||||"));
        QVERIFY(hasMerge(s, QStringLiteral("D%1:D%2").arg(summary + 2).arg(summary + 5)));
        // The summary spans six rows, the last one ending the sheet.
        QCOMPARE(s.lastRow(), summary + 5);
    }

    // Rows 1 to 9: title, approval boxes, the period, the print date, department, position, name.
    void heading00260()
    {
        // The fixed clock sets the print date; P2 holds position 09, which 직책코드 lacks.
        ReportHome h;
        h.home.setNow(QDateTime(QDate(2024, 4, 2), QTime(8, 0)));
        core::G().gCompanyName = "예시";
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자\n0000ABCD 홍길동 2024-03-04\n0000000B P2 2024-03-04"));
        Workbook book = run(h, "00260", reports::kDailyList);
        QCOMPARE(book.sheetCount(), 3);
        const Sheet& s = *book.sheet(QString("홍길동"));
        QCOMPARE(at(s, "A1"), QString("출.퇴근 현황 보고서 [월별]"));
        QCOMPARE(s.rowHeight(1), 25.0);
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(s.style(1, 1).fontSize, 12.0);
        // Approval captions in E2 to I2 stand above boxes merged over rows 3 to 5.
        QCOMPARE(rowText(s, 2, 9), QString("||||담  당|대  리|부  장|이  사|사  장"));
        for (const QString& box : {"E3:E5", "F3:F5", "G3:G5", "H3:H5", "I3:I5"})
            QVERIFY(hasMerge(s, box));
        QCOMPARE(rowText(s, 3, 2), QString("조회일자 :|2024-03-01 ~ 2024-03-31"));
        QCOMPARE(rowText(s, 4, 2), QString("출력일자 :|2024-04-02"));
        QCOMPARE(rowText(s, 5, 2), QString("부    서 :|R&D 센터"));
        // The position ' 과장 ' appears trimmed.
        QCOMPARE(rowText(s, 6, 5), QString("직    책 :|과장||성  명 :|홍길동"));
        QCOMPARE(s.style(3, 2).horizontal, HAlign::Left);
        QCOMPARE(s.style(6, 5).horizontal, HAlign::Left);
        QCOMPARE(s.style(6, 4).horizontal, HAlign::Center);
        QCOMPARE(borderSides(s, "E2"), QString("1 1 1 1"));
        QCOMPARE(rowText(s, 9, 9), QString("일    자|출근상태|출근시간|지각/조퇴|퇴근상태|퇴근시간|잔  업|심  야|비    고"));
        QVERIFY(qAbs(s.columnWidth(1) - 12.8) < 1.0 / 7);
        QVERIFY(qAbs(s.columnWidth(2) - 8) < 1.0 / 7);
        // A position code that 직책코드 does not hold leaves B6 empty.
        QCOMPARE(at(*book.sheet(QString("P2")), "B6"), QString());

        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.rightFooter, companyFooter("예시"));
        QVERIFY(p.centerHeader.isEmpty() && p.leftFooter.isEmpty());
        // Portrait at 89 % with only the company footer on the right.
        QCOMPARE(p.scale, 89);
        QCOMPARE(p.orientation, Orientation::Portrait);
        QCOMPARE(s.selection(), QString("A1"));
    }

    // Position name looked up by card; ok is expected set in every row, even for an unknown card
    // or one holding a quote.
    void positionName_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::newRow("held, trimmed") << "0000ABCD" << "과장";
        QTest::newRow("a code without a position") << "0000000B" << "";
        QTest::newRow("no such card") << "0000FFFF" << "";
        QTest::newRow("quote in the card") << "0000'X" << "";
    }
    void positionName()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        ReportHome h;
        QVERIFY(staff(h.data));
        bool ok = false;
        QCOMPARE(reports::GetPositionName(card, &ok), name);
        QVERIFY(ok);
    }

    // An empty result: the default sheets untouched, no message.
    void empty_data() { personWorkbooks(false); }
    // No attendance: the three default sheets keep their names and stay empty, and no message is
    // shown.
    void empty()
    {
        QFETCH(QString, site);
        QFETCH(int, kind);
        ReportHome h;
        QVERIFY(staff(h.data));
        const Workbook book = run(h, site, kind);
        QCOMPARE(book.sheetCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            QCOMPARE(book.sheet(p).name(), QStringLiteral("Sheet%1").arg(p));
            QCOMPARE(book.sheet(p).lastRow(), 0);
        }
        QVERIFY(h.prompt.asked.isEmpty());
    }
};

QTEST_MAIN(TstSitePerPerson)
#include "tst_siteperperson.moc"
