#pragma once
// The meal-count window (system name frm식수관리): the period, the compute and close buttons,
// the progress of a run and the list of its punches. It only binds widgets to MealCounter; at
// the end of a run that stored its meals it opens the results view, which reads the period from
// here.
#include "meals/MealCounts.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace ui {
class ButtonArray;
class DateBox;
class ListGrid;
} // namespace ui

namespace meals {

class MealCountWindow : public QWidget, public MealCountView {
    Q_OBJECT
public:
    enum Button { Compute = 0, Close = 1 };

    explicit MealCountWindow(QWidget* parent = nullptr);

    ui::DateBox* dateBox(int index) const { return dates_[index]; }
    ui::ButtonArray* buttons() const { return buttons_; }
    ui::ListGrid* list() const { return list_; }
    QProgressBar* progressBar() const { return bar_; }
    QLabel* percentLabel() const { return percent_; }
    // The period as the date boxes hold it (invalid where a box holds none).
    QDate startDate() const;
    QDate endDate() const;

    // The compute button's action once the right was checked: the question, then the run.
    void compute();

    // MealCountView
    void startRun(int punches) override;
    void showProgress(int value, const QString& label) override;
    void showRows(const QVector<MealCountRow>& rows) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    MealCounter counter_;
    ui::DateBox* dates_[2] = {};
    ui::ButtonArray* buttons_;
    QProgressBar* bar_;
    QLabel* percent_;
    ui::ListGrid* list_;
};

} // namespace meals
