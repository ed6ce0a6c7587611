// The terminal settings page, the door schedule and the relay schedule without their windows:
// the list captions, one terminal's row read over the defaults, the save read back, the job
// hand-over; the door schedule's time checks, repeats, list and delete; the relay schedule's
// list, save and refusals of a row that is gone.
#include "core/Cp949.h"
#include "core/Text.h"
#include "terminals/DoorScheduleEditor.h"
#include "terminals/RelaySchedule.h"
#include "terminals/TermSettingsPage.h"
#include "SetPagesDb.h"

#include <QTest>

using namespace terminals;
using core::PromptAnswer;
using core::PromptButtons;
using core::PromptIcon;
using setpages::SetPagesDb;

namespace {

// Twenty columns in a fixed order; saveReadBack splits the joined row by "|" and reads index 6 as
// the menu names, 7 as the mode times and 8 onward as the twelve remaining settings.
const char* kStoredRowSql =
    "Select 기기번호, 회사코드, 카드읽기, 관리자1, 관리자2, 현설정모드, 메뉴이름, 메뉴시각, 메뉴사용, 출입신호, 카드읽기방식, "
    "카드읽기속도, 접점1방식, 접점1시간, 접점2방식, 접점2시간, 방범키패드, 키패드번호, 신호처리시간, 예약1 "
    "From 단말기환경 Where 단말기코드 = ?";

// One terminal's stored settings row, its fields joined by "|"; an empty string when the code has
// no row.
QString storedRow(const QString& code) { return SetPagesDb::row(kStoredRowSql, {code}); }

// Terminal T0001 "본관" with the register's default settings row.
void oneTerminal()
{
    // QVERIFY inside this void helper returns only from the helper; the calling test records the
    // failure but runs on.
    QVERIFY(SetPagesDb::terminal("T0001", "본관"));
    QVERIFY(SetPagesDb::settingsRow("T0001"));
}

// Every DoorSchedule row as "code|Holiday|OpenTime|CloseTime", sorted by code then open time and
// joined by ";", so an empty table gives an empty string.
QString doorRows() { return fixtures::rows(core::mainConn(), "Select 단말기코드, Holiday, OpenTime, CloseTime From DoorSchedule "
                                                            "Order By 단말기코드, OpenTime").join(";"); }

} // namespace

class TstSetPages : public QObject {
    Q_OBJECT
private slots:
    // --- The settings page's list and one terminal -----------------------------------------------

    void listCaptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("link");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("tcpPort");
        QTest::addColumn<int>("use");
        QTest::addColumn<QStringList>("captions");
        // The kind picks the model caption (0, 4 and 1 give the S, F and E models), the link type
        // the connection caption with the IP trimmed, and the use value the third caption.
        QTest::newRow("TCP client") << 0 << 1 << 1 << " 192.168.0.10 " << 5001 << 2
                                    << QStringList{"TRM-2700S", "TCP/IP  192.168.0.10  5001", "출근전용"};
        QTest::newRow("serial, kind 4") << 4 << 0 << 3 << "" << 0 << 1
                                        << QStringList{"TRM-2700F", "RS-232C   Com Port 3", "출퇴근용"};
        QTest::newRow("server") << 1 << 2 << 1 << "10.0.0.5" << 7000 << 0
                                << QStringList{"TRM-2700E", "Server  10.0.0.5  7000", "식수전용"};
    }
    void listCaptions()
    {
        QFETCH(int, kind);
        QFETCH(int, link);
        QFETCH(int, comPort);
        QFETCH(QString, ip);
        QFETCH(int, tcpPort);
        QFETCH(int, use);
        QFETCH(QStringList, captions);
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0001", "본관", kind, link, comPort, ip, tcpPort, use));
        QVERIFY(SetPagesDb::settingsRow("T0001"));
        // A terminal without a settings row is not listed.
        QVERIFY(SetPagesDb::terminal("T0002", "별관"));
        // Each listed row holds code and place, then the three captions; T0002 has no settings
        // row, so only T0001 appears.
        const QList<QStringList> rows = TermSettingsPage::TermListView();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 2), (QStringList{"T0001", "본관"}));
        QCOMPARE(rows[0].mid(2), captions);
    }

    void noSettingsRowGivesTheDefaults()
    {
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(TermSettingsPage::TermListView().isEmpty());
        // Any code without a settings row, here "A", reads as the defaults: admin cards FFFFFFFF,
        // company and device 1, all twenty mode times 00:00, both relay times 3 and keypad id 1.
        const TermCfgValues v = TermSettingsPage::TermCfgView("A");
        QCOMPARE(v.mCard[0], QString("FFFFFFFF"));
        QCOMPARE(v.mCard[1], QString("FFFFFFFF"));
        QCOMPARE(v.compCode, 1);
        QCOMPARE(v.deviceId, 1);
        QCOMPARE(v.currMode, 0);
        QCOMPARE(v.menu, (QStringList{"출입통제", "출근모드", "퇴근모드", "외출모드", "외출복귀", "기타모드", "확장모드", "확장모드",
                                      "확장모드", "확장모드"}));
        QCOMPARE(v.times, QStringList(20, "00:00"));
        QCOMPARE(v.r1Type, 0);
        QCOMPARE(v.r1Time, 3);
        QCOMPARE(v.r2Time, 3);
        QCOMPARE(v.alarm, 0);
        QCOMPARE(v.prxKpId, 1);
        QCOMPARE(v.delay, 0);
        QCOMPARE(v.cardFng, 0);
        QCOMPARE(v.nand, 0);
    }

    void reserveColumn_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("cardFng");
        QTest::addColumn<int>("nand");
        // The card/fingerprint flag is read from the second character of 예약1 and the NAND flag
        // from the fourth; a NULL column leaves both at 0.
        QTest::newRow("0100") << QVariant("0100") << 1 << 0;
        QTest::newRow("0001") << QVariant("0001") << 0 << 1;
        // "1" reads as "10000": no entry 10, so the default entry 0.
        QTest::newRow("1") << QVariant("1") << 0 << 0;
        QTest::newRow("Null") << QVariant() << 0 << 0;
    }
    void reserveColumn()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, cardFng);
        QFETCH(int, nand);
        SetPagesDb db;
        oneTerminal();
        // 예약1 is written straight into the row the register made, without going through
        // TermCfgSave.
        QVERIFY(SetPagesDb::setColumn("T0001", "예약1", stored));
        const TermCfgValues v = TermSettingsPage::TermCfgView("T0001");
        QCOMPARE(v.cardFng, cardFng);
        QCOMPARE(v.nand, nand);
    }

    void storedModeAndRelayChooseTheirEntries()
    {
        SetPagesDb db;
        oneTerminal();
        // Mode 7 selects the entry built from the eighth stored menu name, shown as "7:" followed
        // by the name.
        QVERIFY(SetPagesDb::setColumn("T0001", "현설정모드", 7));
        QVERIFY(SetPagesDb::setColumn("T0001", "접점1방식", 9));
        QVERIFY(SetPagesDb::setColumn("T0001", "접점2방식", 2));
        QVERIFY(SetPagesDb::setColumn("T0001", "메뉴이름", TermSettingsPage::menuNamesText(
                                                           {"가", "나", "다", "라", "마", "바", "사", "야간근무", "자", "차"})));
        const TermCfgValues v = TermSettingsPage::TermCfgView("T0001");
        QCOMPARE(v.modeEntries().value(v.currMode), QString("7:야간근무"));
        // Stored relay code 9 reads as the index of the entry labelled 5, while code 2 reads as
        // the entry labelled 2.
        QCOMPARE(relayTypeEntries().value(v.r1Type), QString("5:타이머"));
        QCOMPARE(relayTypeEntries().value(v.r2Type), QString("2:미등록카드"));
    }

    // The menu names column holds ten names of ten bytes each, counted in the ANSI encoding rather
    // than in characters.
    void modeNamesAreTenFieldsOfTenBytes()
    {
        SetPagesDb db;
        oneTerminal();
        // Five syllables fill the first 10 bytes; the second name starts at byte 11.
        QVERIFY(SetPagesDb::setColumn("T0001", "메뉴이름", QString("출입통제용") + "출근      " + QString(80, ' ')));
        const TermCfgValues v = TermSettingsPage::TermCfgView("T0001");
        QCOMPARE(v.menu[0], QString("출입통제용"));
        QCOMPARE(v.menu[1], QString("출근      "));
        // modeEntries trims the padded name, so the entry shows "1:출근" while menu[1] keeps its six
        // spaces.
        QCOMPARE(v.modeEntries()[1], QString("1:출근"));
    }

    void modeTimes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");
        QStringList full;
        QString text;
        for (int k = 0; k < 20; ++k) {
            // Entry k is "HH:MM" with hour k and minute 2k, e.g. entry 3 is "03:06"; the twenty
            // entries run together into a 100-character text.
            full << QString("%1:%2").arg(k, 2, 10, QChar('0')).arg(k * 2, 2, 10, QChar('0'));
            text += full.last();
        }
        QStringList cut = full.mid(0, 7);
        while (cut.size() < 20)
            cut << "00:00";
        QStringList bad = full;
        bad[3] = "00:00";
        QTest::newRow("whole") << text << full;
        // 37 characters hold seven whole fields (35 characters) and two stray ones; the partial
        // eighth field is dropped and the rest default to 00:00.
        QTest::newRow("37 characters") << text.left(37) << cut;
        // Characters 15 to 19 are the fourth field; "99:99" there is not a valid time and shows as
        // 00:00 while the other fields stay.
        QTest::newRow("99:99") << text.left(15) + "99:99" + text.mid(20) << bad;
    }
    void modeTimes()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        SetPagesDb db;
        oneTerminal();
        QVERIFY(SetPagesDb::setColumn("T0001", "메뉴시각", stored));
        QCOMPARE(TermSettingsPage::TermCfgView("T0001").times, shown);
    }

    void nullColumnsShowTheirDefaults()
    {
        SetPagesDb db;
        oneTerminal();
        // Each of these columns set to NULL reads back as the default a new TermCfgValues holds.
        for (const char* column : {"관리자1", "회사코드", "기기번호", "현설정모드", "접점1시간", "메뉴이름"})
            QVERIFY(SetPagesDb::setColumn("T0001", column, QVariant()));
        const TermCfgValues v = TermSettingsPage::TermCfgView("T0001");
        const TermCfgValues defaults;
        QCOMPARE(v.mCard[0], defaults.mCard[0]);
        QCOMPARE(v.compCode, 1);
        QCOMPARE(v.deviceId, 1);
        QCOMPARE(v.currMode, 0);
        QCOMPARE(v.r1Time, 3);
        QCOMPARE(v.menu, defaults.menu);
    }

    // --- Saving -----------------------------------------------------------------------------------

    void saveReadBack()
    {
        SetPagesDb db;
        oneTerminal();
        TermCfgValues v;
        // Spaces around the card text are trimmed before padding, so " 12AB " is stored as
        // "000012AB".
        v.mCard[0] = " 12AB ";
        v.mCard[1] = "0123456789";
        v.compCode = 1234;
        v.deviceId = 17;
        v.currMode = 4;
        v.sig = 1;
        v.readType = 1;
        v.readTime = 2;
        v.cardRead = 1;
        v.r1Type = 5;
        v.r1Time = 99;
        v.r2Type = 1;
        v.r2Time = 0;
        v.sch = 1;
        v.menu[0] = "출근모";
        v.menu[1] = "가나다라마바사";
        v.menu[2] = "O'Neil";
        v.times[0] = "07:30";
        v.times[1] = QString(); // a cleared box
        v.times[19] = "23:59";
        v.alarm = 2;
        v.prxKpId = 2;
        v.delay = 9;
        v.cardFng = 1;
        v.nand = 1;
        // The save asks once, a Yes/No question titled "code/place" with No as the default, and
        // writes only after Yes.
        db.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(TermSettingsPage::TermCfgSave("T0001", "본관", v), TermSettingsPage::Outcome::Saved);

        QCOMPARE(db.prompt.asked.size(), 1);
        const core::PromptRequest& q = db.prompt.asked[0];
        QCOMPARE(q.text, QString("단말기환경 정보를 변경하시겠습니까?"));
        QCOMPARE(q.title, QString("T0001/본관"));
        QCOMPARE(q.icon, PromptIcon::Question);
        QCOMPARE(q.buttons, PromptButtons::YesNo);
        QCOMPARE(q.defaultAnswer, PromptAnswer::No);

        const QStringList s = storedRow("T0001").split('|');
        // Admin cards are stored as eight characters: short text left-padded with zeros, longer
        // text cut to its last eight, so "0123456789" becomes "23456789".
        QCOMPARE(s.mid(0, 6), (QStringList{"17", "1234", "1", "000012AB", "23456789", "4"}));
        const QString names = s[6];
        QCOMPARE(core::MidAnsi(names, 1, 10), QString("출근모    "));
        // Names are cut or padded to ten bytes: "가나다라마바사" (14 bytes) keeps its first five
        // syllables, and the untouched tenth name keeps its default padded with two spaces.
        QCOMPARE(core::MidAnsi(names, 11, 10), QString("가나다라마"));
        QCOMPARE(core::MidAnsi(names, 21, 10), QString("O'Neil    ")); // a quote stored as typed
        QCOMPARE(core::MidAnsi(names, 91, 10), QString("확장모드  "));
        QCOMPARE(core::ansiLength(names), 100);
        const QString times = s[7];
        QCOMPARE(times.size(), 100);
        QCOMPARE(times.left(10), QString("07:3000:00"));
        QCOMPARE(times.right(5), QString("23:59"));
        // The values follow the column order from 메뉴사용 to 예약1: relay 1 as 5 and 99, relay 2 as 1
        // and 0, 신호처리시간 as 9, and 예약1 "0101" from cardFng 1 and nand 1.
        QCOMPARE(s.mid(8), (QStringList{"1", "1", "1", "2", "5", "99", "1", "0", "2", "2", "9", "0101"}));

        // Read back, the page shows what was saved.
        const TermCfgValues back = TermSettingsPage::TermCfgView("T0001");
        QCOMPARE(back.menu[0].trimmed(), QString("출근모"));
        // The cleared box reads back as 00:00, the same as a time never set.
        QCOMPARE(back.times[1], QString("00:00"));
        QCOMPARE(back.cardFng, 1);
        QCOMPARE(back.nand, 1);
        QCOMPARE(back.readTime, 2);
        QCOMPARE(back.alarm, 2);
    }

    void adminCardText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short") << "12AB" << "000012AB";
        QTest::newRow("ten characters") << "0123456789" << "23456789";
        // A blank box is trimmed to nothing and padded to eight zeros; a quote is kept as an
        // ordinary character.
        QTest::newRow("blank") << " " << "00000000";
        QTest::newRow("quote") << "AB'C" << "0000AB'C";
    }
    void adminCardText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        SetPagesDb db;
        oneTerminal();
        TermCfgValues v;
        v.mCard[0] = typed;
        db.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(TermSettingsPage::TermCfgSave("T0001", "본관", v), TermSettingsPage::Outcome::Saved);
        QCOMPARE(SetPagesDb::row("Select 관리자1 From 단말기환경 Where 단말기코드 = 'T0001'"), stored);
    }

    void saveAnsweredNoOrWithoutTerminalWritesNothing()
    {
        SetPagesDb db;
        oneTerminal();
        const QString before = storedRow("T0001");
        TermCfgValues v;
        v.mCard[0] = "1234";
        v.deviceId = 9;
        db.prompt.answer(PromptAnswer::No);
        // Answered No, TermCfgSave returns Declined and the stored row stays exactly as before.
        QCOMPARE(TermSettingsPage::TermCfgSave("T0001", "본관", v), TermSettingsPage::Outcome::Declined);
        QCOMPARE(storedRow("T0001"), before);
        // No terminal current: nothing asked, nothing written.
        db.prompt.clear();
        // An empty code returns NoRow before any question is asked.
        QCOMPARE(TermSettingsPage::TermCfgSave(QString(), QString(), v), TermSettingsPage::Outcome::NoRow);
        QVERIFY(db.prompt.asked.isEmpty());
        QCOMPARE(storedRow("T0001"), before);
    }

    void jobsOfTheButtons()
    {
        // Only buttons 2 to 6 hand over a job name; 0, 1 and 7 give none.
        QCOMPARE(TermSettingsPage::jobOfButton(0), QString());
        QCOMPARE(TermSettingsPage::jobOfButton(1), QString());
        QCOMPARE(TermSettingsPage::jobOfButton(2), QString("CfgWrite"));
        QCOMPARE(TermSettingsPage::jobOfButton(3), QString("CfgRead"));
        QCOMPARE(TermSettingsPage::jobOfButton(4), QString("PGMode"));
        QCOMPARE(TermSettingsPage::jobOfButton(5), QString("TimeSet"));
        QCOMPARE(TermSettingsPage::jobOfButton(6), QString("TimeRead"));
        QCOMPARE(TermSettingsPage::jobOfButton(7), QString());
        SetPagesDb db;
        // No terminal current: nothing handed over.
        QVERIFY(!TermSettingsPage::startJob(2, QString()));
        QCOMPARE(core::G().gCommJob, QString());
        QCOMPARE(core::G().gCommTermCode, QString());
    }

    // --- Door schedule ------------------------------------------------------------------------------

    void doorTerminalChoice()
    {
        // Terminals are offered sorted by code, each as the code padded to five characters, " : "
        // and the trimmed place, so "B2" becomes "B2    : 후문".
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("B2", " 후문 "));
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        const QStringList entries = DoorScheduleEditor::DoorTermCombo();
        QCOMPARE(entries, (QStringList{"A0001 : 정문", "B2    : 후문"}));
        // codeOfEntry takes the code back out without its padding; entryOfCode gives the entry's
        // position, or -1 when no entry has that code.
        QCOMPARE(DoorScheduleEditor::codeOfEntry(entries[1]), QString("B2"));
        QCOMPARE(DoorScheduleEditor::entryOfCode(entries, "B2"), 1);
        QCOMPARE(DoorScheduleEditor::entryOfCode(entries, "Z9"), -1);
    }

    void doorBadTimesAreRefused_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        // Open or close at 00:00:00, a close before the open, and a blank open box are all
        // refused.
        QTest::newRow("open at midnight") << "00:00:00" << "10:00:00";
        QTest::newRow("close at midnight") << "09:00:00" << "00:00:00";
        QTest::newRow("across midnight") << "23:00:00" << "01:00:00";
        QTest::newRow("empty open box") << " " << "10:00:00";
    }
    void doorBadTimesAreRefused()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        QCOMPARE(DoorScheduleEditor::DoorScheduleAdd("A0001 : 정문", open, close, false),
                 DoorScheduleEditor::Outcome::BadTimes);
        // A refusal shows one Critical prompt and writes no DoorSchedule row.
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), QString("시간설정을 확인후 다시 작업을 수행하십시오."));
        QCOMPARE(db.prompt.lastTitle(), QString("Open/Close 시간 확인"));
        QCOMPARE(db.prompt.asked[0].icon, PromptIcon::Critical);
        QCOMPARE(doorRows(), QString());
    }

    void doorAddAndRepeats()
    {
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        const QString entry = "A0001 : 정문";
        // Open equal to close is a window of its own.
        db.prompt.answer(PromptAnswer::Yes);
        QStringList cells;
        // The holiday flag true is stored as 1; on success the list cells come back as code,
        // place, open, close and holiday flag.
        QCOMPARE(DoorScheduleEditor::DoorScheduleAdd(entry, "09:00:00", "09:00:00", true, &cells),
                 DoorScheduleEditor::Outcome::Added);
        QCOMPARE(db.prompt.lastText(), QString("단말기 스케쥴정보를 등록 하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), entry);
        QCOMPARE(db.prompt.asked.last().defaultAnswer, PromptAnswer::No);
        QCOMPARE(cells, (QStringList{"A0001", "정문", "09:00:00", "09:00:00", "1"}));

        // The same terminal and open time again.
        db.prompt.clear();
        // A second window with the same code and open time is refused whatever its close time,
        // with a single prompt and no row written.
        QCOMPARE(DoorScheduleEditor::DoorScheduleAdd(entry, "09:00:00", "18:00:00", false),
                 DoorScheduleEditor::Outcome::Repeated);
        QCOMPARE(db.prompt.asked.size(), 1);
        QCOMPARE(db.prompt.lastText(), QString("이미 등록된 시간입니다. 삭제후 다시 등록하십시오."));
        QCOMPARE(db.prompt.lastTitle(), QString("Open 시간 확인"));

        // Another open time that overlaps; then one answered No.
        db.prompt.answer(PromptAnswer::Yes);
        // An open time without seconds is stored as "08:00:00"; this window overlaps the 09:00 one
        // yet is accepted, since only an equal open time counts as a repeat.
        QCOMPARE(DoorScheduleEditor::DoorScheduleAdd(entry, "08:00", "10:00:00", false),
                 DoorScheduleEditor::Outcome::Added);
        db.prompt.answer(PromptAnswer::No);
        // Answered No, nothing is written, as the final rows show.
        QCOMPARE(DoorScheduleEditor::DoorScheduleAdd(entry, "12:00:00", "13:00:00", false),
                 DoorScheduleEditor::Outcome::Declined);
        QCOMPARE(doorRows(), QString("A0001|0|08:00:00|10:00:00;A0001|1|09:00:00|09:00:00"));
    }

    void doorListAndDelete()
    {
        SetPagesDb db("0", "00544");
        QVERIFY(SetPagesDb::terminal("A0001", "정문"));
        for (const QVariantList& r : {QVariantList{"A0001", 0, "10:00:00", "11:00:00"}, QVariantList{"A0001", 1, "07:00:00", "08:00:00"},
                                      QVariantList{"Z0009", 0, "06:00:00", "07:00:00"}})
            QVERIFY(fixtures::run("Insert Into DoorSchedule (단말기코드, Holiday, OpenTime, CloseTime) Values (?, ?, ?, ?)", r));
        // The list is sorted by code and then open time, with each row's holiday flag as its last
        // cell.
        const QList<QStringList> rows = DoorScheduleEditor::DoorScheduleList();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"A0001", "정문", "07:00:00", "08:00:00", "1"}));
        QCOMPARE(rows[1], (QStringList{"A0001", "정문", "10:00:00", "11:00:00", "0"}));
        // A terminal deleted from the register since: an empty place.
        QCOMPARE(rows[2], (QStringList{"Z0009", "", "06:00:00", "07:00:00", "0"}));

        db.prompt.answer(PromptAnswer::No);
        // deleteWindow picks the row by code and open time, asks with the entry text as title, and
        // on No returns Declined and keeps the row.
        QCOMPARE(DoorScheduleEditor::deleteWindow("A0001", "07:00:00", "A0001 : 정문"), DoorScheduleEditor::Outcome::Declined);
        QCOMPARE(db.prompt.lastText(), QString("단말기 스케쥴정보를 삭제 하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), QString("A0001 : 정문"));
        db.prompt.answer(PromptAnswer::Yes);
        QCOMPARE(DoorScheduleEditor::deleteWindow("A0001", "07:00:00", "A0001 : 정문"), DoorScheduleEditor::Outcome::Deleted);
        // Only A0001's 07:00:00 window is gone; the other rows stay.
        QCOMPARE(doorRows(), QString("A0001|0|10:00:00|11:00:00;Z0009|0|06:00:00|07:00:00"));
    }

    // --- Relay schedule ---------------------------------------------------------------------------

    void relayList()
    {
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0002", "별관"));
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(SetPagesDb::terminal("T0003", "창고"));
        // Only terminals with a 단말기일정 row are listed, sorted by code even though T0002 was added
        // first.
        QVERIFY(SetPagesDb::scheduleRow("T0001")); // made with its code alone
        QVERIFY(fixtures::run("Insert Into 단말기일정 (단말기코드, RY1Open, RY1Close, RY2Open, RY2Close) "
                              "Values ('T0002', '07:00:00', '19:00:00', ' ', '18:00:00')"));
        const QList<QStringList> rows = RelaySchedule::ListRelaySchedules();
        QCOMPARE(rows.size(), 2); // T0003 has no row
        // A row made from the code alone shows 00:00:00 for all four times, and a blank stored
        // time also shows as 00:00:00.
        QCOMPARE(rows[0], (QStringList{"T0001", "본관", "00:00:00 - 00:00:00", "00:00:00 - 00:00:00"}));
        QCOMPARE(rows[1], (QStringList{"T0002", "별관", "07:00:00 - 19:00:00", "00:00:00 - 18:00:00"}));
        // timesOfRow splits the two "open - close" cells back into the four times.
        const RelayTimes t = RelaySchedule::timesOfRow(rows[1]);
        QCOMPARE(QStringList(std::begin(t.t), std::end(t.t)), (QStringList{"07:00:00", "19:00:00", "00:00:00", "18:00:00"}));
    }

    void relaySave_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("day") << QStringList{"07:00:00", "19:00:00", "08:00:00", "18:00:00"}
                             << "07:00:00|19:00:00|08:00:00|18:00:00";
        // An open after the close is stored as typed, unlike the door schedule, and a blank box is
        // stored as 00:00:00.
        QTest::newRow("open after close") << QStringList{"20:00:00", "06:00:00", "08:00:00", "18:00:00"}
                                          << "20:00:00|06:00:00|08:00:00|18:00:00";
        QTest::newRow("empty box") << QStringList{" ", "19:00:00", "08:00:00", "18:00:00"}
                                   << "00:00:00|19:00:00|08:00:00|18:00:00";
    }
    void relaySave()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, stored);
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(SetPagesDb::scheduleRow("T0001"));
        // The save works from a list row (code, place, two relay cells) and titles its question
        // with the place alone.
        const QStringList row = RelaySchedule::ListRelaySchedules().value(0);
        RelayTimes t;
        for (int i = 0; i < 4; ++i)
            t.t[i] = boxes[i];
        db.prompt.answer(PromptAnswer::Yes);
        QStringList cells;
        // On success the cells return the list row rebuilt from the stored times.
        QCOMPARE(RelaySchedule::SaveRelaySchedule(row, t, &cells), RelaySchedule::Outcome::Saved);
        QCOMPARE(db.prompt.lastText(), QString("단말기 스케쥴정보를 변경 하시겠습니까?"));
        QCOMPARE(db.prompt.lastTitle(), QString("본관"));
        QCOMPARE(db.prompt.asked.last().defaultAnswer, PromptAnswer::No);
        QCOMPARE(SetPagesDb::row("Select RY1Open, RY1Close, RY2Open, RY2Close From 단말기일정"), stored);
        const QStringList s = stored.split('|');
        QCOMPARE(cells, (QStringList{"T0001", "본관", s[0] + " - " + s[1], s[2] + " - " + s[3]}));
    }

    void relaySaveWritesNothingWithoutOneRow()
    {
        SetPagesDb db;
        QVERIFY(SetPagesDb::terminal("T0001", "본관"));
        QVERIFY(SetPagesDb::scheduleRow("T0001"));
        const QStringList row = RelaySchedule::ListRelaySchedules().value(0);
        RelayTimes t{{"07:00:00", "19:00:00", "08:00:00", "18:00:00"}};
        const QString stored = "Select RY1Open, RY1Close, RY2Open, RY2Close From 단말기일정";
        const QString before = SetPagesDb::row(stored);
        db.prompt.answer(PromptAnswer::No);
        // Answered No, the stored times stay as they were.
        QCOMPARE(RelaySchedule::SaveRelaySchedule(row, t), RelaySchedule::Outcome::Declined);
        QCOMPARE(SetPagesDb::row(stored), before);

        // The row has gone since the list was filled, or there are two: nothing asked or written.
        db.prompt.clear();
        // A second row for T0001 gives two matches and the delete below leaves none; either way
        // NotOne comes back before any question.
        QVERIFY(fixtures::run("Insert Into 단말기일정 (단말기코드) Values ('T0001')"));
        QCOMPARE(RelaySchedule::SaveRelaySchedule(row, t), RelaySchedule::Outcome::NotOne);
        QVERIFY(fixtures::run("Delete From 단말기일정"));
        QCOMPARE(RelaySchedule::SaveRelaySchedule(row, t), RelaySchedule::Outcome::NotOne);
        QVERIFY(db.prompt.asked.isEmpty());
        // No list row current.
        QCOMPARE(RelaySchedule::SaveRelaySchedule({}, t), RelaySchedule::Outcome::NoRow);
        QVERIFY(db.prompt.asked.isEmpty());
    }
};

// As in the connection tests, QTEST_MAIN supplies main and the moc include serves the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TstSetPages)
#include "tst_setpages.moc"
