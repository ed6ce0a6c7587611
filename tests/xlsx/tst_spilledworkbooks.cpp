// A workbook past its memory limit keeps the rows it has not used for the longest in its
// temporary file: built so, each kind of workbook the reports make reads the same through the
// model and comes out of the writer the same, part for part, as when it is held in memory
// whole; a workbook whose temporary file cannot be made keeps its rows; rows the file loses
// fail the workbook instead of going missing from it.
#include "core/xlsx/BookData.h"
#include "core/xlsx/FrameSettings.h"
#include "core/xlsx/ListSheet.h"
#include "core/xlsx/PersonSheets.h"
#include "core/xlsx/Workbook.h"
#include "core/xlsx/XlsxReader.h"
#include "core/xlsx/XlsxWriter.h"
#include "core/xlsx/ZipParts.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace core::xlsx;

namespace {

// A list as the list printer writes it: each cell formatted as it is written, the data block
// framed over every row once the rows are done, a row height here and there.
void longList(Workbook& book)
{
    Sheet& s = book.sheet(1);
    writeCaptionRow(s, "목록||번호||이름||날짜||시각||금액||확인", "8||20||12||10||12||6", 6);
    const int rows = 1500;
    for (int i = 1; i <= rows; ++i) {
        const int row = i + 1;
        s.cell(row, 1).setHorizontalAlignment(HAlign::Right).setNumberFormat("0").setValue(i);
        s.cell(row, 2).setHorizontalAlignment(HAlign::Left).setValue(QString("홍길동%1 ").arg(i) + QString("가").repeated(i % 40));
        s.cell(row, 3).setValue(QDate(2024, 1, 1).addDays(i % 366));
        s.cell(row, 4).setNumberFormat("@").setValue(QTime(8, i % 60));
        s.cell(row, 5).setNumberFormat("#,##0").setValue(i * 1500.5);
        s.cell(row, 6).setValue(i % 3 == 0);
        if (i % 100 == 0)
            s.cell(row, 1).setRowHeight(24);
    }
    setDataBlock(s, 2, rows + 1, 6);
    setListPage(s, "목록", periodHeader("2024-01-01", "2024-12-31"));
}

// One sheet per person on a workbook of three default sheets, each framed and given its page
// when the person's rows are done; some keys come out as the same sheet name.
void personSheets(Workbook& book)
{
    PersonSheets persons(book);
    FrameSettings page;
    page.centerHeader = page.leftHeader = page.rightHeader = true;
    page.centerFooter = page.leftFooter = page.rightFooter = true;
    FrameTexts texts{QString(), "총무부", "2024-01-01", "2024-01-31"};
    for (int p = 0; p < 120; ++p) {
        const QString key = p % 10 == 0 ? QString("김/철수%1").arg(p / 20) : QString("사람%1").arg(p);
        Sheet& s = persons.begin(key);
        writeCaptionRow(s, "개인||날짜||출근||퇴근", "20||18||18", 3);
        for (int d = 1; d <= 31; ++d) {
            s.cell(d + 1, 1).setValue(QString("2024-01-%1").arg(d, 2, 10, QChar('0'))).setHorizontalAlignment(HAlign::Center);
            s.cell(d + 1, 2).setValue(QString("08:%1:00").arg((p + d) % 60, 2, 10, QChar('0')));
            if (d % 7)
                s.cell(d + 1, 3).setValue(QString("18:%1:30").arg(d, 2, 10, QChar('0')));
        }
        setDataBlock(s, 2, 32, 3);
        texts.title = key + " 월별근태현황";
        setFramePage(s, page, texts);
    }
}

// Two merged rows per person under a merged title, ruled and filled over the whole block
// once it is written.
void mergedMatrix(Workbook& book)
{
    Sheet& s = book.sheet(1);
    s.range("A1:AF1").merge();
    s.cell(1, 1).setValue("월별근태현황").setFontSize(20).setHorizontalAlignment(HAlign::Center);
    const int persons = 150; // 301 rows: two blocks of the sheet
    for (int p = 0; p < persons; ++p) {
        const int upper = 2 * p + 2;
        QVERIFY(s.range(upper, 1, upper + 1, 1).merge());
        s.cell(upper, 1).setValue(QString("사람%1").arg(p));
        for (int d = 1; d <= 31; ++d) {
            s.cell(upper, d + 1).setNumberFormat("@").setValue(QString("08:%1").arg(d % 60, 2, 10, QChar('0')));
            s.cell(upper + 1, d + 1).setNumberFormat("@").setValue((p + d) % 5 ? QString("18:00") : QString());
        }
    }
    Range block = s.range(2, 1, 2 * persons + 1, 32);
    block.setBorder(Borders::InsideHorizontal, Line::Hair).setBorder(Borders::InsideVertical, Line::Dotted);
    block.setBorder(Borders::EdgeBottom, Line::Thin).setBorder(Borders::EdgeTop, Line::Double);
    s.range(2, 2, 2 * persons + 1, 8).setFill(QColor(255, 255, 204));
    s.range("A:A").setColumnWidth(9.6);
    s.range("B:AF").setColumnWidth(4);
    s.pageSetup().orientation = Orientation::Landscape;
    QVERIFY(s.pageSetup().setScale(70));
}

// Cells changed, emptied, restyled, merged and read after their rows went to the file; a cell
// far below the rest, the longest text a cell takes, and a second sheet written in between.
void goingBack(Workbook& book)
{
    Sheet& s = book.sheet(1);
    Sheet& other = book.sheet(2);
    for (int r = 1; r <= 1000; ++r) {
        s.cell(r, 1 + r % 5).setValue(QString("행 %1").arg(r));
        if (r % 50 == 0)
            other.cell(r / 50, 1).setValue(r);
    }
    s.cell(6, 2).setValue(42);
    s.cell(3, 4).setValue(QString("더 긴 글자 ").repeated(50));
    s.cell(5, 1).setValue(QVariant());
    QVERIFY(s.range("A10:C12").merge());
    s.range("A1:E300").setBold(true);
    s.range("C1:C1000").setBorder(Borders::Left, Line::Thin, QColor(255, 0, 0));
    s.cell(3000, 30).setValue("맨 아래");
    s.cell(2, 2).setValue(QString(kMaxTextLength, QChar(u'가')));
    s.range("B:B").setColumnWidth(30);
    s.range("7:9").setRowHeight(30);
    other.cell(30, 2).setValue(s.value(3, 4));
    other.cell(31, 2).setValue(s.value(6, 2));
    other.range("A1:B31").setBorder(Borders::EdgeRight, Line::Medium);
    book.activate(other);
}

using Build = void (*)(Workbook&);
const Build kBuilds[] = {longList, personSheets, mergedMatrix, goingBack};

QString styleText(const Style& s)
{
    const auto border = [](const Border& b) { return QString("%1/%2").arg(int(b.line)).arg(b.color, 0, 16); };
    return QString("%1 %2 %3%4%5 %6 %7 [%8 %9 %10 %11] %12 %13 %14 %15")
        .arg(s.fontName)
        .arg(s.fontSize)
        .arg(s.bold)
        .arg(s.italic)
        .arg(s.underline)
        .arg(s.fontColor, 0, 16)
        .arg(s.fill, 0, 16)
        .arg(border(s.left), border(s.right), border(s.top), border(s.bottom))
        .arg(int(s.horizontal))
        .arg(int(s.vertical))
        .arg(s.wrap)
        .arg(s.numberFormat);
}

// Everything a workbook holds, a line a cell, read through the model.
QStringList contents(const Workbook& book)
{
    QStringList out{QString("active %1").arg(book.position(book.activeSheet()))};
    for (int p = 1; p <= book.sheetCount(); ++p) {
        const Sheet& s = book.sheet(p);
        out << QString("sheet %1: %2 x %3, %4").arg(s.name()).arg(s.lastRow()).arg(s.lastColumn()).arg(s.selection());
        for (const CellRange& m : s.merges())
            out << "merge " + rangeName(m);
        for (int c = 1; c <= s.lastColumn(); ++c)
            out << QString("width %1 %2").arg(c).arg(s.columnWidth(c));
        const PageSetup& page = s.pageSetup();
        out << QStringList{page.leftHeader, page.centerHeader, page.rightHeader, page.leftFooter, page.centerFooter,
                           page.rightFooter}
                   .join('|');
        out << QString("page %1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(int(page.orientation))
                   .arg(page.scale)
                   .arg(page.titleRow1)
                   .arg(page.titleRow2)
                   .arg(page.titleColumn1)
                   .arg(page.titleColumn2)
                   .arg(rangeName(page.printArea))
                   .arg(page.centerHorizontally)
                   .arg(page.topMargin);
        for (int r = 1; r <= s.lastRow(); ++r) {
            if (s.rowHeight(r) >= 0)
                out << QString("height %1 %2").arg(r).arg(s.rowHeight(r));
            for (int c = 1; c <= s.lastColumn(); ++c) {
                const QVariant v = s.value(r, c);
                const Style style = s.style(r, c);
                if (v.isValid() || style != Style())
                    out << QString("%1 %2 %3: ").arg(cellName(r, c), v.typeName(), v.toString()) + styleText(style);
            }
        }
    }
    return out;
}

// The parts that hold the cells, their formats, the sheets and their names.
QList<QByteArray> cellParts(const QString& path, int sheets)
{
    QStringList names{"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                      "xl/sharedStrings.xml"};
    for (int p = 1; p <= sheets; ++p)
        names << QString("xl/worksheets/sheet%1.xml").arg(p);
    ZipParts zip(path);
    QList<QByteArray> parts;
    for (const QString& name : names)
        parts << name.toUtf8() + ": " + zip.part(name);
    return parts;
}

} // namespace

class TstSpilledWorkbooks : public QObject {
    Q_OBJECT
private slots:
    void spilledWorkbookComesOutTheSame_data()
    {
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("fileMissing"); // the temporary folder is not there
        QTest::newRow("list framed after its rows") << 0 << false;
        QTest::newRow("a sheet per person") << 1 << false;
        QTest::newRow("merged rows") << 2 << false;
        QTest::newRow("rows changed after they went") << 3 << false;
        QTest::newRow("list without room for the file") << 0 << true;
        QTest::newRow("sheets without room for the file") << 1 << true;
    }
    void spilledWorkbookComesOutTheSame()
    {
        QFETCH(int, build);
        QFETCH(bool, fileMissing);
        Workbook held(3);
        kBuilds[build](held);
        Workbook spilled(3);
        spilled.setMemoryLimit(1); // nothing but the block in hand stays in memory
        const QByteArray tempFolder = qgetenv("TMPDIR");
        if (fileMissing)
            qputenv("TMPDIR", QTemporaryDir().path().toUtf8() + "/gone");
        kBuilds[build](spilled);
        qputenv("TMPDIR", tempFolder);
        if (tempFolder.isEmpty())
            qunsetenv("TMPDIR");
        QCOMPARE(held.data()->spilledBytes, 0);
        // The rows went through the file, unless there was none to be made.
        QCOMPARE(spilled.data()->spilledBytes == 0, fileMissing);
        QCOMPARE(spilled.data()->rowsLost, false);

        const QStringList expected = contents(held);
        QCOMPARE(contents(spilled), expected);

        QTemporaryDir dir;
        QString error;
        QVERIFY2(writeXlsx(held, dir.filePath("held.xlsx"), &error), qPrintable(error));
        QVERIFY2(writeXlsx(spilled, dir.filePath("spilled.xlsx"), &error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(cellParts(dir.filePath("spilled.xlsx"), held.sheetCount()),
                 cellParts(dir.filePath("held.xlsx"), held.sheetCount()));
        const auto readHeld = readXlsx(dir.filePath("held.xlsx"));
        const auto readSpilled = readXlsx(dir.filePath("spilled.xlsx"));
        QVERIFY(readHeld && readSpilled);
        QCOMPARE(contents(*readSpilled), contents(*readHeld));
        QCOMPARE(readSpilled->sheetCount(), held.sheetCount());
    }

    // Rows that the temporary file no longer gives back are not written as empty cells: the
    // workbook is not written, and the reason names the file.
    void rowsLostFromTheFileFailTheWorkbook()
    {
        Workbook book;
        book.setMemoryLimit(1);
        for (int r = 1; r <= 600; ++r)
            book.sheet(1).cell(r, 1).setValue(QString("행 %1").arg(r));
        const QString file = book.data()->spillPath();
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(QFile::resize(file, 0));

        QTemporaryDir dir;
        const QString path = dir.filePath("book.xlsx");
        QString error;
        QVERIFY(!writeXlsx(book, path, &error));
        QVERIFY2(error.contains(file), qPrintable(error));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(book.sheet(1).value(1, 1), QVariant());
    }
};

QTEST_GUILESS_MAIN(TstSpilledWorkbooks)
#include "tst_spilledworkbooks.moc"
