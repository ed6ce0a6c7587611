#include "reports/WorkbookCells.h"

#include "core/TimeText.h"

namespace reports {

QString weekdayLetter(const QString& date)
{
    const QDate day = core::dateOf(date);
    if (!day.isValid())
        return QString();
    // dayOfWeek counts Monday 1 to Sunday 7.
    static const QString letters = QStringLiteral("일월화수목금토");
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

} // namespace reports
