// The retiree window's logic on a database: the retire action with its checks, its question and
// its one transaction (a failure at any step leaves the three tables as they were), the list and
// its Excel list read back.
#include "reports/ReportFixture.h"

#include "core/State.h"
#include "reports/ReportQueries.h"
#include "reports/RetireeRegister.h"

#include <QTest>

using namespace reportfix;
using reports::RetireeRegister;
using Outcome = RetireeRegister::Outcome;

namespace {

// The list entry of 홍길동 (card 0000ABCD), built the same way userEntries builds its entries, so the
// tests can hand it to retire as the chosen user.
const QString kEntry = reports::employeeEntry("홍길동", "0000ABCD");

// Every column of a table's rows, in stored order, joined by "|", ordered by the first column.
QStringList tableRows(const QString& table)
{
    // Ordering by the first column makes two snapshots of one table comparable as lists, so equal
    // contents give equal results.
    return fixtures::rows(core::mainConn(), QStringLiteral("Select * From %1 Order By 1").arg(table));
}

// A logged-in operator, 홍길동 with every column of the user, and roster and attendance rows.
class RetireHome : public ReportHome {
public:
    // The grade is set before the fixture is written; refusals uses "2" to be stopped at the grade
    // check and "1" to get past it to the date check.
    explicit RetireHome(const QString& grade = "0")
    {
        core::G().gOperatorGrade = grade;
        // 홍길동 is issued 2023-01-01 and has two roster periods and one attendance day; 김철수 has one
        // roster period, so the tests can see that only 홍길동's rows move.
        const bool ok = data.users(R"(
                   카드번호 사용자명 부서코드 직책코드 전화번호  휴대전화      발급일자   성별 주민번호       EMail     주소       비고   출입통제 자유출퇴근
                   0000ABCD 홍길동   001      002      02-123    010-1234-5678 2023-01-01 1    800101-1234567 hong@a.kr '서울 중구' 비고1  0        1
                   0000EEEE 김철수   001      002      02-999    010-9999-9999 2024-01-01 0    900101-1234567 kim@a.kr  부산       _      0        0
               )")
                        && data.roster("0000ABCD 2024-01-01 2024-02-29 주간\n0000ABCD 2024-03-01 2024-12-31 주간\n"
                                       "0000EEEE 2024-01-01 2024-12-31 주간")
                        && data.attendance("카드번호 사용자명 출근일자 출근시각 퇴근시각\n0000ABCD 홍길동 2024-03-04 08:55:00 18:00:00");
        // A constructor cannot use QVERIFY, so a fixture that fails to write ends the whole test
        // run.
        if (!ok)
            qFatal("the retiree fixture cannot be written");
    }

    // The three tables a retirement writes, and the attendance it leaves.
    QStringList tables() const
    {
        // A snapshot of the four tables; comparing it before and after an action shows that the
        // action wrote nothing.
        QStringList out;
        for (const char* t : {"퇴직자관리", "사용자관리", "근무편성", "근태누적"})
            out << QString::fromUtf8(t) + ": " + tableRows(QString::fromUtf8(t)).join(" / ");
        return out;
    }
};

} // namespace

class TstRetireeRegister : public QObject {
    Q_OBJECT

private slots:
    // The full path: the question answered Yes, the copy, the user flagged, the roster cleared and
    // the attendance kept; then a second attempt on the same card.
    void retire()
    {
        RetireHome h;
        h.prompt.answer(core::PromptAnswer::Yes);
        RetireeRegister logic;
        // Only users not yet retired are listed, 김철수 before 홍길동; after the retirement only 김철수
        // remains.
        QCOMPARE(logic.userEntries(), (QStringList{reports::employeeEntry("김철수", "0000EEEE"), kEntry}));
        // The blanks around the reason are trimmed: "  개인사정 " is stored as "개인사정".
        QCOMPARE(logic.retire(kEntry, "2024-03-10", "  개인사정 "), Outcome::Retired);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.asked.first().icon, core::PromptIcon::Question);
        QCOMPARE(h.prompt.asked.first().defaultAnswer, core::PromptAnswer::No);
        QVERIFY(h.prompt.lastText().startsWith("홍길동 (0000ABCD) 사용자를 2024-03-10 일자로 퇴직 처리하시겠습니까?"));

        // The user's columns, the date, the flag and the reason.
        QCOMPARE(tableRows("퇴직자관리"),
                 QStringList{"0000ABCD|홍길동|001|002|02-123|010-1234-5678|2023-01-01|1|800101-1234567|hong@a.kr|서울 중구|비고1|"
                             "2024-03-10|1|0|1|개인사정"});
        // The user row stays, with 퇴사구분 1 and the retire date; the other user keeps 퇴사구분 0.
        QCOMPARE(fixtures::rows(core::mainConn(), "Select 카드번호, 퇴사구분, 퇴사일자 From 사용자관리 Order By 카드번호"),
                 (QStringList{"0000ABCD|1|2024-03-10", "0000EEEE|0| "}));
        // Both roster periods of 0000ABCD are deleted, and 김철수's single period is kept.
        QCOMPARE(fixtures::rows(core::mainConn(), "Select 카드번호 From 근무편성"), QStringList{"0000EEEE"});
        QCOMPARE(fixtures::rowCount(core::mainConn(), "근태누적"), 1);
        QCOMPARE(logic.userEntries(), QStringList{reports::employeeEntry("김철수", "0000EEEE")});
        const QList<reports::RetireeListRow> list = logic.listRetirees();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().issued, QString("2023-01-01"));
        QCOMPARE(list.first().reason, QString("개인사정"));

        // A second retire of the card is refused before any question.
        h.prompt.clear();
        // The prompts are cleared so that the size check below counts only the refusal, which
        // proves no question was asked.
        const QStringList before = h.tables();
        QCOMPARE(logic.retire(kEntry, "2024-03-11", "다시"), Outcome::Refused);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastText(), QString("이미 퇴직자로 등록된 카드번호입니다."));
        QCOMPARE(h.tables(), before);
    }

    // A failure at any write after the copy takes the copy back: all three tables stay as before.
    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // Each trigger aborts a write that comes after the copy into 퇴직자관리, so an unchanged
        // snapshot proves the copy was rolled back too.
        QTest::newRow("user update") << "Create Trigger fail Before Update On 사용자관리 Begin Select Raise(Abort, 'injected'); End";
        QTest::newRow("roster delete") << "Create Trigger fail Before Delete On 근무편성 Begin Select Raise(Abort, 'injected'); End";
    }

    void failureChangesNothing()
    {
        QFETCH(QString, trigger);
        RetireHome h;
        QVERIFY(fixtures::run(trigger));
        const QStringList before = h.tables();
        h.prompt.answer(core::PromptAnswer::Yes);
        QCOMPARE(RetireeRegister().retire(kEntry, "2024-03-10", "개인사정"), Outcome::Failed);
        QCOMPARE(h.tables(), before);
        // Two prompts: first the question answered Yes, then the save-failure message.
        QCOMPARE(h.prompt.asked.size(), 2);
        QCOMPARE(h.prompt.lastText(), core::kSaveFailedText);
        QCOMPARE(h.prompt.lastTitle(), core::kSaveFailedTitle);
    }

    void declined()
    {
        RetireHome h;
        const QStringList before = h.tables();
        h.prompt.answer(core::PromptAnswer::No);
        // A No answer returns Declined before anything is written, even with an empty reason.
        QCOMPARE(RetireeRegister().retire(kEntry, "2024-03-10", ""), Outcome::Declined);
        QCOMPARE(h.tables(), before);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // The grade check comes before the other checks: grade "2" is refused even with a valid
        // user and date.
        QTest::newRow("grade 2") << "2" << kEntry << "2024-03-10" << "사용자는 작업을 할 수 없습니다. 관리자에게 문의하시기 바랍니다.";
        QTest::newRow("no user") << "0" << "" << "2024-03-10" << "퇴직 처리할 사용자를 선택하십시오.";
        // Grade "1" passes the grade check, and a blank date then fails the date check.
        QTest::newRow("no date") << "1" << kEntry << " " << "퇴사일자를 확인하십시오. 일자를 입력후 다시 작업을 수행하시기 바랍니다.";
        // 2024-02-30 is no real day, so it gets the same message as a missing date.
        QTest::newRow("impossible date") << "0" << kEntry << "2024-02-30" << "퇴사일자를 확인하십시오. 일자를 입력후 다시 작업을 수행하시기 바랍니다.";
        QTest::newRow("unknown card") << "0" << reports::employeeEntry("없음", "0000FFFF") << "2024-03-10"
                                      << "등록되지 않은 사용자입니다. 사용자를 확인하십시오.";
        // 2022-12-31 is one day before 홍길동's issue date of 2023-01-01.
        QTest::newRow("before the issue date") << "0" << kEntry << "2022-12-31"
                                               << "퇴사일자가 발급일자(입사일자) 이전입니다. 퇴사일자를 확인하십시오.";
    }

    void refusals()
    {
        QFETCH(QString, grade);
        QFETCH(QString, entry);
        QFETCH(QString, date);
        QFETCH(QString, message);
        RetireHome h(grade);
        const QStringList before = h.tables();
        QCOMPARE(RetireeRegister().retire(entry, date, "개인사정"), Outcome::Refused);
        QCOMPARE(h.prompt.asked.size(), 1);
        QCOMPARE(h.prompt.lastText(), message);
        // Each refusal is one critical message and no question.
        QCOMPARE(h.prompt.asked.first().icon, core::PromptIcon::Critical);
        QCOMPARE(h.tables(), before);
    }

    // A reason longer than its column is cut to 200 bytes of CP949.
    void longReason()
    {
        RetireHome h;
        h.prompt.answer(core::PromptAnswer::Yes);
        // In CP949 each '가' takes 2 bytes, so 150 characters are 300 bytes; the 200-byte cut
        // leaves 100 characters.
        QCOMPARE(RetireeRegister().retire(kEntry, "2024-03-10", QString(150, QChar(u'가'))), Outcome::Retired);
        QCOMPARE(fixtures::scalar("Select 퇴사사유 From 퇴직자관리").toString(), QString(100, QChar(u'가')));
    }

    // The Excel list: captions, 입사일자 from 발급일자, portrait, the window's widths.
    void excelList()
    {
        RetireHome h;
        // One Yes answer is queued for each of the two retire questions.
        h.prompt.answer(core::PromptAnswer::Yes);
        h.prompt.answer(core::PromptAnswer::Yes);
        RetireeRegister logic;
        QCOMPARE(logic.retire(kEntry, "2024-03-10", "개인사정"), Outcome::Retired);
        QCOMPARE(logic.retire(reports::employeeEntry("김철수", "0000EEEE"), "2024-04-30", ""), Outcome::Retired);
        // The export must give a non-empty result; written(h) then reads the saved workbook back.
        QVERIFY(!logic.exportList().isEmpty());
        const core::xlsx::Workbook book = written(h);
        const core::xlsx::Sheet& s = book.sheet(1);
        // 김철수's empty reason reads back as a single blank in the last cell.
        const QStringList rows{rowText(s, 1, 5), rowText(s, 2, 5), rowText(s, 3, 5)};
        QCOMPARE(rows, (QStringList{"카드번호|사용자명|입사일자|퇴사일자|퇴사사유", "0000ABCD|홍길동|2023-01-01|2024-03-10|개인사정",
                                    "0000EEEE|김철수|2024-01-01|2024-04-30| "}));
        QCOMPARE(s.pageSetup().orientation, core::xlsx::Orientation::Portrait);
        QCOMPARE(s.pageSetup().centerHeader, QString("&\"굴림체\"&20&B퇴직자관리"));
        const double widths[] = {8, 14.4, 9.6, 9.6, 28};
        // A tolerance of 1/7 of a character allows for rounding in the stored widths.
        for (int c = 1; c <= 5; ++c)
            QVERIFY(qAbs(s.columnWidth(c) - widths[c - 1]) < 1.0 / 7);
    }
};

QTEST_MAIN(TstRetireeRegister)
#include "tst_retireeregister.moc"
