#pragma once
// The per-person correction window frm근태수정_VORAN: the day editor with "저장" above, the card's
// rows of the period on the left and the current day's raw events on the right, "삭제" (a day
// with a kept or automatic correction), "엑셀" and "종료" below. It binds the kit's widgets to
// PersonCorrection.
#include "attendance/PersonCorrection.h"
#include "ui/ListEditorWindow.h"

namespace ui {
class MarkedHeader;
} // namespace ui

namespace attendance {

class DayEditorPanel;

class PersonCorrectionWindow : public ui::ListEditorWindow {
    Q_OBJECT
public:
    enum Button { Query = 0, HiddenExcel = 1, Quit = 2, Preview = 3, Save = 4, DropCorrection = 5, CorrectionList = 6 };

    explicit PersonCorrectionWindow(QWidget* parent = nullptr);

    PersonCorrection& logic() { return logic_; }
    DayEditorPanel* editor() const { return editor_; }
    ui::ListGrid* events() const { return events_; }
    ui::MarkedHeader* header() const { return header_; }
    // While a workbook walks the list (ExportRunning) the raw events are left as they are.
    void setExportRunning(bool running) { exportRunning_ = running; }
    bool exportRunning() const { return exportRunning_; }

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;

private:
    void showList();
    void listDayEvents();

    PersonCorrection logic_;
    ui::MarkedHeader* header_;
    DayEditorPanel* editor_;
    ui::ListGrid* events_;
    bool exportRunning_ = false;
};

} // namespace attendance
