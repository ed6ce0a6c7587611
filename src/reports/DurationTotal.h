#pragma once
// Totals of stored durations as the site workbooks print them under a person's days (overtime,
// lateness, the week's work time): whole hours and minutes, the minutes kept below 60, seconds
// ignored. Only a value that reads as a time of day counts ("HH:mm:ss" or "HH:mm", core's
// time-text rule); a date reads as 00:00 and adds nothing; anything else is passed over.
#include "reports/ListRules.h"

#include <QString>

#include <optional>
#include <utility>

namespace reports {

// The hours and minutes of a value that reads as a time (a date gives 0 and 0); nothing for any
// other value, a blank or a Null.
std::optional<std::pair<int, int>> hoursAndMinutes(const Field& value);

class DurationTotal {
public:
    // Adds the value's hours and minutes when it reads as a time.
    void add(const Field& value);

    qint64 hours() const { return hours_; }
    int minutes() const { return minutes_; }
    bool isZero() const { return hours_ == 0 && minutes_ == 0; }

    // Hours and minutes without padding: "12:5", "0:0", "4:10".
    QString text() const;
    // Hours without padding, minutes of two digits: "42:30", "7:30".
    QString paddedText() const;

private:
    qint64 hours_ = 0;
    int minutes_ = 0;
};

} // namespace reports
