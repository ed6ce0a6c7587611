#pragma once
// The settlement window frm근태정산 (caption "근태자료정산"): the period in two date boxes, the
// totals per user in VSFGData (a click on a caption sorts, blank cells last), "근태" computes,
// "엑셀" and "종료"; a double-click on a user opens the per-person correction window. It takes a
// period from the computation (core::PeriodWindow: the date boxes, then the one-shot tmrStart
// that computes once) and binds the kit's widgets to Settlement.
#include "attendance/Settlement.h"
#include "core/PeriodWindow.h"
#include "ui/ListEditorWindow.h"

class QTimer;

namespace ui {
class DateBox;
} // namespace ui

namespace attendance {

class SettlementWindow : public ui::ListEditorWindow, public core::PeriodWindow {
    Q_OBJECT
public:
    enum Button { Compute = 0, Excel = 1, Quit = 2 };

    explicit SettlementWindow(QWidget* parent = nullptr);

    void setPeriod(const QString& from, const QString& to) override;
    void startQuery() override;

    ui::DateBox* fromBox() const { return from_; }
    ui::DateBox* toBox() const { return to_; }
    QTimer* startTimer() const { return tmrStart_; }
    // ComputePeriodTotals on the period in the boxes, into the list.
    void computeTotals();
    // A double-click on the list.
    void openCorrection();

protected:
    void runButton(int index) override;

private:
    ui::DateBox* from_;
    ui::DateBox* to_;
    QTimer* tmrStart_;
};

} // namespace attendance
