// Time texts: what is a time, a date and a moment, and the minute arithmetic of the attendance
// figures (whole minutes, rounding toward minus infinity, durations wrapping at midnight, the
// overtime cap, day steps).
#include "core/TimeText.h"

#include <QTest>

using namespace core;

// Table-driven Qt tests fix the text rules of the core time functions. Each _data slot fills rows
// of inputs and expected results, and its partner slot fetches one row at a time and checks every
// related function against it. A time is HH:MM or HH:MM:SS with only blank padding, a date is
// YYYY-MM-DD naming a real calendar day, and a moment joins a date and a time with one blank.
// Minute arithmetic drops the seconds of each operand before subtracting, rounds toward minus
// infinity, and prints results modulo one day. The slots share no state, so they can run in any
// order.
class TstTimeText : public QObject {
    Q_OBJECT
private slots:
    // Blanks around a time are trimmed, but a tab, a blank inside, a one-digit hour, a sign or
    // full-width digits make the text no time. A text that is not a time gets an empty full form
    // and -1 seconds.
    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<QString>("full");
        QTest::addColumn<int>("seconds"); // secondsOfDay: -1 for no time
        // 8*3600 + 30*60 = 30600 seconds, and the short form "08:30" gives the same value once it
        // is completed with ":00".
        QTest::newRow("full") << "08:30:00" << true << "08:30:00" << 30600;
        QTest::newRow("hours and minutes") << "08:30" << true << "08:30:00" << 30600;
        QTest::newRow("last second") << "23:59:59" << true << "23:59:59" << 86399;
        QTest::newRow("midnight") << "00:00:00" << true << "00:00:00" << 0;
        QTest::newRow("padded") << " 08:30:00 " << true << "08:30:00" << 30600;
        QTest::newRow("short form padded to eight") << "08:30   " << true << "08:30:00" << 30600;
        // Each field is checked against its own range, so hour 24, minute 60 and second 60 each
        // fail on their own. The largest accepted value is 23:59:59, which is 86399 seconds.
        QTest::newRow("hour 24") << "24:00:00" << false << "" << -1;
        QTest::newRow("minute 60") << "08:60:00" << false << "" << -1;
        QTest::newRow("second 60") << "08:30:60" << false << "" << -1;
        QTest::newRow("one-digit hour") << "8:30:00" << false << "" << -1;
        QTest::newRow("no colons") << "0830" << false << "" << -1;
        QTest::newRow("blank") << " " << false << "" << -1;
        QTest::newRow("empty") << "" << false << "" << -1;
        // A null QString is rejected in the same way as an empty one.
        QTest::newRow("null") << QString() << false << "" << -1;
        QTest::newRow("tab around") << "\t08:30:00" << false << "" << -1;
        QTest::newRow("blank inside") << "08: 30:00" << false << "" << -1;
        QTest::newRow("minus") << "-1:30:00" << false << "" << -1;
        QTest::newRow("full-width digits") << QString::fromUtf8("０８:３０:００") << false << "" << -1;
    }
    // The three functions must agree on each row. When isTimeText is false, timeText returns empty
    // and secondsOfDay returns -1.
    void times()
    {
        QFETCH(QString, text);
        QFETCH(bool, isTime);
        QFETCH(QString, full);
        QFETCH(int, seconds);
        QCOMPARE(isTimeText(text), isTime);
        QCOMPARE(timeText(text), full);
        QCOMPARE(secondsOfDay(text), seconds);
    }

    // Dates are checked against the calendar: 2024-02-29 exists and 2023-02-29 does not. Fields
    // must be zero-padded, separators must be dashes, and a trailing time makes the text a moment
    // rather than a date.
    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("padded") << " 2024-03-05 " << true;
        QTest::newRow("no leap day") << "2023-02-29" << false;
        QTest::newRow("month 13") << "2024-13-01" << false;
        QTest::newRow("day 0") << "2024-03-00" << false;
        QTest::newRow("short fields") << "2024-3-5" << false;
        QTest::newRow("slashes") << "2024/03/05" << false;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("with time") << "2024-03-05 09:00:00" << false;
    }
    // dateText returns empty exactly when isDateText is false, so one flag column covers both
    // functions.
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(bool, isDate);
        QCOMPARE(isDateText(text), isDate);
        QCOMPARE(dateText(text).isEmpty(), !isDate);
    }

    // A short time is completed to HH:MM:SS. Two blanks between the parts, a missing time, or
    // either part being invalid all give no moment.
    void moments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("full");
        QTest::newRow("moment") << "2024-03-05 09:00:00" << "2024-03-05 09:00:00";
        QTest::newRow("hours and minutes") << "2024-03-05 09:00" << "2024-03-05 09:00:00";
        QTest::newRow("two blanks") << "2024-03-05  09:00:00" << "";
        QTest::newRow("no time") << "2024-03-05" << "";
        QTest::newRow("bad date") << "2023-02-29 09:00:00" << "";
        QTest::newRow("bad time") << "2024-03-05 24:00:00" << "";
        QTest::newRow("blank") << " " << "";
    }
    // An empty expected full form stands for "not a moment", so the same column drives both
    // comparisons.
    void moments()
    {
        QFETCH(QString, text);
        QFETCH(QString, full);
        QCOMPARE(isMomentText(text), !full.isEmpty());
        QCOMPARE(momentText(text), full);
    }

    // Seconds are dropped from each operand before subtracting, so 08:59:59 counts as 539 minutes
    // and 09:00:00 as 540, a difference of 1.
    void minutes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("one second over a minute") << "08:59:59" << "09:00:00" << qint64(1);
        QTest::newRow("seconds within a minute") << "09:00:00" << "09:00:59" << qint64(0);
        // 06:00 is 360 minutes and 22:10 is 1330, so 360 - 1330 = -970. Plain times do not wrap at
        // midnight; they go negative.
        QTest::newRow("backwards") << "22:10:00" << "06:00:00" << qint64(-970);
        QTest::newRow("to the last second") << "22:00:00" << "23:59:59" << qint64(119);
        // An operand that is not a time gives 0 rather than any error value.
        QTest::newRow("not a time") << " " << "09:00:00" << qint64(0);
    }
    void minutes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, minutes);
        QCOMPARE(minutesBetweenTimes(from, to), minutes);
    }

    // Moments carry their dates, so a span over midnight comes out positive: 22:00 to 06:00 the
    // next day is 2*60 + 6*60 = 480 minutes.
    void minutesAcrossDates_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("over midnight") << "2024-03-05 22:00:00" << "2024-03-06 06:00:00" << qint64(480);
        // 18:00:59 counts as 18:00, so one second of real time still gives one whole minute.
        QTest::newRow("seconds dropped") << "2024-03-05 18:00:59" << "2024-03-05 18:01:00" << qint64(1);
        QTest::newRow("over a month end") << "2024-02-29 23:59:59" << "2024-03-01 00:00:00" << qint64(1);
        // When the end lies before the start the count is negative. 00:10 on the next day back to
        // 23:50 is -20.
        QTest::newRow("backwards over midnight") << "2024-03-06 00:10:00" << "2024-03-05 23:50:00" << qint64(-20);
        QTest::newRow("two days") << "2024-03-04 09:00:00" << "2024-03-06 09:00:00" << qint64(2880);
    }
    void minutesAcrossDates()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(qint64, minutes);
        QCOMPARE(minutesBetweenMoments(from, to), minutes);
    }

    // roundDownToUnit floors the minutes to a multiple of the unit. measureText prints that
    // floored value wrapped into one day.
    void rounding_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("rounded");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 by 30") << qint64(59) << 30 << qint64(30) << "00:30:00";
        QTest::newRow("29 by 30") << qint64(29) << 30 << qint64(0) << "00:00:00";
        QTest::newRow("59 by 1") << qint64(59) << 1 << qint64(59) << "00:59:00";
        // 1440 floors to itself but prints as 00:00:00, and 1500 prints as 1500 - 1440 = 60
        // minutes, which is 01:00:00.
        QTest::newRow("a whole day") << qint64(1440) << 10 << qint64(1440) << "00:00:00";
        QTest::newRow("more than a day") << qint64(1500) << 60 << qint64(1500) << "01:00:00";
        QTest::newRow("minus 30") << qint64(-30) << 30 << qint64(-30) << "23:30:00";
        // -970 / 30 = -32.33, which floors to -33, and -33 * 30 = -990. -990 + 1440 = 450 minutes,
        // so the text is 07:30:00.
        QTest::newRow("toward minus infinity") << qint64(-970) << 30 << qint64(-990) << "07:30:00";
        // Flooring -1 by 10 gives -10, not 0, and -10 + 1440 = 1430 prints as 23:50:00.
        QTest::newRow("minus 1 by 10") << qint64(-1) << 10 << qint64(-10) << "23:50:00";
        // A unit of 0 behaves as a unit of 1, so no division by zero takes place.
        QTest::newRow("unit 0 counts as 1") << qint64(17) << 0 << qint64(17) << "00:17:00";
    }
    void rounding()
    {
        QFETCH(qint64, minutes);
        QFETCH(int, unit);
        QFETCH(qint64, rounded);
        QFETCH(QString, text);
        QCOMPARE(roundDownToUnit(minutes, unit), rounded);
        QCOMPARE(measureText(minutes, unit), text);
    }

    // durationText takes the minutes modulo 1440 and keeps the result non-negative. For example,
    // -1470 + 2*1440 = 1410, which prints as 23:30:00.
    void durations_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("95") << qint64(95) << "01:35:00";
        QTest::newRow("0") << qint64(0) << "00:00:00";
        QTest::newRow("1439") << qint64(1439) << "23:59:00";
        QTest::newRow("1440") << qint64(1440) << "00:00:00";
        QTest::newRow("-30") << qint64(-30) << "23:30:00";
        QTest::newRow("-1470") << qint64(-1470) << "23:30:00";
    }
    void durations()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(durationText(minutes), text);
    }

    // capDuration returns the smaller of the value and the cap, with the cap's seconds dropped
    // first. A cap that is not a time, or that is under one minute, leaves the value uncapped.
    void cap_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("result");
        // 02:30:30 becomes 02:30:00, which is below 02:40:00, so the capped result is 02:30:00.
        QTest::newRow("seconds of the cap dropped") << "02:40:00" << "02:30:30" << "02:30:00";
        QTest::newRow("equal to the cap") << "04:00:00" << "04:00:00" << "04:00:00";
        QTest::newRow("above the cap") << "06:00:00" << "04:00:00" << "04:00:00";
        QTest::newRow("below the cap") << "01:00:00" << "02:00:00" << "01:00:00";
        QTest::newRow("cap 00:00:00") << "06:00:00" << "00:00:00" << "06:00:00";
        QTest::newRow("cap with seconds only") << "06:00:00" << "00:00:30" << "06:00:00";
        QTest::newRow("blank cap") << "06:00:00" << " " << "06:00:00";
        QTest::newRow("empty cap") << "06:00:00" << "" << "06:00:00";
        QTest::newRow("padded cap") << "06:00:00" << "04:00:00 " << "04:00:00";
        // A value that is not a time is returned unchanged, blank included.
        QTest::newRow("blank value") << " " << "04:00:00" << " ";
    }
    void cap()
    {
        QFETCH(QString, value);
        QFETCH(QString, cap);
        QFETCH(QString, result);
        QCOMPARE(capDuration(value, cap), result);
    }

    // addMinutesToTime keeps the seconds and wraps within one day. A start that is not a time
    // gives an empty result.
    void timeSteps_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("result");
        QTest::newRow("back 30") << "09:00:00" << qint64(-30) << "08:30:00";
        QTest::newRow("seconds kept") << "09:00:30" << qint64(-30) << "08:30:30";
        // 10 - 30 = -20 minutes, and -20 + 1440 = 1420, which prints as 23:40.
        QTest::newRow("back over midnight") << "00:10:00" << qint64(-30) << "23:40:00";
        QTest::newRow("on over midnight") << "23:50:00" << qint64(20) << "00:10:00";
        QTest::newRow("no time") << " " << qint64(10) << "";
    }
    void timeSteps()
    {
        QFETCH(QString, time);
        QFETCH(qint64, minutes);
        QFETCH(QString, result);
        QCOMPARE(addMinutesToTime(time, minutes), result);
    }

    // Steps cross month ends (leap February included) and year ends. A leading blank is tolerated,
    // and a text that is not a date gives empty in both directions.
    void daySteps_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("ordinary") << "2024-03-05" << "2024-03-04" << "2024-03-06";
        QTest::newRow("month ends") << "2024-03-01" << "2024-02-29" << "2024-03-02";
        QTest::newRow("year ends") << "2024-01-01" << "2023-12-31" << "2024-01-02";
        QTest::newRow("padded") << " 2024-12-31" << "2024-12-30" << "2025-01-01";
        QTest::newRow("no date") << " " << "" << "";
    }
    void daySteps()
    {
        QFETCH(QString, day);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QCOMPARE(dayBefore(day), before);
        QCOMPARE(dayAfter(day), after);
    }

    // joinMoment completes a short time to HH:MM:SS and gives an empty result if either part is
    // invalid.
    void joinedMoments()
    {
        QCOMPARE(joinMoment("2024-03-05", "09:00"), QString("2024-03-05 09:00:00"));
        QCOMPARE(joinMoment("2024-03-05", " "), QString());
        QCOMPARE(joinMoment(" ", "09:00:00"), QString());
    }
};

// Builds main without an application object, since only free functions are called.
QTEST_APPLESS_MAIN(TstTimeText)
#include "tst_timetext.moc"
