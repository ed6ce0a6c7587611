#pragma once
// frm단말기일정, the relay schedule: the list of terminals with the open and close times of
// their two door relays, four time boxes for the current row's terminal, and the buttons save
// and close. Only an administrator may save. It only binds widgets to RelaySchedule.
#include "terminals/RelaySchedule.h"
#include "ui/ListEditorWindow.h"

namespace ui {
class TimeBox;
}

namespace terminals {

class RelayScheduleWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    // SScmdButton: 0 save, 1 close.
    enum RelayButton { SaveButton = 0, CloseButton = 1 };

    explicit RelayScheduleWindow(QWidget* parent = nullptr);

    // TDBTime: 0 door 1 open, 1 door 1 close, 2 door 2 open, 3 door 2 close.
    ui::TimeBox* timeBox(int index) const { return times_[index]; }

    void ListRelaySchedules();
    void ShowRelayScheduleRow();
    void ClearRelayTimes();
    void SaveRelaySchedule();

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    ui::TimeBox* times_[4] = {};
};

} // namespace terminals
