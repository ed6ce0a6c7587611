// The terminal register's logic: list texts, new-entry defaults, field checks, saving with the
// default settings rows, the Server port rule, the KX1 mode warning, delete over six tables,
// the workbook, and the links rebuilt from the register.
#include "core/Cp949.h"
#include "core/Text.h"
#include "core/xlsx/XlsxReader.h"
#include "fixtures/RecordingViewer.h"
#include "link/LinkFixture.h"
#include "terminals/TermDefaultRows.h"
#include "terminals/TerminalRegister.h"
#include "termsim/SimulatedTerminal.h"

#include <QTest>

using namespace terminals;
using Outcome = TerminalRegister::Outcome;
using core::PromptAnswer;

namespace {

// Per-test fixture: the link case supplies exec, count, the scripted prompt, the link set and the
// dashboard; reg is the register under test.
struct RegisterCase : linktest::LinkCase {
    TerminalRegister reg;

    // A terminal row as another window or an earlier save left it.
    void addRow(const QString& code, int kind, int type, int tcpPort, const QString& ip = "127.0.0.1")
    {
        // Inserts directly, without going through save, so no settings, schedule or check rows are
        // created; the COM port (1) and use (1) are fixed.
        exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
             "VALUES (?, ?, ?, ?, 1, ?, ?, 1)",
             {code, "본관", kind, type, ip, tcpPort});
    }
    static QString value(const QString& sql, const QVariantList& values = {})
    {
        // Returns the first column of the first result row as text.
        return fixtures::scalar(sql, values).toString();
    }
    static int rows(const QString& table, const QString& code)
    {
        // The table name is spliced in with arg because a table name cannot be a bound parameter;
        // only the code is bound.
        return fixtures::scalar(QString("SELECT COUNT(*) FROM %1 WHERE 단말기코드 = ?").arg(table), {code}).toInt();
    }
    static TermEntry entry(const QString& code, const QString& place, int linkType, const QString& tcpPort = "3000",
                           int kind = 3)
    {
        TermEntry e;
        e.code = code;
        e.place = place;
        e.linkType = linkType;
        e.tcpPort = tcpPort;
        e.kind = kind;
        e.address = "127.0.0.1";
        return e;
    }
};

} // namespace

class TstTermRegister : public QObject {
    Q_OBJECT
private slots:
    void emptyRegisterHoldsTheNewEntryDefaults()
    {
        RegisterCase c;
        QVERIFY(c.reg.TermListLoad().isEmpty());
        // An empty row gives the new-entry defaults. Code, place and address are a single space
        // each, not empty.
        const TermEntry e = c.reg.TermRowToFields({});
        QCOMPARE(e.kind, 3);
        QCOMPARE(e.linkType, int(kClientLink));
        QCOMPARE(e.comPort, QString("1"));
        QCOMPARE(e.tcpPort, QString("3000"));
        QCOMPARE(e.use, 1);
        QCOMPARE(e.deviceNo, QString("1"));
        QCOMPARE(e.code, QString(" "));
        QCOMPARE(e.place, QString(" "));
        QCOMPARE(e.address, QString(" "));
        // Each link type shows its own fields: client shows address and TCP port, serial shows the
        // COM port only, and server shows the TCP port only.
        const FieldLayout client = fieldLayout(e.linkType);
        QVERIFY(!client.comPort && client.address && client.tcpPort);
        const FieldLayout serial = fieldLayout(kSerialLink);
        QVERIFY(serial.comPort && !serial.address && !serial.tcpPort);
        const FieldLayout server = fieldLayout(kServerLink);
        QVERIFY(!server.comPort && !server.address && server.tcpPort);
    }

    void listRowsCarryTheirOptionsBackToTheEditor_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("kindCell");
        QTest::addColumn<QString>("linkCell");
        QTest::addColumn<QString>("useCell");
        QTest::addColumn<int>("kindOption");
        QTest::newRow("TRM-2700S serial") << "VORAN" << 0 << 0 << 0 << "TRM-2700S" << "RS-232C" << "식수전용" << 0;
        QTest::newRow("TRM-2700E client") << "VORAN" << 1 << 1 << 1 << "TRM-2700E" << "Client" << "출퇴근용" << 1;
        QTest::newRow("TRM-2700F server") << "VORAN" << 2 << 2 << 2 << "TRM-2700F" << "Server" << "출근전용" << 2;
        QTest::newRow("KX1") << "VORAN" << 3 << 1 << 3 << "KX1" << "Client" << "퇴근전용" << 3;
        QTest::newRow("QELM Q800") << "QELM" << 3 << 1 << 1 << "Q800" << "Client" << "출퇴근용" << 3;
        QTest::newRow("KDR-610") << "VORAN" << 4 << 2 << 1 << "KDR-610" << "Server" << "출퇴근용" << 4;
        // Out-of-range values fall to the last option of each list: kind 9 becomes option 4, link
        // 7 becomes Server and use 8 becomes use 3.
        QTest::newRow("other kind, link and use") << "VORAN" << 9 << 7 << 8 << "KDR-610" << "Server" << "퇴근전용" << 4;
    }
    void listRowsCarryTheirOptionsBackToTheEditor()
    {
        QFETCH(QString, edition);
        QFETCH(int, kind);
        QFETCH(int, linkType);
        QFETCH(int, use);
        RegisterCase c;
        core::G().gEditionName = edition;
        // Code, place and address are stored with padding spaces, and the list must show them
        // trimmed.
        c.exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도) "
               "VALUES ('007  ', ' 정문 ', ?, ?, 4, '10.0.0.7      ', 5007, ?)",
               {kind, linkType, use});
        // The settings row is keyed by the trimmed code '007', while the terminal row holds '007
        // '. The device number 17 is still found, so the lookup uses the trimmed code.
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('007', 17)");
        const QList<QStringList> rows = c.reg.TermListLoad();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(ColCode, 2), (QStringList{"007", "정문"}));
        QTEST(rows[0][ColKind], "kindCell");
        QTEST(rows[0][ColLinkType], "linkCell");
        QTEST(rows[0][ColUse], "useCell");
        // The three cells after ColComPort are the COM port, the address and the TCP port.
        QCOMPARE(rows[0].mid(ColComPort, 3), (QStringList{"4", "10.0.0.7", "5007"}));

        const TermEntry e = c.reg.TermRowToFields(rows[0]);
        QTEST(e.kind, "kindOption");
        // The same fallback as the captions: link 7 comes back as 2, and use 8 comes back as 3.
        QCOMPARE(e.linkType, linkType >= 0 && linkType <= 2 ? linkType : 2);
        QCOMPARE(e.use, use >= 0 && use <= 3 ? use : 3);
        QCOMPARE(e.deviceNo, QString("17"));
        QCOMPARE(e.code, QString("007"));
        QCOMPARE(e.address, QString("10.0.0.7"));
    }

    void fieldChecksOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // A COM port keeps its value only within 1 to 10; anything else, including empty or
        // non-numeric text, becomes "1". For example, "11" becomes "1".
        QTest::newRow("COM 3") << "com" << "3" << "3";
        QTest::newRow("COM 10") << "com" << "10" << "10";
        QTest::newRow("COM 11") << "com" << "11" << "1";
        QTest::newRow("COM 0") << "com" << "0" << "1";
        QTest::newRow("COM empty") << "com" << "" << "1";
        QTest::newRow("COM abc") << "com" << "abc" << "1";
        // A TCP port that is not a plain number becomes the default "3000"; the digits of "3000a"
        // are not kept.
        QTest::newRow("TCP 3000a") << "tcp" << "3000a" << "3000";
        QTest::newRow("TCP 5000") << "tcp" << "5000" << "5000";
        QTest::newRow("TCP empty") << "tcp" << "" << "3000";
    }
    void fieldChecksOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QTEST(field == "com" ? comPortAfterLeave(typed) : tcpPortAfterLeave(typed), "after");
    }

    void faceFollowsEditionAndSite_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("uses");
        QTest::addColumn<bool>("use3");
        QTest::addColumn<QString>("kind3");
        const QStringList usual{"식수전용", "출퇴근용", "출근전용", "퇴근전용"};
        QTest::newRow("usual") << "VORAN" << "" << "단말기정보" << usual << true << "KX1";
        QTest::newRow("site 00263") << "VORAN" << "00263" << "단말기정보"
                                    << QStringList{"식수전용", "출퇴근용", "출입용", "퇴근전용"} << false << "KX1";
        QTest::newRow("QELM") << "QELM" << "" << "지문인식기 등록" << usual << true << "Q800";
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << "" << "지문인식기 등록" << usual << true << "KX1";
    }
    void faceFollowsEditionAndSite()
    {
        QFETCH(QString, edition);
        QFETCH(QString, site);
        fixtures::TestHome home;
        core::G().gEditionName = edition;
        core::G().gSiteCode = site;
        const RegisterFace f = registerFace();
        QTEST(f.caption, "caption");
        QTEST(f.useCaptions, "uses");
        QTEST(f.useOption3Enabled, "use3");
        // Only site 00263 lowers the first use option, and the same site disables use option 3.
        QCOMPARE(f.useOption0Lowered, site == "00263");
        QTEST(kindCaption(3), "kind3");
        // The list writes "출근전용" at every site; "출입용" reads back as use 2.
        QCOMPARE(useText(2), QString("출근전용"));
        QCOMPARE(useOption("출입용"), 2);
    }

    // --- Saving --------------------------------------------------------------------------

    void saveRefusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("comPort");
        QTest::addColumn<QString>("tcpPort");
        QTest::addColumn<QString>("deviceNo");
        QTest::addColumn<int>("focus");
        // The focus enum is stored as int because the data column is declared as int.
        const int code = int(TerminalRegister::Focus::Code);
        const int com = int(TerminalRegister::Focus::ComPort);
        const int tcp = int(TerminalRegister::Focus::TcpPort);
        const int dev = int(TerminalRegister::Focus::DeviceNo);
        QTest::newRow("blank code") << "   " << "본관" << 1 << "1" << "3000" << "1" << code;
        // A blank place is refused with focus on the code field, the same as a blank code.
        QTest::newRow("blank place") << "001" << "  " << 1 << "1" << "3000" << "1" << code;
        QTest::newRow("serial COM 0") << "001" << "본관" << 0 << "0" << "3000" << "1" << com;
        QTest::newRow("serial COM 11") << "001" << "본관" << 0 << "11" << "3000" << "1" << com;
        // A client entry's COM text must still be a number, although the client layout does not
        // show the COM field.
        QTest::newRow("client COM not a number") << "001" << "본관" << 1 << "x" << "3000" << "1" << com;
        // TCP ports must lie in 1 to 65535, so 0 and 65536 are both refused.
        QTest::newRow("client TCP 0") << "001" << "본관" << 1 << "1" << "0" << "1" << tcp;
        QTest::newRow("server TCP 65536") << "001" << "본관" << 2 << "1" << "65536" << "1" << tcp;
        // A serial entry's TCP text must still be a number, although serial does not use it.
        QTest::newRow("serial TCP not a number") << "001" << "본관" << 0 << "1" << "30a" << "1" << tcp;
        // Every frame carries the device number in one byte.
        QTest::newRow("device 256") << "001" << "본관" << 1 << "1" << "3000" << "256" << dev;
        QTest::newRow("device 300") << "001" << "본관" << 1 << "1" << "3000" << "300" << dev;
        // The device number must be a number from 0 to 255; -1 and empty text are both refused.
        QTest::newRow("device -1") << "001" << "본관" << 1 << "1" << "3000" << "-1" << dev;
        QTest::newRow("device empty") << "001" << "본관" << 1 << "1" << "3000" << "" << dev;
    }
    void saveRefusesWhatCannotBeStored()
    {
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(int, linkType);
        RegisterCase c;
        TermEntry e = RegisterCase::entry(code, place, linkType);
        QFETCH(QString, comPort);
        QFETCH(QString, tcpPort);
        QFETCH(QString, deviceNo);
        e.comPort = comPort;
        e.tcpPort = tcpPort;
        e.deviceNo = deviceNo;
        const auto r = c.reg.save(e);
        QCOMPARE(r.outcome, Outcome::Invalid);
        QTEST(int(r.focus), "focus");
        QVERIFY(!r.reloadFields());
        // A refusal asks nothing else first: one prompt, the refusal itself, and no rows written
        // to either table.
        QCOMPARE(c.prompt.asked.size(), 1);
        const bool device = r.focus == TerminalRegister::Focus::DeviceNo;
        // Device-number refusals carry their own message, which gives the range as 0 to 255. Every
        // other refusal uses the shared input message.
        QCOMPARE(c.prompt.lastText(), device ? QString("기기번호는 0부터 255까지만 사용할 수 있습니다.") : kInputText);
        QCOMPARE(c.prompt.lastTitle(), kInputTitle);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 0);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기환경"), 0);
    }

    void aFinderRegisteredTerminalSavesWithItsComPortZero()
    {
        RegisterCase c;
        TermEntry e = RegisterCase::entry("003", "003", kClientLink, "10000");
        // COM "0" is refused for a serial entry but accepted for a client entry, and it is stored
        // as 0.
        e.comPort = "0";
        c.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(c.reg.save(e).outcome, Outcome::Inserted);
        QCOMPARE(RegisterCase::value("SELECT 포트번호 FROM 단말기정보 WHERE 단말기코드 = '003'"), QString("0"));
    }

    void serverPortRule_data()
    {
        QTest::addColumn<int>("existingType");
        QTest::addColumn<QString>("existingCode");
        QTest::addColumn<int>("newType");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new Server on a Client's port") << 1 << "001" << 2 << "002" << false;
        // A Server may not take a TCP port that another terminal already uses, whatever that
        // terminal's link type.
        QTest::newRow("new Server on a serial terminal's port") << 0 << "001" << 2 << "002" << false;
        // Saving the same code again as Server on its own port is no conflict.
        QTest::newRow("the same Server saved again") << 2 << "001" << 2 << "001" << true;
        QTest::newRow("existing terminal made Server on another's port") << 1 << "001" << 2 << "001x" << false;
        // Only a Server claims a port for itself: Clients may share a port, and a Client may use a
        // Server's port.
        QTest::newRow("two Clients share a port") << 1 << "001" << 1 << "002" << true;
        QTest::newRow("Client beside a Server's port") << 2 << "001" << 1 << "002" << true;
    }
    void serverPortRule()
    {
        QFETCH(int, existingType);
        QFETCH(QString, existingCode);
        QFETCH(int, newType);
        QFETCH(QString, newCode);
        QFETCH(bool, accepted);
        RegisterCase c;
        c.addRow(existingCode, 3, existingType, 5000);
        // "001x" in the data marks the case where a second, existing terminal 002 is switched to
        // Server on 001's port 5000.
        if (newCode == "001x") {
            // A second terminal that exists already and is switched to Server on 001's port.
            c.addRow("002", 3, 1, 6000);
            newCode = "002";
        }
        c.prompt.answer(PromptAnswer::Yes);
        const auto r = c.reg.save(RegisterCase::entry(newCode, "후문", newType, "5000"));
        if (accepted) {
            QVERIFY(r.outcome == Outcome::Inserted || r.outcome == Outcome::Updated);
            QCOMPARE(RegisterCase::value("SELECT 설치장소 FROM 단말기정보 WHERE 단말기코드 = ?", {newCode}), QString("후문"));
        } else {
            QCOMPARE(r.outcome, Outcome::PortTaken);
            QCOMPARE(r.focus, TerminalRegister::Focus::TcpPort);
            QVERIFY(!r.reloadFields());
            QCOMPARE(c.prompt.lastTitle(), kServerPortTitle);
            QCOMPARE(c.prompt.lastText(), kServerPortText);
            // A refused save writes nothing under the new place.
            QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보 WHERE 설치장소 = '후문'"), 0);
        }
    }

    void newTerminalIsStoredAsTypedWithItsRows()
    {
        RegisterCase c;
        // Code " 01 " is stored trimmed as "01"; the apostrophe in the place survives because the
        // values are bound, not spliced into the SQL.
        TermEntry e = RegisterCase::entry(" 01 ", "O'Neil 동", kServerLink, "7001", 4);
        // A blank address is stored as a single space, and the returned list cells show it as "".
        e.address = "   ";
        e.comPort = "2";
        e.use = 3;
        e.deviceNo = "12";
        c.prompt.answer(PromptAnswer::Yes);
        const auto r = c.reg.save(e);
        QCOMPARE(r.outcome, Outcome::Inserted);
        QVERIFY(r.reloadFields());
        QCOMPARE(c.prompt.asked[0].text, QString("단말기 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(c.prompt.asked[0].title, QString("O'Neil 동"));
        // The insert confirmation defaults to No.
        QCOMPARE(c.prompt.asked[0].defaultAnswer, PromptAnswer::No);
        QCOMPARE(r.cells, (QStringList{"01", "O'Neil 동", "KDR-610", "Server", "2", "", "7001", "퇴근전용"}));
        QSqlQuery q(core::mainConn());
        QVERIFY(q.exec("SELECT 단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, 단말기PORT, 단말기용도 "
                       "FROM 단말기정보"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("01"));
        QCOMPARE(q.value(1).toString(), QString("O'Neil 동"));
        QCOMPARE(q.value(2).toInt(), 4);
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(4).toInt(), 2);
        QCOMPARE(q.value(5).toString(), QString(" "));
        QCOMPARE(q.value(6).toInt(), 7001);
        QCOMPARE(q.value(7).toInt(), 3);
        // A new terminal gets exactly one settings row, one schedule row and one check row, and
        // its device number 12 goes into the settings row.
        QCOMPARE(RegisterCase::rows("단말기환경", "01"), 1);
        QCOMPARE(RegisterCase::rows("단말기일정", "01"), 1);
        QCOMPARE(RegisterCase::rows("단말기검사", "01"), 1);
        QCOMPARE(RegisterCase::value("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = '01'"), QString("12"));
    }

    void site00263SavesUseTwoAsEntry()
    {
        RegisterCase c;
        core::G().gSiteCode = "00263";
        TermEntry e = RegisterCase::entry("001", "정문", kClientLink);
        e.use = 2;
        c.prompt.answer(PromptAnswer::Yes);
        const auto r = c.reg.save(e);
        // At site 00263 the returned cells show use 2 under the site's caption; the stored value
        // stays 2, and TermRowToFields maps the caption back to 2.
        QCOMPARE(r.cells.value(ColUse), QString("출입용"));
        QCOMPARE(RegisterCase::value("SELECT 단말기용도 FROM 단말기정보"), QString("2"));
        QCOMPARE(c.reg.TermRowToFields(r.cells).use, 2);
    }

    void answeringNoWritesNothingButRebuildsTheLinks()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, linktest::freePort());
        // The links are built from the register (gLanTermFound becomes "OK") and then closed (it
        // clears), so that only the save can build them again.
        c.set->FindTermKX1_Socket();
        QCOMPARE(core::G().gLanTermFound, QString("OK"));
        c.set->closeLinks(true, false);
        QVERIFY(core::G().gLanTermFound.isEmpty());

        c.prompt.answer(PromptAnswer::No);
        TermEntry e = RegisterCase::entry("001", "다른곳", kClientLink);
        const auto r = c.reg.save(e);
        QCOMPARE(r.outcome, Outcome::Declined);
        // A declined save still asks the fields to reload, writes nothing and creates no settings
        // row.
        QVERIFY(r.reloadFields());
        QCOMPARE(c.prompt.asked[0].text, QString("단말기 정보를 변경 하시겠습니까?"));
        QCOMPARE(RegisterCase::value("SELECT 설치장소 FROM 단말기정보"), QString("본관"));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기환경"), 0);
        // Built again from the register.
        QCOMPARE(core::G().gLanTermFound, QString("OK"));
        QCOMPARE(core::GetField(core::G().gLinkTermInfo.value(0), 1), QString("001"));
    }

    void aCodeStandingTwiceIsNeitherAskedNorWritten()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, 4000);
        // The same code is inserted twice directly, which save itself never does.
        c.addRow("001", 3, kClientLink, 4000);
        const auto r = c.reg.save(RegisterCase::entry("001", "다른곳", kClientLink));
        // When the code already appears more than once, save asks nothing, changes neither row and
        // returns Skipped.
        QCOMPARE(r.outcome, Outcome::Skipped);
        QVERIFY(r.reloadFields());
        QVERIFY(c.prompt.asked.isEmpty());
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보 WHERE 설치장소 = '본관'"), 2);
    }

    void mixedKx1LinkTypesAreStoredAndWarned()
    {
        RegisterCase c;
        c.addRow("001", 3, kServerLink, linktest::freePort());
        c.prompt.answer(PromptAnswer::Yes);
        // A kind-3 Client is added beside a kind-3 Server. It is still stored, and a Critical
        // warning follows the confirmation.
        QCOMPARE(c.reg.save(RegisterCase::entry("002", "후문", kClientLink, QString::number(linktest::freePort()))).outcome,
                 Outcome::Inserted);
        QCOMPARE(c.prompt.lastTitle(), kModeMixTitle);
        QCOMPARE(c.prompt.lastText(), QString("VORAN KX1 단말기의 통신방식 Client 및 Server 두가지를 동시에 사용 할 수 "
                                              "없습니다.\r\n\r\n통신방식을 한가지만 사용하십시오."));
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 2);
        // A KDR-610 Server beside a KX1 Client is no mix.
        c.prompt.clear();
        // With 001 changed to kind 4, the kind-3 terminals use only Client, and the mix check
        // raises no warning.
        c.exec("UPDATE 단말기정보 SET 단말기종류 = 4 WHERE 단말기코드 = '001'");
        TerminalRegister::ChkCommModeMix();
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void aFailedWriteLeavesNothingAndTheLinksAreRebuilt()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, linktest::freePort());
        // The schedule rows cannot be written: the terminal's own row must not stay alone.
        c.exec("DROP TABLE 단말기일정");
        c.prompt.answer(PromptAnswer::Yes);
        const auto r = c.reg.save(RegisterCase::entry("002", "후문", kClientLink));
        QCOMPARE(r.outcome, Outcome::Failed);
        QVERIFY(!r.reloadFields());
        // Two prompts: the confirmation, then the save error.
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.lastTitle(), QString("저장오류"));
        // The new terminal's rows are all rolled back: only 001's terminal row remains, and no
        // settings row was kept.
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 1);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기환경"), 0);
        // The links are rebuilt even after a failed save.
        QCOMPARE(core::G().gLanTermFound, QString("OK"));
    }

    void saveAndDeleteWaitForTerminalJobs()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, linktest::freePort());
        c.set->FindTermKX1_Socket();
        // A marker tick value: closing the links would start their state afresh and lose it.
        core::G().gLinkTicks[0] = 7;
        linktest::ReceiverRecorder events;
        links::router().registerReceiver("frmEvent", &events);
        // frmEvent claims terminal 001, so a terminal job is in progress.
        QVERIFY(links::router().claim("frmEvent", "001"));

        const auto r = c.reg.save(RegisterCase::entry("002", "후문", kClientLink));
        // While a job is in progress, save refuses with a single busy prompt and asks for no
        // confirmation; delete refuses in the same way.
        QCOMPARE(r.outcome, Outcome::Busy);
        QVERIFY(!r.reloadFields());
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastText(), QString("단말기 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오."));
        QCOMPARE(c.prompt.lastTitle(), QString("단말기 작업중"));
        QCOMPARE(c.reg.deleteTerminal("001", "본관"), Outcome::Busy);
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.lastTitle(), QString("단말기 작업중"));
        // Nothing was torn down or written.
        QCOMPARE(core::G().gLinkTicks.value(0), 7);
        QCOMPARE(links::router().ownerOf("001"), QString("frmEvent"));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 1);

        // A job that began while the delete's question was open stops it before anything goes.
        links::router().release("frmEvent");
        // Claims 001 again at the moment the Yes/No question is asked, so the job starts after the
        // warning is acknowledged but before the answer.
        struct ClaimOnAnswer : fixtures::ScriptedPrompt {
            core::PromptAnswer ask(const core::PromptRequest& r) override
            {
                if (r.buttons == core::PromptButtons::YesNo)
                    links::router().claim("frmEvent", "001");
                return fixtures::ScriptedPrompt::ask(r);
            }
        } claiming;
        // Answers in order: Ok to the delete warning, then Yes to the question.
        claiming.answer(PromptAnswer::Ok);
        claiming.answer(PromptAnswer::Yes);
        // Delete checks for jobs again after the answer, so it stops as Busy before it closes the
        // links or deletes anything.
        QCOMPARE(c.reg.deleteTerminal("001", "본관"), Outcome::Busy);
        QCOMPARE(claiming.lastTitle(), QString("단말기 작업중"));
        QCOMPARE(core::G().gLinkTicks.value(0), 7);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 1);
        // The claim is released so that no ownership outlives the test.
        links::router().release("frmEvent");
    }

    // --- Default rows -------------------------------------------------------------------------

    void newTerminalsGetTheFactorySettingsRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("linkType");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("lastReserve");
        QTest::addColumn<int>("signalTime");
        // Kinds 3 and 4 get the short mode names and a Last예약 of 232 zeros. Kinds 0 and 2 get the
        // longer names and an empty Last예약. Networked terminals get signal time 2, and serial ones
        // get 0.
        QTest::newRow("networked KX1") << 3 << 1
                                       << "출입      출근      퇴근      외출      귀사      모드5     모드6     모드7     모드8     모드9     "
                                       << QString(232, '0') << 2;
        QTest::newRow("serial KDR-610") << 4 << 0
                                        << "출입      출근      퇴근      외출      귀사      모드5     모드6     모드7     모드8     모드9     "
                                        << QString(232, '0') << 0;
        QTest::newRow("serial TRM-2700S") << 0 << 0
                                          << "출입통제  출근모드  퇴근모드  외출모드  외출복귀  기타모드  확장      확장      확장      카드등록  "
                                          << "" << 0;
        QTest::newRow("networked TRM-2700F") << 2 << 2
                                             << "출입통제  출근모드  퇴근모드  외출모드  외출복귀  기타모드  확장      확장      확장      카드등록  "
                                             << "" << 2;
    }
    void newTerminalsGetTheFactorySettingsRow()
    {
        QFETCH(int, kind);
        QFETCH(int, linkType);
        QFETCH(QString, menu);
        RegisterCase c;
        TermEntry e = RegisterCase::entry("001", "본관", linkType, "3100", kind);
        // Device number 0 lies inside the register's range of 0 to 255 and is accepted.
        e.deviceNo = "0";
        c.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(c.reg.save(e).outcome, Outcome::Inserted);
        QSqlQuery q(core::mainConn());
        QVERIFY(q.exec("SELECT 메뉴이름, Last예약, 신호처리시간, 회사명, 관리자1, 관리자2, 메뉴조건, 메뉴수동조작, 카드사용자, "
                       "접점1확장, 접점2확장, 준비중문구, 메모리, 시간, 키패드, LAN, 화면, 소리, 지문, 광고, 기기번호 "
                       "FROM 단말기환경 WHERE 단말기코드 = '001'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), menu);
        // The ten names fill exactly 100 bytes in the ANSI encoding, 10 bytes per mode.
        QCOMPARE(core::toAnsi(q.value(0).toString()).size(), 100);
        QTEST(q.value(1).toString().trimmed(), "lastReserve");
        QTEST(q.value(2).toInt(), "signalTime");
        QCOMPARE(q.value(3).toString().trimmed(), QString("Quorvex(주)"));
        // The remaining defaults, in the order the query selects them from 관리자1 onward, each
        // compared after trimming.
        const QStringList rest{"FFFFFFFF", "FFFFFFFF", QString(100, '0'), "0", "000000", "0000", "0000", "<준비중>",
                               "00640000", "1E000000", "0000", QString(48, '0'), "0000000001000000", "00000000",
                               "00000000", QString(16, '0'), "0"};
        for (int i = 0; i < rest.size(); ++i)
            QCOMPARE(q.value(4 + i).toString().trimmed(), rest[i]);
        QVERIFY(!q.next());
    }

    void anExistingTerminalKeepsItsRows()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, 4000);
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 회사명, 메뉴이름, 신호처리시간) VALUES ('001', 1, '한빛', '내메뉴', 7)");
        c.exec("INSERT INTO 단말기일정 (단말기코드, RY1Open) VALUES ('001', '08:00')");
        c.exec("INSERT INTO 단말기검사 (단말기코드, EndEventNO, EndEvent) VALUES ('001', 4711, '재개지점')");
        // The existing terminal is saved again as serial with device number 9.
        TermEntry e = RegisterCase::entry("001", "본관", kSerialLink, "4000");
        e.deviceNo = "9";
        c.prompt.answer(PromptAnswer::Yes);
        const auto r = c.reg.save(e);
        QCOMPARE(r.outcome, Outcome::Updated);
        // The settings row keeps its own company, names and signal time; only the device number
        // takes the new value 9.
        QCOMPARE(RegisterCase::value("SELECT 회사명 || '|' || 메뉴이름 || '|' || 신호처리시간 || '|' || 기기번호 FROM 단말기환경"),
                 QString("한빛|내메뉴|7|9"));
        QCOMPARE(RegisterCase::value("SELECT RY1Open FROM 단말기일정"), QString("08:00"));
        // The schedule and check rows are kept as they were, while the terminal row takes the new
        // link type 0.
        QCOMPARE(RegisterCase::value("SELECT EndEventNO || '|' || EndEvent FROM 단말기검사"), QString("4711|재개지점"));
        QCOMPARE(RegisterCase::value("SELECT 통신구분 FROM 단말기정보"), QString("0"));
    }

    void duplicateRowsBecomeOneDefaultRow()
    {
        RegisterCase c;
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 회사명) VALUES ('001', 1, '가')");
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호, 회사명) VALUES ('001', 2, '나')");
        c.exec("INSERT INTO 단말기일정 (단말기코드, RY1Open) VALUES ('001', '08:00')");
        c.exec("INSERT INTO 단말기일정 (단말기코드, RY1Open) VALUES ('001', '09:00')");
        c.exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('002', 5)");
        TermDefaultRows rows(core::mainConn());
        TermCfgDefaults d;
        d.deviceNo = 3;
        // addAll replaces 001's two settings rows with one default row carrying device number 3,
        // and its two schedule rows with one blank row.
        QVERIFY(rows.addAll("001", d));
        QCOMPARE(RegisterCase::rows("단말기환경", "001"), 1);
        QCOMPARE(RegisterCase::value("SELECT 회사명 FROM 단말기환경 WHERE 단말기코드 = '001'").trimmed(), QString("Quorvex(주)"));
        QCOMPARE(RegisterCase::value("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = '001'"), QString("3"));
        QCOMPARE(RegisterCase::rows("단말기일정", "001"), 1);
        QCOMPARE(RegisterCase::value("SELECT RY1Open FROM 단말기일정").trimmed(), QString());
        // Rows of other codes are untouched.
        QCOMPARE(RegisterCase::value("SELECT 기기번호 FROM 단말기환경 WHERE 단말기코드 = '002'"), QString("5"));
    }

    void theFinderVariantOfTheSettingsRow()
    {
        RegisterCase c;
        TermCfgDefaults d;
        // This variant's settings row takes the given company name, short menu names and no Last예약
        // filling, with signal time 2 and the given device number 3.
        d.byteFamily = true;
        d.companyName = "(주)QELM";
        d.fillLastReserve = false;
        d.deviceNo = 3;
        QVERIFY(TermDefaultRows(core::mainConn()).TermCfgDefaultAdd("003", d));
        QCOMPARE(RegisterCase::value("SELECT 회사명 FROM 단말기환경").trimmed(), QString("(주)QELM"));
        QCOMPARE(RegisterCase::value("SELECT Last예약 FROM 단말기환경").trimmed(), QString());
        QCOMPARE(RegisterCase::value("SELECT 메뉴이름 FROM 단말기환경"), shortMenuNames());
        QCOMPARE(RegisterCase::value("SELECT 신호처리시간 || '|' || 기기번호 FROM 단말기환경"), QString("2|3"));
    }

    // --- Delete -------------------------------------------------------------------------------

    void deleteEmptiesSixTablesOfTheSelectedCodeOnly()
    {
        RegisterCase c;
        // Both codes get one row in each of the six tables, so a delete that reaches beyond its
        // code would show up in 002's counts.
        for (const QString code : {"001", "002"}) {
            c.addRow(code, 3, kClientLink, 4000);
            c.exec("INSERT INTO 단말기환경 (단말기코드) VALUES (?)", {code});
            c.exec("INSERT INTO 사용자등록 (단말기코드, 카드번호) VALUES (?, '00000001')", {code});
            c.exec("INSERT INTO 식사코드 (단말기코드, 식사구분) VALUES (?, '중식')", {code});
            c.exec("INSERT INTO 단말기일정 (단말기코드) VALUES (?)", {code});
            c.exec("INSERT INTO 단말기검사 (단말기코드) VALUES (?)", {code});
        }
        // Scripted answers: Ok to the warning, then Yes to the question.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        // The editor shows 002, the list's selected row is 001.
        QCOMPARE(c.reg.deleteTerminal("001", " 본관 "), Outcome::Deleted);
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.asked[0].text, kDeleteWarnText);
        QCOMPARE(c.prompt.asked[0].title, kDeleteWarnTitle);
        // The first prompt is a warning with an Ok button only; the second is the question, which
        // defaults to No.
        QCOMPARE(c.prompt.asked[0].buttons, core::PromptButtons::Ok);
        QCOMPARE(c.prompt.asked[1].text, QString("단말기 정보를 삭제 하시겠습니까?"));
        QCOMPARE(c.prompt.asked[1].title, QString("본관"));
        QCOMPARE(c.prompt.asked[1].defaultAnswer, PromptAnswer::No);
        // Each of the six tables loses 001's row and keeps 002's row.
        for (const QString table : {"단말기정보", "단말기환경", "사용자등록", "식사코드", "단말기일정", "단말기검사"}) {
            QCOMPARE(RegisterCase::rows(table, "001"), 0);
            QCOMPARE(RegisterCase::rows(table, "002"), 1);
        }
    }

    void declinedOrFailedDeleteKeepsEverything()
    {
        RegisterCase c;
        c.addRow("001", 3, kClientLink, linktest::freePort());
        c.exec("INSERT INTO 단말기환경 (단말기코드) VALUES ('001')");
        c.set->FindTermKX1_Socket();
        core::G().gLinkTicks[0] = 7;
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::No);
        // A declined delete returns before the links are closed, so the marker tick survives.
        QCOMPARE(c.reg.deleteTerminal("001", "본관"), Outcome::Declined);
        // Declined: the links were never closed (closing them starts their state afresh).
        QCOMPARE(core::G().gLinkTicks.value(0), 7);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 1);

        // With one of the six tables missing, the delete fails partway and everything is rolled
        // back: the terminal and settings rows remain.
        c.exec("DROP TABLE 식사코드");
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(c.reg.deleteTerminal("001", "본관"), Outcome::Failed);
        QCOMPARE(c.prompt.lastTitle(), QString("삭제오류"));
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기정보"), 1);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기환경"), 1);
        // The links are rebuilt after the failed delete.
        QCOMPARE(core::G().gLanTermFound, QString("OK"));
        // Nothing selected: nothing asked.
        c.prompt.clear();
        // A blank code means that no row is selected: Nothing is returned and nothing is asked.
        QCOMPARE(c.reg.deleteTerminal(" ", "본관"), Outcome::Nothing);
        QVERIFY(c.prompt.asked.isEmpty());
    }

    // --- Workbook and links -------------------------------------------------------------------

    void theListAsAWorkbook()
    {
        RegisterCase c;
        // The recording viewer captures the path that ExportList opens, so the workbook can be
        // read back.
        fixtures::RecordingViewer viewer;
        c.addRow("002", 3, kServerLink, 5002, "10.0.0.2");
        // 001 is added second but appears on sheet row 2 (the first data row), after the header
        // row, so the export follows the list's code order.
        c.addRow("001", 0, kSerialLink, 0);
        c.reg.TermListLoad();
        QVERIFY(!c.reg.ExportList().isEmpty());
        auto book = core::xlsx::readXlsx(viewer.opened.value(0));
        QVERIFY(book);
        const auto& s = book->sheet(1);
        QStringList captions;
        for (int col = 1; col <= 5; ++col)
            captions << s.value(1, col).toString();
        QCOMPARE(captions, (QStringList{"단말기코드", "설 치 장 소", "단말기종류", "통신구분", "비         고"}));
        QCOMPARE(s.value(2, 1).toString(), QString("001"));
        QCOMPARE(s.value(2, 4).toString(), QString("RS-232C"));
        // The remark column shows "COM Port : n" for serial terminals and "address (port)" for
        // networked ones.
        QCOMPARE(s.value(2, 5).toString(), QString("COM Port : 1"));
        QCOMPARE(s.value(3, 3).toString(), QString("VORAN KX1"));
        QCOMPARE(s.value(3, 5).toString(), QString("10.0.0.2 (5002)"));
        // Excel header codes: &"font" selects the font, &20 sets the size and &B sets bold.
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B단말기관리"));
    }

    void aSavedClientTerminalGetsALiveLinkAndItsLamp()
    {
        RegisterCase c;
        termsim::SimulatedTerminal sim;
        // Port 0 lets the system choose a free port, which the entry then uses as its TCP port.
        QVERIFY(sim.listen(QHostAddress::LocalHost, 0));
        TermEntry e = RegisterCase::entry("001", "본관", kClientLink, QString::number(sim.listenPort()));
        c.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(c.reg.save(e).outcome, Outcome::Inserted);
        // Saving a Client terminal rebuilds the links; the link connects to the simulated terminal
        // and the dashboard lamp lights within ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(c.dash.lampOn("001"), 10000);
        QVERIFY(c.set->isConnected("001"));
    }
};

// QTEST_MAIN builds main() around the test object; the application object it creates is what the
// register's links and prompts need.
QTEST_MAIN(TstTermRegister)
#include "tst_termregister.moc"
