#pragma once
// frm보고서근태, the attendance report window ("근태정보 출력"): a period, a department, a person
// and one of fourteen report kinds; "엑셀" runs the report (RunSelectedReport.h), "근태정산" opens
// the settlement window, the site's export button runs the site export, "종료" closes. The
// decisions are in ReportWindowSetup.h and RunSelectedReport.h; this class binds the widgets and
// is what the writers read (core::ReportWindowState).
#include "core/ReportWriters.h"
#include "core/lunar/Convlunar.h"
#include "reports/ReportWindowSetup.h"
#include "ui/WorkGuard.h"

#include <QWidget>

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace ui {
class ButtonArray;
class DateBox;
} // namespace ui

namespace reports {

class AttendanceReportWindow : public QWidget, public core::ReportWindowState {
    Q_OBJECT
public:
    explicit AttendanceReportWindow(QWidget* parent = nullptr);
    ~AttendanceReportWindow() override;

    // What the writers read.
    QString fromDate() const override;
    QString toDate() const override;
    QString departmentEntry() const override;
    QString employeeEntry() const override;
    bool dateOnEveryRow() const override;
    bool skipWithoutTimes() const override;
    const core::Convlunar& lunar() const override { return lunar_; }

    // The selected report kind (-1: none) and the last report handed to a writer.
    int selectedKind() const;
    const std::optional<core::ReportCall>& lastReport() const { return lastReport_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runButton(int index);
    void selectKind(int kind);
    // Shows the model's state.
    void showState();
    void fromDateLeft();

    SiteFlags flags_;
    ReportWindowModel model_;
    PeriodBoxes period_;
    core::Convlunar lunar_;
    std::optional<core::ReportCall> lastReport_;
    // Buttons off while a report or an export is built; a close asked meanwhile waits for its end.
    ui::WorkGuard guard_{this};

    std::array<ui::DateBox*, 2> dates_{};    // TDBDate(0), TDBDate(1)
    std::array<QComboBox*, 2> lists_{};      // cboField(0) departments, cboField(1) employees
    std::array<QRadioButton*, 14> options_{}; // optChoice
    QButtonGroup* kinds_ = nullptr;
    QCheckBox* chkDate_ = nullptr;
    QCheckBox* chkNotTime_ = nullptr;
    ui::ButtonArray* buttons_ = nullptr;      // SScmdButton
};

} // namespace reports
