/*
 * Binds the door-schedule widgets to DoorScheduleEditor. The constructor builds the terminal
 * choice, two time boxes, the holiday box, a five-column list and three buttons, then fills the
 * choice and the list. Row selection, adding and deleting all end in DoorScheduleRowView. It
 * copies the current row into the inputs, or resets them when no row is current. Because that copy
 * looks terminals up among the choice's entries, the choice must be filled before the list is
 * shown.
 */
#include "terminals/DoorScheduleWindow.h"

#include "core/WindowRegistry.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CHRONAL_REGISTER_WINDOW(terminals::DoorScheduleWindow, "frmDoorSchedule")

namespace terminals {

DoorScheduleWindow::DoorScheduleWindow(QWidget* parent)
    : ui::ListEditorWindow(kDoorScheduleName, parent), terminal_(new QComboBox(this)),
      holiday_(new QCheckBox(QStringLiteral("전체휴일도 동작함"), this))
{
    setWindowTitle(QStringLiteral("단말기 도어 일정"));
    setSizeTwips(11025, 7155);

    terminal_->setObjectName(QStringLiteral("cboField(0)"));
    holiday_->setObjectName(QStringLiteral("chkHoliday"));
    for (int i = 0; i < 2; ++i) {
        ui::TimeBox* box = new ui::TimeBox(this);
        box->setObjectName(QStringLiteral("TDBTime(%1)").arg(i));
        midnightWhenLeftEmpty(box);
        times_[i] = box;
    }

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("단말기코드"), this), 0, 0);
    fields->addWidget(terminal_, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("열림시각"), this), 1, 0);
    fields->addWidget(times_[0], 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("닫힘시각"), this), 1, 2);
    fields->addWidget(times_[1], 1, 3);
    fields->addWidget(holiday_, 2, 1, 1, 3);
    fields->setColumnStretch(4, 1);

    const Qt::Alignment centre = Qt::AlignHCenter;
    list()->setColumns({{QStringLiteral("단말기코드"), 1800, centre},
                        {QStringLiteral("설 치 장 소"), 3100, Qt::AlignLeft},
                        ui::GridColumn{QStringLiteral("열림시간"), 2300, centre}.showing(ui::ValueKind::Time),
                        ui::GridColumn{QStringLiteral("닫힘시간"), 2300, centre}.showing(ui::ValueKind::Time),
                        {QStringLiteral("휴일"), 1000, centre}});
    list()->setSortRowLimit(4096);

    ui::ButtonArray* b = buttons();
    b->add(AddButton, QStringLiteral("등록"));
    b->add(DeleteButton, QStringLiteral("삭제"));
    b->add(CloseButton, QStringLiteral("닫기"));
    // All three buttons are first limited to administrators, who see kScheduleRefusedText when
    // refused. The next line then frees close alone, so these two calls must stay in this order.
    b->setRights(ui::ButtonArray::Right::Admin, kScheduleRefusedText);
    b->setRight(CloseButton, ui::ButtonArray::Right::Anyone);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(list(), 1);
    layout->addLayout(b->row({}, {AddButton, DeleteButton, CloseButton}));

    // The choice is filled first because DoorScheduleList ends in the row view, which searches the
    // choice's entries. With an empty choice every lookup gives -1, and the first row's terminal
    // would not be shown.
    DoorTermCombo();
    DoorScheduleList();
}

void DoorScheduleWindow::DoorTermCombo()
{
    terminal_->clear();
    terminal_->addItems(DoorScheduleEditor::DoorTermCombo());
}

void DoorScheduleWindow::DoorScheduleList()
{
    list()->setRows(DoorScheduleEditor::DoorScheduleList());
    if (list()->rowCount() == 0) {
        DoorScheduleClear();
        return;
    }
    list()->setCurrentRow(0);
    ui::SortFilledRows(list(), DoorColCode, Qt::AscendingOrder);
    DoorScheduleRowView();
}

void DoorScheduleWindow::DoorScheduleClear()
{
    // Index 0 picks the first terminal when there is one; -1 leaves an empty choice with no
    // selection.
    terminal_->setCurrentIndex(terminal_->count() > 0 ? 0 : -1);
    times_[0]->setValue(kMidnightTime);
    times_[1]->setValue(kMidnightTime);
    holiday_->setChecked(false);
    times_[0]->setFocus();
}

void DoorScheduleWindow::DoorScheduleRowView()
{
    const int row = list()->currentRow();
    if (row < 0) {
        DoorScheduleClear();
        return;
    }
    QStringList entries;
    for (int i = 0; i < terminal_->count(); ++i)
        entries << terminal_->itemText(i);
    // A terminal deleted from the register since has no entry: the choice stays as it was.
    const int entry = DoorScheduleEditor::entryOfCode(entries, list()->cell(row, DoorColCode));
    if (entry >= 0)
        terminal_->setCurrentIndex(entry);
    // Only a holiday cell that trims to "1" checks the box; any other text, such as "0", clears
    // it.
    holiday_->setChecked(list()->cell(row, DoorColHoliday).trimmed() == QLatin1String("1"));
    times_[0]->setValue(list()->cell(row, DoorColOpen));
    times_[1]->setValue(list()->cell(row, DoorColClose));
}

void DoorScheduleWindow::DoorScheduleAdd()
{
    QStringList cells;
    const DoorScheduleEditor::Outcome out = DoorScheduleEditor::DoorScheduleAdd(
        terminal_->currentText(), times_[0]->value(), times_[1]->value(), holiday_->isChecked(), &cells);
    // On BadTimes the inputs keep what the operator typed, so the times can be corrected. Every
    // other outcome ends in the row view. It shows the new row after Added, and otherwise puts the
    // current row's values back.
    if (out == DoorScheduleEditor::Outcome::BadTimes)
        return;
    if (out == DoorScheduleEditor::Outcome::Added)
        list()->setCurrentRow(list()->appendRow(cells));
    DoorScheduleRowView();
}

void DoorScheduleWindow::deleteCurrentRow()
{
    // The row to delete is the current list row, whatever the inputs show.
    const int row = list()->currentRow();
    if (row < 0)
        return;
    // The editor deletes by the row's code and open time; the choice's text only titles the
    // question.
    if (DoorScheduleEditor::deleteWindow(list()->cell(row, DoorColCode), list()->cell(row, DoorColOpen),
                                         terminal_->currentText())
        != DoorScheduleEditor::Outcome::Deleted)
        return;
    // The row leaves the list only after Deleted, so a declined or failed delete keeps it. The row
    // view then shows whichever row is now current, or clears the inputs when none is left.
    list()->removeRow(row);
    DoorScheduleRowView();
}

void DoorScheduleWindow::runButton(int index)
{
    switch (index) {
    case AddButton: DoorScheduleAdd(); break;
    case DeleteButton: deleteCurrentRow(); break;
    case CloseButton: closeWindow(); break;
    default: break;
    }
}

// The row passed in is ignored; the row view reads the list's current row itself.
void DoorScheduleWindow::rowToFields(int row)
{
    (void)row;
    DoorScheduleRowView();
}

} // namespace terminals
