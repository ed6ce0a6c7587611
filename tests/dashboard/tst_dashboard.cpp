// The home dashboard: banner rotation, the work-log list, the terminal tree with its lamps,
// the terminal pop-up menu, the buttons and the confirmation message.
#include "DashDb.h"
#include "core/Cp949.h"
#include "core/Logs.h"
#include "core/State.h"
#include "core/WindowRegistry.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "shell/Dashboard.h"
#include "shell/DashboardButtons.h"
#include "shell/TerminalTree.h"
#include "shell/frmZMain.h"
#include "shell/frmZMenu.h"
#include "shell/MDIMain.h"
#include "ui/Widgets.h"
#include "Fakes.h"
#include "ShellDb.h"
#include "link/FrameRouter.h"
#include "link/LinkSet.h"
#include "termsim/SimulatedTerminal.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace shell;

namespace {

// A window that the dashboard opens by name; it remembers the hand-over values it saw.
class OpenedWindow : public QWidget {
public:
    // Each construction counts one opening and copies both hand-over globals as they are at that
    // moment, so a test sees what the opener set before it built the window.
    OpenedWindow()
    {
        ++opened;
        regOpenMode = core::G().gRegOpenMode;
        eventTermCode = core::G().gEventTermCode;
    }
    // Static so they are shared by every registered name; init() clears them before each test.
    static inline int opened = 0;
    static inline QString regOpenMode;
    static inline QString eventTermCode;
};

// A one-pixel GIF.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

// Saves a filled 4×4 image as JPEG into memory, so a banner file can hold a real picture that
// loads.
QByteArray jpeg()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The month's log file is Log plus the two-digit month, for example Log05.TXT for May, decoded
// from CP949; the default month matches the clock the fixtures set.
QString logText(const fixtures::TestHome& home, const QDate& month = QDate(2024, 5, 1))
{
    return core::fromAnsi(home.read("Log/Log" + month.toString("MM") + ".TXT"));
}

// A dashboard on a database with terminals A03 (serial), A01 (TCP client) and B0002 (TCP
// server), departments and positions.
struct Home {
    // Members are destroyed in reverse order, so the window goes before the prompt and the test
    // home it uses.
    fixtures::TestHome home;
    fixtures::ScriptedPrompt prompt;
    std::unique_ptr<frmZMain> z;
    // Filled by the remote-start hook with "command code" for each command, so menu items can be
    // checked without a terminal.
    QStringList sent;

    explicit Home(const QString& edition = "VORAN", const QString& site = QString())
    {
        // A fixed clock keeps the log lines and the log file name predictable.
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        auto& g = core::G();
        g.gEditionName = edition;
        g.gSiteCode = site;
        g.gCompanyName = "(주)한빛 ";
        // Ten seconds, which the banner timer turns into an interval of 10000 ms.
        g.gBannerTime = "10";
        dashtest::openDatabase(home);
        dashtest::addTerminal("A03", "창고", 0, 0);
        dashtest::addTerminal("A01", "본관", 3, 1);
        dashtest::addTerminal("B0002", "식당", 0, 2);
        dashtest::exec("INSERT INTO 부서코드 VALUES ('001', '사무직')");
        dashtest::exec("INSERT INTO 직책코드 VALUES ('001', '사원')");
        z = std::make_unique<frmZMain>();
        z->setExecutableName("Chronal3");
        // Commands that would start the remote program are only recorded in sent.
        z->setRemoteStart([this](const QString& cmd, const QString& code) { sent << cmd + " " + code; });
        z->resize(1018, 600);
        z->Form_Load();
    }

    // Makes a tree row current and right-clicks it.
    frmZMenu* rightClick(int row)
    {
        // Row 0 is the root and row k is the root's child k − 1, so rows follow the tree's order
        // on screen.
        QTreeWidgetItem* root = z->VSFGTree()->topLevelItem(0);
        z->VSFGTree()->setCurrentItem(row == 0 ? root : root->child(row - 1));
        // Returns the menu that would be shown, or null when none is allowed.
        return z->VSFGTree_RightClick(QPoint(30, 15));
    }
};

// Flattens the one-level tree: the root's text first, then each terminal row in order.
QStringList rowTexts(QTreeWidget* tree)
{
    QStringList out;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    out << root->text(0);
    for (int i = 0; i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

QColor rowColor(QTreeWidget* tree, int row)
{
    // The lamp is the row's text colour; rows are numbered as in rightClick, so row 0 (the root)
    // can't be asked for here.
    return tree->topLevelItem(0)->child(row - 1)->foreground(0).color();
}

} // namespace

// One class under every name the dashboard opens, so each opening is counted in OpenedWindow
// whatever its name.
CHRONAL_REGISTER_WINDOW(OpenedWindow, "frm사용자등록2")
CHRONAL_REGISTER_WINDOW(OpenedWindow, "frm사용자등록3")
CHRONAL_REGISTER_WINDOW(OpenedWindow, "frmEvent")
CHRONAL_REGISTER_WINDOW(OpenedWindow, "frm근태관리")
CHRONAL_REGISTER_WINDOW(OpenedWindow, "frmOracle")

class TstDashboard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The statics outlive each test, so they are cleared here.
        OpenedWindow::opened = 0;
        OpenedWindow::regOpenMode.clear();
        OpenedWindow::eventTermCode.clear();
    }

    // Deletes any window left open so the next test starts with nothing loaded.
    void cleanup() { qDeleteAll(core::loadedWindows()); }

    // --- Banner ------------------------------------------------------------------------------

    void bannerRotation_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("shown"); // at load, then at each tick ("" = unchanged)
        // With no banner files each tick returns an empty name and the counter stays at 1.
        QTest::newRow("none") << QStringList{} << QStringList{"", ""};
        QTest::newRow("only 03 jpg") << QStringList{"_Banner03.JPG"}
                                     << QStringList{"_Banner03.JPG", "_Banner03.JPG", "_Banner03.JPG"};
        // When one number has both kinds, the GIF is taken and the JPG is never shown.
        QTest::newRow("gif before jpg") << QStringList{"_Banner05.GIF", "_Banner05.JPG"}
                                        << QStringList{"_Banner05.GIF", "_Banner05.GIF"};
        // Numbers below ten are written with two digits and the tenth name is _Banner1, so
        // _Banner10 is never found; after _Banner1 the rotation wraps back to 02.
        QTest::newRow("tenth is _Banner1, never _Banner10")
            << QStringList{"_Banner09.JPG", "_Banner10.GIF", "_Banner1.GIF", "_Banner02.JPG"}
            << QStringList{"_Banner02.JPG", "_Banner09.JPG", "_Banner1.GIF", "_Banner02.JPG"};
    }

    void bannerRotation()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, shown);
        fixtures::TestHome home;
        for (const QString& f : files)
            home.write(f, f.endsWith("GIF") ? kGif : jpeg());
        BannerRotation rotation;
        for (const QString& expected : shown) {
            // The first tick stands for the load, the rest for timer ticks.
            const QString file = rotation.tick();
            QCOMPARE(QFileInfo(file).fileName(), expected);
        }
        if (files.isEmpty())
            QCOMPARE(rotation.counter(), 1);
    }

    void badBannerIsLoggedAndRestartsTheRotation()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        home.write("_Banner02.GIF", kGif);
        home.write("_Banner04.JPG", "not a picture");
        BannerRotation rotation;
        QCOMPARE(QFileInfo(rotation.tick()).fileName(), QString("_Banner02.GIF"));
        // After showing _Banner02 the counter already points at the next number, 3.
        QCOMPARE(rotation.counter(), 3);
        // This tick reaches _Banner04, which is not a picture: nothing is shown and the counter
        // goes back to 1.
        QCOMPARE(rotation.tick(), QString());
        QCOMPARE(rotation.counter(), 1);
        const QString log = logText(home);
        QVERIFY2(log.contains(", frmZMain, Error , tmrBanner_Timer ,  , 481 ,  "), qPrintable(log));
        // The failure is logged once, as a single line.
        QCOMPARE(log.count("\r\n"), 1);
        // The rotation starts over from the first number and finds _Banner02 again.
        QCOMPARE(QFileInfo(rotation.tick()).fileName(), QString("_Banner02.GIF"));
    }

    void bannerTime_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("after");
        // 7 and 60 are kept and used as milliseconds, while 0, 61, text and empty all fall back to
        // 10 seconds, and the global itself is rewritten to "10".
        QTest::newRow("7") << "7" << 7000 << "7";
        QTest::newRow("60") << "60" << 60000 << "60";
        QTest::newRow("0") << "0" << 10000 << "10";
        QTest::newRow("61") << "61" << 10000 << "10";
        QTest::newRow("abc") << "abc" << 10000 << "10";
        QTest::newRow("empty") << "" << 10000 << "10";
    }

    void bannerTime()
    {
        QFETCH(QString, stored);
        QFETCH(int, interval);
        QFETCH(QString, after);
        fixtures::TestHome home;
        core::G().gBannerTime = stored;
        QCOMPARE(normaliseBannerTime(), interval);
        QCOMPARE(core::G().gBannerTime, after);
    }

    void loadShowsTheFirstBannerAndStartsTheTimer()
    {
        Home h;
        // The Form_Load inside Home ran before any banner file existed, so nothing is shown yet.
        QVERIFY(h.z->bannerFile().isEmpty());
        h.home.write("_Banner03.JPG", jpeg());
        // Form_Load can run again and picks up the banner written since.
        h.z->Form_Load();
        QCOMPARE(QFileInfo(h.z->bannerFile()).fileName(), QString("_Banner03.JPG"));
        QVERIFY(h.z->tmrBanner()->isActive());
        QCOMPARE(h.z->tmrBanner()->interval(), 10000);
    }

    // --- Work log ----------------------------------------------------------------------------

    void workLogListsStoredRowsThenEachNewEntry()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 5)));
        dashtest::openDatabase(home);
        dashtest::exec("INSERT INTO LogData (작업일자, 작업시간, 작업내용, 메모) VALUES "
                       "('2024-05-16', '18:00:00', ' 프로그램 종료 ', ' ')");
        frmZMain z;
        z.Form_Load();
        QTableWidget* grid = z.VSFGData();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QString("프로그램 종료"));

        core::G().gOperatorName = "홍길동";
        // A new entry is appended to the grid as it is written and becomes the current row.
        core::WriteWorkLog(-1, "Login (홍길동)", "0 / A / 홍길동");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 0)->text(), QString("2024-05-17"));
        QCOMPARE(grid->item(1, 1)->text(), QString("09:30:05"));
        QCOMPARE(grid->item(1, 2)->text(), QString("Login (홍길동)"));
        QCOMPARE(grid->currentRow(), 1);
        // The date and time columns are centred and the text column is left-aligned.
        QCOMPARE(int(grid->item(1, 0)->textAlignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
        QCOMPARE(int(grid->item(1, 2)->textAlignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignLeft));

        // An entry whose first argument is 0 is not added to the grid, unlike the -1 entry above.
        core::WriteWorkLog(0, "Door Schedule", "Data Check");
        QCOMPARE(grid->rowCount(), 2);
    }

    // --- Tree --------------------------------------------------------------------------------

    void treeRowsColoursAndLamps()
    {
        Home h;
        QTreeWidget* tree = h.z->VSFGTree();
        // Terminals are sorted by code, and each code is padded to five characters before " : ";
        // the root shows the company name as stored, trailing blank included.
        QCOMPARE(rowTexts(tree), (QStringList{"(주)한빛 ", "A01   : 본관", "A03   : 창고", "B0002 : 식당"}));
        QVERIFY(tree->topLevelItem(0)->isExpanded());
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        // Red marks a networked terminal that is not connected and blue a serial one, so A01 and
        // B0002 start red and A03 blue.
        QCOMPARE(rowColor(tree, 1), QColor(255, 0, 0));
        QCOMPARE(rowColor(tree, 2), QColor(0, 0, 255));
        QCOMPARE(rowColor(tree, 3), QColor(255, 0, 0));

        // A connection turns only that row black.
        h.z->GroupSetting_Connect("A01", true);
        QCOMPARE(rowColor(tree, 1), QColor(0, 0, 0));
        QCOMPARE(rowColor(tree, 3), QColor(255, 0, 0));
        // A code with blanks around it still finds its row.
        h.z->GroupSetting_Connect(" A01 ", false);
        QCOMPARE(rowColor(tree, 1), QColor(255, 0, 0));
        // An unknown code changes no row.
        h.z->GroupSetting_Connect("ZZZ", true);
        QCOMPARE(rowColor(tree, 3), QColor(255, 0, 0));

        // A rebuild lists a new terminal in code order; every networked row is offline again.
        h.z->GroupSetting_Connect("B0002", true);
        dashtest::addTerminal("A02", "별관", 3, 1);
        h.z->GroupSetting();
        QCOMPARE(rowTexts(tree).mid(1), (QStringList{"A01   : 본관", "A02   : 별관", "A03   : 창고", "B0002 : 식당"}));
        QCOMPARE(rowColor(tree, 4), QColor(255, 0, 0));
    }

    void menuOnlyOnAServedRowWhileLoggedIn()
    {
        Home h;
        QVERIFY(!h.rightClick(2)); // logged out: nothing
        core::G().gOperatorGrade = "1";
        // A right-click on the root shows no menu but moves the message label; its place before is
        // kept to see that.
        const QRect before = h.z->designRect(h.z->C1LabelMsg());
        QVERIFY(!h.rightClick(0)); // the root
        QVERIFY(h.z->designRect(h.z->C1LabelMsg()) != before);
        // A networked row gets a menu only once it is connected, as the click after the connect
        // shows.
        QVERIFY(!h.rightClick(1));  // networked, not answered
        QVERIFY(h.rightClick(2));   // serial
        h.z->GroupSetting_Connect("A01", true);
        QVERIFY(h.rightClick(1));
    }

    void noMenuInTheWexEdition()
    {
        Home h("WEX");
        core::G().gOperatorGrade = "0";
        // In this edition no row gets a menu, not even a serial row for a grade-0 operator.
        QVERIFY(!h.rightClick(2));
    }

    void popupVariants_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("captions");
        // Only the captions of items shown, in menu order; the edition picks the base set, and the
        // site code can add door items or drop the settings item.
        QTest::newRow("VORAN") << "VORAN" << ""
                               << QStringList{"자료받기", "-", "카드 등록작업", "단말기 환경설정", "-", "문열림 (잠시)", "시계맞춤"};
        QTest::newRow("QELM") << "QELM" << "" << QStringList{"자료읽기", "환경설정", "-", "문열림 (잠시)", "시계맞춤"};
        QTest::newRow("Orlev_Comp") << "Orlev_Comp" << ""
                                    << QStringList{"자료읽기", "환경설정", "-", "문열림 (잠시)", "시계맞춤"};
        QTest::newRow("site 00516")
            << "VORAN" << "00516"
            << QStringList{"자료받기", "-", "카드 등록작업", "단말기 환경설정", "-", "문열림 (잠시)", "문열림 (계속)", "문닫힘", "시계맞춤"};
        QTest::newRow("site 00543") << "VORAN" << "00543"
                                    << QStringList{"자료받기", "-", "카드 등록작업", "-", "문열림 (잠시)", "시계맞춤"};
    }

    void popupVariants()
    {
        QFETCH(QString, edition);
        QFETCH(QString, site);
        QFETCH(QStringList, captions);
        Home h(edition, site);
        core::G().gOperatorGrade = "1";
        frmZMenu* menu = h.rightClick(2);
        QVERIFY(menu);
        QCOMPARE(menu->shownCaptions(), captions);
    }

    void doorAndClockItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("logText");
        QTest::newRow("door") << "subDoorOpen" << "DOOR" << "Door Open";
        QTest::newRow("long") << "subDoorOpenLong" << "DOORLONG" << "Door Open Long";
        QTest::newRow("close") << "subDoorClose" << "DOORCLOSE" << "Door Close";
        QTest::newRow("clock") << "subTimeSet" << "RTC" << "RTC Set";
    }

    void doorAndClockItems()
    {
        QFETCH(QString, item);
        QFETCH(QString, command);
        QFETCH(QString, logText);
        // The fetched column named logText hides the helper of that name, so the column is read
        // through this alias and the helper is called as ::logText.
        const QString& itemText = logText;
        Home h("VORAN", "00516");
        core::G().gOperatorGrade = "1";
        h.rightClick(2)->item(item)->trigger(); // A03, a serial terminal of kind 0
        // Each item sends exactly one command, naming the selected terminal, through the
        // remote-start hook.
        QCOMPARE(h.sent, QStringList{command + " A03"});
        const QString log = ::logText(h.home);
        // It also writes one S_Menu line naming the terminal and the action.
        QVERIFY2(log.contains(", S_Menu / A03 / " + itemText + ", \r\n"), qPrintable(log));
    }

    // Reuses the rows of doorAndClockItems so every item is also checked for grade 2.
    void doorAndClockItemsRefuseGrade2_data() { doorAndClockItems_data(); }

    void doorAndClockItemsRefuseGrade2()
    {
        QFETCH(QString, item);
        Home h("VORAN", "00516");
        core::G().gOperatorGrade = "2";
        h.rightClick(2)->item(item)->trigger();
        // Grade 2 is refused before anything is sent.
        QVERIFY(h.sent.isEmpty());
        QCOMPARE(h.prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(h.prompt.lastText(), QString("사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다."));
        // A refused item writes no S_Menu line.
        QVERIFY(!logText(h.home).contains("S_Menu"));
    }

    void eventAndRegistrationItems()
    {
        Home h;
        core::G().gOperatorGrade = "1";
        // Event read hands over the terminal code through gEventTermCode before it builds the
        // event window.
        h.rightClick(2)->item("subEventRead")->trigger();
        QCOMPARE(OpenedWindow::eventTermCode, QString("A03"));
        QVERIFY(logText(h.home).contains("Event Read"));

        h.rightClick(2)->item("subConfig")->trigger();
        // Terminal settings set gRegOpenMode to "3" followed by the terminal code.
        QCOMPARE(core::G().gRegOpenMode, QString("3A03"));

        // Without positions the registration items refuse and log nothing.
        dashtest::exec("DELETE FROM 직책코드");
        h.prompt.clear();
        // With the position table empty, card registration asks about codes and leaves
        // gRegOpenMode as it was.
        h.rightClick(2)->item("subCardReg")->trigger();
        QCOMPARE(h.prompt.lastTitle(), QString("코드정보 확인"));
        QCOMPARE(core::G().gRegOpenMode, QString("3A03"));
        QVERIFY(!logText(h.home).contains("Card Reg"));

        // Grade 2 is refused even for event read, which grade 1 was allowed above.
        core::G().gOperatorGrade = "2";
        h.rightClick(2)->item("subEventRead")->trigger();
        QCOMPARE(h.prompt.lastTitle(), QString("권한제한"));
    }

    // --- Buttons -----------------------------------------------------------------------------

    void buttonLayouts_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("neis");
        QTest::addColumn<QList<int>>("row"); // buttons at 180, 1740, ... in the top row
        QTest::addColumn<QList<int>>("hidden");
        // Top-row button indices from left to right, then the indices moved to kHiddenLeft;
        // edition, site code and NEIS flag choose both lists.
        QTest::newRow("VORAN") << "VORAN" << "" << false << QList<int>{9, 11, 2, 3, 10, 4, 5}
                               << QList<int>{0, 1, 6, 7, 13};
        QTest::newRow("VORAN NEIS site") << "VORAN" << "00523" << true << QList<int>{9, 11, 2, 3, 10, 4, 13}
                                         << QList<int>{0, 1, 5, 6, 7};
        QTest::newRow("VORAN 00543") << "VORAN" << "00543" << false << QList<int>{9, 11, 2, 3, 10, 4, 13}
                                     << QList<int>{0, 1, 5, 6, 7};
        QTest::newRow("QELM") << "QELM" << "" << false << QList<int>{0, 1, 2, 3, 4, 5, 7}
                              << QList<int>{6, 9, 10, 11};
        QTest::newRow("WEX") << "WEX" << "" << false << QList<int>{9, 10, 7}
                             << QList<int>{0, 1, 2, 3, 4, 5, 6, 11};
    }

    void buttonLayouts()
    {
        QFETCH(QString, edition);
        QFETCH(QString, site);
        QFETCH(bool, neis);
        QFETCH(QList<int>, row);
        QFETCH(QList<int>, hidden);
        fixtures::TestHome home;
        core::G().gEditionName = edition;
        core::G().gSiteCode = site;
        core::G().gNeisSite = neis;
        const QList<QRect> places = workButtonPlaces();
        QList<int> inRow;
        QList<int> hid;
        // Positions are in design units; each of the seven slots at y 240 is searched for the
        // button placed there outside the left panel.
        for (int left : {180, 1740, 3300, 4860, 6420, 7980, 9540})
            for (int i = 0; i < kWorkButtons; ++i)
                if (!inLeftPanel(i) && places[i].topLeft() == QPoint(left, 240))
                    inRow << i;
        for (int i = 0; i < kWorkButtons; ++i)
            if (places[i].left() == kHiddenLeft)
                hid << i;
        QCOMPARE(inRow, row);
        QCOMPARE(hid, hidden);
        // Buttons 8 and 12 keep the same place in every layout.
        QCOMPARE(places[8].topLeft(), QPoint(90, 150));
        QCOMPARE(places[12].topLeft(), QPoint(90, 3510));
        // Outside the first edition, button 13 also has a fixed place.
        if (edition != "VORAN")
            QCOMPARE(places[13].topLeft(), QPoint(3720, 6240));
    }

    void enabledStates_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QList<int>>("enabledWork");
        QTest::addColumn<QList<int>>("enabledTop");
        // Logged out, only work buttons 8 and 12 and top buttons 0 and 2 are enabled; button 13 is
        // enabled only at site 00543 while logged in.
        QTest::newRow("logged out") << "" << false << QList<int>{8, 12} << QList<int>{0, 2};
        QTest::newRow("logged in") << "" << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                                   << QList<int>{1, 2};
        QTest::newRow("logged in 00543") << "00543" << true
                                         << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13} << QList<int>{1, 2};
        QTest::newRow("logged out 00543") << "00543" << false << QList<int>{8, 12} << QList<int>{0, 2};
    }

    void enabledStates()
    {
        QFETCH(QString, site);
        QFETCH(bool, loggedIn);
        QFETCH(QList<int>, enabledWork);
        QFETCH(QList<int>, enabledTop);
        Home h("VORAN", site);
        // Logging in first and then out checks that the logout undoes what the login set.
        h.z->showLoggedIn({true, "(김철수) 최종 접속시간", "2024-05-16 08:00:00"});
        if (!loggedIn)
            h.z->showLoggedOut();
        QList<int> work;
        QList<int> top;
        for (int i = 0; i < kWorkButtons; ++i)
            if (h.z->SScmdButton(i)->isEnabled())
                work << i;
        for (int i = 0; i < kTopButtons; ++i)
            if (h.z->SScmdTop(i)->isEnabled())
                top << i;
        QCOMPARE(work, enabledWork);
        QCOMPARE(top, enabledTop);
        // The last-login label shows only while logged in.
        QCOMPARE(h.z->lblLoginName()->isVisibleTo(h.z.get()), loggedIn);
    }

    // A button that was pressed (its text took the held colour and back) and is then disabled by
    // the login or the logout shows the disabled text colour, not the enabled one.
    void disabledButtonsLookDisabled()
    {
        Home h;
        h.z->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.z.get()));
        ui::CommandButton* login = h.z->SScmdTop(TopLogin);
        ui::CommandButton* work = h.z->SScmdButton(1);
        const auto pressAndLeave = [](ui::CommandButton* b) {
            // Pressed inside, released outside: only the look changes.
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(2, 2));
            // While held, the button's active text colour is its highlight colour.
            QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText),
                     b->palette().color(QPalette::Active, QPalette::Highlight));
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() + 5, b->height() + 5));
        };
        const auto looksDisabled = [](ui::CommandButton* b) {
            QVERIFY(!b->isEnabled());
            const QPalette p = b->palette();
            // The disabled colour must differ from the active one and equal the application's, so
            // a colour left over from the press can't show.
            QVERIFY(p.color(QPalette::Disabled, QPalette::ButtonText) != p.color(QPalette::Active, QPalette::ButtonText));
            QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText),
                     QApplication::palette(b).color(QPalette::Disabled, QPalette::ButtonText));
        };
        pressAndLeave(login);
        // The login disables the login button and enables the work buttons.
        h.z->showLoggedIn({false, QString(), QString()});
        looksDisabled(login);

        pressAndLeave(work);
        QTest::keyPress(work, Qt::Key_Space);
        QTest::keyRelease(work, Qt::Key_Space);
        h.z->showLoggedOut();
        looksDisabled(work);
        // Neither the release outside the button nor the space key has asked anything or opened a
        // window.
        QVERIFY(h.prompt.asked.isEmpty());
        QCOMPARE(OpenedWindow::opened, 0);

        // Enabled again by the logout, the login button has the enabled colour.
        QVERIFY(login->isEnabled());
        QCOMPARE(login->palette().color(QPalette::Active, QPalette::ButtonText),
                 QApplication::palette(login).color(QPalette::Active, QPalette::ButtonText));
    }

    void prerequisiteMessagesInOrder_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("title");
        // The tables are emptied so that one check fails first: button 2 asks about work times
        // before terminals or users.
        QTest::newRow("2: work times first") << 2 << "1" << QStringList{"단말기정보", "사용자관리"} << "근무시간설정";
        // For button 11 the terminal check comes before the grade check; with terminals present,
        // grade 2 is refused.
        QTest::newRow("11: terminals before grade") << 11 << "2" << QStringList{"단말기정보"} << "단말기정보 등록";
        QTest::newRow("11: grade 2") << 11 << "2" << QStringList{} << "권한제한";
        QTest::newRow("0: codes") << 0 << "1" << QStringList{"부서코드"} << "코드정보 확인";
        QTest::newRow("3: users") << 3 << "1" << QStringList{"사용자관리"} << "사용자카드 등록";
    }

    void prerequisiteMessagesInOrder()
    {
        QFETCH(int, button);
        QFETCH(QString, grade);
        QFETCH(QStringList, emptied);
        QFETCH(QString, title);
        Home h;
        core::G().gOperatorGrade = grade;
        for (const QString& table : emptied)
            dashtest::exec("DELETE FROM " + table);
        h.z->SScmdButton_Click(button);
        // Exactly one critical prompt is shown and no window is built.
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastTitle(), title);
        QCOMPARE(h.prompt.asked.last().icon, core::PromptIcon::Critical);
        QCOMPARE(OpenedWindow::opened, 0);
    }

    void buttonsOpenTheirWindowsWithHandOvers()
    {
        Home h("VORAN", "00516");
        core::G().gOperatorGrade = "1";
        // A user and a work time are added so buttons 9 and 2 pass their checks.
        dashtest::exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('00000001', '가')");
        dashtest::exec("INSERT INTO 전체근무시간 (근무형식, 평일구분) VALUES ('1교대', 0)");
        h.z->SScmdButton_Click(9);
        // At this site button 9 opens the third registration window, with gRegOpenMode set to "A"
        // before it is built.
        QCOMPARE(OpenedWindow::regOpenMode, QString("A"));
        QVERIFY(core::IsFormLoaded("frm사용자등록3"));
        core::G().gEventTermCode = "A01";
        h.z->SScmdButton_Click(11);
        QVERIFY(core::IsFormLoaded("frmEvent"));
        // Button 11 clears gEventTermCode before opening the event window, discarding the A01 set
        // above.
        QCOMPARE(OpenedWindow::eventTermCode, QString());
        h.z->SScmdButton_Click(2);
        QVERIFY2(h.prompt.asked.isEmpty(), qPrintable(h.prompt.lastTitle()));
        // Three windows were built, one for each button.
        QCOMPARE(OpenedWindow::opened, 3);
    }

    void closeWindowsKeepsTheDashboard()
    {
        fixtures::TestHome home;
        dashtest::openDatabase(home);
        dashtest::addTerminal("A03", "창고", 0, 0);
        MDIMain main;
        // MDIMain builds its own dashboard as its home, and that is the one current() returns.
        auto* z = qobject_cast<frmZMain*>(main.home());
        QVERIFY(z);
        QCOMPARE(frmZMain::current(), z);
        core::G().gOperatorGrade = "1";
        core::G().gEventTermCode = "A01";
        z->SScmdButton_Click(11);
        QVERIFY(core::IsFormLoaded("frmEvent"));
        QCOMPARE(OpenedWindow::eventTermCode, QString());
        z->GroupSetting_Connect("A03", true);
        QVERIFY(z->VSFGTree_RightClick(QPoint(10, 10)) == nullptr); // the root is current
        // Every loaded window closes except the dashboard.
        z->SScmdTop_Click(TopCloseWindows);
        // Closing happens later, so the list is polled until only the dashboard is left.
        QTRY_COMPARE(core::loadedWindows(), QList<QWidget*>{z});
        QCOMPARE(main.home(), static_cast<QWidget*>(z));
    }

    void loginAndLogoutSwitchTheDashboard()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30, 5)));
        dashtest::openDatabase(home);
        QVERIFY(shelltest::addOperator("A1", "홍길동", "비밀", 0));
        frmZMain z;
        z.Form_Load();
        shelltest::FakeView view;
        Session session(&view);
        session.setHomeView(&z);
        // The rows already listed, so the new entries are found by position.
        const int rows = z.VSFGData()->rowCount();

        QVERIFY(session.login("A1", "비밀"));
        QCOMPARE(z.VSFGData()->rowCount(), rows + 1);
        QCOMPARE(z.VSFGData()->item(rows, 2)->text(), QString("Login (홍길동)"));
        QCOMPARE(z.VSFGData()->currentRow(), rows);
        QVERIFY(!z.SScmdTop(TopLogin)->isEnabled());
        QVERIFY(z.SScmdTop(TopLogout)->isEnabled());
        QVERIFY(z.SScmdButton(0)->isEnabled());
        QVERIFY(!z.lblLoginName()->isVisibleTo(&z)); // the first login has none before it

        session.logout(Session::Entry::Home);
        // The logout line comes right after the login line.
        QCOMPARE(z.VSFGData()->item(rows + 1, 2)->text(), QString("Logout (홍길동)"));
        QVERIFY(z.SScmdTop(TopLogin)->isEnabled());
        QVERIFY(!z.SScmdButton(0)->isEnabled());

        // Half an hour later the second login shows the first login's time as the last access.
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
        QVERIFY(session.login("A1", "비밀"));
        QVERIFY(z.lblLoginName()->isVisibleTo(&z));
        QCOMPARE(z.lblLoginName()->text(), QString("(홍길동) 최종 접속시간"));
        QCOMPARE(z.lblLoginDT()->text(), QString("2024-05-17 09:30:05"));
        session.logout(Session::Entry::Home);
        QVERIFY(!z.lblLoginName()->isVisibleTo(&z));
    }

    // --- With the main window's links -----------------------------------------------------------

    void lampsMenuAndDoorsWithTheLinks()
    {
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        dashtest::openDatabase(home);
        // Reset at both ends so no link from this test outlives it.
        links::router().reset();
        termsim::Identity id;
        id.device = 1;
        termsim::SimulatedTerminal terminal(id);
        // Port 0 lets the system pick a free port, read back through listenPort for the terminal
        // row.
        QVERIFY(terminal.listen(QHostAddress::LocalHost, 0));
        QSignalSpy requests(&terminal, &termsim::SimulatedTerminal::requestReceived);
        dashtest::addTerminal("A03", "창고", 0, 0);
        QVERIFY(dashtest::exec("INSERT INTO 단말기정보 (단말기코드, 설치장소, 단말기종류, 통신구분, 포트번호, 단말기IP, "
                               "단말기PORT, 단말기용도) VALUES ('A0001', '본관', 3, 1, 0, '127.0.0.1', ?, 1)",
                               {terminal.listenPort()}));
        // Device number 1 matches id.device of the simulated terminal.
        QVERIFY(dashtest::exec("INSERT INTO 단말기환경 (단말기코드, 기기번호) VALUES ('A0001', 1)"));
        QVERIFY(shelltest::addOperator("A1", "홍길동", "비밀", 1));

        MDIMain main;
        auto* z = qobject_cast<frmZMain*>(main.home());
        QVERIFY(z);
        z->Form_Load();
        QTreeWidget* tree = z->VSFGTree();
        QCOMPARE(rowTexts(tree).mid(1), (QStringList{"A0001 : 본관", "A03   : 창고"}));

        // The login opens the link; the terminal's version answer lights its lamp.
        QVERIFY(main.session().login("A1", "비밀"));
        QTRY_COMPARE(rowColor(tree, 1), QColor(0, 0, 0));
        // The serial row is not affected by the link and stays blue.
        QCOMPARE(rowColor(tree, 2), QColor(0, 0, 255));

        // A door on the serial terminal of kind 0 is logged and sends nothing.
        const int before = requests.size();
        // Child 1 is A03, sorted after A0001.
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        z->VSFGTree_RightClick(QPoint(20, 30))->item("subDoorOpen")->trigger();
        QVERIFY(logText(home, QDate::currentDate()).contains("S_Menu / A03 / Door Open"));
        // No confirmation timer starts for it.
        QVERIFY(!z->tmrMsgEnd()->isActive());

        // The door of the networked terminal: the command goes out, its answer shows one second.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        z->VSFGTree_RightClick(QPoint(20, 10))->item("subDoorOpen")->trigger();
        // The timer is already running when the command goes out; the label appears only once the
        // reply arrives.
        QVERIFY(z->tmrMsgEnd()->isActive());
        QTRY_VERIFY(z->C1LabelMsg()->isVisibleTo(z));
        QCOMPARE(z->C1LabelMsg()->text(), links::kRemoteDoneText);
        QVERIFY(terminal.terminal().lastDoor().has_value());
        QCOMPARE(requests.size(), before + 1);
        // gCurrentTask stays set until the timer's tick clears it.
        QVERIFY(!core::G().gCurrentTask.isEmpty());
        // The tick is called directly instead of waiting one second.
        z->tmrMsgEnd_Timer();
        QVERIFY(!z->C1LabelMsg()->isVisibleTo(z));
        QVERIFY(core::G().gCurrentTask.isEmpty());

        // The logout closes the links: every lamp goes off.
        main.session().logout(Session::Entry::Home);
        QCOMPARE(rowColor(tree, 1), QColor(255, 0, 0));
        // With its lamp off, the networked row gets no menu.
        QVERIFY(!z->VSFGTree_RightClick(QPoint(20, 10)));
        links::router().reset();
    }

    // --- Confirmation message, version notes, update client ---------------------------------------

    void confirmationStaysOneSecondAndReleasesTheLinks()
    {
        Home h;
        // A task name is set so the tick can be seen clearing it.
        core::G().gCurrentTask = "frmZMain_Door [5]";
        h.z->startMsgEnd();
        QVERIFY(h.z->tmrMsgEnd()->isActive());
        QCOMPARE(h.z->tmrMsgEnd()->interval(), 1000);
        h.z->showRemoteReply("작업이 정상처리되었습니다.", true);
        QVERIFY(h.z->C1LabelMsg()->isVisibleTo(h.z.get()));
        QCOMPARE(h.z->C1LabelMsg()->text(), QString("작업이 정상처리되었습니다."));
        h.z->tmrMsgEnd_Timer();
        QVERIFY(!h.z->tmrMsgEnd()->isActive());
        QVERIFY(!h.z->C1LabelMsg()->isVisibleTo(h.z.get()));
        QVERIFY(core::G().gCurrentTask.isEmpty());
    }

    void versionNotesAndUpdateClient_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("notes");
        // Notes and the update timer come only with the first row's edition and executable name;
        // another edition or another name gets neither.
        QTest::newRow("VORAN Chronal3") << "VORAN" << "Chronal3" << true;
        QTest::newRow("QELM") << "QELM" << "Chronal3" << false;
        QTest::newRow("other program") << "VORAN" << "Chronal3Test" << false;
    }

    void versionNotesAndUpdateClient()
    {
        QFETCH(QString, edition);
        QFETCH(QString, executable);
        QFETCH(bool, notes);
        fixtures::TestHome home;
        dashtest::openDatabase(home);
        core::G().gEditionName = edition;
        core::G().gUpgradeFlag = 1;
        // The upgrade flag and Upgrade.TXT are both present in every row, so only edition and name
        // decide.
        home.write("Upgrade.TXT", "x");
        int shown = 0;
        frmZMain z;
        z.setExecutableName(executable);
        z.setVersionNotesShower([&shown] { ++shown; });
        z.Form_Load();
        QCOMPARE(shown, notes ? 1 : 0);
        QCOMPARE(z.tmrUpgrade()->isActive(), notes);
        if (!notes)
            return;
        // No update client installed: the tick does nothing.
        z.tmrUpgrade_Timer();
        // The timer stops after a single tick even when no client is found.
        QVERIFY(!z.tmrUpgrade()->isActive());
        QVERIFY(!home.exists("VoranUpdateClient.ini"));
        // Installed (exact name): its control file is written; the client itself is not run.
        home.write("voranupdateclient.exe", "MZ");
        z.tmrUpgrade_Timer();
        QVERIFY(!home.exists("VoranUpdateClient.ini"));
        home.write("VoranUpdateClient.exe", "MZ");
        z.tmrUpgrade_Timer();
        // The control file names the program to restart as the executable name plus .EXE.
        QVERIFY(home.read("VoranUpdateClient.ini").contains("RESTART_EXE1=Chronal3.EXE"));
    }
};

// Builds a QApplication, which the widgets and timers need.
QTEST_MAIN(TstDashboard)
#include "tst_dashboard.moc"
