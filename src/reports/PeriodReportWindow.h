#pragma once
// The base of the report windows built of a few choices, a period and a row of buttons (the
// attendance report, the retiree history report, the door-access report, the work-log report):
// the period boxes TDBDate(0) and TDBDate(1) with the rule by which the end follows the start
// (PeriodBoxes), the button array SScmdButton with 0 run and 1 close (open to every grade; every
// other button is refused to a grade "2" operator), and the building state: while a report is
// built (it lets window events run) the buttons are off and a close waits for its end. The window
// is what its report reads (core::ReportWindowState).
//
// A window on it adds its rows of choices in the order it shows them (addRow, addPeriodRow) and
// its panels (addPanel), any further buttons, then the button row (finishLayout); it sets the
// period it opens with (setPeriod), runs its report in run() and its other buttons in
// otherButton(), building through build().
#include "core/ReportWriters.h"
#include "core/lunar/Convlunar.h"
#include "reports/ReportWindowSetup.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QGridLayout;

namespace ui {
class ButtonArray;
class DateBox;
} // namespace ui

namespace reports {

class PeriodReportWindow : public QWidget, public core::ReportWindowState {
    Q_OBJECT
public:
    enum Button { Run = 0, Close = 1 };

    // The period boxes' values ("yyyy-MM-dd", or " " without a date).
    QString fromDate() const override;
    QString toDate() const override;
    // The department and employee lists' entries where the window has them (addListRows).
    QString departmentEntry() const override;
    QString employeeEntry() const override;
    // No check boxes unless the window has them.
    bool dateOnEveryRow() const override { return false; }
    bool skipWithoutTimes() const override { return false; }
    const core::Convlunar& lunar() const override { return lunar_; }

    ui::DateBox* dateBox(int index) const { return dates_[size_t(index)]; }
    // The department (0) and employee (1) lists, null where the window has none.
    QComboBox* listBox(int index) const { return lists_[size_t(index)]; }
    ui::ButtonArray* buttons() const { return buttons_; }
    bool building() const { return building_; }

protected:
    // systemName: the window's name; caption: its title; flags: what the period rule reads.
    PeriodReportWindow(const QString& systemName, const QString& caption, const SiteFlags& flags, QWidget* parent);

    // A labelled row of the choices panel; returns the widget.
    QWidget* addRow(const QString& label, QWidget* field);
    // The "작업범위" row with the two boxes.
    void addPeriodRow();
    // The rows of the department list cboField(0) ("[모든부서]" and the departments) and the
    // employee list cboField(1) ("[전직원]" and the users), as the attendance report window fills
    // them, their first entries chosen.
    void addListRows();
    // A panel under the choices (the option buttons of a window that has them), in the window's colour.
    QFrame* addPanel(const QString& name);
    // The period the boxes show.
    void setPeriod(const Period& period);
    // The buttons' row, left to right in that order; the window calls it when its panels are in
    // place.
    void finishLayout(const QList<int>& order = {Run, Close});

    // Builds a report with the buttons off meanwhile; a close asked then waits for its end.
    void build(const std::function<void()>& report);

    // The run button's report (built through build()).
    virtual void run() = 0;
    // A button other than run and close; the operator's right has been checked.
    virtual void otherButton(int index) { (void)index; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runButton(int index);
    void fromDateLeft();
    void setBuilding(bool building);

    SiteFlags flags_;
    PeriodBoxes period_;
    core::Convlunar lunar_;
    QFrame* choices_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::array<ui::DateBox*, 2> dates_{};
    std::array<QComboBox*, 2> lists_{};
    ui::ButtonArray* buttons_ = nullptr;
    bool building_ = false;
    bool closeWhenBuilt_ = false;
};

// A panel of the report windows: framed, in the program's window colour.
QFrame* reportPanel(const QString& name, QWidget* parent);
// Option buttons and labels on white.
void paintWhite(QWidget* widget);

} // namespace reports
