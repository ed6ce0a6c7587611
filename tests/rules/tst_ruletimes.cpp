// The time templates and the roster on a database file: the default attendance window, the
// overtime switch rule, template saves by key, the editor's workbook, roster registrations per
// card, department and marked users, and what the attendance lookup reads of the roster.
#include "RuleTestData.h"

#include "core/State.h"
#include "core/attendance/RuleLookup.h"
#include "core/xlsx/ReportStyles.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "rules/Roster.h"
#include "rules/TimeTemplates.h"

#include <QTest>

using core::PromptAnswer;
using fixtures::ScriptedPrompt;
using rules::Outcome;
using ruletests::rowsOf;

namespace {
// Fills every field of a template with a set time, so each test varies only the work type and the
// day kind. The 06:00:00 to 05:59:59 window crosses midnight, and both repeat flags are numbers
// that the list later turns into labels.
rules::WorkRule dayShift(const QString& type, int dayKind)
{
    rules::WorkRule t;
    t.workType = type;
    t.dayKind = dayKind;
    t.windowStart = "06:00:00";
    t.windowEnd = "05:59:59";
    t.shiftStart = "09:00:00";
    t.shiftEnd = "18:00:00";
    t.overtime1Start = "18:30:00";
    t.overtime2Start = "22:00:00";
    t.overtime1Cap = "02:00:00";
    t.overtime2Cap = "01:30:00";
    t.checkInRepeat = 0;
    t.checkOutRepeat = 1;
    t.earlyStart = "08:00:00";
    t.earlyCap = "00:30:00";
    t.lunch = "01:00:00";
    return t;
}

// The columns are listed in the order dayShift sets the fields, so one SELECT through rowsOf gives
// a single pipe-joined line that can be compared with a WorkRule value by value.
const QString kTemplateColumns = QStringLiteral(
    "근무형식, 평일구분, 근태시작, 근태종료, 출근시각, 퇴근시각, 야근1시작, 야근2시작, 야근1시간_확장, 야근2시간_확장, "
    "출근중복, 퇴근중복, 조출시작, 조출시간, 점심시간");
} // namespace

// init opens db_ before each test function and cleanup closes it after; every test seeds its own
// rows through data_.
class TstRuleTimes : public QObject {
    Q_OBJECT

    ruletests::RuleDatabase db_;
    // This reference binds to db_.data in its member initialiser. It must stay declared after db_,
    // because members are initialised in declaration order and an earlier one would bind to an
    // unconstructed object.
    fixtures::AttendanceData& data_ = db_.data;

private slots:
    void init()
    {
        QVERIFY(db_.open());
    }
    void cleanup() { db_.close(); }

    // --- Default window and the overtime switches ------------------------------------------------

    void defaultWindow_data()
    {
        // In the first edition's rows, any start from 06:00:00 through 10:00:00 gives the whole
        // day, 00:00:01 to 23:59:59. Outside that range the window opens three hours before the
        // start and closes one second before it opens, so 10:00:01 opens at 07:00:01 and closes at
        // 07:00:00.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("closes");
        QTest::newRow("06:00:00") << "VORAN" << "06:00:00" << "00:00:01" << "23:59:59";
        QTest::newRow("08:30:00") << "VORAN" << "08:30:00" << "00:00:01" << "23:59:59";
        QTest::newRow("10:00:00") << "VORAN" << "10:00:00" << "00:00:01" << "23:59:59";
        // 05:59:59 lies one second below the whole-day range, so it already takes the three-hour
        // rule: 02:59:59 and 02:59:58.
        QTest::newRow("05:59:59") << "VORAN" << "05:59:59" << "02:59:59" << "02:59:58";
        QTest::newRow("10:00:01") << "VORAN" << "10:00:01" << "07:00:01" << "07:00:00";
        QTest::newRow("14:00:00") << "WEX" << "14:00:00" << "11:00:00" << "10:59:59";
        // Three hours before 01:30:00 falls on the previous day, so the opening wraps to 22:30:00.
        QTest::newRow("01:30:00 wraps") << "VORAN" << "01:30:00" << "22:30:00" << "22:29:59";
        // The other editions take the three-hour rule even for starts that the first edition
        // covers with the whole day: 08:00:00 gives 05:00:00 and 08:30:00 gives 05:30:00.
        QTest::newRow("QELM 08:00:00") << "QELM" << "08:00:00" << "05:00:00" << "04:59:59";
        QTest::newRow("Orlev_Comp 08:30:00") << "Orlev_Comp" << "08:30:00" << "05:30:00" << "05:29:59";
    }
    void defaultWindow()
    {
        QFETCH(QString, edition);
        QFETCH(QString, start);
        QFETCH(QString, opens);
        QFETCH(QString, closes);
        // The extra parentheses keep the comma in the brace initialiser from splitting the
        // QCOMPARE macro arguments.
        QCOMPARE(rules::defaultAttendanceWindow(start, edition), (rules::AttendanceWindow{opens, closes}));
    }

    void enteredStartFillsOnlyAnUnsetWindow()
    {
        // A start entered while both window ends are 00:00:00 yields the default window for that
        // start and edition; here 08:30:00 falls in the whole-day range.
        const auto filled = rules::windowForShiftStart("08:30:00", "00:00:00", "00:00:00", "VORAN");
        QVERIFY(filled);
        QCOMPARE(*filled, (rules::AttendanceWindow{"00:00:01", "23:59:59"}));
        QVERIFY(rules::windowForShiftStart("14:00:00", "06:00:00", "00:00:00", "VORAN")); // one end unset
        // A window with both ends set is not replaced, and a start of 00:00:00 counts as no start,
        // so both calls return an empty result.
        QVERIFY(!rules::windowForShiftStart("14:00:00", "00:00:01", "23:59:59", "VORAN"));
        QVERIFY(!rules::windowForShiftStart("00:00:00", "00:00:00", "00:00:00", "VORAN"));
    }

    void overtimeBlockTwoNeedsBlockOne()
    {
        // The scripted prompt records each question shown while it exists, with its text, title
        // and icon, so the tests check the messages without a dialog.
        ScriptedPrompt prompt;
        // With the first argument false, the block-1 start is not looked at. With it true, a set
        // start passes. Neither case shows anything.
        QVERIFY(rules::overtimeSwitchesAllowed(false, "00:00:00"));
        QVERIFY(rules::overtimeSwitchesAllowed(true, "18:30:00"));
        QVERIFY(prompt.asked.isEmpty());
        // Turning block 2 on while block 1's start is 00:00:00 is refused and reported once, with
        // a critical icon.
        QVERIFY(!rules::overtimeSwitchesAllowed(true, "00:00:00"));
        QCOMPARE(prompt.lastTitle(), QString("연장시간 오류"));
        QCOMPARE(prompt.lastText(), QString("연장1 시간을 미설정시 연장2 관련 사항을 설정 할 수 없습니다."));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
    }

    // --- Templates -------------------------------------------------------------------------------

    void templateSaveInsertsThenChanges()
    {
        // Two work types are seeded. save refuses a type missing from the list that loadWorkTypes
        // reads, so that call comes first.
        QVERIFY(data_.workTypes("1교대 _\n야간 _"));
        ScriptedPrompt prompt;
        rules::TimeTemplates templates;
        QVERIFY(templates.loadWorkTypes());
        QCOMPARE(templates.workTypes(), (QStringList{"1교대", "야간"}));

        rules::WorkRule t = dayShift("1교대", 1);
        t.lunch = " "; // an input left without a time is stored as 00:00:00
        // Each answer() supplies the reply the next question gets; here Yes confirms the insert.
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(templates.save(t), Outcome::Inserted);
        QCOMPARE(prompt.lastText(), QString("근무시간 정보를 신규로 등록하시겠습니까?"));
        // The title joins the work type with the label for the day kind; day kind 1 shows as 토요일.
        QCOMPARE(prompt.lastTitle(), QString("1교대토요일"));
        QCOMPARE(rowsOf("SELECT " + kTemplateColumns + " FROM 전체근무시간"),
                 QStringList{"1교대|1|06:00:00|05:59:59|09:00:00|18:00:00|18:30:00|22:00:00|02:00:00|01:30:00|0|1|"
                             "08:00:00|00:30:00|00:00:00"});

        // The type and day kind match the stored row, so save updates that row instead of
        // inserting a second one.
        t.shiftStart = "08:00:00";
        t.checkInRepeat = 1;
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(templates.save(t), Outcome::Updated);
        QCOMPARE(prompt.lastText(), QString("근무시간 정보를 변경 하시겠습니까?"));
        // No declines the change and writes nothing, so the row keeps 08:00:00 and repeat 1 from
        // the update.
        prompt.answer(PromptAnswer::No);
        t.shiftStart = "07:00:00";
        QCOMPARE(templates.save(t), Outcome::Declined);
        QCOMPARE(rowsOf("SELECT 출근시각, 출근중복 FROM 전체근무시간"), QStringList{"08:00:00|1"});

        // list fills the grid rows. Column 0 holds the row ID, which mid(1) drops. Then come the
        // type, the day label, both windows as start ~ end, each overtime block as its start with
        // the cap in hh:mm, and both repeat flags, which are 1 here and show as 마지막.
        QList<QStringList> rows;
        QVERIFY(templates.list(&rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(1), (QStringList{"1교대", "토요일", "06:00:00 ~ 05:59:59", "08:00:00 ~ 18:00:00",
                                             "18:30:00 (02:00)", "22:00:00 (01:30)", "마지막", "마지막"}));
        // read takes the ID from column 0 and returns the stored template. Lunch comes back as
        // 00:00:00, not as the blank that was entered.
        const auto read = templates.read(rows[0][0].toInt());
        QVERIFY(read);
        QCOMPARE(read->lunch, QString("00:00:00"));
    }

    void aKeyStoredTwiceIsLeftAlone()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        // Two rows share type 1교대 with day kind 0. With the key stored twice, save returns Nothing
        // without a question and leaves both rows as they were.
        QVERIFY(data_.templates("1교대 0 06:00:00 05:59:59 09:00:00 18:00:00\n1교대 0 06:00:00 05:59:59 08:00:00 17:00:00"));
        const QStringList before = rowsOf("SELECT * FROM 전체근무시간 ORDER BY ID");
        ScriptedPrompt prompt;
        rules::TimeTemplates templates;
        QVERIFY(templates.loadWorkTypes());
        QCOMPARE(templates.save(dayShift("1교대", 0)), Outcome::Nothing);
        QVERIFY(prompt.asked.isEmpty());
        QCOMPARE(rowsOf("SELECT * FROM 전체근무시간 ORDER BY ID"), before);
    }

    void aTemplateOfADeletedTypeIsNotSaved()
    {
        QVERIFY(data_.workTypes("1교대 _"));
        // 폐지형 is stored in a template but is absent from the loaded work types.
        QVERIFY(data_.templates("1교대 0 06:00:00 05:59:59 09:00:00 18:00:00\n폐지형 0 06:00:00 05:59:59 07:00:00 16:00:00"));
        const QStringList before = rowsOf("SELECT * FROM 전체근무시간 ORDER BY ID");
        ScriptedPrompt prompt;
        rules::TimeTemplates templates;
        QVERIFY(templates.loadWorkTypes());
        QList<QStringList> rows;
        QVERIFY(templates.list(&rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][1], QString("폐지형")); // the list shows its own type
        // save checks the type against the loaded list, so both the unlisted type and an empty
        // type return Invalid; the last prompt is the input check and no row changes.
        QCOMPARE(templates.save(dayShift("폐지형", 0)), Outcome::Invalid);
        QCOMPARE(templates.save(dayShift(QString(), 0)), Outcome::Invalid);
        QCOMPARE(prompt.lastTitle(), QString("입력 정보확인"));
        QCOMPARE(rowsOf("SELECT * FROM 전체근무시간 ORDER BY ID"), before);
    }

    void templateDeleteTakesTheListedRow()
    {
        // Two rows exist for one type, with day kinds 0 and 1; list and remove need no
        // loadWorkTypes.
        QVERIFY(data_.templates("1교대 0 06:00:00 05:59:59 09:00:00 18:00:00\n1교대 1 06:00:00 05:59:59 09:00:00 13:00:00"));
        ScriptedPrompt prompt;
        rules::TimeTemplates templates;
        QList<QStringList> rows;
        QVERIFY(templates.list(&rows));
        // An empty row selects nothing: remove returns Nothing and asks no question.
        QCOMPARE(templates.remove({}), Outcome::Nothing);
        QVERIFY(prompt.asked.isEmpty());
        prompt.answer(PromptAnswer::Yes);
        // remove takes the ID from the listed row, so the day-kind 1 row goes and the day-kind 0
        // row stays.
        QCOMPARE(templates.remove(rows[1]), Outcome::Deleted);
        QCOMPARE(prompt.lastText(), QString("근무시간 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("1교대토요일"));
        QCOMPARE(rowsOf("SELECT 평일구분 FROM 전체근무시간"), QStringList{"0"});
    }

    void templateSheet_data()
    {
        // Only the width of sheet column 6, overtime block 2, depends on the site: 14.4 in general
        // and 0.0 at site 00455.
        QTest::addColumn<QString>("site");
        QTest::addColumn<double>("widthF");
        QTest::newRow("any site") << "" << 14.4;
        QTest::newRow("00455: no overtime block 2") << "00455" << 0.0;
    }
    void templateSheet()
    {
        QFETCH(QString, site);
        QFETCH(double, widthF);
        // The name is stored with spaces around it; the right footer shows it trimmed.
        core::G().gCompanyName = " 회사 ";
        const QList<QStringList> rows{{"7", "1교대", "평일", "06:00:00 ~ 05:59:59", "09:00:00 ~ 18:00:00",
                                       "00:00:00 (00:00)", "00:00:00 (00:00)", "처음", "마지막"}};
        // sheet builds the workbook from list rows alone. The ID in column 0 is not written, so
        // sheet column 1 holds the type and column 8 holds the last repeat flag.
        const core::xlsx::Workbook book = rules::TimeTemplates::sheet(rows, site);
        const core::xlsx::Sheet& s = book.sheet(1);
        QCOMPARE(s.value(1, 1).toString(), QString("근무형식"));
        QCOMPARE(s.value(1, 8).toString(), QString("퇴근중복"));
        QCOMPARE(s.value(2, 1).toString(), QString("1교대"));
        QCOMPARE(s.value(2, 4).toString(), QString("09:00:00 ~ 18:00:00"));
        // The text format @ keeps the time ranges as strings instead of letting the spreadsheet
        // parse them.
        QCOMPARE(s.style(2, 4).numberFormat, QString("@"));
        QCOMPARE(s.style(2, 4).horizontal, core::xlsx::HAlign::Center);
        QCOMPARE(s.style(1, 1).fontName, QString("굴림체"));
        QVERIFY(s.style(1, 1).bold);
        QCOMPARE(s.columnWidth(1), 9.6);
        QCOMPARE(s.columnWidth(3), 20.0);
        QCOMPARE(s.columnWidth(5), 14.4);
        QCOMPARE(s.columnWidth(6), widthF);
        QCOMPARE(s.rowHeight(1), 20.0);
        const core::xlsx::PageSetup& page = s.pageSetup();
        // The header and footer use spreadsheet header codes: a quoted font name, a point size,
        // and B for bold.
        QCOMPARE(page.centerHeader, QString("&\"굴림체\"&20&B근무조 시간설정"));
        QCOMPARE(page.rightFooter, QString("&\"굴림체\"&10회사"));
        QCOMPARE(page.orientation, core::xlsx::Orientation::Landscape);
        QCOMPARE(page.scale, 98);
        // Row 1 and column 1 repeat on each printed page.
        QCOMPARE(page.titleRow1, 1);
        QCOMPARE(page.titleColumn1, 1);
        QVERIFY(page.centerHorizontally);
    }

    // --- Roster ----------------------------------------------------------------------------------

    void theFirstRegisteredRowDecides()
    {
        // Both types have whole-day windows. Card 0000000A gets type A for the year, then B for
        // March, which overlaps it.
        QVERIFY(data_.workTypes("A _\nB _"));
        QVERIFY(data_.templates("A 0 00:00:01 23:59:59 09:00:00 18:00:00\nB 0 00:00:01 23:59:59 07:00:00 16:00:00"));
        ScriptedPrompt prompt;
        rules::Roster roster;
        QVERIFY(roster.loadWorkTypes());
        prompt.answer(PromptAnswer::Yes);
        // The arguments are: department mode off, the card, no department or card list, the date
        // range, and the work type.
        QCOMPARE(roster.SaveRoster(false, "0000000A", "", {}, "2024-01-01", "2024-12-31", "A").outcome, Outcome::Inserted);
        prompt.answer(PromptAnswer::Yes);
        // An overlapping range is still inserted, and the result asks for the list to be loaded
        // again.
        const rules::RosterSave second = roster.SaveRoster(false, "0000000A", "", {}, "2024-03-01", "2024-03-31", "B");
        QCOMPARE(second.outcome, Outcome::Inserted);
        QCOMPARE(second.change, rules::RosterSave::ListChange::Relist);
        QCOMPARE(second.start, QString("2024-03-01"));
        // The question title is the card followed by the range, as card(start-end).
        QCOMPARE(prompt.lastTitle(), QString("0000000A(2024-03-01-2024-03-31)"));

        // A new RuleLookup for each call reads the roster as stored at that moment. It returns the
        // work type of the bound rule, or the problem text when no rule binds.
        auto typeOn = [](const QString& day) {
            core::attendance::RuleLookup lookup(core::mainConn(), 0);
            const auto binding = lookup.LoadWorkRule("0000000A", day, day, false);
            return binding.rule ? binding.rule->workType : binding.problem;
        };
        // Both rows cover 15 March; the lookup takes the first registered row, A.
        QCOMPARE(typeOn("2024-03-15"), QString("A"));
        QList<QStringList> rows;
        // A blank filter lists each roster row. rows[0] is the year-long A row, as the delete
        // title confirms.
        QVERIFY(roster.list(false, " ", &rows));
        QCOMPARE(rows.size(), 2);
        prompt.answer(PromptAnswer::Yes);
        QCOMPARE(roster.remove(rows[0]), Outcome::Deleted);
        QCOMPARE(prompt.lastTitle(), QString("0000000A(2024-01-01-2024-12-31)"));
        // With A gone, the March row binds. 1 April lies in no remaining row, so the lookup
        // reports a problem text equal to the roster table's name.
        QCOMPARE(typeOn("2024-03-15"), QString("B"));
        QCOMPARE(typeOn("2024-04-01"), QString("근무편성"));
    }

    void departmentRegistrationPassesOverIdenticalRows()
    {
        QVERIFY(data_.workTypes("주간 _\n야간 _"));
        QStringList cards;
        QString users;
        // Twelve users are created in department 001, with cards 00000001 to 00000012 zero-padded
        // to eight digits.
        for (int i = 1; i <= 12; ++i) {
            cards << QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            users += cards.last() + QStringLiteral(" 사용자%1 001\n").arg(i);
        }
        QVERIFY(data_.users(users));
        // Cards 1, 5 and 12 already hold January as night work with exactly the range the
        // department save uses; card 1 also holds February.
        QVERIFY(data_.roster(QStringLiteral("%1 2024-01-01 2024-01-31 야간\n%2 2024-01-01 2024-01-31 야간\n"
                                            "%3 2024-01-01 2024-01-31 야간\n%1 2024-02-01 2024-02-29 야간")
                                 .arg(cards[0], cards[4], cards[11])));
        ScriptedPrompt prompt;
        rules::Roster roster;
        QVERIFY(roster.loadWorkTypes());
        prompt.answer(PromptAnswer::Yes);
        // In department mode the card box is blank and the cards of department 001 are passed as
        // the list.
        const rules::RosterSave saved =
            roster.SaveRoster(true, " ", "001-사무직", cards, "2024-01-01", "2024-01-31", "주간");
        QCOMPARE(saved.outcome, Outcome::Done);
        QCOMPARE(saved.change, rules::RosterSave::ListChange::Relist);
        QCOMPARE(prompt.asked.size(), 2);
        QCOMPARE(prompt.asked[0].text, QString("근무편성 정보를 부서별 등록작업을 하시겠습니까?"));
        QCOMPARE(prompt.asked[0].title, QString("001-사무직(2024-01-01-2024-01-31)"));
        // Of 12 cards, the 3 that already have an identical January row are passed over, so 9 are
        // written. The summary box is the second and last prompt.
        QCOMPARE(prompt.lastText(), QString("총 12건의 자료중 9건의 자료를 처리하였습니다."));
        QCOMPARE(prompt.lastTitle(), QString("저장개수 확인"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Information);
        // The passed-over rows keep their type, giving 3 night and 9 day for January. The February
        // row starts on another date and is not counted.
        QCOMPARE(rowsOf("SELECT 근무형식, COUNT(*) FROM 근무편성 WHERE 근무시작일자 = '2024-01-01' GROUP BY 근무형식 ORDER BY 1"),
                 (QStringList{"야간|3", "주간|9"}));

        // A department without users: the question, then the box.
        prompt.clear();
        prompt.answer(PromptAnswer::Yes);
        // An empty card list still asks the question first. Yes is then met by the department
        // check box, and nothing is written.
        QCOMPARE(roster.SaveRoster(true, " ", "002-생산직", {}, "2024-01-01", "2024-01-31", "주간").outcome, Outcome::Nothing);
        QCOMPARE(prompt.asked.size(), 2);
        QCOMPARE(prompt.lastTitle(), QString("부서확인"));
    }

    void anIdenticalRangeChangesOnlyTheWorkType()
    {
        QVERIFY(data_.workTypes("주간 _\n야간 _"));
        QVERIFY(data_.users("0000000A 홍길동"));
        QVERIFY(data_.roster("0000000A 2024-01-01 2024-01-31 주간\n0000000A 2024-02-01 2024-02-29 주간"));
        ScriptedPrompt prompt;
        rules::Roster roster;
        QVERIFY(roster.loadWorkTypes());
        // The ID is read before the save, to show that the update keeps it.
        const QString id = rowsOf("SELECT ID FROM 근무편성 WHERE 근무시작일자 = '2024-02-01'").value(0);
        prompt.answer(PromptAnswer::Yes);
        const rules::RosterSave saved = roster.SaveRoster(false, "0000000A", "", {}, "2024-02-01", "2024-02-29", "야간");
        // The card, start and end all match, so the row is updated in place and only its type
        // changes. The result asks the window to replace the current list row.
        QCOMPARE(saved.outcome, Outcome::Updated);
        QCOMPARE(prompt.lastText(), QString("근무편성 정보를 변경 하시겠습니까?"));
        QCOMPARE(saved.change, rules::RosterSave::ListChange::ReplaceCurrent);
        // The cells follow the list layout. The card comes first, then the user name padded to 20
        // bytes with each Korean syllable counted as two, so three syllables take 14 spaces. The
        // dates, the type and the kept ID follow.
        QCOMPARE(saved.cells, (QStringList{"0000000A (홍길동              )", "2024-02-01", "2024-02-29", "야간", id}));
        QCOMPARE(rowsOf("SELECT 카드번호, 근무시작일자, 근무종료일자, 근무형식 FROM 근무편성 ORDER BY ID"),
                 (QStringList{"0000000A|2024-01-01|2024-01-31|주간", "0000000A|2024-02-01|2024-02-29|야간"}));
    }

    void rosterInputIsChecked_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        // Each row breaks one check, and the title tells which. Start after end is a range error;
        // a seven-character card, a blank date or a type not in the loaded list is an input error.
        QTest::newRow("start after end") << "0000000A" << "2024-03-02" << "2024-03-01" << "주간" << "일자범위 오류";
        QTest::newRow("seven characters") << "1234567" << "2024-03-01" << "2024-03-01" << "주간" << "입력 정보확인";
        QTest::newRow("an empty date box") << "0000000A" << " " << "2024-03-01" << "주간" << "입력 정보확인";
        QTest::newRow("an unlisted work type") << "0000000A" << "2024-03-01" << "2024-03-01" << "" << "입력 정보확인";
    }
    void rosterInputIsChecked()
    {
        QFETCH(QString, card);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QVERIFY(data_.workTypes("주간 _"));
        ScriptedPrompt prompt;
        rules::Roster roster;
        QVERIFY(roster.loadWorkTypes());
        // Each invalid input stops before any question, so the error box is the only prompt.
        QCOMPARE(roster.SaveRoster(false, card, "", {}, start, end, type).outcome, Outcome::Invalid);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), title);
        // Marked users need no card: only the dates and the work type are checked.
        prompt.answer(PromptAnswer::Yes);
        // Only the seven-character row has valid dates and type, so only it registers the marked
        // card 0000000B. Each other row fails again and writes nothing.
        QCOMPARE(roster.RegisterRosterForSelection({"0000000B"}, card, start, end, type).outcome,
                 card.size() == 8 ? Outcome::Invalid : Outcome::Done);
        QCOMPARE(rowsOf("SELECT * FROM 근무편성").size(), card.size() == 8 ? 0 : 1);
    }

    void markedUsersAreRegistered()
    {
        QVERIFY(data_.workTypes("주간 _"));
        // Card 0000000C already holds March as day work with the same range.
        QVERIFY(data_.roster("0000000C 2024-03-01 2024-03-31 주간"));
        ScriptedPrompt prompt;
        rules::Roster roster;
        QVERIFY(roster.loadWorkTypes());
        prompt.answer(PromptAnswer::Yes);
        // The marked cards B and C are registered. The card box value 0000000A appears only in the
        // question title.
        const rules::RosterSave saved =
            roster.RegisterRosterForSelection({"0000000B", "0000000C"}, "0000000A", "2024-03-01", "2024-03-31", "주간");
        QCOMPARE(saved.outcome, Outcome::Done);
        QCOMPARE(prompt.asked[0].text, QString("2건의 근무편성 정보를 등록하시겠습니까?"));
        QCOMPARE(prompt.asked[0].title, QString("0000000A(2024-03-01-2024-03-31)"));
        // C's identical row is passed over, so one of two is processed and each card ends with
        // exactly one row.
        QCOMPARE(prompt.lastText(), QString("총 2건의 자료중 1건의 자료를 처리하였습니다."));
        QCOMPARE(rowsOf("SELECT 카드번호 FROM 근무편성 ORDER BY 카드번호"), (QStringList{"0000000B", "0000000C"}));
    }

    void rosterListSearchDeleteAndWorkbook()
    {
        // The second user's name is longer than 20 bytes, and card 99999999 in the roster has no
        // user.
        QVERIFY(data_.users("12000001 김철수\n1X000002 'A Very Long User Name Indeed'"));
        QVERIFY(data_.roster("12000001 2024-01-01 2024-12-31 주간\n1X000002 2024-01-01 2024-06-30 야간\n"
                             "99999999 2024-01-01 2024-01-31 주간"));
        ScriptedPrompt prompt;
        fixtures::RecordingViewer viewer;
        rules::Roster roster;
        QList<QStringList> rows;
        // The filter is trimmed and matched against the card, so 12 finds only 12000001.
        QVERIFY(roster.list(true, " 12 ", &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 4), (QStringList{"12000001 (김철수              )", "2024-01-01", "2024-12-31", "주간"}));
        QVERIFY(roster.list(true, "1_", &rows)); // no wildcard
        QCOMPARE(rows.size(), 0);
        QVERIFY(roster.list(true, " ", &rows));
        QCOMPARE(rows.size(), 3);
        // A card without a user keeps the full cell width but has no parentheses: 8 digits plus 23
        // spaces equals the 8 + 2 + 20 + 1 characters of a named cell.
        QCOMPARE(rows[2][0], QString("99999999") + QString(23, ' '));

        // exportList hands the workbook to the viewer, where lastWorkbook picks it up.
        QVERIFY(!roster.exportList().isEmpty());
        const auto book = ruletests::lastWorkbook(viewer);
        QVERIFY(book);
        const core::xlsx::Sheet& sheet = book->sheet(1);
        QCOMPARE(sheet.value(2, 1).toString(), QString("12000001 (김철수              )"));
        // The long name is cut to its first 20 characters.
        QCOMPARE(sheet.value(3, 1).toString(), QString("1X000002 (A Very Long User Nam)"));
        // In the workbook, the card without a user does get parentheses around 20 spaces.
        QCOMPARE(sheet.value(4, 1).toString(), QString("99999999 (                    )"));
        QCOMPARE(sheet.value(2, 2).toString(), QString("2024-01-01"));
        QCOMPARE(sheet.value(2, 3).toString(), QString("2024-12-31"));
        QCOMPARE(sheet.value(2, 4).toString(), QString("주간"));

        prompt.answer(PromptAnswer::Yes);
        // The rows are passed out of list order. Both go into one question whose text and title
        // carry the count 2.
        QCOMPARE(roster.removeRows({rows[2], rows[0]}), Outcome::Deleted);
        QCOMPARE(prompt.lastText(), QString("2건의 근무편성 정보를 삭제 하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("삭제자료 : 2건"));
        QCOMPARE(rowsOf("SELECT 카드번호 FROM 근무편성"), QStringList{"1X000002"});
    }
};

// QTEST_MAIN provides main for this test object. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TstRuleTimes)
#include "tst_ruletimes.moc"
