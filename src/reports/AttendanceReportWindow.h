#pragma once
// frm보고서근태, the attendance report window ("근태정보 출력"): a period, a department, a person
// and one of fourteen report kinds; "엑셀" runs the report (RunSelectedReport.h), "근태정산" opens
// the settlement window, the site's export button runs the site export, "종료" closes. The
// decisions are in ReportWindowSetup.h and RunSelectedReport.h; this class binds the widgets and
// is what the writers read (core::ReportWindowState), on the report windows' base
// (PeriodReportWindow.h: the period boxes, the buttons, the building state).
#include "reports/PeriodReportWindow.h"

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace reports {

class AttendanceReportWindow : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit AttendanceReportWindow(QWidget* parent = nullptr);
    ~AttendanceReportWindow() override;

    // What the writers read besides the period and the lists.
    bool dateOnEveryRow() const override;
    bool skipWithoutTimes() const override;

    // The selected report kind (-1: none) and the last report handed to a writer.
    int selectedKind() const;
    const std::optional<core::ReportCall>& lastReport() const { return lastReport_; }

protected:
    void run() override;
    void otherButton(int index) override;

private:
    void selectKind(int kind);
    // Shows the model's state.
    void showState();

    ReportWindowModel model_;
    std::optional<core::ReportCall> lastReport_;

    std::array<QRadioButton*, 14> options_{}; // optChoice
    QButtonGroup* kinds_ = nullptr;
    QCheckBox* chkDate_ = nullptr;
    QCheckBox* chkNotTime_ = nullptr;
};

} // namespace reports
