// The review and correction logic without windows: the result list, the per-person list with
// its drop of a kept correction, the day editor and the raw events, the save of a correction
// (both tables, kept rows, the site "00544" rule, unchanged boxes, a failed write), the per-day
// list by department with its subtotal mark, and the closing date.
#include "ReviewCase.h"

#include "attendance/CorrectionSave.h"
#include "attendance/DayCorrection.h"
#include "attendance/DayEditor.h"
#include "attendance/PersonCorrection.h"
#include "attendance/ResultList.h"
#include "attendance/ReviewList.h"
#include "attendance/Settlement.h"
#include "core/Clock.h"
#include "core/Cp949.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QTest>

using namespace attendance;
using core::PromptAnswer;
using fixtures::AttendanceData;
using fixtures::ScriptedPrompt;
using fixtures::TestHome;
using testing::storedRows;
using testing::storedValue;

namespace {

// Stands in for the per-person window where a test only looks at what is handed over.
class Opened : public QWidget {
public:
    // Counts each construction and copies the handed-over card from the shared state at that
    // moment, so a test can tell whether the card was set before the window was built.
    Opened()
    {
        ++made;
        card = core::G().gResultCardNo;
    }
    // Incremented by every construction and never reset by the code here.
    static inline int made = 0;
    QString card;
};

// The && chain stops at the first failure, so a database that does not open skips the code and row
// loading and the caller's QVERIFY fails.
bool openCase(const TestHome& home, AttendanceData& data)
{
    return data.open(home) && testing::reviewCodes(data) && testing::reviewRows(data);
}

// Writes the three shared values that ResultList and PersonCorrection read when they load; an
// empty card lists every card in the period, as resultListOfThePeriod shows.
void handOver(const QString& card, const QString& from = "2024-03-01", const QString& to = "2024-03-31")
{
    auto& g = core::G();
    g.gResultFromDate = from;
    g.gResultToDate = to;
    g.gResultCardNo = card;
}

// Values of one column in the list's current row order, so a comparison also checks the sort.
QStringList column(const AttendanceList& list, Col c)
{
    QStringList out;
    for (int r = 0; r < list.size(); ++r)
        out << list.value(r, c);
    return out;
}

// Returns the first row holding that day, or -1 when none does; the tests pass the result straight
// to setCurrent.
int rowOfDay(const AttendanceList& list, const QString& day)
{
    for (int r = 0; r < list.size(); ++r)
        if (list.value(r, Col::Day) == day)
            return r;
    return -1;
}

// The log file is named by the current month in two digits, e.g. "Log/Log03.TXT" in March, and its
// bytes are decoded with core::fromAnsi before counting.
QString workLog(const TestHome& home) { return core::fromAnsi(home.read("Log/Log" + core::now().toString("MM") + ".TXT")); }

// The editor of the current row, every box unchanged.
CorrectionInput unchanged(const DayEditorValues& v)
{
    CorrectionInput in;
    in.status = v.status;
    // Each box gets its shown time with the changed flag false, so a save writes back what the
    // column held; tests then set single boxes to true.
    for (int b = 0; b < kEditorBoxes; ++b)
        in.boxes[size_t(b)] = {v.times[size_t(b)], false};
    return in;
}

} // namespace

// Each slot builds its own TestHome and AttendanceData, so the tables start from the fixture rows;
// values in core::G() are set by the slots that need them.
class TstReview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Opening the per-person correction window then builds an Opened, so tests see only the
        // handed-over card and not a real window.
        core::registerWindow(kPersonCorrectionWindow, [](const QString&) { return new Opened; });
    }
    void cleanup()
    {
        // Deletes every loaded window after each slot, so a later core::loadedWindow lookup finds
        // only windows opened by that slot.
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // --- Result list ------------------------------------------------------------------------------

    void resultListOfThePeriod()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        ResultList r;
        // With an empty card the list holds all seven rows of March, ordered by name and then day;
        // the caption keeps three spaces between title and period.
        QVERIFY(r.load());
        QCOMPARE(ResultList::caption(r.from(), r.to()), QString("근태처리결과   2024-03-01 ~ 2024-03-31"));
        QCOMPARE(column(r.list(), Col::Name),
                 QStringList({"김철수", "김철수", "김철수", "박민수", "이영희", "이영희", "최가람"}));
        QCOMPARE(column(r.list(), Col::Day).mid(0, 3), QStringList({"2024-03-04", "2024-03-05", "2024-03-06"}));
        QCOMPARE(r.list().current(), 0);
        // After a plain load no header is marked, shown as -1.
        QCOMPARE(r.markedColumn(), -1);

        handOver("0000A1B3");
        // The same object loads again and reads the handed-over card anew, so only 0000A1B3's two
        // days remain.
        QVERIFY(r.load());
        QCOMPARE(column(r.list(), Col::Day), QStringList({"2024-03-04", "2024-03-05"}));
    }

    void resultListColumn13_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("caption");
        // Sites 00390 and 00455 give column 13 their own captions; any other site, here 00544,
        // shows "연장2". The field behind it is 심야시간 in every row.
        QTest::newRow("00390") << "00390" << "외  출";
        QTest::newRow("00455") << "00455" << "조기출근";
        QTest::newRow("other") << "00544" << "연장2";
    }
    void resultListColumn13()
    {
        QFETCH(QString, site);
        QFETCH(QString, caption);
        TestHome home;
        core::G().gSiteCode = site;
        const QList<ReviewColumn> c = ResultList::columns();
        // The list has 15 columns, and column 0 is hidden whatever the site.
        QCOMPARE(c.size(), 15);
        QCOMPARE(c.at(13).caption, caption);
        QCOMPARE(c.at(13).field, QString("심야시간"));
        QCOMPARE(c.at(4).caption, QString("일  자"));
        QVERIFY(c.at(0).hidden);
    }

    // Ascending by the clicked column whatever the clicks before; the current record stays.
    void resultListSortKeepsTheRow()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        ResultList r;
        QVERIFY(r.load());
        // Row 4 in name order is 이영희's 03-04 row; its record id must follow it through every sort.
        r.list().setCurrent(4); // 이영희 2024-03-04
        const qint64 id = r.list().id(4);
        // Clicking the same header twice keeps the ascending order rather than toggling it. Blank
        // check-out days " " sort before the dates because a space sorts before digits.
        for (int click = 0; click < 2; ++click) {
            QCOMPARE(r.sortByColumn(7), 7); // 퇴근일자
            QCOMPARE(column(r.list(), Col::CheckOutDay),
                     QStringList({" ", " ", "2024-03-04", "2024-03-04", "2024-03-04", "2024-03-04", "2024-03-05"}));
            QCOMPARE(r.list().id(r.list().current()), id);
        }
        // A later sort by column 3, the name, still leaves the same record current.
        r.sortByColumn(3);
        QCOMPARE(r.list().currentValue(Col::Name), QString("이영희"));
        QCOMPARE(r.list().id(r.list().current()), id);
    }

    void markedStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("marked");
        // isMarked skips leading blanks and allows text after the marker; a cut marker such as
        // "[수정" does not count.
        QTest::newRow("marked, blanks around") << "  [수정]abc" << true;
        QTest::newRow("marked alone") << "[수정]" << true;
        QTest::newRow("absence") << "결근" << false;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("cut marker") << "[수정" << false;
    }
    void markedStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, marked);
        QCOMPARE(ResultList::isMarked(status), marked);
    }

    // Button 2 removes the kept correction alone; the day keeps its values and its mark.
    void resultListDropsTheKeptCorrection()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // Two kept corrections for 0000A1B2, on 03-05 and 03-04, so the drop can be shown to
        // remove only the current day's row.
        QVERIFY(data.rows("근태누적수정", "카드번호 출근일자 출근시각 편집확인\n0000A1B2 2024-03-05 08:59:30 2\n0000A1B2 2024-03-04 08:55:00 2"));
        handOver("0000A1B2");
        ResultList r;
        QVERIFY(r.load());
        r.list().setCurrent(rowOfDay(r.list(), "2024-03-05"));
        QVERIFY(r.showsDropButton());
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::No);
        // No to the question deletes nothing and returns false.
        QVERIFY(!r.dropKeptCorrection());
        QCOMPARE(storedRows("근태누적수정", "0000A1B2", "2024-03-05").size(), 1);
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(r.dropKeptCorrection());
        QCOMPARE(prompt.lastText(), QString("수정된 근태자료를 삭제하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("자료삭제"));
        QVERIFY(storedRows("근태누적수정", "0000A1B2", "2024-03-05").isEmpty());
        QCOMPARE(storedRows("근태누적수정", "0000A1B2", "2024-03-04").size(), 1);
        // This drop leaves the day row in 근태누적 alone: its mark stays 2 and its check-in stays. The
        // per-person drop in personDropsTheKeptCorrection resets the mark to 0 instead.
        QCOMPARE(storedValue("근태누적", "편집확인", "0000A1B2", "2024-03-05"), QString("2"));
        QCOMPARE(storedValue("근태누적", "출근시각", "0000A1B2", "2024-03-05"), QString("08:59:30"));
        QCOMPARE(r.list().size(), 3); // the list is not read again
    }

    // The double-click hands the list's period and the row's card over; an empty list does nothing.
    void resultListOpensTheCorrectionWindow()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gOperatorGrade = "0";
        handOver("");
        ResultList r;
        QVERIFY(r.load());
        // Row 5 is 이영희's second day, whose card is 0000A1B3.
        r.list().setCurrent(5);
        // Overwrites the shared period as another window might; openCorrectionWindow must write
        // the list's own period back before opening.
        core::G().gResultFromDate = "2000-01-01"; // another window's meanwhile
        QVERIFY(r.openCorrectionWindow());
        QCOMPARE(core::G().gResultFromDate, QString("2024-03-01"));
        QCOMPARE(core::G().gResultToDate, QString("2024-03-31"));
        QCOMPARE(core::G().gResultCardNo, QString("0000A1B3"));
        // The registered factory built an Opened whose constructor saw 0000A1B3, so the card was
        // set before the window was created.
        auto* opened = dynamic_cast<Opened*>(core::loadedWindow(kPersonCorrectionWindow));
        QVERIFY(opened);
        QCOMPARE(opened->card, QString("0000A1B3"));

        // A 2030 period has no rows: opening and dropping return false, and sorting returns -1
        // rather than a column.
        handOver("", "2030-01-01", "2030-01-31");
        ResultList empty;
        QVERIFY(empty.load());
        QVERIFY(empty.list().isEmpty());
        QVERIFY(!empty.openCorrectionWindow());
        QVERIFY(!empty.dropKeptCorrection());
        QCOMPARE(empty.sortByColumn(3), -1);
    }

    // --- Per-person correction -------------------------------------------------------------------

    void personCaption_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("caption");
        // The title is followed by five spaces, the name, one space and the bracketed period; an
        // unknown card leaves the name empty, so six spaces remain.
        QTest::newRow("user") << "0000A1B2" << "개인별 근태내역 확인 및 수정     김철수 [2024-03-01 ~ 2024-03-31]";
        QTest::newRow("no user") << "0000FFFF" << "개인별 근태내역 확인 및 수정      [2024-03-01 ~ 2024-03-31]";
    }
    void personCaption()
    {
        QFETCH(QString, card);
        QFETCH(QString, caption);
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver(card);
        PersonCorrection p;
        QVERIFY(p.load());
        QCOMPARE(p.caption(), caption);
    }

    void personColumns_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("earlyArrival");
        QTest::addColumn<QStringList>("captions13to17");
        QTest::addColumn<bool>("earlyHidden");
        // An early-arrival value of 0 hides column 15, 조출. Site 00544 reorders columns 13 to 17
        // and puts 야근시간 behind column 13, as the check on the field below shows.
        QTest::newRow("default") << "" << 1 << QStringList({"지각", "조퇴", "조출", "연장1", "연장2"}) << false;
        QTest::newRow("no early arrival") << "" << 0 << QStringList({"지각", "조퇴", "조출", "연장1", "연장2"}) << true;
        QTest::newRow("00544") << "00544" << 1 << QStringList({"연장1", "외출", "조출", "지각", "조퇴"}) << false;
    }
    void personColumns()
    {
        QFETCH(QString, site);
        QFETCH(int, earlyArrival);
        QFETCH(QStringList, captions13to17);
        QFETCH(bool, earlyHidden);
        TestHome home;
        core::G().gSiteCode = site;
        core::G().gEarlyArrival = earlyArrival;
        const QList<ReviewColumn> c = PersonCorrection::columns();
        // The per-person list has 22 columns at every site.
        QCOMPARE(c.size(), 22);
        QStringList captions;
        for (int i = 13; i <= 17; ++i)
            captions << c.at(i).caption;
        QCOMPARE(captions, captions13to17);
        QCOMPARE(c.at(15).hidden, earlyHidden);
        QCOMPARE(c.at(13).field, QString(site == "00544" ? "야근시간" : "지각시간"));
    }

    // The card's rows by day, its department looked up; the edit marks as the list shows them.
    void personListOfTheCard()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("0000A1B2");
        PersonCorrection p;
        QVERIFY(p.load());
        QCOMPARE(p.markedColumn(), -1);
        QCOMPARE(column(p.list(), Col::Day), QStringList({"2024-03-04", "2024-03-05", "2024-03-06"}));
        // shownRows formats the values: column 2 shows "**" for an edited row and two blanks
        // otherwise; column 5 shows the department name looked up from its code; column 8 cuts
        // 08:59:30 to 08:59.
        const QList<QStringList> shown = p.list().shownRows(PersonCorrection::columns());
        QCOMPARE(shown.at(1).at(2), QString("**"));
        QCOMPARE(shown.at(0).at(2), QString("  "));
        QCOMPARE(shown.at(0).at(5), QString("총무"));
        QCOMPARE(shown.at(1).at(8), QString("08:59")); // 출근 "HH:mm"
        // A blank value stays a single space rather than becoming a time.
        QCOMPARE(shown.at(1).at(11), QString(" "));
        // load leaves no header marked, while QueryCorrectionList marks the day column.
        QVERIFY(p.QueryCorrectionList());
        QCOMPARE(p.markedColumn(), PersonCorrection::kDayColumn);
    }

    // A card handed over while the window is open is what its next query lists; the caption and
    // a refresh stay with the first.
    void secondCardIsListedByTheNextQuery()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("0000A1B2");
        PersonCorrection p;
        QVERIFY(p.load());
        // A second card handed over while the window is open: RefreshCorrectionList reloads the
        // first card, and QueryCorrectionList reads the new one with its two rows.
        handOver("0000A1B3");
        QVERIFY(p.RefreshCorrectionList());
        QCOMPARE(p.list().currentValue(Col::Card), QString("0000A1B2"));
        QVERIFY(p.QueryCorrectionList());
        QCOMPARE(column(p.list(), Col::Card), QStringList({"0000A1B3", "0000A1B3"}));
        // The caption was built at load and still names the first card's person.
        QVERIFY(p.caption().contains("김철수"));
    }

    // Button 5: the kept correction goes, the mark goes back to 0, the times stay, one log-file
    // line, the same day current.
    void personDropsTheKeptCorrection()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // One kept correction on 03-05 for the current row to drop.
        QVERIFY(data.rows("근태누적수정", "카드번호 출근일자 출근시각 편집확인\n0000A1B2 2024-03-05 08:59:30 2"));
        handOver("0000A1B2");
        PersonCorrection p;
        QVERIFY(p.load());
        p.list().setCurrent(1);
        QVERIFY(p.showsDropButton());
        const qint64 id = p.list().id(1);
        // Lines are counted before and after, so only the line this drop adds is measured.
        const int linesBefore = workLog(home).count("근태수정 [삭제]");
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.dropKeptCorrection());
        QVERIFY(storedRows("근태누적수정", "0000A1B2", "2024-03-05").isEmpty());
        // Unlike the result-list drop, the day's 편집확인 goes back to "0" while its times stay.
        QCOMPARE(storedValue("근태누적", "편집확인", "0000A1B2", "2024-03-05"), QString("0"));
        QCOMPARE(storedValue("근태누적", "출근시각", "0000A1B2", "2024-03-05"), QString("08:59:30"));
        QCOMPARE(workLog(home).count("근태수정 [삭제]"), linesBefore + 1);
        QVERIFY(workLog(home).contains("0000A1B2-2024-03-05, 근태수정 [삭제]"));
        // The same record stays current, its shown mark becomes two blanks, and with mark 0 the
        // drop button is hidden.
        QCOMPARE(p.list().id(p.list().current()), id);
        QCOMPARE(p.list().shownRows(PersonCorrection::columns()).at(1).at(2), QString("  "));
        QVERIFY(!p.showsDropButton());
    }

    // --- Day editor and raw events ----------------------------------------------------------------

    void dayEditorBoxes_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("times");
        // A blank check-out is shown as 00:00:00 in box 1. Box 7 holds 08:00:00 on both days.
        QTest::newRow("blank check-out shows 00:00")
            << "" << "2024-03-05"
            << QStringList({"08:59:30", "00:00:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00", "08:00:00",
                            "00:00:00", "00:00:00"});
        QTest::newRow("the default order")
            << "" << "2024-03-04"
            << QStringList({"08:50:00", "18:40:00", "00:00:00", "00:00:00", "00:00:00", "00:10:00", "00:00:00", "08:00:00",
                            "00:00:00", "00:00:00"});
        // At 00544 the 00:10:00 that the default order shows in box 5 appears in box 2, which is
        // captioned 연장1 there.
        QTest::newRow("00544: overtime in box 2")
            << "00544" << "2024-03-04"
            << QStringList({"08:50:00", "18:40:00", "00:10:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00", "08:00:00",
                            "00:00:00", "00:00:00"});
    }
    void dayEditorBoxes()
    {
        QFETCH(QString, site);
        QFETCH(QString, day);
        QFETCH(QStringList, times);
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gSiteCode = site;
        // The 03-05 row comes from card 0000A1B2 and the 03-04 rows from 0000A1B4.
        handOver(day == "2024-03-05" ? "0000A1B2" : "0000A1B4");
        PersonCorrection p;
        QVERIFY(p.load());
        p.list().setCurrent(rowOfDay(p.list(), day));
        const auto v = p.fillDayEditor();
        QVERIFY(v);
        QCOMPARE(v->day, day);
        QStringList got(v->times.begin(), v->times.end());
        QCOMPARE(got, times);
        // The per-person editor's layout follows the site, while editorBoxes(BoxLayout::Default)
        // always puts the late column in box 2.
        QCOMPARE(editorBoxes(p.layout())[2].caption, QString(site == "00544" ? "연장1" : "지각"));
        // The per-day window keeps the default order at every site.
        QCOMPARE(editorBoxes(BoxLayout::Default)[2].column, Col::Late);
    }

    void emptyListClearsTheEditor()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // A card with no rows still fills the editor, with empty texts and every box at 00:00:00.
        handOver("0000FFFF");
        PersonCorrection p;
        QVERIFY(p.load());
        const auto v = p.fillDayEditor();
        QVERIFY(v);
        QVERIFY(v->day.isEmpty() && v->name.isEmpty() && v->status.isEmpty());
        for (const QString& t : v->times)
            QCOMPARE(t, QString("00:00:00"));
        // Rows, but none current: the editor stays as it is.
        handOver("0000A1B2");
        QVERIFY(p.QueryCorrectionList());
        // With rows but none current, fillDayEditor returns nothing and the caller keeps the
        // editor as it is.
        p.list().setCurrent(-1);
        QVERIFY(!p.fillDayEditor());
    }

    void rawEventsOfTheDay()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // T01's place is stored inside quotes with blanks around it; the results below show it
        // trimmed to 정문.
        QVERIFY(data.rows("단말기정보", "단말기코드 설치장소\nT01 ' 정문 '\nT02 후문"));
        // Ten names of ten ANSI bytes each, 100 bytes in all; slot i starts at byte 10*i.
        const QString menu = "출입      출근      퇴근      외출      귀사      모드5     모드6     모드7     모드8     모드9     ";
        QCOMPARE(core::ansiLength(menu), 100);
        QVERIFY(fixtures::run("INSERT INTO 단말기환경 (단말기코드, 메뉴이름) VALUES (?, ?)", {"T01", menu}));
        QVERIFY(data.events(R"(
            0000A1B2 2024-03-05 18:10:00 T02 02
            0000A1B2 2024-03-05 08:59:30 T01 01
            0000A1B2 2024-03-05 12:00:00 T01 40
            0000A1B2 2024-03-06 08:00:00 T01 01
        )"));
        // The place, "||" and the menu; T02 has no 단말기환경 row, so it gives an empty string.
        QCOMPARE(GetTermPlaceMenu("T01"), "정문||" + menu);
        QCOMPARE(GetTermPlaceMenu("T02"), QString());
        QVector<DayEventRow> rows;
        // Only 03-05's three events are listed, in time order, numbered from 1 and padded to three
        // characters.
        QVERIFY(ListDayEvents("0000A1B2", "2024-03-05", &rows));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].number, QString("1  "));
        QCOMPARE(rows[1].number, QString("2  "));
        QCOMPARE(rows[2].number, QString("3  "));
        QCOMPARE(rows[0].time, QString("08:59:30"));
        // Code 01 takes the menu slot of the same index, "출근      ", kept with its padding; code
        // 40 has no slot among the ten and shows alone.
        QCOMPARE(rows[0].signal, QString("01 [출근      ]"));
        QCOMPARE(rows[0].terminal, QString("T01 [정문]"));
        QCOMPARE(rows[1].signal, QString("40"));
        QCOMPARE(rows[2].signal, QString("02"));    // a terminal without 단말기환경: the code alone
        QCOMPARE(rows[2].terminal, QString("T02"));
        // A day without events still returns true and empties the vector, which held three rows
        // before.
        QVERIFY(ListDayEvents("0000A1B2", "2024-03-07", &rows));
        QVERIFY(rows.isEmpty());
    }

    void dropButtonFollowsTheEditMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("shown");
        // Mark "0" is a computed day with nothing to drop; "1" and "2" both show the button.
        QTest::newRow("computed") << "0" << false;
        QTest::newRow("filled in") << "1" << true;
        QTest::newRow("corrected") << "2" << true;
    }
    void dropButtonFollowsTheEditMark()
    {
        QFETCH(QString, mark);
        QFETCH(bool, shown);
        QCOMPARE(showsDropButton(mark), shown);
    }

    // --- Saving a correction -----------------------------------------------------------------------

    // The first save keeps a new correction, the second updates it; an empty status is " ".
    void saveWritesTheDayAndTheKeptCorrection()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gKeepCorrections = 1;
        handOver("0000A1B3");
        PersonCorrection p;
        QVERIFY(p.load());
        p.list().setCurrent(rowOfDay(p.list(), "2024-03-05"));
        const qint64 id = p.list().id(p.list().current());
        DayEditorValues shown = *p.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        // A status of blanks is stored as a single " ", as index 13 of the kept row below shows.
        in.status = "   ";
        // Only boxes 0 and 2 change; every other box writes back what its column held.
        in.boxes[2] = {"00:05:00", true};  // 지각
        in.boxes[0] = {"09:05:00", true};  // 출근
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.save(shown, in));
        QCOMPARE(prompt.lastText(), QString("수정된 근태자료를 저장하시겠습니까?"));
        QCOMPARE(prompt.lastTitle(), QString("2024-03-05/이영희"));
        QVERIFY(workLog(home).contains("0000A1B3-2024-03-05, 근태수정 [저장]"));
        const QString day = storedRows("근태누적", "0000A1B3", "2024-03-05").value(0);
        // Day row fields 4 to 16: check-in 09:05:00, check-out day and time, late 00:05:00, the
        // blank columns as " ", and the mark 2.
        QCOMPARE(day.split('|').mid(4, 13).join('|'),
                 QString("09:05:00|0|2024-03-05|18:00:00|0|00:05:00| | | | | |07:50:00|2"));
        const QStringList kept = storedRows("근태누적수정", "0000A1B3", "2024-03-05");
        QCOMPARE(kept.size(), 1);
        // 단말기코드 " ", 출근중복 0, 퇴근일자 " ", 퇴근중복 0; name, lunch and scheduled times copied.
        QCOMPARE(kept.first(), QString(" |0000A1B3|이영희|2024-03-05|09:05:00|0| |18:00:00|0|00:05:00| | | | | |07:50:00|2| | |01:00:00|09:00:0018:00:00"));
        // The list is updated in place: the same record stays current and shows the new check-in.
        QCOMPARE(p.list().id(p.list().current()), id);
        QCOMPARE(p.list().currentValue(Col::CheckIn), QString("09:05:00"));

        // A second save updates the kept correction; its name stays as first written.
        QVERIFY(fixtures::run("UPDATE 근태누적 SET 사용자명 = '이영희2' WHERE 카드번호 = '0000A1B3'"));
        QVERIFY(p.RefreshCorrectionList());
        shown = *p.fillDayEditor();
        in = unchanged(shown);
        in.status = "병가";
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.save(shown, in));
        const QStringList again = storedRows("근태누적수정", "0000A1B3", "2024-03-05");
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().split('|').at(2), QString("이영희"));
        QCOMPARE(again.first().split('|').at(13), QString("병가"));
        QCOMPARE(storedValue("근태누적", "결근휴무", "0000A1B3", "2024-03-05"), QString("병가"));

        // No to the question writes nothing.
        in.status = "연차";
        prompt.answer(PromptAnswer::No);
        // No returns false and leaves 근태누적 holding the previous save's 병가.
        QVERIFY(!p.save(shown, in));
        QCOMPARE(storedValue("근태누적", "결근휴무", "0000A1B3", "2024-03-05"), QString("병가"));
    }

    void saveWithoutKeeping_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("keptRows");
        // With keeping off and one kept row, or keeping on and two kept rows, the kept rows must
        // stay as they are.
        QTest::newRow("not kept") << 0 << 1;
        QTest::newRow("two kept rows") << 1 << 2;
    }
    // Only 근태누적 changes: corrections not kept, or two kept rows for the day already.
    void saveWithoutKeeping()
    {
        QFETCH(int, keep);
        QFETCH(int, keptRows);
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gKeepCorrections = keep;
        for (int i = 0; i < keptRows; ++i)
            QVERIFY(data.rows("근태누적수정", "카드번호 출근일자 결근휴무\n0000A1B2 2024-03-04 이전"));
        handOver("0000A1B2");
        PersonCorrection p;
        QVERIFY(p.load());
        // Without setCurrent the editor shows row 0, 0000A1B2's 03-04.
        const DayEditorValues shown = *p.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        in.status = "수정";
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.save(shown, in));
        QCOMPARE(storedValue("근태누적", "결근휴무", "0000A1B2", "2024-03-04"), QString("수정"));
        const QStringList kept = storedRows("근태누적수정", "0000A1B2", "2024-03-04");
        QCOMPARE(kept.size(), keptRows);
        // Every kept row keeps the status "이전" it was inserted with.
        for (const QString& k : kept)
            QCOMPARE(k.split('|').at(13), QString("이전"));
    }

    // Boxes left as they were write back what their columns held; a changed box at 00:00 writes
    // "00:00:00" (default layout), or " " at site "00544" but for 출근시각 in the updates.
    void boxValues_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("dayCheckIn");
        QTest::addColumn<QString>("keptCheckIn");
        QTest::addColumn<QString>("dayLate");
        // At 00544 a changed box at 00:00 writes " " wherever the default layout writes
        // "00:00:00", except 근태누적's 출근시각.
        QTest::newRow("default layout") << "" << "00:00:00" << "00:00:00" << "00:00:00";
        QTest::newRow("00544") << "00544" << "00:00:00" << " " << " ";
    }
    void boxValues()
    {
        QFETCH(QString, site);
        QFETCH(QString, dayCheckIn);
        QFETCH(QString, keptCheckIn);
        QFETCH(QString, dayLate);
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gSiteCode = site;
        core::G().gKeepCorrections = 1;
        handOver("0000A1B3");
        PersonCorrection p;
        QVERIFY(p.load());
        p.list().setCurrent(rowOfDay(p.list(), "2024-03-05"));
        const DayEditorValues shown = *p.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        in.boxes[0] = {"00:00:00", true};                 // 출근 set to 00:00
        // The late column is box 5 at 00544 and box 2 in the default layout, following the box
        // order of dayEditorBoxes.
        const int lateBox = site == "00544" ? 5 : 2;
        in.boxes[size_t(lateBox)] = {" ", true}; // 지각 emptied
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.save(shown, in));
        QCOMPARE(storedValue("근태누적", "출근시각", "0000A1B3", "2024-03-05"), dayCheckIn);
        QCOMPARE(storedValue("근태누적수정", "출근시각", "0000A1B3", "2024-03-05"), keptCheckIn);
        QCOMPARE(storedValue("근태누적", "지각시간", "0000A1B3", "2024-03-05"), dayLate);
        // Unchanged blanks stay blanks in both tables.
        for (const char* c : {"조퇴시간", "야근시간", "심야시간", "조기출근", "기본근무", "초과근무"}) {
            QCOMPARE(storedValue("근태누적", c, "0000A1B3", "2024-03-05"), QString(" "));
            QCOMPARE(storedValue("근태누적수정", c, "0000A1B3", "2024-03-05"), QString(" "));
        }
        // A second save updates the kept row: 출근시각 as in the day's update.
        prompt.answer(PromptAnswer::Yes);
        // The editor is refilled from the saved row; at both layouts the kept row's 출근시각 now
        // matches the day's 00:00:00.
        QVERIFY(p.save(*p.fillDayEditor(), in));
        QCOMPARE(storedValue("근태누적수정", "출근시각", "0000A1B3", "2024-03-05"), dayCheckIn);
    }

    // Saving one changed value leaves the day's blanks out of every settlement count.
    void unchangedBlanksCountNowhere()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("0000A1B2");
        PersonCorrection p;
        QVERIFY(p.load());
        p.list().setCurrent(rowOfDay(p.list(), "2024-03-05"));
        const DayEditorValues shown = *p.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        // Only the check-out box changes, to 18:00:00.
        in.boxes[1] = {"18:00:00", true};
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(p.save(shown, in));
        QList<QStringList> rows;
        // A one-day settlement gives two rows, the first for 김철수.
        QVERIFY(Settlement::ComputePeriodTotals("2024-03-05", "2024-03-05", &rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().at(1), QString("김철수"));
        // The "[수정]" status makes it special work; no lateness, early leave or overtime.
        QCOMPARE(rows.first().mid(3), QStringList({"1/1 - 0", "", "", "", "", "", "1"}));
    }

    void statusIsCut()
    {
        // Empty becomes " " and surrounding blanks are trimmed. The text is cut to 20 ANSI bytes:
        // ten Hangul of two bytes fill 20, while "a" and nine Hangul make 19, since a tenth would
        // reach 21.
        QCOMPARE(storedStatusText(""), QString(" "));
        QCOMPARE(storedStatusText("  연차  "), QString("연차"));
        const QString cut = storedStatusText("가나다라마바사아자차카타");
        QCOMPARE(cut, QString("가나다라마바사아자차"));
        QCOMPARE(core::ansiLength(storedStatusText("a가나다라마바사아자차카")), 19);
    }

    // A write that fails leaves both tables as they were and shows the stop box.
    void failedWriteChangesNothing()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gKeepCorrections = 1;
        // The trigger aborts every insert into 근태누적수정, so the kept write fails after the day's
        // values are prepared.
        QVERIFY(fixtures::run("CREATE TRIGGER refuse BEFORE INSERT ON 근태누적수정 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        handOver("0000A1B3");
        PersonCorrection p;
        QVERIFY(p.load());
        const QStringList before = storedRows("근태누적", "0000A1B3", "2024-03-04");
        const DayEditorValues shown = *p.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        in.status = "수정";
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        // save returns false, and the stop box uses the critical icon and the title 저장오류.
        QVERIFY(!p.save(shown, in));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(prompt.lastTitle(), QString("저장오류"));
        // The day row is unchanged too, so the day's write does not stay when the kept insert
        // fails.
        QCOMPARE(storedRows("근태누적", "0000A1B3", "2024-03-04"), before);
        QCOMPARE(fixtures::rowCount(core::mainConn(), "근태누적수정"), 0);
    }

    // --- Per-day correction and closing ------------------------------------------------------------

    void departmentEntries()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        // Before the codes are loaded there are no entries. Afterwards "[모든부서]" comes first, then
        // each "code : name"; 002 and 003 share the name 영업.
        QVERIFY(DayCorrection::departmentEntries().isEmpty());
        QVERIFY(testing::reviewCodes(data));
        QCOMPARE(DayCorrection::departmentEntries(), QStringList({"[모든부서]", "001 : 총무", "002 : 영업", "003 : 영업"}));
    }

    void dayListByDepartment_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("all") << "[모든부서]" << QStringList({"0000A1B2", "0000A1B3", "0000A1B4", "0000A1B2", "0000A1B3", "0000A1B2"});
        // The filter goes by the code before the colon, so 003 with the same name is left out; an
        // empty entry lists nothing.
        QTest::newRow("002 only, not 003 of the same name") << "002 : 영업" << QStringList({"0000A1B3", "0000A1B3"});
        QTest::newRow("no entry") << "" << QStringList();
    }
    void dayListByDepartment()
    {
        QFETCH(QString, department);
        QFETCH(QStringList, cards);
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        DayCorrection d;
        // load leaves the list empty but marks the day column.
        d.load();
        QVERIFY(d.list().isEmpty());
        QCOMPARE(d.markedColumn(), DayCorrection::kDayColumn);
        QVERIFY(d.QueryDayList("2024-03-01", "2024-03-31", department));
        QCOMPARE(column(d.list(), Col::Card), cards);
        if (!cards.isEmpty())
            QCOMPARE(d.list().value(0, "부서명"), QString(department == "002 : 영업" ? "영업" : "총무"));
    }

    void subtotalMarkFollowsTheHeader()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        DayCorrection d;
        d.load();
        // Sorting an empty list only stores the order; header 4, like header 3, gives the mark
        // "Total", and any other header gives an empty one.
        d.SortByHeader(4); // an empty list takes the order alone
        QCOMPARE(d.SubtotalMark(), QString("Total"));
        QVERIFY(d.QueryDayList("2024-03-01", "2024-03-31", "[모든부서]"));
        QCOMPARE(d.SubtotalMark(), QString());
        // Row 2 in query order is 박민수's 03-04 row, card 0000A1B4.
        d.list().setCurrent(2); // 박민수 03-04
        const qint64 id = d.list().id(2);
        d.SortByHeader(4);
        QCOMPARE(d.SubtotalMark(), QString("Total"));
        QCOMPARE(d.markedColumn(), 4);
        // The rows are now in name order, and the same record stays current.
        QCOMPARE(column(d.list(), Col::Name), QStringList({"김철수", "김철수", "김철수", "박민수", "이영희", "이영희"}));
        QCOMPARE(d.list().id(d.list().current()), id);
        d.SortByHeader(3);
        QCOMPARE(d.SubtotalMark(), QString("Total"));
        d.SortByHeader(5);
        QCOMPARE(d.SubtotalMark(), QString());
        d.SortByHeader(4);
        // A new query clears the subtotal mark and marks the day column again, whatever the last
        // header was.
        QVERIFY(d.QueryDayList("2024-03-01", "2024-03-31", "[모든부서]"));
        QCOMPARE(d.SubtotalMark(), QString());
        QCOMPARE(d.markedColumn(), DayCorrection::kDayColumn);
    }

    // The per-day window keeps every correction, whatever gKeepCorrections says.
    void dayWindowAlwaysKeeps()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // Keeping is off and the site is 00544, yet the per-day save still writes a kept row with
        // the default layout.
        core::G().gKeepCorrections = 0;
        core::G().gSiteCode = "00544"; // the default layout and values all the same
        DayCorrection d;
        QVERIFY(d.QueryDayList("2024-03-05", "2024-03-05", "[모든부서]"));
        d.list().setCurrent(0); // 김철수
        const DayEditorValues shown = *d.fillDayEditor();
        CorrectionInput in = unchanged(shown);
        // In the default layout box 2 is the late column; emptied, it is stored as "00:00:00",
        // while the unchanged blank check-out stays " ".
        in.boxes[2] = {" ", true};
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        QVERIFY(d.save(shown, in));
        QCOMPARE(prompt.lastTitle(), QString("2024-03-05/김철수"));
        QCOMPARE(storedValue("근태누적수정", "지각시간", "0000A1B2", "2024-03-05"), QString("00:00:00"));
        QCOMPARE(storedValue("근태누적수정", "퇴근시각", "0000A1B2", "2024-03-05"), QString(" "));
        QCOMPARE(d.list().currentValue(Col::Card), QString("0000A1B2"));
    }

    void closingDate_data()
    {
        // "-" means no CfgData row is inserted.
        QTest::addColumn<QString>("stored"); // "-": no row
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("asked");  // the last box's title
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first closing") << "-" << "2024-03-31" << true << "마감일자 : 2024-03-31" << QStringList({"2024-03-31"});
        QTest::newRow("first closing, No") << "-" << "2024-03-31" << false << "마감일자 : 2024-03-31" << QStringList();
        QTest::newRow("later") << "2024-03-31" << "2024-04-30" << true << "마감일자 : 2024-04-30" << QStringList({"2024-04-30"});
        QTest::newRow("the same day") << "2024-03-31" << "2024-03-31" << true << "마감일자 오류" << QStringList({"2024-03-31"});
        QTest::newRow("earlier") << "2024-03-31" << "2024-03-01" << true << "마감일자 오류" << QStringList({"2024-03-31"});
        QTest::newRow("blank stored") << " " << "2024-01-31" << true << "마감일자 : 2024-01-31" << QStringList({"2024-01-31"});
    }
    void closingDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, end);
        QFETCH(bool, yes);
        QFETCH(QString, asked);
        QFETCH(QStringList, after);
        TestHome home;
        AttendanceData data;
        QVERIFY(data.open(home));
        if (stored != "-")
            QVERIFY(fixtures::run("INSERT INTO CfgData (마감일자) VALUES (?)", {stored}));
        bool empty = false;
        // CheckClosingDate returns an empty text when the new date is later than the stored one,
        // and sets the flag only when no row exists. A stored " " allows any date without setting
        // the flag.
        QCOMPARE(DayCorrection::CheckClosingDate(end, &empty).isEmpty(), asked != "마감일자 오류");
        QCOMPARE(empty, stored == "-");
        ScriptedPrompt prompt;
        prompt.answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
        // Exactly one box is shown: a critical error for a same or earlier date, otherwise a
        // confirmation. The date is written only on Yes, and the result stays a single row holding
        // the new date.
        QCOMPARE(DayCorrection::closeThrough(end), yes && asked != "마감일자 오류");
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), asked);
        if (asked == "마감일자 오류") {
            QCOMPARE(prompt.lastText(), "기존 마감일자(" + stored + ") 이전으로 마감작업을 할 수 없습니다.");
            QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        } else {
            QCOMPARE(prompt.lastText(), QString("마감일자 설정시 이전 일자에 대한 근태정산 작업을 수행 할 수 없습니다.\r\n\r\n"
                                                "마감일자를 설정하시겠습니까?"));
        }
        // Rows are read by ID, so a second row written beside the first would show up here.
        QCOMPARE(fixtures::rows(core::mainConn(), "SELECT 마감일자 FROM CfgData ORDER BY ID"), after);
    }
};

// QTEST_MAIN runs every private slot in declaration order, calling cleanup after each.
QTEST_MAIN(TstReview)
#include "tst_review.moc"
