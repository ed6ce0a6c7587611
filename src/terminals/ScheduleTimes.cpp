/*
 * Turns a time text into "HH:mm:ss", giving midnight to anything core::timeText rejects, and makes
 * a time box refill itself with midnight when an edit leaves it empty.
 */
#include "terminals/ScheduleTimes.h"

#include "core/TimeText.h"
#include "ui/DateTimeBoxes.h"

namespace terminals {

QString timeOrMidnight(const QString& text)
{
    const QString t = core::timeText(text);
    return t.isEmpty() ? kMidnightTime : t;
}

void midnightWhenLeftEmpty(ui::TimeBox* box)
{
    QObject::connect(box, &ui::TimeBox::valueEdited, box, [box] {
        if (!box->hasValue())
            box->setValue(kMidnightTime);
    });
}

} // namespace terminals
