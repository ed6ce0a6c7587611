// The attendance list workbook read back: the caption row and widths, the rows of a kind, the
// data block, the page set-up with the window's period and the company, every row of a long
// list, the sheet's end, and the start that refuses when no workbook can be written.
#include "ReportFixture.h"

#include "core/Cp949.h"
#include "core/State.h"
#include "core/xlsx/ReportStyles.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/AttendanceList.h"
#include "reports/ReportQueries.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {

// What a header or footer section prints: its font, its size and its text, as the spreadsheet
// reads the codes (&"font", &size with every digit that follows, && for an ampersand).
QString printed(const QString& section)
{
    // The function splits a section into three parts: the font comes from &"…", the size from
    // &digits, and the text is everything else. For example, &"굴림체"&20&B출 퇴 근 현 황 reads as font
    // 굴림체, size 20 and text &B출 퇴 근 현 황, because codes it does not know stay in the text.
    QString font, size, text;
    // Past the end of the section, the lookahead returns a null QChar, so a trailing ampersand
    // never reads outside the string.
    const auto at = [&](int i) { return i < section.size() ? section[i] : QChar(); };
    for (int i = 0; i < section.size(); ++i) {
        if (section[i] != '&') {
            text += section[i];
            continue;
        }
        const QChar next = at(i + 1);
        if (next == '"') {
            // The font name runs to the next quote, and i moves onto that quote so the loop's
            // increment resumes just after it.
            const int end = section.indexOf('"', i + 2);
            font = section.mid(i + 2, end - i - 2);
            i = end;
        } else if (next.isDigit()) {
            // Each size code clears the earlier size and then takes every digit that follows, so
            // the last size wins: &8 followed by a newline gives size 8.
            size.clear();
            while (at(i + 1).isDigit())
                size += section[++i];
        } else if (next == '&') {
            text += '&';
            ++i;
        } else {
            // Codes such as &B are kept as written, with the ampersand and the following character
            // added to the text.
            text += '&' + next;
            ++i;
        }
    }
    // The result has the form "font size: text", for example 굴림체 10: 3M 코리아.
    return QStringLiteral("%1 %2: %3").arg(font, size, text);
}


} // namespace

// Each slot builds its own ReportHome, so the database, the prompts and the shown workbooks start
// empty for every test.
class TstAttendanceList : public QObject {
    Q_OBJECT

private slots:
    // Kind 0 runs over the default March window, and the test checks the cells, alignment, widths,
    // borders and page set-up.
    void dailyList()
    {
        ReportHome h;
        // The company name is padded with spaces, and the right footer is expected to print it
        // trimmed.
        core::G().gCompanyName = "  3M 코리아 ";
        QVERIFY(listStaff(h.data));
        // The expected work times follow from these rows: A works 08:55 to 18:10:30, which gives
        // 09:15 with the seconds dropped. B works 09:12 to 17:40, which gives 08:28. A's 22:00 to
        // 06:30 runs past midnight and gives 08:30.
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 조퇴시간 결근휴무
            0000000A 가나다   2024-03-04 08:55:00 18:10:30 00:00:00 _        _
            0000000B 나다라   2024-03-04 09:12:00 17:40:00 00:12:00 00:20:00 _
            0000000C 다라마   2024-03-04 _        _        _        _        결근
            0000000A 가나다   2024-03-05 22:00:00 06:30:00 _        _        _
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(0, window));
        QVERIFY(h.prompt.asked.isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);

        QCOMPARE(rowText(s, 1, 6), QString("출근일자|부서명|사용자명|출근시각|퇴근시각|근무시간"));
        QCOMPARE(rowText(s, 2, 6), QString("2024-03-04|총무부|가나다|08:55:00  [정상]|18:10:30  [정상]|09:15"));
        // The date appears only on the first row of its day while everyRow is false.
        QCOMPARE(rowText(s, 3, 6), QString("|총무부|나다라|09:12:00  [지각]|17:40:00  [조퇴]|08:28"));
        // C has no times, so both time cells hold a single space and the work-time column shows 결근
        // instead.
        QCOMPARE(rowText(s, 4, 6), QString("|영업부|다라마| | |결근"));
        QCOMPARE(rowText(s, 5, 6), QString("2024-03-05|총무부|가나다|22:00:00  [정상]|06:30:00  [정상]|08:30"));
        QCOMPARE(s.lastRow(), 5);
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, 2).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 6).horizontal, HAlign::Center);

        // Widths times 0.8, the caption row, the data block.
        const double widths[] = {10.4, 12, 12, 13.6, 13.6, 8.8};
        for (int c = 1; c <= 6; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        QCOMPARE(s.style(1, 1).fontName, QString("굴림체"));
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(borderSides(s, "A1"), QString("1 7 1 6"));
        QCOMPARE(borderSides(s, "F1"), QString("0 1 1 6"));
        QCOMPARE(borderSides(s, "A3"), QString("1 0 0 7"));
        QCOMPARE(borderSides(s, "F5"), QString("7 1 0 1"));
        // G5 lies outside the data block, so having no border there shows the block ends at column
        // F and row 5.
        QCOMPARE(borderSides(s, "G5"), QString("0 0 0 0"));

        const PageSetup& p = s.pageSetup();
        // The caption is printed in 굴림체 at size 20 in bold.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B출 퇴 근 현 황"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(printed(p.rightFooter), QString("굴림체 10: 3M 코리아"));
        QCOMPARE(printed(companyFooter("R&D 센터")), QString("굴림체 10: R&D 센터"));
        // Row 1 is both the first and the last title row, and column 1 is both the first and the
        // last title column.
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleRow2, 1);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.titleColumn2, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(p.orientation, Orientation::Default);
    }

    // Kind 2 names each terminal's place.
    void places()
    {
        ReportHome h;
        QVERIFY(listStaff(h.data));
        // Terminal T09 is not in 단말기정보, so C's place cell is expected empty.
        QVERIFY(h.data.rows("단말기정보", "단말기코드 설치장소\nT01 정문\nT02 후문"));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 단말기코드
            0000000A 가나다   2024-03-04 08:55:00 18:10:30 T02
            0000000B 나다라   2024-03-04 08:55:00 _        T01
            0000000C 다라마   2024-03-04 08:55:00 18:00:00 T09
            0000000A 가나다   2024-03-05 08:55:00 18:00:00 T02
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(2, window));
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // Kind 2 shows the leave time and the place. B has no leave time and does not appear, so
        // only three data rows follow.
        QCOMPARE(rowText(s, 2, 5), QString("2024-03-04|총무부|가나다|18:10:30  [정상]|후문"));
        QCOMPARE(rowText(s, 3, 5), QString("|영업부|다라마|18:00:00  [정상]|"));
        QCOMPARE(rowText(s, 4, 5), QString("2024-03-05|총무부|가나다|18:00:00  [정상]|후문"));
        QCOMPARE(s.lastRow(), 4);
    }

    void dateColumn_data()
    {
        QTest::addColumn<bool>("everyRow");
        QTest::addColumn<QStringList>("dates");
        // With everyRow false, the two later rows of the same day have a blank date. With everyRow
        // true, all three rows repeat it.
        QTest::newRow("once") << false << QStringList{"2024-03-04", "", ""};
        QTest::newRow("every row") << true << QStringList{"2024-03-04", "2024-03-04", "2024-03-04"};
    }

    void dateColumn()
    {
        QFETCH(bool, everyRow);
        QFETCH(QStringList, dates);
        ReportHome h;
        QVERIFY(listStaff(h.data));
        // Three people each have one record on the same day, and the test lists them with kind 1.
        QVERIFY(h.data.attendance("0000000A 2024-03-04 08:55:00 18:00:00\n0000000B 2024-03-04 08:55:00 18:00:00\n"
                                  "0000000C 2024-03-04 08:55:00 18:00:00"));
        Choices window;
        window.everyRow = everyRow;
        QVERIFY(reports::RunSelectedReport(1, window));
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        QCOMPARE((QStringList{s.value(2, 1).toString(), s.value(3, 1).toString(), s.value(4, 1).toString()}), dates);
    }

    // No records: the caption row, and the data block on the caption row and the row under it.
    void emptyList()
    {
        ReportHome h;
        Choices window;
        QVERIFY(reports::RunSelectedReport(0, window));
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(rowText(s, 1, 6), QString("출근일자|부서명|사용자명|출근시각|퇴근시각|근무시간"));
        // The empty list still writes a data row under the caption, and that row is all blank.
        QCOMPARE(rowText(s, 2, 6), QString("|||||"));
        QCOMPARE(borderSides(s, "A1"), QString("1 7 1 7"));
        QCOMPARE(borderSides(s, "F2"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A3"), QString("0 0 0 0"));
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B출 퇴 근 현 황"));
    }

    // A list longer than the old 32,766-row counter is written whole.
    void longList()
    {
        ReportHome h;
        QVERIFY(h.data.rows("부서코드", "부서코드 부서명\n001 총무부"));
        QString users = "카드번호 사용자명 부서코드\n";
        // Card numbers are u padded to eight digits, for example 7 becomes 00000007.
        for (int u = 0; u < 400; ++u)
            users += QStringLiteral("%1 사용자%2 001\n").arg(u, 8, 10, QLatin1Char('0')).arg(u);
        QString days = "카드번호 사용자명 출근일자 출근시각 퇴근시각 결근휴무\n";
        for (int d = 0; d < 100; ++d) {
            const QString date = QDate(2024, 1, 1).addDays(d).toString("yyyy-MM-dd");
            for (int u = 0; u < 400; ++u)
                days += QStringLiteral("%1 사용자%2 %3 _ _ 결근\n").arg(u, 8, 10, QLatin1Char('0')).arg(u).arg(date);
        }
        // The 40,000 inserts go through in one transaction on the main connection and are
        // committed before the report runs.
        core::mainConn().transaction();
        QVERIFY(h.data.users(users));
        QVERIFY(h.data.attendance(days));
        core::mainConn().commit();
        Choices window;
        window.from = "2024-01-01";
        window.to = "2024-12-31";
        QVERIFY(reports::RunSelectedReport(5, window));
        QVERIFY(h.prompt.asked.isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        // 400 people times 100 days gives 40,000 rows, and the caption row brings the last row to
        // 40,001.
        QCOMPARE(s.lastRow(), 40001);
        // Names sort as text: 사용자99 comes last.
        QCOMPARE(rowText(s, 40001, 3), QString("|총무부|사용자99"));
        QCOMPARE(borderSides(s, "C40001"), QString("7 1 0 1"));
    }

    // At the sheet's last row the list stops, and the operator is told.
    void sheetEnd()
    {
        ReportHome h;
        QVERIFY(listStaff(h.data));
        QVERIFY(h.data.attendance("0000000A 2024-03-04 08:55:00 18:00:00\n0000000B 2024-03-04 08:55:00 18:00:00\n"
                                  "0000000C 2024-03-04 08:55:00 18:00:00\n0000000A 2024-03-05 08:55:00 18:00:00"));
        Choices window;
        core::ReportCall call;
        call.kind = 1;
        // The query is built from the window's default filter, with "VORAN" passed as it stands.
        call.query = reports::standardQuery(reports::ReportFilter::of(window.from, window.to, window.department, window.employee), "VORAN");
        const reports::ListLayout layout = reports::listLayout(1);
        call.columnCount = layout.columns;
        call.titles = layout.titles;
        call.widths = layout.widths;
        call.window = &window;
        // Called with 3 as the sheet's last row, the four records can only fill rows 2 and 3,
        // hence the message's count of 2. A non-empty result means a workbook was shown.
        QVERIFY(!reports::ExcelAttendanceList(call, 3).isEmpty());
        const Workbook book = written(h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.lastRow(), 3);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastText(), QString("출력할 자료가 시트의 마지막 행을 넘습니다. 2건까지만 출력합니다."));
        QCOMPARE(h.prompt.asked.first().icon, core::PromptIcon::Warning);
    }

    // Without a place for the workbook: the message, no query, no workbook.
    void cannotWrite()
    {
        ReportHome h;
        // A file named Excel sits where the workbook folder would go, so no workbook can be
        // created.
        h.home.write("Excel", "a file where the folder would be");
        Choices window;
        core::ReportCall call;
        // The query is an insert. An empty 부서코드 table afterwards proves the query never ran.
        call.query = {"Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)", {"999", "쿼리"}};
        call.columnCount = 1;
        call.window = &window;
        QVERIFY(reports::ExcelAttendanceList(call).isEmpty());
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
        QCOMPARE(fixtures::rowCount(core::mainConn(), "부서코드"), 0);
        QVERIFY(h.viewer.opened.isEmpty());
    }

    // A query that cannot be run ends as an empty list.
    void queryFails()
    {
        ReportHome h;
        Choices window;
        core::ReportCall call;
        // The table does not exist, so the query fails. The report still writes its caption row
        // and shows no prompt.
        call.query = {"Select * From 없는표", {}};
        const reports::ListLayout layout = reports::listLayout(0);
        call.columnCount = layout.columns;
        call.titles = layout.titles;
        call.widths = layout.widths;
        call.window = &window;
        QVERIFY(!reports::ExcelAttendanceList(call).isEmpty());
        const Workbook book = written(h);
        QCOMPARE(book.sheet(1).value(2, 1), QVariant());
        QCOMPARE(book.sheet(1).value(1, 1).toString(), QString("출근일자"));
        QVERIFY(h.prompt.asked.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs every private slot of the test class in order.
QTEST_MAIN(TstAttendanceList)
#include "tst_attendancelist.moc"
