#pragma once
// frmDoor출입문, the remote door window ("도어제어"): the terminal list, the mode of each door
// ("닫힘", "최대", "잠시" with its seconds), the run and close buttons. It only binds widgets; the
// job lives in RemoteDoor.
#include "terminals/RemoteDoor.h"
#include "ui/ListEditorWindow.h"

class QButtonGroup;

namespace ui {
class SelectAllLineEdit;
}

namespace terminals {

class RemoteDoorWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    // SScmdButton: run and close.
    enum DoorButton { Run = 0, CloseDoorWindow = 1 };

    explicit RemoteDoorWindow(QWidget* parent = nullptr);
    ~RemoteDoorWindow() override;

    // --- For tests -------------------------------------------------------------------------
    RemoteDoor& job() { return job_; }
    // optDoor1 / optDoor2 (door 0 / door 1), indexed by DoorMode.
    QButtonGroup* modeOptions(int door) const { return door == 0 ? door1_ : door2_; }
    // TDBNumber(0) / TDBNumber(1).
    ui::SelectAllLineEdit* secondsBox(int door) const { return seconds_[door == 0 ? 0 : 1]; }
    // The modes as the window shows them.
    DoorModes modes() const;
    void showModes(const DoorModes& modes);

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DoorTermList();

    RemoteDoor job_;
    QButtonGroup* door1_ = nullptr;
    QButtonGroup* door2_ = nullptr;
    ui::SelectAllLineEdit* seconds_[2] = {};
};

} // namespace terminals
