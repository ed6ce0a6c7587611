#pragma once
// frm보고서출입, the door-access report window ("출입정보 출력"): a period, a department and a
// person as the attendance report window chooses them; its report is the access-event sheet of
// every user's events (AccessLogReports.h).
#include "reports/PeriodReportWindow.h"

#include <optional>

namespace reports {

class AccessReportWindow : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit AccessReportWindow(QWidget* parent = nullptr);

    const std::optional<core::ReportCall>& lastReport() const { return lastReport_; }

protected:
    void run() override;

private:
    std::optional<core::ReportCall> lastReport_;
};

} // namespace reports
