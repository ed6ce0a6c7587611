#pragma once
// Conversions between Gregorian (solar) dates and the Korean lunisolar calendar for the lunar
// years 1841 to 2043 (solar 23 January 1841 to 29 January 2044). The holiday tests of the
// attendance computation and reports ask it for the solar dates of lunar holidays.
//
// A conversion that falls outside the table fails and gives no text (std::nullopt): a solar
// year before 1841 or after 2043, a solar month above 13, a day that counts past the end of
// the lunar year of that number or before the first day of the table, a lunar year and month
// outside the table. Month and day are otherwise not checked: a lunar day beyond its month
// runs on into the next months, solar month 13 counts as January of the next year.
//
// Output formats (the same for both conversions; a leap month is not marked):
//   0 the object's OutputFormat          2 yyyy/MM/dd     4 yyyy.MM.dd     8 yyyyMMdd
//   16 yyyy-M-d      32 yyyy/M/d         64 yyyy.M.d
//   128 dd-MM-yyyy   256 dd/MM/yyyy      512 dd.MM.yyyy
//   1024 d-M-yyyy    2048 d/M/yyyy       4056 d.M.yyyy
//   any other value (1 included): yyyy-MM-dd
#include <QString>

#include <array>
#include <optional>

namespace core {

class Convlunar {
public:
    static constexpr int kFirstYear = 1841;
    static constexpr int kLastYear = 2043;

    Convlunar();

    // The format used when a conversion is asked for format 0; 1 after construction.
    int OutputFormat() const { return outputFormat_; }
    void setOutputFormat(int format) { outputFormat_ = format; }

    // True for a Gregorian leap year.
    static bool IsYoon(int year);

    // The lunar date of a solar date. A day of a leap month comes out under the number of the
    // month that it follows.
    std::optional<QString> Sol2Lun(int year, int month, int day, int format = 0) const;
    // The solar date of a lunar date in a numbered (not leap) month.
    std::optional<QString> Lun2Sol(int year, int month, int day, int format = 0) const;

    // The code of a lunar month (1 .. 6, see LunarMonthTable.inc); 0 outside the table.
    static int monthCode(int year, int month);

private:
    QString formatDate(int year, int month, int day, int format) const;

    int outputFormat_ = 1;
    // Days from lunar 1841-01-01 to the first day of lunar year kFirstYear + i.
    std::array<int, kLastYear - kFirstYear + 2> yearStart_{};
};

} // namespace core
