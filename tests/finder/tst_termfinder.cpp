// termfinder: its caption, start fields and options, the bytes of both requests, the refusal of
// fields from which no right request can be built, the reply list with its records and notes,
// and the window on a loopback port against simulated terminals.
#include "finder/FinderNet.h"
#include "proto/Hex.h"

#include "finder/Form1.h"
#include "fixtures/FieldChecks.h"
#include "link/proto/Crc16.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace termfinder;
using proto::finder::applyFill;
using proto::finder::buildRequest;
using proto::finder::startFields;
using findertest::Terminals;
using testhex::hex;
using testhex::view;

namespace {

// Covers the finder's plain pieces first (caption, startFields, parseOptions, buildRequest, and
// ReplyList with applyFill), then Form1 bound to a free loopback port against simulated Terminals.
// Requests are built from FinderFields and compared byte for byte. Each answer datagram fed to a
// ReplyList becomes a display line, and may also give a record string and a fill that applyFill
// copies into the fields. ReplyList keeps no records until newSearch has run, and each newSearch
// clears its lines, records and selection. kAnswer is one complete terminal answer whose line is
// kLine; other answers are made by overwriting single bytes of it.
const char* const kAnswer = "42 01 F0 56 4B 00 1B 2C 3D 4E 5F 00 01 05 11 12 05 44 01 00 A8 C0 DC 05 00 C9 00 A8 C0"
                            " 00 FF FF FF 01 00 A8 C0 01";
// The line ReplyList shows for kAnswer. Other expected lines are made from it; a second search
// with device byte 0x02, for example, swaps the first four characters for " 002".
const QString kLine = " 001   00:1B:2C:3D:4E:5F   Ver 1.5 (KX1D)   2011-12-05";

// Turns the std::string members of FinderFields into QString so QCOMPARE can check them against
// string literals.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A Request's bytes as a QByteArray, so they can be compared with hex() literals and sliced with
// mid().
QByteArray bytes(const Request& r) { return testhex::q(r.bytes); }

// Keeps only the non-empty record strings. Gives an empty list while FoundRecords is unset, which
// is the state before the first newSearch.
QStringList recordsOf(const ReplyList& list)
{
    QStringList out;
    if (list.FoundRecords)
        for (const std::string& r : *list.FoundRecords)
            if (!r.empty())
                out << QString::fromStdString(r);
    return out;
}

// Options for the simulated terminals. port is both where Form1 binds and where Terminals listens,
// broadcast is the simulator's address, and own is passed as the ownAddress the window starts its
// fields from.
Options loopback(quint16 port, const QString& own = QStringLiteral("192.168.0.23"))
{
    Options o;
    o.port = port;
    o.broadcast = findertest::terminalsAddress();
    o.ownAddress = own;
    return o;
}

} // namespace

class TstTermFinder : public QObject {
    Q_OBJECT
private slots:
    // caption() with no argument shows Ver 1.00. Passing {2, 1, 3} prints the three numbers as
    // 2.13.
    void captionStartFieldsAndOptions()
    {
        QCOMPARE(caption(), QString(" VORAN KX1   Finder     Ver 1.00"));
        QCOMPARE(caption({2, 1, 3}), QString(" VORAN KX1   Finder     Ver 2.13"));

        // From one own address, startFields puts that address in both the server and local fields
        // and fixed values in the others: mode -1 (no mode chosen), port 1500 and DHCP off.
        const FinderFields f = startFields("192.168.0.23");
        QCOMPARE(qs(f.id), QString("0"));
        QCOMPARE(f.mode, -1);
        QCOMPARE(qs(f.serverAddress), QString("192.168.0.23"));
        QCOMPARE(qs(f.serverPort), QString("1500"));
        QCOMPARE(f.dhcp, false);
        QCOMPARE(qs(f.localAddress), QString("192.168.0.23"));
        QCOMPARE(qs(f.subnet), QString("255.255.255.0"));
        QCOMPARE(qs(f.gateway), QString("192.168.0.1"));

        QString error;
        // --port and --broadcast replace the defaults, which are port 23 and the limited broadcast
        // address. A port of 70000 is beyond the 16-bit range and 10.0.5 has only three parts, so
        // both give a null result.
        const auto o = parseOptions({"termfinder", "--port", "40023", "--broadcast", "192.168.0.255"}, &error);
        QVERIFY(o);
        QCOMPARE(o->port, quint16(40023));
        QCOMPARE(o->broadcast, QHostAddress("192.168.0.255"));
        const auto plain = parseOptions({"termfinder"}, &error);
        QVERIFY(plain);
        QCOMPARE(plain->port, quint16(23));
        QCOMPARE(plain->broadcast, QHostAddress(QHostAddress::Broadcast));
        QVERIFY(!parseOptions({"termfinder", "--port", "70000"}, &error));
        QVERIFY(!parseOptions({"termfinder", "--broadcast", "10.0.5"}, &error));
    }

    // Rows with an empty expected array are checked only for size, device byte, port bytes and
    // CRC. The first two rows differ only in mode, and their bytes differ only at offset 24 and in
    // the last two bytes.
    void requestBytes_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("search, neither mode")
            << 0xF0 << "7" << -1 << "192.168.0.23" << "1500" << "192.168.0.23"
            << hex("41 00 F0 56 4B 17 00 A8 C0 DC 05 00 17 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00 8B 17");
        QTest::newRow("search, Client Mode")
            << 0xF0 << "7" << 0 << "192.168.0.23" << "1500" << "192.168.0.23"
            << hex("41 00 F0 56 4B 17 00 A8 C0 DC 05 00 17 00 A8 C0 00 FF FF FF 01 00 A8 C0 00 00 00 00 3F 61");
        // A write to device 5. Compared with the search rows, byte 1 becomes 05 and byte 2 becomes
        // F1.
        QTest::newRow("write device 5, Client Mode")
            << 0xF1 << "5" << 0 << "192.168.0.10" << "1500" << "192.168.0.201"
            << hex("41 05 F1 56 4B 0A 00 A8 C0 DC 05 00 C9 00 A8 C0 00 FF FF FF 01 00 A8 C0 00 00 00 00 86 32");
        // Device 0 is an accepted id for a write. This row and the next carry no expected bytes.
        QTest::newRow("write device 0") << 0xF1 << "0" << 1 << "192.168.0.10" << "1500" << "192.168.0.201"
                                        << QByteArray();
        QTest::newRow("port 917") << 0xF0 << "0" << 1 << "192.168.0.23" << "917" << "192.168.0.23" << QByteArray();
    }
    // Starts from startFields and overwrites only the columns of the row, then requires
    // buildRequest to succeed for every row.
    void requestBytes()
    {
        QFETCH(int, command);
        QFETCH(QString, id);
        QFETCH(int, mode);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, local);
        QFETCH(QByteArray, expected);
        FinderFields f = startFields("192.168.0.23");
        f.id = id.toStdString();
        f.mode = mode;
        f.serverAddress = server.toStdString();
        f.serverPort = port.toStdString();
        f.localAddress = local.toStdString();
        const Request r = buildRequest(f, proto::Byte(command));
        QVERIFY(r.ok());
        const QByteArray b = bytes(r);
        // Every accepted request is 30 bytes long, whatever the fields hold.
        QCOMPARE(b.size(), 30);
        if (!expected.isEmpty())
            QCOMPARE(b, expected);
        // Byte 1 is 0 for a search (F0), even when the id field holds 7. For a write it is the
        // device number, so id "5" gives 05.
        QCOMPARE(proto::Byte(b[1]), command == 0xF0 ? proto::Byte(0) : proto::Byte(id.toInt()));
        // 917 is 0x0395, stored low byte first at offsets 9 and 10. In the same way, 1500 appears
        // as DC 05 in the full rows.
        if (port == "917")
            QCOMPARE(b.mid(9, 2), hex("95 03"));
        // crcOk with LowFirst must accept all 30 bytes. So rows without expected bytes are proven
        // to carry a valid CRC too.
        QVERIFY(proto::crcOk(view(b), proto::CrcOrder::LowFirst));
    }

    // bad holds the Field that buildRequest reports as an int, and Field::None means a request is
    // built. When several fields are wrong, the row "first wrong field wins" shows that ID is the
    // one reported.
    void noRequestFromWrongFields_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("subnet");
        QTest::addColumn<int>("bad");
        // Field values are cast to int so that QTest columns can hold them and QTEST can compare
        // them.
        const int id = int(Field::ID), ip = int(Field::IP), port = int(Field::Port), subnet = int(Field::Subnet);
        QTest::newRow("address of three parts") << 0xF0 << "0" << "10.0.5" << "1500" << "255.255.255.0" << ip;
        QTest::newRow("port 70000") << 0xF0 << "0" << "10.0.5.5" << "70000" << "255.255.255.0" << port;
        // An empty port, a negative one and one above 65535 are all refused as Port.
        QTest::newRow("port empty") << 0xF0 << "0" << "10.0.5.5" << "" << "255.255.255.0" << port;
        QTest::newRow("port negative") << 0xF0 << "0" << "10.0.5.5" << "-1" << "255.255.255.0" << port;
        QTest::newRow("subnet part 256") << 0xF0 << "0" << "10.0.5.5" << "1500" << "255.255.256.0" << subnet;
        // A device id must be a decimal number no greater than 255, so both 256 and 5a are refused
        // as ID. This applies only to writes (F1).
        QTest::newRow("device 256") << 0xF1 << "256" << "10.0.5.5" << "1500" << "255.255.255.0" << id;
        QTest::newRow("device not a number") << 0xF1 << "5a" << "10.0.5.5" << "1500" << "255.255.255.0" << id;
        QTest::newRow("first wrong field wins") << 0xF1 << "x" << "10.0.5" << "x" << "x" << id;
        // A search carries device 0 whatever the field holds.
        QTest::newRow("search ignores the device") << 0xF0 << "x" << "10.0.5.5" << "1500" << "255.255.255.0"
                                                   << int(Field::None);
    }
    void noRequestFromWrongFields()
    {
        QFETCH(int, command);
        QFETCH(QString, id);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, subnet);
        FinderFields f = startFields("192.168.0.23");
        f.id = id.toStdString();
        f.serverAddress = server.toStdString();
        f.serverPort = port.toStdString();
        f.subnet = subnet.toStdString();
        // Only the bad field of the result is compared with the row's column; no request bytes are
        // examined here.
        QTEST(int(buildRequest(f, proto::Byte(command)).bad), "bad");
    }

    void answersBecomeLinesAndRecords()
    {
        // newSearch creates the record table. Without it, answers are listed but not stored (see
        // answersBeyondTheTableAreListedWithoutRecords).
        ReplyList list;
        list.newSearch();
        // takeDatagram returns an optional fill for an answer it can use. Records join their items
        // with "||".
        const auto fill = list.takeDatagram(view(hex(kAnswer)));
        QCOMPARE(list.lines(), QStringList{kLine});
        QCOMPARE(recordsOf(list),
                 QStringList{"001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201||255.255.255.0||192.168.0.1||1"});
        QCOMPARE(list.FoundCount, 1);
        // The newest line becomes the selected row.
        QCOMPARE(list.selected(), 0);
        QVERIFY(fill);
        FinderFields f = startFields("192.168.0.23");
        // dhcp is set to true first, so the check below proves that applyFill overwrites it from
        // the answer.
        f.dhcp = true;
        applyFill(f, *fill);
        QCOMPARE(qs(f.id), QString("001"));
        QCOMPARE(f.mode, 1);
        QCOMPARE(qs(f.serverAddress), QString("192.168.0.1"));
        QCOMPARE(qs(f.serverPort), QString("1500"));
        QCOMPARE(f.dhcp, false);
        QCOMPARE(qs(f.localAddress), QString("192.168.0.201"));
        QCOMPARE(qs(f.subnet), QString("255.255.255.0"));
        QCOMPARE(qs(f.gateway), QString("192.168.0.1"));

        // A 12-byte datagram of another tag and a 4-byte one are noted by size; the own request
        // and an answer to a settings write add nothing.
        list.takeDatagram(view(QByteArray(12, 'x')));
        // Four bytes of kAnswer's start. This is too short to be an answer, so it is noted by its
        // size.
        list.takeDatagram(view(hex("42 01 F0 56")));
        list.takeDatagram(view(hex("41 00 F0 56 4B 17 00 A8 C0 DC 05 00 17 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00 8B 17")));
        // Changing byte 2 to F1 makes kAnswer an answer to a settings write.
        list.takeDatagram(view(hex(kAnswer).replace(2, 1, "\xF1")));
        // Notes are Korean text giving the byte count. They add list lines but no records, so
        // FoundCount stays 1 while the selection moves to the newest line, index 2.
        QCOMPARE(list.lines(), (QStringList{kLine, "수신된 자료 12Bytes 접수하였습니다.", "수신된 자료 4Bytes 접수하였습니다."}));
        QCOMPARE(list.FoundCount, 1);
        QCOMPARE(list.selected(), 2);
        // Choosing a note fills nothing.
        QVERIFY(!list.choose(1)->any());

        // A second search leaves only its own lines.
        list.newSearch();
        // After newSearch, no row is selected (-1) until an answer arrives.
        QVERIFY(list.lines().isEmpty());
        QVERIFY(recordsOf(list).isEmpty());
        QCOMPARE(list.selected(), -1);
        // Byte 1 carries the device number: 0x02 shows as 002 at the start of the line.
        list.takeDatagram(view(hex(kAnswer).replace(1, 1, "\x02")));
        QCOMPARE(list.lines(), QStringList{" 002" + kLine.mid(4)});
    }

    void shortAnswersKeepWhatTheyHave()
    {
        ReplyList list;
        list.newSearch();
        // The first 30 bytes of kAnswer still give a full line, but the record has only six items,
        // ending at the local address.
        const auto fill = list.takeDatagram(view(hex(kAnswer).left(30)));
        QCOMPARE(list.lines(), QStringList{kLine});
        QCOMPARE(recordsOf(list), QStringList{"001||00:1B:2C:3D:4E:5F||192.168.0.1||1500||0||192.168.0.201"});
        FinderFields f = startFields("192.168.0.23");
        // Subnet, gateway and mode are preset to values no answer gives. The checks below show
        // that a short fill leaves them untouched.
        f.subnet = "255.255.0.0";
        f.gateway = "10.1.1.1";
        f.mode = 0;
        applyFill(f, *fill);
        QCOMPARE(qs(f.localAddress), QString("192.168.0.201"));
        QCOMPARE(qs(f.subnet), QString("255.255.0.0"));
        QCOMPARE(qs(f.gateway), QString("10.1.1.1"));
        QCOMPARE(f.mode, 0);

        // Too short for a line: an empty line, and a record of what arrived.
        list.takeDatagram(view(hex(kAnswer).left(12).replace(1, 1, "\x09")));
        // A 12-byte answer with device byte 0x09 gives an empty line. Its record still holds 009
        // and the MAC.
        QCOMPARE(list.lines().last(), QString());
        QCOMPARE(recordsOf(list).last(), QString("009||00:1B:2C:3D:4E:5F"));
    }

    void oneDeviceTwiceFillsFromTheLaterRecord()
    {
        ReplyList list;
        list.newSearch();
        // Both answers come from device 001 and differ only in the byte at offset 25, so they make
        // two lines.
        list.takeDatagram(view(hex(kAnswer)));
        QByteArray later = hex(kAnswer);
        later[25] = char(0xCA); // local address 192.168.0.202
        list.takeDatagram(view(later));
        QCOMPARE(list.lines().size(), 2);
        // choose(1) first moves the selection away, so choose(0) is a fresh choice. It still fills
        // from the later record of the same device.
        list.choose(1);
        const auto fill = list.choose(0);
        QCOMPARE(QString::fromStdString(fill->localAddress.value()), QString("192.168.0.202"));
    }

    void answersBeyondTheTableAreListedWithoutRecords()
    {
        ReplyList list;
        // Before the first search there is no table: listed, not stored.
        list.takeDatagram(view(hex(kAnswer)));
        QCOMPARE(list.lines().size(), 1);
        QVERIFY(!list.FoundRecords);
        list.newSearch();
        // Answers with device bytes 0 to 102 make 103 lines and count 103 in FoundCount. The table
        // holds only 101 records, and the last one is device 100.
        for (int i = 0; i < 103; ++i)
            list.takeDatagram(view(hex(kAnswer).replace(1, 1, QByteArray(1, char(i)))));
        QCOMPARE(list.lines().size(), 103);
        QCOMPARE(list.FoundCount, 103);
        QCOMPARE(int(list.FoundRecords->size()), 101);
        QCOMPARE(QString::fromStdString(list.FoundRecords->back()).left(3), QString("100"));
    }

    // --- The window on the network -------------------------------------------------------------

    void searchesListsAndWritesOnTheNetwork()
    {
        // One free port serves both the simulator and Form1 on loopback.
        const quint16 port = findertest::freeUdpPort();
        Terminals t(port);
        QVERIFY(t.bound);
        // The model letters D and S appear as KX1D and KX1S in the lines below.
        t.add(3, 'D', "192.168.0.203", "192.168.0.1");
        t.add(4, 'S', "192.168.0.204", "192.168.0.1");
        Form1 w(loopback(port));
        QVERIFY(w.bound());
        QCOMPARE(w.windowTitle(), QString(" VORAN KX1   Finder     Ver 1.00"));
        QCOMPARE(w.field(Field::ID)->text(), QString("0"));
        QCOMPARE(w.field(Field::Gateway)->text(), QString("192.168.0.1"));
        // Nothing is sent at start.
        findertest::settle();
        // settle waits long enough for a stray datagram to arrive, so an empty list means none was
        // sent.
        QVERIFY(t.requests.isEmpty());

        w.searchButton()->click();
        QTRY_COMPARE(w.list()->count(), 2);
        QCOMPARE(t.requests.size(), 1);
        // These are the same bytes as the row "search, neither mode": a search ignores the ID, and
        // the window starts with mode -1 and the own address.
        QCOMPARE(t.requests[0],
                 hex("41 00 F0 56 4B 17 00 A8 C0 DC 05 00 17 00 A8 C0 00 FF FF FF 01 00 A8 C0 01 00 00 00 8B 17"));
        QCOMPARE(w.list()->item(0)->text(), QString(" 003   00:1B:3C:0A:FF:03   Ver 1.5 (KX1D)   2021-03-15"));
        QCOMPARE(w.list()->item(1)->text(), QString(" 004   00:1B:3C:0A:FF:04   Ver 1.5 (KX1S)   2021-03-15"));
        // The last answer received is selected. Its record fills the fields, and mode option 0 is
        // checked.
        QCOMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.field(Field::ID)->text(), QString("004"));
        QCOMPARE(w.field(Field::LocalIP)->text(), QString("192.168.0.204"));
        QCOMPARE(w.modeOptions()->checkedId(), 0);

        // The user chooses the first terminal, types its new address and sends it.
        w.list()->setCurrentRow(0);
        // Choosing a row refills the fields from its record.
        QCOMPARE(w.field(Field::ID)->text(), QString("003"));
        w.field(Field::LocalIP)->setText("192.168.0.213");
        w.modeOptions()->button(1)->click();
        w.writeButton()->click();
        // The write reaches the simulator as one settings-write request. The simulated terminal
        // then holds the typed local address, which a QTRY waits for.
        QTRY_COMPARE(t.of(proto::finder::kSettingsWrite).size(), 1);
        QTRY_COMPARE(QString::fromStdString(proto::finder::addressText(t.sims[0]->terminal().network().localAddress)),
                     QString("192.168.0.213"));
        // A write adds no lines to the list.
        QCOMPARE(w.list()->count(), 2);
        // Its own request coming back moves the choice to the last line, which fills the fields
        // as a choice does; while the last line stays chosen, an echo changes nothing typed.
        findertest::sendToFinder(port, t.requests.last());
        // When the window's own write request is echoed back, the selection moves to row 1 and
        // refills the fields from that record, so the ID becomes 004.
        QTRY_COMPARE(w.list()->currentRow(), 1);
        QCOMPARE(w.field(Field::ID)->text(), QString("004"));
        w.field(Field::LocalIP)->setText("192.168.0.214");
        findertest::sendToFinder(port, t.requests.last());
        findertest::sendToFinder(port, hex(kAnswer).replace(2, 1, "\xF1"));
        findertest::settle();
        QCOMPARE(w.list()->count(), 2);
        QCOMPARE(w.field(Field::LocalIP)->text(), QString("192.168.0.214"));

        // A second search leaves only its lines.
        w.searchButton()->click();
        // A second search request is seen, and the list is cleared and refilled with two lines.
        // The settle that follows confirms that no extra line arrives later.
        QTRY_COMPARE(t.of(proto::finder::kSearch).size(), 2);
        QTRY_COMPARE(w.list()->count(), 2);
        findertest::settle();
        QCOMPARE(w.list()->count(), 2);
    }

    void wrongFieldsSendNothingAndTakeTheFocus()
    {
        const quint16 port = findertest::freeUdpPort();
        Terminals t(port);
        Form1 w(loopback(port));
        w.show();
        w.field(Field::IP)->setText("10.0.5");
        w.searchButton()->click();
        // A refused search moves the focus to the field that buildRequest reports and selects its
        // whole text, so typing replaces the value.
        QCOMPARE(w.focusWidget(), w.field(Field::IP));
        QCOMPARE(w.field(Field::IP)->selectedText(), QString("10.0.5"));
        w.field(Field::IP)->setText("10.0.5.5");
        w.field(Field::Port)->setText("70000");
        // With IP now valid, both port 70000 and device 300 are wrong. The write reports ID, as in
        // the row "first wrong field wins".
        w.field(Field::ID)->setText("300");
        w.writeButton()->click();
        QCOMPARE(w.focusWidget(), w.field(Field::ID));
        QCOMPARE(w.field(Field::ID)->selectedText(), QString("300"));
        findertest::settle();
        // Neither refused button press sent a datagram.
        QVERIFY(t.requests.isEmpty());
    }

    // Every field shows the widest value it may hold whole: a device number, addresses, a port.
    void fieldsShowTheirWidestValuesWhole()
    {
        Form1 w(loopback(findertest::freeUdpPort()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const std::pair<Field, ui::ValueKind> fields[] = {
            {Field::ID, ui::ValueKind::Text},          {Field::IP, ui::ValueKind::Address},
            {Field::Port, ui::ValueKind::Port},        {Field::LocalIP, ui::ValueKind::Address},
            {Field::Subnet, ui::ValueKind::Address},   {Field::Gateway, ui::ValueKind::Address}};
        QStringList cut;
        for (const auto& [f, kind] : fields) {
            QLineEdit* field = w.field(f);
            // Only ID gets a number range, 0 to 255. The other fields get the widest value that
            // widestValueFor finds for their kind.
            const auto numbers = f == Field::ID ? std::optional<ui::NumberRange>({0, 255}) : std::nullopt;
            // cutOf returns a description when the field cannot show the value whole. The problems
            // are gathered, so one failure lists every field that clips.
            if (const QString problem = fixtures::cutOf(field, fixtures::widestValueFor(field, kind, numbers)); !problem.isEmpty())
                cut << field->objectName() + QStringLiteral(": ") + problem;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void aTakenPortIsListedAndNothingIsSent()
    {
        const quint16 port = findertest::freeUdpPort();
        QUdpSocket holder;
        // With DontShareAddress the port is held exclusively, so Form1's bind fails.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
        Form1 w(loopback(port));
        QVERIFY(!w.bound());
        // The bind failure appears as the only list line, and it names the port.
        QCOMPARE(w.list()->count(), 1);
        QVERIFY(w.list()->item(0)->text().contains(QString::number(port)));
        w.searchButton()->click();
        w.writeButton()->click();
        // While unbound, both buttons do nothing, and no line is added.
        QCOMPARE(w.list()->count(), 1);
        findertest::settle();
        // pendingDatagramSize returns -1 when nothing is waiting, so no datagram reached the taken
        // port.
        QVERIFY(holder.pendingDatagramSize() < 0);
    }
};

// QTEST_MAIN creates the application object that the Form1 widgets need.
QTEST_MAIN(TstTermFinder)
#include "tst_termfinder.moc"
