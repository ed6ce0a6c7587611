// The export button's dispatch by site, with a writer table that records each call: the export
// called, its file name or date, and its query run on a fixture (bound values, blocked users kept,
// punches of users whose department has no row kept, the signal codes of each export, the
// orders); the folders of site 00263; MariaDB.INI completed before the ERP transfer; the upload
// sites' work-log line and message, with nothing started.
#include "ReportFixture.h"

#include "core/Cp949.h"
#include "core/State.h"
#include "reports/ReportQueries.h"
#include "reports/SiteExport.h"

#include <QTest>

using namespace reportfix;
using namespace core::writers;

namespace {

// Records every export called.
class Exports : public core::ReportWriters {
public:
    Exports()
    {
        for (const QString& name : {kTextExport, kTextExport00263, kTextExport00362, kUpload00314, kTextExport00451,
                                    kTextExport00490, kTextExport00496, kTextExport00497, kTextExport00517,
                                    kTextExport00528, kTextExportSaeolSiDo})
            add(name, [this, name](const core::ReportCall& c) {
                calls.append({name, c});
                if (onCall)
                    onCall();
            });
    }
    QList<Call> calls;
    std::function<void()> onCall;
};

// A (001, e-mail, phone, resident number), B blocked, D in a department 부서코드 does not hold;
// two days of attendance each; punches of every kind for A and D.
bool fixture(fixtures::AttendanceData& data)
{
    return data.rows("부서코드", "부서코드 부서명\n001 총무부\n002 영업부")
        && data.users(R"(
               카드번호 사용자명 부서코드 EMail 전화번호 주민번호       출입통제
               0000000A 가나다   001      a@x   0102     8001011000000  0
               0000000B 나다라   001      b@x   0101     8001012000000  1
               0000000D 라마바   ZZZ      d@x   0103     8001013000000  0
           )")
        && data.attendance(R"(
               0000000A 2024-03-05 08:55:00 18:00:00
               0000000A 2024-04-02 08:55:00 18:00:00
               0000000B 2024-03-05 08:55:00 18:00:00
               0000000D 2024-03-05 08:55:00 18:00:00
               0000000A 2024-04-03 08:55:00 18:00:00
           )")
        && data.events(R"(
               0000000D 2024-03-05 08:00:00 T01 01
               0000000A 2024-03-05 09:00:00 T01 00
               0000000A 2024-03-05 08:10:00 T01 01
               0000000A 2024-03-05 12:00:00 T01 03
               0000000A 2024-03-05 18:00:00 T01 02
               0000000A 2024-03-05 19:00:00 T01 05
               0000000A 2024-04-03 08:00:00 T01 01
           )");
}

struct Dispatch {
    ReportHome h;
    Choices window;
    Exports exports;
    Dispatch(const QString& site)
    {
        core::G().gSiteCode = site;
        window.from = "2024-03-05";
        window.to = "2024-04-02";
        h.home.setNow(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    }
    QString run()
    {
        core::ReportCall call;
        call.window = &window;
        return reports::SiteExport(call, exports);
    }
};

const QStringList kAttendance{"카드번호", "출근일자"};
const QStringList kPunch{"카드번호", "발생일자", "발생시각", "신호코드"};

} // namespace

class TstSiteExport : public QObject {
    Q_OBJECT

private slots:
    void dispatch_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("text");
        QTest::newRow("00153") << "00153" << kTextExport << "202403근태자료.TXT";
        QTest::newRow("00341") << "00341" << kTextExport << "202403근태자료.TXT";
        QTest::newRow("80001") << "80001" << kTextExport << "20240305근태자료.TXT";
        QTest::newRow("00451 end date") << "00451" << kTextExport00451 << "20240402.TXT";
        QTest::newRow("00362 start date") << "00362" << kTextExport00362 << "20240305.TXT";
        QTest::newRow("00001 today") << "00001" << kTextExport << "Export_20240410.TXT";
        QTest::newRow("00496 today") << "00496" << kTextExport00496 << "20240410.TXT";
        QTest::newRow("00497 today") << "00497" << kTextExport00497 << "20240410.TXT";
        QTest::newRow("00263") << "00263" << kTextExport00263 << "";
        QTest::newRow("00490") << "00490" << kTextExport00490 << "";
        QTest::newRow("00314") << "00314" << kUpload00314 << "";
        QTest::newRow("00517") << "00517" << kTextExport00517 << "";
        QTest::newRow("00528") << "00528" << kTextExport00528 << "";
        QTest::newRow("00530") << "00530" << kTextExport00517 << "";
        QTest::newRow("none") << "12345" << "" << "";
    }
    void dispatch()
    {
        QFETCH(QString, site);
        QFETCH(QString, writer);
        QFETCH(QString, text);
        Dispatch d(site);
        QCOMPARE(d.run(), writer);
        QCOMPARE(d.exports.calls.size(), writer.isEmpty() ? 0 : 1);
        if (writer.isEmpty())
            return;
        QCOMPARE(d.exports.calls[0].call.text, text);
        QCOMPARE(d.exports.calls[0].call.window, &d.window);
        QVERIFY(d.h.prompt.asked.isEmpty());
    }

    // The attendance exports: the period, no population condition (B is blocked and listed), the
    // join through 부서코드 (D left out), and each site's order and user column.
    void attendanceQueries_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        const QStringList byDate{"0000000A|2024-03-05", "0000000B|2024-03-05", "0000000A|2024-04-02"};
        QTest::newRow("00153") << "00153" << kAttendance << byDate;
        QTest::newRow("00001") << "00001" << kAttendance << byDate;
        QTest::newRow("00517") << "00517" << kAttendance << byDate;
        QTest::newRow("00341") << "00341" << (kAttendance + QStringList{"EMail"})
                               << QStringList{"0000000A|2024-03-05|a@x", "0000000B|2024-03-05|b@x", "0000000A|2024-04-02|a@x"};
        QTest::newRow("80001") << "80001" << kAttendance << byDate;
        QTest::newRow("00451") << "00451" << kAttendance
                               << QStringList{"0000000A|2024-03-05", "0000000A|2024-04-02", "0000000B|2024-03-05"};
        QTest::newRow("00314") << "00314" << (kAttendance + QStringList{"전화번호"})
                               << QStringList{"0000000B|2024-03-05|0101", "0000000A|2024-03-05|0102", "0000000A|2024-04-02|0102"};
    }
    void attendanceQueries()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        Dispatch d(site);
        QVERIFY(fixture(d.h.data));
        QVERIFY(!d.run().isEmpty());
        QCOMPARE(rowsOf(d.exports.calls[0].call.query, columns), rows);
    }

    // The punch exports join 사용자관리 only (D is kept); 00263 and 00362 leave out the access
    // events, 00490 takes the codes 00 to 04 ordered by card.
    void punchQueries_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("00263") << "00263" << "EMail"
                               << QStringList{"0000000D|2024-03-05|08:00:00|01|d@x", "0000000A|2024-03-05|08:10:00|01|a@x",
                                              "0000000A|2024-03-05|12:00:00|03|a@x", "0000000A|2024-03-05|18:00:00|02|a@x",
                                              "0000000A|2024-03-05|19:00:00|05|a@x"};
        QTest::newRow("00362") << "00362" << "주민번호"
                               << QStringList{"0000000D|2024-03-05|08:00:00|01|8001013000000",
                                              "0000000A|2024-03-05|08:10:00|01|8001011000000",
                                              "0000000A|2024-03-05|12:00:00|03|8001011000000",
                                              "0000000A|2024-03-05|18:00:00|02|8001011000000",
                                              "0000000A|2024-03-05|19:00:00|05|8001011000000"};
        QTest::newRow("00496") << "00496" << "EMail"
                               << QStringList{"0000000D|2024-03-05|08:00:00|01|d@x", "0000000A|2024-03-05|08:10:00|01|a@x",
                                              "0000000A|2024-03-05|12:00:00|03|a@x", "0000000A|2024-03-05|18:00:00|02|a@x"};
        QTest::newRow("00490") << "00490" << "EMail"
                               << QStringList{"0000000A|2024-03-05|08:10:00|01|a@x", "0000000A|2024-03-05|09:00:00|00|a@x",
                                              "0000000A|2024-03-05|12:00:00|03|a@x", "0000000A|2024-03-05|18:00:00|02|a@x",
                                              "0000000D|2024-03-05|08:00:00|01|d@x"};
    }
    void punchQueries()
    {
        QFETCH(QString, site);
        QFETCH(QString, column);
        QFETCH(QStringList, rows);
        Dispatch d(site);
        QVERIFY(fixture(d.h.data));
        QVERIFY(!d.run().isEmpty());
        QCOMPARE(rowsOf(d.exports.calls[0].call.query, kPunch + QStringList{column}), rows);
        QCOMPARE(d.exports.calls[0].call.query.sql.contains("부서코드.부서명"), false);
    }

    // The department and the person narrow every export, their values bound.
    void filters()
    {
        for (const QString site : {"00153", "00263"}) {
            Dispatch d(site);
            QVERIFY(fixture(d.h.data));
            d.window.department = "001 : 총무부";
            d.window.employee = reports::employeeEntry("나다라", "0000000B");
            QVERIFY(!d.run().isEmpty());
            const core::ListQuery q = d.exports.calls[0].call.query;
            QVERIFY(q.values.contains(QVariant("001")));
            QVERIFY(q.values.contains(QVariant("0000000B")));
            QVERIFY(!q.sql.contains("0000000B"));
            QCOMPARE(rowsOf(q, {"카드번호"}), site == "00153" ? QStringList{"0000000B"} : QStringList{});
        }
    }

    void readerFolders()
    {
        Dispatch d("00263");
        QVERIFY(!d.h.home.exists("Reader/File"));
        QCOMPARE(d.run(), kTextExport00263);
        QVERIFY(QFileInfo(d.h.home.file("Reader/File")).isDir());
    }

    // An empty key of MariaDB.INI is written back with its default before the transfer starts;
    // no restart program is started, the work log says so.
    void erpSettings()
    {
        Dispatch d("00517");
        d.h.home.install("00517");
        d.h.home.write("MariaDB.INI", "[DBConn]\r\nServer Name=10.0.0.9\r\nServer ID=\r\n");
        QByteArray atCall;
        d.exports.onCall = [&] { atCall = d.h.home.read("MariaDB.INI"); };
        QCOMPARE(d.run(), kTextExport00517);
        QVERIFY2(atCall.contains("Server ID=sa\r\n"), atCall.constData());
        QVERIFY(atCall.contains("Server Name=10.0.0.9\r\n"));
        QVERIFY(!atCall.contains("penwick"));
        QVERIFY(core::fromAnsi(d.h.home.read("Log/Log04.TXT")).contains("ProcRestart.exe"));
        QVERIFY(d.h.prompt.asked.isEmpty());
    }

    // A Saeol upload site: the work-log line, then the message; then the day's file of 00529.
    void saeolUpload()
    {
        Dispatch d("00529");
        core::G().gSaeolUpload = true;
        core::G().gSaeolSiDo = true;
        QCOMPARE(d.run(), kTextExportSaeolSiDo);
        QCOMPARE(d.exports.calls[0].call.text, QString("2024-03-05"));
        QCOMPARE(d.h.prompt.asked.size(), 1);
        QCOMPARE(d.h.prompt.lastText(), reports::kUploadUnavailable);
        QCOMPARE(d.h.prompt.lastTitle(), QString("Upload"));
        QCOMPARE(d.h.prompt.asked[0].icon, core::PromptIcon::Critical);
        QVERIFY(core::fromAnsi(d.h.home.read("Log/Log04.TXT")).contains("새올, Upload"));

        // Another upload site: the message only.
        Dispatch other("00600");
        core::G().gSaeolUpload = true;
        QCOMPARE(other.run(), QString());
        QCOMPARE(other.h.prompt.lastText(), reports::kUploadUnavailable);
        QVERIFY(other.exports.calls.isEmpty());
    }
};

QTEST_MAIN(TstSiteExport)
#include "tst_siteexport.moc"
