// The groupware push of site 00543 on an SQLite stand-in for the groupware database (its driver
// and database come from the same settings as the real one), the groupware window's entry, and
// the live event list of the pushed events.
#include "LinkFixture.h"
#include "ServerLogs.h"

#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "interfaces/GroupwareEntry.h"
#include "interfaces/GroupwareWindow.h"
#include "interfaces/LiveEventListWindow.h"
#include "link/GroupwarePush.h"
#include "ui/ButtonArray.h"
#include "ui/DateTimeBoxes.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QPointer>

using linktest::ClientTerminal;
using linktest::LinkCase;
using links::GroupwarePush;

namespace {

// The name of the test's own connection to the groupware file. The destructor removes it.
const QString kGroupware = QStringLiteral("groupware-check");

// Site 00543 with its groupware database on a file of the case, and two people.
struct GroupwareCase {
    GroupwareCase()
    {
        // The pinned clock, 12:00 on 2025-03-07. It appears as the last value of the logged insert
        // in checkInsAndOuts.
        c.home.setNow(QDateTime(QDate(2025, 3, 7), QTime(12, 0, 0)));
        auto& g = core::G();
        // The push reads its driver and server from these settings, so it opens the same SQLite
        // file the test checks. The password setting is also used to check that it never reaches
        // the work-log file.
        g.gOraDriver = QStringLiteral("QSQLITE");
        g.gOraServer = c.home.file(QStringLiteral("groupware.db"));
        g.gOraConnID = QStringLiteral("quindolex");
        g.gOraConnPW = QStringLiteral("secret-pw");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kGroupware);
            db.setDatabaseName(g.gOraServer);
            QVERIFY(db.open());
        }
        // SQLite accepts the untyped S_DATE, E_DATE and MAKE_DATE columns. rows() reads two of
        // them back as date-times.
        gw("Create Table TB_OWORKHBU_DATA (NO Integer, DEPT_NAME Text, USER_NAME Text, JUMIN_NO Text, WORK_DAY Text, "
           "HOLI_KUBN Text, S_DATE, E_DATE, MAKE_DATE)");
        // The trailing spaces in the department name and the spaces around the EMail test
        // trimming: the pushed rows show them without spaces. The second person's EMail is blank,
        // and aCardWithoutEmployeeNumber uses that.
        LinkCase::exec("Insert Into 부서코드 (부서코드, 부서명) Values ('100', '총무부  ')");
        LinkCase::exec("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, EMail) Values ('1234ABCD', '홍길동', '100', ' E0042 ')");
        LinkCase::exec("Insert Into 사용자관리 (카드번호, 사용자명, 부서코드, EMail) Values ('0000BEEF', '김철수', '100', '  ')");
    }
    // Every query of the helpers is local, so none is left on the connection when it is removed.
    ~GroupwareCase() { QSqlDatabase::removeDatabase(kGroupware); }

    static void gw(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(kGroupware));
        // QVERIFY2 reports the driver's error text when the statement cannot be prepared or run.
        QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
        for (const QVariant& v : values)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // The groupware rows: NO, DEPT_NAME, USER_NAME, JUMIN_NO, WORK_DAY, HOLI_KUBN, S_DATE and
    // E_DATE as stamps ("" for none), in NO order.
    static QStringList rows()
    {
        // Columns 0 to 5 come back as text. S_DATE and E_DATE become yyyyMMddHHmmss stamps, or an
        // empty field when they are null. If the query fails, the list holds only the error text,
        // so a comparison shows that text.
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(kGroupware));
        if (!q.exec("Select NO, DEPT_NAME, USER_NAME, JUMIN_NO, WORK_DAY, HOLI_KUBN, S_DATE, E_DATE From TB_OWORKHBU_DATA "
                    "Order By NO"))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 6; ++i)
                r << q.value(i).toString();
            for (int i = 6; i < 8; ++i)
                r << (q.value(i).isNull() ? QString() : q.value(i).toDateTime().toString("yyyyMMddHHmmss"));
            out << r.join('|');
        }
        return out;
    }
    static void queue(const QString& card, const QString& date, const QString& time, const QString& mode)
    {
        LinkCase::exec("Insert Into OracleData (CardNO, EventDate, EventTime, EventMode) Values (?, ?, ?, ?)",
                       {card, date, time, mode});
    }
    // Counts every queue row, set-aside ones included. waiting() counts only rows whose ID is
    // above 0, and set-aside rows end with a negative ID.
    static int queued() { return LinkCase::count("Select Count(*) From OracleData"); }
    // The queued events the drain still takes (not set aside).
    static int waiting() { return LinkCase::count("Select Count(*) From OracleData Where ID > 0"); }
    // One action of the drain on a queued event, the next NO known.
    void pushQueued(const QString& card, const QString& date, const QString& time, const QString& mode)
    {
        // One call of OracleQueueNext handles just the event that was queued, so each step of a
        // test can be checked on its own.
        queue(card, date, time, mode);
        push().OracleQueueNext();
    }
    GroupwarePush& push() { return c.set->groupware(); }
    // The work-log file's lines of a work text ("Oracle", "Oracle Pass", …): their memos.
    QStringList memos(const QString& work) const
    {
        QStringList out;
        // A line counts only if its second field is exactly the work text, so memos("Oracle")
        // leaves out the "Oracle Pass" and "Oracle Check" lines.
        for (const QString& line : c.logLines(work))
            if (line.section(QStringLiteral(", "), 1, 1) == work)
                out.append(line.section(QStringLiteral(", "), 2));
        return out;
    }

    // c is built before logs, so logs can use its home folder. Building logs also switches the
    // program to server mode for the comm logs.
    LinkCase c{"00543"};
    settingsx::ServerLogs logs{c.home};
};

} // namespace

class TstGroupware : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Deletes every window left loaded, so a list or a groupware window from one test does not
        // carry into the next.
        for (QWidget* w : core::loadedWindows())
            delete w;
    }

    // --- The next NO -------------------------------------------------------------------------

    void theNextNo_data()
    {
        // The NO check takes the highest NO and adds 1. With 41, 7 and a null, the highest is 41,
        // so the next NO is 42. An empty table gives 1, and the memo shows the number in English
        // grouping, as 1,234.
        QTest::addColumn<int>("last"); // 0: an empty table
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty table") << 0 << 1 << "1";
        QTest::newRow("after 41") << 41 << 42 << "42";
        QTest::newRow("after 1233") << 1233 << 1234 << "1,234";
    }
    void theNextNo()
    {
        QFETCH(int, last);
        QFETCH(int, next);
        QFETCH(QString, shown);
        GroupwareCase k;
        if (last) {
            GroupwareCase::gw("Insert Into TB_OWORKHBU_DATA (NO) Values (?)", {last});
            GroupwareCase::gw("Insert Into TB_OWORKHBU_DATA (NO) Values (7)");
            GroupwareCase::gw("Insert Into TB_OWORKHBU_DATA (NO) Values (Null)");
        }
        k.push().OracleNoCheck();
        QCOMPARE(k.push().OraNextNo, qint64(next));
        QCOMPARE(k.push().OraTickLimit, 1);
        QCOMPARE(k.memos("Oracle"), QStringList{"NO Check OK , Oracle_00543_Check , " + shown});
    }

    // --- Pushes ------------------------------------------------------------------------------

    void checkInsAndOuts()
    {
        GroupwareCase k;
        // Sets the next NO the drain will use, as a NO check would.
        k.push().OraNextNo = 1;
        // The first check-in of the day inserts the row with S_DATE.
        k.pushQueued("1234ABCD", "2025-03-07", "08:05:09", "01");
        // The first check-in inserts NO 1. WORK_DAY and S_DATE get the event stamp, HOLI_KUBN gets
        // the weekday word for a Friday, and E_DATE stays null. The NO then moves on to 2.
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250307080509|평일|20250307080509|"});
        QCOMPARE(k.push().OraNextNo, qint64(2));
        QCOMPARE(k.push().OraTickLimit, 1);
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(k.memos("Oracle").size(), 1);
        QVERIFY(k.memos("Oracle").first().startsWith("1234ABCD , 2025-03-07 , 08:05:09 , 01 ,  , Insert [Insert Into "
                                                     "TB_OWORKHBU_DATA"));
        // The logged insert ends with the pinned clock, 12:00:00, as its last value.
        QVERIFY(k.memos("Oracle").first().contains("Values (1, '총무부', '홍길동', 'E0042', '20250307080509', '평일', "
                                                   "'20250307080509', '20250307120000')]"));

        // A later check-in leaves S_DATE as it is.
        k.pushQueued("1234ABCD", "2025-03-07", "09:00:00", "01");
        QCOMPARE(k.memos("Oracle Pass"), QStringList{"1234ABCD , 2025-03-07 , 09:00:00 , 01 ,  , Update [20250307080509]"});
        // An earlier one replaces it.
        k.pushQueued("1234ABCD", "2025-03-07", "07:59:00", "01");
        QCOMPARE(k.memos("Oracle Check").size(), 1);
        // The first check-out fills E_DATE, a later one replaces it, an earlier one does not.
        k.pushQueued("1234ABCD", "2025-03-07", "18:00:00", "02");
        QCOMPARE(k.memos("Oracle NULL").size(), 1);
        k.pushQueued("1234ABCD", "2025-03-07", "19:30:00", "02");
        QCOMPARE(k.memos("Oracle Check").size(), 2);
        k.pushQueued("1234ABCD", "2025-03-07", "17:00:00", "02");
        QCOMPARE(k.memos("Oracle Pass").size(), 2);
        // An update never uses a NO, so the next NO stays at 2. The row keeps its first WORK_DAY,
        // with the earliest check-in and the latest check-out.
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250307080509|평일|20250307075900|20250307193000"});
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(k.push().OraNextNo, qint64(2));
        QVERIFY(k.memos("Oracle").filter("Error").isEmpty());
    }

    void aCheckOutAloneFillsEDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dayKind");
        QTest::newRow("Friday") << "2025-03-07" << "평일";
        QTest::newRow("Saturday") << "2025-03-08" << "주말";
        QTest::newRow("Sunday") << "2025-03-09" << "주말";
    }
    // A check-out with no row for the day inserts one. WORK_DAY and E_DATE get the event stamp and
    // S_DATE stays null. Saturday and Sunday get the weekend word.
    void aCheckOutAloneFillsEDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, dayKind);
        GroupwareCase k;
        k.push().OraNextNo = 42;
        k.pushQueued("1234ABCD", date, "18:00:00", "02");
        // "2025-03-08" loses its dashes and becomes "20250308180000".
        const QString stamp = QString(date).remove('-') + "180000";
        QCOMPARE(GroupwareCase::rows(), QStringList{"42|총무부|홍길동|E0042|" + stamp + "|" + dayKind + "||" + stamp});
    }

    // A row that the groupware keeps with a "yyyy.MM.dd" day is the row that is changed.
    void aDottedDayIsUpdated_data()
    {
        QTest::addColumn<QVariant>("no");
        QTest::newRow("with its NO") << QVariant(17);
        // A null QVariant of type Int binds SQL NULL, so the row has no NO.
        QTest::newRow("without a NO") << QVariant(QMetaType(QMetaType::Int));
    }
    // The existing row is found by its employee number and its dotted day, not by NO. The
    // check-out fills only E_DATE, and the NO is left as it was. Since no NO is used, the next NO
    // stays at 42.
    void aDottedDayIsUpdated()
    {
        QFETCH(QVariant, no);
        GroupwareCase k;
        k.push().OraNextNo = 42;
        GroupwareCase::gw("Insert Into TB_OWORKHBU_DATA (NO, JUMIN_NO, WORK_DAY, S_DATE) Values (?, 'E0042', "
                          "'2025.03.07 08:30', ?)",
                          {no, QDateTime(QDate(2025, 3, 7), QTime(8, 30))});
        k.pushQueued("1234ABCD", "2025-03-07", "18:00:00", "02");
        QCOMPARE(k.memos("Oracle NULL").size(), 1);
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(GroupwareCase::rows(),
                 QStringList{(no.isNull() ? QString() : no.toString()) + "|||E0042|2025.03.07 08:30||20250307083000|20250307180000"});
        QCOMPARE(k.push().OraNextNo, qint64(42));
    }

    void aCardWithoutEmployeeNumber_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("blank EMail") << "0000BEEF";
        QTest::newRow("card not registered") << "FFFF0001";
    }
    // The drain drops the event from the queue and logs the missing employee number. It writes no
    // groupware row and keeps the tick limit at 1, so the next event is not delayed.
    void aCardWithoutEmployeeNumber()
    {
        QFETCH(QString, card);
        GroupwareCase k;
        k.push().OraNextNo = 1;
        k.pushQueued(card, "2025-03-07", "08:00:00", "01");
        QCOMPARE(k.memos("Oracle"), QStringList{card + " , 2025-03-07 , 08:00:00 , 01 ,  , 사원번호 없음"});
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(k.push().OraTickLimit, 1);
        QVERIFY(GroupwareCase::rows().isEmpty());
    }

    // --- Failures keep the queue row ---------------------------------------------------------

    void anUnreachableDatabaseKeepsTheRow()
    {
        GroupwareCase k;
        // The path points into a folder that does not exist, so opening the groupware database
        // fails.
        core::G().gOraServer = k.c.home.file("no such folder/groupware.db");
        k.push().OraNextNo = 3;
        k.pushQueued("1234ABCD", "2025-03-07", "08:05:09", "01");
        QCOMPARE(GroupwareCase::queued(), 1);
        // After a failure, the next try waits 60 ticks, and the queue row is kept for that retry.
        QCOMPARE(k.push().OraTickLimit, 60);
        QCOMPARE(k.memos("Oracle").size(), 1);
        QVERIFY(k.memos("Oracle").first().startsWith("Error , Oracle_00543 ,  , "));
        QVERIFY(!k.c.home.read("Log/Log03.TXT").contains("secret-pw"));

        // The NO check fails the same way.
        k.push().OraNextNo = 0;
        k.push().OracleNoCheck();
        QCOMPARE(k.push().OraNextNo, qint64(0));
        QCOMPARE(k.push().OraTickLimit, 60);
        QVERIFY(k.memos("Oracle").last().startsWith("NO Check Error , Oracle_00543_Check ,  , "));

        // Sixty ticks later the row goes out once the database is back.
        core::G().gOraServer = k.c.home.file("groupware.db");
        k.push().OraNextNo = 3;
        k.push().OraTickCount = 1;
        links::SiteTimers& timers = k.c.set->siteTimers();
        // From a tick count of 1, the 59 ticks numbered 2 to 60 leave the row in the queue. The
        // next tick sends it.
        for (int tick = 2; tick <= 60; ++tick)
            timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::queued(), 1);
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(GroupwareCase::rows().size(), 1);
    }

    // An insert or update that the groupware database takes without changing a row is a failure.
    void aStatementThatChangesNoRowKeepsTheRow_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("existing");
        QTest::newRow("insert") << "Before Insert On TB_OWORKHBU_DATA" << false;
        QTest::newRow("update") << "Before Update On TB_OWORKHBU_DATA" << true;
    }
    // SQLite runs a statement whose trigger raises Ignore without error, but changes no row. The
    // push counts that as a failure: the row stays queued and the limit goes to 60. The existing
    // row makes the check-in take the update path.
    void aStatementThatChangesNoRowKeepsTheRow()
    {
        QFETCH(QString, trigger);
        QFETCH(bool, existing);
        GroupwareCase k;
        k.push().OraNextNo = 9;
        if (existing)
            GroupwareCase::gw("Insert Into TB_OWORKHBU_DATA (NO, JUMIN_NO, WORK_DAY) Values (5, 'E0042', '20250307000000')");
        GroupwareCase::gw("Create Trigger keep_out " + trigger + " Begin Select Raise(Ignore); End");
        k.pushQueued("1234ABCD", "2025-03-07", "08:05:09", "01");
        QCOMPARE(GroupwareCase::queued(), 1);
        QCOMPARE(k.push().OraTickLimit, 60);
        QVERIFY(k.memos("Oracle").last().startsWith("Error , Oracle_00543 , "));
    }

    void aFailingQueueQueryIsLoggedAndRetried()
    {
        GroupwareCase k;
        k.push().OraNextNo = 1;
        // With the queue table gone, the queue query itself fails. That is written to the error
        // log under OracleQueueNext.
        LinkCase::exec("Alter Table OracleData Rename To OracleData_away");
        k.push().OracleQueueNext();
        QCOMPARE(k.push().OraTickLimit, 60);
        QCOMPARE(k.logs.errors(), QStringList{"MDIMain|OracleQueueNext"});
    }

    // An event whose date or time cannot be read is set aside: the event behind it goes out on
    // the next tick. A failure of the groupware database still keeps an event for the retry.
    void anUnreadableEventIsSetAside_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("no such day") << "2025-02-30" << "08:00:00";
        QTest::newRow("no such time") << "2025-03-07" << "24:61:00";
        QTest::newRow("blank") << "" << "";
    }
    // With the tick count and limit both at 1, the first tick acts at once. An unreadable or blank
    // date or time goes to the error log and gets a memo, and the event is set aside. The limit
    // stays at 1, so the next tick takes the check-in behind it.
    void anUnreadableEventIsSetAside()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        GroupwareCase k;
        GroupwareCase::queue("1234ABCD", date, time, "01");
        GroupwareCase::queue("1234ABCD", "2025-03-07", "08:05:09", "01");
        GroupwareCase::queue("1234ABCD", "2025-03-07", "18:00:00", "02");
        GroupwarePush& push = k.push();
        push.OraNextNo = 1;
        push.OraTickCount = 1;
        push.OraTickLimit = 1;
        links::SiteTimers& timers = k.c.set->siteTimers();

        timers.tmrOracle1Sec_Timer();
        QCOMPARE(k.logs.errors(), QStringList{"MDIMain|Oracle_00543"});
        QCOMPARE(k.memos("Oracle"), QStringList{"1234ABCD , " + date + " , " + time + " , 01 ,  , 날짜/시각 오류 : 전송 제외"});
        QCOMPARE(push.OraTickLimit, 1);
        QCOMPARE(GroupwareCase::waiting(), 2);
        QVERIFY(GroupwareCase::rows().isEmpty());

        // The next tick sends the check-in behind it.
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250307080509|평일|20250307080509|"});
        QCOMPARE(GroupwareCase::waiting(), 1);

        // The groupware database fails: the check-out stays for the retry sixty ticks later.
        core::G().gOraServer = k.c.home.file("no such folder/groupware.db");
        // The check-out fails on the missing path. It stays queued and the limit goes to 60.
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(push.OraTickLimit, 60);
        QCOMPARE(GroupwareCase::waiting(), 1);
        core::G().gOraServer = k.c.home.file("groupware.db");
        // Sixty ticks after the failure, the check-out is sent and fills E_DATE of the row
        // inserted just before.
        for (int tick = 2; tick <= 61; ++tick)
            timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::waiting(), 0);
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250307080509|평일|20250307080509|20250307180000"});

        // The event set aside is kept as it came, and never taken again.
        timers.tmrOracle1Sec_Timer();
        // Only the set-aside row is left, and nothing more is taken, so the limit goes to 5. The
        // database failure added no error-log entry, so the unreadable event is still the only
        // one. The set-aside row keeps its card and mode, with a negative ID.
        QCOMPARE(push.OraTickLimit, 5);
        QCOMPARE(k.logs.errors().size(), 1);
        QCOMPARE(LinkCase::count("Select Count(*) From OracleData Where CardNO = '1234ABCD' And EventMode = '01' And ID < 0"), 1);
        QCOMPARE(GroupwareCase::queued(), 1);
    }

    // --- Pacing ---------------------------------------------------------------------------------

    void theFirstActionComesOnTheSixthTick()
    {
        // Nothing runs on the first five ticks. The sixth runs the NO check, and on an empty table
        // the next NO is 1.
        GroupwareCase k;
        links::SiteTimers& timers = k.c.set->siteTimers();
        for (int tick = 1; tick <= 5; ++tick)
            timers.tmrOracle1Sec_Timer();
        QVERIFY(k.memos("Oracle").isEmpty());
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(k.memos("Oracle"), QStringList{"NO Check OK , Oracle_00543_Check , 1"});
        // The next tick drains the queue, which is empty: then every fifth tick looks again.
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(k.push().OraTickLimit, 5);
        GroupwareCase::queue("1234ABCD", "2025-03-07", "08:05:09", "01");
        // With the limit at 5, four more ticks leave the new event queued, and the fifth sends it.
        // After a drained event the limit goes back to 1, so the check-out goes out on the very
        // next tick.
        for (int tick = 2; tick <= 5; ++tick)
            timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::queued(), 1);
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::queued(), 0);
        // A drained event is followed by the next one on the next tick.
        GroupwareCase::queue("1234ABCD", "2025-03-07", "18:00:00", "02");
        timers.tmrOracle1Sec_Timer();
        QCOMPARE(GroupwareCase::queued(), 0);
        QCOMPARE(GroupwareCase::rows().size(), 1);
    }

    // --- The groupware window's entry ------------------------------------------------------------

    void anEntryByHandDeletesNoQueueRow()
    {
        GroupwareCase k;
        // Grade 1 is allowed to make an entry by hand.
        core::G().gOperatorGrade = "1";
        // A queued event whose push failed is still in the queue, its ID read last.
        GroupwareCase::queue("0000BEEF", "2025-03-07", "07:00:00", "01");
        // The queue row's ID is recorded as the last one read. The entry still leaves that row in
        // the queue.
        k.push().OraQueueId = LinkCase::count("Select Max(ID) From OracleData");
        interfaces::GroupwareEntry entry;
        // The card is accepted in lower case. A time without seconds is stored with :00, so the
        // stamps end in 080500. No prompt is asked.
        QCOMPARE(entry.submit({"1234abcd", "2025-03-07", "08:05", "01"}), interfaces::GroupwareEntry::Outcome::Pushed);
        // The next NO was read first: the row is NO 1, not 0.
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250307080500|평일|20250307080500|"});
        QCOMPARE(GroupwareCase::queued(), 1);
        QCOMPARE(k.memos("Oracle").first(), QString("임의 자료 Insert"));
        QVERIFY(k.c.prompt.asked.isEmpty());
    }

    void anEntryByHandIsChecked_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("grade 2") << "2" << "1234ABCD" << "2025-03-07" << "08:00:00" << "01" << core::kRightsText << "권한제한";
        QTest::newRow("nobody") << "" << "1234ABCD" << "2025-03-07" << "08:00:00" << "01" << core::kRightsText << "권한제한";
        QTest::newRow("card of 7") << "0" << "1234ABC" << "2025-03-07" << "08:00:00" << "01" << interfaces::kEntryCardText
                                   << "입력 정보확인";
        QTest::newRow("card not hex") << "0" << "1234ABCG" << "2025-03-07" << "08:00:00" << "01"
                                      << interfaces::kEntryCardText << "입력 정보확인";
        QTest::newRow("no such day") << "0" << "1234ABCD" << "2025-02-30" << "08:00:00" << "01"
                                     << interfaces::kEntryDateText << "입력 정보확인";
        QTest::newRow("no such time") << "0" << "1234ABCD" << "2025-03-07" << "25:00:00" << "01"
                                      << interfaces::kEntryTimeText << "입력 정보확인";
        QTest::newRow("mode 03") << "0" << "1234ABCD" << "2025-03-07" << "08:00:00" << "03" << interfaces::kEntryModeText
                                 << "입력 정보확인";
    }
    // Grade 2 and an empty grade are refused with the rights text. With grade 0, a card that is
    // not 8 hex digits, a day or time that does not exist, or mode 03 each gets its own text. None
    // of these logs anything or writes a row, and the next NO stays at 0.
    void anEntryByHandIsChecked()
    {
        QFETCH(QString, grade);
        QFETCH(QString, card);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, title);
        GroupwareCase k;
        core::G().gOperatorGrade = grade;
        interfaces::GroupwareEntry entry;
        const auto outcome = entry.submit({card, date, time, mode});
        QVERIFY(outcome == interfaces::GroupwareEntry::Outcome::Refused
                || outcome == interfaces::GroupwareEntry::Outcome::Invalid);
        QCOMPARE(k.c.prompt.lastText(), text);
        QCOMPARE(k.c.prompt.lastTitle(), title);
        QVERIFY(k.memos("Oracle").isEmpty());
        QVERIFY(GroupwareCase::rows().isEmpty());
        QCOMPARE(k.push().OraNextNo, qint64(0));
    }

    void theGroupwareWindowPushesItsEntry()
    {
        GroupwareCase k;
        // ShowChildForm returns the window as a QWidget. The QPointer becomes null once the window
        // is deleted.
        QPointer<interfaces::GroupwareWindow> w =
            qobject_cast<interfaces::GroupwareWindow*>(core::ShowChildForm(QStringLiteral("frmOracle")));
        QVERIFY(w);
        w->cardBox()->setText("1234ABCD");
        w->dateBox()->setValue("2025-03-08");
        w->timeBox()->setValue("18:30:00");
        // The row that is written has E_DATE only, so index 1 is the check-out mode. Saturday gets
        // the weekend word.
        w->modeBox()->setCurrentIndex(1);
        w->buttons()->release(interfaces::GroupwareWindow::Insert);
        QCOMPARE(GroupwareCase::rows(), QStringList{"1|총무부|홍길동|E0042|20250308183000|주말||20250308183000"});
        w->buttons()->release(interfaces::GroupwareWindow::Close);
        // The window is gone only after the event loop runs, so QTRY polls the pointer until it is
        // null.
        QTRY_VERIFY(w.isNull());
    }

    void aFailedEntryIsReported()
    {
        GroupwareCase k;
        // When the groupware database cannot be opened, the entry reports Failed and shows the
        // save-failed prompt.
        core::G().gOraServer = k.c.home.file("no such folder/groupware.db");
        interfaces::GroupwareEntry entry;
        QCOMPARE(entry.submit({"1234ABCD", "2025-03-07", "08:00:00", "02"}), interfaces::GroupwareEntry::Outcome::Failed);
        QCOMPARE(k.c.prompt.lastText(), core::kSaveFailedText);
        QCOMPARE(k.c.prompt.lastTitle(), core::kSaveFailedTitle);
    }

    // --- The live event list -------------------------------------------------------------------

    void signalWords_data()
    {
        // The word depends on both the site and the code. A code without a word for its site, or
        // any code for another site, comes back unchanged.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("word");
        QTest::newRow("00543 01") << "00543" << "01" << "출근";
        QTest::newRow("00543 02") << "00543" << "02" << "퇴근";
        QTest::newRow("00543 00") << "00543" << "00" << "00";
        QTest::newRow("00544 00") << "00544" << "00" << "출입";
        QTest::newRow("00544 03") << "00544" << "03" << "외출";
        QTest::newRow("00544 04") << "00544" << "04" << "귀사";
        QTest::newRow("00544 05") << "00544" << "05" << "05";
        QTest::newRow("other site") << "" << "01" << "01";
    }
    void signalWords()
    {
        QFETCH(QString, site);
        QFETCH(QString, code);
        QFETCH(QString, word);
        QCOMPARE(interfaces::signalWord(site, code), word);
    }

    void aPushedEventAppearsInTheLiveList()
    {
        LinkCase c("00544");
        // Turning this setting on makes pushed events show in the live list window.
        core::G().gRealCommDisplay = "true";
        ClientTerminal t;
        proto::StoredEventRecord r;
        r.signalCode = 0x01;
        // The simulator holds one stored event: a check-in at 08:05:09 for card 1234ABCD. The card
        // is registered to a name before the terminal is added.
        r.clock = proto::BcdClock::from({2025, 3, 7, 8, 5, 9});
        r.card = 0x1234ABCD;
        t.sim.terminal().queueEvent(r, proto::Byte(5));
        c.registerCard("A0001", "1234ABCD", "홍길동");
        c.addTerminal("A0001", 3, 1, "127.0.0.1", t.port(), 1);
        c.set->FindTermKX1_Socket();
        QVERIFY(QTest::qWaitFor([] { return core::G().gLinkVersion.value(0) == QLatin1String("1.05"); }, 5000));
        // Five ticks of the main timer let the site read the stored event and acknowledge it,
        // which the next line waits for.
        for (int tick = 0; tick < 5; ++tick)
            c.set->tmrMain_Timer(0);
        QTRY_COMPARE(t.sim.terminal().acknowledgedEvents(), std::size_t(1));
        auto* list = qobject_cast<interfaces::LiveEventListWindow*>(core::loadedWindow("frmOracleSignalDisplay"));
        QVERIFY(list);
        QCOMPARE(list->list()->rowCount(), 1);
        // The live list row holds the event's stamp, the registered name and the signal word.
        QCOMPARE(list->list()->gridModel()->row(0), QStringList({"2025-03-07 08:05:09", "홍길동", "출근"}));
    }
};

// Builds the application object and runs every private slot. cleanup runs after each test
// function.
QTEST_MAIN(TstGroupware)
#include "tst_groupware.moc"
