#pragma once
// frm보고서_퇴직자, the retiree history report window ("퇴직자 근태/누적신호 출력"): a retiree, a
// period and one of two reports, the retiree's attendance rows or terminal events within the
// employment span. The decisions are in RetireeReport.h; this class binds the widgets.
#include "reports/PeriodReportWindow.h"
#include "reports/RetireeReport.h"

#include <optional>

class QButtonGroup;
class QComboBox;

namespace reports {

class RetireeReportWindow : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit RetireeReportWindow(QWidget* parent = nullptr);

    // The retiree's entry (cboField(0)).
    QString employeeEntry() const override;
    RetireeChoice choice() const;
    // The last report handed to a sheet.
    const std::optional<core::ReportCall>& lastReport() const { return lastReport_; }

protected:
    void run() override;

private:
    QComboBox* retirees_ = nullptr;
    QButtonGroup* choices_ = nullptr; // optChoice
    std::optional<core::ReportCall> lastReport_;
};

} // namespace reports
