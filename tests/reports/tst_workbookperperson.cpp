// The per-person attendance workbook read back: one sheet per person in the tab order of the
// scheme, the day rows of kinds 10 and 12 (weekday, tags, worked time, the early-arrival column),
// each kind's captions, widths and page set-up, the headers with the person and department, and
// names that the spreadsheet refuses as sheet names.
#include "ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/RunSelectedReport.h"
#include "reports/WorkbookPerPerson.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {

// Two departments; every person of the tests is one of these cards.
bool staff(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 'R&D 센터'\n002 영업부") && data.users(R"(
        카드번호 사용자명 부서코드
        0000000A P1       001
        0000000B P2       002
        0000000C P3       001
        0000000D P4       001
        0000000E P5       001
        0000000F A/B      001
        00000010 A:B      001
    )");
}

// One day of each of the first `persons` cards (P1 .. P5).
bool daysOf(fixtures::AttendanceData& data, int persons)
{
    QString rows = "카드번호 사용자명 출근일자 출근시각 퇴근시각\n";
    for (int p = 1; p <= persons; ++p)
        rows += QStringLiteral("0000000%1 P%2 2024-03-04 08:55:00 18:00:00\n").arg(QChar('A' + p - 1)).arg(p);
    return data.attendance(rows);
}

QStringList tabs(const Workbook& book)
{
    QStringList names;
    for (int p = 1; p <= book.sheetCount(); ++p)
        names << book.sheet(p).name();
    return names;
}

} // namespace

class TstWorkbookPerPerson : public QObject {
    Q_OBJECT

private slots:
    // N = 3: the first persons take the default sheets from the last to the first, every further
    // person a new sheet in front; the last person's sheet is active.
    void sheetsPerPerson_data()
    {
        QTest::addColumn<int>("persons");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("none") << 0 << QStringList{"Sheet1", "Sheet2", "Sheet3"};
        QTest::newRow("two") << 2 << QStringList{"Sheet1", "P2", "P1"};
        QTest::newRow("three") << 3 << QStringList{"P3", "P2", "P1"};
        QTest::newRow("five") << 5 << QStringList{"P5", "P4", "P3", "P2", "P1"};
    }
    void sheetsPerPerson()
    {
        QFETCH(int, persons);
        QFETCH(QStringList, tabs);
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(daysOf(h.data, persons));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kPerPersonI, window));
        QVERIFY(h.prompt.asked.isEmpty());
        const Workbook book = written(h);
        QCOMPARE(::tabs(book), tabs);
        if (persons == 0) {
            // The default sheets untouched: no caption, the first sheet active.
            for (int p = 1; p <= 3; ++p)
                QCOMPARE(book.sheet(p).lastRow(), 0);
            QCOMPARE(book.activeSheet().name(), QString("Sheet1"));
            return;
        }
        QCOMPARE(book.activeSheet().name(), QStringLiteral("P%1").arg(persons));
        for (int p = 1; p <= persons; ++p) {
            const Sheet* s = const_cast<Workbook&>(book).sheet(QStringLiteral("P%1").arg(p));
            QVERIFY(s);
            QCOMPARE(rowText(*s, 1, 5), QString("출근일자|출근시각|퇴근시각|근무시간|비    고"));
            QCOMPARE(s->value(2, 1).toString(), QString("2024-03-04  [월]"));
            QCOMPARE(s->lastRow(), 2);
        }
    }

    // One day row of each kind; fields named in the header line, "_" a stored blank.
    void dayRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("earlyArrival");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("cells");
        const QString head = "출근일자 출근시각 퇴근시각 지각시간 조퇴시간 조기출근 야근시간 심야시간 결근휴무\n";
        QTest::newRow("kind 10, on time")
            << 10 << 0 << head + "2024-01-01 08:00:00 17:30:00 _ _ _ _ _ _"
            << "2024-01-01  [월]|08:00:00  [정상]|17:30:00  [정상]|09:30| ";
        QTest::newRow("kind 10, late and early leave")
            << 10 << 0 << head + "2024-01-02 08:00:00 16:00:00 00:05:00 01:00:00 _ _ _ _"
            << "2024-01-02  [화]|08:00:00  [지각]|16:00:00  [조퇴]|08:00| ";
        QTest::newRow("kind 10, no check-out")
            << 10 << 0 << head + "2024-01-06 08:00:00 _ _ _ _ _ _ _"
            << "2024-01-06  [토]|08:00:00  [정상]| || ";
        QTest::newRow("kind 10, across midnight")
            << 10 << 0 << head + "2024-01-07 22:00:00 06:30:00 _ _ _ _ _ _"
            << "2024-01-07  [일]|22:00:00  [정상]|06:30:00  [정상]|08:30| ";
        QTest::newRow("kind 10, absent")
            << 10 << 0 << head + "2024-01-03 _ _ _ _ _ _ _ 결근"
            << "2024-01-03  [수]| | ||결근";
        QTest::newRow("kind 12, early arrival on")
            << 12 << 1 << head + "2024-01-04 07:10:00 20:00:00 _ _ 00:50:00 01:30:00 _ _"
            << "2024-01-04  [목]|07:10:00|20:00:00|12:50|00:50:00| | |01:30:00| | ";
        QTest::newRow("kind 12, early arrival off")
            << 12 << 0 << head + "2024-01-05 09:10:00 18:00:00 00:10:00 _ 00:50:00 _ 00:30:00 _"
            << "2024-01-05  [금]|09:10:00|18:00:00|08:50|00:10:00| | |00:30:00| ";
        QTest::newRow("kind 12, not a date")
            << 12 << 0 << head + "2024-01-3 09:00:00 18:00:00 _ _ _ _ _ _"
            << "|09:00:00|18:00:00|| | | | | ";
    }
    void dayRow()
    {
        QFETCH(int, kind);
        QFETCH(int, earlyArrival);
        QFETCH(QString, row);
        QFETCH(QString, cells);
        ReportHome h;
        core::G().gEarlyArrival = earlyArrival;
        QVERIFY(staff(h.data));
        // The fixture's columns, then the card and the name.
        const QStringList lines = row.split('\n');
        QVERIFY(h.data.attendance("카드번호 사용자명 " + lines[0] + "\n0000000A P1 " + lines[1]));
        Choices window;
        window.from = "2024-01-01";
        window.to = "2024-01-31";
        QVERIFY(reports::RunSelectedReport(kind, window));
        const Workbook book = written(h);
        const Sheet& s = book.activeSheet();
        QCOMPARE(s.name(), QString("P1"));
        const int columns = int(cells.count('|')) + 1;
        QCOMPARE(rowText(s, 2, columns), cells);
        QCOMPARE(s.lastColumn(), columns);
        for (int c = 1; c < columns; ++c)
            QCOMPARE(s.style(2, c).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, columns).horizontal, HAlign::Left);
    }

    // Each kind's captions, widths and page.
    void layout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("earlyArrival");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("scale");
        QTest::newRow("kind 10") << 10 << 1 << "출근일자|출근시각|퇴근시각|근무시간|비    고"
                                 << "16 14.4 14.4 9.6 16" << int(Orientation::Portrait) << 100;
        QTest::newRow("kind 12, early arrival on")
            << 12 << 1 << "출근일자|출근시각|퇴근시각|근무시간|조출시간|지각시간|조퇴시간|연장 1|연장 2|비    고"
            << "16 9.6 9.6 9.6 9.6 9.6 9.6 9.6 9.6 16" << int(Orientation::Landscape) << 95;
        QTest::newRow("kind 12, early arrival off")
            << 12 << 0 << "출근일자|출근시각|퇴근시각|근무시간|지각시간|조퇴시간|연장 1|연장 2|비    고"
            << "16 9.6 9.6 9.6 9.6 9.6 9.6 9.6 16" << int(Orientation::Landscape) << 100;
    }
    void layout()
    {
        QFETCH(int, kind);
        QFETCH(int, earlyArrival);
        QFETCH(QString, captions);
        QFETCH(QString, widths);
        QFETCH(int, orientation);
        QFETCH(int, scale);
        ReportHome h;
        core::G().gEarlyArrival = earlyArrival;
        QVERIFY(staff(h.data));
        QVERIFY(daysOf(h.data, 1));
        Choices window;
        QVERIFY(reports::RunSelectedReport(kind, window));
        const Workbook book = written(h);
        const Sheet& s = book.activeSheet();
        const QStringList w = widths.split(' ');
        const int columns = int(w.size());
        QCOMPARE(rowText(s, 1, columns), captions);
        QCOMPARE(s.lastColumn(), columns);
        for (int c = 1; c <= columns; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - w[c - 1].toDouble()) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        QVERIFY(s.style(1, columns).bold);
        // The caption row and the data block end in the last column.
        QCOMPARE(borderSides(s, 1, columns), QString("0 1 1 6"));
        QCOMPARE(borderSides(s, 2, columns), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, 2, columns + 1), QString("0 0 0 0"));
        QCOMPARE(int(s.pageSetup().orientation), orientation);
        QCOMPARE(s.pageSetup().scale, scale);
    }

    // A person with one row: captions in row 1, the data block A2:E2; the headers name the person
    // and the first row's department, the period and the company.
    void onePersonPage()
    {
        ReportHome h;
        core::G().gCompanyName = " 주식회사 예시 ";
        QVERIFY(staff(h.data));
        QVERIFY(daysOf(h.data, 1));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kPerPersonI, window));
        const Workbook book = written(h);
        const Sheet& s = book.activeSheet();
        QCOMPARE(s.lastRow(), 2);
        QCOMPARE(borderSides(s, "A2"), QString("1 0 0 1"));
        QCOMPARE(borderSides(s, "E2"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A3"), QString("0 0 0 0"));
        QCOMPARE(s.style(2, 1).fontName, QString("굴림체"));
        QCOMPARE(s.selection(), QString("A1"));

        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&18&BP1 월별근태현황"));
        // "&" of the department is printed as it reads.
        QCOMPARE(p.leftHeader, QString("&\"굴림체\"&8\n부서명 : R&&D 센터"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10주식회사 예시"));
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleRow2, 1);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.titleColumn2, 1);
        QVERIFY(p.centerHorizontally);
    }

    // Each person's days on the person's sheet: a person of two days, another of three.
    void rowsOfEachPerson()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000B P2       2024-03-05 09:00:00 18:00:00
            0000000A P1       2024-03-05 08:00:00 17:00:00
            0000000B P2       2024-03-04 09:00:00 18:00:00
            0000000A P1       2024-03-04 08:00:00 17:00:00
            0000000B P2       2024-03-06 09:00:00 18:00:00
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kPerPersonI, window));
        Workbook book = written(h);
        Sheet* p1 = book.sheet(QString("P1"));
        Sheet* p2 = book.sheet(QString("P2"));
        QVERIFY(p1 && p2);
        QCOMPARE(p1->lastRow(), 3);
        QCOMPARE(p1->value(3, 1).toString(), QString("2024-03-05  [화]"));
        QCOMPARE(p1->value(3, 2).toString(), QString("08:00:00  [정상]"));
        QCOMPARE(p1->pageSetup().leftHeader, departmentHeader("R&D 센터"));
        QCOMPARE(p2->lastRow(), 4);
        QCOMPARE(p2->value(4, 1).toString(), QString("2024-03-06  [수]"));
        QCOMPARE(p2->pageSetup().leftHeader, departmentHeader("영업부"));
        QCOMPARE(borderSides(*p2, "E4"), QString("7 1 0 1"));
    }

    // "A/B" keeps its key "AB"; "A:B" comes out as another name of its own; neither's rows land on
    // the other's sheet.
    void refusedSheetNames()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000F A/B      2024-03-04 08:00:00 17:00:00
            00000010 A:B      2024-03-05 09:00:00 18:00:00
            00000010 A:B      2024-03-06 09:00:00 18:00:00
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kPerPersonI, window));
        Workbook book = written(h);
        QCOMPARE(tabs(book), (QStringList{"Sheet1", "AB (2)", "AB"}));
        const Sheet& first = book.sheet(3);
        const Sheet& second = book.sheet(2);
        QCOMPARE(first.lastRow(), 2);
        QCOMPARE(first.value(2, 2).toString(), QString("08:00:00  [정상]"));
        QCOMPARE(first.pageSetup().centerHeader, QString("&\"굴림체\"&18&BAB 월별근태현황"));
        QCOMPARE(second.lastRow(), 3);
        QCOMPARE(second.value(2, 1).toString(), QString("2024-03-05  [화]"));
        QCOMPARE(second.value(3, 1).toString(), QString("2024-03-06  [수]"));
        QCOMPARE(second.pageSetup().centerHeader, QString("&\"굴림체\"&18&BA:B 월별근태현황"));
        QCOMPARE(book.activeSheet().name(), QString("AB (2)"));
    }

    // A first person whose name is empty (or nothing but removed characters) is a person of its
    // own: its sheet keeps its default name, and the next person's rows go elsewhere.
    void emptyName()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000A ''       2024-03-04 08:00:00 17:00:00
            0000000B P2       2024-03-05 09:00:00 18:00:00
        )"));
        Choices window;
        QVERIFY(reports::RunSelectedReport(reports::kPerPersonI, window));
        Workbook book = written(h);
        QCOMPARE(tabs(book), (QStringList{"Sheet1", "P2", "Sheet3"}));
        QCOMPARE(book.sheet(3).value(2, 2).toString(), QString("08:00:00  [정상]"));
        QCOMPARE(book.sheet(2).value(2, 2).toString(), QString("09:00:00  [정상]"));
        QCOMPARE(book.sheet(2).lastRow(), 2);
    }

    void cleanSheetName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("slash") << "A/B" << "AB";
        QTest::newRow("every removed character") << "[a]/b?c*" << "abc";
        QTest::newRow("colon and backslash stay") << "A:B\\C" << "A:B\\C";
        QTest::newRow("blanks and length stay") << " 가나다라마바사아자차카타파하 가나다라마바사아자차카타파하 "
                                                << " 가나다라마바사아자차카타파하 가나다라마바사아자차카타파하 ";
    }
    void cleanSheetName()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(reports::CleanSheetName(name), key);
    }
};

QTEST_MAIN(TstWorkbookPerPerson)
#include "tst_workbookperperson.moc"
