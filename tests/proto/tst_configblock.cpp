// The settings block of the ASCII command family: built from a 단말기환경 row, sent in the
// 258-byte "CFG_WR" frame, and read back from a "CFG_RD" reply.
#include "proto/Hex.h"

#include "core/Cp949.h"
#include "link/proto/AsciiConfigBlock.h"
#include "link/proto/Frames.h"

#include <QTest>

using namespace proto;
using testhex::hex;
using testhex::q;
using testhex::view;

namespace {

std::string ansi(const QString& text) { return core::toAnsi(text).toStdString(); }

QString blanks(int n) { return QString(n, ' '); }

// Ten mode names, each padded with blanks to 10 CP949 bytes, as the settings page stores them.
std::string storedModeNames(const QStringList& names)
{
    std::string out;
    for (const QString& n : names) {
        std::string b = ansi(n);
        // Longer names are cut and shorter ones padded with blanks, so each mode takes exactly 10
        // bytes.
        b.resize(10, ' ');
        out += b;
    }
    return out;
}

// The row of a new terminal with every value set, the ones a case varies aside.
TerminalSettingsRow fullRow()
{
    // Every column the frame tests read is set, so a case that changes one column can compare its
    // bytes against fixed neighbours.
    TerminalSettingsRow r;
    r.카드읽기 = "1";
    r.관리자1 = "FFFFFFFF";
    r.관리자2 = "FFFFFFFF";
    r.회사코드 = "1";
    r.기기번호 = "1";
    r.현설정모드 = "3";
    r.메뉴이름 = storedModeNames({"출근", "퇴근", "외출", "복귀", "식사", "출입", "연장", "야간", "조출", "기타"});
    std::string times;
    // Twenty times, two per hour from 08:00: entry e is hour 8 + e/2 with minute 0 or 30, so entry
    // 1 is 08:30 and entry 19 is 17:30.
    for (int e = 0; e < 20; ++e)
        times += QString("%1:%2").arg(8 + e / 2, 2, 10, QChar('0')).arg((e % 2) * 30, 2, 10, QChar('0')).toStdString();
    r.메뉴시각 = times;
    r.메뉴사용 = "1";
    r.출입신호 = "1";
    r.카드읽기방식 = "1";
    r.카드읽기속도 = "1";
    r.접점1방식 = "1";
    r.접점1시간 = "3";
    r.접점2방식 = "2";
    r.접점2시간 = "5";
    r.방범키패드 = "1";
    r.키패드번호 = "9";
    r.신호처리시간 = "20";
    // This gives 01 00 at frame bytes 251 and 252.
    r.예약1 = "0100";
    return r;
}

// Builds the block from the row and returns its CFG_WR frame as a QByteArray.
QByteArray frameOf(const TerminalSettingsRow& row) { return q(AsciiConfigBlock::build(row).writeFrame()); }

} // namespace

class TstConfigBlock : public QObject {
    Q_OBJECT
private slots:
    void frameLayout()
    {
        const QByteArray f = frameOf(fullRow());
        // The 258 bytes are "CFG_WR", 0x81, the fields, and a CRC in the last two bytes that crcOk
        // checks.
        QCOMPARE(f.size(), 258);
        QCOMPARE(f.left(7), QByteArray("CFG_WR\x81"));
        QVERIFY(AsciiCommandFrame::crcOk(view(f)));
        // No column writes bytes 120 to 139, 188 to 247 or 253 to 255, so they stay zero.
        QCOMPARE(f.mid(120, 20), QByteArray(20, '\0'));
        QCOMPARE(f.mid(188, 60), QByteArray(60, '\0'));
        QCOMPARE(f.mid(253, 3), QByteArray(3, '\0'));
        // 기기번호 1 is at byte 18 and 현설정모드 3 at byte 19.
        QCOMPARE(f.mid(18, 2), hex("01 03"));
        // The first two menu times take two bytes each, 08:00 and 08:30, with the digits written
        // as they are.
        QCOMPARE(f.mid(140, 4), hex("08 00 08 30"));
        // Bytes 180 to 187 hold 메뉴사용, 출입신호, the two card-reading settings, then each relay's mode
        // and time (1 and 3, 2 and 5).
        QCOMPARE(f.mid(180, 8), hex("01 01 01 01 01 03 02 05"));
        // 방범키패드 1, 키패드번호 9, 신호처리시간 20 as 0x14, then the two bytes of 예약1.
        QCOMPARE(f.mid(248, 5), hex("01 09 14 01 00"));
        // 카드읽기 "1" is stored as the byte 1 at offset 7.
        QCOMPARE(f.at(7), char(1));
    }

    // One column at a time on the full row: the bytes it lands in.
    void columns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value"); // invalid = Null
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("expected");

        // Each row gives a column, its value (QVariant() for Null), the frame offset and the bytes
        // expected there.
        auto row = [](const char* name, const char* column, QVariant value, int at, const char* h) {
            QTest::newRow(name) << QString(column) << value << at << hex(h);
        };
        row("admin FFFFFFFF", "관리자1", "FFFFFFFF", 8, "FF FF FF FF");
        // Admin text is read as two characters per byte in hex: "1234" gives 12 34, and the pairs
        // that are missing are zero.
        row("admin 1234", "관리자1", "1234", 8, "12 34 00 00");
        row("admin empty", "관리자1", "", 8, "00 00 00 00");
        row("admin lower case, blanks", "관리자2", " ab12cd34 ", 12, "AB 12 CD 34");
        // Each pair keeps the hex digits before its first non-digit: "1G" gives 01, "2H" gives 02
        // and "3" gives 03.
        row("admin stops at a non-digit", "관리자2", "1G2H3", 12, "01 02 03 00");
        row("admin Null", "관리자2", QVariant(), 12, "00 00 00 00");
        // 회사코드 is written as four decimal digits in two bytes; 12345 keeps only its last four
        // digits, 23 45.
        row("company 1", "회사코드", "1", 16, "00 01");
        row("company 1234", "회사코드", "1234", 16, "12 34");
        row("company 12345", "회사코드", "12345", 16, "23 45");
        row("company Null", "회사코드", QVariant(), 16, "00 00");
        // 기기번호 is a single byte: values outside 0 to 255, text and Null all give 00.
        row("device 300", "기기번호", "300", 18, "00");
        row("device 255", "기기번호", "255", 18, "FF");
        // Halves round to even: 2.5 becomes 2 and 3.5 becomes 4, while 255.5 rounds to 256, which
        // no longer fits.
        row("device 2.5 to even", "기기번호", "2.5", 18, "02");
        row("device 3.5 to even", "기기번호", "3.5", 18, "04");
        row("device 255.5 out of range", "기기번호", "255.5", 18, "00");
        row("device negative", "기기번호", "-1", 18, "00");
        row("device text", "기기번호", "abc", 18, "00");
        row("device blanks", "기기번호", " 7 ", 18, "07");
        row("device Null", "기기번호", QVariant(), 18, "00");
        // A lone time fills the first entry; the next entry has no text and is 00 00.
        row("time 17:05", "메뉴시각", "17:05", 140, "17 05 00 00");
        // The second time, "09:", has no minutes, so its second byte is 00.
        row("times short", "메뉴시각", "08:3009:", 140, "08 30 09 00 00 00");
        row("reserve 0100", "예약1", "0100", 251, "01 00");
        row("reserve 1", "예약1", "1", 251, "0A 00");
        row("reserve empty", "예약1", "", 251, "00 00");
        row("reserve not a number", "예약1", "x102", 251, "00 02");
        // 접점1시간 is a decimal byte: 200 is 0xC8.
        row("relay time", "접점1시간", "200", 185, "C8");
    }
    void columns()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, at);
        QFETCH(QByteArray, expected);
        TerminalSettingsRow r = fullRow();
        // An invalid QVariant becomes std::nullopt, the Null column; any other value is passed on
        // as its text.
        const ColumnValue v = value.isValid() ? ColumnValue(value.toString().toStdString()) : std::nullopt;
        if (column == "관리자1") r.관리자1 = v;
        else if (column == "관리자2") r.관리자2 = v;
        else if (column == "회사코드") r.회사코드 = v;
        else if (column == "기기번호") r.기기번호 = v;
        else if (column == "메뉴시각") r.메뉴시각 = v;
        else if (column == "예약1") r.예약1 = v;
        else if (column == "접점1시간") r.접점1시간 = v;
        else QFAIL("column not in the table");
        // Only the bytes the column lands in are compared; the rest of the frame comes from
        // fullRow.
        QCOMPARE(frameOf(r).mid(at, expected.size()), expected);
    }

    void modeNames_data()
    {
        QTest::addColumn<QByteArray>("names"); // CP949 bytes of 메뉴이름
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray 출입 = core::toAnsi("출입");
        // Mode m's name is the 10 row bytes from offset 10*m, placed at frame byte 20 + 10*m;
        // bytes past the end of the row's text are zero, while blanks in the text stay blanks.
        QTest::newRow("출입 and six blanks") << 출입 + QByteArray(6, ' ') << 0 << hex("C3 E2 C0 D4 20 20 20 20 20 20");
        QTest::newRow("all blanks") << QByteArray(20, ' ') << 1 << QByteArray(10, ' ');
        QTest::newRow("short text leaves zeros") << QByteArray("ABC") << 0 << QByteArray("ABC") + QByteArray(7, '\0');
        QTest::newRow("beyond the text") << QByteArray("ABC") << 1 << QByteArray(10, '\0');
        // A character across the 10-byte boundary: its halves become blanks on both sides.
        QTest::newRow("cut ends inside a character") << QByteArray("ABCDEFGHI") + 출입 << 0 << QByteArray("ABCDEFGHI ");
        // Mode 1 begins on the second half of 출, which becomes a blank, followed by 입 and seven
        // zeros where the text ends.
        QTest::newRow("cut starts inside a character") << QByteArray("ABCDEFGHI") + 출입 << 1
                                                       << QByteArray(" ") + 출입.mid(2) + QByteArray(7, '\0');
        // Mode 9 takes row bytes 90 to 99, the last ten.
        QTest::newRow("mode 9") << QByteArray(90, ' ') + 출입 << 9 << 출입 + QByteArray(6, '\0');
    }
    void modeNames()
    {
        QFETCH(QByteArray, names);
        QFETCH(int, mode);
        QFETCH(QByteArray, expected);
        TerminalSettingsRow r = fullRow();
        r.메뉴이름 = names.toStdString();
        QCOMPARE(frameOf(r).mid(20 + 10 * mode, 10), expected);
    }

    // A block built from a row and returned by the terminal in its "CFG_RD" reply reads back
    // as the notice window shows it.
    void builderAndDecoderAgree_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<long>("companyBack");
        QTest::addColumn<QString>("deviceBack");
        QTest::addColumn<QStringList>("namesBack");
        QTest::addColumn<QString>("adminBack");
        QTest::addColumn<int>("nandBack");

        const QStringList korean = {"출근", "퇴근", "외출", "복귀", "식사", "출입", "연장", "야간", "조출", "기타"};
        QStringList koreanBack;
        for (const QString& n : korean)
            koreanBack << n + blanks(6);
        // The names are one, six, ten and zero CP949 bytes long: "식당 1" is six bytes and gains
        // four blanks, while "출입문ABCD" and "가나다라마" fill all ten.
        const QStringList mixed = {"A", "식당 1", "출입문ABCD", "", "", "", "", "", "", "가나다라마"};
        const QStringList mixedBack = {"A" + blanks(9), "식당 1" + blanks(4), "출입문ABCD", blanks(10), blanks(10),
                                       blanks(10), blanks(10), blanks(10), blanks(10), "가나다라마"};

        // Each row gives the columns written and what the decoder shows back: device numbers
        // return zero-padded to three digits, mode names padded with blanks to 10 bytes, and admin
        // texts in upper case.
        QTest::newRow("company 1") << "1" << "1" << korean << "FFFFFFFF" << "0100" << 1L << "001" << koreanBack
                                   << "FFFFFFFF" << 0;
        QTest::newRow("company 1234") << "1234" << "12" << mixed << "00ab12CD" << "0101" << 1234L << "012"
                                      << mixedBack << "00AB12CD" << 1;
        // A five-digit company code loses its first digit in the two-byte field, so 12345 reads
        // back as 2345.
        QTest::newRow("company 12345") << "12345" << "255" << korean << "12345678" << "0102" << 2345L << "255"
                                       << koreanBack << "12345678" << 0;
        // Device 300 does not fit and comes back as 000; an empty admin reads back as eight zeros,
        // and an empty 예약1 as storage 0.
        QTest::newRow("device 300") << "0042" << "300" << mixed << "" << "" << 42L << "000" << mixedBack
                                    << "00000000" << 0;
    }
    void builderAndDecoderAgree()
    {
        QFETCH(QString, company);
        QFETCH(QString, device);
        QFETCH(QStringList, names);
        QFETCH(QString, admin);
        QFETCH(QString, reserve);
        QFETCH(long, companyBack);
        QFETCH(QString, deviceBack);
        QFETCH(QStringList, namesBack);
        QFETCH(QString, adminBack);
        QFETCH(int, nandBack);

        TerminalSettingsRow r = fullRow();
        r.회사코드 = company.toStdString();
        r.기기번호 = device.toStdString();
        r.메뉴이름 = storedModeNames(names);
        r.관리자1 = admin.toStdString();
        r.예약1 = reserve.toStdString();
        const AsciiConfigBlock block = AsciiConfigBlock::build(r);
        // Parsing the CFG_WR frame must give back exactly the bytes that were built.
        QCOMPARE(AsciiConfigBlock::fromFrame(block.writeFrame())->bytes, block.bytes);

        // The decoder reads the same block in its CFG_RD reply form.
        const DecodedConfig d = decodeConfigReply(block.readReply());
        QCOMPARE(d.txtCompCode, std::optional<long>(companyBack));
        QCOMPARE(QString::fromStdString(d.txtDeviceID.value()), deviceBack);
        QStringList back;
        for (const auto& n : d.txtMenu)
            back << core::fromAnsi(QByteArray::fromStdString(n.value()));
        QCOMPARE(back, namesBack);
        QCOMPARE(QString::fromStdString(d.txtMCard[0].value()), adminBack);
        // 관리자2 stays at fullRow's FFFFFFFF in every case.
        QCOMPARE(QString::fromStdString(d.txtMCard[1].value()), QString("FFFFFFFF"));
        // optNAND follows the last byte of 예약1: 0100 and 0102 read as 0, and 0101 reads as 1.
        QCOMPARE(d.optNAND, std::optional<int>(nandBack));
        // The columns every row shares.
        QCOMPARE(QString::fromStdString(d.txtCurrMode.value()), QString("03"));
        QCOMPARE(QString::fromStdString(d.DTPTime[0].value()), QString("08:00"));
        QCOMPARE(QString::fromStdString(d.DTPTime[19].value()), QString("17:30"));
        QCOMPARE(d.optSig, std::optional<int>(1));
        QCOMPARE(d.optReadType, std::optional<int>(1));
        QCOMPARE(d.optReadTime, std::optional<int>(1));
        QCOMPARE(d.OptCardRead, std::optional<int>(1));
        QCOMPARE(d.OptSch, std::optional<int>(1));
        QCOMPARE(d.OptAlarm, std::optional<int>(1));
        // The relay modes are shown as a label after the stored number.
        QCOMPARE(QString::fromStdString(d.cboR1Type.value()), QString("1:등록카드"));
        QCOMPARE(QString::fromStdString(d.txtR1Time.value()), QString("3"));
        QCOMPARE(QString::fromStdString(d.cboR2Type.value()), QString("2:미등록카드"));
        QCOMPARE(QString::fromStdString(d.txtR2Time.value()), QString("5"));
        QCOMPARE(QString::fromStdString(d.txtPRXkpID.value()), QString("9"));
        QCOMPARE(d.TDBNTxDelayTime, std::optional<int>(20));
    }

    // The reader's view of values the writer passes through as they are.
    void decoderChoices_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // Each row overwrites one frame byte of fullRow's block and names the field the decoder
        // fills from it, with the value expected; different stored values can give the same shown
        // choice.
        QTest::newRow("re-read 7 is slow") << 183 << 7 << "optReadTime=2";
        QTest::newRow("relay 9 is timer") << 184 << 9 << "cboR1Type=5:타이머";
        QTest::newRow("relay 4") << 186 << 4 << "cboR2Type=4:잔액부족";
        QTest::newRow("schedule 2 is off") << 180 << 2 << "OptSch=0";
        QTest::newRow("storage 2 stores") << 252 << 2 << "optNAND=0";
        QTest::newRow("card reading 5") << 7 << 5 << "OptCardRead=0";
        QTest::newRow("signal 3 stores") << 181 << 3 << "optSig=1";
        QTest::newRow("continuous use 0") << 182 << 0 << "optReadType=0";
        QTest::newRow("keypad kind 200") << 248 << 200 << "OptAlarm=2";
        // Byte 16 becomes 0x1A next to byte 17's 0x01 from company "1", and the reader shows 1.
        QTest::newRow("company with letters") << 16 << 0x1A << "txtCompCode=1";
    }
    void decoderChoices()
    {
        QFETCH(int, at);
        QFETCH(int, value);
        QFETCH(QString, shown);
        AsciiConfigBlock block = AsciiConfigBlock::build(fullRow());
        // at() takes the frame offset, the same offset the table uses.
        block.at(std::size_t(at)) = Byte(value);
        const DecodedConfig d = decodeConfigReply(block.readReply());
        // The table text "field=value" is split at its first '='.
        const QString field = shown.section('=', 0, 0);
        const QString expected = shown.section('=', 1);
        QString got;
        if (field == "optReadTime") got = QString::number(*d.optReadTime);
        else if (field == "cboR1Type") got = QString::fromStdString(*d.cboR1Type);
        else if (field == "cboR2Type") got = QString::fromStdString(*d.cboR2Type);
        else if (field == "OptSch") got = QString::number(*d.OptSch);
        else if (field == "optNAND") got = QString::number(*d.optNAND);
        else if (field == "OptCardRead") got = QString::number(*d.OptCardRead);
        else if (field == "optSig") got = QString::number(*d.optSig);
        else if (field == "optReadType") got = QString::number(*d.optReadType);
        else if (field == "OptAlarm") got = QString::number(*d.OptAlarm);
        else if (field == "txtCompCode") got = QString::number(*d.txtCompCode);
        QCOMPARE(got, expected);
    }

    void decoderModeNameEdges()
    {
        AsciiConfigBlock block = AsciiConfigBlock::build(fullRow());
        // Mode 0: a name ending at a zero byte; mode 9: a two-byte character whose second
        // byte is the first byte after the names (frame byte 120).
        const QByteArray 출 = core::toAnsi("출");
        // Two letters and eight zeros for mode 0, so the decoder must end the name at the first
        // zero.
        const QByteArray mode0 = "AB" + QByteArray(8, '\0');
        // The index into bytes is the frame offset less 6, so index 14 is frame byte 20, where
        // mode 0 begins.
        std::copy(mode0.begin(), mode0.end(), block.bytes.begin() + (20 - 6));
        // The first byte of 출 is the last byte of mode 9's field; its second byte goes into frame
        // byte 120, just past the names.
        block.at(119) = Byte(출[0]);
        block.at(120) = Byte(출[1]);
        const DecodedConfig d = decodeConfigReply(block.readReply());
        QCOMPARE(QByteArray::fromStdString(*d.txtMenu[0]), QByteArray("AB"));
        // The decoder keeps the whole character, taking its second byte from beyond the field, so
        // the name ends in 출.
        QCOMPARE(core::fromAnsi(QByteArray::fromStdString(*d.txtMenu[9])).right(1), QString("출"));
    }

    void shortReplyLeavesLaterFieldsEmpty()
    {
        // A reply of 200 bytes: its last two are the CRC, so fields up to byte 197 are read.
        QByteArray reply = q(AsciiConfigBlock::build(fullRow()).readReply()).left(198);
        // Two zero bytes end the reply as its CRC, which makes 200 bytes in all.
        reply += QByteArray(2, '\0');
        const DecodedConfig d = decodeConfigReply(view(reply));
        // Fields that lie at or before byte 197, up to the relay times at 187, are read.
        QVERIFY(d.txtMCard[0] && d.txtCompCode && d.txtDeviceID && d.txtMenu[9]);
        QVERIFY(d.DTPTime[19] && d.optSig && d.cboR2Type && d.txtR2Time);
        // Fields from byte 248 on lie past the data and stay empty.
        QVERIFY(!d.OptAlarm && !d.txtPRXkpID && !d.TDBNTxDelayTime && !d.optNAND);

        // Eight bytes: the command, 0x81 and one more byte; with the last two counted as the CRC
        // even byte 7 is not read, so every field stays empty.
        const DecodedConfig tiny = decodeConfigReply(view(QByteArray("CFG_RD\x81\x01")));
        QVERIFY(!tiny.OptCardRead && !tiny.txtMCard[0] && !tiny.txtMenu[0] && !tiny.DTPTime[0]);
    }
};

QTEST_GUILESS_MAIN(TstConfigBlock)
#include "tst_configblock.moc"
