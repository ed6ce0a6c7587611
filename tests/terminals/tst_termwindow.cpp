// The terminal register window frm단말기정보 bound to its logic: defaults of an empty register,
// rights of the toolbar, delete by the selected row, the site and edition faces, the sort that
// keeps blank cells last, save into the list, the field checks and the LAN finder button.
#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "fixtures/TabWalk.h"
#include "link/LinkFixture.h"
#include "terminals/TerminalRegisterWindow.h"
#include "termsim/SimulatedTerminal.h"
#include "ui/ButtonArray.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QUdpSocket>

using namespace terminals;
using core::PromptAnswer;

namespace {

// Tests the terminal register window against the database and link setup of linktest::LinkCase.
// Each test builds a WindowCase for an optional site, seeds rows into 단말기정보 with addRow, then
// builds TerminalRegisterWindow and drives it through its button array, fields and option groups.
// Prompt answers are queued with prompt.answer before the release that asks, and are checked
// afterwards through prompt.asked. Global state in core::G() (operator grade, edition name,
// current task) is set before the step it governs. The link router, a recorded receiver and a
// simulated terminal cover the test button and what closing the window gives back.
struct WindowCase : linktest::LinkCase {
    // The site goes straight to LinkCase; the empty default is the case with no site code.
    explicit WindowCase(const QString& site = QString()) : linktest::LinkCase(site) {}

    // Every seeded row has kind 3, COM port 1, loopback address, TCP port 4000 and use 1, so tests
    // differ only by code, place and link type.
    void addRow(const QString& code, const QString& place, int type = kClientLink)
    {
        // The three placeholders are bound in list order: code, place, link type.
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, ?, 3, ?, 1, '127.0.0.1', 4000, 1)",
             {code, place, type});
    }
};

// Collects the texts of one column from top to bottom; an empty grid gives an empty list.
QStringList column(const ui::ListGrid* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(r, col);
    return out;
}

// A stand-in for the event collection window, which only has to be loaded.
class EventWindow : public QWidget {};

} // namespace

CHRONAL_REGISTER_WINDOW(EventWindow, "frmEvent")

class TstTermWindow : public QObject {
    Q_OBJECT
private slots:
    void opensAsAWindowOfItsOwn()
    {
        WindowCase c;
        // The register must be an own-window kind, so ShowChildForm returns a top-level widget
        // rather than a child of a main window.
        QCOMPARE(core::windowKind(kRegisterName), core::WindowKind::OwnWindow);
        QWidget* w = core::ShowChildForm(kRegisterName);
        QVERIFY(w);
        QVERIFY(qobject_cast<TerminalRegisterWindow*>(w));
        QVERIFY(w->isWindow());
        QCOMPARE(w->objectName(), kRegisterName);
        QCOMPARE(w->windowTitle(), QString("단말기정보"));
        // The test owns the shown window and deletes it, so later tests start with no window
        // loaded.
        delete w;
    }

    void emptyRegisterShowsTheNewEntryDefaults()
    {
        WindowCase c;
        TerminalRegisterWindow w;
        QCOMPARE(w.list()->rowCount(), 0);
        // With no rows the fields show the new-entry values: a single space in code and place, COM
        // port 1 and TCP port 3000, with kind 3, client link, use 1 and device 1.
        QCOMPARE(w.field(0)->text(), QString(" "));
        QCOMPARE(w.field(1)->text(), QString(" "));
        QCOMPARE(w.field(2)->text(), QString("1"));
        QCOMPARE(w.field(3)->text(), QString(" "));
        QCOMPARE(w.field(4)->text(), QString("3000"));
        QCOMPARE(w.kindOptions()->checkedId(), 3);
        QCOMPARE(w.linkOptions()->checkedId(), int(kClientLink));
        QCOMPARE(w.useOptions()->checkedId(), 1);
        QCOMPARE(w.deviceBox()->value(), 1);
        // Under the client link the COM port field is hidden while address and TCP port show.
        QVERIFY(!w.field(2)->isVisibleTo(&w));
        QVERIFY(w.field(3)->isVisibleTo(&w));
        QVERIFY(w.field(4)->isVisibleTo(&w));
        // Only the KX1 option is offered; the other kinds stay hidden.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.kindOptions()->button(i)->isVisibleTo(&w), i == 3);
        // The RS-232C option shows the COM port in place of address and TCP port.
        w.linkOptions()->button(kSerialLink)->click();
        QVERIFY(w.field(2)->isVisibleTo(&w));
        QVERIFY(!w.field(3)->isVisibleTo(&w));
        QVERIFY(!w.field(4)->isVisibleTo(&w));
    }

    // After "신규" the operator types the new terminal's code at once.
    void newPutsTheFocusInTheCode()
    {
        WindowCase c;
        c.addRow("001", "정문");
        c.addRow("002", "후문");
        // Grade "0" passes the toolbar rights check, so New acts instead of prompting.
        core::G().gOperatorGrade = "0";
        TerminalRegisterWindow w;
        // The window must be shown and active, or focusWidget would not report the field that New
        // focuses.
        QVERIFY(fixtures::showActive(&w));
        w.list()->setFocus();
        w.list()->setCurrentRow(1);
        QTest::mouseClick(w.buttons()->button(ui::ListEditorWindow::New), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.field(0)));
        // Letting the field select its single-space text first means "009" replaces it instead of
        // being appended to it.
        QCoreApplication::processEvents(); // the field selects its text on entry
        QTest::keyClicks(QApplication::focusWidget(), "009");
        QCOMPARE(w.field(0)->text(), QString("009"));
    }

    void portFieldsAreCheckedOnLeaving()
    {
        WindowCase c;
        TerminalRegisterWindow w;
        w.field(2)->setText("11");
        // The signal is emitted by hand because no focus change happens here; the check runs on
        // editingFinished.
        emit w.field(2)->editingFinished();
        // "11" and "3000a" are both put back, to 1 and 3000, which here are the values the fields
        // held before. The valid "5000" then stays.
        QCOMPARE(w.field(2)->text(), QString("1"));
        w.field(4)->setText("3000a");
        emit w.field(4)->editingFinished();
        QCOMPARE(w.field(4)->text(), QString("3000"));
        w.field(4)->setText("5000");
        emit w.field(4)->editingFinished();
        QCOMPARE(w.field(4)->text(), QString("5000"));
    }

    void gradeOneUsesOnlyCloseButMayBrowse()
    {
        WindowCase c;
        c.addRow("001", "정문");
        c.addRow("002", "후문");
        core::G().gOperatorGrade = "1";
        TerminalRegisterWindow w;
        for (int index : {0, 6, 2, 3, 4}) {
            // Clearing before each release makes the size check count only the prompt of that one
            // button.
            c.prompt.clear();
            w.buttons()->release(index);
            // Each of the five buttons 0, 6, 2, 3 and 4 raises exactly one refusal, with the
            // rights title.
            QCOMPARE(c.prompt.asked.size(), 1);
            QCOMPARE(c.prompt.lastText(), kToolbarRefusedText);
            QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        }
        QCOMPARE(w.list()->rowCount(), 2);
        // Grade 1 may still browse: selecting a row loads its code and place into the fields.
        w.list()->setCurrentRow(1);
        QCOMPARE(w.field(0)->text(), QString("002"));
        QCOMPARE(w.field(1)->text(), QString("후문"));
        c.prompt.clear();
        w.show();
        // Close needs no rights: it raises no prompt and hides the shown window.
        w.buttons()->release(ui::ListEditorWindow::Close);
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!w.isVisible());
    }

    void deleteActsOnTheSelectedRow()
    {
        WindowCase c;
        c.addRow("001", "정문");
        c.addRow("002", "후문");
        c.addRow("003", "식당");
        TerminalRegisterWindow w;
        w.list()->setCurrentRow(2);
        // The typed code "001" is a decoy; the deletion must follow the selected row, 003.
        w.field(0)->setText("001");
        c.prompt.answer(PromptAnswer::Ok);
        // The two answers are queued in the order the two prompts come. The second prompt carries
        // the place of the row being deleted as its title.
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Delete);
        // asked.value(1) returns an empty entry if fewer than two prompts came, so the compare
        // fails instead of reading out of range.
        QCOMPARE(c.prompt.asked.value(1).title, QString("식당"));
        QCOMPARE(column(w.list(), ColCode), (QStringList{"001", "002"}));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보 WHERE 단말기코드 = '003'"), 0);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 2);
        // The last row went: the new last row is selected.
        QCOMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.field(0)->text(), QString("002"));

        // Deleting down to nothing leaves the new-entry defaults.
        for (int i = 0; i < 2; ++i) {
            c.prompt.answer(PromptAnswer::Ok);
            c.prompt.answer(PromptAnswer::Yes);
            w.buttons()->release(ui::ListEditorWindow::Delete);
        }
        QCOMPARE(w.list()->rowCount(), 0);
        QCOMPARE(w.field(0)->text(), QString(" "));
        QCOMPARE(w.field(4)->text(), QString("3000"));
    }

    void faces_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kindCell");
        QTest::addColumn<QString>("use2");
        QTest::addColumn<bool>("use3Enabled");
        // The row for the given site renames use 2 and disables use 3. The QELM edition changes
        // the caption and the kind label.
        QTest::newRow("usual") << "VORAN" << "" << "단말기정보" << "KX1" << "출근전용" << true;
        QTest::newRow("site 00263") << "VORAN" << "00263" << "단말기정보" << "KX1" << "출입용" << false;
        QTest::newRow("QELM") << "QELM" << "" << "지문인식기 등록" << "Q800" << "출근전용" << true;
    }
    void faces()
    {
        QFETCH(QString, edition);
        QFETCH(QString, site);
        // The site is fixed by the case, and the edition is set in G before the window is built,
        // since both faces are checked right after construction.
        WindowCase c(site);
        core::G().gEditionName = edition;
        c.addRow("001", "정문");
        TerminalRegisterWindow w;
        QTEST(w.windowTitle(), "caption");
        QTEST(w.list()->cell(0, ColKind), "kindCell");
        // The kind shown in the grid and the label of kind option 3 must match for each edition.
        QTEST(w.kindOptions()->button(3)->text(), "kindCell");
        QTEST(w.useOptions()->button(2)->text(), "use2");
        QTEST(w.useOptions()->button(3)->isEnabled(), "use3Enabled");
        QCOMPARE(w.useOptions()->button(0)->text(), QString("식수전용"));
        QCOMPARE(w.useOptions()->button(1)->text(), QString("출퇴근용"));
    }

    void sortingKeepsBlankCellsLast()
    {
        WindowCase c;
        c.addRow("001", "나");
        c.addRow("002", "가");
        // Places stored as a single space show as blank cells in the grid.
        c.addRow("003", " ");
        c.addRow("004", " ");
        TerminalRegisterWindow w;
        w.list()->sortByHeader(ColPlace, Qt::AscendingOrder);
        QCOMPARE(column(w.list(), ColPlace), (QStringList{"가", "나", "", ""}));
        w.list()->sortByHeader(ColPlace, Qt::DescendingOrder);
        // In both directions the blank places stay below the named ones, so descending order only
        // reverses 가 and 나.
        QCOMPARE(column(w.list(), ColPlace), (QStringList{"나", "가", "", ""}));
        // After two sorts the blank rows still hold 003 before 004.
        QCOMPARE(column(w.list(), ColCode).mid(2), (QStringList{"003", "004"}));
    }

    void savedTerminalsAppearInTheList()
    {
        WindowCase c;
        c.addRow("001", "정문");
        TerminalRegisterWindow w;
        w.buttons()->release(ui::ListEditorWindow::New);
        w.field(0)->setText("005");
        w.field(1)->setText("창고");
        w.linkOptions()->button(kSerialLink)->click();
        w.field(2)->setText("3");
        w.deviceBox()->setValue(7);
        // Yes answers the confirmation that Save asks before writing.
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(w.list()->rowCount(), 2);
        // The new terminal is appended as the last row and becomes the selected one.
        QCOMPARE(w.list()->currentRow(), 1);
        // Under the serial link the address cell is empty and the untouched TCP port keeps 3000;
        // use 1 shows as 출퇴근용.
        QCOMPARE(w.list()->gridModel()->row(1), (QStringList{"005", "창고", "KX1", "RS-232C", "3", "", "3000", "출퇴근용"}));
        QCOMPARE(w.field(0)->text(), QString("005"));
        QCOMPARE(w.deviceBox()->value(), 7);

        // The row of 001 is changed in place.
        w.list()->setCurrentRow(0);
        w.field(1)->setText("정문 2층");
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(w.list()->rowCount(), 2);
        QCOMPARE(w.list()->cell(0, ColPlace), QString("정문 2층"));
        QCOMPARE(w.field(1)->text(), QString("정문 2층"));

        // A refused entry keeps what was typed.
        w.field(1)->setText("  ");
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(c.prompt.lastTitle(), kInputTitle);
        QCOMPARE(w.field(1)->text(), QString("  "));
    }

    // An older database may hold a device number that no frame carries: the editor shows it as
    // stored, and saving it is refused with the reason; the row keeps what it held.
    void aStoredDeviceNumberAboveAByteIsShownAndNotSaved()
    {
        WindowCase c;
        c.addRow("001", "정문");
        // The device number 300 is stored in 단말기환경, the table the device box is loaded from.
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('001', 300)");
        TerminalRegisterWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.field(0)->text(), QString("001"));
        QCOMPARE(w.deviceBox()->value(), 300);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        // Only one prompt comes, the refusal, so the range check runs before the confirmation and
        // the stored value stays 300.
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), kInputTitle);
        QCOMPARE(c.prompt.lastText(), QString("기기번호는 0부터 255까지만 사용할 수 있습니다."));
        // Focus goes to the device box so the operator can correct the number.
        QVERIFY(w.deviceBox()->hasFocus());
        QCOMPARE(w.deviceBox()->value(), 300);
        // count returns the first column of the first row, here the stored device number.
        QCOMPARE(c.count("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = '001'"), 300);
        // A number the frames carry is saved.
        w.deviceBox()->setValue(44);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(ui::ListEditorWindow::Save);
        QCOMPARE(c.count("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = '001'"), 44);
    }

    void finderButtonGivesWayToEventCollection()
    {
        WindowCase c;
        TerminalRegisterWindow w;
        // The finder opens by name; here it speaks on a free port of the loopback.
        {
            // Binding port 0 takes a free port from the system; the probe closes when the block
            // ends, so the finder can use that port.
            QUdpSocket probe;
            probe.bind(QHostAddress::AnyIPv4, 0);
            core::IniFile ini(core::installIniPath());
            ini.write("Finder", "Port", QString::number(probe.localPort()));
            ini.write("Finder", "Broadcast", "127.0.0.2");
            ini.write("Finder", "LocalAddress", "127.0.0.1");
        }
        // With no event collection window loaded, the finder opens with no prompt as a window of
        // its own.
        w.buttons()->release(TerminalRegisterWindow::kFinderButton);
        QVERIFY(c.prompt.asked.isEmpty());
        QWidget* finder = core::loadedWindow("frmFinder");
        QVERIFY(finder);
        QVERIFY(finder->isWindow());
        delete finder;
        QWidget* event = core::ShowChildForm("frmEvent");
        QVERIFY(event);
        // Once frmEvent is shown, the same button is refused with an information prompt.
        w.buttons()->release(TerminalRegisterWindow::kFinderButton);
        QCOMPARE(c.prompt.lastText(), kFinderBlockedText);
        QCOMPARE(c.prompt.lastTitle(), kFinderBlockedTitle);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Information);
        delete event;
    }

    void closingTheWindowEndsOnlyItsOwnTest()
    {
        WindowCase c;
        termsim::SimulatedTerminal sim;
        // The simulated terminal listens on a free loopback port, and row 001 points its TCP port
        // there.
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        c.exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
               "VALUES ('001', '정문', 3, 1, 1, '127.0.0.1', ?, 1)",
               {sim.listenPort()});
        c.addRow("002", "후문");
        c.set->FindTermKX1_Socket();
        // Waits up to ten seconds for the dashboard lamp of 001 to show the connection.
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        // From here the simulated terminal stays silent, so the test of 001 is still connecting
        // when it is checked.
        sim.terminal().faults().silent = true;
        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        // frmEvent claims 002 first, so the close can be shown to give back only what the register
        // claimed.
        QVERIFY(links::router().claim("frmEvent", "002"));

        auto* w = new TerminalRegisterWindow;
        w->show();
        // A looking operator may not test.
        core::G().gOperatorGrade = "2";
        w->testButtons()->release(0);
        QCOMPARE(c.prompt.lastText(), core::kRightsText);
        QVERIFY(!w->connectingNotice()->isVisible());
        core::G().gOperatorGrade = "1";
        w->list()->setCurrentRow(0);
        w->testButtons()->release(0);
        QVERIFY(w->connectingNotice()->isVisible());
        // A permitted test claims 001 for the register and makes it the current task.
        QCOMPARE(links::router().ownerOf("001"), kRegisterName);
        QCOMPARE(core::G().gCurrentTask, kRegisterName);

        w->close();
        // Closing releases 001 and hands the current task back to frmEvent, which still owns 002.
        QVERIFY(links::router().ownerOf("001").isEmpty());
        QCOMPARE(links::router().ownerOf("002"), QString("frmEvent"));
        QCOMPARE(core::G().gCurrentTask, QString("frmEvent"));
        delete w;
        // Releasing frmEvent leaves the router with no claims for the tests that follow.
        links::router().release("frmEvent");
    }

    void theListIsReadAgainByItsTimer()
    {
        WindowCase c;
        TerminalRegisterWindow w;
        // The rows are added after construction, so the first read of the window sees none.
        c.addRow("002", "후문");
        c.addRow("001", "정문");
        // Starting the timer makes the window read the list again; QTRY_COMPARE waits for it.
        w.tmrSelect.start();
        QTRY_COMPARE(w.list()->rowCount(), 2);
        // The list comes back ordered by code even though 002 was inserted first, and the first
        // row is selected and loaded.
        QCOMPARE(column(w.list(), ColCode), (QStringList{"001", "002"}));
        QCOMPARE(w.list()->currentRow(), 0);
        QCOMPARE(w.field(0)->text(), QString("001"));
    }
};

// QTEST_MAIN supplies the QApplication that the widget tests need.
QTEST_MAIN(TstTermWindow)
#include "tst_termwindow.moc"
