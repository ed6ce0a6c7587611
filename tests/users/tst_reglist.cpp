// The PC registration list of a terminal: the slot rule, the labels, name cells and colours of
// VSFGDataCard, adding users from the all-users list and deleting rows with their questions, and
// the list as the registration tab shows it.
#include "UserData.h"

#include "core/Text.h"
#include "registration/RegList.h"
#include "ui/ListGrid.h"
#include "users/RegisterEngineJobs.h"
#include "users/UserRegisterWindow.h"

#include <QTcpServer>

using core::PromptAnswer;
using namespace users;
using usertest::UsersCase;

namespace {

// Writes one 사용자등록 row for terminal T0001 per entry of taken, in state 2 with 지문송신 0. The card
// comes from the entry's position, not its slot, so {1, 2, 4} gives 00000001 in slot 1, 00000002
// in slot 2 and 00000003 in slot 4. A repeated slot still gets a card of its own.
void listSlots(const QList<int>& taken)
{
    int i = 0;
    for (int slot : taken)
        UsersCase::exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', ?, ?, 2, 0)",
                        {QStringLiteral("0000%1").arg(++i, 4, 10, QLatin1Char('0')), slot});
}

// Names each seek user "사용자" followed by the card. retired.value(i) yields false past the end of
// retired, so an omitted or short list leaves those users active.
QList<reglist::SeekUser> seek(const QStringList& cards, const QList<bool>& retired = {})
{
    QList<reglist::SeekUser> out;
    for (int i = 0; i < cards.size(); ++i)
        out << reglist::SeekUser{cards[i], "사용자" + cards[i], retired.value(i)};
    return out;
}

// Formats each listed row of T0001 as "card:slot" in the order reglist::rows returns them, so one
// comparison checks both which cards remain and which slot each holds.
QStringList listedCards()
{
    QStringList out;
    for (const reglist::Row& r : reglist::rows("T0001"))
        out << QStringLiteral("%1:%2").arg(r.card).arg(r.slot);
    return out;
}

} // namespace

class TstRegList : public QObject {
    Q_OBJECT
private slots:
    void slotRule_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<int>("next");
        QTest::newRow("none") << "VORAN" << QList<int>{} << 1;
        QTest::newRow("1 2 4") << "VORAN" << QList<int>{1, 2, 4} << 3;
        QTest::newRow("2 3") << "VORAN" << QList<int>{2, 3} << 1;
        QTest::newRow("1 2 3") << "VORAN" << QList<int>{1, 2, 3} << 4;
        // The repeated 2 does not leave 3 free: with four rows, 1, 2, 2 and 5, the expected answer
        // is 4.
        QTest::newRow("1 2 2 5") << "VORAN" << QList<int>{1, 2, 2, 5} << 4;
        QList<int> thirty;
        for (int s = 1; s <= 30; ++s)
            thirty << s;
        // In the WEX edition a full 1-30 passes over 31 and 32, so the answer is 33; any other
        // edition gives 31.
        QTest::newRow("WEX 1-30") << "WEX" << thirty << 33;
        QTest::newRow("other edition 1-30") << "VORAN" << thirty << 31;
    }
    void slotRule()
    {
        QFETCH(QString, edition);
        QFETCH(QList<int>, taken);
        QFETCH(int, next);
        // The case runs with no site and the row's edition, which the WEX rows depend on.
        UsersCase c({}, edition);
        listSlots(taken);
        QCOMPARE(reglist::User_RegSlotFree("T0001"), next);
    }

    void addingFillsTheGapsFirst()
    {
        UsersCase c;
        listSlots({1, 2, 4});
        c.prompt.answer(PromptAnswer::Yes);
        // With 1, 2 and 4 taken, the first new card fills the gap at 3 and the second goes past
        // the highest slot to 5. A single Yes covers the whole add, since the group question
        // counts both cards.
        QVERIFY(reglist::User_RegDataAdd("T0001", 1, seek({"0000AAAA", "0000BBBB"}), {0, 1}, 0, 3));
        QCOMPARE(c.prompt.lastTitle(), QString("그룹등록"));
        QCOMPARE(c.prompt.lastText(), QString("2건의 카드사용자 정보를 신규로 등록하시겠습니까?"));
        QCOMPARE(reglist::User_RegSlotGet("T0001", "0000AAAA"), 3);
        QCOMPARE(reglist::User_RegSlotGet("T0001", "0000BBBB"), 5);
    }

    void gridRows_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("colour");
        // State 0 and 4 are red; 1, 3, 5, 6 and an unknown state such as 9 are blue, and 9 is
        // shown as its own number. State 2 has no label and no colour unless the card has no user.
        // A nonzero 지문송신 count sits at the end of the name cell, and a name too long for both is
        // cut, as 가나다라마바사아 with 12 shows. In WEX, slots 31 and 32 get no label and are blue only
        // without a user, while slot 31 in another edition is an ordinary state-0 row.
        const QString red = reglist::kRed, blue = reglist::kBlue;
        QTest::newRow("0 red") << "VORAN" << 1 << 0 << "홍길동" << 0 << "단말기 미등록" << "홍길동        " + QString(" ") << red;
        QTest::newRow("1 blue") << "VORAN" << 1 << 1 << "AB" << 3 << "원격송신" << "AB            " + QString(" 3") << blue;
        QTest::newRow("2 plain") << "VORAN" << 1 << 2 << "AB" << 0 << "" << "AB             " << "";
        QTest::newRow("2 no user, blue") << "VORAN" << 1 << 2 << "" << 0 << "" << QString(15, ' ') << blue;
        QTest::newRow("3 blue") << "VORAN" << 1 << 3 << "AB" << 0 << "미확인카드" << "AB             " << blue;
        QTest::newRow("4 red") << "VORAN" << 1 << 4 << "AB" << 0 << "삭제완료" << "AB             " << red;
        QTest::newRow("5 blue") << "VORAN" << 1 << 5 << "AB" << 0 << "개별 원격송신" << "AB             " << blue;
        QTest::newRow("6 blue") << "VORAN" << 1 << 6 << "AB" << 0 << "등록번호오류" << "AB             " << blue;
        QTest::newRow("9 shown") << "VORAN" << 1 << 9 << "AB" << 0 << "9" << "AB             " << blue;
        QTest::newRow("long name, 12") << "VORAN" << 1 << 2 << "가나다라마바사아" << 12 << "" << "가나다라마바사12" << "";
        QTest::newRow("WEX 31 named") << "WEX" << 31 << 0 << "AB" << 0 << "" << "AB             " << "";
        QTest::newRow("WEX 32 no name") << "WEX" << 32 << 0 << "" << 0 << "" << QString(15, ' ') << blue;
        QTest::newRow("31 elsewhere") << "VORAN" << 31 << 0 << "AB" << 0 << "단말기 미등록" << "AB             " << red;
    }
    void gridRows()
    {
        QFETCH(QString, edition);
        QFETCH(int, slot);
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(int, sent);
        QFETCH(QString, label);
        QFETCH(QString, cell);
        QFETCH(QString, colour);
        UsersCase c({}, edition);
        // The user is stored only for a nonempty name, so the empty-name rows test a card that the
        // user table lacks.
        if (!name.isEmpty())
            c.addUser("0012AB34", name);
        // gridRow takes slot, card, state and sent count and returns the five grid cells: slot,
        // card, name cell, label and colour.
        QCOMPARE(reglist::gridRow({slot, "0012AB34", state, sent}),
                 (QStringList{QString::number(slot), "0012AB34", cell, label, colour}));
    }

    void addOneUser_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("retired");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("title");
        QTest::newRow("listed and retired: the duplicate") << true << true << "0" << "입력 정보확인";
        QTest::newRow("retired") << false << true << "0" << "퇴사자 정보";
        QTest::newRow("grade 2") << false << false << "2" << "권한제한";
        QTest::newRow("asked") << false << false << "0" << "사용자0000AAAA";
    }
    // Each case answers No once, then checks that exactly one question was asked and nothing was
    // listed. The title shows which check stopped the add. A card already listed wins, even over a
    // retired one. Then comes a retired user, then operator grade 2. Only after those is the
    // confirmation asked, titled with the user's name.
    void addOneUser()
    {
        QFETCH(bool, listed);
        QFETCH(bool, retired);
        QFETCH(QString, grade);
        QFETCH(QString, title);
        UsersCase c;
        if (listed)
            listSlots({1});
        core::G().gOperatorGrade = grade;
        // 00000001 is the card listSlots gives the row in slot 1, so the listed case offers a card
        // already on the terminal.
        const QString card = listed ? "00000001" : "0000AAAA";
        c.prompt.answer(PromptAnswer::No);
        QVERIFY(!reglist::User_RegDataAdd("T0001", 1, seek({card}, {retired}), {}, 0, 0));
        QCOMPARE(c.prompt.asked.size(), 1);
        QCOMPARE(c.prompt.lastTitle(), title);
        QCOMPARE(listedCards().size(), listed ? 1 : 0);
    }

    void addAllUsers()
    {
        UsersCase c;
        listSlots({1});
        // Yes to deleting the rows in use, then No to the whole add: nothing changes.
        c.prompt.answer(PromptAnswer::Yes);
        c.prompt.answer(PromptAnswer::No);
        // The lower-case card is expected back upper-cased as 0000BBBB, 12AB is the malformed card
        // and 0000CCCC is the retiree.
        const QList<reglist::SeekUser> all = seek({"0000AAAA", "0000bbbb", "12AB", "0000CCCC"}, {false, false, false, true});
        QVERIFY(!reglist::User_RegDataAdd("T0001", 0, all, {}, 0, 1));
        // The first question concerns the rows already in use. It is critical, defaults to No and
        // counts the listed rows in its text.
        QCOMPARE(c.prompt.asked[0].icon, core::PromptIcon::Critical);
        QCOMPARE(c.prompt.asked[0].defaultAnswer, PromptAnswer::No);
        QCOMPARE(c.prompt.asked[0].text, QString("현재 1건의 자료가 PC 사용자 현황에 등록되어 사용중 입니다.\r\n\r\n"
                                                 "     사용중인 모든 자료를 삭제하시겠습니까?"));
        // The No to the add keeps the existing row even though deleting was answered Yes.
        QCOMPARE(listedCards(), QStringList{"00000001:1"});
        // Yes, Yes: the rows go, the active users with a well-formed card come in by slot;
        // the malformed card is logged and skipped, the retiree skipped.
        c.prompt.answer(PromptAnswer::Yes);
        c.prompt.answer(PromptAnswer::Yes);
        QVERIFY(reglist::User_RegDataAdd("T0001", 0, all, {}, 0, 1));
        // With the old rows gone, the new cards take slots from 1 again.
        QCOMPARE(listedCards(), (QStringList{"0000AAAA:1", "0000BBBB:2"}));
    }

    void deleteRows_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("questions");
        // A single selected row asks once and, on Yes, also asks the 단말기 자료삭제 요청 question. Three
        // rows ask twice whatever the answer, and the first question is titled with the count.
        QTest::newRow("one, yes") << 1 << int(PromptAnswer::Yes) << QStringList{"00000002:2", "00000003:3"} << 2;
        QTest::newRow("one, no") << 1 << int(PromptAnswer::No) << QStringList{"00000001:1", "00000002:2", "00000003:3"} << 1;
        QTest::newRow("three, yes") << 3 << int(PromptAnswer::Yes) << QStringList{} << 2;
        QTest::newRow("three, no: the reminder all the same")
            << 3 << int(PromptAnswer::No) << QStringList{"00000001:1", "00000002:2", "00000003:3"} << 2;
    }
    void deleteRows()
    {
        QFETCH(int, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(int, questions);
        UsersCase c;
        listSlots({1, 2, 3});
        QList<reglist::ListedRow> rows;
        for (int r = 0; r < selected; ++r)
            rows << reglist::ListedRow{r, QStringLiteral("0000000%1").arg(r + 1), "이름"};
        c.prompt.answer(PromptAnswer(answer));
        // The first selected row is passed as the current one; the returned list holds the grid
        // indexes removed.
        const QList<int> removed = reglist::User_RegDataDelete("T0001", rows, rows.first());
        QCOMPARE(listedCards(), left);
        QCOMPARE(c.prompt.asked.size(), questions);
        if (selected == 3)
            QCOMPARE(c.prompt.asked[0].title, QString("삭제자료 : 3건"));
        if (questions == 2)
            QCOMPARE(c.prompt.lastTitle(), QString("단말기 자료삭제 요청"));
        // Last first, so the grid's rows do not shift under the removal.
        if (answer == int(PromptAnswer::Yes) && selected == 3)
            QCOMPARE(removed, (QList<int>{2, 1, 0}));
    }

    // The registration tab's grid: filled by slot with its labels and colours, a double-click
    // adds the current user, the delete takes the current row off.
    void theTabShowsTheList()
    {
        UsersCase c;
        users::setRegisterJobsFactory({}); // the program's own parts
        // Listening on port 0 takes a free local port, and closing the server again leaves nothing
        // listening there, so the terminal registered on that port cannot be reached.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        c.addTerminal("T0001", "본관", 1, "127.0.0.1", port, 0, 1, "0");
        c.addUser("0000AAAA", "가나");
        c.addUser("0000BBBB", "다라");
        // The rows go in out of slot order, but the grid shows them by slot. Row 0 is 0000AAAA in
        // slot 1 with state 2. Row 1 is 0000BBBB in slot 3 with state 0: it is red and its 지문송신
        // count of 2 sits at the end of the name cell.
        c.exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', '0000BBBB', 3, 0, 2)");
        c.exec("INSERT INTO 사용자등록 (단말기코드, 카드번호, 등록순번, 등록상태, 지문송신) VALUES ('T0001', '0000AAAA', 1, 2, 0)");
        // A mode of 2 followed by a terminal code opens the window on the registration tab for
        // that terminal, here T0001.
        core::G().gRegOpenMode = "2T0001";
        UserRegisterWindow w;
        ui::ListGrid* grid = w.registeredGrid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->cell(0, 0), QString("1"));
        QCOMPARE(grid->cell(1, 3), QString("단말기 미등록"));
        QCOMPARE(grid->cell(1, 2), QString("다라          ") + " 2");
        QCOMPARE(grid->model()->data(grid->model()->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QVERIFY(!grid->model()->data(grid->model()->index(0, 1), Qt::ForegroundRole).isValid());
        // Column 4 holds the colour name that gridRow returns. The grid hides it and shows the
        // colour as the foreground of column 1 instead.
        QVERIFY(grid->isColumnHidden(4));

        // With the factory reset, the window's jobs are EngineJobs; endJob is called here before
        // the add and the delete are driven.
        auto* jobs = dynamic_cast<EngineJobs*>(w.jobs());
        QVERIFY(jobs);
        jobs->endJob();
        // Add a user from the all-users list, then take the first row off again.
        w.seekGrid()->setRows({{"0000CCCC", "마바", "", "0", "마바"}});
        w.seekGrid()->setCurrentRow(0);
        c.prompt.answer(PromptAnswer::Yes);
        // The double-click adds the seek grid's current user after one Yes. The free slot between
        // 1 and 3 is 2, so the new card lands in grid row 1.
        w.seekDoubleClicked();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->cell(1, 1), QString("0000CCCC"));
        QCOMPARE(grid->cell(1, 0), QString("2"));
        grid->setCurrentRow(0);
        c.prompt.answer(PromptAnswer::Yes);
        // Deleting row 0 after a Yes leaves the current row at 0, now on 0000CCCC, and removes
        // 0000AAAA's row from the database.
        jobs->User_RegDataDelete();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->cell(0, 1), QString("0000CCCC"));
        QVERIFY(!reglist::row("T0001", "0000AAAA"));
    }
};

QTEST_MAIN(TstRegList)
#include "tst_reglist.moc"
