#pragma once
// The per-day correction and closing window frm근태수정_QELM: department and period above with
// "근태", "마감", "엑셀", "인쇄" and "종료"; the day editor with "저장"; the list of the period's rows.
// It takes a period from the computation (core::PeriodWindow: the two date boxes, then the
// one-shot tmrStart that queries once) and binds the kit's widgets to DayCorrection.
#include "attendance/DayCorrection.h"
#include "core/PeriodWindow.h"
#include "ui/ListEditorWindow.h"

class QComboBox;
class QTimer;

namespace ui {
class DateBox;
class MarkedHeader;
} // namespace ui

namespace attendance {

class DayEditorPanel;

class DayCorrectionWindow : public ui::ListEditorWindow, public core::PeriodWindow {
    Q_OBJECT
public:
    enum Button { Query = 0, Excel = 1, Quit = 2, Preview = 3, Save = 4, Closing = 5 };

    explicit DayCorrectionWindow(QWidget* parent = nullptr);

    void setPeriod(const QString& from, const QString& to) override;
    void startQuery() override;

    DayCorrection& logic() { return logic_; }
    DayEditorPanel* editor() const { return editor_; }
    ui::MarkedHeader* header() const { return header_; }
    ui::DateBox* fromBox() const { return from_; }
    ui::DateBox* toBox() const { return to_; }
    QComboBox* departments() const { return department_; }
    QTimer* startTimer() const { return tmrStart_; }
    // A click on the header of a column.
    void sortByColumn(int column);

protected:
    void runButton(int index) override;
    void rowToFields(int row) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void query();
    void showList();

    DayCorrection logic_;
    ui::MarkedHeader* header_;
    QComboBox* department_;
    ui::DateBox* from_;
    ui::DateBox* to_;
    DayEditorPanel* editor_;
    QTimer* tmrStart_;
};

} // namespace attendance
