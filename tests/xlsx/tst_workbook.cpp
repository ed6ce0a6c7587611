// The workbook engine: what a report puts into the model comes back out of the written file
// (values, formats, borders of a range's edges and of its cells, merges, sheets, page setup),
// and a workbook that cannot be written or opened says so.
#include "core/xlsx/ExcelCodes.h"
#include "core/xlsx/ShowWorkbook.h"
#include "core/xlsx/Workbook.h"
#include "core/xlsx/XlsxReader.h"
#include "core/xlsx/XlsxWriter.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "fixtures/WorkbookChecks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace core::xlsx;

namespace {

// Writes the workbook and reads the file back.
Workbook roundTrip(const Workbook& book)
{
    // The temporary folder and its file are deleted when dir goes out of scope at return, so the
    // file must be fully read here; returning the path instead would hand callers a file that no
    // longer exists.
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    QString error;
    // qFatal aborts the whole test run rather than failing one data row, so a write or read error
    // here stops every later test.
    if (!writeXlsx(book, path, &error))
        qFatal("write failed: %s", qPrintable(error));
    auto read = readXlsx(path, &error);
    if (!read)
        qFatal("read failed: %s", qPrintable(error));
    return std::move(*read);
}

using fixtures::borderSides;

} // namespace

// Registering Borders lets QTest::addColumn<Borders> and QFETCH carry it as a data column in
// bordersOfARange.
Q_DECLARE_METATYPE(Borders)

class TstWorkbook : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an address with what rangeName gives after parseRange: dollar signs are
    // dropped, letters raised, reversed corners reordered, and anything past column XFD (16384) or
    // row 1048576, mixed or half-finished, yields an empty name.
    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("normalised"); // empty: invalid
        QTest::newRow("cell") << "B3" << "B3";
        QTest::newRow("absolute") << "$B$3" << "B3";
        QTest::newRow("lower case") << "aa10" << "AA10";
        QTest::newRow("block") << "A1:E20" << "A1:E20";
        QTest::newRow("corners reversed") << "A2:C1" << "A1:C2";
        QTest::newRow("last cell") << "XFD1048576" << "XFD1048576";
        QTest::newRow("whole rows") << "$1:$1" << "1:1";
        QTest::newRow("whole columns") << "$A:$C" << "A:C";
        QTest::newRow("column past XFD") << "XFE1" << "";
        QTest::newRow("row 0") << "A0" << "";
        QTest::newRow("row past the sheet") << "A1048577" << "";
        QTest::newRow("column and row mixed") << "A:1" << "";
        QTest::newRow("half a block") << "A1:B" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("column letter past Z beyond the list's") << "AB1:AC2" << "AB1:AC2";
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, normalised);
        QCOMPARE(rangeName(parseRange(address)), normalised);
        // An address the spreadsheet does not know changes nothing.
        Workbook book;
        // For an invalid address the range calls must do nothing at all; lastRow stays 0 only if
        // no cell was created, so any cell written by mistake would fail the row.
        book.sheet(1).range(address).setValue("x").setBold(true);
        QCOMPARE(book.sheet(1).lastRow() > 0, !normalised.isEmpty());
    }

    // Column numbers map to letters as bijective base 26: 27 is 1×26+1, giving AA; 702 is
    // 26×26+26, giving ZZ; 703 rolls over to AAA; 0 and anything past 16384 give an empty name.
    void columnNames_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("702") << 702 << "ZZ";
        QTest::newRow("703") << 703 << "AAA";
        QTest::newRow("16384") << 16384 << "XFD";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("16385") << 16385 << "";
    }
    void columnNames()
    {
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(columnName(column), name);
    }

    // Numbers come back as doubles, and dates as day serials: 2024-02-10 is 45332, 18:00 is 0.75
    // of a day, and 06:00 adds 0.25. A date before 1900-03 comes back as ISO text, a "@" cell
    // turns numbers and dates into text, and text past 32767 characters is cut to 32767.
    void valuesComeBack_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");   // set before the value
        QTest::addColumn<QVariant>("expected"); // read back
        QTest::addColumn<QString>("expectedFormat");
        QTest::newRow("korean text") << QVariant(QString("굴림체 사용자")) << "" << QVariant(QString("굴림체 사용자")) << "";
        QTest::newRow("digits stay text") << QVariant(QString("0012")) << "" << QVariant(QString("0012")) << "";
        QTest::newRow("number") << QVariant(1234.5) << "###,##0" << QVariant(1234.5) << "###,##0";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << "" << QVariant(42.0) << "";
        QTest::newRow("number in a text cell") << QVariant(7) << "@" << QVariant(QString("7")) << "@";
        QTest::newRow("truth value") << QVariant(true) << "" << QVariant(true) << "";
        QTest::newRow("date") << QVariant(QDate(2024, 2, 10)) << "" << QVariant(45332.0) << "yyyy-mm-dd";
        QTest::newRow("date keeps the cell's format") << QVariant(QDate(2024, 2, 10)) << "yyyy\"년\"" << QVariant(45332.0) << "yyyy\"년\"";
        QTest::newRow("date in a text cell") << QVariant(QDate(2024, 2, 10)) << "@" << QVariant(QString("2024-02-10")) << "@";
        QTest::newRow("date before 1900-03") << QVariant(QDate(1899, 1, 1)) << "" << QVariant(QString("1899-01-01")) << "";
        QTest::newRow("time") << QVariant(QTime(18, 0)) << "" << QVariant(0.75) << "hh:mm:ss";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 10), QTime(6, 0))) << "" << QVariant(45332.25) << "yyyy-mm-dd hh:mm:ss";
        QTest::newRow("null") << QVariant() << "" << QVariant() << "";
        QTest::newRow("empty text") << QVariant(QString("")) << "@" << QVariant() << "@";
        QTest::newRow("text past the cell's limit") << QVariant(QString(40000, 'x')) << "" << QVariant(QString(32767, 'x')) << "";
    }
    void valuesComeBack()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QVariant, expected);
        QFETCH(QString, expectedFormat);
        Workbook book;
        Range cell = book.sheet(1).cell(2, 3);
        // The format goes on first because the stored form of the value depends on it; in the "@"
        // rows, 7 becomes the text "7" only because the cell is already a text cell.
        if (!format.isEmpty())
            cell.setNumberFormat(format);
        cell.setValue(value);
        book.sheet(1).cell(1, 1).setValue("anchor"); // the sheet is never empty
        const Workbook read = roundTrip(book);
        // value and style take row then column, so (2, 3) is C2, the cell set above.
        QCOMPARE(read.sheet(1).value(2, 3), expected);
        QCOMPARE(read.sheet(1).style(2, 3).numberFormat, expectedFormat);
    }

    void formatsComeBack()
    {
        Workbook book;
        Sheet& s = book.sheet(1);
        // Each setter returns the range, so one chain formats all four cells; 0xC0C0C0 is the same
        // in either byte order, so the fill does not depend on how colorFromRgbValue orders the
        // bytes.
        s.range("B2:C3").setValue("가").setFontName("굴림체").setFontSize(10).setBold(true).setFontColor(QColor(255, 0, 0))
            .setFill(colorFromRgbValue(0xC0C0C0)).setHorizontalAlignment(HAlign::Right)
            .setVerticalAlignment(VAlign::Center).setWrapText(true).setNumberFormat("@");
        // setFontStyle reports whether it knew the style name; the read-back checks show this one
        // sets both bold and italic on B2.
        QVERIFY(s.range("B2").setFontStyle("굵은 기울임꼴"));
        // C3 keeps the bold from the chain above, which the check on style(3, 3) relies on.
        QVERIFY(!s.range("C3").setFontStyle("Gras")); // unknown: nothing changes
        // This name clears the bold that the chain set on C2, as the check on style(2, 3) shows.
        QVERIFY(s.range("C2").setFontStyle("보통"));
        s.range("B2").setBorder(Borders::EdgeBottom, Line::Medium, QColor(0, 0, 255));
        const Workbook read = roundTrip(book);
        const Sheet& r = read.sheet(1);
        const Style b2 = r.style(2, 2);
        QCOMPARE(b2.fontName, QString("굴림체"));
        QCOMPARE(b2.fontSize, 10.0);
        QVERIFY(b2.bold && b2.italic);
        // The colour fields are compared under a 0xffffff mask so that only the red, green and
        // blue bytes count.
        QCOMPARE(b2.fontColor & 0xffffff, QRgb(0xff0000));
        QCOMPARE(b2.fill & 0xffffff, QRgb(0xc0c0c0));
        QCOMPARE(b2.horizontal, HAlign::Right);
        QCOMPARE(b2.vertical, VAlign::Center);
        QVERIFY(b2.wrap);
        QCOMPARE(b2.numberFormat, QString("@"));
        QCOMPARE(b2.bottom.line, Line::Medium);
        QCOMPARE(b2.bottom.color & 0xffffff, QRgb(0x0000ff));
        QCOMPARE(b2.top.line, Line::None);
        QVERIFY(r.style(3, 3).bold && !r.style(3, 3).italic);
        QVERIFY(!r.style(2, 3).bold && !r.style(2, 3).italic);
        // Cells outside the range keep the default format.
        QCOMPARE(r.style(1, 1), Style());
        // (4, 2) is B4, the cell just below the formatted block.
        QCOMPARE(r.style(4, 2), Style());
    }

    // The lists run column by column, matching the loop below. Edge settings mark only the outer
    // cells, the per-cell settings mark all nine, and inside lines mark both facing sides, so
    // middle column C gets left and right while B gets only right and D only left.
    void bordersOfARange_data()
    {
        // The block B2:D4; each row lists the cells whose borders are set, as "L R T B".
        QTest::addColumn<Borders>("which");
        QTest::addColumn<QStringList>("cells"); // B2 B3 B4 C2 C3 C4 D2 D3 D4
        QTest::newRow("left edge only") << Borders::EdgeLeft
            << QStringList{"1 0 0 0", "1 0 0 0", "1 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"};
        QTest::newRow("bottom edge only") << Borders::EdgeBottom
            << QStringList{"0 0 0 0", "0 0 0 0", "0 0 0 1", "0 0 0 0", "0 0 0 0", "0 0 0 1", "0 0 0 0", "0 0 0 0", "0 0 0 1"};
        QTest::newRow("top edge only") << Borders::EdgeTop
            << QStringList{"0 0 1 0", "0 0 0 0", "0 0 0 0", "0 0 1 0", "0 0 0 0", "0 0 0 0", "0 0 1 0", "0 0 0 0", "0 0 0 0"};
        QTest::newRow("right edge only") << Borders::EdgeRight
            << QStringList{"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0", "0 1 0 0", "0 1 0 0", "0 1 0 0"};
        QTest::newRow("left of every cell") << Borders::Left
            << QStringList{"1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0"};
        QTest::newRow("bottom of every cell") << Borders::Bottom
            << QStringList{"0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1", "0 0 0 1"};
        QTest::newRow("inner vertical lines") << Borders::InsideVertical
            << QStringList{"0 1 0 0", "0 1 0 0", "0 1 0 0", "1 1 0 0", "1 1 0 0", "1 1 0 0", "1 0 0 0", "1 0 0 0", "1 0 0 0"};
        QTest::newRow("inner horizontal lines") << Borders::InsideHorizontal
            << QStringList{"0 0 0 1", "0 0 1 1", "0 0 1 0", "0 0 0 1", "0 0 1 1", "0 0 1 0", "0 0 0 1", "0 0 1 1", "0 0 1 0"};
    }
    void bordersOfARange()
    {
        QFETCH(Borders, which);
        QFETCH(QStringList, cells);
        Workbook book;
        book.sheet(1).range("B2:D4").setBorder(which, Line::Thin);
        const Workbook read = roundTrip(book);
        QStringList got;
        // Column outside and row inside, so got is ordered B2 B3 B4 C2 … as the data rows are.
        for (int column = 2; column <= 4; ++column)
            for (int row = 2; row <= 4; ++row)
                got << borderSides(read.sheet(1), row, column);
        QCOMPARE(got, cells);
        // Nothing around the block is touched.
        for (const auto& [row, column] : {std::pair{1, 2}, {5, 3}, {3, 1}, {3, 5}})
            QCOMPARE(borderSides(read.sheet(1), row, column), QString("0 0 0 0"));
    }

    // Index, weight and line style are the integer codes that report code passes; borderSides
    // gives each side's line as a number, and the row names say what each expected number is, for
    // example 7 for the hairline and 6 for the double line.
    void borderCodesOfReportCode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("weight"); // 0: line style 9 instead
        QTest::addColumn<QString>("b2");  // the corner cell of B2:C3
        QTest::addColumn<QString>("c3");
        QTest::newRow("index 2 weight 1: hairline right of every cell") << 2 << 1 << "0 7 0 0" << "0 7 0 0";
        QTest::newRow("index 8 weight 2: thin top edge") << 8 << 2 << "0 0 1 0" << "0 0 0 0";
        QTest::newRow("index 9 line style 9: double bottom edge") << 9 << 0 << "0 0 0 0" << "0 0 0 6";
        QTest::newRow("index 7 weight -4138: medium left edge") << 7 << -4138 << "2 0 0 0" << "0 0 0 0";
        // An unknown index or weight changes nothing, so both corner cells stay without borders.
        QTest::newRow("index 5: not a border index") << 5 << 2 << "0 0 0 0" << "0 0 0 0";
        QTest::newRow("weight 3: not a weight") << 10 << 3 << "0 0 0 0" << "0 0 0 0";
    }
    void borderCodesOfReportCode()
    {
        QFETCH(int, index);
        QFETCH(int, weight);
        QFETCH(QString, b2);
        QFETCH(QString, c3);
        Workbook book;
        Range block = book.sheet(1).range("B2:C3");
        // A weight of 0 in the data selects the line-style setter with style 9; the sheet is
        // checked directly, with no round trip.
        weight ? setBorderWeight(block, index, weight) : setBorderLineStyle(block, index, 9);
        QCOMPARE(borderSides(book.sheet(1), 2, 2), b2);
        QCOMPARE(borderSides(book.sheet(1), 3, 3), c3);
    }

    // One code can mean different things on each axis: 2 is left horizontally but centre
    // vertically, -4152 is accepted only horizontally, and 99 on neither; -1 marks a refused code.
    void alignmentCodesOfReportCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("horizontal"); // -1: refused
        QTest::addColumn<int>("vertical");
        QTest::newRow("2") << 2 << int(HAlign::Left) << int(VAlign::Center);
        QTest::newRow("3") << 3 << int(HAlign::Center) << int(VAlign::Bottom);
        QTest::newRow("4") << 4 << int(HAlign::Right) << int(VAlign::Justify);
        QTest::newRow("-4108") << -4108 << int(HAlign::Center) << int(VAlign::Center);
        QTest::newRow("-4152") << -4152 << int(HAlign::Right) << -1;
        QTest::newRow("99") << 99 << -1 << -1;
    }
    void alignmentCodesOfReportCode()
    {
        QFETCH(int, code);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        Workbook book;
        // Horizontal and vertical go to different cells, A1 and B1, so a refused code is seen
        // against an untouched default.
        QCOMPARE(setHorizontalAlignment(book.sheet(1).cell(1, 1), code), horizontal >= 0);
        QCOMPARE(setVerticalAlignment(book.sheet(1).cell(1, 2), code), vertical >= 0);
        // A refused code leaves the defaults, General horizontally and Bottom vertically.
        QCOMPARE(int(book.sheet(1).style(1, 1).horizontal), horizontal >= 0 ? horizontal : int(HAlign::General));
        QCOMPARE(int(book.sheet(1).style(1, 2).vertical), vertical >= 0 ? vertical : int(VAlign::Bottom));
    }

    void rgbValuesOfReportCode()
    {
        // RGB(r, g, b) puts red in the lowest byte.
        QCOMPARE(colorFromRgbValue(0x0000FF), QColor(255, 0, 0));
        // 0xFF0000 has blue in its high byte, so it comes back as pure blue, not red.
        QCOMPARE(colorFromRgbValue(0xFF0000), QColor(0, 0, 255));
        QCOMPARE(colorFromRgbValue(0xC0C0C0), QColor(192, 192, 192));
        // -1 yields an invalid QColor rather than any colour.
        QVERIFY(!colorFromRgbValue(-1).isValid());
    }

    void mergeWithCentredText()
    {
        Workbook book;
        Sheet& s = book.sheet(1);
        // C2 gets a value before the merge so the test can see the merge drop the values of every
        // cell but the top-left one.
        s.range("C2").setValue("지워짐");
        s.range("B2").setValue("2024년 03월 출퇴근 현황");
        QVERIFY(s.range("B2:D3").merge());
        // Formatting after the merge goes through the anchor B2, and it is B2's style that is read
        // back.
        s.range("B2").setHorizontalAlignment(HAlign::Center).setVerticalAlignment(VAlign::Center).setFontSize(20);
        QVERIFY(!s.range("D3:E4").merge()); // overlaps the first merge
        // A5:B5 touches no earlier merge, so it is accepted even after the refused one.
        QVERIFY(s.range("A5:B5").merge());
        // Cells beside and below the merged rows are written as well.
        s.range("A3").setValue("beside");
        s.range("E9").setValue(9);

        const Workbook read = roundTrip(book);
        const Sheet& r = read.sheet(1);
        // Merges come back in the order they were made, and the refused D3:E4 is not among them.
        QCOMPARE(r.merges(), (std::vector<CellRange>{parseRange("B2:D3"), parseRange("A5:B5")}));
        QCOMPARE(r.value(2, 2), QVariant(QString("2024년 03월 출퇴근 현황")));
        QCOMPARE(r.value(2, 3), QVariant()); // merged away
        QCOMPARE(r.style(2, 2).horizontal, HAlign::Center);
        QCOMPARE(r.style(2, 2).vertical, VAlign::Center);
        QCOMPARE(r.style(2, 2).fontSize, 20.0);
        QCOMPARE(r.value(3, 1), QVariant(QString("beside")));
        // The integer 9 is read back as the double 9.0.
        QCOMPARE(r.value(9, 5), QVariant(9.0));
    }

    // Refused characters are stripped, the name is cut to 31 characters and outer apostrophes
    // dropped; a clash, compared without case, gets " (2)" after cutting to 27 so the result is
    // still 31: "Sheet2" plus 21 x plus " (2)". A name left empty falls back to Sheet1, and a
    // sheet may keep its own name.
    void sheetNamesAreMadeValid_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "A/B" << "AB";
        QTest::newRow("colon") << "근무:야간" << "근무야간";
        QTest::newRow("every refused character") << "a:b\\c/d?e*f[g]h" << "abcdefgh";
        QTest::newRow("longer than 31") << QString("가").repeated(40) << QString("가").repeated(31);
        QTest::newRow("apostrophes around") << "'홍길동'" << "홍길동";
        QTest::newRow("another sheet's name") << "SHEET2" << "SHEET2 (2)";
        QTest::newRow("long and taken") << QString("Sheet2").append(QString(30, 'x')) << QString("Sheet2").append(QString(21, 'x')).append(" (2)");
        QTest::newRow("reserved") << "history" << "history (2)";
        QTest::newRow("nothing left") << "///" << "Sheet1";
        QTest::newRow("its own name") << "sheet1" << "sheet1";
    }
    void sheetNamesAreMadeValid()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, name);
        Workbook book(2);
        book.sheet(2).cell(1, 1).setValue("second");
        // Only the "long and taken" row starts this way; it gives sheet 2 the 31-character name
        // that the wanted name, cut to 31, would equal.
        if (wanted.startsWith("Sheet2x"))
            book.sheet(2).setName(QString("Sheet2").append(QString(25, 'x')));
        // setName returns the name actually given, which may differ from the one asked for.
        QCOMPARE(book.sheet(1).setName(wanted), name);
        book.sheet(1).cell(1, 1).setValue("first");
        const Workbook read = roundTrip(book);
        QCOMPARE(read.sheetCount(), 2);
        QCOMPARE(read.sheet(1).name(), name);
        QCOMPARE(read.sheet(1).value(1, 1), QVariant(QString("first")));
        QCOMPARE(read.sheet(2).value(1, 1), QVariant(QString("second")));
    }

    void addedSheetsGoInFrontOfTheActiveOne()
    {
        // Persons take the default sheets from the last to the first, then new sheets in front.
        Workbook book(3);
        QStringList persons{"가", "나", "다", "라", "마"};
        for (int k = 1; k <= persons.size(); ++k) {
            if (k > 3)
                book.addSheet();
            // The first three persons take Sheet3, Sheet2, Sheet1 (4 - k); later ones take the
            // newly added Sheet4 and Sheet5. Each added sheet goes in front of the active one and
            // becomes active, which gives the order and active sheet checked below.
            Sheet* s = book.sheet(QString("Sheet%1").arg(k > 3 ? k : 4 - k));
            QVERIFY(s);
            s->setName(persons[k - 1]);
        }
        book.sheet("다")->cell(1, 1).setValue("다's rows");
        const Workbook read = roundTrip(book);
        QStringList order;
        for (int p = 1; p <= read.sheetCount(); ++p)
            order << read.sheet(p).name();
        QCOMPARE(order, (QStringList{"마", "라", "다", "나", "가"}));
        QCOMPARE(read.activeSheet().name(), QString("마"));
        // 다 holds the third place in the final order, so its rows are read from sheet 3.
        QCOMPARE(read.sheet(3).value(1, 1), QVariant(QString("다's rows")));
    }

    void pageSetupComesBack()
    {
        Workbook book(2);
        Sheet& s = book.sheet(2);
        s.cell(1, 1).setValue("x");
        // 12 × 0.8 is 9.6, the width checked below within a tolerance of 1/7 of a unit.
        s.range("A:A").setColumnWidth(12 * 0.8);
        s.range("C:D").setColumnWidth(30);
        s.range("1:1").setRowHeight(20);
        s.range("3:4").setRowHeight(30.5);
        PageSetup& p = s.pageSetup();
        p.centerHeader = "&\"굴림체\"&20&B근태 && 식수";
        // The CR LF line break comes back as a bare LF, and the doubled ampersand in the centre
        // header is kept as written.
        p.rightHeader = "&\"굴림체\"&8\r\n작업범위 : 2024-02-01 ~ 2024-02-29";
        p.centerFooter = "&\"굴림체\"&10페이지 : &P / &N";
        p.leftFooter = "&\"굴림체\"&10작업일시 : &D &T";
        QVERIFY(p.setPrintTitleRows("$3:$3"));
        QVERIFY(p.setPrintTitleColumns("$A:$B"));
        // Print titles must name whole rows, so A1 is refused and the $3:$3 set before it stays.
        QVERIFY(!p.setPrintTitleRows("A1"));
        QVERIFY(p.setPrintArea("A1:P40"));
        QVERIFY(p.setScale(97));
        // 401 is refused, so 97 remains the scale read back.
        QVERIFY(!p.setScale(401));
        p.orientation = Orientation::Landscape;
        p.centerHorizontally = true;
        p.topMargin = p.bottomMargin = 60;
        p.rowBreaks = {5, 12};
        // Selection and active sheet are saved too; sheet 2 is activated so the read-back shows it
        // is not just the default first sheet.
        s.select("C7");
        book.activate(s);

        const Workbook read = roundTrip(book);
        const Sheet& r = read.sheet(2);
        const PageSetup& q = r.pageSetup();
        QCOMPARE(q.centerHeader, QString("&\"굴림체\"&20&B근태 && 식수"));
        QCOMPARE(q.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-02-01 ~ 2024-02-29"));
        QCOMPARE(q.leftHeader, QString());
        QCOMPARE(q.centerFooter, QString("&\"굴림체\"&10페이지 : &P / &N"));
        QCOMPARE(q.leftFooter, QString("&\"굴림체\"&10작업일시 : &D &T"));
        QCOMPARE(q.titleRow1, 3);
        QCOMPARE(q.titleRow2, 3);
        QCOMPARE(q.titleColumn1, 1);
        QCOMPARE(q.titleColumn2, 2);
        QCOMPARE(q.printArea, parseRange("A1:P40"));
        QCOMPARE(q.scale, 97);
        QCOMPARE(q.orientation, Orientation::Landscape);
        QVERIFY(q.centerHorizontally);
        QVERIFY(!q.centerVertically);
        QCOMPARE(q.topMargin, 60.0);
        QCOMPARE(q.bottomMargin, 60.0);
        QCOMPARE(q.rowBreaks, (std::vector<int>{5, 12}));
        QCOMPARE(r.selection(), QString("C7"));
        QCOMPARE(read.activeSheet().name(), QString("Sheet2"));
        // Widths come back to the pixel; heights as they were.
        QVERIFY(qAbs(r.columnWidth(1) - 9.6) < 1.0 / 7);
        // A negative width or height means none was set: column B and row 2 were never touched.
        QVERIFY(r.columnWidth(2) < 0);
        QVERIFY(qAbs(r.columnWidth(4) - 30) < 1.0 / 7);
        QCOMPARE(r.rowHeight(1), 20.0);
        // Row 4 is read to check that the 3:4 range set both of its rows.
        QCOMPARE(r.rowHeight(4), 30.5);
        QVERIFY(r.rowHeight(2) < 0);
        // The untouched sheet has none of it.
        QCOMPARE(read.sheet(1).pageSetup().orientation, Orientation::Default);
        QCOMPARE(read.sheet(1).pageSetup().titleRow1, 0);
    }

    // Print titles and print areas come back whole under every name a sheet can have; written
    // the way libxlsxwriter writes them, a sheet's two title ranges were cut past 127 bytes,
    // from a name of 19 Hangul syllables on.
    void printNamesWholeForEverySheetName_data()
    {
        // 20 Hangul syllables are 60 UTF-8 bytes and 31 are 93; the third row needs quoting of
        // apostrophes and XML escaping of & < >; 15 emoji are 30 UTF-16 units, so with 가 the name
        // is exactly 31 and kept.
        QTest::addColumn<QString>("name");
        QTest::newRow("20 Hangul syllables") << QString("가나다라마바사아자차카타파하거너더러머버");
        QTest::newRow("31 Hangul syllables") << QString("뷁").repeated(31);
        QTest::newRow("apostrophes and markup") << QString("O'Neil & <R'D> 근태");
        QTest::newRow("beyond the basic plane") << QString("😀").repeated(15) + "가";
    }
    void printNamesWholeForEverySheetName()
    {
        QFETCH(QString, name);
        // Three sheets so that sheet 1 has no print settings, sheet 2 has all three and sheet 3
        // only title rows and a whole-column area, showing that no sheet's names land on another.
        Workbook book(3);
        for (int p = 1; p <= 3; ++p)
            book.sheet(p).cell(1, 1).setValue(p);
        Sheet& s = book.sheet(2);
        QCOMPARE(s.setName(name), name);
        QVERIFY(s.pageSetup().setPrintTitleRows("$1:$2"));
        QVERIFY(s.pageSetup().setPrintTitleColumns("$A:$B"));
        QVERIFY(s.pageSetup().setPrintArea("A1:H40"));
        QVERIFY(book.sheet(3).pageSetup().setPrintTitleRows("$3:$3"));
        QVERIFY(book.sheet(3).pageSetup().setPrintArea("C:D"));

        const Workbook read = roundTrip(book);
        QCOMPARE(read.sheet(2).name(), name);
        const PageSetup& p = read.sheet(2).pageSetup();
        QCOMPARE(QList<int>({p.titleRow1, p.titleRow2, p.titleColumn1, p.titleColumn2}), QList<int>({1, 2, 1, 2}));
        QCOMPARE(p.printArea, parseRange("A1:H40"));
        const PageSetup& third = read.sheet(3).pageSetup();
        // Sheet 3 was given no title columns, so titleColumn1 must read back as 0.
        QCOMPARE(QList<int>({third.titleRow1, third.titleRow2, third.titleColumn1}), QList<int>({3, 3, 0}));
        QCOMPARE(third.printArea, parseRange("C:D"));
        QCOMPARE(read.sheet(1).pageSetup().titleRow1, 0);
        QVERIFY(!read.sheet(1).pageSetup().printArea.isValid());
        QCOMPARE(read.sheet(3).value(1, 1).toDouble(), 3.0);
    }

    // A value past what libxlsxwriter keeps whole (127 bytes of a number format or a font name)
    // is not cut: the workbook is not written, and the operator is told as for any workbook that
    // cannot be written.
    void valueTooLongForTheWriterFailsTheWorkbook_data()
    {
        QTest::addColumn<bool>("font");
        QTest::newRow("number format") << false;
        QTest::newRow("font name") << true;
    }
    void valueTooLongForTheWriterFailsTheWorkbook()
    {
        QFETCH(bool, font);
        // Each syllable is 3 UTF-8 bytes: 42 × 3 = 126, plus two quotes and the 0, gives 129, past
        // the 127-byte limit.
        const QString text = "\"" + QString("가").repeated(42) + "\"0"; // 129 bytes
        Workbook book;
        Range cell = book.sheet(1).cell(1, 1);
        cell.setValue(1);
        if (font)
            cell.setFontName(text);
        else
            cell.setNumberFormat(text);
        fixtures::TestHome home;
        QString error;
        QVERIFY(!writeXlsx(book, home.file("book.xlsx"), &error));
        QVERIFY2(error.contains(font ? "font name" : "number format"), qPrintable(error));
        // A refused workbook leaves no partial file at the path.
        QVERIFY(!QFileInfo::exists(home.file("book.xlsx")));

        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        // showWorkbook returns an empty path on failure, shows the message through the prompt,
        // opens nothing in the viewer, and leaves no file in the Excel folder.
        QCOMPARE(showWorkbook(book, "x", "frm", "Export"), QString());
        QCOMPARE(prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
        QVERIFY(viewer.opened.isEmpty());
        QCOMPARE(QDir(home.file("Excel")).entryList(QDir::Files), QStringList());
    }

    // Text with no section code goes to the centre; &L, &C and &R switch sections; and && is taken
    // as one escaped pair, so the second ampersand never starts a code.
    void headerSections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("center");
        QTest::addColumn<QString>("right");
        QTest::newRow("no section code is the centre") << "&B제목" << "" << "&B제목" << "";
        QTest::newRow("three sections") << "&La&Cb&Rc" << "a" << "b" << "c";
        QTest::newRow("escaped ampersand is no code") << "&CR&&D" << "" << "R&&D" << "";
        QTest::newRow("font code") << "&C&\"굴림체\"&10x" << "" << "&\"굴림체\"&10x" << "";
    }
    void headerSections()
    {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, center);
        QFETCH(QString, right);
        const HeaderSections h = splitHeaderSections(text);
        QCOMPARE(h.left, left);
        QCOMPARE(h.center, center);
        QCOMPARE(h.right, right);
        // Joining the three parts and splitting again must give back the same centre, so the two
        // functions agree on escaping.
        QCOMPARE(splitHeaderSections(joinHeaderSections(left, center, right)).center, center);
    }

    void failedWriteLeavesNoFile()
    {
        // The folder of the path is a file: nothing can be created there.
        fixtures::TestHome home;
        home.write("blocked", "a file");
        Workbook book;
        book.sheet(1).cell(1, 1).setValue(1);
        QString error;
        QVERIFY(!writeXlsx(book, home.file("blocked/book.xlsx"), &error));
        QVERIFY(!error.isEmpty());
        // After the failed write, only the blocking file remains in the folder, with its contents
        // unchanged.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"blocked"});
        QCOMPARE(home.read("blocked"), QByteArray("a file"));
    }

    void refusedSettingLeavesTheRest()
    {
        // A header past the file format's 255 characters is left out; the workbook is written.
        Workbook book;
        book.sheet(1).cell(1, 1).setValue("kept");
        book.sheet(1).pageSetup().centerHeader = QString(300, 'h');
        book.sheet(1).pageSetup().centerFooter = "&P";
        QTemporaryDir dir;
        QString error;
        // The write succeeds while the error text still carries a warning naming the header that
        // was left out.
        QVERIFY(writeXlsx(book, dir.filePath("b.xlsx"), &error));
        QVERIFY(error.contains("header"));
        const auto read = readXlsx(dir.filePath("b.xlsx"));
        QVERIFY(read);
        QCOMPARE(read->sheet(1).value(1, 1), QVariant(QString("kept")));
        QCOMPARE(read->sheet(1).pageSetup().centerHeader, QString());
        // Only the overlong header is dropped; the footer beside it is kept.
        QCOMPARE(read->sheet(1).pageSetup().centerFooter, QString("&P"));
    }

    void readingSomethingElseFails()
    {
        fixtures::TestHome home;
        home.write("not.xlsx", "plain text");
        QString error;
        // A file that is not a workbook and one that does not exist both fail, and the first
        // leaves an error message.
        QVERIFY(!readXlsx(home.file("not.xlsx"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!readXlsx(home.file("missing.xlsx"), &error));
    }

    void shownWorkbookGoesIntoTheExcelFolder()
    {
        fixtures::TestHome home;
        // The clock is fixed so the file name's date and time stamp is predictable.
        home.setNow(QDateTime(QDate(2024, 2, 10), QTime(9, 30, 5)));
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        Workbook book;
        book.sheet(1).cell(1, 1).setValue("a");
        const QString first = showWorkbook(book, "근태/결과", "frm", "Export");
        const QString second = showWorkbook(book, "근태/결과", "frm", "Export");
        // The title's slash becomes an underscore and the fixed time is appended; a second
        // workbook in the same second gets _2 instead of overwriting the first.
        QCOMPARE(first, home.file("Excel/근태_결과_20240210_093005.xlsx"));
        QCOMPARE(second, home.file("Excel/근태_결과_20240210_093005_2.xlsx"));
        QCOMPARE(viewer.opened, (QStringList{first, second}));
        QVERIFY(prompt.asked.isEmpty());
        // The second file is a full workbook on disk, not just a reserved name.
        QCOMPARE(readXlsx(second)->sheet(1).value(1, 1), QVariant(QString("a")));
    }

    // A blocked folder means nothing is written; a viewer that will not open the file still leaves
    // it written. In both cases one OK prompt with no icon tells the operator.
    void workbookThatCannotBeShownSaysSo_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<bool>("written");
        QTest::newRow("no Excel folder") << true << false;
        QTest::newRow("no application opens it") << false << true;
    }
    void workbookThatCannotBeShownSaysSo()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(bool, written);
        fixtures::TestHome home;
        if (folderBlocked)
            home.write("Excel", "a file where the folder belongs");
        fixtures::ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        viewer.opens = false;
        Workbook book;
        // Even an empty workbook is written when the folder can be made.
        const QString path = showWorkbook(book, "x", "frm", "Export");
        QCOMPARE(!path.isEmpty(), written);
        QCOMPARE(QFileInfo::exists(path), written);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
        QCOMPARE(prompt.asked.last().buttons, core::PromptButtons::Ok);
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::None);
    }
};

// The test runs with a QCoreApplication only, so it needs no display.
QTEST_GUILESS_MAIN(TstWorkbook)
#include "tst_workbook.moc"
