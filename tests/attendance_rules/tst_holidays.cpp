// The public-holiday test: weekends, the lunar holidays of the day's own year (with the days
// around lunar new year and Chuseok), the fixed solar dates, and what lies outside the lunar
// table or is no date.
#include "core/PublicHoliday.h"
#include "core/lunar/Convlunar.h"

#include <QTest>

using namespace core;

class TstHolidays : public QObject {
    Q_OBJECT
private slots:
    void holidays_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("holiday");
        // The rows cover weekends, the fixed solar dates, and the lunar new year and Chuseok with
        // the day before and after in 2024, 2033 and 2036. The substitute day 2024-02-12 and the
        // second day after Chuseok are not holidays.
        QTest::newRow("Saturday") << "2024-03-02" << true;
        QTest::newRow("Sunday") << "2024-03-03" << true;
        QTest::newRow("Monday") << "2024-03-04" << false;
        QTest::newRow("Hangul day on a Wednesday") << "2024-10-09" << true;
        QTest::newRow("Christmas on a Wednesday") << "2024-12-25" << true;
        QTest::newRow("15 December on a Monday") << "2025-12-15" << false;
        QTest::newRow("new year's day") << "2025-01-01" << true;
        QTest::newRow("independence movement day") << "2024-03-01" << true;
        QTest::newRow("children's day") << "2026-05-05" << true;
        QTest::newRow("memorial day") << "2028-06-06" << true;
        QTest::newRow("liberation day") << "2024-08-15" << true;
        QTest::newRow("foundation day") << "2025-10-03" << true;
        QTest::newRow("eve of lunar new year") << "2024-02-09" << true;
        QTest::newRow("lunar new year on a Saturday") << "2024-02-10" << true;
        QTest::newRow("day after lunar new year") << "2024-02-11" << true;
        QTest::newRow("no substitute day") << "2024-02-12" << false;
        QTest::newRow("Buddha's birthday") << "2024-05-15" << true;
        QTest::newRow("Chuseok eve") << "2024-09-16" << true;
        QTest::newRow("Chuseok") << "2024-09-17" << true;
        QTest::newRow("day after Chuseok") << "2024-09-18" << true;
        QTest::newRow("two days after Chuseok") << "2024-09-19" << false;
        QTest::newRow("lunar new year 2033") << "2033-01-31" << true;
        QTest::newRow("Chuseok eve 2033") << "2033-09-07" << true;
        QTest::newRow("Chuseok 2033") << "2033-09-08" << true;
        QTest::newRow("day after Chuseok 2033") << "2033-09-09" << true;
        QTest::newRow("a month after Chuseok 2033") << "2033-10-06" << false;
        QTest::newRow("a month after Chuseok 2033, Friday") << "2033-10-07" << false;
        QTest::newRow("lunar new year 2036") << "2036-01-28" << true;
        QTest::newRow("day after lunar new year 2036") << "2036-01-29" << true;
        QTest::newRow("Chuseok eve 2036") << "2036-10-03" << true;
        QTest::newRow("Chuseok 2036") << "2036-10-04" << true;
        QTest::newRow("day after Chuseok 2036") << "2036-10-05" << true;
        // Past the lunar table only weekends and fixed dates count. An impossible date or a blank
        // gives false, and the spaces around a padded date do not stop it from matching.
        QTest::newRow("past the table: weekday") << "2050-03-08" << false;
        QTest::newRow("past the table: fixed date") << "2050-03-01" << true;
        QTest::newRow("past the table: Saturday") << "2050-03-05" << true;
        QTest::newRow("before the table: fixed date") << "1800-08-15" << true;
        QTest::newRow("not a date") << "2024-02-30" << false;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("padded") << " 2024-12-25 " << true;
    }
    void holidays()
    {
        QFETCH(QString, day);
        QFETCH(bool, holiday);
        // IsHolidayDate, IsPublicHoliday and IsHolidayDate with a converter of its own must all
        // give the same answer. The converter set to another output format checks that the result
        // does not depend on that format.
        QCOMPARE(IsHolidayDate(day), holiday);
        QCOMPARE(IsPublicHoliday(day), holiday);
        Convlunar own;
        own.setOutputFormat(256); // the test asks for its own format
        QCOMPARE(IsHolidayDate(day, own), holiday);
    }
};

QTEST_APPLESS_MAIN(TstHolidays)
#include "tst_holidays.moc"
