#pragma once
// frm보고서_Log, the program work-log report window ("프로그램 작업내역 출력"): a period; its
// report lists the work-log rows of the period (AccessLogReports.h).
#include "reports/PeriodReportWindow.h"

namespace reports {

class WorkLogReportWindow : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit WorkLogReportWindow(QWidget* parent = nullptr);

    // The path of the last workbook shown, empty when none was.
    const QString& lastWorkbook() const { return lastWorkbook_; }

protected:
    void run() override;

private:
    QString lastWorkbook_;
};

} // namespace reports
