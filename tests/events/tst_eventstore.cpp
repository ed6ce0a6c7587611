// Stored-event records into the event log: which records are events, the columns they fill,
// the user lookup and the duplicate rule, the byte family's log lines and status, and a batch
// that the database partly refuses.
#include "EventFixture.h"

#include "events/EventStore.h"
#include "events/ResumePoint.h"
#include "link/proto/EventFrames.h"

using eventtest::eventCount;
using eventtest::eventRows;
using eventtest::hexOf;
using eventtest::record;
using linktest::LinkCase;

namespace {

// Twenty slots: these records first, empty slots (FF) after them.
QString page(const QList<proto::StoredEventRecord>& records)
{
    QString out;
    for (const auto& r : records)
        out += hexOf(r);
    while (out.size() < 880)
        out += hexOf(proto::emptyEventSlot());
    return out;
}

// The whole 274-byte ASCII page frame of these records as text.
QString asciiPage(const QList<proto::StoredEventRecord>& records)
{
    const auto f = proto::ascii::EventPageReply::of(0, {records.begin(), records.end()}).build();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size())).toHex().toUpper());
}

} // namespace

class TstEventStore : public QObject {
    Q_OBJECT

private slots:
    void aRecordFillsItsRow()
    {
        LinkCase c;
        c.exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0A1B2C3D', '홍길동')");
        events::EventStore store;
        const QString hex = "81012305170830000A1B2C3D" + QString(20, '0');
        QCOMPARE(hex, hexOf(record(0x0A1B2C3D)));
        const auto out = store.User_EventDataProcKX1("T0001", page({record(0x0A1B2C3D)}), "20");
        QCOMPARE(eventRows(), QStringList{"2023-05-17|08:30:00|T0001|01| |0A1B2C3D|홍길동"});
        QCOMPARE(out.stored, 1);
        QCOMPARE(out.skipped, 19);
        QCOMPARE(out.status.value_or(""), QString("2023-05-17 08:30:00 홍길동 [01]"));
        QCOMPARE(c.logLines("01/2023-05-17/08:30:00/0A1B2C3D/81/ [01]").size(), 1);
        // The empty slots are logged with empty brackets.
        QCOMPARE(c.logLines("/FF/ []").size(), 19);
    }

    void whichRecordsAreEvents_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<bool>("stored");
        QTest::newRow("81") << "" << 0x81 << 0x01 << false << true;
        QTest::newRow("82") << "" << 0x82 << 0x02 << false << true;
        QTest::newRow("83") << "" << 0x83 << 0x02 << false << true;
        QTest::newRow("80/51 at 00319") << "00319" << 0x80 << 0x51 << false << true;
        QTest::newRow("80/40 at 00319") << "00319" << 0x80 << 0x40 << false << true;
        QTest::newRow("80/42 at 00319") << "00319" << 0x80 << 0x42 << false << false;
        QTest::newRow("80/51 elsewhere") << "" << 0x80 << 0x51 << false << false;
        QTest::newRow("84") << "" << 0x84 << 0x01 << false << false;
        QTest::newRow("ASCII 81") << "" << 0x81 << 0x01 << true << true;
        QTest::newRow("ASCII 82") << "" << 0x82 << 0x01 << true << false;
        QTest::newRow("ASCII 80/51 at 00319") << "00319" << 0x80 << 0x51 << true << false;
    }
    void whichRecordsAreEvents()
    {
        QFETCH(QString, site);
        QFETCH(int, type);
        QFETCH(int, code);
        QFETCH(bool, ascii);
        QFETCH(bool, stored);
        LinkCase c(site);
        core::G().gAcceptStatus80 = site == "00319";
        events::EventStore store;
        const auto r = record(0x12345678, proto::Byte(type), proto::Byte(code));
        const auto out = ascii ? store.User_EventDataProc("T0001", asciiPage({r}))
                               : store.User_EventDataProcKX1("T0001", hexOf(r), "1");
        QCOMPARE(eventCount(), stored ? 1 : 0);
        QCOMPARE(out.stored, stored ? 1 : 0);
        if (stored)
            QCOMPARE(eventRows().value(0).section('|', 3, 3), QString("%1").arg(code, 2, 16, QChar('0')));
        // The ASCII family logs nothing of its records.
        if (ascii)
            QVERIFY(c.logLines("2023-05-17/08:30:00").isEmpty());
    }

    void aRecordThatIsNoEventIsLoggedWithItsText()
    {
        LinkCase c;
        events::EventStore store;
        auto r = record(0x12345678, 0x80, 0x40);
        const QByteArray text = core::toAnsi("정문 A") + QByteArray(1, '\0');
        std::copy(text.begin(), text.end(), r.text.begin());
        store.User_EventDataProcKX1("T0001", hexOf(r), "1");
        QCOMPARE(c.logLines("2023-05-17/08:30:00 [정문 A    ]").size(), 1);
        // In the one-record mode another type logs nothing.
        store.User_EventDataProcKX1("T0001", hexOf(proto::emptyEventSlot()), "1");
        QVERIFY(c.logLines("[]").isEmpty());
        QCOMPARE(eventCount(), 0);
        QCOMPARE(events::EventStore::recordText(QByteArray("\xC8\xAB", 2) + QByteArray("\0A\xB1", 3)),
                 QString("홍 A?"));
    }

    void theSameEventIsStoredOnce()
    {
        LinkCase c;
        events::EventStore store;
        const QString batch = page({record(1), record(2), record(1)});
        auto first = store.User_EventDataProcKX1("T0001", batch, "20");
        QCOMPARE(first.stored, 2);
        QCOMPARE(first.present, 1); // the batch's own duplicate
        auto again = store.User_EventDataProcKX1("T0002", batch, "20");
        QCOMPARE(again.stored, 0);
        QCOMPARE(again.present, 3);
        QCOMPARE(eventCount(), 2);
        // From another terminal the event keeps the terminal that was read first.
        QCOMPARE(eventRows().value(0).section('|', 2, 2), QString("T0001"));
        const auto ascii = store.User_EventDataProc("T0003", asciiPage({record(1), record(3)}));
        QCOMPARE(ascii.stored, 1);
        QCOMPARE(ascii.present, 1);
        QCOMPARE(eventCount(), 3);
    }

    void anUnknownCardTakesItsNameOnceRegistered()
    {
        LinkCase c;
        events::EventStore store;
        const QString batch = page({record(0x0000ABCD)});
        store.User_EventDataProcKX1("T0001", batch, "20");
        store.User_EventDataProc("T0001", asciiPage({record(0x0000ABCE)}));
        QCOMPARE(eventRows().value(0).section('|', 6), events::kUnknownUser);
        c.exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000ABCD', ?)", {"O'Brien"});
        c.exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('0000ABCE', '김철수')");
        const auto out = store.User_EventDataProcKX1("T0001", batch, "20");
        QCOMPARE(out.status.value_or(""), QString("2023-05-17 08:30:00 O'Brien [01]"));
        // The ASCII family never renames a stored row.
        store.User_EventDataProc("T0001", asciiPage({record(0x0000ABCE)}));
        QCOMPARE(eventRows(), (QStringList{"2023-05-17|08:30:00|T0001|01| |0000ABCD|O'Brien",
                                           "2023-05-17|08:30:00|T0001|01| |0000ABCE|미확인 사용자"}));
    }

    // The resume point: read only below the terminal's count, saved with its row made when
    // missing, values bound (an apostrophe stores).
    void theResumePointIsKeptPerTerminal()
    {
        LinkCase c;
        const QString code = "O'B1";
        QCOMPARE(events::ReadEventResumePoint(code, 100).index, 0);
        QVERIFY(events::SaveEventResumePoint(code, 80, "42'01"));
        QVERIFY(events::SaveEventResumePoint(code, 80, "4201"));
        QCOMPARE(linktest::LinkCase::count("SELECT COUNT(*) FROM 단말기검사"), 1);
        const auto r = events::ReadEventResumePoint(code, 100);
        QCOMPARE(r.index, 80);
        QCOMPARE(r.frame, QString("4201"));
        QCOMPARE(events::ReadEventResumePoint(code, 80).index, 0); // the memory holds no more than that
        QVERIFY(events::ResetEventResumePoint(code));
        QCOMPARE(eventtest::rows("SELECT EndEventNO, EndEvent FROM 단말기검사"), QStringList{"0| "});
    }

    // Several pages in one batch: a duplicate within the batch and one already stored are found,
    // a refused record takes nothing else with it, and each page's line leads its records.
    void aBatchOfPagesIsStoredTogether()
    {
        LinkCase c;
        events::EventStore store;
        QList<proto::StoredEventRecord> first;
        QList<proto::StoredEventRecord> second;
        for (quint32 i = 0; i < 20; ++i) {
            first.append(record(0x10 + i));  // cards 10 to 23
            second.append(record(0x20 + i)); // cards 20 to 33: 20 to 23 as on the first page
        }
        QCOMPARE(store.User_EventDataProcKX1("T0001", page(first), "20").stored, 20);
        c.exec("CREATE TRIGGER refuse BEFORE INSERT ON 신호누적 WHEN NEW.카드번호 = '00000027' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const auto out = store.User_EventDataProcKX1("T0002", page(first) + page(second) + page({record(0x30)}), "20", {},
                                                     {"Event Read 20 [0]", "Event Read 20 [20]", "Event Read 20 [40]"});
        QCOMPARE(out.present, 20 + 4 + 1);
        QCOMPARE(out.failed, 1);
        QCOMPARE(out.stored, 15);
        QCOMPARE(out.skipped, 19);
        QCOMPARE(eventCount(), 35);
        QCOMPARE(LinkCase::count("SELECT COUNT(*) FROM 신호누적 WHERE 단말기코드 = 'T0002'"), 15);
        QStringList order;
        for (const QString& l : c.logLines(" / T0002 / ")) {
            if (l.contains("Event Read 20 ["))
                order.append(l.section("Event Read 20 ", 1).section(',', 0, 0));
            else if (l.contains("/81/ [01]") && l.contains("/00000010/"))
                order.append("10");
            else if (l.contains("/81/ [01]") && l.contains("/00000020/"))
                order.append("20");
            else if (l.contains("/81/ [01]") && l.contains("/00000030/"))
                order.append("30");
        }
        QCOMPARE(order, (QStringList{"[0]", "10", "20", "[20]", "20", "30", "[40]", "30"}));
    }

    // A record the database refuses is logged and skipped; the rest of the batch is stored.
    void aRefusedRecordIsSkipped()
    {
        LinkCase c;
        c.exec("CREATE TRIGGER refuse BEFORE INSERT ON 신호누적 WHEN NEW.카드번호 = 'BAD00000' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        events::EventStore store;
        const auto out = store.User_EventDataProcKX1("T0001", page({record(1), record(0xBAD00000), record(3)}), "20");
        QCOMPARE(out.stored, 2);
        QCOMPARE(out.failed, 1);
        QVERIFY(!out.allKept());
        QCOMPARE(eventCount(), 2);
        const auto ascii = store.User_EventDataProc("T0001", asciiPage({record(0xBAD00000), record(4)}));
        QCOMPARE(ascii.failed, 1);
        QCOMPARE(ascii.stored, 1);
        QCOMPARE(eventCount(), 3);
    }
};

QTEST_MAIN(TstEventStore)
#include "tst_eventstore.moc"
