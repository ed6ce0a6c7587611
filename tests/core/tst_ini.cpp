// INI files: the reader/writer rules and the program's configuration files.
#include "core/ConfigFiles.h"
#include "core/Cp949.h"
#include "core/IniFile.h"
#include "core/State.h"
#include "core/Version.h"
#include "fixtures/TestHome.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QTest>

using namespace core;

// Each slot builds its own fixtures::TestHome and sets the global G() values it needs before
// calling the read or write functions, so the checks depend only on what the slot itself set up.
class TstIni : public QObject {
    Q_OBJECT
private slots:
    // Section and key names match without regard to case, and values are trimmed on both sides, so
    // " ServerName =  srv1  " reads as "srv1". A key with nothing after '=' reads as an empty
    // string that is not null. A key behind ';', a missing section and a missing file all read as
    // null.
    void readRules()
    {
        fixtures::TestHome home;
        // Lines end in CRLF. The "; Note=x" line is a comment and defines no key.
        home.write("a.ini", "[DBConn]\r\n ServerName =  srv1  \r\nEmpty=\r\nBlanks=    \r\n; Note=x\r\n"
                            "[Other]\r\nServerName=other\r\n");
        IniFile ini(home.file("a.ini"));
        QCOMPARE(ini.read("dbconn", "SERVERNAME"), QString("srv1"));
        QCOMPARE(ini.read("Other", "ServerName"), QString("other"));
        // "Empty=" and "Blanks=    " both trim to an empty value, but the key exists.
        QVERIFY(ini.read("DBConn", "Empty").isEmpty());
        QVERIFY(ini.read("DBConn", "Blanks").isEmpty());
        QVERIFY(ini.read("DBConn", "Note").isNull());
        QVERIFY(ini.read("Nope", "ServerName").isNull());
        // A file that does not exist is no error: every read from it is null.
        QVERIFY(IniFile(home.file("missing.ini")).read("A", "B").isNull());
        // hasKey is true for a key whose value is empty and false for one that appears only in a
        // comment line.
        QVERIFY(ini.hasKey("DBConn", "empty"));
        QVERIFY(!ini.hasKey("DBConn", "Note"));
    }

    void readCutsAt255Bytes()
    {
        fixtures::TestHome home;
        home.write("a.ini", "[S]\r\nK=" + QByteArray(300, 'x') + "\r\n");
        // A 300-byte value reads back as its first 255 characters.
        QCOMPARE(IniFile(home.file("a.ini")).read("S", "K").size(), 255);
    }

    // Rewriting an existing key changes only that line and spells the key as the caller passed it
    // ("servername=new"). The comment line, the spaces around '=' in other lines, the blank line,
    // the bare LF ending and the unterminated last line all stay byte for byte.
    void writeKeepsOtherLines()
    {
        fixtures::TestHome home;
        const QByteArray before = "; comment line\r\n[DBConn]\r\nServerName=old\r\nMainDB = keep  \r\n\r\n"
                                  "[Oracle]\r\nServerName=ora\r\nConnPW =x\n[Banner]\r\nBanner Change Time=10";
        home.write("a.ini", before);
        IniFile ini(home.file("a.ini"));
        QVERIFY(ini.write("dbconn", "servername", "new"));
        // The expected file is the original with that one line swapped.
        QCOMPARE(home.read("a.ini"), QByteArray(before).replace("ServerName=old", "servername=new"));

        // A key missing from its section goes after the section's last line; a missing section
        // is added at the end.
        QVERIFY(ini.write("Banner", "Extra", "1"));
        // "Banner Change Time=10" had no line end, so the writer first ends it with CRLF and then
        // appends "Extra=1". "[New]" is a missing section and goes at the end of the file.
        QVERIFY(ini.write("New", "K", "v"));
        // CommDB lands after "MainDB = keep  " and before the blank line, so a trailing blank line
        // does not count as the section's last line.
        QVERIFY(ini.write("DBConn", "CommDB", "c"));
        const QByteArray after = home.read("a.ini");
        QVERIFY(after.startsWith("; comment line\r\n[DBConn]\r\nservername=new\r\n"));
        QVERIFY(after.contains("MainDB = keep  \r\nCommDB=c\r\n\r\n[Oracle]\r\nServerName=ora\r\nConnPW =x\n"));
        QVERIFY(after.endsWith("Banner Change Time=10\r\nExtra=1\r\n[New]\r\nK=v\r\n"));
        // The LF-only line "ConnPW =x\n" still reads, with the key's trailing space trimmed.
        QCOMPARE(ini.read("Oracle", "ConnPW"), QString("x"));
    }

    // Values are stored in the byte encoding toAnsi produces, not in UTF-8, and are converted back
    // to Unicode on read. The lower-case lookup still finds "[SAEOL]" and "File Name".
    void koreanValuesInCp949()
    {
        fixtures::TestHome home;
        IniFile ini(home.file("k.ini"));
        QVERIFY(ini.write("SAEOL", "File Name", QStringLiteral("초과근무내역파일.txt")));
        QCOMPARE(home.read("k.ini"), QByteArray("[SAEOL]\r\nFile Name=") + toAnsi(QStringLiteral("초과근무내역파일.txt")) + "\r\n");
        QCOMPARE(ini.read("saeol", "file name"), QStringLiteral("초과근무내역파일.txt"));
    }

    void timeCfgFirstStart()
    {
        fixtures::TestHome home;
        // When TimeCfg.INI is absent, the banner time defaults to "10" and the file is created
        // holding only the [Banner] section.
        ReadTimeCfgIni();
        QCOMPARE(G().gBannerTime, QString("10"));
        QCOMPARE(home.read("TimeCfg.INI"), QByteArray("[Banner]\r\nBanner Change Time=10\r\n"));
    }

    void timeCfgSiteSections()
    {
        fixtures::TestHome home;
        // These site flags in G() decide which extra sections ReadTimeCfgIni reads and fills with
        // defaults.
        G().gSiteCode = "00516";
        G().gNeisSite = true;
        G().gSaeolSiDo = true;
        home.write("TimeCfg.INI", "[Banner]\r\nBanner Change Time= 25 \r\n[NEIS]\r\nKind=2\r\n");
        ReadTimeCfgIni();
        // " 25 " is trimmed, both in memory and in the rewritten line "Banner Change Time=25".
        QCOMPARE(G().gBannerTime, QString("25"));
        // Site 00516 gets the COM port default "1", written as its own [Card Read COM Port]
        // section.
        QCOMPARE(G().gCardReadPort, QString("1"));
        QCOMPARE(G().gNeisKind, QString("2"));
        // Because the NEIS flag is set, the load path defaults to the home folder in native
        // separators, and Kind keeps its value from the file.
        QCOMPARE(G().gNeisLoadPath, QDir::toNativeSeparators(home.path()));
        // The SAEOL SiDo flag gives the default file name.
        QCOMPARE(G().gSaeolFileName, QStringLiteral("초과근무내역파일.txt"));
        const QByteArray f = home.read("TimeCfg.INI");
        // Existing sections keep their order, and "Load Path" is added inside [NEIS] directly
        // after Kind.
        QVERIFY(f.startsWith("[Banner]\r\nBanner Change Time=25\r\n[NEIS]\r\nKind=2\r\nLoad Path="));
        QVERIFY(f.contains("[Card Read COM Port]\r\nCOM Port=1\r\n"));
    }

    void configDefaultsAndSecrets()
    {
        fixtures::TestHome home;
        // install("") sets up an installation with an empty site code.
        home.install("");
        G().gIniComplete = true;
        ReadConfigIni();
        // A Config.INI without values clears gIniComplete, and defaults fill each field, with the
        // machine's host name as the server.
        QVERIFY(!G().gIniComplete);
        QCOMPARE(G().gServerName, QSysInfo::machineHostName());
        QCOMPARE(G().gMainDB, QString("TimeGenDB"));
        QCOMPARE(G().gCommDB, QString("TimeAccDB"));
        QCOMPARE(G().gConnID, QString("sa"));
        QCOMPARE(G().gConnPW, QString("bexqulomvi"));
        QCOMPARE(G().gBannerTime, QString("10"));
        WriteConfigIni();
        const QByteArray f = home.read("Config.INI");
        // The default password is not written into a file that did not hold it.
        QVERIFY(!f.contains("ConnPW"));
        QVERIFY(!f.contains("bexqulomvi"));
        QVERIFY(f.startsWith("[DBConn]\r\nServerName="));
        QVERIFY(f.endsWith("ConnID=sa\r\n[Banner]\r\nBanner Change Time=10\r\n"));
        // The written file carries no group or other read permission.
        QCOMPARE(QFileInfo(home.file("Config.INI")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Config.INI's server defaults to the installation's (host[:port]) where Install.INI names
    // one; a value in Config.INI itself still wins.
    void configServerFromTheInstallation_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("server");
        // Three rows: no Config.INI at all, an empty ServerName key, and a server named in
        // Config.INI itself.
        QTest::newRow("no Config.INI") << QByteArray() << "db.example:6543";
        QTest::newRow("empty key") << QByteArray("[DBConn]\r\nServerName=\r\n") << "db.example:6543";
        QTest::newRow("named in Config.INI") << QByteArray("[DBConn]\r\nServerName=other:5432\r\n") << "other:5432";
    }
    void configServerFromTheInstallation()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, server);
        fixtures::TestHome home;
        home.write("Install.INI", "[Install]\r\nDBKind=SQL\r\nServerName=db.example:6543\r\n");
        // In the "no Config.INI" row the data is empty, so no file is written.
        if (!config.isEmpty())
            home.write("Config.INI", config);
        G().gIniComplete = true;
        ReadConfigIni();
        QCOMPARE(G().gServerName, server);
        WriteConfigIni();
        // Whichever server was chosen is the one written into Config.INI.
        QCOMPARE(IniFile(home.file("Config.INI")).read("DBConn", "ServerName"), server);
    }

    void configKeepsHeldSecretAndForeignSection()
    {
        fixtures::TestHome home;
        home.install("00544");
        G().gSiteCode = "00544";
        // The foreign section has spaces around '=' and a ';' inside a value. The write must keep
        // all of it untouched.
        const QByteArray foreign = "[Oracle]\r\nServerName = ORA1 \r\nConnPW=zz ; odd\r\n";
        // ConnPW is present but empty. ServerName is empty and no Install.INI names a server, so
        // the host name becomes the default.
        home.write("Config.INI", "[DBConn]\r\nServerName=\r\nConnPW=\r\n" + foreign);
        G().gIniComplete = true;
        ReadConfigIni();
        QVERIFY(!G().gIniComplete);
        QCOMPARE(G().gRealCommDisplay, QString("False"));
        WriteConfigIni();
        const QByteArray f = home.read("Config.INI");
        // Unlike configDefaultsAndSecrets, here the default password is written back, because the
        // key already existed in the file.
        QVERIFY(f.contains("ConnPW=bexqulomvi\r\n")); // the file held the key
        QVERIFY(f.contains(foreign));                  // another site's section, byte for byte
        // Site 00544 adds a [Real Comm] section with Comm Display=False.
        QVERIFY(f.contains("[Real Comm]\r\nComm Display=False\r\n"));
        QCOMPARE(IniFile(home.file("Config.INI")).read("DBConn", "ServerName"), QSysInfo::machineHostName());
    }

    void configSiteSections_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QByteArray>("section");
        // Each row pairs a site code with the section text it adds, checked as a substring of the
        // written file.
        QTest::newRow("80002") << "80002" << QByteArray("[ERP]\r\nERP Text File=");
        QTest::newRow("00516") << "00516" << QByteArray("[Card Read COM Port]\r\nCOM Port=1");
        QTest::newRow("00543") << "00543" << QByteArray("[Oracle]\r\nServerName=\r\nConnID=quindolex\r\nComm Display=False");
        QTest::newRow("00544") << "00544" << QByteArray("[Real Comm]\r\nComm Display=False");
    }
    void configSiteSections()
    {
        QFETCH(QString, site);
        QFETCH(QByteArray, section);
        fixtures::TestHome home;
        home.install(site);
        G().gSiteCode = site;
        G().gIniComplete = true;
        ReadConfigIni();
        WriteConfigIni();
        const QByteArray f = home.read("Config.INI");
        QVERIFY2(f.contains(section), f.constData());
        // section.left(5) is the opening of the header ("[ERP]", "[Card", "[Orac", "[Real"). The
        // site's section must sit after [DBConn] and before [Banner].
        QVERIFY(f.indexOf("[DBConn]") < f.indexOf(section.left(5)));
        QVERIFY(f.indexOf(section.left(5)) < f.indexOf("[Banner]"));
        if (site == "00543")
            QCOMPARE(G().gOraConnPW, G().gOraConnID);
    }

    void mariaDb()
    {
        fixtures::TestHome home;
        home.install("00517");
        G().gIniComplete = true;
        ReadMariaDbIni();
        QVERIFY(!G().gIniComplete);
        QCOMPARE(G().gMariaServer, QString("127.0.0.1"));
        QCOMPARE(G().gMariaPW, QString("penwick"));
        WriteMariaDbIni();
        // Only the server name and the ID are written. The password is left out.
        QCOMPARE(home.read("MariaDB.INI"), QByteArray("[DBConn]\r\nServer Name=127.0.0.1\r\nServer ID=sa\r\n"));
        G().gIniComplete = true;
        ReadMariaDbIni();
        QVERIFY(!G().gIniComplete); // the password is still not in the file
    }

    void versionCode_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("code");
        // versionCode appends the revision's digits directly after "major.minor": (3,1,8) gives
        // "3.18", (3,1,12) gives "3.112", and (3,1,0) gives "3.10".
        QTest::newRow("8") << 8 << "3.18";
        QTest::newRow("12") << 12 << "3.112";
        QTest::newRow("0") << 0 << "3.10";
    }
    void versionCode()
    {
        QFETCH(int, revision);
        QFETCH(QString, code);
        QCOMPARE(core::versionCode(3, 1, revision), code);
    }

    void updateClientFile()
    {
        fixtures::TestHome home;
        home.install("");
        // WriteUpdateClientIni writes the server, the title, both version codes from
        // versionCode()'s defaults, and the executables to stop and restart.
        WriteUpdateClientIni();
        IniFile ini(home.file("VoranUpdateClient.ini"));
        QCOMPARE(ini.read("ENVIRONMENT", "UPDATE_SERVER"), QString("localhost:21312"));
        QCOMPARE(ini.read("ENVIRONMENT", "APP_TITLE"), QString("Chronal3 (VORAN Velmora)"));
        QCOMPARE(ini.read("Version", "CURRENT_VERSION_CODE"), core::versionCode());
        QCOMPARE(ini.read("Version", "NEW_VERSION_CODE"), core::versionCode());
        QCOMPARE(ini.read("UPDATE_STEP1", "KILL_EXE1"), QString("Chronal3.EXE"));
        // The raw bytes are checked because a read would trim the single space written into an
        // unused slot.
        QVERIFY(home.read("VoranUpdateClient.ini").contains("KILL_EXE5= \r\n"));
        QCOMPARE(ini.read("UPDATE_STEP3", "RESTART_EXE1"), QString("Chronal3.EXE"));
    }
};

QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"
