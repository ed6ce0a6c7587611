/*
 * Reads stored durations as hours and minutes and adds them into a total whose minutes carry into
 * hours.
 */
#include "reports/DurationTotal.h"

#include "core/TimeText.h"

namespace reports {

std::optional<std::pair<int, int>> hoursAndMinutes(const Field& value)
{
    if (!value)
        return std::nullopt;
    const QString time = core::timeText(*value);
    if (!time.isEmpty())
        return std::make_pair(time.left(2).toInt(), time.mid(3, 2).toInt());
    if (core::isDateText(*value))
        return std::make_pair(0, 0);
    return std::nullopt;
}

void DurationTotal::add(const Field& value)
{
    const auto hm = hoursAndMinutes(value);
    if (!hm)
        return;
    minutes_ += hm->second;
    // One carry is enough while the minutes read stay below 60: 50 plus 20 gives 70, which is kept
    // as 10 with one hour added.
    if (minutes_ >= 60) {
        minutes_ -= 60;
        ++hours_;
    }
    hours_ += hm->first;
}

QString DurationTotal::text() const { return QStringLiteral("%1:%2").arg(hours_).arg(minutes_); }

QString DurationTotal::paddedText() const
{
    return QStringLiteral("%1:%2").arg(hours_).arg(minutes_, 2, 10, QLatin1Char('0'));
}

} // namespace reports
