// The meal logic without windows: the meal code editor's list, save, delete and Excel list;
// the meal count over a worked example (what is stored, listed and shown, a second run, a
// failure part-way); the results view's rows and sort.
#include "core/Logs.h"
#include "core/xlsx/XlsxReader.h"
#include "meals/Amounts.h"
#include "meals/MealCodes.h"
#include "meals/MealCounts.h"
#include "meals/MealResults.h"
#include "MealDb.h"

#include <QSqlQuery>
#include <QTest>

using namespace meals;
using core::PromptAnswer;
using core::PromptButtons;
using core::PromptIcon;
using mealtests::MealDb;

namespace {

// What a window would show of a run.
struct RecordingView : MealCountView {
    // Keeps the punch count the run announces; the worked example expects 4, the four punches on
    // terminal M, while the punch on K is not counted.
    void startRun(int punches) override { started = punches; }
    // Each call appends one value and its label together, so the two lists stay the same length
    // and entry i of one pairs with entry i of the other.
    void showProgress(int value, const QString& label) override
    {
        values << value;
        labels << label;
    }
    // Replaces rather than appends, so after a second run on the same view only that run's rows
    // are held.
    void showRows(const QVector<MealCountRow>& rows) override { shown = rows; }

    // Starts at -1 so that a run which never began (as noPunch checks) differs from one that began
    // with zero punches.
    int started = -1;
    QList<int> values;
    QStringList labels;
    QVector<MealCountRow> shown;
};

// The question test shows these two dates rendered as 2024-01-01~2024-01-31 in the prompt text.
const QDate kJan1(2024, 1, 1);
const QDate kJan31(2024, 1, 31);

// Meal terminal M: 중식 11:00-13:00 3500 (ID 1), 간식1 12:30-14:00 1000 (ID 2), 석식 22:00-02:00
// 4000. One card punches at 11:00, 12:45, 13:30 and, when late is set, 23:00 on M, and at 12:00
// on K, a terminal of another use.
void workedExample(bool late = true)
{
    // Usage 0 makes M a meal terminal; K gets usage 1 and a place, and its 12:00 punch stays out
    // of the count although it falls inside 중식's hours.
    QVERIFY(MealDb::terminal("M", 0));
    QVERIFY(MealDb::terminal("K", 1, "정문"));
    // The apostrophe in the name runs through every insert and query, so any text that is not
    // bound or quoted would break the SQL.
    QVERIFY(MealDb::user("0000ABCD", "O'Neil"));
    QVERIFY(MealDb::mealCode("M", "중식", "11:00:00", "13:00:00", 3500));
    QVERIFY(MealDb::mealCode("M", "간식1", "12:30:00", "14:00:00", 1000));
    // 석식 runs past midnight, yet the worked example expects the 23:00 punch to be listed as 식사코드
    // 미등록 and to store no meal.
    QVERIFY(MealDb::mealCode("M", "석식", "22:00:00", "02:00:00", 4000));
    // 11:00 is the first second of 중식, 12:45 lies where 중식 and 간식1 overlap and is expected as 중식,
    // and 13:30 falls in 간식1 only.
    QStringList times{"11:00:00", "12:45:00", "13:30:00"};
    if (late)
        times << "23:00:00";
    for (const QString& t : times)
        QVERIFY(MealDb::punch("2024-01-10", t, "M", "0000ABCD", "O'Neil"));
    // The K punch goes in last, so it has the highest event ID; the expected lists still leave it
    // out.
    QVERIFY(MealDb::punch("2024-01-10", "12:00:00", "K", "0000ABCD", "O'Neil"));
}

// Defaults to January; rows come back in ID order, one string per row with the columns joined by
// '|', as kExampleMeals spells out.
QStringList storedMeals(const QString& from = "2024-01-01", const QString& to = "2024-01-31")
{
    // Binds the dates as parameters, so the Between bounds include both the first and the last
    // day.
    return MealDb::rows("Select 발생일자, 발생시각, 단말기코드, 카드번호, 사용자명, 식사구분, 사용금액 From 식사누적 "
                        "Where 발생일자 Between ? And ? Order By ID",
                        {from, to});
}

// The three meals a January count stores from the worked example: the 23:00 punch has no code and
// the K punch is on a terminal of another use.
const QStringList kExampleMeals{"2024-01-10|11:00:00|M|0000ABCD|O'Neil|중식|3500",
                                "2024-01-10|12:45:00|M|0000ABCD|O'Neil|중식|3500",
                                "2024-01-10|13:30:00|M|0000ABCD|O'Neil|간식1|1000"};

// The amount has no cell of its own; the remark carries the kind followed by the formatted amount,
// or the unmatched text.
QString cells(const MealCountRow& r)
{
    return QStringList{r.number, r.date, r.time, r.card, r.name, r.remark}.join('|');
}

} // namespace

// Each slot runs on a fresh MealDb; the prompt, viewer and home objects it holds record what the
// code under test asked, opened or wrote.
class TstMeals : public QObject {
    Q_OBJECT
private slots:
    // --- Amounts -------------------------------------------------------------------------------

    void amounts_data()
    {
        // formatAmount takes a QVariant, so a null value is one of the cases.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << QVariant(0) << "0";
        QTest::newRow("hundreds") << QVariant(950) << "950";
        QTest::newRow("thousands") << QVariant(3500) << "3,500";
        QTest::newRow("millions") << QVariant(12345678) << "12,345,678";
        // 3499.5 rounds to 3500 before the separators go in, which gives 3,500.
        QTest::newRow("fraction rounds") << QVariant(3499.5) << "3,500";
        QTest::newRow("negative") << QVariant(-4000) << "-4,000";
        // A null variant gives an empty string rather than 0.
        QTest::newRow("empty") << QVariant() << "";
    }
    void amounts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(formatAmount(value), shown);
    }

    // --- Meal code editor ----------------------------------------------------------------------

    void searchIsAPrefix_data()
    {
        // search false ignores the typed text; search true lists only the codes that begin with
        // the trimmed text.
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // The expected order is by code, then kind (조식 before 중식), though the rows are inserted in
        // another order.
        const QStringList all{"00012|조식", "00012|중식", "01A|중식", "1_0|석식", "A%B|간식1"};
        QTest::newRow("no search") << false << "0" << all;
        // Blanks alone trim to nothing and list every code.
        QTest::newRow("empty box lists all") << true << "   " << all;
        QTest::newRow("0") << true << "0" << QStringList{"00012|조식", "00012|중식", "01A|중식"};
        QTest::newRow("blanks around") << true << " 01 " << QStringList{"01A|중식"};
        // % and _ match only themselves, so neither can stand for other letters.
        QTest::newRow("percent is a letter") << true << "%" << QStringList{};
        QTest::newRow("underscore is a letter") << true << "1_" << QStringList{"1_0|석식"};
        QTest::newRow("one letter is not any letter") << true << "_" << QStringList{};
        QTest::newRow("percent inside") << true << "A%" << QStringList{"A%B|간식1"};
        // A quote in the typed text matches no code and must not break the query.
        QTest::newRow("quote") << true << "O'" << QStringList{};
    }
    void searchIsAPrefix()
    {
        QFETCH(bool, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        MealDb db;
        QVERIFY(MealDb::mealCode("A%B", "간식1", "15:00:00", "16:00:00", 1000));
        QVERIFY(MealDb::mealCode("00012", "중식", "11:00:00", "13:00:00", 3500));
        QVERIFY(MealDb::mealCode("00012", "조식", "07:00:00", "09:00:00", 2500));
        QVERIFY(MealDb::mealCode("1_0", "석식", "17:00:00", "19:00:00", 4000));
        QVERIFY(MealDb::mealCode("01A", "중식", "11:00:00", "13:00:00", 3500));
        MealCodeEditor editor;
        QStringList listed;
        for (const MealCodeRow& r : editor.ListMealCodes(search, typed))
            listed << r.code + '|' + r.kind;
        QCOMPARE(listed, codes);
        // The list keeps the query it ran, and that query is the one listQuery builds for the same
        // arguments; the Excel export runs it again.
        QCOMPARE(editor.LastListQuery().sql, MealCodeEditor::listQuery(search, typed).sql);
    }

    // The list trims code, kind and both times, and shows the price with thousands separators.
    void listRowsAreTrimmedAndPriced()
    {
        MealDb db;
        QVERIFY(MealDb::mealCode(" M1 ", " 별식 ", "11:00:00 ", "13:00:00", 12500));
        MealCodeEditor editor;
        const QList<MealCodeRow> rows = editor.ListMealCodes(false, QString());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), (MealCodeRow{"M1", "별식", "11:00:00", "13:00:00", "12,500"}));
        // A kind that is none of the options leaves the options as they are.
        QCOMPARE(MealCodeEditor::fieldsOf(rows.first()).option, -1);
        // The price comes back as a number from the shown "12,500" text.
        QCOMPARE(MealCodeEditor::fieldsOf(rows.first()).price, qint64(12500));
        // Kind names map to option indexes exactly; a blank inside the name gives -1.
        QCOMPARE(MealCodeEditor::optionOf("간식2"), 4);
        QCOMPARE(MealCodeEditor::optionOf("간식 2"), -1);
    }

    // Only usage-0 terminals are listed, ordered by code, with the place trimmed.
    void mealTerminals()
    {
        MealDb db;
        QVERIFY(MealDb::terminal("K01", 1, "정문"));
        MealCodeEditor editor;
        // K01 alone has usage 1, so the list is empty and no meal terminal exists yet.
        QVERIFY(editor.ListMealTerminals().isEmpty());
        QVERIFY(!editor.HasMealTerminal());
        QVERIFY(MealDb::terminal("M02", 0, " 2층 식당 "));
        QVERIFY(MealDb::terminal("M01", 0, "1층 식당"));
        const QList<MealTerminalRow> rows = editor.ListMealTerminals();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).code + '|' + rows.at(0).place, QString("M01|1층 식당"));
        QCOMPARE(rows.at(1).code + '|' + rows.at(1).place, QString("M02|2층 식당"));
        // After the second listing the two meal terminals count.
        QVERIFY(editor.HasMealTerminal());
    }

    // Each refusal shows one Critical prompt and leaves 식사코드 empty.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("mealTerminal");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // A code of blanks trims to nothing and is Invalid before any terminal check.
        QTest::newRow("blank code") << true << "   " << int(MealCodeEditor::Outcome::Invalid) << kNoCodeText << kNoCodeTitle;
        QTest::newRow("no meal terminal") << false << "M01" << int(MealCodeEditor::Outcome::NoTerminal)
                                          << kNoMealTerminalText << kNoMealTerminalTitle;
    }
    void saveRefusals()
    {
        QFETCH(bool, mealTerminal);
        QFETCH(QString, code);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(QString, title);
        MealDb db;
        // Usage 1 makes M01 a terminal of another use, which gives the NoTerminal refusal.
        QVERIFY(MealDb::terminal("M01", mealTerminal ? 0 : 1));
        MealCodeEditor editor;
        // The terminals are listed before the save, as in every save test here.
        editor.ListMealTerminals();
        MealCodeFields f = MealCodeEditor::clearedFields();
        f.code = code;
        // The data column holds the outcome as an int, so the result is cast to compare.
        QCOMPARE(int(editor.SaveMealCode(f)), outcome);
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), text);
        QCOMPARE(db.prompt.lastTitle(), title);
        QCOMPARE(db.prompt.asked.last().icon, PromptIcon::Critical);
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사코드"), 0);
    }

    // An existing pair changes its times and price only and keeps its ID; a new pair is
    // inserted trimmed; an emptied time box stores midnight; the values are bound.
    void saveInsertsOrUpdates()
    {
        MealDb db;
        QVERIFY(MealDb::terminal("M01", 0));
        QVERIFY(MealDb::mealCode("M01", "조식", "07:00:00", "09:00:00", 2500)); // ID 1
        QVERIFY(MealDb::mealCode("M01", "중식", "11:00:00", "13:00:00", 3500)); // ID 2
        MealCodeEditor editor;
        editor.ListMealTerminals();

        MealCodeRow saved;
        db.prompt.answer(PromptAnswer::Yes);
        // " M01 " is trimmed and option 1 is 중식, which finds the ID 2 pair; the prompt title names
        // the pair, and the default answer is No.
        QCOMPARE(editor.SaveMealCode({" M01 ", 1, "11:30:00", "13:30:00", 4000}, &saved), MealCodeEditor::Outcome::Updated);
        QCOMPARE(db.prompt.lastText(), QString("식사코드 정보를 변경 하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), QString("M01 / 중식"));
        QCOMPARE(db.prompt.asked.last().defaultAnswer, PromptAnswer::No);
        QCOMPARE(saved, (MealCodeRow{"M01", "중식", "11:30:00", "13:30:00", "4,000"}));

        db.prompt.answer(PromptAnswer::Yes);
        // Option 3 is 간식1; both " " and "" for the times are stored as 00:00:00, and a price of 0
        // shows as "0".
        QCOMPARE(editor.SaveMealCode({"M'1", 3, " ", "", 0}, &saved), MealCodeEditor::Outcome::Inserted);
        QCOMPARE(db.prompt.lastText(), QString("식사코드 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), QString("M'1 / 간식1"));
        QCOMPARE(saved, (MealCodeRow{"M'1", "간식1", "00:00:00", "00:00:00", "0"}));

        // ID 2 keeps its code and kind with the new times and price; the new pair takes ID 3 with
        // its apostrophe intact.
        QCOMPARE(MealDb::rows("Select ID, 단말기코드, 식사구분, 시작시간, 종료시간, 금액 From 식사코드 Order By ID"),
                 QStringList({"1|M01|조식|07:00:00|09:00:00|2500", "2|M01|중식|11:30:00|13:30:00|4000",
                              "3|M'1|간식1|00:00:00|00:00:00|0"}));

        // No writes nothing.
        db.prompt.answer(PromptAnswer::No);
        // Answering No gives Declined, and the ID 1 row keeps its start time and price.
        QCOMPARE(editor.SaveMealCode({"M01", 0, "06:00:00", "08:00:00", 1}), MealCodeEditor::Outcome::Declined);
        QCOMPARE(MealDb::rows("Select 시작시간, 금액 From 식사코드 Where ID = 1"), QStringList{"07:00:00|2500"});
    }

    // Two stored rows for one pair make the update target ambiguous.
    void saveOfAPairStoredTwiceWritesNothing()
    {
        MealDb db;
        QVERIFY(MealDb::terminal("M01", 0));
        QVERIFY(MealDb::mealCode("M01", "중식", "11:00:00", "13:00:00", 3500));
        QVERIFY(MealDb::mealCode("M01", "중식", "12:00:00", "13:00:00", 3000));
        MealCodeEditor editor;
        editor.ListMealTerminals();
        // Ambiguous comes back before any prompt, and neither row changes.
        QCOMPARE(editor.SaveMealCode({"M01", 1, "10:00:00", "14:00:00", 1}), MealCodeEditor::Outcome::Ambiguous);
        QVERIFY(db.prompt.asked.isEmpty());
        QCOMPARE(MealDb::rows("Select 시작시간 From 식사코드 Order By ID"), QStringList({"11:00:00", "12:00:00"}));
    }

    // The pair the list row shows is deleted, whatever option is selected meanwhile.
    void deleteRemovesThePairShown()
    {
        MealDb db;
        QVERIFY(MealDb::mealCode("M01", "조식", "07:00:00", "09:00:00", 2500));
        QVERIFY(MealDb::mealCode("M01", "중식", "11:00:00", "13:00:00", 3500));
        MealCodeEditor editor;
        db.prompt.answer(PromptAnswer::No);
        // Answering No gives Declined, and both rows remain.
        QCOMPARE(editor.deleteMealCode("M01", "중식"), MealCodeEditor::Outcome::Declined);
        QCOMPARE(db.prompt.lastText(), QString("식사코드 정보를 삭제 하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), QString("M01 / 중식"));
        QCOMPARE(db.prompt.asked.last().defaultAnswer, PromptAnswer::No);
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사코드"), 2);

        db.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(editor.deleteMealCode("M01", "중식"), MealCodeEditor::Outcome::Deleted);
        QCOMPARE(MealDb::rows("Select 식사구분 From 식사코드"), QStringList{"조식"});
        db.prompt.answer(PromptAnswer::Yes);
        // The pair is gone, so even a Yes gives NotFound and nothing else is deleted.
        QCOMPARE(editor.deleteMealCode("M01", "중식"), MealCodeEditor::Outcome::NotFound);
        QCOMPARE(MealDb::rows("Select 식사구분 From 식사코드"), QStringList{"조식"});
    }

    // The Excel button runs the last list query again: rows saved since it was run are in the
    // workbook when they match it.
    void excelListOfTheLastQuery()
    {
        MealDb db;
        QVERIFY(MealDb::mealCode("00012", "중식", "11:30:00", "13:30:00", 4500));
        QVERIFY(MealDb::mealCode("10001", "조식", "07:00:00", "09:00:00", 2500));
        MealCodeEditor editor;
        // The remembered query is the prefix search for "0".
        editor.ListMealCodes(true, "0");
        // Saved after the listing, yet it matches the prefix, so the export includes it.
        QVERIFY(MealDb::mealCode("00011", "석식", "17:00:00", "19:00:00", 5000));
        // One call opens exactly one workbook in the viewer.
        QVERIFY(!editor.exportList().isEmpty());
        QCOMPARE(db.viewer.opened.size(), 1);
        const auto book = core::xlsx::readXlsx(db.viewer.opened.last());
        QVERIFY(book);
        const core::xlsx::Sheet& s = book->sheet(1);
        // Row 1 holds the headers, with spaces inside some of them; data starts at row 2.
        QCOMPARE(s.value(1, 1).toString(), QString("단말기코드"));
        QCOMPARE(s.value(1, 5).toString(), QString("금   액"));
        QCOMPARE(s.value(1, 6).toString(), QString("비       고"));
        // Row order follows the query's sort: 00011 comes before 00012 although it was saved
        // later.
        QCOMPARE(s.value(2, 1).toString(), QString("00011"));
        QCOMPARE(s.value(3, 1).toString(), QString("00012"));
        QCOMPARE(s.value(3, 2).toString(), QString("중식"));
        QCOMPARE(s.value(3, 4).toString(), QString("13:30:00"));
        // The amount is written as the number 4500, not the shown "4,500", and the cell format
        // shows the separators.
        QCOMPARE(s.value(3, 5), QVariant(4500.0));
        QCOMPARE(s.style(3, 5).numberFormat, QString("###,##0"));
        QCOMPARE(s.style(3, 5).horizontal, core::xlsx::HAlign::Right);
        QVERIFY(s.value(3, 6).toString().isEmpty());
        // Row 4 is empty, so 10001 was filtered out.
        QVERIFY(s.value(4, 1).isNull()); // 10001 does not begin with 0
        QCOMPARE(s.pageSetup().orientation, core::xlsx::Orientation::Portrait);
        QCOMPARE(s.pageSetup().scale, 100);
    }

    // --- Meal count ----------------------------------------------------------------------------

    void captionByEdition_data()
    {
        // VORAN and WEX give 식수내역; the two other editions tested give 식수계산.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("caption");
        QTest::newRow("VORAN") << "VORAN" << "식수내역";
        QTest::newRow("WEX") << "WEX" << "식수내역";
        QTest::newRow("QELM") << "QELM" << "식수계산";
        QTest::newRow("Orlev") << "Orlev_Comp" << "식수계산";
    }
    void captionByEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, caption);
        QCOMPARE(MealCounter::caption(edition), caption);
    }

    // The check needs at least one terminal and at least one user; a missing one fails with a
    // Critical prompt.
    void presenceCheck_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("user");
        QTest::newRow("both") << true << true;
        QTest::newRow("no terminal") << false << true;
        QTest::newRow("no user") << true << false;
    }
    void presenceCheck()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, user);
        MealDb db;
        // Usage 1 is enough, so the check does not ask for a meal terminal.
        if (terminal)
            QVERIFY(MealDb::terminal("K01", 1)); // any terminal will do
        if (user)
            QVERIFY(MealDb::user("0000ABCD", "홍길동"));
        QCOMPARE(MealCounter::presenceCheck(), terminal && user);
        if (terminal && user) {
            QVERIFY(db.prompt.asked.isEmpty());
            return;
        }
        QCOMPARE(db.prompt.lastText(), kNoBaseDataText);
        QCOMPARE(db.prompt.lastTitle(), QString("자료확인"));
        QCOMPARE(db.prompt.asked.last().icon, PromptIcon::Critical);
    }

    // monthRange picks whether the period spans a month or one day.
    void period_data()
    {
        QTest::addColumn<bool>("monthRange");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("openStart");
        // The expected end is one month on less a day: 15 Jan gives 14 Feb; opened on 10 Feb the
        // start is 10 Jan.
        QTest::newRow("one month") << true << QDate(2024, 1, 15) << QDate(2024, 2, 14) << QDate(2024, 1, 10);
        // From 31 Jan the expected end is 28 Feb.
        QTest::newRow("into a short month") << true << QDate(2024, 1, 31) << QDate(2024, 2, 28) << QDate(2024, 1, 10);
        // Without monthRange the end equals the start, and the opening start is the day before, as
        // is the default end.
        QTest::newRow("one day") << false << QDate(2024, 1, 15) << QDate(2024, 1, 15) << QDate(2024, 2, 9);
    }
    void period()
    {
        QFETCH(bool, monthRange);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, openStart);
        QCOMPARE(MealCounter::endAfterStartChange(start, monthRange), end);
        QCOMPARE(MealCounter::defaultStart(QDate(2024, 2, 10), monthRange), openStart);
        QCOMPARE(MealCounter::defaultEnd(QDate(2024, 2, 10)), QDate(2024, 2, 9));
    }

    // The prompt object answers Yes once; the second confirm gets the default answer No.
    void question()
    {
        MealDb db;
        db.prompt.answer(PromptAnswer::Yes);
        QVERIFY(MealCounter::confirm(kJan1, kJan31));
        QVERIFY(!MealCounter::confirm(kJan1, kJan31)); // the default is No
        const core::PromptRequest& r = db.prompt.asked.first();
        // The period is written into the question as start~end followed by 일.
        QCOMPARE(r.text, QString("2024-01-01~2024-01-31일 식수자료를 생성하시겠습니까?"));
        QCOMPARE(r.title, QString("식수자료 생성"));
        QCOMPARE(r.buttons, PromptButtons::YesNo);
        QCOMPARE(r.icon, PromptIcon::Question);
        QCOMPARE(r.defaultAnswer, PromptAnswer::No);
    }

    void progressLabels_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("label");
        // The label is value/maximum as a percentage, rounded to the nearest whole number, with "
        // %".
        QTest::newRow("single") << 1 << 1 << "100 %";
        QTest::newRow("1 of 3") << 1 << 3 << "33 %";
        QTest::newRow("2 of 3") << 2 << 3 << "67 %";
        // 1/8 is 12.5 %, and a half rounds up to 13.
        QTest::newRow("half rounds up") << 1 << 8 << "13 %";
        QTest::newRow("small") << 1 << 1000 << "0 %";
        // 99999/100000 is 99.999 %, which rounds to 100.
        QTest::newRow("large") << 99999 << 100000 << "100 %";
    }
    void progressLabels()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QString, label);
        QCOMPARE(MealCounter::progressLabel(value, maximum), label);
    }

    void workedExampleCounts()
    {
        MealDb db;
        workedExample();
        // Meals on 31 Dec and 1 Feb lie outside the period and must survive both runs.
        QVERIFY(MealDb::meal("2023-12-31", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3000));
        QVERIFY(MealDb::meal("2024-02-01", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3000));
        // A January meal that has no punch behind it is deleted when January is counted.
        QVERIFY(MealDb::meal("2024-01-05", "12:00:00", "M", "0000ABCD", "O'Neil", "별식", 9999)); // replaced

        MealCounter counter;
        RecordingView view;
        // ComputeMealCounts asks no question of its own; confirming is a separate call.
        QCOMPARE(counter.ComputeMealCounts(kJan1, kJan31, &view), MealCounter::Outcome::Counted);
        QVERIFY(db.prompt.asked.isEmpty());
        QCOMPARE(storedMeals(), kExampleMeals);
        // mealCount counts only matched punches: 3 of the 4.
        QCOMPARE(counter.mealCount(), 3);

        // Four punches on M, so the progress has four steps, each a quarter.
        QCOMPARE(view.started, 4);
        QCOMPARE(view.values, QList<int>({1, 2, 3, 4}));
        QCOMPARE(view.labels, QStringList({"25 %", "50 %", "75 %", "100 %"}));
        QCOMPARE(view.shown.size(), 4);
        // The remark is the kind, three blanks and the formatted amount; an unmatched punch gets a
        // leading blank before 식사코드 미등록.
        QCOMPARE(cells(view.shown.at(0)), QString("1|2024-01-10|11:00:00|0000ABCD|O'Neil|중식   3,500"));
        QCOMPARE(cells(view.shown.at(1)), QString("2|2024-01-10|12:45:00|0000ABCD|O'Neil|중식   3,500"));
        QCOMPARE(cells(view.shown.at(2)), QString("3|2024-01-10|13:30:00|0000ABCD|O'Neil|간식1   1,000"));
        QCOMPARE(cells(view.shown.at(3)), QString("4|2024-01-10|23:00:00|0000ABCD|O'Neil| 식사코드 미등록"));
        // rows() keeps the same four rows the view was shown.
        QCOMPARE(counter.rows().size(), 4);

        // Again: the same meals, those outside the period untouched.
        QCOMPARE(counter.ComputeMealCounts(kJan1, kJan31, &view), MealCounter::Outcome::Counted);
        // The second run deletes January's meals and stores the same three again, so nothing
        // doubles.
        QCOMPARE(storedMeals(), kExampleMeals);
        QCOMPARE(storedMeals("2023-12-31", "2023-12-31"), QStringList{"2023-12-31|12:00:00|M|0000ABCD|O'Neil|중식|3000"});
        QCOMPARE(storedMeals("2024-02-01", "2024-02-01"), QStringList{"2024-02-01|12:00:00|M|0000ABCD|O'Neil|중식|3000"});
    }

    // Three punches give steps of 33, 67 and 100 %.
    void threePunchesShowThirds()
    {
        MealDb db;
        workedExample(false);
        MealCounter counter;
        RecordingView view;
        QCOMPARE(counter.ComputeMealCounts(kJan1, kJan31, &view), MealCounter::Outcome::Counted);
        QCOMPARE(view.labels, QStringList({"33 %", "67 %", "100 %"}));
    }

    // Cards in order, then dates and times; a card without registration keeps the name the
    // event log holds; a terminal without codes lists its punches unmatched; ends included.
    void orderAndEdges()
    {
        // N is a meal terminal with no meal codes.
        MealDb db;
        QVERIFY(MealDb::terminal("M", 0));
        QVERIFY(MealDb::terminal("N", 0, "별관 식당"));
        QVERIFY(MealDb::mealCode("M", "중식", "11:00:00", "13:00:00", 3500));
        // Inserted in an order that differs from the expected one, so the rows must be sorted by
        // card, then date and time.
        QVERIFY(MealDb::punch("2024-01-02", "13:00:00", "M", "0000BBBB", "방문객"));
        QVERIFY(MealDb::punch("2024-01-01", "13:00:01", "M", "0000AAAA", "김철수"));
        // On N, with no codes, 10:59:59 is unmatched whatever time it has.
        QVERIFY(MealDb::punch("2024-01-01", "10:59:59", "N", "0000AAAA", "김철수"));
        // 11:00:00 is 중식's start and counts; 13:00:01 is a second past its end and does not.
        QVERIFY(MealDb::punch("2024-01-01", "11:00:00", "M", "0000AAAA", "김철수"));
        MealCounter counter;
        // No view is passed; the rows are read from the counter after the run.
        QCOMPARE(counter.ComputeMealCounts(kJan1, kJan31), MealCounter::Outcome::Counted);
        QStringList listed;
        for (const MealCountRow& r : counter.rows())
            listed << cells(r);
        // The 13:00:00 punch of the unregistered card matches, so the end time is included, and
        // the name comes from the punch.
        QCOMPARE(listed, QStringList({"1|2024-01-01|10:59:59|0000AAAA|김철수| 식사코드 미등록",
                                      "2|2024-01-01|11:00:00|0000AAAA|김철수|중식   3,500",
                                      "3|2024-01-01|13:00:01|0000AAAA|김철수| 식사코드 미등록",
                                      "4|2024-01-02|13:00:00|0000BBBB|방문객|중식   3,500"}));
        QCOMPARE(storedMeals(), QStringList({"2024-01-01|11:00:00|M|0000AAAA|김철수|중식|3500",
                                             "2024-01-02|13:00:00|M|0000BBBB|방문객|중식|3500"}));
    }

    void noPunch_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("left");
        // Start after end leaves all three inserted meals.
        QTest::newRow("start after end") << kJan31 << kJan1 << 3;
        // January 11 to 20 has no punch, yet the meals of the 15th and 20th are gone and only the
        // 25th remains, so the period is cleared before the missing punches are reported.
        QTest::newRow("no punch in the period") << QDate(2024, 1, 11) << QDate(2024, 1, 20) << 1;
    }
    void noPunch()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, left);
        MealDb db;
        workedExample();
        QVERIFY(MealDb::meal("2024-01-15", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-25", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3500));
        QVERIFY(MealDb::meal("2024-01-20", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3500));
        MealCounter counter;
        RecordingView view;
        QCOMPARE(counter.ComputeMealCounts(start, end, &view), MealCounter::Outcome::NoPunch);
        QCOMPARE(db.prompt.lastText(), kNoPunchText);
        QCOMPARE(db.prompt.lastTitle(), QString("자료확인"));
        QCOMPARE(db.prompt.asked.last().icon, PromptIcon::Critical);
        // The view is never started, so a window keeps its old list.
        QCOMPARE(view.started, -1); // the list keeps what it showed
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사누적"), left);
    }

    // A period without one of its dates deletes nothing (an empty date would reach back to the
    // first meal).
    void missingDateDoesNothing()
    {
        MealDb db;
        workedExample();
        QVERIFY(MealDb::meal("2023-06-01", "12:00:00", "M", "0000ABCD", "O'Neil", "중식", 3500));
        MealCounter counter;
        // A null start date gives Invalid with the period prompt, and the June meal stays.
        QCOMPARE(counter.ComputeMealCounts(QDate(), kJan31), MealCounter::Outcome::Invalid);
        QCOMPARE(db.prompt.lastText(), kNoPeriodText);
        QCOMPARE(db.prompt.lastTitle(), QString("자료확인"));
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사누적"), 1);
    }

    // An insert that fails part-way leaves the period with exactly the meals it had, and the
    // failure reaches the error log.
    void failureKeepsThePeriod()
    {
        MealDb db;
        workedExample();
        // An existing meal inside the period, which a completed run would delete.
        QVERIFY(MealDb::meal("2024-01-10", "08:00:00", "M", "0000ABCD", "O'Neil", "조식", 2500));
        const QStringList before = MealDb::rows("Select * From 식사누적 Order By ID");
        // The trigger aborts the third insert, the 13:30 간식1 meal, after the deletion and two
        // inserts have run.
        QVERIFY(fixtures::run("Create Trigger 식사누적_fault Before Insert On 식사누적 When NEW.발생시각 = '13:30:00' "
                              "Begin Select RAISE(ABORT, 'injected fault'); End"));
        // The error log of the server mode, here on a file of its own.
        core::G().gDBKind = "SQL";
        // The comm connection is registered under the name the code looks up and points at a file
        // in the test home.
        QSqlDatabase comm = QSqlDatabase::addDatabase("QSQLITE", core::kCommConnection);
        comm.setDatabaseName(db.home.file("comm.db"));
        QVERIFY(comm.open());

        MealCounter counter;
        QCOMPARE(counter.ComputeMealCounts(kJan1, kJan31), MealCounter::Outcome::Failed);
        // Every row is as before, including the 08:00 meal the deletion had removed, so the
        // deletion and the inserts are undone together.
        QCOMPARE(MealDb::rows("Select * From 식사누적 Order By ID"), before);
        QCOMPARE(db.prompt.lastText(), kComputeFailedText);
        QCOMPARE(db.prompt.lastTitle(), QString("식수자료 생성"));
        QCOMPARE(db.prompt.asked.last().icon, PromptIcon::Critical);
        QSqlQuery q(comm);
        // The test expects the error in table ErrLog202402, with the form and function names and
        // the database's message.
        QVERIFY(q.exec("Select FormName, FuncName, ErrMess From ErrLog202402"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + '|' + q.value(1).toString(), QString("frm식수관리|ComputeMealCounts"));
        QVERIFY2(q.value(2).toString().contains("injected fault"), qPrintable(q.value(2).toString()));
        // Exactly one error row is written.
        QVERIFY(!q.next());
    }

    // --- Results view --------------------------------------------------------------------------

    void resultsCaption()
    {
        // Three blanks separate the title from the period.
        QCOMPARE(MealResults::caption(kJan1, kJan31), QString("식수처리결과   2024-01-01 ~ 2024-01-31"));
    }

    void resultsListAndSort()
    {
        MealDb db;
        // IDs follow insertion order; the list sorts by name, then date.
        QVERIFY(MealDb::meal("2024-01-03", "12:00:00", "M", "0000CCCC", "나영", "중식", 3500));    // ID 1
        QVERIFY(MealDb::meal("2024-01-02", "12:00:00", "M", "0000AAAA", "다솜", "중식", 3500));    // ID 2
        QVERIFY(MealDb::meal("2024-01-01", "18:00:00", "N", "0000BBBB", "가람", "석식", 12000));   // ID 3
        QVERIFY(MealDb::meal("2024-01-01", "12:00:00", "M", "0000CCCC", "나영", "간식1", 1000));   // ID 4
        QVERIFY(MealDb::meal("2024-02-01", "12:00:00", "M", "0000AAAA", "다솜", "중식", 3500));    // not in the period
        MealResults results;
        // load keeps only January, so the February meal is out.
        QVERIFY(results.load(kJan1, kJan31));
        QCOMPARE(results.sortColumn(), 3);
        auto ids = [&] {
            QStringList out;
            for (int r = 0; r < results.rows().size(); ++r)
                out << results.text(r, 0);
            return out.join(',');
        };
        // 가람 (3), then 나영's 1 Jan (4) before her 3 Jan (1), then 다솜 (2).
        QCOMPARE(ids(), QString("3,4,1,2")); // by name, then date
        // Column 7 shows the amount with separators and column 6 the kind.
        QCOMPARE(results.text(1, 7), QString("1,000"));
        QCOMPARE(results.text(0, 7), QString("12,000"));
        QCOMPARE(results.text(2, 6), QString("중식"));

        // By card: the meal of ID 1 stays current where it now is.
        QCOMPARE(results.sortBy(2, 1), 3);
        // By card: AAAA (2), BBBB (3), then CCCC's 4 and 1, and sortBy returns row 3, where ID 1
        // now is.
        QCOMPARE(ids(), QString("2,3,4,1"));
        QCOMPARE(results.sortColumn(), 2);
        // The amount sorts as a number; ties stay in the order read.
        QCOMPARE(results.sortBy(7, 3), 3);
        // As numbers 1000 < 3500 = 3500 < 12000; as text "12,000" would come before "3,500". The
        // tie puts 1 before 2 as in the load order, though the previous sort showed 2 first.
        QCOMPARE(ids(), QString("4,1,2,3"));
        // Sorting by the same column again keeps the ascending order.
        QCOMPARE(results.sortBy(7, 3), 3); // the same click sorts the same way
        QCOMPARE(ids(), QString("4,1,2,3"));
        // A meal no longer listed: the last row.
        QCOMPARE(results.sortBy(2, 99), 3);
    }

    void resultsEmpty()
    {
        MealDb db;
        MealResults results;
        QVERIFY(results.load(kJan1, kJan31));
        QVERIFY(results.rows().isEmpty());
        // With no rows, sortBy gives -1.
        QCOMPARE(results.sortBy(0, 1), -1);
    }
};

// Creates the application object that the tests need before running every slot.
QTEST_MAIN(TstMeals)
#include "tst_meals.moc"
