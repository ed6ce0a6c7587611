// The check-in and check-out lists of sites 00292 and 00314, run through the report window's
// dispatch and read back: the worked time and the time beyond nine hours, the day's running
// number and its first row, the days without a punch, the terminal's place where it changes, the
// month title, the widths, the data block and the page set-up, and the empty list.
#include "ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/RunSelectedReport.h"
#include "reports/SiteLists.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {


// Compares each of the first widths.size() columns, counting from column 1, with its expected
// width within 1/7 of a unit; columns past the list are not checked, and a failure names the
// column and its actual width.
void widthsAre(const Sheet& s, const QList<double>& widths)
{
    for (int c = 1; c <= widths.size(); ++c)
        QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7,
                 qPrintable(QStringLiteral("column %1: %2").arg(c).arg(s.columnWidth(c))));
}

} // namespace

// Each test sets the site in the global state, builds a ReportHome fixture, runs report kind 0
// through RunSelectedReport and inspects sheet 1 of the workbook it wrote.
class TstSiteLists : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each test starts with the site code
    // cleared and sets its own.
    void init() { core::G().gSiteCode = QString(); }

    // Worked time "hh:mm" against the part beyond nine hours: exactly nine hours or less, and an
    // empty time, come back as a single space, never as "00:00".
    void beyondNine_data()
    {
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QString>("beyond");
        QTest::newRow("10:15") << "10:15" << "01:15";
        QTest::newRow("09:00") << "09:00" << " ";
        QTest::newRow("09:30") << "09:30" << "00:30";
        QTest::newRow("08:30") << "08:30" << " ";
        QTest::newRow("empty") << "" << " ";
        // 23:59 is 1439 minutes; less 540 for nine hours leaves 899, which is 14:59.
        QTest::newRow("23:59") << "23:59" << "14:59";
    }
    // Calls the helper directly, with no workbook involved.
    void beyondNine()
    {
        QFETCH(QString, worked);
        QFETCH(QString, beyond);
        QCOMPARE(reports::beyondNineHours(worked), beyond);
    }

    // Check-in and check-out go into one attendance row; g and h are the expected worked time in
    // column G and the part beyond nine hours in column H, and "_" writes no check-out.
    void list00292_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("g");
        QTest::addColumn<QString>("h");
        QTest::newRow("overtime") << "08:30:00" << "18:45:00" << "10:15" << "01:15";
        QTest::newRow("nine hours") << "08:00:00" << "17:00:00" << "09:00" << " ";
        QTest::newRow("half hour") << "08:30:00" << "18:00:00" << "09:30" << "00:30";
        // Crossing midnight: 22:00 to 24:00 is two hours, plus 06:30 gives 08:30, under nine
        // hours, so H is a space.
        QTest::newRow("night") << "22:00:00" << "06:30:00" << "08:30" << " ";
        // Without a check-out the worked time is empty while H still holds a space.
        QTest::newRow("no check-out") << "08:00:00" << "_" << "" << " ";
    }
    void list00292()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, g);
        QFETCH(QString, h);
        ReportHome home;
        core::G().gSiteCode = "00292";
        QVERIFY(listStaff(home.data));
        QVERIFY(home.data.attendance(QStringLiteral("0000000A 2024-03-04 %1 %2").arg(in, out)));
        Choices window;
        // With a default window the single attendance row becomes row 2 of the sheet.
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(home);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.value(2, 5).toString(), in);
        // A missing check-out is written as a single space.
        QCOMPARE(s.value(2, 6).toString(), out == "_" ? QString(" ") : out);
        QCOMPARE(s.value(2, 7).toString(), g);
        // The worked time, like the date in B, is stored as text ("@"), so a spreadsheet does not
        // read it as a time value.
        QCOMPARE(s.style(2, 7).numberFormat, QString("@"));
        QCOMPARE(s.value(2, 8).toString(), h);
        QCOMPARE(s.value(2, 2).toString(), QString("2024-03-04"));
        QCOMPARE(s.style(2, 2).numberFormat, QString("@"));
        // Column I, the remarks, stays empty on a day with punches.
        QVERIFY(s.value(2, 9).toString().isEmpty());
    }

    // Three people on the first day and two on the second: NO restarts at 1 with each day, the
    // date stands only on a day's first row, and a day without punches puts its status in the
    // remarks, 결근 as 휴무 and a holiday name as it is.
    void days00292()
    {
        ReportHome home;
        core::G().gSiteCode = "00292";
        core::G().gCompanyName = "한빛";
        QVERIFY(listStaff(home.data));
        QVERIFY(home.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 결근휴무
            0000000A 가나다   2024-03-04 08:55:00 18:00:00 _
            0000000B 나다라   2024-03-04 _        _        결근
            0000000C 다라마   2024-03-04 _        _        삼일절
            0000000A 가나다   2024-03-05 _        _        결근
            0000000B 나다라   2024-03-05 08:00:00 17:00:00 _
        )"));
        Choices window;
        window.from = "2024-03-04";
        window.to = "2024-03-05";
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(home);
        const Sheet& s = book.sheet(1);
        QCOMPARE(rowText(s, 1, 9), QString("NO|출근일자|부서명|사용자명|출근시각|퇴근시각|근무시간|연장시간|비    고"));
        // 08:55 to 18:00 is 9:05 worked, which is 00:05 beyond nine hours.
        QCOMPARE(rowText(s, 2, 9), QString("1|2024-03-04|총무부|가나다|08:55:00|18:00:00|09:05|00:05|"));
        QCOMPARE(rowText(s, 3, 9), QString("2||총무부|나다라| | | ||휴무"));
        QCOMPARE(rowText(s, 4, 9), QString("3||영업부|다라마| | | ||삼일절"));
        // Row 5 opens the second day with 가나다's absence, so NO is back at 1.
        QCOMPARE(s.value(5, 1).toInt(), 1);
        QCOMPARE(rowText(s, 6, 9), QString("2||총무부|나다라|08:00:00|17:00:00|09:00| |"));
        QCOMPARE(s.lastRow(), 6);
        // A day that opens without a punch: its date goes in as a date.
        QCOMPARE(s.value(5, 2).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5))));
        QCOMPARE(s.style(5, 2).numberFormat, QString("yyyy-mm-dd"));
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(3, 8).horizontal, HAlign::Center);
        QCOMPARE(s.style(3, 9).horizontal, HAlign::Left);

        // Nine widths for columns A to I.
        widthsAre(s, {6.4, 11.2, 12, 12, 11.2, 11.2, 11.2, 11.2, 17.6});
        QCOMPARE(s.rowHeight(1), 20.0);
        QVERIFY(s.style(1, 1).bold);
        // The frame of the data block ends on I6, the last data cell; J6 beside it has no border
        // sides.
        QCOMPARE(borderSides(s, "I6"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "J6"), QString("0 0 0 0"));

        // The title sits in the center header and the period in the right header; footers carry
        // page number, print time and company; row 1 and column A repeat on every page, landscape
        // and centered.
        const PageSetup& p = s.pageSetup();
        // In header codes &"font" selects the font, &20 the size and &B bold.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B출 퇴 근 현 황"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-04 ~ 2024-03-05"));
        QVERIFY(p.leftHeader.isEmpty());
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(p.rightFooter, companyFooter("한빛"));
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleRow2, 1);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.titleColumn2, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(p.orientation, Orientation::Landscape);
    }

    // No attendance and an empty window: the captions and a single framed empty row 2 are still
    // written, and nothing below them is framed.
    void empty00292()
    {
        ReportHome home;
        core::G().gSiteCode = "00292";
        Choices window;
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(home);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.value(1, 9).toString(), QString("비    고"));
        QCOMPARE(rowText(s, 2, 9), QString("||||||||"));
        QCOMPARE(borderSides(s, "A1"), QString("1 7 1 7"));
        QCOMPARE(borderSides(s, "I2"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A3"), QString("0 0 0 0"));
    }

    // Terminals T1 and T2 map to places, the quoted '본관 정문' keeping its inner space; captions
    // stand on row 3 under a month title and an empty row 2, with data from row 4.
    void list00314()
    {
        ReportHome home;
        core::G().gSiteCode = "00314";
        QVERIFY(listStaff(home.data));
        QVERIFY(home.data.rows("단말기정보", "단말기코드 설치장소\nT1 '본관 정문'\nT2 공장동"));
        QVERIFY(home.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 결근휴무 단말기코드
            0000000A 가나다   2024-03-04 08:30:00 18:45:00 _        _        T1
            0000000B 나다라   2024-03-04 09:12:00 09:12:00 00:12:00 _        T1
            0000000C 다라마   2024-03-04 22:00:00 06:30:00 _        _        T2
            0000000A 가나다   2024-03-05 08:00:00 _        _        _        _
            0000000B 나다라   2024-03-05 _        _        _        결근     T2
        )"));
        Choices window;
        window.from = "2024-03-04";
        window.to = "2024-04-02";
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(home);
        const Sheet& s = book.sheet(1);

        QCOMPARE(s.value(1, 1).toString(), QString("2024년 03월 출퇴근 현황"));
        // The title row merges A1:C1 and no other range.
        QCOMPARE(s.merges().size(), size_t(1));
        QCOMPARE(s.merges()[0], parseRange("A1:C1"));
        QCOMPARE(s.rowHeight(1), 30.0);
        QCOMPARE(s.style(1, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(1, 1).vertical, VAlign::Center);
        QCOMPARE(s.style(1, 1).fontName, QString("굴림체"));
        QCOMPARE(s.style(1, 1).fontSize, 20.0);
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(rowText(s, 2, 9), QString("||||||||"));

        QCOMPARE(rowText(s, 3, 9), QString("출근일자|설치장소|부서명|사용자명|출근시각|퇴근시각|근무시간|지각시간|비    고"));
        // First row of the day: the date and T1's place are written; 08:30 to 18:45 gives 10:15.
        QCOMPARE(rowText(s, 4, 9), QString("2024-03-04|본관 정문|총무부|가나다|08:30:00|18:45:00|10:15| | "));
        // Same day and same terminal, so date and place are blank; 09:12 to 09:12 is 00:00 worked,
        // and the stored 00:12:00 lateness is cut to 00:12.
        QCOMPARE(rowText(s, 5, 9), QString("||총무부|나다라|09:12:00|09:12:00|00:00|00:12| "));
        // T2 differs from T1, so its place 공장동 appears; 22:00 to 06:30 across midnight is 08:30.
        QCOMPARE(rowText(s, 6, 9), QString("|공장동|영업부|다라마|22:00:00|06:30:00|08:30| | "));
        // A new day writes its date; this row has no terminal, so the place is blank, and without
        // a check-out F is a space and G empty.
        QCOMPARE(rowText(s, 7, 9), QString("2024-03-05||총무부|가나다|08:00:00| || | "));
        // T2 again after 공장동 with only a terminal-less row between, so no place is written; 결근
        // goes into the remarks.
        QCOMPARE(rowText(s, 8, 9), QString("||총무부|나다라| | || |결근"));
        QCOMPARE(s.lastRow(), 8);
        QCOMPARE(s.style(4, 1).numberFormat, QString("@"));
        QCOMPARE(s.style(4, 8).numberFormat, QString("@"));
        QCOMPARE(s.style(4, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(4, 2).horizontal, HAlign::Left);
        QCOMPARE(s.style(4, 4).horizontal, HAlign::Left);
        QCOMPARE(s.style(4, 5).horizontal, HAlign::Center);
        QCOMPARE(s.style(4, 9).horizontal, HAlign::Left);

        widthsAre(s, {11.2, 17.6, 12, 12, 9.6, 9.6, 8, 8, 17.6});
        QCOMPARE(s.rowHeight(3), 20.0);
        QVERIFY(s.style(3, 1).bold);
        QCOMPARE(borderSides(s, "I8"), QString("7 1 0 1"));
        // The selection rests on A3, the caption row.
        QCOMPARE(s.selection(), QString("A3"));
        const PageSetup& p = s.pageSetup();
        QVERIFY(p.leftHeader.isEmpty());
        QVERIFY(p.centerHeader.isEmpty());
        QVERIFY(p.rightHeader.isEmpty());
        QCOMPARE(p.centerFooter, pageNumberFooter());
        // Row 3, the captions, repeats on each printed page instead of row 1.
        QCOMPARE(p.titleRow1, 3);
        QCOMPARE(p.titleRow2, 3);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.orientation, Orientation::Landscape);
        QVERIFY(p.centerHorizontally);
    }

    // Without data the month title and captions still appear; one framed empty row 4 follows and
    // row 5 is unframed.
    void empty00314()
    {
        ReportHome home;
        core::G().gSiteCode = "00314";
        Choices window;
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(home);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.value(1, 1).toString(), QString("2024년 03월 출퇴근 현황"));
        QCOMPARE(s.value(3, 1).toString(), QString("출근일자"));
        QCOMPARE(rowText(s, 4, 9), QString("||||||||"));
        QCOMPARE(borderSides(s, "A3"), QString("1 7 1 7"));
        QCOMPARE(borderSides(s, "I4"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A5"), QString("0 0 0 0"));
    }
};

QTEST_MAIN(TstSiteLists)
#include "tst_sitelists.moc"
