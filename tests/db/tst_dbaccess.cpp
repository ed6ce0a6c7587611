// The logs, the lookups and the event insert path on the local file.
#include "core/Cp949.h"
#include "core/Database.h"
#include "core/Logs.h"
#include "core/Lookups.h"
#include "core/State.h"
#include "core/db/EventLog.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace core;
using fixtures::TestHome;
using fixtures::run;
using fixtures::scalar;

namespace {

// Stands in for the dashboard as the work-log listener while it lives; the destructor unregisters
// it so no later write calls a destroyed object. Each notification is kept as "date time|work",
// which shows the work text exactly as passed, untrimmed.
struct Recorder : WorkLogListener {
    Recorder() { setWorkLogListener(this); }
    ~Recorder() override { setWorkLogListener(nullptr); }
    void WorkDataInsert(const QString& date, const QString& time, const QString& work) override
    {
        rows << date + ' ' + time + '|' + work;
    }
    QStringList rows;
};

// Reads every LogData row in ID order as four '|'-joined columns; a failed query yields an empty
// list, the same as no rows.
QStringList logDataRows()
{
    QSqlQuery q(mainConn());
    QStringList out;
    if (q.exec("SELECT 작업일자, 작업시간, 작업내용, 메모 FROM LogData ORDER BY ID"))
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join('|');
    return out;
}

// A program folder with the current schema, the clock at 15 March 2026 09:30:05.
struct LogCase {
    // home is declared before dashboard, so the folder and clock exist before the listener
    // registers, and the listener is destroyed first, before the folder goes.
    TestHome home;
    Recorder dashboard;
    LogCase()
    {
        home.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
    }
    // The text log is named by the clock's month, so March writes Log03.TXT.
    QByteArray file() const { return home.read("Log/Log03.TXT"); }
};

} // namespace

class TstDbAccess : public QObject {
    Q_OBJECT
private slots:
    // --- Work log ------------------------------------------------------------------------------

    void workLogRouting_data()
    {
        // Flag 0 writes only the text line; -1 and 1 also store a row and notify the listener. The
        // row holds the trimmed work and memo, while the listener and the text line keep them as
        // passed; apostrophes pass through unchanged in all three.
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("line");
        QTest::newRow("flag 0: text line only")
            << 0 << "Door Schedule" << "Data Check" << QStringList() << QStringList()
            << "2026-03-15 09:30:05, Door Schedule, Data Check";
        QTest::newRow("flag -1, empty memo")
            << -1 << "프로그램 시작" << "" << QStringList{"2026-03-15|09:30:05|프로그램 시작|"}
            << QStringList{"2026-03-15 09:30:05|프로그램 시작"} << "2026-03-15 09:30:05, 프로그램 시작, ";
        QTest::newRow("flag 1, trimmed in the row, as passed elsewhere")
            << 1 << " Login 관리자 " << " 메모 " << QStringList{"2026-03-15|09:30:05|Login 관리자|메모"}
            << QStringList{"2026-03-15 09:30:05| Login 관리자 "} << "2026-03-15 09:30:05,  Login 관리자 ,  메모 ";
        QTest::newRow("quotes everywhere")
            << -1 << "O'Brien's 'job'" << "it's ''quoted''" << QStringList{"2026-03-15|09:30:05|O'Brien's 'job'|it's ''quoted''"}
            << QStringList{"2026-03-15 09:30:05|O'Brien's 'job'"} << "2026-03-15 09:30:05, O'Brien's 'job', it's ''quoted''";
    }
    void workLogRouting()
    {
        QFETCH(int, flag);
        QFETCH(QString, work);
        QFETCH(QString, memo);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        QFETCH(QString, line);
        LogCase c;
        // One call feeds all three outlets, and each is compared in turn below.
        WriteWorkLog(flag, work, memo);
        QCOMPARE(logDataRows(), stored);
        QCOMPARE(c.dashboard.rows, listed);
        // Each line is the date and time, the work and the memo joined by ", ", converted with
        // toAnsi and ended with CRLF.
        QCOMPARE(c.file(), toAnsi(line) + "\r\n");
    }

    // The memo is cut to 200 CP949 bytes in the row (a split character becomes a blank); the
    // work text to its column's 50 bytes; the text file keeps both whole.
    void longTextsAreCutNotLost()
    {
        LogCase c;
        // Each of the 150 characters takes two CP949 bytes, which with the leading "a" gives the
        // 301 bytes.
        const QString memo = "a" + QString(150, QChar(0xAC00)); // 301 bytes, the cut falls inside a character
        const QString work = QString(60, 'w');
        WriteWorkLog(-1, work, memo);
        QSqlQuery q(mainConn());
        QVERIFY(q.exec("SELECT 작업내용, 메모 FROM LogData"));
        QVERIFY(q.next());
        // The 60 letters exceed the column's 50 bytes, so only the first 50 remain.
        QCOMPARE(q.value(0).toString(), QString(50, 'w'));
        // 1 + 99 × 2 = 199 bytes fit; the hundredth character would take bytes 200 and 201, so it
        // is dropped and one blank fills byte 200.
        QCOMPARE(q.value(1).toString(), "a" + QString(99, QChar(0xAC00)) + " ");
        QCOMPARE(ansiLength(q.value(1).toString()), 200);
        // The text file keeps the whole 60-letter work and all 150 characters.
        QCOMPARE(c.file(), toAnsi("2026-03-15 09:30:05, " + work + ", " + memo) + "\r\n");
    }

    // Lines append to the month's file: the last second of March still goes to Log03.TXT and
    // midnight on 1 April starts Log04.TXT, so the clock at each write picks the file.
    void linesAppendInCp949()
    {
        LogCase c;
        WriteWorkLog(0, "첫째", "1");
        c.home.setNow(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
        WriteWorkLog(0, "둘째", "2");
        c.home.setNow(QDateTime(QDate(2026, 4, 1), QTime(0, 0, 0)));
        WriteWorkLog(0, "셋째", "3");
        const QByteArray march = c.file();
        // The March file holds both lines in order, each in CP949 and ended with CRLF.
        QCOMPARE(march, QByteArray("2026-03-15 09:30:05, \xC3\xB9\xC2\xB0, 1\r\n2026-03-31 23:59:59, \xB5\xD1\xC2\xB0, 2\r\n"));
        QCOMPARE(c.home.read("Log/Log04.TXT"), toAnsi("2026-04-01 00:00:00, 셋째, 3") + "\r\n");
    }

    // Names that climb out with .. or are given as absolute paths write nothing at either target,
    // while a plain name lands in the Log folder of the program home.
    void appendLogFileStaysInTheLogFolder()
    {
        TestHome home;
        AppendLogFile("../escape.txt", "x");
        AppendLogFile("/tmp/chronal-escape.txt", "x");
        // "../escape.txt" taken from the Log folder would land in the program home itself, which
        // is what this checks.
        QVERIFY(!home.exists("escape.txt"));
        QVERIFY(!QFile::exists("/tmp/chronal-escape.txt"));
        AppendLogFile("Other.TXT", "줄");
        QCOMPARE(home.read("Log/Other.TXT"), toAnsi("줄") + "\r\n");
        // The file kept open is deleted: the next line starts a new one.
        QVERIFY(QFile::remove(home.file("Log/Other.TXT")));
        AppendLogFile("Other.TXT", "다음");
        QCOMPARE(home.read("Log/Other.TXT"), toAnsi("다음") + "\r\n");
    }

    // --- Communication log, local file ----------------------------------------------------------

    void commLogLocal_data()
    {
        // Send and Rcv are shown as 송신 and 수신 and other kinds as given; the text is cut at "||",
        // the part before it follows the kind and terminal in the work text and the part after it
        // becomes the memo, and with two separators the third piece is dropped. Only the Event
        // Format and Card Format rows are stored and listed, and the two CRC rows gain " / ROW
        // Data".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("stored");
        QTest::newRow("sent frame") << "Send" << "CRC OK||B0 01 02" << "송신 / A01 / CRC OK / ROW Data" << "B0 01 02" << false;
        QTest::newRow("received frame") << "Rcv" << "CRC Fail||B0 01" << "수신 / A01 / CRC Fail / ROW Data" << "B0 01" << false;
        QTest::newRow("event format") << "Rcv" << "Event Format" << "수신 / A01 / Event Format" << "" << true;
        QTest::newRow("card format") << "Send" << "Card Format||x" << "송신 / A01 / Card Format" << "x" << true;
        QTest::newRow("other kind") << "LAN" << "시간초과||Main" << "LAN / A01 / 시간초과" << "Main" << false;
        QTest::newRow("two separators") << "Rcv" << "a||b||c" << "수신 / A01 / a" << "b" << false;
        QTest::newRow("quote") << "사용자" << "O'K||it's" << "사용자 / A01 / O'K" << "it's" << false;
    }
    void commLogLocal()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, work);
        QFETCH(QString, memo);
        QFETCH(bool, stored);
        LogCase c;
        // Every case writes the text line; the row count and the listener count follow the stored
        // column.
        WriteCommLog(kind, "A01", text);
        QCOMPARE(c.file(), toAnsi("2026-03-15 09:30:05, " + work + ", " + memo) + "\r\n");
        QCOMPARE(logDataRows().size(), stored ? 1 : 0);
        QCOMPARE(c.dashboard.rows.size(), stored ? 1 : 0);
    }

    // An error number of 0 leaves a pending override cursor in place and a nonzero one clears it;
    // on the local file neither call writes a text line or a LogData row, although WriteLogInOut
    // reports success.
    void errorAndLoginLogsLocal()
    {
        LogCase c;
        // The cursor is set first so that clearing it shows up as a missing override cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        WriteErrLog("frmEvent", "TimerRcvEnd_Timer", 0, "none");
        QVERIFY(QApplication::overrideCursor()); // nothing pending: pointer untouched
        WriteErrLog("frmEvent", "TimerRcvEnd_Timer", 3021, "it's gone");
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(WriteLogInOut());
        QVERIFY(!c.home.exists("Log/Log03.TXT"));
        QVERIFY(logDataRows().isEmpty());
    }

    // --- Lookups ---------------------------------------------------------------------------------

    void lookups_data()
    {
        // Terminal records are the code and its fields joined by "||", with the name kept
        // untrimmed (본관 keeps its two blanks), while user and department names come back trimmed;
        // codes holding apostrophes match like any other. A code with a trailing blank finds
        // nothing, missing numeric lookups give "0" and missing names an empty string.
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        QTest::newRow("term record") << "GetTermInfo" << "A01" << "A01||본관  ||3||1||1||192.168.0.10||3000||1";
        QTest::newRow("term with quote") << "GetTermInfo" << "O'K" << "O'K||작가's 방||0||0||1|| ||0||0";
        QTest::newRow("no terminal") << "GetTermInfo" << "Z99" << "";
        QTest::newRow("not trimmed") << "GetTermInfo" << "A01 " << "";
        QTest::newRow("reserve 3") << "GetTermReserve3" << "A01" << "A01||220303";
        QTest::newRow("no reserve 3") << "GetTermReserve3" << "Z99" << "";
        QTest::newRow("reserve 3, quoted code") << "GetTermReserve3" << "O'K" << "O'K||2'0303";
        QTest::newRow("device, quoted code") << "GetTermDeviceNo" << "O'K" << "9";
        QTest::newRow("signal time, quoted code") << "GetTermSigTime" << "O'K" << "4";
        QTest::newRow("fingerprints, quoted card") << "GetFNGCount" << "O'CARD" << "1";
        QTest::newRow("user, quoted card") << "GetCardUserName" << "O'CARD" << "'김'";
        QTest::newRow("device number") << "GetTermDeviceNo" << "A01" << "7";
        QTest::newRow("no device") << "GetTermDeviceNo" << "Z99" << "0";
        QTest::newRow("signal time") << "GetTermSigTime" << "A01" << "3";
        QTest::newRow("no signal time") << "GetTermSigTime" << "Z99" << "0";
        QTest::newRow("user trimmed") << "GetCardUserName" << "0000ABCD" << "O'Brien";
        QTest::newRow("no user") << "GetCardUserName" << "0000FFFF" << "";
        QTest::newRow("department") << "GetDeptName" << "0'1" << "R&D's";
        QTest::newRow("no department") << "GetDeptName" << "999" << "";
        QTest::newRow("position") << "GetDutyName" << "001" << "'사원'";
        QTest::newRow("no position") << "GetDutyName" << "999" << "";
        QTest::newRow("fingerprints") << "GetFNGCount" << "0000ABCD" << "3";
        QTest::newRow("no fingerprints") << "GetFNGCount" << "0000FFFF" << "0";
        QTest::newRow("sent") << "GetFNGSendCount" << "A01|0000ABCD" << "2";
        QTest::newRow("not registered") << "GetFNGSendCount" << "A01|0000FFFF" << "0";
        // GetFNGSendCount takes terminal and card; the O'K registration leaves 지문송신 unset, and
        // that reads as 0, the same as an unregistered card.
        QTest::newRow("registered, none sent") << "GetFNGSendCount" << "O'K|0000ABCD" << "0";
    }
    void lookups()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, argument);
        QFETCH(QString, result);
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        // Values holding apostrophes are bound through placeholders, so the fixture rows carry the
        // quotes exactly.
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('A01', '본관  ', 3, 1, 1, '192.168.0.10', 3000, 1)"));
        QVERIFY(run("INSERT INTO 단말기정보 VALUES (?, ?, 0, 0, 1, ' ', 0, 0)", {"O'K", "작가's 방"}));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간, 예약3) VALUES ('A01', 7, 3, '220303')"));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드, 기기번호, 신호처리시간, 예약3) VALUES (?, 9, 4, ?)", {"O'K", "2'0303"}));
        QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000ABCD', ?)", {"O'Brien  "}));
        QVERIFY(run("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES (?, ?)", {"O'CARD", "'김' "}));
        QVERIFY(run("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보) VALUES (?, 1, 'AB')", {"O'CARD"}));
        QVERIFY(run("INSERT INTO 부서코드 VALUES (?, ?)", {"0'1", "R&D's "}));
        QVERIFY(run("INSERT INTO 직책코드 VALUES ('001', ?)", {"'사원'"}));
        // Three fingerprint rows for 0000ABCD give the count 3; O'CARD has one.
        for (int finger = 1; finger <= 3; ++finger)
            QVERIFY(run("INSERT INTO 지문정보 (카드번호, 지문순번, 지문정보) VALUES ('0000ABCD', ?, 'AB')", {finger}));
        QVERIFY(run("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 지문송신) VALUES ('A01', '0000ABCD', 1, 2)"));
        QVERIFY(run("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번) VALUES (?, '0000ABCD', 1)", {"O'K"}));

        // Two-argument lookups are written as "terminal|card"; for the others a2 is empty and
        // unused.
        const QString a1 = argument.section('|', 0, 0);
        const QString a2 = argument.section('|', 1, 1);
        bool ok = false;
        QString got;
        if (lookup == "GetTermInfo")
            got = GetTermInfo(a1, &ok);
        else if (lookup == "GetTermReserve3")
            got = GetTermReserve3(a1, &ok);
        else if (lookup == "GetTermDeviceNo")
            got = GetTermDeviceNo(a1, &ok);
        else if (lookup == "GetTermSigTime")
            got = GetTermSigTime(a1, &ok);
        else if (lookup == "GetCardUserName")
            got = GetCardUserName(a1, &ok);
        else if (lookup == "GetDeptName")
            got = GetDeptName(a1, &ok);
        else if (lookup == "GetDutyName")
            got = GetDutyName(a1, &ok);
        else if (lookup == "GetFNGCount")
            got = GetFNGCount(a1, &ok);
        else if (lookup == "GetFNGSendCount")
            got = GetFNGSendCount(a1, a2, &ok);
        // A lookup that finds no row still reports ok; the next test shows a failing query
        // clearing it.
        QVERIFY(ok);
        QCOMPARE(got, result);
    }

    // An empty table gives an empty result with ok set; after B02 and then A01 are inserted, A01
    // comes back, so insertion order does not decide which record is first.
    void firstTerminal()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        bool ok = false;
        QCOMPARE(GetFirstTermInfo(&ok), QString());
        QVERIFY(ok);
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('B02', '별관', 4, 2, 0, '10.0.0.2', 3001, 0)"));
        QVERIFY(run("INSERT INTO 단말기정보 VALUES ('A01', '본관', 3, 1, 1, '10.0.0.1', 3000, 1)"));
        QCOMPARE(GetFirstTermInfo(&ok), QString("A01||본관||3||1||1||10.0.0.1||3000||1"));
    }

    // A failing query gives the no-row result and says so.
    void lookupFailureIsReported()
    {
        // Dropping 지문정보 makes the count query fail, and a NULL 기기번호 on an existing row is reported
        // as a failure too; each gives "0" with ok false.
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QVERIFY(run("DROP TABLE 지문정보"));
        QVERIFY(run("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('A01', NULL)"));
        bool ok = true;
        QCOMPARE(GetFNGCount("0000ABCD", &ok), QString("0"));
        QVERIFY(!ok);
        ok = true;
        QCOMPARE(GetTermDeviceNo("A01", &ok), QString("0"));
        QVERIFY(!ok);
    }

    // --- Event log -------------------------------------------------------------------------------

    void eventDuplicates()
    {
        // The same event inserted again is refused as a duplicate, and a different terminal code
        // alone does not make it new, while a different signal code or time does.
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        const db::SignalEvent e{"2026-03-15", "09:00:01", "A01", "01", " ", "0000ABCD", "O'Brien"};
        QCOMPARE(db::insertSignalEvent(e), db::EventInsert::Inserted);
        QCOMPARE(db::insertSignalEvent(e), db::EventInsert::Duplicate);
        db::SignalEvent other = e;
        other.termCode = "B02"; // another terminal, same event
        QCOMPARE(db::insertSignalEvent(other), db::EventInsert::Duplicate);
        other.signalCode = "02";
        QCOMPARE(db::insertSignalEvent(other), db::EventInsert::Inserted);
        // Duplicates write nothing, so only the first insert and the new signal code are stored.
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 2);

        // The duplicate test names the first row of the same event, which can take a new name.
        db::LoggedEvent first;
        // The third argument receives the event's earliest row, with its ID equal to MIN(ID) and
        // the user name as stored now, so a rename shows at the next test.
        QCOMPARE(db::insertSignalEvent(e, nullptr, &first), db::EventInsert::Duplicate);
        QCOMPARE(first.userName, QString("O'Brien"));
        QCOMPARE(first.id, fixtures::scalar("SELECT MIN(ID) FROM 신호누적").toLongLong());
        QVERIFY(db::renameSignalEventUser(first.id, "D'Arcy"));
        QCOMPARE(db::insertSignalEvent(e, nullptr, &first), db::EventInsert::Duplicate);
        QCOMPARE(first.userName, QString("D'Arcy"));
        // The name is restored so the final check finds A01O'Brien on the first row.
        QVERIFY(db::renameSignalEventUser(first.id, "O'Brien"));

        // A new connection: the statements are prepared again on it.
        closeDatabases();
        // Reopening the same file after closeDatabases shows that the duplicate test and the
        // insert both work on a fresh connection.
        QVERIFY(core::openLocalDatabase(home.file("Data/GenDB.MDB")));
        QCOMPARE(db::insertSignalEvent(e), db::EventInsert::Duplicate);
        other.time = "18:00:00";
        QCOMPARE(db::insertSignalEvent(other), db::EventInsert::Inserted);
        QSqlQuery q(mainConn());
        QVERIFY(q.exec("SELECT 단말기코드, 사용자명 FROM 신호누적 ORDER BY ID"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString() + q.value(1).toString(), QString("A01O'Brien"));
        // Three rows: the two stored earlier plus the event with the new time.
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 3);
    }

    // The user names of a batch's cards come from one prepared statement of a fixed number of
    // places: a longer list goes in parts, a short one repeats a card, and a card two rows hold
    // takes the name of the first.
    void eventCardUserNames()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QSqlQuery insert(mainConn());
        QStringList cards;
        // The cards run from 0000A000 to 0000A018; only even i get a user, so 13 cards have names
        // and 0000A011 (i = 17) has none.
        for (int i = 0; i < 25; ++i) {
            // Eight uppercase hex digits, zero-padded: i = 24 gives 0000A018.
            const QString card = QString("%1").arg(0xA000 + i, 8, 16, QChar('0')).toUpper();
            cards.append(card);
            if (i % 2 == 0)
                QVERIFY(insert.exec(QString("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('%1', '사용자%2')").arg(card).arg(i)));
        }
        // A second row for 0000A000; the lookup must still return 사용자0 from the first.
        QVERIFY(insert.exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000A000', '나중')"));

        QHash<QString, QString> names;
        QVERIFY(db::signalEventUserNames(cards, &names));
        QCOMPARE(names.size(), 13);
        QCOMPARE(names.value("0000A000"), QString("사용자0"));
        QCOMPARE(names.value("0000A018"), QString("사용자24"));
        QVERIFY(!names.contains("0000A011"));

        names.clear();
        // A one-card list and an empty list both succeed, and the empty one yields no names.
        QVERIFY(db::signalEventUserNames({"0000A002"}, &names));
        QCOMPARE(names, (QHash<QString, QString>{{"0000A002", "사용자2"}}));
        names.clear();
        QVERIFY(db::signalEventUserNames({}, &names));
        QVERIFY(names.isEmpty());
    }

    // The duplicate test and the insert of many events: parts of a fixed size, the first row of
    // an event stored twice, and an insert refused in its second part.
    void eventsByTheMany()
    {
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QList<db::SignalEvent> events;
        // 45 events one second apart from 08:00:00, with cards from 0000B000 upward; only events 3
        // and 30 are stored before the batch checks.
        for (int i = 0; i < 45; ++i)
            events.append({"2026-03-15", QTime(8, 0).addSecs(i).toString("HH:mm:ss"), "A01", "01", " ",
                           QString("%1").arg(0xB000 + i, 8, 16, QChar('0')).toUpper(), QString("O'Brien%1").arg(i)});
        // Event 3 twice (the second row written past the duplicate test), event 30 once, beforehand.
        QCOMPARE(db::insertSignalEvent(events.at(3)), db::EventInsert::Inserted);
        // This row differs from event 3 only in terminal and user name, so it counts as the same
        // event but comes after the first row.
        QVERIFY(QSqlQuery(mainConn()).exec("INSERT INTO 신호누적 (발생일자, 발생시각, 단말기코드, 신호코드, 신호내역, 카드번호, 사용자명) "
                                           "VALUES ('2026-03-15', '08:00:03', 'B02', '01', ' ', '0000B003', '미확인 사용자')"));
        QCOMPARE(db::insertSignalEvent(events.at(30)), db::EventInsert::Inserted);

        QList<db::LoggedEvent> firsts;
        // The result has one entry per input event, in input order, with a zero ID where no row
        // exists.
        QVERIFY(db::signalEventFirstRows(events, &firsts));
        QCOMPARE(firsts.size(), 45);
        for (int i = 0; i < 45; ++i)
            QCOMPARE(firsts.at(i).id != 0, i == 3 || i == 30);
        QCOMPARE(firsts.at(3).id, fixtures::scalar("SELECT MIN(ID) FROM 신호누적").toLongLong());
        // The first row's name O'Brien3 comes back, not the later 미확인 사용자.
        QCOMPARE(firsts.at(3).userName, QString("O'Brien3"));
        // Each call replaces the list rather than appending, so a one-event query leaves one entry
        // and an empty one leaves none.
        QVERIFY(db::signalEventFirstRows({events.at(30)}, &firsts));
        QCOMPARE(firsts.size(), 1);
        QVERIFY(firsts.at(0).id != 0);
        QVERIFY(db::signalEventFirstRows({}, &firsts));
        QVERIFY(firsts.isEmpty());

        QList<db::SignalEvent> fresh;
        for (int i = 0; i < 45; ++i)
            if (i != 3 && i != 30)
                fresh.append(events.at(i));
        // 43 new events plus the three stored rows make 46; card 0000B02C is event 44.
        QVERIFY(db::insertSignalEvents(fresh));
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 46);
        QCOMPARE(fixtures::scalar("SELECT 사용자명 FROM 신호누적 WHERE 카드번호 = '0000B02C'").toString(), QString("O'Brien44"));
        // After the batch every event has a first row.
        QVERIFY(db::signalEventFirstRows(events, &firsts));
        for (const db::LoggedEvent& f : firsts)
            QVERIFY(f.id != 0);

        // A refused event fails its part; the parts before it stay for the caller to take back.
        QVERIFY(QSqlQuery(mainConn()).exec("CREATE TRIGGER refuse BEFORE INSERT ON 신호누적 WHEN NEW.카드번호 = '0000C019' "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QList<db::SignalEvent> more;
        // 40 events with cards 0000C000 to 0000C027; the trigger refuses 0000C019, which is event
        // 25.
        for (int i = 0; i < 40; ++i)
            more.append({"2026-03-16", "09:00:00", "A01", "01", " ", QString("%1").arg(0xC000 + i, 8, 16, QChar('0')).toUpper(), "김"});
        QString error;
        QVERIFY(!db::insertSignalEvents(more, &error));
        QVERIFY(error.contains("refused"));
        // With parts of 20, events 0 to 19 are already written when the part holding event 25
        // fails, so exactly 20 new rows remain, and the error text carries the trigger's message.
        QCOMPARE(fixtures::rowCount(mainConn(), "신호누적"), 46 + 20);
    }

    // A stored event is in the file for any other connection as soon as the insert returns.
    void storedEventIsDurable()
    {
        // The main connection runs in WAL mode, and a second connection to the same file sees the
        // event as soon as the insert returns.
        TestHome home;
        QVERIFY(fixtures::openLocalDatabase(home, db::Stage::Current));
        QCOMPARE(db::insertSignalEvent({"2026-03-15", "09:00:01", "A01", "01", " ", "0000ABCD", "김"}),
                 db::EventInsert::Inserted);
        QSqlQuery mode(mainConn());
        QVERIFY(mode.exec("PRAGMA journal_mode") && mode.next());
        QCOMPARE(mode.value(0).toString(), QString("wal"));
        {
            // The inner scope ends the handle's life before removeDatabase releases the connection
            // name.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(home.file("Data/GenDB.MDB"));
            QVERIFY(other.open());
            QCOMPARE(fixtures::rowCount(other, "신호누적"), 1);
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    }
};

// QTEST_MAIN supplies main; the QApplication it creates is what holds the override cursor used in
// the error-log test.
QTEST_MAIN(TstDbAccess)
#include "tst_dbaccess.moc"
