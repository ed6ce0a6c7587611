/*
 * Binds the retiree report window's widgets. The constructor lays out the retiree list, the period
 * row and two option buttons with attendance checked, then loads the retirees and a default period
 * built from today and the month range. run hands the current choice and the window itself to
 * RunRetireeReport and keeps what it returns.
 */
#include "reports/RetireeReportWindow.h"

#include "core/Clock.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "reports/RetireeSheets.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>

namespace reports {

RetireeReportWindow::RetireeReportWindow(QWidget* parent)
    : PeriodReportWindow(kRetireeReportWindow, QStringLiteral("퇴직자 근태/누적신호 출력"), retireeFlags(core::G().gMonthRange),
                         parent)
{
    resize(ui::twipsToPixels(5400), ui::twipsToPixels(3600));
    retirees_ = new QComboBox(this);
    retirees_->setObjectName(QStringLiteral("cboField(0)"));
    addRow(QStringLiteral("사용자명"), retirees_);
    addPeriodRow();

    QFrame* options = addPanel(QStringLiteral("C1Elastic2"));
    auto* line = new QHBoxLayout(options);
    choices_ = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("출.퇴근현황"), QStringLiteral("누적신호 인쇄")};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(captions[i], options);
        option->setObjectName(QStringLiteral("optChoice(%1)").arg(i));
        paintWhite(option);
        choices_->addButton(option, i);
        line->addWidget(option);
    }
    choices_->button(kRetireeAttendance)->setChecked(true);
    finishLayout();

    // Load: the retirees (filled once), the first one chosen, the period.
    retirees_->addItems(retireeEntries());
    // With no retirees nothing is chosen, and the run button then meets the empty-entry refusal.
    retirees_->setCurrentIndex(retirees_->count() > 0 ? 0 : -1);
    setPeriod(defaultPeriod(core::now().date(), retireeFlags(core::G().gMonthRange)));
}

QString RetireeReportWindow::employeeEntry() const { return retirees_->currentText(); }

RetireeChoice RetireeReportWindow::choice() const
{
    // Any other id, including -1 when no button is checked, falls back to attendance.
    return choices_->checkedId() == kRetireeEvents ? kRetireeEvents : kRetireeAttendance;
}

// A refused run stores nothing here, which clears the previous report.
void RetireeReportWindow::run() { lastReport_ = RunRetireeReport(choice(), *this); }

} // namespace reports

CHRONAL_REGISTER_WINDOW(reports::RetireeReportWindow, "frm보고서_퇴직자")
