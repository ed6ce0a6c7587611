/*
 * Reads attendance time, date and moment texts in fixed forms, turns them into their full forms
 * and does minute arithmetic on them. Each reader first strips the surrounding blanks with
 * withoutBlanks. parseTime, parseDate or parseMoment then checks the exact layout, and formatTime
 * and formatDate write the full form back digit by digit. Differences are taken in whole minutes.
 * durationText turns a minute count into a time-of-day text through a table that is built on its
 * first call and shared afterwards.
 */
#include "core/TimeText.h"

#include <optional>
#include <vector>

namespace core {

namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;

// The value of two ASCII digits at text[at], or -1.
int twoDigits(const QString& text, int at)
{
    // Callers check the text length first; this function needs at + 1 to lie inside the text.
    const QChar a = text.at(at);
    const QChar b = text.at(at + 1);
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// Blanks only: tabs and other white space are no padding of a fixed-width column.
QString withoutBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Seconds since 00:00:00 of an exact "HH:mm:ss" or "HH:mm" (no blanks).
std::optional<int> parseTime(const QString& t)
{
    // Only the two exact widths pass, so "9:00" (four characters) is no time.
    if (t.size() != 5 && t.size() != 8)
        return std::nullopt;
    if (t.at(2) != QLatin1Char(':') || (t.size() == 8 && t.at(5) != QLatin1Char(':')))
        return std::nullopt;
    const int h = twoDigits(t, 0);
    const int m = twoDigits(t, 3);
    const int s = t.size() == 8 ? twoDigits(t, 6) : 0;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

// An exact "yyyy-MM-dd" of a real day (no blanks).
QDate parseDate(const QString& d)
{
    if (d.size() != 10 || d.at(4) != QLatin1Char('-') || d.at(7) != QLatin1Char('-'))
        return {};
    const int y1 = twoDigits(d, 0);
    const int y2 = twoDigits(d, 2);
    const int m = twoDigits(d, 5);
    const int day = twoDigits(d, 8);
    if (y1 < 0 || y2 < 0 || m < 0 || day < 0)
        return {};
    // QDate rejects days that do not exist, so "2023-02-29" gives an invalid date.
    const QDate date(y1 * 100 + y2, m, day);
    return date.isValid() ? date : QDate();
}

// Two digits of 0..99 at out[at]. The forms below are written digit by digit: the computation
// writes them for every punch and row of a period.
void putTwoDigits(QChar* out, int at, int value)
{
    out[at] = QLatin1Char(char('0' + value / 10));
    out[at + 1] = QLatin1Char(char('0' + value % 10));
}

QString formatTime(int seconds)
{
    // Filling with ':' leaves the separators at positions 2 and 5 in place while the digits
    // overwrite the rest. Example: 3725 seconds gives "01:02:05".
    QString out(8, QLatin1Char(':'));
    QChar* c = out.data();
    putTwoDigits(c, 0, seconds / 3600);
    putTwoDigits(c, 3, seconds / 60 % 60);
    putTwoDigits(c, 6, seconds % 60);
    return out;
}

QString formatDate(const QDate& date)
{
    const int year = date.year();
    // A year before 1 or past 9999 cannot be written as two digit pairs, so QDate formats it
    // instead.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    QString out(10, QLatin1Char('-'));
    QChar* c = out.data();
    putTwoDigits(c, 0, year / 100);
    putTwoDigits(c, 2, year % 100);
    putTwoDigits(c, 5, date.month());
    putTwoDigits(c, 8, date.day());
    return out;
}

struct Moment {
    QDate date;
    int seconds = 0;
};

std::optional<Moment> parseMoment(const QString& text)
{
    const QString m = withoutBlanks(text);
    // Once the outer blanks are gone, the first blank must sit right after the ten-character date.
    // A second blank before the time makes the time part fail its exact width.
    const qsizetype blank = m.indexOf(QLatin1Char(' '));
    if (blank != 10)
        return std::nullopt;
    const QDate date = parseDate(m.left(10));
    const auto time = parseTime(m.mid(11));
    if (!date.isValid() || !time)
        return std::nullopt;
    return Moment{date, *time};
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // C++ division truncates toward zero, so this steps down once when there is a remainder and
    // the signs differ: -7 / 5 gives -1, and the step makes it -2.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool isTimeText(const QString& text) { return parseTime(withoutBlanks(text)).has_value(); }
bool isDateText(const QString& text) { return parseDate(withoutBlanks(text)).isValid(); }
bool isMomentText(const QString& text) { return parseMoment(text).has_value(); }

QString timeText(const QString& text)
{
    // An exact full form comes back as it was, without trimming or reformatting.
    if (text.size() == 8 && parseTime(text))
        return text; // already the full form
    const auto t = parseTime(withoutBlanks(text));
    return t ? formatTime(*t) : QString();
}

QString dateText(const QString& text)
{
    if (text.size() == 10 && parseDate(text).isValid())
        return text; // already the full form
    const QDate d = parseDate(withoutBlanks(text));
    return d.isValid() ? formatDate(d) : QString();
}

QString momentText(const QString& text)
{
    const auto m = parseMoment(text);
    return m ? formatDate(m->date) + QLatin1Char(' ') + formatTime(m->seconds) : QString();
}

QDate dateOf(const QString& text) { return parseDate(withoutBlanks(text)); }

int secondsOfDay(const QString& text)
{
    if (text.size() == 8) { // the full form needs no trimming
        if (const auto t = parseTime(text))
            return *t;
    }
    const auto t = parseTime(withoutBlanks(text));
    return t ? *t : -1;
}

qint64 minutesBetweenTimes(const QString& from, const QString& to)
{
    const auto a = parseTime(withoutBlanks(from));
    const auto b = parseTime(withoutBlanks(to));
    if (!a || !b)
        return 0;
    // Seconds are dropped from each side before subtracting, which is why 08:59:59 to 09:00:00
    // counts as 1.
    return *b / 60 - *a / 60;
}

qint64 minutesBetweenMoments(const QString& from, const QString& to)
{
    const auto a = parseMoment(from);
    const auto b = parseMoment(to);
    if (!a || !b)
        return 0;
    // Example: 2024-01-01 23:30:00 to 2024-01-02 00:15:00 is 1 × 1440 + 15 − 1410 = 45 minutes.
    return a->date.daysTo(b->date) * kMinutesPerDay + b->seconds / 60 - a->seconds / 60;
}

qint64 roundDownToUnit(qint64 minutes, int unit)
{
    const qint64 u = unit < 1 ? 1 : unit;
    // -7 with unit 5 gives -10 and not -5, because floorDiv rounds toward minus infinity.
    return floorDiv(minutes, u) * u;
}

QString durationText(qint64 minutes)
{
    // A computation writes durations into nearly every row of a period: the 1,440 texts of a
    // day are made once and shared.
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        t.reserve(size_t(kMinutesPerDay));
        for (int m = 0; m < kMinutesPerDay; ++m)
            t.push_back(formatTime(m * 60));
        return t;
    }();
    // The double modulo also maps negative counts into 0..1439: -30 gives 1410, which is
    // "23:30:00", and 1500 gives 60, which is "01:00:00".
    const qint64 m = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return texts[size_t(m)];
}

QString measureText(qint64 minutes, int unit) { return durationText(roundDownToUnit(minutes, unit)); }

QString capDuration(const QString& value, const QString& cap)
{
    const QString c = timeText(cap);
    const QString v = timeText(value);
    if (c.isEmpty() || v.isEmpty())
        return value;
    const QString capHm = c.left(5);
    // Plain text comparison works because both sides are fixed-width "HH:mm". A cap of "00:00"
    // never applies. Example: value "03:10:20" with cap "02:30" gives "02:30:00"; a value below
    // the cap comes back in its full form.
    if (capHm > QLatin1String("00:00") && v.left(5) >= capHm)
        return capHm + QStringLiteral(":00");
    return v;
}

QString addMinutesToTime(const QString& time, qint64 minutes)
{
    const auto t = parseTime(withoutBlanks(time));
    if (!t)
        return QString();
    const qint64 day = kMinutesPerDay * 60;
    // The same wrap as durationText, but in seconds: 00:10:00 minus 20 minutes is -600 s, which
    // becomes 85,800 s, or "23:50:00".
    const qint64 s = ((*t + minutes * 60) % day + day) % day;
    return formatTime(static_cast<int>(s));
}

QString addDaysToDate(const QString& date, int days)
{
    const QDate d = dateOf(date);
    // dateOf trims the blanks, and QDate::addDays crosses month and year ends.
    return d.isValid() ? formatDate(d.addDays(days)) : QString();
}

QString joinMoment(const QString& date, const QString& time)
{
    const QString d = dateText(date);
    const QString t = timeText(time);
    if (d.isEmpty() || t.isEmpty())
        return QString();
    return d + QLatin1Char(' ') + t;
}

} // namespace core
