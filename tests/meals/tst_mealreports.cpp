// The meal reports without windows: the report query with its lists and filters, the by-date
// and per-person workbooks read back, and the per-date punch files of site 00263 read back as
// bytes.
#include "core/AnsiTextFile.h"
#include "core/Cp949.h"
#include "core/PunchDayFiles.h"
#include "core/xlsx/ReportStyles.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/WorkbookChecks.h"
#include "meals/MealReport.h"
#include "meals/MealWorkbooks.h"
#include "MealDb.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace meals;
using namespace core::xlsx;
using fixtures::borderSides;
using mealtests::MealDb;

namespace {

const QString kFrom = "2024-01-01";
const QString kTo = "2024-01-31";

bool department(const QString& code, const QString& name)
{
    return fixtures::run("Insert Into 부서코드 (부서코드, 부서명) Values (?, ?)", {code, name});
}

bool staffMember(const QString& card, const QString& name, const QString& dept, const QVariant& email = QVariant())
{
    return fixtures::run("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, EMail) Values (?, ?, ?, ?)",
                         {card, name, dept, email});
}

// Departments 001 총무부 and 002 영업부; 가람 and 다솜 in 001, 나래 in 002, 라온 in 999 (no such
// department).
void staff()
{
    QVERIFY(department("001", "총무부"));
    QVERIFY(department("002", "영업부"));
    QVERIFY(staffMember("0000000A", "가람", "001"));
    QVERIFY(staffMember("0000000B", "나래", "002"));
    QVERIFY(staffMember("0000000C", "다솜", "001"));
    QVERIFY(staffMember("0000000D", "라온", "999"));
}

MealReportChoices choices(const QString& dept = "[모든부서]", const QString& employee = "[전직원]")
{
    return {kFrom, kTo, dept, employee};
}

// The workbook the last report showed, read back.
Workbook shown(const MealDb& db)
{
    if (db.viewer.opened.isEmpty())
        qFatal("no workbook was shown");
    auto book = readXlsx(db.viewer.opened.last());
    if (!book)
        qFatal("the workbook cannot be read");
    return std::move(*book);
}

QString cellsOf(const Sheet& s, int row, int columns)
{
    QStringList cells;
    for (int c = 1; c <= columns; ++c)
        cells << s.value(row, c).toString();
    return cells.join('|');
}

QStringList tabs(const Workbook& book)
{
    QStringList names;
    for (int p = 1; p <= book.sheetCount(); ++p)
        names << book.sheet(p).name();
    return names;
}

// Every name on every sheet of a workbook (column C of the by-date sheet, or the sheet names).
QStringList namesListed(const Workbook& book, int column)
{
    QStringList names;
    for (int p = 1; p <= book.sheetCount(); ++p)
        for (int r = 2; r <= book.sheet(p).lastRow(); ++r)
            names << book.sheet(p).value(r, column).toString();
    return names;
}

// --- Punch files ---------------------------------------------------------------------------

// Meal terminal M (device 3), meal terminal N without settings row, gate K (device 5), and
// meal terminal H (device 100).
void punchTerminals()
{
    QVERIFY(MealDb::terminal("M", 0));
    QVERIFY(MealDb::terminal("N", 0, "별관 식당"));
    QVERIFY(MealDb::terminal("K", 1, "정문"));
    QVERIFY(MealDb::terminal("H", 0, "본관 식당"));
    for (const auto& [code, device] : {std::pair{"M", 3}, std::pair{"K", 5}, std::pair{"H", 100}})
        QVERIFY(fixtures::run("Insert Into 단말기환경 (단말기코드, 기기번호) Values (?, ?)", {code, device}));
}

bool punch(const QString& date, const QString& time, const QString& term, const QString& code, const QString& card)
{
    return fixtures::run("Insert Into 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 카드번호, 사용자명) "
                         "Values (?, ?, ?, ?, ?, '')",
                         {date, time, term, code, card});
}

QByteArray ansiLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += core::toAnsi(l) + "\r\n";
    return bytes;
}

// The files of a folder, by name.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TstMealReports : public QObject {
    Q_OBJECT

private slots:
    // --- The report query and the lists ---------------------------------------------------------

    // The lists as FillDepartmentCombo and FillEmployeeCombo fill them; a name of 25 bytes is cut
    // at 20 (the syllable cut in half there gives a blank) and still selects its card; empty
    // tables give empty lists.
    void lists()
    {
        MealDb db;
        QCOMPARE(MealReport::departmentEntries(), QStringList{});
        QCOMPARE(MealReport::employeeEntries(), QStringList{});
        staff();
        QVERIFY(staffMember("0000000E", "A가나다라마바사아자차카타", "002")); // 25 bytes
        QCOMPARE(MealReport::departmentEntries(), (QStringList{"[모든부서]", "001 : 총무부", "002 : 영업부"}));
        const QStringList employees = MealReport::employeeEntries();
        QCOMPARE(employees.first(), QString("[전직원]"));
        QVERIFY(employees.contains("A가나다라마바사아자  : 0000000E"));

        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000E", "A가나다라마바사아자차카타", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", "가람", "중식", 3500));
        const auto f = choices("[모든부서]", "A가나다라마바사아자  : 0000000E").filter();
        QCOMPARE(f.card, QString("0000000E"));
        const core::ListQuery q = MealReport::mealQuery(kByDate, f);
        QCOMPARE(MealDb::rows("Select 카드번호 From (" + q.sql + ")", q.values), QStringList{"0000000E"});
    }

    // Both filters on their first entries, or on lists left empty, add no condition; the
    // department is the entry's first three characters, the card its last eight; both orders.
    void queryConditions_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("first entries") << "[모든부서]" << "[전직원]" << QVariantList{kFrom, kTo};
        QTest::newRow("first entries with blanks") << " [모든부서] " << "[전직원]  " << QVariantList{kFrom, kTo};
        QTest::newRow("empty lists") << "" << "" << QVariantList{kFrom, kTo};
        QTest::newRow("department") << "002 : 영업부" << "[전직원]" << QVariantList{kFrom, kTo, "002"};
        QTest::newRow("both") << "001 : 총무부" << "나래                 : 0000000B"
                              << QVariantList{kFrom, kTo, "001", "0000000B"};
    }
    void queryConditions()
    {
        QFETCH(QString, dept);
        QFETCH(QString, employee);
        QFETCH(QVariantList, values);
        for (int option : {int(kByDate), int(kPerPerson)}) {
            const core::ListQuery q = MealReport::mealQuery(option, choices(dept, employee).filter());
            QCOMPARE(q.values, values);
            QCOMPARE(int(q.sql.count('?')), int(values.size()));
            QVERIFY(!q.sql.contains('\''));
            QVERIFY(q.sql.endsWith(option == kByDate
                                       ? " Order By 식사누적.발생일자, 식사누적.발생시각, 부서코드.부서코드, 식사누적.사용자명"
                                       : " Order By 식사누적.사용자명, 식사누적.발생일자, 식사누적.발생시각"));
        }
    }

    // A meal of a card missing from 사용자관리 and one of a user whose department is not in 부서코드
    // appear in neither workbook; a department with an employee of another gives an empty report.
    void whoIsListed()
    {
        MealDb db;
        staff();
        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", "가람", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-10", "12:05:00", "M", "0000000D", "라온", "중식", 3500));  // no department
        QVERIFY(MealDb::meal("2024-01-10", "12:10:00", "M", "0000FFFF", "유령", "중식", 3500));  // no user
        QVERIFY(MealDb::meal("2024-02-01", "12:10:00", "M", "0000000A", "가람", "중식", 3500));  // after the period

        QVERIFY(!MealReport::RunMealReport(kByDate, choices()).isEmpty());
        Workbook byDate = shown(db);
        QCOMPARE(namesListed(byDate, 3), (QStringList{"가람", "", ""}));
        QCOMPARE(byDate.sheet(1).value(4, 6).toDouble(), 3500.0);

        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        QCOMPARE(tabs(shown(db)), (QStringList{"Sheet1", "Sheet2", "가람"}));

        // 나래 is in 002, not in 001.
        QVERIFY(!MealReport::RunMealReport(kByDate, choices("001 : 총무부", "나래                 : 0000000B")).isEmpty());
        const Workbook none = shown(db);
        const Sheet& empty = none.sheet(1);
        QCOMPARE(empty.lastRow(), 3);
        QCOMPARE(cellsOf(empty, 2, 6), QString("|||| 이용금액|0"));

        // No option selected: nothing.
        const int before = int(db.viewer.opened.size());
        QVERIFY(MealReport::RunMealReport(-1, choices()).isEmpty());
        QCOMPARE(int(db.viewer.opened.size()), before);
    }

    // --- By date (Excel식수) ----------------------------------------------------------------------

    // D1 with 3500 + 3500 and D2 with 1000: the date on the first row of each, a subtotal row
    // after each date, the total of the period.
    void byDate()
    {
        MealDb db;
        core::G().gCompanyName = "예시상사";
        staff();
        QVERIFY(MealDb::meal("2024-01-11", "15:00:00", "M", "0000000C", "다솜", "간식1", 1000));
        QVERIFY(MealDb::meal("2024-01-10", "12:30:00", "M", "0000000B", "나래", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", "가람", "중식", 3500));
        QVERIFY(!MealReport::RunMealReport(kByDate, choices()).isEmpty());
        QVERIFY(db.prompt.asked.isEmpty());
        const Workbook book = shown(db);
        QCOMPARE(book.sheetCount(), 1);
        const Sheet& s = book.sheet(1);

        QCOMPARE(cellsOf(s, 1, 6), QString("사용일자|부서명|사용자명|사용시각|식사구분|사용금액"));
        QCOMPARE(cellsOf(s, 2, 6), QString("2024-01-10|총무부|가람|12:00:00|중식|3500"));
        QCOMPARE(cellsOf(s, 3, 6), QString("|영업부|나래|12:30:00|중식|3500"));
        QCOMPARE(cellsOf(s, 4, 6), QString("||||2024-01-10 이용금액|7000"));
        QCOMPARE(cellsOf(s, 5, 6), QString("2024-01-11|총무부|다솜|15:00:00|간식1|1000"));
        QCOMPARE(cellsOf(s, 6, 6), QString("||||2024-01-11 이용금액|1000"));
        QCOMPARE(cellsOf(s, 7, 6), QString("||||작업범위내 총 이용금액|8000"));
        QCOMPARE(s.lastRow(), 7);
        QCOMPARE(s.lastColumn(), 6);

        // Alignments and the amount format.
        const HAlign data[] = {HAlign::Center, HAlign::Left, HAlign::Left, HAlign::Center, HAlign::Center, HAlign::Right};
        for (int row : {2, 3, 5}) {
            for (int c = 1; c <= 6; ++c)
                QCOMPARE(s.style(row, c).horizontal, data[c - 1]);
            QCOMPARE(s.style(row, 6).numberFormat, QString("###,##0"));
        }
        for (int row : {4, 6, 7}) {
            QCOMPARE(s.style(row, 5).horizontal, HAlign::Right);
            QCOMPARE(s.style(row, 6).horizontal, HAlign::Right);
            QCOMPARE(s.style(row, 6).numberFormat, QString("###,##0"));
        }
        // Widths × 0.8; the caption row; the data block A2:F7.
        const double widths[] = {12, 13.6, 13.6, 10.4, 10.4, 9.6};
        for (int c = 1; c <= 6; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        QVERIFY(s.style(1, 6).bold);
        QCOMPARE(borderSides(s, "A2"), QString("1 0 0 7"));
        QCOMPARE(borderSides(s, "F7"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A8"), QString("0 0 0 0"));
        QCOMPARE(borderSides(s, "G7"), QString("0 0 0 0"));
        QCOMPARE(s.style(7, 1).fontName, QString("굴림체"));

        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&20&B식 당 이 용 현 황"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31"));
        QCOMPARE(p.leftHeader, QString());
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10예시상사"));
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);
        QCOMPARE(p.orientation, Orientation::Default);
        QCOMPARE(s.selection(), QString("A1"));
    }

    // A date (not the last) whose meals add up to 0 gets no subtotal row; the last date always
    // gets one, also with 0; without rows the subtotal and the total of nothing.
    void byDateSubtotals_data()
    {
        QTest::addColumn<QStringList>("meals"); // date|time|amount
        QTest::addColumn<QStringList>("rows");  // A|E|F of rows 2 ..
        QTest::newRow("zero date first")
            << QStringList{"2024-01-10|12:00:00|0", "2024-01-11|12:00:00|1000"}
            << QStringList{"2024-01-10|중식|0", "2024-01-11|중식|1000", "|2024-01-11 이용금액|1000",
                           "|작업범위내 총 이용금액|1000"};
        QTest::newRow("zero date last")
            << QStringList{"2024-01-10|12:00:00|1000", "2024-01-11|12:00:00|0"}
            << QStringList{"2024-01-10|중식|1000", "|2024-01-10 이용금액|1000", "2024-01-11|중식|0",
                           "|2024-01-11 이용금액|0", "|작업범위내 총 이용금액|1000"};
        QTest::newRow("no rows") << QStringList{}
                                 << QStringList{"| 이용금액|0", "|작업범위내 총 이용금액|0"};
    }
    void byDateSubtotals()
    {
        QFETCH(QStringList, meals);
        QFETCH(QStringList, rows);
        MealDb db;
        staff();
        for (const QString& m : meals) {
            const QStringList f = m.split('|');
            QVERIFY(MealDb::meal(f[0], f[1], "M", "0000000A", "가람", "중식", f[2].toInt()));
        }
        QVERIFY(!MealReport::RunMealReport(kByDate, choices()).isEmpty());
        const Workbook book = shown(db);
        const Sheet& s = book.sheet(1);
        QStringList got;
        for (int r = 2; r <= s.lastRow(); ++r)
            got << s.value(r, 1).toString() + '|' + s.value(r, 5).toString() + '|' + s.value(r, 6).toString();
        QCOMPARE(got, rows);
        // The data block ends with the total row.
        const QString last = "F" + QString::number(rows.size() + 1);
        QCOMPARE(borderSides(s, last), QString("7 1 0 1"));
        QCOMPARE(s.style(rows.size() + 1, 6).horizontal, HAlign::Right);
        QCOMPARE(s.pageSetup().rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31"));
    }

    // --- Per person (Excel식수개인별인쇄) -------------------------------------------------------------

    // The persons take the default sheets from the last to the first, then new sheets in front;
    // the last person's sheet is active; no person leaves the default sheets untouched.
    void perPersonSheets_data()
    {
        QTest::addColumn<int>("persons");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("none") << 0 << QStringList{"Sheet1", "Sheet2", "Sheet3"};
        QTest::newRow("two") << 2 << QStringList{"Sheet1", "P2", "P1"};
        QTest::newRow("four") << 4 << QStringList{"P4", "P3", "P2", "P1"};
    }
    void perPersonSheets()
    {
        QFETCH(int, persons);
        QFETCH(QStringList, tabs);
        MealDb db;
        QVERIFY(department("001", "총무부"));
        for (int p = 1; p <= persons; ++p) {
            const QString card = QStringLiteral("0000000%1").arg(p);
            QVERIFY(staffMember(card, QStringLiteral("P%1").arg(p), "001"));
            QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", card, QStringLiteral("P%1").arg(p), "중식", 3500 * p));
        }
        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        const Workbook book = shown(db);
        QCOMPARE(::tabs(book), tabs);
        if (persons == 0) {
            for (int p = 1; p <= 3; ++p) {
                QCOMPARE(book.sheet(p).lastRow(), 0);
                QCOMPARE(book.sheet(p).pageSetup().centerHeader, QString());
            }
            QCOMPARE(book.activeSheet().name(), QString("Sheet1"));
            return;
        }
        QCOMPARE(book.activeSheet().name(), QStringLiteral("P%1").arg(persons));
        for (int p = 1; p <= persons; ++p) {
            const Sheet& s = book.sheet(book.sheetCount() + 1 - p);
            QCOMPARE(s.name(), QStringLiteral("P%1").arg(p));
            QCOMPARE(cellsOf(s, 2, 5), QStringLiteral("2024-01-10|12:00:00|중식|%1|").arg(3500 * p));
            QCOMPARE(cellsOf(s, 3, 5), QStringLiteral("||작업범위내 총 이용금액|%1|").arg(3500 * p));
            QCOMPARE(s.lastRow(), 3);
        }
    }

    // A person's sheet: captions and widths, the date on the first row of each date (also when the
    // person before ended on that date), the total row right under the last meal, the block and
    // the headers with the person and the department.
    void perPersonSheet()
    {
        MealDb db;
        core::G().gCompanyName = "예시상사";
        staff();
        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", "가람", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-11", "18:00:00", "M", "0000000B", "나래", "석식", 4000));
        QVERIFY(MealDb::meal("2024-01-11", "12:00:00", "M", "0000000B", "나래", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-12", "12:00:00", "M", "0000000B", "나래", "중식", 3500));
        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        Workbook book = shown(db);
        QCOMPARE(::tabs(book), (QStringList{"Sheet1", "나래", "가람"}));
        const Sheet& s = *book.sheet(QString("나래"));
        QCOMPARE(cellsOf(s, 1, 5), QString("방문일자|방문시각|식사구분|사용금액|비    고"));
        QCOMPARE(cellsOf(s, 2, 5), QString("2024-01-11|12:00:00|중식|3500|"));
        QCOMPARE(cellsOf(s, 3, 5), QString("|18:00:00|석식|4000|"));
        QCOMPARE(cellsOf(s, 4, 5), QString("2024-01-12|12:00:00|중식|3500|"));
        QCOMPARE(cellsOf(s, 5, 5), QString("||작업범위내 총 이용금액|11000|"));
        QCOMPARE(s.lastRow(), 5);
        const HAlign data[] = {HAlign::Center, HAlign::Center, HAlign::Center, HAlign::Right, HAlign::Left};
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(s.style(3, c).horizontal, data[c - 1]);
        QCOMPARE(s.style(3, 4).numberFormat, QString("###,##0"));
        QCOMPARE(s.style(5, 3).horizontal, HAlign::Right);
        QCOMPARE(s.style(5, 4).horizontal, HAlign::Right);
        QCOMPARE(s.style(5, 4).numberFormat, QString("###,##0"));
        const double widths[] = {12, 11.2, 12, 12, 23.2};
        for (int c = 1; c <= 5; ++c)
            QVERIFY2(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7, qPrintable(QString::number(s.columnWidth(c))));
        QCOMPARE(s.rowHeight(1), 20.0);
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(borderSides(s, "E5"), QString("7 1 0 1"));
        QCOMPARE(borderSides(s, "A6"), QString("0 0 0 0"));

        const PageSetup& p = s.pageSetup();
        QCOMPARE(p.centerHeader, QString("&\"굴림체\"&18&B나래 식당이용현황"));
        QCOMPARE(p.leftHeader, QString("&\"굴림체\"&8\n부서명 : 영업부"));
        QCOMPARE(p.rightHeader, QString("&\"굴림체\"&8\n작업범위 : 2024-01-01 ~ 2024-01-31"));
        QCOMPARE(p.centerFooter, pageNumberFooter());
        QCOMPARE(p.leftFooter, printTimeFooter());
        QCOMPARE(p.rightFooter, QString("&\"굴림체\"&10예시상사"));
        QCOMPARE(p.titleRow1, 1);
        QCOMPARE(p.titleColumn1, 1);
        QVERIFY(p.centerHorizontally);

        const Sheet& first = *book.sheet(QString("가람"));
        QCOMPARE(cellsOf(first, 2, 5), QString("2024-01-10|12:00:00|중식|3500|"));
        QCOMPARE(first.pageSetup().leftHeader, QString("&\"굴림체\"&8\n부서명 : 총무부"));
    }

    // A person named with 20 Hangul syllables gets the caption row and column repeated on every
    // printed page of their sheet.
    void perPersonSheetOfALongName()
    {
        MealDb db;
        const QString name = "가나다라마바사아자차카타파하거너더러머버";
        QVERIFY(department("001", "총무부"));
        QVERIFY(staffMember("0000000A", name, "001"));
        QVERIFY(MealDb::meal("2024-01-10", "12:00:00", "M", "0000000A", name, "중식", 3500));
        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        Workbook book = shown(db);
        const Sheet* s = book.sheet(name);
        QVERIFY(s);
        const PageSetup& p = s->pageSetup();
        QCOMPARE(QList<int>({p.titleRow1, p.titleRow2, p.titleColumn1, p.titleColumn2}), QList<int>({1, 1, 1, 1}));
    }

    // Names the spreadsheet refuses as sheet names each get a sheet of their own, and no row lands
    // on another person's sheet.
    void refusedSheetNames()
    {
        MealDb db;
        QVERIFY(department("001", "총무부"));
        const QStringList names{"A/B", "A:B", "AB", "[P]", QString(40, 'x')};
        for (int i = 0; i < names.size(); ++i) {
            const QString card = QStringLiteral("0000000%1").arg(i);
            QVERIFY(staffMember(card, names[i], "001"));
            for (int m = 0; m <= i; ++m)
                QVERIFY(MealDb::meal("2024-01-10", QStringLiteral("12:0%1:00").arg(m), "M", card, names[i], "중식", 1000 * (i + 1)));
        }
        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        const Workbook book = shown(db);
        QCOMPARE(book.sheetCount(), names.size());
        QStringList sheetNames = tabs(book);
        sheetNames.removeDuplicates();
        QCOMPARE(sheetNames.size(), names.size());
        // Each sheet holds one person: i + 1 meals of 1000 × (i + 1), its title names that person.
        QStringList titled;
        for (int p = 1; p <= book.sheetCount(); ++p) {
            const Sheet& s = book.sheet(p);
            const QString title = s.pageSetup().centerHeader;
            const int i = int(names.indexOf(title.mid(QString("&\"굴림체\"&18&B").size()).chopped(QString(" 식당이용현황").size())));
            QVERIFY2(i >= 0, qPrintable(title));
            titled << names[i];
            QCOMPARE(s.lastRow(), i + 3);
            for (int r = 2; r <= i + 2; ++r)
                QCOMPARE(s.value(r, 4).toDouble(), 1000.0 * (i + 1));
            QCOMPARE(s.value(i + 3, 4).toDouble(), 1000.0 * (i + 1) * (i + 1));
        }
        titled.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(titled, expected);
    }

    // No 16-bit row counter: 40,000 meals of one person are all written.
    void manyMeals()
    {
        MealDb db;
        QVERIFY(department("001", "총무부"));
        QVERIFY(staffMember("0000000A", "가람", "001"));
        QSqlQuery q(core::mainConn());
        QVERIFY(core::mainConn().transaction());
        q.prepare("Insert Into 식사누적 (발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액) "
                  "Values (?, ?, 'M', '0000000A', '가람', '중식', 100)");
        for (int i = 0; i < 40000; ++i) {
            q.addBindValue(QDate(2024, 1, 1).addDays(i / 2000).toString("yyyy-MM-dd"));
            q.addBindValue(QTime(0, 0).addSecs(i % 2000 * 40).toString("HH:mm:ss"));
            QVERIFY(q.exec());
        }
        QVERIFY(core::mainConn().commit());
        QVERIFY(!MealReport::RunMealReport(kPerPerson, choices()).isEmpty());
        const Workbook book = shown(db);
        const Sheet& s = book.activeSheet();
        QCOMPARE(s.lastRow(), 40002);
        QCOMPARE(s.value(40001, 2).toString(), QString("22:12:40"));
        QCOMPARE(s.value(40002, 4).toDouble(), 4000000.0);
    }

    // --- Punch files of site 00263 ------------------------------------------------------------------

    void punchLine_data()
    {
        QTest::addColumn<QVariant>("device");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QVariant>("email");
        QTest::addColumn<QString>("line"); // "-": none
        QTest::newRow("example") << QVariant(3) << "01" << "2024-01-05" << "12:03:07" << QVariant("12345")
                                 << "03 01 20240105 120307 12345    ";
        QTest::newRow("long e-mail") << QVariant(12) << " 02 " << "2024-01-05" << "12:03:07" << QVariant(" 1234567890 ")
                                     << "12 02 20240105 120307 123456789";
        QTest::newRow("empty e-mail") << QVariant(3) << "01" << "2024-01-05" << "12:03:07" << QVariant("")
                                      << "03 01 20240105 120307          ";
        QTest::newRow("no e-mail") << QVariant(3) << "01" << "2024-01-05" << "12:03:07" << QVariant()
                                   << "03 01 20240105 120307          ";
        QTest::newRow("device 100") << QVariant(100) << "01" << "2024-01-05" << "12:03:07" << QVariant("1")
                                    << "100 01 20240105 120307 1        ";
        QTest::newRow("device 0") << QVariant(0) << "01" << "2024-01-05" << "00:00:00" << QVariant("1")
                                  << "00 01 20240105 000000 1        ";
        QTest::newRow("no device number") << QVariant() << "01" << "2024-01-05" << "12:03:07" << QVariant("1") << "-";
        QTest::newRow("not a date") << QVariant(3) << "01" << "2024-02-30" << "12:03:07" << QVariant("1") << "-";
        QTest::newRow("not a time") << QVariant(3) << "01" << "2024-01-05" << " " << QVariant("1") << "-";
    }
    void punchLine()
    {
        QFETCH(QVariant, device);
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QVariant, email);
        QFETCH(QString, line);
        const std::optional<QString> got = core::punchDayLine(device, code, date, time, email);
        QCOMPARE(got.value_or("-"), line);
    }

    // The example punch gives exactly its 33 bytes; a second export gives the same files.
    void punchFile()
    {
        MealDb db;
        db.home.install("00263");
        core::G().gSiteCode = "00263";
        staff();
        QVERIFY(fixtures::run("Update 사용자관리 Set EMail = '12345' Where 카드번호 = '0000000A'"));
        punchTerminals();
        QVERIFY(punch("2024-01-05", "12:03:07", "M", "01", "0000000A"));
        const QString file = db.home.file("Reader/File1/20240105.DAT");
        const QByteArray expected = "03 01 20240105 120307 12345    \r\n";
        for (int round = 0; round < 2; ++round) {
            const auto result = MealReport::textExport("00263", choices());
            QVERIFY(result);
            QCOMPARE(result->outcome, core::PunchDayFiles::Outcome::Written);
            QCOMPARE(result->files, QStringList{file});
            QCOMPARE(db.home.read("Reader/File1/20240105.DAT"), expected);
            QCOMPARE(expected.size(), 33);
            QCOMPARE(filesIn(db.home.file("Reader/File1")), QStringList{"20240105.DAT"});
        }
        // Nothing is shown after a complete export.
        QVERIFY(db.prompt.asked.isEmpty());
    }

    // Which punches give lines: code "00", a card not in 사용자관리, a terminal of another use and
    // a meal terminal without a settings row give none; a date whose punches are all passed over
    // gets no file and its older file stays; the department and person filters; a punch whose
    // date is no date is passed over.
    void punchSelection()
    {
        MealDb db;
        staff();
        QVERIFY(fixtures::run("Update 사용자관리 Set EMail = ? Where 카드번호 = '0000000A'", {"1234567890"}));
        QVERIFY(fixtures::run("Update 사용자관리 Set EMail = ' 77 ' Where 카드번호 = '0000000B'"));
        punchTerminals();
        QVERIFY(punch("2024-01-05", "12:03:07", "M", "01", "0000000A"));
        QVERIFY(punch("2024-01-05", "11:00:00", "H", "02", "0000000B"));
        QVERIFY(punch("2024-01-05", "12:30:00", "M", "00", "0000000A"));  // code 00
        QVERIFY(punch("2024-01-05", "12:31:00", "M", "01", "0000FFFF"));  // no user
        QVERIFY(punch("2024-01-05", "12:32:00", "K", "01", "0000000A"));  // gate
        QVERIFY(punch("2024-01-05", "12:33:00", "N", "01", "0000000A"));  // no settings row
        QVERIFY(punch("2024-01-06", "12:00:00", "K", "01", "0000000A"));  // the whole date passed over
        QVERIFY(punch("2024-01-07", "12:00:00", "M", "01", "0000000C"));  // 다솜: no e-mail
        QVERIFY(punch("2024-02-01", "12:00:00", "M", "01", "0000000A"));  // after the period
        db.home.write("Reader/File1/20240106.DAT", "older\r\n");

        const auto all = core::TextExport00263(core::punchDayFileQuery(choices().filter()), core::readerFolder("File1"), "T");
        QCOMPARE(all.outcome, core::PunchDayFiles::Outcome::Written);
        QCOMPARE(all.lines, 3);
        QCOMPARE(all.skipped, 3);
        QCOMPARE(filesIn(db.home.file("Reader/File1")), (QStringList{"20240105.DAT", "20240106.DAT", "20240107.DAT"}));
        QCOMPARE(db.home.read("Reader/File1/20240105.DAT"),
                 ansiLines({"100 02 20240105 110000 77       ", "03 01 20240105 120307 123456789"}));
        QCOMPARE(db.home.read("Reader/File1/20240106.DAT"), QByteArray("older\r\n"));
        QCOMPARE(db.home.read("Reader/File1/20240107.DAT"), ansiLines({"03 01 20240107 120000          "}));

        // One department; one person.
        QDir(db.home.file("Reader/File1")).removeRecursively();
        QCOMPARE(core::TextExport00263(core::punchDayFileQuery(choices("002 : 영업부").filter()), core::readerFolder("File1"), "T").lines, 1);
        QCOMPARE(filesIn(db.home.file("Reader/File1")), QStringList{"20240105.DAT"});
        QDir(db.home.file("Reader/File1")).removeRecursively();
        QCOMPARE(core::TextExport00263(core::punchDayFileQuery(choices("[모든부서]", "다솜                 : 0000000C").filter()),
                                       core::readerFolder("File1"), "T")
                     .lines,
                 1);
        QCOMPARE(filesIn(db.home.file("Reader/File1")), QStringList{"20240107.DAT"});

        // A date that is no date names no file; the punch is passed over.
        QDir(db.home.file("Reader/File1")).removeRecursively();
        QVERIFY(fixtures::run("Delete From 신호누적"));
        QVERIFY(punch("2024-01-3", "12:00:00", "M", "01", "0000000A"));
        const auto odd = core::TextExport00263(core::punchDayFileQuery(choices().filter()),
                                               core::readerFolder("File1"), "T");
        QCOMPARE(odd.outcome, core::PunchDayFiles::Outcome::Written);
        QCOMPARE(odd.lines, 0);
        QCOMPARE(odd.skipped, 1);
        QVERIFY(!db.home.exists("Reader/File1"));
        QVERIFY(db.prompt.asked.isEmpty());
    }

    // No punch: the message and no file touched.
    void noPunch()
    {
        MealDb db;
        staff();
        punchTerminals();
        QVERIFY(punch("2024-01-05", "12:03:07", "M", "00", "0000000A"));
        db.home.write("Reader/File1/20240105.DAT", "older\r\n");
        const auto result = MealReport::textExport("00263", choices());
        QVERIFY(result);
        QCOMPARE(result->outcome, core::PunchDayFiles::Outcome::NoRows);
        QCOMPARE(db.prompt.lastText(), QString("자료가 존재하지 않습니다. 확인하십시오."));
        QCOMPARE(db.prompt.lastTitle(), QString("입력범위 확인"));
        QCOMPARE(db.prompt.asked.last().icon, core::PromptIcon::Information);
        QCOMPARE(filesIn(db.home.file("Reader/File1")), QStringList{"20240105.DAT"});
        QCOMPARE(db.home.read("Reader/File1/20240105.DAT"), QByteArray("older\r\n"));
    }

    // Outside site 00263 the text export does nothing.
    void otherSite()
    {
        MealDb db;
        staff();
        punchTerminals();
        QVERIFY(punch("2024-01-05", "12:03:07", "M", "01", "0000000A"));
        QVERIFY(!MealReport::textExport("00000", choices()));
        QVERIFY(!MealReport::textExport("", choices()));
        QVERIFY(!db.home.exists("Reader"));
        QVERIFY(db.prompt.asked.isEmpty());
    }

    // A file that cannot be written stops the export at once: the error log and a message naming
    // the file; no half file is left and the files of the dates before stay complete.
    void fileFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("the day's name taken by a folder") << "folder";
        QTest::newRow("the folder's name taken by a file") << "file";
    }
    void fileFailure()
    {
        QFETCH(QString, fault);
        MealDb db;
        staff();
        punchTerminals();
        QVERIFY(punch("2024-01-05", "12:03:07", "M", "01", "0000000A"));
        QVERIFY(punch("2024-01-06", "12:03:07", "M", "01", "0000000A"));
        QVERIFY(punch("2024-01-07", "12:03:07", "M", "01", "0000000A"));
        // The server mode's error log, here on a file of its own in a folder anyone may write.
        QTemporaryDir logs;
        QVERIFY(QFile::setPermissions(logs.path(), QFileDevice::Permissions(0x7777)));
        core::G().gDBKind = "SQL";
        QSqlDatabase comm = QSqlDatabase::addDatabase("QSQLITE", core::kCommConnection);
        comm.setDatabaseName(logs.filePath("comm.db"));
        QVERIFY(comm.open());
        QVERIFY(QSqlQuery(comm).exec("Create Table Probe (A Integer)"));
        QVERIFY(QFile::setPermissions(logs.filePath("comm.db"), QFileDevice::Permissions(0x6666)));

        const QString folder = db.home.file("Reader/File1");
        QString failing;
        QStringList left; // the folder's files afterwards
        bool dropped = false;
        if (fault == "read-only") {
            QVERIFY(QDir().mkpath(folder));
            db.home.write("Reader/File1/20240105.DAT", "older\r\n");
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
            // An administrator writes anywhere: the export then runs with the file rights of nobody,
            // who may pass through the program folder.
            if (::geteuid() == 0) {
                QVERIFY(QFile::setPermissions(db.home.path(), QFileDevice::Permissions(0x7711)));
                ::setfsuid(65534);
                dropped = int(::setfsuid(-1)) == 65534;
                QVERIFY(dropped);
            }
            failing = folder + "/20240105.DAT";
            left = {"20240105.DAT"};
        } else if (fault == "folder") {
            QVERIFY(QDir().mkpath(folder + "/20240106.DAT"));
            failing = folder + "/20240106.DAT";
            left = {"20240105.DAT"};
        } else {
            db.home.write("Reader/File1", "a file");
            failing = folder;
        }
        const auto result = MealReport::textExport("00263", choices());
        if (dropped)
            ::setfsuid(0);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(result);
        QCOMPARE(result->outcome, core::PunchDayFiles::Outcome::Failed);
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), core::exportFileFailedText(failing));
        QVERIFY(db.prompt.lastText().contains(failing));
        QCOMPARE(db.prompt.lastTitle(), QString("파일확인"));
        QCOMPARE(db.prompt.asked.last().icon, core::PromptIcon::Critical);

        QSqlQuery q(comm);
        QVERIFY(q.exec("Select FormName, FuncName, ErrMess From ErrLog202402"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + '|' + q.value(1).toString(), QString("frm보고서식수|TextExport00263"));
        QVERIFY2(q.value(2).toString().contains(failing), qPrintable(q.value(2).toString()));
        QVERIFY(!q.next());

        if (fault == "file")
            return;
        // Nothing half written: the dates before the failure complete, nothing after it, no
        // temporary file.
        QCOMPARE(filesIn(folder), left);
        if (fault == "read-only") {
            QCOMPARE(db.home.read("Reader/File1/20240105.DAT"), QByteArray("older\r\n"));
        } else {
            QCOMPARE(db.home.read("Reader/File1/20240105.DAT"), ansiLines({"03 01 20240105 120307          "}));
            QCOMPARE(result->files, QStringList{folder + "/20240105.DAT"});
        }
    }

    // The file writer alone: CP949 and CR LF; an older file stays until the new one is complete.
    void ansiTextFile()
    {
        fixtures::TestHome home;
        home.write("out.txt", "old\r\n");
        {
            core::AnsiTextFile file(home.file("out.txt"));
            QVERIFY(file.open());
            QVERIFY(file.writeLine("가나 1"));
            QCOMPARE(home.read("out.txt"), QByteArray("old\r\n"));
            // Not committed: nothing of it is left.
        }
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{"out.txt"});
        QCOMPARE(home.read("out.txt"), QByteArray("old\r\n"));
        core::AnsiTextFile file(home.file("out.txt"));
        QVERIFY(file.open());
        QVERIFY(file.writeLine("가나 1"));
        QVERIFY(file.commit());
        QCOMPARE(home.read("out.txt"), core::toAnsi("가나 1") + "\r\n");
        QCOMPARE(home.read("out.txt").size(), 8);
    }
};

QTEST_MAIN(TstMealReports)
#include "tst_mealreports.moc"
