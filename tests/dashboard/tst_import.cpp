// The user-card import: which lines of UserCardData.Dat become users, what is logged for the
// others, the code files of site 00516, and the window's rights, progress and messages.
#include "DashDb.h"
#include "core/Cp949.h"
#include "core/State.h"
#include "fixtures/ScriptedPrompt.h"
#include "fixtures/TestHome.h"
#include "shell/CardImport.h"
#include "shell/MDIMain.h"
#include "shell/frmImport.h"

#include <QMdiArea>

#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// One line of UserCardData.Dat: fields padded to their byte widths in CP949.
QByteArray userLine(const QString& cardField, const QString& name, const QString& dept, const QString& duty)
{
    // The text is encoded to CP949 and right-padded with spaces to the width. qMax keeps the pad
    // count from going negative, so a value longer than the width is kept whole and not cut. For
    // example, 홍길동 is 6 bytes and gets 14 spaces.
    auto pad = [](const QString& s, int width) {
        QByteArray b = core::toAnsi(s);
        b.append(QByteArray(qMax(0, width - int(b.size())), ' '));
        return b;
    };
    // The fields are 12 card bytes, 20 name bytes, 10 blank, 3 department, 3 duty and 40 blank.
    // That makes 88 bytes before the CRLF.
    return pad(cardField, 12) + pad(name, 20) + QByteArray(10, ' ') + pad(dept, 3) + pad(duty, 3)
        + QByteArray(40, ' ') + "\r\n";
}

// Every user row is read in card-number order and its columns are joined with '|', so the whole
// table can be checked with one comparison.
QStringList users()
{
    QStringList out;
    QSqlQuery q(core::mainConn());
    q.exec("SELECT 카드번호, 사용자명, 부서코드, 직책코드, 발급일자 FROM 사용자관리 ORDER BY 카드번호");
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()}
                   .join('|');
    return out;
}

// The work log is stored in CP949, so it is decoded before the tests search it for Korean text.
QString workLogText(const fixtures::TestHome& home)
{
    return core::fromAnsi(home.read("Log/Log05.TXT"));
}

} // namespace

class TstImport : public QObject {
    Q_OBJECT
private slots:
    void importsExactlyTheValidNewUsers()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        dashtest::openDatabase(home);
        QVERIFY(dashtest::exec("INSERT INTO 사용자관리 (카드번호, 사용자명, 부서코드, 직책코드, 발급일자) "
                               "VALUES ('00AABBCC', '기존사용자', '001', '001', '2020-01-01')"));
        const QByteArray file = userLine("000012AB34CD", "홍길동", "001", "002")          // 1 valid
            + userLine("000000AABBCC", "다른이름", "002", "002")                          // 2 card exists
            + userLine(" 0000123ABCD", "짧은카드", "001", "001")                           // 3 short field
            + userLine("0000DEADBEEF", "가나다라마바사아자차", "003", "001")              // 4 20-byte name
            + userLine("0000GHIJKLMN", "비정상카드", "001", "001")                         // 5 not hexadecimal
            + userLine("000012AB34CD", "두번째", "001", "001")                             // 6 card earlier in file
            + userLine("00000000FFFF", "", "001", "001")                                   // 7 blank name
            + userLine("0000ABCD0001", "O'Brien", "001", "001");                           // 8 quote in name
        home.write("UserCardData.Dat", file);

        CardImport import;
        const CardImport::Outcome out = import.run();
        QVERIFY(out.fileFound);
        QCOMPARE(out.added, 4);
        QCOMPARE(out.skipped, 4);
        // Only the last eight characters of the card field are stored, so 000012AB34CD becomes
        // 12AB34CD. The blank name is stored as a single space. New rows take the date set by
        // setNow, and the existing row keeps 2020-01-01.
        QCOMPARE(users(), (QStringList{
                              "0000FFFF| |001|001|2024-05-17",
                              "00AABBCC|기존사용자|001|001|2020-01-01",
                              "12AB34CD|홍길동|001|002|2024-05-17",
                              "ABCD0001|O'Brien|001|001|2024-05-17",
                              "DEADBEEF|가나다라마바사아자차|003|001|2024-05-17",
                          }));
    }

    // Skipped lines are logged with their 1-based line number and the field in brackets. A second
    // import of the same file skips every line.
    void skippedLinesAreLoggedAndASecondRunAddsNothing()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        dashtest::openDatabase(home);
        home.write("UserCardData.Dat", userLine("000012AB34CD", "홍길동", "001", "002")
                                           + userLine("12345", "짧은카드", "001", "001")
                                           + userLine("0000XYZ00000", "비정상카드", "001", "001"));
        CardImport first;
        QCOMPARE(first.run().added, 1);
        const QString log = workLogText(home);
        // userLine pads 12345 to 12 bytes, but the log shows only [12345], without the trailing
        // spaces.
        QVERIFY2(log.contains("2번째 줄: 카드번호 자리수 오류 [12345]"), qPrintable(log));
        QVERIFY2(log.contains("3번째 줄: 카드번호 형식 오류 [0000XYZ00000]"), qPrintable(log));
        // The valid line leaves nothing in the log on the first run.
        QVERIFY(!log.contains("1번째 줄"));

        CardImport second;
        const CardImport::Outcome again = second.run();
        QCOMPARE(again.added, 0);
        // The two bad lines are skipped again. The first line is now skipped too, because its card
        // was added by the first run.
        QCOMPARE(again.skipped, 3);
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 사용자관리"), 1);
        QVERIFY(workLogText(home).contains("1번째 줄: 등록된 카드번호 [000012AB34CD]"));
    }

    // A name that matches an existing user blocks the line even though the card numbers differ.
    void aNameAnotherUserHasIsRefused()
    {
        fixtures::TestHome home;
        home.setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 30)));
        dashtest::openDatabase(home);
        // Only the card and name columns are filled here.
        QVERIFY(dashtest::exec("INSERT INTO 사용자관리 (카드번호, 사용자명) VALUES ('00000001', '홍길동')"));
        home.write("UserCardData.Dat", userLine("000012AB34CD", "홍길동", "001", "002"));
        CardImport import;
        QCOMPARE(import.run().added, 0);
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 사용자관리"), 1);
        QVERIFY(workLogText(home).contains("등록된 사용자명"));
    }

    // The department and duty code files change the code tables only at site 00516. At that site
    // the new codes 002 and 010 are added. At any other site both tables keep their single seeded
    // row.
    void codeFilesOnlyAtTheirSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("departments");
        QTest::addColumn<int>("positions");
        QTest::newRow("00516") << "00516" << 2 << 2;
        QTest::newRow("other site") << "00267" << 1 << 1;
    }

    void codeFilesOnlyAtTheirSite()
    {
        QFETCH(QString, site);
        QFETCH(int, departments);
        QFETCH(int, positions);
        fixtures::TestHome home;
        // The site code is set in global state before the import runs, and CardImport reads it
        // there.
        core::G().gSiteCode = site;
        dashtest::openDatabase(home);
        QVERIFY(dashtest::exec("INSERT INTO 부서코드 VALUES ('001', '사무직')"));
        QVERIFY(dashtest::exec("INSERT INTO 직책코드 VALUES ('001', '사원')"));
        home.write("PostCode.Dat", core::toAnsi("001바뀐이름\r\n002영업부\r\n"));
        home.write("DutyCode.Dat", core::toAnsi("001사원\r\n010팀장's\r\n"));
        CardImport import;
        const CardImport::Outcome out = import.run();
        QVERIFY(!out.fileFound); // no user file: nothing imported, no failure
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 부서코드"), departments);
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 직책코드"), positions);
        // At both sites, existing code 001 keeps the name 사무직 even though PostCode.Dat gives it a
        // different name.
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 부서코드 WHERE 부서명 = '사무직'"), 1);
        if (positions == 2)
            QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 직책코드 WHERE 직책코드 = '010' AND 직책명 = ?", {"팀장's"}), 1);
    }

    // A grade 2 operator gets one prompt titled 권한제한, and no user is added.
    void windowRefusesGrade2()
    {
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        dashtest::openDatabase(home);
        core::G().gOperatorGrade = "2";
        home.write("UserCardData.Dat", userLine("000012AB34CD", "홍길동", "001", "002"));
        QPointer<frmImport> w = new frmImport;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        // The timer slot is called directly instead of waiting for the timer to fire.
        w->tmrStart_Timer();
        QCOMPARE(prompt.lastTitle(), QString("권한제한"));
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 사용자관리"), 0);
        // The window has WA_DeleteOnClose set, so once it closes the QPointer becomes null.
        QTRY_VERIFY(w.isNull());
    }

    void windowImportsReportsAndCloses()
    {
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        dashtest::openDatabase(home);
        core::G().gOperatorGrade = "1";
        QByteArray file;
        // The padded arg produces card fields 000000000000 to 000000000005, which are twelve
        // characters each. For example, i = 3 gives 000000000003.
        for (int i = 0; i < 6; ++i)
            file += userLine(QString("0000000000%1").arg(i, 2, 10, QChar('0')), QString("사용자%1").arg(i), "001", "001");
        home.write("UserCardData.Dat", file);
        QPointer<frmImport> w = new frmImport;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        // The start timer is running once the window is shown, and it stops when its slot runs.
        QVERIFY(w->tmrStart()->isActive());
        w->tmrStart_Timer();
        QVERIFY(!w->tmrStart()->isActive());
        // The progress bar's maximum is the number of file lines, and its value reaches that
        // number.
        QCOMPARE(w->progressBar()->maximum(), 6);
        QCOMPARE(w->progressBar()->value(), 6);
        // The end timer is running after the import, and the completion prompt appears only when
        // the end timer's slot runs.
        QVERIFY(w->tmrEnd()->isActive());
        QVERIFY(prompt.asked.isEmpty());
        w->tmrEnd_Timer();
        QCOMPARE(prompt.asked.size(), 1);
        QCOMPARE(prompt.lastTitle(), QString("작업완료"));
        QCOMPARE(prompt.lastText(), QString("사용자카드 불러오기 작업이 완료되었습니다. 등록된 사용자카드를 확인하십시오."));
        QCOMPARE(dashtest::count("SELECT COUNT(*) FROM 사용자관리"), 6);
        QTRY_VERIFY(w.isNull());
    }

    // The window is opened through ShowChildForm inside MDIMain, so the MDI frame can be counted.
    void windowNamesAMissingFileAndLeavesNoFrame()
    {
        fixtures::TestHome home;
        fixtures::ScriptedPrompt prompt;
        dashtest::openDatabase(home);
        shell::MDIMain main;
        core::G().gOperatorGrade = "0";
        auto* w = qobject_cast<frmImport*>(core::ShowChildForm("frmImport"));
        QVERIFY(w);
        // There are two subwindows at this point: the dashboard and the import window.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        w->tmrStart_Timer();
        w->tmrEnd_Timer();
        QCOMPARE(prompt.asked.size(), 1);
        // With no user file, a Critical prompt names UserCardData.Dat.
        QVERIFY(prompt.lastText().contains("UserCardData.Dat"));
        QCOMPARE(prompt.asked.last().icon, core::PromptIcon::Critical);
        // Closing the window also removes its MDI frame, and frmImport no longer counts as loaded.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 1); // only the dashboard
        QTRY_VERIFY(!core::IsFormLoaded("frmImport"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TstImport)
#include "tst_import.moc"
