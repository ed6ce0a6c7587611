#pragma once
// The meal report window (system name frm보고서식수, "식수정보 출력"): the period, the department
// and employee lists, the two report options and the buttons 2 ("텍스트", site "00263" only), 0
// (the workbook) and 1 (close). It binds the widgets to MealReport; while a workbook or the text
// export is built (window events run meanwhile) its buttons are off and a close waits for the end.
#include "meals/MealReport.h"
#include "ui/WorkGuard.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace ui {
class ButtonArray;
class DateBox;
} // namespace ui

namespace meals {

class MealReportWindow : public QWidget {
    Q_OBJECT
public:
    enum Button { Print = 0, Close = 1, Text = 2 };

    explicit MealReportWindow(QWidget* parent = nullptr);

    ui::DateBox* dateBox(int index) const { return dates_[size_t(index)]; }
    QComboBox* list(int index) const { return lists_[size_t(index)]; }
    QRadioButton* option(int index) const { return options_[size_t(index)]; }
    ui::ButtonArray* buttons() const { return buttons_; }
    // What the controls hold now.
    MealReportChoices choices() const;
    // The selected option, -1 when none is.
    int selectedOption() const;
    bool busy() const { return guard_.busy(); }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runButton(int index);

    std::array<ui::DateBox*, 2> dates_{};     // TDBDate(0), TDBDate(1)
    std::array<QComboBox*, 2> lists_{};       // cboField(0) departments, cboField(1) employees
    std::array<QRadioButton*, 2> options_{};  // optChoice(0) by date, optChoice(1) per person
    QButtonGroup* choice_ = nullptr;
    ui::ButtonArray* buttons_ = nullptr;      // SScmdButton
    ui::WorkGuard guard_;
};

} // namespace meals
