// The report queries on PostgreSQL: the population of each edition gives the same rows as on the
// local file.
#include "ReportFixture.h"

#include "core/State.h"
#include "fixtures/PgServer.h"
#include "reports/RunSelectedReport.h"

#include <QTest>

using namespace reportfix;

class TstReportServer : public QObject {
    Q_OBJECT

    fixtures::PgServer server_;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server_.start(&error), qPrintable(error));
    }
    void cleanupTestCase() { server_.stop(); }

    void population_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default") << "VORAN"
                                 << QStringList{"0000000A: 2024-03-01 .. 2024-03-31 (31)",
                                                "0000000C: 2024-03-01 .. 2024-03-10 (10)",
                                                "0000000E: 2024-03-01 .. 2024-03-31 (31)"};
        QTest::newRow("QELM") << "QELM"
                              << QStringList{"0000000A: 2024-03-01 .. 2024-03-31 (31)",
                                             "0000000C: 2024-03-01 .. 2024-03-31 (31)",
                                             "0000000E: 2024-03-05 .. 2024-03-31 (27)"};
    }

    void population()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, expected);
        QString error;
        QVERIFY2(server_.recreateDatabase("TimeGenDB", &error), qPrintable(error));
        QVERIFY2(server_.runScript("TimeGenDB", CHRONAL_BIN_DIR "/chronal3-main.sql", &error), qPrintable(error));
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        fixtures::AttendanceData data;
        core::G().gDBKind = "SQL";
        core::G().gEditionName = edition;
        QVERIFY(core::openServerDatabase(core::kMainConnection, server_.login("TimeGenDB")));
        QVERIFY(populate(data));
        Choices window;
        RecordingWriters writers;
        const auto call = reports::RunSelectedReport(0, window, writers);
        QVERIFY(call);
        QCOMPARE(spans(rowsOf(call->query, {"카드번호", "출근일자"})), expected);
        core::closeDatabases();
    }
};

QTEST_GUILESS_MAIN(TstReportServer)
#include "tst_reportserver.moc"
