// The two holiday tests of the report writers and exports: the public-holiday test under the
// workbooks' name (the same rule as the attendance computation's, with 25 December and not 15
// December), and the company-holiday test on 전체휴일코드, which counts only Monday to Friday.
#include "core/CompanyHoliday.h"
#include "core/Database.h"
#include "core/PublicHoliday.h"
#include "core/lunar/Convlunar.h"
#include "fixtures/AttendanceData.h"
#include "fixtures/TestHome.h"

#include <QSqlQuery>
#include <QTest>

using namespace core;

// Each public-holiday row is checked through three calls that must agree, and each company-holiday
// row builds its own fixture database with three table entries.
class TstHolidayTests : public QObject {
    Q_OBJECT

private slots:
    // The rows show that a weekend day counts as a holiday (the Saturday row), and that a date
    // text without zero padding is never one, even on a weekday.
    void publicHoliday_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("holiday");
        QTest::newRow("eve of lunar new year, Friday") << "2024-02-09" << true;
        QTest::newRow("Monday after lunar new year") << "2024-02-12" << false;
        QTest::newRow("day before Buddha's birthday") << "2024-05-14" << false;
        QTest::newRow("Buddha's birthday") << "2024-05-15" << true;
        QTest::newRow("Chuseok eve") << "2024-09-16" << true;
        QTest::newRow("day after Chuseok") << "2024-09-18" << true;
        QTest::newRow("Christmas, Wednesday") << "2024-12-25" << true;
        QTest::newRow("15 December, Monday") << "2025-12-15" << false;
        QTest::newRow("Saturday") << "2024-03-02" << true;
        QTest::newRow("one-digit month, Friday") << "2024-3-1" << false;
    }
    void publicHoliday()
    {
        QFETCH(QString, day);
        QFETCH(bool, holiday);
        // One day goes through three entry points: one with an explicit lunar calendar, one with
        // none, and IsHolidayDate. A row passes only when all three give the expected answer.
        const Convlunar windowCalendar;
        QCOMPARE(IsPublicHoliday(day, windowCalendar), holiday);
        QCOMPARE(IsPublicHoliday(day), holiday);
        QCOMPARE(IsHolidayDate(day), holiday);
    }

    void companyHoliday_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("holiday");
        // Only 1 May, a Wednesday, counts; 4 and 5 May are in the table too but fall on a weekend,
        // so they give false.
        QTest::newRow("Wednesday in the table") << "2024-05-01" << true;
        QTest::newRow("Wednesday not in the table") << "2024-05-08" << false;
        QTest::newRow("Saturday in the table") << "2024-05-04" << false;
        QTest::newRow("Sunday in the table") << "2024-05-05" << false;
        QTest::newRow("not a date") << "2024-5-1" << false;
        // The injected text gives false with ok still true: it is looked up as a value, so the
        // query runs and finds no such date.
        QTest::newRow("quote in the text") << "2024-05-01' Or '1'='1" << false;
    }
    void companyHoliday()
    {
        QFETCH(QString, day);
        QFETCH(bool, holiday);
        fixtures::TestHome home;
        fixtures::AttendanceData data;
        QVERIFY(data.open(home));
        QVERIFY(data.holidays("2024-05-01 근로자의날\n2024-05-04 창립기념일\n2024-05-05 어린이날"));
        // ok starts false, so a passing row shows that the function set it to true.
        bool ok = false;
        QCOMPARE(IsCompanyHoliday(day, &ok), holiday);
        QVERIFY(ok);
        // The connections are closed at the end of each row, before data and home are destroyed.
        closeDatabases();
    }

    // A table that cannot be read: no holiday, and the caller is told.
    void companyHolidayUnreadable()
    {
        fixtures::TestHome home;
        fixtures::AttendanceData data;
        QVERIFY(data.open(home));
        QSqlQuery(mainConn()).exec("DROP TABLE 전체휴일코드");
        // ok starts true, so only the function can have cleared it.
        bool ok = true;
        QVERIFY(!IsCompanyHoliday("2024-05-01", &ok));
        QVERIFY(!ok);
        closeDatabases();
    }
};

QTEST_MAIN(TstHolidayTests)
#include "tst_holidaytests.moc"
