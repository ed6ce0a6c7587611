// The remote door window frmDoor출입문 bound to its job: opened by name, the terminal list, the
// stored modes of the selected terminal, the run with what the window shows, and the rights of
// its buttons.
#include "DoorFixture.h"

#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "terminals/RemoteDoorWindow.h"
#include "ui/ButtonArray.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QTest>

using namespace terminals;
using doortest::DoorCase;
using doortest::modes;

namespace {

// Collects the shown text of one column of the terminal list, from the top row down.
QStringList column(const ui::ListGrid* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cell(r, col);
    return out;
}

} // namespace

class TstDoorWindow : public QObject {
    Q_OBJECT
private slots:
    void opensByItsName()
    {
        DoorCase c;
        // The socket-state texts are still empty before ShowChildForm and are filled once the
        // window has been opened by name.
        QVERIFY(core::G().gSockStateText.isEmpty());
        QCOMPARE(core::windowKind(kDoorWindowName), core::WindowKind::Child);
        QWidget* w = core::ShowChildForm(kDoorWindowName);
        QVERIFY(qobject_cast<RemoteDoorWindow*>(w));
        QCOMPARE(w->objectName(), kDoorWindowName);
        QCOMPARE(w->windowTitle(), QString("출입문제어"));
        // The socket-state names, by number.
        QCOMPARE(core::G().gSockStateText,
                 (QStringList{"닫힘", "열림", "접속대기", "연결지연", "호스트검색중", "호스트찾음", "연결중", "연결됨",
                              "닫고있는중", "에러"}));
        const auto* door = static_cast<RemoteDoorWindow*>(w);
        QStringList captions;
        // modeOptions(1) is the button group of the second door. Its captions, in button order,
        // are closed, maximum and for seconds.
        for (QAbstractButton* b : door->modeOptions(1)->buttons())
            captions << b->text();
        QCOMPARE(captions, (QStringList{"닫힘", "최대", "잠시"}));
        QStringList doors;
        for (const QGroupBox* g : w->findChildren<QGroupBox*>())
            doors << g->title();
        QCOMPARE(doors, (QStringList{"1번", "2번"}));
        delete w;
    }

    void theSelectedTerminalShowsItsModes()
    {
        DoorCase c;
        // Terminals go in out of code order: "001" has no settings row, and "003" and "004" store
        // values of the wrong length. The list still shows them by code.
        c.addDoorTerminal("003", doortest::kTrm2700S, 1, "127.0.0.1", 4000, 1, "12031");
        c.addDoorTerminal("001", doortest::kTrm2700S, 1, "127.0.0.1", 4000, -1);
        c.addDoorTerminal("002", doortest::kKx1, 1, "127.0.0.1", 4000, 1, "120310");
        c.addDoorTerminal("004", doortest::kTrm2700S, 1, "127.0.0.1", 4000, 1, "0103050");
        RemoteDoorWindow w;
        QCOMPARE(column(w.list(), 0), (QStringList{"001", "002", "003", "004"}));
        QCOMPARE(column(w.list(), 1), (QStringList{"정문", "정문", "정문", "정문"}));
        // The first row is current: no settings row, both doors for 3 seconds.
        QCOMPARE(w.list()->currentRow(), 0);
        QCOMPARE(w.modes(), modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        w.list()->setCurrentRow(1);
        // Row 1 is "002", stored as "120310". The first digit 1 makes door 1 maximum, the second
        // digit 2 makes door 2 for seconds, and "03" and "10" fill the boxes as "3" and "10".
        QCOMPARE(w.modeOptions(0)->checkedId(), int(DoorMaximum));
        QCOMPARE(w.modeOptions(1)->checkedId(), int(DoorForSeconds));
        QCOMPARE(w.secondsBox(0)->text(), QString("3"));
        QCOMPARE(w.secondsBox(1)->text(), QString("10"));
        // Stored values of 5 and 7 characters read as "220303".
        for (int row : {2, 3}) {
            w.list()->setCurrentRow(row);
            QCOMPARE(w.modes(), modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        }
    }

    void theRunSavesWhatTheWindowShows()
    {
        DoorCase c;
        // A link type the window knows no link for: the run only saves.
        c.addDoorTerminal("001", doortest::kTrm2700S, 5, "127.0.0.1", 4000, 1, "220303");
        RemoteDoorWindow w;
        // Door 1 is closed with an empty box, and door 2 is at maximum with 9. This saves
        // "010309": modes 0 and 1, then the empty box written as 03, then 09.
        w.modeOptions(0)->button(DoorClosed)->click();
        w.modeOptions(1)->button(DoorMaximum)->click();
        w.secondsBox(0)->clear();
        w.secondsBox(1)->setText("9");
        w.buttons()->release(RemoteDoorWindow::Run);
        QVERIFY(c.prompt.asked.isEmpty());
        QCOMPARE(c.reserve3("001"), QString("010309"));
        // The seconds box takes whole numbers 1 to 10.
        for (const char* text : {"0", "11", "20", "a", "-1"}) {
            QString t = text;
            int pos = 0;
            // The validator rejects zero, values over 10, letters and signs outright rather than
            // as intermediate input; an empty box is accepted.
            QCOMPARE(w.secondsBox(0)->validator()->validate(t, pos), QValidator::Invalid);
        }
        for (const char* text : {"", "1", "10"}) {
            QString t = text;
            int pos = 0;
            QCOMPARE(w.secondsBox(0)->validator()->validate(t, pos), QValidator::Acceptable);
        }
    }

    void gradeTwoMayOnlyClose()
    {
        DoorCase c;
        c.addDoorTerminal("001", doortest::kTrm2700S, 5, "127.0.0.1", 4000, 1, "220303");
        // With grade 2 the run ends at the rights prompt and the stored "220303" stays. show() is
        // needed first so that the later visibility check after closing means something.
        core::G().gOperatorGrade = "2";
        RemoteDoorWindow w;
        w.show();
        w.modeOptions(0)->button(DoorClosed)->click();
        w.buttons()->release(RemoteDoorWindow::Run);
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        QCOMPARE(c.reserve3("001"), QString("220303"));
        c.prompt.clear();
        // The close button needs no right: it shows no prompt and hides the window.
        w.buttons()->release(RemoteDoorWindow::CloseDoorWindow);
        QVERIFY(c.prompt.asked.isEmpty());
        QVERIFY(!w.isVisible());
    }

    void anEmptyRegisterRunsIntoTheTerminalCheck()
    {
        DoorCase c;
        RemoteDoorWindow w;
        // With no terminals there is no current row, so the boxes keep both doors at 3 seconds and
        // the run stops at the terminal lookup.
        QCOMPARE(w.list()->rowCount(), 0);
        QCOMPARE(w.modes(), modes(DoorForSeconds, "3", DoorForSeconds, "3"));
        w.buttons()->release(RemoteDoorWindow::Run);
        QCOMPARE(c.prompt.lastText(), links::kNoTerminalText);
        QCOMPARE(c.prompt.lastTitle(), links::kNoTerminalTitle);
    }
};

QTEST_MAIN(TstDoorWindow)
#include "tst_doorwindow.moc"
