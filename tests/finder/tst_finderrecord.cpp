// The finder routines both finders compile: parts of a dotted address, fields of a record, the
// record and line of an answer read as far as its bytes go, the boxes a chosen line fills, and
// a request that refuses an address of fewer than four parts.
#include "proto/Hex.h"

#include "link/proto/FinderPacket.h"
#include "link/proto/FinderRecord.h"

#include <QTest>

using namespace proto;
using namespace proto::finder;
using testhex::hex;
using testhex::view;

namespace {

// Converts the std::string results of the finder routines to QString, so QTEST and QCOMPARE can
// check them against the QString columns and literals.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A search answer: device 1, MAC 00:1B:2C:3D:4E:5F, version 1.5, 2011-12-05, model D, server
// 192.168.0.1:1500, DHCP off, local 192.168.0.201, 255.255.255.0, gateway 192.168.0.1, server mode.
const char* const kAnswer = "42 01 F0 56 4B 00 1B 2C 3D 4E 5F 00 01 05 11 12 05 44 01 00 A8 C0 DC 05 00 C9 00 A8 C0"
                            " 00 FF FF FF 01 00 A8 C0 01";

} // namespace

// Each name_data slot declares columns and rows. The slot of the same name then runs once per row
// and fetches that row's values.
class TstFinderRecord : public QObject {
    Q_OBJECT
private slots:
    // The rows show GetIPOctet's edges. An n below 1 gives the first part, and asking past the
    // last part repeats the last part present. Text without a dot comes back whole, and empty text
    // gives empty.
    void ipOctets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("part");
        QTest::newRow("first") << "192.168.0.23" << 1 << "192";
        QTest::newRow("fourth") << "192.168.0.23" << 4 << "23";
        QTest::newRow("n below 1 gives the first") << "192.168.0.23" << 0 << "192";
        QTest::newRow("missing fourth repeats the third") << "10.0.5" << 4 << "5";
        QTest::newRow("no dot") << "abc" << 3 << "abc";
        QTest::newRow("empty") << "" << 2 << "";
    }
    // QTEST compares the part read against the "part" column of the current row.
    void ipOctets()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QTEST(qs(GetIPOctet(text.toStdString(), n)), "part");
    }

    // An empty separator column passes the routine's default, which these rows show splits on
    // "||". The comma row passes its own separator.
    void recordFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("field");
        const QString shortRecord = "001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201";
        QTest::newRow("first") << shortRecord << 1 << "" << "001";
        QTest::newRow("last present") << shortRecord << 6 << "" << "192.168.0.201";
        // Past the last field nothing, not a shifted piece of the last one.
        QTest::newRow("past the last") << shortRecord << 7 << "" << "";
        QTest::newRow("far past the last") << shortRecord << 9 << "" << "";
        // Two separators side by side enclose an empty second field, which comes back empty rather
        // than skipped to "c".
        QTest::newRow("empty field") << "a||||c" << 2 << "" << "";
        QTest::newRow("own separator") << "a,b,c" << 2 << "," << "b";
        // Empty text has no first field, so field 1 is empty too.
        QTest::newRow("empty text") << "" << 1 << "" << "";
    }
    void recordFields()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, separator);
        QTEST(qs(GetRecordField(text.toStdString(), n, separator.toStdString())), "field");
    }

    // Each row cuts kAnswer to its first size bytes. 38 bytes give all nine fields. 30 or 31 bytes
    // give fields 1 to 6, since a subnet cut part way is dropped whole. 18 bytes still make the
    // list line but no address. 17 bytes lose the line but keep device and MAC. 10 bytes keep only
    // the device number.
    void answersAreReadAsFarAsTheirBytesGo_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record");
        const QString line = " 001   00:1B:2C:3D:4E:5F   Ver 1.5 (KX1D)   2011-12-05";
        QTest::newRow("whole") << 38 << line
                               << "001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201||255.255.255.0||192.168.0.1||1";
        QTest::newRow("30 bytes: fields 1-6") << 30 << line << "001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201";
        QTest::newRow("ends inside the subnet") << 31 << line
                                                << "001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201";
        QTest::newRow("18 bytes: the line, no address") << 18 << line << "001||00:1B:2C:3D:4E:5F";
        QTest::newRow("17 bytes: no line") << 17 << "" << "001||00:1B:2C:3D:4E:5F";
        QTest::newRow("ends inside the MAC") << 10 << "" << "001";
    }
    void answersAreReadAsFarAsTheirBytesGo()
    {
        QFETCH(int, size);
        // left(size) stands for a datagram that arrived cut short at that length.
        const QByteArray d = hex(kAnswer).left(size);
        const ReplyRecord r = readReplyRecord(view(d));
        QTEST(qs(r.line), "line");
        // text() joins the fields read so far with "||", the record form that ShowFinderRecord
        // takes in later tests.
        QTEST(qs(r.text()), "record");
    }

    // The minor byte prints as its hex digits without a leading zero: 0x05 gives 5, 0x10 gives 10
    // and 0x0A gives A.
    void versionsAndDatesOfTheLine_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("version");
        QTest::newRow("1.5") << 0x01 << 0x05 << "Ver 1.5";
        QTest::newRow("1.10") << 0x01 << 0x10 << "Ver 1.10";
        QTest::newRow("2.A") << 0x02 << 0x0A << "Ver 2.A";
    }
    void versionsAndDatesOfTheLine()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, version);
        FinderReply r;
        r.device = 7;
        r.mac = {0x00, 0x1B, 0x3C, 0x0A, 0xFF, 0x02};
        r.versionMajor = Byte(major);
        r.versionMinor = Byte(minor);
        // Date bytes print as hex digits as well, with 20 before the year: 0x21, 0x03, 0x15 become
        // 2021-03-15.
        r.date = {0x21, 0x03, 0x15};
        r.model = 'S';
        // The line carries the device as three digits, the MAC in colon-separated hex, the
        // version, the model letter after KX1 and the date, with three blanks between each.
        QCOMPARE(qs(r.listLine()), " 007   00:1B:3C:0A:FF:02   " + version + " (KX1S)   2021-03-15");
    }

    // ShowFinderRecord matches the line's leading device number against the first field of every
    // entry. Each match overwrites only the fields it has, so a later, shorter record keeps the
    // earlier values beyond its end.
    void aChosenLineFillsFromEveryMatchingRecord()
    {
        const std::vector<std::string> entries{
            "005||MAC||10.0.0.1||1500||1||10.0.0.201||255.0.0.0||10.0.0.254||1",
            "006||MAC||10.0.0.2||1600||0||10.0.0.202||255.255.0.0||10.0.0.253||0",
            // The later record of device 5 stops after its local address: the rest stays from
            // the earlier one.
            "005||MAC||192.168.0.9||2000||0||192.168.0.77",
            "",
        };
        // Device 005 matches entries 0 and 2. Entry 2 sets server address, port, DHCP and local
        // address. Subnet, gateway and mode remain from entry 0. Entry 1 (006) and the empty entry
        // match nothing.
        const RecordFill f = ShowFinderRecord(" 005   MAC   Ver 1.5 (KX1D)   2021-03-15", entries);
        QCOMPARE(qs(f.id.value()), QString("005"));
        QCOMPARE(qs(f.serverAddress.value()), QString("192.168.0.9"));
        QCOMPARE(qs(f.serverPort.value()), QString("2000"));
        // DHCP field "0" reads as false, and mode field "1" from entry 0 reads as server mode
        // true.
        QCOMPARE(f.dhcp.value(), false);
        QCOMPARE(qs(f.localAddress.value()), QString("192.168.0.77"));
        QCOMPARE(qs(f.subnet.value()), QString("255.0.0.0"));
        QCOMPARE(qs(f.gateway.value()), QString("10.0.0.254"));
        QCOMPARE(f.serverMode.value(), true);

        // A record that stops early fills only what it has.
        const RecordFill part = ShowFinderRecord(" 009", std::vector<std::string>{"009||MAC||1.2.3.4"});
        // Every box is optional. The three-field record fills only id and server address and
        // leaves the rest unset.
        QVERIFY(part.id && part.serverAddress);
        QVERIFY(!part.serverPort && !part.dhcp && !part.subnet && !part.gateway && !part.serverMode);

        // A note line, an empty line and an empty table match nothing.
        QVERIFY(!ShowFinderRecord("수신된 자료 12Bytes 접수하였습니다.", entries).any());
        // An empty line has no device number to match.
        QVERIFY(!ShowFinderRecord("", entries).any());
        // An empty table matches nothing even for a valid line. any() is false when no box was
        // filled.
        QVERIFY(!ShowFinderRecord(" 005", std::vector<std::string>{}).any());
    }

    // encode() sends only when the server address splits into exactly four parts, each within 0 to
    // 255. Blanks around the parts are tolerated.
    void requestsCarryOnlyFullAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("sent");
        QTest::newRow("four parts") << "10.0.5.5" << true;
        QTest::newRow("blanks around parts") << " 10. 0.5 .5 " << true;
        QTest::newRow("three parts") << "10.0.5" << false;
        QTest::newRow("five parts") << "10.0.5.5.5" << false;
        QTest::newRow("part above 255") << "10.0.5.256" << false;
        QTest::newRow("empty") << "" << false;
    }
    void requestsCarryOnlyFullAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, sent);
        FinderPacket p;
        p.serverAddress = address.toStdString();
        p.localAddress = "192.168.0.23";
        p.subnet = "255.255.255.0";
        p.gateway = "192.168.0.1";
        // has_value() tells whether a request would be produced at all.
        QCOMPARE(p.encode().has_value(), sent);
    }

    // tag reads three letters from the head of a datagram. The request and the answer differ only
    // in their first letter.
    void tagsOfDatagrams()
    {
        QCOMPARE(qs(tag(view(hex("41 00 F0 56 4B")))), QString("AVK"));
        QCOMPARE(qs(tag(view(hex(kAnswer)))), QString("BVK"));
        // Four bytes have no tag.
        QCOMPARE(qs(tag(view(hex("42 00 F0 56")))), QString());
    }
};

// These routines need no widgets, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TstFinderRecord)
#include "tst_finderrecord.moc"
