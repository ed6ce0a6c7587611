// The event collection window frmEvent, offscreen: opened by name as a window of its own, its
// two layouts, the button row, the automatic read of a preset terminal, and its close.
#include "JobFixture.h"

#include "core/WindowRegistry.h"
#include "events/frmEvent.h"
#include "ui/ButtonArray.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

using eventtest::ByteTerminal;
using eventtest::JobCase;
using eventtest::waitFor;

namespace {

// Opens the window through the registry by its name and casts it; qobject_cast yields null when
// the registry returns something other than a frmEvent, so each test checks the pointer first.
events::frmEvent* openWindow()
{
    return qobject_cast<events::frmEvent*>(core::ShowChildForm(QStringLiteral("frmEvent")));
}

} // namespace

class TstEventWindow : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a site code and the left edge, in twips, expected for button 2; at site 00539
    // that edge moves from 3240 to 4260.
    void opensAsAWindowOfItsOwn_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("eraseLeft");
        QTest::newRow("any site") << "" << 3240;
        QTest::newRow("00539") << "00539" << 4260;
    }
    void opensAsAWindowOfItsOwn()
    {
        QFETCH(QString, site);
        QFETCH(int, eraseLeft);
        ByteTerminal t(10);
        JobCase c(site);
        // The terminal holds 10 records, the count the status line reports after connecting; the
        // requests made while setting it up are cleared before the window opens.
        QVERIFY(c.sharedKx1("T0001", t));
        t.requests.clear();
        QCOMPARE(core::windowKind("frmEvent"), core::WindowKind::OwnWindow);
        // A QPointer turns null when the window deletes itself, so the close checks below can poll
        // it without touching a freed object.
        QPointer<events::frmEvent> w = openWindow();
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QCOMPARE(w->windowTitle(), QString("자료받기"));
        QCOMPARE(w->heading()->text(), QString("T0001-본관    자료받기"));
        QCOMPARE(w->statusLine()->text(), events::kSelectTerminalText);
        // 5745 twips high with its caption and frame.
        QCOMPARE(w->size().grownBy(core::windowFrameMargins(w)).height(), ui::twipsToPixels(5745));
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->cell(0, 3), QString("TCP/IP"));
        for (int i : {0, 1, 2, 3, 6})
            QVERIFY(w->findChild<QWidget*>(QStringLiteral("SScmdRmt(%1)").arg(i)));
        QCOMPARE(w->buttons()->button(2)->x(), ui::twipsToPixels(eraseLeft));
        // A second opening only brings it to the front.
        QCOMPARE(openWindow(), w.data());
        QTest::qWait(50);
        QVERIFY(t.received().isEmpty());

        // Count before any connect: the refusal.
        QTest::mouseClick(w->buttons()->button(1), Qt::LeftButton);
        QCOMPARE(c.prompt.lastTitle(), QString("단말기 연결"));
        // Connect, then close: the claim ends with the window.
        QTest::mouseClick(w->buttons()->button(0), Qt::LeftButton);
        // waitFor polls until the job reports a connection; only then do the record count, the
        // hidden connection bar and the claim on T0001 hold.
        QVERIFY(waitFor([&] { return w->job().st.ConnectOK; }));
        QCOMPARE(w->statusLine()->text(), QString("선택된 단말기내 10개의 자료가 존재합니다."));
        QVERIFY(!w->connBar()->isVisible());
        QCOMPARE(links::router().ownerOf("T0001"), events::kEventOwner);
        QTest::mouseClick(w->buttons()->button(6), Qt::LeftButton);
        // The end timer's handler is called directly instead of waiting for the timer to fire, so
        // the close finishes within waitFor's time.
        w->job().tmrFrmEnd_Timer();
        QVERIFY(waitFor([&] { return w.isNull(); }));
        QVERIFY(links::router().ownerOf("T0001").isEmpty());
        QVERIFY(core::G().gCurrentTask.isEmpty());
    }

    void aPresetTerminalIsReadInTheStrip()
    {
        // t2 holds 45 records, the number the automatic read must leave in the event log.
        ByteTerminal t1, t2(45);
        JobCase c;
        QVERIFY(c.sharedKx1("T0001", t1));
        QVERIFY(c.sharedKx1("T0002", t2, "별관"));
        core::G().gEditionName = "QELM";
        // With a preset terminal code the window opens in the 1355-twip strip layout and reads
        // T0002 without any click.
        core::G().gEventTermCode = "T0002";
        QPointer<events::frmEvent> w = openWindow();
        QVERIFY(w);
        QVERIFY(w->strip());
        QCOMPARE(w->size().grownBy(core::windowFrameMargins(w)).height(), ui::twipsToPixels(1355));
        QCOMPARE(w->windowTitle(), QString("자료받기   [T0002 - 별관]"));
        QCOMPARE(w->statusLine()->text(), events::kReadingText);
        QVERIFY(w->grid()->x() >= ui::twipsToPixels(17845));
        // The whole 45-record read runs here, so the wait is raised to 10000 ms.
        QVERIFY(waitFor([&] { return w->statusLine()->text() == events::kReadDoneText; }, 10000));
        QCOMPARE(eventtest::eventCount(), 45);
        QCOMPARE(w->progress()->value(), w->progress()->maximum());
        QCOMPARE(w->percent()->text(), QString("100 %"));
        w->close();
    }

    void aPresetCodeOfNoTerminalClosesTheWindow()
    {
        ByteTerminal t(10);
        JobCase c;
        QVERIFY(c.sharedKx1("T0001", t));
        // T0009 names no registered terminal: the window shows the terminal-check prompt, closes
        // itself and sends the terminal nothing.
        core::G().gEventTermCode = "T0009";
        t.requests.clear();
        QPointer<events::frmEvent> w = openWindow();
        QVERIFY(w);
        QVERIFY(waitFor([&] { return w.isNull(); }));
        QCOMPARE(c.prompt.lastTitle(), QString("단말기정보확인"));
        QTest::qWait(50);
        QVERIFY(t.received().isEmpty());
    }

    void theHeaderSortsAndAClickNamesTheRow()
    {
        JobCase c;
        c.addTerminal("T0002", 0, 0, "", 0, 1, 3);
        c.addTerminal("T0001", 0, 1, "127.0.0.1", 7000, 1);
        c.exec("UPDATE 단말기정보 SET 설치장소 = ? WHERE 단말기코드 = 'T0002'", {"별관"});
        QPointer<events::frmEvent> w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->grid()->cell(0, 1), QString("T0001"));
        // Sorting column 1 descending moves T0002 to row 0, while the current row still points at
        // T0001.
        w->grid()->sortByHeader(1, Qt::DescendingOrder);
        QCOMPARE(w->grid()->cell(0, 1), QString("T0002"));
        QCOMPARE(w->grid()->cell(w->grid()->currentRow(), 1), QString("T0001")); // the selection stays
        w->grid()->setCurrentRow(0);
        QCOMPARE(w->job().selectedCode(), QString("T0002"));
        // A click at the centre of row 0's third cell selects that row, and the heading then shows
        // its code and place.
        const QRect cell = w->grid()->visualRect(w->grid()->gridModel()->index(0, 2));
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->heading()->text(), QString("T0002-별관   자료받기"));
        w->close();
    }
};

// QTEST_MAIN builds the application object the widgets need and runs the private slots, each data
// slot feeding its test row by row.
QTEST_MAIN(TstEventWindow)
#include "tst_eventwindow.moc"
