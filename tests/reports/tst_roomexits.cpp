// The room exit and entry list of site 00544: the pairing of exits and entries (home floor
// "002003"), the time away across midnight, the code list cut to its column, the rows of
// InOutList written whole and bound, the sheet read back with its yellow marks, widths and page
// set-up, and the empty runs (no events, a query that cannot be run).
#include "ReportFixture.h"

#include "core/State.h"
#include "fixtures/WorkbookChecks.h"
#include "reports/RoomExits.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;
using namespace core::xlsx;

namespace {

const QStringList kListColumns{"ID", "UserName", "EventDate", "OutName", "OutTime", "InName", "InTime", "TimeVal", "Bigo"};

QStringList inOutList()
{
    return rowsOf({"Select * From InOutList Order By ID", {}}, kListColumns);
}

// Home floor 002 (exit) / 003 (entry) for A and C; B has no home floor; D is "O'Neil".
bool site(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무부")
        && data.users(R"(
               카드번호 사용자명 부서코드 EMail
               0000000A 가나다   001      002003
               0000000B 나다라   001      _
               0000000C 다라마   001      ' 002003 '
               0000000D O'Neil   001      002003
           )")
        && data.rows("단말기정보", R"(
               단말기코드 설치장소
               002        '3층 퇴실'
               003        '3층 입실'
               004        '5층 퇴실'
               005        '5층 입실'
           )");
}

QColor fill(const Sheet& s, int row, int column) { return QColor::fromRgba(s.style(row, column).fill); }

// Which of C, D, E, F are yellow, as "CD", "EF", "CDEF" or "".
QString yellow(const Sheet& s, int row)
{
    QString out;
    for (int c = 3; c <= 6; ++c) {
        const QColor f = fill(s, row, c);
        if (qAlpha(s.style(row, c).fill) != 0 && f == QColor(255, 255, 0))
            out += QChar('A' + c - 1);
    }
    return out;
}

struct Run {
    ReportHome h;
    Choices window;
    Run() { core::G().gSiteCode = "00544"; }
    bool report() { return bool(reports::RunSelectedReport(reports::kRoomExits, window)); }
};

} // namespace

class TstRoomExits : public QObject {
    Q_OBJECT

private slots:
    void timeAway_data()
    {
        QTest::addColumn<QString>("exitDate");
        QTest::addColumn<QString>("exitTime");
        QTest::addColumn<QString>("returnDate");
        QTest::addColumn<QString>("returnTime");
        QTest::addColumn<QString>("away");
        QTest::newRow("half hour") << "2024-03-04" << "10:00:00" << "2024-03-04" << "10:30:00" << "00:30:00";
        QTest::newRow("overnight") << "2024-03-04" << "17:30:00" << "2024-03-05" << "08:00:00" << "14:30:00";
        QTest::newRow("three days") << "2024-03-04" << "08:00:00" << "2024-03-07" << "08:00:01" << "72:00:01";
        QTest::newRow("no time") << "2024-03-04" << " " << "2024-03-04" << "10:30:00" << "";
        QTest::newRow("before") << "2024-03-05" << "08:00:00" << "2024-03-04" << "10:30:00" << "";
    }
    void timeAway()
    {
        QFETCH(QString, exitDate);
        QFETCH(QString, exitTime);
        QFETCH(QString, returnDate);
        QFETCH(QString, returnTime);
        QFETCH(QString, away);
        QCOMPARE(reports::timeAway(exitDate, exitTime, returnDate, returnTime), away);
    }

    void terminalKinds()
    {
        for (const QString code : {"001", "003", "005", "007", "009"})
            QVERIFY(reports::isEntryTerminal(code));
        for (const QString code : {"002", "011", " 003", "003 ", ""})
            QVERIFY(!reports::isEntryTerminal(code));
    }

    // Exit at home, return at home: one row, the time away, every mark.
    void homeAndBack()
    {
        Run r;
        QVERIFY(site(r.h.data));
        QVERIFY(r.h.data.events("0000000A 2024-03-04 10:00:00 002 00\n0000000A 2024-03-04 10:30:00 003 00"));
        QVERIFY(r.report());
        QCOMPARE(inOutList(), QStringList{"1|가나다|2024-03-04|3층 퇴실|10:00:00|3층 입실|10:30:00|00:30:00|002/003"});
        const Workbook book = written(r.h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(rowText(s, 1, 8), QString("사용자명|발생일자|퇴실위치|퇴실시간|입실위치|입실시간|출입시간|비    고"));
        QCOMPARE(rowText(s, 2, 8), QString("가나다|2024-03-04|3층 퇴실|10:00:00|3층 입실|10:30:00|00:30:00| "));
        QCOMPARE(yellow(s, 2), QString("CDEF"));
        for (int c = 1; c <= 8; ++c)
            QCOMPARE(s.style(2, c).numberFormat, QString("@"));
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, 3).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 5).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 8).horizontal, HAlign::Center);
        QCOMPARE(s.lastRow(), 2);
    }

    // Out from home, into a foreign room, out of it, back home: the second row gets the time
    // away counted from leaving home.
    void throughAnotherFloor()
    {
        Run r;
        QVERIFY(site(r.h.data));
        QVERIFY(r.h.data.events(R"(
            0000000A 2024-03-04 13:00:00 002 00
            0000000A 2024-03-04 13:10:00 005 00
            0000000A 2024-03-04 13:40:00 004 00
            0000000A 2024-03-04 14:00:00 003 00
        )"));
        QVERIFY(r.report());
        QCOMPARE(inOutList(), (QStringList{"1|가나다|2024-03-04|3층 퇴실|13:00:00|5층 입실|13:10:00||002/005",
                                           "2|가나다|2024-03-04|5층 퇴실|13:40:00|3층 입실|14:00:00|01:00:00|004/003"}));
        const Workbook book = written(r.h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(yellow(s, 2), QString("CD"));
        QCOMPARE(yellow(s, 3), QString("EF"));
    }

    // An entry with no open exit stands alone, also after another user's unclosed exit; ten
    // entries after one exit update one row, whose code list is cut to its column.
    void entriesAlone()
    {
        Run r;
        QVERIFY(site(r.h.data));
        QString events = "0000000A 2024-03-04 09:00:00 004 00\n"  // A leaves a foreign room, never returns
                         "0000000C 2024-03-04 08:00:00 005 00\n"  // C's first event: an entry
                         "0000000C 2024-03-04 08:30:00 004 00\n"; // C leaves
        for (int i = 0; i < 10; ++i)
            events += QStringLiteral("0000000C 2024-03-04 09:%1:00 %2 00\n").arg(i, 2, 10, QLatin1Char('0')).arg(i == 9 ? "001" : "005");
        QVERIFY(r.h.data.events(events));
        QVERIFY(r.report());
        const QString bigo = QString("004/005/005/005/005/005/005/005/005/005/001").left(30);
        QCOMPARE(inOutList(), (QStringList{"1|가나다|2024-03-04|5층 퇴실|09:00:00||||004",
                                           "2|다라마|2024-03-04|||5층 입실|08:00:00||005",
                                           "3|다라마|2024-03-04|5층 퇴실|08:30:00||09:09:00||" + bigo}));
        QCOMPARE(bigo.size(), 30);
    }

    // Leaving home in the evening and coming back the next morning.
    void overnight()
    {
        Run r;
        QVERIFY(site(r.h.data));
        QVERIFY(r.h.data.events("0000000A 2024-03-04 17:30:00 002 00\n0000000A 2024-03-05 08:00:00 003 00"));
        QVERIFY(r.report());
        QCOMPARE(inOutList(), QStringList{"1|가나다|2024-03-04|3층 퇴실|17:30:00|3층 입실|08:00:00|14:30:00|002/003"});
    }

    // No home floor: no marks, no time away; a name with a quote is stored as it is.
    void noHomeFloorAndQuotes()
    {
        Run r;
        QVERIFY(site(r.h.data));
        QVERIFY(r.h.data.events(R"(
            0000000B 2024-03-04 10:00:00 002 00
            0000000B 2024-03-04 10:30:00 003 00
            0000000D 2024-03-04 11:00:00 002 00
            0000000D 2024-03-04 11:30:00 003 00
        )"));
        QVERIFY(r.report());
        QCOMPARE(inOutList(), (QStringList{"1|O'Neil|2024-03-04|3층 퇴실|11:00:00|3층 입실|11:30:00|00:30:00|002/003",
                                           "2|나다라|2024-03-04|3층 퇴실|10:00:00|3층 입실|10:30:00||002/003"}));
        const Workbook book = written(r.h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(yellow(s, 2), QString("CDEF"));
        QCOMPARE(yellow(s, 3), QString());
    }

    // No events: the last run's list goes, the sheet holds the caption row; the frame's look.
    void noEvents()
    {
        Run r;
        r.h.data.settings(10, 0, "00544");
        core::G().gCompanyName = "한빛";
        QVERIFY(reports::writeInOutList({{7, "002003", "old", "2024-01-01", " ", " ", " ", " ", " ", "002"}}));
        QCOMPARE(inOutList().size(), 1);
        QVERIFY(r.report());
        QVERIFY(inOutList().isEmpty());
        const Workbook book = written(r.h);
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.value(1, 1).toString(), QString("사용자명"));
        QCOMPARE(rowText(s, 2, 8), QString("|||||||"));
        const double widths[] = {13, 12, 23, 11, 23, 11, 11, 14};
        for (int c = 1; c <= 8; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        QCOMPARE(fixtures::borderSides(s, "A1"), QString("1 7 1 7"));
        QCOMPARE(fixtures::borderSides(s, "H2"), QString("7 1 0 1"));
        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B입출입 시간 현황"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
        QVERIFY(p.leftHeader.isEmpty());
        QCOMPARE(p.orientation, Orientation::Landscape);
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
    }

    // A query that cannot be run empties the list like a period without events.
    void failedQuery()
    {
        ReportHome h;
        QVERIFY(site(h.data));
        QVERIFY(reports::writeInOutList({{1, "002003", "old", "2024-01-01", " ", " ", " ", " ", " ", "002"}}));
        core::ReportCall call;
        call.query = {"Select * From 없는표", {}};
        QVERIFY(!reports::ExcelRoomExits00544(call).isEmpty());
        QVERIFY(inOutList().isEmpty());
        const Workbook book = written(h);
        QCOMPARE(book.sheet(1).value(2, 1).toString(), QString());
    }

    // Every list row reaches the sheet up to its last row.
    void sheetEnd()
    {
        ReportHome h;
        QVERIFY(site(h.data));
        QString events;
        for (int i = 0; i < 40; ++i)
            events += QStringLiteral("0000000A 2024-03-04 10:%1:00 004 00\n").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(h.data.events(events));
        Choices window;
        core::ReportCall call = *reports::RunSelectedReport(reports::kRoomExits, window, RecordingWriters());
        call.window = &window;
        h.viewer.opened.clear();
        QVERIFY(!reports::ExcelRoomExits00544(call, 31).isEmpty());
        QCOMPARE(inOutList().size(), 40);
        const Workbook book = written(h);
        QCOMPARE(book.sheet(1).value(31, 4).toString(), QString("10:29:00"));
        QCOMPARE(book.sheet(1).lastRow(), 31);
    }
};

QTEST_MAIN(TstRoomExits)
#include "tst_roomexits.moc"
