// The settlement's logic: the list's layout by site, the period it opens with, AddDurationText,
// the special-work time, the period totals per user (scheduled and worked days, absences,
// counts and times, special work, the 합계 of site "00455", who is listed and under which
// name) and the hand-over of the double-click.
#include "attendance/ReviewList.h"
#include "attendance/Settlement.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QTest>

using attendance::Settlement;
using fixtures::AttendanceData;
using fixtures::TestHome;

namespace {

// Every construction raises made. initTestCase registers the class under "frm근태수정_VORAN", so
// IsFormLoaded tells whether a hand-over opened that window.
class Opened : public QWidget {
public:
    Opened() { ++made; }
    static inline int made = 0;
};

// The list's rows of a period, each "card|name|dept|days|absences|late|leave|ot1|col8|special[|sum]".
QStringList totals(const QString& from, const QString& to)
{
    // A failed computation gives the single entry "failed", which no real period can produce, so a
    // failure differs from an empty result.
    QList<QStringList> rows;
    if (!Settlement::ComputePeriodTotals(from, to, &rows))
        return {"failed"};
    // Each row becomes one string joined by '|', so empty fields show as adjacent bars, as in
    // "0000A1B2|김철수|총무|27/29 - 18||||||".
    QStringList out;
    for (const QStringList& r : rows)
        out << r.join('|');
    return out;
}

// February 2024: two company holidays in the month and one outside it.
bool february(AttendanceData& data)
{
    // Two of the holidays fall in February 2024 and one, 2024-03-01, falls outside it; only
    // department 001 has a name, so a user of 009 gets an empty department.
    return data.holidays("2024-02-09 설날\n2024-02-12 대체휴일\n2024-03-01 삼일절")
        && data.rows("부서코드", "부서코드 부서명\n001 총무");
}

} // namespace

class TstSettlement : public QObject {
    Q_OBJECT

private slots:
    // The window is registered once for the whole test case, before any test function runs.
    void initTestCase() { core::registerWindow("frm근태수정_VORAN", [](const QString&) { return new Opened; }); }
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    void layout_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("column8");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("width");
        // Site 00455 has 11 columns, with 조기출근 at column 8, 특근 at 9 and 합계 last, and a window of
        // 14575 twips. Sites 00390 and 00544 show "외  출" at column 8, any other site "연장 2"; all
        // of these have 10 columns ending in 특근 and are 1300 twips narrower.
        QTest::newRow("00455") << "00455" << 11 << "조기출근" << "합계" << 14575;
        QTest::newRow("00390") << "00390" << 10 << "외  출" << "특근" << 13275;
        QTest::newRow("00544") << "00544" << 10 << "외  출" << "특근" << 13275;
        QTest::newRow("other") << "" << 10 << "연장 2" << "특근" << 13275;
    }
    void layout()
    {
        QFETCH(QString, site);
        QFETCH(int, columns);
        QFETCH(QString, column8);
        QFETCH(QString, last);
        QFETCH(int, width);
        TestHome home;
        core::G().gSiteCode = site;
        const QStringList c = Settlement::captions();
        QCOMPARE(c.size(), columns);
        QCOMPARE(c.at(8), column8);
        QCOMPARE(c.last(), last);
        QCOMPARE(c.at(2), QString("부  서"));
        QCOMPARE(Settlement::columnWidths().size(), columns);
        QCOMPARE(Settlement::windowWidthTwips(), width);
        // Only site 00455 moves 특근 to column 9; the other layouts end with it.
        if (site == "00455")
            QCOMPARE(c.at(9), QString("특근"));
    }

    void defaultPeriod_data()
    {
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("period");
        // From 2024-03-01, monthRange 0 gives yesterday at both ends, and 1 gives the whole
        // previous month. For reviewEndAfterStart, a start of 2024-01-31 stays the end with 0 and
        // ends on 2024-02-28 with 1.
        QTest::newRow("yesterday") << 0 << "2024-02-29~2024-02-29";
        QTest::newRow("a month back") << 1 << "2024-02-01~2024-02-29";
    }
    void defaultPeriod()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, period);
        TestHome home;
        core::G().gMonthRange = monthRange;
        const attendance::Period p = attendance::reviewDefaultPeriod(QDate(2024, 3, 1));
        QCOMPARE(p.from + "~" + p.to, period);
        QCOMPARE(attendance::reviewEndAfterStart("2024-01-31"), QString(monthRange ? "2024-02-28" : "2024-01-31"));
    }

    void addDurationText_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sum");
        QTest::newRow("start") << "00:00:00" << "00:25:00" << "00:25:00";
        // Seconds and minutes carry into the next unit, and the hours are not wrapped at 24:
        // 23:50:00 plus 00:20:00 is 24:10:00, and the hours may grow to three digits.
        QTest::newRow("minutes carried") << "00:25:00" << "00:40:00" << "01:05:00";
        QTest::newRow("seconds carried") << "00:00:50" << "00:00:20" << "00:01:10";
        QTest::newRow("both carried") << "01:59:59" << "00:00:01" << "02:00:00";
        QTest::newRow("past a day") << "23:50:00" << "00:20:00" << "24:10:00";
        QTest::newRow("long total") << "120:30:00" << "03:15:00" << "123:45:00";
    }
    void addDurationText()
    {
        QFETCH(QString, total);
        QFETCH(QString, value);
        QFETCH(QString, sum);
        QCOMPARE(Settlement::AddDurationText(total, value), sum);
    }

    void specialWorkTime_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("time");
        // From 22:00 to 06:05 across midnight is 8 h 05 min. Unit 30 rounds that down to 08:00,
        // unit 1 keeps 08:05. From 09:00:59 to 09:45:10 gives 00:45:00, as the seconds of both
        // times are dropped.
        QTest::newRow("over midnight, unit 30") << "22:00:00" << "06:05:00" << 30 << "08:00:00";
        QTest::newRow("over midnight, unit 1") << "22:00:00" << "06:05:00" << 1 << "08:05:00";
        QTest::newRow("a day, unit 30") << "09:00:00" << "18:30:00" << 30 << "09:30:00";
        QTest::newRow("seconds dropped") << "09:00:59" << "09:45:10" << 1 << "00:45:00";
    }
    void specialWorkTime()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(int, unit);
        QFETCH(QString, time);
        QCOMPARE(Settlement::specialWorkTime(in, out, unit), time);
    }

    // February 2024, two holidays: 18 clean days give "27/29 - 18"; lateness, absences and
    // special work counted as the rows say.
    void februaryTotals()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        // The 30 passed to settings matches the special-work unit that site00455Sum's 22:00 to
        // 06:05 day needs for its 08:00.
        data.settings(30, 0);
        QVERIFY(february(data));
        QVERIFY(data.users("0000A1B2 김철수 001\n0000A1B3 이영희 009"));
        QString rows = "카드번호 사용자명 출근일자 출근시각 퇴근시각 지각시간 야근시간 결근휴무\n";
        for (int d = 1; d <= 18; ++d)
            rows += QString("0000A1B2 김철수 2024-02-%1 09:00:00 18:00:00 _ _ _\n").arg(d, 2, 10, QChar('0'));
        QVERIFY(data.rows("근태누적", rows));
        QVERIFY(data.rows("근태누적", R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 지각시간 조퇴시간 야근시간 심야시간 결근휴무
            0000A1B3 이영희   2024-02-01 09:25:00 18:00:00 00:25:00 _        _        _        _
            0000A1B3 이영희   2024-02-02 09:40:00 18:00:00 00:40:00 _        _        _        _
            0000A1B3 이영희   2024-02-05 09:00:00 18:00:00 00:00:00 _        _        _        _
            0000A1B3 이영희   2024-02-06 09:00:00 18:00:00 _        00:00:50 _        _        _
            0000A1B3 이영희   2024-02-07 09:00:00 18:00:00 _        00:00:20 _        _        _
            0000A1B3 이영희   2024-02-08 09:05:00 18:00:00 00:05:00 _        01:00:00 _        결근
            0000A1B3 이영희   2024-02-09 09:00:00 18:30:00 _        _        _        _        설날
            0000A1B3 이영희   2024-02-10 09:00:00 _        _        _        _        _        설날
            0000A1B3 이영희   2024-02-11 _        18:00:00 _        _        _        _        _
        )"));
        // February 2024 has 29 days; the two in-month holidays leave 27 scheduled days, so 김철수's
        // 18 clean days read "27/29 - 18". For 이영희, lateness of 25, 40, 0 and 5 minutes gives "4 -
        // 01:10", so the 00:00:00 row still counts once. Leaving early of 50 and 20 seconds, 70 s,
        // shows as "2 - 00:01".
        QCOMPARE(totals("2024-02-01", "2024-02-29"),
                 QStringList({"0000A1B2|김철수|총무|27/29 - 18||||||",
                              "0000A1B3|이영희||27/29 - 5|1|4 - 01:10|2 - 00:01|1 - 01:00||1"}));
    }

    // Site "00455": column 9 with its time and the 합계 of columns 7, 8 and 9.
    void site00455Sum()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        data.settings(30, 0, "00455");
        QVERIFY(data.users("0000A1B2 김철수 001"));
        QVERIFY(data.rows("근태누적", R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 야근시간 심야시간 결근휴무
            0000A1B2 김철수   2024-03-04 09:00:00 20:00:00 02:00:00 00:30:00 _
            0000A1B2 김철수   2024-03-05 09:00:00 20:00:00 02:00:00 00:30:00 _
            0000A1B2 김철수   2024-03-06 09:00:00 19:00:00 01:00:00 _        _
            0000A1B2 김철수   2024-03-09 22:00:00 06:05:00 _        _        토요특근
        )"));
        // With no holidays loaded, all 31 days are scheduled. 야근 of 2, 2 and 1 hours gives "3 -
        // 05:00"; 심야 of 2 × 30 min gives "2 - 01:00"; the 토요특근 day gives 08:00 at unit 30. 합계 adds
        // counts 3+2+1=6 and times 5+1+8=14 hours.
        QCOMPARE(totals("2024-03-01", "2024-03-31"),
                 QStringList({"0000A1B2|김철수||31/31 - 3||||3 - 05:00|2 - 01:00|1 - 08:00|6 - 14:00"}));
    }

    // Who is listed: 출입통제 1 is not; a retired user's days end with the leaving date; a user of
    // another's name is a line of its own; a renamed user is one line under the present name; a
    // user without a name is not listed; a total past 100 hours shows whole.
    void whoIsListed()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.rows("사용자관리", R"(
            카드번호 사용자명 부서코드 출입통제 퇴사구분 퇴사일자
            0000000A 홍길동   001      0        0        _
            0000000B 홍길동   001      0        0        _
            0000000C 퇴사자   001      0        1        2024-02-15
            0000000D 통제     001      1        0        _
            0000000E 새이름   001      0        0        _
            0000000F ''       001      0        0        _
        )"));
        QString rows = "카드번호 사용자명 출근일자 출근시각 퇴근시각 야근시간 결근휴무\n";
        for (int d = 1; d <= 29; ++d) {
            const QString day = QString("2024-02-%1").arg(d, 2, 10, QChar('0'));
            rows += "0000000C 퇴사자 " + day + " 09:00:00 18:00:00 _ _\n";
            rows += "0000000D 통제 " + day + " 09:00:00 18:00:00 _ _\n";
            rows += "0000000E " + QString(d <= 10 ? "옛이름" : "새이름") + " " + day + " 09:00:00 18:00:00 04:15:00 _\n";
        }
        rows += "0000000A 홍길동 2024-02-01 09:00:00 18:00:00 _ _\n0000000B 홍길동 2024-02-01 09:00:00 18:00:00 _ _\n";
        rows += "0000000F '' 2024-02-01 09:00:00 18:00:00 _ _\n";
        QVERIFY(data.rows("근태누적", rows));
        // 29 days of 04:15 make 123:15, shown whole. The retired user counts 15 days, up to
        // 2024-02-15, and the card of 출입통제 1 and the nameless card are missing. Rows come in name
        // order, with the two 홍길동 cards as separate lines.
        QCOMPARE(totals("2024-02-01", "2024-02-29"),
                 QStringList({"0000000E|새이름||29/29 - 29||||29 - 123:15||",
                              "0000000C|퇴사자||29/29 - 15||||||",
                              "0000000A|홍길동||29/29 - 1||||||",
                              "0000000B|홍길동||29/29 - 1||||||"}));
    }

    void emptyPeriods()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.users("0000A1B2 김철수 001"));
        QVERIFY(data.attendance("0000A1B2 2024-03-04 09:00:00 18:00:00"));
        // A period with no rows gives an empty list rather than "failed", and so does a period
        // whose end lies before its start.
        QCOMPARE(totals("2024-03-01", "2024-03-31").size(), 1);
        QCOMPARE(totals("2024-04-01", "2024-04-30"), QStringList());
        QCOMPARE(totals("2024-03-31", "2024-03-01"), QStringList()); // the end before the start
    }

    void cardDeptName()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.rows("부서코드", "부서코드 부서명\n001 총무"));
        QVERIFY(data.users("0000A1B2 김철수 001\n0000A1B3 이영희 009"));
        // Department 001 gives its name; an unknown department (009) and an unknown card both give
        // an empty string.
        QCOMPARE(attendance::GetCardDeptName("0000A1B2"), QString("총무"));
        QCOMPARE(attendance::GetCardDeptName("0000A1B3"), QString());
        QCOMPARE(attendance::GetCardDeptName("0000FFFF"), QString());
    }

    void doubleClickHandsOver_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("opens");
        QTest::newRow("VORAN") << "VORAN" << true;
        QTest::newRow("QELM") << "QELM" << false;
        QTest::newRow("Orlev") << "Orlev_Comp" << false;
    }
    void doubleClickHandsOver()
    {
        QFETCH(QString, edition);
        QFETCH(bool, opens);
        TestHome home;
        auto& g = core::G();
        g.gEditionName = edition;
        g.gOperatorGrade = "0";
        // Only edition "VORAN" opens the window and sets the card and both period ends in the
        // globals; the other editions return false and leave them empty. An empty card returns
        // false in every edition.
        QCOMPARE(Settlement::openCorrectionWindow("2024-02-01", "2024-02-29", "0000A1B2"), opens);
        QCOMPARE(core::IsFormLoaded("frm근태수정_VORAN"), opens);
        QCOMPARE(g.gResultCardNo, QString(opens ? "0000A1B2" : ""));
        QCOMPARE(g.gResultFromDate, QString(opens ? "2024-02-01" : ""));
        QCOMPARE(g.gResultToDate, QString(opens ? "2024-02-29" : ""));
        QVERIFY(!Settlement::openCorrectionWindow("2024-02-01", "2024-02-29", ""));
    }
};

QTEST_MAIN(TstSettlement)
#include "tst_settlement.moc"
