/*
 * Builds the door window: a terminal list on the left and, on the right, one box per door holding
 * three mode options and a seconds box, with the run and close buttons beneath. The window moves
 * values between its widgets and RemoteDoor. Selecting a row asks the job for that terminal's
 * saved modes and shows them. The run button reads the modes back from the widgets and passes
 * them, with the selected code, to DoorJobStart. Closing ends the job before the base class
 * closes. Each option's button id is its DoorMode value, so checkedId() and check() need no
 * mapping.
 */
#include "terminals/RemoteDoorWindow.h"

#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/FieldWidth.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace terminals {

// The registered name is the same text as kDoorWindowName, which the job uses as its owner name.
CHRONAL_REGISTER_WINDOW(RemoteDoorWindow, "frmDoor출입문")

namespace {

// The captions are in DoorMode order (0 closed, 1 maximum, 2 for seconds), and a caption's index
// becomes its button id.
const QStringList kModeCaptions = {QStringLiteral("닫힘"), QStringLiteral("최대"), QStringLiteral("잠시")};

// Checks the button whose id is the given mode; an id with no button leaves the group unchanged.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

} // namespace

RemoteDoorWindow::RemoteDoorWindow(QWidget* parent)
    : ui::ListEditorWindow(kDoorWindowName, parent), job_(ownerName(kDoorWindowName))
{
    setWindowTitle(QStringLiteral("출입문제어"));
    setSizeTwips(7500, 5400);

    list()->setColumns({{QStringLiteral("단말기코드"), 1500, Qt::AlignHCenter},
                        {QStringLiteral("설 치 장 소"), 2000, Qt::AlignLeft}});
    list()->setSortRowLimit(4096);

    // --- Doors -------------------------------------------------------------------------------
    auto* doors = new QVBoxLayout;
    for (int door = 0; door < 2; ++door) {
        auto* group = new QButtonGroup(this);
        auto* box = new QGroupBox(QStringLiteral("%1번").arg(door + 1), this);
        auto* grid = new QGridLayout(box);
        for (int mode = 0; mode < kModeCaptions.size(); ++mode) {
            auto* b = new QRadioButton(kModeCaptions.at(mode), box);
            b->setObjectName(QStringLiteral("optDoor%1(%2)").arg(door + 1).arg(mode));
            // The id is the mode, so modes() can turn checkedId() straight into a DoorMode.
            group->addButton(b, mode);
            grid->addWidget(b, mode, 0);
        }
        auto* seconds = new ui::SelectAllLineEdit(box);
        seconds->setObjectName(QStringLiteral("TDBNumber(%1)").arg(door));
        // Whole numbers 1 to 10; the box may be left empty.
        seconds->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(10|[1-9])?")), seconds));
        seconds->setAlignment(Qt::AlignRight);
        seconds->setFixedWidth(ui::twipsToPixels(600));
        ui::fitToNumbers(seconds, 1, 10);
        // The seconds box goes on the row of the DoorForSeconds option, beside that option.
        grid->addWidget(seconds, DoorForSeconds, 1);
        grid->addWidget(new QLabel(QStringLiteral("초"), box), DoorForSeconds, 2);
        grid->setColumnStretch(3, 1);
        seconds_[door] = seconds;
        (door == 0 ? door1_ : door2_) = group;
        doors->addWidget(box);
    }
    // Before any row is selected, both doors show the DoorModes defaults: the for-seconds mode
    // with "3".
    showModes(DoorModes{});

    // --- Buttons ---------------------------------------------------------------------------
    ui::ButtonArray* b = buttons();
    b->add(Run, QStringLiteral("실행"));
    b->add(CloseDoorWindow, QStringLiteral("닫기"));
    // The job asks for the operator's right itself.
    b->setRights(ui::ButtonArray::Right::Anyone);
    doors->addStretch();
    doors->addLayout(b->row({}, {Run, CloseDoorWindow}));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list(), 1);
    layout->addLayout(doors);

    DoorTermList();
}

RemoteDoorWindow::~RemoteDoorWindow() = default;

void RemoteDoorWindow::closeEvent(QCloseEvent* event)
{
    job_.end();
    ui::ListEditorWindow::closeEvent(event);
}

void RemoteDoorWindow::DoorTermList()
{
    list()->setRows(job_.DoorTermList());
    if (list()->rowCount() == 0)
        return;
    // The first row is made current before the rows are sorted; an empty list returns with no
    // current row.
    list()->setCurrentRow(0);
    ui::SortFilledRows(list(), 0, Qt::AscendingOrder);
}

void RemoteDoorWindow::rowToFields(int row)
{
    // The job is asked even when no row is selected (an empty code), because DoorModesView also
    // closes the job's own serial port and socket. Only a real row's modes are shown.
    const DoorModes stored = job_.DoorModesView(row < 0 ? QString() : list()->cell(row, 0));
    if (row >= 0)
        showModes(stored);
}

DoorModes RemoteDoorWindow::modes() const
{
    DoorModes m;
    for (int door = 0; door < 2; ++door) {
        const int id = modeOptions(door)->checkedId();
        // Any other id, including -1 when no option is checked, reads as DoorForSeconds.
        m.door[door].mode = id == DoorClosed || id == DoorMaximum ? DoorMode(id) : DoorForSeconds;
        // The seconds are taken as typed and may be empty; boxSeconds and reserve3 give an empty
        // box 3 seconds or "03".
        m.door[door].seconds = seconds_[door]->text();
    }
    return m;
}

void RemoteDoorWindow::showModes(const DoorModes& m)
{
    for (int door = 0; door < 2; ++door) {
        check(modeOptions(door), m.door[door].mode);
        seconds_[door]->setText(m.door[door].seconds);
    }
}

void RemoteDoorWindow::runButton(int index)
{
    switch (index) {
    case Run: {
        const int row = list()->currentRow();
        // With no current row, an empty code is passed on together with the window's modes.
        job_.DoorJobStart(row < 0 ? QString() : list()->cell(row, 0), modes());
        break;
    }
    case CloseDoorWindow: closeWindow(); break;
    default: break;
    }
}

} // namespace terminals
