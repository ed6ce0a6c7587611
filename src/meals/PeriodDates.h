#pragma once
// The period boxes of the meal windows (start and end date): they open with the meal count's
// default period, and leaving the start box after changing it moves the end date (the same day,
// or with gMonthRange the start plus one month less one day; MealCounter holds the rule).
// Entering the start box clears the change; changing the end date has no follow-up.
#include <QObject>

namespace ui {
class DateBox;
}

namespace meals {

class PeriodDates : public QObject {
    Q_OBJECT
public:
    // Binds the two boxes (children of the window, which owns this object as well) and sets
    // the default period from today.
    PeriodDates(ui::DateBox* start, ui::DateBox* end, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startLeft();

    ui::DateBox* start_;
    ui::DateBox* end_;
    bool startChanged_ = false;
};

} // namespace meals
