/*
 * Formats work days and times for the attendance workbooks, and reads the report period from the
 * calling window's two date boxes.
 */
#include "reports/WorkbookCells.h"

#include "core/TimeText.h"

#include <algorithm>

namespace reports {

QString weekdayLetter(const QString& date)
{
    const QDate day = core::dateOf(date);
    if (!day.isValid())
        return QString();
    // dayOfWeek counts Monday 1 to Sunday 7.
    static const QString letters = QStringLiteral("일월화수목금토");
    // Monday 1 to Saturday 6 index the letters directly; Sunday's 7 wraps to 0, which is "일".
    return letters.at(day.dayOfWeek() % 7);
}

QString dateWithWeekday(const QString& date)
{
    const QString letter = weekdayLetter(date);
    return letter.isEmpty() ? QString() : date + QStringLiteral("  [") + letter + QLatin1Char(']');
}

QString hourMinute(const QString& value)
{
    const QString time = core::timeText(value);
    return time.isEmpty() ? value : time.left(5);
}

ReportPeriod reportPeriod(const core::ReportCall& call)
{
    ReportPeriod p;
    if (!call.window)
        return p;
    p.from = call.window->fromDate();
    p.to = call.window->toDate();
    p.first = core::dateOf(p.from);
    const QDate last = core::dateOf(p.to);
    // Both ends count, so the 1st to the 31st of a month gives 31 days; a to-date before the
    // from-date clamps to 0.
    if (p.first.isValid() && last.isValid())
        p.days = int(std::max<qint64>(0, p.first.daysTo(last) + 1));
    return p;
}

} // namespace reports
