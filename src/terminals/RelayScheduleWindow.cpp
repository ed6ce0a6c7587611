/*
 * Lays out the relay schedule window: the terminal list, a grid of captions with four time boxes,
 * and the save and close buttons, then fills the list. rowToFields and ShowRelayScheduleRow copy
 * the current row's door cells into the boxes. Saving reads the boxes, lets RelaySchedule store
 * them, replaces the row's cells on success, and shows the row again.
 */
#include "terminals/RelayScheduleWindow.h"

#include "core/WindowRegistry.h"
#include "terminals/ScheduleTimes.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(terminals::RelayScheduleWindow, "frm단말기일정")

namespace terminals {

RelayScheduleWindow::RelayScheduleWindow(QWidget* parent) : ui::ListEditorWindow(kRelayScheduleName, parent)
{
    setWindowTitle(QStringLiteral("단말기일정"));
    setSizeTwips(10800, 6900);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("열림시각"), this), 0, 1, Qt::AlignHCenter);
    boxes->addWidget(new QLabel(QStringLiteral("닫힘시각"), this), 0, 2, Qt::AlignHCenter);
    boxes->addWidget(new QLabel(QStringLiteral("1번 출입문"), this), 1, 0);
    boxes->addWidget(new QLabel(QStringLiteral("2번 출입문"), this), 2, 0);
    // Box i goes to grid row 1 + i/2 and column 1 + i%2, so i = 3 sits at row 2, column 2, which
    // is door 2 close, matching the TDBTime numbering.
    for (int i = 0; i < 4; ++i) {
        ui::TimeBox* box = new ui::TimeBox(this);
        box->setObjectName(QStringLiteral("TDBTime(%1)").arg(i));
        midnightWhenLeftEmpty(box);
        times_[i] = box;
        boxes->addWidget(box, 1 + i / 2, 1 + i % 2);
    }
    boxes->setColumnStretch(3, 1);

    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({{QStringLiteral("단말기코드"), 2000, centre},
                        {QStringLiteral("설 치 장 소"), 3200, Qt::AlignLeft},
                        ui::GridColumn{QStringLiteral("1번 출입문"), 2500, centre}.showing(ui::ValueKind::TimeRange),
                        ui::GridColumn{QStringLiteral("2번 출입문"), 2500, centre}.showing(ui::ValueKind::TimeRange)});
    list()->setSortRowLimit(4096);

    ui::ButtonArray* b = buttons();
    b->add(SaveButton, QStringLiteral("저장"));
    b->add(CloseButton, QStringLiteral("닫기"));
    // This line sets every button to administrators only; the next line then reopens close to
    // everyone.
    b->setRights(ui::ButtonArray::Right::Admin, kScheduleRefusedText);
    b->setRight(CloseButton, ui::ButtonArray::Right::Anyone);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list(), 1);
    layout->addLayout(boxes);
    layout->addLayout(b->row({}, {SaveButton, CloseButton}));

    ListRelaySchedules();
}

void RelayScheduleWindow::ListRelaySchedules()
{
    list()->setRows(RelaySchedule::ListRelaySchedules());
    // An empty list leaves no row to show, so the boxes fall back to midnight.
    if (list()->rowCount() == 0) {
        ClearRelayTimes();
        return;
    }
    list()->setCurrentRow(0);
    ui::SortFilledRows(list(), RelayColCode, Qt::AscendingOrder);
    ShowRelayScheduleRow();
}

void RelayScheduleWindow::ShowRelayScheduleRow()
{
    const int row = list()->currentRow();
    if (row < 0) {
        ClearRelayTimes();
        return;
    }
    // Takes the cells from the grid model; timesOfRow splits them into the four box values in
    // TDBTime order.
    const RelayTimes t = RelaySchedule::timesOfRow(list()->gridModel()->row(row));
    for (int i = 0; i < 4; ++i)
        times_[i]->setValue(t.t[i]);
}

void RelayScheduleWindow::ClearRelayTimes()
{
    for (ui::TimeBox* box : times_)
        box->setValue(kMidnightTime);
    times_[0]->setFocus();
}

void RelayScheduleWindow::SaveRelaySchedule()
{
    const int row = list()->currentRow();
    if (row < 0)
        return;
    RelayTimes t;
    for (int i = 0; i < 4; ++i)
        t.t[i] = times_[i]->value();
    QStringList cells;
    // Only a Saved outcome replaces the row. Declined, NotOne, NoRow and Failed leave the list as
    // it was.
    if (RelaySchedule::SaveRelaySchedule(list()->gridModel()->row(row), t, &cells) == RelaySchedule::Outcome::Saved)
        list()->setRow(row, cells);
    // After a No this puts the stored times back.
    ShowRelayScheduleRow();
}

void RelayScheduleWindow::runButton(int index)
{
    switch (index) {
    case SaveButton: SaveRelaySchedule(); break;
    case CloseButton: closeWindow(); break;
    default: break;
    }
}

// The given row is ignored; ShowRelayScheduleRow reads the list's current row itself.
void RelayScheduleWindow::rowToFields(int row)
{
    (void)row;
    ShowRelayScheduleRow();
}

} // namespace terminals
