// Start-up on a program folder: folders, template copy, work-log rotation, site switches, the
// refusal of a second instance, a folder where nothing can be written and a damaged database.
#include "core/Database.h"
#include "core/Install.h"
#include "core/SingleInstance.h"
#include "core/Startup.h"
#include "core/State.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHome.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace core;

namespace {

// Walks the folder recursively, including hidden entries, and renders each entry as
// "path|size|modified time with milliseconds". The list is then sorted, so two listings compare
// equal only if no entry was added, removed, resized or touched. Folders appear too, and a
// folder's time changes when a file inside it is created or removed.
QStringList listing(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.fileInfo().filePath() + "|" + QString::number(it.fileInfo().size()) + "|"
                + it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

void writeTemplate(const fixtures::TestHome& home) { fixtures::installTemplate(home); }

// A local database as a first start leaves it, closed (its write-ahead log folded in).
bool startOnce(const fixtures::TestHome& home)
{
    // Startup copies its database from this template.
    writeTemplate(home);
    {
        // The block ends Startup's lifetime before the databases are closed.
        Startup s;
        if (s.run() != Startup::Outcome::Ready)
            return false;
    }
    // Closing folds the write-ahead log into the database file. The return value checks that no
    // -wal or -shm file remains.
    closeDatabases();
    return !home.exists("Data/GenDB.MDB-wal") && !home.exists("Data/GenDB.MDB-shm");
}

// The file as a program leaves it that ended without closing: a committed row (department
// 900) still in the write-ahead log beside it.
bool leaveALog(const QString& file)
{
    // The insert happens in a copy in a second folder, so the original database file is never
    // opened.
    fixtures::TestHome other;
    // The && chain stops at the first failing step. The copy's -wal is taken while its connection
    // is still open, so it still holds the committed row, and placing it beside the original as
    // file + "-wal" mimics a program that ended without closing.
    bool ok = QFile::copy(file, other.file("GenDB.MDB")) && openLocalDatabase(other.file("GenDB.MDB"))
        && QSqlQuery(mainConn()).exec("INSERT INTO 부서코드 (부서코드, 부서명) VALUES ('900', '시험부')")
        && QFile::copy(other.file("GenDB.MDB-wal"), file + "-wal");
    // Runs whether or not a step failed, so no connection stays open.
    closeDatabases();
    return ok;
}

// Random bytes over pages first to last (counted from 1) of a database file.
bool damagePages(const QString& file, int first, int last)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = f.read(100);
    // Bytes 16 and 17 of an SQLite header hold the page size as a big-endian 16-bit number.
    const int pageSize = (uchar(header.at(16)) << 8) | uchar(header.at(17));
    // The seed depends on the page range, so the same range gets the same noise on every run:
    // pages 2 to 6 give seed 206.
    QRandomGenerator random(first * 100 + last);
    // One page of noise for each page in the range: with 4096-byte pages, pages 2 to 6 need 5 ×
    // 4096 = 20480 bytes.
    QByteArray noise(pageSize * (last - first + 1), Qt::Uninitialized);
    for (char& c : noise)
        c = char(random.bounded(256));
    // Page n begins at byte (n − 1) × pageSize, so page 1, which holds the header, stays intact.
    // The size check requires the file to reach the end of the last page.
    return pageSize >= 512 && f.size() >= qint64(pageSize) * last && f.seek(qint64(pageSize) * (first - 1))
        && f.write(noise) == noise.size();
}

// The header of the file only: it no longer reads as a database.
bool damageHeader(const QString& file)
{
    QFile f(file);
    // Overwrites the first 100 bytes, the SQLite header, with one repeated byte, so the file no
    // longer starts with the SQLite magic string.
    return f.open(QIODevice::ReadWrite) && f.write(QByteArray(100, '\x5a')) == 100;
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    // A missing file gives an empty array, so an absent -wal compares equal to an absent -wal
    // afterwards.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Most slots call run(), which returns an Outcome. The failure slots call start(), which returns
// an exit status and reports through the prompt that a fixtures::ScriptedPrompt records.
class TstStartup : public QObject {
    Q_OBJECT
private slots:
    // From a folder holding only the template, a start creates Log, Image and Data/GenDB.MDB,
    // writes the TimeCfg defaults, opens only the main connection, and sets the global defaults
    // checked below.
    void firstStartOnEmptyFolder()
    {
        fixtures::TestHome home;
        writeTemplate(home);
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QVERIFY(home.exists("Log"));
        QVERIFY(home.exists("Image"));
        QVERIFY(home.exists("Data/GenDB.MDB"));
        // The data folder is created as "Data"; on a case-sensitive file system "DATA" would be a
        // different folder.
        QVERIFY(!home.exists("DATA"));
        QCOMPARE(home.read("TimeCfg.INI"), QByteArray("[Banner]\r\nBanner Change Time=10\r\n"));
        QVERIFY(!home.exists("Config.INI")); // only sites 00543 and 00544 write it in local mode
        QVERIFY(mainConn().isOpen());
        QVERIFY(!hasCommConn());
        QCOMPARE(G().gErrTrap, true);
        QCOMPARE(G().gUiStyle, QString("NEW"));
        QCOMPARE(G().gBackColor, QColor(233, 233, 233));
        QCOMPARE(G().gTermExtOptions, QString("0"));
        QCOMPARE(G().gEditionName, QString("VORAN"));
        QCOMPARE(G().gDBKind, QString("MDB"));
        QVERIFY(G().gOperatorGrade.isEmpty());
    }

    void existingDatabaseNeverReplaced()
    {
        fixtures::TestHome home;
        writeTemplate(home);
        {
            // A Marker table is created in the database at its template stage. The template is
            // then written again before the start.
            QVERIFY(fixtures::openLocalDatabase(home, core::db::Stage::Template));
            QSqlQuery q(mainConn());
            QVERIFY(q.exec("CREATE TABLE Marker (x INTEGER)"));
            closeDatabases();
        }
        writeTemplate(home);
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        // The table is still there, so the start kept the existing file instead of copying the
        // template over it.
        QVERIFY(mainConn().tables().contains("Marker"));
    }

    void missingTemplateFails()
    {
        fixtures::TestHome home;
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Failed);
        // With no template the start fails, and the error names the template file.
        QVERIFY(s.error().contains("_GenDB.MDB"));
    }

    void workLogRotation_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("deleted");
        // The log removed belongs to the month after the current one: December removes Log01,
        // January removes Log02, June removes Log07.
        QTest::newRow("December") << 12 << "Log01.TXT";
        QTest::newRow("January") << 1 << "Log02.TXT";
        QTest::newRow("June") << 6 << "Log07.TXT";
    }
    void workLogRotation()
    {
        QFETCH(int, month);
        QFETCH(QString, deleted);
        fixtures::TestHome home;
        writeTemplate(home);
        // All twelve monthly logs exist beforehand, along with one file that does not follow the
        // LogNN.TXT pattern.
        for (int m = 1; m <= 12; ++m)
            home.write(QString("Log/Log%1.TXT").arg(m, 2, 10, QLatin1Char('0')), "x");
        home.write("Log/other.txt", "x");
        // The day is 31 in months that have one and 28 otherwise: June gives 2026-06-28 and
        // December gives 2026-12-31.
        home.setNow(QDateTime(QDate(2026, month, 31 > QDate(2026, month, 1).daysInMonth() ? 28 : 31), QTime(9, 0)));
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        for (int m = 1; m <= 12; ++m) {
            const QString name = QString("Log%1.TXT").arg(m, 2, 10, QLatin1Char('0'));
            QCOMPARE(home.exists("Log/" + name), name != deleted);
        }
        // Files outside the LogNN.TXT pattern are left alone.
        QVERIFY(home.exists("Log/other.txt"));
    }

    void siteSwitches_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("dbKind");
        QTest::addColumn<bool>("saeolUpload");
        QTest::addColumn<bool>("neis");
        QTest::addColumn<bool>("saeolSiDo");
        QTest::addColumn<bool>("signalRequest");
        QTest::addColumn<bool>("accept80");
        QTest::newRow("none") << "" << "MDB" << false << false << false << false << false;
        QTest::newRow("00518 saeol") << "00518" << "MDB" << true << false << false << false << false;
        QTest::newRow("00522 saeol") << "00522" << "MDB" << true << false << false << false << false;
        QTest::newRow("00530 between") << "00530" << "MDB" << false << false << false << false << false;
        QTest::newRow("00532 saeol") << "00532" << "MDB" << true << false << false << false << false;
        QTest::newRow("00523 neis") << "00523" << "MDB" << false << true << false << false << false;
        QTest::newRow("00537 neis") << "00537" << "MDB" << false << true << false << false << false;
        QTest::newRow("00541 not neis") << "00541" << "MDB" << false << false << false << false << false;
        QTest::newRow("00546 neis") << "00546" << "MDB" << false << true << false << false << false;
        QTest::newRow("00529 sido") << "00529" << "MDB" << false << false << true << false << false;
        QTest::newRow("00319 status 80") << "00319" << "MDB" << false << false << false << false << true;
        QTest::newRow("00543 signal") << "00543" << "MDB" << false << false << false << true << false;
        QTest::newRow("00544 signal") << "00544" << "MDB" << false << false << false << true << false;
        // "sql" is not "SQL", so this row runs in local mode and keeps the NEIS switch on. On
        // "SQL" the NEIS switch is off, while 00319's status-80 switch stays on in both modes.
        QTest::newRow("lower-case sql is local") << "00523" << "sql" << false << true << false << false << false;
        QTest::newRow("neis on server") << "00523" << "SQL" << false << false << false << false << false;
        QTest::newRow("00319 on server") << "00319" << "SQL" << false << false << false << false << true;
    }
    void siteSwitches()
    {
        QFETCH(QString, site);
        QFETCH(QString, dbKind);
        QFETCH(bool, saeolUpload);
        QFETCH(bool, neis);
        QFETCH(bool, saeolSiDo);
        QFETCH(bool, signalRequest);
        QFETCH(bool, accept80);
        fixtures::TestHome home;
        writeTemplate(home);
        // Server mode runs as head office here: nothing is opened before a login.
        home.install(site, "VORAN", dbKind, dbKind == "SQL" ? "Bonsa" : "Jisa");
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QCOMPARE(G().gSaeolUpload, saeolUpload);
        QCOMPARE(G().gNeisSite, neis);
        QCOMPARE(G().gSaeolSiDo, saeolSiDo);
        QCOMPARE(G().gSignalRequest, signalRequest);
        QCOMPARE(G().gAcceptStatus80, accept80);
        // The local database file exists only when the kind is not exactly "SQL".
        QCOMPARE(home.exists("Data/GenDB.MDB"), dbKind != "SQL");
        if (dbKind == "SQL")
            QVERIFY(!mainConn().isOpen());
        if (neis && dbKind != "SQL")
            QVERIFY(home.read("TimeCfg.INI").contains("[NEIS]\r\nKind=1\r\n"));
    }

    // Site 00451 takes the ERP path from FilePath.INI, sets none of the SAEOL or NEIS switches,
    // and leaves the file byte for byte.
    void site00451ReadsFilePath()
    {
        fixtures::TestHome home;
        writeTemplate(home);
        home.install("00451");
        home.write("FilePath.INI", "[ERP]\r\nERP Text File=/srv/erp\r\n");
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        QCOMPARE(G().gErpTextFile, QString("/srv/erp"));
        QVERIFY(!G().gSaeolUpload && !G().gNeisSite && !G().gSaeolSiDo);
        QCOMPARE(home.read("FilePath.INI"), QByteArray("[ERP]\r\nERP Text File=/srv/erp\r\n")); // never written
    }

    // Site 00543 writes Config.INI in local mode: [DBConn] with its defaults, then [Oracle], with
    // [Banner] last.
    void signalSitesWriteConfigInLocalMode()
    {
        fixtures::TestHome home;
        writeTemplate(home);
        home.install("00543");
        Startup s;
        QCOMPARE(s.run(), Startup::Outcome::Ready);
        const QByteArray f = home.read("Config.INI");
        QVERIFY(f.startsWith("[DBConn]\r\nServerName="));
        QVERIFY(f.contains("MainDB=TimeGenDB\r\nCommDB=TimeAccDB\r\nConnID=sa\r\n[Oracle]"));
        QVERIFY(f.endsWith("[Banner]\r\nBanner Change Time=10\r\n"));
        QCOMPARE(G().gConnPW, QString("bexqulomvi")); // the file default replaces the start-up one
    }

    void secondInstanceTouchesNothing()
    {
        fixtures::TestHome home;
        writeTemplate(home);
        // This process holds the instance lock on the folder before the program is launched.
        SingleInstance first(home.path());
        QCOMPARE(first.acquire(), SingleInstance::Claim::Held);
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        // The snapshot is taken before launching, so any file the second process creates or
        // touches shows up as a difference.
        const QStringList before = listing(home.path());

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The launched binary finds the same folder through CHRONAL3_HOME, and the offscreen
        // platform lets it run without a display.
        env.insert("CHRONAL3_HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.start(QString(CHRONAL_BIN_DIR) + "/Chronal3");
        QVERIFY(second.waitForStarted(10000));
        // wait() runs this process's event loop, so the second instance's request to raise the
        // first can arrive as a signal.
        QVERIFY(raised.wait(10000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(listing(home.path()), before);
        // No Log folder shows that the second instance stopped before any folder setup.
        QVERIFY(!home.exists("Log"));
    }

    // A folder where the lock cannot be made is no second instance: the program says why, naming
    // the folder, and ends with a failure, as the program's entry runs it.
    void folderWithoutLock_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("lock path too long") << "long";
    }
    void folderWithoutLock()
    {
        QFETCH(QString, how);
        fixtures::TestHome home;
        writeTemplate(home);
        QString folder = home.path();
        if (how == "read-only") {
            // Root writes into a read-only folder all the same; the long path below fails for
            // root too.
            if (geteuid() == 0)
                QSKIP("running as root: a read-only folder is still writable");
            // Owner read and search only, no write, so no lock file can be created.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            // A folder whose own path the system takes (below 4,096 bytes), but not the path of
            // a file in it.
            while (folder.size() < 4090)
                folder += "/" + QString(qMin(200, 4089 - int(folder.size())), QLatin1Char('d'));
            QVERIFY(QDir().mkpath(folder));
            // The start uses the deep folder, while home.path(), which contains it, is the root
            // for both listings.
            qputenv("CHRONAL3_HOME", folder.toUtf8());
        }
        const QStringList before = listing(home.path());

        fixtures::ScriptedPrompt prompt;
        int status = 0;
        {
            // The block destroys Startup before the folder's permissions are restored and before
            // any check runs.
            Startup s;
            status = s.start();
        }
        // Write permission is restored before the first QCOMPARE, so a failing check, which
        // returns from the slot, cannot leave the folder unwritable.
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(status, 1);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
        QVERIFY2(prompt.lastText().contains(folder), qPrintable(prompt.lastText()));
        // The message opens with the fixed text for a folder where no file can be made, and it
        // includes the folder's path.
        QVERIFY(prompt.lastText().startsWith("프로그램 폴더에 파일을 만들 수 없어"));
        QVERIFY(!mainConn().isOpen());
        QCOMPARE(listing(home.path()), before);
    }

    // A damaged database file stops the start before anything is written to it: the message
    // names the file, the status is a failure, and the file and its folder stay as they were.
    void damagedDatabaseStops_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("leftLog");
        QTest::newRow("pages 2 to 6") << "pages" << false;
        QTest::newRow("header") << "header" << false;
        QTest::newRow("pages 2 to 6, a log left behind") << "pages" << true;
    }
    void damagedDatabaseStops()
    {
        QFETCH(QString, damage);
        QFETCH(bool, leftLog);
        fixtures::TestHome home;
        // startOnce leaves a sound, closed database with no log, so the damage below starts from a
        // clean file.
        QVERIFY(startOnce(home));
        const QString file = home.file("Data/GenDB.MDB");
        if (leftLog)
            QVERIFY(leaveALog(file));
        QVERIFY(damage == "pages" ? damagePages(file, 2, 6) : damageHeader(file));
        // The damaged bytes and any log are saved to prove that start() writes nothing to either.
        const QByteArray damaged = bytesOf(file);
        const QByteArray log = bytesOf(file + "-wal");
        const QStringList before = listing(home.path());
        const QStringList dataBefore = listing(home.file("Data"));

        fixtures::ScriptedPrompt prompt;
        int status = 0;
        {
            Startup s;
            status = s.start();
        }
        // The start ends with status 1 after exactly one critical prompt naming the damaged file.
        QCOMPARE(status, 1);
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.asked.first().icon, core::PromptIcon::Critical);
        QVERIFY2(prompt.lastText().startsWith("데이터베이스 파일이 손상되어"), qPrintable(prompt.lastText()));
        QVERIFY(prompt.lastText().contains(file));
        QVERIFY(!mainConn().isOpen());
        QCOMPARE(bytesOf(file), damaged);
        QCOMPARE(bytesOf(file + "-wal"), log);
        // A log is present afterwards only in the row that left one, and in no row is an -shm
        // index left behind.
        QCOMPARE(home.exists("Data/GenDB.MDB-wal"), leftLog);
        QVERIFY(!home.exists("Data/GenDB.MDB-shm"));
        // Reading a log needs its index beside it for a moment (the folder's time changes);
        // without one nothing at all is touched.
        if (leftLog)
            QCOMPARE(listing(home.file("Data")), dataBefore);
        else
            QCOMPARE(listing(home.path()), before);
    }

    // The check does not stop a sound database, also one whose last rows are still in a log
    // left behind: they are read, not taken for damage.
    void soundDatabaseWithALogLeftBehind()
    {
        fixtures::TestHome home;
        QVERIFY(startOnce(home));
        const QString file = home.file("Data/GenDB.MDB");
        QVERIFY(leaveALog(file));
        QString detail;
        // The check reports a database with a pending log as sound and removes the -shm index it
        // needed while reading.
        QCOMPARE(checkLocalDatabase(file, &detail), FileCheck::Sound);
        QVERIFY(!home.exists("Data/GenDB.MDB-shm"));
        fixtures::ScriptedPrompt prompt;
        Startup s;
        // start() returns kGoOn without any prompt.
        QCOMPARE(s.start(), Startup::kGoOn);
        QVERIFY(prompt.asked.isEmpty());
        // Department 900 exists only in the log, so finding it shows that the log's rows were
        // applied.
        QCOMPARE(fixtures::scalar("SELECT 부서명 FROM 부서코드 WHERE 부서코드 = '900'").toString(), QString("시험부"));
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
