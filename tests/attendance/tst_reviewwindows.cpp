// The review windows on the kit: the result list (caption, sort mark, "삭제" on marked rows,
// the rights, the double-click), the per-person window (editor, raw events, a save of one
// changed box, the rights, the early-arrival column), and the per-day and settlement windows
// opened by the computation with its period and by the menu with their own.
#include "ReviewCase.h"

#include "attendance/AttendanceComputation.h"
#include "attendance/CorrectionPreview.h"
#include "attendance/DayCorrectionWindow.h"
#include "attendance/DayEditorPanel.h"
#include "attendance/PersonCorrectionWindow.h"
#include "attendance/ResultListWindow.h"
#include "attendance/SettlementWindow.h"
#include "core/Clock.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/GridChecks.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"
#include "ui/MarkedHeader.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>

using namespace attendance;
using core::PromptAnswer;
using fixtures::AttendanceData;
using fixtures::ScriptedPrompt;
using fixtures::TestHome;

namespace {

// Opens the shared review case into this home and data; the bool result lets every test wrap it in
// QVERIFY and stop at once when the case cannot be opened.
bool openCase(TestHome& home, AttendanceData& data) { return testing::openReviewCase(home, data); }

using testing::handOver;

using testing::openWindow;

// Scans the rows top to bottom and returns the first row whose cell in the given column equals the
// text exactly, or -1 when no row matches; the tests pass the result straight to setCurrentRow.
int rowOf(const ui::ListGrid* grid, int column, const QString& text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cell(r, column) == text)
            return r;
    return -1;
}

// True only when at least one prompt was asked and the last one has the title "권한제한"; with no
// prompt at all the result is false, so a button that silently does its work fails the check.
bool refused(ScriptedPrompt& prompt)
{
    const bool r = !prompt.asked.isEmpty() && prompt.lastTitle() == "권한제한";
    // The record is cleared on both outcomes, so in the loops below each button is judged by its
    // own prompt and never by one left over from the button before.
    prompt.clear();
    return r;
}

} // namespace

class TstReviewWindows : public QObject {
    Q_OBJECT

private slots:
    // Deleting every loaded window after each test makes the next openWindow build a fresh window,
    // instead of finding one still open from the test before.
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    void registeredByName()
    {
        // Each registry name is also the failure message, so a failed check names the window that
        // is not registered.
        for (const char* name : {"frm근태결과", "frm근태수정_VORAN", "frm근태수정_QELM", "frm근태정산"})
            QVERIFY2(core::isWindowRegistered(QString::fromUtf8(name)), name);
    }

    // --- Result list ---------------------------------------------------------------------------

    // Both lists show a real row whole at the grid's font: the card of eight hexadecimal digits,
    // the days, the times and the durations, and every caption.
    void listsShowTheirValues()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With the early-arrival flag on, that column is shown, so its value is part of what must
        // fit.
        core::G().gEarlyArrival = 1;
        QVERIFY(data.users("1A2B0C3D 한가람 001"));
        // One row fills every column at full width: the card of eight hexadecimal digits, two
        // dates, seconds-precision times, duplicate counts, eight durations and the quoted "[수정]"
        // mark.
        QVERIFY(data.rows("근태누적", R"(
            카드번호 사용자명 출근일자   단말기코드 출근시각 출근중복 퇴근일자   퇴근시각 퇴근중복 지각시간 조퇴시간 야근시간 심야시간 조기출근 기본근무 초과근무 근무시간 결근휴무 편집확인
            1A2B0C3D 한가람   2024-03-28 T0008      08:48:58 3        2024-03-29 00:48:08 2        00:48:00 00:28:00 02:48:00 08:08:00 00:28:00 08:00:00 00:48:00 08:48:00 '[수정]' 2
        )"));
        // An empty card opens the result list on the whole case; the card "1A2B0C3D" is handed
        // over before the per-person window, which then lists only that card's single row.
        handOver("");
        auto* results = openWindow<ResultListWindow>("frm근태결과");
        QVERIFY(results);
        QVERIFY(results->list()->rowCount() > 0);
        // cutTexts returns the cells or captions that do not fit, and the join puts each of them
        // into the failure message.
        const QStringList cutInResults = fixtures::cutTexts(results->list());
        QVERIFY2(cutInResults.isEmpty(), qPrintable(cutInResults.join("; ")));

        handOver("1A2B0C3D");
        auto* person = openWindow<PersonCorrectionWindow>("frm근태수정_VORAN");
        QVERIFY(person);
        QCOMPARE(person->list()->rowCount(), 1);
        const QStringList cutInPerson = fixtures::cutTexts(person->list());
        QVERIFY2(cutInPerson.isEmpty(), qPrintable(cutInPerson.join("; ")));
    }

    void resultList()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        auto* w = openWindow<ResultListWindow>("frm근태결과");
        QVERIFY(w);
        // The title carries the case's period after three spaces, 2024-03-01 ~ 2024-03-31.
        QCOMPARE(w->windowTitle(), QString("근태처리결과   2024-03-01 ~ 2024-03-31"));
        ui::ListGrid* grid = w->list();
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(grid->model()->headerData(13, Qt::Horizontal).toString(), QString("연장2"));
        // Before any sort, all 15 captions carry the load colour.
        for (int c = 0; c < 15; ++c)
            QCOMPARE(w->header()->sectionColor(c), ui::kLoadHeaderColor);

        // A header click: that caption alone light green, the same record current.
        grid->setCurrentRow(rowOf(grid, 3, "이영희"));
        // The record's first cell is kept, so that after the sort the test can check that the same
        // record, not the same row number, is current.
        const QString id = grid->cell(grid->currentRow(), 0);
        // Sorting by column 7 marks only that caption in light green (192, 255, 192); column 3
        // comes back with no colour, so the load colour is gone from the others. A blank " " in
        // that column now sorts to row 0.
        w->sortByColumn(7);
        QCOMPARE(w->header()->sectionColor(7), QColor(192, 255, 192));
        QCOMPARE(w->header()->sectionColor(3), QColor());
        QCOMPARE(grid->cell(grid->currentRow(), 0), id);
        QCOMPARE(grid->cell(0, 7), QString(" "));

        // "삭제" shows on the row marked "[수정]" only.
        grid->setCurrentRow(rowOf(grid, 14, "[수정]"));
        // The "삭제" button follows the current row: it shows on the row marked "[수정]" and hides
        // again on a row marked "결근".
        QVERIFY(w->buttons()->button(ResultListWindow::DropCorrection)->isVisibleTo(w));
        grid->setCurrentRow(rowOf(grid, 14, "결근"));
        QVERIFY(!w->buttons()->button(ResultListWindow::DropCorrection)->isVisibleTo(w));

        // The double-click opens the per-person window on the row's card; a second one only
        // brings it to the front.
        grid->setCurrentRow(rowOf(grid, 3, "이영희"));
        // The first double-click opens the per-person window on 이영희's card, which lists two days.
        // The second, from 박민수's row, returns the same window, and its title still names 이영희; only
        // the handed-over card changes, to 0000A1B4.
        w->openCorrection();
        auto* person = dynamic_cast<PersonCorrectionWindow*>(core::loadedWindow("frm근태수정_VORAN"));
        QVERIFY(person);
        QVERIFY(person->windowTitle().contains("이영희 [2024-03-01 ~ 2024-03-31]"));
        QCOMPARE(person->list()->rowCount(), 2);
        grid->setCurrentRow(rowOf(grid, 3, "박민수"));
        w->openCorrection();
        QCOMPARE(core::loadedWindow("frm근태수정_VORAN"), person);
        QVERIFY(person->windowTitle().contains("이영희"));
        QCOMPARE(core::G().gResultCardNo, QString("0000A1B4"));
    }

    // Grade "2" may close the list and nothing else.
    void resultListForGrade2()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        // The grade is set after the hand-over and before the window opens, so the window is built
        // under grade "2".
        core::G().gOperatorGrade = "2";
        // A QPointer, so that once the window is closed the test sees a null pointer instead of a
        // dangling one.
        QPointer<ResultListWindow> w = openWindow<ResultListWindow>("frm근태결과");
        QVERIFY(w);
        ScriptedPrompt prompt;
        w->buttons()->release(ResultListWindow::Excel);
        QVERIFY(refused(prompt));
        w->list()->setCurrentRow(rowOf(w->list(), 14, "[수정]"));
        w->buttons()->release(ResultListWindow::DropCorrection);
        QVERIFY(refused(prompt));
        // Quit must ask nothing. QTRY_VERIFY keeps the event loop running until the pointer turns
        // null, so a deletion queued to the loop still passes.
        w->buttons()->release(ResultListWindow::Quit);
        QVERIFY(prompt.asked.isEmpty());
        QTRY_VERIFY(w.isNull());
    }

    // --- Per-person correction ------------------------------------------------------------------

    void personWindow()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gEarlyArrival = 1;
        // Terminal T01 gets the value 1, and two events are added for card 0000A1B2 on 2024-03-05:
        // 08:59:30 with code 01 and 12:00:00 with code 03.
        QVERIFY(data.terminals("T01 1"));
        QVERIFY(data.events("0000A1B2 2024-03-05 08:59:30 T01 01\n0000A1B2 2024-03-05 12:00:00 T01 03"));
        handOver("0000A1B2");
        auto* w = openWindow<PersonCorrectionWindow>("frm근태수정_VORAN");
        QVERIFY(w);
        // On opening, no caption is marked, and row 0 is current with its values loaded into the
        // editor.
        QCOMPARE(w->header()->marked(), -1);
        DayEditorPanel* editor = w->editor();
        QCOMPARE(w->list()->currentRow(), 0);
        QCOMPARE(editor->box(0)->text(), QString("08:55"));
        QVERIFY(!w->buttons()->button(PersonCorrectionWindow::DropCorrection)->isVisibleTo(w));
        // Box 4 shows because gEarlyArrival is 1; personWindowForGrade2 sets it to 0 and expects
        // the box hidden.
        QVERIFY(editor->box(4)->isVisibleTo(w));

        // Changing the current row reloads the editor and the event list: the day label, the two
        // boxes and "삭제" now follow the hand-corrected day 2024-03-05.
        w->list()->setCurrentRow(1); // 2024-03-05, corrected by hand
        QCOMPARE(editor->findChild<QLabel*>("ctTextLabel(2)")->text(), QString("2024-03-05"));
        QCOMPARE(editor->box(0)->text(), QString("08:59"));
        QCOMPARE(editor->box(1)->text(), QString("00:00"));
        QVERIFY(w->buttons()->button(PersonCorrectionWindow::DropCorrection)->isVisibleTo(w));
        QCOMPARE(w->events()->rowCount(), 2);
        // The event list shows the day's two events; the first cell is "1" followed by two spaces,
        // and the second row's code cell is "03".
        QCOMPARE(w->events()->cell(0, 0), QString("1  "));
        QCOMPARE(w->events()->cell(1, 2), QString("03"));

        // One box changed: the others write back what they held.
        editor->box(1)->setValue("18:00:00");
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        w->buttons()->release(PersonCorrectionWindow::Save);
        // The confirmation prompt is titled with the day and the user's name, joined by "/".
        QCOMPARE(prompt.lastTitle(), QString("2024-03-05/김철수"));
        QCOMPARE(testing::storedValue("근태누적", "퇴근시각", "0000A1B2", "2024-03-05"), QString("18:00:00"));
        QCOMPARE(testing::storedValue("근태누적", "지각시간", "0000A1B2", "2024-03-05"), QString(" "));
        QCOMPARE(testing::storedValue("근태누적", "출근시각", "0000A1B2", "2024-03-05"), QString("08:59:30"));
        // After the save the same row stays current, and column 11 shows the new leaving time cut
        // to minutes, 18:00.
        QCOMPARE(w->list()->currentRow(), 1);
        QCOMPARE(w->list()->cell(1, 11), QString("18:00"));

        // "엑셀" reads the list again: the day column is marked.
        fixtures::RecordingViewer viewer;
        w->buttons()->release(PersonCorrectionWindow::CorrectionList);
        // After "엑셀" reads the list again, the day column is marked; when the window opened, no
        // caption was marked (-1).
        QCOMPARE(w->header()->marked(), PersonCorrection::kDayColumn);
    }

    void personWindowForGrade2()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With gEarlyArrival at 0, list column 15 is hidden, box 4 is hidden, and box 0 starts at
        // or right of kPlaceTwips converted to pixels.
        core::G().gEarlyArrival = 0;
        handOver("0000A1B2");
        core::G().gOperatorGrade = "2";
        QPointer<PersonCorrectionWindow> w = openWindow<PersonCorrectionWindow>("frm근태수정_VORAN");
        QVERIFY(w);
        QVERIFY(w->list()->isColumnHidden(15));
        QVERIFY(!w->editor()->box(4)->isVisibleTo(w));
        QVERIFY(w->editor()->box(0)->x() >= ui::twipsToPixels(DayEditorPanel::kPlaceTwips)); // the free place is at the left end
        w->list()->setCurrentRow(1);
        ScriptedPrompt prompt;
        // Under grade "2" all four buttons are refused, Quit included; the result list, by
        // contrast, lets grade "2" quit.
        for (int b : {PersonCorrectionWindow::Save, PersonCorrectionWindow::DropCorrection,
                      PersonCorrectionWindow::CorrectionList, PersonCorrectionWindow::Quit}) {
            w->buttons()->release(b);
            QVERIFY2(refused(prompt), qPrintable(QString::number(b)));
        }
        QVERIFY(!w.isNull());
        // 편집확인 still reads "2" for that day, so the refused Save stored nothing.
        QCOMPARE(testing::storedValue("근태누적", "편집확인", "0000A1B2", "2024-03-05"), QString("2"));
    }

    // --- Per-day correction ---------------------------------------------------------------------

    // After a computation of the editions "QELM" and "Orlev_Comp" the window lists the period
    // without a click; from the menu it opens on its own period with an empty list.
    void dayWindowFromTheComputation()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With edition "QELM", finish returns the per-day window; with no edition set,
        // settlementFromTheComputation gets a SettlementWindow. The dynamic_cast gives null for
        // any other type, and QVERIFY catches that.
        core::G().gEditionName = "QELM";
        auto* w = dynamic_cast<DayCorrectionWindow*>(AttendanceComputation::finish({"2024-03-01", "2024-03-31"}, false));
        QVERIFY(w);
        QCOMPARE(w->fromBox()->value(), QString("2024-03-01"));
        QCOMPARE(w->toBox()->value(), QString("2024-03-31"));
        // The list fills without a click, so QTRY_COMPARE runs the event loop until six rows are
        // there; by then the start timer is no longer active.
        QTRY_COMPARE(w->list()->rowCount(), 6);
        QVERIFY(!w->startTimer()->isActive());
        QCOMPARE(w->departments()->itemText(0), QString("[모든부서]"));

        // Choosing "002 : 영업" from the department list and querying narrows the six rows to two.
        w->departments()->setCurrentIndex(w->departments()->findText("002 : 영업"));
        w->buttons()->release(DayCorrectionWindow::Query);
        QCOMPARE(w->list()->rowCount(), 2);
        // Sorting by column 4 sets the subtotal mark to "Total" and turns that caption light
        // green. A new query clears the mark and moves the marked caption back to the day column.
        w->sortByColumn(4);
        QCOMPARE(w->logic().SubtotalMark(), QString("Total"));
        QCOMPARE(w->header()->sectionColor(4), QColor(192, 255, 192));
        w->buttons()->release(DayCorrectionWindow::Query);
        QCOMPARE(w->logic().SubtotalMark(), QString());
        QCOMPARE(w->header()->marked(), DayCorrection::kDayColumn);
    }

    void dayWindowFromTheMenu()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With gMonthRange 1, the window opened from the menu starts on the whole of March 2024
        // with an empty list and an editor showing 00:00.
        core::G().gMonthRange = 1;
        auto* w = openWindow<DayCorrectionWindow>("frm근태수정_QELM");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("근태수정"));
        QCOMPARE(w->fromBox()->value(), QString("2024-03-01"));
        QCOMPARE(w->toBox()->value(), QString("2024-03-31"));
        QCOMPARE(w->list()->rowCount(), 0);
        QCOMPARE(w->header()->marked(), DayCorrection::kDayColumn);
        QCOMPARE(w->editor()->box(0)->text(), QString("00:00"));

        // "마감" closes through the end of the period.
        ScriptedPrompt prompt;
        prompt.answer(PromptAnswer::Yes);
        // "마감" with Yes shows the period's end in the prompt title and stores that same end date,
        // 2024-03-31, as the only 마감일자 row of CfgData.
        w->buttons()->release(DayCorrectionWindow::Closing);
        QCOMPARE(prompt.lastTitle(), QString("마감일자 : 2024-03-31"));
        QCOMPARE(fixtures::rows(core::mainConn(), "SELECT 마감일자 FROM CfgData"), QStringList({"2024-03-31"}));
    }

    void dayWindowForGrade2()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        core::G().gOperatorGrade = "2";
        QPointer<DayCorrectionWindow> w = openWindow<DayCorrectionWindow>("frm근태수정_QELM");
        QVERIFY(w);
        ScriptedPrompt prompt;
        // Under grade "2" every one of these five buttons is refused, Query and Quit included.
        for (int b : {DayCorrectionWindow::Query, DayCorrectionWindow::Excel, DayCorrectionWindow::Quit,
                      DayCorrectionWindow::Save, DayCorrectionWindow::Closing}) {
            w->buttons()->release(b);
            QVERIFY2(refused(prompt), qPrintable(QString::number(b)));
        }
        // A local runner counts the preview runs, so no preview dialog is shown. It is unset right
        // after the button, so later code cannot reach this local once it is gone.
        struct : PreviewRunner {
            void run(QPrintPreviewDialog&) override { ++runs; }
            int runs = 0;
        } preview;
        setPreviewRunner(&preview);
        w->buttons()->release(DayCorrectionWindow::Preview);
        setPreviewRunner(nullptr);
        // Preview is the one button grade "2" may use: it ran once, no prompt was asked, and the
        // window stayed open.
        QCOMPARE(preview.runs, 1);
        QVERIFY(prompt.asked.isEmpty());
        QVERIFY(!w.isNull());
    }

    // --- Settlement --------------------------------------------------------------------------------

    void settlementFromTheComputation()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With no edition set, finish returns the settlement window. After the timed fill it lists
        // four users; row 0 is 김철수 with "31/31 - 1" and is current, and column 8 carries the
        // caption "연장 2" of the layout for other sites.
        auto* w = dynamic_cast<SettlementWindow*>(AttendanceComputation::finish({"2024-03-01", "2024-03-31"}, false));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("근태자료정산"));
        QTRY_COMPARE(w->list()->rowCount(), 4);
        QCOMPARE(w->list()->cell(0, 1), QString("김철수"));
        QCOMPARE(w->list()->cell(0, 3), QString("31/31 - 1"));
        QCOMPARE(w->list()->currentRow(), 0);
        QCOMPARE(w->list()->model()->headerData(8, Qt::Horizontal).toString(), QString("연장 2"));

        // The double-click opens the per-person window of the row's card.
        w->list()->setCurrentRow(rowOf(w->list(), 1, "이영희"));
        // The double-click on 이영희's row hands over card 0000A1B3 and opens the per-person window,
        // which lists her two days.
        w->openCorrection();
        auto* person = dynamic_cast<PersonCorrectionWindow*>(core::loadedWindow("frm근태수정_VORAN"));
        QVERIFY(person);
        QCOMPARE(core::G().gResultCardNo, QString("0000A1B3"));
        QCOMPARE(person->list()->rowCount(), 2);
    }

    void settlementFromTheMenu()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // The clock is set to 2024-03-01 09:00, so the window opens with both ends on 2024-02-29,
        // the day before.
        home.setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        core::G().gEditionName = "QELM";
        core::G().gOperatorGrade = "2";
        QPointer<SettlementWindow> w = openWindow<SettlementWindow>("frm근태정산");
        QVERIFY(w);
        QCOMPARE(w->fromBox()->value(), QString("2024-02-29"));
        QCOMPARE(w->toBox()->value(), QString("2024-02-29"));
        QCOMPARE(w->list()->rowCount(), 0);
        ScriptedPrompt prompt;
        // Under grade "2", Compute, Excel and Quit are refused, and the window stays open.
        for (int b : {SettlementWindow::Compute, SettlementWindow::Excel, SettlementWindow::Quit}) {
            w->buttons()->release(b);
            QVERIFY2(refused(prompt), qPrintable(QString::number(b)));
        }
        QVERIFY(!w.isNull());
        // The boxes and the double-click stay usable; in QELM the double-click does nothing.
        w->computeTotals();
        QCOMPARE(w->list()->rowCount(), 1);
        w->openCorrection();
        QVERIFY(!core::IsFormLoaded("frm근태수정_VORAN"));
    }
};

QTEST_MAIN(TstReviewWindows)
#include "tst_reviewwindows.moc"
