// The register window of site "00516" (frm사용자등록3): the same class under its second name with
// the site's policy. Its openers, the bound all-users list (search, re-positioning after a save,
// a delete and a fingerprint change, a missing department), the set-up captions and fonts, the
// buttons that differ, the Excel list, and the policy's rules that the other parts read.
#include "UserData.h"

#include "core/Rights.h"
#include "core/WindowRegistry.h"
#include "core/xlsx/XlsxReader.h"
#include "enrolment/Enrolment.h"
#include "enrolment/FingerScanner.h"
#include "registration/ReadAllStore.h"
#include "registration/RegBulk.h"
#include "ui/ButtonArray.h"
#include "ui/ListGrid.h"
#include "ui/Widgets.h"
#include "users/BoundUserList.h"
#include "users/EnrolmentParts.h"
#include "users/RegisterEngineJobs.h"
#include "users/RegisterPolicy.h"
#include "users/UserMaster.h"
#include "users/UserRegisterWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

using namespace users;
using core::PromptAnswer;
using usertest::UsersCase;

namespace {

// The site's register: codes, two terminals and the three users the cases list.
struct SiteCase : UsersCase {
    // Runs under site 00516 with the given edition. Users are added with card, name, department
    // code and duty code, so 00001234 lists as 001-총무부 and 002-과장. The list's card order is
    // 00001234, 00001299, 00005678.
    explicit SiteCase(const QString& edition = QStringLiteral("VORAN")) : UsersCase(QStringLiteral("00516"), edition)
    {
        addDept("001", "총무부");
        addDept("002", "영업부");
        addDuty("001", "사원");
        addDuty("002", "과장");
        addTerminal("T0001", "본관");
        addTerminal("T0002", "별관");
        addUser("00001234", "이영희", "001", "002");
        addUser("00001299", "박민수", "002", "001");
        addUser("00005678", "김철수", "001", "001");
    }
    // Reads the BoundCard column of every list row from top to bottom, so comparisons check both
    // membership and order.
    static QStringList cards(const UserRegisterWindow& w)
    {
        QStringList out;
        for (int r = 0; r < w.list()->rowCount(); ++r)
            out << w.list()->cell(r, BoundCard);
        return out;
    }
    // Gives an empty string when the list has no current row, as after the last user is deleted.
    static QString currentCard(const UserRegisterWindow& w)
    {
        const int r = w.list()->currentRow();
        return r < 0 ? QString() : w.list()->cell(r, BoundCard);
    }
};

// Parses an A1-style reference and reads the value at the range's first row and column. An empty
// cell reads as an empty string, which lets a check see where the data ends.
QString cellText(const core::xlsx::Sheet& sheet, const QString& cell)
{
    const core::xlsx::CellRange at = core::xlsx::parseRange(cell);
    return sheet.value(at.row1, at.col1).toString();
}

} // namespace

class TstSiteRegister : public QObject {
    Q_OBJECT
private slots:
    // --- The window under its second name ------------------------------------------------------

    void openersChooseTheWindowBySite_data()
    {
        // Site 00516 opens frm사용자등록3; any other site, and no site at all, opens frm사용자등록2. Both
        // names map to one window kind.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("opened");
        QTest::newRow("00516") << "00516" << "frm사용자등록3";
        QTest::newRow("another site") << "00543" << "frm사용자등록2";
        QTest::newRow("no site") << "" << "frm사용자등록2";
    }
    void openersChooseTheWindowBySite()
    {
        QFETCH(QString, site);
        UsersCase c(site);
        QTEST(core::siteWindowName(kRegisterWindowName), "opened");
        QCOMPARE(core::windowKind(kSiteRegisterWindowName), core::windowKind(kRegisterWindowName));
    }

    void openingModesAsTheMainWindow_data()
    {
        // The mode's first character picks the tab, and the rest, when present, picks the
        // terminal. enabled holds one 0 or 1 per tab. So A opens tab 0 with tab 2 off, 2 plus a
        // code opens tab 1 with tab 2 off, and 3 plus a code enables only tab 2.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("term");
        QTest::newRow("0") << "0" << 0 << "111" << "T0001";
        QTest::newRow("A") << "A" << 0 << "110" << "T0001";
        QTest::newRow("2 + code") << "2T0002" << 1 << "110" << "T0002";
        QTest::newRow("3 + code") << "3T0002" << 2 << "001" << "T0002";
        // An unknown code falls back to the last terminal, T0002.
        QTest::newRow("2 + unknown code: the last terminal") << "2ZZZZZ" << 1 << "110" << "T0002";
    }
    void openingModesAsTheMainWindow()
    {
        QFETCH(QString, mode);
        QFETCH(int, tab);
        QFETCH(QString, enabled);
        SiteCase c;
        core::G().gRegOpenMode = mode;
        // The window is made through the registry by its second name and must carry that name as
        // its object name.
        auto* w = qobject_cast<UserRegisterWindow*>(core::createWindow(kSiteRegisterWindowName));
        QVERIFY(w);
        QCOMPARE(w->objectName(), kSiteRegisterWindowName);
        QCOMPARE(w->tabs()->currentIndex(), tab);
        for (int t = 0; t < 3; ++t)
            QCOMPARE(w->tabs()->isTabEnabled(t), enabled[t] == QLatin1Char('1'));
        // Tab 2 reads its terminal from the second terminal field; the other tabs read it from the
        // first.
        QTEST(w->termCode(tab == 2 ? 1 : 0), "term");
        delete w;
    }

    // --- The bound list -------------------------------------------------------------------------

    void boundGrid()
    {
        SiteCase c;
        UserRegisterWindow w(kSiteRegisterWindowName);
        ui::ListGrid* g = w.list();
        QCOMPARE(g->objectName(), QString("TDBGData"));
        QCOMPARE(g->gridModel()->columnCount(), 8);
        QCOMPARE(g->gridModel()->headerData(2, Qt::Horizontal).toString(), QString("부    서"));
        QCOMPARE(g->gridModel()->headerData(7, Qt::Horizontal).toString(), QString("지문"));
        QCOMPARE(g->font().family(), QString("굴림체"));
        QCOMPARE(g->horizontalHeader()->font().pointSize(), 10);
        QCOMPARE(g->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(SiteCase::cards(w), QStringList({"00001234", "00001299", "00005678"}));
        // Department and duty read as code-name, columns 4 and 5 hold a single space for this
        // user, and the last column is the user's fingerprint count.
        QCOMPARE(g->gridModel()->row(0), QStringList({"00001234", "이영희", "001-총무부", "002-과장", " ", " ", "2020-01-02", "0"}));
        // A header click sorts nothing: the list stays in card order.
        g->horizontalHeader()->sectionClicked(1);
        QCOMPARE(SiteCase::cards(w), QStringList({"00001234", "00001299", "00005678"}));
        // The editor shows the first row.
        QCOMPARE(w.field(0)->text(), QString("00001234"));
        // The second code combo is the duty, showing 002-과장 for the first row.
        QCOMPARE(w.codeCombo(1)->currentText(), QString("002-과장"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");
        // The card matches as a prefix and the name anywhere inside, and both must hold together,
        // so 0000 with 수 lists 박민수 and 김철수.
        QTest::newRow("card prefix") << "000012" << "" << QStringList{"00001234", "00001299"};
        QTest::newRow("name inside") << "" << "철" << QStringList{"00005678"};
        QTest::newRow("both") << "0000" << "수" << QStringList{"00001299", "00005678"};
        QTest::newRow("both, no match") << "000012" << "철" << QStringList{};
        // A card of one space counts as no search, so all five users are listed.
        QTest::newRow("empty: everybody") << " " << ""
                                          << QStringList{"00001234", "00001299", "00005678", "00009999", "0000AAAA"};
        // % and ' match as ordinary letters, so only 100% and O'Neil are found.
        QTest::newRow("a pattern letter stands for itself") << "" << "%" << QStringList{"00009999"};
        QTest::newRow("a quote is a letter") << "" << "O'" << QStringList{"0000AAAA"};
    }
    void search()
    {
        QFETCH(QString, card);
        QFETCH(QString, name);
        SiteCase c;
        c.addUser("00009999", "100%");
        c.addUser("0000AAAA", "O'Neil");
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.field(0)->setText(card);
        w.field(1)->setText(name);
        // Button 1 runs the search from the card and name fields.
        w.buttons()->release(1);
        QTEST(SiteCase::cards(w), "listed");
        // The button "전체보기" lists everybody again.
        w.buttons()->release(6);
        QCOMPARE(w.list()->rowCount(), 5);
    }

    void missingDepartmentAndFingerCounts()
    {
        SiteCase c;
        // Department 999 has no code row, so its cell is empty while the duty still reads 001-사원.
        // The count column reads 0 without fingerprints, and 3 for 00001299, which sits in list
        // row 1.
        c.addUser("00007777", "최지우", "999", "001");
        c.addFingers("00001299", {1, 2, 3});
        UserRegisterWindow w(kSiteRegisterWindowName);
        const int r = SiteCase::cards(w).indexOf("00007777");
        QCOMPARE(w.list()->cell(r, BoundDept), QString());
        QCOMPARE(w.list()->cell(r, BoundDuty), QString("001-사원"));
        QCOMPARE(w.list()->cell(r, BoundFingers), QString("0"));
        QCOMPARE(w.list()->cell(1, BoundFingers), QString("3"));
        // The editor keeps the stored code, so a save does not move the user to another department.
        w.list()->setCurrentRow(r);
        QCOMPARE(w.codeCombo(0)->currentText(), QString("999-"));
    }

    void saveRequeriesAndStandsOnTheCard_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("current");
        // 00001300 does not start with 000012, so it is not listed, and the current row falls to
        // the last listed row, 00001299.
        QTest::newRow("the card outside the search: the last row") << "000012" << QStringList{"00001234", "00001299"}
                                                                   << "00001299";
        QTest::newRow("all listed: on the new card") << ""
                                                    << QStringList{"00001234", "00001299", "00001300", "00005678"}
                                                    << "00001300";
    }
    // Button 0 starts a new entry, and button 2 saves it after one Yes to the insert question. The
    // list is then queried again with the search in force, and the current row goes to the saved
    // card when it is listed.
    void saveRequeriesAndStandsOnTheCard()
    {
        QFETCH(QString, search);
        SiteCase c;
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.field(0)->setText(search);
        w.field(1)->setText("");
        w.buttons()->release(search.isEmpty() ? 6 : 1);
        w.buttons()->release(0);
        w.field(0)->setText("00001300");
        w.field(1)->setText("정하늘");
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(2);
        QCOMPARE(c.prompt.lastText(), kInsertQuestion);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리 WHERE 카드번호 = '00001300'"), 1);
        QTEST(SiteCase::cards(w), "listed");
        QTEST(SiteCase::currentCard(w), "current");
        // The editor follows the current row after the save.
        QCOMPARE(w.field(0)->text(), SiteCase::currentCard(w));
    }

    void deleteOneUserWithItsRows()
    {
        SiteCase c;
        // Scanner 2 is the Digent kind, whose raw pictures are .DAT files; addCardRows gives the
        // card rows in the related tables.
        core::G().gFingerScanner = 2;
        c.addCardRows("00001299");
        c.writePicture("Image/00001299-01.DAT", "BMP");
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.list()->setCurrentRow(1);
        // A changed name in the editor does not title the question: the row's user does.
        w.field(1)->setText("다른이름");
        // Two questions are answered, Ok and then Yes, before button 4 deletes the current row's
        // user.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(4);
        QCOMPARE(c.prompt.lastTitle(), QString("박민수"));
        // The delete removes the card from all five tables along with its picture file. The
        // current row then moves to the user that followed, 00005678.
        for (const char* table : {"사용자관리", "근무편성", "사용자등록", "지문정보", "개인휴일코드"})
            QCOMPARE(c.rowsOf(table, "00001299"), 0);
        QVERIFY(!QFile::exists(c.home.file("Image/00001299-01.DAT")));
        QCOMPARE(SiteCase::cards(w), QStringList({"00001234", "00005678"}));
        QCOMPARE(SiteCase::currentCard(w), QString("00005678"));
        QCOMPARE(w.field(0)->text(), QString("00005678"));
    }

    void deletingTheLastUserLeavesAnEmptyList()
    {
        SiteCase c;
        // Leaves 00005678 as the only user.
        c.exec("DELETE FROM 사용자관리 WHERE 카드번호 <> '00005678'");
        UserRegisterWindow w(kSiteRegisterWindowName);
        QCOMPARE(w.list()->rowCount(), 1);
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        w.buttons()->release(4);
        QCOMPARE(w.list()->rowCount(), 0);
        // With no row left, the current row is -1 and the card field shows one space.
        QCOMPARE(w.list()->currentRow(), -1);
        QCOMPARE(w.field(0)->text(), QString(" "));
        // A second press finds no row and asks nothing.
        c.prompt.clear();
        w.buttons()->release(4);
        QVERIFY(c.prompt.asked.isEmpty());
    }

    void fingerprintChangesShowTheCount()
    {
        SiteCase c;
        core::G().gFingerScanner = 1;
        c.addFingers("00001299", {1, 2});
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.list()->setCurrentRow(1);
        // A capture stored by the enrolment: the count column reads the new count, the grid stays.
        c.addFingers("00001299", {3});
        // fingerprintsChanged reads the count again for the current row without moving it, so
        // after 1, 2 and the added 3 the column reads 3.
        w.fingerprintsChanged();
        QCOMPARE(w.list()->cell(1, BoundFingers), QString("3"));
        QCOMPARE(SiteCase::currentCard(w), QString("00001299"));
        // The fingerprint delete of the row's card.
        c.prompt.answer(PromptAnswer::Ok);
        c.prompt.answer(PromptAnswer::Yes);
        // After Ok and Yes, button 8 deletes the fingerprints of the current row's card. The count
        // column drops to 0 and the current row stays on that card.
        w.buttons()->release(8);
        QCOMPARE(c.rowsOf("지문정보", "00001299"), 0);
        QCOMPARE(w.list()->cell(1, BoundFingers), QString("0"));
        QCOMPARE(SiteCase::currentCard(w), QString("00001299"));
    }

    void excelListPrintsCodesWithNames()
    {
        // The QELM edition with 00007777 in a missing department, which the name search below
        // filters out.
        SiteCase c(QStringLiteral("QELM"));
        c.addUser("00007777", "최지우", "999", "001");
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.field(0)->setText("");
        // The name search 이 leaves only 이영희, so the sheet holds a single data row and A3 is empty.
        w.field(1)->setText("이");
        w.buttons()->release(1);
        // Button 3 writes the Excel list of the listed rows and opens it in the viewer, which
        // records the file.
        w.buttons()->release(3);
        QCOMPARE(c.viewer.opened.size(), 1);
        const auto book = core::xlsx::readXlsx(c.viewer.opened.first());
        QVERIFY(book.has_value());
        const core::xlsx::Sheet& sheet = book->sheet(1);
        QCOMPARE(cellText(sheet, "G1"), QString("입사일자"));
        QCOMPARE(cellText(sheet, "A2"), QString("00001234"));
        // In the sheet, codes print as the code followed by its name in brackets, unlike the
        // grid's code-name form.
        QCOMPARE(cellText(sheet, "C2"), QString("001 [총무부]"));
        QCOMPARE(cellText(sheet, "D2"), QString("002 [과장]"));
        QCOMPARE(cellText(sheet, "A3"), QString());
    }

    // --- Set-up and buttons ---------------------------------------------------------------------

    void issueDateCaptionInEveryEdition()
    {
        SiteCase c(QStringLiteral("QELM"));
        UserRegisterWindow w(kSiteRegisterWindowName);
        // The site window captions label 6 and grid column 6 as 발급일자 even in QELM, an edition
        // whose main window reads 입사일자.
        QCOMPARE(w.label(6)->text(), QString("발급일자"));
        QCOMPARE(w.list()->gridModel()->headerData(6, Qt::Horizontal).toString(), QString("발급일자"));
        // The main window of the edition reads "입사일자".
        UserRegisterWindow main;
        QCOMPARE(main.label(6)->text(), QString("입사일자"));
    }

    void deskReaderNeedsAPort_data()
    {
        // With the site window, gCardReadPort of 1 starts the desk reader on button 0, while 0,
        // COM and an empty port do not.
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("started");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("not a number") << "COM" << false;
        QTest::newRow("empty") << "" << false;
    }
    void deskReaderNeedsAPort()
    {
        QFETCH(QString, port);
        QFETCH(bool, started);
        SiteCase c;
        core::G().gCardReadPort = port;
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.buttons()->release(0);
        QCOMPARE(c.parts.calls.contains("startDeskReader"), started);
        // Button 0 clears the card field to one space whether or not the reader started.
        QCOMPARE(w.field(0)->text(), QString(" "));
        // The main window at this site starts it whatever the port.
        c.parts.calls.clear();
        UserRegisterWindow main;
        main.buttons()->release(0);
        QVERIFY(c.parts.calls.contains("startDeskReader"));
    }

    void gradeTwoMayOnlyClose()
    {
        SiteCase c;
        // With operator grade 2, the delete on button 4 is refused under the rights title and all
        // three users remain, yet Close still hides the window.
        core::G().gOperatorGrade = "2";
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.show();
        c.prompt.clear();
        w.buttons()->release(4);
        QCOMPARE(c.prompt.lastTitle(), core::kRightsTitle);
        QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자관리"), 3);
        w.buttons()->release(ui::ListEditorWindow::Close);
        QVERIFY(!w.isVisible());
    }

    void moveAsksForEightDigits()
    {
        SiteCase c;
        UserRegisterWindow w(kSiteRegisterWindowName);
        // Button 9 reads the card to move from a text prompt. 1234 is refused under
        // kMoveErrorTitle and nothing moves; 00005678 with surrounding spaces is trimmed and
        // moved.
        c.prompt.answerText("1234");
        w.buttons()->release(9);
        QCOMPARE(c.prompt.lastTitle(), kMoveErrorTitle);
        QVERIFY(c.parts.moved.isEmpty());
        c.prompt.answerText(" 00005678 ");
        w.buttons()->release(9);
        QCOMPARE(c.parts.moved, QStringList{"00005678"});
    }

    void tabsStayInUseWhileAJobConnects()
    {
        SiteCase c;
        core::G().gRegOpenMode = "2T0001";
        UserRegisterWindow w(kSiteRegisterWindowName);
        // The site window starts no tab timer and does not lock its tabs, whereas startTabLock on
        // the main window starts tmrTabVisible.
        w.startTabLock();
        QVERIFY(!w.tmrTabVisible.isActive());
        QVERIFY(!w.tabsLocked());
        UserRegisterWindow main;
        main.startTabLock();
        QVERIFY(main.tmrTabVisible.isActive());
        // Both windows open at once: each claims under an owner name of its own, so frames reach
        // the window whose job claimed the terminal.
        QVERIFY(w.jobOwner() != main.jobOwner());
        QVERIFY(w.cardCheckOwner() != main.cardCheckOwner());
    }

    void theEngineTakesTheReplyRule()
    {
        SiteCase c;
        users::setRegisterJobsFactory({});
        UserRegisterWindow w(kSiteRegisterWindowName);
        auto* jobs = dynamic_cast<EngineJobs*>(w.jobs());
        QVERIFY(jobs);
        // The site window's engine allows three erase failures and the main window's engine none,
        // the same numbers policyRules reads from the two policies.
        QCOMPARE(jobs->engine().mEraseFailuresAllowed, 3);
        UserRegisterWindow main;
        QCOMPARE(dynamic_cast<EngineJobs*>(main.jobs())->engine().mEraseFailuresAllowed, 0);
    }

    // --- Enrolment ---------------------------------------------------------------------------------

    // The Digent probe of the site's window takes b 7 or 128 only; its trace is the plain one.
    void digentProbe_data()
    {
        QTest::addColumn<QList<int>>("info"); // index, result, a, b for the indexes that answer 1
        QTest::addColumn<int>("scanner");
        QTest::addColumn<QStringList>("trace");
        QTest::newRow("5/141 not taken") << QList<int>{1, 1, 5, 141} << 0 << QStringList{};
        QTest::newRow("0 silent, 1 5/141, 2 6/7: 2 taken")
            << QList<int>{1, 1, 5, 141, 2, 1, 6, 7} << 2
            << QStringList{"확인 : 0", "실패   0      0    0", "실패후 디젠트 지문스케너 확인 : 0      0    0", "확인 : 1", "1",
                           "1      5    141", "디젠트 지문스케너 확인 : 1      5    141", "확인 : 1", "2", "2      6    7",
                           "디젠트 지문스케너 확인 : 2      6    7"};
    }
    void digentProbe()
    {
        QFETCH(QList<int>, info);
        SiteCase c;
        core::G().gFingerScanner = 2;
        // Each group of four in info makes that device index answer, reporting the given result, a
        // and b; indexes not named give no answer.
        users::setEnrolmentFactory([&](UserRegisterWindow& w) {
            auto sim = std::make_unique<SimulatedScanner>(0);
            for (int i = 0; i + 3 < info.size(); i += 4) {
                sim->available.insert(info[i], 1);
                sim->devInfos.insert(info[i], {info[i + 1], qint16(info[i + 2]), qint16(info[i + 3])});
            }
            return std::make_unique<EnrolmentParts>(w, std::move(sim));
        });
        UserRegisterWindow w(kSiteRegisterWindowName);
        // Only an index whose b passes the site's check sets the scanner to 2; 5/141 alone leaves
        // it at 0.
        QTEST(core::G().gFingerScanner, "scanner");
        QFETCH(QStringList, trace);
        auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
        QStringList lines;
        for (int i = 0; i < parts->probeList()->count(); ++i)
            lines << parts->probeList()->item(i)->text();
        // The trace is compared only when the row gives one.
        if (!trace.isEmpty())
            QCOMPARE(lines, trace);
        // Buttons 7 and 8, the Digent capture and the fingerprint delete, are shown only when the
        // scanner is 2.
        const bool shown = !w.buttons()->button(7)->isHidden();
        QCOMPARE(shown, core::G().gFingerScanner == 2);
        QCOMPARE(!w.buttons()->button(8)->isHidden(), shown);
    }

    // A Digent capture on the current row's card: the next 지문순번, its raw picture of 89,601
    // bytes, the count column read again and the grid on the same card.
    void digentCapture()
    {
        SiteCase c;
        c.addFingers("00001299", {1, 2, 3});
        core::G().gFingerScanner = 2;
        SimulatedScanner* sim = nullptr;
        users::setEnrolmentFactory([&](UserRegisterWindow& w) {
            auto s = std::make_unique<SimulatedScanner>(2);
            // A raw pointer is kept before ownership passes to EnrolmentParts, so the test can
            // still set the finger to capture.
            sim = s.get();
            return std::make_unique<EnrolmentParts>(w, std::move(s));
        });
        // The sound player is swapped for one that does nothing during the capture and reset right
        // after.
        Enrolment::setSoundPlayer([](const QString&) {});
        UserRegisterWindow w(kSiteRegisterWindowName);
        w.list()->setCurrentRow(1);
        sim->finger = "right thumb";
        w.buttons()->release(7);
        Enrolment::setSoundPlayer({});
        // With 순번 1 to 3 already stored, the capture takes 4, and the file name carries it as -04.
        QCOMPARE(c.count("SELECT MAX(지문순번) FROM 지문정보 WHERE 카드번호 = '00001299'"), 4);
        QCOMPARE(c.value("SELECT 지문정보 FROM 지문정보 WHERE 카드번호 = '00001299' AND 지문순번 = 4").toString().size(), 960);
        const QByteArray raw = c.home.read("Image/00001299-04.DAT");
        // The file is one byte longer than the scanner's 89,600-byte picture, matching the site
        // policy's digentRawFileBytes of 89,601.
        QCOMPARE(raw.size(), 89601);
        QCOMPARE(raw.left(89600), SimulatedScanner::pictureOf("right thumb"));
        QCOMPARE(w.list()->cell(1, BoundFingers), QString("4"));
        QCOMPARE(SiteCase::currentCard(w), QString("00001299"));
        auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
        // Index 3 holds the image of the fourth capture.
        QVERIFY(!parts->digentImage(3).isNull());
    }

    void noScannerNoPictures()
    {
        SiteCase c;
        core::G().gFingerScanner = 0;
        users::setEnrolmentFactory([](UserRegisterWindow& w) {
            return std::make_unique<EnrolmentParts>(w, std::make_unique<SimulatedScanner>(0));
        });
        // A picture exists for 00001234, yet with scanner 0, moving off its row and back leaves
        // all eight Suprema and Digent slots empty.
        c.writePicture("Image/00001234-01.BMP");
        UserRegisterWindow w(kSiteRegisterWindowName);
        auto* parts = dynamic_cast<EnrolmentParts*>(w.enrolment());
        w.list()->setCurrentRow(1);
        w.list()->setCurrentRow(0);
        for (int i = 0; i < 8; ++i) {
            QVERIFY(parts->supremaPicture(i)->pixmap().isNull());
            QVERIFY(parts->digentBox(i)->pixmap().isNull());
            QVERIFY(parts->digentImage(i).isNull());
        }
    }

    // --- The read-all's store -------------------------------------------------------------------

    void readAllStore_data()
    {
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("users");
        QTest::newRow("delete-all, three cards") << true << false << QStringList{"000000A1", "000000A2", "000000A3"};
        QTest::newRow("no delete-all") << false << false
                                       << QStringList{"000000A1", "000000A2", "000000A3", "00001234", "00001299", "00005678"};
        QTest::newRow("a failure after the delete-all: nothing deleted") << true << true
                                                                        << QStringList{"00001234", "00001299", "00005678"};
    }
    // The read-all's store of the terminal's three users: with the delete-all first in its own
    // transaction the register holds exactly those cards; files stay.
    void readAllStore()
    {
        QFETCH(bool, deleteAll);
        QFETCH(bool, fails);
        SiteCase c;
        // 00001234 gets related rows and a picture, and 00001299 gets a row on T0002, so the
        // store's effect beyond T0001 can be seen.
        c.addCardRows("00001234");
        c.exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0002', '00001299', 4, 1, 0)");
        c.writePicture("Image/00001234-01.BMP");
        c.prompt.answer(PromptAnswer::Yes);
        // askDeleteAll asks a critical question that defaults to No and returns true on the Yes.
        QCOMPARE(askDeleteAll(), true);
        QCOMPARE(c.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(c.prompt.asked.last().defaultAnswer, core::PromptAnswer::No);
        QCOMPARE(c.prompt.lastTitle(), kDeleteAllTitle);
        const QList<TermUser> read{{1, "000000A1", "단말기1"}, {2, "000000A2", "단말기2"}, {3, "000000A3", "단말기3"}};
        // With no delete-all, the before step stays empty. The failing step runs deleteAllUserRows
        // and then reports false. The expected -1, with every user kept, shows that its deletions
        // do not stand.
        std::function<bool()> before;
        if (deleteAll)
            before = fails ? std::function<bool()>([] { return deleteAllUserRows() && false; })
                           : std::function<bool()>(deleteAllUserRows);
        // The store returns the number of users written, 3 here, or -1 on failure.
        QCOMPARE(bulk::User_UserDataSave("T0001", read, before), fails ? -1 : 3);
        QStringList cards;
        QSqlQuery q(core::mainConn());
        q.exec("SELECT 카드번호 FROM 사용자관리 ORDER BY 카드번호");
        while (q.next())
            cards << q.value(0).toString();
        cards.sort();
        QTEST(cards, "users");
        if (deleteAll && !fails) {
            // After the delete-all, the register holds only the three read users, all on T0001 in
            // state 2, and the related tables are empty.
            QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자등록"), 3);
            QCOMPARE(c.count("SELECT COUNT(*) FROM 사용자등록 WHERE 단말기코드 = 'T0001' AND 등록상태 = 2"), 3);
            for (const char* table : {"근무편성", "개인휴일코드", "지문정보"})
                QCOMPARE(c.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))), 0);
        } else {
            // Otherwise, 00001234's related rows remain.
            QCOMPARE(c.rowsOf("근무편성", "00001234"), 1);
            QCOMPARE(c.rowsOf("개인휴일코드", "00001234"), 1);
        }
        // The picture file remains in every case.
        QVERIFY(QFile::exists(c.home.file("Image/00001234-01.BMP")));
    }

    // --- The rules the other parts read -----------------------------------------------------------

    void policyRules_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("takes141");
        QTest::addColumn<bool>("takes128");
        QTest::addColumn<int>("eraseFailures");
        QTest::addColumn<bool>("deleteAll");
        QTest::addColumn<bool>("busyBox");
        QTest::addColumn<bool>("configStep");
        QTest::addColumn<int>("datBytes");
        // The main window's policy takes a Digent b of 141, allows no erase failures, skips the
        // delete-all, shows a busy box on a one-user send, has the site configuration step and
        // writes 89,600-byte raw files. The site policy differs on each of these except 128.
        QTest::newRow("frm사용자등록2") << "frm사용자등록2" << true << true << 0 << false << true << true << 89600;
        QTest::newRow("frm사용자등록3") << "frm사용자등록3" << false << true << 3 << true << false << false << 89601;
    }
    void policyRules()
    {
        QFETCH(QString, window);
        const auto p = makeRegisterPolicy(window);
        QTEST(p->acceptsDigent(5, 141), "takes141");
        QTEST(p->acceptsDigent(6, 128), "takes128");
        // (5, 7) passes and (4, 7) fails under both policies, so the first value is checked as
        // well as b.
        QVERIFY(p->acceptsDigent(5, 7));
        QVERIFY(!p->acceptsDigent(4, 7));
        QTEST(p->eraseFailuresAllowed(), "eraseFailures");
        QTEST(p->deleteAllBeforeReadAll(), "deleteAll");
        QTEST(p->busyBoxOnOneUserSend(), "busyBox");
        QTEST(p->siteConfigurationStep(), "configStep");
        QTEST(p->digentRawFileBytes(), "datBytes");
    }
};

QTEST_MAIN(TstSiteRegister)
#include "tst_siteregister.moc"
