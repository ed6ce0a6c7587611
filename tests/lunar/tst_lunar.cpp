// Lunar calendar: the table rows the program keeps, known holiday dates, the leap months, the
// output formats, the range limits and the round trip over the whole table.
#include "core/lunar/Convlunar.h"

#include <QDate>
#include <QTest>

using core::Convlunar;

class TstLunar : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the twelve month codes of one year as monthCode returns them.
    void keptRows_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("codes");
        QTest::newRow("1841") << 1841 << "1 2 4 1 1 2 1 2 1 2 2 1";
        QTest::newRow("1842") << 1842 << "2 2 1 2 1 1 2 1 2 1 2 1";
        QTest::newRow("1843") << 1843 << "2 2 2 1 2 1 4 1 2 1 2 1";
        QTest::newRow("1844") << 1844 << "2 2 1 2 1 2 1 2 1 2 1 2";
        QTest::newRow("1845") << 1845 << "1 2 1 2 2 1 2 1 2 1 2 1";
        // Code 5 means a 30-day month followed by a 29-day leap month, so 2020 adds up to
        // 30+29+30+59+30+29+29+30+29+30+29+30 = 384 days, within the leap-year range checked in
        // tableShape.
        QTest::newRow("2020") << 2020 << "2 1 2 5 2 1 1 2 1 2 1 2";
        QTest::newRow("2024") << 2024 << "1 2 1 1 2 1 2 2 1 2 2 1";
        // The almanac's rows: leap month after the 11th month in 2033, a long 10th month in 2036.
        QTest::newRow("2033 almanac") << 2033 << "1 2 1 1 2 1 2 1 2 2 5 2";
        QTest::newRow("2036 almanac") << 2036 << "2 2 1 2 1 4 1 1 2 2 1 2";
        QTest::newRow("2043") << 2043 << "1 2 1 1 2 1 1 2 2 1 2 2";
    }
    void keptRows()
    {
        QFETCH(int, year);
        QFETCH(QString, codes);
        QStringList got;
        for (int m = 1; m <= 12; ++m)
            got << QString::number(Convlunar::monthCode(year, m));
        QCOMPARE(got.join(' '), codes);
    }

    void tableShape()
    {
        // Every year has at most one leap month and 353 to 355 days, or 383 to 385 with one;
        // 75 years have one.
        static constexpr int days[7] = {0, 29, 30, 58, 59, 59, 60};
        int leapYears = 0;
        for (int y = Convlunar::kFirstYear; y <= Convlunar::kLastYear; ++y) {
            int leaps = 0, length = 0;
            for (int m = 1; m <= 12; ++m) {
                const int code = Convlunar::monthCode(y, m);
                QVERIFY2(code >= 1 && code <= 6, qPrintable(QString::number(y)));
                // Codes 3 to 6 carry a leap month, so each of them adds one to leaps.
                leaps += code > 2;
                length += days[code];
            }
            QVERIFY2(leaps <= 1, qPrintable(QString::number(y)));
            QVERIFY2(leaps ? (length >= 383 && length <= 385) : (length >= 353 && length <= 355),
                     qPrintable(QString::number(y)));
            leapYears += leaps;
        }
        QCOMPARE(leapYears, 75);
        // monthCode returns 0 for years outside the table, one year on either side.
        QCOMPARE(Convlunar::monthCode(1840, 12), 0);
        QCOMPARE(Convlunar::monthCode(2044, 1), 0);
    }

    void lunarToSolar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("solar");
        QTest::newRow("first day") << 1841 << 1 << 1 << "1841-01-23";
        QTest::newRow("last day") << 2043 << 12 << 30 << "2044-01-29";
        QTest::newRow("seollal 2024") << 2024 << 1 << 1 << "2024-02-10";
        QTest::newRow("chuseok 2024") << 2024 << 8 << 15 << "2024-09-17";
        QTest::newRow("buddha 2025") << 2025 << 4 << 8 << "2025-05-05";
        QTest::newRow("seollal 2023") << 2023 << 1 << 1 << "2023-01-22";
        QTest::newRow("chuseok 2023") << 2023 << 8 << 15 << "2023-09-29";
        QTest::newRow("buddha 2023") << 2023 << 4 << 8 << "2023-05-27";
        QTest::newRow("seollal 2021") << 2021 << 1 << 1 << "2021-02-12";
        QTest::newRow("seollal 2000") << 2000 << 1 << 1 << "2000-02-05";
        QTest::newRow("chuseok 2033") << 2033 << 8 << 15 << "2033-09-08";
        QTest::newRow("seollal 2034") << 2034 << 1 << 1 << "2034-02-19";
        QTest::newRow("chuseok 2036") << 2036 << 8 << 15 << "2036-10-04";
        QTest::newRow("2036 month 11") << 2036 << 11 << 1 << "2036-12-18";
        // Days are not clamped to the month: month 1 of 2024 has code 1, that is 29 days, so day
        // 31 lands two days past its end, one day after month 2's first day, 2024-03-10.
        QTest::newRow("day past the month") << 2024 << 1 << 31 << "2024-03-11";
        QTest::newRow("next month's first") << 2024 << 2 << 1 << "2024-03-10";
        // Month 13 rolls over into the first month of the next year, which gives the seollal 2024
        // date.
        QTest::newRow("month 13 is next January") << 2023 << 13 << 1 << "2024-02-10";
        // 2020 month 4 has code 5, so month 5 starts 30 + 29 days after month 4's first day,
        // skipping the leap month.
        QTest::newRow("month after a leap month") << 2020 << 5 << 1 << "2020-06-21";
    }
    void lunarToSolar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, solar);
        Convlunar c;
        QCOMPARE(c.Lun2Sol(year, month, day, 1), solar);
    }

    void solarToLunar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("first day") << 1841 << 1 << 23 << "1841-01-01";
        QTest::newRow("last day of 2043") << 2043 << 12 << 31 << "2043-12-01";
        QTest::newRow("2020 month 4") << 2020 << 4 << 23 << "2020-04-01";
        // Sol2Lun reports a day of the leap month under the number of the month before it, with no
        // leap flag, so this row matches the 2020 month 4 row.
        QTest::newRow("2020 leap month 4") << 2020 << 5 << 23 << "2020-04-01";
        QTest::newRow("2020 month 5") << 2020 << 6 << 21 << "2020-05-01";
        // 2036 month 6 has code 4, a 30-day leap month, so a leap day 30 exists.
        QTest::newRow("2036 leap day 30") << 2036 << 8 << 21 << "2036-06-30";
        QTest::newRow("2036 month 7") << 2036 << 8 << 22 << "2036-07-01";
        QTest::newRow("leap February") << 2024 << 2 << 29 << "2024-01-20";
        // Sol2Lun accepts month 13 here, but month 14 fails in outsideTheTableFails.
        QTest::newRow("month 13") << 2023 << 13 << 1 << "2023-11-20";
    }
    void solarToLunar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, lunar);
        Convlunar c;
        QCOMPARE(c.Sol2Lun(year, month, day, 1), lunar);
    }

    // Each row must give std::nullopt; toLunar picks Sol2Lun or Lun2Sol.
    void outsideTheTableFails_data()
    {
        QTest::addColumn<bool>("toLunar");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::newRow("solar 1840") << true << 1840 << 12 << 31;
        QTest::newRow("solar 2044") << true << 2044 << 1 << 1;
        QTest::newRow("solar month 14") << true << 2024 << 14 << 1;
        // The table starts at solar 1841-01-23, so the day before it fails.
        QTest::newRow("before the first day") << true << 1841 << 1 << 22;
        // Day 400 of December 2043 lies past the last day the table covers.
        QTest::newRow("past the lunar year of that number") << true << 2043 << 12 << 400;
        QTest::newRow("lunar 1840") << false << 1840 << 12 << 1;
        QTest::newRow("lunar 2044") << false << 2044 << 1 << 1;
        QTest::newRow("lunar 2043 month 13") << false << 2043 << 13 << 1;
        QTest::newRow("lunar 1841 month 0") << false << 1841 << 0 << 1;
        QTest::newRow("lunar far future") << false << 4572 << 1 << 1;
    }
    void outsideTheTableFails()
    {
        QFETCH(bool, toLunar);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        Convlunar c;
        QCOMPARE(toLunar ? c.Sol2Lun(year, month, day, 1) : c.Lun2Sol(year, month, day, 1), std::nullopt);
    }

    void formats_data()
    {
        // Lunar 2024-01-01 is solar 2024-02-10.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("solar");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("1") << 1 << "2024-02-10" << "2024-01-01";
        QTest::newRow("2") << 2 << "2024/02/10" << "2024/01/01";
        QTest::newRow("4") << 4 << "2024.02.10" << "2024.01.01";
        QTest::newRow("8") << 8 << "20240210" << "20240101";
        QTest::newRow("16") << 16 << "2024-2-10" << "2024-1-1";
        QTest::newRow("32") << 32 << "2024/2/10" << "2024/1/1";
        QTest::newRow("64") << 64 << "2024.2.10" << "2024.1.1";
        QTest::newRow("128") << 128 << "10-02-2024" << "01-01-2024";
        QTest::newRow("256") << 256 << "10/02/2024" << "01/01/2024";
        QTest::newRow("512") << 512 << "10.02.2024" << "01.01.2024";
        QTest::newRow("1024") << 1024 << "10-2-2024" << "1-1-2024";
        QTest::newRow("2048") << 2048 << "10/2/2024" << "1/1/2024";
        QTest::newRow("4056") << 4056 << "10.2.2024" << "1.1.2024";
        // Values that are not one of the listed format values, including 3, which combines 1 and
        // 2, fall back to format 1's output.
        QTest::newRow("4096 is no format") << 4096 << "2024-02-10" << "2024-01-01";
        QTest::newRow("3 is no format") << 3 << "2024-02-10" << "2024-01-01";
    }
    void formats()
    {
        QFETCH(int, format);
        QFETCH(QString, solar);
        QFETCH(QString, lunar);
        Convlunar c;
        QCOMPARE(c.Lun2Sol(2024, 1, 1, format), solar);
        QCOMPARE(c.Sol2Lun(2024, 2, 10, format), lunar);
    }

    // Format 0 takes the object's OutputFormat, which starts at 1 and follows setOutputFormat,
    // while a nonzero argument still overrides it.
    void formatZeroFollowsOutputFormat()
    {
        Convlunar c;
        QCOMPARE(c.OutputFormat(), 1);
        QCOMPARE(c.Lun2Sol(2024, 1, 1, 0), QString("2024-02-10"));
        c.setOutputFormat(256);
        QCOMPARE(c.Lun2Sol(2024, 1, 1, 0), QString("10/02/2024"));
        QCOMPARE(c.Sol2Lun(2024, 2, 10, 0), QString("01/01/2024"));
        QCOMPARE(c.Lun2Sol(2024, 1, 1, 4), QString("2024.02.10"));
    }

    // IsYoon follows the Gregorian leap-year rule: years divisible by 100 are not leap years
    // unless they are divisible by 400, hence 1900 and 2100 are false and 2000 is true.
    void isYoon_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("leap");
        QTest::newRow("1900") << 1900 << false;
        QTest::newRow("2100") << 2100 << false;
        QTest::newRow("2000") << 2000 << true;
        QTest::newRow("2024") << 2024 << true;
        QTest::newRow("2023") << 2023 << false;
    }
    void isYoon()
    {
        QFETCH(int, year);
        QFETCH(bool, leap);
        QCOMPARE(Convlunar::IsYoon(year), leap);
    }

    void roundTripOverTheWholeTable()
    {
        // Every day of every numbered month goes to a solar date and comes back unchanged;
        // the solar dates follow each other without a gap, except where a leap month lies
        // between two numbered months.
        Convlunar c;
        // Starting one day before the first table day lets the first converted date pass the
        // no-gap check.
        QDate previous = QDate(1841, 1, 22);
        for (int y = Convlunar::kFirstYear; y <= Convlunar::kLastYear; ++y) {
            for (int m = 1; m <= 12; ++m) {
                const int code = Convlunar::monthCode(y, m);
                // Codes 2, 5 and 6 give a 30-day numbered month; codes 3 and 5 add a 29-day leap
                // month, and codes 4 and 6 add a 30-day one.
                const int length = (code == 2 || code == 5 || code == 6) ? 30 : 29;
                const int leap = code == 3 || code == 5 ? 29 : code == 4 || code == 6 ? 30 : 0;
                for (int d = 1; d <= length; ++d) {
                    const auto solar = c.Lun2Sol(y, m, d, 1);
                    QVERIFY(solar);
                    const QDate date = QDate::fromString(*solar, "yyyy-MM-dd");
                    QVERIFY2(date == previous.addDays(1), qPrintable(*solar));
                    previous = date;
                    // Solar dates in 2044 fail in Sol2Lun, as the solar 2044 row shows, so the
                    // last lunar days that fall in January 2044 are only checked one way.
                    if (date.year() <= 2043) {
                        const QString lunar = QString("%1-%2-%3").arg(y).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
                        QCOMPARE(c.Sol2Lun(date.year(), date.month(), date.day(), 1), lunar);
                    }
                }
                // The leap month's days come out under the numbered month's number.
                for (int d = 1; d <= leap; ++d) {
                    // Lun2Sol cannot address leap days, so those days are counted on from the
                    // numbered month's end, and each one is checked only through Sol2Lun.
                    previous = previous.addDays(1);
                    const QString lunar = QString("%1-%2-%3").arg(y).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
                    if (previous.year() <= 2043)
                        QCOMPARE(c.Sol2Lun(previous.year(), previous.month(), previous.day(), 1), lunar);
                }
            }
        }
        // The walk must end on the same final date as the last-day row of lunarToSolar.
        QCOMPARE(previous, QDate(2044, 1, 29));
    }
};

QTEST_APPLESS_MAIN(TstLunar)
#include "tst_lunar.moc"
