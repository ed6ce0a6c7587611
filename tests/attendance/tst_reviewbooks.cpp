// The review windows' workbooks, built from rows as the windows hand them over and checked cell
// by cell in the model; one is written and read back.
#include "attendance/ReviewWorkbooks.h"
#include "core/xlsx/ShowWorkbook.h"
#include "core/xlsx/XlsxReader.h"
#include "core/xlsx/XlsxWriter.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "fixtures/WorkbookChecks.h"

#include <QTemporaryDir>
#include <QTest>

using namespace attendance;
using namespace core::xlsx;

namespace {

// The nine captions for an ordinary site. resultList copies them, and row 1 of the sheet is
// compared against them. For site 00455 the builder writes ten columns, so this list then matches
// only in part.
const QStringList kResultCaptions{"사용자명", "일  자", "출  근", "퇴  근", "지  각", "조  퇴", "연장1", "연장2", "처리내역"};

// A day: card, name, day, check-in, check-out, status; the other columns as the computation leaves them.
AttendanceRow day(const QString& card, const QString& name, const QString& date, const QString& in = "08:50:00",
                  const QString& out = "18:00:00", const QString& status = " ")
{
    // Starts from a default row. Every column not set here, such as Late, WorkTime or EditMark,
    // keeps its default until with() fills it. The default status is a single space, not an empty
    // string.
    AttendanceRow r;
    r.values[size_t(Col::Card)] = card;
    r.values[size_t(Col::Name)] = name;
    r.values[size_t(Col::Day)] = date;
    r.values[size_t(Col::CheckIn)] = in;
    r.values[size_t(Col::CheckOut)] = out;
    r.values[size_t(Col::Status)] = status;
    return r;
}

// Takes the row by value and returns the changed copy, so calls nest: with(with(day(...),
// Col::Late, ...), Col::Overtime1, ...) sets two columns on one row.
AttendanceRow with(AttendanceRow r, Col c, const QString& value)
{
    r.values[size_t(c)] = value;
    return r;
}

QString text(const Sheet& s, const QString& cell)
{
    // Reads the top-left cell of an A1-style reference. For example, "I3" parses to row 3, column
    // 9.
    const CellRange at = parseRange(cell);
    return s.value(at.row1, at.col1).toString();
}

QStringList rowTexts(const Sheet& s, int row)
{
    // Reads columns 1 through the sheet's last column. Every list is therefore as long as the
    // widest row, and cells the builder leaves empty come back as "".
    QStringList out;
    for (int c = 1; c <= s.lastColumn(); ++c)
        out << s.value(row, c).toString();
    return out;
}

ResultListBook resultList(const QString& site)
{
    // The company name keeps its surrounding spaces so the tests can check that the footer trims
    // them. The 30-minute time unit drives the rounding seen in resultList_site00455.
    ResultListBook in;
    in.context = {site, "  주식회사 크로날  "};
    in.captions = kResultCaptions;
    // Index 7 is the eighth caption, column H. The 00455 test expects H1 to hold this caption.
    if (site == "00455")
        in.captions[7] = "조기출근";
    in.from = "2024-03-01";
    in.to = "2024-03-31";
    in.timeUnit = 30;
    return in;
}

} // namespace

class TestReviewBooks : public QObject {
    Q_OBJECT

private slots:
    // Totals are "hours||minutes" text and seconds are dropped from the added time. For example,
    // 08||45 + 07:30 gives 15 h 75 min, which carries to 16||15. Likewise 32767||59 + 23:01 gives
    // 32790 h 60 min, which becomes 32791||00. Blank, empty and date text leave the total
    // unchanged.
    void addTimeTotal_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("sum");
        QTest::newRow("carry") << "08||45" << "07:30" << "16||15";
        QTest::newRow("seconds dropped") << "00||00" << "07:59:59" << "07||59";
        QTest::newRow("blank") << "03||10" << " " << "03||10";
        QTest::newRow("empty") << "03||10" << "" << "03||10";
        QTest::newRow("date adds nothing") << "03||10" << "2024-03-01" << "03||10";
        // Past the old 16-bit hour count the total goes on.
        QTest::newRow("long total") << "32767||59" << "23:01" << "32791||00";
    }
    void addTimeTotal()
    {
        QFETCH(QString, total);
        QFETCH(QString, time);
        QFETCH(QString, sum);
        QCOMPARE(AddTimeTotal(total, time), sum);
        // Turns the stored total into display text. The hours are not cut to two digits.
        QCOMPARE(timeTotalText("123||40"), QString("123:40"));
    }

    void resultList_cells()
    {
        ResultListBook in = resultList("00001");
        // The first row has a blank check-out and a zero late time. Row 2 is expected to keep the
        // blank as " " and to show times cut to HH:MM.
        in.rows << with(day("1", "홍길동", "2024-03-02", "08:50:00", " "), Col::Late, "00:00:00")
                << with(day("1", "홍길동", "2024-03-01", "09:10:00", "18:00:00", "지각"), Col::Late, "00:10:00");
        const Workbook book = resultListBook(in);
        const Sheet& s = book.sheet(1);
        // Row 1 holds the captions exactly as handed in.
        QCOMPARE(rowTexts(s, 1), kResultCaptions);
        QCOMPARE(s.lastColumn(), 9);
        const QList<double> widths{12, 9.6, 6.4, 6.4, 6.4, 6.4, 6.4, 6.4, 16};
        for (int c = 1; c <= 9; ++c)
            QCOMPARE(s.columnWidth(c), widths.at(c - 1));
        // The rows in the order handed over (a re-sorted list as it stands).
        QCOMPARE(rowTexts(s, 2), QStringList({"홍길동", "2024-03-02", "08:50", " ", "00:00", " ", " ", " ", " "}));
        QCOMPARE(rowTexts(s, 3), QStringList({"홍길동", "2024-03-01", "09:10", "18:00", "00:10", " ", " ", " ", "지각"}));
        // The "@" text format keeps the date column as written text. The caption row carries no
        // number format.
        QCOMPARE(s.style(2, 2).numberFormat, QString("@"));
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 3).horizontal, HAlign::Center);
        QCOMPARE(s.style(1, 1).numberFormat, QString());
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(s.rowHeight(1), 20.0);
        QCOMPARE(s.style(1, 1).bottom.line, Line::Double);
        QCOMPARE(fixtures::borderSides(s, "I3"), QString("7 1 0 1")); // hairline left, thin frame right and bottom
        const PageSetup& p = s.pageSetup();
        // These are Excel header and footer codes: &"font" picks the font, &20 is the size and &B
        // is bold, while &P, &N, &D and &T are page, page count, date and time. The right header
        // carries in.from and in.to, and the right footer carries the trimmed company name.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B근태처리결과"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-03-01 ~ 2024-03-31"));
        QCOMPARE(p.centerFooter, QString("&\"굴림체\"&10페이지 : &P / &N"));
        QCOMPARE(p.leftFooter, QString("&\"굴림체\"&10작업일시 : &D &T"));
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10주식회사 크로날"));
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(p.orientation, Orientation::Portrait);
        // The nine-column list prints at 88. The ten-column 00455 list prints at 82.
        QCOMPARE(p.scale, 88);
    }

    void resultList_site00455()
    {
        ResultListBook in = resultList("00455");
        // From 22:10 to 06:00 is 7 h 50 min across midnight. With a unit of 30 the expected result
        // is 07:30, the largest whole number of units.
        in.rows << day("1", "가", "2024-03-01", "22:10:00", "06:00:00", "특근")   // over midnight, unit 30
                << day("1", "가", "2024-03-02", "22:10:00", "06:00:00", "   ")    // blank status
                << day("1", "가", "2024-03-03", "09:00:10", "09:00:50", "휴일")   // the same minute
                << day("1", "가", "2024-03-04", "09:00:00", " ", "휴일");         // no check-out
        const Workbook sBook = resultListBook(in);
        const Sheet& s = sBook.sheet(1);
        // Site 00455 adds a column at I, which pushes the last caption to J.
        QCOMPARE(s.lastColumn(), 10);
        QCOMPARE(text(s, "H1"), QString("조기출근"));
        QCOMPARE(text(s, "I1"), QString("특근"));
        QCOMPARE(text(s, "J1"), QString("처리내역"));
        QCOMPARE(s.columnWidth(9), 6.4);
        QCOMPARE(s.columnWidth(10), 16.0);
        // The last column is filled only in rows with a non-blank status and a check-out. The
        // over-midnight row shows 07:30, the blank-status row " ", the same-minute row 00:00 and
        // the row without a check-out " ".
        QCOMPARE(text(s, "I2"), QString("07:30"));
        QCOMPARE(text(s, "I3"), QString(" "));
        QCOMPARE(text(s, "I4"), QString("00:00"));
        QCOMPARE(text(s, "I5"), QString(" "));
        // The status text lands in the last column, which is left-aligned.
        QCOMPARE(text(s, "J2"), QString("특근"));
        QCOMPARE(s.style(2, 10).horizontal, HAlign::Left);
        QCOMPARE(s.pageSetup().scale, 82);
    }

    void resultList_empty()
    {
        // Site 00390 lays out like an ordinary site here. With no rows, the builder still writes
        // one styled row under the captions.
        const Workbook sBook = resultListBook(resultList("00390"));
        const Sheet& s = sBook.sheet(1);
        QCOMPARE(rowTexts(s, 2).join(QString()), QString()); // row 2 styled, nothing in it
        QCOMPARE(rowTexts(s, 1), kResultCaptions);
        // The data block's range A2:I1 takes in the caption row and the empty row under it.
        QCOMPARE(s.style(1, 1).bottom.line, Line::Hair);
        // The empty row under the captions carries the thin bottom frame.
        QCOMPARE(s.style(2, 1).bottom.line, Line::Thin);
    }

    void correctionList_layout_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("early");
        QTest::addColumn<QStringList>("captions");
        // The first caption is a single space and heads the edit-mark column. Early arrival
        // inserts 조출 before the overtime columns. Site 00544 moves 연장1 and 외출 ahead of 지각 and 조퇴
        // and has no 연장2.
        QTest::newRow("plain") << "00001" << false
                               << QStringList{" ", "사용자명", "출근일자", "출근", "퇴근", "지각", "조퇴", "연장1", "연장2", "기본", "총근", "처리내역"};
        QTest::newRow("early arrival") << "00001" << true
                                       << QStringList{" ", "사용자명", "출근일자", "출근", "퇴근", "지각", "조퇴", "조출", "연장1", "연장2", "기본", "총근", "처리내역"};
        QTest::newRow("00544") << "00544" << false
                               << QStringList{" ", "사용자명", "출근일자", "출근", "퇴근", "연장1", "외출", "지각", "조퇴", "기본", "총근", "처리내역"};
        QTest::newRow("00544 early arrival") << "00544" << true
                                             << QStringList{" ", "사용자명", "출근일자", "출근", "퇴근", "연장1", "외출", "조출", "지각", "조퇴", "기본", "총근", "처리내역"};
    }
    void correctionList_layout()
    {
        QFETCH(QString, site);
        QFETCH(bool, early);
        QFETCH(QStringList, captions);
        CorrectionListBook in;
        in.context = {site, "회사"};
        in.earlyArrivalShown = early;
        in.from = "2024-03-01";
        in.to = "2024-03-31";
        in.rows << with(with(day("1", "가", "2024-03-01"), Col::Late, "00:10:00"), Col::Overtime1, "01:00:00");
        const Workbook sBook = correctionListBook(in);
        const Sheet& s = sBook.sheet(1);
        QCOMPARE(rowTexts(s, 1), captions);
        // The last caption's column is 18 wide at every layout.
        QCOMPARE(s.columnWidth(captions.size()), 18.0);
        // The late column follows its caption wherever the site puts it.
        const int late = int(captions.indexOf("지각")) + 1;
        QCOMPARE(s.value(2, late).toString(), QString("00:10"));
        // With a single data row, row 3 is the totals row, so its late total equals that one row's
        // 00:10.
        QCOMPARE(s.value(3, late).toString(), QString("00:10"));
        QCOMPARE(s.value(2, int(captions.indexOf("연장1")) + 1).toString(), QString("01:00"));
        const PageSetup& p = s.pageSetup();
        // The header carries the range in brackets and there is no right header. The page is
        // landscape at scale 95.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B근태자료   [2024-03-01 ~ 2024-03-31]"));
        QCOMPARE(p.rightHeader, QString());
        QCOMPARE(p.orientation, Orientation::Landscape);
        QCOMPARE(p.scale, 95);
    }

    void correctionList_totals()
    {
        CorrectionListBook in;
        in.context = {"00001", "회사"};
        in.rows << with(with(day("1", "가", "2024-03-01", "08:50:00", " "), Col::WorkTime, "08:45:00"), Col::EditMark, "2")
                << with(with(day("1", "가", "2024-03-02", "07:59:59", " "), Col::WorkTime, "07:30:00"), Col::EditMark, "1")
                << with(day("1", "가", "2024-03-03", " ", " ", "결근"), Col::EditMark, "0");
        const Workbook sBook = correctionListBook(in);
        const Sheet& s = sBook.sheet(1);
        // An edit mark of "2" shows as "**", "1" as "--" and "0" as " ".
        QCOMPARE(text(s, "A2"), QString("**"));
        QCOMPARE(text(s, "A3"), QString("--"));
        QCOMPARE(text(s, "A4"), QString(" "));
        QCOMPARE(text(s, "D4"), QString(" ")); // no time: as stored
        // The check-in total is 08:50 + 07:59 (seconds dropped) = 15 h 109 min, which is 16:49,
        // and the blank check-in adds nothing. Blank check-outs total 00:00. WorkTime feeds column
        // K: 08:45 + 07:30 = 16:15. The caption "합 계" sits in column C.
        QCOMPARE(rowTexts(s, 5), QStringList({"", "", "합 계", "16:49", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00", "16:15", ""}));
        QCOMPARE(s.lastRow(), 5);
        // The total cells use text format, like the data cells.
        QCOMPARE(s.style(5, 11).numberFormat, QString("@"));
        QCOMPARE(s.style(2, 12).horizontal, HAlign::Center);
        QCOMPARE(s.style(5, 1).bottom.line, Line::Thin);

        in.rows.clear();
        // Without rows no totals row is written, so row 2 stays empty.
        const Workbook emptyBook = correctionListBook(in);
        const Sheet& empty = emptyBook.sheet(1);
        QCOMPARE(rowTexts(empty, 2).join(QString()), QString()); // no totals row
    }

    void dayCorrection_subtotals()
    {
        DayCorrectionBook in;
        in.context = {"00001", "회사"};
        in.from = "2024-03-01";
        in.to = "2024-03-31";
        // A non-empty mark turns on one subtotal row after each card's run of rows. The
        // departments list pairs with rows by position.
        in.subtotalMark = "Total";
        in.rows << with(day("A", "가", "2024-03-01", "08:50:00", "18:00:00"), Col::Late, "00:45:00")
                << with(with(day("A", "가", "2024-03-02", "09:10:00", "18:00:00"), Col::Late, "00:30:00"), Col::EditMark, "2")
                << day("B", "나", "2024-03-01", " ", " ", "결근")
                << with(day("B", "나", "2024-03-02"), Col::WorkTime, "08:00:00");
        in.departments << "영업" << "영업" << "관리" << "관리";
        const Workbook sBook = dayCorrectionBook(in);
        const Sheet& s = sBook.sheet(1);
        QCOMPARE(rowTexts(s, 1), QStringList({" ", "카드번호", "사용자명", "부서명", "출근일자", "근무판정", "출근", "퇴근", "지각", "조퇴", "조출", "연장1", "연장2", "기본", "초과", "총근"}));
        // Columns the day leaves unset come out as "". The last column shows the default " ".
        QCOMPARE(rowTexts(s, 2), QStringList({" ", "A", "가", "영업", "2024-03-01", " ", "08:50", "18:00", "00:45", "", "", "", "", "", "", " "}));
        QCOMPARE(text(s, "A3"), QString("**"));
        QCOMPARE(text(s, "F4"), QString("합 계"));
        // The check-in subtotal for card A is 08:50 + 09:10 = 18:00, and its late subtotal is
        // 00:45 + 00:30 = 01:15. No WorkTime was set for card A, so P4 totals 00:00.
        QCOMPARE(text(s, "G4"), QString("18:00"));
        QCOMPARE(text(s, "I4"), QString("01:15"));
        QCOMPARE(text(s, "P4"), QString("00:00"));
        QCOMPARE(text(s, "E4"), QString());
        QCOMPARE(text(s, "B5"), QString("B"));
        QCOMPARE(text(s, "F7"), QString("합 계"));
        QCOMPARE(text(s, "P7"), QString("08:00"));
        QCOMPARE(text(s, "G7"), QString("08:50")); // the totals start again for the next person
        QCOMPARE(s.lastRow(), 7);
        // The only page break comes at row 5, the first row of the second person.
        QCOMPARE(s.pageSetup().rowBreaks, std::vector<int>{5});
        QCOMPARE(s.style(7, 16).bottom.line, Line::Thin);
        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B근태자료   [2024-03-01 ~ 2024-03-31]"));
        QCOMPARE(p.orientation, Orientation::Landscape);
        QCOMPARE(p.scale, 93);

        in.subtotalMark.clear();
        const Workbook plainBook = dayCorrectionBook(in);
        const Sheet& plain = plainBook.sheet(1);
        // An empty mark writes no subtotal rows and no breaks: four data rows plus the captions
        // end at row 5.
        QCOMPARE(plain.lastRow(), 5);
        QCOMPARE(text(plain, "B4"), QString("B"));
        QVERIFY(plain.pageSetup().rowBreaks.empty());
    }

    void settlement_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("widthJ");
        QTest::addColumn<int>("zoom");
        // Site 00455 keeps all eleven columns and prints landscape at 100. Other sites cut the
        // list to ten columns and print portrait at 82.
        QTest::newRow("00455") << "00455" << 11 << 8.8 << 100;
        QTest::newRow("other") << "00001" << 10 << 5.6 << 82;
    }
    void settlement()
    {
        QFETCH(QString, site);
        QFETCH(int, columns);
        QFETCH(double, widthJ);
        QFETCH(int, zoom);
        SettlementBook in;
        in.context = {site, " 크로날 "};
        in.captions = QStringList{"카드번호", "사용자명", "부  서", "근무일수", "결근", "지  각", "조  퇴", "연장 1",
                                  site == "00455" ? "조기출근" : "연장 2", "특근", "합계"}
                          .mid(0, columns);
        QStringList cells{"0000A1B2", "홍길동", "영업", "27/29 - 18", "", "2 - 01:05", "", "", "", "", "6 - 14:00"};
        in.rows << cells.mid(0, columns);
        const Workbook sBook = settlementBook(in);
        const Sheet& s = sBook.sheet(1);
        QCOMPARE(s.lastColumn(), columns);
        QCOMPARE(rowTexts(s, 1), in.captions);
        QCOMPARE(s.columnWidth(10), widthJ);
        if (columns == 11)
            QCOMPARE(s.columnWidth(11), 12.0);
        QCOMPARE(text(s, "D2"), QString("27/29 - 18"));
        // The day-count text stays a string rather than being parsed as a number or date.
        QCOMPARE(s.value(2, 4).typeId(), QMetaType::QString);
        // The name and department are left-aligned; the card and count columns are centred.
        QCOMPARE(s.style(2, 2).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 3).horizontal, HAlign::Left);
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);
        QCOMPARE(s.style(2, 4).horizontal, HAlign::Center);
        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B근태자료정산"));
        // The company name is trimmed in the footer.
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10크로날"));
        QCOMPARE(p.orientation, site == "00455" ? Orientation::Landscape : Orientation::Portrait);
        QCOMPARE(p.scale, zoom);
    }

    // Every row is written, far past the old 16-bit row counter; written and read back.
    void manyRows_writtenAndReadBack()
    {
        ResultListBook in = resultList("00001");
        // Each name carries its index, so the last row's name proves both count and order: row
        // 40001 must hold 사람39999.
        for (int i = 0; i < 40000; ++i)
            in.rows << day("1", QString("사람%1").arg(i), "2024-03-01");
        const Workbook book = resultListBook(in);
        QCOMPARE(book.sheet(1).lastRow(), 40001);
        QTemporaryDir dir;
        const QString path = dir.filePath("result.xlsx");
        QString error;
        // On failure the writer and reader fill error, which QVERIFY2 prints.
        QVERIFY2(writeXlsx(book, path, &error), qPrintable(error));
        const std::optional<Workbook> back = readXlsx(path, &error);
        QVERIFY2(back, qPrintable(error));
        const Sheet& s = back->sheet(1);
        QCOMPARE(s.lastRow(), 40001);
        QCOMPARE(text(s, "A40001"), QString("사람39999"));
        // The read-back checks that time text, its format and the page setup survive the file
        // round trip, not just the cell count.
        QCOMPARE(text(s, "C2"), QString("08:50"));
        QCOMPARE(s.style(2, 3).numberFormat, QString("@"));
        QCOMPARE(s.pageSetup().scale, 88);
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B근태처리결과"));
    }

    // A workbook that cannot be opened: the operator is told, and the file is left for nobody.
    void cannotOpen()
    {
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        // With opens false the handoff fails, so showWorkbook must report it through the prompt.
        // Here it is given the settlement book of a default input.
        viewer.opens = false;
        showWorkbook(settlementBook({}), "근태자료정산", "frm근태정산", "ExportSettlementWorkbook");
        QCOMPARE(prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
    }
};

QTEST_MAIN(TestReviewBooks)
#include "tst_reviewbooks.moc"
