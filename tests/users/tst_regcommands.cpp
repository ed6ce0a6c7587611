// The registration tab's nine commands: the gate of a mouse release, the grade, the checks,
// boxes and questions of each command, its log line, the jobs they start, the version gate of
// the one-user commands and the local take-over.
#include "UserData.h"

#include "core/Clock.h"
#include "core/Cp949.h"
#include "registration/ReadAllStore.h"
#include "registration/RegCommands.h"

using namespace users;
using core::PromptAnswer;
using core::PromptIcon;
using usertest::UsersCase;

namespace {

// The tab as data; every action is recorded.
struct Host : RegCommandHost {
    // conn stands for the connection bar being shown. The gate case shows that a shown bar makes
    // mouseUp refuse.
    bool connectionShown() const override { return conn; }
    void resetProgress() override { calls << "reset"; }
    QString termCode() const override { return "T0001"; }
    QString versionText() const override { return version; }
    QString termKind() const override { return kind; }
    int dataCardRows() const override { return dataRows; }
    // The current PC card is fixed at 0012AB34 홍길동, and this is the title the index-3 question
    // shows.
    TermUser dataCardCurrent() const override { return {1, "0012AB34", "홍길동"}; }
    int termCardRows() const override { return int(term.size()); }
    // Rows are 1-based, so row - 1 indexes term. QList::value returns a default TermUser for a row
    // out of range.
    TermUser termCardRow(int row) const override { return term.value(row - 1); }
    QList<int> termCardSelection() const override { return selection; }
    int termCardCurrentRow() const override { return current; }
    void setTermRowBlack(int row) override { black << row; }
    // showTermRow moves current, so later calls to termCardCurrentRow follow it.
    void showTermRow(int row) override { current = row; }
    void setMessage(const QString& text) override { messages << text; }
    void setBusy(bool) override {}
    void User_RegDataAdd(int mode) override { calls << QStringLiteral("add %1").arg(mode); }
    void User_RegDataDelete() override { calls << "delete"; }
    void setWriteSlot(int slot) override { calls << QStringLiteral("slot %1").arg(slot); }
    void startJob(const QString& job, int ticks) override { calls << QStringLiteral("job %1 %2").arg(job).arg(ticks); }
    void User_DisconnStart() override { calls << "disconnect"; }
    void oneSendKX1() override { calls << "oneSendKX1"; }
    void reloadLists() override { calls << "reload"; }
    bool deleteAllBeforeReadAll() const override { return deleteAll; }

    bool conn = false;
    bool deleteAll = false;
    // The default version carries "(F)" at 1.50, which the version gate lets through.
    QString version = "Ver 1.50 (F)     Date : 2024-01-01";
    QString kind = "0";
    int dataRows = 3;
    QList<TermUser> term{{1, "00000001", "A"}, {2, "00000002", "B"}, {3, "00000003", "C"}};
    QList<int> selection;
    int current = 1;
    QStringList calls;
    QList<int> black;
    QStringList messages;
};

// Reads this month's log file, Log/LogMM.TXT, from the test home. The month comes from core::now,
// so it matches whatever clock is set.
QString logText(UsersCase& c) { return core::fromAnsi(c.home.read(QStringLiteral("Log/Log") + core::now().toString("MM") + ".TXT")); }

} // namespace

class TstRegCommands : public QObject {
    Q_OBJECT
private slots:
    void hints()
    {
        // Each button index has a hint text. Index 9 and -1 lie outside 0..8 and give an empty
        // text.
        QCOMPARE(regcmd::hint(2), QString(" 단말기의 사용자정보를 Format후 PC 사용자 현황의 자료를 단말기로 모두 송신합니다."));
        QCOMPARE(regcmd::hint(8), QString(" 선택된 단말기의 사용자정보를 Format 합니다."));
        QCOMPARE(regcmd::hint(9), QString());
        QCOMPARE(regcmd::hint(-1), QString());
    }

    void gradeTwoRefusedOnEveryButton()
    {
        UsersCase c;
        // With grade "2", every button from 0 to 8 is refused with the 권한제한 box before
        // resetProgress runs.
        core::G().gOperatorGrade = "2";
        for (int i = 0; i <= 8; ++i) {
            Host h;
            RegCommands cmds(h);
            c.prompt.clear();
            QVERIFY(!cmds.mouseUp(i, true, true));
            QCOMPARE(c.prompt.lastTitle(), QString("권한제한"));
            QCOMPARE(h.calls, QStringList()); // the progress keeps its values
        }
    }

    void gate_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("bar");
        // None of these releases runs command 8: a release outside the button, a right-button
        // release, or a release while the connection bar shows. Each one returns false with no
        // call and no box.
        QTest::newRow("outside") << true << false << false;
        QTest::newRow("right button") << false << true << false;
        QTest::newRow("bar shows") << true << true << true;
    }
    void gate()
    {
        QFETCH(bool, left);
        QFETCH(bool, inside);
        QFETCH(bool, bar);
        UsersCase c;
        Host h;
        h.conn = bar;
        RegCommands cmds(h);
        QVERIFY(!cmds.mouseUp(8, left, inside));
        QCOMPARE(h.calls, QStringList());
        QVERIFY(c.prompt.asked.isEmpty());
    }

    // One row per command and answer: the boxes asked (icon/title/text), the calls made and the
    // log line written.
    void commands_data()
    {
        // Boxes are encoded as icon letter/title/text. logged is the text expected after "사용자 /
        // T0001 / " in the month's log, and empty means no line for T0001.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("termRows");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("logged");
        const QString f120 = "Ver 1.20 (F)     Date : 2020-01-01";
        const QString f150 = "Ver 1.50 (F)     Date : 2024-01-01";
        const QString kx1 = "Ver 1.00 (KX1-D)     Date : 2024-01-01";
        const QString plain = "Ver 1.00     Date : 2019-01-01";
        const QString noRowsPc = "E/사용자카드 오류/PC 사용자 현황내 등록된 자료가 없습니다. 사용자카드를 선택후 작업을 하십시오.";
        const QString noRowsTerm = "E/작업 오류/단말기 사용자 현황내 등록된 자료가 없습니다.";
        // Indices 0 and 1 ask nothing and call User_RegDataAdd with mode 0 or 1.
        QTest::newRow("0") << 0 << 0 << 0 << f150 << "0" << true << QStringList{} << QStringList{"reset", "add 0"} << "";
        QTest::newRow("1") << 1 << 0 << 0 << f150 << "0" << true << QStringList{} << QStringList{"reset", "add 1"} << "";
        QTest::newRow("2 empty list") << 2 << 0 << 0 << f150 << "0" << true << QStringList{noRowsPc} << QStringList{"reset"} << "";
        // Index 2 shows a notice and then a question. setWriteSlot(0) runs before the question, so
        // it happens even on No. Yes starts the job with 4 ticks and logs the line.
        QTest::newRow("2 no") << 2 << 3 << 0 << f150 << "0" << false
                              << QStringList{"E/사용자등록 작업/단말기내 사용자카드를 모두 삭제후 다시 등록합니다.",
                                             "Q/사용자등록 작업/작업을 수행하시겠습니까?"}
                              << QStringList{"reset", "slot 0"} << "";
        QTest::newRow("2 yes") << 2 << 3 << 0 << f150 << "0" << true
                               << QStringList{"E/사용자등록 작업/단말기내 사용자카드를 모두 삭제후 다시 등록합니다.",
                                              "Q/사용자등록 작업/작업을 수행하시겠습니까?"}
                               << QStringList{"reset", "slot 0", "job 사용자카드등록 4"} << "전체등록, 카드 등록작업";
        const QString ask3 = "Q/0012AB34 [홍길동]/선택된 PC 사용자 현황의 사용자카드정보를 단말기로 등록합니다.";
        const QString upgrade = "I/작업불가/개인별 등록 및 확인작업을 수행한다면 단말기 Upgrade를 수행하십시오.";
        QTest::newRow("3 ASCII") << 3 << 3 << 0 << f150 << "0" << true << QStringList{ask3}
                                 << QStringList{"reset", "job 개별등록 4"} << "개별등록, 카드 등록작업";
        QTest::newRow("3 byte family") << 3 << 3 << 0 << kx1 << "3" << true << QStringList{ask3}
                                       << QStringList{"reset", "oneSendKX1"} << "개별등록, 카드 등록작업";
        // Version 1.20 (F) is refused only after the question: the upgrade box follows, the link
        // is disconnected, and the line is still logged.
        QTest::newRow("3 Ver 1.20 (F refused") << 3 << 3 << 0 << f120 << "0" << true << QStringList{ask3, upgrade}
                                               << QStringList{"reset", "disconnect"} << "개별등록, 카드 등록작업";
        // With kind "3", the one-user send goes through oneSendKX1 and no version refusal occurs.
        // With the plain version and kind "1", the ASCII job runs instead.
        QTest::newRow("3 old KX1 never") << 3 << 3 << 0 << "Ver 1.00 (KX1)" << "3" << true << QStringList{ask3}
                                         << QStringList{"reset", "oneSendKX1"} << "개별등록, 카드 등록작업";
        QTest::newRow("3 no (F never") << 3 << 3 << 0 << plain << "1" << true << QStringList{ask3}
                                       << QStringList{"reset", "job 개별등록 4"} << "개별등록, 카드 등록작업";
        QTest::newRow("3 no") << 3 << 3 << 0 << f120 << "0" << false << QStringList{ask3} << QStringList{"reset"} << "";
        const QString ask4 = "Q/사용자정보 불러오기/개별 사용자정보를 읽어들입니다. 작업을 수행하시겠습니까?";
        QTest::newRow("4 empty") << 4 << 3 << 0 << f150 << "0" << true << QStringList{noRowsTerm} << QStringList{"reset"} << "";
        // For index 4 with an "(F)" version, the fingerprint job starts with 2 ticks. With the
        // plain version the terminal list is taken over locally, and the lists are reloaded.
        QTest::newRow("4 fingerprint model") << 4 << 3 << 3 << f150 << "0" << true << QStringList{ask4}
                                             << QStringList{"reset", "job 지문정보개별읽기 2"} << "개별읽기, 카드 읽기작업";
        QTest::newRow("4 local") << 4 << 3 << 3 << plain << "0" << true << QStringList{ask4} << QStringList{"reset", "reload"}
                                 << "개별읽기, 카드 읽기작업";
        const QString ask5 = "Q/사용자정보 불러오기/전체 3건의 사용자정보가 존재합니다. 작업을 수행하시겠습니까?";
        QTest::newRow("5 KX1") << 5 << 3 << 3 << kx1 << "3" << true << QStringList{ask5}
                               << QStringList{"reset", "job 지문정보전체읽기 2"} << "전체읽기, 카드 읽기작업";
        QTest::newRow("5 local") << 5 << 3 << 3 << plain << "0" << true << QStringList{ask5} << QStringList{"reset", "reload"}
                                 << "전체읽기, 카드 읽기작업";
        QTest::newRow("5 no") << 5 << 3 << 3 << plain << "0" << false << QStringList{ask5} << QStringList{"reset"} << "";
        QTest::newRow("6 empty") << 6 << 0 << 3 << f150 << "0" << true
                                 << QStringList{"E/작업 오류/PC 사용자 현황내 등록된 자료가 없습니다."} << QStringList{"reset"} << "";
        QTest::newRow("6") << 6 << 2 << 0 << f150 << "0" << true << QStringList{} << QStringList{"reset", "delete"} << "";
        const QString ask7 = "E/00000001 [A]/선택된 단말기 사용자 현황의 사용자카드정보를 단말기에서 삭제합니다.";
        QTest::newRow("7") << 7 << 0 << 3 << f150 << "0" << true << QStringList{ask7}
                           << QStringList{"reset", "job 개별삭제 4"} << "개별삭제, 카드 단말기 삭제작업";
        QTest::newRow("7 refused") << 7 << 0 << 3 << f120 << "0" << true << QStringList{ask7, upgrade}
                                   << QStringList{"reset", "disconnect"} << "개별삭제, 카드 단말기 삭제작업";
        const QString ask8 = "E/카드삭제/단말기에 등록된 사용자카드를 모두 삭제하시겠습니까?";
        // Index 8 asks even when both lists are empty. The log text is compared exactly as
        // written.
        QTest::newRow("8 both lists empty") << 8 << 0 << 0 << f150 << "0" << true << QStringList{ask8}
                                            << QStringList{"reset", "job 사용자포멧 4"} << "전체삭제, 단맑기 Format 작업";
        QTest::newRow("8 no") << 8 << 0 << 0 << f150 << "0" << false << QStringList{ask8} << QStringList{"reset"} << "";
    }
    void commands()
    {
        QFETCH(int, index);
        QFETCH(bool, yes);
        QFETCH(QString, logged);
        UsersCase c;
        c.addTerminal("T0001", "정문", 1, "10.0.0.5", 5005, 0, 1, "3");
        Host h;
        QFETCH(int, dataRows);
        QFETCH(int, termRows);
        h.dataRows = dataRows;
        h.term = h.term.mid(0, termRows);
        QFETCH(QString, version);
        QFETCH(QString, kind);
        h.version = version;
        h.kind = kind;
        // Answers are queued in order. For index 2 with rows, Ok goes to the notice before the
        // Yes/No answer.
        if (index == 2 && dataRows > 0)
            c.prompt.answer(PromptAnswer::Ok); // the notice before the question
        c.prompt.answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
        RegCommands cmds(h);
        QVERIFY(cmds.mouseUp(index, true, true));
        QStringList boxes;
        for (const core::PromptRequest& r : c.prompt.asked) {
            const QString icon = r.icon == PromptIcon::Question ? "Q" : r.icon == PromptIcon::Critical ? "E" : "I";
            boxes << icon + "/" + r.title + "/" + r.text;
            // Every Yes/No box must default to No.
            if (r.buttons == core::PromptButtons::YesNo)
                QCOMPARE(r.defaultAnswer, PromptAnswer::No);
        }
        QTEST(boxes, "boxes");
        QTEST(h.calls, "calls");
        const QString log = logText(c);
        // When a command stops early, no log line names T0001.
        if (logged.isEmpty())
            QVERIFY2(!log.contains(" / T0001 / "), qPrintable(log));
        else
            QVERIFY2(log.contains("사용자 / T0001 / " + logged), qPrintable(log));
    }

    void versionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("refused");
        // Only "(F)" versions below 1.30 are refused, and leading blanks do not matter. The KX1
        // text ending in "(F" and a version without F are not refused.
        QTest::newRow("1.20 F") << "Ver 1.20 (F)     Date : 2020-01-01" << true;
        QTest::newRow("1.29 F blanks") << "  Ver 1.29 (F)" << true;
        QTest::newRow("1.30 F") << "Ver 1.30 (F)" << false;
        QTest::newRow("KX1") << "Ver 0.10 (KX1) (F" << false;
        QTest::newRow("no F") << "Ver 1.00" << false;
    }
    void versionGate()
    {
        QFETCH(QString, version);
        QTEST(regcmd::versionRefused(version), "refused");
    }

    // Index 4 without fingerprint module: last selected first, each with its own slot, no
    // template deleted, rows black, then the lists reloaded.
    void localTakeOverKeepsTemplates()
    {
        UsersCase c;
        c.addUser("00000002", "B");
        c.addFingers("00000002", {1, 2});
        Host h;
        h.version = "Ver 1.00";
        // Index 4 without the fingerprint module takes over selections 3, 1 and 2. They turn black
        // last-selected first (2, 1, 3). 00000002 keeps both its templates, 00000003 is registered
        // at slot 3, and 00000001 is created as "A".
        h.selection = {3, 1, 2};
        c.prompt.answer(PromptAnswer::Yes);
        RegCommands cmds(h);
        QVERIFY(cmds.mouseUp(4, true, true));
        QCOMPARE(h.black, (QList<int>{2, 1, 3}));
        QCOMPARE(h.calls.last(), QString("reload"));
        QCOMPARE(c.rowsOf("지문정보", "00000002"), 2);
        QCOMPARE(UsersCase::value("SELECT 등록순번 FROM 사용자등록 WHERE 카드번호 = '00000003'").toInt(), 3);
        QCOMPARE(UsersCase::value("SELECT 사용자명 FROM 사용자관리 WHERE 카드번호 = '00000001'").toString(), QString("A"));
    }

    // Declared here and defined after the class so the delete-all case can carry its own comment.
    void readAllWithTheDeleteAll_data();
    void readAllWithTheDeleteAll();

    void takeOverAllShowsItsMessages()
    {
        UsersCase c;
        Host h;
        h.version = "Ver 1.00";
        RegCommands cmds(h);
        // The take-over sets the busy message and then the done message. It blacks all three
        // terminal rows and leaves all three registrations at state 2.
        cmds.takeOverAll();
        QCOMPARE(h.messages, (QStringList{regtext::kTakeOverBusy, regtext::kTakeOverDone}));
        QCOMPARE(h.black, (QList<int>{1, 2, 3}));
        QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 2"), 3);
    }
};


// The register window of site "00516": the read-all asks the delete-all question after its own;
// Yes empties the user tables in the store's transaction, No keeps them and reads as usual.
void TstRegCommands::readAllWithTheDeleteAll_data()
{
    // On Yes only the three users read stay. On No the extra user 0000FFFF remains as well, making
    // four.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("users");
    QTest::newRow("Yes") << true << 3;
    QTest::newRow("No") << false << 4;
}
void TstRegCommands::readAllWithTheDeleteAll()
{
    QFETCH(bool, yes);
    UsersCase c;
    c.addUser("0000FFFF", "남는사람");
    // A 근무편성 row for the extra user shows the delete-all also empties the schedule table.
    c.exec("INSERT INTO 근무편성 (카드번호, 근무시작일자, 근무종료일자, 근무형식) VALUES ('0000FFFF', '2024-01-01', '2024-12-31', '1')");
    Host h;
    h.version = "Ver 1.00";
    h.deleteAll = true;
    RegCommands cmds(h);
    // The first Yes answers the read-all's own question; the second answer goes to the delete-all
    // question.
    c.prompt.answer(PromptAnswer::Yes);
    c.prompt.answer(yes ? PromptAnswer::Yes : PromptAnswer::No);
    // run(5) is called directly, which skips the mouse-release gate.
    cmds.run(5);
    QCOMPARE(c.prompt.asked.size(), 2);
    QCOMPARE(c.prompt.asked.last().title, kDeleteAllTitle);
    QTEST(UsersCase::count("SELECT COUNT(*) FROM 사용자관리"), "users");
    QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 근무편성"), yes ? 0 : 1);
    // Either way the three cards read are registered at state 2. The plain version means the read
    // is local, so only reload is called.
    QCOMPARE(UsersCase::count("SELECT COUNT(*) FROM 사용자등록 WHERE 등록상태 = 2"), 3);
    QCOMPARE(h.calls, (QStringList{"reload"}));
}

// Runs every private slot of TstRegCommands, including the data-driven pair defined outside the
// class.
QTEST_MAIN(TstRegCommands)
#include "tst_regcommands.moc"
