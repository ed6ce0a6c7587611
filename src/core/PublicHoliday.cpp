/*
 * Decides whether a day is off by checking, in order, that the text is a date, the weekend, the
 * three lunar holidays of that year converted to solar dates, and a fixed list of month-day pairs.
 * The one-argument form shares one lunar calendar across all its calls.
 */
#include "core/PublicHoliday.h"

#include "core/TimeText.h"
#include "core/lunar/Convlunar.h"

#include <QStringList>

namespace core {

bool IsHolidayDate(const QString& day, const Convlunar& lunar)
{
    const QDate date = dateOf(day);
    if (!date.isValid())
        return false;
    if (date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday)
        return true;

    // Lunar new year and Chuseok with the days around them, Buddha's birthday.
    struct LunarHoliday {
        // daysAround widens a holiday on both sides: 1 takes in the day before and after, 0 only
        // the day itself.
        int month, day, daysAround;
    };
    static constexpr LunarHoliday lunarHolidays[] = {{1, 1, 1}, {4, 8, 0}, {8, 15, 1}};
    for (const LunarHoliday& h : lunarHolidays) {
        const auto solar = lunar.Lun2Sol(date.year(), h.month, h.day, 1);
        if (!solar)
            continue; // outside the lunar table
        // Negative when the day comes before the converted date: for a solar date D, the days D-1,
        // D and D+1 give -1, 0 and 1.
        const qint64 offset = dateOf(*solar).daysTo(date);
        if (offset >= -h.daysAround && offset <= h.daysAround)
            return true;
    }

    static const QStringList fixedDates{QStringLiteral("01-01"), QStringLiteral("03-01"), QStringLiteral("05-05"),
                                        QStringLiteral("06-06"), QStringLiteral("08-15"), QStringLiteral("10-03"),
                                        QStringLiteral("10-09"), QStringLiteral("12-25")};
    // Month and day only, so these dates match in every year.
    return fixedDates.contains(date.toString(QStringLiteral("MM-dd")));
}

bool IsHolidayDate(const QString& day)
{
    static const Convlunar lunar;
    return IsHolidayDate(day, lunar);
}

} // namespace core
