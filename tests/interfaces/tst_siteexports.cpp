// The interface files and the ERP transfer, each run through the export button's dispatch with
// the program's writer table, a scripted prompt and a pinned clock; files read back as bytes.
#include "ReportFixture.h"
#include "ServerLogs.h"

#include "core/Cp949.h"
#include "core/PunchDayFiles.h"
#include "core/State.h"
#include "interfaces/ErpTransfer.h"
#include "interfaces/ExportFiles.h"
#include "interfaces/SiteExports.h"
#include "reports/SiteExport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace reportfix;

namespace {

// Runs each site's export through reports::SiteExport and checks the files, prompt messages and
// database rows it leaves. Export sets the global site code, a report window from 2024-03-05 to
// 2024-04-02 and a clock pinned at 2024-04-02 09:00, so file names made from today read 20240402.
// run wraps the window in a ReportCall and returns the name of the writer chosen, and texts lists
// the prompt messages in order. The helpers build expected CP949 lines, seed staff and attendance,
// and set up an SQLite ERP database through MariaDB.INI. That database is opened again under the
// name erp-check to read its rows back.
struct Export {
    ReportHome h;
    Choices window;
    explicit Export(const QString& site)
    {
        core::G().gSiteCode = site;
        window.from = "2024-03-05";
        window.to = "2024-04-02";
        h.home.setNow(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    }
    QString run()
    {
        core::ReportCall call;
        call.window = &window;
        return reports::SiteExport(call);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& a : h.prompt.asked)
            out << a.text;
        return out;
    }
};

// One line as an export writes it: the CP949 bytes from toAnsi followed by CR LF.
QByteArray crlf(const QString& line) { return core::toAnsi(line) + "\r\n"; }
// Blank padding for fixed-width columns, counted in bytes.
QByteArray blanks(int n) { return QByteArray(n, ' '); }

// Sets up two departments and two cards. The EMail value 12345 of card 0000ABCD reappears in the
// 00341, 00263 and 00490 output, and its 주민번호 reappears in 00362's.
bool staff(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부") && data.users(R"(
        카드번호 사용자명 부서코드 EMail 주민번호
        0000ABCD 홍길동   001      12345 800101-1234567
        0000000B 나다라   002      b@x   800101-2000000
    )");
}

// One day of attendance for 0000ABCD. absence is written as the 결근휴무 cell; fixedWidth passes a
// quoted space instead of the default.
bool oneDay(fixtures::AttendanceData& data, const QString& absence = "_")
{
    return data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각 결근휴무\n0000ABCD 홍길동 2024-03-05 08:55:00 18:10:30 "
                           + absence);
}

// Hidden files are included, so a dot-named leftover would also be counted.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// The Log folder's files and the error-log rows, as one text.
QString allLogs(const Export& e)
{
    // Reads every file in the Log folder and decodes it from CP949.
    QString out;
    const QDir logs(e.h.home.file("Log"));
    for (const QString& f : logs.entryList(QDir::Files))
        out += core::fromAnsi(e.h.home.read("Log/" + f));
    // The error-log table is named by the year and month of core::now. With the pinned clock it is
    // ErrLog202404. Without a comm connection, only the files are read.
    if (core::hasCommConn()) {
        QSqlQuery q(core::commConn());
        if (q.exec("Select FuncName || ' ' || ErrMess From ErrLog" + core::now().toString("yyyyMM")))
            while (q.next())
                out += q.value(0).toString() + "\n";
    }
    return out;
}

// The ERP database: an SQLite file named by MariaDB.INI, with the table the transfer fills.
QString erpDatabase(const Export& e)
{
    // MariaDB.INI points the transfer at an SQLite file through QSQLITE. The password is a marker
    // that the failure tests look for in the logs.
    const QString file = e.h.home.file("erp.db");
    e.h.home.write("MariaDB.INI", ("[DBConn]\r\nServer Name=" + file + "\r\nServer ID=erp\r\nServer Password=s3cret-PW\r\n"
                                   "Driver=QSQLITE\r\n").toUtf8());
    // The erp-check connection opens the same file and creates MariaDBAcc before the export runs,
    // so the transfer finds its table.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "erp-check");
    db.setDatabaseName(file);
    if (db.open())
        QSqlQuery(db).exec("Create Table MariaDBAcc (카드번호 varchar(8), 사용자명 varchar(20), 발생일자 varchar(10), "
                           "발생시각 varchar(8), 구분 varchar(1))");
    return file;
}

QStringList erpRows()
{
    QStringList out;
    QSqlQuery q(QSqlDatabase::database("erp-check"));
    // Rows are ordered by date and then by 구분, so each day's rows come in order 1, then 2.
    q.exec("Select 카드번호, 사용자명, 발생일자, 발생시각, 구분 From MariaDBAcc Order By 발생일자, 구분");
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString()}
                   .join('|');
    return out;
}

void dropErpCheck()
{
    // The connection is closed before removal, so the next test can add erp-check again from
    // scratch.
    QSqlDatabase::database("erp-check", false).close();
    QSqlDatabase::removeDatabase("erp-check");
}

} // namespace

class TstSiteExports : public QObject {
    Q_OBJECT

private slots:
    void erp00451()
    {
        Export e("00451");
        QVERIFY(staff(e.h.data));
        QVERIFY(oneDay(e.h.data));
        QVERIFY(QDir().mkpath(e.h.home.file("erp")));
        core::G().gErpTextFile = e.h.home.file("erp");
        // 00451 writes a file named after today into gErpTextFile. Each line holds card, name,
        // date, in time and out time, separated by pipes.
        QCOMPARE(e.run(), core::writers::kTextExport00451);
        QCOMPARE(filesIn(e.h.home.file("erp")), QStringList{"20240402.TXT"});
        QCOMPARE(e.h.home.read("erp/20240402.TXT"), crlf("0000ABCD|홍길동|2024-03-05|08:55:00|18:10:30"));
        QCOMPARE(e.texts(), QStringList{"Text 출력 완료"});

        // No rows: the message, no file.
        QVERIFY(QFile::remove(e.h.home.file("erp/20240402.TXT")));
        e.h.prompt.asked.clear();
        // This window has no attendance. The result is the no-data message under
        // kNoExportDataTitle, and no file is created.
        e.window.from = e.window.to = "2024-05-01";
        e.run();
        QCOMPARE(e.texts(), QStringList{core::kNoExportDataText});
        QCOMPARE(e.h.prompt.lastTitle(), core::kNoExportDataTitle);
        QVERIFY(filesIn(e.h.home.file("erp")).isEmpty());
    }

    // The folder of gErpTextFile must be an existing absolute folder.
    void erpFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << "/nonexistent/erp";
        QTest::newRow("relative") << "erp";
        QTest::newRow("empty") << "";
    }
    void erpFolder()
    {
        QFETCH(QString, folder);
        Export e("00451");
        QVERIFY(staff(e.h.data));
        QVERIFY(oneDay(e.h.data));
        core::G().gErpTextFile = folder;
        e.run();
        // The message names the folder as given, and nothing is written either in the program
        // folder or under erp.
        QCOMPARE(e.texts(), QStringList{interfaces::missingFolderText(folder)});
        QVERIFY(!e.h.home.exists("20240402.TXT"));
        QVERIFY(!e.h.home.exists("erp/20240402.TXT"));
    }

    void fixedWidth_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("line");
        // Both layouts end with the same tail. 홍길동 is 6 CP949 bytes plus 14 blanks, which makes
        // 20. Then come the date and the in and out times, and 20 more blanks.
        const QByteArray rest = core::toAnsi("홍길동") + blanks(14) + "2024-03-0508:55:0018:10:30" + blanks(20) + "\r\n";
        QTest::newRow("00153") << "00153" << "0000ABCD" + rest;
        // 00341 adds the EMail value, padded to a 50-byte column, after the card number.
        QTest::newRow("00341") << "00341" << "0000ABCD" + QByteArray("12345") + blanks(45) + rest;
    }
    void fixedWidth()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, line);
        Export e(site);
        QVERIFY(staff(e.h.data));
        QVERIFY(oneDay(e.h.data, "' '"));
        QCOMPARE(e.run(), core::writers::kTextExport);
        // The file is named by the window's start month, 202403.
        QCOMPARE(e.h.home.read("202403근태자료.TXT"), line);
        // 8 + 20 + 10 + 8 + 8 + 20 + 2 (CR LF) = 76 bytes. 00341's extra column makes 126.
        QCOMPARE(line.size(), site == "00153" ? 76 : 126);
        // These sites show no prompt when they finish.
        QVERIFY(e.h.prompt.asked.isEmpty());
    }

    // A value longer than its column is cut in CP949 bytes, never inside a Korean character.
    void fixedField_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("bytes");
        // The leading blank is dropped before padding, so " ab " becomes "ab" followed by two
        // blanks.
        QTest::newRow("padded") << " ab " << 4 << QByteArray("ab  ");
        QTest::newRow("cut") << "abcdef" << 4 << QByteArray("abcd");
        // a takes 1 byte and 홍 takes 2, which makes 3. Adding 길 would make 5, more than 4, so the
        // field stops at 3 bytes and pads one blank.
        QTest::newRow("cut before a half") << "a홍길" << 4 << core::toAnsi("a홍") + " ";
        QTest::newRow("empty") << "" << 3 << QByteArray("   ");
    }
    void fixedField()
    {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(QByteArray, bytes);
        QCOMPARE(interfaces::fixedField(value, width), bytes);
    }

    void punchDayFiles()
    {
        Export e("00263");
        QVERIFY(staff(e.h.data));
        QVERIFY(e.h.data.terminals("M 0"));
        // Terminal M gets device number 3, which is the 03 at the start of the line.
        QVERIFY(fixtures::run("Insert Into 단말기환경 (단말기코드, 기기번호) Values (?, ?)", {"M", 3}));
        e.window.from = e.window.to = "2024-01-05";
        QVERIFY(e.h.data.events("0000ABCD 2024-01-05 12:03:07 M 01"));
        QCOMPARE(e.run(), core::writers::kTextExport00263);
        // The file is named by the event's date under Reader/File. The line holds device, code 01,
        // date, time and the EMail value padded with blanks.
        QCOMPARE(e.h.home.read("Reader/File/20240105.DAT"), QByteArray("03 01 20240105 120307 12345    \r\n"));
        QVERIFY(e.h.prompt.asked.isEmpty());
    }

    void residentNumbers()
    {
        Export e("00362");
        QVERIFY(staff(e.h.data));
        e.h.home.write("20240305.TXT", "older\r\n");
        // The older file is readable by group and others. After the export, neither group nor
        // others have any right, and its old content is gone.
        QVERIFY(QFile::setPermissions(e.h.home.file("20240305.TXT"), QFileDevice::Permissions(0x6644)));
        QVERIFY(e.h.data.events(R"(
            0000ABCD 2024-03-05 08:50:00 T01 00
            0000ABCD 2024-03-05 08:55:00 T01 01
        )"));
        QCOMPARE(e.run(), core::writers::kTextExport00362);
        // Only the code 01 punch is written; the 08:50 code 00 punch is left out.
        QCOMPARE(e.h.home.read("20240305.TXT"), QByteArray("800101-1234567\t2024-03-05\t08:55:00\t01\r\n"));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(e.h.home.file("20240305.TXT")) & others, QFileDevice::Permissions());
        QCOMPARE(e.texts(), QStringList{"Text 출력 완료"});
    }

    void firstInLastOut()
    {
        Export e("00490");
        QVERIFY(staff(e.h.data));
        QVERIFY(e.h.data.events(R"(
            0000ABCD 2024-03-05 08:55:00 T01 01
            0000ABCD 2024-03-05 18:00:00 T01 02
            0000ABCD 2024-03-05 08:50:00 T01 01
            0000ABCD 2024-03-05 17:00:00 T01 02
            0000ABCD 2024-03-06 12:00:00 T01 03
        )"));
        QCOMPARE(e.run(), core::writers::kTextExport00490);
        // The events are entered out of order. The file lists them by day and time.
        const QList<QByteArray> lines = e.h.home.read("Export_20240402.TXT").split('\n');
        // Five lines plus the empty piece after the final newline.
        QCOMPARE(lines.size(), 6);
        QStringList got;
        for (const QByteArray& l : lines.mid(0, 5)) {
            // Each line has a 50-byte EMail column, then the date, time, two-digit code and one
            // mark byte, then CR, which stays because only LF is split on.
            QCOMPARE(l.size(), 50 + 10 + 8 + 2 + 1 + 1);
            QVERIFY(l.startsWith("12345" + blanks(45) + "2024-03-0"));
            got << QString::fromLatin1(l.mid(60, 11));
        }
        // The day's first check-in (08:50, code 01) is marked 1 and its last check-out (18:00,
        // code 02) is marked 2. Every other punch, including code 03, gets a blank.
        QCOMPARE(got, (QStringList{"08:50:00011", "08:55:0001 ", "17:00:0002 ", "18:00:00022", "12:00:0003 "}));
        QCOMPARE(e.texts(), QStringList{"작업완료"});
    }

    void marks_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("marks");
        // With two check-outs and no check-in, only the later one is marked 2.
        QTest::newRow("no in") << QStringList{"02", "02"} << QStringList{" ", "2"};
        // With a later 01 after the first one, only the first check-in is marked 1, and the code
        // 03 gets a blank.
        QTest::newRow("no out") << QStringList{"03", "01", "01"} << QStringList{" ", "1", " "};
        QTest::newRow("in after out") << QStringList{"02", "01"} << QStringList{"2", "1"};
    }
    void marks()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, marks);
        QList<QStringList> punches;
        for (const QString& c : codes)
            punches.append({"A", "2024-03-05", c});
        // Another card's day right after: marked on its own.
        punches.append({"B", "2024-03-05", "01"});
        // Card B's single check-in must get its own 1, so the marks restart for each card and day.
        QCOMPARE(interfaces::firstInLastOutMarks(punches), marks + QStringList{"1"});
    }

    // 00496 and 00497: 보고서Temp holds exactly the period's check-ins, check-outs and goings-out
    // of the chosen department; the file follows the table in each export's order.
    void reportTemp_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("00496") << "00496" << QStringList{"08:10:00", "12:00:00", "18:00:00"};
        QTest::newRow("00497") << "00497" << QStringList{"08:10:00", "18:00:00", "12:00:00"};
    }
    void reportTemp()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, order);
        Export e(site);
        QVERIFY(staff(e.h.data));
        // The OLD row must be gone afterward, because the export clears the table first.
        QVERIFY(fixtures::run("Insert Into 보고서Temp (카드번호, 작업일자) Values ('OLD', '2000-01-01')"));
        QVERIFY(e.h.data.events(R"(
            0000ABCD 2024-03-04 08:00:00 T01 01
            0000ABCD 2024-03-05 08:10:00 T01 01
            0000ABCD 2024-03-05 09:00:00 T01 00
            0000ABCD 2024-03-05 12:00:00 T01 03
            0000ABCD 2024-03-05 18:00:00 T01 02
            0000ABCD 2024-03-05 19:00:00 T01 05
            0000000B 2024-03-05 08:00:00 T01 01
        )"));
        // The department is given as "code : name". Card 0000000B belongs to 002, so its events
        // are left out.
        e.window.department = "001 : 총무부";
        QCOMPARE(e.run(), site == "00496" ? core::writers::kTextExport00496 : core::writers::kTextExport00497);
        QSqlQuery q(core::mainConn());
        QVERIFY(q.exec("Select 카드번호, 작업일자, 작업시간, 작업구분, 작업비고 From 보고서Temp Order By 작업시간"));
        QStringList table;
        while (q.next())
            table << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|"
                    + q.value(3).toString() + "|" + q.value(4).toString();
        // The 2024-03-04 punch lies before the window, and codes 00 and 05 are not stored. That
        // leaves only 01, 03 and 02, with the notes 출근, 외출 and 퇴근.
        QCOMPARE(table, (QStringList{"0000ABCD|2024-03-05|08:10:00|01|출근", "0000ABCD|2024-03-05|12:00:00|03|외출",
                                     "0000ABCD|2024-03-05|18:00:00|02|퇴근"}));
        const QList<QByteArray> lines = e.h.home.read("20240402.TXT").split('\n');
        QCOMPARE(lines.size(), 4);
        QStringList times;
        for (const QByteArray& l : lines.mid(0, 3)) {
            // Each line has the card in a 50-byte column, then the date and time, the code in a
            // 10-byte column, a 50-byte note column, and CR.
            QCOMPARE(l.size(), 50 + 10 + 8 + 10 + 50 + 1);
            QVERIFY(l.startsWith("0000ABCD" + blanks(42) + "2024-03-05"));
            times << QString::fromLatin1(l.mid(60, 8));
        }
        // 00496 writes by time. 00497 puts the 12:00 외출 line last.
        QCOMPARE(times, order);
        // 출근 is 4 CP949 bytes, so 46 blanks fill its 50-byte column.
        QCOMPARE(lines[0].mid(68), "01" + blanks(8) + core::toAnsi("출근") + blanks(46) + "\r");
        QCOMPARE(e.texts(), QStringList{"작업완료"});
    }

    // The day's overtime of site 00529 into the file gSaeolFileName names, in the program folder.
    void saeolSiDo()
    {
        Export e("00529");
        core::G().gSaeolSiDo = true;
        // Only the file name in gSaeolFileName is used. The ../elsewhere part is dropped, and the
        // file lands in the program folder.
        core::G().gSaeolFileName = "../elsewhere/초과근무.txt";
        QVERIFY(staff(e.h.data));
        QVERIFY(e.h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각 야근시간 심야시간
            0000ABCD 홍길동   2024-03-05 08:55:00 22:00:00 02:00:00 _
            0000000B 나다라   2024-03-05 08:55:00 18:00:00 _        _
            0000000B 나다라   2024-03-06 08:55:00 23:00:00 03:00:00 01:00:00
        )"));
        QCOMPARE(e.run(), core::writers::kTextExportSaeolSiDo);
        // Only one line is written: the 2024-03-05 row that has 야근시간. The row with blank overtime
        // and the 2024-03-06 row do not appear.
        QCOMPARE(e.h.home.read("초과근무.txt"),
                 "0000ABCD" + core::toAnsi("홍길동") + blanks(14) + "2024-03-0502:00:00" + blanks(8) + "\r\n");
        QCOMPARE(e.texts(), QStringList{"작업완료"});
    }

    // Three days with both times: six rows in the ERP database, in one transaction.
    void erpTransfer()
    {
        Export e("00517");
        erpDatabase(e);
        QVERIFY(staff(e.h.data));
        // The 03-06 check-out is written with its 퇴근일자 of 03-07. The 03-08 row has no 퇴근일자, so its
        // check-out takes the check-in date. The 03-09 row has no times and adds nothing.
        QVERIFY(e.h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근일자   퇴근시각
            0000ABCD 홍길동   2024-03-05 08:55:00 2024-03-05 18:10:30
            0000ABCD 홍길동   2024-03-06 21:00:00 2024-03-07 06:00:00
            0000ABCD 홍길동   2024-03-08 08:50:00 _          18:00:00
            0000ABCD 홍길동   2024-03-09 _        _          _
        )"));
        QCOMPARE(e.run(), core::writers::kTextExport00517);
        QCOMPARE(erpRows(), (QStringList{"0000ABCD|홍길동|2024-03-05|08:55:00|1", "0000ABCD|홍길동|2024-03-05|18:10:30|2",
                                         "0000ABCD|홍길동|2024-03-06|21:00:00|1", "0000ABCD|홍길동|2024-03-07|06:00:00|2",
                                         "0000ABCD|홍길동|2024-03-08|08:50:00|1", "0000ABCD|홍길동|2024-03-08|18:00:00|2"}));
        QCOMPARE(e.texts(), QStringList{interfaces::erpDoneText(6)});
        // The done message contains 전송완료 and the row count.
        QVERIFY(e.texts()[0].contains("전송완료") && e.texts()[0].contains("6"));
        dropErpCheck();
    }

    void erpNoRows()
    {
        Export e("00528");
        erpDatabase(e);
        QVERIFY(staff(e.h.data));
        QCOMPARE(e.run(), core::writers::kTextExport00528);
        // With no attendance, the message is 자료없음 and the ERP table stays empty.
        QCOMPARE(e.texts(), QStringList{"자료없음"});
        QVERIFY(erpRows().isEmpty());
        dropErpCheck();
    }

    // The fifth insert fails: nothing is kept, the failure is logged without the password, and no
    // done message.
    void erpFailure()
    {
        Export e("00517");
        settingsx::ServerLogs logs(e.h.home);
        erpDatabase(e);
        // The trigger aborts the 03-07 check-in, which is the fifth row in date order. The empty
        // table afterward shows that the four earlier inserts were rolled back.
        QVERIFY(QSqlQuery(QSqlDatabase::database("erp-check"))
                    .exec("Create Trigger Refuse Before Insert On MariaDBAcc When New.발생일자 = '2024-03-07' And New.구분 = '1' "
                          "Begin Select Raise(Abort, 'refused'); End"));
        QVERIFY(staff(e.h.data));
        QVERIFY(e.h.data.attendance(R"(
            카드번호 사용자명 출근일자   출근시각 퇴근시각
            0000ABCD 홍길동   2024-03-05 08:55:00 18:00:00
            0000ABCD 홍길동   2024-03-06 08:55:00 18:00:00
            0000ABCD 홍길동   2024-03-07 08:55:00 18:00:00
        )"));
        e.run();
        QVERIFY(erpRows().isEmpty());
        QCOMPARE(e.texts(), QStringList{interfaces::kErpFailedText});
        // One error row is logged, naming the form and the writer.
        QCOMPARE(logs.errors(), QStringList{"frm보고서근태|TextExport00517"});
        const QString logged = allLogs(e);
        QVERIFY2(logged.contains("refused"), qPrintable(logged));
        // The SQLite error text reaches the log, but the password from MariaDB.INI does not.
        QVERIFY(!logged.contains("s3cret"));
        dropErpCheck();
    }

    // An ERP database that cannot be opened: logged without the password, nothing sent.
    void erpUnreachable()
    {
        Export e("00517");
        settingsx::ServerLogs logs(e.h.home);
        // The INI names a file in a folder that does not exist, so opening fails.
        e.h.home.write("MariaDB.INI", "[DBConn]\r\nServer Name=/nonexistent/erp.db\r\nServer ID=erp\r\n"
                                      "Server Password=s3cret-PW\r\nDriver=QSQLITE\r\n");
        QVERIFY(staff(e.h.data));
        QVERIFY(oneDay(e.h.data));
        e.run();
        QCOMPARE(e.texts(), QStringList{interfaces::kErpFailedText});
        // Exactly one error is logged.
        QCOMPARE(logs.errors().size(), 1);
        QVERIFY(!allLogs(e).contains("s3cret"));
    }

    // A target folder where nothing can be written: the error message naming the file, no file
    // and no temporary file left, no done message.
    void readOnlyFolder()
    {
        Export e("00451");
        QVERIFY(staff(e.h.data));
        QVERIFY(oneDay(e.h.data));
        const QString folder = e.h.home.file("erp");
        QVERIFY(QDir().mkpath(folder));
        core::G().gErpTextFile = folder;
        // The folder keeps read and traverse rights but loses write rights for everyone.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        // An administrator writes anywhere: the export then runs with the file rights of nobody.
        bool dropped = false;
        if (::geteuid() == 0) {
            // The home folder is opened for traversal by others, so the unprivileged file uid can
            // still reach the folder.
            QVERIFY(QFile::setPermissions(e.h.home.path(), QFileDevice::Permissions(0x7711)));
            ::setfsuid(65534);
            // setfsuid returns the previous file uid. Called with -1 it changes nothing and only
            // reports, so 65534 proves the drop took effect.
            dropped = int(::setfsuid(-1)) == 65534;
            QVERIFY(dropped);
        }
        e.run();
        if (dropped)
            ::setfsuid(0);
        // Write rights are given back, so the folder and its contents can be removed afterward.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The message names the full target path, and its title is kExportFileTitle.
        QCOMPARE(e.texts(), QStringList{core::exportFileFailedText(folder + "/20240402.TXT")});
        QCOMPARE(e.h.prompt.lastTitle(), core::kExportFileTitle);
        // Neither the target file nor a temporary file is left in the folder.
        QVERIFY(filesIn(folder).isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(TstSiteExports)
#include "tst_siteexports.moc"
