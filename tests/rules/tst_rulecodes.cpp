// The code, work-type and holiday editors' logic on a database file: saves with their
// questions, the delete of the row the list shows, generation of recurring holidays, the range
// save of site "00314", the searches and the user list's type-ahead.
#include "RuleTestData.h"

#include "core/Settings.h"
#include "core/State.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "rules/CodeTables.h"
#include "rules/Holidays.h"
#include "rules/UserSeekList.h"

#include <QTest>

using core::PromptAnswer;
using fixtures::ScriptedPrompt;
using rules::Outcome;
using ruletests::rowsOf;

namespace {
const QString kInvalid = QStringLiteral("자료를 저장 할 수 없습니다. 입력된 정보의 내용을 확인바랍니다.");

// Builds seven flags in the order of rules::weekdayCaptions(): flag i is set when the ticked text
// contains the i-th caption anywhere, so the order of captions in the text does not matter and
// "일토" sets the same two flags as "토일".
std::array<bool, 7> dayMask(const QString& ticked)
{
    // The braces value-initialise the array, so every day whose caption is absent stays false.
    std::array<bool, 7> days{};
    for (int i = 0; i < 7; ++i)
        days[size_t(i)] = ticked.contains(rules::weekdayCaptions()[i]);
    return days;
}

// Another operator (a second PC on the server) saves the card's day while this one's question
// is open.
class SavedMeanwhile : public ScriptedPrompt {
public:
    // Answers every question as the scripted base does, but first stores the same card and date
    // when the personal-holiday insert question comes up. The save's lookup has then already run
    // and found no row, so its insert meets a pair that now exists.
    core::PromptAnswer ask(const core::PromptRequest& request) override
    {
        // Only this exact question text triggers the extra insert; any other question passes
        // straight to the scripted answers.
        if (request.text == QStringLiteral("개인휴일 정보를 신규로 등록하시겠습니까?"))
            fixtures::run("INSERT INTO 개인휴일코드 (카드번호, 휴일일자, 휴일내역) VALUES ('0000000A', '2024-07-30', '출장')");
        return ScriptedPrompt::ask(request);
    }
};

// Digits in the text are week numbers counted from 1, so "24" sets indexes 1 and 3; other
// characters are ignored.
std::array<bool, 5> weekMask(const QString& ticked)
{
    std::array<bool, 5> weeks{};
    for (const QChar c : ticked)
        if (c.isDigit())
            weeks[size_t(c.digitValue() - 1)] = true;
    return weeks;
}
} // namespace

// Each slot runs against a fresh, empty database: init opens a new program folder before every
// test function and every data row, and cleanup drops it afterwards.
class TstRuleCodes : public QObject {
    Q_OBJECT

    ruletests::RuleDatabase db_;
    // Binds to the member inside db_. db_ is declared first, so it exists when this binds, and the
    // reference stays valid across open and close because only the folder is recreated.
    fixtures::AttendanceData& data_ = db_.data;

private slots:
    void init()
    {
        QVERIFY(db_.open());
    }
    // RuleDatabase::close shuts the connections before it deletes the folder, so no connection is
    // left on a removed file.
    void cleanup() { db_.close(); }

    // --- Department and position codes ----------------------------------------------------------

    void codeInputIsChecked_data()
    {
        // Every row here must be refused. The codes accepted elsewhere have three characters, so
        // both two and four fail, and a text of blanks counts as empty for either field.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("two characters") << "01" << "x";
        QTest::newRow("four characters") << "0001" << "영업";
        QTest::newRow("name of blanks") << "A01" << "   ";
        QTest::newRow("code of blanks") << "   " << "영업";
    }
    void codeInputIsChecked()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // Recording starts when the prompt is built, so asked holds only what this save showed.
        ScriptedPrompt prompt;
        rules::CodeTable departments(rules::departmentCodes());
        // A refused save shows exactly one Critical box and writes nothing; the last check
        // confirms the table stays empty.
        QCOMPARE(departments.save(code, name).outcome, Outcome::Invalid);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
        QCOMPARE(prompt.lastText(), kInvalid);
        QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
        QCOMPARE(rowsOf("SELECT * FROM 부서코드"), QStringList());
    }

    // Covers the three answers to a save. Yes on a new code inserts, Yes on an existing code
    // updates, and No leaves the row as the previous save left it.
    void codeSaveInsertsChangesAndKeepsNo()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        ScriptedPrompt prompt;
        rules::CodeTable departments(rules::departmentCodes());

        prompt.answer(PromptAnswer::Yes);
        // Padded input shows that both fields are trimmed before they are stored, returned in
        // cells and used as the question's title.
        rules::SavedRow saved = departments.save(" A01 ", " 영업 ");
        QCOMPARE(saved.outcome, Outcome::Inserted);
        QCOMPARE(saved.cells, (QStringList{"A01", "영업"}));
        QCOMPARE(prompt.lastText(), QString("부서코드 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("영업"));
        // With No as the default, pressing Enter on the question declines the save.
        QCOMPARE(prompt.asked.last().defaultAnswer, PromptAnswer::No);

        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(departments.save("001", "O'Neil 부").outcome, Outcome::Updated); // an apostrophe saves
        QCOMPARE(prompt.lastText(), QString("부서코드 정보를 변경 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("O'Neil 부"));

        // Declined: code 001 keeps the name from the second save, as the table check two lines
        // down shows.
        prompt.answer(PromptAnswer::No);
        QCOMPARE(departments.save("001", "생산직").outcome, Outcome::Declined);
        QCOMPARE(rowsOf("SELECT 부서코드, 부서명 FROM 부서코드 ORDER BY 부서코드"), (QStringList{"001|O'Neil 부", "A01|영업"}));

        QList<QStringList> rows;
        // list returns the rows ordered by code, with the same trimmed cells the saves returned.
        QVERIFY(departments.list(&rows));
        QCOMPARE(rows, (QList<QStringList>{{"001", "O'Neil 부"}, {"A01", "영업"}}));
    }

    // The position table has its own question text and storage. The department table stays empty,
    // so the two CodeTable setups do not share rows.
    void positionWindowHasItsOwnTexts()
    {
        ScriptedPrompt prompt;
        rules::CodeTable positions(rules::positionCodes());
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(positions.save("002", "대리").outcome, Outcome::Inserted);
        QCOMPARE(prompt.lastText(), QString("직책코드 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(rowsOf("SELECT 직책코드, 직책명 FROM 직책코드"), QStringList{"002|대리"});
        QCOMPARE(rowsOf("SELECT * FROM 부서코드"), QStringList());
    }

    // remove works from the cells of the list row: the first cell picks the row and the second
    // becomes the question's title.
    void codeDeleteTakesTheListedRow()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직\n002 생산직"));
        ScriptedPrompt prompt;
        rules::CodeTable departments(rules::departmentCodes());
        // No list row: nothing asked, nothing deleted.
        QCOMPARE(departments.remove({}), Outcome::Nothing);
        QVERIFY(prompt.asked.isEmpty());

        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(departments.remove({"001", "사무직"}), Outcome::Deleted);
        QCOMPARE(prompt.lastText(), QString("부서코드 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("사무직"));
        QCOMPARE(rowsOf("SELECT 부서코드 FROM 부서코드"), QStringList{"002"});
    }

    // The trigger aborts every INSERT, so saving the new code fails with a Critical "저장오류" box and
    // the existing row survives. It does not fire on UPDATE, so the later save of existing code
    // 001 still succeeds.
    void aRefusedStatementShowsAStopBoxAndChangesNothing()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직"));
        QVERIFY(ruletests::refuseInserts("부서코드"));
        ScriptedPrompt prompt;
        rules::CodeTable departments(rules::departmentCodes());
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(departments.save("002", "생산직").outcome, Outcome::Failed);
        QCOMPARE(prompt.lastTitle(), QString("저장오류"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(rowsOf("SELECT 부서코드 FROM 부서코드"), QStringList{"001"});
        // The editor works on afterwards.
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(departments.save("001", "관리직").outcome, Outcome::Updated);
    }

    // --- Work types ------------------------------------------------------------------------------

    void workTypeRemarksAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("cell");
        // An empty remark is stored as a single blank, yet the returned cell and the listed row
        // show it empty.
        QTest::newRow("empty remark: one blank") << "" << " " << "";
        // Leading blanks of a remark reach the table unchanged, while the cell is trimmed.
        QTest::newRow("leading blanks kept") << "  야간" << "  야간" << "야간";
    }
    void workTypeRemarksAreStoredAsTyped()
    {
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        QFETCH(QString, cell);
        ScriptedPrompt prompt;
        rules::WorkTypes types;
        prompt.answer(PromptAnswer::Yes);
        // Only the key is trimmed before storing and titling; the remark goes in as typed.
        const rules::SavedRow saved = types.save(" 1교대 ", remark);
        QCOMPARE(saved.outcome, Outcome::Inserted);
        QCOMPARE(prompt.lastTitle(), QString("1교대"));
        QCOMPARE(saved.cells, (QStringList{"1교대", cell}));
        QCOMPARE(rowsOf("SELECT 근무형식, 비고 FROM 근무형식"), QStringList{"1교대|" + stored});
        QList<QStringList> rows;
        QVERIFY(types.list(&rows));
        // list gives back the same trimmed cells the save returned, so the grid shows the same
        // text before and after a reload.
        QCOMPARE(rows, QList<QStringList>{saved.cells});
    }

    // A key of blanks is refused with the same input-check title as the code tables.
    void workTypeKeyOfBlanksIsRefused()
    {
        ScriptedPrompt prompt;
        rules::WorkTypes types;
        QCOMPARE(types.save("   ", "비고").outcome, Outcome::Invalid);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
    }

    void deletingAWorkTypeInUseWarnsAndLeavesItsRows()
    {
        // The work type 주간 is referenced by a time template and by a roster row, so it is in use
        // when it is deleted.
        QVERIFY(data_.workTypes("주간 _\n야간 _"));
        QVERIFY(data_.templates("주간 0 00:00:01 23:59:59 09:00:00 18:00:00"));
        QVERIFY(data_.roster("00000001 2024-01-01 2024-12-31 주간"));
        ScriptedPrompt prompt;
        rules::WorkTypes types;
        // Answers are used in the order asked: Ok for the Information notice, then Yes for the
        // delete question.
        prompt.answer(PromptAnswer::Ok);
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(types.remove({"주간", ""}), Outcome::Deleted);
        QCOMPARE(prompt.asked.size(), 2);
        QCOMPARE(prompt.asked[0].title, QString("자료삭제"));
        QCOMPARE(prompt.asked[0].text, QString("근무형식 자료를 삭제시 근무시간설정, 근무편성 및 근태정산시 문제가 발생 될 수 있습니다."));
        QCOMPARE(prompt.asked[0].icon, core::PromptIcon::Information);
        QCOMPARE(prompt.asked[1].text, QString("근무형식 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.asked[1].title, QString("주간"));
        // Only the work-type row goes; the template and roster rows still name 주간, so nothing is
        // cascaded.
        QCOMPARE(rowsOf("SELECT 근무형식 FROM 근무형식"), QStringList{"야간"});
        QCOMPARE(rowsOf("SELECT 근무형식 FROM 전체근무시간"), QStringList{"주간"});
        QCOMPARE(rowsOf("SELECT 근무형식 FROM 근무편성"), QStringList{"주간"});
    }

    // LoadSettings on an empty database seeds one work type with a one-blank remark and department
    // 001, the same stored form as an empty remark saved by hand.
    void aNewDatabaseHasTheStandardWorkType()
    {
        QVERIFY(core::LoadSettings());
        QCOMPARE(rowsOf("SELECT 근무형식, 비고 FROM 근무형식"), QStringList{"1교대| "});
        QCOMPARE(rowsOf("SELECT 부서코드, 부서명 FROM 부서코드"), QStringList{"001|사무직"});
    }

    // --- Company holidays -----------------------------------------------------------------------

    void generation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each digit is a week number from 1 to 5, turned into flags by weekMask.
        QTest::addColumn<QString>("weeks"); // ticked weeks by number
        QTest::addColumn<QString>("days");  // ticked weekday captions
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("table");

        // The expected rows fit week = (day − 1) / 7 + 1. For example, day 8 gives (8 − 1) / 7 + 1
        // = 2 and day 22 gives 4, so only the second and fourth Saturdays are stored.
        QTest::newRow("second and fourth Saturday")
            << "2024-06-01" << "2024-06-30" << "24" << "토" << ""
            << QStringList{"2024-06-08|둘째주 토요일", "2024-06-22|넷째주 토요일"};
        // Day 31 gives (31 − 1) / 7 + 1 = 5, so the fifth-week flag alone catches it.
        QTest::newRow("day 31 lies in the fifth week")
            << "2024-03-01" << "2024-03-31" << "5" << "일" << "" << QStringList{"2024-03-31|다섯째주 일요일"};
        // All five weeks and both weekend days ticked: February of a leap year yields four
        // Saturdays and four Sundays, eight rows in all.
        QTest::newRow("as opened: every weekend day of a month")
            << "2024-02-01" << "2024-02-29" << "12345" << "일토" << ""
            << QStringList{"2024-02-03|첫째주 토요일", "2024-02-04|첫째주 일요일", "2024-02-10|둘째주 토요일",
                           "2024-02-11|둘째주 일요일", "2024-02-17|셋째주 토요일", "2024-02-18|셋째주 일요일",
                           "2024-02-24|넷째주 토요일", "2024-02-25|넷째주 일요일"};
        // The pre-stored date keeps its own name and is not counted as inserted, so only the 22nd
        // is new.
        QTest::newRow("a stored date keeps its name")
            << "2024-06-01" << "2024-06-30" << "24" << "토" << "2024-06-08 창립기념일"
            << QStringList{"2024-06-08|창립기념일", "2024-06-22|넷째주 토요일"};
        // A start after the end produces no rows, and a blank start box likewise produces none.
        QTest::newRow("start after end: nothing") << "2024-06-30" << "2024-06-01" << "12345" << "일토" << ""
                                                  << QStringList();
        QTest::newRow("empty range box: nothing") << " " << "2024-06-30" << "12345" << "일토" << "" << QStringList();
        // Both ends are inclusive, so a one-day range on a matching day yields that day.
        QTest::newRow("one day") << "2024-06-08" << "2024-06-08" << "2" << "토" << ""
                                 << QStringList{"2024-06-08|둘째주 토요일"};
    }
    void generation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, weeks);
        QFETCH(QString, days);
        QFETCH(QString, stored);
        QFETCH(QStringList, table);
        if (!stored.isEmpty())
            QVERIFY(data_.holidays(stored));
        ScriptedPrompt prompt;
        rules::CompanyHolidays holidays;
        // The return value is the number of rows actually inserted. A date already stored stays
        // untouched, which is why one is subtracted below when a row was stored first.
        const int inserted = holidays.GenerateRecurringHolidays(from, to, dayMask(days), weekMask(weeks));
        QCOMPARE(inserted, int(table.size()) - (stored.isEmpty() ? 0 : 1));
        // Generation runs without any question or message box.
        QVERIFY(prompt.asked.isEmpty()); // the generation asks and shows nothing
        QCOMPARE(rowsOf("SELECT 휴일일자, 휴일내역 FROM 전체휴일코드 ORDER BY 휴일일자"), table);
    }

    void companyHolidaySaveAndDelete()
    {
        QVERIFY(data_.holidays("2024-01-01 신정\n2024-03-01 삼일절"));
        ScriptedPrompt prompt;
        rules::CompanyHolidays holidays;
        // A blank name and a blank date are each refused before any question is asked.
        QCOMPARE(holidays.save("2024-05-05", "  ").outcome, Outcome::Invalid);
        QCOMPARE(holidays.save(" ", "어린이날").outcome, Outcome::Invalid);
        prompt.clear();

        prompt.answer(PromptAnswer::Yes);
        // The name is trimmed before it is stored, and the title joins date and name with "/".
        const rules::SavedRow saved = holidays.save("2024-05-05", " 어린이날 ");
        QCOMPARE(saved.outcome, Outcome::Inserted);
        QCOMPARE(saved.cells, (QStringList{"2024-05-05", "어린이날"}));
        QCOMPARE(prompt.lastText(), QString("전체휴일 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("2024-05-05/어린이날"));

        // The delete takes the row shown, titled with its date.
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(holidays.remove({"2024-01-01", "신정"}), Outcome::Deleted);
        QCOMPARE(prompt.lastText(), QString("전체휴일 정보를 삭제 하시겠습니까?"));
        // The delete question is titled with the date alone, unlike the save's date/name title.
        QCOMPARE(prompt.lastTitle(), QString("2024-01-01"));
        QCOMPARE(rowsOf("SELECT 휴일일자 FROM 전체휴일코드 ORDER BY 휴일일자"), (QStringList{"2024-03-01", "2024-05-05"}));
    }

    // Deleting several rows asks one question that carries the count. No keeps all four rows; Yes
    // deletes the selected ones whatever order they were picked in.
    void selectedHolidaysGoInOneQuestion()
    {
        QVERIFY(data_.holidays("2024-01-01 a\n2024-02-01 b\n2024-03-01 c\n2024-04-01 d"));
        ScriptedPrompt prompt;
        rules::CompanyHolidays holidays;
        const QList<QStringList> selected{{"2024-03-01", "c"}, {"2024-02-01", "b"}, {"2024-01-01", "a"}};
        prompt.answer(PromptAnswer::No);
        QCOMPARE(holidays.removeRows(selected), Outcome::Declined);
        QCOMPARE(prompt.lastText(), QString("3건의 전체휴일 정보를 삭제 하시겠습니까?"));
        // The count appears both in the text and in the title, here 3 for three selected rows.
        QCOMPARE(prompt.lastTitle(), QString("삭제자료 : 3건"));
        QCOMPARE(rowsOf("SELECT 휴일일자 FROM 전체휴일코드").size(), 4);
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(holidays.removeRows(selected), Outcome::Deleted);
        QCOMPARE(rowsOf("SELECT 휴일일자 FROM 전체휴일코드"), QStringList{"2024-04-01"});
    }

    void searchesTakeTheirTextsLiterally_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // A blank box means that field is not searched; the date is matched exactly.
        QTest::newRow("date only") << "2024-05-05" << " " << QStringList{"2024-05-05"};
        // The name is matched as a prefix, and % is taken literally: "50%" finds "50%할인" but not
        // "50원".
        QTest::newRow("name prefix") << " " << "50%" << QStringList{"2024-06-01"};
        // _ is taken literally too: "a_" finds "a_b" and not "axb".
        QTest::newRow("underscore is no wildcard") << " " << "a_" << QStringList{"2024-07-01"};
        QTest::newRow("date and name") << "2024-05-05" << "어린" << QStringList{"2024-05-05"};
        // Both filters must hold: the date matches, but its name does not start with "50", so
        // nothing is found.
        QTest::newRow("date and another name") << "2024-05-05" << "50" << QStringList();
        QTest::newRow("neither: every row") << " " << " "
                                            << QStringList{"2024-05-05", "2024-06-01", "2024-06-02", "2024-07-01", "2024-07-02"};
    }
    void searchesTakeTheirTextsLiterally()
    {
        QFETCH(QString, date);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        QVERIFY(data_.holidays("2024-05-05 어린이날\n2024-06-01 50%할인\n2024-06-02 50원\n2024-07-01 a_b\n2024-07-02 axb"));
        ScriptedPrompt prompt;
        rules::CompanyHolidays holidays;
        QList<QStringList> rows;
        // The first argument true asks for the search, using the date and name boxes.
        QVERIFY(holidays.list(true, date, name, &rows));
        QStringList dates;
        for (const QStringList& r : rows)
            dates << r.value(0);
        QCOMPARE(dates, found);
        // The typed name never appears in the query's SQL text, so it reaches the database only as
        // a bound value; a blank name is checked against a text the SQL never holds.
        QVERIFY(!holidays.listQuery().sql.contains(name.trimmed().isEmpty() ? "@@" : name.trimmed()));
    }

    // --- Personal holidays ----------------------------------------------------------------------

    void rangeSaveAtTheRangeSite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("inserted");
        const QStringList all{"2024-07-29", "2024-07-30", "2024-07-31", "2024-08-01", "2024-08-02"};
        // With nothing stored, all five days of the range are inserted and appended.
        QTest::newRow("five days") << "" << all;
        // A day already stored for the card is skipped: it is left out of appended and keeps its
        // old name.
        QTest::newRow("a stored day keeps its row")
            << "0000000A 2024-07-31 병가" << QStringList{"2024-07-29", "2024-07-30", "2024-08-01", "2024-08-02"};
    }
    void rangeSaveAtTheRangeSite()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, inserted);
        // Every range test sets the global site code before calling save.
        core::G().gSiteCode = "00314";
        QVERIFY(data_.users("0000000A 홍길동"));
        if (!stored.isEmpty())
            QVERIFY(data_.personalHolidays(stored));
        ScriptedPrompt prompt;
        rules::PersonalHolidays holidays;
        prompt.answer(PromptAnswer::Yes);
        // A whole range asks one question, titled "card/from ~ to".
        const rules::SavedRows saved = holidays.save("0000000A", "2024-07-29", "2024-08-02", "휴가");
        QCOMPARE(saved.outcome, Outcome::Inserted);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastText(), QString("개인휴일 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("0000000A/2024-07-29 ~ 2024-08-02"));
        QStringList days;
        for (const QStringList& r : saved.appended) {
            // Each appended row shows the card followed by the user's name in brackets, then the
            // date and the holiday name.
            QCOMPARE(r.value(0), QString("0000000A[홍길동]"));
            QCOMPARE(r.value(2), QString("휴가"));
            days << r.value(1);
        }
        QCOMPARE(days, inserted);
        QStringList table;
        for (const QString& d : QStringList{"2024-07-29", "2024-07-30", "2024-07-31", "2024-08-01", "2024-08-02"})
            table << "0000000A|" + d + "|" + (stored.contains(d) ? "병가" : "휴가");
        QCOMPARE(rowsOf("SELECT 카드번호, 휴일일자, 휴일내역 FROM 개인휴일코드 ORDER BY 휴일일자"), table);
    }

    // An end before the start gets its own error title and text, with no confirmation question,
    // and nothing is stored.
    void rangeSaveRefusesABackwardRange()
    {
        core::G().gSiteCode = "00314";
        ScriptedPrompt prompt;
        rules::PersonalHolidays holidays;
        QCOMPARE(holidays.save("0000000A", "2024-08-02", "2024-07-29", "휴가").outcome, Outcome::Invalid);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), QString("휴일일자 지정 오류"));
        QCOMPARE(prompt.lastText(), QString("지정된 휴일일자를 확인후 다시 저장 작업을 수행하십시오."));
        QCOMPARE(rowsOf("SELECT * FROM 개인휴일코드"), QStringList());
    }

    // When the first day of the range is already stored, the save becomes an update of that one
    // day. Its name changes, the other four days are not inserted, and the title names only that
    // day.
    void rangeSaveOfARegisteredFirstDayRenamesIt()
    {
        core::G().gSiteCode = "00314";
        QVERIFY(data_.personalHolidays("0000000A 2024-07-29 병가"));
        ScriptedPrompt prompt;
        rules::PersonalHolidays holidays;
        prompt.answer(PromptAnswer::Yes);
        const rules::SavedRows saved = holidays.save("0000000A", "2024-07-29", "2024-08-02", "휴가");
        QCOMPARE(saved.outcome, Outcome::Updated);
        QCOMPARE(prompt.lastText(), QString("개인휴일 정보를 변경 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("0000000A/2024-07-29"));
        QCOMPARE(rowsOf("SELECT 휴일일자, 휴일내역 FROM 개인휴일코드"), QStringList{"2024-07-29|휴가"});
    }

    // (카드번호, 휴일일자) is one row: a pair stored by someone else after the lookup is not
    // stored again; the save says it failed and inserts nothing.
    void personalHolidayPairStaysOneRow()
    {
        SavedMeanwhile prompt;
        rules::PersonalHolidays holidays;
        prompt.answer(PromptAnswer::Yes);
        // A blank end date makes this a single-day save. The pair inserted while the question was
        // open makes the insert fail, and the error text is shown.
        QCOMPARE(holidays.save("0000000A", "2024-07-30", " ", "휴가").outcome, Outcome::Failed);
        QCOMPARE(prompt.lastText(), QString("자료를 저장하는 중 오류가 발생되었습니다."));
        QCOMPARE(rowsOf("SELECT 카드번호, 휴일일자, 휴일내역 FROM 개인휴일코드"), QStringList{"0000000A|2024-07-30|출장"});

        // Saved again, the pair is found and its name changed.
        prompt.answer(PromptAnswer::Yes);
        // The second save's lookup now finds the pair, so it asks the change question and updates
        // the name.
        QCOMPARE(holidays.save("0000000A", "2024-07-30", " ", "휴가").outcome, Outcome::Updated);
        QCOMPARE(prompt.lastText(), QString("개인휴일 정보를 변경 하시겠습니까?"));
        QCOMPARE(rowsOf("SELECT 카드번호, 휴일일자, 휴일내역 FROM 개인휴일코드"), QStringList{"0000000A|2024-07-30|휴가"});
    }

    void personalHolidayCards_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("cell");
        // A seven-character card is refused. A card with no user is saved with empty brackets, and
        // a padded card is trimmed before saving.
        QTest::newRow("seven characters") << "1234567" << false << "";
        QTest::newRow("a card without a user") << "0000ZZZZ" << true << "0000ZZZZ[]";
        QTest::newRow("a user's card") << " 0000000A " << true << "0000000A[홍길동]";
    }
    void personalHolidayCards()
    {
        QFETCH(QString, card);
        QFETCH(bool, saved);
        QFETCH(QString, cell);
        QVERIFY(data_.users("0000000A 홍길동"));
        ScriptedPrompt prompt;
        rules::PersonalHolidays holidays;
        prompt.answer(PromptAnswer::Yes);
        const rules::SavedRows result = holidays.save(card, "2024-07-29", " ", "휴가");
        if (!saved) {
            QCOMPARE(result.outcome, Outcome::Invalid);
            QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
            return;
        }
        QCOMPARE(result.outcome, Outcome::Inserted);
        // The title uses the trimmed card, so the padding of " 0000000A " does not show.
        QCOMPARE(prompt.lastTitle(), card.trimmed() + "/2024-07-29");
        QCOMPARE(result.appended, (QList<QStringList>{{cell, "2024-07-29", "휴가"}}));
    }

    void personalHolidayListDeleteAndWorkbook()
    {
        QVERIFY(data_.users("0000000A 홍길동\n0000000B 'A Very Long User Name Indeed'"));
        QVERIFY(data_.personalHolidays("0000000B 2024-07-30 병가\n0000000A 2024-07-30 휴가\n0000ZZZZ 2024-07-29 연차"));
        ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        rules::PersonalHolidays holidays;
        QList<QStringList> rows;
        // The list is ordered by date, then card. The card cell is the card, two blanks, then the
        // user name padded or cut to 20 characters in brackets; the 28-character name is cut to 20
        // and a card without a user gets 20 blanks.
        QVERIFY(holidays.list(false, " ", " ", &rows));
        QCOMPARE(rows, (QList<QStringList>{{"0000ZZZZ  [                    ]", "2024-07-29", "연차"},
                                           {"0000000A  [홍길동              ]", "2024-07-30", "휴가"},
                                           {"0000000B  [A Very Long User Nam]", "2024-07-30", "병가"}}));

        // The workbook reads card, date and name from the list query's columns 1 to 3.
        QVERIFY(!holidays.exportList().isEmpty());
        const auto book = ruletests::lastWorkbook(viewer);
        QVERIFY(book);
        // Sheets, rows and columns start at 1. Row 1 holds the headers and row 2 the first listed
        // row, with the bare card and no name.
        const core::xlsx::Sheet& sheet = book->sheet(1);
        QCOMPARE(sheet.value(1, 1).toString(), QString("카드번호"));
        QCOMPARE(sheet.value(2, 1).toString(), QString("0000ZZZZ"));
        QCOMPARE(sheet.value(2, 2).toString(), QString("2024-07-29"));
        QCOMPARE(sheet.value(2, 3).toString(), QString("연차"));
        QCOMPARE(sheet.value(1, 4).toString(), QString("비       고"));

        prompt.answer(PromptAnswer::Yes);
        // The list row is passed with its padded card cell, yet the title shows the bare card, so
        // remove takes the card from the front of the cell. Only that card-and-date pair is
        // deleted.
        QCOMPARE(holidays.remove(rows[1]), Outcome::Deleted);
        QCOMPARE(prompt.lastText(), QString("개인휴일코드 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("0000000A/2024-07-30"));
        QCOMPARE(rowsOf("SELECT 카드번호 FROM 개인휴일코드 ORDER BY 카드번호"), (QStringList{"0000000B", "0000ZZZZ"}));

        // A search by card prefix and date.
        QVERIFY(holidays.list(true, "0000000", "2024-07-30", &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).left(8), QString("0000000B"));
    }

    void countsAreWrittenWithThousands()
    {
        // Groups of three digits are separated by commas, so 0 and 999 carry no separator.
        QCOMPARE(rules::countText(0), QString("0"));
        QCOMPARE(rules::countText(999), QString("999"));
        QCOMPARE(rules::countText(1234567), QString("1,234,567"));
    }

    // --- User list ------------------------------------------------------------------------------

    void userListTypeAhead()
    {
        QVERIFY(data_.rows("부서코드", "부서코드 부서명\n001 사무직\n002 생산직"));
        QVERIFY(data_.users("00000030 가나 001\n00000010 다라 002\n00000020 마바 001\n00000040 사아 009"));
        rules::UserSeekList users;
        QVERIFY(users.load("frm개인휴일코드"));
        // The user of department 009 is dropped from the list, so three users remain.
        QCOMPARE(users.size(), 3); // the user of department 009 has no department row
        // Right after loading, the list is in card order and the first card is current.
        QCOMPARE(users.currentCard(), QString("00000010"));
        // seek moves to the first card at or after the text: 00000015 lands on 00000020, and an
        // exact match stays put.
        users.seek("00000015");
        QCOMPARE(users.currentCard(), QString("00000020"));
        users.seek("00000020");
        QCOMPARE(users.currentCard(), QString("00000020"));
        users.seek("9");
        QCOMPARE(users.currentCard(), QString("00000030")); // past the last card: the last user

        // A sort by name keeps the current user; a search then goes in that order.
        users.setCurrent(0);
        QCOMPARE(users.currentCard(), QString("00000010"));
        // After sorting by name the cards run 30, 10, 20. The current user stays 00000010 after
        // the sort, and seek then scans this order, so 00000015 stops at 00000030.
        users.sortBy(rules::UserSeekList::Name);
        QCOMPARE(users.users().first().name, QString("가나"));
        QCOMPARE(users.currentCard(), QString("00000010"));
        users.seek("00000015");
        QCOMPARE(users.currentCard(), QString("00000030")); // the first in name order at or after the text

        // Loading one department keeps only its users: two for 001, none for an empty code.
        QVERIFY(users.loadDepartment("frm근무편성", "001"));
        QCOMPARE(users.size(), 2);
        QVERIFY(users.loadDepartment("frm근무편성", ""));
        QCOMPARE(users.size(), 0);
    }
};

QTEST_MAIN(TstRuleCodes)
#include "tst_rulecodes.moc"
