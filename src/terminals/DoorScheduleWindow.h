#pragma once
// frmDoorSchedule, the door schedule of site "00544": the terminal choice, the open and close
// times and the holiday box above, the list of windows below, and the buttons add, delete and
// close. Only an administrator may add or delete. It only binds widgets to DoorScheduleEditor.
#include "terminals/DoorScheduleEditor.h"
#include "ui/ListEditorWindow.h"

class QCheckBox;
class QComboBox;

namespace ui {
class TimeBox;
}

namespace terminals {

class DoorScheduleWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    // SScmdButton: 0 add, 1 delete, 2 close.
    enum DoorButton { AddButton = 0, DeleteButton = 1, CloseButton = 2 };

    explicit DoorScheduleWindow(QWidget* parent = nullptr);

    QComboBox* terminalChoice() const { return terminal_; }
    ui::TimeBox* timeBox(int index) const { return times_[index]; }
    QCheckBox* holidayBox() const { return holiday_; }

    void DoorTermCombo();
    void DoorScheduleList();
    void DoorScheduleClear();
    void DoorScheduleRowView();
    void DoorScheduleAdd();

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void deleteCurrentRow();

    QComboBox* terminal_;
    ui::TimeBox* times_[2] = {};
    QCheckBox* holiday_;
};

} // namespace terminals
