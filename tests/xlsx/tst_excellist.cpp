// The Excel list printer: the written workbook read back for the lists that the windows print,
// from the program's own tables with every column.
#include "core/Database.h"
#include "core/ExcelListExport.h"
#include "core/State.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "fixtures/WorkbookChecks.h"

#include <QTest>

using namespace core;
using namespace core::xlsx;

namespace {

// One row for a table: an insert and the values bound to it.
struct Row {
    QString sql;
    QVariantList values;
};

// A program folder whose database holds every table with every column, and the given rows.
class ListHome {
public:
    // Pins the home's clock first, then opens a database holding every table and runs each insert
    // in order; any failed insert stops the whole run with its SQL printed, so a test never runs
    // against half-filled tables.
    explicit ListHome(const QList<Row>& rows = {})
    {
        home.setNow(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
        if (!fixtures::openLocalDatabase(home, core::db::Stage::Current))
            qFatal("the database cannot be made");
        for (const Row& row : rows) {
            if (!fixtures::run(row.sql, row.values))
                qFatal("%s", qPrintable(row.sql));
        }
    }
    // Closes the databases when the list goes away, so each test row opens its own database
    // instead of reusing the previous one.
    ~ListHome() { closeDatabases(); }

    // The workbook that the last export wrote.
    Workbook written()
    {
        // The viewer records the path of every workbook the export shows; the last entry is the
        // one the latest export wrote.
        if (viewer.opened.isEmpty())
            qFatal("no workbook was shown");
        // readXlsx gives back nothing when the file cannot be parsed, which ends the run rather
        // than letting a test compare against an empty book.
        auto book = readXlsx(viewer.opened.last());
        if (!book)
            qFatal("the workbook cannot be read");
        return std::move(*book);
    }

    fixtures::TestHome home;
    // Records every message the export raises; a test with an empty asked list proves the export
    // ran without showing any message.
    fixtures::ScriptedPrompt prompt;
    fixtures::RecordingViewer viewer;
};

// The terminal register and the operator accounts insert without a column list.
Row terminal(const QString& code, const QString& place, int kind, int link, int serialPort, const QString& ip, int ipPort)
{
    // Eight values in table order with no column list; the eighth is always 1 and is not one of
    // the parameters.
    return {"Insert Into 단말기정보 Values (?, ?, ?, ?, ?, ?, ?, ?)", {code, place, kind, link, serialPort, ip, ipPort, 1}};
}
Row operatorAccount(const QString& code, const QString& name, const QString& password, int grade)
{
    return {"Insert Into 사용자코드 Values (?, ?, ?, ?)", {code, name, password, grade}};
}
Row user(const QString& card, const QString& name, const QString& department = " ", const QString& position = " ")
{
    // Department and position default to a single space rather than an empty string.
    return {"Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드) Values (?, ?, ?, ?)",
            {card, name, department, position}};
}

// The terminal register's Excel button.
QString exportTerminals(const QString& orientation = "세로", const QString& title = "단말기관리")
{
    // The first piece of the caption string is the title, and the rest are the column captions; a
    // caption beyond the query columns still gets a column, here E. Each format entry is an
    // alignment letter (C, L, R) followed by a number format. The last string picks the query
    // column for each list column, counting from zero. The function returns the written path, or
    // an empty string when it stops.
    return ExcelListExport({"Select * From 단말기정보 Order By 단말기코드", {}}, 4,
                           title + "||단말기코드||설 치 장 소||단말기종류||통신구분||비         고",
                           "12||25||12||12||30", "C@||L@||C@||C@", orientation, 97, 1, "0||1||2||3");
}

using fixtures::borderSides;

// parseRange on a single cell name gives that cell as row1/col1; an empty cell's invalid QVariant
// comes back as an empty string.
QString text(const Sheet& sheet, const QString& cell)
{
    const CellRange at = parseRange(cell);
    return sheet.value(at.row1, at.col1).toString();
}

} // namespace

class TstExcelList : public QObject {
    Q_OBJECT
private slots:
    // Each row inserts one terminal and checks how kind and link codes print under an edition; the
    // expected kind text for kind 3 differs between QELM and VORAN.
    void terminalKindsAndLinks_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<QString>("extra");
        QTest::newRow("QELM client") << "QELM" << 3 << 1 << "Q800" << "Client" << "127.0.0.1 (5001)";
        QTest::newRow("VORAN server") << "VORAN" << 3 << 2 << "VORAN KX1" << "Server" << "127.0.0.1 (5001)";
        // With link 0 the extra column shows the serial port, not the IP: the port value 3 gives
        // "COM Port : 3".
        QTest::newRow("serial") << "QELM" << 0 << 0 << "TRM-2700S" << "RS-232C" << "COM Port : 3";
        QTest::newRow("TRM-2700E") << "WEX" << 1 << 1 << "TRM-2700E" << "Client" << "127.0.0.1 (5001)";
        QTest::newRow("TRM-2700F") << "WEX" << 2 << 1 << "TRM-2700F" << "Client" << "127.0.0.1 (5001)";
        // Codes with no mapping are printed as the bare numbers, and the extra column stays empty.
        QTest::newRow("unknown codes stay") << "QELM" << 4 << 7 << "4" << "7" << "";
    }
    void terminalKindsAndLinks()
    {
        QFETCH(QString, edition);
        QFETCH(int, kind);
        QFETCH(int, link);
        QFETCH(QString, kindText);
        QFETCH(QString, linkText);
        QFETCH(QString, extra);
        ListHome list({terminal("00001", " 정문  ", kind, link, 3, " 127.0.0.1 ", 5001)});
        G().gEditionName = edition;
        exportTerminals();
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        QCOMPARE(text(s, "A2"), QString("00001"));
        QCOMPARE(text(s, "B2"), QString(" 정문  "));
        QCOMPARE(text(s, "C2"), kindText);
        QCOMPARE(text(s, "D2"), linkText);
        QCOMPARE(text(s, "E2"), extra);
        QVERIFY(list.prompt.asked.isEmpty());
    }

    void terminalListLayout()
    {
        // Rows are inserted in reverse code order, so 00001 landing in row 2 shows that the
        // query's Order By, not the insert order, decides the rows.
        ListHome list({terminal("00002", "후문", 3, 1, 1, "10.0.0.2", 5002), terminal("00001", "정문", 0, 0, 2, "", 0)});
        // The padded company name checks that the footer trims it and doubles its '&', since a
        // single '&' starts a code in header and footer text.
        G().gCompanyName = "  R&D 센터 ";
        const QString path = exportTerminals();
        // The file is written under the Excel folder with the title as its name prefix.
        QVERIFY(path.startsWith(list.home.file("Excel/단말기관리_")));
        const Workbook book = list.written();
        QCOMPARE(book.sheetCount(), 1);
        const Sheet& s = book.sheet(1);

        // Caption row, the extra column included; records in the query's order from row 2.
        QStringList captions;
        for (int c = 1; c <= 5; ++c)
            captions << s.value(1, c).toString();
        QCOMPARE(captions, (QStringList{"단말기코드", "설 치 장 소", "단말기종류", "통신구분", "비         고"}));
        QCOMPARE(text(s, "A2"), QString("00001"));
        QCOMPARE(text(s, "A3"), QString("00002"));
        QCOMPARE(s.lastRow(), 3);
        QCOMPARE(s.lastColumn(), 5);
        const double widths[] = {12, 25, 12, 12, 30};
        for (int c = 1; c <= 5; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1] * 0.8) < 1.0 / 7, qPrintable(QString::number(c)));
        QCOMPARE(s.rowHeight(1), 20.0);

        const Style caption = s.style(1, 3);
        QCOMPARE(caption.fontName, QString("굴림체"));
        QCOMPARE(caption.fontSize, 10.0);
        QVERIFY(caption.bold);
        QCOMPARE(caption.horizontal, HAlign::Center);
        QCOMPARE(caption.vertical, VAlign::Center);
        const Style cell = s.style(2, 2);
        QCOMPARE(cell.fontName, QString("굴림체"));
        QVERIFY(!cell.bold);
        QCOMPARE(cell.horizontal, HAlign::Left);
        QCOMPARE(cell.vertical, VAlign::Center);
        QCOMPARE(cell.numberFormat, QString("@"));
        // Column A follows its "C@" entry and is centred, while column B's "L@" gives the left
        // alignment checked above.
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);

        // The frame: thin outside, hairlines inside, a double line under the captions
        // (L R T B: 0 none, 1 thin, 6 double, 7 hairline).
        QCOMPARE(borderSides(s, "A1"), QString("1 7 1 6"));
        // Inner vertical lines sit on a caption cell's right side but on a data cell's left side,
        // so C1 has no left line of its own.
        QCOMPARE(borderSides(s, "C1"), QString("0 7 1 6"));
        QCOMPARE(borderSides(s, "E1"), QString("0 1 1 6"));
        // Data rows have no top line; the caption row's double bottom already separates them.
        QCOMPARE(borderSides(s, "A2"), QString("1 0 0 7"));
        QCOMPARE(borderSides(s, "C2"), QString("7 0 0 7"));
        QCOMPARE(borderSides(s, "E2"), QString("7 1 0 7"));
        // Only the last data row has a thin bottom line.
        QCOMPARE(borderSides(s, "A3"), QString("1 0 0 1"));
        QCOMPARE(borderSides(s, "E3"), QString("7 1 0 1"));
        // F2 and A4 lie outside the block and keep no borders.
        QCOMPARE(borderSides(s, "F2"), QString("0 0 0 0"));
        QCOMPARE(borderSides(s, "A4"), QString("0 0 0 0"));

        const PageSetup& p = s.pageSetup();
        // The header uses the title piece of the caption string at size 20, bold.
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B단말기관리"));
        QCOMPARE(p.centerFooter, QString("&\"굴림체\"&10페이지 : &P / &N"));
        QCOMPARE(p.leftFooter, QString("&\"굴림체\"&10작업일시 : &D &T"));
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10R&&D 센터"));
        // Row 1 and column 1 are the print titles repeated on every page.
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleRow2, 1);
        QCOMPARE(p.titleColumn1, 1);
        QCOMPARE(p.titleColumn2, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(p.orientation, Orientation::Portrait);
        QCOMPARE(p.scale, 97);
        QCOMPARE(s.selection(), QString("A1"));
    }

    void orientation_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<Orientation>("expected");
        QTest::newRow("세로") << "세로" << Orientation::Portrait;
        QTest::newRow("가로") << "가로" << Orientation::Landscape;
        // The trailing space makes the string differ from "세로", so only the exact word gives
        // portrait; anything else gives landscape.
        QTest::newRow("anything else") << "세로 " << Orientation::Landscape;
    }
    void orientation()
    {
        QFETCH(QString, orientation);
        QFETCH(Orientation, expected);
        ListHome list;
        exportTerminals(orientation);
        QCOMPARE(list.written().sheet(1).pageSetup().orientation, expected);
    }

    void emptyListHasOnlyTheCaptionRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no records") << "Select * From 단말기정보";
        // A query on a table that does not exist fails, yet the export still writes the caption
        // row and raises no message.
        QTest::newRow("the query fails") << "Select * From 없는표";
    }
    void emptyListHasOnlyTheCaptionRow()
    {
        QFETCH(QString, sql);
        ListHome list;
        // Five captions over four data columns, with only four format entries.
        ExcelListExport({sql, {}}, 4, "단말기관리||a||b||c||d||e", "12||25||12||12||30", "C@||L@||C@||C@", "세로", 97,
                        1, "0||1||2||3");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        QCOMPARE(s.lastRow(), 1);
        // The fifth caption is written even when no record follows it.
        QCOMPARE(text(s, "E1"), QString("e"));
        // The caption row keeps its own look.
        QCOMPARE(borderSides(s, "A1"), QString("1 7 1 6"));
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(borderSides(s, "A2"), QString("0 0 0 0"));
        QVERIFY(list.prompt.asked.isEmpty());
    }

    // A title with a trailing space turns off the terminal-code texts: kind 3 and link 1 print as
    // numbers and the extra column stays empty, while the header keeps the space.
    void titleComparesExactly()
    {
        ListHome list({terminal("00001", "정문", 3, 1, 3, "10.0.0.1", 5001)});
        exportTerminals("세로", "단말기관리 ");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        QCOMPARE(text(s, "C2"), QString("3"));
        QCOMPARE(text(s, "D2"), QString("1"));
        QCOMPARE(text(s, "E2"), QString());
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B단말기관리 "));
    }

    void operatorListExportsNoPassword()
    {
        // Grades 0, 1 and 2 have names; 5 has none.
        ListHome list({operatorAccount("admin", "관리자", "Secret#1", 0), operatorAccount("kim", "김철수", "Secret#2", 1),
                       operatorAccount("lee", "이영희", "Secret#3", 2), operatorAccount("old", "박", "Secret#4", 5)});
        // The password is the fourth query column (index 3), but the column list names only
        // indexes 0 to 2, so it never reaches a cell.
        ExcelListExport({"Select 사용자코드, 사용자명, 사용자등급, 비밀번호 From 사용자코드 Order By 사용자코드", {}}, 3,
                        "사용자코드관리||사용자코드||사용자성명||사용자등급||비         고", "15||25||15||33", "C@||L@||C@",
                        "세로", 100, 1, "0||1||2");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        QStringList grades;
        for (int r = 2; r <= 5; ++r)
            grades << text(s, QString("C%1").arg(r));
        // Grade codes are replaced by their names, and an unmapped grade prints as the number.
        QCOMPARE(grades, (QStringList{"관리자", "사용자1", "사용자2", "5"}));
        // Every cell is scanned, captions included, so the password cannot appear in any of them.
        for (int r = 1; r <= s.lastRow(); ++r)
            for (int c = 1; c <= s.lastColumn(); ++c)
                QVERIFY2(!s.value(r, c).toString().contains("Secret"), qPrintable(cellName(r, c)));
        QCOMPARE(s.lastColumn(), 4);
        QCOMPARE(text(s, "D1"), QString("비         고"));
        // The file itself holds no trace of the passwords either.
        QFile f(list.viewer.opened.last());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("Secret"));
    }

    void userListNamesDepartmentsAndPositions()
    {
        // Department 001 has a padded name, 003 has a Null name, and 002 does not exist; the user
        // rows refer to all three.
        ListHome list({{"Insert Into 부서코드 Values (?, ?)", {"001", " 총무부 "}},
                       {"Insert Into 부서코드 Values (?, ?)", {"003", QVariant()}},
                       {"Insert Into 직책코드 Values (?, ?)", {"010", "과장"}}, user("0000ABCD", "홍길동", "001", "010"),
                       user("0000ABCE", "김", "002", "010"), user("0000ABCF", "이", "003", "010")});
        // The Like pattern is bound as a value, which checks that bind values reach the export's
        // query.
        ExcelListExport({"Select 카드번호, 사용자명, 부서코드, 직책코드 From 사용자관리 Where 카드번호 Like ? Order By 카드번호",
                         {"0000%"}},
                        4, "사용자관리||카드번호||사용자명||부     서||직     책", "13||22||25||25", "C@||L@||L@||L@",
                        "가로", 100, 0, "0||1||2||3");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        // A department prints as its code followed by its trimmed name in brackets, and a missing
        // code leaves the brackets empty.
        QCOMPARE(text(s, "C2"), QString("001 [총무부]"));
        QCOMPARE(text(s, "D2"), QString("010 [과장]"));
        QCOMPARE(text(s, "C3"), QString("002 []"));
        // A name that cannot be read (a Null) fails the lookup; the list goes on without it.
        QCOMPARE(text(s, "C4"), QString("003 []"));
        QCOMPARE(text(s, "D4"), QString("010 [과장]"));
        QCOMPARE(s.pageSetup().orientation, Orientation::Landscape);
        QCOMPARE(s.lastColumn(), 4);
    }

    void rosterListNamesTheCard()
    {
        const QString roster = "Insert Into 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) Values (?, ?, ?, ?)";
        // The second roster row's card has no user, and the user's name carries trailing spaces
        // that must not count toward the padding.
        ListHome list({user("0000ABCD", "홍길동  "), {roster, {"0000ABCD", "2024-01-01", "2024-12-31", "주간"}},
                       {roster, {"0000FFFF", "2024-01-01", "2024-12-31", "야간"}}});
        ExcelListExport({"Select * From 근무편성 Order By ID", {}}, 4,
                        "근무편성관리||카드번호||시작일자||종료일자||근무형식||비    고", "32||13||13||13||17",
                        "C@||C@||C@||C@", "세로", 100, 1, "1||2||3||4");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        // The name is padded to 20 bytes of the Korean code page: 홍길동 takes 6.
        QCOMPARE(text(s, "A2"), QString("0000ABCD (홍길동") + QString(14, ' ') + ")");
        // An unknown card still gets all 20 padding spaces between the brackets.
        QCOMPARE(text(s, "A3"), QString("0000FFFF (") + QString(20, ' ') + ")");
        QCOMPARE(text(s, "D3"), QString("야간"));
    }

    void numberFormatsOfTheColumns()
    {
        ListHome list({{"Insert Into 식사코드 (단말기코드, 식사구분, 시작시간, 종료시간, 금액) Values (?, ?, ?, ?, ?)",
                        {"00012", "중식", "11:30:00", "13:30:00", 4500}}});
        // The meal window's list: the table's 식사코드 has its ID first, which the list leaves out.
        ExcelListExport({"Select 단말기코드, 식사구분, 시작시간, 종료시간, 금액 From 식사코드 Order By 단말기코드, 시작시간", {}}, 5,
                        "식사코드관리||단말기코드||식사구분||시작시간||종료시간||금   액||비       고",
                        "12||12||12||12||12||25", "C@||C@||C@||C@||R###,##0", "세로", 100, 1, "0||1||2||3||4");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        // The terminal code stays text, so its leading zeros survive.
        QCOMPARE(s.value(2, 1), QVariant(QString("00012")));
        QCOMPARE(s.value(2, 3), QVariant(QString("11:30:00")));
        // The amount is stored as a number, with its "R###,##0" entry giving the format and right
        // alignment.
        QCOMPARE(s.value(2, 5), QVariant(4500.0));
        QCOMPARE(s.style(2, 5).numberFormat, QString("###,##0"));
        QCOMPARE(s.style(2, 5).horizontal, HAlign::Right);
        QCOMPARE(s.style(2, 1).horizontal, HAlign::Center);
    }

    void longListIsWrittenWhole()
    {
        // More records than a 16-bit counter holds.
        ListHome list;
        const int records = 40000;
        // The recursive query yields the numbers 1 to the bound count, each as an eight-digit hex
        // card and ten times its value; the last, 40000, gives "00009C40" and 400000.
        ExcelListExport({"With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < ?) "
                         "Select printf('%08X', i), i * 10 From n",
                         {records}},
                        2, "긴목록||카드번호||값", "13||10", "C@||R###,##0", "세로", 100, 0, "0||1");
        const Workbook book = list.written();
        const Sheet& s = book.sheet(1);
        // One caption row plus every record: 40001 rows.
        QCOMPARE(s.lastRow(), records + 1);
        QCOMPARE(s.value(records + 1, 1), QVariant(QString("00009C40")));
        QCOMPARE(s.value(records + 1, 2), QVariant(400000.0));
        // The frame reaches the last row: a hairline on the left, thin on the right and thin at
        // the bottom.
        QCOMPARE(borderSides(s, cellName(records + 1, 2)), QString("7 1 0 1"));
    }

    void noExcelFolderStopsBeforeTheQuery()
    {
        ListHome list;
        // A file named Excel takes the place where the export needs its folder.
        list.home.write("Excel", "a file where the folder belongs");
        // The export gives back an empty path, shows one message, and opens nothing in the viewer.
        QVERIFY(exportTerminals().isEmpty());
        QCOMPARE(list.prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
        QCOMPARE(list.prompt.asked.size(), 1);
        QVERIFY(list.viewer.opened.isEmpty());
    }
};

// Runs the slots under a core application without any window system.
QTEST_GUILESS_MAIN(TstExcelList)
#include "tst_excellist.moc"
