// The monthly day-by-person matrix read back: the day captions of a period (across a month end,
// past column Z), two merged rows per person with the check-in and check-out times "HH:mm" as
// text, names that differ only in trailing blanks, an empty result, a reversed period, and the
// page set-up.
#include "ReportFixture.h"

#include "core/State.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;
using fixtures::borderSides;

namespace {

bool staff(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무부") && data.users(R"(
        카드번호 사용자명 부서코드
        0000000A P1       001
        0000000B P2       001
        0000000C P3       001
    )");
}

// The matrix of the window's period.
Workbook matrix(ReportHome& h, const QString& from, const QString& to)
{
    return runReport(h, reports::kMonthlyMatrix, from, to);
}

} // namespace

class TstWorkbookMonthly : public QObject {
    Q_OBJECT

private slots:
    // Day captions "M/d" from B on; the caption row and the data block end at the last day.
    void captions_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("captions"); // B, then at the named columns
        QTest::addColumn<QString>("last");
        QTest::newRow("January") << "2024-01-01" << "2024-01-31" << QStringList{"B=1/1", "Z=1/25", "AA=1/26", "AF=1/31"}
                                 << "AF";
        QTest::newRow("across a month end")
            << "2024-01-15" << "2024-02-14" << QStringList{"B=1/15", "R=1/31", "S=2/1", "AF=2/14"} << "AF";
        QTest::newRow("ten days") << "2024-03-01" << "2024-03-10" << QStringList{"B=3/1", "K=3/10"} << "K";
        QTest::newRow("December") << "2024-12-01" << "2024-12-31" << QStringList{"B=12/1", "AF=12/31"} << "AF";
    }
    void captions()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, captions);
        QFETCH(QString, last);
        ReportHome h;
        const Workbook book = matrix(h, from, to);
        const Sheet& s = book.sheet(1);
        const int lastColumn = parseRange(last + "1").col1;
        QCOMPARE(s.value(1, 1).toString(), QString("사용자명"));
        for (const QString& c : captions) {
            const CellRange at = parseRange(c.section('=', 0, 0) + "1");
            QCOMPARE(s.value(1, at.col1).toString(), c.section('=', 1));
            QCOMPARE(s.style(1, at.col1).numberFormat, QString("@"));
        }
        QCOMPARE(s.lastColumn(), lastColumn);
        QVERIFY(qAbs(s.columnWidth(1) - 9.6) < 1.0 / 7);
        for (int c = 2; c <= lastColumn; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - 4) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        // No rows: the caption row and an empty framed block on rows 2 and 3, both to the last day.
        QCOMPARE(borderSides(s, 1, lastColumn), QString("0 1 1 6"));
        QCOMPARE(borderSides(s, 2, lastColumn), QString("7 1 0 7"));
        QCOMPARE(borderSides(s, 3, lastColumn), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A3"), QString("1 0 0 1"));
        QCOMPARE(borderSides(s, 1, lastColumn + 1), QString("0 0 0 0"));
        QCOMPARE(borderSides(s, 3, lastColumn + 1), QString("0 0 0 0"));
        QCOMPARE(s.lastRow(), 3);
        QVERIFY(s.merges().empty());
    }

    void persons()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000A P1       2024-01-01 08:05:30 18:00:59
            0000000A P1       2024-01-31 22:00:00 06:30:00
            0000000B P2       2024-01-02 08:55:00 _
            0000000C P3       2024-01-15 _        _
        )"));
        const Workbook book = matrix(h, "2024-01-01", "2024-01-31");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.merges(), (std::vector<CellRange>{parseRange("A2:A3"), parseRange("A4:A5"), parseRange("A6:A7")}));
        QCOMPARE(s.value(2, 1).toString(), QString("P1"));
        QCOMPARE(s.value(4, 1).toString(), QString("P2"));
        QCOMPARE(s.value(6, 1).toString(), QString("P3"));
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Left);

        // P1: 1/1 in B, 1/31 in AF; the days between stay empty.
        QCOMPARE(s.value(2, 2).toString(), QString("08:05"));
        QCOMPARE(s.value(3, 2).toString(), QString("18:00"));
        QCOMPARE(s.style(2, 2).numberFormat, QString("@"));
        QCOMPARE(s.style(3, 2).horizontal, HAlign::Center);
        QCOMPARE(s.value(2, 32).toString(), QString("22:00"));
        QCOMPARE(s.value(3, 32).toString(), QString("06:30"));
        QCOMPARE(s.value(2, 3).toString(), QString());
        // P2: a check-in only; the lower cell holds the stored blank.
        QCOMPARE(s.value(4, 3).toString(), QString("08:55"));
        QCOMPARE(s.value(5, 3).toString(), QString(" "));
        // P3: stored blanks on 1/15 (column P).
        QCOMPARE(s.value(6, 16).toString(), QString(" "));
        QCOMPARE(s.value(7, 16).toString(), QString(" "));

        // The data block to row 7 and column AF.
        QCOMPARE(s.lastRow(), 7);
        QCOMPARE(borderSides(s, "AF7"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "B5"), QString("7 0 0 7"));
        QCOMPARE(borderSides(s, "A8"), QString("0 0 0 0"));
        QCOMPARE(s.style(4, 10).fontName, QString("굴림체"));
    }

    // Names compared as stored: trailing blanks start a block of their own, shown trimmed.
    void trailingBlanks()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000A P1       2024-01-01 08:00:00 17:00:00
            0000000A 'P1 '    2024-01-02 09:00:00 18:00:00
        )"));
        const Workbook book = matrix(h, "2024-01-01", "2024-01-31");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.merges().size(), size_t(2));
        QCOMPARE(s.value(2, 1).toString(), QString("P1"));
        QCOMPARE(s.value(4, 1).toString(), QString("P1"));
        QCOMPARE(s.value(2, 2).toString(), QString("08:00"));
        QCOMPARE(s.value(4, 3).toString(), QString("09:00"));
        QCOMPARE(s.value(4, 2).toString(), QString());
    }

    // A first person with an empty name keeps a block of its own.
    void emptyName()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000000A ''       2024-01-01 08:00:00 17:00:00
            0000000B P2       2024-01-02 09:00:00 18:00:00
        )"));
        const Workbook book = matrix(h, "2024-01-01", "2024-01-31");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.merges(), (std::vector<CellRange>{parseRange("A2:A3"), parseRange("A4:A5")}));
        QCOMPARE(s.value(2, 2).toString(), QString("08:00"));
        QCOMPARE(s.value(4, 1).toString(), QString("P2"));
        QCOMPARE(s.value(4, 3).toString(), QString("09:00"));
        QCOMPARE(s.value(4, 2).toString(), QString());
    }

    // A to-date before the from-date: the name caption alone and the block on A2:A3.
    void reversedPeriod()
    {
        ReportHome h;
        QVERIFY(staff(h.data));
        QVERIFY(h.data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000000A P1 2024-01-05 08:00:00 17:00:00"));
        const Workbook book = matrix(h, "2024-01-10", "2024-01-05");
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.value(1, 1).toString(), QString("사용자명"));
        QCOMPARE(s.lastColumn(), 1);
        QCOMPARE(s.lastRow(), 3);
        QCOMPARE(borderSides(s, "A1"), QString("1 1 1 6"));
        QCOMPARE(borderSides(s, "A2"), QString("1 1 0 7"));
        QCOMPARE(borderSides(s, "A3"), QString("1 1 0 1"));
    }

    void page()
    {
        ReportHome h;
        core::G().gCompanyName = "R&D 주식회사";
        const Workbook book = matrix(h, "2024-02-01", "2024-02-29");
        const Sheet& s = book.sheet(1);
        QCOMPARE(book.sheetCount(), 1);
        QCOMPARE(s.selection(), QString("A1"));
        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B월별근태현황"));
        QCOMPARE(p.leftHeader, QString());
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-02-01 ~ 2024-02-29"));
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10R&&D 주식회사"));
        QCOMPARE(p.orientation, Orientation::Landscape);
        QCOMPARE(p.scale, 70);
        QCOMPARE(p.topMargin, 60.0);
        QCOMPARE(p.bottomMargin, 60.0);
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleRow2, 1);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.titleColumn2, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(s.lastColumn(), 30); // 29 days of February 2024
    }
};

QTEST_MAIN(TstWorkbookMonthly)
#include "tst_workbookmonthly.moc"
