// The terminal settings page, the door schedule and the relay schedule bound to their logic: each
// terminal shown over the defaults with its own mode entries, the buttons' rights, the jobs handed
// to the one settings-exchange window, the door list's delete by position and the relay boxes put
// back after a No.
#include "core/WindowRegistry.h"
#include "terminals/DoorScheduleWindow.h"
#include "terminals/RelayScheduleWindow.h"
#include "terminals/TermSettingsWindow.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "SetPagesDb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

using namespace terminals;
using core::PromptAnswer;
using setpages::SetPagesDb;

namespace {

// Collects one column of every grid row, row 0 first, so a test can check a whole column's order
// in one comparison.
QStringList column(const ui::ListGrid* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(r, col);
    return out;
}

// Two ASCII-family terminals: T0001 with mode 7 current, its own mode names, card-and-finger
// entry 1 and an administrator card; T0002 with 예약1 "1", no administrator card and the mode
// "3" current.
void twoTerminals()
{
    // T0002 goes in before T0001, so the page's order (T0001 first) shows that the list is sorted
    // by code and not by insertion.
    QVERIFY(SetPagesDb::terminal("T0002", "별관"));
    QVERIFY(SetPagesDb::terminal("T0001", "본관"));
    QVERIFY(SetPagesDb::settingsRow("T0001"));
    QVERIFY(SetPagesDb::settingsRow("T0002"));
    QVERIFY(SetPagesDb::setColumn("T0001", "현설정모드", 7));
    // Ten mode names, one per mode number; index 7 is "야간", so T0001's stored mode 7 reads back on
    // the page as "7:야간".
    QVERIFY(SetPagesDb::setColumn("T0001", "메뉴이름", TermSettingsPage::menuNamesText(
                                                       {"가", "나", "다", "라", "마", "바", "사", "야간", "자", "차"})));
    // The page shows the stored "0100" as card-and-finger entry 1; T0002's shorter "1" comes back
    // as entry 0.
    QVERIFY(SetPagesDb::setColumn("T0001", "예약1", "0100"));
    QVERIFY(SetPagesDb::setColumn("T0001", "관리자1", "1234ABCD"));
    QVERIFY(SetPagesDb::setColumn("T0002", "현설정모드", 3));
    QVERIFY(SetPagesDb::setColumn("T0002", "예약1", "1"));
    // A null administrator card, which the page shows as the default FFFFFFFF and not as an empty
    // box.
    QVERIFY(SetPagesDb::setColumn("T0002", "관리자1", QVariant()));
}

// Leaving a time box: the box settles its entry as the operator's focus leaves it.
void leave(QWidget* box)
{
    // sendEvent delivers the event synchronously, so the box's focus-out handling has run before
    // the caller checks the box's value.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

} // namespace

class TstSetPageWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and deletes each window the registry still holds, so a window
    // opened through ShowChildForm (frmComm, for example) cannot be found by the next test.
    void cleanup()
    {
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    void windowsAreRegisteredByName()
    {
        // A settings row and a schedule row exist, so each of the three windows has something to
        // load when it is opened by name.
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(SetPagesDb::settingsRow("T0001"));
        QVERIFY(SetPagesDb::scheduleRow("T0001"));
        // The registry name alone must yield the concrete window class; qobject_cast returns null
        // for any other class.
        QVERIFY(qobject_cast<TermSettingsWindow*>(core::ShowChildForm("frm단말기환경2")));
        QVERIFY(qobject_cast<RelayScheduleWindow*>(core::ShowChildForm("frm단말기일정")));
        QVERIFY(qobject_cast<DoorScheduleWindow*>(core::ShowChildForm("frmDoorSchedule")));
        QCOMPARE(core::loadedWindow("frm단말기환경2")->windowTitle(), QString("단말기환경관리"));
        QCOMPARE(core::loadedWindow("frm단말기일정")->windowTitle(), QString("단말기일정"));
        QCOMPARE(core::loadedWindow("frmDoorSchedule")->windowTitle(), QString("단말기 도어 일정"));
    }

    // --- Terminal settings page --------------------------------------------------------------------

    void eachTerminalShownOverTheDefaults()
    {
        SetPagesDb db;
        twoTerminals();
        TermSettingsWindow w;
        // Only terminals with a settings row are listed, in code order.
        QCOMPARE(column(w.list(), SetColCode), (QStringList{"T0001", "T0002"}));
        // The first terminal's stored mode is selected among its own names.
        QCOMPARE(w.currentModeList()->currentText(), QString("7:야간"));
        QCOMPARE(w.cardFingerList()->currentIndex(), 1);
        QCOMPARE(w.adminBox(0)->text(), QString("1234ABCD"));
        // isVisibleTo checks visibility relative to the window, which works even though the window
        // itself is never shown in this test.
        QVERIFY(!w.cardFingerList()->isVisibleTo(&w));

        // Selecting the second row must first reset every box to its default and then apply
        // T0002's values, or T0001's card and names would stay on the page.
        w.list()->setCurrentRow(1);
        // Nothing of T0001 is left behind: the defaults, then T0002's values.
        QCOMPARE(w.adminBox(0)->text(), QString("FFFFFFFF"));
        QCOMPARE(w.cardFingerList()->currentIndex(), 0);
        // T0002 stores no names of its own, so mode 3 takes its caption from the default names.
        QCOMPARE(w.currentModeList()->currentText(), QString("3:외출모드"));
        // Names are stored in fixed-width slots padded with spaces, so the text is trimmed before
        // it is compared.
        QCOMPARE(w.menuBox(7)->text().trimmed(), QString("확장"));
        // The list always holds ten modes, whoever's names fill it.
        QCOMPARE(w.currentModeList()->count(), 10);
    }

    void immediateSaveKeepsTheStoredMode()
    {
        SetPagesDb db;
        twoTerminals();
        TermSettingsWindow w;
        // An emptied time box must still be saved, as 00:00.
        w.timeBox(3)->clearValue();
        w.menuBox(0)->setText("출근모");
        db.prompt.answer(PromptAnswer::Yes);
        // The save asks once and the scripted answer is Yes; the title checked next names the
        // terminal as code/place.
        w.buttons()->release(TermSettingsWindow::SaveButton);
        QCOMPARE(db.prompt.lastTitle(), QString("T0001/본관"));
        // The save writes the page's menu fields but leaves the stored mode, 예약1 and administrator
        // card as they were.
        QCOMPARE(SetPagesDb::row("Select 현설정모드, 예약1, 관리자1 From 단말기환경 Where 단말기코드 = 'T0001'"),
                 QString("7|0100|1234ABCD"));
        const QString times = SetPagesDb::row("Select 메뉴시각 From 단말기환경 Where 단말기코드 = 'T0001'");
        // Each menu time takes a five-character slot, so box 3 starts at 3 × 5 = 15; the emptied
        // box was written there as 00:00.
        QCOMPARE(times.mid(15, 5), QString("00:00"));
        // Each name fills a 10-byte slot in the ANSI encoding: "출근모" is three two-byte characters,
        // 6 bytes, padded with four spaces before the second name "나".
        QVERIFY(SetPagesDb::row("Select 메뉴이름 From 단말기환경 Where 단말기코드 = 'T0001'").startsWith("출근모    나"));
    }

    // The page's device numbers run from 1 to what a frame carries (255). A stored number outside
    // is shown as it is, never cut or replaced, and a save of it is refused with the terminal
    // register's message in the page's range: nothing asked, nothing written.
    void deviceNumberOutsideThePageIsShownAndNotSaved_data()
    {
        QTest::addColumn<int>("stored");
        // The typed column holds a device number to enter before saving, or -1 to save the box
        // exactly as it was loaded.
        QTest::addColumn<int>("typed"); // -1: the box as shown
        QTest::addColumn<bool>("saved");
        QTest::newRow("a stored 300 as it is") << 300 << -1 << false;
        QTest::newRow("a stored 0 as it is") << 0 << -1 << false;
        // 256 is one past what a byte holds and is refused, even though the stored 5 was valid.
        QTest::newRow("256 typed") << 5 << 256 << false;
        // The check is made on the value at save time, so typing 255 over a stored 300 is
        // accepted.
        QTest::newRow("255 typed") << 300 << 255 << true;
        QTest::newRow("1 typed") << 0 << 1 << true;
    }
    void deviceNumberOutsideThePageIsShownAndNotSaved()
    {
        QFETCH(int, stored);
        QFETCH(int, typed);
        QFETCH(bool, saved);
        SetPagesDb db;
        twoTerminals();
        QVERIFY(SetPagesDb::setColumn("T0001", "기기번호", stored));
        TermSettingsWindow w;
        // The box must accept stored values such as 300 and 0 as they are; a QSpinBox otherwise
        // clamps setValue to its range.
        auto* box = w.findChild<QSpinBox*>("txtDeviceID");
        QCOMPARE(box->value(), stored);
        QCOMPARE(box->text(), QString::number(stored));
        if (typed >= 0)
            box->setValue(typed);
        db.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(TermSettingsWindow::SaveButton);
        // Both paths raise exactly one prompt: the save confirmation when the number is valid, or
        // the refusal alone with no confirmation asked when it is not.
        QCOMPARE(db.prompt.asked.size(), 1);
        const QString device = SetPagesDb::row("Select 기기번호 From 단말기환경 Where 단말기코드 = 'T0001'");
        if (saved) {
            QCOMPARE(db.prompt.lastTitle(), QString("T0001/본관"));
            QCOMPARE(device, QString::number(typed));
        } else {
            QCOMPARE(db.prompt.lastTitle(), QString("입력 정보확인"));
            // The page states its own range, 1 to 255, in the refusal.
            QCOMPARE(db.prompt.lastText(), QString("기기번호는 1부터 255까지만 사용할 수 있습니다."));
            QCOMPARE(device, QString::number(stored));
            // A refused save leaves the box as the operator left it; it is neither reset to the
            // stored value nor clamped.
            QCOMPARE(box->value(), typed >= 0 ? typed : stored); // as the operator left it
        }
    }

    void grade2MayOnlyClose()
    {
        // The fixture is built with "2" as its argument, and under it every button but Close is
        // refused.
        SetPagesDb db("2");
        twoTerminals();
        // The whole table is taken as one string, so any write to any column or row would show up
        // in the comparison at the end.
        const QString before = SetPagesDb::row("Select * From 단말기환경 Order By 단말기코드");
        // QPointer becomes null if Close deletes the window, so the final check holds whether
        // Close hides the window or deletes it.
        QPointer<QWidget> shown = core::ShowChildForm("frm단말기환경2");
        auto* w = qobject_cast<TermSettingsWindow*>(shown.data());
        QVERIFY(w);
        // Indices 0 and 2 to 6 cover the save button and the five exchange jobs; each press must
        // raise its own single refusal.
        for (int i : {0, 2, 3, 4, 5, 6}) {
            db.prompt.clear();
            w->buttons()->release(i);
            QCOMPARE(db.prompt.asked.size(), 1);
            QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
            QCOMPARE(db.prompt.lastText(), QString("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
        }
        // No refused job may reach the exchange: no job name is set and no exchange window is
        // opened.
        QCOMPARE(core::G().gCommJob, QString());
        QVERIFY(!core::IsFormLoaded("frmComm"));
        QCOMPARE(SetPagesDb::row("Select * From 단말기환경 Order By 단말기코드"), before);
        db.prompt.clear();
        w->buttons()->release(TermSettingsWindow::CloseButton);
        // Close is exempt from the grade check and closes without asking.
        QVERIFY(db.prompt.asked.isEmpty());
        QVERIFY(shown.isNull() || !shown->isVisible());
    }

    void jobsGoToTheOneExchangeWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("job");
        // The data rows map button indices 2 to 6 to the job names the exchange window receives.
        QTest::newRow("전송") << 2 << "CfgWrite";
        QTest::newRow("확인") << 3 << "CfgRead";
        QTest::newRow("PG진입") << 4 << "PGMode";
        QTest::newRow("시간설정") << 5 << "TimeSet";
        QTest::newRow("시간확인") << 6 << "TimeRead";
    }
    void jobsGoToTheOneExchangeWindow()
    {
        QFETCH(int, button);
        QFETCH(QString, job);
        SetPagesDb db;
        twoTerminals();
        TermSettingsWindow w;
        w.list()->setCurrentRow(1);
        // An unsaved edit is left on the page; the job must not save it first.
        w.menuBox(0)->setText("바뀐이름"); // not saved first
        w.buttons()->release(button);
        // The job is handed over through the shared globals: the job name and the selected
        // terminal's code.
        QCOMPARE(core::G().gCommJob, job);
        QCOMPARE(core::G().gCommTermCode, QString("T0002"));
        QWidget* exchange = core::loadedWindow("frmComm");
        QVERIFY(exchange);
        // Starting a job asks nothing.
        QVERIFY(db.prompt.asked.isEmpty());
        // T0002's stored names are still the defaults, so the unsaved rename was not written.
        QVERIFY(SetPagesDb::row("Select 메뉴이름 From 단말기환경 Where 단말기코드 = 'T0002'").startsWith("출입통제"));

        // A second press: the same window, handed the job again.
        w.list()->setCurrentRow(0);
        w.buttons()->release(button);
        QCOMPARE(core::G().gCommTermCode, QString("T0001"));
        QCOMPARE(core::loadedWindow("frmComm"), exchange);
        // The exchange windows are counted by object name: a second press must reuse the one
        // window and not open another.
        int exchanges = 0;
        for (QWidget* loaded : core::loadedWindows())
            exchanges += loaded->objectName() == QLatin1String("frmComm");
        QCOMPARE(exchanges, 1);
    }

    void emptyPageDoesNothing()
    {
        SetPagesDb db;
        // The terminal has no settings row, so the page lists nothing.
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        TermSettingsWindow w;
        QCOMPARE(w.list()->rowCount(), 0);
        // With nothing selected, the boxes still show the defaults.
        QCOMPARE(w.adminBox(1)->text(), QString("FFFFFFFF"));
        QCOMPARE(w.currentModeList()->currentText(), QString("0:출입통제"));
        // The save and job buttons do nothing silently on an empty list: no prompt, no job, no
        // exchange window.
        for (int i : {0, 2, 6})
            w.buttons()->release(i);
        QVERIFY(db.prompt.asked.isEmpty());
        QCOMPARE(core::G().gCommJob, QString());
        QVERIFY(!core::IsFormLoaded("frmComm"));
    }

    // --- Door schedule -------------------------------------------------------------------------------

    void doorDeleteKeepsThePosition()
    {
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        QVERIFY(SetPagesDb::terminal("B0002", "후문"));
        // Three A0001 rows that differ only in open time, so a row can be told apart by its open
        // time alone.
        for (const char* open : {"07:00:00", "08:00:00", "09:00:00"})
            QVERIFY(fixtures::run("Insert Into DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) Values ('A0001', 0, ?, '10:00:00')",
                                  {open}));
        QVERIFY(fixtures::run("Insert Into DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) Values ('B0002', 1, '06:00:00', '07:00:00')"));
        DoorScheduleWindow w;
        // The B0002 row comes last, after A0001's three rows.
        QCOMPARE(column(w.list(), DoorColOpen), (QStringList{"07:00:00", "08:00:00", "09:00:00", "06:00:00"}));
        // Selecting a row loads its terminal choice as "code : place" and its holiday flag into
        // the editor.
        w.list()->setCurrentRow(3);
        QCOMPARE(w.terminalChoice()->currentText(), QString("B0002 : 후문"));
        QVERIFY(w.holidayBox()->isChecked());
        w.list()->setCurrentRow(1);
        QCOMPARE(w.timeBox(0)->value(), QString("08:00:00"));
        QVERIFY(!w.holidayBox()->isChecked());

        db.prompt.answer(PromptAnswer::Yes);
        // A row in the middle is deleted. The current row stays at the same position (1), which
        // now holds the 09:00 row, and the editor shows it.
        w.buttons()->release(DoorScheduleWindow::DeleteButton);
        QCOMPARE(column(w.list(), DoorColOpen), (QStringList{"07:00:00", "09:00:00", "06:00:00"}));
        QCOMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.timeBox(0)->value(), QString("09:00:00"));
        // Only the selected row is deleted from the table; the other rows keep their times.
        QCOMPARE(SetPagesDb::row("Select Count(*) From DoorSchedule Where OpenTime = '08:00:00'"), QString("0"));

        // The last row deleted: the new last row becomes current.
        w.list()->setCurrentRow(2);
        db.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(DoorScheduleWindow::DeleteButton);
        QCOMPARE(w.list()->rowCount(), 2);
        QCOMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.terminalChoice()->currentText(), QString("A0001 : 정문"));
    }

    void doorAddAppendsTheRow()
    {
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        QVERIFY(SetPagesDb::terminal("B0002", "후문"));
        DoorScheduleWindow w;
        QCOMPARE(w.list()->rowCount(), 0);
        // With no rows in the list, the editor shows the default time 00:00:00.
        QCOMPARE(w.timeBox(0)->value(), QString("00:00:00"));
        // Index 1 is the second terminal, B0002.
        w.terminalChoice()->setCurrentIndex(1);
        w.timeBox(0)->setValue("18:00:00");
        w.timeBox(1)->setValue("19:30:00");
        w.holidayBox()->setChecked(true);
        db.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(DoorScheduleWindow::AddButton);
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->currentRow(), 0);
        // The new row is appended, made current, and shows code, place, open time, close time and
        // the holiday flag "1".
        QCOMPARE(w.list()->gridModel()->row(0), (QStringList{"B0002", "후문", "18:00:00", "19:30:00", "1"}));

        // An emptied box shows 00:00:00 once it is left, and the add is refused.
        w.timeBox(1)->clearValue();
        leave(w.timeBox(1));
        QCOMPARE(w.timeBox(1)->value(), QString("00:00:00"));
        db.prompt.clear();
        w.buttons()->release(DoorScheduleWindow::AddButton);
        // The add is refused with the open/close time-check title, and no row is appended.
        QCOMPARE(db.prompt.lastTitle(), QString("Open/Close 시간 확인"));
        QCOMPARE(w.list()->rowCount(), 1);
    }

    void doorGrade1IsRefused()
    {
        // Under the fixture argument "1", adding and deleting door schedule rows are both refused.
        SetPagesDb db("1", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        QVERIFY(fixtures::run("Insert Into DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) Values ('A0001', 0, '08:00:00', '09:00:00')"));
        QPointer<QWidget> shown = core::ShowChildForm("frmDoorSchedule");
        auto* w = qobject_cast<DoorScheduleWindow*>(shown.data());
        QVERIFY(w);
        // Valid times are entered first, so the refusal comes from the grade check and not from
        // the time check.
        w->timeBox(0)->setValue("10:00:00");
        w->timeBox(1)->setValue("11:00:00");
        for (int i : {DoorScheduleWindow::AddButton, DoorScheduleWindow::DeleteButton}) {
            db.prompt.clear();
            w->buttons()->release(i);
            QCOMPARE(db.prompt.asked.size(), 1);
            // The refusal names the schedule work, not the settings page's general message.
            QCOMPARE(db.prompt.lastText(), QString("단말기일정 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
            QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
        }
        // The table and the list both still hold the one row.
        QCOMPARE(SetPagesDb::row("Select Count(*) From DoorSchedule"), QString("1"));
        QCOMPARE(w->list()->rowCount(), 1);
        db.prompt.clear();
        w->buttons()->release(DoorScheduleWindow::CloseButton);
        QVERIFY(db.prompt.asked.isEmpty());
        QVERIFY(shown.isNull() || !shown->isVisible());
    }

    // --- Relay schedule ------------------------------------------------------------------------------

    void relaySaveAndNo()
    {
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0002", "별관"));
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        // T0003 has no schedule row, so the relay list leaves it out.
        QVERIFY(SetPagesDb::terminal("T0003", "창고"));
        QVERIFY(SetPagesDb::scheduleRow("T0001"));
        QVERIFY(SetPagesDb::scheduleRow("T0002"));
        RelayScheduleWindow w;
        QCOMPARE(column(w.list(), RelayColCode), (QStringList{"T0001", "T0002"}));
        // The second listed row is T0002.
        w.list()->setCurrentRow(1);
        const QStringList times = {"07:00:00", "19:00:00", "08:00:00", "18:00:00"};
        for (int i = 0; i < 4; ++i)
            w.timeBox(i)->setValue(times[i]);
        db.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(RelayScheduleWindow::SaveButton);
        // The save confirmation is titled with the place alone, not with code/place as on the
        // settings page.
        QCOMPARE(db.prompt.lastTitle(), QString("별관"));
        // row() joins the selected columns with '|', so the four stored times must read back in
        // box order.
        QCOMPARE(SetPagesDb::row("Select RY1Open, RY1Close, RY2Open, RY2Close From 단말기일정 Where 단말기코드 = 'T0002'"),
                 times.join('|'));
        QCOMPARE(w.list()->currentRow(), 1);
        // After the save, the selection stays on row 1 and the grid shows each relay's pair as
        // "open - close".
        QCOMPARE(w.list()->cell(1, RelayColDoor1), QString("07:00:00 - 19:00:00"));
        QCOMPARE(w.list()->cell(1, RelayColDoor2), QString("08:00:00 - 18:00:00"));

        // No puts the stored times back into the boxes.
        w.timeBox(0)->setValue("05:00:00");
        // An emptied box settles on 00:00:00 when focus leaves it, like the door schedule's boxes.
        w.timeBox(3)->clearValue();
        leave(w.timeBox(3));
        QCOMPARE(w.timeBox(3)->value(), QString("00:00:00"));
        // Answering No writes nothing and reloads all four boxes from the stored row, undoing both
        // edits.
        db.prompt.answer(PromptAnswer::No);
        w.buttons()->release(RelayScheduleWindow::SaveButton);
        QCOMPARE(w.timeBox(0)->value(), QString("07:00:00"));
        QCOMPARE(w.timeBox(3)->value(), QString("18:00:00"));
        QCOMPARE(SetPagesDb::row("Select RY1Open From 단말기일정 Where 단말기코드 = 'T0002'"), QString("07:00:00"));
    }

    void relayGrade1IsRefused()
    {
        // Under the fixture argument "1", the relay save is refused.
        SetPagesDb db("1");
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(SetPagesDb::scheduleRow("T0001"));
        const QString before = SetPagesDb::row("Select * From 단말기일정");
        QPointer<QWidget> shown = core::ShowChildForm("frm단말기일정");
        auto* w = qobject_cast<RelayScheduleWindow*>(shown.data());
        QVERIFY(w);
        // The single schedule row holds no times yet, so the first box shows 00:00:00.
        QCOMPARE(w->timeBox(0)->value(), QString("00:00:00"));
        w->timeBox(0)->setValue("07:00:00");
        w->buttons()->release(RelayScheduleWindow::SaveButton);
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), QString("단말기일정 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
        QCOMPARE(db.prompt.lastTitle(), QString("권한제한"));
        // The refusal happens before any write: the whole table reads back unchanged.
        QCOMPARE(SetPagesDb::row("Select * From 단말기일정"), before);
        w->buttons()->release(RelayScheduleWindow::CloseButton);
        // Close adds no prompt, so the count stays at the single refusal.
        QCOMPARE(db.prompt.asked.size(), 1);
        QVERIFY(shown.isNull() || !shown->isVisible());
    }

    void relayEmptyListAndSave()
    {
        SetPagesDb db;
        // There is no schedule row, so the list is empty and the boxes show defaults.
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        RelayScheduleWindow w;
        QCOMPARE(w.list()->rowCount(), 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.timeBox(i)->value(), QString("00:00:00"));
        // A save with nothing selected asks nothing.
        w.buttons()->release(RelayScheduleWindow::SaveButton);
        QVERIFY(db.prompt.asked.isEmpty());
    }
};

// QTEST_MAIN builds main() around the test object; the application object it creates is what the
// windows and the focus events need.
QTEST_MAIN(TstSetPageWindows)
#include "tst_setpagewindows.moc"
