// The review windows' Excel and print buttons: each writes its list as it stands into a workbook,
// read back here from the file handed to the viewer; the correction windows preview their grid.
#include "ReviewCase.h"

#include "attendance/AttendanceComputation.h"
#include "attendance/CorrectionPreview.h"
#include "attendance/DayCorrectionWindow.h"
#include "attendance/PersonCorrectionWindow.h"
#include "attendance/ResultListWindow.h"
#include "attendance/SettlementWindow.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/RecordingViewer.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"

#include <QPrintPreviewDialog>
#include <QSqlQuery>
#include <QTest>

using namespace attendance;
using fixtures::AttendanceData;
using fixtures::RecordingViewer;
using fixtures::ScriptedPrompt;
using fixtures::TestHome;

namespace {

bool openCase(TestHome& home, AttendanceData& data)
{
    // The company name is set before the case opens. Its spaces let the footers show that they
    // trim it.
    core::G().gCompanyName = "  크로날  ";
    return testing::openReviewCase(home, data);
}

using testing::handOver;

using testing::openWindow;

// The first sheet of the one workbook handed to the viewer.
std::optional<core::xlsx::Workbook> handedOver(const RecordingViewer& viewer)
{
    // Nothing is returned unless exactly one file was handed over, so a missing or second handoff
    // fails QVERIFY(book).
    if (viewer.opened.size() != 1)
        return std::nullopt;
    return core::xlsx::readXlsx(viewer.opened.first());
}

QString text(const core::xlsx::Sheet& s, int row, int column) { return s.value(row, column).toString(); }

class SeenPreview : public PreviewRunner {
public:
    // The runner registers itself for its lifetime and unregisters in the destructor. run only
    // records the title and returns, so no dialog waits for input.
    SeenPreview() { setPreviewRunner(this); }
    ~SeenPreview() override { setPreviewRunner(nullptr); }
    void run(QPrintPreviewDialog& dialog) override { titles << dialog.windowTitle(); }
    QStringList titles;
};

} // namespace

class TstReviewExports : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Every window loaded during a test is deleted, so the next test starts with none open.
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // The list in the order the operator sorted it, the grid on its first row afterwards.
    void resultList()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        auto* w = openWindow<ResultListWindow>("frm근태결과");
        QVERIFY(w);
        w->sortByColumn(5); // 출근시각
        ui::ListGrid* grid = w->list();
        // Sorting and moving the current row first shows that the workbook follows the sorted
        // order. It also checks that the grid returns to its first row afterwards.
        grid->setCurrentRow(3);
        RecordingViewer viewer;
        ScriptedPrompt prompt;
        w->buttons()->release(ResultListWindow::Excel);
        const auto book = handedOver(viewer);
        QVERIFY(book);
        const core::xlsx::Sheet& s = book->sheet(1);
        QCOMPARE(text(s, 1, 1), QString("사용자명"));
        QCOMPARE(text(s, 1, 9), QString("처리내역"));
        // Each grid row becomes one sheet row under the captions, with grid columns 3 and 4 as
        // sheet columns 1 and 2.
        QCOMPARE(s.lastRow(), grid->rowCount() + 1);
        for (int r = 0; r < grid->rowCount(); ++r) {
            QCOMPARE(text(s, r + 2, 1), grid->cell(r, 3));
            QCOMPARE(text(s, r + 2, 2), grid->cell(r, 4));
        }
        QCOMPARE(s.pageSetup().rightFooter, QString("&\"굴림체\"&10크로날"));
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(w->isEnabled());
        QVERIFY(prompt.asked.isEmpty());
    }

    // The correction list with its totals; the window queries again afterwards.
    void personCorrectionList()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // Early arrival on puts 조출 in column 8 and moves 처리내역 to column 13.
        core::G().gEarlyArrival = 1;
        handOver("0000A1B2");
        auto* w = openWindow<PersonCorrectionWindow>("frm근태수정_VORAN");
        QVERIFY(w);
        QCOMPARE(w->list()->rowCount(), 3);
        // A day written meanwhile: the list read again after the workbook shows it.
        QSqlQuery q(core::mainConn());
        QVERIFY(q.prepare("INSERT INTO 근태누적 (카드번호, 사용자명, 출근일자, 출근시각) VALUES (?, ?, ?, ?)"));
        q.addBindValue("0000A1B2");
        q.addBindValue("김철수");
        q.addBindValue("2024-03-07");
        q.addBindValue("09:00:00");
        QVERIFY(q.exec());
        RecordingViewer viewer;
        w->buttons()->release(PersonCorrectionWindow::CorrectionList);
        const auto book = handedOver(viewer);
        QVERIFY(book);
        const core::xlsx::Sheet& s = book->sheet(1);
        QCOMPARE(text(s, 1, 8), QString("조출"));
        QCOMPARE(text(s, 1, 13), QString("처리내역"));
        QCOMPARE(text(s, 3, 1), QString("**"));
        QCOMPARE(text(s, 5, 3), QString("합 계"));
        QCOMPARE(text(s, 5, 4), QString("17:54")); // 08:55 + 08:59
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B근태자료   [2024-03-01 ~ 2024-03-31]"));
        QCOMPARE(w->list()->rowCount(), 4);
        QVERIFY(!w->exportRunning());
    }

    // Sorted by the user name the per-day list gets a subtotal per person; the mark is gone after.
    void dayCorrectionSubtotals()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // With this edition set, finish is expected to return the per-day correction window.
        core::G().gEditionName = "QELM";
        auto* w = dynamic_cast<DayCorrectionWindow*>(AttendanceComputation::finish({"2024-03-01", "2024-03-31"}, false));
        QVERIFY(w);
        QTRY_COMPARE(w->list()->rowCount(), 6);
        // Sorting on column 4 sets the subtotal mark checked next.
        w->sortByColumn(4);
        QCOMPARE(w->logic().SubtotalMark(), QString("Total"));
        // The to box is changed without querying again. The header is expected to show 2024-03-30,
        // so the export reads the boxes at export time.
        w->toBox()->setValue("2024-03-30"); // the boxes as they stand
        RecordingViewer viewer;
        w->buttons()->release(DayCorrectionWindow::Excel);
        const auto book = handedOver(viewer);
        QVERIFY(book);
        const core::xlsx::Sheet& s = book->sheet(1);
        int subtotals = 0;
        for (int r = 2; r <= s.lastRow(); ++r)
            subtotals += text(s, r, 6) == "합 계";
        QCOMPARE(subtotals, 3); // three persons with a department
        // Two breaks fall between the three persons.
        QCOMPARE(int(s.pageSetup().rowBreaks.size()), 2);
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B근태자료   [2024-03-01 ~ 2024-03-30]"));
        QCOMPARE(w->logic().SubtotalMark(), QString());
    }

    void settlement()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        auto* w = dynamic_cast<SettlementWindow*>(AttendanceComputation::finish({"2024-03-01", "2024-03-31"}, false));
        QVERIFY(w);
        QTRY_COMPARE(w->list()->rowCount(), 4);
        RecordingViewer viewer;
        w->buttons()->release(SettlementWindow::Excel);
        const auto book = handedOver(viewer);
        QVERIFY(book);
        const core::xlsx::Sheet& s = book->sheet(1);
        // This site gets the ten-column settlement; four list rows plus the captions end at row 5.
        QCOMPARE(s.lastColumn(), 10);
        QCOMPARE(text(s, 1, 1), QString("카드번호"));
        QCOMPARE(text(s, 2, 2), w->list()->cell(0, 1));
        QCOMPARE(text(s, 2, 4), w->list()->cell(0, 3));
        QCOMPARE(s.lastRow(), 5);
    }

    // A workbook that cannot be opened: the message, and the window as it was.
    void cannotOpen()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        handOver("");
        auto* w = openWindow<ResultListWindow>("frm근태결과");
        QVERIFY(w);
        w->list()->setCurrentRow(2);
        RecordingViewer viewer;
        viewer.opens = false;
        ScriptedPrompt prompt;
        w->buttons()->release(ResultListWindow::Excel);
        QCOMPARE(prompt.lastText(), QString("엑셀을 실행할 수 없습니다."));
        // After the failed open the list keeps its seven rows and the window stays enabled.
        QCOMPARE(w->list()->rowCount(), 7);
        QVERIFY(w->isEnabled());
    }

    // Grade "2" may open the preview in both correction windows.
    void previewForGrade2()
    {
        TestHome home;
        AttendanceData data;
        QVERIFY(openCase(home, data));
        // Grade "2" must reach the preview in both windows without any prompt.
        core::G().gOperatorGrade = "2";
        handOver("0000A1B2");
        SeenPreview seen;
        ScriptedPrompt prompt;
        auto* person = openWindow<PersonCorrectionWindow>("frm근태수정_VORAN");
        QVERIFY(person);
        person->buttons()->release(PersonCorrectionWindow::Preview);
        auto* day = openWindow<DayCorrectionWindow>("frm근태수정_QELM");
        QVERIFY(day);
        day->buttons()->release(DayCorrectionWindow::Preview);
        // Each window's preview reached the recording runner with the same title.
        QCOMPARE(seen.titles, QStringList({"보고서 미리보기", "보고서 미리보기"}));
        QVERIFY(prompt.asked.isEmpty());
    }
};

QTEST_MAIN(TstReviewExports)
#include "tst_reviewexports.moc"
