// The byte family's 400-byte configuration block: built from a 단말기환경 row over the last block
// read, and taken apart for the read-back side of the configuration tab.
#include "proto/Hex.h"

#include "core/Cp949.h"
#include "link/proto/ByteConfigBlock.h"
#include "link/proto/Frames.h"

#include <QTest>

using namespace proto;
using testhex::hex;
using testhex::q;

namespace {

std::string ansi(const QString& text) { return core::toAnsi(text).toStdString(); }

// Copies n bytes from offset `from` of the 400-byte block, so that they can be compared with hex
// text.
QByteArray slice(const ByteConfigBlock& b, int from, int n) { return q(ByteView(b.bytes).subspan(from, n)); }

// A base block that holds 0xEE everywhere: a byte the row does not write keeps it.
Bytes eeBase() { return Bytes(ByteConfigBlock::kSize, 0xEE); }

} // namespace

class TestByteConfig : public QObject {
    Q_OBJECT
private slots:
    // One column of the row, the bytes it gives at its offset, and what the read-back shows.
    void fieldsAndReadBack_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("shown");

        // The company code is a three-byte big-endian number: 300 is 0x00012C and 200 is 0x0000C8.
        QTest::newRow("company 300") << "회사코드" << "300" << 1 << hex("00 01 2C") << "300";
        QTest::newRow("company 200") << "회사코드" << "200" << 1 << hex("00 00 C8") << "200";
        // Admin texts are read as two hex digits per byte and padded with zeros to four bytes; the
        // next row shows blanks around the text being trimmed and letters coming back in upper
        // case.
        QTest::newRow("admin 1234") << "관리자1" << "1234" << 24 << hex("12 34 00 00") << "12340000";
        QTest::newRow("admin trimmed") << "관리자2" << " ab12cd34 " << 28 << hex("AB 12 CD 34") << "AB12CD34";
        QTest::newRow("time 08:30") << "메뉴시각" << "08:30" << 40 << hex("08 30") << "08:30";
        // The clock correction is stored with an offset of 30: 0x1E (30) reads back as 0, and 0x00
        // reads back as -30.
        QTest::newRow("clock 1E") << "시간" << "1E000000" << 228 << hex("1E") << "0";
        QTest::newRow("clock 00") << "시간" << "00000000" << 228 << hex("00") << "-30";
        QTest::newRow("server") << "LAN" << "0A00A8C07C24" << 236 << hex("0A 00 A8 C0 7C 24") << "192.168.0.10:9340";
        // Each bit turns on one of the ten menus: bit 0 of byte 262 is menu 0 and bit 1 of byte
        // 263 is menu 9, so the read-back string has a 1 at both ends.
        QTest::newRow("menus 0, 9") << "화면" << "00000102" << 262 << hex("01 02") << "1000000001";
        // The device number reads back zero-padded to three digits.
        QTest::newRow("device") << "기기번호" << "7" << 0 << hex("07") << "007";
        // The volume column is hexadecimal text, so "64" is stored as 0x64 and shown as 100.
        QTest::newRow("volume") << "소리" << "64" << 268 << hex("64") << "100";
    }
    void fieldsAndReadBack()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);
        QFETCH(QString, shown);

        ByteSettingsRow row;
        const std::string v = value.toStdString();
        if (column == "회사코드") row.회사코드 = v;
        if (column == "관리자1") row.관리자1 = v;
        if (column == "관리자2") row.관리자2 = v;
        if (column == "메뉴시각") row.메뉴시각 = v;
        if (column == "시간") row.시간 = v;
        if (column == "LAN") row.LAN = v;
        if (column == "화면") row.화면 = v;
        if (column == "기기번호") row.기기번호 = v;
        if (column == "소리") row.소리 = v;
        // The block is built over the default empty base, and only the bytes of the chosen column
        // are compared.
        const ByteConfigBlock block = ByteConfigBlock::build(row);
        QCOMPARE(slice(block, offset, int(expected.size())), expected);

        // The same block is decoded again, to check that the value reads back the way the
        // configuration tab shows it.
        const DecodedByteConfig d = decodeByteConfig(block);
        QString got;
        if (column == "회사코드") got = QString::number(d.txtCompCode);
        if (column == "관리자1") got = QString::fromStdString(d.txtMCard[0]);
        if (column == "관리자2") got = QString::fromStdString(d.txtMCard[1]);
        if (column == "메뉴시각") got = QString::fromStdString(d.DTPTime[0]);
        if (column == "시간") got = QString::number(d.txt시간보정);
        if (column == "LAN") got = QString::fromStdString(d.txtServerIP) + ':' + QString::number(d.txtServerPort);
        if (column == "화면")
            for (bool on : d.chkMenu)
                got += on ? '1' : '0';
        if (column == "기기번호") got = QString::fromStdString(d.txtDeviceID);
        if (column == "소리") got = QString::number(d.TDBNTxDelayTime);
        QCOMPARE(got, shown);
    }

    void textsAreCutAndBlankFilled()
    {
        ByteSettingsRow row;
        // 회사명 fills bytes 4 to 23: a 25-byte name is cut to its first 20 bytes, an empty 준비중문구
        // fills 208 to 223 with blanks, and byte 224 after it keeps the base.
        row.회사명 = ansi("ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 bytes
        row.준비중문구 = "";
        ByteConfigBlock b = ByteConfigBlock::build(row, eeBase());
        QCOMPARE(slice(b, 4, 20), QByteArray("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(slice(b, 208, 16), QByteArray(16, ' '));
        QCOMPARE(int(b.bytes[224]), 0xEE);

        // A two-byte character that starts on byte 20 sends only its first half.
        row.회사명 = ansi(QString(19, 'A') + QStringLiteral("가"));
        b = ByteConfigBlock::build(row, eeBase());
        // Nineteen A's plus a two-byte character make 21 bytes; byte 23, the field's last, gets
        // the character's first byte, and byte 24 keeps the base.
        QCOMPARE(int(b.bytes[23]), int(quint8(core::toAnsi(QStringLiteral("가")).at(0))));
        QCOMPARE(int(b.bytes[24]), 0xEE);

        // The row is reset, so that the last build runs an otherwise empty row over the default
        // base.
        row = {};
        row.회사명 = "";
        QCOMPARE(slice(ByteConfigBlock::build(row), 4, 20), QByteArray(20, ' '));
    }

    void modeNamesTakeEightBytesOfTheirField()
    {
        ByteSettingsRow row;
        // The row stores each mode name in 10 bytes, and the block keeps only the first 8: 입구
        // (four CP949 bytes) plus four blanks lands at 32, and mode 1's ten letters lose IJ at 48.
        std::string names = ansi(QStringLiteral("입구")) + std::string(6, ' ') + "ABCDEFGHIJ";
        names += std::string(80, ' ');
        row.메뉴이름 = names;
        const ByteConfigBlock b = ByteConfigBlock::build(row, eeBase());
        QCOMPARE(slice(b, 32, 8), QByteArray(ansi(QStringLiteral("입구")).c_str()) + QByteArray(4, ' '));
        QCOMPARE(slice(b, 48, 8), QByteArray("ABCDEFGH"));
        QCOMPARE(int(b.bytes[40]), 0xEE); // no time in the row
        const DecodedByteConfig d = decodeByteConfig(b);
        QCOMPARE(core::fromAnsi(QByteArray::fromStdString(d.txtMenu[0])), QStringLiteral("입구    "));
    }

    // Bytes that no column fills keep the base: the last block read, or 0 over an empty base.
    void unmanagedBytesKeepTheBase()
    {
        ByteSettingsRow row;
        row.기기번호 = "1";
        row.LAN = std::string(48, '0');
        row.메뉴조건 = "0A0B0C0D0E";
        // Over the default base, each of these positions that no column writes is zero.
        const ByteConfigBlock overEmpty = ByteConfigBlock::build(row);
        for (int at : {195, 203, 207, 226, 231, 242, 245, 264, 280, 399})
            QCOMPARE(int(overEmpty.bytes[at]), 0);
        const ByteConfigBlock overBase = ByteConfigBlock::build(row, eeBase());
        for (int at : {195, 203, 207, 226, 231, 242, 245, 264, 280, 399})
            QCOMPARE(int(overBase.bytes[at]), 0xEE);
        // Only four of the five 메뉴조건 bytes are written, so byte 48 keeps the base.
        QCOMPARE(slice(overBase, 44, 5), hex("0A 0B 0C 0D EE"));
        // The LAN column writes bytes 236 to 241 and byte 244 but leaves 242 and 243 untouched.
        QCOMPARE(slice(overBase, 236, 9), hex("00 00 00 00 00 00 EE EE 00"));

        // A number that does not fit a byte, or a Null column, writes nothing.
        row.기기번호 = "300";
        row.회사코드 = "abc";
        const ByteConfigBlock bad = ByteConfigBlock::build(row, eeBase());
        // Device 300 does not fit a byte and "abc" is not a number, so bytes 0 to 3 keep 0xEE.
        QCOMPARE(slice(bad, 0, 4), hex("EE EE EE EE"));
    }

    void framesCarryTheBlock()
    {
        ByteSettingsRow row;
        row.기기번호 = "1";
        const ByteConfigBlock b = ByteConfigBlock::build(row);
        const Bytes frame = b.writeFrame(1);
        // The write frame is 405 bytes long, starts with the four header bytes given here, and its
        // CRC must check.
        QCOMPARE(int(frame.size()), 405);
        QCOMPARE(q(frame).left(4), hex("41 01 62 01"));
        QVERIFY(ByteCommandFrame::crcOk(frame));
        const Bytes reply = b.readReply(2);
        QCOMPARE(q(reply).left(3), hex("42 02 61"));
        // fromFrame must recover exactly the built bytes from the reply, and it must refuse the
        // reply when it is one byte short.
        const auto back = ByteConfigBlock::fromFrame(reply);
        QVERIFY(back);
        QVERIFY(back->bytes == b.bytes);
        QVERIFY(!ByteConfigBlock::fromFrame(ByteView(reply).first(404)));
    }
};

QTEST_GUILESS_MAIN(TestByteConfig)
#include "tst_byteconfig.moc"
