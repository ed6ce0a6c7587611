// The single-sheet workbooks of single sites read back: the upload sheet of site 00314 (work
// time and recognised time by the weekday rules, company holidays, the week total of one
// person, the date and time values) and the allowance sheet of site 9999A (half hours, rates
// and deductions, the person blocks, the totals block, the shaded company holidays), with the
// company-holiday name lookup.
#include "ReportFixture.h"

#include "core/Lookups.h"
#include "core/State.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"
#include "reports/WorkbookAllowance9999A.h"
#include "reports/WorkbookUpload00314.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {

QString at(const Sheet& s, const QString& cell)
{
    const CellRange r = parseRange(cell);
    return s.value(r.row1, r.col1).toString();
}

bool students(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 학생과") && data.users(R"(
        카드번호 사용자명 부서코드 전화번호
        0000000A 가나     001      20240001
        0000000B 다라     001      20240002
    )");
}

// The upload sheet of the period, as the site export calls it: the query with 전화번호, ordered
// by it and the date.
Workbook upload(ReportHome& h, const QString& from = "2024-03-01", const QString& to = "2024-03-31")
{
    Choices window;
    window.from = from;
    window.to = to;
    const QString base = "Select 근태누적.*, 부서코드.부서코드, 부서코드.부서명, 사용자관리.전화번호 From (부서코드 Inner Join "
                         "사용자관리 On 부서코드.부서코드 = 사용자관리.부서코드) Inner Join 근태누적 On 사용자관리.카드번호 = "
                         "근태누적.카드번호";
    core::ReportCall call;
    call.query = reports::attendanceQuery(base, reports::ReportFilter::of(from, to, "[모든부서]", "[전직원]"), "VORAN",
                                          false, " Order By 사용자관리.전화번호, 근태누적.출근일자");
    call.window = &window;
    if (!core::reportWriters().call(core::writers::kUpload00314, call))
        qFatal("the upload writer is not registered");
    return written(h);
}

// Days of a card at the same times: "card date in out" lines.
QString days(const QString& card, const QStringList& dates, const QString& in, const QString& out)
{
    QString rows;
    for (const QString& d : dates)
        rows += card + " " + d + " " + in + " " + out + "\n";
    return rows;
}

// G of every row, "" where empty.
QStringList columnG(const Sheet& s)
{
    QStringList g;
    for (int r = 2; r <= s.lastRow(); ++r)
        g << s.value(r, 7).toString();
    return g;
}

bool payroll(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 생산부") && data.users(R"(
        카드번호 사용자명 부서코드 비고      EMail 주소
        0000000A P1       001      ' 10 '    ''    ''
        0000000B P2       001      10,000    2     ''
        0000000C P3       001      ''        ''    ' 서울 '
    )");
}

Workbook allowance(ReportHome& h, const QString& from, const QString& to)
{
    core::G().gSiteCode = "9999A";
    return runReport(h, reports::kMonthlyMatrix, from, to);
}

} // namespace

class TstSiteSheets : public QObject {
    Q_OBJECT

private slots:
    // --- Upload sheet of site 00314 -----------------------------------------------------------

    void uploadTimes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("recognised");
        const QString monday = "2024-03-04";
        QTest::newRow("check-out in the 18 o'clock hour") << monday << "08:30:00" << "18:30:00" << false << "08:30" << "08:00";
        QTest::newRow("from before six into the evening") << monday << "05:30:00" << "20:00:00" << false << "12:00" << "08:00";
        QTest::newRow("capped at twelve hours") << monday << "07:00:00" << "21:30:00" << false << "12:00" << "08:00";
        QTest::newRow("check-in in the noon hour") << monday << "12:30:00" << "17:00:00" << false << "04:00" << "04:00";
        QTest::newRow("check-out in the noon hour") << monday << "09:00:00" << "12:30:00" << false << "03:00" << "03:00";
        QTest::newRow("Saturday") << "2024-03-09" << "08:00:00" << "13:00:00" << false << "" << "03:00";
        QTest::newRow("company holiday") << "2024-03-06" << "10:00:00" << "15:00:00" << true << "08:00" << "";
        QTest::newRow("company holiday without punches") << "2024-03-06" << " " << " " << true << "" << "";
        QTest::newRow("night shift") << monday << "20:00:00" << "02:00:00" << false << "06:00" << "00:00";
        QTest::newRow("into the next morning") << monday << "09:00:00" << "01:00:00" << false << "12:00" << "08:00";
        QTest::newRow("no check-out") << monday << "08:30:00" << " " << false << "" << "";
        QTest::newRow("afternoon into the evening") << monday << "13:30:00" << "19:30:00" << false << "05:00" << "04:30";
        QTest::newRow("before six only") << monday << "03:00:00" << "05:00:00" << false << "00:00" << "00:00";
        QTest::newRow("seconds of the span dropped") << monday << "09:00:30" << "10:00:00" << false << "00:59" << "00:59";
        QTest::newRow("not a date") << "2024-3-4" << "09:00:00" << "18:00:00" << false << "" << "";
    }
    void uploadTimes()
    {
        QFETCH(QString, date);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(bool, holiday);
        QFETCH(QString, work);
        QFETCH(QString, recognised);
        const reports::UploadTimes t = reports::uploadTimes(date, in, out, holiday);
        QCOMPARE(t.work, work);
        QCOMPARE(t.recognised, recognised);
    }

    // The cells of a row: the month, the number, the date and the times as date and time values,
    // the weekday, the lateness "HH:mm", the blank remark; the caption row and the page.
    void uploadRow()
    {
        ReportHome h;
        QVERIFY(students(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간
            0000000A 가나     2024-03-01 09:12:00 18:30:00 00:12:00
            0000000A 가나     2024-03-04 08:30:00 _        _
        )"));
        const Workbook book = upload(h);
        QCOMPARE(book.sheetCount(), 1);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.name(), QString("파일업로드"));
        QCOMPARE(rowText(s, 1, 10), QString("년월|학번|출근일자|요일|출근시각|퇴근시각|근무시간|인정시간|지각시간|비    고"));
        QVERIFY(s.style(1, 10).bold);
        QCOMPARE(s.rowHeight(1), 20.0);
        const double widths[] = {8, 12, 12, 6.4, 12, 12, 8, 8, 8, 19.2};
        for (int c = 1; c <= 10; ++c)
            QVERIFY(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7);

        QCOMPARE(at(s, "A2"), QString("202403"));
        QCOMPARE(at(s, "B2"), QString("20240001"));
        QCOMPARE(at(s, "D2"), QString("[금]"));
        QCOMPARE(rowText(s, 2, 10).section('|', 6), QString("07:48|07:48|00:12| "));
        for (const QString& cell : {"A2", "B2", "G2", "H2", "I2"})
            QCOMPARE(s.style(parseRange(cell).row1, parseRange(cell).col1).numberFormat, QString("@"));
        // C, E and F hold a date and times, as the spreadsheet makes them of typed input.
        QCOMPARE(s.value(2, 3).typeId(), QMetaType::Double);
        QCOMPARE(s.value(2, 3).toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1))));
        QCOMPARE(s.style(2, 3).numberFormat, QString("yyyy-mm-dd"));
        QVERIFY(qAbs(s.value(2, 5).toDouble() - (9 * 60 + 12) / 1440.0) < 1e-9);
        QCOMPARE(s.style(2, 5).numberFormat, QString("hh:mm:ss"));
        QVERIFY(qAbs(s.value(2, 6).toDouble() - 18.5 / 24) < 1e-9);
        QCOMPARE(s.style(2, 7).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, 10).horizontal, HAlign::Left);
        // The Friday closes the week its own row opened.
        QCOMPARE(rowText(s, 3, 10), QString("||||||7:48|||"));
        // A blank check-out stays the stored text.
        QCOMPARE(rowText(s, 4, 10).section('|', 5), QString(" ||| | "));
        QCOMPARE(s.value(4, 6).typeId(), QMetaType::QString);
        QCOMPARE(s.lastRow(), 4);
        // Thin lines between all cells under the caption row.
        QCOMPARE(borderSides(s, "B3"), QString("1 0 0 1"));
        QCOMPARE(borderSides(s, "J4"), QString("1 1 0 1"));

        const PageSetup& p = s.pageSetup();
        QVERIFY(p.centerHeader.isEmpty() && p.rightFooter.isEmpty());
        QCOMPARE(p.orientation, Orientation::Portrait);
        QCOMPARE(p.scale, 100);
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
    }

    // The week total after each Friday row: only the work time of the person's own week.
    void weekTotals_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("g");
        const QString head = "카드번호 출근일자 출근시각 퇴근시각\n";
        QTest::newRow("a full week")
            << head + days("0000000A", {"2024-03-04", "2024-03-05", "2024-03-06", "2024-03-07", "2024-03-08", "2024-03-11"},
                           "08:30:00", "18:30:00")
            << QStringList{"08:30", "08:30", "08:30", "08:30", "08:30", "42:30", "08:30"};
        QTest::newRow("a Friday alone") << head + days("0000000A", {"2024-03-15"}, "08:00:00", "16:30:00")
                                        << QStringList{"07:30", "7:30"};
        QTest::newRow("a person's days end on a Wednesday")
            << head + days("0000000A", {"2024-03-04", "2024-03-05", "2024-03-06"}, "08:30:00", "18:30:00")
                   + days("0000000B", {"2024-03-07", "2024-03-08"}, "08:30:00", "18:30:00")
            << QStringList{"08:30", "08:30", "08:30", "08:30", "08:30", "17:00"};
        QTest::newRow("no Friday row closes the week")
            << head + days("0000000A", {"2024-03-04", "2024-03-11", "2024-03-15"}, "08:30:00", "18:30:00")
            << QStringList{"08:30", "08:30", "08:30", "17:00"};
        QTest::newRow("a Friday without work time")
            << head + days("0000000A", {"2024-03-08"}, "_", "_") + days("0000000A", {"2024-03-09"}, "08:00:00", "13:00:00")
            << QStringList{"", ""};
    }
    void weekTotals()
    {
        QFETCH(QString, rows);
        QFETCH(QStringList, g);
        ReportHome h;
        QVERIFY(students(h.data));
        QVERIFY(h.data.attendance(rows));
        const Workbook book = upload(h);
        QCOMPARE(columnG(book.sheet(1)), g);
    }

    // A weekday in 전체휴일코드 counts eight hours and no recognised time; a Saturday there is
    // no company holiday.
    void uploadCompanyHoliday()
    {
        ReportHome h;
        QVERIFY(students(h.data));
        QVERIFY(h.data.holidays("2024-03-06 창립기념일\n2024-03-09 토요휴무"));
        QVERIFY(h.data.attendance(R"(
            카드번호 출근일자   출근시각 퇴근시각
            0000000A 2024-03-06 10:00:00 15:00:00
            0000000A 2024-03-07 _        _
            0000000A 2024-03-09 08:00:00 13:00:00
        )"));
        const Workbook book = upload(h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(rowText(s, 2, 9).section('|', 6), QString("08:00|| "));
        QCOMPARE(rowText(s, 4, 9).section('|', 6), QString("|03:00| "));
        QCOMPARE(s.lastRow(), 4);
    }

    void uploadEmpty()
    {
        ReportHome h;
        QVERIFY(students(h.data));
        const Workbook book = upload(h);
        QCOMPARE(book.sheetCount(), 1);
        QCOMPARE(book.sheet(1).name(), QString("파일업로드"));
        QCOMPARE(book.sheet(1).lastRow(), 0);
        QCOMPARE(book.sheet(1).columnWidth(1), -1.0);
        QVERIFY(h.prompt.asked.isEmpty());
    }

    // --- Allowance sheet of site 9999A --------------------------------------------------------

    void halfHours_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text"); // empty: no value
        QTest::newRow("29 minutes") << "01:29:00" << "1.0";
        QTest::newRow("30 minutes") << "01:30:00" << "1.5";
        QTest::newRow("45 minutes") << "01:45:59" << "1.5";
        QTest::newRow("nothing") << "00:00:00" << "0.0";
        QTest::newRow("blank") << " " << "";
        QTest::newRow("no time") << "1:30" << "";
    }
    void halfHours()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        const std::optional<qint64> tenths = reports::halfHourTenths(value);
        QCOMPARE(tenths ? reports::tenthsText(*tenths) : QString(), text);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("plain") << "10000" << qint64(10000);
        QTest::newRow("thousands separators") << "10,000" << qint64(10000);
        QTest::newRow("millions") << "1,234,567원" << qint64(1234567);
        QTest::newRow("beyond 16 bits") << "40000" << qint64(40000);
        QTest::newRow("blanks ignored") << " 1 2 " << qint64(12);
        QTest::newRow("a comma that is no separator") << "1,5" << qint64(1);
        QTest::newRow("half to even, down") << "2.5" << qint64(2);
        QTest::newRow("half to even, up") << "3.5" << qint64(4);
        QTest::newRow("negative") << "-3" << qint64(-3);
        QTest::newRow("no number") << "시급" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(reports::wholeNumberOf(text), value);
    }

    // Three persons of a ten-day period: blocks at rows 2, 6 and 10, columns A to O, the totals
    // block at rows 14 to 17; hours, totals after the deduction and amounts.
    void allowanceBlocks()
    {
        ReportHome h;
        QVERIFY(payroll(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   야근시간 심야시간
            0000000A P1       2024-03-04 01:30:00 _
            0000000B P2       2024-03-05 01:29:00 01:45:00
            0000000C P3       2024-03-10 02:00:00 00:30:00
        )"));
        const Workbook book = allowance(h, "2024-03-01", "2024-03-10");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.lastColumn(), 15);
        QCOMPARE(rowText(s, 1, 15), QString("성 명|구분|1|2|3|4|5|6|7|8|9|10|소계|계|수당금액"));
        QCOMPARE(s.style(1, 15).fill, qRgb(192, 192, 192));
        QVERIFY(qAbs(s.columnWidth(3) - 3.2) < 1.0 / 7);
        QVERIFY(qAbs(s.columnWidth(15) - 9.6) < 1.0 / 7);

        // P1: 1.5 hours of overtime at the rate 10 make 22.5, shown and summed as 23.
        QCOMPARE(at(s, "A2"), QString("P1\n10"));
        QCOMPARE(rowText(s, 2, 2) + "|" + rowText(s, 5, 2), QString("P1\n10|심야||계"));
        QCOMPARE(at(s, "F3"), QString("1.5"));
        QCOMPARE(s.style(2, 6).numberFormat, QString("@"));
        QCOMPARE(rowText(s, 2, 15).section('|', 12), QString("0.0|0.0|0"));
        QCOMPARE(rowText(s, 3, 15).section('|', 12), QString("1.5|1.5|23"));
        QCOMPARE(rowText(s, 4, 15).section('|', 12), QString("||"));
        QCOMPARE(rowText(s, 5, 15).section('|', 12), QString("1.5|1.5|23"));
        QCOMPARE(s.value(3, 15).typeId(), QMetaType::Double);
        QCOMPARE(s.style(4, 15).fill, qRgb(192, 192, 192));
        QCOMPARE(s.style(3, 15).horizontal, HAlign::Right);

        // P2: the rate written 10,000; a deduction of 2 hours above 1.0 hour of overtime.
        QCOMPARE(at(s, "A6"), QString("P2\n10,000"));
        QCOMPARE(at(s, "G6"), QString("1.5"));
        QCOMPARE(at(s, "G7"), QString("1.0"));
        QCOMPARE(rowText(s, 6, 15).section('|', 12), QString("1.5|1.5|30000"));
        QCOMPARE(rowText(s, 7, 15).section('|', 12), QString("1.0|-1.0|-15000"));
        QCOMPARE(rowText(s, 9, 15).section('|', 12), QString("2.5|0.5|15000"));
        QCOMPARE(s.style(7, 14).fontColor, qRgb(255, 0, 0));
        QCOMPARE(s.style(7, 14).fill, qRgb(255, 255, 255));
        QCOMPARE(s.style(9, 14).fontColor, QRgb(0));
        QCOMPARE(s.style(7, 13).fontColor, QRgb(0));

        // P3: no rate, an address; a date past the others' last.
        QCOMPARE(at(s, "A10"), QString("P3\n(서울)"));
        QCOMPARE(at(s, "L11"), QString("2.0"));
        QCOMPARE(rowText(s, 13, 15).section('|', 12), QString("2.5|2.5|0"));
        QVERIFY(s.style(10, 1).wrap);

        // Totals block: the stacked caption in J, the labels over K:N, the amounts in O.
        QCOMPARE(at(s, "J14"), QString("근\n태\n현\n황"));
        QCOMPARE(rowText(s, 14, 15).section('|', 10), QString("심야수당계||||30000"));
        QCOMPARE(rowText(s, 15, 15).section('|', 10), QString("연장수당계||||-14977"));
        QCOMPARE(rowText(s, 16, 15).section('|', 10), QString("휴일수당계||||0"));
        QCOMPARE(rowText(s, 17, 15).section('|', 10), QString("계||||15023"));
        QCOMPARE(s.lastRow(), 17);
        QCOMPARE(borderSides(s, "O15"), QString("1 1 0 1"));
        QCOMPARE(borderSides(s, "I15"), QString("0 0 0 0"));
        // The data block frames the person blocks.
        QCOMPARE(borderSides(s, "A13"), QString("1 0 0 1"));

        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, titleHeader("2024년 03월 근태현황"));
        QVERIFY(p.rightHeader.isEmpty() && p.rightFooter.isEmpty());
        QCOMPARE(p.orientation, Orientation::Landscape);
        QCOMPARE(p.scale, 75);
        const double margins[] = {p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin, p.headerMargin, p.footerMargin};
        const double cm[] = {1, 1, 1.7, 1, 1, 0.5};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(qAbs(margins[i] - centimetersToPoints(cm[i])) < 0.01, qPrintable(QString::number(margins[i])));
        QCOMPARE(s.selection(), QString("A1"));
    }

    // A date with a company holiday of a name: its column shaded from the captions to the last
    // 계 row; a holiday row without a name shades nothing.
    void allowanceHolidays()
    {
        ReportHome h;
        QVERIFY(payroll(h.data));
        QVERIFY(h.data.holidays("2024-03-06 창립기념일\n2024-03-07 _"));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자 야근시간\n0000000A P1 2024-03-04 01:00:00"));
        const Workbook book = allowance(h, "2024-03-01", "2024-03-10");
        const Sheet& s = book.sheet(1);
        for (int row = 1; row <= 5; ++row)
            QCOMPARE(s.style(row, 8).fill, qRgb(197, 217, 241));
        QCOMPARE(s.style(6, 8).fill, QRgb(0));
        QCOMPARE(s.style(1, 9).fill, QRgb(0));
        QCOMPARE(s.style(3, 7).fill, QRgb(0));
    }

    // No rows: the caption row (of the from-date's month onwards) and the page only.
    void allowanceEmpty()
    {
        ReportHome h;
        QVERIFY(payroll(h.data));
        const Workbook book = allowance(h, "2024-03-15", "2024-04-14");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.lastRow(), 1);
        QCOMPARE(s.lastColumn(), 36);
        QCOMPARE(at(s, "C1"), QString("15"));
        QCOMPARE(at(s, "R1"), QString("30"));
        QCOMPARE(at(s, "S1"), QString("31"));
        QCOMPARE(at(s, "T1"), QString("1"));
        QCOMPARE(at(s, "AJ1"), QString("수당금액"));
        QCOMPARE(s.pageSetup().centerHeader, titleHeader("2024년 03월 근태현황"));
        QCOMPARE(s.pageSetup().scale, 75);
        QVERIFY(h.prompt.asked.isEmpty());
    }

    void holidayName()
    {
        ReportHome h;
        QVERIFY(h.data.holidays("2024-03-01 ' 삼일절 '"));
        bool ok = false;
        QCOMPARE(core::GetHolidayName("2024-03-01", &ok), QString("삼일절"));
        QVERIFY(ok);
        QCOMPARE(core::GetHolidayName("2024-03-02", &ok), QString());
        QVERIFY(ok);
        QCOMPARE(core::GetHolidayName("2024-03-01' Or ''='", &ok), QString());
        QVERIFY(ok);
    }
};

QTEST_MAIN(TstSiteSheets)
#include "tst_sitesheets.moc"
