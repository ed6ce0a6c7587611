// The database side of the whole-terminal transfers: users taken over from a terminal, the
// fingerprints read from it stored per card, the template set a full registration sends and the
// slot walk of the byte-family user pages.
#include "UserData.h"

#include "core/Clock.h"
#include "link/proto/RegRequests.h"
#include "registration/RegBulk.h"

using namespace users;
using usertest::UsersCase;

namespace {

// The terminal code every helper and case uses. regValue and addReg key their rows by it, so
// registrations of any other terminal never match.
const QString kTerm = QStringLiteral("T0001");

// Reads one column of a card's 사용자관리 row. The column name is spliced into the SQL text through
// arg, while the card is bound as a parameter.
QString userValue(const QString& card, const QString& column)
{
    return UsersCase::value(QStringLiteral("SELECT %1 FROM 사용자관리 WHERE 카드번호 = ?").arg(column), {card}).toString();
}
// Returns the raw QVariant so each caller picks toInt or another conversion. The row is matched on
// both kTerm and the card.
QVariant regValue(const QString& card, const QString& column)
{
    return UsersCase::value(QStringLiteral("SELECT %1 FROM 사용자등록 WHERE 단말기코드 = ? AND 카드번호 = ?").arg(column),
                            {kTerm, card});
}
// Inserts a 사용자등록 row for kTerm at the given slot. The defaults are state 1 and 지문송신 0, which most
// cases use.
void addReg(const QString& card, int slot, int state = 1, int sent = 0)
{
    UsersCase::exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES (?, ?, ?, ?, ?)",
                    {kTerm, card, slot, state, sent});
}
// Lists a card's stored finger numbers in ascending order through the main connection. Cases use
// it to see exactly which templates a store left behind.
QList<int> fingersOf(const QString& card)
{
    QSqlQuery q(core::mainConn());
    q.prepare("SELECT 지문순번 FROM 지문정보 WHERE 카드번호 = ? ORDER BY 지문순번");
    q.addBindValue(card);
    q.exec();
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

} // namespace

class TstRegBulk : public QObject {
    Q_OBJECT
private slots:
    // Runs after every case and clears the fixed clock, so a time set by one case does not carry
    // into the next.
    void cleanup() { core::setClock({}); }

    // --- Taking a terminal's users over ------------------------------------------------------

    void newUserNamedBySlotAndCard_data()
    {
        // Each row pairs an edition with the issue date expected when the clock reads 2026-03-15.
        // VORAN stamps that day; QELM and Orlev_Comp stamp one year earlier.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("date");
        QTest::newRow("today") << "VORAN" << "2026-03-15";
        QTest::newRow("QELM a year back") << "QELM" << "2025-03-15";
        QTest::newRow("Orlev_Comp a year back") << "Orlev_Comp" << "2025-03-15";
    }
    void newUserNamedBySlotAndCard()
    {
        QFETCH(QString, edition);
        // The edition goes into the case, and the clock is fixed at 10:00 on 2026-03-15 so the
        // issue date is deterministic.
        UsersCase c(QString(), edition);
        core::setClock([] { return QDateTime(QDate(2026, 3, 15), QTime(10, 0)); });
        // The departments are inserted out of order, yet the new user gets "001". So the default
        // is the lowest code, not the first row inserted.
        c.addDept("002", "영업부");
        c.addDept("001", "총무부");
        c.addDuty("005", "사원");
        // The card is given in lowercase and the name is only blanks. The card is stored
        // uppercased, and the name becomes the three-digit slot, a dash and the card: 12 →
        // "012-00AB34CD". A new registration gets slot 12 and state 2.
        QVERIFY(bulk::User_UserDataSaveOne(kTerm, {12, "00ab34cd", "  "}));
        QCOMPARE(userValue("00AB34CD", "사용자명"), QString("012-00AB34CD"));
        QTEST(userValue("00AB34CD", "발급일자"), "date");
        QCOMPARE(userValue("00AB34CD", "부서코드"), QString("001"));
        QCOMPARE(userValue("00AB34CD", "직책코드"), QString("005"));
        QCOMPARE(regValue("00AB34CD", "등록순번").toInt(), 12);
        QCOMPARE(regValue("00AB34CD", "등록상태").toInt(), 2);
    }

    // With no department or duty rows the codes stay blank. They are trimmed before comparing
    // because the columns may hold padding.
    void emptyCodeTablesGiveEmptyCodes()
    {
        UsersCase c;
        QVERIFY(bulk::User_UserDataSaveOne(kTerm, {3, "11223344", "홍길동"}));
        QCOMPARE(userValue("11223344", "사용자명"), QString("홍길동"));
        QCOMPARE(userValue("11223344", "부서코드").trimmed(), QString());
        QCOMPARE(userValue("11223344", "직책코드").trimmed(), QString());
    }

    // 사용자명 is unique: a new card whose terminal name another card carries is named by the
    // slot and card, the name kept as the note.
    void nameOfAnotherCardBecomesTheNote()
    {
        // Another card already carries 홍길동. The new card is named "007-1A2B3C4D", the terminal
        // name goes into 비고 in the bracket form, and the other card keeps its name.
        UsersCase c;
        c.addUser("00000001", "홍길동");
        QVERIFY(bulk::User_UserDataSaveOne(kTerm, {7, "1A2B3C4D", "홍길동"}));
        QCOMPARE(userValue("1A2B3C4D", "사용자명"), QString("007-1A2B3C4D"));
        QCOMPARE(userValue("1A2B3C4D", "비고"), QString("[단말기등록명 : 홍길동]"));
        QCOMPARE(userValue("00000001", "사용자명"), QString("홍길동"));
    }

    void knownCardGetsTheNoteOnce_data()
    {
        // Columns: the existing remark, the terminal's name and the remark expected after two
        // saves. A name equal to the user's after trimming leaves the remark alone. A blank remark
        // is replaced by the note. A non-blank remark gets three spaces and then the note. An
        // empty terminal name still writes the note, with nothing after the colon.
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("termName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same name after trimming") << " " << " 김철수 " << " ";
        QTest::newRow("empty remark") << " " << "KIM" << "[단말기등록명 : KIM]";
        QTest::newRow("remark kept") << "야간근무" << "KIM" << "야간근무   [단말기등록명 : KIM]";
        QTest::newRow("empty terminal name") << "야간근무" << "" << "야간근무   [단말기등록명 : ]";
    }
    void knownCardGetsTheNoteOnce()
    {
        QFETCH(QString, remark);
        QFETCH(QString, termName);
        UsersCase c;
        c.addUser("0000AAAA", "김철수");
        UsersCase::exec("UPDATE 사용자관리 SET 비고 = ? WHERE 카드번호 = '0000AAAA'", {remark});
        // The same row is saved twice, yet the expected remark holds the note only once, so a
        // repeated take-over must not append it again. A known card keeps its user name.
        for (int i = 0; i < 2; ++i)
            QVERIFY(bulk::User_UserDataSaveOne(kTerm, {4, "0000AAAA", termName}));
        QTEST(userValue("0000AAAA", "비고"), "expected");
        QCOMPARE(userValue("0000AAAA", "사용자명"), QString("김철수"));
    }

    void registeredCardKeepsItsSlot()
    {
        UsersCase c;
        c.addUser("0000AAAA", "김철수");
        // The card already has slot 9 with state 0. The terminal's slot 4 does not replace it;
        // only the state changes, to 2.
        addReg("0000AAAA", 9, 0);
        QVERIFY(bulk::User_UserDataSaveOne(kTerm, {4, "0000AAAA", "김철수"}));
        QCOMPARE(regValue("0000AAAA", "등록순번").toInt(), 9);
        QCOMPARE(regValue("0000AAAA", "등록상태").toInt(), 2);
    }

    void takeOverAll()
    {
        UsersCase c;
        c.addUser("0000AAAA", "김철수");
        addReg("0000AAAA", 1, 1);
        addReg("0000BBBB", 2, 1); // no longer on the terminal
        // Four rows. "12-34" is not a valid card and is skipped, so the count is 3. " 이영희 " is
        // stored trimmed. 0000DDDD carries the same name, so it gets the slot-and-card name.
        // 0000BBBB is missing from the rows, so its registration drops to 0.
        const QList<TermUser> rows{{1, "0000AAAA", "김철수"}, {5, "0000CCCC", " 이영희 "}, {6, "12-34", "잘못"},
                                   {7, "0000DDDD", "이영희"}};
        // The return value counts the rows saved, not the rows given.
        QCOMPARE(bulk::User_UserDataSave(kTerm, rows), 3);
        QCOMPARE(regValue("0000AAAA", "등록상태").toInt(), 2);
        QCOMPARE(regValue("0000BBBB", "등록상태").toInt(), 0);
        QCOMPARE(regValue("0000CCCC", "등록순번").toInt(), 5);
        QCOMPARE(userValue("0000CCCC", "사용자명"), QString("이영희"));
        // The second card of the same name in one take-over.
        QCOMPARE(userValue("0000DDDD", "사용자명"), QString("007-0000DDDD"));
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자관리 WHERE 카드번호 LIKE '12%'"), 0);
        // A grid with only its header: every registration of the terminal becomes 0.
        QCOMPARE(bulk::User_UserDataSave(kTerm, {}), 0);
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 <> 0"), 0);
    }

    void longTerminalNameCutToTheColumn()
    {
        UsersCase c;
        // Twelve U+AC00 syllables take 24 CP949 bytes. The ten kept syllables are 20 bytes, so the
        // name is cut between characters rather than inside one.
        const QString name = QString(12, QChar(0xAC00)); // 24 CP949 bytes
        QVERIFY(bulk::User_UserDataSaveOne(kTerm, {1, "0000EEEE", name}));
        QCOMPARE(userValue("0000EEEE", "사용자명"), QString(10, QChar(0xAC00)));
    }

    // --- Fingerprints read from a terminal --------------------------------------------------

    void storeTemplates_data()
    {
        // Columns: the fingers that get a template, the fingers expected in 지문정보 afterwards, and
        // the expected 지문송신. Finger 0 is never stored. The card's earlier fingers 1, 5 and 6 are
        // gone in every row, so a store replaces the card's whole set; with no templates the set
        // ends up empty.
        QTest::addColumn<QList<int>>("fingers");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("sent");
        QTest::newRow("1 2 3") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << 3;
        QTest::newRow("2 3") << QList<int>{2, 3} << QList<int>{2, 3} << 2;
        QTest::newRow("element 0 never") << QList<int>{0, 4} << QList<int>{4} << 1;
        QTest::newRow("none") << QList<int>{} << QList<int>{} << 0;
    }
    void storeTemplates()
    {
        QFETCH(QList<int>, fingers);
        UsersCase c;
        c.addUser("0012AB3F", "김철수");
        // The registration starts at state 2 with 지문송신 7. After the store that field holds the
        // number of templates stored.
        addReg("0012AB3F", 1, 2, 7);
        c.addFingers("0012AB3F", {1, 5, 6});
        QMap<int, QString> templates;
        for (int f : fingers)
            templates.insert(f, QStringLiteral(" %1 ").arg(QString(768, QLatin1Char('A'))));
        templates.insert(9, QStringLiteral("   ")); // blank: not stored
        // The card is passed in lowercase, and the rows are still found under the uppercase card.
        QVERIFY(bulk::storeCardTemplates(kTerm, "0012ab3f", templates));
        QTEST(fingersOf("0012AB3F"), "stored");
        QTEST(regValue("0012AB3F", "지문송신").toInt(), "sent");
        // The length is checked only when the last finger given is one that gets stored.
        if (!fingers.isEmpty() && fingers.last() != 0)
            QCOMPARE(UsersCase::value("SELECT LENGTH(지문정보) FROM 지문정보 WHERE 카드번호 = '0012AB3F' LIMIT 1").toInt(), 768);
    }

    void refusedStoreKeepsTheOldTemplates()
    {
        UsersCase c;
        c.addFingers("0012AB3F", {1, 2});
        // A seven-character card is refused, and fingers 1 and 2 stay.
        QVERIFY(!bulk::storeCardTemplates(kTerm, "0012AB3", {{1, "AA"}}));
        QCOMPARE(fingersOf("0012AB3F"), (QList<int>{1, 2}));
        // Dropping 사용자등록 makes the next store fail. The old fingers survive, so the delete and the
        // insert succeed or fail together.
        UsersCase::exec("DROP TABLE 사용자등록");
        QVERIFY(!bulk::storeCardTemplates(kTerm, "0012AB3F", {{1, "AA"}}));
        QCOMPARE(fingersOf("0012AB3F"), (QList<int>{1, 2}));
    }

    // --- The template set of a full registration -----------------------------------------

    void templatesByCardThenFinger()
    {
        // 00000003 has fingers but no registration on kTerm, and 00000009 is registered but has no
        // user; neither appears in the set. The set is ordered by card and then by stored finger,
        // with ordinals counting from 1 within each card.
        UsersCase c;
        c.addUser("00000002", "B");
        c.addUser("00000001", "A");
        c.addUser("00000003", "C"); // not on the terminal
        addReg("00000002", 1, 1, 5);
        addReg("00000001", 2, 1, 5);
        addReg("00000009", 3, 1, 5); // no user: contributes nothing
        c.addFingers("00000002", {7, 2, 4});
        c.addFingers("00000001", {3});
        c.addFingers("00000003", {1});
        c.addFingers("00000009", {1});
        bool ok = false;
        const QList<bulk::TemplateToSend> set = bulk::templatesToSend(kTerm, &ok);
        QVERIFY(ok);
        QStringList seen;
        for (const auto& t : set)
            seen << QStringLiteral("%1/%2/%3").arg(t.card).arg(t.ordinal).arg(t.storedFinger);
        // The finger number sent is the ordinal, so gaps in the stored numbers read back whole.
        QCOMPARE(seen, (QStringList{"00000001/1/3", "00000002/1/2", "00000002/2/4", "00000002/3/7"}));
        // Building the set resets 지문송신 to 0 on every registration; each started at 5.
        QCOMPARE(UsersCase::count("SELECT SUM(지문송신) FROM 사용자등록"), 0);
    }

    // --- The byte-family slot walk ----------------------------------------------------------

    void walk_data()
    {
        // places has one character per slot, from 1 up to the highest slot placed. refused holds
        // indices into rows, not slot numbers.
        QTest::addColumn<QList<int>>("slotList");
        QTest::addColumn<bool>("wex");
        QTest::addColumn<QString>("places"); // U user, . empty, R reserved
        QTest::addColumn<QList<int>>("refused");
        QTest::newRow("1 2 5") << QList<int>{1, 2, 5} << false << "UU..U" << QList<int>{};
        // With WEX, slots 31 and 32 are reserved. Slot 30 is a user, 33 is placed after the
        // reservation, and row 1 (slot 31) is refused. Without WEX, slots 31 and 32 take users.
        QTest::newRow("WEX 30 31 33") << QList<int>{30, 31, 33} << true << QString(29, '.') + "URRU" << QList<int>{1};
        QTest::newRow("WEX last 30") << QList<int>{30} << true << QString(29, '.') + "U" << QList<int>{};
        QTest::newRow("WEX last 31") << QList<int>{30, 31} << true << QString(29, '.') + "UR" << QList<int>{1};
        QTest::newRow("other edition 31 32") << QList<int>{31, 32} << false << QString(30, '.') + "UU" << QList<int>{};
        // Rows 0 and 1 (slots 0 and -3) are refused as below 1. Row 3, a second slot 1, is refused
        // because the first row for a slot wins.
        QTest::newRow("below 1, repeated") << QList<int>{0, -3, 1, 1, 2} << false << "UU" << QList<int>{0, 1, 3};
        // Slot 3 arrives after slot 4 and is refused (row 2). Its place stays empty, so slots must
        // rise through the list.
        QTest::newRow("out of order") << QList<int>{1, 4, 3} << false << "U..U" << QList<int>{2};
        QTest::newRow("none") << QList<int>{} << false << "" << QList<int>{};
    }
    void walk()
    {
        QFETCH(QList<int>, slotList);
        QFETCH(bool, wex);
        QList<bulk::RegRow> rows;
        for (int s : slotList)
            rows.append({s, QStringLiteral("%1").arg(rows.size(), 8, 10, QLatin1Char('0')), QString()});
        const bulk::SlotWalk w = bulk::slotWalk(rows, wex);
        QString shown;
        for (const bulk::SlotPlace& p : w.places)
            shown += p.kind == bulk::SlotPlace::User ? 'U' : p.kind == bulk::SlotPlace::Reserved ? 'R' : '.';
        QTEST(shown, "places");
        QTEST(w.refused, "refused");
        // Every User place points back at a row whose slot equals the place's 1-based position.
        for (int s = 0; s < w.places.size(); ++s)
            if (w.places.at(s).kind == bulk::SlotPlace::User)
                QCOMPARE(rows.at(w.places.at(s).row).slot, s + 1);
    }

    void walkPages_data()
    {
        // Twenty slots make one page, rounding up: 20 → 1, 21 → 2, 3000 → 150.
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("pages");
        QTest::newRow("20") << 20 << 1;
        QTest::newRow("21") << 21 << 2;
        QTest::newRow("3000") << 3000 << 150;
    }
    void walkPages()
    {
        QFETCH(int, last);
        QTEST(bulk::slotWalk({{last, "00000001", ""}}, false).pages(), "pages");
    }

    void listMarkedSentAndRefusedRowsBackToZero()
    {
        UsersCase c;
        c.addUser("00000001", "A");
        // Three registrations at states 0, 6 and 3. markListSent returns all three and sets each
        // to 1.
        addReg("00000001", 1, 0);
        addReg("00000002", 1, 6); // the same slot again
        addReg("00000003", 0, 3);
        bool ok = false;
        const QList<bulk::RegRow> rows = bulk::markListSent(kTerm, &ok);
        QVERIFY(ok);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 1"), 3);
        // Row 1 is card 00000001 (slot 1) after the slot-0 row. Its name "A" comes from 사용자관리.
        QCOMPARE(rows.at(1).name, QString("A"));
        const bulk::SlotWalk w = bulk::slotWalk(rows, false);
        // The walk refuses row 0 (slot 0) and row 2 (the repeated slot 1). refuseRows puts just
        // those back to 0.
        bulk::refuseRows(kTerm, rows, w.refused);
        QCOMPARE(regValue("00000001", "등록상태").toInt(), 1);
        QCOMPARE(regValue("00000002", "등록상태").toInt(), 0);
        QCOMPARE(regValue("00000003", "등록상태").toInt(), 0);
    }

    void pagesGivenUp_data()
    {
        // Columns: byte family, the pages acknowledged and how many registrations stay at state 1.
        // Byte pages hold 20 slots (2 → 40) and ASCII pages 12 (3 → 36). The rows kept are the
        // lowest slots; the rest leave state 1.
        QTest::addColumn<bool>("byteFamily");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("kept");
        QTest::newRow("byte, 2 pages acknowledged") << true << 2 << 40;
        QTest::newRow("byte, none") << true << 0 << 0;
        QTest::newRow("ASCII, 3 pages acknowledged") << false << 3 << 36;
    }
    void pagesGivenUp()
    {
        QFETCH(bool, byteFamily);
        QFETCH(int, first);
        UsersCase c;
        // Seventy registrations at slots 1 to 70, all at state 1.
        for (int i = 1; i <= 70; ++i)
            addReg(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), i, 1);
        QVERIFY(bulk::pagesGivenUp(kTerm, first, byteFamily));
        QTEST(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 1"), "kept");
        QFETCH(int, kept);
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 1 AND 등록순번 <= ?", {kept}), kept);
    }

    // --- The senders' frames ----------------------------------------------------------------

    void byteFamilyPageWithHoles()
    {
        // The states 0, 6 and 2 all end at 1 once the page is built. Slots 3 and 4 are holes, and
        // the page runs to 20 places.
        UsersCase c;
        c.addUser("0012AB34", "AB");
        c.addUser("0012AB35", "출동요원");
        c.addUser("0012AB36", "C");
        addReg("0012AB34", 1, 0);
        addReg("0012AB35", 2, 6);
        addReg("0012AB36", 5, 2);
        const QStringList pages = bulk::userPagesKX1(kTerm, 1, false);
        QCOMPARE(pages.size(), 1);
        const QByteArray page = QByteArray::fromHex(pages.first().toLatin1());
        QCOMPARE(page.size(), 449);
        QCOMPARE(pages.first().left(14), QString("41017600000000"));
        // Each place is 22 bytes starting after a 7-byte header. Place 0 holds the card, then "AB"
        // padded with spaces to 10 bytes, then a fill of 0xFF bytes.
        const auto place = [&](int i) { return page.mid(7 + 22 * i, 22).toHex().toUpper(); };
        QCOMPARE(place(0), QByteArray("810012AB3441422020202020202020FFFFFFFFFFFFFF"));
        QCOMPARE(place(1).left(30), QByteArray("810012AB35C3E2B5BFBFE4BFF82020"));
        const auto empty = proto::UserRecordBlock::emptySlot();
        QCOMPARE(place(2), QByteArray(reinterpret_cast<const char*>(empty.data()), 22).toHex().toUpper());
        // Holes inside the list use the empty-slot record, while places past the last slot (6 to
        // 20) are all 0xFF.
        QCOMPARE(place(3), place(2));
        QCOMPARE(place(4).left(10), QByteArray("810012AB36"));
        for (int i = 5; i < 20; ++i)
            QCOMPARE(place(i), QByteArray(44, 'F'));
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 1"), 3);
    }

    void asciiPagesFillInOrder()
    {
        UsersCase c;
        // Thirteen registrations at the even slots 2 to 26. ASCII pages ignore slot gaps and fill
        // in list order, 12 cards to a page.
        for (int i = 1; i <= 13; ++i)
            addReg(QStringLiteral("000000%1").arg(i, 2, 10, QLatin1Char('0')), i * 2);
        const QStringList pages = bulk::userPagesAscii(kTerm);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).startsWith(QString::fromLatin1(QByteArray("USE_WR").toHex().toUpper()) + "0100"));
        // The page counter sits after the six-byte command name: "0100" on the first page and
        // "0101" on the second.
        QCOMPARE(pages.at(1).mid(12, 4), QString("0101"));
        const QByteArray second = QByteArray::fromHex(pages.at(1).toLatin1());
        QCOMPARE(second.size(), 274);
        // The second page opens at byte 8 with the 13th card. The next 22-byte record at byte 30
        // is all 0xFF.
        QCOMPARE(second.mid(8, 5).toHex().toUpper(), QByteArray("8100000013"));
        QCOMPARE(second.mid(30, 22), QByteArray(22, char(0xFF)));
    }

    void templateFramesBySize_data()
    {
        // Columns: byte family, the KX1 mark, the fingerprint module letter and the frame length
        // in bytes. Under KX1 the length depends on the module (D 490, N 410, S 394). A byte frame
        // without the mark is 396, an ASCII frame is 396, and an ASCII frame with the mark is 492.
        QTest::addColumn<bool>("byteFamily");
        QTest::addColumn<bool>("kx1");
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("length");
        QTest::newRow("KX1 D") << true << true << "D" << 490;
        QTest::newRow("KX1 N") << true << true << "N" << 410;
        QTest::newRow("KX1 S") << true << true << "S" << 394;
        QTest::newRow("byte without mark") << true << false << "S" << 396;
        QTest::newRow("TRM-2700F") << false << false << "D" << 396;
        QTest::newRow("ASCII with mark") << false << true << "S" << 492;
    }
    void templateFramesBySize()
    {
        QFETCH(bool, byteFamily);
        QFETCH(bool, kx1);
        QFETCH(QString, module);
        QFETCH(int, length);
        UsersCase c;
        c.addUser("0012AB3F", "A");
        c.addUser("0012AB40", "B");
        addReg("0012AB3F", 1);
        addReg("0012AB40", 2);
        c.addFingers("0012AB3F", {2, 5});
        c.addFingers("0012AB40", {1, 3, 4});
        const QStringList frames = bulk::templateFrames(kTerm, byteFamily, 1, kx1, module.at(0).toLatin1());
        // Five frames, one for each stored finger of the two cards (2 + 3).
        QCOMPARE(frames.size(), 5);
        QStringList heads;
        for (const QString& f : frames) {
            QCOMPARE(f.size(), length * 2);
            heads << f.left(byteFamily ? 16 : 20);
        }
        if (byteFamily)
            QCOMPARE(heads, (QStringList{"41019400"
                                         "12AB3F01",
                                         "4101940012AB3F02", "4101940012AB4001", "4101940012AB4002", "4101940012AB4003"}));
        else
            QCOMPARE(heads.first(), QString::fromLatin1(QByteArray("FNG_WR").toHex().toUpper()) + "0012AB3F");
        // The stored text "AB" is one byte; the rest of the template is 0.
        const int at = byteFamily ? 8 : 10;
        // mid counts hex characters, so at * 2 turns the byte offset into a character offset. The
        // six characters are the three bytes AB, 00, 00.
        QCOMPARE(frames.first().mid(at * 2, 6), QString("AB0000"));
    }
};

// QTEST_MAIN builds main to run every private slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TstRegBulk)
#include "tst_regbulk.moc"
