#pragma once
// The computation window frm근태관리: the period, the automatic check-in and check-out boxes or
// the follow-up choice, the compute and close buttons, the two progress bars and the problem
// list. It binds widgets to AttendanceComputation (checks, questions, follow-up) and runs
// DailyAttendance with its progress and cancel callbacks.
#include "attendance/AttendanceComputation.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace ui {
class ButtonArray;
class DateBox;
class ListGrid;
} // namespace ui

namespace attendance {

class ComputationWindow : public QWidget {
    Q_OBJECT
public:
    explicit ComputationWindow(QWidget* parent = nullptr);

    bool running() const { return running_; }
    // Button 0 ("근태") and button 1 ("종료"), as a release inside them runs them.
    void runButton(int index);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void compute();
    void setRunning(bool running);
    void showProgress(int bar, int value, int maximum);
    void startEdited();

    QFrame* panel_;
    ui::DateBox* from_;
    ui::DateBox* to_;
    QCheckBox* chkIn_;
    QCheckBox* chkOut_;
    QRadioButton* optResult_;
    QRadioButton* optSettlement_;
    ui::ButtonArray* buttons_;
    QProgressBar* bars_[2];
    QLabel* labels_[2];
    ui::ListGrid* list_;
    QString lastStart_;
    bool running_ = false;
    bool cancelRequested_ = false;
};

} // namespace attendance
