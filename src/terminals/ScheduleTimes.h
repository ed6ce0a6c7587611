#pragma once
// What the relay schedule and the door schedule windows share: the refusal of their buttons to
// anyone but an administrator, their time boxes, and the time of a box or a stored column as
// "HH:mm:ss".
#include <QString>

namespace ui {
class TimeBox;
}

namespace terminals {

inline const QString kScheduleRefusedText =
    QStringLiteral("단말기일정 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.");
inline const QString kMidnightTime = QStringLiteral("00:00:00");

// A time box's value or a stored time as "HH:mm:ss" ("08:00" reads 08:00:00); anything that is
// no time (an empty box, the blank of a row made with its code alone) reads 00:00:00.
QString timeOrMidnight(const QString& text);

// A time box of these windows shows 00:00:00 when it is left empty.
void midnightWhenLeftEmpty(ui::TimeBox* box);

} // namespace terminals
