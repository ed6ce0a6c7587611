/*
 * Sets both date boxes to the meal count's default period from today, then tracks edits to the
 * start box. Focus entering it clears a flag, and a text edit sets it. The box's valueEdited
 * signal moves the end date, using gMonthRange as it stands at that moment.
 */
#include "meals/PeriodDates.h"

#include "core/Clock.h"
#include "core/State.h"
#include "meals/MealCounts.h"
#include "ui/DateTimeBoxes.h"

#include <QEvent>

namespace meals {

PeriodDates::PeriodDates(ui::DateBox* start, ui::DateBox* end, QObject* parent)
    : QObject(parent), start_(start), end_(end)
{
    const QDate today = core::now().date();
    const bool monthRange = core::G().gMonthRange != 0;
    start_->setDate(MealCounter::defaultStart(today, monthRange));
    end_->setDate(MealCounter::defaultEnd(today));
    start_->installEventFilter(this);
    connect(start_, &QLineEdit::textEdited, this, [this] { startChanged_ = true; });
    connect(start_, &ui::ValueBox::valueEdited, this, &PeriodDates::startLeft);
}

bool PeriodDates::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == start_ && event->type() == QEvent::FocusIn)
        startChanged_ = false;
    return QObject::eventFilter(watched, event);
}

void PeriodDates::startLeft()
{
    // Nothing moves unless the start text was edited since focus came in and it now holds a valid
    // date.
    if (!startChanged_ || !start_->date().isValid())
        return;
    end_->setDate(MealCounter::endAfterStartChange(start_->date(), core::G().gMonthRange != 0));
}

} // namespace meals
