// The all-users tab's logic without widgets: opening modes and terminal entries, captions by site
// and edition, the list and its search, the editor's reads, the save's checks and writes, the
// delete cascade, the fingerprint list, gates and delete, and the Excel list.
#include "UserData.h"

#include "configuration/TermEntry.h"
#include "core/Cp949.h"
#include "core/xlsx/XlsxReader.h"
#include "users/RegisterFace.h"
#include "users/UserMaster.h"

#include <QFile>

using namespace users;
using core::PromptAnswer;
using usertest::UsersCase;

namespace {

// Collects cell c of every row in order; QStringList::value returns an empty string for a row
// shorter than c, so a short row adds "" instead of failing.
QStringList column(const QList<QStringList>& rows, int c)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.value(c);
    return out;
}

// Reads a cell by an A1-style reference: parseRange turns the text into row and column numbers,
// and only the top-left corner of the range is read and turned into text, which is how excelList
// checks one cell at a time.
QString cellText(const core::xlsx::Sheet& sheet, const QString& cell)
{
    const core::xlsx::CellRange at = core::xlsx::parseRange(cell);
    return sheet.value(at.row1, at.col1).toString();
}

// Three departments and two positions, as most cases use them.
void addCodes(UsersCase& c)
{
    // Codes are added in code order, and listCells expects deptEntries in that same "code-name"
    // order.
    c.addDept("001", "총무부");
    c.addDept("002", "영업부");
    c.addDept("003", "생산부");
    c.addDuty("001", "사원");
    c.addDuty("002", "과장");
}

// Editor values of a new user.
UserFields newUser(UserMaster& m, const QString& card, const QString& name)
{
    // Starts from the cleared editor, so every other field keeps its clear default: a blank card
    // of one space, the first department entry, today's issue date and the retire date 2000-01-01,
    // as editorReads shows; box[0] holds the card and box[1] the name.
    UserFields f = m.User_EditClear();
    f.box[0] = card;
    f.box[1] = name;
    return f;
}

} // namespace

// Each slot builds its own UsersCase or TestHome, so the rows, files and queued prompt answers of
// one slot are not reused by the next.
class TstUserMaster : public QObject {
    Q_OBJECT
private slots:
    // --- The frame as data ---------------------------------------------------------------------

    void openModes_data()
    {
        // The first character of the mode picks the first tab, the tabs out of use and the
        // caption, and the rest, trimmed, is the terminal code. "3 T0002 " opens tab 2 with code
        // "T0002" and tabs 0 and 1 out of use. "A" keeps tab 0 with tab 2 out of use, while "0",
        // "1" and an empty mode leave every tab usable.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("outOfUse");
        QTest::addColumn<QString>("caption");
        QTest::newRow("2") << "2T0002" << 1 << "T0002" << QList<int>{2} << "카드사용자 및 사용자등록 작업";
        QTest::newRow("3 with blanks") << "3 T0002 " << 2 << "T0002" << QList<int>{0, 1} << "단말기 환경설정 작업";
        QTest::newRow("A") << "A" << 0 << "" << QList<int>{2} << "카드사용자 및 사용자등록 작업";
        QTest::newRow("0") << "0" << 0 << "" << QList<int>{} << "카드사용자 및 단말기 환경설정";
        QTest::newRow("1") << "1" << 0 << "" << QList<int>{} << "카드사용자 및 단말기 환경설정";
        QTest::newRow("empty") << "" << 0 << "" << QList<int>{} << "카드사용자 및 단말기 환경설정";
    }
    void openModes()
    {
        // QTEST compares each value with the data column of the same name in the current row.
        QFETCH(QString, mode);
        const OpenMode m = OpenMode::parse(mode);
        QTEST(m.firstTab(), "tab");
        QTEST(m.termCode, "code");
        QTEST(m.tabsOutOfUse(), "outOfUse");
        QTEST(m.caption(), "caption");
    }

    void termComboEntries()
    {
        // The place is padded with blanks to 30 bytes as CP949 counts them, with two bytes for
        // each syllable: "본관" is 4 bytes plus 26 blanks, and "A" is 1 byte plus 29. The code is
        // padded to six characters ("T1" plus four blanks). Link type 1 prints TCP/IP with the
        // trimmed address and port, 0 prints RS-232C with the port number, and 2 prints Server
        // with the port.
        const QString blanks26(26, QLatin1Char(' '));
        QCOMPARE(termComboEntry("T0001", "본관", 1, "1", " 10.0.0.5 ", "5005"),
                 QString("T0001 본관") + blanks26 + " TCP/IP [10.0.0.5 / 5005]");
        QCOMPARE(termComboEntry("T1", "A", 0, "3", "", "0"), QString("T1    A") + QString(29, ' ') + " RS-232C [3]");
        QCOMPARE(termComboEntry("T0003", "B", 2, "1", "", "5005"), QString("T0003 B") + QString(29, ' ') + " Server [5005]");
        // 16 syllables are 32 bytes: the place keeps 15.
        const QString place16 = QString("가나다라마바사아자차카타파하거너");
        const QString entry = termComboEntry("T0001", place16, 1, "1", "10.0.0.5", "5005");
        QCOMPARE(entry, QString("T0001 ") + place16.left(15) + " TCP/IP [10.0.0.5 / 5005]");
        // termCodeOfEntry reads the code back from the front of an entry, even after the place has
        // been cut short.
        QCOMPARE(termCodeOfEntry(entry), QString("T0001"));

        // The entries are read from the terminal table ordered by code, so "T0001" comes first
        // even though "T0002" was added first. The type-0 terminal shows "RS-232C [1]" because of
        // the port the fixture stores for it.
        UsersCase c;
        c.addTerminal("T0002", "별관", 0);
        c.addTerminal("T0001", "본관");
        bool ok = false;
        // ok is set only when the query succeeds, and the test checks it before it trusts the
        // size.
        const QStringList all = users::termComboEntries(&ok);
        QVERIFY(ok);
        QCOMPARE(all.size(), 2);
        QVERIFY(all[0].startsWith("T0001 본관"));
        QVERIFY(all[1].endsWith("RS-232C [1]"));
    }

    void frameEndTiming_data()
    {
        // The leading digits of the signal time decide the timing. A value of 0, an empty text or
        // a text with no leading digits gives 2 ms and 1 tick. A number from 1 to 9 gives 100 ms
        // and one tick more than the number, so "9" gives 10 ticks and "3A" gives 4. "10" still
        // takes the 100 ms branch because the range is checked as text and "10" sorts between "1"
        // and "9", which gives 11 ticks.
        QTest::addColumn<QString>("sigTime");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("ticks");
        QTest::newRow("0") << "0" << 2 << 1;
        QTest::newRow("1") << "1" << 100 << 2;
        QTest::newRow("9") << "9" << 100 << 10;
        QTest::newRow("10, a text between 1 and 9") << "10" << 100 << 11;
        QTest::newRow("empty") << "" << 2 << 1;
        QTest::newRow("A") << "A" << 2 << 1;
        QTest::newRow("3A") << "3A" << 100 << 4;
    }
    void frameEndTiming()
    {
        QFETCH(QString, sigTime);
        const FrameEndTiming t = users::frameEndTiming(sigTime);
        QTEST(t.intervalMs, "interval");
        QTEST(t.ticks, "ticks");
    }

    void faceBySiteAndEdition_data()
    {
        // The site code decides before the flags do. At 00543 the NEIS bit leaves the caption
        // "사원번호", while at a plain site the NEIS bit replaces the Saeol caption ("연결 ID") with
        // "NEIS ID". A number in brackets in the label matches box 5's maximum length (9, 10 or
        // 16), and any other row keeps 50. In these rows the retire box is shown only for the
        // VORAN edition.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("flags"); // 1 Saeol, 2 NEIS
        QTest::addColumn<QString>("label7");
        QTest::addColumn<QString>("label8");
        QTest::addColumn<bool>("label8Shown");
        QTest::addColumn<int>("box5Max");
        QTest::addColumn<bool>("retireShown");
        QTest::newRow("00528 WEX") << "00528" << "WEX" << 0 << "ERP ID" << "E-Mail" << false << 50 << false;
        QTest::newRow("00543 WEX") << "00543" << "WEX" << 0 << "주민번호" << "사원번호" << false << 50 << false;
        QTest::newRow("00263 WEX") << "00263" << "WEX" << 0 << "주민번호" << "사원번호(9)" << true << 9 << false;
        QTest::newRow("00490 VORAN") << "00490" << "VORAN" << 0 << "주민번호" << "사원번호(9)" << true << 9 << true;
        QTest::newRow("00341") << "00341" << "WEX" << 0 << "주민번호" << "사원번호(10)" << true << 10 << false;
        QTest::newRow("00496") << "00496" << "WEX" << 0 << "주민번호" << "사원번호(16)" << true << 16 << false;
        QTest::newRow("00530") << "00530" << "WEX" << 0 << "주민번호" << "더존 ID" << false << 50 << false;
        QTest::newRow("Saeol") << "11111" << "WEX" << 1 << "주민번호" << "연결 ID" << false << 50 << false;
        QTest::newRow("Saeol and NEIS") << "11111" << "VORAN" << 3 << "주민번호" << "NEIS ID" << true << 50 << true;
        QTest::newRow("NEIS flag at 00543") << "00543" << "WEX" << 2 << "주민번호" << "사원번호" << false << 50 << false;
        QTest::newRow("QELM") << "" << "QELM" << 0 << "주민번호" << "E-Mail" << true << 50 << false;
    }
    void faceBySiteAndEdition()
    {
        QFETCH(QString, site);
        QFETCH(QString, edition);
        QFETCH(int, flags);
        // Each row writes the globals that registerFace reads (site, edition and both flags)
        // before the face is built, so the face reflects only that row.
        fixtures::TestHome home;
        core::G().gSiteCode = site;
        core::G().gEditionName = edition;
        core::G().gSaeolUpload = flags & 1;
        core::G().gNeisSite = flags & 2;
        const RegisterFace f = registerFace();
        QTEST(f.labels[7], "label7");
        QTEST(f.labels[8], "label8");
        QTEST(f.label8Shown, "label8Shown");
        QTEST(f.box5MaxLength, "box5Max");
        QTEST(f.retireShown, "retireShown");
    }

    void faceOfTheCompactEditionsAndSite00314()
    {
        // The QELM edition relabels field 6 and list column 6 as "입사일자", and the Excel captions
        // end with it. It shows the door and auto-time boxes and hides the retire box, and sets
        // the box widths in twips.
        fixtures::TestHome home;
        core::G().gEditionName = "QELM";
        RegisterFace f = registerFace();
        QCOMPARE(f.tabCaptions, QStringList({"전체 사용자", "사용자 등록", "단말기 환경설정 작업"}));
        QCOMPARE(f.labels[6], QString("입사일자"));
        QCOMPARE(f.listHeaders[6], QString("입사일자"));
        QVERIFY(f.excelCaptions.endsWith("||입사일자"));
        QVERIFY(f.doorShown && f.autoTimeShown && !f.retireShown);
        QCOMPARE(f.box6WidthTwips, 4035);
        QCOMPARE(f.box5WidthTwips, 6975);

        // f is rebuilt after both globals change. VORAN at site 00314 switches to the
        // student-number layout, which renames tab 0 and labels 2 and 6 and narrows box 5 to 2295
        // twips.
        core::G().gEditionName = "VORAN";
        core::G().gSiteCode = "00314";
        f = registerFace();
        QCOMPARE(f.tabCaptions[0], QString("전체 사용자 현황"));
        QCOMPARE(f.labels[6], QString("발급일자"));
        QVERIFY(f.studentNumberLayout);
        QCOMPARE(f.labels[2], QString("학    번"));
        QCOMPARE(f.box5WidthTwips, 2295);
    }

    // --- List and search -----------------------------------------------------------------------

    void cardPadding()
    {
        // The card is trimmed, padded on the left with zeros to eight characters, and cut to its
        // last eight if it is longer, so "123456789" becomes "23456789". A blank or empty input is
        // returned unchanged. blankToSpace turns an empty or all-blank text into a single space
        // and leaves anything else as it is. isCardNumber accepts exactly eight hexadecimal digits
        // in either case.
        QCOMPARE(padCardNumber("1234"), QString("00001234"));
        QCOMPARE(padCardNumber(" 12AB "), QString("000012AB"));
        QCOMPARE(padCardNumber("123456789"), QString("23456789"));
        QCOMPARE(padCardNumber(" "), QString(" "));
        QCOMPARE(padCardNumber(""), QString(""));
        QCOMPARE(blankToSpace("  "), QString(" "));
        QCOMPARE(blankToSpace(""), QString(" "));
        QCOMPARE(blankToSpace(" a "), QString(" a "));
        QVERIFY(isCardNumber("0012ab3F"));
        QVERIFY(!isCardNumber("1234567"));
        QVERIFY(!isCardNumber("0012AB3G"));
        QVERIFY(!isCardNumber("../12345"));
    }

    void search_data()
    {
        // The card is matched as a prefix: "0000" with "김" finds 00005678 but not 12340000. The
        // name is matched as a prefix too. A quote, "%" and "_" in the name are matched literally,
        // so "홍%" finds only "홍%길" and not "홍길동". Blank filters are dropped, which lists all six
        // rows ordered by card, and "9" matches no card.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("padded card finds one") << padCardNumber("1234") << "" << QStringList{"00001234"};
        QTest::newRow("name prefix") << "" << "김" << QStringList{"00005678", "12340000"};
        QTest::newRow("both") << "0000" << "김" << QStringList{"00005678"};
        QTest::newRow("blanks") << " " << " " << QStringList{"00001234", "00005678", "0000AAAA", "0000BBBB", "0000CCCC", "12340000"};
        QTest::newRow("quote") << "" << "'" << QStringList{"0000AAAA"};
        QTest::newRow("percent literal") << "" << "홍%" << QStringList{"0000BBBB"};
        QTest::newRow("underscore literal") << "" << "홍_" << QStringList{"0000CCCC"};
        QTest::newRow("none") << "9" << "" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        UsersCase c;
        addCodes(c);
        c.addUser("00001234", "홍길동");
        c.addUser("12340000", "김철수");
        c.addUser("00005678", "김영희");
        c.addUser("0000AAAA", "'따옴표");
        c.addUser("0000BBBB", "홍%길");
        c.addUser("0000CCCC", "홍_길");
        UserMaster m;
        m.loadCodes();
        bool ok = false;
        // listQuery keeps one bound value for each non-blank filter, which is what the unnumbered
        // check below counts: 2 for "both" and 0 for "blanks".
        const QList<QStringList> rows = m.User_ListView(true, card, name, &ok);
        QVERIFY(ok);
        QTEST(column(rows, ColCard), "found");
        // The Excel list prints the same rows.
        QCOMPARE(m.listQuery().values.size(), int(!card.trimmed().isEmpty()) + int(!name.trimmed().isEmpty()));
    }

    void listCells()
    {
        // The fifth addUser argument is the phone number. The list trims it, so " 02-111 " shows
        // as "02-111", and the last column comes from the fixture's issue date. deptEntries joins
        // each code and name with "-".
        UsersCase c;
        addCodes(c);
        c.addUser("00000001", "홍길동", "002", "002", " 02-111 ");
        c.addUser("00000002", "이름없는부서", "999", "00");
        c.addUser("00000003", "가나다라마바사아자");
        c.addFingers("00000001", {1, 2});
        c.addFingers("00000003", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        UserMaster m;
        m.loadCodes();
        QCOMPARE(m.deptEntries(), QStringList({"001-총무부", "002-영업부", "003-생산부"}));

        // Without a scanner the name alone.
        QList<QStringList> rows = m.User_ListView(false);
        // The row order is card, name, department entry, duty entry, phone, mobile and issue date.
        QCOMPARE(rows[0], QStringList({"00000001", "홍길동", "002-영업부", "002-과장", "02-111", "", "2020-01-02"}));
        // A code that its table lacks shows as the code and "-".
        QCOMPARE(rows[1][ColDept], QString("999-"));
        QCOMPARE(rows[1][ColDuty], QString("00-"));

        // With a scanner, the name is padded or cut to 16 CP949 bytes and followed by a
        // two-character count that is right-aligned or blank. "홍길동" is 6 bytes plus 10 blanks and
        // " 2". "이름없는부서" is 12 bytes plus 4 blanks and two blanks for no fingerprints. The
        // nine-syllable name of 18 bytes keeps eight syllables (16 bytes) and is followed by "11",
        // 18 bytes in all.
        core::G().gFingerScanner = 1;
        rows = m.User_ListView(false);
        QCOMPARE(rows[0][ColName], QString("홍길동") + QString(10, ' ') + " 2");
        QCOMPARE(rows[1][ColName], QString("이름없는부서") + QString(4, ' ') + "  ");
        QCOMPARE(rows[2][ColName], QString("가나다라마바사아") + "11");
        QCOMPARE(core::ansiLength(rows[2][ColName]), 18);
        // listRow builds one card's row the same way the full list does, so the two can replace
        // each other after a save.
        QCOMPARE(m.listRow("00000001"), rows[0]);
        // The count field is always two characters, and a card with no fingerprint rows gets two
        // blanks.
        QCOMPARE(User_FNGListLoad("00000001"), QString(" 2"));
        QCOMPARE(User_FNGListLoad("FFFFFFFF"), QString("  "));
    }

    // --- The editor ------------------------------------------------------------------------------

    void editorReads()
    {
        // The clock is fixed so that the cleared issue date can be checked. The sixth and seventh
        // addUser arguments are the retire flag and the retire date. A row marked as not retired
        // with the date "abc", and a retired row with a blank date, both read back as the default
        // 2000-01-01.
        UsersCase c;
        addCodes(c);
        c.home.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        c.addUser("00000001", "퇴사자", "002", "001", " ", 1, "2021-03-31");
        c.addUser("00000002", "재직자", "999", "001", " ", 0, "abc");
        c.addUser("00000003", "날짜없는퇴사", "001", "001", " ", 1, " ");
        UserMaster m;
        m.loadCodes();

        UserFields f;
        // The department and duty cells passed in are matched to entries by code, and a code the
        // table lacks stays as "999-".
        QVERIFY(m.readUser("00000001", &f, "002-영업부", "001-사원"));
        QVERIFY(f.retired);
        QCOMPARE(f.retireDate, QString("2021-03-31"));
        QCOMPARE(f.dept, QString("002-영업부"));
        QCOMPARE(f.box[1], QString("퇴사자"));
        QCOMPARE(f.issueDate, QString("2020-01-02"));
        QVERIFY(m.readUser("00000002", &f));
        QVERIFY(!f.retired);
        QCOMPARE(f.retireDate, QString("2000-01-01"));
        QCOMPARE(f.dept, QString("999-"));
        QVERIFY(!m.readUser("FFFFFFFF", &f));

        // The result is "flag||date". An unknown card gives "0||2000-01-01", and a retired row
        // with a blank date keeps flag 1 but takes the default date.
        QCOMPARE(UserMaster::User_RetireInfo("FFFFFFFF"), QString("0||2000-01-01"));
        QCOMPARE(UserMaster::User_RetireInfo("00000001"), QString("1||2021-03-31"));
        QCOMPARE(UserMaster::User_RetireInfo("00000002"), QString("0||2000-01-01"));
        QCOMPARE(UserMaster::User_RetireInfo("00000003"), QString("1||2000-01-01"));

        // Clearing leaves a card of one space rather than an empty text, picks the first
        // department entry and takes today's date from the fixed clock.
        const UserFields cleared = m.User_EditClear();
        QCOMPARE(cleared.box[0], QString(" "));
        QCOMPARE(cleared.dept, QString("001-총무부"));
        QCOMPARE(cleared.issueDate, QString("2024-03-15"));
        QCOMPARE(cleared.retireDate, QString("2000-01-01"));
        QCOMPARE(UserMaster::User_DeptCodeFirst(), QString("001"));

        // Empty code tables clear all the same.
        UsersCase empty;
        // With no code rows the cleared department is an empty text, and the first duty code is
        // empty too, without an error.
        UserMaster none;
        none.loadCodes();
        QCOMPARE(none.User_EditClear().dept, QString());
        QCOMPARE(UserMaster::User_DutyCodeFirst(), QString());
    }

    void entryOfAListCell()
    {
        // A cell is matched by the code before the first "-", so an outdated name still selects
        // the current entry "002-영업부". A code that no entry has comes back unchanged. entryCode
        // does not trim, so "01 -총무" yields "01 ".
        const QStringList entries{"001-총무부", "002-영업부"};
        QCOMPARE(UserMaster::entryForCell(entries, "002-영업부"), QString("002-영업부"));
        QCOMPARE(UserMaster::entryForCell(entries, "002-옛이름"), QString("002-영업부"));
        QCOMPARE(UserMaster::entryForCell(entries, "999-"), QString("999-"));
        QCOMPARE(entryCode("001-총무부"), QString("001"));
        QCOMPARE(entryCode("01-총무"), QString("01"));
        QCOMPARE(entryCode("01 -총무"), QString("01 "));
    }

    void photos()
    {
        UsersCase c;
        // Before any picture exists, not even the fallback, no file is named at all.
        QCOMPARE(photoFile("홍길동"), QString());
        c.writePicture("사진/NoPicture.JPG", "JPG");
        c.writePicture("사진/홍길동.JPG", "JPG");
        c.writePicture("사진/홍길동.BMP");
        c.writePicture("사진/김철수.BMP");
        c.writePicture("secret.JPG", "JPG");
        // The name is trimmed, and when both a JPG and a BMP exist the JPG is chosen. A name with
        // neither file falls back to NoPicture.JPG.
        QVERIFY(photoFile(" 홍길동 ").endsWith("/사진/홍길동.JPG"));
        QVERIFY(photoFile("김철수").endsWith("/사진/김철수.BMP"));
        QVERIFY(photoFile("이영희").endsWith("/사진/NoPicture.JPG"));
        // Names that would lead out of the folder, or that are no plain names, name no photo.
        for (const QString& name : {QString("../secret"), QString("a/b"), QString("a\\b"), QString("*"),
                                    QString("홍\n길동")})
            QVERIFY2(photoFile(name).endsWith("/사진/NoPicture.JPG"), qPrintable(name));
        // A link in the folder that leads out of it is not followed.
        QVERIFY(QFile::link(c.home.file("secret.JPG"), c.home.file("사진/링크.JPG")));
        QVERIFY(photoFile("링크").endsWith("/사진/NoPicture.JPG"));
    }

    // --- Saving ----------------------------------------------------------------------------------

    void saveRefusals_data()
    {
        // "loaded" is the card open in the editor, and it is empty for a new user. A bad card or a
        // blank name gives the input message. A card already held by another user, including a
        // lower-case spelling of the loaded card itself, gives the duplicate-card message. A name
        // held by another card, or held twice when a new user is saved, gives the duplicate-name
        // message.
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The outcome is stored as an int because it goes into a QTest data column.
        const int invalid = int(UserMaster::Outcome::Invalid);
        QTest::newRow("7 characters") << "1234567" << "새사람" << "" << invalid << kInputTitle << kInputText;
        QTest::newRow("9 characters") << "123456789" << "새사람" << "" << invalid << kInputTitle << kInputText;
        QTest::newRow("not hexadecimal") << "0000123G" << "새사람" << "" << invalid << kInputTitle << kInputText;
        QTest::newRow("cleared card") << " " << "새사람" << "" << invalid << kInputTitle << kInputText;
        QTest::newRow("blank name") << "00009999" << "   " << "" << invalid << kInputTitle << kInputText;
        QTest::newRow("another's card") << "00000002" << "새사람" << "00000001" << int(UserMaster::Outcome::DuplicateCard)
                                        << kDupCardTitle << kDupCardText;
        QTest::newRow("loaded card in lower case") << "0000000a" << "열번" << "0000000A"
                                                   << int(UserMaster::Outcome::DuplicateCard) << kDupCardTitle << kDupCardText;
        QTest::newRow("another's name") << "00000001" << "둘째" << "00000001" << int(UserMaster::Outcome::DuplicateName)
                                        << kDupNameTitle << kDupNameText;
        QTest::newRow("a twice held name") << "00009999" << "쌍둥이" << "" << int(UserMaster::Outcome::DuplicateName)
                                           << kDupNameTitle << kDupNameText;
    }
    void saveRefusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(QString, loaded);
        UsersCase c;
        addCodes(c);
        c.addUser("00000001", "첫째");
        c.addUser("00000002", "둘째");
        c.addUser("0000000A", "열번");
        c.addUser("00000003", "쌍둥이");
        c.addUser("00000004", "쌍둥이");
        UserMaster m;
        m.loadCodes();
        UserFields f = newUser(m, card, name);
        f.box[2] = "";
        // Each refusal raises exactly one Critical prompt and writes nothing, so all five rows
        // stay and the row of "둘째" keeps its card.
        const UserMaster::SaveResult r = m.User_UserSave(f, loaded);
        QTEST(int(r.outcome), "outcome");
        QCOMPARE(c.prompt.asked.size(), 1);
        QTEST(c.prompt.lastTitle(), "title");
        QTEST(c.prompt.lastText(), "text");
        QCOMPARE(c.prompt.asked[0].icon, core::PromptIcon::Critical);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 5);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리 WHERE 사용자명 = '둘째' AND 카드번호 = '00000002'"), 1);
        // The blank phone box stays a blank after the checks, but not after the input check.
        QCOMPARE(f.box[2], QString(r.outcome == UserMaster::Outcome::Invalid ? "" : " "));
    }

    void saveNewUser()
    {
        UsersCase c;
        addCodes(c);
        // The fixed clock gives the issue date 2024-03-15. The card is typed in lower case to show
        // that it is stored in upper case. The quotes in the address must come back verbatim.
        c.home.setNow(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        UserMaster m;
        m.loadCodes();
        UserFields f = newUser(m, "0012ab34", "새사람");
        f.box[2] = "";
        f.box[6] = "서울 '중구'";
        f.dept = "002-영업부";

        // No writes nothing.
        c.prompt.answer(PromptAnswer::No);
        // The declined save gets a copy, so that f reaches the accepted save with its fields
        // exactly as typed.
        UserFields declined = f;
        QCOMPARE(m.User_UserSave(declined, "").outcome, UserMaster::Outcome::Declined);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 0);
        QCOMPARE(c.prompt.lastText(), kInsertQuestion);
        QCOMPARE(c.prompt.lastTitle(), QString("새사람"));
        // The question carries the user's name as its title and defaults to No, so a plain Enter
        // does not insert.
        QCOMPARE(c.prompt.asked.last().defaultAnswer, PromptAnswer::No);

        c.prompt.answer(PromptAnswer::Yes);
        const UserMaster::SaveResult r = m.User_UserSave(f, "");
        QCOMPARE(r.outcome, UserMaster::Outcome::Inserted);
        // The returned cells are the new list row, with the blank phone and mobile shown as "" and
        // the department as its entry.
        QCOMPARE(r.cells, QStringList({"0012AB34", "새사람", "002-영업부", "001-사원", "", "", "2024-03-15"}));
        // In the stored row every blank text field is " " (phone, mobile, ID number, e-mail and
        // note), while sex, the retire flag, door control and auto time are "0" and the retire
        // date is the default.
        QSqlQuery q(core::mainConn());
        QVERIFY(q.exec("SELECT 카드번호, 사용자명, 부서코드, 직책코드, 전화번호, 휴대전화, 발급일자, 성별, 주민번호, EMail, "
                       "주소, 비고, 퇴사일자, 퇴사구분, 출입통제, 자유출퇴근 FROM 사용자관리"));
        QVERIFY(q.next());
        QStringList stored;
        for (int i = 0; i < 16; ++i)
            stored << q.value(i).toString();
        QCOMPARE(stored, QStringList({"0012AB34", "새사람", "002", "001", " ", " ", "2024-03-15", "0", " ", " ",
                                      "서울 '중구'", " ", "2000-01-01", "0", "0", "0"}));
        QVERIFY(!q.next());
    }

    void saveExistingUser()
    {
        // Scanner type 2 also adds the fingerprint count to the name cell: "첫째" is 4 bytes, padded
        // with 12 blanks and followed by " 3".
        UsersCase c;
        addCodes(c);
        c.addUser("00000001", "첫째", "999", "001");
        c.addFingers("00000001", {1, 2, 3});
        core::G().gFingerScanner = 2;
        UserMaster m;
        m.loadCodes();
        UserFields f;
        QVERIFY(m.readUser("00000001", &f, "999-", "001-사원"));
        f.box[3] = "010-1234";
        f.sex = 1;
        f.retired = true;
        f.retireDate = "2024-02-29";
        f.door = true;
        c.prompt.answer(PromptAnswer::Yes);
        // Its own name passes; a department code its table lacks is kept.
        const UserMaster::SaveResult r = m.User_UserSave(f, "00000001");
        QCOMPARE(r.outcome, UserMaster::Outcome::Updated);
        QCOMPARE(c.prompt.lastText(), kUpdateQuestion);
        QCOMPARE(r.cells[ColName], QString("첫째") + QString(12, ' ') + " 3");
        QCOMPARE(r.cells[ColDept], QString("999-"));
        QCOMPARE(c.value("SELECT 부서코드 || '/' || 휴대전화 || '/' || 성별 || 퇴사구분 || 출입통제 || 자유출퇴근 || '/' || 퇴사일자 "
                         "FROM 사용자관리").toString(),
                 QString("999/010-1234/1110/2024-02-29"));

        // A card held twice: nothing asked, nothing written.
        c.addUser("00000001", "복제");
        // A second row with the same card makes the update ambiguous, and the save stops before it
        // asks anything.
        c.prompt.clear();
        QCOMPARE(m.User_UserSave(f, "00000001").outcome, UserMaster::Outcome::Ambiguous);
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void aFailingSaveIsReportedAndKeepsNothing()
    {
        UsersCase c;
        addCodes(c);
        c.addUser("00000001", "첫째");
        // The trigger aborts every update, so the save fails after the Yes answer.
        c.exec("CREATE TRIGGER no_update BEFORE UPDATE ON 사용자관리 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        UserMaster m;
        m.loadCodes();
        UserFields f;
        QVERIFY(m.readUser("00000001", &f));
        f.box[1] = "바뀐이름";
        c.prompt.answer(PromptAnswer::Yes);
        const UserMaster::SaveResult r = m.User_UserSave(f, "00000001");
        // The save is reported as Failed with the save-failed title, the editor is not reloaded,
        // and the name in the table stays "첫째".
        QCOMPARE(r.outcome, UserMaster::Outcome::Failed);
        QVERIFY(!r.reloadEditor());
        QCOMPARE(c.prompt.lastTitle(), core::kSaveFailedTitle);
        QCOMPARE(c.value("SELECT 사용자명 FROM 사용자관리").toString(), QString("첫째"));
    }

    // --- Deleting ----------------------------------------------------------------------------------

    void deleteCascade_data()
    {
        // A single card asks kDeleteOneQuestion with the user's name as the title. Several cards
        // put their count in both the question and the title.
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << QStringList{"0000000B"} << kDeleteOneQuestion << "둘째";
        QTest::newRow("three") << QStringList{"0000000A", "0000000B", "0000000C"} << "3건의 사용자 정보를 삭제 하시겠습니까?"
                               << "삭제자료 : 3건";
    }
    void deleteCascade()
    {
        QFETCH(QStringList, cards);
        UsersCase c;
        addCodes(c);
        // Each of the four cards has rows in the five tables checked below, a BMP picture and a
        // DAT file in Image. Card D is never selected, so it checks that nothing outside the
        // selection goes.
        const QStringList all{"0000000A", "0000000B", "0000000C", "0000000D"};
        for (const QString& card : all) {
            c.addUser(card, QStringLiteral("사용자") + card.right(1));
            c.addCardRows(card);
            c.writePicture("Image/" + card + "-01.BMP");
            c.home.write("Image/" + card + "-10.DAT", QByteArray(16, '\x10'));
        }
        // B is renamed so that the "one" row can expect "둘째" as the question's title.
        c.exec("UPDATE 사용자관리 SET 사용자명 = '둘째' WHERE 카드번호 = '0000000B'");
        UserMaster m;

        // No deletes nothing.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::No);
        QCOMPARE(m.deleteUsers(cards), UserMaster::Outcome::Declined);
        QCOMPARE(c.rowsOf("사용자관리", cards.first()), 1);

        c.prompt.clear();
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        // Deleted removes the selected cards' rows from all five tables and their numbered Image
        // files, and every other card keeps all of them.
        QCOMPARE(m.deleteUsers(cards), UserMaster::Outcome::Deleted);
        QCOMPARE(c.prompt.asked.size(), 2);
        QCOMPARE(c.prompt.asked[0].text, kDeleteWarnText);
        QCOMPARE(c.prompt.asked[0].title, kDeleteWarnTitle);
        QCOMPARE(c.prompt.asked[0].icon, core::PromptIcon::Critical);
        QTEST(c.prompt.asked[1].text, "question");
        QTEST(c.prompt.asked[1].title, "title");
        for (const QString& card : all) {
            const int left = cards.contains(card) ? 0 : 1;
            for (const char* table : {"사용자관리", "근무편성", "사용자등록", "지문정보", "개인휴일코드"})
                QVERIFY2(c.rowsOf(table, card) == left, qPrintable(card + " " + table));
            QCOMPARE(c.home.exists("Image/" + card + "-01.BMP"), bool(left));
            QCOMPARE(c.home.exists("Image/" + card + "-10.DAT"), bool(left));
        }
        // groupedCount puts a comma after every three digits counted from the right: 1234 gives
        // "1,234".
        QCOMPARE(groupedCount(1234), QString("1,234"));
    }

    void aFailingDeleteKeepsEveryRowAndFile()
    {
        UsersCase c;
        for (const QString& card : {QString("0000000A"), QString("0000000B")}) {
            c.addUser(card, card);
            c.addCardRows(card);
            c.writePicture("Image/" + card + "-01.BMP");
        }
        // The trigger refuses only the holiday row of B, but A's rows in every table and A's
        // picture stay too, so one failure keeps the whole selection.
        c.exec("CREATE TRIGGER no_delete BEFORE DELETE ON 개인휴일코드 WHEN OLD.카드번호 = '0000000B' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        UserMaster m;
        QCOMPARE(m.deleteUsers({"0000000A", "0000000B"}), UserMaster::Outcome::Failed);
        // The failure raises the delete-failed prompt, and both cards' rows remain in the user and
        // fingerprint tables.
        QCOMPARE(c.prompt.lastTitle(), core::kDeleteFailedTitle);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 2);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 지문정보"), 2);
        QVERIFY(c.home.exists("Image/0000000A-01.BMP"));
    }

    // --- Fingerprints ----------------------------------------------------------------------------

    void fingerprintUserList()
    {
        // User 00000002 has fingerprints but not number 1, and user 00000001 is retired with none.
        // Each user appears once, with the count of fingerprint rows.
        UsersCase c;
        c.addUser("00000003", "다다다");
        c.addUser("00000001", "가가가", "001", "001", " ", 1, "2021-01-01");
        c.addUser("00000002", "나나나");
        c.addFingers("00000002", {2, 3});     // no fingerprint 1
        c.addFingers("00000003", {1, 2, 3}); // once, not three times
        bool ok = false;
        QList<QStringList> rows = UserMaster::User_FNGUserList(&ok);
        QVERIFY(ok);
        QCOMPARE(column(rows, SeekCard), QStringList({"00000002", "00000003", "00000001"}));
        QCOMPARE(column(rows, SeekShownName), QStringList({"나나나", "다다다", "[퇴사] 가가가"}));
        // The retired user is shown with the "[퇴사]" prefix and an empty count, after the other
        // users.
        QCOMPARE(column(rows, SeekCount), QStringList({"2", "3", ""}));

        // sortSeekRows returns true for the shown-name column, and the retired row stays after the
        // others even when "가나" joins the list. Sorting by the count column is refused with false.
        QVERIFY(UserMaster::sortSeekRows(rows, SeekShownName));
        QCOMPARE(column(rows, SeekCard), QStringList({"00000002", "00000003", "00000001"}));
        c.addUser("00000004", "가나");
        rows = UserMaster::User_FNGUserList();
        QVERIFY(UserMaster::sortSeekRows(rows, SeekShownName));
        QCOMPARE(column(rows, SeekShownName), QStringList({"가나", "나나나", "다다다", "[퇴사] 가가가"}));
        QVERIFY(!UserMaster::sortSeekRows(rows, SeekCount));
    }

    void fingerprintDelete()
    {
        // The card's fingerprint rows and both of its Image files (BMP and DAT) are removed after
        // a warning and a question titled with the user's name. The user row and the other card's
        // fingerprint and picture stay, and an empty card returns Nothing.
        UsersCase c;
        c.addUser("0000000A", "지문사용자");
        c.addUser("0000000B", "다른사용자");
        c.addFingers("0000000A", {1, 2});
        c.addFingers("0000000B", {1});
        c.writePicture("Image/0000000A-01.BMP");
        c.home.write("Image/0000000A-02.DAT", QByteArray(8, 'x'));
        c.writePicture("Image/0000000B-01.BMP");
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        UserMaster m;
        QCOMPARE(m.deleteFingerprints("0000000A"), UserMaster::Outcome::Deleted);
        QCOMPARE(c.prompt.asked[0].title, kFingerDeleteWarnTitle);
        QCOMPARE(c.prompt.asked[1].text, kFingerDeleteQuestion);
        QCOMPARE(c.prompt.asked[1].title, QString("지문사용자"));
        QCOMPARE(c.rowsOf("지문정보", "0000000A"), 0);
        QCOMPARE(c.rowsOf("지문정보", "0000000B"), 1);
        QCOMPARE(c.rowsOf("사용자관리", "0000000A"), 1);
        QVERIFY(!c.home.exists("Image/0000000A-01.BMP"));
        QVERIFY(!c.home.exists("Image/0000000A-02.DAT"));
        QVERIFY(c.home.exists("Image/0000000B-01.BMP"));
        QCOMPARE(m.deleteFingerprints(""), UserMaster::Outcome::Nothing);
    }

    void captureGate()
    {
        // Seven stored fingerprints return slot 7 without a prompt. An eighth one makes
        // captureSlot return -1 and show the Information limit message.
        UsersCase c;
        c.addFingers("0000000A", {1, 2, 3, 4, 5, 6, 7});
        QCOMPARE(UserMaster::captureSlot("0000000A"), 7);
        QVERIFY(c.prompt.asked.isEmpty());
        c.addFingers("0000000A", {8});
        QCOMPARE(UserMaster::captureSlot("0000000A"), -1);
        QCOMPARE(c.prompt.lastTitle(), kFingerLimitTitle);
        QCOMPARE(c.prompt.lastText(), kFingerLimitText);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Information);
    }

    void moveInput_data()
    {
        // The typed card is trimmed and must be eight hexadecimal digits, or the target is empty
        // and the error prompt is shown. An empty answer, as from Cancel, returns empty without
        // any error.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("error");
        QTest::newRow("card") << "0012AB34" << "0012AB34" << false;
        QTest::newRow("card with blanks") << " 0012AB34 " << "0012AB34" << false;
        QTest::newRow("short") << "1234" << "" << true;
        QTest::newRow("9 characters") << "0012AB345" << "" << true;
        QTest::newRow("not hexadecimal") << "../..//a" << "" << true;
        QTest::newRow("cancel") << "" << "" << false;
    }
    void moveInput()
    {
        QFETCH(QString, typed);
        QFETCH(bool, error);
        UsersCase c;
        c.prompt.answerText(typed);
        // The card and name passed in are trimmed in the question text, whose lines are joined by
        // CRLF.
        QTEST(UserMaster::askMoveTarget(" 0000000A ", "홍길동 "), "target");
        QCOMPARE(c.prompt.textAsked.size(), 1);
        QCOMPARE(c.prompt.textAsked[0].title, kMoveTitle);
        QCOMPARE(c.prompt.textAsked[0].text, QString("카드번호 : 0000000A\r\n사용자명 : 홍길동\r\n지문정보를 변경합니다.\r\n\r\n"
                                                     "변경될 카드번호를 입력하여 주십시오."));
        QCOMPARE(c.prompt.asked.size(), error ? 1 : 0);
        if (error) {
            QCOMPARE(c.prompt.lastTitle(), kMoveErrorTitle);
            QCOMPARE(c.prompt.lastText(), kMoveErrorText);
        }
    }

    // --- The Excel list ------------------------------------------------------------------------------

    void excelList_data()
    {
        // The edition only changes the caption of the seventh column, G1.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("lastCaption");
        QTest::newRow("VORAN") << "VORAN" << "발급일자";
        QTest::newRow("QELM") << "QELM" << "입사일자";
    }
    void excelList()
    {
        QFETCH(QString, edition);
        // The edition is given to the fixture when it is built, before the codes and users are
        // added.
        UsersCase c(QString(), edition);
        addCodes(c);
        c.addUser("00000001", "김철수", "001", "002");
        c.addUser("00000002", "이영희", "002", "001");
        c.addUser("00000003", "김영수", "999", "001");
        UserMaster m;
        m.loadCodes();
        // The export prints the rows of the last list query, so the name prefix "김" leaves
        // 00000001 and 00000003 ordered by card, and row 4 is empty.
        m.User_ListView(true, "", "김");
        const QString path = m.exportList();
        QVERIFY(!path.isEmpty());
        // The viewer is asked to open exactly the file that was written.
        QCOMPARE(c.viewer.opened, QStringList{path});
        const auto book = core::xlsx::readXlsx(path);
        QVERIFY(book.has_value());
        const core::xlsx::Sheet& sheet = book->sheet(1);
        QCOMPARE(cellText(sheet, "A1"), QString("카드번호"));
        QCOMPARE(cellText(sheet, "C1"), QString("부     서"));
        QTEST(cellText(sheet, "G1"), "lastCaption");
        QCOMPARE(cellText(sheet, "A2"), QString("00000001"));
        // Department and duty cells are written as the code with the name in square brackets, and
        // a code the table lacks leaves the brackets empty, as in "999 []".
        QCOMPARE(cellText(sheet, "C2"), QString("001 [총무부]"));
        QCOMPARE(cellText(sheet, "D2"), QString("002 [과장]"));
        QCOMPARE(cellText(sheet, "A3"), QString("00000003"));
        QCOMPARE(cellText(sheet, "C3"), QString("999 []"));
        QCOMPARE(cellText(sheet, "A4"), QString());
    }
};

// QTEST_MAIN builds the application object and runs each private slot in turn. The moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstUserMaster)
#include "tst_usermaster.moc"
