// The configuration tab's rules over values: the stored row shown on the editable side, the
// comparison that colours the labels, the two stores into 단말기환경, and the running clock.
#include "ConfigData.h"

#include "link/ProtoBridge.h"
#include "link/TermCfgRow.h"
#include "link/proto/AsciiConfigBlock.h"

using namespace users;
using cfgtest::column;
using cfgtest::ConfigCase;

namespace {

// Tests the configuration tab's value rules on a scratch database set up by ConfigCase and read
// back with column. sidesOf rebuilds a terminal's two sides the way a send and a read would leave
// them: the editable side comes from the stored 단말기환경 row, and the read-back side comes from the
// block that row builds. Kind "3" takes the byte-family path, while kinds "0" and "" take the
// ASCII path, as each layout's byteFamily reports. The slots cover showStored conversions, the
// label colours from compareByte and compareAscii, the columns that storeByte and storeAscii
// write, and clockTick.
QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap m;
    // Column names are UTF-8 literals such as "화면", so they are decoded before being used as keys.
    for (const auto& [name, v] : values)
        m.insert(QString::fromUtf8(name), v);
    return m;
}

// Renders the menu check boxes as one character each. For example, ten ticked boxes give
// "1111111111".
QString ticks(const cfg::Side& s)
{
    QString out;
    for (bool on : s.chkMenu)
        out += on ? '1' : '0';
    return out;
}

// An index outside the list gives "-", so a bad combo index fails the comparison visibly instead
// of matching an empty entry.
QString entry(const QStringList& list, int i) { return list.value(i, QStringLiteral("-")); }

// The editable side of a terminal's stored row and the read-back side of the block that row
// builds, as after a send and a read of that block.
struct BothSides {
    // Chosen from the kind; it decides the family and the entry lists used by every later step.
    cfg::Layout layout;
    cfg::Side ed, term;
};
// The layout must be set first because showStored and resetReadBack both read it. The read-back
// side is reset before it is filled. On the byte path the stored row is dereferenced, so the
// terminal must already have a row.
BothSides sidesOf(const QString& code, const QString& kind)
{
    BothSides b;
    b.layout = cfg::layoutFor(kind);
    const auto stored = cfg::readSettingsRow(code);
    cfg::showStored(b.ed, stored, b.layout);
    cfg::resetReadBack(b.term, b.layout);
    if (b.layout.byteFamily()) {
        // The block is built from this terminal's stored row, so an unchanged editable side should
        // compare equal to it.
        const auto block = proto::ByteConfigBlock::build(cfg::byteSettingsRow(*stored));
        cfg::showByteBlock(b.term, proto::decodeByteConfig(block), b.layout);
    } else {
        // The ASCII path reads the terminal's row again and takes the reply its ASCII block would
        // give on a read.
        const auto r = links::ReadTermCfgRow(code);
        cfg::showAsciiReply(b.term, proto::AsciiConfigBlock::build(r.row).readReply(), b.layout);
    }
    return b;
}

// QMap iterates keys in ascending order, so the list comes out sorted and can be compared with a
// literal list.
QList<int> pinkLabels(const QMap<int, QColor>& colours)
{
    QList<int> out;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        if (it.value() == cfg::kDifferent)
            out << it.key();
    return out;
}

using Block = std::array<proto::Byte, proto::ByteConfigBlock::kSize>;

} // namespace

class TstConfigLogic : public QObject {
    Q_OBJECT
private slots:
    // --- The stored row on the editable side ---------------------------------------------------
    void storedByteFamily()
    {
        const cfg::Layout byte = cfg::layoutFor("3");
        cfg::Side s;
        // 메뉴시각 starts with 25:00, which is out of range and is shown as 00:00, while the following
        // 08:30 is kept.
        cfg::showStored(s, row({{"LAN", "0100A8C0901F"}, {"화면", "0000FF03"}, {"접점1방식", 9}, {"방범키패드", 3},
                                {"메뉴시각", "25:0008:30"}, {"소리", "64"}, {"신호처리시간", 4}, {"메모리", "01"},
                                {"예약1", "0000"}, {"시간", "19000200"}}),
                        byte);
        QCOMPARE(s.txtServerIP, QString("192.168.0.1"));
        QCOMPARE(s.txtServerPort, QString("8080"));
        QCOMPARE(ticks(s), QString("1111111111"));
        QVERIFY(!s.chkDHCP);
        // In the byte layout a relay mode of 9 shows as this entry. The ASCII layout maps the same
        // stored 9 to a different entry.
        QCOMPARE(entry(byte.relayEntries, s.cboR1Type), QString("2:미등록카드"));
        QCOMPARE(entry(cfg::controllerEntries(), s.cbo주장치), QString("03:TOBR-840"));
        QCOMPARE(s.DTPTime[0], QTime(0, 0));
        QCOMPARE(s.DTPTime[1], QTime(8, 30));
        QCOMPARE(s.TDBNTxDelayTime, QString("100")); // the volume byte of 소리, not 신호처리시간
        QCOMPARE(s.optNAND, 1);                       // byte 0 of 메모리, not 예약1
        QCOMPARE(s.txt시간보정, QString("-5"));
        QCOMPARE(entry(cfg::timePositionEntries(), s.cbo시간위치), QString("2:아래"));

        // A second call reuses the same Side with a smaller row. A stored 방범키패드 of 13 lands on
        // combo index 12.
        cfg::showStored(s, row({{"화면", "00000102"}, {"방범키패드", 13}, {"LAN", QString(48, '0')}}), byte);
        QCOMPARE(ticks(s), QString("1000000001"));
        QCOMPARE(s.cbo주장치, 12);
        QCOMPARE(s.txtIP[2], QString("0.0.0.0"));
        QCOMPARE(s.txtServerPort, QString("0"));
        QVERIFY(!s.chkDHCP);
    }

    void storedAsciiFamily()
    {
        const cfg::Layout ascii = cfg::layoutFor("0");
        cfg::Side s;
        s.txtMenu[0] = QStringLiteral("이전");
        // In the ASCII family, 신호처리시간 is shown as it is, and 예약1 "0101" sets both optNAND and
        // cboCardFNG to 1.
        cfg::showStored(s, row({{"접점1방식", 9}, {"신호처리시간", 4}, {"예약1", "0101"}, {"현설정모드", 2}}), ascii);
        QCOMPARE(entry(ascii.relayEntries, s.cboR1Type), QString("5:타이머"));
        QCOMPARE(s.TDBNTxDelayTime, QString("4"));
        QCOMPARE(s.optNAND, 1);
        QCOMPARE(s.cboCardFNG, 1);
        // The current-mode list is built from the menu names. Entry 2 here has no name after its
        // number.
        QCOMPARE(entry(s.txtCurrModeList, s.txtCurrMode), QString("2:"));
        QCOMPARE(s.txtMenu[0], QString("이전")); // no 메뉴이름: the name shown before stays
    }

    // No row: the defaults; a kind 0-2 terminal keeps the names of the terminal shown before.
    void noRowShowsTheDefaults()
    {
        // With no row, the byte family shows fixed defaults: DHCP on, 100 for the delay field,
        // numbered mode names and FFFFFFFF as the first administrator card.
        cfg::Side byte;
        cfg::showStored(byte, std::nullopt, cfg::layoutFor("4"));
        QVERIFY(byte.chkDHCP);
        QCOMPARE(byte.TDBNTxDelayTime, QString("100"));
        QCOMPARE(byte.txtMenu[5], QString("모드5"));
        QCOMPARE(byte.txtMCard[0], QString("FFFFFFFF"));

        cfg::Side ascii;
        ascii.txtMenu[1] = QStringLiteral("출근");
        // An empty kind yields the ASCII layout. The name set just above survives and appears in
        // the mode list as "1:출근".
        cfg::showStored(ascii, std::nullopt, cfg::layoutFor(""));
        QCOMPARE(ascii.txtCurrModeList.value(1), QString("1:출근"));
        QCOMPARE(ascii.TDBNTxDelayTime, QString("0"));
    }

    // --- Comparison --------------------------------------------------------------------------
    void sameSettingsAreGrey_data()
    {
        // One byte-family kind and one ASCII kind run the same check.
        QTest::addColumn<QString>("kind");
        QTest::newRow("KX1") << "3";
        QTest::newRow("TRM") << "0";
    }
    void sameSettingsAreGrey()
    {
        QFETCH(QString, kind);
        // fillRow only updates an existing row, so it must follow addTerminal.
        ConfigCase c;
        c.addTerminal("T0001", kind.toInt(), 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        const BothSides b = sidesOf("T0001", kind);
        const auto colours = b.layout.byteFamily() ? cfg::compareByte(b.ed, b.term, b.layout)
                                                   : cfg::compareAscii(b.ed, b.term, b.layout);
        QCOMPARE(pinkLabels(colours), QList<int>());
        // Labels that match use kSame, except the advert box, which has its own kAdvertSame
        // colour.
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            QCOMPARE(it.value(), it.key() == cfg::kAdvertBox ? cfg::kAdvertSame : cfg::kSame);
        // The advert box appears in the colour map only for the byte family.
        QCOMPARE(colours.contains(cfg::kAdvertBox), b.layout.byteFamily());
    }

    // One setting changed on the editable side colours exactly its label.
    void oneChangeColoursItsLabel_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("label");
        // Each row pairs a setting with the single label expected to turn kDifferent. Some
        // settings share a label: dhcp and ip1 both colour 15, and r2Type and emptyR2Time both
        // colour 18.
        const QList<QPair<const char*, int>> rows{
            {"txtMCard1", 37},  {"txtCompCode", 11}, {"txtDeviceID", 12}, {"volume", 31},   {"backLight", 13},
            {"serverPort", 14}, {"ip1", 15},         {"dhcp", 15},        {"r1Time", 17},   {"r2Type", 18},
            {"correction", 78}, {"nand", 39},        {"modeTime", 19},    {"menu3", 24},    {"chkMenu9", 30},
            {"advert1", 73},    {"advertBox", cfg::kAdvertBox}, {"controller", 20}, {"emptyR2Time", 18}};
        for (const auto& [name, label] : rows)
            QTest::newRow(name) << name << label;
    }
    void oneChangeColoursItsLabel()
    {
        QFETCH(QString, setting);
        QFETCH(int, label);
        ConfigCase c;
        c.addTerminal("T0001", 3, 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        // Both sides are rebuilt from a freshly filled row, so the single edit below is the only
        // difference.
        BothSides b = sidesOf("T0001", "3");
        cfg::Side& e = b.ed;
        if (setting == "txtMCard1") e.txtMCard[1] = "12345679";
        if (setting == "txtCompCode") e.txtCompCode = "2";
        if (setting == "txtDeviceID") e.txtDeviceID = "2";
        if (setting == "volume") e.TDBNTxDelayTime = "81";
        if (setting == "backLight") e.txtBackLight = "9";
        if (setting == "serverPort") e.txtServerPort = "81";
        if (setting == "ip1") e.txtIP[1] = "255.255.0.0";
        if (setting == "dhcp") e.chkDHCP = !e.chkDHCP;
        if (setting == "r1Time") e.txtR1Time = "4";
        if (setting == "r2Type") e.cboR2Type = 0;
        if (setting == "correction") e.txt시간보정 = "1";
        if (setting == "nand") e.optNAND = 0;
        if (setting == "modeTime") e.txtModeTime = "6";
        if (setting == "menu3") e.DTPTime[7] = QTime(12, 0);
        if (setting == "chkMenu9") e.chkMenu[9] = !e.chkMenu[9];
        if (setting == "advert1") e.txt광고[1] = "9";
        if (setting == "advertBox") e.chk광고 = !e.chk광고;
        if (setting == "controller") e.cbo주장치 = 2;
        if (setting == "emptyR2Time") e.txtR2Time.clear();
        // Exactly one label may differ, which also catches an edit that colours extra labels.
        QCOMPARE(pinkLabels(cfg::compareByte(b.ed, b.term, b.layout)), QList<int>{label});
    }

    // Administrator cards compare as texts (letter case counts); names without trailing blanks.
    void asciiTextsCompareExactly()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        c.exec("UPDATE 단말기환경 SET 관리자1 = 'ab12cd34' WHERE 단말기코드 = 'T0001'");
        BothSides b = sidesOf("T0001", "0");
        // The stored lower-case card comes back upper-cased on the read-back side, while the
        // editable side keeps the stored text. That mismatch colours label 36.
        QCOMPARE(b.term.txtMCard[0], QString("AB12CD34"));
        QCOMPARE(pinkLabels(cfg::compareAscii(b.ed, b.term, b.layout)), QList<int>{36});
        b.ed.txtMCard[0] = "AB12CD34";
        b.ed.txtMenu[2] = QStringLiteral("퇴근   ");
        // After the card is made equal and the padded name is ignored, clearing txtPRXkpID leaves
        // label 20 as the only difference.
        b.ed.txtPRXkpID.clear();
        QCOMPARE(pinkLabels(cfg::compareAscii(b.ed, b.term, b.layout)), QList<int>{20});
        // No option of 카드다시읽기 chosen: its label keeps its colour.
        b.ed.optReadTime = -1;
        QVERIFY(!cfg::compareAscii(b.ed, b.term, b.layout).contains(16));
    }

    // --- Stores ------------------------------------------------------------------------------------
    void byteStoreGoldenRow()
    {
        ConfigCase c;
        c.addTerminal("T0001", 3, 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        const cfg::Layout layout = cfg::layoutFor("3");
        cfg::Side e;
        cfg::showStored(e, cfg::readSettingsRow("T0001"), layout);
        // These edits each test one conversion checked below: a short card, an over-long card, a
        // name with a quote, a time with seconds, and only the first and last menu boxes ticked.
        e.txt시간보정 = "-5";
        e.txtServerIP = "192.168.0.10";
        e.txtServerPort = "80";
        e.txtMenu[0] = QStringLiteral("입구");
        e.txtMenu[1] = QStringLiteral("a'b");
        e.txtMCard[0] = "12AB";
        e.txtMCard[1] = "123456789A";
        e.chkMenu.fill(false);
        e.chkMenu[0] = e.chkMenu[9] = true;
        e.DTPTime[3] = QTime(7, 5, 59);
        // The block starts zeroed. Bytes 44-47 reappear as the start of 메뉴조건, and byte 193 becomes
        // 현설정모드.
        Block block{};
        for (int i = 0; i < 4; ++i)
            block[std::size_t(44 + i)] = proto::Byte(0x0A + i);
        block[48] = 0x77; // the fifth pair of a condition is always "00"
        block[193] = 4;
        // "회사A" is 5 bytes in CP949, so with 15 blanks it fills a 20-byte name starting at block
        // offset 4. It comes back in 회사명.
        const QByteArray name = core::toAnsi(QStringLiteral("회사A")) + QByteArray(15, ' ');
        std::copy(name.begin(), name.end(), block.begin() + 4);
        QCOMPARE(int(cfg::storeByte("T0001", e, layout, block).outcome), int(cfg::StoreResult::Outcome::Stored));

        // The -5 correction is written as the "19" that showStored reads back as -5.
        QVERIFY(column("T0001", "시간").toString().startsWith("19"));
        QVERIFY(column("T0001", "LAN").toString().startsWith("0A00A8C05000"));
        QVERIFY(column("T0001", "메뉴조건").toString().startsWith("0A0B0C0D00"));
        // Each menu name takes 10 CP949 bytes, padded with blanks. The quote in a'b is stored as
        // it is, followed by 7 blanks.
        QCOMPARE(core::toAnsi(column("T0001", "메뉴이름").toString()).left(20),
                 QByteArray::fromHex("C0D4B1B8") + QByteArray(6, ' ') + QByteArray("a'b") + QByteArray(7, ' '));
        // A short card is left-padded with zeros to 8 characters, while "123456789A" keeps only
        // its last 8 characters, "3456789A".
        QCOMPARE(column("T0001", "관리자1").toString(), QString("000012AB"));
        QCOMPARE(column("T0001", "관리자2").toString(), QString("3456789A"));
        QCOMPARE(column("T0001", "화면").toString().mid(4, 4), QString("0102"));
        // fillRow stores 10 characters per pair of menu times, so DTPTime[3] is the second time of
        // the second pair, at offset 10 + 5 = 15. Its seconds are dropped, not rounded.
        QCOMPARE(column("T0001", "메뉴시각").toString().mid(15, 5), QString("07:05"));
        QCOMPARE(column("T0001", "현설정모드").toInt(), 4);
        QCOMPARE(column("T0001", "회사명").toString(), QStringLiteral("회사A") + QString(15, ' '));
    }

    // Without this terminal's block the columns and pairs the block would give keep their values.
    void byteStoreWithoutBlockKeepsTheBlockParts()
    {
        ConfigCase c;
        c.addTerminal("T0001", 3, 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        c.exec("UPDATE 단말기환경 SET 메모리 = '00ABCDEF', 지문 = '11223344', 현설정모드 = 7 WHERE 단말기코드 = 'T0001'");
        const QVariant before = column("T0001", "회사명");
        const cfg::Layout layout = cfg::layoutFor("3");
        cfg::Side e;
        cfg::showStored(e, cfg::readSettingsRow("T0001"), layout);
        e.optNAND = 1;
        QCOMPARE(int(cfg::storeByte("T0001", e, layout, std::nullopt).outcome), int(cfg::StoreResult::Outcome::Stored));
        // Without a block, only the first byte of 메모리 follows optNAND. The rest of 메모리, 지문, 현설정모드
        // and 회사명 keep their stored values.
        QCOMPARE(column("T0001", "메모리").toString(), QString("01ABCDEF"));
        QCOMPARE(column("T0001", "지문").toString(), QString("11223344"));
        QCOMPARE(column("T0001", "현설정모드").toInt(), 7);
        QCOMPARE(column("T0001", "회사명"), before);
    }

    void asciiStoreGoldenRow()
    {
        ConfigCase c;
        c.addTerminal("T0001", 0, 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        const cfg::Layout layout = cfg::layoutFor("0");
        cfg::Side e;
        cfg::showStored(e, cfg::readSettingsRow("T0001"), layout);
        e.DTPTime[0] = QTime(7, 5, 59);
        e.optReadTime = -1;
        e.OptAlarm = 1;
        e.txtCurrMode = 3;
        // The tenth name takes bytes 90-99. "열 바이트" is 2+1+2+2+2 = 9 CP949 bytes, and the next
        // two-byte syllable would not fit, so one blank completes the ten.
        e.txtMenu[9] = QStringLiteral("열 바이트를 넘는 이름");
        e.optNAND = 1;
        QCOMPARE(int(cfg::storeAscii("T0001", e, layout).outcome), int(cfg::StoreResult::Outcome::Stored));
        QVERIFY(column("T0001", "메뉴시각").toString().startsWith("07:05"));
        // With no read-time option chosen, the stored 카드읽기속도 changes from fillRow's 1 to 2.
        QCOMPARE(column("T0001", "카드읽기속도").toInt(), 2);
        QCOMPARE(column("T0001", "방범키패드").toInt(), 1);
        QCOMPARE(column("T0001", "현설정모드").toInt(), 3);
        QCOMPARE(core::toAnsi(column("T0001", "메뉴이름").toString()).mid(90), core::toAnsi(QStringLiteral("열 바이트")) + ' ');
        QCOMPARE(column("T0001", "예약1").toString(), QString("0001"));
    }

    // Nothing is stored when a value cannot be converted or the terminal has no row.
    void failedStoresChangeNothing_data()
    {
        // An empty company code fails with Invalid and names 회사코드. A missing row fails with NoRow
        // and names no setting.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("withRow");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("setting");
        QTest::newRow("byte, empty company code") << "3" << true << int(cfg::StoreResult::Outcome::Invalid) << "회사코드";
        QTest::newRow("ascii, empty company code") << "0" << true << int(cfg::StoreResult::Outcome::Invalid) << "회사코드";
        QTest::newRow("byte, no row") << "3" << false << int(cfg::StoreResult::Outcome::NoRow) << "";
        QTest::newRow("ascii, no row") << "0" << false << int(cfg::StoreResult::Outcome::NoRow) << "";
    }
    void failedStoresChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withRow);
        QFETCH(int, outcome);
        QFETCH(QString, setting);
        ConfigCase c;
        c.addTerminal("T0001", kind.toInt(), 1, "127.0.0.1", 1);
        c.fillRow("T0001");
        const cfg::Layout layout = cfg::layoutFor(kind);
        cfg::Side e;
        cfg::showStored(e, cfg::readSettingsRow("T0001"), layout);
        // The first card is edited so that any partial write would show in 관리자1, which must still
        // hold FFFFFFFF.
        e.txtMCard[0] = "00000001";
        // With a row, the empty code causes the failure. Without one, the code is valid, so only
        // the missing row matters.
        e.txtCompCode = withRow ? QString() : QStringLiteral("1");
        // The row is deleted after the editable side was filled from it.
        if (!withRow)
            c.exec("DELETE FROM 단말기환경");
        const cfg::StoreResult r = layout.byteFamily() ? cfg::storeByte("T0001", e, layout, std::nullopt)
                                                       : cfg::storeAscii("T0001", e, layout);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.setting, setting);
        if (withRow)
            QCOMPARE(column("T0001", "관리자1").toString(), QString("FFFFFFFF"));
        else
            QCOMPARE(c.count("SELECT COUNT(*) FROM 단말기환경"), 0);
    }

    // --- Clock ---------------------------------------------------------------------------------------
    void clockTick_data()
    {
        // Each tick moves one second forward and rolls the date over. A text that is not a valid
        // moment gives no value.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::newRow("leap day") << "2024-02-28 23:59:59" << "2024-02-29 00:00:00";
        QTest::newRow("new year") << "2023-12-31 23:59:59" << "2024-01-01 00:00:00";
        QTest::newRow("minute") << "2024-03-15 09:05:59" << "2024-03-15 09:06:00";
        QTest::newRow("month 13") << "2024-13-01 00:00:00" << "";
        QTest::newRow("checking") << "Date/Time Checking..." << "";
    }
    void clockTick()
    {
        QFETCH(QString, shown);
        QFETCH(QString, next);
        // value_or turns the missing value into an empty text, so one column covers both outcomes.
        QCOMPARE(cfg::clockTick(shown).value_or(QString()), next);
    }
};

// Builds main with a core application object but no GUI.
QTEST_GUILESS_MAIN(TstConfigLogic)
#include "tst_configlogic.moc"
