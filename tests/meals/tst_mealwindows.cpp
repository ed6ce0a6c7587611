// The three meal windows opened by name, offscreen: what the meal code editor's list shows after
// a save or a delete, the rights of its buttons; the meal-count window's period, run and results
// view; the results view's sort and that nothing in it can be edited.
#include "core/WindowRegistry.h"
#include "meals/MealCodeWindow.h"
#include "meals/MealCountWindow.h"
#include "meals/MealResultsWindow.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"
#include "MealDb.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

using namespace meals;
using core::PromptAnswer;
using mealtests::MealDb;

namespace {

template <class Window>
Window* open(const QString& name)
{
    return qobject_cast<Window*>(core::ShowChildForm(name));
}

QStringList listed(const ui::ListGrid* grid, int columns = -1)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells = grid->gridModel()->row(r);
        if (columns > 0)
            cells = cells.mid(0, columns);
        out << cells.join('|');
    }
    return out;
}

// Meal terminals M01 and 0M2, another terminal K01; codes of M01 (조식 ID 1, 중식 ID 2) and 0M2.
void mealCodes()
{
    // Terminal type 0 makes M01 and 0M2 meal terminals here, and K01 with type 1 is not one, so
    // the editor's terminal list shows only the first two.
    QVERIFY(MealDb::terminal("M01", 0, "본관 식당"));
    QVERIFY(MealDb::terminal("0M2", 0, "별관 식당"));
    QVERIFY(MealDb::terminal("K01", 1, "정문"));
    // Prices are given as plain integers and the editor lists them with a thousands separator, so
    // 2500 shows as "2,500".
    QVERIFY(MealDb::mealCode("M01", "조식", "07:00:00", "09:00:00", 2500));
    QVERIFY(MealDb::mealCode("M01", "중식", "11:00:00", "13:00:00", 3500));
    QVERIFY(MealDb::mealCode("0M2", "석식", "17:00:00", "19:00:00", 4000));
}

// The worked example of the meal count: three meals and an unmatched punch in January.
void countExample()
{
    // "M" with type 0 is the one meal terminal here, and "K" with type 1 is a gate whose punch
    // never reaches the count.
    QVERIFY(MealDb::terminal("M", 0));
    QVERIFY(MealDb::terminal("K", 1, "정문"));
    QVERIFY(MealDb::user("0000ABCD", "O'Neil"));
    QVERIFY(MealDb::user("0000ABCE", "김하나"));
    // 중식 and 간식1 overlap from 12:30 to 13:00, and 석식 ends before it starts. The run expects 12:45
    // as 중식, 13:30 as 간식1 and 23:00 as unmatched.
    QVERIFY(MealDb::mealCode("M", "중식", "11:00:00", "13:00:00", 3500));
    QVERIFY(MealDb::mealCode("M", "간식1", "12:30:00", "14:00:00", 1000));
    QVERIFY(MealDb::mealCode("M", "석식", "22:00:00", "02:00:00", 4000));
    for (const char* t : {"11:00:00", "12:45:00", "13:30:00", "23:00:00"})
        QVERIFY(MealDb::punch("2024-01-10", t, "M", "0000ABCD", "O'Neil"));
    QVERIFY(MealDb::punch("2024-01-11", "12:00:00", "M", "0000ABCE", "김하나"));
    // A punch on the non-meal terminal at a lunch time; the run's list of five rows leaves it out.
    QVERIFY(MealDb::punch("2024-01-10", "12:00:00", "K", "0000ABCD", "O'Neil"));
}

// dateBox(0) is the start and dateBox(1) the end, both set as yyyy-MM-dd text.
void setPeriod(MealCountWindow* w, const QString& start, const QString& end)
{
    w->dateBox(0)->setValue(start);
    w->dateBox(1)->setValue(end);
}

// The meal-count window over the worked example, its period set.
MealCountWindow* openCount(const QString& start, const QString& end)
{
    // The base data must exist before the window opens, because a window opened without a user
    // shows a message and closes itself.
    countExample();
    auto* w = open<MealCountWindow>("frm식수관리");
    // On a failed open this returns null, and the caller's QVERIFY stops the test.
    if (w)
        setPeriod(w, start, end);
    return w;
}

} // namespace

class TstMealWindows : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function. Deleting every loaded window means no form from
    // one test is still registered when the next opens a window or asks IsFormLoaded.
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // --- Meal code editor ----------------------------------------------------------------------

    void editorOpensWithBothLists()
    {
        // MealDb records each prompt, and answer() queues the reply. The grade-two tests pass "2"
        // instead, and under that grade every button but Close is refused.
        MealDb db;
        mealCodes();
        auto* w = open<MealCodeWindow>("frm식사코드");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("식사코드관리"));
        // The rows are ordered by terminal code, and "0M2" comes before "M01" because '0' sorts
        // before 'M'.
        QCOMPARE(listed(w->list()), QStringList({"0M2|석식|17:00:00|19:00:00|4,000", "M01|조식|07:00:00|09:00:00|2,500",
                                                 "M01|중식|11:00:00|13:00:00|3,500"}));
        QCOMPARE(listed(w->terminals()), QStringList({"0M2|별관 식당", "M01|본관 식당"}));
        // Opening selects row 0 and fills the fields from it, so option(2) is the one that shows
        // 석식.
        QCOMPARE(w->list()->currentRow(), 0);
        QCOMPARE(w->codeField()->text(), QString("0M2"));
        QVERIFY(w->option(2)->isChecked());
        QCOMPARE(w->timeBox(0)->value(), QString("17:00:00"));
        QCOMPARE(w->priceBox()->text(), QString("4,000"));

        // A double click on a meal terminal takes its code.
        w->terminals()->setCurrentRow(1);
        // The signal is emitted by hand with the current index, so the handler sees row 1, which
        // is M01.
        emit w->terminals()->doubleClicked(w->terminals()->currentIndex());
        QCOMPARE(w->codeField()->text(), QString("M01"));

        // Search: the codes that begin with the typed text.
        w->codeField()->setText("0");
        // With "0", only 0M2 begins with the typed text.
        w->buttons()->release(ui::ListEditorWindow::Search);
        QCOMPARE(listed(w->list(), 2), QStringList{"0M2|석식"});
        w->codeField()->setText("%");
        // "%" finds no row, and an empty result resets every field to its blank form.
        w->buttons()->release(ui::ListEditorWindow::Search);
        QCOMPARE(w->list()->rowCount(), 0);
        QCOMPARE(w->codeField()->text(), QString(" ")); // the fields cleared
        QVERIFY(w->option(0)->isChecked());
        QCOMPARE(w->timeBox(1)->value(), QString("00:00:00"));
        QCOMPARE(w->priceBox()->text(), QString("0"));
    }

    // Saving a pair that another row shows rewrites that row, not the current one; a new pair
    // comes last and becomes current.
    void saveRewritesTheRowOfThePair()
    {
        MealDb db;
        mealCodes();
        auto* w = open<MealCodeWindow>("frm식사코드");
        QVERIFY(w);
        // Row 0 shows 0M2 석식, but the pair typed is M01 중식, which row 2 holds. Because the pair
        // exists, the question is the change text and not the new-entry text.
        w->list()->setCurrentRow(0); // 0M2 석식 shown
        w->codeField()->setText("M01");
        w->option(1)->setChecked(true);
        w->timeBox(0)->setValue("11:30:00");
        w->timeBox(1)->setValue("13:00:00");
        w->priceBox()->setText("4,500");
        // The answer is queued before the release, because the question is asked within the
        // button's handler.
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(db.prompt.lastText(), QString("식사코드 정보를 변경 하시겠습니까?"));
        QCOMPARE(listed(w->list()), QStringList({"0M2|석식|17:00:00|19:00:00|4,000", "M01|조식|07:00:00|09:00:00|2,500",
                                                 "M01|중식|11:30:00|13:00:00|4,500"}));
        // The current row moves to the rewritten row, 2, not to row 0 that was shown.
        QCOMPARE(w->list()->currentRow(), 2);
        // The table row keeps ID 2 and stores the typed "4,500" as 4500.
        QCOMPARE(MealDb::rows("Select ID, 시작시간, 금액 From 식사코드 Where 식사구분 = '중식'"), QStringList{"2|11:30:00|4500"});

        // A new pair, with an emptied time box and price: last row, midnight and 0.
        w->codeField()->setText(" 0M2 ");
        w->option(3)->setChecked(true);
        w->timeBox(0)->setValue("15:00:00");
        // A cleared end time is stored as 00:00:00 and an empty price as 0.
        w->timeBox(1)->clearValue();
        w->priceBox()->clear();
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(db.prompt.lastText(), QString("식사코드 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(listed(w->list()).last(), QString("0M2|간식1|15:00:00|00:00:00|0"));
        // The new pair is appended as row 3 even though 0M2 would sort first.
        QCOMPARE(w->list()->currentRow(), 3);
        QCOMPARE(w->codeField()->text(), QString("0M2"));
        QCOMPARE(MealDb::rows("Select 단말기코드, 종료시간, 금액 From 식사코드 Where 식사구분 = '간식1'"),
                 QStringList{"0M2|00:00:00|0"});

        // No: the fields show the current row again.
        w->timeBox(0)->setValue("16:00:00");
        // No saves nothing and refills the fields from current row 3, so the start goes back from
        // 16:00:00 to 15:00:00.
        db.prompt.answer(PromptAnswer::No);
        w->buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(w->timeBox(0)->value(), QString("15:00:00"));
    }

    // K01 has type 1, so Save shows the no-meal-terminal message instead of a question, and the
    // table stays empty.
    void saveWithoutMealTerminal()
    {
        MealDb db;
        QVERIFY(MealDb::terminal("K01", 1));
        auto* w = open<MealCodeWindow>("frm식사코드");
        QVERIFY(w);
        w->codeField()->setText("K01");
        w->buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(db.prompt.lastText(), kNoMealTerminalText);
        QCOMPARE(db.prompt.lastTitle(), kNoMealTerminalTitle);
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사코드"), 0);
    }

    // Delete takes the pair of the current row, whatever option is selected.
    void deleteRemovesTheRowShown()
    {
        MealDb db;
        mealCodes();
        auto* w = open<MealCodeWindow>("frm식사코드");
        QVERIFY(w);
        w->list()->setCurrentRow(1); // M01 조식
        // This option differs from the row's 조식, yet the title of the question still names the
        // row's own pair.
        w->option(1)->setChecked(true);
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(ui::ListEditorWindow::Delete);
        QCOMPARE(db.prompt.lastTitle(), QString("M01 / 조식"));
        QCOMPARE(listed(w->list(), 2), QStringList({"0M2|석식", "M01|중식"}));
        QCOMPARE(MealDb::rows("Select 식사구분 From 식사코드 Where 단말기코드 = 'M01'"), QStringList{"중식"});
        // After the deletion, row 1 holds M01 중식, which becomes current and fills the fields.
        QCOMPARE(w->list()->currentRow(), 1);
        QVERIFY(w->option(1)->isChecked()); // the row now current shows

        // A row whose pair is gone from the table stays listed.
        QVERIFY(fixtures::run("Delete From 식사코드 Where 식사구분 = '중식'"));
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(ui::ListEditorWindow::Delete);
        QCOMPARE(w->list()->rowCount(), 2);

        // The pair is restored so that both listed rows can go. Each pass deletes row 0: first 0M2
        // 석식, then M01 중식.
        QVERIFY(MealDb::mealCode("M01", "중식", "11:00:00", "13:00:00", 3500));
        for (int n = 0; n < 2; ++n) {
            w->list()->setCurrentRow(0);
            db.prompt.answer(PromptAnswer::Yes);
            w->buttons()->release(ui::ListEditorWindow::Delete);
        }
        QCOMPARE(w->list()->rowCount(), 0);
        QCOMPARE(w->codeField()->text(), QString(" ")); // the last row gone: fields cleared
    }

    void gradeTwoMayOnlyClose()
    {
        // Under grade 2, each of buttons 0 to 4 raises exactly one 권한제한 prompt. The list, the
        // viewer and the table are all left as they were.
        MealDb db("2");
        mealCodes();
        QPointer<MealCodeWindow> w = open<MealCodeWindow>("frm식사코드");
        QVERIFY(w);
        for (int i : {0, 1, 2, 3, 4}) {
            db.prompt.clear();
            w->buttons()->release(i);
            QCOMPARE(db.prompt.asked.size(), 1);
            QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
        }
        QCOMPARE(w->list()->rowCount(), 3);
        QVERIFY(db.viewer.opened.isEmpty());
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사코드"), 3);
        db.prompt.clear();
        // Close is allowed without a prompt. QTRY_VERIFY polls, because the window may be deleted
        // from the event loop, after which the QPointer turns null.
        w->buttons()->release(ui::ListEditorWindow::Close);
        QVERIFY(db.prompt.asked.isEmpty());
        QTRY_VERIFY(w.isNull());
    }

    // --- Meal count ----------------------------------------------------------------------------

    void countCaption_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("caption");
        // The edition name picks the caption: VORAN gives 식수내역 and QELM gives 식수계산.
        QTest::newRow("VORAN") << "VORAN" << "식수내역";
        QTest::newRow("QELM") << "QELM" << "식수계산";
    }
    void countCaption()
    {
        QFETCH(QString, edition);
        QFETCH(QString, caption);
        MealDb db;
        // The edition is set before opening, and the caption is checked right after the open.
        core::G().gEditionName = edition;
        countExample();
        auto* w = open<MealCountWindow>("frm식수관리");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // A fresh window shows "0 %", an empty list and no prompt.
        QCOMPARE(w->percentLabel()->text(), QString("0 %"));
        QCOMPARE(w->list()->rowCount(), 0);
        QVERIFY(db.prompt.asked.isEmpty());
    }

    void countClosesWithoutBaseData()
    {
        MealDb db;
        // With a terminal but no user, the window reports kNoBaseDataText under 자료확인, closes, and
        // is no longer registered.
        QVERIFY(MealDb::terminal("M", 0)); // no user
        QPointer<QWidget> w = core::ShowChildForm("frm식수관리");
        QCOMPARE(db.prompt.lastText(), kNoBaseDataText);
        QCOMPARE(db.prompt.lastTitle(), QString("자료확인"));
        QTRY_VERIFY(w.isNull());
        QVERIFY(!core::IsFormLoaded("frm식수관리"));
    }

    void countPeriod_data()
    {
        QTest::addColumn<int>("monthRange");
        QTest::addColumn<QString>("openStart");
        QTest::addColumn<QString>("end");
        // With a month range of 1, opening from the end 2024-02-09 gives start 2024-01-10, and a
        // start of 2024-01-15 moves the end to 2024-02-14. With 0, start and end are the same day.
        QTest::newRow("month range") << 1 << "2024-01-10" << "2024-02-14";
        QTest::newRow("one day") << 0 << "2024-02-09" << "2024-01-15";
    }
    void countPeriod()
    {
        QFETCH(int, monthRange);
        QFETCH(QString, openStart);
        QFETCH(QString, end);
        MealDb db;
        core::G().gMonthRange = monthRange;
        countExample();
        auto* w = open<MealCountWindow>("frm식수관리");
        QVERIFY(w);
        ui::DateBox* start = w->dateBox(0);
        QCOMPARE(start->value(), openStart);
        QCOMPARE(w->dateBox(1)->value(), QString("2024-02-09"));

        // Entered, changed and left: the end date follows.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(start, &in);
        start->selectAll();
        // The typed digits "20240115" read back as 2024-01-15.
        QTest::keyClicks(start, "20240115");
        QCOMPARE(start->value(), QString("2024-01-15"));
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(w->dateBox(1)->value(), end);

        // Entered and left without a change: the end date stays.
        w->dateBox(1)->setValue("2024-03-01");
        // Entering and leaving with no typing keeps the hand-set end of 2024-03-01.
        QApplication::sendEvent(start, &in);
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(w->dateBox(1)->value(), QString("2024-03-01"));
    }

    void countRunOpensResults()
    {
        MealDb db;
        auto* w = openCount("2024-01-01", "2024-01-31");
        QVERIFY(w);
        // No writes nothing to 식사누적. The question names the period as start~end.
        db.prompt.answer(PromptAnswer::No);
        w->buttons()->release(MealCountWindow::Compute);
        QCOMPARE(db.prompt.lastText(), QString("2024-01-01~2024-01-31일 식수자료를 생성하시겠습니까?"));
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사누적"), 0);

        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(MealCountWindow::Compute);
        // Each punch on terminal M is listed with a running number and its meal, or the unmatched
        // text. Five rows fill the bar to 5 of 5, "100 %", and the last row is current.
        QCOMPARE(listed(w->list()), QStringList({"1|2024-01-10|11:00:00|0000ABCD|O'Neil|중식   3,500",
                                                 "2|2024-01-10|12:45:00|0000ABCD|O'Neil|중식   3,500",
                                                 "3|2024-01-10|13:30:00|0000ABCD|O'Neil|간식1   1,000",
                                                 "4|2024-01-10|23:00:00|0000ABCD|O'Neil| 식사코드 미등록",
                                                 "5|2024-01-11|12:00:00|0000ABCE|김하나|중식   3,500"}));
        QCOMPARE(w->list()->currentRow(), 4);
        QCOMPARE(w->progressBar()->value(), 5);
        QCOMPARE(w->progressBar()->maximum(), 5);
        QCOMPARE(w->percentLabel()->text(), QString("100 %"));
        // Only the four matched punches are stored: the 23:00 one is listed but not counted.
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사누적"), 4);

        auto* results = qobject_cast<MealResultsWindow*>(core::loadedWindow("frm식수결과"));
        QVERIFY(results);
        QCOMPARE(results->windowTitle(), QString("식수처리결과   2024-01-01 ~ 2024-01-31"));
        QCOMPARE(results->list()->rowCount(), 4);

        // A second run raises the open view, which keeps what it read.
        setPeriod(w, "2024-01-10", "2024-01-10");
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(MealCountWindow::Compute);
        QCOMPARE(w->list()->rowCount(), 4);
        QCOMPARE(core::loadedWindow("frm식수결과"), results);
        QCOMPARE(results->windowTitle(), QString("식수처리결과   2024-01-01 ~ 2024-01-31"));
        QCOMPARE(results->list()->rowCount(), 4);
    }

    void countWithoutPunchOpensNothing()
    {
        MealDb db;
        // With the start after the end, no punch is found, so kNoPunchText is shown and no results
        // view opens.
        auto* w = openCount("2024-01-31", "2024-01-01");
        QVERIFY(w);
        db.prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(MealCountWindow::Compute);
        QCOMPARE(db.prompt.lastText(), kNoPunchText);
        QCOMPARE(db.prompt.lastTitle(), QString("자료확인"));
        QVERIFY(!core::IsFormLoaded("frm식수결과"));

        // A box without a date: said so before the question.
        db.prompt.clear();
        w->dateBox(1)->clearValue();
        w->buttons()->release(MealCountWindow::Compute);
        // An empty end date gives kNoPeriodText as the only prompt, so Compute stops before its
        // Yes/No question.
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), kNoPeriodText);
        QVERIFY(!core::IsFormLoaded("frm식수결과"));
    }

    void countGradeTwoRefused()
    {
        // Under grade 2, Compute gives one 권한제한 prompt and writes no 식사누적 row, and Close adds no
        // prompt.
        MealDb db("2");
        QPointer<MealCountWindow> w = openCount("2024-01-01", "2024-01-31");
        QVERIFY(w);
        w->buttons()->release(MealCountWindow::Compute);
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(fixtures::rowCount(core::mainConn(), "식사누적"), 0);
        w->buttons()->release(MealCountWindow::Close);
        QCOMPARE(db.prompt.asked.size(), 1);
        QTRY_VERIFY(w.isNull());
    }

    // --- Results view --------------------------------------------------------------------------

    void resultsSortKeepsTheMeal()
    {
        MealDb db;
        QVERIFY(MealDb::meal("2024-01-03", "12:00:00", "M", "0000CCCC", "나영", "중식", 3500));  // ID 1
        QVERIFY(MealDb::meal("2024-01-02", "12:00:00", "M", "0000AAAA", "다솜", "중식", 3500));  // ID 2
        QVERIFY(MealDb::meal("2024-01-01", "18:00:00", "N", "0000BBBB", "가람", "석식", 12000)); // ID 3
        // The count window must be open before the results view, as the view reads its period from
        // it.
        QVERIFY(openCount("2024-01-01", "2024-01-31")); // the view reads its period there
        auto* w = open<MealResultsWindow>("frm식수결과");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("식수처리결과   2024-01-01 ~ 2024-01-31"));
        // The view opens sorted on column 3, the name, so 가람, 나영 and 다솜 come in that order. 12000
        // shows as "12,000".
        QCOMPARE(listed(w->list()), QStringList({"3|N|0000BBBB|가람|2024-01-01|18:00:00|석식|12,000",
                                                 "1|M|0000CCCC|나영|2024-01-03|12:00:00|중식|3,500",
                                                 "2|M|0000AAAA|다솜|2024-01-02|12:00:00|중식|3,500"}));
        QCOMPARE(w->list()->gridModel()->headerData(7, Qt::Horizontal).toString(), QString("사용금액"));
        QCOMPARE(w->markedColumn(), 3);
        QCOMPARE(w->list()->currentRow(), 0);

        // Row 1 is ID 1. The click lands 5 px inside header section 2, the card number.
        w->list()->setCurrentRow(1); // ID 1
        QTest::mouseClick(w->list()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(w->list()->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
        QCOMPARE(w->markedColumn(), 2);
        // Sorted by card, the order is 0000AAAA (2), 0000BBBB (3), 0000CCCC (1). The selection
        // follows ID 1 to row 2, and the mark moves to column 2.
        QCOMPARE(listed(w->list(), 1), QStringList({"2", "3", "1"}));
        QCOMPARE(w->list()->currentRow(), 2);
        // The mark colour is compared with a fixed RGB value.
        QCOMPARE(kSortMarkColor, QColor(0xC0, 0xFF, 0xC0));

        // Nothing can be edited.
        for (int c = 0; c < kResultColumns.size(); ++c)
            QVERIFY(!(w->list()->gridModel()->flags(w->list()->gridModel()->index(0, c)) & Qt::ItemIsEditable));
        QCOMPARE(w->list()->editTriggers(), QAbstractItemView::NoEditTriggers);
        w->list()->edit(w->list()->gridModel()->index(0, 3));
        QVERIFY(!w->list()->indexWidget(w->list()->gridModel()->index(0, 3)));
        QCOMPARE(w->list()->cell(0, 3), QString("다솜"));
    }
};

// QTEST_MAIN builds the QApplication the windows need and runs each private slot, with cleanup
// after each one.
QTEST_MAIN(TstMealWindows)
#include "tst_mealwindows.moc"
