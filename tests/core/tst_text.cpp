// Text and number routines: fields, CP949 byte cuts, number conversions.
#include "core/Cp949.h"
#include "core/Text.h"

#include <QTest>

using namespace core;

class TstText : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot adds named rows and its partner slot fetches the columns by the same names,
    // so a column's name and type must match in both slots or QFETCH fails at run time.
    void getField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("expected");
        // An empty separator falls back to a default, which these rows show to be "||"; text with
        // no separator is its own only field.
        QTest::newRow("no separator") << "A01" << 1 << "" << "A01";
        QTest::newRow("field 2") << "A01||본관||3" << 2 << "" << "본관";
        QTest::newRow("last field") << "A01||본관||3" << 3 << "" << "3";
        // A leading separator makes field 1 empty and moves every later field up by one.
        QTest::newRow("leading separator f1") << "||x" << 1 << "" << "";
        QTest::newRow("leading separator f2") << "||x" << 2 << "" << "x";
        QTest::newRow("trailing separator") << "a||b||" << 3 << "" << "";
        // Any n below 1 is taken as field 1, so 0 and -3 both give "a".
        QTest::newRow("n zero") << "a||b" << 0 << "" << "a";
        QTest::newRow("n negative") << "a||b" << -3 << "" << "a";
        // Asking past the last field gives an empty string, where GetColonField gives the last
        // field instead.
        QTest::newRow("beyond last") << "a||b" << 5 << "" << "";
        QTest::newRow("one-char separator") << "a:bc:d" << 2 << ":" << "bc";
        QTest::newRow("three-char separator") << "a###bb###c" << 3 << "###" << "c";
        // The separator matches without regard to case, so "xY" splits "aXyb" into "a" and "b".
        QTest::newRow("separator any case") << "aXyb" << 2 << "xY" << "b";
    }
    void getField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, sep);
        QFETCH(QString, expected);
        QCOMPARE(GetField(text, n, sep), expected);
    }

    void getColonField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hours") << "08:30" << 1 << "08";
        QTest::newRow("minutes") << "08:30" << 2 << "30";
        // Past the end gives the last field, "30"; text with no colon is a single field, so even n
        // = 4 returns "0830" whole.
        QTest::newRow("beyond gives last") << "08:30" << 3 << "30";
        QTest::newRow("seconds") << "08:30:15" << 3 << "15";
        QTest::newRow("no colon") << "0830" << 4 << "0830";
    }
    void getColonField()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(GetColonField(text, n), expected);
    }

    void ipOctet_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // Each octet comes back as two upper-case hex digits with a leading zero, so 192 is "C0"
        // and 5 is "05".
        QTest::newRow("192") << "192.168.0.5" << 1 << "C0";
        QTest::newRow("5") << "192.168.0.5" << 4 << "05";
        QTest::newRow("beyond") << "192.168.0.5" << 5 << "05";
        QTest::newRow("zero") << "192.168.0.5" << 3 << "00";
        // A blank before the first octet is skipped.
        QTest::newRow("leading blank") << " 10.1.2.3" << 1 << "0A";
        // Values over 255 are not refused and only the low byte is kept: 300 − 256 = 44 = 0x2C.
        QTest::newRow("above 255") << "300.1.1.1" << 1 << "2C";
    }
    void ipOctet()
    {
        QFETCH(QString, address);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(IPOctetToHex(address, n), expected);
    }

    void hex_data()
    {
        QTest::addColumn<QString>("dec");
        QTest::addColumn<QString>("hex");
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("255") << "255" << "FF";
        QTest::newRow("256") << "256" << "100";
        // 4294967295 is 2^32 − 1, so both conversions reach the full unsigned 32-bit range without
        // overflow.
        QTest::newRow("card") << "4294967295" << "FFFFFFFF";
        QTest::newRow("card 2") << "305419896" << "12345678";
    }
    void hex()
    {
        QFETCH(QString, dec);
        QFETCH(QString, hex);
        QCOMPARE(DecToHex(dec), hex);
        // Each row is checked both ways, and HexToDec also reads lower-case digits.
        QCOMPARE(HexToDec(hex), dec);
        QCOMPARE(HexToDec(hex.toLower()), dec);
    }

    void hexOddInput()
    {
        // Input that is not a number gives "0" rather than failing.
        QCOMPARE(DecToHex(""), QString("0"));
        QCOMPARE(DecToHex("abc"), QString("0"));
        // A leading blank is skipped and reading stops at the first non-digit, so " 42x" is 42 =
        // 0x2A.
        QCOMPARE(DecToHex(" 42x"), QString("2A"));
        QCOMPARE(HexToDec(""), QString("0"));
        // "1G" gives 16, as if G were a zero digit holding its place (hex 10), rather than ending
        // the number at 1.
        QCOMPARE(HexToDec("1G"), QString("16"));
    }

    void bits_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("bits");
        QTest::newRow("0") << 0 << "0000";
        // NibbleToBin writes the lowest bit first: 1 is "1000" and 8 is "0001"; 6 reads "0110"
        // either way round.
        QTest::newRow("1") << 1 << "1000";
        QTest::newRow("6") << 6 << "0110";
        QTest::newRow("8") << 8 << "0001";
        QTest::newRow("10") << 10 << "0101";
        QTest::newRow("15") << 15 << "1111";
    }
    void bits()
    {
        QFETCH(int, value);
        QFETCH(QString, bits);
        QCOMPARE(NibbleToBin(value), bits);
        QCOMPARE(BinToInt(bits), value);
    }

    // BinToInt is not limited to four digits: the eighth place from the left weighs 2^7, so
    // "00000001" is 128.
    void binToIntLong() { QCOMPARE(BinToInt("00000001"), 128); }

    void midAnsi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        // Start and length count CP949 bytes from 1, and a Korean syllable takes two: "가나" is four
        // bytes, and the fifth byte is a blank.
        QTest::newRow("two Korean and a blank") << QString("가나   ") << 1 << 5 << QString("가나 ");
        QTest::newRow("name to 10 bytes") << QString("홍길동          ") << 1 << 10 << QString("홍길동    ");
        // A cut that would split a syllable puts a blank in place of the half: three bytes of "가나"
        // are 가 plus half of 나, giving "가 ".
        QTest::newRow("cut after first half") << QString("가나") << 1 << 3 << QString("가 ");
        // Starting on the second byte of 가 and taking two bytes catches two halves, each of which
        // becomes a blank.
        QTest::newRow("cut on second half") << QString("가나") << 2 << 2 << QString("  ");
        // In "a가b" byte 3 is the second half of 가, so the result is a blank followed by b.
        QTest::newRow("start on second half") << QString("a가b") << 3 << 2 << QString(" b");
        // A length past the end is cut short at the end; a start past the end gives an empty
        // string.
        QTest::newRow("beyond end") << QString("abc") << 2 << 10 << QString("bc");
        QTest::newRow("start past end") << QString("abc") << 5 << 2 << QString();
        // The name starts at byte 13, after eight digits and four blanks, and its three syllables
        // take six bytes.
        QTest::newRow("import field") << QString("12345678    홍길동") << 13 << 6 << QString("홍길동");
    }
    void midAnsi()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        const QString got = MidAnsi(text, start, length);
        QCOMPARE(got, expected);
        // A cut never gives more bytes than asked for.
        QVERIFY(ansiLength(got) <= length);
    }

    void cp949RoundTrip()
    {
        const QString text = QStringLiteral("근태/식수 관리시스템 ABC 123");
        const QByteArray bytes = toAnsi(text);
        // The text has nine Korean syllables at two bytes each, plus ten one-byte characters: the
        // slash, three blanks, three letters and three digits.
        QCOMPARE(bytes.size(), 9 * 2 + 10);
        QCOMPARE(QByteArray(bytes.left(2)), QByteArray("\xB1\xD9"));
        QCOMPARE(fromAnsi(bytes), text);
        // A character outside Korean that CP949 still holds, such as the euro sign, also takes two
        // bytes.
        QCOMPARE(toAnsi(QStringLiteral("€€")), QByteArray("\xA2\xE6\xA2\xE6"));
        // The missing character becomes a single '?' byte, and the characters on either side keep
        // their places.
        QCOMPARE(toAnsi(QStringLiteral("a\U0001F600b")), QByteArray("a?b")); // not in CP949
        // ansiCut works on bytes and drops a syllable it would split: five bytes of three
        // syllables keep only the first two (four bytes), with no blank added as MidAnsi would
        // add.
        QCOMPARE(ansiCut(toAnsi(QStringLiteral("가나다")), 5), toAnsi(QStringLiteral("가나")));
    }
};

// No QApplication is built, since none of these routines needs one.
QTEST_APPLESS_MAIN(TstText)
#include "tst_text.moc"
