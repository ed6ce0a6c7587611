#include "core/lunar/Convlunar.h"

namespace core {

namespace {

constexpr int kYears = Convlunar::kLastYear - Convlunar::kFirstYear + 1;

// Month codes, twelve a year from kFirstYear: the numbered month's length and the leap month
// that follows it in the same year.
//   code  numbered  leap   days
//    1      29       -      29
//    2      30       -      30
//    3      29       29     58
//    4      29       30     59
//    5      30       29     59
//    6      30       30     60
constexpr signed char kMonthCodes[kYears * 12] = {
#include "core/lunar/LunarMonthTable.inc"
};

constexpr int kNumberedDays[7] = {0, 29, 30, 29, 29, 30, 30};
constexpr int kLeapDays[7] = {0, 0, 0, 29, 30, 29, 30};

int codeDays(int code) { return kNumberedDays[code] + kLeapDays[code]; }

int solarMonthDays(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && Convlunar::IsYoon(year) ? 29 : days[month - 1];
}

// Days from 1 January of year 1 (day 1) to the given solar date; months before the given
// one count in full, so month 13 reaches January of the next year.
long long solarDayNumber(int year, int month, int day)
{
    const long long y = year - 1;
    long long n = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        n += solarMonthDays(year, m);
    return n + day;
}

// Day 1 is 23 January 1841, the first day of lunar 1841.
constexpr long long kDayBeforeTable = 672068;

} // namespace

Convlunar::Convlunar()
{
    int days = 0;
    for (int y = 0; y < kYears; ++y) {
        yearStart_[y] = days;
        for (int m = 0; m < 12; ++m)
            days += codeDays(kMonthCodes[y * 12 + m]);
    }
    yearStart_[kYears] = days;
}

bool Convlunar::IsYoon(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int Convlunar::monthCode(int year, int month)
{
    const int index = (year - kFirstYear) * 12 + (month - 1);
    return index >= 0 && index < kYears * 12 ? kMonthCodes[index] : 0;
}

std::optional<QString> Convlunar::Sol2Lun(int year, int month, int day, int format) const
{
    if (year < kFirstYear || year > kLastYear || month > 13)
        return std::nullopt;
    long long d = solarDayNumber(year, month, day) - kDayBeforeTable;
    // Before the table's first day, or past the end of the lunar year that bears the
    // solar year's number.
    if (d < 1 || d > yearStart_[year - kFirstYear + 1])
        return std::nullopt;

    int y = 0;
    while (d > yearStart_[y + 1])
        ++y;
    d -= yearStart_[y];
    int m = 0;
    for (;; ++m) {
        const int code = kMonthCodes[y * 12 + m];
        if (d <= kNumberedDays[code])
            break;
        d -= kNumberedDays[code];
        if (d <= kLeapDays[code])
            break; // a day of the leap month
        d -= kLeapDays[code];
    }
    return formatDate(kFirstYear + y, m + 1, int(d), format);
}

std::optional<QString> Convlunar::Lun2Sol(int year, int month, int day, int format) const
{
    const long long index = (static_cast<long long>(year) - kFirstYear) * 12 + (month - 1);
    if (index < 0 || index >= kYears * 12)
        return std::nullopt;
    const int y = year - kFirstYear;
    long long d = yearStart_[y];
    for (int m = 1; m < month; ++m)
        d += codeDays(kMonthCodes[y * 12 + m - 1]);
    d += static_cast<long long>(day) + 22;
    if (d < 1)
        return std::nullopt;

    int solarYear = kFirstYear;
    for (int length = IsYoon(solarYear) ? 366 : 365; d > length; length = IsYoon(solarYear) ? 366 : 365) {
        d -= length;
        ++solarYear;
    }
    int solarMonth = 1;
    while (d > solarMonthDays(solarYear, solarMonth)) {
        d -= solarMonthDays(solarYear, solarMonth);
        ++solarMonth;
    }
    return formatDate(solarYear, solarMonth, int(d), format);
}

QString Convlunar::formatDate(int year, int month, int day, int format) const
{
    if (format == 0)
        format = outputFormat_;
    const QString y = QString::number(year);
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const QString dd = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString m = QString::number(month);
    const QString d = QString::number(day);
    switch (format) {
    case 2: return y + '/' + mm + '/' + dd;
    case 4: return y + '.' + mm + '.' + dd;
    case 8: return y + mm + dd;
    case 16: return y + '-' + m + '-' + d;
    case 32: return y + '/' + m + '/' + d;
    case 64: return y + '.' + m + '.' + d;
    case 128: return dd + '-' + mm + '-' + y;
    case 256: return dd + '/' + mm + '/' + y;
    case 512: return dd + '.' + mm + '.' + y;
    case 1024: return d + '-' + m + '-' + y;
    case 2048: return d + '/' + m + '/' + y;
    case 4056: return d + '.' + m + '.' + y;
    default: return y + '-' + mm + '-' + dd;
    }
}

} // namespace core
